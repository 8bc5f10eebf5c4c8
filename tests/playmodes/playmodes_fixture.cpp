/*
 * Drives the playback page by sending it window messages and reads its controls back the same way,
 * for the play modes' tests. Each test starts from a fixed calendar day, loaded bitmaps and reset
 * side bar, time bar and result stores. The page lives for the length of run_page, so window
 * handles taken from it belong inside the callback. Part of the controls' work goes through
 * message queues, so a value read before messages are pumped can be stale.
 */
#include "playmodes/playmodes_fixture.h"

#include <cstdio>

#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/result_pager.h"
#include "core/pages/result_slots.h"
#include "lumgui/listview.h"
#include "lumgui/propsheet.h"
#include "playback/playback_page.h"
#include "playback/playback_sidebar.h"
#include "playback/playback_skins.h"
#include "playback/time_bar.h"
#include "window/desktop_handlers.h"
#include "window/window_record.h"

namespace {

// The date controls start on this day: 2025-12-15 08:00:00 UTC.
int64_t fixed_clock() { return 1765785600; }

}  // namespace

void PlayModesTest::SetUp() {
  PlaybackTest::SetUp();
  SetDesktopCalendarClock(fixed_clock);
  load_result_pager_bitmaps();
  reset_sidebar_store();
  reset_time_bar_store();
  reset_result_slots();
  load_playback_bitmaps();
}

void PlayModesTest::TearDown() {
  // The clock hook outlives the test object, so it is taken off here; otherwise later tests would
  // keep the fixed day.
  SetDesktopCalendarClock(nullptr);
  output_copy(output_user_index, 3) = 0;
  PlaybackTest::TearDown();
}

int PlayModesTest::run_page(const std::function<void(HWND)>& inside) {
  return with_box([&] { return open_playback(page()); },
                  [&](HWND dialog) {
                    // A failed ASSERT returns from this lambda alone: inside is skipped, but the
                    // test body goes on after run_page.
                    ASSERT_NE(dialog, HWND_INVALID);
                    PumpMessages(dialog);
                    inside(dialog);
                    // Output 3 still names this window if inside left the page open; a page that
                    // is already closed gets no key.
                    if (get_output_playback_window(3) == dialog) SendMessage(dialog, MSG_KEY_PRESSED, 1, 0);
                  });
}

void PlayModesTest::choose_mode(HWND dialog, int menu_id) {
  SendMessage(dialog, MSG_ITEM_COMMAND, static_cast<WPARAM>(menu_id), 0);
  PumpMessages(dialog);
}

HWND PlayModesTest::sidebar_page(HWND dialog, int sheet, int index) {
  return static_cast<HWND>(SendDlgItemMessage(dialog, sheet, MSG_PS_GET_PAGE, static_cast<WPARAM>(index), 0));
}

int PlayModesTest::active_index(HWND dialog, int sheet) {
  return static_cast<int>(SendDlgItemMessage(dialog, sheet, MSG_PS_GET_ACTIVE_INDEX, 0, 0));
}

void PlayModesTest::command(HWND page, int id, int code) {
  // The control's id sits in the low 16 bits and the notification code above it: id 17504 with
  // code 1 gives 17504 + 65536 = 83040. Code 0 leaves the plain id.
  SendMessage(page, MSG_ITEM_COMMAND, static_cast<WPARAM>(id) | (static_cast<WPARAM>(code) << 16),
              reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

std::string PlayModesTest::cell(HWND list, int row, int column) {
  char text[128] = "";
  ListViewSubItemInfo info{};
  info.column = column;
  info.text = text;
  info.text_length = sizeof text;
  // Cell text is asked for by item handle, so the row index is first turned into one. The buffer
  // starts empty, so a query that writes nothing yields "".
  SendMessage(list, MSG_LV_GET_SUBITEM_TEXT, static_cast<WPARAM>(SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, row, 0)),
              reinterpret_cast<LPARAM>(&info));
  return text;
}

int PlayModesTest::rows(HWND list) { return static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0)); }

bool PlayModesTest::checked(HWND list, int row) {
  return SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, static_cast<WPARAM>(row), 0) > 0;
}

std::string PlayModesTest::text_of(HWND page, int id) {
  char text[512] = "";
  SendDlgItemMessage(page, id, MSG_QUERY_TEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

bool PlayModesTest::enabled(HWND page, int id) {
  pump();
  PumpMessages(page);
  const HWND control = GetDlgItem(page, id);
  // A missing control counts as disabled, so a test expecting false also passes when the id does
  // not exist on the page.
  return control && control != HWND_INVALID && IsWindowEnabled(control);
}

bool PlayModesTest::visible(HWND page, int id) {
  pump();
  const HWND control = GetDlgItem(page, id);
  return control && control != HWND_INVALID && IsWindowVisible(control);
}

std::string PlayModesTest::page_info(const char* key, int count, int page, int pages) {
  const char* format = layout_caption("sidebar", key);
  char text[256] = "";
  if (format) std::snprintf(text, sizeof text, format, count, page, pages);
  return text;
}

std::string PlayModesTest::page_info_of(int count, int page, int pages) {
  const char* format = layout_caption("tagmanage", "result");
  char text[256] = "";
  if (format) std::snprintf(text, sizeof text, format, count, page, pages);
  return text;
}

::testing::AssertionResult PlayModesTest::columns_fit_a_full_page(HWND list) {
  // Rows already there are kept: a list with 1 row gets 99 more, at positions 1 to 99. Tests must
  // read their real rows before this call.
  for (int row = rows(list); row < 100; ++row) {
    ListViewItemInfo item{};
    item.position = row;
    SendMessage(list, MSG_LV_ADD_ITEM, 0, reinterpret_cast<LPARAM>(&item));
  }
  const auto* record = static_cast<const WindowFields*>(registered_window(list));
  // Status bit 2 marks a scroll bar that is not shown, so it must be clear for the vertical bar
  // and set for the horizontal one.
  if (record->vscroll.status & 2) return ::testing::AssertionFailure() << "no vertical scroll bar";
  if (!(record->hscroll.status & 2)) return ::testing::AssertionFailure() << "a horizontal scroll bar";
  int total = 0;
  const int columns = static_cast<int>(SendMessage(list, MSG_LV_GET_COLUMN_COUNT, 0, 0));
  for (int c = 0; c < columns; ++c) total += static_cast<int>(SendMessage(list, MSG_LV_GET_COLUMN_WIDTH, c, 0));
  Rect client{};
  GetClientRect(list, &client);
  // The rows leave a pixel free at either side of the client area.
  const int room = client.right - client.left - 2;
  if (total > room) return ::testing::AssertionFailure() << "columns " << total << " px wide in " << room;
  return ::testing::AssertionSuccess();
}
