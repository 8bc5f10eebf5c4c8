/*
 * Checks DCs that draw into memory instead of a window: over a caller's bitmap or picture, over a
 * surface of their own, or modelled on the screen DC. Tests make a DC, draw through its handle,
 * then read the bytes directly to see that the right pixels changed and nothing else did. Pixels
 * handed in by the caller stay the caller's, so they must outlive the DC and are still there after
 * DeleteMemDC. Creators answer 0 when they refuse, which is also the screen's handle, so a result
 * is checked before it is used.
 */
#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

#include "gfx/gdi/dc_internal.h"
#include "lumgui.h"
#include "support/dc_screen.h"

namespace {

class MemoryDCTest : public ::testing::Test {
 protected:
  MemoryScreen screen{32, 40, 30};
};

// The bitmap points into storage, so the vector must outlive it and must not be resized meanwhile.
// Every byte starts as 0x11, which makes an untouched pixel read 0x11111111.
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
      // The box starts at 1,1 and is 3 wide and 2 high, so it covers x 1 to 3 and y 1 to 2.
      uint32_t expected = x >= 1 && x < 4 && y >= 1 && y < 3 ? 0x00ABCDEF : 0x11111111;
      if (x == 5 && y == 3) expected = 0x00123456;
      EXPECT_EQ(ReadStoredPixel(bitmap.pixels + y * bitmap.pitch + x * 4, 4), expected) << x << "," << y;
    }
  EXPECT_TRUE(MemoryScreen::Flushed().empty()) << "memory DCs are not shown";
  EXPECT_EQ(screen.Pixel(1, 1), 0u) << "the screen is untouched";
  DeleteMemDC(dc);
  // Byte 0 belongs to pixel 0,0, which nothing drew on, so it must still hold the fill value once
  // the DC is gone.
  EXPECT_EQ(storage[0], 0x11) << "the bitmap keeps its pixels";
}

