/*
 * Gives each toolbar test a live view with the toolbar up, and puts the shared device, output and
 * drag state back afterwards. Tests then drive the toolbar through notify and read it through
 * shown and rect_of. For an action that opens a modal window, with_modal posts a message to a
 * helper window before making the call. The modal's own message loop delivers it, so WatchProc
 * runs while the call is still blocked. Both sides share the one modal_watch record, so with_modal
 * calls must not be nested.
 */
#include "liveextra/toolbar_fixture.h"

#include <chrono>
#include <set>
#include <thread>

#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/live/live_view.h"
#include "core/live/quick_toolbar.h"
#include "core/pages/live_view_state.h"

namespace {

constexpr int kLookForModal = MSG_FIRST_APP_MESSAGE + 0x181;

struct ModalWatch {
  std::set<HWND> before;
  std::function<void(HWND)> inside;
  bool seen = false;
  int waits = 0;
};
ModalWatch modal_watch;

std::set<HWND> main_windows() {
  std::set<HWND> all;
  for (HWND w = GetNextMainWindow(0); w && w != HWND_INVALID; w = GetNextMainWindow(w)) all.insert(w);
  return all;
}

LRESULT WatchProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message != kLookForModal) return DefaultWindowProc(window, message, wParam, lParam);
  // Each look posts the next one, so this count ends the chain: 5000 looks with a 1 ms sleep take
  // at least five seconds.
  if (modal_watch.seen || ++modal_watch.waits > 5000) return 0;
  for (HWND w : main_windows()) {
    if (modal_watch.before.count(w) || w == window || !IsDialog(w) || !IsWindowVisible(w)) continue;
    // Set before inside runs, so that a look arriving while inside pumps messages does not hand
    // over a second window.
    modal_watch.seen = true;
    modal_watch.inside(w);
    return 0;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  PostMessage(window, kLookForModal, 0, 0);
  return 0;
}

}  // namespace

void ToolbarTest::SetUp() {
  LiveViewTest::SetUp();
  if (HasFatalFailure()) return;
  saved_caps_ = device_caps;
  set_output_login(-1, 0, main_output);
  set_output_view_mode(main_output, VIEW_MODE_LIVE);
  show_toolbar();
}

void ToolbarTest::TearDown() {
  device_caps = saved_caps_;
  hide_quick_toolbar(live_view());
  set_output_view_mode(main_output, VIEW_MODE_LIVE);
  set_output_login(-1, 0, main_output);
  // These globals outlive the fixture; a test that ends in mid-drag would otherwise pass its drag
  // on to the next one.
  PointerDragFlag = 0;
  leftmenu_drag = DragRecord{};
  SendMessage(__gui_hwnd_desktop, MSG_DESK_SET_CAPTURE, 0, 0);
  LiveViewTest::TearDown();
}

HWND ToolbarTest::toolbar() const { return get_leftmenu_window(main_output); }

bool ToolbarTest::shown(int id) const {
  HWND c = control(id);
  return c && IsWindowVisible(c);
}

Rect ToolbarTest::rect_of(HWND window) const {
  Rect r{};
  GetWindowRect(window, &r);
  return r;
}

void ToolbarTest::notify(int id, int code) {
  // The code goes in the high word and the id in the low one: code 1 for id 5 is 0x10005.
  SendMessage(toolbar(), MSG_ITEM_COMMAND, static_cast<WPARAM>(code) << 16 | static_cast<WPARAM>(id), 0);
}

void ToolbarTest::show_toolbar() {
  set_preview_tile_value(main_output, 1);
  set_quick_toolbar_shown(main_output, 1);
  set_quick_toolbar_tile(main_output, 0);
  show_quick_toolbar(live_view(), 1);
  settle();
}

void ToolbarTest::settle() {
  for (int i = 0; i < 5; ++i) PumpMessages(live_view());
}

bool ToolbarTest::with_modal(const std::function<void()>& call, const std::function<void(HWND)>& inside) {
  HWND helper = MakeMainWindow(Rect{0, 0, 1, 1}, 0, 0, WatchProc);
  modal_watch = ModalWatch{main_windows(), inside, false, 0};
  PostMessage(helper, kLookForModal, 0, 0);
  call();
  const bool seen = modal_watch.seen;
  DestroyAndCleanUp(helper);
  return seen;
}

std::vector<std::string> ToolbarTest::child_texts(HWND window) {
  std::vector<std::string> texts;
  for (HWND c = GetNextChild(window, 0); c && c != HWND_INVALID; c = GetNextChild(window, c)) {
    const char* text = GetWindowCaption(c);
    texts.emplace_back(text ? text : "");
  }
  return texts;
}
