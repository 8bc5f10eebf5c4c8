// The record, event and picture result dialogs over the simulated device's
// outcome: their rows, pager and focus, checked totals, hints, the small
// playback window and the picture-started flag.
#include "playback/result_dialogs.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "controls/listview_data.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/search_state.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/result_pager.h"
#include "exportsearch/exportsearch_fixture.h"
#include "lumgui/combobox.h"
#include "lumgui/dialog.h"
#include "lumgui/listview.h"
#include "playback/play_small.h"
#include "support/screen_area.h"
#include "support/watchdog.h"

namespace {

constexpr int kKeyPlay = 150, kKeyToggleRow = 154, kKeyToggleAll = 155;

// The dialog tests set the search kind of main_output, queue a step and then open the dialog,
// because the open call returns only after the dialog closed. Rows, totals and boxes are therefore
// checked inside the step, and what closing leaves behind is checked after the call.
class ResultDialogTest : public ExportSearchTest {
 protected:
  // Reads the cell through the list itself: the row's index gives the item handle, which goes into
  // the text request together with the column.
  static std::string cell(HWND list, int row, int column) {
    char text[128] = "";
    ListViewSubItemInfo info{};
    info.column = column;
    info.text = text;
    info.text_length = sizeof text;
    SendMessage(list, MSG_LV_GET_SUBITEM_TEXT, static_cast<WPARAM>(SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, row, 0)),
                reinterpret_cast<LPARAM>(&info));
    return text;
  }
  // Builds the expected pager text from the layout's own format, which takes count, page and
  // number of pages in that order; label(1, 1, 1) is one result on page 1 of 1.
  static std::string label(int count, int page, int pages) {
    char text[256];
    std::snprintf(text, sizeof text, layout_caption("searchresult", "result"), count, page, pages);
    return text;
  }
  // Takes bytes, which format_size_text turns into the shown size, so a file of 100 KB is passed
  // as 100 * 1024.
  static std::string total(const char* section, int64_t bytes) {
    char size[64], text[256];
    format_size_text(size, sizeof size, bytes);
    std::snprintf(text, sizeof text, layout_caption(section, "totalsize"), size);
    return text;
  }
  // The texts of the box that the action opens over the dialog, answered.
  std::vector<std::string> box_after(HWND dialog, const std::function<void()>& action) {
    std::vector<std::string> texts;
    // Queued before the action, which blocks while the box is open. The texts are copied before
    // the answer closes the box, and a step still queued afterwards means that no box came up.
    when([dialog] { return over(dialog) != 0; },
         [&texts, dialog] {
           texts = texts_of(over(dialog));
           answer(over(dialog), 1);
         });
    action();
    EXPECT_TRUE(steps_done());
    return texts;
  }
  static bool has(const std::vector<std::string>& texts, const char* section, const char* key) {
    return std::find(texts.begin(), texts.end(), layout_caption(section, key)) != texts.end();
  }
  // Goes to the dialog rather than to the list, so the tests give the list the focus first.
  static void key(HWND dialog, int code) { SendMessage(dialog, MSG_KEY_PRESSED, code, 0); }
  static void command(HWND dialog, int id) {
    SendMessage(dialog, MSG_ITEM_COMMAND, static_cast<WPARAM>(id), static_cast<LPARAM>(GetDlgItem(dialog, id)));
  }
};

