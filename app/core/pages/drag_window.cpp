/*
 * Drags a floating window over the live picture in jumps, with the state kept in a DragRecord that
 * the caller owns. drag_by_caption turns messages into steps: a press runs drag_begin, a pointer
 * move normally just computes drag_rect, and a rest or a release moves the window through
 * move_and_repaint. PointerDragFlag lives outside the record, so a pointer move that finds it down
 * while the record still says dragging finishes the drag itself. After a jump start takes the
 * pointer position, because the next offset is added to the window's current place.
 */
#include "core/pages/drag_window.h"

#include <cstdlib>

#include "core/device/outputs.h"
#include "core/pages/live_view_state.h"
#include "core/pages/window_basics.h"

namespace {

// Shifts the rectangle without resizing it: on a screen 1920 wide, left 1800 and right 2100 become
// 1620 and 1920. The top and left tests come last, so a window larger than the screen ends with
// its top left corner visible and overhangs at the bottom right.
void clamp_to_screen(Rect& r) {
  const int w = screen_width(), h = screen_height();
  if (r.bottom > h) {
    r.top += h - r.bottom;
    r.bottom = h;
  }
  if (r.right > w) {
    r.left += w - r.right;
    r.right = w;
  }
  if (r.top < 0) {
    r.bottom -= r.top;
    r.top = 0;
  }
  if (r.left < 0) {
    r.right -= r.left;
    r.left = 0;
  }
}

void set_cursor(int index) {
  if (Cursor* cursor = GetSystemCursor(index)) SetCursorEx(cursor, 0);
}

// Passing the desktop itself sends 0, the same message drag_cancel uses to let the capture go. A
// window that is no longer live is ignored.
void capture(HWND window) {
  if (!is_live(window) && window != __gui_hwnd_desktop) return;
  SendMessage(__gui_hwnd_desktop, MSG_DESK_SET_CAPTURE, window == __gui_hwnd_desktop ? 0 : window, 0);
}

// Moves the window and repaints what it uncovered of the live picture.
void move_and_repaint(HWND window, int x, int y, int w, int h, int output) {
  // The old rectangle must be read before MoveWindow, since it is the area of the live picture to
  // repaint.
  Rect before{};
  GetWindowRect(window, &before);
  MoveWindow(window, x, y, w, h, 1);
  const HWND live_view = GetPreviewWindow(current_output);
  InvalidateRect(live_view, &before, 1);
  const HWND toolbar =
      output == main_output ? output_window_slots.quick_toolbar.main_copy : output_window_slots.quick_toolbar.aux_copy;
  Rect tile{};
  get_toolbar_and_tile_rect(nullptr, &tile, is_live(toolbar) ? get_quick_toolbar_tile(output) : 0);
  // The toolbar tile is repainted when the old rectangle covered it completely; a partial overlap
  // does not count.
  if (tile.left >= before.left && tile.top >= before.top && tile.right <= before.right && tile.bottom <= before.bottom)
    PrevInvalidateRect(live_view, &tile, 0);
}

}  // namespace

void drag_window_rect(Rect* out, LPARAM position, Point start, HWND window) {
  if (!out) return;
  // For a window that is not live, out is also an input, so the caller must have filled it.
  if (is_live(window)) GetWindowRect(window, out);
  const Point p = point_of(position);
  // The offset is added to the window's present place, so start must be the pointer position that
  // belongs to that place. With left 100, start 500 and position 540 the result is 140; if start
  // stayed at 500 after the jump, the next call would add the 40 again.
  const int dx = p.x - start.x, dy = p.y - start.y;
  *out = Rect{out->left + dx, out->top + dy, out->right + dx, out->bottom + dy};
  clamp_to_screen(*out);
}

void drag_window_move(HWND window, LPARAM position, Rect* drag_rect, int output, const Rect& start_rect, Point* start) {
  Rect r{};
  drag_window_rect(&r, position, *start, window);
  *drag_rect = Rect{};
  // The distance is measured after clamping and from the rectangle at the press, not from the last
  // rest. One axis is enough: 32 pixels leaves the window, 33 moves it.
  if (std::abs(r.left - start_rect.left) <= DRAG_THRESHOLD && std::abs(r.top - start_rect.top) <= DRAG_THRESHOLD)
    return;
  move_and_repaint(window, r.left, r.top, r.right - r.left, r.bottom - r.top, output);
  *start = point_of(position);
}

