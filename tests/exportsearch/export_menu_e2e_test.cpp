// The export menu's record search from end to end with off-screen pointer
// and key input: the search lists one file, a double click plays it in the
// small window, and exporting all files ends in the progress dialog at 0 %.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "core/live/submenus.h"
#include "core/pages/menu_page_slots.h"
#include "exportsearch/exportsearch_fixture.h"
#include "lumgui/listview.h"
#include "lumgui/propsheet.h"
#include "playback/export_dialogs.h"
#include "playback/play_small.h"
#include "playback/result_dialogs.h"
#include "playback/search_pages.h"
#include "support/watchdog.h"

namespace {

using testsupport::matches_reference_picture;

// One run through the real windows. Each step waits for the window state that the step before it
// leaves behind, so the steps follow the order in which the dialogs open and close again.
class ExportMenuFlowTest : public ExportSearchTest {
 protected:
  // Pumps first so that pending paints have reached the screen before it is copied.
  testsupport::RgbPicture shot(HWND window) {
    pump();
    return window_picture(window);
  }
  // Two presses on the list's first row, under its heading.
  void double_click_first_row(HWND list) {
    // The list's rectangle is in its parent's client coordinates, so the point is moved to the
    // screen through the parent. With the list at 10, 20 the point is 130, 64 before that move.
    Rect r{};
    GetWindowRect(list, &r);
    int x = r.left + 120, y = r.top + 44;
    ClientToScreen(GetParent(list), &x, &y);
    host_->inject_pointer(x, y);
    for (int i = 0; i < 2; ++i) {
      host_->inject_button(host::kButtonLeft, true);
      host_->inject_button(host::kButtonLeft, false);
    }
  }
  static HWND tab_of(HWND page) {
    return static_cast<HWND>(SendDlgItemMessage(page, 4101, MSG_PS_GET_ACTIVE_PAGE, 0, 0));
  }
};

TEST_F(ExportMenuFlowTest, SearchPlayAndExport) {
  Watchdog watchdog(std::chrono::seconds(120), "export menu flow");
  // Puts the pointer in a fixed place before the reference pictures are taken.
  host_->inject_pointer(0, 0);
  std::string first_row;
  bool key_colour_in_video = false, progress_at_zero = false, ran_to_end = false;
  // open_exportmenu blocks until the menu is closed, so the whole run is queued from this first
  // step.
  when([] { return exportmenu_page != HWND_INVALID && exportmenu_page != 0; },
       [&] {
         pump();
         EXPECT_TRUE(matches_reference_picture("exportsearch_record_page", shot(exportmenu_window)));
         EXPECT_TRUE(click(GetDlgItem(tab_of(exportmenu_page), SEARCH_GEN_SEARCH_ID)));
         when([] { return searchresult_window != HWND_INVALID; },
              [&] {
                const HWND dialog = searchresult_window;
                const HWND list = GetDlgItem(dialog, SEARCHRESULT_LIST_ID);
                char text[64] = "";
                ListViewSubItemInfo cell{};
                cell.column = 0;
                cell.text = text;
                cell.text_length = sizeof text;
                // The request names the row by its item handle, so index 0 is turned into one
                // first. The text comes back in the caller's buffer, whose size is passed in
                // text_length.
                SendMessage(list, MSG_LV_GET_SUBITEM_TEXT,
                            static_cast<WPARAM>(SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, 0, 0)),
                            reinterpret_cast<LPARAM>(&cell));
                first_row = text;
                EXPECT_TRUE(matches_reference_picture("exportsearch_searchresult", shot(dialog)));
                double_click_first_row(list);
              });
         // Under load the two presses can arrive too far apart to make a
         // double click; then the row is double-clicked again.
         when(
             [asked = std::chrono::steady_clock::now(), this]() mutable {
               // The condition doubles as the retry. asked starts when the step is queued and
               // moves on with each new double click, so the tries are more than two seconds
               // apart. Nothing is clicked once the small window exists or while the result dialog
               // is missing.
               if (get_play_small_window(3) != HWND_INVALID) return true;
               const auto now = std::chrono::steady_clock::now();
               if (searchresult_window != HWND_INVALID && now - asked > std::chrono::seconds(2)) {
                 asked = now;
                 double_click_first_row(GetDlgItem(searchresult_window, SEARCHRESULT_LIST_ID));
               }
               return false;
             },
             [&] {
               const HWND small = get_play_small_window(3);
               // A copy of the picture, since its corner pixels are blanked below. A pixel starts
               // at byte (y * width + x) * 3, so in a picture of 356 by 350 the last corner is at
               // (349 * 356 + 355) * 3 = 373797.
               testsupport::RgbPicture picture = shot(small);
               // The rounded corners show whatever row lies under them.
               for (int y : {0, picture.height - 1})
                 for (int x : {0, picture.width - 1})
                   std::fill_n(picture.rgb.begin() + (static_cast<size_t>(y) * picture.width + x) * 3, 3, 0);
               EXPECT_TRUE(matches_reference_picture("exportsearch_play_small", picture));
               const Point video = play_small_video_position(3);
               Rect r{};
               GetWindowRect(small, &r);
               // The video position and the window's rectangle are both on the screen, so their
               // difference is a place in the picture. The point 100 further each way is expected
               // to show full red and blue without green.
               const int x = video.x - r.left + 100, y = video.y - r.top + 100;
               const uint8_t* pixel = picture.at(x, y);
               key_colour_in_video = pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 255;
               press_key(KEY_CODE_ESCAPE);
             });
         when([] { return get_play_small_window(3) == HWND_INVALID && searchresult_window != HWND_INVALID; },
              [&] { click(GetDlgItem(searchresult_window, SEARCHRESULT_EXPORT_ALL_ID)); });
         when([] { return over(searchresult_window) != 0; },
              [&] {
                // As a plugged-in backup device would be listed.
                const HWND export_dialog = over(searchresult_window);
                SendDlgItemMessage(export_dialog, EXPORT_DEVICE_ID, MSG_CB_ADD_STRING, 1,
                                   reinterpret_cast<LPARAM>("sdb1"));
                click(GetDlgItem(export_dialog, EXPORT_START_ID));
              });
         // The options dialog sits over the export dialog, which sits over the result dialog. The
         // first test keeps over from being called on window 0.
         when([] { return over(searchresult_window) && over(over(searchresult_window)) != 0; },
              [&] { click(GetDlgItem(over(over(searchresult_window)), 4097)); });
         when([] { return exporting_window != HWND_INVALID; },
              [&] {
                EXPECT_TRUE(matches_reference_picture("exportsearch_exporting", shot(exporting_window)));
                progress_at_zero = true;  // the picture shows the empty bar
                click(GetDlgItem(exporting_window, 2));
              });
         // From here the dialogs are closed from the inside out: the export dialog once the
         // progress dialog is gone, then the result dialog, then the menu, which lets
         // open_exportmenu return.
         when([] { return exporting_window == HWND_INVALID && over(searchresult_window) != 0; },
              [&] { click(GetDlgItem(over(searchresult_window), 2)); });
         when([] { return searchresult_window != HWND_INVALID && over(searchresult_window) == 0; },
              [&] { click(GetDlgItem(searchresult_window, 2)); });
         when([] { return searchresult_window == HWND_INVALID; },
              [&] {
                ran_to_end = true;
                SendMessage(exportmenu_window, MSG_CLOSE_REQUEST, 0, 0);
              });
       });
  open_exportmenu(page());
  EXPECT_TRUE(ran_to_end);
  EXPECT_EQ(first_row, "A1");
  EXPECT_TRUE(key_colour_in_video);
  EXPECT_TRUE(progress_at_zero);
}

}  // namespace
