// The holiday list and the holiday edit dialog: the 32 rows, the texts of
// the three date modes, the month day lists and what a store hands over.
#include <gtest/gtest.h>

#include <cstring>

#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "lumgui/listview.h"
#include "record/holiday_page.h"
#include "record/record_fixture.h"
#include "record/record_menu.h"

namespace {

// Opens the holiday page for each test and keeps the handles the steps need. Tests read the list
// through cell and drive the edit dialog through with_edit, and expect_row_as_editor ties the two
// together by comparing a row with its open editor.
class HolidayTest : public RecordPageTest {
 protected:
  void SetUp() override {
    RecordPageTest::SetUp();
    holiday_page_ = open_holidayset(page());
    ASSERT_NE(holiday_page_, HWND_INVALID);
    pump();
    const HWND sheet = GetDlgItem(holiday_page_, PAGE_PROPSHEET_ID);
    // The list is a child of the sheet's page, not of the outer holiday window, so it is looked up
    // under the handle the sheet returns for page 0.
    tab_ = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, 0, 0));
    list_ = GetDlgItem(tab_, HOLIDAY_LIST_ID);
  }
  void TearDown() override {
    // The language is global and outlives the window, so it is put back even when a test returned
    // early. The page is closed and the queue pumped before the base fixture ends.
    SystemInfo.language = 1;
    if (IsWindow(holiday_page_)) SendMessage(holiday_page_, MSG_CLOSE_REQUEST, 0, 0);
    pump();
    RecordPageTest::TearDown();
  }
  std::string cell(int row, int column) const {
    char text[128] = "";
    ListViewSubItemInfo info{};
    info.column = column;
    info.text = text;
    info.text_length = sizeof text;
    // Takes two messages: the row index gives an item handle, and the handle gives the text. The
    // buffer starts empty, so a cell that nothing is written for reads as an empty string.
    const LRESULT handle = SendMessage(list_, MSG_LV_GET_ITEM_BY_INDEX, static_cast<WPARAM>(row), 0);
    SendMessage(list_, MSG_LV_GET_SUBITEM_TEXT, static_cast<WPARAM>(handle), reinterpret_cast<LPARAM>(&info));
    return text;
  }
  // Runs the edit dialog on the row; inside gets it, then it is cancelled.
  void with_edit(int row, const std::function<void(HWND)>& inside) {
    // The dialog is opened with its parent only, and this global tells it which holiday to show,
    // so it has to be set before the call.
    holidayedit_index = row;
    in_modal([&] { open_holidayedit(tab_); },
             [&](HWND dialog) {
               inside(dialog);
               // A step may already have closed the dialog itself, for example with a successful
               // OK, so Cancel goes only to a window that still exists.
               if (IsWindow(dialog)) command(dialog, PAGE_ID_CANCEL);
             });
  }
  static std::string selector_text(HWND dialog, int id) {
    char text[64] = "";
    const HWND box = GetDlgItem(dialog, id);
    const LRESULT index = SendMessage(box, MSG_CB_GET_CUR_VALUE, 0, 0);
    (void)index;
    // The shown text belongs to the combo box's inner edit control, which is found by its id under
    // the box.
    GetWindowText(GetDlgItem(box, COMBOBOX_EDIT_ID), text, sizeof text);
    return text;
  }

  // The row's cells hold the editor's name, status and by-month dates.
  void expect_row_as_editor(int row, HWND dialog) const {
    char name[64] = "";
    GetWindowText(GetDlgItem(dialog, HOLIDAY_NAME_ID), name, sizeof name);
    EXPECT_EQ(cell(row, 1), name) << row;
    const bool on = send_to(dialog, HOLIDAY_ENABLE_ID, MSG_BTN_GET_CHECK) == 1;
    EXPECT_EQ(cell(row, 2), layout_caption("holidayset", on ? "holidaystatus_on" : "holidaystatus_off")) << row;
    // The boxes read below carry the dates only in by-month mode, so any other mode ends this
    // helper here. The calling test goes on after it.
    ASSERT_EQ(send_to(dialog, HOLIDAY_MODE_ID, MSG_CB_GET_CUR_VALUE), HOLIDAY_BY_MONTH) << row;
    holiday_record shown{};
    shown.mode = HOLIDAY_BY_MONTH;
    // Four consecutive ids match dates[0] to dates[3]: start month, start day, end month, end day.
    // Months count from 0 and days from 1, so 2 and 8 stand for 8 March.
    for (int i = 0; i < 4; ++i)
      shown.dates[i] = static_cast<uint8_t>(send_to(dialog, HOLIDAY_MONTH_FIRST_ID + i, MSG_CB_GET_CUR_VALUE));
    char start[128] = "", end[128] = "";
    holiday_date_text(shown, false, start, sizeof start);
    holiday_date_text(shown, true, end, sizeof end);
    // Without this check a formatter that returned nothing would agree with an empty cell, and the
    // two comparisons below would pass on blanks.
    EXPECT_NE(std::string(start), "") << row;
    EXPECT_EQ(cell(row, 3), start) << row;
    EXPECT_EQ(cell(row, 4), end) << row;
  }

  HWND holiday_page_ = HWND_INVALID;
  HWND tab_ = HWND_INVALID;
  HWND list_ = HWND_INVALID;
};