TEST_F(ResultDialogTest, TheRecordResultListsOneFileAndCountsItOnce) {
  Watchdog watchdog(std::chrono::seconds(60), "record result");
  output_search_state(main_output).kind = SEARCH_KIND_RECORD_FILES;
  set_search_found_count(1, main_output);
  bool ran = false;
  when([] { return searchresult_window != HWND_INVALID; },
       [&] {
         const HWND dialog = searchresult_window;
         const HWND list = GetDlgItem(dialog, SEARCHRESULT_LIST_ID);
         ASSERT_EQ(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0), 1);
         EXPECT_EQ(cell(list, 0, 0), "A1");
         EXPECT_EQ(cell(list, 0, 2), "100KB") << "the file's size is counted in KB";
         EXPECT_EQ(text_of(dialog, PAGER_LABEL_ID), label(1, 1, 1));
         // With a single page there is nowhere to turn to, so the pager's controls are disabled.
         // The loop relies on their ids being consecutive.
         for (int id = PAGER_FIRST_ID; id <= PAGER_GO_ID; ++id) EXPECT_FALSE(enabled(dialog, id)) << id;
         EXPECT_EQ(focus_of(dialog), GetDlgItem(dialog, PAGE_ID_CANCEL));
         EXPECT_EQ(text_of(dialog, SEARCHRESULT_TOTAL_ID), total("searchresult", 0));

         SetFocusChild(list);
         key(dialog, kKeyToggleRow);
         EXPECT_EQ(current_result_selection().count, 1);
         // The selection adds up kilobytes while the caption is made from bytes: a total of 100 is
         // shown as the text for 100 * 1024 = 102400 bytes.
         EXPECT_EQ(text_of(dialog, SEARCHRESULT_TOTAL_ID), total("searchresult", 100 * 1024));
         EXPECT_TRUE(has(box_after(dialog, [&] { command(dialog, SEARCHRESULT_EXPORT_ID); }), "searchresult",
                         "export_nodevice"))
             << "a checked file is not exported for want of a device";
         key(dialog, kKeyToggleAll);  // the whole page on: the row is counted once
         // The row was marked already when the whole page was toggled on; adding it again would
         // give a count of 2 and a total of 200.
         EXPECT_EQ(current_result_selection().count, 1);
         EXPECT_EQ(current_result_selection().total, 100);
         key(dialog, kKeyToggleAll);
         EXPECT_EQ(current_result_selection().count, 0);
         EXPECT_EQ(text_of(dialog, SEARCHRESULT_TOTAL_ID), total("searchresult", 0));
         key(dialog, kKeyToggleAll);  // off again takes back nothing never marked
         key(dialog, kKeyToggleAll);
         EXPECT_EQ(current_result_selection().count, 0);
         EXPECT_EQ(current_result_selection().total, 0);

         // There is still no device to export to, yet with nothing checked the box speaks of the
         // missing file: the selection is looked at before the device.
         EXPECT_TRUE(has(box_after(dialog, [&] { command(dialog, SEARCHRESULT_EXPORT_ID); }), "searchresult",
                         "export_err_nofile"));
         ran = true;
         SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
       });
  open_searchresult(page());
  EXPECT_TRUE(ran);
  EXPECT_EQ(searchresult_window, HWND_INVALID);
  EXPECT_EQ(picture_preview().loaded, 0);
}

// A list cell of row 0 as drawn: the row's band (the rows of the cell's
// background colour around the middle) and the box its mark covers there
// (pixels plainly off that colour), in screen coordinates.
struct CellMark {
  Rect band{}, mark{};
  testsupport::RgbPicture pixels;
};

// Sums the differences of the three channels and compares strictly. With by = 1 only the same
// colour is near; with by = 60 differences of 20, 20 and 19 are near, while 20, 20 and 20 are not.
bool near(const uint8_t* a, const uint8_t* b, int by) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < by;
}

