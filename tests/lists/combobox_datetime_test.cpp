// The combo box's date and time kinds through their messages and keys:
// date texts in each format, stepping a field under the caret at the year
// limits, the drop-down calendar, time fields and their ranges.
#include "controls/combobox_data.h"
#include "controls/spintime_data.h"
#include "lists/lists_fixture.h"

namespace liststest {
namespace {

// The tests put text straight into the box's edit, press keys on the box, and then compare the
// edit's text with what the box answers to its date and time messages.
class DateTimeComboTest : public ListsTest {
 protected:
  // The date format is shared by the whole application, so it goes back to 0 here, even after a
  // failed test, or the next test would start in the wrong field order.
  void TearDown() override {
    *GetAppServices().current_date_format = 0;
    ListsTest::TearDown();
  }
  HWND MakeCombo(DWORD style, const Rect& r = Rect{20, 20, 220, 46}) {
    HWND cb = Create("combobox", style, r, "", 9);
    EXPECT_NE(cb, HWND_INVALID);
    return cb;
  }
  // A reference into the window's own record, not a copy: it shows changes as they happen and must
  // not be used once the box is destroyed.
  static ComboBoxData& Record(HWND cb) { return *reinterpret_cast<ComboBoxData*>(GetWindowAdditionalData2(cb)); }
  static std::string Shown(HWND cb) { return Text(Record(cb).edit); }
  // Goes to the edit and not to the box, so the box meets the text as if it had been typed there.
  static void Show(HWND cb, const char* text) {
    SendMessage(Record(cb).edit, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
  }
  static void Caret(HWND cb, int index) { SendMessage(Record(cb).edit, MSG_EDIT_SET_CARET_POS, 0, index); }
  // Takes two steps: the box's record holds the spinner's handle, and the spinner's window holds
  // the record with the time fields.
  static SpintimeData& Spinner(HWND cb) {
    return *reinterpret_cast<SpintimeData*>(GetWindowAdditionalData2(Record(cb).spinner));
  }
};

TEST_F(DateTimeComboTest, ADateBoxStartsOnTodayInTheDateFormat) {
  // Format 0 puts the year first, 1 the month and 2 the day. The expected texts need the test
  // clock to stand at 15 March 2024.
  const struct {
    int format;
    const char* text;
  } cases[] = {{0, "2024-03-15"}, {1, "03-15-2024"}, {2, "15-03-2024"}};
  for (const auto& c : cases) {
    *GetAppServices().current_date_format = c.format;
    HWND cb = MakeCombo(COMBOBOX_KIND_DATE);
    EXPECT_EQ(Shown(cb), c.text);
    EXPECT_EQ(SendMessage(cb, MSG_CB_DATE_GET_YEAR, 0, 0), 2024);
    EXPECT_EQ(SendMessage(cb, MSG_CB_DATE_GET_MONTH, 0, 0), 3);
    EXPECT_EQ(SendMessage(cb, MSG_CB_DATE_GET_DAY, 0, 0), 15);
    DestroyWindow(cb);
  }
}

TEST_F(DateTimeComboTest, UpStepsTheFieldUnderTheCaret) {
  // The caret picks the field by its place in the text: in "31-01-2024" index 4 lies in the month,
  // in "2037-12-31" index 9 lies in the day. A day step carries into the month and year, a month
  // step leaves the day as it is even where that month has no such day, and no step goes beyond
  // 2037.
  struct Case {
    const char* what;
    int format;
    const char* text;
    int caret;
    int key;
    const char* after;
  } cases[] = {
      {"the month of a day-first date, the day kept", 2, "31-01-2024", 4, KEY_CODE_UP, "31-02-2024"},
      {"the last day of the last year", 0, "2037-12-31", 9, KEY_CODE_UP, "2037-12-31"},
      {"the last day of a month", 0, "2024-02-29", 9, KEY_CODE_UP, "2024-03-01"},
      {"the first day of a year", 1, "01-01-2024", 4, KEY_CODE_DOWN, "12-31-2023"},
      {"the year at its end", 0, "2037-06-01", 2, KEY_CODE_UP, "2037-06-01"},
      {"a month back over the year", 0, "2024-01-10", 6, KEY_CODE_DOWN, "2023-12-10"},
  };
  for (const Case& c : cases) {
    *GetAppServices().current_date_format = c.format;
    HWND cb = MakeCombo(COMBOBOX_KIND_DATE);
    Show(cb, c.text);
    // Enter starts the editing in which Up and Down step a field; the state is checked first, so a
    // failure to start is told apart from a wrong step.
    Key(cb, KEY_CODE_ENTER);
    EXPECT_EQ(SendMessage(cb, MSG_QUERY_KEY_HANDLING, 0, 0), kComboEditing) << c.what;
    // Placed after Enter, so the field stepped does not depend on where starting the edit leaves
    // the caret.
    Caret(cb, c.caret);
    Key(cb, c.key);
    EXPECT_EQ(Shown(cb), c.after) << c.what;
    DestroyWindow(cb);
  }
}

TEST_F(DateTimeComboTest, AnUnreadableDateFallsBackToTheSavedOne) {
  *GetAppServices().current_date_format = 2;
  HWND cb = MakeCombo(COMBOBOX_KIND_DATE | COMBOBOX_STYLE_NOTIFY);
  // Becomes the saved date that both unreadable texts below fall back to.
  Show(cb, "31-01-2024");
  ClearNotices();
  Key(cb, KEY_CODE_ENTER);
  Caret(cb, 4);
  // Stepping does not check the whole date, so an impossible one can stand in the edit until the
  // box reads it.
  Key(cb, KEY_CODE_UP);
  EXPECT_EQ(Shown(cb), "31-02-2024");
  // This second Enter ends the editing and reads the text; as that fails, the saved date is
  // written back.
  Key(cb, KEY_CODE_ENTER);
  EXPECT_EQ(Shown(cb), "31-01-2024") << "31 February cannot be read";
  EXPECT_EQ(SendMessage(cb, MSG_QUERY_KEY_HANDLING, 0, 0), kComboIdle);
  EXPECT_EQ(Notices(cb),
            (std::vector<int>{NOTIFY_CB_SEL_CHANGED, NOTIFY_CB_SELECT_OK, NOTIFY_CB_CLOSED, NOTIFY_CB_FOCUS_IN}))
      << "the edit, and with it the box, takes the focus";
  Show(cb, "99-99-9999");
  // Asked before the text is compared, so that the box has read its edit and put the saved date
  // back.
  EXPECT_EQ(SendMessage(cb, MSG_CB_DATE_GET_YEAR, 0, 0), 2024);
  EXPECT_EQ(Shown(cb), "31-01-2024");
}

TEST_F(DateTimeComboTest, ASingleYearRangeLeavesTheYearOut) {
  HWND cb = MakeCombo(COMBOBOX_KIND_DATE);
  // With equal bounds only month and day are shown, still in the order of the date format.
  SendMessage(cb, MSG_CB_DATE_SET_YEAR_RANGE, 2024, 2024);
  EXPECT_EQ(Shown(cb), "03-15");
  *GetAppServices().current_date_format = 2;
  // Setting the month writes the text anew, and so brings in the format changed just before: 03-15
  // becomes 15-04.
  SendMessage(cb, MSG_CB_DATE_SET_MONTH, 4, 0);
  EXPECT_EQ(Shown(cb), "15-04");
}

TEST_F(DateTimeComboTest, TheCalendarDropsDownAndADayClickFillsTheEdit) {
  HWND cb = MakeCombo(COMBOBOX_KIND_DATE | COMBOBOX_STYLE_NOTIFY);
  ClearNotices();
  // The box is 200 wide, so x 190 lies at its right end.
  Press(cb, 190, 10);
  HWND calendar = Record(cb).calendar;
  EXPECT_TRUE(IsWindowVisible(calendar));
  Key(calendar, KEY_CODE_RIGHT);
  // Messages are run before the edit is looked at, since the key went to the calendar and not to
  // the box.
  Pump();
  EXPECT_EQ(Shown(cb), "2024-03-16") << "a key in the calendar";
  // In click mode 2 the same Right key moves by a month, from 16 March to 16 April.
  SendMessage(calendar, MSG_MC_SET_CLICK_MODE, 2, 0);
  Key(calendar, KEY_CODE_RIGHT);
  Pump();
  EXPECT_EQ(Shown(cb), "2024-04-16") << "the next month";
  ClearNotices();
  // Sends the box the calendar's own report of a clicked day: the notice in the high word, the
  // calendar's id in the low word, its handle last.
  SendMessage(cb, MSG_ITEM_COMMAND, WPARAM(NOTIFY_MC_DAY_CLICKED) << 16 | COMBOBOX_CALENDAR_ID, calendar);
  EXPECT_FALSE(IsWindowVisible(calendar));
  EXPECT_EQ(Notices(cb), (std::vector<int>{NOTIFY_CB_SELECT_OK, NOTIFY_CB_CLOSED}));
}

// The calendar's year arrows step the year, with or without a "none" cell
// on offer: the box shows the stepped date (29 February lowered to the
// 28th) and keeps it when the calendar closes; only the "none" cell blanks.
TEST_F(DateTimeComboTest, AYearArrowShowsTheSteppedDate) {
  // The arrows are found from the calendar's right edge: 9 pixels in for the next year, 71 for the
  // previous one.
  const struct {
    const char* what;
    DWORD style;
    const char* from;
    int arrow_x;  // from the calendar's right edge
    const char* to;
  } cases[] = {
      {"next year", 0, "2024-03-15", 9, "2025-03-15"},
      {"previous year", 0, "2024-03-15", 71, "2023-03-15"},
      {"from a leap day", 0, "2024-02-29", 9, "2025-02-28"},
      {"with a none cell", COMBOBOX_STYLE_NONE_DAY, "2024-03-15", 9, "2025-03-15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HWND cb = MakeCombo(COMBOBOX_KIND_DATE | COMBOBOX_STYLE_NOTIFY | c.style);
    Show(cb, c.from);
    // The box is given the focus first, so that taking it away below is a real change and closes
    // the calendar.
    SendMessage(cb, MSG_FOCUS_GAINED, 0, 0);
    Press(cb, 190, 10);
    HWND calendar = Record(cb).calendar;
    ASSERT_TRUE(IsWindowVisible(calendar));
    Rect client{};
    GetClientRect(calendar, &client);
    Press(calendar, client.right - c.arrow_x, client.top + 4);
    Pump();
    EXPECT_EQ(Shown(cb), c.to);
    SendMessage(cb, MSG_FOCUS_LOST, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindowVisible(calendar));
    EXPECT_EQ(Shown(cb), c.to) << "after the calendar closed";
    // The date is also put together from the three answers, so that the shown text and the date
    // the box keeps cannot drift apart unnoticed.
    const int year = int(SendMessage(cb, MSG_CB_DATE_GET_YEAR, 0, 0));
    const int month = int(SendMessage(cb, MSG_CB_DATE_GET_MONTH, 0, 0));
    const int day = int(SendMessage(cb, MSG_CB_DATE_GET_DAY, 0, 0));
    char read[16];
    std::snprintf(read, sizeof read, "%04d-%02d-%02d", year, month, day);
    EXPECT_EQ(std::string(read), c.to);
    DestroyWindow(cb);
  }
}

TEST_F(DateTimeComboTest, TimeFieldsKeepToTheirRanges) {
  HWND cb = MakeCombo(COMBOBOX_KIND_TIME);
  // A refused call answers 0 and an accepted one 1; five fields are too many, three are not.
  EXPECT_EQ(SendMessage(cb, MSG_CB_TIME_SET_FIELDS, 5, 0), 0);
  EXPECT_EQ(SendMessage(cb, MSG_CB_TIME_SET_FIELDS, 3, 0), 1);
  // The range messages count fields from 0 but MSG_CB_TIME_SET_FIELD counts from 1, so field 2
  // below is the one given 0 to 59 here and is fields[1] in the spinner.
  SendMessage(cb, MSG_CB_TIME_SET_FIELD1_RANGE, 0, 59);
  EXPECT_EQ(SendMessage(cb, MSG_CB_TIME_SET_FIELD, 2, 70), 1);
  EXPECT_STREQ(Spinner(cb).fields[1].value_text, "59") << "outside the range: its maximum";
  EXPECT_EQ(SendMessage(cb, MSG_CB_TIME_GET_FIELD, 2, 0), 59);
  EXPECT_EQ(SendMessage(cb, MSG_CB_TIME_SET_FIELD, 4, 1), 0) << "beyond the field count";
  // Refused outright, unlike the 70 above, which was accepted and lowered to the maximum.
  EXPECT_EQ(SendMessage(cb, MSG_CB_TIME_SET_FIELD, 1, 101), 0);
  SendMessage(cb, MSG_CB_TIME_SET_FIELD0_RANGE, 10, 12);
  EXPECT_STREQ(Spinner(cb).fields[0].value_text, "10") << "pulled to the nearer bound";
  // A range whose low end lies above its high end is refused, and the hour stays at 10.
  EXPECT_EQ(SendMessage(cb, MSG_CB_TIME_SET_FIELD0_RANGE, 12, 10), 0);
  EXPECT_EQ(Shown(cb), "10:59:0") << "field texts joined as they stand";
}

TEST_F(DateTimeComboTest, TheHourSteppedTo24ZeroesTheRest) {
  HWND cb = MakeCombo(COMBOBOX_KIND_TIME | COMBOBOX_STYLE_NOTIFY);
  SendMessage(cb, MSG_CB_TIME_SET_FIELDS, 3, 0);
  // The hour may reach 24 here, which is what makes the special case below possible.
  SendMessage(cb, MSG_CB_TIME_SET_FIELD0_RANGE, 0, 24);
  SendMessage(cb, MSG_CB_TIME_SET_FIELD1_RANGE, 0, 59);
  SendMessage(cb, MSG_CB_TIME_SET_FIELD2_RANGE, 0, 59);
  Show(cb, "23:45:12");
  Key(cb, KEY_CODE_ENTER);
  Caret(cb, 1);
  Key(cb, KEY_CODE_UP);
  // Only the hour was stepped, yet 45 and 12 become zero as well, since 24 allows nothing after
  // it.
  EXPECT_EQ(Shown(cb), "24:00:00");
  EXPECT_EQ(Spinner(cb).fields[1].maximum, 0) << "the minutes follow the hour";
  Key(cb, KEY_CODE_UP);
  EXPECT_EQ(Shown(cb), "00:00:00") << "wraps to the hour's minimum";
  Caret(cb, 4);
  // Down from 00 gives 59, which shows that the minutes have their full range back now that the
  // hour is 0 again.
  Key(cb, KEY_CODE_DOWN);
  EXPECT_EQ(Shown(cb), "00:59:00");
  // Ends the editing; the minutes stepped in the edit must then stand in the spinner's field too.
  Key(cb, KEY_CODE_ENTER);
  EXPECT_EQ(SendMessage(cb, MSG_QUERY_KEY_HANDLING, 0, 0), kComboIdle);
  EXPECT_STREQ(Spinner(cb).fields[1].value_text, "59");
}

TEST_F(DateTimeComboTest, EditingATimeLimitsItsLengthByTheFields) {
  // The limits follow 4 * fields - 1, as much as three characters a field and one separator
  // between fields take: 3 * 3 + 2 = 11 for three.
  const struct {
    int fields;
    int limit;
  } cases[] = {{2, 7}, {3, 11}, {4, 15}};
  for (const auto& c : cases) {
    HWND cb = MakeCombo(COMBOBOX_KIND_TIME);
    SendMessage(cb, MSG_CB_TIME_SET_FIELDS, WPARAM(c.fields), 0);
    // The limit is looked at only once editing has begun, after the number of fields is set.
    Key(cb, KEY_CODE_ENTER);
    EXPECT_EQ(EditLimit(Record(cb).edit), c.limit) << c.fields << " fields";
    DestroyWindow(cb);
  }
}

}  // namespace
}  // namespace liststest
