// Focus, activation and capture, kind tests and navigation, showing,
// enabling and moving, and coordinate conversion.
#include <cstring>
#include <vector>

#include "lumgui/controls.h"
#include "lumgui/gdi.h"
#include "lumgui/ime.h"
#include "lumgui/paint.h"
#include "window/control_class.h"
#include "window/desktop.h"
#include "window/invalidation.h"
#include "window/menu_alpha_slots.h"
#include "window/message_internal.h"

namespace {

// A copy of what the operations read of a live window other than the desktop.
struct WindowView {
  // Null marks an empty view. The other fields then keep their defaults, which is why callers such
  // as GetMainWindowOf can read one without testing it first: a stale handle gives main 0.
  WindowFields* record = nullptr;
  WORD kind = 0;
  DWORD style = 0;
  DWORD ex_style = 0;
  HWND parent = 0;
  HWND main = 0;
  Rect window_rect{};
  Rect client_rect{};
  bool may_own_dcs = false;  // a private DC, or children that may have one
  explicit operator bool() const { return record != nullptr; }
};

// Copies the fields in a single hold of the registry, so they agree with each other, and lets go
// before the caller sends messages. A stale handle and the desktop both give an empty view;
// operations that accept the desktop must deal with it separately.
WindowView view(HWND window) {
  WindowView v;
  LiveWindow live(window);
  if (!live || live->kind == kKindDesktop) return v;
  auto* w = static_cast<WindowFields*>(live.get());
  // The initialiser is positional: a field added to WindowView needs its value at the same
  // position here.
  v = WindowView{w,
                 w->kind,
                 w->style,
                 w->ex_style,
                 handle_of(w->parent),
                 handle_of(w->main_window),
                 w->window_rect,
                 w->client_rect,
                 w->private_dc != 0 || w->first_child != nullptr};
  return v;
}

HWND focused_child_of(HWND window) {
  LiveWindow live(window);
  return live ? handle_of(static_cast<WindowFields*>(live.get())->focused_child) : 0;
}

// Makes child the focused child of parent, telling the old and the new one.
void move_focus(HWND parent, HWND child) {
  HWND old = 0;
  {
    // The swap is done under the write lock and the messages go out after the block has released
    // it, so handlers that look up windows don't run inside the lock.
    WindowsWriteLock guard;
    auto* p = static_cast<WindowFields*>(live_locked(parent));
    if (!p) return;
    old = handle_of(p->focused_child);
    // No change means no messages: focusing the same child twice sends neither a loss nor a gain.
    if (old == child) return;
    // The child is looked up again under this same lock, so a stale handle never becomes a stored
    // pointer.
    p->focused_child = live_locked(child);
  }
  if (old) SendNotifyMessage(old, MSG_FOCUS_LOST, child, 0);
  if (child) SendNotifyMessage(child, MSG_FOCUS_GAINED, old, 0);
}

// The sum of the origins of the window and its ancestors, of the client
// rectangles or of the window rectangles.
Point origin_sum(HWND window, bool client) {
  Point sum{0, 0};
  LiveWindow live(window);
  // A zero sum makes the conversions leave the coordinates as they are for the desktop or a stale
  // handle.
  if (!live || live->kind == kKindDesktop) return sum;
  for (const WindowRecord* r = live.get(); r; r = r->parent) {
    const auto* w = static_cast<const WindowFields*>(r);
    const Rect& rect = client ? w->client_rect : w->window_rect;
    sum.x += rect.left;
    sum.y += rect.top;
  }
  return sum;
}

// The sign picks the direction: -1 goes from screen to window, 1 goes back. With a main window's
// client area at (100, 80) and a control's at (10, 20) inside it, the sum is (110, 100), so screen
// point (115, 130) becomes client point (5, 30). Either pointer may be null to convert one axis
// only.
void shift_by_origins(HWND window, int* x, int* y, bool client, int sign) {
  Point o = origin_sum(window, client);
  if (x) *x += sign * o.x;
  if (y) *y += sign * o.y;
}

bool is_combobox(const WindowView& v) {
  // The kind test must come first: only a control's record may be cast to ControlWindow.
  if (v.kind != kKindControl) return false;
  const auto* c = static_cast<const ControlWindow*>(v.record);
  return c->class_entry && std::strcmp(c->class_entry->name, "COMBOBOX") == 0;
}

void hide_dropdown(HWND combobox) {
  // Both start at 0, so a combo box that fills in nothing reads as having no drop-down.
  HWND edit = 0;
  HWND second = 0;
  SendMessage(combobox, MSG_CB_GET_CHILDREN, reinterpret_cast<WPARAM>(&edit), reinterpret_cast<LPARAM>(&second));
  // A closed drop-down stays as it is, without a trip to the desktop.
  if (second && (GetWindowStyle(second) & STYLE_VISIBLE)) ShowWindow(second, SHOW_CMD_HIDE);
}

bool inside_begin_paint(HWND window) {
  LiveWindow live(window);
  return live && static_cast<WindowFields*>(live.get())->paint_freeze_count != 0;
}

// A control moved inside its parent: the parent repaints where it was and
// where it now is.
void move_control(HWND control, const WindowView& v, const Rect& accepted) {
  Rect copy = accepted;
  // Sent before the visibility tests below, so a hidden control also hears of its new rectangle.
  // The handler gets a copy and cannot alter the caller's rectangle.
  SendMessage(control, MSG_WINDOW_RECT_CHANGED, reinterpret_cast<WPARAM>(&copy), reinterpret_cast<LPARAM>(&copy));
  if (!(v.style & STYLE_VISIBLE) || !IsWindowVisible(v.parent) || inside_begin_paint(v.parent)) return;
  // Both invalidations of the parent run while the control's visible bit is off; the bit goes back
  // on only after the second. An early return added between them would leave the control hidden.
  set_visible_style(v.record, false);
  // The view was taken before the move, so this is still the place the control is leaving.
  Rect old_rect = v.window_rect;
  Rect at_new_place{accepted.left, accepted.top, accepted.left + (old_rect.right - old_rect.left),
                    accepted.top + (old_rect.bottom - old_rect.top)};
  InvalidateRect(v.parent, &old_rect, 1);
  InvalidateRect(v.parent, &at_new_place, 1);
  set_visible_style(v.record, true);
}

// The bubble tip belongs to what it points at: a window going away takes it.
void hide_tip_unless(HWND window) {
  HWND tip = GetTipWindow();
  // The test for the tip itself also ends the recursion: ShowWindow below may come back here
  // through show_main_window with the tip as the window being hidden.
  if (!tip || tip == HWND_INVALID || tip == window || !IsWindowVisible(tip)) return;
  ShowWindow(tip, SHOW_CMD_HIDE);
  SendNotifyMessage(tip, MSG_TIP_HIDE, 0, 0);
}

int show_main_window(HWND window, const WindowView& v, int command) {
  // Preview windows are refused before anything is sent, hiding included.
  if (v.ex_style & EXSTYLE_PREVIEW) return 0;
  if (command == SHOW_CMD_SHOW)
    SendMessage(desktop_window(), MSG_DESK_SHOW_WINDOW, window, 0);
  else if (command == SHOW_CMD_SHOW_ACTIVE)
    SendMessage(desktop_window(), MSG_DESK_SHOW_AND_ACTIVATE, window, 0);
  else if (command == SHOW_CMD_HIDE) {
    // The menu alpha slot, the input method window and the tip are dealt with before the desktop
    // is asked to hide the window.
    ReleaseMenuAlphaSlotOnHide(window);
    if (!(v.ex_style & EXSTYLE_ANY_OUTPUT)) HideImeWindow();
    hide_tip_unless(window);
    SendMessage(desktop_window(), MSG_DESK_HIDE_WINDOW, window, 0);
  }
  SendNotifyMessage(window, MSG_SHOW_STATE, command, 0);
  return 1;
}

// A hidden control must not stay its parent's focused child. The parent is looked up again under
// the write lock because it may have gone while the message was handled.
void after_hiding_control(HWND control, const WindowView& v) {
  if (focused_child_of(v.parent) != control) return;
  SendNotifyMessage(control, MSG_FOCUS_LOST, 0, 0);
  WindowsWriteLock guard;
  if (auto* parent = static_cast<WindowFields*>(live_locked(v.parent))) parent->focused_child = nullptr;
}

int show_control(HWND control, const WindowView& v, int command) {
  // Floating controls are shown and hidden by the desktop, and accept only SHOW_CMD_SHOW and
  // SHOW_CMD_HIDE; another command returns 0 with no message sent. For a plain control, each
  // command other than hide counts as show.
  if (v.ex_style & EXSTYLE_FLOATING) {
    if (command == SHOW_CMD_SHOW) {
      SendMessage(desktop_window(), MSG_DESK_SHOW_FLOATING_CONTROL, control, SHOW_CMD_SHOW);
      SendNotifyMessage(control, MSG_SHOW_STATE, command, 0);
      return 1;
    }
    if (command != SHOW_CMD_HIDE) return 0;
    SendMessage(desktop_window(), MSG_DESK_HIDE_FLOATING_CONTROL, control, 0);
  } else if (command == SHOW_CMD_HIDE) {
    // Hiding an already hidden control skips the repaint but still goes on to the focus check and
    // the state message below.
    if (v.style & STYLE_VISIBLE) {
      // The bit is cleared before the parent is invalidated, so the parent's repaint finds the
      // control already hidden.
      set_visible_style(v.record, false);
      Rect where = v.window_rect;
      InvalidateRect(v.parent, &where, 1);
    }
  } else {
    if (!(v.style & STYLE_VISIBLE)) {
      set_visible_style(v.record, true);
      CallOnOwnerThread(control, MSG_DRAW_FRAME, nullptr);
      InvalidateRect(control, nullptr, 1);
    }
    SendNotifyMessage(control, MSG_SHOW_STATE, command, 0);
    return 1;
  }
  // Reached only by the two hide paths, floating and plain; the show paths have returned.
  after_hiding_control(control, v);
  SendNotifyMessage(control, MSG_SHOW_STATE, command, 0);
  return 1;
}

}  // namespace

