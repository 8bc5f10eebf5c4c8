// The log result dialog: paging over the reported count, the rows of the
// fixed entry, and what export, the detail key and play do.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/result_pager.h"
#include "core/pages/result_slots.h"
#include "disks/disk_fixture.h"
#include "lumgui/listview.h"
#include "playback/export_dialogs.h"
#include "playback/play_small.h"
#include "system/log_types.h"
#include "system/logresult_dialog.h"

namespace {

// Opens the log result dialog for a chosen number of reported entries and checks what paging,
// export, detail and play make of them. with_results sets the count, opens the dialog modally,
// runs the checks inside and closes it. The count, the user table and the login outlive the
// dialog, so TearDown puts them back.
class LogResultTest : public DiskPageTest {
 protected:
  void TearDown() override {
    log_result_count = 0;
    // The override is dropped before the login, so that user 0 is no longer taken from a test's
    // own table.
    set_user_table_override(nullptr);
    log_in_as(0);
    DiskPageTest::TearDown();
  }
  // Runs inside with the dialog open over the page, then closes it.
  void with_results(int count, const std::function<void(HWND dialog)>& inside) {
    log_result_count = count;
    in_modal([&] { open_logresult(page()); },
             [&](HWND dialog) {
               inside(dialog);
               SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
             });
  }
  static HWND list_of(HWND dialog) { return GetDlgItem(dialog, LOGRESULT_LIST_ID); }
  static void click(HWND dialog, int id) { command(dialog, id, 0); }
};

TEST_F(LogResultTest, TwoHundredFiftyEntriesMakeThreePages) {
  with_results(250, [&](HWND dialog) {
    const HWND list = list_of(dialog);
    // A failed ASSERT leaves only this lambda, so with_results still closes the dialog.
    ASSERT_TRUE(list);
    // A page holds 100 entries, so 250 make pages of 100, 100 and 50. Numbering runs on across
    // pages: the second starts at 101, and row 49 of the third is entry 250.
    EXPECT_EQ(result_slot_at(LOGRESULT_PAGER_SLOT).page_count, 3);
    EXPECT_EQ(row_count(list), 100);
    EXPECT_EQ(cell_text(list, 0, 0), "1");
    EXPECT_EQ(cell_text(list, 0, 2), "1970-01-01 00:00:00");
    EXPECT_EQ(cell_text(list, 0, 3), caption("logsearch", "logtype_minor_local_start_rec"));
    EXPECT_EQ(cell_text(list, 0, 4), "N/A");
    click(dialog, PAGER_NEXT_ID);
    EXPECT_EQ(row_count(list), 100);
    EXPECT_EQ(cell_text(list, 0, 0), "101");
    click(dialog, PAGER_LAST_ID);
    ASSERT_EQ(row_count(list), 50);
    EXPECT_EQ(cell_text(list, 49, 0), "250");
    // Turning a page moves the selection to its first entry, counted from 0: (3 - 1) * 100 = 200.
    EXPECT_EQ(result_slot_at(LOGRESULT_PAGER_SLOT).selected, 200);
    click(dialog, PAGER_NEXT_ID);
    EXPECT_EQ(result_slot_at(LOGRESULT_PAGER_SLOT).page, 3) << "no page after the last";
  });
}

// Every type and parameter text an entry can show stands whole in its column
// in every script, as do the titles; the list scrolls sideways for what its
// width cannot give.
TEST_F(LogResultTest, EveryTextAnEntryCanShowStandsWholeInItsColumn) {
  struct Column {
    int index;
    std::vector<std::string> texts;
    int picture;
  };
  for (const int language : {1, 20, 33, 10}) {  // English, Russian, German, Thai
    // The language is set before captions are collected and the dialog opens, since both the texts
    // and the widths depend on it.
    use_language(language);
    std::vector<std::string> minors;
    // Column 3 can show a minor type of whichever major an entry has, so the texts of all majors
    // are gathered for it.
    for (int major = LOG_MAJOR_ALARM; major <= LOG_MAJOR_INFORMATION; ++major)
      std::ranges::copy(captions_of(log_minor_items(major), LOGSEARCH_SECTION), std::back_inserter(minors));
    const Column columns[] = {{1, captions_of(log_major_items, LOGSEARCH_SECTION), 22},
                              {3, minors, 0},
                              {4, captions_of(log_param_items, LOGSEARCH_SECTION), 0}};
    with_results(2, [&](HWND dialog) {
      const HWND list = list_of(dialog);
      ASSERT_TRUE(list);
      // A text needs its own width, the picture's, 4 more and the cell gap. A type text 100 wide
      // thus asks for 100 + 22 + 4 + LIST_CELL_GAP.
      for (const Column& column : columns)
        for (const std::string& text : column.texts)
          EXPECT_LE(text_width(list, text) + column.picture + 4 + LIST_CELL_GAP, column_width(list, column.index))
              << language << ": " << text;
      for (int index = 0; index < 7; ++index) {
        const std::string title = heading(list, index);
        EXPECT_LE(text_width(list, title) + 4 + LIST_TITLE_GAP, column_width(list, index)) << language << ": " << title;
      }
    });
  }
  // TearDown of this class does not touch the language, so English is put back here.
  use_language(1);
}

TEST_F(LogResultTest, NoEntriesGiveOneEmptyPageWhereExportAndDetailDoNothing) {
  with_results(0, [&](HWND dialog) {
    EXPECT_EQ(row_count(list_of(dialog)), 0);
    // An empty result still counts as one page, not none.
    EXPECT_EQ(result_slot_at(LOGRESULT_PAGER_SLOT).page_count, 1);
    EXPECT_EQ(box_text([&] { click(dialog, LOGRESULT_EXPORT_ID); }), "<no box>");
    // The list gets the focus first, so that the key is tried where it would act on an entry.
    SetFocusChild(list_of(dialog));
    EXPECT_EQ(box_text([&] { SendMessage(dialog, MSG_KEY_PRESSED, 153, 0); }), "<no box>");
  });
}

TEST_F(LogResultTest, GoToAPageOutsideTheRangeIsRefused) {
  with_results(250, [&](HWND dialog) {
    // With 250 entries the valid pages are 1 to 3, so 0 lies just below the range.
    SetWindowText(GetDlgItem(dialog, PAGER_ENTRY_ID), "0");
    EXPECT_EQ(box_text([&] { click(dialog, PAGER_GO_ID); }), caption("searchresult", "searchresult_err_page"));
    SetWindowText(GetDlgItem(dialog, PAGER_ENTRY_ID), "2");
    click(dialog, PAGER_GO_ID);
    EXPECT_EQ(cell_text(list_of(dialog), 0, 0), "101");
  });
}

TEST_F(LogResultTest, PlayingWithoutThePlaybackRightIsRefused) {
  // Static because the override refers to this table until TearDown, which runs after the test
  // body has returned.
  static UserRecord users[USER_COUNT]{};
  users[0].rights = ~0u;
  // User 1 has all rights but local playback, and the next line grants all channels, so the
  // refusal can only come from the missing right.
  users[1].rights = ~uint32_t{RIGHT_LOCAL_PLAYBACK};
  users[1].local_playback_channels = ~uint64_t{0};
  set_user_table_override(users);
  log_in_as(1);
  with_results(3, [&](HWND dialog) {
    EXPECT_EQ(box_text([&] { play_log_entry(main_output, dialog); }), caption("commons", "permission"));
  });
  // User 0 comes from the same table with all rights, which leaves the login as the only
  // difference from the refused attempt.
  log_in_as(0);
  with_results(3, [&](HWND dialog) {
    bool opened = false;
    in_modal([&] { play_log_entry(main_output, dialog); },
             [&](HWND small) {
               opened = small == get_play_small_window(main_output);
               // The view mode is 9 while the small window is open and must be back at 0 once it
               // has closed.
               EXPECT_EQ(get_output_view_mode(main_output), 9);
               SendMessage(small, MSG_CLOSE_REQUEST, 0, 0);
             });
    EXPECT_TRUE(opened) << "the small playback window";
    EXPECT_EQ(get_output_view_mode(main_output), 0);
  });
}

}  // namespace
