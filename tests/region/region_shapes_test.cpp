/*
 * Checks the regions built from circles, ellipses and polygons. Each test builds a shape in a
 * ShapeRegion and compares its rectangles with an exact list, or turns them into one run per row
 * to test symmetry, convexity and width. Circles and ellipses include the pixels at their full
 * radius on all four sides, whereas polygons include their rightmost column but not their bottom
 * row.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "lumgui.h"
#include "region/rect_print.h"
#include "support/region_check.h"

namespace {

// Owns a region for one scope. The destructor empties it even when a failed ASSERT leaves the test
// early, so its rectangles do not outlive the test.
struct ShapeRegion {
  ShapeRegion() { InitClipRgn(&rgn, &ClipRectHeap); }
  ~ShapeRegion() { EmptyClipRgn(&rgn); }
  ClipRgn rgn;
};

// Each row of a convex shape as one run: row -> (left, right exclusive).
std::map<int, std::pair<int, int>> runs_by_row(const ClipRgn& region) {
  // The map is sorted by row, so callers can take its first and last keys as the top and bottom of
  // the shape.
  std::map<int, std::pair<int, int>> runs;
  for (const Rect& r : RegionRects(region)) {
    for (int y = r.top; y < r.bottom; ++y) {
      EXPECT_FALSE(runs.count(y)) << "row " << y << " has two runs";
      runs[y] = {r.left, r.right};
    }
  }
  return runs;
}

// Convex, symmetric about (cx, cy), rows without gaps, widest in the middle.
void expect_convex_and_symmetric(const ClipRgn& region, int cx, int cy) {
  auto runs = runs_by_row(region);
  ASSERT_FALSE(runs.empty());
  for (int y = runs.begin()->first; y <= runs.rbegin()->first; ++y) {
    ASSERT_TRUE(runs.count(y)) << "gap at row " << y;
    auto [left, right] = runs[y];
    // right is exclusive, hence the -1: about cx 7 the run (6, 9) covers columns 6 to 8, one on
    // either side.
    EXPECT_EQ(cx - left, right - 1 - cx) << "row " << y << " is not centred";
    int mirrored = 2 * cy - y;
    ASSERT_TRUE(runs.count(mirrored)) << "row " << y << " has no mirror";
    EXPECT_EQ(runs[mirrored], runs[y]) << "row " << y;
    if (y < cy) {
      // Only the upper half is compared with the row below it; the mirror check carries the result
      // over to the lower half.
      EXPECT_LE(right - left, runs[y + 1].second - runs[y + 1].first) << "row " << y;
    }
  }
}

TEST(RegionShapesTest, TinyCircles) {
  ShapeRegion dot, plus;
  // Radius 0 still covers the centre pixel, so the region is one rectangle and not empty.
  ASSERT_TRUE(InitCircleRegion(&dot.rgn, 7, 9, 0));
  EXPECT_FALSE(IsEmptyClipRgn(&dot.rgn));
  EXPECT_EQ(dot.rgn.type, CLIPRGN_SIMPLE);
  EXPECT_EQ(dot.rgn.bounding_box, (Rect{7, 9, 8, 10}));

  ASSERT_TRUE(InitCircleRegion(&plus.rgn, 7, 9, 1));
  EXPECT_EQ(RegionRects(plus.rgn), (std::vector<Rect>{{7, 8, 8, 9}, {6, 9, 9, 10}, {7, 10, 8, 11}}));
}

TEST(RegionShapesTest, CirclesStayWithinHalfAPixelOfTheRadius) {
  for (int r = 2; r <= 40; r += 3) {
    SCOPED_TRACE("radius " + std::to_string(r));
    ShapeRegion circle;
    ASSERT_TRUE(InitCircleRegion(&circle.rgn, 100, 50, r));
    EXPECT_EQ(RegionFault(circle.rgn), "");
    // The centre pixel adds one to the exclusive sides: radius 2 about (100, 50) spans columns 98
    // to 102, so right is 103.
    EXPECT_EQ(circle.rgn.bounding_box, (Rect{100 - r, 50 - r, 101 + r, 51 + r}));
    expect_convex_and_symmetric(circle.rgn, 100, 50);
    // Squared distances avoid a root. For radius 2 the limits are 2.25 and 6.25: offset (1, 1) at
    // 2 must be inside, (2, 2) at 8 outside, and (2, 1) at 5 may be either.
    double outer = (r + 0.5) * (r + 0.5), inner = (r - 0.5) * (r - 0.5);
    // The scan goes one pixel past the radius on each side to catch pixels set outside the circle.
    for (int y = -r - 1; y <= r + 1; ++y) {
      for (int x = -r - 1; x <= r + 1; ++x) {
        double d = x * x + y * y;
        BOOL in = PtInRegion(&circle.rgn, 100 + x, 50 + y);
        if (d <= inner || d > outer) {
          EXPECT_EQ(in, d <= inner) << x << ", " << y;
        }
      }
    }
  }
}

TEST(RegionShapesTest, EllipsesFillTheirBox) {
  struct Case {
    int rx, ry;
  } cases[] = {{10, 4}, {4, 10}, {30, 29}, {1, 1}, {7, 7}, {50, 3}, {3, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE("rx " + std::to_string(c.rx) + ", ry " + std::to_string(c.ry));
    ShapeRegion ellipse;
    ASSERT_TRUE(InitEllipseRegion(&ellipse.rgn, 60, 70, c.rx, c.ry));
    EXPECT_EQ(RegionFault(ellipse.rgn), "");
    EXPECT_EQ(ellipse.rgn.bounding_box, (Rect{60 - c.rx, 70 - c.ry, 61 + c.rx, 71 + c.ry}));
    expect_convex_and_symmetric(ellipse.rgn, 60, 70);
  }
  ShapeRegion flat;
  // With a horizontal radius of 0 the shape shrinks to its centre pixel, and the vertical radius
  // of 9 has no effect.
  ASSERT_TRUE(InitEllipseRegion(&flat.rgn, 3, 4, 0, 9));
  EXPECT_EQ(RegionRects(flat.rgn), (std::vector<Rect>{{3, 4, 4, 5}}));
}

TEST(RegionShapesTest, PolygonsLeaveTheirBottomRowEmpty) {
  struct Case {
    const char* name;
    std::vector<Point> points;
    // Points at x 10 give right 11, because that column is filled, but points at y 5 give bottom
    // 5, because that row is not. An outline lying in a single row therefore succeeds with no
    // rectangles.
    std::vector<Rect> rects;
  } cases[] = {
      {"open rectangle, general filler", {{0, 0}, {10, 0}, {10, 5}, {0, 5}}, {{0, 0, 11, 5}}},
      {"closed rectangle, monotone filler", {{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}, {{0, 0, 11, 5}}},
      {"triangle", {{0, 0}, {4, 4}, {0, 4}}, {{0, 0, 1, 1}, {0, 1, 2, 2}, {0, 2, 3, 3}, {0, 3, 4, 4}}},
      {"one row", {{2, 3}, {9, 3}, {5, 3}}, {}},
  };
  for (const Case& c : cases) {
    ShapeRegion polygon;
    EXPECT_TRUE(InitPolygonRegion(&polygon.rgn, c.points.data(), static_cast<int>(c.points.size()))) << c.name;
    EXPECT_EQ(RegionFault(polygon.rgn), "") << c.name;
    EXPECT_EQ(RegionRects(polygon.rgn), c.rects) << c.name;
  }
}

TEST(RegionShapesTest, BothPolygonFillersAgreeOnAConvexOutline) {
  std::vector<Point> open{{20, 0}, {40, 10}, {35, 30}, {5, 25}, {0, 8}};
  std::vector<Point> closed = open;
  closed.push_back(open.front());
  // Repeating the first point at the end is what makes an outline count as monotone. These two
  // checks make sure that the same shape really goes through both fillers; otherwise the
  // comparison below would prove nothing.
  ASSERT_FALSE(PolygonIsMonotoneVertical(open.data(), static_cast<int>(open.size())));
  ASSERT_TRUE(PolygonIsMonotoneVertical(closed.data(), static_cast<int>(closed.size())));
  ShapeRegion general, monotone;
  ASSERT_TRUE(InitPolygonRegion(&general.rgn, open.data(), static_cast<int>(open.size())));
  ASSERT_TRUE(InitPolygonRegion(&monotone.rgn, closed.data(), static_cast<int>(closed.size())));
  EXPECT_EQ(RegionFault(general.rgn), "");
  EXPECT_EQ(RegionFault(monotone.rgn), "");
  EXPECT_EQ(general.rgn.bounding_box.top, 0);
  EXPECT_EQ(general.rgn.bounding_box.bottom, 30);
  EXPECT_EQ(monotone.rgn.bounding_box.bottom, 30);
  // The general filler covers the whole horizontal run of a shallow edge in
  // each row, the monotone one a single point of it: they differ by at most
  // the steepest run, 2.5 pixels here.
  auto g = runs_by_row(general.rgn), m = runs_by_row(monotone.rgn);
  ASSERT_EQ(g.size(), m.size());
  for (auto& [y, run] : g) {
    EXPECT_NEAR(run.first, m[y].first, 3) << "row " << y;
    EXPECT_NEAR(run.second, m[y].second, 3) << "row " << y;
  }
}

TEST(RegionShapesTest, MonotoneTest) {
  // The outline is closed, so it is refused for its shape: y turns back at 10, 0, 10, 0 and 20.
  // The diamond goes down once from 0 to 10 and up once.
  std::vector<Point> zigzag{{0, 0}, {5, 10}, {10, 0}, {15, 10}, {20, 0}, {10, 20}, {0, 0}};
  EXPECT_FALSE(PolygonIsMonotoneVertical(zigzag.data(), static_cast<int>(zigzag.size())));
  std::vector<Point> diamond{{5, 0}, {10, 5}, {5, 10}, {0, 5}, {5, 0}};
  EXPECT_TRUE(PolygonIsMonotoneVertical(diamond.data(), static_cast<int>(diamond.size())));
}

}  // namespace