// Focus is a chain of focused_child links, and this sets each link from the control up to the
// first ancestor that isn't a control. For an edit in a panel in a main window, the panel's link
// is set to the edit, then the main window's to the panel, and the walk stops. Links already right
// send no messages, but the walk goes on past them.
HWND SetFocusChild(HWND control) {
  WindowView v = view(control);
  if (!v || v.kind != kKindControl) return HWND_INVALID;
  HWND child = control;
  for (HWND parent = v.parent; parent;) {
    move_focus(parent, child);
    WindowView p = view(parent);
    if (!p || p.kind != kKindControl) break;
    child = parent;
    parent = p.parent;
  }
  return control;
}

HWND GetFocusChild(HWND window) {
  if (!view(window)) return HWND_INVALID;
  return focused_child_of(window);
}

// Clears only this window's own link; the links of its ancestors stay. Returns the former child, 0
// if there was none, or HWND_INVALID for a stale handle or the desktop.
HWND SetNullFocus(HWND window) {
  if (!view(window)) return HWND_INVALID;
  HWND old = focused_child_of(window);
  if (old) SendNotifyMessage(old, MSG_FOCUS_LOST, 0, 0);
  WindowsWriteLock guard;
  if (auto* w = static_cast<WindowFields*>(live_locked(window))) w->focused_child = nullptr;
  return old;
}

