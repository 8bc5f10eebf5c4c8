/*
 * Draws circles, ellipses, arcs and polygons on the fixture's memory screen and checks which
 * pixels changed. Drawn() reports only that a pixel differs from the ground colour, so colours are
 * read from the screen separately. Drawings add up on the screen, so Clear() has to come between
 * two shapes that are compared. Where exact polygon shapes matter, the top-left of the screen is
 * also matched with a stored reference picture.
 */
#include <cmath>

#include "draw_fixture.h"
#include "support/reference_picture.h"

namespace {

using ShapesTest = DrawTest;

// The top-left 64x48 of the screen, where the pictured shapes are drawn.
testsupport::RgbPicture TopLeftPicture(const MemoryScreen& screen) {
  const Surface* s = screen.surface();
  const PixelFormat* f = s->format;
  // The size is cut to 64x48 but the pitch stays that of the whole 96-pixel-wide surface, since it
  // gives the distance between row starts. A pitch worked out from 64 pixels would read sheared
  // rows.
  const host::FrameFormat area{64,       48,          f->bits_per_pixel, f->bytes_per_pixel,
                               s->pitch, f->red_mask, f->green_mask,     f->blue_mask};
  return testsupport::frame_picture(area, static_cast<const uint8_t*>(s->pixels));
}

TEST_F(ShapesTest, RadiusZeroAndOneDrawADotOrATinyRing) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, so they convert to plain function pointers; they reach the
    // screen through DC 0.
    void (*draw)();
    PixelSet expected;
  };
  // A radius of zero or less gives the centre pixel alone. One zero radius is enough for an
  // ellipse: rx 0 with ry 7 is a dot, not a column. At radius 1 the outline lacks the centre and
  // the fill has it.
  const Case cases[] = {
      {"Circle r 0", [] { Circle(0, 20, 20, 0); }, {{20, 20}}},
      {"Circle r -3", [] { Circle(0, 20, 20, -3); }, {{20, 20}}},
      {"FillCircle r 0", [] { FillCircle(0, 20, 20, 0); }, {{20, 20}}},
      {"Ellipse rx 0", [] { Ellipse(0, 20, 20, 0, 7); }, {{20, 20}}},
      {"FillEllipse ry 0", [] { FillEllipse(0, 20, 20, 7, 0); }, {{20, 20}}},
      {"CircleArc r 0", [] { CircleArc(0, 20, 20, 0, 0, 5760); }, {{20, 20}}},
      {"Circle r 1", [] { Circle(0, 20, 20, 1); }, {{20, 19}, {19, 20}, {21, 20}, {20, 21}}},
      {"FillCircle r 1: rows y - 1 to y + 1",
       [] { FillCircle(0, 20, 20, 1); },
       {{20, 19}, {19, 20}, {20, 20}, {21, 20}, {20, 21}}},
  };
  for (const Case& c : cases) {
    Clear();
    c.draw();
    EXPECT_EQ(Drawn(), c.expected) << c.name << ": " << Describe(Drawn());
  }
  // The sets above cannot tell pen from brush, so the colour is read at (20,19), a pixel that both
  // shapes cover.
  Clear();
  Circle(0, 20, 20, 1);
  EXPECT_EQ(screen.Pixel(20, 19), kPen) << "outlines in the pen colour";
  Clear();
  FillCircle(0, 20, 20, 1);
  EXPECT_EQ(screen.Pixel(20, 19), kBrush) << "fills in the brush colour";
}

TEST_F(ShapesTest, OutlinesAreTheEndsOfTheFilledSpans) {
  FillEllipse(0, 40, 40, 20, 9);
  const PixelSet filled = Drawn();
  Clear();
  Ellipse(0, 40, 40, 20, 9);
  const PixelSet outline = Drawn();
  // The rows are 40 - 9 to 40 + 9. A row without filled pixels keeps lo at 1000 and hi at -1, so
  // the ASSERT_LE below stops the test there.
  for (int y = 31; y <= 49; ++y) {
    int lo = 1000, hi = -1;
    for (auto [x, yy] : filled)
      if (yy == y) lo = std::min(lo, x), hi = std::max(hi, x);
    ASSERT_LE(lo, hi) << "row " << y;
    EXPECT_TRUE(outline.count({lo, y}) && outline.count({hi, y})) << "row " << y;
  }
  // The converse of the loop above: the outline has no pixel outside the fill.
  for (auto p : outline) EXPECT_TRUE(filled.count(p)) << p.first << "," << p.second;
  // The first pixels beyond each radius: 40 - 9 - 1 = 30 and 50 vertically, 40 - 20 - 1 = 19 and
  // 61 horizontally.
  EXPECT_FALSE(filled.count({40, 30}) || filled.count({40, 50}) || filled.count({19, 40}) || filled.count({61, 40}));
}

// The pixels relative to the centre (40, 40).
PixelSet Centred(const PixelSet& drawn) {
  PixelSet relative;
  for (auto [x, y] : drawn) relative.insert({x - 40, y - 40});
  return relative;
}