TEST_F(HolidayTest, EachRowShowsWhatItsEditorShows) {
  ASSERT_EQ(SendMessage(list_, MSG_LV_GET_ITEM_COUNT, 0, 0), HOLIDAY_COUNT);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(tab_, HOLIDAY_ADD_ID)));
  // The first row, one in the middle and the last. Column 0 counts from 1, so row 4 shows "5".
  for (int row : {0, 4, HOLIDAY_COUNT - 1}) {
    EXPECT_EQ(cell(row, 0), std::to_string(row + 1));
    with_edit(row, [&](HWND dialog) { expect_row_as_editor(row, dialog); });
  }
}

TEST_F(HolidayTest, AnEditConfirmedWithOkShowsInItsRow) {
  constexpr int kRow = 2;
  // The selection takes an item handle, not an index. holidayedit_index is not set in this test,
  // so the key handler has to find the row from the list itself.
  SendMessage(list_, MSG_LV_SELECT_ITEM, 0, SendMessage(list_, MSG_LV_GET_ITEM_BY_INDEX, kRow, 0));
  SetFocusChild(list_);
  in_modal([&] { SendMessage(tab_, MSG_KEY_PRESSED, HOLIDAY_EDIT_KEY, 0); },
           [&](HWND dialog) {
             send_to(dialog, HOLIDAY_NAME_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>("Spring"));
             send_to(dialog, HOLIDAY_ENABLE_ID, MSG_BTN_SET_CHECK, 1);
             // Setting a value by message is followed by a hand-sent change notice. The month and
             // its notice come before the day, so whatever the change does to the day box is over
             // when 8 is picked.
             send_to(dialog, HOLIDAY_MONTH_FIRST_ID, MSG_CB_SET_CUR_VALUE, 2);
             command(dialog, HOLIDAY_MONTH_FIRST_ID, 1);
             send_to(dialog, HOLIDAY_MONTH_FIRST_ID + 1, MSG_CB_SET_CUR_VALUE, 8);
             // Storing an enabled holiday brings up the schedule reminder, a modal box that must
             // be answered before OK can finish.
             catch_box([&] { command(dialog, PAGE_ID_OK); });
           });
  EXPECT_EQ(cell(kRow, 1), "Spring");
  EXPECT_EQ(cell(kRow, 2), layout_caption("holidayset", "holidaystatus_on"));
  // Opening the row again reads back what was stored. The month value 2 shows as the March
  // caption, since months count from 0, while the day value 8 shows as "8".
  with_edit(kRow, [&](HWND dialog) {
    EXPECT_EQ(selector_text(dialog, HOLIDAY_MONTH_FIRST_ID), layout_caption("commons", "Mar"));
    EXPECT_EQ(selector_text(dialog, HOLIDAY_MONTH_FIRST_ID + 1), "8");
    expect_row_as_editor(kRow, dialog);
  });
  // Fresh holidays are named by their number from 1, so row 3 is "Holiday4". An edit written one
  // row too far would show here.
  EXPECT_EQ(cell(kRow + 1, 1), "Holiday4") << "the next row is left alone";
}

