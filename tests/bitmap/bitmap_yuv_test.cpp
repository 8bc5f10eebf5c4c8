// YUV planes of bitmaps: Y for every pixel, chroma from the top-left pixel
// of each whole 2 x 2 block, zeros for transparent pixels.
#include <gtest/gtest.h>

#include <vector>

#include "bitmap/bitmap_support.h"
#include "gfx/image/bitmap_draw.h"
#include "support/dc_screen.h"

namespace {

// Checks the YUV conversion against one small picture whose expected luma and chroma are written
// out by hand. GetYUVFromBitmap is given a caller's buffer, while LoadGetYUVFromBitmap fills the
// block that InitBitmap attached to the record. The pixel mode, set through PixelModeScope before
// these calls, decides whether U and V are separate planes or interleaved pairs, and whether a
// loaded bitmap gets planes at all.
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlack = 0x000000, kKey = 0x00FF00;

// White, with red at (2, 0) and (1, 1), black at (0, 2) and the key at (2, 2).
uint32_t Picture(int x, int y) {
  // Red at (2, 0) is a chroma sample, but red at (1, 1) is not: block 0 must still give 128/128,
  // which averaging its four pixels would not.
  if ((x == 2 && y == 0) || (x == 1 && y == 1)) return kRed;
  if (x == 0 && y == 2) return kBlack;
  if (x == 2 && y == 2) return kKey;
  return kWhite;
}

// Studio-range values: white 235/128/128, black 16/128/128, red 82/90/240.
uint8_t ExpectedY(int x, int y, bool key_transparent) {
  const uint32_t p = Picture(x, y);
  if (p == kKey) return key_transparent ? 0 : 144;  // green
  return p == kRed ? 82 : p == kBlack ? 16 : 235;
}

// Chroma samples 0 to 3 come from (0, 0), (2, 0), (0, 2) and (2, 2).
const uint8_t kU[] = {128, 90, 128, 0};
const uint8_t kV[] = {128, 240, 128, 0};

class BitmapYuvTest : public ::testing::Test {
 protected:
  MemoryScreen screen{32, 16, 16};
};

TEST_F(BitmapYuvTest, FiveByFiveGivesTwentyFiveYAndFourChromaSamplesEach) {
  TestBitmap t(5, 5, 4, Picture);
  t.bitmap.type = BMF_COLOR_KEY;
  t.bitmap.color_key = kKey;
  for (int mode : {3, 17}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    PixelModeScope scope(mode);
    std::vector<uint8_t> buffer(25 + 8 + 4, 0xEE);
    GetYUVFromBitmap(&t.bitmap, buffer.data());
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(buffer[y * 5 + x], ExpectedY(x, y, true)) << x << "," << y;
    for (int k = 0; k < 4; ++k) {
      const bool interleaved = mode == 17;
      // After 25 Y bytes, mode 17 stores U at 25, 27, 29, 31 and V at 26, 28, 30, 32; mode 3
      // stores U at 25 to 28 and V at 29 to 32.
      EXPECT_EQ(buffer[25 + (interleaved ? 2 * k : k)], kU[k]) << "U " << k;
      EXPECT_EQ(buffer[(interleaved ? 26 + 2 * k : 29 + k)], kV[k]) << "V " << k;
    }
    for (size_t i = 33; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xEE) << "past the planes: " << i;
  }
}

TEST_F(BitmapYuvTest, WithoutAColourKeyNoPixelIsTransparent) {
  TestBitmap t(5, 5, 4, Picture);
  std::vector<uint8_t> buffer(33);
  GetYUVFromBitmap(&t.bitmap, buffer.data());
  EXPECT_EQ(buffer[2 * 5 + 2], 144);
  TestBitmap white(1, 1, 4, [](int, int) { return kWhite; });
  GetYUVFromBitmap(&white.bitmap, buffer.data());
  EXPECT_EQ(buffer[0], 235);
}

TEST_F(BitmapYuvTest, LoadedBitmapsBuildTheirOwnPlanes) {
  for (int mode : {16, 17}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    PixelModeScope scope(mode);
    Bitmap b{};
    ASSERT_TRUE(InitBitmap(0, 5, 5, 0, nullptr, &b));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) SetPixelInBitmap(&b, x, y, Picture(x, y));
    // Without a colour key the system's transparent pixel is transparent.
    SetPixelInBitmap(&b, 4, 4, SysPixelIndex[SYSCOLOR_TRANSPARENT]);
    // Cleared so that the checks below show what the load itself does with the field: it stays
    // null in mode 17 and is set in mode 16.
    b.v_plane = nullptr;
    LoadGetYUVFromBitmap(&b);
    ASSERT_EQ(b.u_plane, b.y_plane + 25);
    if (mode == 17) {
      EXPECT_EQ(b.v_plane, nullptr) << "interleaved chroma has no V plane";
    } else {
      EXPECT_EQ(b.v_plane, b.u_plane + 4);
    }
    EXPECT_EQ(b.y_plane[0], 235);
    EXPECT_EQ(b.y_plane[2 * 5 + 2], 144) << "the key colour is only green here";
    // Pixel (4, 4) lies outside the whole 2 x 2 blocks, so its transparency shows in Y alone.
    EXPECT_EQ(b.y_plane[4 * 5 + 4], 0);
    EXPECT_EQ(b.u_plane[mode == 17 ? 2 : 1], 90);
    EXPECT_EQ(mode == 17 ? b.u_plane[3] : b.v_plane[1], 240);
    UnloadBitmap(&b);
  }
}

TEST_F(BitmapYuvTest, NothingIsBuiltOutsideTheYuvModesOrWithoutPixelRows) {
  Bitmap b{};
  ASSERT_TRUE(InitBitmap(0, 4, 4, 0, nullptr, &b));
  std::vector<uint8_t> planes(16 + 8, 0xEE);
  b.y_plane = planes.data();
  LoadGetYUVFromBitmap(&b);  // pixel mode 3
  EXPECT_EQ(b.u_plane, nullptr);
  EXPECT_EQ(planes[0], 0xEE);
  {
    PixelModeScope scope(16);
    uint8_t* own = b.pixels;
    b.pixels = &BitmapPixelPlaceholder;
    LoadGetYUVFromBitmap(&b);
    GetYUVFromBitmap(&b, planes.data());
    EXPECT_EQ(planes[0], 0xEE) << "the placeholder is not a row of pixels";
    // The allocated pixels must be back in the record before UnloadBitmap, or nothing would free
    // them.
    b.pixels = own;
  }
  // These planes belong to the vector, so the record must drop them before UnloadBitmap frees what
  // it holds.
  b.y_plane = nullptr;
  UnloadBitmap(&b);
}

}  // namespace
