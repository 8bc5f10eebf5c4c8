// Pictures as bitmaps through the real file types: BMP and PNG.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "gfx/image/picture_types.h"
#include "host/png_file.h"
#include "image/loader_support.h"
#include "image/screen_rgb.h"
#include "lumgui.h"
#include "support/dc_screen.h"
#include "support/temp_files.h"

namespace {

using loader_test::Bytes;

uint32_t PixelOf(const Bitmap& bitmap, int x, int y) {
  return ReadStoredPixel(bitmap.pixels + y * bitmap.pitch + x * bitmap.bytes_per_pixel, bitmap.bytes_per_pixel);
}

// A 1 x 1 BMP of 24 bits whose pixel is stored as the three given bytes.
std::string OnePixelBmp(uint8_t b0, uint8_t b1, uint8_t b2) {
  Bytes f;
  f.text("BM").u32(58).u32(0).u32(54);
  f.u32(40).u32(1).u32(1).u16(1).u16(24).u32(0).u32(4).u32(0).u32(0).u32(0).u32(0);
  f.raw({b0, b1, b2, 0});
  return f.data;
}

class PictureFilesTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { ResetBitmapFileTypes(); }
  MemoryScreen screen{GetParam(), 32, 16};
  testsupport::TempDir dir;
};

TEST_P(PictureFilesTest, ColourOrderOfEachFileType) {
  Bitmap bitmap{};
  const std::string bmp = OnePixelBmp(0x10, 0x20, 0x30);
  ASSERT_EQ(LoadBitmapFromMem(0, &bitmap, bmp.data(), bmp.size(), "bmp"), PICERR_OK);
  EXPECT_EQ(PixelOf(bitmap, 0, 0), Rgb(0x30, 0x20, 0x10)) << "BMP stores blue, green, red";
  UnloadBitmap(&bitmap);

  std::string error;
  ASSERT_TRUE(host::write_png(dir.file("one.png"), 1, 1, {0x10, 0x20, 0x30}, error)) << error;
  ASSERT_EQ(LoadBitmapFromFile(0, &bitmap, dir.file("one.png").c_str()), PICERR_OK);
  EXPECT_EQ(PixelOf(bitmap, 0, 0), Rgb(0x10, 0x20, 0x30)) << "PNG stores red, green, blue";
  UnloadBitmap(&bitmap);

  EXPECT_EQ(LoadBitmapFromFile(0, &bitmap, dir.file("missing.bmp").c_str()), PICERR_CANNOT_OPEN);
}

TEST_P(PictureFilesTest, SavedBitmapLoadsBackTheSame) {
  const int width = 5, height = 3;
  Bitmap bitmap{};
  ASSERT_TRUE(InitBitmap(0, width, height, 0, nullptr, &bitmap));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) SetPixelInBitmap(&bitmap, x, y, Rgb(uint8_t(x * 60), uint8_t(y * 120), 200));
  const std::string path = dir.file("saved.bmp");
  ASSERT_EQ(SaveBitmapToFile(0, &bitmap, path.c_str()), PICERR_OK);

  Bitmap loaded{};
  ASSERT_EQ(LoadBitmapFromFile(0, &loaded, path.c_str()), PICERR_OK);
  ASSERT_EQ(loaded.width, uint32_t(width));
  ASSERT_EQ(loaded.height, uint32_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) EXPECT_EQ(PixelOf(loaded, x, y), PixelOf(bitmap, x, y)) << x << "," << y;
  UnloadBitmap(&loaded);
  UnloadBitmap(&bitmap);
}