TEST_F(MemoryDCTest, BitmapDCRefusesDepthsItCannotDescribe) {
  std::vector<uint8_t> storage;
  Bitmap bitmap = ScreenBitmap(storage, 2, 2);
  bitmap.type = BMF_PIXEL_ALPHA;
  // Only the depth is at fault here; the same storage is accepted below once it says 32 bits
  // again.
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

TEST_F(MemoryDCTest, PackedPixelSurfacesAreRefusedByEveryCreator) {
  // Several pixels share a byte at these depths; 8 bits, one byte a pixel, is the smallest that is
  // accepted.
  for (int depth : {1, 4}) {
    EXPECT_EQ(CreateMemDC(9, 3, depth, 0, 0, 0, 0, 0), 0u) << depth << " bits";
    std::vector<uint8_t> storage;
    Bitmap bitmap = ScreenBitmap(storage, 9, 3);
    bitmap.bits_per_pixel = uint8_t(depth);
    bitmap.bytes_per_pixel = 1;
    EXPECT_EQ(CreateMemDCFromBitmap(0, &bitmap), 0u) << depth << " bits";
  }
  HDC byte_pixels = CreateMemDC(9, 3, 8, 0, 0, 0, 0, 0);
  EXPECT_NE(byte_pixels, 0u) << "8 bits still draw";
  DeleteMemDC(byte_pixels);
}

// A top-down picture whose rows carry 4 spare bytes, filled with 0xEE, so a
// DC that ignored the pitch or wrote a wrong byte shows it.
struct Picture : MyBitmap {
  // At 24 bits and width 3 the pitch is 3 * 3 + 4 = 13 bytes. The pixels pointer refers to this
  // object's own storage, so a copy would still point into the original.
  Picture(int bits, uint32_t picture_flags, int w = 3, int h = 2) : MyBitmap{} {
    flags = PICFLAG_FLOW_DOWN | picture_flags;
    frames = 1;
    depth = uint8_t(bits);
    width = w;
    height = h;
    pitch = w * (bits / 8) + 4;
    storage.assign(size_t(pitch) * h, 0xEE);
    pixels = storage.data();
  }
  // Counts whole bytes a pixel, so it holds only for depths that are multiples of 8.
  const uint8_t* At(int x, int y) const { return pixels + y * pitch + x * (depth / 8); }
  std::vector<uint8_t> storage;
};

TEST_F(MemoryDCTest, PictureDCWritesColoursInThePicturesOwnByteOrder) {
  struct Case {
    const char* name;
    int depth;
    uint32_t flags;
    uint8_t r, g, b, a;
    std::array<uint8_t, 4> bytes;  // the drawn pixel as stored; 3 used at 24 bits
  } cases[] = {
      {"24 red, green, blue", 24, 3 | PICFLAG_RGB3, 0x10, 0x20, 0x30, 0x40, {0x10, 0x20, 0x30}},
      {"24 blue, green, red", 24, 4 | PICFLAG_RGB3, 0x10, 0x20, 0x30, 0x40, {0x30, 0x20, 0x10}},
      {"32 red, green, blue", 32, 3 | PICFLAG_RGB4, 0x10, 0x20, 0x30, 0x40, {0x10, 0x20, 0x30, 0x00}},
      {"32 blue, green, red", 32, 4 | PICFLAG_RGB4, 0x10, 0x20, 0x30, 0x40, {0x30, 0x20, 0x10, 0x00}},
      {"32 red, green, blue, alpha",
       32,
       5 | PICFLAG_RGB4 | PICFLAG_ALPHA_CHANNEL,
       0x10,
       0x20,
       0x30,
       0x40,
       {0x10, 0x20, 0x30, 0x40}},
      {"32 blue, green, red, alpha",
       32,
       4 | PICFLAG_RGB4 | PICFLAG_ALPHA_CHANNEL,
       0x10,
       0x20,
       0x30,
       0x40,
       {0x30, 0x20, 0x10, 0x40}},
      // Six bits a channel: red and alpha full give 0x000FFF, or 0xFC003F.
      {"24 six-bit, red first", 24, 3 | PICFLAG_ALPHA_CHANNEL, 0xFF, 0x00, 0x00, 0xFF, {0xFF, 0x0F, 0x00}},
      {"24 six-bit, blue first", 24, 4 | PICFLAG_ALPHA_CHANNEL, 0xFF, 0x00, 0x00, 0xFF, {0x3F, 0x00, 0xFC}},
  };
  for (const Case& c : cases) {
    Picture picture(c.depth, c.flags);
    HDC dc = CreateMemDCFromMyBitmap(&picture, nullptr);
    ASSERT_NE(dc, 0u) << c.name;
    EXPECT_EQ(GetGDCapability(dc, GDCAP_MAXX), 2) << c.name;
    // RGBA2Pixel packs the channels in the surface's own layout. In the 32-bit cases without an
    // alpha channel the given alpha 0x40 is dropped, and the fourth byte is written as 0x00.
    SetBrushColor(dc, RGBA2Pixel(dc, c.r, c.g, c.b, c.a));
    FillBox(dc, 1, 1, 1, 1);
    const int bytes = c.depth / 8;
    for (int i = 0; i < bytes; ++i) EXPECT_EQ(picture.At(1, 1)[i], c.bytes[i]) << c.name << ", byte " << i;
    uint8_t r, g, b;
    // In the six-bit cases a full channel is stored as 0x3F and must read back as 0xFF, so reading
    // has to scale it up over the full range.
    GetPixelRGB(dc, 1, 1, &r, &g, &b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{c.r, c.g, c.b})) << c.name << " reads back";
    DeleteMemDC(dc);
    for (int y = 0; y < picture.height; ++y) {
      for (int i = 0; i < picture.pitch; ++i) {
        // Skips the drawn pixel: at 24 bits i / 3 is 1 for bytes 3 to 5. The spare bytes 9 to 12
        // give 3 or 4 and are checked with the rest.
        if (y == 1 && i / bytes == 1) continue;
        EXPECT_EQ(picture.pixels[y * picture.pitch + i], 0xEE) << c.name << ": row " << y << " byte " << i;
      }
    }
    EXPECT_EQ(picture.At(1, 1)[0], c.bytes[0]) << c.name << ": the picture keeps its pixels";
  }
}

