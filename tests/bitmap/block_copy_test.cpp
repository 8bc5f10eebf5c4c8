// Block copies between device contexts, scaled copies and reading boxes back
// into bitmaps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "bitmap/bitmap_support.h"
#include "support/dc_screen.h"
#include "support/window_records.h"

namespace {

// Fills every pixel of the DC with WideCode(x, y) (truncated to the format).
void Paint(HDC dc, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) SetPixel(dc, x, y, WideCode(x, y));
}

class BlockCopyTest : public ::testing::Test {
 protected:
  MemoryScreen screen{32, 64, 48};
};

TEST_F(BlockCopyTest, CopyOneRowDownWithinOneSurfaceIsAnExactShift) {
  HDC mem = CreateCompatibleDCEx(0, 24, 20);
  ASSERT_NE(mem, 0u);
  Paint(mem, 24, 20);
  // Several bands: copying band by band from the top would read rows the
  // band above has already overwritten.
  ClipRgn* region = CreateClipRgn();
  for (Rect r : {Rect{0, 0, 24, 5}, Rect{2, 5, 20, 9}, Rect{0, 9, 24, 14}, Rect{4, 14, 24, 20}})
    AddClipRect(region, &r);
  SelectClipRegion(mem, region);
  BitBlt(mem, 0, 0, 24, 19, mem, 0, 1, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 24; ++x) {
      const bool visible = y >= 1 && PtInRegion(region, x, y);
      ASSERT_EQ(GetPixel(mem, x, y), visible ? WideCode(x, y - 1) : WideCode(x, y)) << x << "," << y;
    }
  DestroyClipRgn(region);
  DeleteMemDC(mem);
}

TEST_F(BlockCopyTest, CopiesBetweenMemoryScreenAndWindowDCs) {
  HDC mem = CreateCompatibleDCEx(0, 10, 8);
  Paint(mem, 10, 8);
  BitBlt(mem, 2, 1, 5, 4, 0, 30, 20, 0);
  BitBlt(mem, 0, 0, 0, 0, 0, 0, 0, 0);  // sizes of 0: the source DC's
  TestWindows windows;
  MainWindow* main = windows.Main({40, 30, 60, 46}, {42, 32, 58, 44});
  HDC client = GetClientDC(Handle(main));
  BitBlt(mem, 0, 0, 3, 3, client, 1, 2, 0);  // client (1, 2) is screen (43, 34)
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      uint32_t want = 0;
      if (x < 10 && y < 8) want = WideCode(x, y);
      if (x >= 30 && x < 35 && y >= 20 && y < 24) want = WideCode(x - 30 + 2, y - 20 + 1);
      if (x >= 43 && x < 46 && y >= 34 && y < 37) want = WideCode(x - 43, y - 34);
      ASSERT_EQ(screen.Pixel(x, y), want) << x << "," << y;
    }
  // And back: a window's box into the memory DC.
  BitBlt(client, 1, 2, 2, 2, mem, 8, 6, 0);
  EXPECT_EQ(GetPixel(mem, 8, 6), WideCode(0, 0));
  EXPECT_EQ(GetPixel(mem, 9, 7), WideCode(1, 1));
  ReleaseDC(client);
  DeleteMemDC(mem);
}

TEST_F(BlockCopyTest, StretchScalesThroughTheDestination) {
  HDC src = CreateCompatibleDCEx(0, 6, 4);
  HDC dst = CreateCompatibleDCEx(0, 20, 20);
  Paint(src, 6, 4);
  SetBrushColor(dst, 0);
  FillBox(dst, 0, 0, 20, 20);
  StretchBlt(src, 1, 1, 4, 3, dst, 2, 3, 9, 7, 0);
  // Negative positions count as 0.
  StretchBlt(src, -5, -2, 2, 2, dst, -3, 12, 4, 4, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      uint32_t want = 0;
      if (x >= 2 && x < 11 && y >= 3 && y < 10) want = WideCode(1 + Nearest(x - 2, 4, 9), 1 + Nearest(y - 3, 3, 7));
      if (x < 4 && y >= 12 && y < 16) want = WideCode(Nearest(x, 2, 4), Nearest(y - 12, 2, 4));
      ASSERT_EQ(GetPixel(dst, x, y), want) << x << "," << y;
    }
  DeleteMemDC(src);
  DeleteMemDC(dst);
}

TEST_F(BlockCopyTest, StretchWithinOneSurfaceWorksFromTheBottomUp) {
  HDC mem = CreateCompatibleDCEx(0, 12, 12);
  Paint(mem, 12, 12);
  StretchBlt(mem, 0, 0, 4, 4, mem, 0, 0, 8, 8, 0);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      // Destination row 7 - k shows source row 3 - floor(k / 2).
      uint32_t want = x < 8 && y < 8 ? WideCode(Nearest(x, 4, 8), 3 - Nearest(7 - y, 4, 8)) : WideCode(x, y);
      ASSERT_EQ(GetPixel(mem, x, y), want) << x << "," << y;
    }
  DeleteMemDC(mem);
}