// Measures the first row's cell from the screen instead of asking the list what it drew. It takes
// the row to lie right under the heading, so the list must not be scrolled, and the screen must be
// up to date, which is why the test pumps before calling it.
CellMark cell_mark(HWND list, int column) {
  const ListViewData* d = ListViewRecord(list);
  ListViewItemInfo row{};
  SendMessage(list, MSG_LV_GET_ITEM_INFO, static_cast<WPARAM>(SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, 0, 0)),
              reinterpret_cast<LPARAM>(&row));
  int x = d->columns[size_t(column)].x, y = HeadingStripHeight(list, d);
  ClientToScreen(list, &x, &y);
  // A few lines more each way: the band is found, not assumed.
  const Rect area{x, y - 3, x + d->columns[size_t(column)].width, y + row.height + 3};
  CellMark m;
  m.pixels = testsupport::screen_area(area);
  const int middle = 3 + row.height / 2;
  const uint8_t* back = m.pixels.at(m.pixels.width - 3, middle);
  // The band grows from the middle line up and down while the colour near the right edge stays
  // exactly the same. top is the first line in it and bottom is one past the last.
  int top = middle, bottom = middle + 1;
  while (top > 0 && near(m.pixels.at(m.pixels.width - 3, top - 1), back, 1)) --top;
  while (bottom < m.pixels.height && near(m.pixels.at(m.pixels.width - 3, bottom), back, 1)) ++bottom;
  m.band = Rect{area.left, area.top + top, area.right, area.top + bottom};
  // Starts inside out, so the first pixel found sets all four sides. If none is found, left stays
  // greater than right, which expect_picture_cell reports as nothing drawn.
  m.mark = Rect{area.right, area.bottom, area.left, area.top};
  for (int py = top; py < bottom; ++py)
    for (int px = 0; px < m.pixels.width; ++px) {
      if (near(m.pixels.at(px, py), back, 60)) continue;
      // Right and bottom lie one past the pixel: a single pixel at px 4 gives a mark from 4 to 5
      // within the cell, one wide.
      m.mark = Rect{std::min(m.mark.left, area.left + px), std::min(m.mark.top, area.top + py),
                    std::max(m.mark.right, area.left + px + 1), std::max(m.mark.bottom, area.top + py + 1)};
    }
  return m;
}

// The mark of a picture cell: in the picture's place at the cell's left,
// inside the row and on its middle, big enough to read.
void expect_picture_cell(const CellMark& m, const Bitmap& picture) {
  ASSERT_LT(m.mark.left, m.mark.right) << "nothing drawn in the cell";
  EXPECT_LE(int(picture.height), m.band.bottom - m.band.top) << "the picture is taller than its row";
  EXPECT_GE(m.mark.bottom - m.mark.top, 8) << "too small to read";
  EXPECT_LE(m.mark.right - m.mark.left, int(picture.width) - 2);
  // For a picture 20 wide, the mark may start up to 13 pixels into the cell.
  EXPECT_LE(m.mark.left - m.band.left, 3 + int(picture.width) / 2) << "not in the picture's place";
  EXPECT_GT(m.mark.top, m.band.top);
  EXPECT_LT(m.mark.bottom, m.band.bottom);
  // Compares the doubled middles to avoid halves, so 2 allows one pixel. A band from 100 to 130
  // gives 230 and a mark from 106 to 126 gives 232, which still passes.
  EXPECT_LE(std::abs((m.mark.top + m.mark.bottom) - (m.band.top + m.band.bottom)), 2) << "off the row's middle";
}