TEST_F(MemoryDCTest, PictureDCRefusesBottomUpRowsAndUndrawableDepths) {
  for (int depth : {1, 4, 16, 12}) {
    // Built at 8 bits and relabelled afterwards, because bits / 8 is 0 for depths 1 and 4 and
    // would leave rows of spare bytes only.
    Picture picture(8, 0);
    picture.depth = uint8_t(depth);
    EXPECT_EQ(CreateMemDCFromMyBitmap(&picture, nullptr), 0u) << depth << " bits";
  }
  // The constructor adds PICFLAG_FLOW_DOWN as well, so the refusal has to hold with both direction
  // flags passed.
  Picture upward(24, 4 | PICFLAG_FLOW_UP);
  EXPECT_EQ(CreateMemDCFromMyBitmap(&upward, nullptr), 0u) << "bottom-up";
  Picture empty(32, 4);
  empty.pixels = nullptr;
  EXPECT_EQ(CreateMemDCFromMyBitmap(&empty, nullptr), 0u) << "no pixels";
  EXPECT_EQ(CreateMemDCFromMyBitmap(nullptr, nullptr), 0u);
}

TEST_F(MemoryDCTest, PictureDCTakesPaletteAlphaAndTransparentColour) {
  // Palettes load only while a display is open.
  struct OpenDisplay {
    // Initialised before the constructor body runs, so it keeps the device that was current before
    // the change.
    DisplayDevice* saved = CurrentVideoDevice;
    explicit OpenDisplay(DisplayDevice* device) { CurrentVideoDevice = device; }
    // Runs when the test returns early from a failed ASSERT too, and before the fixture's screen
    // is destroyed.
    ~OpenDisplay() { CurrentVideoDevice = saved; }
  } open_display(screen.surface()->device);
  Picture indexed(8, PICFLAG_TRANSPARENT, 4, 2);
  indexed.transparent = 9;
  std::vector<ColorEntry> palette(256, ColorEntry{0, 0, 0, 0});
  // The other 255 entries are black, so index 7 is the one exact match for this colour.
  palette[7] = {0x12, 0x34, 0x56, 0};
  HDC dc = CreateMemDCFromMyBitmap(&indexed, palette.data());
  ASSERT_NE(dc, 0u);
  EXPECT_EQ(RGB2Pixel(dc, 0x12, 0x34, 0x56), 7u);
  SetPixel(dc, 3, 1, 7);
  // Width 4 plus 4 spare bytes makes a pitch of 8, so pixel 3,1 is byte 11. The byte stored is the
  // palette index; GetPixelRGB turns it back into the colour.
  EXPECT_EQ(indexed.pixels[indexed.pitch + 3], 7);
  uint8_t r, g, b;
  GetPixelRGB(dc, 3, 1, &r, &g, &b);
  EXPECT_EQ((std::array{r, g, b}), (std::array<uint8_t, 3>{0x12, 0x34, 0x56}));
  Surface* s = DCFromHandle(dc)->surface;
  EXPECT_TRUE(s->flags & SURFFLAG_COLOR_KEY);
  // The picture's transparent index becomes the surface's colour key. The faded picture below sets
  // constant alpha instead, and each must leave the other's flag clear.
  EXPECT_EQ(s->format->color_key, 9u);
  EXPECT_FALSE(s->flags & SURFFLAG_ALPHA);
  DeleteMemDC(dc);

  Picture faded(24, 3 | PICFLAG_CONST_ALPHA);
  faded.alpha = 90;
  dc = CreateMemDCFromMyBitmap(&faded, nullptr);
  ASSERT_NE(dc, 0u);
  s = DCFromHandle(dc)->surface;
  EXPECT_TRUE(s->flags & SURFFLAG_ALPHA);
  EXPECT_EQ(s->format->alpha, 90);
  EXPECT_FALSE(s->flags & SURFFLAG_COLOR_KEY);
  DeleteMemDC(dc);
}

