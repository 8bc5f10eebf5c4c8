// Drawing bitmaps through device contexts: unscaled and scaled boxes,
// colour keys, clipping, pieces, and the refusals.
#include <gtest/gtest.h>

#include <functional>

#include "bitmap/bitmap_support.h"
#include "gfx/image/bitmap_draw.h"
#include "support/dc_screen.h"
#include "support/window_records.h"

namespace {

constexpr uint32_t kGround = 0x000000;

uint32_t Code(int x, int y) { return 0x100000u + uint32_t(0x100 * y + x + 1); }

// The source position a scaled draw shows at destination position i: 16.16
// steps, truncated.
int Nearest(int i, int source, int destination) {
  return int((int64_t(i) * ((int64_t(source) << 16) / destination)) >> 16);
}

class BitmapDrawTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64, kHeight = 48;
  // Every screen pixel against expected(x, y).
  void ExpectScreen(const std::function<uint32_t(int, int)>& expected, const char* what) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) ASSERT_EQ(screen.Pixel(x, y), expected(x, y)) << what << " at " << x << "," << y;
  }
  MemoryScreen screen{32, kWidth, kHeight};
};

TEST_F(BitmapDrawTest, UnscaledAndScaledBoxes) {
  TestBitmap t(4, 3, 4, Code);
  ASSERT_TRUE(FillBoxWithBitmap(0, 10, 5, 0, 0, &t.bitmap));
  ExpectScreen([&](int x, int y) { return x >= 10 && x < 14 && y >= 5 && y < 8 ? Code(x - 10, y - 5) : kGround; },
               "own size");
  screen.Fill(kGround);
  ASSERT_TRUE(FillBoxWithBitmap(0, 20, 10, 8, 9, &t.bitmap));
  ExpectScreen(
      [&](int x, int y) {
        if (x < 20 || x >= 28 || y < 10 || y >= 19) return kGround;
        return Code(Nearest(x - 20, 4, 8), Nearest(y - 10, 3, 9));
      },
      "doubled and tripled");
}

}  // namespace
