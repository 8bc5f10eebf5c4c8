// Frames drawn on the screen DC: the strokes in their colours and order, as
// the line runs lay them down (rows take both ends, columns leave out the
// lower one).
#include "painter_screen.h"

namespace {

// The values differ from one another, so a pixel read back tells which colour painted it.
constexpr uint32_t kNormal = 0x790000, kReverse = 0x008000, kLight = 0xF0F0F0, kDark = 0x000082;
constexpr uint32_t kBorder = 0x747474, kFill = 0x3355AA;

// SetUp puts the marks in place after the base class has saved the element colours. Marking before
// PainterTest::SetUp() would make TearDown restore the marks instead of the old colours.
class FramesTest : public PainterTest {
 protected:
  void SetUp() override {
    PainterTest::SetUp();
    Mark(WE_wec_3dbox_normal, kNormal);
    Mark(WE_wec_3dbox_reverse, kReverse);
    Mark(WE_wec_3dbox_light, kLight);
    Mark(WE_wec_3dbox_dark, kDark);
    Mark(WE_wec_frame_border, kBorder);
  }
};

TEST_F(FramesTest, ThreeDFramesStrokeTheirEdgesInOrder) {
  struct Case {
    const char* name;
    std::function<void()> draw;
    Canvas expected;
  };
  // Every frame spans (2, 2) to (12, 10).
  Canvas thick_raised;
  // A later stroke replaces what an earlier one left, so the chain must keep the drawing order.
  // The first outline in kNormal ends up fully covered: (11, 9) turns kReverse with the lower row.
  // (10, 3) is dark from the right column until the last row makes it light. The frame ends at x =
  // 11 and y = 9, one short of the given corner.
  thick_raised.Row(2, 11, 2, kNormal)
      .Row(2, 11, 9, kNormal)
      .Column(2, 2, 9, kNormal)
      .Column(11, 2, 9, kNormal)
      .Row(2, 10, 2, kDark)
      .Row(2, 10, 8, kDark)
      .Column(2, 2, 8, kDark)
      .Column(10, 2, 8, kDark)
      .Row(2, 11, 9, kReverse)
      .Column(11, 2, 8, kReverse)
      .Column(3, 3, 7, kLight)
      .Row(3, 10, 3, kLight);
  // Flag 0x10 asks for the fill and flag 1 for the sunken look; without 0x10, kFill is still
  // passed in but must not show up. The raised thick frame ends at (11, 9) and is filled to (9,
  // 7), while the sunken one reaches (12, 10) and is filled to (10, 8).
  const Case cases[] = {
      {"thick raised, filled", [] { Draw3DThickFrameEx(0, 0, 2, 2, 12, 10, 0x10, kFill); },
       Canvas(thick_raised).Box(4, 9, 4, 7, kFill)},
      {"thick sunken, filled", [] { Draw3DThickFrameEx(0, 0, 2, 2, 12, 10, 0x11, kFill); },
       Canvas()
           .Column(2, 2, 9, kDark)
           .Row(2, 12, 2, kDark)
           .Column(3, 3, 8, kNormal)
           .Row(3, 11, 3, kNormal)
           .Row(3, 11, 9, kNormal)
           .Column(11, 3, 8, kNormal)
           .Row(2, 12, 10, kLight)
           .Column(12, 2, 9, kLight)
           .Box(4, 10, 4, 8, kFill)},
      {"thick raised, not filled", [] { Draw3DThickFrameEx(0, 0, 2, 2, 12, 10, 0, kFill); }, thick_raised},
      {"thin sunken: light lower right, dark upper left", [] { Draw3DThinFrameEx(0, 0, 2, 2, 12, 10, 0x11, kFill); },
       Canvas()
           .Row(2, 12, 10, kLight)
           .Column(12, 2, 9, kLight)
           .Column(2, 2, 9, kDark)
           .Row(2, 12, 2, kDark)
           .Box(3, 10, 3, 8, kFill)},
      {"thin raised: the colours exchanged", [] { Draw3DThinFrameEx(0, 0, 2, 2, 12, 10, 0, kFill); },
       Canvas().Row(2, 12, 10, kDark).Column(12, 2, 9, kDark).Column(2, 2, 9, kLight).Row(2, 12, 2, kLight)},
      {"border: light outline inset, dark outline over it", [] { Draw3DBorderEx(0, 0, 2, 2, 12, 10); },
       Canvas()
           .Row(3, 11, 3, kLight)
           .Row(3, 11, 9, kLight)
           .Column(3, 3, 9, kLight)
           .Column(11, 3, 9, kLight)
           .Row(2, 10, 2, kDark)
           .Row(2, 10, 8, kDark)
           .Column(2, 2, 8, kDark)
           .Column(10, 2, 8, kDark)},
      {"control raised, corners given in any order, fill first",
       [] { Draw3DControlFrameEx(0, 0, 12, 10, 2, 2, 0x10, kFill); },
       Canvas()
           .Box(3, 11, 3, 9, kFill)
           .Column(2, 2, 9, kLight)
           .Row(2, 12, 2, kLight)
           .Column(12, 2, 9, kReverse)
           .Row(2, 12, 10, kReverse)
           .Row(3, 11, 9, kDark)
           .Column(11, 3, 8, kDark)},
      {"control sunken", [] { Draw3DControlFrameEx(0, 0, 2, 2, 12, 10, 0x11, kFill); },
       Canvas()
           .Box(3, 11, 3, 9, kFill)
           .Column(2, 2, 9, kReverse)
           .Row(2, 12, 2, kReverse)
           .Row(2, 12, 10, kLight)
           .Column(12, 2, 9, kLight)
           .Column(3, 3, 8, kDark)
           .Row(3, 11, 3, kDark)
           .Row(3, 11, 9, kNormal)
           .Column(11, 3, 8, kNormal)},
  };
  for (const Case& c : cases) {
    // Without this, pixels of the previous frame would count as drawn by the next one.
    Clear();
    c.draw();
    EXPECT_EQ(Drawn(), c.expected.pixels()) << c.name << ": " << Difference(Drawn(), c.expected.pixels());
  }
}

TEST_F(FramesTest, FlatFramesAreRectanglesOrOctagonsWithCutCorners) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1, corner;
    DWORD flags;
    Canvas expected;
  };
  // The octagon's diagonals step two pixels a row; a column leaves out its
  // lower end, which the diagonal after it does not draw either.
  Canvas octagon;
  // With corners (10, 10) and (30, 25) the outline ends at x = 29 and y = 24. Cutting by 3 leaves
  // the rows x = 10 + 3 = 13 to 29 - 3 = 26, and the columns y = 13 to 20, short of 24 - 3 = 21.
  // On the right (29, 21) therefore stays blank, while on the left the diagonal before the column
  // paints (10, 21).
  octagon.Row(13, 26, 10, kBorder)
      .Pixel(27, 11, kBorder)
      .Pixel(28, 11, kBorder)
      .Pixel(28, 12, kBorder)
      .Pixel(29, 12, kBorder)
      .Pixel(29, 13, kBorder)
      .Column(29, 13, 20, kBorder)
      .Pixel(28, 22, kBorder)
      .Pixel(29, 22, kBorder)
      .Pixel(27, 23, kBorder)
      .Pixel(28, 23, kBorder)
      .Pixel(26, 24, kBorder)
      .Pixel(27, 24, kBorder)
      .Row(13, 26, 24, kBorder)
      .Pixel(12, 23, kBorder)
      .Pixel(13, 23, kBorder)
      .Pixel(11, 22, kBorder)
      .Pixel(12, 22, kBorder)
      .Pixel(10, 21, kBorder)
      .Pixel(11, 21, kBorder)
      .Column(10, 13, 20, kBorder)
      .Pixel(11, 12, kBorder)
      .Pixel(12, 12, kBorder)
      .Pixel(12, 11, kBorder)
      .Pixel(13, 11, kBorder);
  Canvas filled_octagon = Canvas().Box(10, 30, 10, 25, kFill);
  // The outline goes over the fill, and the box also shows outside the cut corners: (10, 10) is
  // kFill although the octagon does not touch it.
  for (const auto& [at, colour] : octagon.pixels()) filled_octagon.Pixel(at.first, at.second, colour);
  // Two cases give their corners in swapped order, and the expected pixels are still those of the
  // ordered rectangle.
  const Case cases[] = {
      {"corner 0: a rectangle with both corners inclusive", 10, 5, 2, 8, 0, 0,
       Canvas().Row(2, 10, 5, kBorder).Row(2, 10, 8, kBorder).Column(2, 5, 8, kBorder).Column(10, 5, 8, kBorder)},
      {"corner 0, filled: the box takes both corners too", 2, 5, 10, 8, 0, 0x10,
       Canvas().Box(2, 10, 5, 8, kBorder).Box(3, 9, 6, 7, kFill)},
      {"corner 3: cut by 3, one pixel in from the right and bottom", 10, 10, 30, 25, 3, 0, octagon},
      {"corner 3, filled: the fill reaches the given corners", 30, 25, 10, 10, 3, 0x10, filled_octagon},
  };
  for (const Case& c : cases) {
    Clear();
    DrawFlatControlFrameEx(0, 0, c.x0, c.y0, c.x1, c.y1, c.corner, c.flags, kFill);
    EXPECT_EQ(Drawn(), c.expected.pixels()) << c.name << ": " << Difference(Drawn(), c.expected.pixels());
  }
}

// With flag 1 the edges stand on x = 30 and y = 25, where flags 0 put them on 29 and 24 in the
// test above. Sample pixels are enough: y = 15 and x = 15 cross the straight edges, clear of the
// cut corners.
TEST_F(FramesTest, FlatFrameWithAKindReachesTheGivenRightAndBottom) {
  DrawFlatControlFrameEx(0, 0, 10, 10, 30, 25, 3, 1, kFill);
  PixelMap drawn = Drawn();
  EXPECT_EQ(drawn.count({30, 15}), 1u) << "right edge on x = 30";
  EXPECT_EQ(drawn.count({15, 25}), 1u) << "bottom edge on y = 25";
  EXPECT_EQ(drawn.count({29, 15}), 0u);
  EXPECT_EQ(drawn.count({10, 10}), 0u) << "corner cut";
}

}  // namespace
