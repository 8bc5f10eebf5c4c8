#include <limits>
#include <random>
#include <utility>

#include "draw_fixture.h"

namespace {

PixelSet Row(int x0, int x1, int y) {
  PixelSet s;
  for (int x = x0; x <= x1; ++x) s.insert({x, y});
  return s;
}
PixelSet Column(int x, int y0, int y1) {
  PixelSet s;
  for (int y = y0; y <= y1; ++y) s.insert({x, y});
  return s;
}

using LinesTest = DrawTest;

TEST_F(LinesTest, LineToCoversItsEndsAsTheRunsDo) {
  struct Case {
    const char* name;
    Point from, to;
    PixelSet expected;
  };
  const Case cases[] = {
      {"rightward row: both ends", {0, 0}, {5, 0}, Row(0, 5, 0)},
      {"leftward row: both ends", {5, 3}, {0, 3}, Row(0, 5, 3)},
      {"downward column: the lower end left out", {0, 0}, {0, 5}, Column(0, 0, 4)},
      {"upward column: the lower end left out", {0, 5}, {0, 0}, Column(0, 0, 4)},
      {"to the pen position: nothing", {7, 7}, {7, 7}, {}},
      {"steep line: one pixel a row after the start", {10, 10}, {12, 14}, {{11, 11}, {11, 12}, {12, 13}, {12, 14}}},
      {"flat line: two pixels a step after the start, none past the end",
       {10, 10},
       {14, 12},
       {{11, 11}, {12, 11}, {13, 11}, {13, 12}, {14, 12}}},
      {"flat line leftward: the second pixel of each step falls back",
       {14, 12},
       {10, 10},
       {{13, 11}, {14, 11}, {12, 11}, {11, 10}, {12, 10}, {10, 10}}},
  };
  for (const Case& c : cases) {
    Clear();
    MoveTo(0, c.from.x, c.from.y);
    LineTo(0, c.to.x, c.to.y);
    EXPECT_EQ(Drawn(), c.expected) << c.name << ": " << Describe(Drawn());
  }
}

// Points and ends at the int range's edges: what shows is drawn, the rest
// is not, and nothing on the way leaves the range.
TEST_F(LinesTest, PointsAndLinesAtTheIntRangesEdgesDrawWhatShows) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  for (const auto& [x, y] : {std::pair{kMin, kMin}, {kMax, kMax}, {kMin, 3}, {3, kMax}}) SetPixel(0, x, y, kPen);
  EXPECT_TRUE(Drawn().empty()) << Describe(Drawn());
  const struct {
    int x0, y0, x1, y1;
    PixelSet shown;
  } cases[] = {
      {10, 5, kMin, 5, Row(0, 10, 5)},
      {5, 10, 5, kMin, Column(5, 0, 9)},
      {kMin, 7, kMax, 7, Row(0, kWidth - 1, 7)},
  };
  for (const auto& c : cases) {
    Clear();
    MoveTo(0, c.x0, c.y0);
    LineTo(0, c.x1, c.y1);
    EXPECT_EQ(Drawn(), c.shown) << c.x1 << "," << c.y1 << ": " << Describe(Drawn());
  }
  // A slanted line from one corner of the range to the other shows what a
  // short line on the same course, with its ends off the screen, shows.
  Clear();
  MoveTo(0, kWidth + 10, kWidth + 10);
  LineTo(0, -10, -10);
  const PixelSet near = Drawn();
  ASSERT_FALSE(near.empty());
  Clear();
  MoveTo(0, kMax, kMax);
  LineTo(0, kMin, kMin);
  EXPECT_EQ(Drawn(), near) << Describe(Drawn());
}

TEST_F(LinesTest, ThePenMovesAlsoWhenNothingIsDrawn) {
  HDC dc = GetClientDC(0);  // no such window: a hidden DC that draws nothing
  MoveTo(0, 3, 4);
  LineTo(0, 3, 4);
  LineTo(0, 9, 4);
  EXPECT_EQ(Drawn(), Row(3, 9, 4));
  if (dc) {
    MoveTo(dc, 1, 1);
    LineTo(dc, 20, 20);
    EXPECT_EQ(Drawn(), Row(3, 9, 4)) << "a DC of no window draws nothing";
    ReleaseDC(dc);
  }
}

