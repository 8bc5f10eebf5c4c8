// The log search page: the minor rows the simulated device lists, the
// search's outcome messages and conditions, the export of all logs and the
// type texts of log entries.
#include <map>
#include <string>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "disks/disk_fixture.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"
#include "lumgui/propsheet.h"
#include "playback/export_dialogs.h"
#include "system/log_types.h"
#include "system/logsearch_page.h"

namespace {

// Control ids of the page's from and to fields, as set_day and set_time use them; they have to
// match the ids the page gives these controls.
constexpr int kFromDate = 4641, kFromTime = 4642, kToDate = 4644, kToTime = 4645;

// Opens the log search page inside the maintenance menu and works its controls by messages, as a
// user would. A search first turns the ticked rows and the times into log_condition, then reports
// its outcome in a box, which search_box returns. The menu handle and the device features are
// global, so TearDown closes the menu and restores the features.
class LogSearchTest : public DiskPageTest {
 protected:
  void TearDown() override {
    // A test that never opened the menu leaves HWND_INVALID here, and nothing is sent to it.
    if (maintenancemenu_page != HWND_INVALID) SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
    maintenancemenu_page = HWND_INVALID;
    device_caps.features = saved_features_;
    DiskPageTest::TearDown();
  }
  HWND open_tab() {
    open_logsearch(page());
    pump();
    const HWND sheet = GetDlgItem(maintenancemenu_page, PAGE_PROPSHEET_ID);
    // The search page is the first page of the sheet. Without a sheet the result is HWND_INVALID.
    return sheet ? static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, 0, 0)) : HWND_INVALID;
  }
  static HWND minor_list(HWND tab) { return GetDlgItem(tab, LOGSEARCH_MINOR_ID); }
  // Rows per major, and how many of them are checked.
  static std::map<int, std::pair<int, int>> rows_by_major(HWND list) {
    std::map<int, std::pair<int, int>> rows;
    for (int i = 0; i < row_count(list); ++i) {
      // The list's data and check messages take a row handle, not an index, so the handle is
      // fetched first.
      const LRESULT row = SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, static_cast<WPARAM>(i), 0);
      // The major type sits above the lower 16 bits of the row's data: 0x20005 >> 16 gives 2.
      const int major = static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_DATA, 0, row) >> 16);
      // A major met for the first time starts at {0, 0}, as map's operator[] creates the pair
      // zeroed.
      ++rows[major].first;
      if (SendMessage(list, MSG_LV_GET_CHECK, 0, row) == 1) ++rows[major].second;
    }
    return rows;
  }
  static void choose_major(HWND tab, int major) {
    send_to(tab, LOGSEARCH_MAJOR_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(major));
    // The notification is sent by hand after the value, so that the page lists the rows of the new
    // major.
    command(tab, LOGSEARCH_MAJOR_ID, NOTIFY_CB_SEL_CHANGED);
  }
  static void set_day(HWND tab, int date_id, int year, int month, int day) {
    send_to(tab, date_id, MSG_CB_DATE_SET_YEAR, static_cast<WPARAM>(year));
    send_to(tab, date_id, MSG_CB_DATE_SET_MONTH, static_cast<WPARAM>(month));
    send_to(tab, date_id, MSG_CB_DATE_SET_DAY, static_cast<WPARAM>(day));
  }
  static void set_time(HWND tab, int time_id, int h, int m, int s) {
    // Field 1 is the hour, 2 the minute and 3 the second.
    send_to(tab, time_id, MSG_CB_TIME_SET_FIELD, 1, h);
    send_to(tab, time_id, MSG_CB_TIME_SET_FIELD, 2, m);
    send_to(tab, time_id, MSG_CB_TIME_SET_FIELD, 3, s);
  }
  std::string search_box(HWND tab) {
    return box_text([&] { command(tab, LOGSEARCH_SEARCH_ID); });
  }
  static std::string text(const char* key) { return caption("logsearch", key); }

  // Read when the fixture is constructed, before the test body can change a feature bit.
  uint32_t saved_features_ = device_caps.features;
};

