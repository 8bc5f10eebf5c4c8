// Bitmaps drawn onto the off-screen host frame: what reaches the frame and
// which rectangles are shown, at 32 and 16 bits.
#include <gtest/gtest.h>

#include <cstdlib>

#include "bitmap/bitmap_support.h"
#include "host/offscreen.h"

namespace {

// Each test runs once for each host setting. Source and the ground both go through RGB2Pixel, so
// the expected values lose the same bits as the bitmap at 16 bits.
class BitmapFrame : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // Must come before InitGraphics, which brings up the host the setting names.
    setenv("LUMGUI_HOST", GetParam(), 1);
    ASSERT_EQ(InitGraphics(), 0);
    InitDCSystem();
    host = host::OffscreenBackend::active();
    ASSERT_NE(host, nullptr);
    ground = RGB2Pixel(0, 0, 0, 0);
    SetBrushColor(0, ground);
    FillBox(0, 0, 0, ScreenSurface->width, ScreenSurface->height);
    // The fill above reports a rectangle of its own; dropping it lets the tests count only their
    // draws.
    host->clear_updates();
  }
  void TearDown() override {
    TerminateDCSystem();
    QuitVideoDevice();
    // The environment outlives the test, so a later one would otherwise inherit the 16-bit host.
    setenv("LUMGUI_HOST", "offscreen", 1);
  }
  // A 24 x 16 picture of screen pixels: colour from the position.
  uint32_t Source(int x, int y) const { return RGB2Pixel(0, uint8_t(x * 10), uint8_t(y * 15), uint8_t(200 - x * 8)); }
  // The frame over the box against the bitmap sampled into it, and one
  // pixel of ground around it.
  void ExpectDrawn(int bx, int by, int bw, int bh, bool keyed = false) {
    for (int y = by - 1; y <= by + bh; ++y)
      for (int x = bx - 1; x <= bx + bw; ++x) {
        uint32_t want = ground;
        if (x >= bx && x < bx + bw && y >= by && y < by + bh) {
          const int sx = Nearest(x - bx, 24, bw), sy = Nearest(y - by, 16, bh);
          // In the keyed pattern, sampled positions whose sum is a multiple of 4 are holes and
          // must show the ground.
          if (!keyed || (sx + sy) % 4) want = Source(sx, sy);
        }
        ASSERT_EQ(host->pixel(x, y), want) << x << "," << y;
      }
  }
  host::OffscreenBackend* host = nullptr;
  uint32_t ground = 0;
};

TEST_P(BitmapFrame, UnscaledAndScaledDrawsReachTheFrame) {
  Bitmap b{};
  ASSERT_TRUE(InitBitmap(0, 24, 16, 0, nullptr, &b));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) SetPixelInBitmap(&b, x, y, Source(x, y));
  ASSERT_TRUE(FillBoxWithBitmap(0, 100, 50, 0, 0, &b));
  ExpectDrawn(100, 50, 24, 16);
  ASSERT_TRUE(FillBoxWithBitmap(0, 200, 50, 61, 37, &b));
  ExpectDrawn(200, 50, 61, 37);
  ASSERT_TRUE(FillBoxWithBitmap(0, 300, 50, 10, 7, &b));
  ExpectDrawn(300, 50, 10, 7);
  const auto updates = host->updates();
  // One rectangle for each draw, in call order, holding exactly the box drawn and not the bitmap's
  // size.
  ASSERT_EQ(updates.size(), 3u);
  EXPECT_EQ(updates[0], (host::UpdateRect{100, 50, 24, 16}));
  EXPECT_EQ(updates[1], (host::UpdateRect{200, 50, 61, 37}));
  EXPECT_EQ(updates[2], (host::UpdateRect{300, 50, 10, 7}));
  UnloadBitmap(&b);
}

TEST_P(BitmapFrame, ColourKeyedDrawsLeaveTheFrameBeneath) {
  Bitmap b{};
  ASSERT_TRUE(InitBitmap(0, 24, 16, 0, nullptr, &b));
  const uint32_t key = RGB2Pixel(0, 255, 0, 255);
  // The same rule as in ExpectDrawn; change both together.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) SetPixelInBitmap(&b, x, y, (x + y) % 4 ? Source(x, y) : key);
  b.type = BMF_COLOR_KEY;
  b.color_key = key;
  ASSERT_TRUE(FillBoxWithBitmapEx(0, 400, 100, 0, 0, &b, TRUE));
  ExpectDrawn(400, 100, 24, 16, true);
  ASSERT_TRUE(FillBoxWithBitmap(0, 500, 100, 48, 40, &b));
  ExpectDrawn(500, 100, 48, 40, true);
  UnloadBitmap(&b);
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapFrame, ::testing::Values("offscreen", "offscreen:16"),
                         [](const auto& info) { return std::string(info.param[9] ? "depth16" : "depth32"); });

}  // namespace