// The record row's play and lock cells as drawn; locking the file swaps the
// lock cell's picture and unlocking brings the first one back.
TEST_F(ResultDialogTest, TheRecordRowDrawsItsPlayAndLockPictures) {
  Watchdog watchdog(std::chrono::seconds(60), "record row pictures");
  Bitmap play{}, lock{}, unlock{};
  ASSERT_TRUE(GetLayoutBitmap("commons", "listv_bmp_play", &play));
  ASSERT_TRUE(GetLayoutBitmap("commons", "listv_bmp_lock", &lock));
  ASSERT_TRUE(GetLayoutBitmap("commons", "listv_bmp_unlock", &unlock));
  output_search_state(main_output).kind = SEARCH_KIND_RECORD_FILES;
  set_search_found_count(1, main_output);
  bool ran = false;
  when([] { return searchresult_window != HWND_INVALID; },
       [&] {
         const HWND dialog = searchresult_window;
         const HWND list = GetDlgItem(dialog, SEARCHRESULT_LIST_ID);
         ASSERT_EQ(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0), 1);
         pump();
         {
           SCOPED_TRACE("play");
           expect_picture_cell(cell_mark(list, 3), play);
         }
         const CellMark unlocked = cell_mark(list, 4);
         {
           SCOPED_TRACE("unlocked");
           expect_picture_cell(unlocked, unlock);
         }
         // The list's notification handler is called directly, as for a click on the lock cell;
         // the column, 4, is added to the notification code.
         const NOTIFPROC notify = GetNotificationCallback(list);
         ASSERT_NE(notify, nullptr);
         notify(list, SEARCHRESULT_LIST_ID, NOTIFY_LV_CELL_CLICKED + 4, 0);
         pump();
         const CellMark locked = cell_mark(list, 4);
         {
           SCOPED_TRACE("locked");
           expect_picture_cell(locked, lock);
         }
         EXPECT_TRUE(locked.pixels.rgb != unlocked.pixels.rgb) << "locking left the cell as it was";
         // Unlocking asks first, so the answer is queued before the notification is sent. Locking,
         // above, is expected to go through without a question.
         when([dialog] { return over(dialog) != 0; }, [dialog] { answer(over(dialog), DLG_ID_YES); });
         notify(list, SEARCHRESULT_LIST_ID, NOTIFY_LV_CELL_CLICKED + 4, 0);
         pump();
         // Compared byte for byte with the first picture, so a change elsewhere in the cell, such
         // as in its background, would show too.
         EXPECT_TRUE(cell_mark(list, 4).pixels.rgb == unlocked.pixels.rgb)
             << "unlocking did not bring the picture back";
         ran = true;
         SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
       });
  open_searchresult(page());
  EXPECT_TRUE(ran);
  EXPECT_TRUE(steps_done());
}

TEST_F(ResultDialogTest, ARowPlaysInTheSmallWindow) {
  Watchdog watchdog(std::chrono::seconds(60), "small playback");
  output_search_state(main_output).kind = SEARCH_KIND_RECORD_FILES;
  set_search_found_count(1, main_output);
  bool played = false;
  when([] { return searchresult_window != HWND_INVALID; },
       [&] {
         const HWND dialog = searchresult_window;
         SetFocusChild(GetDlgItem(dialog, SEARCHRESULT_LIST_ID));
         // The play key below does not return until the small window has closed. This step
         // therefore sees the playback state, and the lines after the key see it undone: live
         // view, the idle lock on again and no small window.
         when([] { return get_play_small_window(main_output) != HWND_INVALID; },
              [&] {
                const HWND small = get_play_small_window(main_output);
                Rect r{};
                GetWindowRect(small, &r);
                EXPECT_EQ(r.right - r.left, 356);
                EXPECT_EQ(r.bottom - r.top, 350);
                EXPECT_EQ(play_small_video_position(main_output).x, 344);
                EXPECT_TRUE(live(GetDlgItem(small, PLAY_SMALL_TRACKBAR_ID)));
                EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_PLAYBACK);
                EXPECT_EQ(output_copy(output_idle_lock_enabled, main_output), 0);
                EXPECT_EQ(get_playback_mode(main_output), PLAY_MODE_SMALL_RECORD);
                SendMessage(small, MSG_KEY_PRESSED, 28, 0);
                EXPECT_TRUE(live(small)) << "keys but Escape do nothing";
                played = true;
                SendMessage(small, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
              });
         key(dialog, kKeyPlay);
         EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
         EXPECT_EQ(output_copy(output_idle_lock_enabled, main_output), 1);
         EXPECT_EQ(get_play_small_window(main_output), HWND_INVALID);
         SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
       });
  open_searchresult(page());
  EXPECT_TRUE(played);
  // Mode 13 is one that start_play_small turns down with -1.
  set_playback_mode(13, main_output);
  EXPECT_EQ(start_play_small(main_output), -1);
}