TEST_F(LogSearchTest, AllMajorsListTheRowsTheDeviceOffersAllChecked) {
  const HWND tab = open_tab();
  const HWND list = minor_list(tab);
  ASSERT_TRUE(list);
  EXPECT_EQ(send_to(tab, LOGSEARCH_MAJOR_ID, MSG_CB_GET_CUR_VALUE), LOG_MAJOR_ALL);
  const auto rows = rows_by_major(list);
  // Each pair holds the rows of a major and how many are checked, and they are equal because all
  // start checked.
  const std::map<int, std::pair<int, int>> expected{{1, {20, 20}}, {2, {16, 16}}, {3, {98, 98}}, {4, {17, 17}}};
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(SendMessage(list, MSG_LV_GET_HEADER_CHECK, 0, 0), 1);
  EXPECT_EQ(cell_text(list, 0, 0), text("logtype_minor_alarmin"));

  choose_major(tab, LOG_MAJOR_EXCEPTION);
  ASSERT_EQ(row_count(list), 16);
  EXPECT_EQ(cell_text(list, 7, 0), text("logtype_minor_rec_error")) << "minor 40 with the picture feature";
}

TEST_F(LogSearchTest, SearchOutcomesByTimeRange) {
  const HWND tab = open_tab();
  set_day(tab, kFromDate, 2026, 3, 14);
  set_day(tab, kToDate, 2026, 3, 14);
  // "nologfile" is the good outcome here: the times were accepted and the search ran, but found
  // nothing.
  EXPECT_EQ(search_box(tab), text("nologfile")) << "one whole day";
  // The from time still stands at the start of the day, so this makes both ends equal.
  set_time(tab, kToTime, 0, 0, 0);
  EXPECT_EQ(search_box(tab), text("nologfile")) << "equal times are a range";
  set_time(tab, kToTime, 23, 59, 59);
  // The range now ends on the 13th at 23:59:59, one second before it starts, and is refused.
  set_day(tab, kToDate, 2026, 3, 13);
  EXPECT_EQ(search_box(tab), text("search_err_time"));
  set_time(tab, kFromTime, 0, 0, 0);
  EXPECT_EQ(output_copy(output_idle_lock_enabled, main_output), 1) << "the idle lock comes back after the search";
}

TEST_F(LogSearchTest, AnUncheckedRowLeavesItsMajorOut) {
  const HWND tab = open_tab();
  const HWND list = minor_list(tab);
  EXPECT_EQ(check_log_search(tab), 0);
  // The index is the major type less one, so minor[0] belongs to major 1. 65535 stands for all
  // minor types of that major.
  EXPECT_EQ(log_condition.minor[0], 65535);
  // Row 3 is among the rows of major 1. Unticking this one row sets the whole of minor[0] to 0,
  // while the other majors keep 65535.
  SendMessage(list, MSG_LV_CLEAR_CHECK, 0, SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, 3, 0));
  EXPECT_EQ(search_box(tab), text("nologfile"));
  const int32_t expected[4] = {0, 65535, 65535, 65535};
  for (int m = 0; m < 4; ++m) EXPECT_EQ(log_condition.minor[m], expected[m]) << m;

  choose_major(tab, LOG_MAJOR_OPERATION);
  EXPECT_EQ(check_log_search(tab), 0);
  // With one major chosen the others are 0, and index 2 is the operation major, 3.
  const int32_t operation_only[4] = {0, 0, 65535, 0};
  for (int m = 0; m < 4; ++m) EXPECT_EQ(log_condition.minor[m], operation_only[m]) << m;
}

TEST_F(LogSearchTest, NoMinorTypeTickedAsksForOne) {
  const HWND tab = open_tab();
  const HWND list = minor_list(tab);
  choose_major(tab, LOG_MAJOR_EXCEPTION);
  // The heading box starts checked, so one toggle clears all rows.
  SendMessage(list, MSG_LV_TOGGLE_HEADER_CHECK, 0, 0);
  ASSERT_EQ(rows_by_major(list).at(2).second, 0);
  EXPECT_EQ(search_box(tab), text("search_err_minor"));
  EXPECT_EQ(GetFocusChild(tab), list) << "the list to tick one in";
  // Within a single chosen major a partly ticked list is searched, unlike the view of all majors,
  // where a partly ticked major drops out.
  SendMessage(list, MSG_LV_SET_CHECK, 0, SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, 5, 0));
  EXPECT_EQ(search_box(tab), text("nologfile")) << "one ticked row is enough to search";
}

