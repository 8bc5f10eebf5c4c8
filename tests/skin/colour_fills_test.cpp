/*
 * Checks the two colour fills pixel by pixel against a canvas built by hand, and the gradient's
 * step arithmetic by its numbers. Box coordinates given to the fills exclude the right and bottom
 * edge, while the canvas takes inclusive ones, so a box from 3 to 9 is expected in columns 3 to 8.
 */
#include "painter_screen.h"

namespace {

using ColourFillTest = PainterTest;

TEST_F(ColourFillTest, TwoToneBoxGivesTheUpperTwoFifthsToTheUpperColour) {
  constexpr uint32_t kUpper = 0xC04000, kLower = 0x0040C0;
  struct Case {
    const char* name;
    int y0, y1, upper_rows;
  };
  // The upper part is height * 2 / 5 in whole numbers: 10 gives 4, 3 gives 1 and 2 gives 0.
  const Case cases[] = {
      {"height 10: 4 upper, 6 lower", 5, 15, 4},
      {"height 3: 1 upper", 5, 8, 1},
      {"height 2: all lower", 5, 7, 0},
  };
  for (const Case& c : cases) {
    Clear();
    FillTwoToneBox(0, kUpper, kLower, 3, c.y0, 9, c.y1);
    Canvas expected;
    if (c.upper_rows) expected.Box(3, 8, c.y0, c.y0 + c.upper_rows - 1, kUpper);
    expected.Box(3, 8, c.y0 + c.upper_rows, c.y1 - 1, kLower);
    EXPECT_EQ(Drawn(), expected.pixels()) << c.name << ": " << Difference(Drawn(), expected.pixels());
  }
}

TEST_F(ColourFillTest, GradientRunsFromTheBottomRowToTheTopRowInsideTheBox) {
  struct Case {
    const char* name;
    uint32_t bottom, top;
    int y0, y1;
    std::vector<uint32_t> rows_up;  // from the bottom row up
  };
  // Colours are spread over height - 1 steps. With 5 rows blue rises by 255 / 4 = 63.75 a row, and
  // cutting off the fraction gives 0x3F, 0x7F, 0xBF and 0xFF.
  const Case cases[] = {
      {"height 1: the bottom colour", 0x102030, 0xF0E0D0, 10, 11, {0x102030}},
      {"height 2: bottom then top", 0x102030, 0xF0E0D0, 10, 12, {0x102030, 0xF0E0D0}},
      {"rising blue in quarters", 0x000000, 0x0000FF, 10, 15, {0x000000, 0x00003F, 0x00007F, 0x0000BF, 0x0000FF}},
      {"falling red, rising green: halves truncate", 0xFF0000, 0x00FF00, 10, 13, {0xFF0000, 0x7F7F00, 0x00FF00}},
  };
  for (const Case& c : cases) {
    // No case uses this colour, so black rows count as drawn as well.
    screen.Fill(0xABCDEF);
    FillGradientBox(0, c.bottom, c.top, 4, c.y0, 20, c.y1);
    Canvas expected;
    int y = c.y1 - 1;
    for (uint32_t colour : c.rows_up) expected.Row(4, 19, y--, colour);
    PixelMap drawn = ReadPixels(kWidth, kHeight, 0xABCDEF, [this](int x, int y) { return screen.Pixel(x, y); });
    EXPECT_EQ(drawn, expected.pixels()) << c.name << ": " << Difference(drawn, expected.pixels());
  }
}

TEST_F(ColourFillTest, GradientStepsAreSixteenSixteenPerChannel) {
  struct Case {
    const char* name;
    int n;
    DWORD end, start;
    std::array<int, 3> steps;
  };
  // A step is the channel's difference times 65536, divided by the row count and rounded: 65536 /
  // 3 = 21845.3 gives 21845, and 255 * 65536 / 40000 = 417.8 gives 418.
  const Case cases[] = {
      {"no rows: the start colour itself", 0, 0xFFFFFF, 0x030201, {1 << 16, 2 << 16, 3 << 16}},
      // Red is byte 0, blue byte 2.
      {"red up, blue down over 4 rows", 4, 0x0000FF, 0xFF0000, {(255 << 16) / 4, 0, -(255 << 16) / 4}},
      {"a negative count counts its size", -4, 0x0000FF, 0xFF0000, {(255 << 16) / 4, 0, -(255 << 16) / 4}},
      {"a third rounds to the nearest", 3, 0x000001, 0x000000, {21845, 0, 0}},
      {"a box taller than 32767 rows keeps its step", 40000, 0x0000FF, 0x000000, {418, 0, 0}},
  };
  for (const Case& c : cases) {
    int steps[3] = {7, 7, 7};
    ComputeGradientStep(c.n, c.end, c.start, steps);
    EXPECT_EQ((std::array<int, 3>{steps[0], steps[1], steps[2]}), c.steps) << c.name;
  }
}

}  // namespace