// A handle looked up again and again stands for its DC only while the DC
// lives: once deleted it names nothing, and a DC made after it is found as
// itself, here and on another thread.
TEST_F(MemoryDCTest, AHandleStandsForItsDCOnlyWhileItLives) {
  const HDC first = CreateCompatibleDCEx(0, 8, 8);
  ASSERT_NE(first, 0u);
  const DeviceContext* record = DCFromHandle(first);
  ASSERT_NE(record, nullptr);
  // Asked twice on purpose: the delete must also undo a lookup that has already been repeated.
  EXPECT_EQ(DCFromHandle(first), record);
  DeleteMemDC(first);
  EXPECT_EQ(DCFromHandle(first), nullptr);
  const HDC second = CreateCompatibleDCEx(0, 4, 4);
  ASSERT_NE(second, 0u);
  EXPECT_NE(DCFromHandle(second), nullptr);
  // The first DC was 8 wide and this one is 4, so the width shows which DC was found even if both
  // used the same memory.
  EXPECT_EQ(DCFromHandle(second)->surface->width, 4);
  // The expectation allows for a handle value being given out again: the old handle then finds the
  // new DC, and otherwise nothing.
  EXPECT_EQ(DCFromHandle(first), second == first ? DCFromHandle(second) : nullptr);
  const DeviceContext* seen_elsewhere = nullptr;
  // Joined at once, so the result is written before it is compared and the DC is still alive
  // during the lookup.
  std::thread([&] { seen_elsewhere = DCFromHandle(second); }).join();
  EXPECT_EQ(seen_elsewhere, DCFromHandle(second));
  DeleteMemDC(second);
  EXPECT_EQ(DCFromHandle(second), nullptr);
}

TEST_F(MemoryDCTest, CompatibleDCOfSizeZeroTakesTheSourceSize) {
  // Source handle 0 is the screen, 40 by 30 in this fixture, so a size of 0 by 0 becomes 40 by 30
  // and the last column is 39.
  HDC dc = CreateCompatibleDCEx(0, 0, 0);
  ASSERT_NE(dc, 0u);
  const DeviceContext* record = DCFromHandle(dc);
  EXPECT_EQ(record->dc_kind, DC_KIND_MEMORY);
  EXPECT_EQ(record->surface->width, 40);
  EXPECT_EQ(record->surface->height, 30);
  EXPECT_EQ(GetGDCapability(dc, GDCAP_MAXX), 39);
  EXPECT_EQ(GetGDCapability(dc, GDCAP_BITSPP), 32);

  // Set on the screen DC before the next one is made, since the copy of the attributes is taken at
  // creation.
  SetBrushColor(0, 0x00FF0000);
  HDC sized = CreateCompatibleDCEx(0, 7, 5);
  EXPECT_EQ(GetBrushColor(sized), 0x00FF0000u) << "attributes are copied";
  // Reaches past all four edges and has to be clipped to 7 by 5: pixel 6,4 is the last one inside,
  // and 7,4 reads as 0.
  FillBox(sized, -3, -3, 100, 100);
  EXPECT_EQ(GetPixel(sized, 6, 4), 0x00FF0000u);
  EXPECT_EQ(GetPixel(sized, 7, 4), 0u);
  EXPECT_EQ(screen.Pixel(0, 0), 0u);
  DeleteMemDC(sized);
  DeleteMemDC(dc);
}

TEST_F(MemoryDCTest, MemDCWithOwnSurfaceConvertsToTheScreenFormat) {
  // The masks give red 5 bits, green 6 and blue 5, so 0xF800 is full red.
  HDC dc = CreateMemDC(4, 3, 16, 0, 0xF800, 0x07E0, 0x001F, 0);
  ASSERT_NE(dc, 0u);
  SetBrushColor(dc, 0xF800);
  FillBox(dc, 0, 0, 4, 3);
  // Reference handle 0 is the 32-bit screen, whose format the DC takes over with its picture kept.
  ASSERT_TRUE(ConvertMemDC(dc, 0, 0));
  EXPECT_EQ(GetGDCapability(dc, GDCAP_BITSPP), 32);
  uint8_t r, g, b;
  GetPixelRGB(dc, 2, 2, &r, &g, &b);
  // Red was 31 of 31. Widened to 8 bits it is 0xF8 if only shifted and 0xFF if scaled, and either
  // is accepted.
  EXPECT_GE(r, 0xF8);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
  EXPECT_TRUE(SetMemDCColorKey(dc, SURFFLAG_COLOR_KEY, 5));
  EXPECT_TRUE(SetMemDCAlpha(dc, SURFFLAG_ALPHA, 128));
  DeleteMemDC(dc);
}

TEST_F(MemoryDCTest, SecondScreensOfAMissingEngineAreRefused) {
  // The refusal is 0, the same value as the screen's handle, so a caller passing it straight on to
  // TerminateSlaveScreen names the main screen.
  EXPECT_EQ(InitSlaveScreen("nosuchengine", "720x576-32"), 0u);
  TerminateSlaveScreen(0);  // the main screen DC is left alone
  EXPECT_EQ(ScreenDC.surface, screen.surface());
}

}  // namespace