HWND SetActiveWindow(HWND main_window) {
  if (!IsMainWindow(main_window)) return HWND_INVALID;
  return static_cast<HWND>(SendMessage(desktop_window(), MSG_DESK_ACTIVATE_WINDOW, main_window, 0));
}

HWND GetActiveWindow() { return static_cast<HWND>(SendMessage(desktop_window(), MSG_DESK_GET_ACTIVE_WINDOW, 0, 0)); }

// Window 0 and the desktop both mean no capture and are sent as 0. The result is the previous
// holder, so HWND_INVALID is kept for a refused handle.
HWND SetCapture(HWND window) {
  if (window == HWND_INVALID) return HWND_INVALID;
  const WindowView v = window && window != desktop_window() ? view(window) : WindowView{};
  if (window && window != desktop_window() && !v) return HWND_INVALID;
  const auto previous = static_cast<HWND>(
      SendMessage(desktop_window(), MSG_DESK_SET_CAPTURE, window == desktop_window() ? 0 : window, 0));
  // Only a control that did not already hold the capture adopts queued pointer input; repeating
  // the call for the holder does not.
  if (v.kind == kKindControl && previous != window) AdoptQueuedPointerInput(window);
  return previous;
}

HWND GetCapture() { return static_cast<HWND>(SendMessage(desktop_window(), MSG_DESK_GET_CAPTURE, 0, 0)); }

void ReleaseCapture() { SendMessage(desktop_window(), MSG_DESK_SET_CAPTURE, 0, 0); }