TEST_F(LinesTest, RectangleOutlinesBothCornersInclusive) {
  Rectangle(0, 8, 6, 5, 4);  // corners in any order
  PixelSet expected = Row(5, 8, 4);
  expected.merge(Row(5, 8, 6));
  expected.insert({5, 5});
  expected.insert({8, 5});
  EXPECT_EQ(Drawn(), expected) << Describe(Drawn());
}

TEST_F(LinesTest, FocusRectDotsThroughXorAndRestoresTheRasterOperation) {
  for (int rop : {RASTER_COPY, RASTER_AND, RASTER_OR, RASTER_XOR}) {
    for (Rect r : {Rect{10, 10, 20, 16}, Rect{30, 30, 30, 30}}) {
      Clear();
      SetRasterOperation(0, rop);
      FocusRect(0, r.left, r.top, r.right, r.bottom);
      EXPECT_EQ(GetRasterOperation(0), rop) << "rop " << rop << " at " << r.left;
      SetRasterOperation(0, RASTER_COPY);
    }
  }
  Clear();
  FillCircle(0, 50, 50, 3);
  const PixelSet solid = Drawn();

  Clear();
  FocusRect(0, 10, 10, 20, 16);
  // Every second pixel; the top corners are met by a row and a column and
  // so inverted twice.
  PixelSet dots;
  for (int x : {12, 14, 16, 18}) dots.insert({x, 10});
  for (int x : {10, 12, 14, 16, 18, 20}) dots.insert({x, 16});
  for (int y : {12, 14}) dots.insert({10, y}), dots.insert({20, y});
  EXPECT_EQ(Drawn(), dots) << Describe(Drawn());
  FocusRect(0, 10, 10, 20, 16);
  EXPECT_TRUE(Drawn().empty()) << "XOR twice restores the screen: " << Describe(Drawn());
  FocusRect(0, 30, 30, 30, 30);
  EXPECT_EQ(Drawn(), PixelSet({{30, 30}})) << "a single point";

  Clear();
  FocusRect(0, 10, 10, 20, 16);
  Clear();
  FillCircle(0, 50, 50, 3);
  EXPECT_EQ(Drawn(), solid) << "a fill after the dotted outline is solid";
}

TEST_F(LinesTest, DottedLinesSetEverySecondPixel) {
  DrawHVDotLine(0, 3, 2, 1, TRUE);
  EXPECT_TRUE(Drawn().empty()) << "length 1 at an odd x";
  DrawHVDotLine(0, 4, 2, 1, TRUE);
  EXPECT_EQ(Drawn(), PixelSet({{4, 2}}));
  Clear();
  DrawHVDotLine(0, 10, 20, 6, TRUE);
  EXPECT_EQ(Drawn(), PixelSet({{10, 20}, {12, 20}, {14, 20}, {16, 20}}));
  Clear();
  DrawHVDotLine(0, 10, 20, 6, FALSE);
  EXPECT_EQ(Drawn(), PixelSet({{10, 20}, {10, 22}, {10, 24}}));
}

// The clip region is the screen DC's own: the surface bounds cut by a
// rectangle, with a hole in the middle so lines cross several bands.
TEST_F(LinesTest, EveryClippedLineKeepsTheUnclippedLinesPixels) {
  const Rect clip{20, 15, 70, 60}, hole{35, 30, 50, 42};
  std::mt19937 random(20261214);
  std::uniform_int_distribution<int> x_of(-30, kWidth + 30), y_of(-30, kHeight + 30);
  for (int i = 0; i < 400; ++i) {
    const Point a{x_of(random), y_of(random)}, b{x_of(random), y_of(random)};
    SCOPED_TRACE(testing::Message() << "line " << i << " (" << a.x << "," << a.y << ")-(" << b.x << "," << b.y << ")");
    Clear();
    Rect whole{0, 0, kWidth, kHeight};
    SetClipRgn(&ScreenDC.effective_clip, &whole);
    MoveTo(0, a.x, a.y);
    LineTo(0, b.x, b.y);
    PixelSet expected;
    for (auto [x, y] : Drawn()) {
      bool in_clip = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
      bool in_hole = x >= hole.left && x < hole.right && y >= hole.top && y < hole.bottom;
      if (in_clip && !in_hole) expected.insert({x, y});
    }
    Clear();
    SetClipRgn(&ScreenDC.effective_clip, &clip);
    SubtractClipRect(&ScreenDC.effective_clip, &hole);
    MoveTo(0, a.x, a.y);
    LineTo(0, b.x, b.y);
    ASSERT_EQ(Drawn(), expected) << "clipped " << Describe(Drawn()) << "\nunclipped " << Describe(expected);
  }
}