TEST_F(HolidayTest, ARowOpensTheEditorOnItsHoliday) {
  with_edit(4, [&](HWND dialog) {
    char name[64] = "";
    GetWindowText(GetDlgItem(dialog, HOLIDAY_NAME_ID), name, sizeof name);
    EXPECT_STREQ(name, "Holiday5");
    EXPECT_EQ(send_to(dialog, HOLIDAY_MODE_ID, MSG_CB_GET_CUR_VALUE), HOLIDAY_BY_MONTH);
    EXPECT_EQ(selector_text(dialog, HOLIDAY_MODE_ID), layout_caption("holidayedit", "by_mon"));
    EXPECT_EQ(selector_text(dialog, HOLIDAY_MONTH_FIRST_ID), layout_caption("commons", "Jan"));
    EXPECT_EQ(selector_text(dialog, HOLIDAY_MONTH_FIRST_ID + 1), "1");
    EXPECT_EQ(selector_text(dialog, HOLIDAY_MONTH_FIRST_ID + 2), layout_caption("commons", "Jan"));
    EXPECT_EQ(send_to(dialog, HOLIDAY_ENABLE_ID, MSG_BTN_GET_CHECK), 0);
    // The dialog holds a set of boxes for each date mode, and only the set of the current mode may
    // be visible.
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, HOLIDAY_MONTH_FIRST_ID)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, HOLIDAY_WEEK_FIRST_ID)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, HOLIDAY_START_DATE_ID)));
  });
}

TEST_F(HolidayTest, MonthDayLists) {
  const HWND box = CreateWindowEx("combobox", "", 0x4800000B, 0, 500, 0, 0, 100, 30, page(), 0);
  // fill_month_days counts months from 1, unlike the month values in a holiday_record. It is given
  // no year, so February offers 29 days.
  struct Case {
    int month, count;
  } cases[] = {{1, 31}, {2, 29}, {4, 30}, {9, 30}, {12, 31}};
  for (const auto& c : cases) {
    fill_month_days(c.month, box);
    EXPECT_EQ(SendMessage(box, MSG_CB_GET_COUNT, 0, 0), c.count) << c.month;
  }
  // A month outside 1 to 12 must leave the box as it was. The 31 expected here is December's list
  // from the last case above, so that case has to stay last.
  for (int month : {0, 13}) {
    fill_month_days(month, box);
    EXPECT_EQ(SendMessage(box, MSG_CB_GET_COUNT, 0, 0), 31) << month << " leaves the list";
  }
}