void drag_window_drop(HWND window, LPARAM position, const Rect& start_rect, int output, Rect* drag_rect, Point* start) {
  const Point p = point_of(position);
  if (std::abs(p.x - start->x) > DRAG_THRESHOLD || std::abs(p.y - start->y) > DRAG_THRESHOLD) {
    // The place comes from drag_rect, which drag_pointer_moved has just computed, and the size
    // from the rectangle at the press.
    move_and_repaint(window, drag_rect->left, drag_rect->top, start_rect.right - start_rect.left,
                     start_rect.bottom - start_rect.top, output);
    *start = p;
  }
  *drag_rect = Rect{};
}

void drag_window_end(HWND window, const Rect& drag_rect, int output, Point* point_out) {
  Point pointer{};
  GetCursorPos(&pointer);  // read under the cursor lock
  move_and_repaint(window, drag_rect.left, drag_rect.top, drag_rect.right - drag_rect.left,
                   drag_rect.bottom - drag_rect.top, output);
  if (point_out) *point_out = pointer;
}

void drag_begin(DragRecord& drag, HWND window, Point screen_point) {
  capture(window);
  PointerDragFlag = 1;
  drag.dragging = 1;
  set_cursor(4);
  drag.start = screen_point;
  // A window that is not live leaves the previous start_rect in the record.
  if (is_live(window)) GetWindowRect(window, &drag.start_rect);
  // A move heard before the press (the flag may already be up) must not
  // leave a rectangle for the first rest to jump to.
  drag.drag_rect = drag.start_rect;
  drag.moved = 0;
}

void drag_pointer_moved(DragRecord& drag, HWND window, LPARAM position, int output) {
  // With both the flag and the record down there is no drag to follow, and drag_rect stays as it
  // was.
  if (!PointerDragFlag.load() && !drag.dragging) {
    drag.moved = 0;
    return;
  }
  drag_window_rect(&drag.drag_rect, position, drag.start, window);
  // The flag went down elsewhere while the record was still dragging, so this move serves as the
  // release.
  if (!PointerDragFlag.load()) {
    drag_window_drop(window, position, drag.start_rect, output, &drag.drag_rect, &drag.start);
    drag.dragging = 0;
    drag.moved = 0;
    return;
  }
  const Point p = point_of(position);
  // The window stays put here; moved tells drag_rest that there is a new rectangle to jump to.
  drag.moved = p.x != drag.start.x || p.y != drag.start.y ? 1 : 0;
}

void drag_rest(DragRecord& drag, HWND window, int output) {
  if (!drag.dragging || !PointerDragFlag.load() || !drag.moved) return;
  drag_window_end(window, drag.drag_rect, output, &drag.start);
  // Clearing moved keeps further ticks from repeating the same jump until the pointer moves again.
  drag.moved = 0;
}

void drag_release(DragRecord& drag, HWND window, LPARAM position, int output) {
  if (drag.dragging) drag_window_move(window, position, &drag.drag_rect, output, drag.start_rect, &drag.start);
  // Runs even when no drag was on, so a release always leaves the capture, the flags and the
  // cursor reset.
  drag_cancel(drag);
}

void drag_cancel(DragRecord& drag) {
  SendMessage(__gui_hwnd_desktop, MSG_DESK_SET_CAPTURE, 0, 0);
  PointerDragFlag = 0;
  drag.dragging = 0;
  drag.moved = 0;
  set_cursor(0);
}

void drag_by_caption(DragRecord& drag, HWND window, int message, WPARAM wParam, LPARAM lParam, int output) {
  switch (message) {
    case MSG_FRAME_LEFT_PRESSED:
      if (wParam == HIT_CAPTION) drag_begin(drag, window, Point{POINT_PARAM_X(lParam), POINT_PARAM_Y(lParam)});
      return;
    case MSG_POINTER_MOVED: drag_pointer_moved(drag, window, lParam, output); return;
    case MSG_LEFT_BUTTON_RELEASED:
    case MSG_FRAME_LEFT_RELEASED: drag_release(drag, window, lParam, output); return;
    case MSG_NO_INPUT_TICK:
      if (wParam < 2) drag_rest(drag, window, output);
      return;
    default: return;
  }
}
