/*
 * Runs test code inside nested modal dialogs and reads lists, rectangles and visit counts from the
 * pages under test. For a nested dialog, a hidden-size helper window keeps posting itself a
 * message; since the modal loop delivers it, the helper can spot a newly shown dialog and run the
 * test's callback there. The watch is one shared global, so only one inner watch can run at a
 * time. TearDown puts the PTZ globals back before the toolbar fixture's own teardown.
 */
#include "ptz/ptz_fixture.h"

#include <chrono>
#include <set>
#include <thread>

#include "camera/ptzset_page.h"
#include "core/device/outputs.h"
#include "core/live/image_settings.h"
#include "core/live/live_view_drawing.h"
#include "core/live/ptz_control.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_visits.h"
#include "core/pages/ptz_state.h"
#include "lumgui/listview.h"

namespace {

constexpr int kLookForInner = MSG_FIRST_APP_MESSAGE + 0x182;

struct InnerWatch {
  std::set<HWND> before;
  const std::function<void(HWND)>* inside = nullptr;
  bool seen = false;
  int waits = 0;
};
InnerWatch inner_watch;

std::set<HWND> shown_dialogs() {
  std::set<HWND> all;
  for (HWND w = GetNextMainWindow(0); w && w != HWND_INVALID; w = GetNextMainWindow(w))
    if (IsDialog(w) && IsWindowVisible(w)) all.insert(w);
  return all;
}

LRESULT InnerWatchProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message != kLookForInner) return DefaultWindowProc(window, message, wParam, lParam);
  // With at least 1 ms per look, the watch gives up after some five seconds and leaves seen false.
  // It closes nothing, so the call itself must be able to end.
  if (inner_watch.seen || ++inner_watch.waits > 5000) return 0;
  for (HWND w : shown_dialogs()) {
    // Dialogs that were already showing, such as the outer one, are passed over.
    if (inner_watch.before.count(w) || w == window) continue;
    inner_watch.seen = true;
    (*inner_watch.inside)(w);
    return 0;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Posting again instead of looping lets the modal loop handle its other messages between looks.
  PostMessage(window, kLookForInner, 0, 0);
  return 0;
}

}  // namespace

bool PtzDialogTest::with_inner_modal(const std::function<void()>& call, const std::function<void(HWND)>& inside) {
  HWND helper = MakeMainWindow(Rect{0, 0, 1, 1}, 0, 0, InnerWatchProc);
  // The snapshot must precede the call, or the new dialog would count as old. The pointer to the
  // callback is good only while this function runs.
  inner_watch = InnerWatch{shown_dialogs(), &inside, false, 0};
  PostMessage(helper, kLookForInner, 0, 0);
  call();
  const bool seen = inner_watch.seen;
  DestroyAndCleanUp(helper);
  return seen;
}

void PtzDialogTest::TearDown() {
  // These globals outlive a test, so the next one would start from the speed, toggles and drawing
  // state left here.
  ptz_drawing_state = 0;
  ptz_opened_from = OutputPair{};
  ptz_tab_state.speed = 4;
  for (uint32_t& bits : ptz_toggle_bits) bits = 0;
  if (HWND status = get_ptz_status_window(main_output); status != HWND_INVALID && IsWindow(status))
    SendMessage(status, MSG_CLOSE_REQUEST, 0, 0);
  if (Cursor* cursor = GetSystemCursor(0)) SetCursorEx(cursor, 1);
  ToolbarTest::TearDown();
}

int PtzDialogTest::visits(int output, int page_id) {
  for (const page_visit_record& r : page_visits[output])
    if (r.page_id == page_id) return r.count;
  // Tells a page without a record from one whose count is 0.
  return -1;
}

Rect PtzDialogTest::child_rect(HWND dialog, int id) {
  Rect r{};
  // A child's window rectangle is in its parent's client coordinates.
  GetWindowRect(GetDlgItem(dialog, id), &r);
  return r;
}

std::vector<std::string> PtzDialogTest::list_texts(HWND list, int column) {
  std::vector<std::string> texts;
  const int rows = static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    char text[128] = "";
    ListViewSubItemInfo info{};
    info.column = column;
    info.text = text;
    info.text_length = sizeof text;
    // The text is reached in two steps: the row number gives an item handle, and the handle gives
    // the text.
    const LRESULT handle = SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, static_cast<WPARAM>(row), 0);
    SendMessage(list, MSG_LV_GET_SUBITEM_TEXT, static_cast<WPARAM>(handle), reinterpret_cast<LPARAM>(&info));
    texts.emplace_back(text);
  }
  return texts;
}

HWND PtzDialogTest::tab_list(HWND dialog, int tab, int id) {
  const HWND sheet = GetDlgItem(dialog, PAGE_PROPSHEET_ID);
  // The tab number goes through ptz_tab_index to get its position in the sheet.
  const HWND page = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, static_cast<WPARAM>(ptz_tab_index[tab]), 0));
  return GetDlgItem(page, id);
}

void PtzDialogTest::command(HWND dialog, int id, int code) {
  // The code goes in the high word and the id in the low one: code 2 for id 5 is 0x20005.
  SendMessage(dialog, MSG_ITEM_COMMAND, static_cast<WPARAM>(code) << 16 | static_cast<WPARAM>(id), 0);
}
