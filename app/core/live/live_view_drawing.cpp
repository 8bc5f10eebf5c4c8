/*
 * Turns the mouse on the live view into zoom frames, PTZ boxes and smart-search areas, and paints
 * them over the picture. The button, move, idle and paint handlers each ask drawing_mode what the
 * current output is doing and pass the event to the matching zoom, PTZ or area functions. A press
 * records the start, moves stretch or shift a shared rectangle, and the release finishes it. Many
 * moves skip the repaint to save drawing; preview_repaint_pending notes that, and the next idle
 * tick attends to it. A move that arrives with the pointer no longer held is treated as the missed
 * release.
 */
#include "core/live/live_view_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/device/device.h"
#include "core/device/live_windows.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/smart_condition.h"
#include "core/live/live_view.h"
#include "core/live/live_view_handlers.h"
#include "core/live/live_view_menus.h"
#include "core/live/ptz_control.h"
#include "core/pages/app_messages.h"
#include "core/pages/live_drawing_state.h"
#include "core/pages/live_view_state.h"
#include "core/pages/menu_layout.h"
#include "core/pages/window_basics.h"

// Set by moves during a drag and cleared by on_preview_no_input_tick.
int32_t preview_repaint_pending = 0;
// In states 0 and 3 a drag steers the camera, in state 1 it draws a box, and in state 2 a press
// only records its point. The right button and the status picture bring states 1 and 2 back to 0.
int32_t ptz_drawing_state = 0;
// Left and top hold the press point. Right and bottom are -1 until the drag has an end point.
Rect ptz_box{-1, -1, -1, -1};
int32_t ptz_drag_flag = 0;
int32_t ptz_drag_direction_value = 0;

