// Drawing through device contexts onto the off-screen host frame buffer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/app_services.h"
#include "host/offscreen.h"
#include "lumgui.h"

namespace {

class OffscreenScreen : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // The back end is picked from this variable when graphics start, so it must be set before
    // InitGraphics.
    setenv("LUMGUI_HOST", GetParam(), 1);
    ASSERT_EQ(InitGraphics(), 0);
    InitDCSystem();
    host = host::OffscreenBackend::active();
    ASSERT_NE(host, nullptr);
    SetBrushColor(0, RGB2Pixel(0, 0, 0, 0));
    FillBox(0, 0, 0, ScreenSurface->width, ScreenSurface->height);
    // Drops the record left by clearing the screen, so a test sees just the updates of its own
    // drawing.
    host->clear_updates();
  }
  void TearDown() override {
    TerminateDCSystem();
    QuitVideoDevice();
    setenv("LUMGUI_HOST", "offscreen", 1);
  }
  host::OffscreenBackend* host = nullptr;
};

TEST_P(OffscreenScreen, FillBoxReachesTheFrameAndItsRectangleIsShown) {
  const uint32_t orange = RGB2Pixel(0, 240, 160, 32), black = RGB2Pixel(0, 0, 0, 0);
  SetBrushColor(0, orange);
  FillBox(0, 100, 50, 4, 3);
  // Looks one pixel beyond the 4 by 3 box on each side, so a fill that is off by one in either
  // direction fails.
  for (int y = 49; y <= 53; ++y)
    for (int x = 99; x <= 104; ++x) {
      bool in = x >= 100 && x < 104 && y >= 50 && y < 53;
      ASSERT_EQ(host->pixel(x, y), in ? orange : black) << x << "," << y;
    }
  ASSERT_EQ(host->updates().size(), 1u);
  EXPECT_EQ(host->updates()[0], (host::UpdateRect{100, 50, 4, 3}));
}

TEST_P(OffscreenScreen, XorTwiceAndClippedEdges) {
  const uint32_t ink = RGB2Pixel(0, 0x55, 0xAA, 0xFF);
  SetRasterOperation(0, RASTER_XOR);
  SetPixel(0, 7, 9, ink);
  EXPECT_EQ(host->pixel(7, 9), ink);
  SetPixel(0, 7, 9, ink);
  EXPECT_EQ(host->pixel(7, 9), 0u);
  SetRasterOperation(0, RASTER_COPY);

  SetBrushColor(0, ink);
  const int w = ScreenSurface->width, h = ScreenSurface->height;
  // The box asks for 10 by 10 pixels with 2 by 2 left before the corner; the recorded update is
  // the clipped size, not the requested one.
  FillBox(0, w - 2, h - 2, 10, 10);
  EXPECT_EQ(host->pixel(w - 1, h - 1), ink);
  EXPECT_EQ(host->pixel(w - 3, h - 1), 0u);
  EXPECT_EQ(GetPixel(0, w, 0), 0u);
  EXPECT_EQ(host->updates().back(), (host::UpdateRect{w - 2, h - 2, 2, 2}));
}

TEST_P(OffscreenScreen, MemoryDCBlitsItsBoxOntoTheScreenThroughPutBox) {
  HDC mem = CreateCompatibleDCEx(0, 3, 2);
  ASSERT_NE(mem, 0u);
  const uint32_t green = RGB2Pixel(mem, 0, 200, 0);
  SetBrushColor(mem, green);
  FillBox(mem, 0, 0, 3, 2);
  EXPECT_TRUE(host->updates().empty()) << "memory DCs are not shown";
  int pitch = 0;
  uint8_t* at = LockDC(mem, nullptr, nullptr, nullptr, &pitch);
  ASSERT_NE(at, nullptr);
  Bitmap box{};
  box.bytes_per_pixel = uint8_t(ScreenSurface->format->bytes_per_pixel);
  // The bitmap borrows the memory DC's own pixels, so the DC must live until the put is done.
  box.width = 3, box.height = 2, box.pitch = uint32_t(pitch), box.pixels = at;
  UnlockDC(mem);
  SurfaceRect where{20, 30, 3, 2};
  SetSurfaceClipRect(ScreenSurface, nullptr);
  EXPECT_EQ(PutBoxToSurface(ScreenSurface, &where, &box, MainOutput(), 0), 0);
  // The box covers x 20 to 22 and y 30 to 31: this is its last pixel, and the next one checked
  // lies just past it.
  EXPECT_EQ(host->pixel(22, 31), green);
  EXPECT_EQ(host->pixel(23, 31), 0u);
  DeleteMemDC(mem);
}

// Character 9 follows the nine letters of "offscreen": the terminating null for the plain name, a
// colon for "offscreen:16".
INSTANTIATE_TEST_SUITE_P(Depths, OffscreenScreen, ::testing::Values("offscreen", "offscreen:16"),
                         [](const auto& info) { return std::string(info.param[9] ? "depth16" : "depth32"); });

}  // namespace
