/*
 * Converts areas between a camera's reference units and box pixels, and applies mouse drags to
 * rectangles. area_rect_drag splits the work into two independent Axis values, one for x and one
 * for y, and picks a handler by mode. A handler steps the edges, then enforces the minimum size,
 * then the bounds. On a grid an edge moves at most one step per call, so a long drag is made of
 * repeated calls. The caller's rectangle is written only when the handler reports a change.
 */
#include "core/device/area_geometry.h"

#include <cstdlib>

namespace {

int half(int s) { return s / 2; }

// One axis of a drag: its step, minimum and bounds.
struct Axis {
  // Steps of 0 and 1 both mean free movement. The grid arithmetic divides by step, so it is
  // reached only after has_grid.
  int step;
  int minimum;
  int near_bound;
  int far_bound;

  bool has_grid() const { return step >= 2; }
  // The part of the span that whole steps do not fill: bounds 0 to 100 with step 8 leave 4.
  int remainder() const {
    const int span = far_bound - near_bound;
    return span - step * (span / step);
  }
  // The pointer has to be at least half a step away before an edge moves: 4 pixels for step 8, and
  // also 4 for step 9, since the half is rounded down.
  bool no_step(int edge, int pointer) const { return std::abs(edge - pointer) < half(step) || edge == pointer; }
  // The last cell before the far bound absorbs the remainder, so that the edge lands on the bound.
  // With bounds 0 to 100 and step 8, edge 80 goes to 88, and 88 goes to 88 + 8 + 4 = 100.
  int grow(int edge) const {
    if (std::abs(far_bound - step - edge) < step) return edge + step + remainder();
    return edge + step;
  }
  // Undoes grow at the far bound: with the same bounds, 100 goes back to 88 and not to 92, which
  // puts the edge on the grid again.
  int shrink(int edge) const {
    if (std::abs(far_bound - edge) < step) return edge - (step + remainder());
    return edge - step;
  }

  // The far edge (right or bottom) toward the pointer; false when it stays.
  bool step_far(int& low, int& high, int pointer) const {
    // Without a grid the edge takes the pointer's position and counts as moved even if it was
    // there already.
    if (!has_grid()) {
      high = pointer;
      return true;
    }
    // The size is tested before the step, so this step may go below the minimum. minimum_far
    // repairs that afterwards.
    if (pointer < high && !no_step(high, pointer) && high - low >= minimum) {
      high = shrink(high);
    } else if (pointer > high && !no_step(high, pointer)) {
      high = grow(high);
    } else {
      return false;
    }
    return true;
  }
  // The near edge (left or top) toward the pointer; false when it stays.
  bool step_near(int& low, int& high, int pointer) const {
    if (!has_grid()) {
      low = pointer;
      return true;
    }
    if (pointer < low && !no_step(low, pointer)) {
      low -= step;
    } else if (pointer > low && !no_step(low, pointer) && high - low >= minimum) {
      low += step;
    } else {
      return false;
    }
    return true;
  }

