// The desktop's services on the stacking lists: moving main windows and
// floating controls, enabling, the window cursor, the pointer capture, the
// linking of controls into their parents and the repaint of the screen.
#include <vector>

#include "base/app_services.h"
#include "lumgui/cursor.h"
#include "lumgui/paint.h"
#include "window/control_classes.h"
#include "window/desktop.h"
#include "window/invalidation.h"
#include "window/window_snapshot.h"

namespace {

void for_each_visible_listed(WindowFields* except, const std::vector<WindowFields*>& windows, const Rect& piece) {
  for (WindowFields* w : windows) {
    Rect overlap;
    Rect r = ScreenRectOf(w);
    if (w != except && HasVisibleStyle(w) && IntersectRect(&overlap, &r, &piece)) DesktopRepaintPart(w, overlap);
  }
}

// Drops the run of pointer moves at the head of the window's queue: they
// name places the window has left.
void drop_stale_pointer_moves(HWND window) {
  Message msg;
  while (PeekPostMessage(&msg, window, MSG_POINTER_MOVED, MSG_POINTER_MOVED, 1)) {
  }
}

void close_tracked_menus() { SendMessage(desktop_window(), MSG_DESK_CLOSE_MENU, 0, 0); }

// The child-owning-the-pointer link of each ancestor names the child on the
// path to the control (null clears them).
void link_pointer_path(WindowFields* control, WindowFields* to) {
  WindowsWriteLock guard;
  WindowRecord* child = control;
  for (WindowRecord* p = control->parent; p; child = p, p = p->parent)
    static_cast<WindowFields*>(p)->reserved_child = to ? child : nullptr;
}

}  // namespace

LRESULT DesktopShowFloatingControl(WindowFields* control) {
  close_tracked_menus();
  Rect own = SnapshotOf(handle_of(control)).window_rect;
  DesktopMoveWindow(control, &own);
  if (!(control->ex_style & EXSTYLE_PREVIEW)) DesktopRaiseWindow(control, kRaiseFloating, 0);
  link_pointer_path(control, control);
  return 0;
}

LRESULT DesktopHideFloatingControl(WindowFields* control) {
  close_tracked_menus();
  DesktopHideWindow(control);
  link_pointer_path(control, nullptr);
  return 0;
}

LRESULT DesktopRepaintScreen(WPARAM left_top, LPARAM right_bottom) {
  Rect r{static_cast<int>(left_top & 0xFFFF), static_cast<int>((left_top >> 16) & 0xFFFF),
         static_cast<int>(right_bottom & 0xFFFF), static_cast<int>((right_bottom >> 16) & 0xFFFF)};
  bool whole = r.left == r.right || r.top == r.bottom;
  close_tracked_menus();
  SendMessage(desktop_window(), MSG_DESK_ERASE, 0, whole ? 0 : reinterpret_cast<LPARAM>(&r));
  for (const auto& windows : {DesktopTopmostMainWindows(), DesktopOutputMainWindows(CurrentOutput())})
    for (WindowFields* w : windows) {
      if (!HasVisibleStyle(w)) continue;
      Rect overlap;
      Rect screen = ScreenRectOf(w);
      if (whole)
        DesktopPaintWhole(w);
      else if (IntersectRect(&overlap, &screen, &r))
        DesktopRepaintPart(w, overlap);
    }
  return 0;
}

int DesktopMoveWindow(WindowFields* w, const Rect* new_rect) {
  Rect old_rect = ScreenRectOf(w);
  CallWindowProc(w, MSG_WINDOW_RECT_CHANGED, reinterpret_cast<WPARAM>(new_rect), 0);
  // A floating control's rectangle is in its parent's client coordinates.
  Rect on_screen = ScreenRectOf(w);
  Rect uncovered[4];
  int pieces = SubtractRect(uncovered, &old_rect, &on_screen);
  DesktopRecomputeAll();
  // Nothing copies the window's pixels, so it paints itself whole at its new
  // place, and the windows and the desktop under the place it left repaint.
  DesktopPaintWhole(w);
  std::vector<WindowFields*> others = DesktopVisibleWindows();
  for (int i = 0; i < pieces; ++i) {
    Rect piece;
    if (!IntersectRect(&piece, &uncovered[i], &g_rcScr)) continue;
    for_each_visible_listed(w, others, piece);
    SendMessage(desktop_window(), MSG_DESK_ERASE, 0, reinterpret_cast<LPARAM>(&piece));
  }
  drop_stale_pointer_moves(handle_of(w));
  return 0;
}