TEST_F(HolidayTest, DateTextsByModeAndLanguage) {
  holiday_record week{};
  week.mode = HOLIDAY_BY_WEEK;
  week.dates[0] = 2;  // March, the last Friday
  week.dates[1] = 5;
  week.dates[2] = 5;
  // The captions are fetched once, before the language number changes. The loops below therefore
  // test the order and the separators, not the translation.
  const std::string march = layout_caption("commons", "Mar"), last = layout_caption("displayset", "last"),
                    friday = layout_caption("holidayedit", "fri");
  char text[128];
  // These languages put the month first and join the parts without separators. Languages 1 and 6
  // below put the month last, after a dot.
  for (int language : {2, 5}) {
    SystemInfo.language = language;
    holiday_date_text(week, false, text, sizeof text);
    EXPECT_EQ(std::string(text), march + last + friday) << language;
  }
  for (int language : {1, 6}) {
    SystemInfo.language = language;
    holiday_date_text(week, false, text, sizeof text);
    EXPECT_EQ(std::string(text), last + " " + friday + "." + march) << language;
  }
  SystemInfo.language = 1;
  holiday_record month{};
  month.mode = HOLIDAY_BY_MONTH;
  // Only the end pair is filled, and the true argument selects it. Month 11 is December counted
  // from 0, so the text begins "25." and goes on with the December caption.
  month.dates[2] = 11;
  month.dates[3] = 25;
  holiday_date_text(month, true, text, sizeof text);
  EXPECT_EQ(std::string(text),
            "25." + std::string(layout_caption("commons", "Dec")) + layout_caption("holidayset", "day"));
  holiday_record date{};
  date.mode = HOLIDAY_BY_DATE;
  set_holiday_dates(date, holiday_date{2024, 0, 2}, holiday_date{2024, 11, 31});
  const int saved = current_date_format;
  // For 2 January 2024 format 0 starts with the year, 1 with the month and 2 with the day. Day and
  // month differ, so a swap would show. Format 3 is out of range and gives an empty text.
  const char* expected[] = {"2024-01-02", "01-02-2024", "02-01-2024", ""};
  for (int format = 0; format < 4; ++format) {
    current_date_format = format;
    holiday_date_text(date, false, text, sizeof text);
    EXPECT_STREQ(text, expected[format]) << format;
  }
  // The date format is global too and TearDown does not reset it. The loop uses only non-fatal
  // checks, so this line is reached even after a mismatch.
  current_date_format = saved;
  holiday_record none{};
  holiday_date_text(none, false, text, sizeof text);
  EXPECT_STREQ(text, "");
}

TEST_F(HolidayTest, StoringHandsOverAChangeAndRemindsOfTheSchedule) {
  struct Case {
    const char* name;
    int enable;
    const char* message;  // the box a store shows, null for none
    int changed;
  } cases[] = {
      {"an enabled holiday", 1, "holiday_schedule_hint", 1},
      {"a disabled holiday", 0, nullptr, 1},
  };
  for (const auto& c : cases) {
    with_edit(2, [&](HWND dialog) {
      send_to(dialog, HOLIDAY_ENABLE_ID, MSG_BTN_SET_CHECK, static_cast<WPARAM>(c.enable));
      // Apply is pressed rather than OK so that the button's own state can be checked afterwards.
      // catch_box also copes with no box at all, which the disabled case expects.
      const SeenBox box = catch_box([&] { command(dialog, PAGE_ID_APPLY); });
      EXPECT_EQ(box.shown, c.message != nullptr) << c.name;
      if (c.message) {
        EXPECT_TRUE(box.has(layout_caption("holidayedit", c.message))) << c.name;
      }
      EXPECT_EQ(holiday_changed, c.changed) << c.name;
      EXPECT_FALSE(enabled(dialog, PAGE_ID_APPLY)) << c.name;
    });
  }
}

// A holiday stored by month (every fresh one) opened and switched to by
// week: every date box shows a choice, and that is what is stored.
TEST_F(HolidayTest, EveryDateBoxStartsOnAChoice) {
  with_edit(1, [&](HWND dialog) {
    for (int id = HOLIDAY_MONTH_FIRST_ID; id <= HOLIDAY_MONTH_FIRST_ID + 3; ++id)
      EXPECT_GE(send_to(dialog, id, MSG_CB_GET_CUR_VALUE), 0) << "by month, box " << id;
    send_to(dialog, HOLIDAY_MODE_ID, MSG_CB_SET_CUR_VALUE, HOLIDAY_BY_WEEK);
    command(dialog, HOLIDAY_MODE_ID, 1);
    // By week there are six boxes, three for the start and three for the end. Their texts are
    // checked, since an empty text is how a missing choice would look to the user.
    for (int id = HOLIDAY_WEEK_FIRST_ID; id <= HOLIDAY_WEEK_FIRST_ID + 5; ++id)
      EXPECT_FALSE(selector_text(dialog, id).empty()) << "by week, box " << id;
    const SeenBox box = catch_box([&] { command(dialog, PAGE_ID_APPLY); });
    EXPECT_FALSE(box.has(layout_caption("holidayedit", "dateiserror")));
    EXPECT_EQ(holiday_changed, 1);
  });
}

