// Integer arithmetic shared by the area editors over a camera's live box:
// grid steps, minimum-size snapping, reference-to-box scaling and the drag
// that moves or resizes a rectangle in whole steps inside its bounds.
// Pure functions; they allocate nothing.
#pragma once
#include <cstdint>

#include "lumgui.h"

// Five words of two u16 halves each (low half first): reference size, region
// left/top, region right/bottom, minimum size, grid steps (0 or 1: no grid).
struct area_geometry {
  uint32_t words[5];
};

constexpr area_geometry make_area_geometry(int ref_w, int ref_h, int left, int top, int right, int bottom, int min_w,
                                           int min_h, int step_x, int step_y) {
  auto pack = [](int low, int high) {
    return static_cast<uint32_t>(low & 0xFFFF) | static_cast<uint32_t>(high & 0xFFFF) << 16;
  };
  return {{pack(ref_w, ref_h), pack(left, top), pack(right, bottom), pack(min_w, min_h), pack(step_x, step_y)}};
}

inline int area_low(const area_geometry& g, int word) { return static_cast<int>(g.words[word] & 0xFFFF); }
inline int area_high(const area_geometry& g, int word) { return static_cast<int>(g.words[word] >> 16); }

enum area_drag_mode : int32_t {
  AREA_DRAG_DRAW = 0,
  AREA_DRAG_RIGHT = 1,
  AREA_DRAG_LEFT = 2,
  AREA_DRAG_BOTTOM = 3,
  AREA_DRAG_TOP = 4,
  AREA_DRAG_TOP_LEFT = 5,
  AREA_DRAG_TOP_RIGHT = 6,
  AREA_DRAG_BOTTOM_LEFT = 7,
  AREA_DRAG_BOTTOM_RIGHT = 8,
  AREA_DRAG_MOVE = 9,
};

// Pixel steps of the grid over the box; 1 on an axis without a grid. Null
// pointers skip their axis.
void area_grid_step(int32_t* step_x, int32_t* step_y, area_geometry g, Rect box);
// Grows a width and height below the minimum to it, and others to the
// minimum plus whole steps; nothing when width is null.
void area_rect_snap(area_geometry g, Rect box, int32_t* width, int32_t* height);
// Maps the region of words 1 and 2 from reference units into the box given
// by x, y, width, height; nothing on a null pointer or a zero reference.
void area_rect_scale(area_geometry g, int32_t* x, int32_t* y, int32_t* width, int32_t* height);
// Moves the edges the mode names toward the pointer by whole steps, keeping
// the minimum {limits.right - limits.left, limits.bottom - limits.top} and the
// bounds. Limits left/top are the steps. 1 when the rectangle changed, 0 when
// the pointer has not gone far enough (or rect is null).
int32_t area_rect_drag(int32_t mode, Rect* rect, int32_t px, int32_t py, Rect limits, Rect bounds, Rect grab);
