// The month calendar: date arithmetic at the year limits, day, month and
// year steps by pointer and keys, its notifications, its colours and its
// look.
#include "controls/monthcalendar_data.h"
#include "gfx/image/stock_bitmaps.h"
#include "lists/lists_fixture.h"

namespace liststest {
namespace {

class MonthCalendarTest : public ListsTest {
 protected:
  HWND MakeCalendar(DWORD style = STYLE_MC_NOTIFY) {
    HWND c = Create("MonthCalendar", style, Rect{20, 20, 244, 220});
    EXPECT_NE(c, HWND_INVALID);
    return c;
  }
  // Refers to the control's own record, not a copy, so a test can check fields such as
  // first_weekday straight after a message.
  static const MonthCalendarData& Record(HWND c) {
    return *reinterpret_cast<MonthCalendarData*>(GetWindowAdditionalData2(c));
  }
  static void SetDate(HWND c, int year, int month, int day) {
    MonthCalendarDate date{year, month, day, 0};
    SendMessage(c, MSG_MC_SET_CUR_DATE, 0, reinterpret_cast<LPARAM>(&date));
  }
  static std::string Date(HWND c) {
    MonthCalendarDate d{};
    SendMessage(c, MSG_MC_GET_CUR_DATE, 0, reinterpret_cast<LPARAM>(&d));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
  }
  // The shown date has its own fields in the record, apart from the date that MSG_MC_GET_CUR_DATE
  // answers. Tests compare both, because a step has to move the two together.
  static std::string Shown(HWND c) {
    const MonthCalendarData& d = Record(c);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.shown_year, d.shown_month, d.shown_day);
    return text;
  }
  // The centre of a grid cell (row, column) in client coordinates.
  static LPARAM Cell(HWND c, int row, int column) {
    const Bitmap* year = GetStockBitmap("calendar_bk_year", -1, -1);
    const Bitmap* week = GetStockBitmap("calendar_bk_week", -1, -1);
    const Bitmap* day = GetStockBitmap("calendar_bk_day", -1, -1);
    Rect r{};
    GetClientRect(c, &r);
    // The pixels left over after dividing by seven are split between the two sides. With a client
    // width of 224 nothing is left, the margin is 0 and a column is 32 wide, so the centre of
    // column 2 is x = 2 * 32 + 16 = 80.
    const int width = r.right - r.left, margin = (width % 7) / 2;
    const int cw = (width - width % 7) / 7;
    const int x = margin + column * cw + cw / 2;
    // Rows begin below the year and week strips. The heights come from the stock pictures, so the
    // cells move along if a picture changes size.
    const int y = int(year->height + week->height) + row * int(day->height) + int(day->height) / 2;
    return LPARAM(y) << 16 | x;
  }
};

TEST_F(MonthCalendarTest, DaysOfMonthsFollowTheLeapYearRule) {
  HWND c = MakeCalendar();
  // 2000 is divisible by 400 and keeps its 29 February, while 2100 is divisible by 100 only and
  // has 28 days. Months outside 1 to 12 answer -1.
  struct Case {
    int year, month, days;
  } cases[] = {{2024, 2, 29}, {2023, 2, 28},  {2000, 2, 29},  {2100, 2, 28},
               {2024, 4, 30}, {2024, 12, 31}, {2024, 13, -1}, {2024, 0, -1}};
  for (const Case& k : cases)
    EXPECT_EQ(SendMessage(c, MSG_MC_GET_DAYS_IN, WPARAM(k.year), k.month), k.days) << k.year << "-" << k.month;
}

TEST_F(MonthCalendarTest, TodayComesFromTheCalendarClock) {
  // Set before the calendar is created, because the date it opens on is taken from the clock.
  SetToday(2031, 7, 4);
  HWND c = MakeCalendar();
  MonthCalendarDate today{};
  SendMessage(c, MSG_MC_GET_TODAY, 0, reinterpret_cast<LPARAM>(&today));
  EXPECT_EQ(today.year, 2031);
  EXPECT_EQ(today.month, 7);
  EXPECT_EQ(today.day, 4);
  EXPECT_EQ(today.weekday, 5) << "a Friday";
  EXPECT_EQ(Date(c), "2031-07-04");
  // Weekdays count from Sunday as 0, so Tuesday is 2. The 4th comes three days later, which gives
  // the 5 expected for today.
  EXPECT_EQ(SendMessage(c, MSG_MC_GET_FIRST_WEEKDAY, 0, 0), 2) << "1 July 2031 is a Tuesday";
  EXPECT_EQ(SendMessage(c, MSG_MC_GET_WEEKDAY, 0, 0), 5);
}

// Click mode 1 steps by days, 2 by months and 3 by years. Left and Up go back, Right and Down go
// forward, and in day mode Up and Down move a whole week.
TEST_F(MonthCalendarTest, StepsStopAndWrapAtTheYearLimits) {
  HWND c = MakeCalendar();
  // A day step that would leave the years 1970 to 2037 wraps inside its month: 3 January 1970 less
  // 7 is -4, and adding 31 gives the 27th. Month and year steps past the limit leave the date
  // alone. Inside the range a day step carries over: 30 January plus 7 is 37, less 31 gives 6
  // February.
  struct Case {
    const char* what;
    int year, month, day;
    int click_mode;
    int key;
    const char* after;
  } cases[] = {
      {"29 Feb 2036 plus a year", 2036, 2, 29, 3, KEY_CODE_RIGHT, "2037-02-28"},
      {"a year past the last", 2037, 5, 1, 3, KEY_CODE_RIGHT, "2037-05-01"},
      {"Left from 1 Jan 1970 wraps in the month", 1970, 1, 1, 1, KEY_CODE_LEFT, "1970-01-31"},
      {"Up from 3 Jan 1970 wraps in the month", 1970, 1, 3, 1, KEY_CODE_UP, "1970-01-27"},
      {"Right from 31 Dec 2037 wraps in the month", 2037, 12, 31, 1, KEY_CODE_RIGHT, "2037-12-01"},
      {"Down past a month's end", 2024, 1, 30, 1, KEY_CODE_DOWN, "2024-02-06"},
      {"Left from 1 Mar 2024", 2024, 3, 1, 1, KEY_CODE_LEFT, "2024-02-29"},
      {"a month back from 31 Mar", 2024, 3, 31, 2, KEY_CODE_UP, "2024-02-29"},
      {"a month back from Jan 1970", 1970, 1, 15, 2, KEY_CODE_LEFT, "1970-01-15"},
      {"a month on from Dec 2036", 2036, 12, 15, 2, KEY_CODE_DOWN, "2037-01-15"},
  };
  for (const Case& k : cases) {
    // The cases share one calendar, so each sets both the date and the mode and does not depend on
    // where the case before it ended.
    SetDate(c, k.year, k.month, k.day);
    SendMessage(c, MSG_MC_SET_CLICK_MODE, WPARAM(k.click_mode), 0);
    Key(c, k.key);
    EXPECT_EQ(Date(c), k.after) << k.what;
    EXPECT_EQ(Shown(c), k.after) << k.what;
  }
}

TEST_F(MonthCalendarTest, AClickBeforeDayOneShowsThePreviousMonth) {
  HWND c = MakeCalendar();
  SetDate(c, 2024, 3, 31);
  Pump();
  ClearNotices();
  ASSERT_EQ(Record(c).first_weekday, 5) << "1 March 2024 is a Friday";
  // 1 March stands in column 5, so column 0 lies before it. The click goes back one month and
  // keeps the day as far as it can, cutting 31 to 29; it does not pick 25 February, the date that
  // would fall on that cell.
  SendMessage(c, MSG_LEFT_BUTTON_PRESSED, 0, Cell(c, 0, 0));
  EXPECT_EQ(Date(c), "2024-02-29");
  EXPECT_EQ(Shown(c), "2024-02-29");
  EXPECT_EQ(Notices(c), (std::vector<int>{NOTIFY_MC_DATE_CHANGED, NOTIFY_MC_MONTH_CHANGED}));

  // February 2024 starts on a Thursday: row 1, column 2 is the 6th.
  SendMessage(c, MSG_LEFT_BUTTON_PRESSED, 0, Cell(c, 1, 2));
  EXPECT_EQ(Date(c), "2024-02-06");
  EXPECT_EQ(Notices(c), (std::vector<int>{NOTIFY_MC_DATE_CHANGED, NOTIFY_MC_DAY_CLICKED}));
  SendMessage(c, MSG_LEFT_BUTTON_PRESSED, 0, Cell(c, 1, 2));
  EXPECT_EQ(Notices(c), (std::vector<int>{NOTIFY_MC_HEADING_CLICKED})) << "the same day again";
  // Row 5, column 6 is cell 41. With 1 February in column 4 that would be day 41 - 4 + 1 = 38,
  // past the 29 days of the month.
  SendMessage(c, MSG_LEFT_BUTTON_PRESSED, 0, Cell(c, 5, 6));
  EXPECT_EQ(Date(c), "2024-03-06") << "after the last day: the next month, the day kept";
}

TEST_F(MonthCalendarTest, YearsAreKeptInsideTheRange) {
  HWND c = MakeCalendar();
  SendMessage(c, MSG_MC_SET_YEAR_RANGE, 2000, 1990);
  // Both start at 0, so an answer that wrote nothing back could not pass for the default range.
  int low = 0, high = 0;
  SendMessage(c, MSG_MC_GET_YEAR_RANGE, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  EXPECT_EQ(low, 1970);
  EXPECT_EQ(high, 2037) << "a reversed range changes nothing";

  SetDate(c, 2024, 1, 31);
  SendMessage(c, MSG_MC_SET_YEAR, 2090, 0);
  EXPECT_EQ(Date(c), "2037-01-31") << "a year above the range is lowered";
  EXPECT_EQ(Record(c).first_weekday, 4) << "1 January 2037 is a Thursday";
  // Year and day are both cut down: 2500 to 2037, and 30 to 28 because 2037 is no leap year.
  MonthCalendarDate late{2500, 2, 30, 0};
  SendMessage(c, MSG_MC_SET_CUR_DATE, 0, reinterpret_cast<LPARAM>(&late));
  EXPECT_EQ(Date(c), "2037-02-28");
  SendMessage(c, MSG_MC_SET_YEAR, 1900, 0);
  EXPECT_EQ(Date(c), "1970-02-28");

  SetDate(c, 2024, 1, 31);
  SendMessage(c, MSG_MC_SET_MONTH, 4, 0);
  EXPECT_EQ(Date(c), "2024-04-30");
  EXPECT_EQ(Shown(c), "2024-04-30") << "nothing beyond the month's length is shown";
  Repaint();
  EXPECT_EQ(Date(c), "2024-04-30") << "painting keeps the day";
}

// Enter flips bit 0x04 of the key answer, 0x13 to 0x17 and back. While the bit is set, key 127
// sends the activated notice; once it is cleared again, the same key sends nothing.
TEST_F(MonthCalendarTest, EnterTogglesTheKeyAnswer) {
  HWND c = MakeCalendar();
  EXPECT_EQ(SendMessage(c, MSG_QUERY_KEY_HANDLING, 0, 0), 0x13);
  Key(c, KEY_CODE_ENTER);
  EXPECT_EQ(SendMessage(c, MSG_QUERY_KEY_HANDLING, 0, 0), 0x17);
  // Drops what creation and Enter left in the log, so that the next check sees the notices of key
  // 127 alone.
  ClearNotices();
  Key(c, 127);
  EXPECT_EQ(Notices(c), (std::vector<int>{NOTIFY_MC_DAY_ACTIVATED}));
  Key(c, KEY_CODE_ENTER);
  EXPECT_EQ(SendMessage(c, MSG_QUERY_KEY_HANDLING, 0, 0), 0x13);
  Key(c, 127);
  EXPECT_TRUE(Notices(c).empty());
}

TEST_F(MonthCalendarTest, ColoursOfMinusOneAreKept) {
  HWND c = MakeCalendar(0);
  MonthCalendarColors before{};
  SendMessage(c, MSG_MC_GET_COLORS, 0, reinterpret_cast<LPARAM>(&before));
  // -1 in a field means that the colour in use stays; day_fg is the one field given a real value
  // below.
  MonthCalendarColors given{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  uint8_t red[3] = {0xE0, 0x48, 0x48};
  given.day_fg = int32_t(RGB2Pixel(0, red[0], red[1], red[2]));
  SendMessage(c, MSG_MC_SET_COLORS, 0, reinterpret_cast<LPARAM>(&given));
  MonthCalendarColors after{};
  SendMessage(c, MSG_MC_GET_COLORS, 0, reinterpret_cast<LPARAM>(&after));
  MonthCalendarColors expected = before;
  expected.day_fg = given.day_fg;
  // Compares the whole record at once, so a change to a colour other than day_fg fails here as
  // well.
  EXPECT_EQ(std::memcmp(&after, &expected, sizeof after), 0);
  Repaint();
  // The day numbers are drawn in the new colour.
  const Rect grid{kHostX + 20, kHostY + 20 + 50, kHostX + 244, kHostY + 220};
  int reds = 0;
  for (int y = grid.top; y < grid.bottom; ++y)
    for (int x = grid.left; x < grid.right; ++x) reds += At(x, y) == 0xE04848;
  EXPECT_GT(reds, 100);
}

TEST_F(MonthCalendarTest, WithoutTheFocusPictureTheCalendarIsNotCreated) {
  // The pictures are dropped first, so that the creation below has to ask the replaced loader for
  // them.
  UnloadStockBitmaps();
  // Answers 0, a failed load, for the focus picture and passes other keys on to the system loader,
  // so nothing else stands in the way of the creation.
  SetStockBitmapLoader([](Bitmap* bitmap, const char* key, int x, int y) {
    return std::strcmp(key, "calendar_focus") == 0 ? 0 : LoadSystemBitmapEx(bitmap, key, x, y);
  });
  HWND c = Create("MonthCalendar", 0, Rect{20, 20, 244, 220});
  // Ends the replacement. Left in place, it would make the second creation fail too and would
  // carry over into later tests.
  SetStockBitmapLoader(nullptr);
  EXPECT_EQ(c, HWND_INVALID);
  EXPECT_NE(Create("MonthCalendar", 0, Rect{20, 20, 244, 220}), HWND_INVALID) << "with it, it is";
}

TEST_F(MonthCalendarTest, AMonthWithMarksLooksAsTheReferenceShows) {
  HWND c = Create("MonthCalendar", STYLE_MC_NONE_CELL, Rect{20, 20, 244, 220});
  SetDate(c, 2024, 3, 15);
  // The month goes in the upper half of the parameter and the day in the lower, so 3 << 16 | 4 is
  // 4 March. MSG_MC_MARK_DAY below takes a day number alone, with a pixel colour.
  SendMessage(c, MSG_MC_SET_DAY_MARK, 3 << 16 | 4, MC_DAY_RECORD);
  SendMessage(c, MSG_MC_SET_DAY_MARK, 3 << 16 | 5, MC_DAY_ALARM);
  SendMessage(c, MSG_MC_SET_DAY_MARK, 3 << 16 | 6, MC_DAY_PLAN);
  SendMessage(c, MSG_MC_MARK_DAY, 20, RGB2Pixel(0, 0xF0, 0xA0, 0x20));
  Repaint();
  EXPECT_EQ(SendMessage(c, MSG_MC_GET_DAY_STATE, 3 << 16 | 4, 0), MC_DAY_RECORD);
  EXPECT_EQ(SendMessage(c, MSG_MC_GET_DAY_STATE, 13 << 16 | 0, 0), 0) << "month 1, day 1";
  EXPECT_TRUE(testsupport::matches_reference_picture(
      "monthcalendar_march", Capture(Rect{kHostX + 20, kHostY + 20, kHostX + 244, kHostY + 220})));
}

}  // namespace
}  // namespace liststest
