// Pointer routing on the desktop thread: a pointer message goes to the
// capture window, to the window that got the button press (the pointer
// owner, which keeps the pointer until its last button is up), or to the
// main window under the pointer, as a raw message (225-233) that the
// window's default procedure turns into a client or a frame message.
#include "base/app_services.h"
#include "lumgui/cursor.h"
#include "lumgui/desktop.h"
#include "lumgui/etc.h"
#include "lumgui/language.h"
#include "window/desktop.h"
#include "window/desktop_handlers.h"
#include "window/menu_records.h"
#include "window/message_internal.h"

std::atomic<int> PointerDragFlag{0};

namespace {

constexpr WPARAM kHitOutside = 1;
constexpr int kLeftBit = 1;
constexpr int kRightBit = 2;

struct PointerInput {
  int message;
  WPARAM status;
  LPARAM position;
};

int raw_of(int message) { return message + MSG_RAW_TO_CLIENT_OFFSET; }

int button_bit(int message) { return message <= MSG_LEFT_BUTTON_DOUBLE_CLICK ? kLeftBit : kRightBit; }

bool is_enabled(HWND window) { return !(GetWindowStyle(window) & STYLE_DISABLED); }

// A window of the desktop's lists stays allocated while the desktop thread
// runs: it leaves the lists on this thread before its record goes.
WindowFields* listed(HWND window) { return static_cast<WindowFields*>(registered_window(window)); }

void show_default_cursor() {
  if (Cursor* cursor = GetDefaultCursor()) SetCursorEx(cursor, 0);
}

void post_raw(HWND window, const PointerInput& in) { PostMessage(window, raw_of(in.message), in.status, in.position); }

void set_owner(HWND window, int buttons) {
  desktop_state.pointer_owner = window;
  desktop_state.held_buttons = buttons;
}

bool clicks_or_turns(int message) {
  switch (message) {
    case MSG_LEFT_BUTTON_PRESSED:
    case MSG_LEFT_BUTTON_RELEASED:
    case MSG_RIGHT_BUTTON_PRESSED:
    case MSG_RIGHT_BUTTON_RELEASED:
    case MSG_WHEEL_DOWN:
    case MSG_WHEEL_UP: return true;
    default: return false;
  }
}

void before_routing(int message) {
  if (clicks_or_turns(message)) {
    WriteAppWord(*App().switch_key_pressed, 0);
    HWND tip = desktop_state.tip_window;
    if (tip != HWND_INVALID && (GetWindowStyle(tip) & STYLE_VISIBLE)) SendNotifyMessage(tip, MSG_TIP_HIDE, 0, 0);
  }
  if (message == MSG_LEFT_BUTTON_RELEASED && PointerDragFlag.exchange(0)) {
    if (Cursor* cursor = GetSystemCursor(0)) SetCursorEx(cursor, 0);
  }
}

void route_captured(HWND capture, const PointerInput& in) {
  if (!is_enabled(GetMainWindowHandle(capture))) {
    PointerCapture.store(0);
    return;
  }
  PostMessage(capture, in.message, in.status | kPointerRoutedOutside, in.position);
}

// The pressed window comes to the top of its list and becomes the active one.
void bring_forward(HWND window) {
  WindowFields* w = listed(window);
  bool was_active = DesktopActiveWindow() == window;
  if (!DesktopIsTopOfList(w) && !(w->ex_style & (EXSTYLE_PREVIEW | EXSTYLE_SUBMENU)))
    DesktopRaiseWindow(w, kRaiseByPointer, 0);
  DesktopActivateWindow(window);
  if (!was_active) SendNotifyMessage(window, MSG_CHILD_CLICKED, 0, 0);
}

// A press while the pointer has an owner goes to the owner; true then.
bool owner_takes_press(const PointerInput& in, int bit) {
  HWND owner = desktop_state.pointer_owner;
  if (!owner) return false;
  post_raw(owner, in);
  desktop_state.held_buttons |= bit;
  return true;
}

void press(HWND target, bool floating, const PointerInput& in) {
  int bit = button_bit(in.message);
  if (owner_takes_press(in, bit)) return;
  if (!target) {
    DesktopActivateWindow(0);
    set_owner(0, 0);
    return;
  }
  DesktopCloseTrackedMenus();
  if (!is_enabled(target)) {
    Ping();
    return;
  }
  if (!floating) bring_forward(target);
  post_raw(target, in);
  set_owner(target, bit);
}

void release(HWND target, const PointerInput& in) {
  int bit = button_bit(in.message);
  if (desktop_state.held_buttons == (kLeftBit | kRightBit) - bit) return;
  if (HWND owner = desktop_state.pointer_owner) {
    post_raw(owner, in);
    desktop_state.held_buttons &= ~bit;
    if (!desktop_state.held_buttons) set_owner(0, 0);
    return;
  }
  if (!target || in.message != MSG_RIGHT_BUTTON_RELEASED) return;
  // A right release whose press went elsewhere still reaches the main
  // output's active page.
  HWND active = DesktopActiveWindowOf(MainOutput());
  if (active && active != HWND_INVALID && !(GetWindowExStyle(active) & EXSTYLE_PREVIEW))
    PostMessage(active, MSG_RIGHT_BUTTON_RELEASED, in.status | kPointerRoutedOutside, in.position);
}

void double_click(HWND target, const PointerInput& in) {
  int bit = button_bit(in.message);
  if (owner_takes_press(in, bit)) return;
  if (!target) {
    set_owner(0, 0);
    return;
  }
  if (!is_enabled(target)) {
    Ping();
    return;
  }
  post_raw(target, in);
  set_owner(target, bit);
}

// The window the pointer left hears it first; a window of the other output
// refuses the frame move (PostMessage keeps pointer input on the current
// output).
void cross(HWND previous, HWND next, const PointerInput& in) {
  if (previous) {
    PostMessage(previous, MSG_POINTER_ENTER_LEAVE, 0, next);
    PostMessage(previous, MSG_FRAME_POINTER_MOVED, kHitOutside, in.position);
  }
  if (next)
    PostMessage(next, MSG_POINTER_ENTER_LEAVE, 1, previous);
  else
    show_default_cursor();
  desktop_state.under_pointer = next;
}

void move(HWND target, const PointerInput& in) {
  if (HWND owner = desktop_state.pointer_owner) {
    post_raw(owner, in);
    return;
  }
  if (target != desktop_state.under_pointer) cross(desktop_state.under_pointer, target, in);
  if (!target) return;
  if (!is_enabled(target)) {
    show_default_cursor();
    return;
  }
  post_raw(target, in);
}

void wheel(HWND target, const PointerInput& in) {
  if (HWND owner = desktop_state.pointer_owner) {
    post_raw(owner, in);
    return;
  }
  desktop_state.under_pointer = target;
  if (!target) return;
  if (!is_enabled(target)) {
    show_default_cursor();
    Ping();
    return;
  }
  post_raw(target, in);
}

void route_under_pointer(HWND target, bool floating, const PointerInput& in) {
  switch (in.message) {
    case MSG_LEFT_BUTTON_PRESSED:
    case MSG_RIGHT_BUTTON_PRESSED: return press(target, floating, in);
    case MSG_LEFT_BUTTON_RELEASED:
    case MSG_RIGHT_BUTTON_RELEASED: return release(target, in);
    case MSG_LEFT_BUTTON_DOUBLE_CLICK:
    case MSG_RIGHT_BUTTON_DOUBLE_CLICK: return double_click(target, in);
    case MSG_POINTER_MOVED: return move(target, in);
    default: return wheel(target, in);
  }
}

}  // namespace