namespace {

constexpr uint32_t kEventZoomDrawMode = 0x10;
// Pixels the pointer must travel on one axis before a drag steers.
constexpr int kPtzDragStep = 15;
constexpr int kPtzRepaintMargin = 8;

// Where the pointer was at the last step of moving the zoom frame; the next step is measured from
// here.
Point zoom_anchor{};
// The newest pointer position of a box drag, including those for which no repaint was made.
Point ptz_last{};

int W() { return screen_width(); }
int H() { return screen_height(); }
bool even(int v) { return v % 2 == 0; }

// Dragging up or to the left gives a rectangle whose right is below its left; size checks and
// drawing need the sides in order.
Rect normalised(Rect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

Rect union_of(const Rect& a, const Rect& b) {
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// All four sides at 0 stand for no area, the value that clearing a rectangle gives.
bool is_empty(const Rect& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

void repaint_all(HWND live_view) { PrevInvalidateRect(live_view, nullptr, 1); }

// Takes off the 8 and 2 pixels by which the overview's rectangle is larger than its quarter. With
// 1432, 808 as its corner, points count from 1440, 810; the right and bottom edges are outside.
bool inside_overview(const Rect& o, int x, int y) {
  return o.left + 8 <= x && x < o.right && o.top + 2 <= y && y < o.bottom;
}

// The device decides how the zoom works: with this flag the user draws a new frame, without it a
// frame of fixed size is moved about.
bool zoom_draw_mode() { return (device_caps.event_flags & kEventZoomDrawMode) != 0; }

void set_default_cursor(int index) {
  if (Cursor* cursor = GetSystemCursor(index)) SetDefaultCursor(cursor);
}

// ---- Digital zoom ---------------------------------------------------------------

void zoom_press(HWND live_view, Point p) {
  const int output = current_output;
  // A press outside the overview leaves zoom_dragging at 0, so the moves and the release that
  // follow are ignored too.
  if (!inside_overview(zoom_overview(output), p.x, p.y)) return;
  zoom_dragging = 1;
  zoom_anchor = p;
  if (zoom_draw_mode()) {
    zoom_rect = Rect{p.x, p.y, p.x, p.y};
    repaint_overview(live_view, output);
  }
}

// Gives a drawn rectangle the minimum size and the screen's aspect ratio.
void fit_drawn_rect() {
  const int w_min = W() / 16, h_min = H() / 16;
  Rect& r = zoom_rect;
  r = normalised(r);
  // The longer side decides and the other is worked out from it. On 1920x1080 a 200x50 drawing
  // keeps its width and becomes 200 * 1080 / 1920 = 112 high; a 30x20 one is first widened to the
  // minimum of 120 and becomes 67 high.
  if (r.right - r.left > r.bottom - r.top) {
    if (r.right - r.left < w_min) r.right = r.left + w_min;
    // A frame past the edge is shifted back, not cut. With left 1850 and width 120 the right would
    // be 1970, so the frame moves to 1800 to 1920.
    if (r.right > W()) {
      r.left -= r.right - W();
      r.right = W();
    }
    r.bottom = r.top + (r.right - r.left) * H() / W();
    if (r.bottom > H()) {
      r.top -= r.bottom - H();
      r.bottom = H();
    }
  } else {
    if (r.bottom - r.top < h_min) r.bottom = r.top + h_min;
    if (r.bottom > H()) {
      r.top -= r.bottom - H();
      r.bottom = H();
    }
    r.right = r.left + (r.bottom - r.top) * W() / H();
    if (r.right > W()) {
      r.left -= r.right - W();
      r.right = W();
    }
  }
}

void zoom_release(HWND live_view) {
  zoom_dragging = 0;
  if (zoom_draw_mode()) fit_drawn_rect();
  Rect& r = zoom_rect;
  if (r.left < 3 * W() / 4)
    r.left = 3 * W() / 4;
  else if (r.right > W())
    r.left += W() - r.right;
  if (r.top < 3 * H() / 4)
    r.top = 3 * H() / 4;
  else if (r.bottom > H())
    r.top += H() - r.bottom;
  repaint_overview(live_view, current_output);
  r = normalised(r);
}

void zoom_move(HWND live_view, Point p) {
  if (!PointerDragFlag.load()) {
    zoom_release(live_view);
    return;
  }
  preview_repaint_pending = 1;
  // Outside the overview the frame stays at its last place, and the drag goes on when the pointer
  // returns.
  if (!inside_overview(zoom_overview(current_output), p.x, p.y)) return;
  if (zoom_draw_mode()) {
    zoom_rect.right = p.x;
    zoom_rect.bottom = p.y;
    // Repaints only where both coordinates are even, which drops most positions of a fast drag.
    if (even(p.x) && even(p.y)) repaint_overview(live_view, current_output);
    return;
  }
  // Shifts the frame by the pointer's step since zoom_anchor and keeps it inside the lower right
  // quarter at full size: on a screen 1920 wide, a frame 120 wide stops at left 1800. This way of
  // moving does not repaint by itself; the idle tick does it.
  const int w = zoom_rect.right - zoom_rect.left, h = zoom_rect.bottom - zoom_rect.top;
  int left = zoom_rect.left + p.x - zoom_anchor.x, top = zoom_rect.top + p.y - zoom_anchor.y;
  if (left < 3 * W() / 4)
    left = 3 * W() / 4;
  else if (left + w > W())
    left = W() - w;
  if (top < 3 * H() / 4)
    top = 3 * H() / 4;
  else if (top + h > H())
    top = H() - h;
  zoom_rect = Rect{left, top, left + w, top + h};
  zoom_anchor = p;
}

// ---- PTZ drawing -----------------------------------------------------------------

void ptz_press(Point p) {
  // States 0 and 3 forget the earlier drag before the new start point is stored, so the reset must
  // come before the assignments below. A state outside 0 to 3 only sets the flag and keeps the
  // box.
  switch (ptz_drawing_state) {
    case 0:
    case 3: reset_zoom_drag(); break;
    case 1:
      if (Cursor* cursor = GetSystemCursor(0)) SetCursor(cursor);
      break;
    case 2: break;
    default: ptz_drag_flag = 1; return;
  }
  ptz_box.left = p.x;
  ptz_box.top = p.y;
  ptz_drag_flag = 1;
}

void ptz_release(HWND live_view) {
  if (ptz_drawing_state == 1 && ptz_drag_flag) {
    // The box lives only as long as the drag; with -1 in it the overlay draws nothing at the
    // repaint.
    ptz_box = Rect{-1, -1, -1, -1};
    repaint_all(live_view);
    if (Cursor* cursor = GetSystemCursor(19)) SetCursor(cursor);
  } else if (ptz_drawing_state == 0 || ptz_drawing_state == 3) {
    ptz_drag_direction_value = 0;
  }
  ptz_drag_flag = 0;
}

void ptz_move(HWND live_view, Point p) {
  if (ptz_drawing_state == 0 || ptz_drawing_state == 3) {
    // Measured from the press point, not from the last position. After a press at 500, 300 a move
    // to 510, 300 does nothing, while 515, 300 starts steering.
    if (ptz_drag_flag && (std::abs(p.x - ptz_box.left) >= kPtzDragStep || std::abs(p.y - ptz_box.top) >= kPtzDragStep))
      ptz_drag_direction(ptz_box.left, ptz_box.top, p.x, p.y);
    return;
  }
  if (ptz_drawing_state != 1 || !ptz_drag_flag) return;
  if (!PointerDragFlag.load()) {
    if (Cursor* cursor = GetSystemCursor(0)) SetCursor(cursor);
    ptz_release(live_view);
    return;
  }
  // Stored before the even test below, so the idle tick can set the true end point when the drag
  // rests on an odd pixel.
  ptz_last = p;
  preview_repaint_pending = 1;
  if (!even(p.x) || !even(p.y)) return;
  // Before the first step right and bottom are still -1, and ordering such a box would stretch it
  // to the screen's corner. The old box joins the repaint area only when it had a real end.
  const bool had_end = ptz_box.right != -1 && ptz_box.bottom != -1;
  const Rect before = normalised(ptz_box);
  ptz_box.right = p.x;
  ptz_box.bottom = p.y;
  Rect area = normalised(ptz_box);
  if (had_end) area = union_of(area, before);
  area = Rect{area.left - kPtzRepaintMargin, area.top - kPtzRepaintMargin, area.right + kPtzRepaintMargin,
              area.bottom + kPtzRepaintMargin};
  PrevInvalidateRect(live_view, &area, 1);
}

// ---- Smart-search area -----------------------------------------------------------

bool grid_kind() { return smart_condition.kind == SMART_KIND_GRID; }

// Record 0 is a line with two points, record 1 an area with four.
int rule_limit(int record) { return record == 0 ? 2 : 4; }

void area_press(Point p) {
  PreviewAreaState& a = preview_area;
  // The cell under the press decides for the whole drag: starting on a marked cell clears cells,
  // starting on an unmarked one marks them.
  a.erase_mode = preview_grid_hit(p.x, p.y);
  a.drag_start = p;
  a.drag_rect = Rect{p.x, p.y, p.x, p.y};
  a.dirty = Rect{};
  a.dragging = 1;
}

void area_release(HWND live_view) {
  PreviewAreaState& a = preview_area;
  a.dragging = 0;
  PendingArea& pending = a.pending[0];
  if (!pending.used) {
    const Rect r = normalised(a.drag_rect);
    // A drag too short in either direction counts as a click and changes no cells.
    if (r.right - r.left < REGION_DRAG_MINIMUM || r.bottom - r.top < REGION_DRAG_MINIMUM) {
      pending = PendingArea{};
      return;
    }
    pending.used = 1;
    pending.x0 = r.left;
    pending.y0 = r.top;
    pending.x1 = r.right;
    pending.y1 = r.bottom;
  }
  if (a.erase_mode)
    preview_grid_clear_drag();
  else
    preview_grid_set_drag();
  repaint_all(live_view);
}

void area_move(HWND live_view, Point p) {
  PreviewAreaState& a = preview_area;
  if (!PointerDragFlag.load()) {
    area_release(live_view);
    return;
  }
  preview_repaint_pending = 1;
  // The dirty area gathers what has changed since the last repaint. At odd positions it is carried
  // over, so the next repaint also covers the frames skipped in between.
  const Rect previous = is_empty(a.dirty) ? normalised(a.drag_rect) : a.dirty;
  a.drag_rect = Rect{std::max(a.drag_start.x, 0), std::max(a.drag_start.y, 0), std::min(p.x, W()), std::min(p.y, H())};
  Rect d = union_of(previous, normalised(a.drag_rect));
  d = union_of(d, Rect{p.x, p.y, p.x, p.y});
  a.dirty = Rect{d.left - 8, d.top - 2, d.right + 8, d.bottom + 2};
  if (even(p.x) && even(p.y)) {
    PrevInvalidateRect(live_view, &a.dirty, 1);
    a.dirty = Rect{};
  }
}

void rule_point(HWND live_view, Point p) {
  // The answer serves as the index: 0 for the line rule, 1 for the intrusion area. Once the record
  // is full, further clicks add no point.
  const int record = is_intrusion_rule(smart_condition.body.rule.rule_type);
  RuleRecord& rule = preview_area.rules[record];
  if (rule.point_count < static_cast<uint32_t>(rule_limit(record))) {
    rule.points[rule.point_count] = {static_cast<uint16_t>(p.x), static_cast<uint16_t>(p.y)};
    ++rule.point_count;
  }
  repaint_all(live_view);
}

// Marks (set) or clears the cells under the pending rectangle.
void apply_pending(bool set) {
  PreviewAreaState& a = preview_area;
  PendingArea& pending = a.pending[0];
  if (!pending.used) return;
  const int cw = W() / a.columns, ch = H() / a.rows;
  if (cw <= 0 || ch <= 0) return;
  // The end is rounded up so that a cell touched only in part counts too. With cells 80 wide, a
  // rectangle from 100 to 250 starts in column 100 / 80 = 1 and ends before (250 + 79) / 80 = 4,
  // which marks columns 1 to 3. The limit keeps the leftover pixels at the screen's edge from
  // giving a column that does not exist.
  const int c_end = std::min((pending.x1 + cw - 1) / cw, static_cast<int>(a.columns));
  const int r_end = std::min((pending.y1 + ch - 1) / ch, static_cast<int>(a.rows));
  for (int row = pending.y0 / ch; row < r_end; ++row) {
    uint32_t bits = grid_row_bits(row);
    for (int column = pending.x0 / cw; column < c_end; ++column) {
      if (set)
        bits |= 1u << column;
      else
        bits &= ~(1u << column);
    }
    set_grid_row_bits(row, bits);
  }
  // Frees the slot, without which area_release would not take the next drag's rectangle.
  pending = PendingArea{};
}

// A fraction of the screen as a pixel, truncated; what no pixel can be
// (not a number, beyond 16 bits) ends at the nearest edge of the range.
uint16_t scaled_coordinate(float fraction, int size) {
  const double v = static_cast<double>(fraction) * size;
  // Written as a negated test so that a value that is not a number gives 0 as well. A fraction of
  // 0.5 on 1920 pixels gives 960.
  if (!(v > 0)) return 0;
  return static_cast<uint16_t>(v >= 65535.0 ? 65535 : static_cast<int>(v));
}

// ---- Painting ----------------------------------------------------------------------

uint32_t rule_pixel() { return screen_pixel(217, 13, 176); }

void paint_grid(HDC dc) {
  const PreviewAreaState& a = preview_area;
  const int cw = W() / a.columns, ch = H() / a.rows;
  SetPenColor(dc, SysPixelIndex[SYSCOLOR_RED]);
  for (int i = 0; i < a.rows; ++i) {
    const uint32_t bits = grid_row_bits(i);
    for (int j = 0; j < a.columns; ++j)
      if (bits & (1u << j)) Rectangle(dc, j * cw, i * ch, (j + 1) * cw, (i + 1) * ch);
  }
  // The rubber rectangle is drawn on top of the cells during the drag, under the same minimum that
  // area_release applies, so a drag that would not count is not shown.
  if (!a.dragging) return;
  const Rect r = normalised(a.drag_rect);
  if (r.right - r.left < REGION_DRAG_MINIMUM || r.bottom - r.top < REGION_DRAG_MINIMUM) return;
  SetBrushColor(dc, rule_pixel());
  FillBox(dc, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void paint_rule(HDC dc) {
  const int record = is_intrusion_rule(smart_condition.body.rule.rule_type);
  const RuleRecord& rule = preview_area.rules[record];
  // Limited to the size of the point array that is filled below.
  const int count = static_cast<int>(std::min<uint32_t>(rule.point_count, RULE_POINTS));
  SetPenColor(dc, rule_pixel());
  SetBrushColor(dc, rule_pixel());
  if (count == 1) {
    FillCircle(dc, rule.points[0].x, rule.points[0].y, 3);
    return;
  }
  if (count < 2) return;
  if (record == 0) {
    DrawDoubleLine(dc, rule.points[0].x, rule.points[0].y, rule.points[1].x, rule.points[1].y);
    return;
  }
  // One place more than the rule's points, for the repeated first point that closes the outline.
  Point points[RULE_POINTS + 1];
  for (int i = 0; i < count; ++i) points[i] = Point{rule.points[i].x, rule.points[i].y};
  int n = count;
  // Only a full set of four is closed; two or three points show as an open line while the area is
  // still being set.
  if (count == 4) points[n++] = points[0];
  PolyLineTo(dc, points, n);
}

// Playback's zoom on a window keeps the view mode; its frame is drawn and
// moved as the live view's own zoom frame.
int drawing_mode(int output) {
  const int mode = get_output_view_mode(output);
  if (mode == VIEW_MODE_PLAYBACK && get_digital_zoom(output) == DIGITAL_ZOOM_ON_WINDOW) return VIEW_MODE_DIGITAL_ZOOM;
  return mode;
}

void outline_red(HDC dc, Rect r) {
  SetPenColor(dc, SysPixelIndex[SYSCOLOR_RED]);
  Rectangle2(dc, r.left, r.top, r.right, r.bottom);
}

}  // namespace

// Without a camera in the selected window it returns -1 before changing anything. Otherwise the
// overview goes to its default place, the output enters zoom mode and its idle lock is turned off.
int start_digital_zoom(HWND live_view) {
  const int output = current_output;
  const int selected = get_preview_tile_value(output);
  if (selected == TILE_NO_CAMERA) return -1;
  set_zoom_overview_rect(output, 3 * W() / 4 - 8, 3 * H() / 4 - 2, W(), H());
  set_output_view_mode(output, VIEW_MODE_DIGITAL_ZOOM);
  output_copy(output_idle_lock_enabled, output) = 0;
  zoom_playback_window = selected;
  start_zoom_rect();
  repaint_overview(live_view, output);
  return 0;
}

void reset_zoom_drag() {
  ptz_box = Rect{-1, -1, -1, -1};
  ptz_last = Point{};
  ptz_drag_direction_value = 0;
  ptz_drag_flag = 0;
}

// Turns a pixel into a cell and tells whether it is marked. Columns and rows must not be 0, as
// they are divided by before any check. Cell sizes are truncated, so a strip at the right or
// bottom may belong to no cell and gives 0: 22 columns on 1920 pixels would be 87 wide, leaving
// pixels 1914 to 1919 over.
int preview_grid_hit(int x, int y) {
  const PreviewAreaState& a = preview_area;
  const int cw = W() / a.columns, ch = H() / a.rows;
  if (cw <= 0 || ch <= 0 || x < 0 || y < 0) return 0;
  const int column = x / cw, row = y / ch;
  if (column >= a.columns || row >= a.rows) return 0;
  return (grid_row_bits(row) >> column) & 1u ? 1 : 0;
}

void preview_grid_set_drag() { apply_pending(true); }
void preview_grid_clear_drag() { apply_pending(false); }

// True means the drawing took the press and the caller should not act on it. Rule points are set
// on the release, so a press in that mode is used up without effect.
bool on_drawing_lbutton_down(HWND live_view, LPARAM position) {
  const Point p = point_of(position);
  switch (drawing_mode(current_output)) {
    case VIEW_MODE_DIGITAL_ZOOM: zoom_press(live_view, p); return true;
    case VIEW_MODE_PTZ: ptz_press(p); return true;
    case VIEW_MODE_SMART_AREA:
      if (grid_kind()) area_press(p);
      return true;
    default: return false;
  }
}

bool on_drawing_lbutton_up(HWND live_view, LPARAM position) {
  const Point p = point_of(position);
  switch (drawing_mode(current_output)) {
    case VIEW_MODE_DIGITAL_ZOOM:
      // A release counts only after a press that started a drag here.
      if (zoom_dragging) zoom_release(live_view);
      return true;
    case VIEW_MODE_PTZ: ptz_release(live_view); return true;
    case VIEW_MODE_SMART_AREA:
      if (grid_kind()) {
        if (preview_area.dragging) area_release(live_view);
      } else if (smart_condition.kind == SMART_KIND_RULE) {
        rule_point(live_view, p);
      }
      return true;
    default: return false;
  }
}

void on_preview_mouse_move(HWND live_view, LPARAM position) {
  const Point p = point_of(position);
  switch (drawing_mode(current_output)) {
    case VIEW_MODE_DIGITAL_ZOOM:
      if (zoom_dragging) zoom_move(live_view, p);
      return;
    case VIEW_MODE_PTZ: ptz_move(live_view, p); return;
    case VIEW_MODE_SMART_AREA:
      if (grid_kind() && preview_area.dragging) area_move(live_view, p);
      return;
    default: return;
  }
}

// While steering, the right button only brings a hidden PTZ control back. While drawing, it also
// gives up the box and restores the cursor.
void on_drawing_rbutton_up(HWND live_view) {
  if (ptz_drawing_state == 0 || ptz_drawing_state == 3) {
    HWND ptz = get_ptz_window(current_output);
    if (ptz != HWND_INVALID && IsWindow(ptz) && !IsWindowVisible(ptz)) SendMessage(ptz, MSG_APP_PTZ_SHOW, 0, 0);
    return;
  }
  if (ptz_drawing_state != 1 && ptz_drawing_state != 2) return;
  repaint_all(live_view);
  ClosePrevScrShow();
  ptz_drawing_state = 0;
  HWND ptz = get_ptz_window(current_output);
  if (ptz != HWND_INVALID && IsWindow(ptz)) SendMessage(ptz, MSG_APP_PTZ_SHOW, 0, 0);
  set_default_cursor(0);
}

// Escape closes a PTZ control that is showing; when the control is hidden, it acts like the right
// button and brings it back. False means there is no control, so the key is free for other uses.
bool ptz_escape_on_live_view(HWND live_view) {
  const HWND ptz = get_ptz_window(current_output);
  if (ptz == HWND_INVALID || !IsWindow(ptz)) return false;
  if (IsWindowVisible(ptz))
    SendMessage(ptz, MSG_CLOSE_REQUEST, 0, 0);
  else
    on_drawing_rbutton_up(live_view);
  return true;
}

void on_preview_no_input_tick(HWND live_view, WPARAM ticks) {
  // Acts only on ticks 0 and 1 of a pause, and only when a move left something to do.
  if (ticks >= 2 || !preview_repaint_pending) return;
  const int output = current_output;
  switch (drawing_mode(output)) {
    case VIEW_MODE_DIGITAL_ZOOM:
      if (zoom_dragging) repaint_overview(live_view, output);
      break;
    case VIEW_MODE_PTZ:
      if (ptz_drawing_state == 1 && ptz_drag_flag) {
        ptz_box.right = ptz_last.x;
        ptz_box.bottom = ptz_last.y;
        // A box that has shrunk to a line is not drawn by the overlay, so a full repaint removes
        // the outline left from before.
        if (ptz_box.right == ptz_box.left || ptz_box.bottom == ptz_box.top) repaint_all(live_view);
      }
      break;
    case VIEW_MODE_SMART_AREA:
      if (preview_area.dragging) PrevInvalidateRect(live_view, &preview_area.dirty, 1);
      break;
    default: break;
  }
  preview_repaint_pending = 0;
}

void paint_drawing_overlay(HWND live_view, HDC dc) {
  const int output = current_output;
  switch (drawing_mode(output)) {
    case VIEW_MODE_PTZ:
      if (ptz_drawing_state != 0 && ptz_drawing_state != 3 && ptz_box.right != ptz_box.left &&
          ptz_box.bottom != ptz_box.top && ptz_box.right != -1)
        outline_red(dc, normalised(ptz_box));
      return;
    case VIEW_MODE_DIGITAL_ZOOM:
      if (zoom_rect.right != zoom_rect.left && zoom_rect.bottom != zoom_rect.top) {
        const Rect r = normalised(zoom_rect);
        // Clears the lowest bit of each side so that the frame lies on even pixels: 1433 becomes
        // 1432.
        outline_red(dc, Rect{r.left & ~1, r.top & ~1, r.right & ~1, r.bottom & ~1});
      }
      return;
    case VIEW_MODE_SMART_AREA:
      if (grid_kind())
        paint_grid(dc);
      else
        paint_rule(dc);
      return;
    case VIEW_MODE_PLAYBACK:
      if (get_playback_mode(output) != PLAY_MODE_INSTANT) draw_playback_selection_frame(output, dc, live_view);
      return;
    default: return;
  }
}

int load_area_config(HWND live_view) {
  // When nothing is saved, the condition already in memory is used.
  if (const smart_search_condition* saved = saved_smart_search_condition()) smart_condition = *saved;
  PreviewAreaState& a = preview_area;
  if (smart_condition.kind == SMART_KIND_GRID) {
    // The grid's size is set together with its cells, since the hit test and the painting divide
    // the screen by it.
    a.columns = REGION_GRID_COLUMNS;
    a.rows = grid_rows_for_standard();
    for (PendingArea& p : a.pending) p = PendingArea{};
    a.dragging = 0;
    a.dirty = Rect{};
    a.pending_count = 1;
    std::memcpy(a.grid, smart_condition.body.grid, REGION_GRID_BYTES);
  } else if (smart_condition.kind == SMART_KIND_RULE) {
    const smart_rule_body& body = smart_condition.body.rule;
    const int record = is_intrusion_rule(body.rule_type);
    RuleRecord& rule = a.rules[record];
    // A configured rule keeps no more points than its kind can draw.
    rule.point_count = std::min<uint32_t>(body.point_count, static_cast<uint32_t>(rule_limit(record)));
    for (int i = 0; i < RULE_POINTS; ++i) {
      // Saved points are fractions of the screen and become pixels here, so the same rule fits any
      // resolution. All the places are converted, but only point_count of them are drawn.
      rule.points[i].x = scaled_coordinate(body.points[i].x, W());
      rule.points[i].y = scaled_coordinate(body.points[i].y, H());
    }
  }
  repaint_all(live_view);
  return 0;
}