  // Keeps the low edge fixed and pushes the high edge out on the side it is already on. With low
  // 50 and minimum 10, high 53 becomes 60 and high 47 becomes 40; equal edges go to the lower
  // side.
  void minimum_far(int low, int& high) const {
    if (std::abs(high - low) < minimum) high = low < high ? low + minimum : low - minimum;
  }
  void minimum_near(int& low, int high) const {
    if (std::abs(high - low) < minimum) low = high < low ? high + minimum : high - minimum;
  }
  // Near the near bound there is no room for the minimum below the moved edge, so the rectangle is
  // set to exactly the minimum, starting at the bound.
  void far_clamp_far(int& low, int& high) const {
    if (high < near_bound + minimum) {
      high = near_bound + minimum;
      low = near_bound;
    }
  }
  void near_clamp_far(int& high) const {
    if (high > far_bound) high = far_bound;
  }
  // Mirror of far_clamp_far: a low edge too close to the far bound gives the minimum rectangle
  // that ends there.
  void far_clamp_near(int& low, int& high) const {
    if (low > far_bound - minimum) {
      low = far_bound - minimum;
      high = far_bound;
    }
  }
  void near_clamp_near(int& low) const {
    if (low < near_bound) low = near_bound;
  }
};

bool moves_far_x(int mode) {
  return mode == AREA_DRAG_RIGHT || mode == AREA_DRAG_TOP_RIGHT || mode == AREA_DRAG_BOTTOM_RIGHT;
}
bool moves_far_y(int mode) {
  return mode == AREA_DRAG_BOTTOM || mode == AREA_DRAG_BOTTOM_LEFT || mode == AREA_DRAG_BOTTOM_RIGHT;
}

// The order matters: the minimum may push an edge beyond a bound, so the clamps come after it.
int32_t drag_edge(const Axis& axis, bool far, int& low, int& high, int pointer) {
  if (far) {
    if (!axis.step_far(low, high, pointer)) return 0;
    axis.minimum_far(low, high);
    axis.far_clamp_far(low, high);
    axis.near_clamp_far(high);
  } else {
    if (!axis.step_near(low, high, pointer)) return 0;
    axis.minimum_near(low, high);
    axis.far_clamp_near(low, high);
    axis.near_clamp_near(low);
  }
  return 1;
}

int32_t drag_corner(int mode, const Axis& x, const Axis& y, Rect& r, int px, int py) {
  const bool far_x = moves_far_x(mode);
  const bool far_y = moves_far_y(mode);
  // Both axes are stepped before the test below, so a corner can follow the pointer on one axis
  // while the other stays.
  const bool x_moved = far_x ? x.step_far(r.left, r.right, px) : x.step_near(r.left, r.right, px);
  const bool y_moved = far_y ? y.step_far(r.top, r.bottom, py) : y.step_near(r.top, r.bottom, py);
  if (!y_moved && !x_moved) return 0;
  // Near edges move by plain steps and may stop short of the bound. A gap smaller than one step is
  // closed here: with bound 0 and step 8, top 6 becomes 0.
  if (mode == AREA_DRAG_TOP_RIGHT && y.has_grid() && r.top - y.near_bound < y.step) r.top = y.near_bound;
  if (mode == AREA_DRAG_BOTTOM_LEFT && x.has_grid() && r.left - x.near_bound < x.step) r.left = x.near_bound;
  if (far_x)
    x.minimum_far(r.left, r.right);
  else
    x.minimum_near(r.left, r.right);
  if (far_y)
    y.minimum_far(r.top, r.bottom);
  else
    y.minimum_near(r.top, r.bottom);
  if (far_x)
    x.far_clamp_far(r.left, r.right);
  else
    x.far_clamp_near(r.left, r.right);
  if (far_y)
    y.far_clamp_far(r.top, r.bottom);
  else
    y.far_clamp_near(r.top, r.bottom);
  if (far_x)
    x.near_clamp_far(r.right);
  else
    x.near_clamp_near(r.left);
  if (far_y)
    y.near_clamp_far(r.bottom);
  else
    y.near_clamp_near(r.top);
  return 1;
}

// One axis of a whole-rectangle move; false when it is blocked.
bool move_axis(const Axis& axis, int& low, int& high, int pointer, int grab_low, int grab_high) {
  // grab_low is the pointer's distance from the low edge and grab_high its distance to the high
  // edge, so the rectangle keeps its place under the pointer.
  const int target = pointer - grab_low;
  if (!axis.has_grid()) {
    low = target;
    high = pointer + grab_high;
    return true;
  }
  const int low0 = low, high0 = high;
  if (target < low0 && !axis.no_step(low0, target)) {
    low = low0 - axis.step;
    // Only the high edge goes through shrink and grow, so the size can change by the remainder at
    // the far bound. With bounds 0 to 100 and step 8, 68 to 88 moves to 76 to 100 and back again.
    high = axis.shrink(high0);
  } else if (target > low0 && !axis.no_step(low0, target)) {
    low = low0 + axis.step;
    high = axis.grow(high0);
  } else {
    return false;
  }
  return true;
}

int32_t drag_move(const Axis& x, const Axis& y, Rect& r, int px, int py, const Rect& grab) {
  const Rect old = r;
  const bool x_moved = move_axis(x, r.left, r.right, px, grab.left, grab.right);
  const bool y_moved = move_axis(y, r.top, r.bottom, py, grab.top, grab.bottom);
  if (!y_moved && !x_moved) return 0;
  if (r.right - r.left < x.minimum) r.right = r.left + x.minimum;
  if (r.bottom - r.top < y.minimum) r.bottom = r.top + y.minimum;
  // The bounds below restore the size from before the move, because the step may have altered it.
  // With bounds 0 to 100 and step 8, 76 to 100 steps to 84 to 108 and is put back to 76 to 100.
  const int w0 = old.right - old.left > x.minimum ? old.right - old.left : x.minimum;
  const int h0 = old.bottom - old.top > y.minimum ? old.bottom - old.top : y.minimum;
  if (r.left < x.near_bound) {
    r.left = x.near_bound;
    r.right = x.near_bound + w0;
  }
  if (r.right > x.far_bound) {
    r.right = x.far_bound;
    r.left = x.far_bound - w0;
  }
  if (r.top < y.near_bound) {
    r.top = y.near_bound;
    r.bottom = y.near_bound + h0;
  }
  if (r.bottom > y.far_bound) {
    r.bottom = y.far_bound;
    r.top = y.far_bound - h0;
  }
  return 1;
}

// The low edge is the anchor. With near bound 0 and minimum 10, anchor 30 and end 28 give 20,
// while anchor 6 and end 4 give 0, because a full minimum would not fit there.
void draw_minimum(const Axis& axis, int low, int& high) {
  if (std::abs(high - low) >= axis.minimum) return;
  if (low < high) {
    high = low + axis.minimum;
  } else if (low > axis.near_bound + axis.minimum) {
    high = low - axis.minimum;
  } else {
    high = axis.near_bound;
  }
}

// Uses neither the pointer nor the steps: the rectangle comes in as drawn and is only corrected,
// and the result always counts as changed.
int32_t drag_draw(const Axis& x, const Axis& y, Rect& r) {
  draw_minimum(x, r.left, r.right);
  draw_minimum(y, r.top, r.bottom);
  if (r.right > x.far_bound) r.right = x.far_bound;
  if (r.left < x.near_bound) r.left = x.near_bound;
  if (r.bottom > y.far_bound) r.bottom = y.far_bound;
  if (r.top < y.near_bound) r.top = y.near_bound;
  return 1;
}

int pixel_step(int box_size, int step, int reference) {
  // Rounded down, so a small box can yield 0, which has_grid treats like 1.
  if (step > 1 && reference != 0) return box_size * step / reference;
  return 1;
}

void snap_size(int32_t& size, int box_size, int minimum, int step, int reference) {
  const int min_px = box_size != 0 && minimum != 0 && reference != 0 ? box_size * minimum / reference : 0;
  if (min_px <= 0) return;
  if (size <= min_px) {
    size = min_px;
    return;
  }
  if (step <= 1 || reference == 0) return;
  const int px_step = box_size * step / reference;
  if (px_step <= 1) return;
  // Rounds the excess over the minimum up to whole steps. With box 640, reference 320, minimum 32
  // and step 16, the minimum is 64 pixels and the step 32, so size 100 gives k = 67 / 32 = 2 and
  // becomes 128.
  const int k = (size - min_px + px_step - 1) / px_step;
  size = min_px + (k < 1 ? 1 : k) * px_step;
}

}  // namespace

