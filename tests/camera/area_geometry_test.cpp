/*
 * Checks the arithmetic behind areas drawn in a box on screen: dragging a rectangle by an edge,
 * corner or its whole body, and turning sizes given against a reference resolution into pixels of
 * the box. The drag cases run from a table, each starting with its own rectangle and comparing
 * both the return value and all four edges. The other tests build a geometry with
 * make_area_geometry and pass it with a box to the step, snap and scale functions, which write
 * through pointers. Scaled values are cut to whole pixels, and null pointers and zero references
 * are covered as well.
 */
#include "core/device/area_geometry.h"

#include <gtest/gtest.h>

namespace {

// Bounds 0..100 on both axes; grid lines 0, 30, 60 and the wide last cell 60..100.
constexpr Rect kBounds{0, 0, 100, 100};

// Packs two settings into one Rect: left and top carry the grid step, and the width and height are
// the minimum size. limits(1, 50) is {1, 1, 51, 51}, a step of 1 (no grid) with a minimum of 50.
Rect limits(int step, int minimum) { return Rect{step, step, step + minimum, step + minimum}; }

struct DragCase {
  const char* name;
  int mode;
  Rect before;
  int px, py;
  int minimum;
  int step;
  // 1 when the drag changed the rectangle, 0 when it stayed as it was.
  int result;
  Rect after;
};

TEST(AreaRectDrag, StepsEdgesCornersMovesAndDrawings) {
  // An edge moves once the pointer is far enough from it: with step 30, an edge at 60 ignores a
  // pointer at 70. From 60 the next line would be 90, but the last cell is the wide one, so the
  // edge goes to 100, and from there back to 60. A drawn rectangle keeps its starting corner in
  // left and top, so right and bottom may be smaller: {40, 40, 38, 38} with minimum 20 grows to
  // {40, 40, 20, 20}.
  const DragCase cases[] = {
      {"right 60 toward 90 reaches the far bound", AREA_DRAG_RIGHT, {0, 0, 60, 30}, 90, 10, 0, 30, 1, {0, 0, 100, 30}},
      {"right 30 toward 60 steps one cell", AREA_DRAG_RIGHT, {0, 0, 30, 30}, 60, 10, 0, 30, 1, {0, 0, 60, 30}},
      {"right 100 toward 70 returns to the last line",
       AREA_DRAG_RIGHT,
       {0, 0, 100, 30},
       70,
       10,
       0,
       30,
       1,
       {0, 0, 60, 30}},
      {"pointer within half a step", AREA_DRAG_RIGHT, {0, 0, 60, 30}, 70, 10, 0, 30, 0, {0, 0, 60, 30}},
      {"pointer exactly on the edge", AREA_DRAG_BOTTOM, {0, 0, 30, 60}, 10, 60, 0, 30, 0, {0, 0, 30, 60}},
      {"shrinking under the minimum stops at left + minimum",
       AREA_DRAG_RIGHT,
       {30, 0, 90, 30},
       40,
       10,
       50,
       1,
       1,
       {30, 0, 80, 30}},
      {"left edge without a grid follows the pointer",
       AREA_DRAG_LEFT,
       {30, 0, 90, 30},
       12,
       10,
       0,
       1,
       1,
       {12, 0, 90, 30}},
      {"left edge steps toward the near bound", AREA_DRAG_LEFT, {30, 0, 90, 30}, 5, 10, 0, 30, 1, {0, 0, 90, 30}},
      {"a corner moved only vertically moves the bottom",
       AREA_DRAG_BOTTOM_RIGHT,
       {0, 0, 60, 30},
       60,
       60,
       0,
       30,
       1,
       {0, 0, 60, 60}},
      {"a corner moved only vertically moves the top",
       AREA_DRAG_TOP_LEFT,
       {30, 30, 60, 90},
       30,
       0,
       0,
       30,
       1,
       {30, 0, 60, 90}},
      {"a corner with neither axis far enough stays",
       AREA_DRAG_TOP_LEFT,
       {30, 30, 60, 90},
       35,
       35,
       0,
       30,
       0,
       {30, 30, 60, 90}},
      {"move against the left bound keeps the width",
       AREA_DRAG_MOVE,
       {10, 10, 50, 40},
       2,
       20,
       0,
       1,
       1,
       {0, 10, 40, 40}},
      {"move against the right bound keeps the width",
       AREA_DRAG_MOVE,
       {10, 10, 50, 40},
       95,
       20,
       0,
       1,
       1,
       {60, 10, 100, 40}},
      {"draw under the minimum grows toward the pointer",
       AREA_DRAG_DRAW,
       {40, 40, 44, 44},
       44,
       44,
       20,
       1,
       1,
       {40, 40, 60, 60}},
      {"draw up-left under the minimum grows up-left",
       AREA_DRAG_DRAW,
       {40, 40, 38, 38},
       38,
       38,
       20,
       1,
       1,
       {40, 40, 20, 20}},
      {"draw with no room on the pointer side stops at the bound",
       AREA_DRAG_DRAW,
       {10, 10, 8, 8},
       8,
       8,
       20,
       1,
       1,
       {10, 10, 0, 0}},
      {"an unknown mode draws", 42, {10, 10, 300, 300}, 300, 300, 0, 1, 1, {10, 10, 100, 100}},
  };
  for (const DragCase& c : cases) {
    Rect r = c.before;
    const Rect grab{c.px - r.left, c.py - r.top, r.right - c.px, r.bottom - c.py};
    // A move needs a grip taken before the pointer moved. One computed from the present pointer
    // would put the rectangle back where it is, as px - (px - left) = left. The fixed grip fits
    // the 40 x 30 rectangle of both move cases: with the pointer at 2 the left edge would be 2 - 8
    // = -6, so it stops at 0 and the right edge at 40.
    const Rect g = c.mode == AREA_DRAG_MOVE ? Rect{8, 10, 32, 20} : grab;
    EXPECT_EQ(area_rect_drag(c.mode, &r, c.px, c.py, limits(c.step, c.minimum), kBounds, g), c.result) << c.name;
    EXPECT_EQ(r.left, c.after.left) << c.name;
    EXPECT_EQ(r.top, c.after.top) << c.name;
    EXPECT_EQ(r.right, c.after.right) << c.name;
    EXPECT_EQ(r.bottom, c.after.bottom) << c.name;
  }
  EXPECT_EQ(area_rect_drag(AREA_DRAG_RIGHT, nullptr, 50, 50, limits(30, 0), kBounds, Rect{}), 0);
}

TEST(AreaGridStep, OneWithoutAGridOrAReference) {
  const Rect box{100, 50, 436, 290};  // 336 x 240
  // The step is scaled from the reference to the box and cut: 16 * 336 / 704 gives 7 and 16 * 240
  // / 576 gives 6. Without a usable grid the answer is 1, so callers can still step by it.
  struct {
    const char* name;
    area_geometry g;
    int x, y;
  } cases[] = {
      {"steps of 16 on 704 x 576", make_area_geometry(704, 576, 0, 0, 704, 576, 0, 0, 16, 16), 7, 6},
      {"step 1 is no grid", make_area_geometry(704, 576, 0, 0, 704, 576, 0, 0, 1, 1), 1, 1},
      {"a zero reference is no grid", make_area_geometry(0, 0, 0, 0, 0, 0, 0, 0, 16, 16), 1, 1},
  };
  for (const auto& c : cases) {
    // Starting at -5 shows that both values are written, even when there is no grid.
    int32_t x = -5, y = -5;
    area_grid_step(&x, &y, c.g, box);
    EXPECT_EQ(x, c.x) << c.name;
    EXPECT_EQ(y, c.y) << c.name;
  }
  int32_t y = -5;
  area_grid_step(nullptr, &y, make_area_geometry(704, 576, 0, 0, 0, 0, 0, 0, 16, 16), box);
  EXPECT_EQ(y, 6) << "a null pointer skips its axis only";
}

TEST(AreaRectSnap, MinimumThenWholeSteps) {
  const Rect box{0, 0, 336, 240};
  const area_geometry grid =
      make_area_geometry(704, 576, 0, 0, 704, 576, 64, 64, 32, 32);  // min 30 x 26, steps 15 x 13
  // Below the minimum the size becomes exactly the minimum, 64 * 336 / 704 = 30 wide and 64 * 240
  // / 576 = 26 high. Above it, whole steps are added to the minimum until the size is covered, so
  // the results are not multiples of the step itself.
  int32_t w = 10, h = 10;
  area_rect_snap(grid, box, &w, &h);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 26);
  w = 31, h = 40;
  area_rect_snap(grid, box, &w, &h);
  EXPECT_EQ(w, 45) << "the minimum plus one step";
  EXPECT_EQ(h, 52) << "26 + 13 is still below 40";
  w = 31, h = 40;
  area_rect_snap(make_area_geometry(704, 576, 0, 0, 704, 576, 0, 0, 32, 32), box, &w, &h);
  EXPECT_EQ(w, 31) << "no minimum leaves the size, grid or not";
  EXPECT_EQ(h, 40);
  // With a width given, this height of 40 would become 52 as above.
  area_rect_snap(grid, box, nullptr, &h);
  EXPECT_EQ(h, 40) << "a null width skips both";
}

TEST(AreaRectScale, RegionIntoTheBox) {
  int32_t x = 100, y = 50, w = 336, h = 240;
  area_rect_scale(make_area_geometry(704, 576, 0, 0, 704, 576, 0, 0, 1, 1), &x, &y, &w, &h);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(w, 336) << "the whole reference is the box";
  EXPECT_EQ(h, 240);
  // Reset because the call writes its results over the box it was given.
  x = 100, y = 50, w = 336, h = 240;
  // The region starts halfway into the reference, so x is 100 + 352 * 336 / 704 = 268 and y is 50
  // + 288 * 240 / 576 = 170. Its full size would run past the box, so it is cut to the 168 x 120
  // that remain.
  area_rect_scale(make_area_geometry(704, 576, 352, 288, 704, 576, 0, 0, 1, 1), &x, &y, &w, &h);
  EXPECT_EQ(x, 268);
  EXPECT_EQ(y, 170);
  EXPECT_EQ(w, 168);
  EXPECT_EQ(h, 120);
  area_rect_scale(make_area_geometry(0, 576, 352, 288, 704, 576, 0, 0, 1, 1), &x, &y, &w, &h);
  EXPECT_EQ(x, 268) << "a zero reference changes nothing";
}

}  // namespace