TEST_F(BlockCopyTest, StretchBetweenDepthsChangesNothing) {
  HDC deep = CreateMemDC(8, 8, 24, 0, 0xFF0000, 0xFF00, 0xFF, 0);
  HDC shallow = CreateMemDC(8, 8, 16, 0, 0xF800, 0x07E0, 0x001F, 0);
  ASSERT_NE(deep, 0u);
  ASSERT_NE(shallow, 0u);
  SetBrushColor(deep, 0x123456);
  FillBox(deep, 0, 0, 8, 8);
  SetBrushColor(shallow, 0x0F0F);
  FillBox(shallow, 0, 0, 8, 8);
  StretchBlt(shallow, 0, 0, 8, 8, deep, 0, 0, 4, 4, 0);
  StretchBlt(deep, 0, 0, 8, 8, shallow, 0, 0, 4, 4, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(GetPixel(deep, x, y), 0x123456u) << x << "," << y;
      ASSERT_EQ(GetPixel(shallow, x, y), 0x0F0Fu) << x << "," << y;
    }
  DeleteMemDC(deep);
  DeleteMemDC(shallow);
}

TEST_F(BlockCopyTest, ReadingABoxBackIntoABitmap) {
  Paint(0, 64, 48);
  Bitmap b{};
  ASSERT_TRUE(GetBitmapFromDC(0, 60, 45, 6, 4, &b));
  ASSERT_NE(b.pixels, nullptr) << "allocated for a record without pixels";
  EXPECT_EQ(b.width, 6u);
  EXPECT_EQ(b.height, 4u);
  EXPECT_EQ(b.bytes_per_pixel, 4);
  // The part past the screen's edges reads as zero, never as old memory.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(GetPixelInBitmap(&b, x, y), x < 4 && y < 3 ? WideCode(60 + x, 45 + y) : 0u) << x << "," << y;
  UnloadBitmap(&b);

  // A window DC reads from its client origin into the caller's pixels.
  TestWindows windows;
  MainWindow* main = windows.Main({10, 10, 40, 40}, {12, 14, 38, 38});
  HDC client = GetClientDC(Handle(main));
  TestBitmap t(3, 2, 4, [](int, int) { return 0; });
  ASSERT_TRUE(GetBitmapFromDC(client, 1, 1, 3, 2, &t.bitmap));
  EXPECT_EQ(t.Get(0, 0), WideCode(13, 15));
  EXPECT_EQ(t.Get(2, 1), WideCode(15, 16));
  EXPECT_FALSE(GetBitmapFromDC(client, 0, 0, 0, 2, &t.bitmap)) << "empty box";
  ReleaseDC(client);
}

// A bitmap that has pixels takes only a box they hold; a larger one leaves
// the record as it was.
TEST_F(BlockCopyTest, ReadingBackIntoABitmapWithPixelsKeepsToThem) {
  Paint(0, 64, 48);
  Bitmap grown{};
  ASSERT_TRUE(GetBitmapFromDC(0, 0, 0, 4, 4, &grown));
  const Bitmap small = grown;
  EXPECT_FALSE(GetBitmapFromDC(0, 0, 0, 64, 48, &grown));
  EXPECT_EQ(std::memcmp(&grown, &small, sizeof small), 0) << "record unchanged";
  EXPECT_TRUE(GetBitmapFromDC(0, 1, 1, 3, 4, &grown));
  EXPECT_EQ(GetPixelInBitmap(&grown, 2, 3), WideCode(3, 4));
  UnloadBitmap(&grown);

  // 8 x 4 pixels of 2 bytes: rows of 16 bytes, where the screen's 4-byte
  // pixels of the same box need 32.
  TestBitmap narrow(8, 4, 2, [](int, int) { return 0x7777; });
  const struct { int w, h; } too_large[] = {{8, 4}, {5, 1}, {1, 5}, {9, 1}};
  for (const auto& c : too_large) {
    const Bitmap before = narrow.bitmap;
    EXPECT_FALSE(GetBitmapFromDC(0, 0, 0, c.w, c.h, &narrow.bitmap)) << c.w << " x " << c.h;
    EXPECT_EQ(std::memcmp(&narrow.bitmap, &before, sizeof before), 0) << c.w << " x " << c.h;
  }
  ASSERT_TRUE(GetBitmapFromDC(0, 2, 3, 4, 4, &narrow.bitmap)) << "16 bytes a row: held";
  EXPECT_EQ(narrow.Get(3, 3), WideCode(5, 6)) << "read as the screen's pixels";
}

// A box whose far edge passes the int range, or whose buffer would not fit
// 32 bits, is refused before anything is allocated or written.
TEST_F(BlockCopyTest, ReadingBackABoxTooLargeIsRefused) {
  constexpr int kMax = std::numeric_limits<int>::max();
  const struct {
    int x, y, w, h;
  } cases[] = {{0, 0, 65536, 65536}, {0, 0, kMax, 1}, {10, 0, kMax, 1}, {0, 10, 1, kMax}, {-10, -10, kMax, kMax}};
  for (const auto& c : cases) {
    Bitmap b{};
    EXPECT_FALSE(GetBitmapFromDC(0, c.x, c.y, c.w, c.h, &b)) << c.x << "," << c.y << " " << c.w << " x " << c.h;
    EXPECT_EQ(b.pixels, nullptr);
    UnloadBitmap(&b);
  }
  // Copies between DCs whose spans pass the int range copy nothing.
  screen.Fill(0x123456);
  BitBlt(0, 0, 0, 8, 8, 0, kMax - 4, 0, 0);
  BitBlt(0, kMax - 4, 0, 8, 8, 0, 0, 0, 0);
  EXPECT_EQ(screen.Pixel(0, 0), 0x123456u);
}

}  // namespace