// A click on the row's check box, as the list gets it: the press at client
// coordinates, the release on the screen.
void click_check_box(HWND list, int row) {
  const ListViewData* d = ListViewRecord(list);
  ListViewItemInfo info{};
  SendMessage(list, MSG_LV_GET_ITEM_INFO, static_cast<WPARAM>(SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, row, 0)),
              reinterpret_cast<LPARAM>(&info));
  // Aims at the middle of the box: the margin, 2 pixels and half the box's width. With rows 24
  // high, row 0 is hit 12 and row 1 36 pixels below the top margin; this holds while the list is
  // not scrolled.
  int x = d->sv.scroll.left_margin + 2 + CheckBoxWidth() / 2;
  int y = d->sv.scroll.top_margin + row * info.height + info.height / 2;
  SendMessage(list, MSG_LEFT_BUTTON_PRESSED, 0, MAKE_POINT_PARAM(x, y));
  // ClientToScreen changes x and y in place, so the press has to be sent before it.
  ClientToScreen(list, &x, &y);
  SendMessage(list, MSG_LEFT_BUTTON_RELEASED, 0, MAKE_POINT_PARAM(x, y));
}

TEST_F(ResultDialogTest, AClickOnARowsCheckBoxTogglesIt) {
  Watchdog watchdog(std::chrono::seconds(60), "result check box clicks");
  struct Case {
    int kind;
    // Points at the global handle, because the window does not exist yet when the table is built
    // and the step has to read the value of its own moment.
    HWND* window;
    int list_id, total_id;
    const char* section;
    void (*open)(HWND);
    int64_t first_bytes;  // the first result's size: a record file counts KB, a picture bytes
  };
  const Case cases[] = {
      {SEARCH_KIND_RECORD_FILES, &searchresult_window, SEARCHRESULT_LIST_ID, SEARCHRESULT_TOTAL_ID, "searchresult",
       [](HWND host) { open_searchresult(host); }, 100 * 1024},
      {SEARCH_KIND_PICTURE, &picresult_window, PICRESULT_LIST_ID, PICRESULT_TOTAL_ID, "picresult",
       [](HWND host) { open_picresult(host); }, 100},
  };
  set_search_found_count(1, main_output);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    output_search_state(main_output).kind = c.kind;
    bool ran = false;
    when([&c] { return *c.window != HWND_INVALID; },
         [&] {
           const HWND dialog = *c.window;
           const HWND list = GetDlgItem(dialog, c.list_id);
           click_check_box(list, 0);
           // Each click is checked by the mark and by the total, and the second click must bring
           // both back to nothing.
           EXPECT_EQ(SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, 0, 0), 1);
           EXPECT_EQ(text_of(dialog, c.total_id), total(c.section, c.first_bytes));
           click_check_box(list, 0);
           EXPECT_EQ(SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, 0, 0), 0);
           EXPECT_EQ(text_of(dialog, c.total_id), total(c.section, 0));
           ran = true;
           SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
         });
    c.open(page());
    EXPECT_TRUE(ran);
  }
}