// The desktop's handle answers 0 here, as it does for a stale one, because view leaves it empty.
int IsWindow(HWND window) { return view(window) ? 1 : 0; }

int IsMainWindow(HWND window) { return view(window).kind == kKindMainWindow ? 1 : 0; }

HWND GetMainWindowOf(HWND window) { return view(window).main; }

int IsControl(HWND window) { return view(window).kind == kKindControl ? 1 : 0; }

int IsDialog(HWND window) {
  WNDPROC proc = nullptr;
  {
    // The procedure is copied under the registry and called after the block ends, so it is free to
    // use window functions itself.
    LiveWindow live(window);
    if (!live) return -1;
    proc = live->proc;
  }
  if (!proc) return -1;
  return proc(window, MSG_QUERY_IS_DIALOG, 0, 0) != 0 ? 1 : 0;
}

// Differs from GetMainWindowOf only on failure: HWND_INVALID here, 0 there.
HWND GetMainWindowHandle(HWND window) {
  WindowView v = view(window);
  return v ? v.main : HWND_INVALID;
}

HWND GetParent(HWND window) {
  WindowView v = view(window);
  return v ? v.parent : HWND_INVALID;
}

HWND GetHosting(HWND main_window) {
  LiveWindow live(main_window);
  if (!live || live->kind != kKindMainWindow) return HWND_INVALID;
  WindowRecord* hosting = static_cast<MainWindow*>(live.get())->hosting;
  // A main window hosted by no other counts as hosted by the desktop, so 0 is never the answer for
  // a live one.
  return hosting ? handle_of(hosting) : desktop_window();
}

HWND GetFirstHosted(HWND main_window) {
  LiveWindow live(main_window);
  if (!live || live->kind != kKindMainWindow) return HWND_INVALID;
  return handle_of(live->first_hosted);
}

// Start with after 0, then pass each result back in. The link is followed only while after still
// names this host, so a walk cannot drift into another host's list. A bad handle gives
// HWND_INVALID, which a loop must test for as well as the end of the list.
HWND GetNextHosted(HWND host, HWND after) {
  if (after == 0) return GetFirstHosted(host);
  LiveWindow live(after);
  if (!live || live->kind != kKindMainWindow) return HWND_INVALID;
  if (handle_of(static_cast<MainWindow*>(live.get())->hosting) != host) return HWND_INVALID;
  return handle_of(live->next_hosted);
}

HWND GetNextChild(HWND window, HWND after) {
  if (after == 0) {
    LiveWindow live(window);
    if (!live || live->kind == kKindDesktop) return HWND_INVALID;
    return handle_of(live->first_child);
  }
  LiveWindow live(after);
  // The test for window 0 is needed because a window with no parent would otherwise match it and
  // its siblings would be walked.
  if (!live || handle_of(live->parent) != window || window == 0) return HWND_INVALID;
  return handle_of(live->next_sibling);
}

HWND GetNextMainWindow(HWND window) {
  // Mapped to 0 before the check below, which would refuse the desktop.
  if (window == desktop_window()) window = 0;
  if (window && !IsMainWindow(window)) return HWND_INVALID;
  return static_cast<HWND>(SendMessage(desktop_window(), MSG_DESK_NEXT_MAIN_WINDOW, window, 0));
}

pthread_t GetMainWinThread(HWND window) {
  LiveWindow live(window);
  return live ? live->thread : pthread_t{};
}

int ShowWindow(HWND window, int command) {
  WindowView v = view(window);
  if (!v) return 0;
  if (v.kind == kKindMainWindow) return show_main_window(window, v, command);
  return show_control(window, v, command);
}

int EnableWindow(HWND window, int enable) {
  WindowView v = view(window);
  if (!v) return 0;
  // The result is the state before the change. A control's comes from the style copied in the
  // view, before MSG_SET_ENABLED is sent: 1 if it was enabled, 0 if disabled.
  int previous = v.kind == kKindMainWindow
                     ? static_cast<int>(SendMessage(desktop_window(), MSG_DESK_ENABLE_WINDOW, window, enable))
                     : !(v.style & STYLE_DISABLED);
  SendNotifyMessage(window, MSG_SET_ENABLED, enable, 0);
  return previous;
}

int IsWindowEnabled(HWND window) {
  WindowView v = view(window);
  return v && !(v.style & STYLE_DISABLED) ? 1 : 0;
}