TEST_F(ShapesTest, ArcsFollowTheirSweep) {
  // Angles count 64 to the degree: 90 x 64 = 5760 and 360 x 64 = 23040. They run counterclockwise
  // from the right, and since y grows downward the upper half has y <= 0.
  constexpr int r = 20, quarter = 5760, half = 11520, full = 23040;
  auto draw = [&](int start, int sweep) {
    Clear();
    CircleArc(0, 40, 40, r, start, sweep);
    return Centred(Drawn());
  };
  EXPECT_EQ(draw(0, full), PixelSet({{r, 0}})) << "a full turn ends where it starts: the start pixel";

  const PixelSet upper = draw(0, half);
  EXPECT_TRUE(upper.count({r, 0}) && upper.count({0, -r}) && upper.count({-r, 0}));
  for (auto [x, y] : upper) {
    EXPECT_LE(y, 0) << "the upper half only: " << x << "," << y;
    // With r = 20 the squared distance may be 380 to 420, a distance of about 19.5 to 20.5, so
    // half a pixel either way.
    EXPECT_LE(std::abs(x * x + y * y - r * r), r) << "on the circle: " << x << "," << y;
  }
  const PixelSet lower = draw(half, half);
  for (auto [x, y] : lower) EXPECT_GE(y, 0) << "the lower half only: " << x << "," << y;

  PixelSet quarters;
  for (int q = 0; q < 4; ++q) {
    const PixelSet part = draw(q * quarter, quarter);
    // The signs of the quarter's side: q 0 is upper right (1, -1), q 1 upper left, q 2 lower left,
    // q 3 lower right. The products below may be zero because pixels on the axes belong to both
    // neighbouring quarters.
    const int sx = q == 0 || q == 3 ? 1 : -1, sy = q < 2 ? -1 : 1;
    for (auto [x, y] : part) EXPECT_TRUE(x * sx >= 0 && y * sy >= 0) << "quarter " << q << ": " << x << "," << y;
    quarters.insert(part.begin(), part.end());
  }
  PixelSet halves = upper;
  halves.insert(lower.begin(), lower.end());
  EXPECT_EQ(quarters, halves) << "four quarters draw the circle that two halves draw";

  EXPECT_EQ(draw(quarter, -quarter), draw(0, quarter)) << "a negative sweep runs back from its start";
  EXPECT_EQ(draw(10 * full + 640, quarter), draw(640, quarter)) << "whole turns in the start angle";
  const PixelSet most = draw(640, full - 1280);
  EXPECT_GT(most.size(), upper.size()) << "an arc past its start angle's value wraps round";
}

TEST_F(ShapesTest, PolygonsFillFromTheTopRowToAboveTheBottomRow) {
  const Point two[] = {{10, 10}, {30, 30}};
  // Two points enclose no area: the call reports failure and leaves the screen alone.
  EXPECT_FALSE(FillPolygon(0, two, 2));
  EXPECT_TRUE(Drawn().empty());

  struct Case {
    const char* name;
    std::vector<Point> points;
    const char* picture;  // the reference of the exact pixels
  };
  const Case cases[] = {
      {"triangle (monotone)", {{10, 10}, {40, 12}, {20, 30}}, "fill_polygon_triangle"},
      {"square (monotone, closed)", {{10, 10}, {30, 10}, {30, 25}, {10, 25}, {10, 10}}, "fill_polygon_square"},
      {"zig-zag (general)", {{10, 10}, {50, 10}, {50, 40}, {30, 20}, {10, 40}}, "fill_polygon_zigzag"},
  };
  for (const Case& c : cases) {
    Clear();
    EXPECT_TRUE(FillPolygon(0, c.points.data(), int(c.points.size()))) << c.name;
    // Only the top and bottom rows are taken from the points. For the triangle they are 10 and 30,
    // so rows 10 to 29 must each have a pixel and row 30 none.
    int top = 1000, bottom = -1;
    for (Point p : c.points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    const PixelSet drawn = Drawn();
    for (int y = top; y < bottom; ++y) {
      bool row = false;
      for (auto [x, yy] : drawn) row = row || yy == y;
      EXPECT_TRUE(row) << c.name << ": row " << y << " filled";
    }
    for (auto [x, y] : drawn) {
      EXPECT_GE(y, top) << c.name;
      EXPECT_LT(y, bottom) << c.name << ": the bottom row of the box stays empty";
    }
    // The row checks say nothing about the width of a row or the notch of the zig-zag; the picture
    // does. All points lie within its 64x48 area.
    EXPECT_TRUE(testsupport::matches_reference_picture(c.picture, TopLeftPicture(screen))) << c.name;
  }

  Clear();
  // Here top and bottom are the same row, and it is drawn all the same. The run goes from the
  // smallest x to the largest, both included, though the last point, 18, lies between them.
  const Point flat[] = {{10, 20}, {30, 20}, {18, 20}};
  EXPECT_TRUE(FillPolygon(0, flat, 3));
  PixelSet run;
  for (int x = 10; x <= 30; ++x) run.insert({x, 20});
  EXPECT_EQ(Drawn(), run) << "points on one row: one run";
}

}  // namespace
