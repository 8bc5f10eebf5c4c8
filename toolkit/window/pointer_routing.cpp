// Pointer input inside a main window, on the window's own thread. The
// desktop posts raw messages in screen coordinates; they come back to the
// window as client or frame messages, and the client messages go on to the
// control under the pointer, with the hover child's enter and leave notices
// and bubble tips on the way.
//
// The control that holds the pointer for its scroll bar, and the window that
// took the capture for it, are one record for every GUI thread. They change
// together, so a small mutex keeps the pair whole; it is held only to copy or
// replace the pair, never while anything is sent.
#include "window/pointer_routing.h"

#include <mutex>

#include "base/app_services.h"
#include "lumgui/cursor.h"
#include "lumgui/input.h"
#include "lumgui/menu.h"
#include "lumgui/nonclient.h"
#include "window/desktop.h"
#include "window/message_internal.h"
#include "window/soft_keyboard_hand_off.h"
#include "window/window_snapshot.h"

namespace {

struct PointerHold {
  HWND control = 0;  // the control whose scroll bar got the left press
  HWND holder = 0;   // the window that took the capture for it
};

std::mutex g_hold_lock;
PointerHold g_hold;

PointerHold current_hold() {
  std::lock_guard guard(g_hold_lock);
  return g_hold;
}

void set_hold(PointerHold hold) {
  std::lock_guard guard(g_hold_lock);
  g_hold = hold;
}

// Clears the hold when it still names control; false when it names another.
bool drop_hold(HWND control) {
  std::lock_guard guard(g_hold_lock);
  if (g_hold.control != control) return false;
  g_hold = PointerHold{};
  return true;
}

LPARAM at(int x, int y) { return MAKE_POINT_PARAM(x, y); }
int frame_message_of(int message) { return message + (MSG_FRAME_LEFT_PRESSED - MSG_LEFT_BUTTON_PRESSED); }
bool is_scroll_bar_hit(int hit) { return hit >= 16 && hit <= 31; }

void set_hover(HWND window, HWND child) {
  WindowsWriteLock guard;
  auto* w = static_cast<WindowFields*>(live_locked(window));
  if (!w) return;
  w->hover_child = live_locked(child);
}

// Where a client pointer message goes: the child under the point (none for a
// disabled one) with its hit code and the position in its client
// coordinates, or the control that holds the pointer.
struct Target {
  HWND child = 0;
  int hit = 0;
  int x = 0, y = 0;    // the window's client coordinates
  int cx = 0, cy = 0;  // the child's client coordinates
  HWND held = 0;       // the control that holds the pointer
};

Target find_target(HWND window, int x, int y) {
  Target t;
  PointerHold hold = current_hold();
  if (hold.control) {
    ScreenToClient(hold.holder, &x, &y);
    t.x = x;
    t.y = y;
    t.hit = static_cast<int>(CallWindowProcDirect(hold.control, MSG_LOCATE_POINT, x, y));
    t.held = hold.control;
    return t;
  }
  t.x = x;
  t.y = y;
  ChildHit found = ChildAtPoint(window, x, y);
  WindowSnapshot child = SnapshotOf(found.child);
  if (!found.child || !child.live || (child.style & STYLE_DISABLED)) return t;
  t.child = found.child;
  t.hit = found.hit;
  t.cx = x - child.client_rect.left;
  t.cy = y - child.client_rect.top;
  return t;
}

// The control inside window (at any depth) that holds the pointer, 0 when
// none.
HWND capturing_control_of(HWND window) {
  HWND capture = PointerCapture.load();
  if (!capture || capture == window || !IsControl(capture)) return 0;
  HWND main = GetMainWindowHandle(capture);
  for (HWND up = GetParent(capture); up && up != HWND_INVALID; up = GetParent(up)) {
    if (up == window) return capture;
    if (up == main) break;
  }
  return 0;
}

// The desktop handed window this input before a control inside it took the
// pointer, but it is routed only now: from here on the control hears it as
// captured input (screen coordinates), as it hears what the desktop routes
// to it directly. True when the control got it. A position in the window's
// client coordinates unless the message came marked as routed outside.
bool hand_to_capture(HWND window, int message, WPARAM wParam, LPARAM position) {
  if (!FollowsAPress(message)) return false;
  HWND control = capturing_control_of(window);
  if (!control) return false;
  int x = PositionX(position), y = PositionY(position);
  if (!(wParam & kPointerRoutedOutside)) ClientToScreen(window, &x, &y);
  PostMessage(control, message, wParam | kPointerRoutedOutside, at(x, y));
  return true;
}

LPARAM client_point(const Target& t) { return at(t.cx, t.cy); }
LPARAM window_point(const Target& t) { return at(t.x, t.y); }

// A press, release or double click away from every control reaches the
// focused control as a frame message outside it.
void tell_focused_outside(HWND window, int message, const Target& t) {
  if (HWND focused = SnapshotOf(window).focused)
    PostMessage(focused, frame_message_of(message), HIT_OUTSIDE, window_point(t));
}

void press_elsewhere(HWND window, int message, const Target& t) {
  HWND focused = SnapshotOf(window).focused;
  if (!focused) return;
  SoftKeyboardTarget();
  SendNotifyMessage(focused, MSG_CHILD_CLICKED, HIT_OUTSIDE, 0);
  PostMessage(focused, frame_message_of(message), HIT_OUTSIDE, window_point(t));
  ShowImeForControl(0, window, 0);
}

void press_frame_of_child(HWND window, int message, const Target& t) {
  if (message == MSG_LEFT_BUTTON_PRESSED && is_scroll_bar_hit(t.hit)) {
    SetCapture(window);
    set_hold(PointerHold{t.child, window});
  } else {
    set_hold(PointerHold{});
  }
  PostMessage(t.child, frame_message_of(message), t.hit, window_point(t));
  ShowImeForControl(0, t.child, 0);
}

void route_press(HWND window, int message, WPARAM wParam, const Target& t) {
  if (!t.child) return press_elsewhere(window, message, t);
  SendNotifyMessage(t.child, MSG_CHILD_CLICKED, t.hit, 0);
  if (t.hit != HIT_CLIENT) return press_frame_of_child(window, message, t);
  HWND keyboard_target = SoftKeyboardTarget();
  PostMessage(t.child, message, wParam, client_point(t));
  HandOffKeyboardOnPress(t.child, message, keyboard_target);
}

int press_of(int double_click) {
  return double_click == MSG_LEFT_BUTTON_DOUBLE_CLICK ? MSG_LEFT_BUTTON_PRESSED : MSG_RIGHT_BUTTON_PRESSED;
}

// A double click that reaches here was given no meaning by the window it
// came to; when no control of the window lies under it, it is one more
// press of the window, as a second quick click on a key or a button is. On
// a control's scroll bar it is one more press of the bar.
void route_double_click(HWND window, int message, WPARAM wParam, LPARAM position, const Target& t) {
  if (t.held) return tell_focused_outside(window, message, t);
  if (!t.child) {
    SendMessage(window, press_of(message), wParam, position);
    return;
  }
  if (is_scroll_bar_hit(t.hit)) return route_press(window, press_of(message), wParam, t);
  if (t.hit == HIT_CLIENT)
    PostMessage(t.child, message, wParam, client_point(t));
  else
    PostMessage(t.child, frame_message_of(message), t.hit, window_point(t));
}

void route_release(HWND window, int message, WPARAM wParam, const Target& t) {
  // A right click anywhere in a page closes what it has open.
  if (message == MSG_RIGHT_BUTTON_RELEASED && !(SnapshotOf(window).ex_style & EXSTYLE_PREVIEW))
    SendNotifyMessage(window, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
  if (message == MSG_LEFT_BUTTON_RELEASED && t.held) {
    PostMessage(t.held, MSG_FRAME_LEFT_RELEASED, t.hit, window_point(t));
    ReleaseCapture();
    drop_hold(t.held);
    return;
  }
  if (!t.child) return tell_focused_outside(window, message, t);
  if (t.hit != HIT_CLIENT) {
    PostMessage(t.child, frame_message_of(message), t.hit, window_point(t));
    return;
  }
  PostMessage(t.child, message, wParam, client_point(t));
  if (message == MSG_RIGHT_BUTTON_RELEASED) QueueToMainWindow(t.child, MSG_CLOSE_REQUEST, 0, 0);
}

void hide_pointer_tip() {
  HWND tip = GetTipWindow();
  if (tip != HWND_INVALID) SendNotifyMessage(tip, MSG_TIP_HIDE, 0, 0);
}

void offer_tip(HWND child, LPARAM point) {
  if (CallWindowProcDirect(child, MSG_QUERY_TIP_AT, 0, point) <= 0) return;
  if (IsMenuPopup(CurrentOutput())) return;
  HWND tip = GetTipWindow();
  if (tip != HWND_INVALID) SendNotifyMessage(tip, MSG_TIP_SHOW, child, point);
}

// The pointer moved from the hover child to another child (or to none).
void route_cross(HWND window, HWND hover, const Target& t, bool keyboard_visible) {
  if (hover && !keyboard_visible) {
    QueueToMainWindow(hover, MSG_POINTER_ENTER_LEAVE, 0, t.child);
    QueueToMainWindow(hover, MSG_FRAME_POINTER_MOVED, HIT_OUTSIDE, window_point(t));
  }
  hide_pointer_tip();
  if (t.child && !keyboard_visible) {
    QueueToMainWindow(t.child, MSG_POINTER_ENTER_LEAVE, 1, hover);
    offer_tip(t.child, window_point(t));
  }
  set_hover(window, t.child);
}

void route_move(HWND window, WPARAM wParam, const Target& t) {
  if (t.held) {
    QueueToMainWindow(t.held, MSG_FRAME_POINTER_MOVED, t.hit, window_point(t));
    return;
  }
  HWND hover = SnapshotOf(window).hover;
  bool keyboard_visible = SoftKeyboardVisible();
  if (t.child != hover)
    route_cross(window, hover, t, keyboard_visible);
  else if (t.child && !keyboard_visible && IsControlOfClass(t.child, "ListView"))
    offer_tip(t.child, window_point(t));  // a list view's tip follows the item under the pointer
  if (!t.child) {
    set_hover(window, 0);
    return;
  }
  if (t.hit != HIT_CLIENT) {
    QueueToMainWindow(t.child, MSG_SET_FRAME_POINTER_SHAPE, t.hit, window_point(t));
    QueueToMainWindow(t.child, MSG_FRAME_POINTER_MOVED, t.hit, window_point(t));
    return;
  }
  QueueToMainWindow(t.child, MSG_SET_POINTER_SHAPE, 0, client_point(t));
  QueueToMainWindow(t.child, MSG_FRAME_POINTER_MOVED, HIT_CLIENT, window_point(t));
  QueueToMainWindow(t.child, MSG_POINTER_MOVED, wParam, client_point(t));
}

void route_wheel(HWND window, int message, WPARAM wParam, const Target& t) {
  if (t.held) {
    PostMessage(t.held, message, t.hit, window_point(t));
    return;
  }
  set_hover(window, t.child);
  if (!t.child || t.hit != HIT_CLIENT) return;
  QueueToMainWindow(t.child, MSG_SET_POINTER_SHAPE, 0, client_point(t));
  PostMessage(t.child, message, wParam, client_point(t));
}

}  // namespace

namespace {

// The child on the way to the window's open floating control (a drop-down),
// when the point lies on that control: it stands outside its parents'
// rectangles, so only the path the desktop linked when it showed it leads
// there. The floating control itself is asked where the point lies, so a
// press on its scroll bar scrolls instead of picking the row beside it.
ChildHit child_towards_floating(HWND window, int x, int y) {
  HWND child = 0, floating = 0;
  {
    LiveWindow live(window);
    if (!live) return {};
    WindowRecord* step = static_cast<WindowFields*>(live.get())->reserved_child;
    if (!step) return {};
    child = handle_of(step);
    while (WindowRecord* next = static_cast<WindowFields*>(step)->reserved_child) step = next;
    floating = handle_of(step);
  }
  WindowSnapshot f = SnapshotOf(floating);
  if (!f.live || !(f.style & STYLE_VISIBLE) || !(f.ex_style & EXSTYLE_FLOATING)) return {};
  ClientToScreen(window, &x, &y);
  ScreenToClient(f.parent, &x, &y);
  if (!ContainsPoint(f.window_rect, x, y)) return {};
  if (child != floating) return ChildHit{child, HIT_CLIENT};
  const LRESULT hit = CallWindowProcDirect(floating, MSG_LOCATE_POINT, static_cast<WPARAM>(x), y);
  return ChildHit{child, hit == HIT_OUTSIDE || hit == 3 ? HIT_CLIENT : static_cast<int>(hit)};
}

}  // namespace

ChildHit ChildAtPoint(HWND window, int x, int y) {
  if (ChildHit towards = child_towards_floating(window, x, y); towards.child) return towards;
  for (HWND child : children_of(window)) {
    WindowSnapshot f = SnapshotOf(child);
    if (!f.live || !(f.style & STYLE_VISIBLE) || !ContainsPoint(f.window_rect, x, y)) continue;
    LRESULT hit = CallWindowProcDirect(child, MSG_LOCATE_POINT, static_cast<WPARAM>(x), y);
    // Transparent to the pointer here.
    if (hit == HIT_OUTSIDE || hit == 3) continue;
    return ChildHit{child, static_cast<int>(hit)};
  }
  return ChildHit{0, 0};
}

void DispatchRawMouseMsg(HWND main_window, int raw_message, WPARAM wParam, LPARAM lParam) {
  WindowSnapshot f = SnapshotOf(main_window);
  if (!f.live) return;
  int client_message = raw_message - MSG_RAW_TO_CLIENT_OFFSET;
  if (hand_to_capture(main_window, client_message, wParam | kPointerRoutedOutside, lParam)) return;
  int sx = PositionX(lParam), sy = PositionY(lParam);
  int cx = sx - f.client_rect.left, cy = sy - f.client_rect.top;
  int hit = ChildAtPoint(main_window, cx, cy).child
                ? HIT_CLIENT
                : static_cast<int>(CallWindowProcDirect(main_window, MSG_LOCATE_POINT, static_cast<WPARAM>(sx), sy));
  bool inside = hit == HIT_CLIENT;
  int frame_message = raw_message - MSG_RAW_TO_FRAME_OFFSET;
  // The window handles the client and frame forms at once: posted again,
  // they would fall behind what the desktop queued after the raw message,
  // and a release would reach the window only after the notice that the
  // pointer left it. They still pass the gates a posted pointer message
  // passes: none for a disabled window or one off the current output.
  auto takes_input = [&] {
    return IsWindowEnabled(main_window) == 1 && GetWindowOutput(main_window) == CurrentOutput();
  };
  auto client_now = [&] {
    if (takes_input()) SendMessage(main_window, client_message, wParam, at(cx, cy));
  };
  auto frame_now = [&] {
    if (takes_input()) SendMessage(main_window, frame_message, static_cast<WPARAM>(hit), at(sx, sy));
  };
  switch (raw_message) {
    case MSG_RAW_LEFT_PRESSED:
    case MSG_RAW_LEFT_RELEASED:
    case MSG_RAW_RIGHT_PRESSED:
    case MSG_RAW_RIGHT_RELEASED: inside ? client_now() : frame_now(); return;
    case MSG_RAW_LEFT_DOUBLE_CLICK:
    case MSG_RAW_POINTER_MOVED:
    case MSG_RAW_RIGHT_DOUBLE_CLICK:
      if (inside && raw_message == MSG_RAW_POINTER_MOVED)
        SendMessage(main_window, MSG_SET_POINTER_SHAPE, HIT_CLIENT, at(cx, cy));
      frame_now();
      if (inside) client_now();
      return;
    case MSG_RAW_WHEEL_DOWN:
    case MSG_RAW_WHEEL_UP:
      if (inside) client_now();
      return;
    default: return;
  }
}

void RouteClientMouseMessage(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (hand_to_capture(window, message, wParam, lParam)) return;
  Target t = find_target(window, PositionX(lParam), PositionY(lParam));
  switch (message) {
    case MSG_LEFT_BUTTON_PRESSED:
    case MSG_RIGHT_BUTTON_PRESSED: return route_press(window, message, wParam, t);
    case MSG_LEFT_BUTTON_DOUBLE_CLICK:
    case MSG_RIGHT_BUTTON_DOUBLE_CLICK: return route_double_click(window, message, wParam, lParam, t);
    case MSG_POINTER_MOVED: return route_move(window, wParam, t);
    case MSG_LEFT_BUTTON_RELEASED:
    case MSG_RIGHT_BUTTON_RELEASED: return route_release(window, message, wParam, t);
    case MSG_WHEEL_DOWN:
    case MSG_WHEEL_UP: return route_wheel(window, message, wParam, t);
    default: return;
  }
}

void ReleaseWindowCapture(HWND window) {
  HWND held = current_hold().control;
  if (window && (!held || (window != held && window != GetMainWindowHandle(held)))) return;
  SendMessage(desktop_window(), MSG_DESK_SET_CAPTURE, 0, 0);
  drop_hold(held);
  // The pointer is routed afresh from where it is now.
  Point pointer{};
  GetCursorPos(&pointer);
  PostMessage(desktop_window(), MSG_POINTER_MOVED, 0, at(pointer.x, pointer.y));
}

void QueueToMainWindow(HWND target, int message, WPARAM wParam, LPARAM lParam) {
  bool is_move = message == MSG_POINTER_MOVED || message == MSG_FRAME_POINTER_MOVED;
  if (is_move && GetWindowOutput(target) != CurrentOutput()) return;
  WindowRoute route;
  if (!window_route(target, &route) || !route.queue) return;
  Message msg{target, message, wParam, lParam, 0, nullptr};
  EnqueuePostedMessage(&msg, route.queue);
}

HWND GetWindowUnderCursor() {
  Point pointer{};
  GetCursorPos(&pointer);
  auto window = static_cast<HWND>(
      SendMessage(desktop_window(), kDeskFindMainWindowAtPoint, static_cast<WPARAM>(pointer.x), pointer.y));
  if (!window || window == HWND_INVALID) return 0;
  for (;;) {
    int x = pointer.x, y = pointer.y;
    ScreenToClient(window, &x, &y);
    HWND child = ChildAtPoint(window, x, y).child;
    if (!child) return window;
    window = child;
  }
}