void area_grid_step(int32_t* step_x, int32_t* step_y, area_geometry g, Rect box) {
  if (step_x) *step_x = pixel_step(box.right - box.left, area_low(g, 4), area_low(g, 0));
  if (step_y) *step_y = pixel_step(box.bottom - box.top, area_high(g, 4), area_high(g, 0));
}

void area_rect_snap(area_geometry g, Rect box, int32_t* width, int32_t* height) {
  if (!width) return;
  snap_size(*width, box.right - box.left, area_low(g, 3), area_low(g, 4), area_low(g, 0));
  if (height) snap_size(*height, box.bottom - box.top, area_high(g, 3), area_high(g, 4), area_high(g, 0));
}

void area_rect_scale(area_geometry g, int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
  if (!x || !y || !width || !height) return;
  const int ref_w = area_low(g, 0), ref_h = area_high(g, 0);
  if (ref_w == 0 || ref_h == 0) return;
  // The outputs are also the inputs, so the originals are saved before x and y are overwritten.
  const int X = *x, Y = *y, W = *width, H = *height;
  *x = X + W * area_low(g, 1) / ref_w;
  *y = Y + H * area_high(g, 1) / ref_h;
  // Edges are scaled one by one and the size is their difference, so regions that share an edge
  // still meet after rounding. With x 10, width 640, reference 320 and region 40 to 200, the edges
  // are 90 and 410 and the width is 320.
  const int right = X + W * area_low(g, 2) / ref_w;
  const int bottom = Y + H * area_high(g, 2) / ref_h;
  *width = std::abs(right - *x);
  *height = std::abs(bottom - *y);
}

int32_t area_rect_drag(int32_t mode, Rect* rect, int32_t px, int32_t py, Rect limits, Rect bounds, Rect grab) {
  if (!rect) return 0;
  // Limits carries two things per axis: step 8 with minimum 32 is passed as left 8, right 40.
  const Axis x{limits.left, limits.right - limits.left, bounds.left, bounds.right};
  const Axis y{limits.top, limits.bottom - limits.top, bounds.top, bounds.bottom};
  Rect r = *rect;
  int32_t changed = 0;
  switch (mode) {
    case AREA_DRAG_RIGHT:
    case AREA_DRAG_LEFT: changed = drag_edge(x, mode == AREA_DRAG_RIGHT, r.left, r.right, px); break;
    case AREA_DRAG_BOTTOM:
    case AREA_DRAG_TOP: changed = drag_edge(y, mode == AREA_DRAG_BOTTOM, r.top, r.bottom, py); break;
    case AREA_DRAG_TOP_LEFT:
    case AREA_DRAG_TOP_RIGHT:
    case AREA_DRAG_BOTTOM_LEFT:
    case AREA_DRAG_BOTTOM_RIGHT: changed = drag_corner(mode, x, y, r, px, py); break;
    case AREA_DRAG_MOVE: changed = drag_move(x, y, r, px, py, grab); break;
    // Any mode not listed above is handled as drawing.
    default: changed = drag_draw(x, y, r); break;
  }
  if (changed) *rect = r;
  return changed;
}
