/*
 * Lets the user draw, move, resize, add and clear up to four rectangular zones over the live
 * picture, and passes the same mouse and paint events to the grid editor when the area is a cell
 * grid. Zones exist twice: in reference units in the working area and in screen pixels in e.zones.
 * zone_editor_layout goes from the first to the second, and zone_editor_store goes back. A drag
 * runs from button down through pointer moves to button up and keeps its state in the editor, so
 * these calls depend on each other's order. Drags change just the pixel side, so they reach the
 * working area through a later store.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "camera/area_editor.h"
#include "camera/camera_page_frame.h"
#include "core/device/area_geometry.h"
#include "core/device/outputs.h"
#include "core/pages/layout_text.h"

namespace {

// Smallest zone side in pixels as if the picture filled the screen; space_of shrinks it to the
// size of the live box.
constexpr int kMinimumDesignPixels = 32;
constexpr int kMainFont = 1, kOtherFont = 6;
constexpr int kZoneColours[4] = {SYSCOLOR_YELLOW, SYSCOLOR_GREEN, SYSCOLOR_BLUE, SYSCOLOR_LIGHTGRAY};

// What the zones are measured against on screen.
struct ZoneSpace {
  // The live picture on screen; the region below lies within its coordinates, and both are in
  // pixels.
  Rect box;
  int rx, ry, rw, rh;  // the region
  int mw, mh;          // minimum zone size
  int sx, sy;          // steps
  Rect bounds() const { return Rect{rx, ry, rx + rw, ry + rh}; }
  // Points on the right and bottom edges count as inside, so a zone can be dragged right up to the
  // region's border.
  bool contains(int x, int y) const { return x >= rx && x <= rx + rw && y >= ry && y <= ry + rh; }
};

// Without a capability the geometry is all zero, and the helpers in this file then work from that.
area_geometry geometry(const area_editor& e) { return e.capability ? geometry_of(*e.capability) : area_geometry{}; }

ZoneSpace space_of(const area_editor& e, int output) {
  ZoneSpace s{};
  s.box = editor_live_box(e, output);
  const int bw = s.box.right - s.box.left, bh = s.box.bottom - s.box.top;
  // The region starts as the whole live box and is then scaled in place to the part the capability
  // allows.
  s.rx = s.box.left, s.ry = s.box.top, s.rw = bw, s.rh = bh;
  const area_geometry g = geometry(e);
  area_rect_scale(g, &s.rx, &s.ry, &s.rw, &s.rh);
  const int sw = screen_width(), sh = screen_height();
  // The minimum shrinks with the box: a box 640 wide on a screen 1280 wide gives 640 * 32 / 1280 =
  // 16 pixels. A screen size of 0 gives 0 instead of a division by zero. The snap that follows
  // fits the result to the geometry.
  s.mw = sw > 0 ? bw * kMinimumDesignPixels / sw : 0;
  s.mh = sh > 0 ? bh * kMinimumDesignPixels / sh : 0;
  area_rect_snap(g, s.box, &s.mw, &s.mh);
  area_grid_step(&s.sx, &s.sy, g, s.box);
  return s;
}

// A step of 0 or 1 means free positioning. Zones with a step can be added and moved as a whole;
// zones without one are drawn freely with the mouse.
bool has_step_x(const area_editor& e) { return e.capability && e.capability->step_x > 1; }
bool has_step_y(const area_editor& e) { return e.capability && e.capability->step_y > 1; }
bool has_step(const area_editor& e) { return has_step_x(e) || has_step_y(e); }

// With first_zone_button set, the zones use consecutive button ids starting there. When it is 0
// every zone shares the single clear button.
int zone_button(const area_editor& e, int i) { return e.first_zone_button ? e.first_zone_button + i : e.clear_area_id; }

// The zone index counts from 0 and the caption keys from 1, so index 0 with the pattern
// "clearzone%d" looks up "clearzone1". A button that does not exist is skipped.
void set_zone_caption(const area_editor& e, int i, bool add) {
  char key[32];
  std::snprintf(key, sizeof key, add ? e.add_caption_key : e.clear_caption_key, i + 1);
  const HWND button = GetDlgItem(e.tab, zone_button(e, i));
  if (button && button != HWND_INVALID) SetWindowText(button, layout_caption(e.section, key));
}

// The grab distance follows the font size of the output, so edges get easier to hit where text is
// larger. Without a font it is 0, and then no edge can be hit.
int grab_tolerance(int output, int divisor) {
  const LogFont* font = g_SysLogFont[output == main_output ? kMainFont : kOtherFont];
  return font ? font->size / divisor : 0;
}

// Rounds to the nearest step counted from the origin. With origin 10 and step 8, 23 becomes 10 + 8
// * ((4 + 13) / 8) = 26, while 21 becomes 18. The step must not be 0.
int nearest_step(int v, int origin, int step) { return origin + step * ((step / 2 + v - origin) / step); }

// Clears both copies of the zone. If only the pixel copy were hidden, the next layout would bring
// the zone back from the working area.
void remove_zone(area_editor& e, int i) {
  e.zones[i].shown = 0;
  if (e.working_area) set_area_zone(e.working_area, i, motion_zone{});
  e.dragging = false;
  e.drag_rect = Rect{};
  repaint_live_box(e);
}

// The mode the zone's edges give at the point; 0 when none.
int edge_mode(const area_zone& z, int px, int py, int t) {
  // Left and right edges are tested before top and bottom, and the first edge closer than t
  // decides the branch. For a zone from (100, 50) to (200, 150) with t = 8, the point (103, 100)
  // gives the left edge and (103, 55) the top left corner. The point (103, 45) gives 0, because
  // near a side edge the height must lie within the zone.
  const int L = z.left, T = z.top, R = z.right, B = z.bottom;
  if (std::abs(px - L) < t) {
    if (T + t < py && py < B - t) return AREA_DRAG_LEFT;
    if (B - t <= py && py <= B) return AREA_DRAG_BOTTOM_LEFT;
    if (T <= py && py <= T + t) return AREA_DRAG_TOP_LEFT;
  } else if (std::abs(px - R) < t) {
    if (T + t < py && py < B - t) return AREA_DRAG_RIGHT;
    if (B - t <= py && py <= B) return AREA_DRAG_BOTTOM_RIGHT;
    if (T <= py && py <= T + t) return AREA_DRAG_TOP_RIGHT;
  } else if (std::abs(py - T) < t) {
    if (L + t < px && px < R - t) return AREA_DRAG_TOP;
    if (R - t <= px && px <= R) return AREA_DRAG_TOP_RIGHT;
    if (L <= px && px <= L + t) return AREA_DRAG_TOP_LEFT;
  } else if (std::abs(py - B) < t) {
    if (L + t < px && px < R - t) return AREA_DRAG_BOTTOM;
    if (R - t <= px && px <= R) return AREA_DRAG_BOTTOM_RIGHT;
    if (L <= px && px <= L + t) return AREA_DRAG_BOTTOM_LEFT;
  }
  return 0;
}

// The inside without a margin of t on each side. The bounds are strict, so a point here can never
// also count as being on an edge in edge_mode.
bool in_inner_area(const area_zone& z, int px, int py, int t) {
  return z.left + t < px && px < z.right - t && z.top + t < py && py < z.bottom - t;
}

// Opposite corners and opposite sides share a cursor, since they stretch the zone along the same
// line. The top and bottom edges take the default case.
int cursor_of(int mode) {
  switch (mode) {
    case AREA_DRAG_MOVE: return 4;
    case AREA_DRAG_TOP_LEFT:
    case AREA_DRAG_BOTTOM_RIGHT: return 5;
    case AREA_DRAG_TOP_RIGHT:
    case AREA_DRAG_BOTTOM_LEFT: return 6;
    case AREA_DRAG_LEFT:
    case AREA_DRAG_RIGHT: return 7;
    default: return 8;
  }
}

void frame_rect(HDC dc, const Rect& r, uint32_t colour, bool masked) {
  // A masked zone is filled first and framed afterwards; in the other order the fill would cover
  // the frame.
  if (masked) {
    SetBrushColor(dc, SystemInfo.background_pixel);
    FillBox(dc, r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  SetPenColor(dc, colour);
  Rectangle2(dc, r.left, r.top, r.right, r.bottom);
}

}  // namespace

// The rectangle a newly added zone n starts with, counting from 1. Zones 1 to 3 grow from the
// minimum size by one step each or, without a minimum, take an eighth, a quarter and a half of the
// reference size. With width 704 and step 16 that is 704 / 16 / 8 * 16 = 80, then 176, then 352.
// Dividing by the step first keeps the result a whole number of steps. Any other n reaches the
// full reference size.
motion_zone default_zone(const motion_capability& c, int n) {
  const int W = c.reference_width, H = c.reference_height;
  const int sx = c.step_x ? c.step_x : 1, sy = c.step_y ? c.step_y : 1;
  const int mW = c.minimum_width, mH = c.minimum_height;
  static constexpr int kShare[3] = {8, 4, 2};
  int right = W, bottom = H;
  if (n >= 1 && n <= 3) {
    right = mW > 0 ? mW + (n - 1) * sx : (W / sx / kShare[n - 1]) * sx;
    bottom = mH > 0 ? mH + (n - 1) * sy : (H / sy / kShare[n - 1]) * sy;
  }
  motion_zone zone{};
  zone.left = c.region_left;
  zone.top = c.region_top;
  zone.right = static_cast<uint16_t>(right);
  zone.bottom = static_cast<uint16_t>(bottom);
  return zone;
}

// Turns stored zones into screen pixels: all of them for n = 0, otherwise just zone n counted from
// 1. It ends any running drag and repaints. Without a working area no zone is touched, but colours
// and drag state are still reset.
void zone_editor_layout(area_editor& e, int n) {
  const ZoneSpace s = space_of(e, current_output);
  const int bw = s.box.right - s.box.left, bh = s.box.bottom - s.box.top;
  const int rw = e.reference_width, rh = e.reference_height;
  const motion_capability cap = e.capability ? *e.capability : motion_capability{};
  for (int i = 0; i < zone_count(e) && e.working_area; ++i) {
    if (n != 0 && i != n - 1) continue;
    const motion_zone z = area_zone_at(e.working_area, i);
    area_zone& shown = e.zones[i];
    // Equal left and right or equal top and bottom mark an empty slot. Its button offers to add a
    // zone only when the capability has steps, since otherwise new zones are drawn with the mouse.
    if (z.right == z.left || z.bottom == z.top) {
      shown.shown = 0;
      set_zone_caption(e, i, has_step(e));
      continue;
    }
    shown.shown = 1;
    set_zone_caption(e, i, false);
    // An edge stored exactly on the region's border is placed on the border's pixel, so rounding
    // cannot leave a gap there. Other edges are scaled: 176 of 704 in a box 640 wide lies 160
    // pixels from its left.
    shown.left = z.left == cap.region_left ? s.rx : s.box.left + z.left * bw / rw;
    shown.top = z.top == cap.region_top ? s.ry : s.box.top + z.top * bh / rh;
    shown.right = z.right == cap.region_right ? s.rx + s.rw : s.box.left + z.right * bw / rw;
    shown.bottom = z.bottom == cap.region_bottom ? s.ry + s.rh : s.box.top + z.bottom * bh / rh;
    if (has_step_x(e)) {
      shown.left = nearest_step(shown.left, s.rx, s.sx);
      // A right edge at or beyond the region's border is not rounded, because the region need not
      // be a whole number of steps wide and rounding could pull the edge off the border.
      if (shown.right < s.rx + s.rw) shown.right = nearest_step(shown.right, s.rx, s.sx);
    }
    if (has_step_y(e)) {
      shown.top = nearest_step(shown.top, s.ry, s.sy);
      if (shown.bottom < s.ry + s.rh) shown.bottom = nearest_step(shown.bottom, s.ry, s.sy);
    }
    // Checked after the rounding, which may have made the zone too small. The top left corner
    // stays put and the opposite edge moves.
    if (cap.minimum_width && shown.right - shown.left < s.mw) shown.right = shown.left + s.mw;
    if (cap.minimum_height && shown.bottom - shown.top < s.mh) shown.bottom = shown.top + s.mh;
  }
  for (int i = 0; i < 4; ++i) e.zones[i].colour = SysPixelIndex[kZoneColours[i]];
  e.dragging = false;
  e.drag_rect = Rect{};
  repaint_live_box(e);
}

// Writes the pixel zones back into the working area in reference units. A slot that is not shown
// is stored as empty; a zone under the mouse is also marked as not shown, so a store in the middle
// of a drag would empty it.
void zone_editor_store(area_editor& e) {
  if (!e.working_area) return;
  const Rect box = editor_live_box(e, current_output);
  const int x = box.left, y = box.top, w = box.right - box.left, h = box.bottom - box.top;
  const int rw = e.reference_width, rh = e.reference_height;
  const motion_capability cap = e.capability ? *e.capability : motion_capability{};
  auto remap = [](uint16_t& stored, int pixel, int origin, int size, int reference) {
    if (size <= 0 || reference <= 0) return;
    // The stored value is replaced only if it would no longer land on the shown pixel. Otherwise
    // repeated stores would drift: with size 640, reference 704 and origin 0, a stored 100 shows
    // at pixel 90, and converting 90 back gives 99.
    if (stored * size / reference + origin != pixel)
      stored = static_cast<uint16_t>((pixel - origin) * reference / size);
  };
  for (int i = 0; i < zone_count(e); ++i) {
    const area_zone& shown = e.zones[i];
    if (!shown.shown) {
      set_area_zone(e.working_area, i, motion_zone{});
      continue;
    }
    motion_zone z = area_zone_at(e.working_area, i);
    remap(z.left, shown.left, x, w, rw);
    remap(z.top, shown.top, y, h, rh);
    remap(z.right, shown.right, x, w, rw);
    remap(z.bottom, shown.bottom, y, h, rh);
    // This needs steps on both axes. Edges then go to the nearest multiple, so with step 16 a left
    // edge of 90 becomes 96. The minimum size is enforced afterwards, as rounding can bring two
    // edges closer together.
    if (has_step_x(e) && has_step_y(e)) {
      const int sx = cap.step_x, sy = cap.step_y;
      z.left = static_cast<uint16_t>((z.left + sx / 2) / sx * sx);
      z.right = static_cast<uint16_t>((z.right + sx / 2) / sx * sx);
      z.top = static_cast<uint16_t>((z.top + sy / 2) / sy * sy);
      z.bottom = static_cast<uint16_t>((z.bottom + sy / 2) / sy * sy);
      if (cap.minimum_width && z.right - z.left < cap.minimum_width) z.right = z.left + cap.minimum_width;
      if (cap.minimum_height && z.bottom - z.top < cap.minimum_height) z.bottom = z.top + cap.minimum_height;
    } else if (e.channel >= 1 && e.channel <= 16) {
      z.left &= ~7;
      z.right &= ~7;
      z.top &= ~1;
      z.bottom &= ~1;
    }
    set_area_zone(e.working_area, i, z);
  }
}

void zone_editor_show_buttons(area_editor& e, int zones) {
  auto show = [&](int id, bool visible) {
    if (!id) return;
    const HWND control = GetDlgItem(e.tab, id);
    if (control && control != HWND_INVALID) ShowWindow(control, visible ? SHOW_CMD_SHOW : SHOW_CMD_HIDE);
  };
  // Everything is hidden first, so switching between grid and zones leaves no button of the other
  // set behind. Ids of 0 stand for buttons the page does not have.
  show(e.fullscr_id, false);
  show(e.clearall_id, false);
  show(e.clear_area_id, false);
  for (int i = 0; i < 4 && e.first_zone_button; ++i) show(e.first_zone_button + i, false);
  if (zones) {
    show(e.clear_area_id, zone_count(e) != 0);
    for (int i = 0; i < zone_count(e) && e.first_zone_button; ++i) show(e.first_zone_button + i, true);
  } else {
    show(e.fullscr_id, true);
    show(e.clearall_id, true);
  }
}

// Handles the button of zone n, counted from 1. Without steps the button can just clear. With
// steps it switches between clearing the zone and adding the default one, which is written to the
// working area first because the layout reads it from there.
void zone_editor_toggle_zone(area_editor& e, int n) {
  const int i = n - 1;
  if (i < 0 || i >= zone_count(e)) return;
  if (!has_step(e)) {
    remove_zone(e, i);
  } else if (e.zones[i].shown) {
    set_zone_caption(e, i, true);
    remove_zone(e, i);
  } else {
    set_zone_caption(e, i, false);
    if (e.working_area && e.capability) set_area_zone(e.working_area, i, default_zone(*e.capability, n));
    zone_editor_layout(e, n);
  }
  enable_apply_of(e);
}

void zone_editor_clear_all(area_editor& e) {
  for (int i = 0; i < zone_count(e); ++i) {
    if (e.working_area) set_area_zone(e.working_area, i, motion_zone{});
    e.zones[i].shown = 0;
    // Without steps the button never offers to add, so its caption stays as it is.
    if (has_step(e)) set_zone_caption(e, i, true);
  }
  e.dragging = false;
  e.drag_rect = Rect{};
  repaint_live_box(e);
  enable_apply_of(e);
}

void zone_editor_on_button_down(area_editor& e, int px, int py, int output) {
  const ZoneSpace s = space_of(e, output);
  if (!s.contains(px, py)) return;
  const int t = grab_tolerance(output, 2);
  // Set before the search, so a press on an empty spot also starts a drag. Presses outside the
  // region have already returned.
  e.dragging = true;
  // The lowest index wins where zones overlap. paint_zone_editor draws zone 0 last, so this picks
  // the zone the user sees on top.
  for (int i = 0; i < zone_count(e); ++i) {
    area_zone& z = e.zones[i];
    if (!z.shown) continue;
    int mode = edge_mode(z, px, py, t);
    if (!mode && in_inner_area(z, px, py, t) && has_step(e)) {
      mode = AREA_DRAG_MOVE;
      // Distances from the pointer to the four edges. They let a move keep the zone's size and the
      // spot at which it was grabbed.
      e.grab = Rect{px - z.left, py - z.top, z.right - px, z.bottom - py};
    }
    if (!mode) continue;
    e.drag_rect = Rect{z.left, z.top, z.right, z.bottom};
    e.drag_start = Point{z.left, z.top};
    e.zone_drag_mode = mode;
    e.edited_zone = i;
    // While it is dragged, the zone is represented by drag_rect and left out of normal painting.
    // Button up shows it again.
    z.shown = 0;
    return;
  }
  // No zone was hit: -1 tells button up to look for a free slot, and the new rectangle starts with
  // no size.
  e.edited_zone = -1;
  e.zone_drag_mode = AREA_DRAG_DRAW;
  e.drag_rect = Rect{px, py, px, py};
  e.drag_start = Point{px, py};
}

// Without a drag this only picks the cursor for the first zone under the pointer. During a drag it
// updates drag_rect and repaints. Positions outside the region are ignored, so the rectangle keeps
// its last valid state.
void zone_editor_on_pointer_moved(area_editor& e, int px, int py, int output) {
  const ZoneSpace s = space_of(e, output);
  if (!s.contains(px, py)) return;
  if (!e.dragging) {
    const int t = grab_tolerance(output, 3);
    for (int i = 0; i < zone_count(e); ++i) {
      const area_zone& z = e.zones[i];
      if (!z.shown) continue;
      int mode = in_inner_area(z, px, py, t) && has_step(e) ? AREA_DRAG_MOVE : 0;
      if (!mode) mode = edge_mode(z, px, py, t);
      if (!mode) continue;
      e.zone_drag_mode = mode;
      SetCursorEx(GetSystemCursor(cursor_of(mode)), 0);
      return;
    }
    return;
  }
  e.moved = true;
  const bool drawing = e.zone_drag_mode == AREA_DRAG_DRAW || e.zone_drag_mode < 0 || e.zone_drag_mode > 9;
  if (drawing) {
    // Zones with steps are added by button, so drawing does nothing here. The rectangle stays
    // without size, and button up then creates no zone.
    if (has_step(e)) return;
    e.drag_rect = Rect{e.drag_start.x, e.drag_start.y, px, py};
  }
  // One Rect carries both limits: its corner holds the steps and its width and height the minimum
  // zone size.
  const Rect limits{s.sx, s.sy, s.sx + s.mw, s.sy + s.mh};
  if (area_rect_drag(e.zone_drag_mode, &e.drag_rect, px, py, limits, s.bounds(), e.grab) == 0) return;
  // Free drawing repaints only where both coordinates are even, which cuts the number of repaints;
  // at (101, 40) drag_rect is updated but not yet painted. Moves and resizes repaint on each
  // change.
  if (!drawing || (px % 2 == 0 && py % 2 == 0)) repaint_live_box(e);
}

void zone_editor_on_button_up(area_editor& e) {
  e.dragging = false;
  for (int i = 0; i < zone_count(e); ++i) {
    area_zone& z = e.zones[i];
    // Picks the edited zone or, after drawing, the first slot not in use. When every slot is shown
    // the new rectangle is dropped.
    if (z.shown || (e.edited_zone != -1 && e.edited_zone != i)) continue;
    const Rect r = normalised_rect(e.drag_rect);
    // A rectangle without width or height leaves the slot empty, so a plain click on a free spot
    // creates nothing. A click on an edge without moving puts the old rectangle back, as drag_rect
    // began as a copy of it.
    if (r.right == r.left || r.bottom == r.top) {
      z.shown = 0;
      z.left = z.top = z.right = z.bottom = 0;
    } else {
      z.shown = 1;
      z.left = r.left, z.top = r.top, z.right = r.right, z.bottom = r.bottom;
    }
    break;
  }
  e.edited_zone = -1;
  repaint_live_box(e);
  enable_apply_of(e);
}

void paint_zone_editor(area_editor& e) {
  const HDC dc = BeginPaint(e.tab);
  const Rect box = editor_live_box(e, main_output);
  paint_live_box(e.tab, dc, box, e.channel);
  const bool masked = e.look == area_look::kMasked;
  // Painted from the last zone to the first, so zone 0 ends up on top, in line with the search
  // order on button down.
  for (int i = zone_count(e) - 1; i >= 0; --i) {
    const area_zone& z = e.zones[i];
    const Rect part{std::max(z.left, box.left), std::max(z.top, box.top), std::min(z.right, box.right),
                    std::min(z.bottom, box.bottom)};
    if (!z.shown || part.left >= part.right || part.top >= part.bottom) continue;
    frame_rect(dc, part, z.colour, masked);
  }
  // The rectangle being dragged goes on top of the zones in red. It is normalised because drawing
  // up or to the left leaves its corners swapped.
  if (e.dragging) {
    const Rect d =
        normalised_rect(Rect{std::max(e.drag_rect.left, box.left), std::max(e.drag_rect.top, box.top),
                             std::min(e.drag_rect.right, box.right), std::min(e.drag_rect.bottom, box.bottom)});
    if (d.right > d.left && d.bottom > d.top) frame_rect(dc, d, SysPixelIndex[SYSCOLOR_RED], masked);
  }
  EndPaint(e.tab, dc);
}

void area_editor_button_down(area_editor& e, int x, int y) {
  if (is_grid_mode(e))
    grid_editor_on_button_down(e, x, y);
  else if (zone_count(e))
    zone_editor_on_button_down(e, x, y, current_output);
}

void area_editor_button_up(area_editor& e) {
  // A release without a drag is dropped. Otherwise a press outside the region followed by a
  // release would put the old drag_rect into a free slot.
  if (!e.dragging) return;
  if (is_grid_mode(e))
    grid_editor_on_button_up(e);
  else if (zone_count(e))
    zone_editor_on_button_up(e);
}

void area_editor_pointer_moved(area_editor& e, int x, int y) {
  if (is_grid_mode(e))
    grid_editor_on_pointer_moved(e, x, y);
  else if (zone_count(e))
    zone_editor_on_pointer_moved(e, x, y, current_output);
}

// Unlike the mouse handlers this does not ask for zones: the live picture has to be painted even
// when the area has none.
void area_editor_paint(area_editor& e) {
  if (is_grid_mode(e))
    paint_grid_editor(e);
  else
    paint_zone_editor(e);
}

// Loads the editor from the working area, so it has to run after that area has been filled for the
// chosen camera. The button set follows the mode: grid buttons for 0, zone buttons for 1.
void area_editor_show(area_editor& e, bool with_buttons) {
  if (is_grid_mode(e)) {
    if (e.working_area) copy_area_to_editor(e, e.working_area);
    if (with_buttons) zone_editor_show_buttons(e, 0);
  } else {
    zone_editor_layout(e, 0);
    if (with_buttons) zone_editor_show_buttons(e, 1);
  }
}
