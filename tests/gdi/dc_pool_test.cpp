/*
 * Checks the fixed pool of 16 window DCs and the answers a DC gives about itself. The fixture
 * draws on an in-memory screen, 64 by 48 here, with one main window at {8, 8, 40, 40} whose client
 * area is {10, 12, 38, 38}; many expected numbers below follow from these. Tests work through
 * handles, look at the record behind one with DCFromHandle, and release the pooled DCs they take.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfx/gdi/dc_internal.h"
#include "gfx/gdi/pooled_dc.h"
#include "lumgui.h"
#include "support/dc_screen.h"
#include "support/window_records.h"

namespace {

class DCPoolTest : public ::testing::Test {
 protected:
  MemoryScreen screen{32};
  TestWindows windows;
  MainWindow* main = windows.Main({8, 8, 40, 40}, {10, 12, 38, 38});
};

TEST_F(DCPoolTest, SeventeenthDCIsRefusedAndAReleasedRecordIsReused) {
  std::vector<HDC> taken;
  for (int i = 0; i < 16; ++i) {
    // Whole-window and client DCs alternate to show that both kinds come out of the same 16
    // records.
    HDC dc = i % 2 ? GetClientDC(Handle(main)) : GetDC(Handle(main));
    ASSERT_NE(dc, 0u) << "DC " << i;
    taken.push_back(dc);
  }
  EXPECT_EQ(GetDC(Handle(main)), 0u);
  EXPECT_EQ(GetClientDC(Handle(main)), 0u);
  const DeviceContext* record = DCFromHandle(taken[5]);
  ReleaseDC(taken[5]);
  // Exactly one record is free here, so the new DC has to sit on it. Storing the new handle also
  // keeps the release loop off the old one.
  taken[5] = GetClientDC(Handle(main));
  EXPECT_EQ(DCFromHandle(taken[5]), record);
  for (HDC dc : taken) ReleaseDC(dc);
}

TEST_F(DCPoolTest, ToolkitDrawingSkipsWhenNoDCCanBeHad) {
  const uint32_t black = MapRGBToPixel(screen.surface()->format, 0, 0, 0);
  // A new DC's brush is white (0xFFFFFF), so on black a box drawn by mistake would show.
  screen.Fill(black);
  std::vector<HDC> taken;
  while (HDC dc = GetDC(Handle(main))) taken.push_back(dc);

  bool drew = false;
  // A PooledDC that got no record tests false. The test matters because handle 0 names the screen:
  // drawing with an unchecked refusal from GetDC would paint there.
  if (PooledDC dc = PooledDC::Client(Handle(main))) {
    FillBox(dc.get(), 0, 0, 1000, 1000);
    drew = true;
  }
  EXPECT_FALSE(drew);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(screen.Pixel(x, y), black) << x << "," << y;

  const DeviceContext* record = DCFromHandle(taken.back());
  ReleaseDC(taken.back());
  {
    PooledDC dc = PooledDC::Client(Handle(main));
    ASSERT_TRUE(dc);
    SetBrushColor(dc.get(), 0xFFFFFF);
    FillBox(dc.get(), 0, 0, 1000, 1000);
  }
  // Right and bottom edges are exclusive, so the client area starts at 10,12 and its last pixel is
  // 37,37.
  EXPECT_EQ(screen.Pixel(10, 12), 0xFFFFFFu);
  EXPECT_EQ(screen.Pixel(37, 37), 0xFFFFFFu);
  EXPECT_EQ(screen.Pixel(9, 12), black) << "outside the client area";
  taken.back() = GetClientDC(Handle(main));
  EXPECT_EQ(DCFromHandle(taken.back()), record) << "the scope gave its record back";
  for (HDC dc : taken) ReleaseDC(dc);
}

// Uses no fixture, since each case needs a screen of its own depth, which handle 0 then names.
// Depths 15 and 16 both count 65536 colours; only the depth item and the red mask tell them apart.
// At 32 bits the colour count is -1, the same answer an unknown item gets.
TEST(DCCapability, AnswersPerFormat) {
  struct Case {
    int depth;
    int colors, depth_item, bytes, bits;
    uint32_t rmask;
  } cases[] = {
      {8, 256, 8, 1, 8, 0},           {15, 65536, 15, 2, 16, 0x7C00},
      {16, 65536, 16, 2, 16, 0xF800}, {24, 1 << 24, 24, 3, 24, 0xFF0000},
      {32, -1, 32, 4, 32, 0xFF0000},
  };
  for (const Case& c : cases) {
    MemoryScreen screen(c.depth, 64, 48);
    EXPECT_EQ(GetGDCapability(0, GDCAP_COLORNUM), c.colors) << c.depth;
    EXPECT_EQ(GetGDCapability(0, GDCAP_DEPTH), c.depth_item) << c.depth;
    EXPECT_EQ(GetGDCapability(0, GDCAP_BPP), c.bytes) << c.depth;
    EXPECT_EQ(GetGDCapability(0, GDCAP_BITSPP), c.bits) << c.depth;
    EXPECT_EQ(uint32_t(GetGDCapability(0, GDCAP_RMASK)), c.rmask) << c.depth;
    EXPECT_EQ(GetGDCapability(0, GDCAP_HPIXEL), 64) << c.depth;
    EXPECT_EQ(GetGDCapability(0, GDCAP_VPIXEL), 48) << c.depth;
    EXPECT_EQ(GetGDCapability(0, GDCAP_MAXX), 63) << c.depth;
    EXPECT_EQ(GetGDCapability(0, GDCAP_MAXY), 47) << c.depth;
    EXPECT_EQ(GetGDCapability(0, 11), -1) << c.depth;
    EXPECT_EQ(GetGDCapability(0, -1), -1) << c.depth;
  }
}

TEST_F(DCPoolTest, WindowDCCapabilityIsItsDeviceRectangle) {
  HDC window = GetDC(Handle(main)), client = GetClientDC(Handle(main));
  // The answer is the last coordinate inside the DC's own rectangle: 40 - 8 - 1 = 31 for the
  // window, 38 - 10 - 1 = 27 and 38 - 12 - 1 = 25 for the client area.
  EXPECT_EQ(GetGDCapability(window, GDCAP_MAXX), 31);
  EXPECT_EQ(GetGDCapability(client, GDCAP_MAXX), 27);
  EXPECT_EQ(GetGDCapability(client, GDCAP_MAXY), 25);
  ReleaseDC(window);
  ReleaseDC(client);
}

TEST_F(DCPoolTest, AttributesAndRasterOperationRefuseUnknownValues) {
  HDC dc = GetDC(Handle(main));
  EXPECT_EQ(SetRasterOperation(dc, RASTER_XOR), RASTER_COPY);
  // The setter answers the operation held before the call. A refused value changes nothing, so the
  // answer is also the operation still in force.
  EXPECT_EQ(SetRasterOperation(dc, 4), RASTER_XOR);
  EXPECT_EQ(GetRasterOperation(dc), RASTER_XOR);
  EXPECT_EQ(SetDCAttr(dc, 10, 77), 0u);
  EXPECT_EQ(GetDCAttr(dc, 10), 0u);
  EXPECT_EQ(GetDCAttr(dc, DCA_TAB_STOP), 8u);
  EXPECT_EQ(GetPenColor(dc), 0u);
  EXPECT_EQ(GetBrushColor(dc), 0xFFFFFFu);
  ReleaseDC(dc);
  HDC again = GetDC(Handle(main));
  EXPECT_EQ(GetRasterOperation(again), RASTER_COPY) << "a released record starts afresh";
  ReleaseDC(again);
}

TEST_F(DCPoolTest, TextColourRebuildsTheAlphaTable) {
  HDC dc = GetClientDC(Handle(main));
  SetBkColor(dc, 0x000000);
  SetTextColor(dc, 0xF0F0F0);
  const DeviceContext* record = DCFromHandle(dc);
  // Entry i lies i sixteenths of the way from background to text colour. Each channel is 0xF0 * i
  // / 16 = 15 * i, so entry 1 holds 15 (0x0F) and entry 15 holds 225 (0xE1).
  EXPECT_EQ(record->text_alpha[0], 0u);
  EXPECT_EQ(record->text_alpha[1], 0x0F0F0Fu);
  EXPECT_EQ(record->text_alpha[15], 0xE1E1E1u);
  EXPECT_EQ(record->text_alpha[16], 0xF0F0F0u);
  ReleaseDC(dc);
}

TEST_F(DCPoolTest, LockDCOutsideTheDeviceTakesNoLock) {
  HDC dc = GetClientDC(Handle(main));
  // The client area is 28 by 26, so this rectangle misses it. With a null answer the caller has
  // nothing to unlock, so no lock may stay held.
  Rect outside{100, 100, 120, 120};
  int w = -1, h = -1, pitch = -1;
  EXPECT_EQ(LockDC(dc, &outside, &w, &h, &pitch), nullptr);
  EXPECT_EQ(w, -1);
  ASSERT_TRUE(ScreenLockMain.try_lock());
  ScreenLockMain.unlock();
  ASSERT_TRUE(CursorLock.try_lock());
  CursorLock.unlock();
  EXPECT_FALSE(TestWindows::ClipLocked(main));

  Rect inside{2, 3, 6, 5};
  uint8_t* p = LockDC(dc, &inside, &w, &h, &pitch);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(pitch, screen.surface()->pitch);
  // Point 2,3 in the DC plus the client origin 10,12 is screen pixel 12,15: row 15, and 12 * 4
  // bytes into it.
  EXPECT_EQ(p, static_cast<uint8_t*>(screen.surface()->pixels) + 15 * pitch + 12 * 4);
  // After a successful LockDC the screen stays locked until UnlockDC, which also flushes the
  // locked rectangle.
  EXPECT_FALSE(ScreenLockMain.try_lock());
  EXPECT_FALSE(TestWindows::ClipLocked(main)) << "the clip-info lock is released before returning";
  MemoryScreen::Flushed().clear();
  UnlockDC(dc);
  ASSERT_EQ(MemoryScreen::Flushed().size(), 1u);
  EXPECT_EQ(MemoryScreen::Flushed()[0].x, 12);
  EXPECT_EQ(MemoryScreen::Flushed()[0].w, 4);
  ASSERT_TRUE(ScreenLockMain.try_lock());
  ScreenLockMain.unlock();
  ReleaseDC(dc);
}

}  // namespace