int IsWindowVisible(HWND window) {
  // The window and its ancestors up to its main window, in one look.
  LiveWindow live(window);
  if (!live || live->kind == kKindDesktop) return 0;
  // One hidden link is enough: a visible control in a hidden panel gives 0. So does a chain that
  // ends without reaching a main window.
  for (const WindowRecord* r = live.get(); r && is_live_locked(r) && (r->style & STYLE_VISIBLE); r = r->parent)
    if (r->kind == kKindMainWindow) return 1;
  return 0;
}

int MoveWindow(HWND window, int x, int y, int w, int h, int repaint) {
  WindowView v = view(window);
  if (!v) return 0;
  Rect proposed{x, y, x + w, y + h};
  // Starts equal to the proposal, so a window procedure that leaves it alone accepts the move,
  // while one that writes to it can adjust or veto it.
  Rect accepted = proposed;
  SendMessage(window, MSG_RESIZE_PROPOSED, reinterpret_cast<WPARAM>(&proposed), reinterpret_cast<LPARAM>(&accepted));
  // A window that keeps its present rectangle ends the call here with 0: nothing is redrawn, even
  // with repaint set.
  if (EqualRect(&accepted, &v.window_rect)) return 0;
  if (is_combobox(v)) hide_dropdown(window);
  // A hidden floating control covers nothing: it moves as a plain control,
  // without the desktop's new regions and repaints.
  const bool floating_shown = (v.ex_style & EXSTYLE_FLOATING) && (v.style & STYLE_VISIBLE);
  if (v.kind == kKindMainWindow || floating_shown) {
    if (v.kind == kKindMainWindow) ReleaseMenuAlphaSlotOnMove(window);
    SendMessage(desktop_window(), MSG_DESK_MOVE_WINDOW, window, reinterpret_cast<LPARAM>(&accepted));
    // Measured after the desktop has handled the move, against the size in the view. Growing from
    // 200x100 to 200x120 forces a repaint even if the caller passed 0; a move at the same size
    // leaves the choice to the caller.
    bool resized = accepted.right - accepted.left != v.window_rect.right - v.window_rect.left ||
                   accepted.bottom - accepted.top != v.window_rect.bottom - v.window_rect.top;
    if (resized && (v.style & STYLE_VISIBLE)) repaint = 1;
  } else {
    move_control(window, v, accepted);
  }
  if (v.may_own_dcs) InvalidatePrivateDCs(window);
  // A hidden window has no frame to draw.
  if (v.style & STYLE_VISIBLE) CallOnOwnerThread(window, MSG_DRAW_FRAME, nullptr);
  if (repaint) InvalidateRect(window, nullptr, 1);
  return 1;
}

void ScreenToClient(HWND window, int* x, int* y) { shift_by_origins(window, x, y, true, -1); }
void ClientToScreen(HWND window, int* x, int* y) { shift_by_origins(window, x, y, true, 1); }
void ScreenToWindow(HWND window, int* x, int* y) { shift_by_origins(window, x, y, false, -1); }
void WindowToScreen(HWND window, int* x, int* y) { shift_by_origins(window, x, y, false, 1); }

// The first argument is ignored; size must have room for the width and the height in pixels.
void GetScreenExtentEx(int, int size[2]) {
  size[0] = GetGDCapability(0, GDCAP_HPIXEL);
  size[1] = GetGDCapability(0, GDCAP_VPIXEL);
}

int GetClientRect(HWND window, Rect* rect) {
  if (!rect) return 0;
  // Answered ahead of view, which would report the desktop as no window.
  if (window == desktop_window()) {
    *rect = g_rcScr;
    return 1;
  }
  // The result is moved to origin 0: a stored client area of (105, 125, 305, 275) is returned as
  // (0, 0, 200, 150).
  WindowView v = view(window);
  if (!v) return 0;
  *rect = Rect{0, 0, v.client_rect.right - v.client_rect.left, v.client_rect.bottom - v.client_rect.top};
  return 1;
}

// Returned as stored: screen coordinates for a main window, the parent's client coordinates for a
// control. Unlike GetClientRect it fails for the desktop, and on failure the caller's rectangle is
// left untouched.
int GetWindowRect(HWND window, Rect* rect) {
  WindowView v = view(window);
  if (!v || !rect) return 0;
  *rect = v.window_rect;
  return 1;
}