TEST_F(LinesTest, LineClipperPutsTheEndsOnTheRectanglesEdges) {
  const Rect r{10, 10, 30, 20};
  struct Case {
    Point a, b;
    bool kept;
    Point ca, cb;
  };
  const Case cases[] = {
      {{0, 15}, {40, 15}, true, {10, 15}, {29, 15}},
      {{15, 25}, {15, 0}, true, {15, 10}, {15, 19}},
      {{0, 0}, {5, 40}, false, {}, {}},
      {{12, 12}, {20, 18}, true, {12, 12}, {20, 18}},
      {{0, 10}, {40, 20}, true, {10, 13}, {29, 17}},
      {{31, 5}, {40, 30}, false, {}, {}},
  };
  for (const Case& c : cases) {
    int x0 = c.a.x, y0 = c.a.y, x1 = c.b.x, y1 = c.b.y;
    EXPECT_EQ(LineClipper(&r, &x0, &y0, &x1, &y1), c.kept) << c.a.x << "," << c.a.y;
    if (!c.kept) continue;
    EXPECT_EQ(x0, c.ca.x);
    EXPECT_EQ(y0, c.ca.y);
    EXPECT_EQ(x1, c.cb.x);
    EXPECT_EQ(y1, c.cb.y);
  }
}

// A straight vertical curve drawn through XOR shows every joint of its
// segments as a gap: each segment leaves its lower end out, the joint is set
// once more and the next segment clears it again.
TEST(SplineTest, SidesLongerThan181PixelsKeepTheirLength) {
  MemoryScreen screen{32, 4, 3010};
  screen.Fill(0);
  SetPenColor(0, 0xFFFFFF);
  SetRasterOperation(0, RASTER_XOR);
  // Sides of 1000 pixels: L = 3000 gives round(sqrt(3000) x 1.2) = 66, so
  // the cap of 64 points. Squared in 16.16 the sides would saturate at 181
  // pixels and give 28 points.
  const Point p[4] = {{1, 0}, {1, 1000}, {1, 2000}, {1, 3000}};
  SplineTo(0, p);
  SetRasterOperation(0, RASTER_COPY);
  std::vector<int> gaps;
  for (int y = 0; y <= 3000; ++y)
    if (screen.Pixel(1, y) == 0) gaps.push_back(y);
  std::vector<int> joints;
  for (int k = 1; k <= 62; ++k) joints.push_back(int(3000.0 * k / 63 + 0.5));
  EXPECT_EQ(gaps, joints);
  EXPECT_EQ(screen.Pixel(1, 3000), 0xFFFFFFu) << "the last end";
}

TEST(SplineTest, ShortCurvesUseFewerSegments) {
  MemoryScreen screen{32, 4, 40};
  screen.Fill(0);
  SetPenColor(0, 0xFFFFFF);
  SetRasterOperation(0, RASTER_XOR);
  const Point p[4] = {{1, 0}, {1, 10}, {1, 20}, {1, 30}};
  SplineTo(0, p);  // L = 30: round(sqrt(30) x 1.2) = 7 points
  SetRasterOperation(0, RASTER_COPY);
  std::vector<int> gaps;
  for (int y = 0; y <= 30; ++y)
    if (screen.Pixel(1, y) == 0) gaps.push_back(y);
  EXPECT_EQ(gaps, (std::vector<int>{5, 10, 15, 20, 25}));
}

}  // namespace