namespace {

// The main window whose control held the pointer heard every move while it
// did: once it lets go, it stays the window under the pointer, so that the
// next move elsewhere tells it (and its hover child and tip) that the
// pointer left.
HWND window_that_held(HWND capture) {
  if (!capture) return 0;
  HWND main = GetMainWindowHandle(capture);
  return main != HWND_INVALID && SnapshotOf(main).live ? main : 0;
}

}  // namespace

HWND DesktopSetCapture(HWND window) {
  HWND previous = PointerCapture.load();
  desktop_state.under_pointer = window ? 0 : window_that_held(previous);
  desktop_state.held_buttons = 0;
  HWND main = window == desktop_window() ? 0 : GetMainWindowHandle(window);
  desktop_state.pointer_owner = main == HWND_INVALID ? 0 : main;
  PointerCapture.store(window);
  return previous;
}

int DesktopEnableWindow(WindowFields* w, int enable) {
  bool was_enabled = !(w->style & STYLE_DISABLED);
  if (was_enabled && !enable) {
    w->style |= STYLE_DISABLED;
    HWND self = handle_of(w);
    HWND capture = PointerCapture.load();
    if (capture && GetMainWindowHandle(capture) == self) PointerCapture.store(0);
    if (DesktopActiveWindow())
      DesktopActivateWindow(0);
    else
      CallOnOwnerThread(handle_of(w), MSG_DRAW_FRAME, nullptr);
  } else if (!was_enabled && enable) {
    w->style &= ~STYLE_DISABLED;
    CallOnOwnerThread(handle_of(w), MSG_DRAW_FRAME, nullptr);
  }
  return was_enabled;
}

HCURSOR DesktopSetWindowCursor(WindowFields* w, HCURSOR cursor) {
  HCURSOR old = w->cursor;
  w->cursor = cursor;
  SetCursorEx(reinterpret_cast<Cursor*>(cursor), 0);
  return old;
}

int LinkControl(WindowFields* parent, ControlWindow* control) {
  WindowsWriteLock guard;
  // A parent that is gone or on its way out has taken its last look at its
  // children: a control linked now would outlive it.
  if (!is_live_locked(parent) || parent->closing) return -1;
  WindowRecord** link = &parent->first_child;
  WindowRecord* previous = nullptr;
  while (*link) {
    previous = *link;
    link = &(*link)->next_sibling;
  }
  *link = control;
  control->next_sibling = nullptr;
  control->previous_sibling = previous;
  return 0;
}

int UnlinkControl(WindowFields* parent, ControlWindow* control) {
  {
    WindowsWriteLock guard;
    // A parent that is already gone took its child list with it.
    WindowRecord** link = is_registered_locked(parent) ? &parent->first_child : nullptr;
    while (link && *link && *link != control) link = &(*link)->next_sibling;
    if (link && !*link) return -1;
    if (link) *link = control->next_sibling;
    if (link && control->next_sibling)
      static_cast<ControlWindow*>(control->next_sibling)->previous_sibling = control->previous_sibling;
    control->next_sibling = nullptr;
    control->previous_sibling = nullptr;
  }
  HWND captured = handle_of(control);
  PointerCapture.compare_exchange_strong(captured, 0);
  return 0;
}

int DesktopLinkControl(WindowFields* parent, ControlWindow* control) {
  if (LinkControl(parent, control) != 0) return -1;
  if (control->ex_style & EXSTYLE_FLOATING) DesktopLinkFloating(control);
  return 0;
}

int DesktopUnlinkControl(WindowFields* parent, ControlWindow* control) {
  if (UnlinkControl(parent, control) != 0) return -1;
  if (control->ex_style & EXSTYLE_FLOATING) DesktopUnlinkFloating(control);
  return 0;
}
