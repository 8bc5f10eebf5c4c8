#include <gtest/gtest.h>

#include <vector>

#include "gfx/gdi/dc_internal.h"
#include "lumgui.h"
#include "support/dc_screen.h"

namespace {

class MemoryDCTest : public ::testing::Test {
 protected:
  MemoryScreen screen{32, 40, 30};
};

Bitmap ScreenBitmap(std::vector<uint8_t>& storage, int w, int h) {
  Bitmap b{};
  b.bits_per_pixel = 32;
  b.bytes_per_pixel = 4;
  b.width = uint32_t(w);
  b.height = uint32_t(h);
  b.pitch = uint32_t(w * 4);
  storage.assign(size_t(w) * h * 4, 0x11);
  b.pixels = storage.data();
  return b;
}

TEST_F(MemoryDCTest, DrawingIntoABitmapDCChangesTheBitmapsPixels) {
  std::vector<uint8_t> storage;
  Bitmap bitmap = ScreenBitmap(storage, 6, 4);
  HDC dc = CreateMemDCFromBitmap(0, &bitmap);
  ASSERT_NE(dc, 0u);
  EXPECT_EQ(GetGDCapability(dc, GDCAP_MAXX), 5);
  SetBrushColor(dc, 0x00ABCDEF);
  MemoryScreen::Flushed().clear();
  FillBox(dc, 1, 1, 3, 2);
  SetPixel(dc, 5, 3, 0x00123456);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      uint32_t expected = x >= 1 && x < 4 && y >= 1 && y < 3 ? 0x00ABCDEF : 0x11111111;
      if (x == 5 && y == 3) expected = 0x00123456;
      EXPECT_EQ(ReadStoredPixel(bitmap.pixels + y * bitmap.pitch + x * 4, 4), expected) << x << "," << y;
    }
  EXPECT_TRUE(MemoryScreen::Flushed().empty()) << "memory DCs are not shown";
  EXPECT_EQ(screen.Pixel(1, 1), 0u) << "the screen is untouched";
  DeleteMemDC(dc);
  EXPECT_EQ(storage[0], 0x11) << "the bitmap keeps its pixels";
}

TEST_F(MemoryDCTest, BitmapDCRefusesDepthsItCannotDescribe) {
  std::vector<uint8_t> storage;
  Bitmap bitmap = ScreenBitmap(storage, 2, 2);
  bitmap.type = BMF_PIXEL_ALPHA;
  bitmap.bits_per_pixel = 12;
  EXPECT_EQ(CreateMemDCFromBitmap(0, &bitmap), 0u);
  bitmap.type = BMF_COLOR_KEY;
  bitmap.bits_per_pixel = 32;
  bitmap.color_key = 0x00FF00FF;
  HDC dc = CreateMemDCFromBitmap(0, &bitmap);
  ASSERT_NE(dc, 0u);
  Surface* s = DCFromHandle(dc)->surface;
  EXPECT_TRUE(s->flags & SURFFLAG_COLOR_KEY);
  EXPECT_EQ(s->format->color_key, 0x00FF00FFu);
  DeleteMemDC(dc);
}

TEST_F(MemoryDCTest, CompatibleDCOfSizeZeroTakesTheSourceSize) {
  HDC dc = CreateCompatibleDCEx(0, 0, 0);
  ASSERT_NE(dc, 0u);
  const DeviceContext* record = DCFromHandle(dc);
  EXPECT_EQ(record->dc_kind, DC_KIND_MEMORY);
  EXPECT_EQ(record->surface->width, 40);
  EXPECT_EQ(record->surface->height, 30);
  EXPECT_EQ(GetGDCapability(dc, GDCAP_MAXX), 39);
  EXPECT_EQ(GetGDCapability(dc, GDCAP_BITSPP), 32);

  SetBrushColor(0, 0x00FF0000);
  HDC sized = CreateCompatibleDCEx(0, 7, 5);
  EXPECT_EQ(GetBrushColor(sized), 0x00FF0000u) << "attributes are copied";
  FillBox(sized, -3, -3, 100, 100);
  EXPECT_EQ(GetPixel(sized, 6, 4), 0x00FF0000u);
  EXPECT_EQ(GetPixel(sized, 7, 4), 0u);
  EXPECT_EQ(screen.Pixel(0, 0), 0u);
  DeleteMemDC(sized);
  DeleteMemDC(dc);
}

TEST_F(MemoryDCTest, MemDCWithOwnSurfaceConvertsToTheScreenFormat) {
  HDC dc = CreateMemDC(4, 3, 16, 0, 0xF800, 0x07E0, 0x001F, 0);
  ASSERT_NE(dc, 0u);
  SetBrushColor(dc, 0xF800);
  FillBox(dc, 0, 0, 4, 3);
  ASSERT_TRUE(ConvertMemDC(dc, 0, 0));
  EXPECT_EQ(GetGDCapability(dc, GDCAP_BITSPP), 32);
  uint8_t r, g, b;
  GetPixelRGB(dc, 2, 2, &r, &g, &b);
  EXPECT_GE(r, 0xF8);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
  EXPECT_TRUE(SetMemDCColorKey(dc, SURFFLAG_COLOR_KEY, 5));
  EXPECT_TRUE(SetMemDCAlpha(dc, SURFFLAG_ALPHA, 128));
  DeleteMemDC(dc);
}

TEST_F(MemoryDCTest, SecondScreensOfAMissingEngineAreRefused) {
  EXPECT_EQ(InitSlaveScreen("nosuchengine", "720x576-32"), 0u);
  TerminateSlaveScreen(0);  // the main screen DC is left alone
  EXPECT_EQ(ScreenDC.surface, screen.surface());
}

}  // namespace
