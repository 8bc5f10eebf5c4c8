/*
 * Support for the painter tests: saves the shared element colours before each test and restores
 * them afterwards, so marks do not leak between tests, and reads the screen back as a pixel map.
 */
#include "painter_screen.h"

#include <algorithm>

void PainterTest::SetUp() {
  std::copy(std::begin(WinElementColors), std::end(WinElementColors), saved_.begin());
  Clear();
}

void PainterTest::TearDown() { std::copy(saved_.begin(), saved_.end(), std::begin(WinElementColors)); }

PixelMap PainterTest::Drawn() const {
  return ReadPixels(kWidth, kHeight, kGround, [this](int x, int y) { return screen.Pixel(x, y); });
}

uint32_t PainterTest::Mark(int index, uint32_t pixel) {
  WinElementColors[index] = pixel;
  return pixel;
}

// The colour function is asked once for each pixel, row by row; the destructor unloads the bitmap.
TestPicture::TestPicture(int width, int height, const std::function<uint32_t(int, int)>& colour) {
  EXPECT_TRUE(InitBitmap(0, uint32_t(width), uint32_t(height), 0, nullptr, &bitmap_));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) SetPixelInBitmap(&bitmap_, x, y, colour(x, y));
}

TestPicture::~TestPicture() { UnloadBitmap(&bitmap_); }