TEST_F(ResultDialogTest, TheEventResultOpensEmptyAndAsksForCheckedEvents) {
  Watchdog watchdog(std::chrono::seconds(60), "event result");
  output_search_state(main_output).kind = SEARCH_KIND_EVENT;
  bool ran = false;
  when([] { return eventresult_window != HWND_INVALID; },
       [&] {
         const HWND dialog = eventresult_window;
         EXPECT_EQ(SendDlgItemMessage(dialog, EVENTRESULT_LIST_ID, MSG_LV_GET_ITEM_COUNT, 0, 0), 0);
         EXPECT_EQ(SendDlgItemMessage(dialog, EVENTRESULT_PRE_ID, MSG_CB_GET_CUR_VALUE, 0, 0), 30);
         EXPECT_EQ(SendDlgItemMessage(dialog, EVENTRESULT_POST_ID, MSG_CB_GET_CUR_VALUE, 0, 0), 30);
         EXPECT_EQ(text_of(dialog, PAGER_LABEL_ID), label(0, 1, 1)) << "a count of -1 reads 0";
         for (int id = PAGER_FIRST_ID; id <= PAGER_GO_ID; ++id) EXPECT_FALSE(enabled(dialog, id)) << id;
         EXPECT_EQ(focus_of(dialog), GetDlgItem(dialog, PAGE_ID_CANCEL));
         // Both buttons work on checked events; with none in the list, each has to answer with the
         // box that asks for a selection.
         for (int id : {EVENTRESULT_EXPORT_ID, EVENTRESULT_DETAIL_ID})
           EXPECT_TRUE(has(box_after(dialog, [&] { command(dialog, id); }), "commons", "itemselect")) << id;
         EXPECT_EQ(pre_event_seconds, 30);
         EXPECT_EQ(post_event_seconds, 30);
         ran = true;
         SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
       });
  open_eventresult(page());
  EXPECT_TRUE(ran);
}

TEST_F(ResultDialogTest, RefusedChannelsAreNamedTogether) {
  // Bits count from 0: bit 1 gives A2 and bit 16 gives D1, joined from the lowest bit up without a
  // separator.
  EXPECT_EQ(joined_channel_names((uint64_t{1} << 1) | (uint64_t{1} << 16)), "A2D1");
  EXPECT_EQ(joined_channel_names(0), "");
  EXPECT_EQ(joined_channel_names(uint64_t{1} << 40), "") << "channels above 18 are not named";
}

TEST_F(ResultDialogTest, ThePictureResultListsOnePictureAndCancelClearsTheStartedFlag) {
  Watchdog watchdog(std::chrono::seconds(60), "picture result");
  output_search_state(main_output).kind = SEARCH_KIND_PICTURE;
  set_search_found_count(1, main_output);
  // The started flag tells the two ways out apart: the Cancel button clears it to 0, while a close
  // request leaves it at 1. It is set to 1 anew in each round because the first one ends with 0.
  for (bool by_cancel : {true, false}) {
    SCOPED_TRACE(by_cancel ? "cancel" : "closed");
    picture_started = 1;
    bool ran = false;
    when([] { return picresult_window != HWND_INVALID; },
         [&] {
           const HWND dialog = picresult_window;
           const HWND list = GetDlgItem(dialog, PICRESULT_LIST_ID);
           ASSERT_EQ(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0), 1);
           EXPECT_EQ(cell(list, 0, 0), "A1");
           EXPECT_EQ(cell(list, 0, 1), "2");
           EXPECT_EQ(text_of(dialog, PICRESULT_SIZE_ID),
                     std::string(layout_caption("picresult", "pic_size")) + ": 0 x 0");
           EXPECT_EQ(focus_of(dialog), GetDlgItem(dialog, PAGE_ID_CANCEL));
           SetFocusChild(list);
           key(dialog, kKeyToggleRow);
           EXPECT_EQ(text_of(dialog, PICRESULT_TOTAL_ID), total("picresult", 100));
           EXPECT_TRUE(
               has(box_after(dialog, [&] { command(dialog, PICRESULT_EXPORT_ID); }), "picresult", "export_err_nopic"));
           ran = true;
           if (by_cancel)
             command(dialog, PAGE_ID_CANCEL);
           else
             SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
         });
    open_picresult(page());
    EXPECT_TRUE(ran);
    EXPECT_EQ(picture_started, by_cancel ? 0 : 1);
  }
  // The second round leaves the flag at 1, and the TearDown of ExportSearchTest does not reset it.
  picture_started = 0;
}

}  // namespace