LRESULT DesktopRoutePointer(int message, WPARAM status, LPARAM position) {
  if (LangSwitchState.load()) return 0;
  const int x = static_cast<int16_t>(position & 0xFFFF);
  const int y = static_cast<int16_t>((position >> 16) & 0xFFFF);
  // A tracked popup menu hears the pointer first.
  if (MenuTrackRecord* menu = DesktopFirstTrackedMenu()) {
    if (PopupMenuWindowProc(menu, message, static_cast<WPARAM>(x), y) == 0) {
      DesktopCallMouseHook(desktop_window(), message, status, position);
      return 0;
    }
  }
  // Between the yes to the output-switch question and the switch itself.
  if (OutputSwitchAsked.load() && OutputSwitchRequested.load()) return 0;
  PointerInput in{message, status, position};
  before_routing(message);
  if (HWND capture = PointerCapture.load()) {
    route_captured(capture, in);
    return 0;
  }
  HWND found = FindMainWindowAtPoint(x, y);
  if (DesktopCallMouseHook(found, message, status, position) == 1) return 0;
  // A floating control (an open drop-down list) stands for its main window.
  bool floating = found && listed(found)->kind == kKindControl;
  HWND target = floating ? GetMainWindowHandle(found) : found;
  if (message > MSG_WHEEL_UP) return 0;
  route_under_pointer(target, floating, in);
  return 0;
}