TEST_P(PictureFilesTest, PngIsPaintedAtItsPlace) {
  std::string error;
  const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  ASSERT_TRUE(host::write_png(dir.file("four.png"), 2, 2, rgb, error)) << error;
  screen.Fill(Rgb(0, 0, 0));
  ASSERT_EQ(PaintImageFromFile(0, 3, 4, dir.file("four.png").c_str()), PICERR_OK);
  EXPECT_EQ(screen.Pixel(3, 4), Rgb(255, 0, 0));
  EXPECT_EQ(screen.Pixel(4, 4), Rgb(0, 255, 0));
  EXPECT_EQ(screen.Pixel(3, 5), Rgb(0, 0, 255));
  EXPECT_EQ(screen.Pixel(4, 5), Rgb(255, 255, 255));
  EXPECT_EQ(screen.Pixel(5, 5), Rgb(0, 0, 0));
  EXPECT_EQ(screen.Pixel(3, 6), Rgb(0, 0, 0));
}

// A scaled size whose pixels would not fit 32 bits is refused, not wrapped
// into a small block the scaler then writes past.
TEST_P(PictureFilesTest, ZoomRefusesASizeItsPixelsCannotHold) {
  const std::string bmp = OnePixelBmp(0x10, 0x20, 0x30);
  for (const auto& [width, height] : {std::pair{65536, 65536}, {std::numeric_limits<int>::max(), 1}}) {
    Bitmap bitmap{};
    EXPECT_EQ(ZoomBitmapFromMem(0, &bitmap, bmp.data(), bmp.size(), "bmp", width, height, TRUE, nullptr, nullptr),
              PICERR_NO_MEMORY)
        << width << " x " << height;
    EXPECT_EQ(bitmap.pixels, nullptr);
  }
}

// An 8 x 8 GIF of two colours whose code stream ends after its white top
// row: clear code and two literals at a time, so every code takes 3 bits.
std::string GifEndingAfterRowZero() {
  std::vector<int> codes;
  for (int pair = 0; pair < 4; ++pair) codes.insert(codes.end(), {4, 1, 1});
  std::string packed;
  unsigned bits = 0, count = 0;
  for (int code : codes) {
    bits |= unsigned(code) << count;
    for (count += 3; count >= 8; count -= 8, bits >>= 8) packed.push_back(char(bits & 0xFF));
  }
  if (count) packed.push_back(char(bits));
  Bytes f;
  f.text("GIF89a").u16(8).u16(8).u8(0x80).u8(0).u8(0).raw({0, 0, 0, 255, 255, 255});
  f.text(",").u16(0).u16(0).u16(8).u16(8).u8(0).u8(2).u8(int(packed.size())).text(packed);
  return f.data;
}

// An 8 x 8 BMP of 24 bits whose data ends after its white bottom row.
std::string BmpEndingAfterTheBottomRow() {
  Bytes f;
  f.text("BM").u32(54 + 8 * 24).u32(0).u32(54);
  f.u32(40).u32(8).u32(8).u16(1).u16(24).u32(0).u32(8 * 24).u32(0).u32(0).u32(0).u32(0);
  f.data.append(24, '\xFF');
  return f.data;
}

// A picture whose data ends early still loads, and the rows it never
// reached are black rather than whatever the memory held before.
TEST_P(PictureFilesTest, RowsATruncatedPictureNeverReachesAreBlack) {
  const struct {
    const char* extension;
    std::string bytes;
    int white_row;
  } cases[] = {{"gif", GifEndingAfterRowZero(), 0}, {"bmp", BmpEndingAfterTheBottomRow(), 7}};
  for (const auto& c : cases) {
    Bitmap bitmap{};
    ASSERT_EQ(LoadBitmapFromMem(0, &bitmap, c.bytes.data(), c.bytes.size(), c.extension), PICERR_OK) << c.extension;
    ASSERT_EQ(bitmap.height, 8u) << c.extension;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(PixelOf(bitmap, x, y), y == c.white_row ? Rgb(255, 255, 255) : Rgb(0, 0, 0))
            << c.extension << " at " << x << "," << y;
    UnloadBitmap(&bitmap);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, PictureFilesTest, ::testing::Values(16, 24, 32),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "bit"; });

}  // namespace