TEST_F(HolidayTest, RefusedHolidaysAreNotHandedOver) {
  struct Case {
    const char* name;
    std::function<void(HWND)> change;
    const char* message;
  } cases[] = {
      {"an empty name", [](HWND d) { send_to(d, HOLIDAY_NAME_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>("")); },
       "nameisnull"},
      {"a date range ending before its start",
       [](HWND d) {
         send_to(d, HOLIDAY_MODE_ID, MSG_CB_SET_CUR_VALUE, HOLIDAY_BY_DATE);
         command(d, HOLIDAY_MODE_ID, 1);
         // Month and day are the same on both sides, so the year alone puts the end before the
         // start.
         for (auto [id, year] : {std::pair{HOLIDAY_START_DATE_ID, 2025}, std::pair{HOLIDAY_END_DATE_ID, 2024}}) {
           send_to(d, id, MSG_CB_DATE_SET_YEAR, static_cast<WPARAM>(year));
           send_to(d, id, MSG_CB_DATE_SET_MONTH, 3);
           send_to(d, id, MSG_CB_DATE_SET_DAY, 10);
         }
       },
       "dateismis"},
      {"a week box without a choice",
       [](HWND d) {
         send_to(d, HOLIDAY_MODE_ID, MSG_CB_SET_CUR_VALUE, HOLIDAY_BY_WEEK);
         command(d, HOLIDAY_MODE_ID, 1);
         // 99 matches no entry, which leaves the box without a choice. Offset 4 lies in the end
         // date's three boxes, so the end is checked as well as the start.
         send_to(d, HOLIDAY_WEEK_FIRST_ID + 4, MSG_CB_SET_CUR_VALUE, 99);
       },
       "dateiserror"},
      {"a month without its day", [](HWND d) { send_to(d, HOLIDAY_MONTH_FIRST_ID + 3, MSG_CB_SET_CUR_VALUE, 99); },
       "dateiserror"},
  };
  for (const auto& c : cases) {
    with_edit(0, [&](HWND dialog) {
      c.change(dialog);
      const SeenBox box = catch_box([&] { command(dialog, PAGE_ID_OK); });
      EXPECT_TRUE(box.has(layout_caption("holidayedit", c.message))) << c.name;
      EXPECT_EQ(holiday_changed, 0) << c.name;
      EXPECT_TRUE(IsWindow(dialog)) << c.name << ": OK keeps the dialog open";
    });
  }
  // check_holiday is called directly here, with 0 meaning accepted. The name is filled because an
  // empty one is refused, and equal start and end dates must pass: only an end before the start is
  // wrong.
  holiday_record fine{};
  std::snprintf(fine.name, sizeof fine.name, "New Year");
  fine.mode = HOLIDAY_BY_DATE;
  set_holiday_dates(fine, holiday_date{2025, 0, 1}, holiday_date{2025, 0, 1});
  EXPECT_EQ(check_holiday(fine), 0) << "a one-day range";
  fine.mode = HOLIDAY_NONE;
  EXPECT_EQ(check_holiday(fine), 3);
}

TEST_F(HolidayTest, ALongNameStaysWithinItsField) {
  with_edit(0, [&](HWND dialog) {
    const std::string long_name(40, 'N');
    send_to(dialog, HOLIDAY_NAME_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(long_name.c_str()));
    catch_box([&] { command(dialog, PAGE_ID_APPLY); });
    EXPECT_EQ(holiday_changed, 1);
  });
  // A second dialog is opened to read the stored name, not the text still standing in the first
  // one. The 64-byte buffer holds all 40 letters, so any shortening comes from the field, which
  // keeps one byte for the terminator.
  with_edit(0, [&](HWND dialog) {
    char name[64] = "";
    GetWindowText(GetDlgItem(dialog, HOLIDAY_NAME_ID), name, sizeof name);
    EXPECT_EQ(std::string(name), std::string(HOLIDAY_NAME_SIZE - 1, 'N')) << "kept as far as the field goes";
  });
}

}  // namespace