TEST_F(LogSearchTest, KeysToggleTheHighlightedRowAndTheHeading) {
  const HWND tab = open_tab();
  const HWND list = minor_list(tab);
  SetFocusChild(list);
  ASSERT_EQ(GetFocusChild(tab), list);
  const LRESULT first = SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, 0, 0);
  // The key acts on the highlighted row, so one is selected and confirmed before the key is sent.
  SendMessage(list, MSG_LV_SELECT_ITEM, 0, first);
  ASSERT_EQ(SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, 0), first);
  SendMessage(tab, MSG_KEY_PRESSED, 154, 0);
  EXPECT_EQ(SendMessage(list, MSG_LV_GET_CHECK, 0, first), 0);
  // One unchecked row is enough to uncheck the heading box.
  EXPECT_EQ(SendMessage(list, MSG_LV_GET_HEADER_CHECK, 0, 0), 0);
  SendMessage(tab, MSG_KEY_PRESSED, 154, 0);
  EXPECT_EQ(SendMessage(list, MSG_LV_GET_CHECK, 0, first), 1);
  // Leaves one row unchecked, so the heading key has something to check again.
  SendMessage(list, MSG_LV_CLEAR_CHECK, 0, first);
  SendMessage(tab, MSG_KEY_PRESSED, 155, 0);
  EXPECT_EQ(rows_by_major(list).at(1).second, 20) << "the heading box checks every row";

  // With no rows nothing can be highlighted, and the key asks for a selection instead of toggling.
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  EXPECT_EQ(box_text([&] { SendMessage(tab, MSG_KEY_PRESSED, 154, 0); }), caption("commons", "itemselect"));
}

TEST_F(LogSearchTest, ExportAllOpensTheExportDialogAsTheLogExport) {
  const HWND tab = open_tab();
  std::string title;
  in_modal([&] { command(tab, LOGSEARCH_EXPORT_ALL_ID); },
           [&](HWND dialog) {
             title = title_of(dialog);
             SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
           });
  EXPECT_EQ(title, text("export"));
  // export_source tells the export dialog whose data it exports, so the title alone would not
  // prove the right choice.
  EXPECT_EQ(export_source, EXPORT_SOURCE_LOG_SEARCH);
}

TEST_F(LogSearchTest, TypeTextsOfEntries) {
  char out[128] = "";
  // An unknown type returns -1 but still writes a text with the number.
  EXPECT_EQ(log_exception_text(out, 99, sizeof out), -1);
  EXPECT_STREQ(out, "Unknown Type Value: 99");
  // Clearing this feature bit changes the text of minor type 40 to the one without pictures;
  // TearDown sets the bit back.
  device_caps.features &= ~0x80u;
  EXPECT_EQ(log_exception_text(out, 40, sizeof out), 0);
  EXPECT_EQ(out, text("logtype_minor_rec_error_nopic"));

  log_record entry{};
  entry.major_type = 3;
  // More than one item has code 150, and the lookup takes the first in the list.
  entry.minor_type = 150;
  log_minor_text(entry, out, sizeof out);
  EXPECT_EQ(out, text("logtype_minor_local_unload_hdisk")) << "the first item of a shared code";
  struct ParamCase {
    uint32_t param, info;
    std::string expected;
  };
  // param_type 4 gives its own text. With param_type 0 the info_type decides: 5 and 0x11000009
  // have texts, while 1 has none and falls back to "N/A".
  const ParamCase cases[] = {{4, 0, text("param_encode")},
                             {0, 5, text("param_hddcycle")},
                             {0, 0x11000009, text("param_recplan")},
                             {0, 1, "N/A"}};
  for (const ParamCase& c : cases) {
    entry.param_type = c.param;
    entry.info_type = c.info;
    log_param_text(entry, out, sizeof out);
    EXPECT_EQ(out, c.expected) << c.param << "/" << c.info;
  }
  // No major type 7 exists, so log_minor_text writes nothing and the buffer keeps its earlier
  // text. A caller must fill the buffer beforehand if it may pass such an entry.
  entry.major_type = 7;
  std::snprintf(out, sizeof out, "kept");
  log_minor_text(entry, out, sizeof out);
  EXPECT_STREQ(out, "kept");
}

}  // namespace
