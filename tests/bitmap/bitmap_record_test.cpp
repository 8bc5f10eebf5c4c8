// The bitmap record: making and freeing it, pixel access, colour
// replacement, alpha formats and row flips.
#include <gtest/gtest.h>

#include "bitmap/bitmap_support.h"
#include "gfx/image/bitmap_draw.h"
#include "support/dc_screen.h"

namespace {

// Takes bitmap records from set-up to release and tests the routines that change their pixels. A
// MemoryScreen sets the depth that calls with DC 0 work in, so it is declared before the record is
// filled. Where InitBitmap allocates, UnloadBitmap gives the memory back; the pixel and row tests
// use a TestBitmap instead, whose vector owns the pixels and ends in one spare byte.
TEST(InitBitmap, AllocatesAlignedRowsInTheDCsFormat) {
  MemoryScreen screen(24);
  Bitmap b{};
  ASSERT_TRUE(InitBitmap(0, 5, 3, 0, nullptr, &b));
  EXPECT_EQ(b.bits_per_pixel, 24);
  EXPECT_EQ(b.bytes_per_pixel, 3);
  EXPECT_EQ(b.pitch, 16u) << "15 bytes rounded up to 4";
  EXPECT_EQ(b.width, 5u);
  EXPECT_EQ(b.height, 3u);
  EXPECT_EQ(b.type, 0);
  EXPECT_EQ(b.alpha_format, nullptr);
  ASSERT_NE(b.pixels, nullptr);
  std::memset(b.pixels, 0xAB, size_t(b.pitch) * b.height);  // the whole block is ours
  EXPECT_EQ(b.y_plane, nullptr) << "no planes outside the YUV modes";
  UnloadBitmap(&b);
  EXPECT_EQ(b.pixels, nullptr);
}

TEST(InitBitmap, UsesCallerPixelsWithTheirPitch) {
  MemoryScreen screen(16);
  std::vector<uint8_t> pixels(64);
  Bitmap b{};
  ASSERT_TRUE(InitBitmap(0, 4, 2, 0, pixels.data(), &b));
  EXPECT_EQ(b.pitch, 8u) << "pitch 0 means width x bytes per pixel";
  EXPECT_EQ(b.pixels, pixels.data());
  ASSERT_TRUE(InitBitmap(0, 4, 2, 12, pixels.data(), &b));
  EXPECT_EQ(b.pitch, 12u);
  // Four pixels of 2 bytes need 8 bytes, so with a pitch of 7 neighbouring rows would overlap.
  EXPECT_FALSE(InitBitmap(0, 4, 2, 7, pixels.data(), &b)) << "pitch below a row";
  EXPECT_FALSE(InitBitmap(0, 0, 2, 0, nullptr, &b));
  EXPECT_FALSE(InitBitmap(0, 4, 0, 0, nullptr, &b));
}

TEST(InitBitmap, YuvModesAddThePlaneBlockAndUnloadFreesBoth) {
  MemoryScreen screen(32);
  for (int mode : {16, 17}) {
    // The mode must be set before InitBitmap, which adds the plane block only in the YUV modes.
    // For 5 x 5 the odd last column and row get no chroma, since 5 / 2 gives 2.
    PixelModeScope scope(mode);
    Bitmap b{};
    ASSERT_TRUE(InitBitmap(0, 5, 5, 0, nullptr, &b));
    ASSERT_NE(b.y_plane, nullptr);
    std::memset(b.y_plane, 0, 25 + 2 * 4);  // Y, then two 2 x 2 chroma planes
    UnloadBitmap(&b);                       // the leak checker sees both blocks go
    EXPECT_EQ(b.y_plane, nullptr);
    EXPECT_EQ(b.pixels, nullptr);
  }
}

TEST(InitBitmap, UnloadLeavesTheSharedPlaceholderAlone) {
  MemoryScreen screen(32);
  PixelModeScope scope(16);
  Bitmap b{};
  ASSERT_TRUE(InitBitmap(0, 4, 4, 0, nullptr, &b));
  // What a loader leaves: the planes, and the pixels given up.
  std::free(b.pixels);
  // This is the address of a shared object, not of a heap block, so passing it to free would be
  // undefined. UnloadBitmap has to release the planes and keep this pointer.
  b.pixels = &BitmapPixelPlaceholder;
  UnloadBitmap(&b);
  EXPECT_EQ(b.y_plane, nullptr);
  EXPECT_EQ(b.pixels, &BitmapPixelPlaceholder);
}

TEST(BitmapPixels, ReadAndWriteOnlyInside) {
  TestBitmap t(3, 2, 3, ByteCode);
  struct Case {
    int x, y;
    bool inside;
  };
  // The bounds are width and height, not the memory behind them: rows are 12 bytes, so (3, 0)
  // would fall in the padding at byte 9 and (0, 2) on the spare byte at 24.
  const Case cases[] = {{0, 0, true}, {2, 1, true}, {-1, 0, false}, {3, 0, false}, {0, -1, false}, {0, 2, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetPixelInBitmap(&t.bitmap, c.x, c.y), c.inside ? ByteCode(c.x, c.y) : 0u) << c.x << "," << c.y;
    EXPECT_EQ(SetPixelInBitmap(&t.bitmap, c.x, c.y, 0xFFABCDEF), c.inside ? TRUE : FALSE) << c.x << "," << c.y;
    if (c.inside) {
      EXPECT_EQ(t.Get(c.x, c.y), 0xABCDEFu) << "only three bytes written";
    }
  }
  EXPECT_EQ(t.storage.back(), 0) << "nothing written past the rows";
}

TEST(BitmapPixels, ReplaceColorMatchesWholeThreeBytePixels) {
  MemoryScreen screen(24);
  TestBitmap t(4, 1, 3, [](int x, int) {
    return x == 0 ? 0x123456 : x == 1 ? 0x993456 : x == 2 ? 0x124456 : 0x123456;
  });
  ReplaceBitmapColor(0, &t.bitmap, 0x123456, 0x00FF00);
  EXPECT_EQ(t.Get(0, 0), 0x00FF00u);
  EXPECT_EQ(t.Get(1, 0), 0x993456u) << "third byte differs";
  EXPECT_EQ(t.Get(2, 0), 0x124456u) << "low word differs";
  EXPECT_EQ(t.Get(3, 0), 0x00FF00u);
}

TEST(BitmapAlphaFormat, PixelAlphaBitmapsGetAFormatForTheirDepth) {
  struct Case {
    int depth;
    uint32_t r, g, b, a;
  };
  // The depth is shared evenly by four channels: 4 bits each at 16, 6 at 24 and 8 at 32, with red
  // in the highest bits and alpha in the lowest.
  const Case cases[] = {{16, 0xF000, 0x0F00, 0x00F0, 0x000F},
                        {24, 0xFC0000, 0x03F000, 0x000FC0, 0x00003F},
                        {32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}};
  for (const Case& c : cases) {
    MemoryScreen screen(c.depth);
    Bitmap b{};
    b.type = BMF_PIXEL_ALPHA;
    ASSERT_TRUE(InitBitmapPixelFormat(0, &b)) << c.depth;
    EXPECT_EQ(b.bits_per_pixel, c.depth);
    ASSERT_NE(b.alpha_format, nullptr);
    EXPECT_EQ(b.type, BMF_PIXEL_ALPHA | BMF_OWN_FORMAT);
    const PixelFormat& f = *b.alpha_format;
    EXPECT_EQ(f.red_mask, c.r);
    EXPECT_EQ(f.green_mask, c.g);
    EXPECT_EQ(f.blue_mask, c.b);
    EXPECT_EQ(f.alpha_mask, c.a);
    DeleteBitmapAlphaPixel(&b);
    EXPECT_EQ(b.alpha_format, nullptr);
    EXPECT_EQ(b.type, BMF_PIXEL_ALPHA);
  }
}

TEST(BitmapAlphaFormat, PaletteAndPlainBitmapsOwnNoFormat) {
  MemoryScreen screen(8);
  Bitmap b{};
  b.type = BMF_PIXEL_ALPHA;
  ASSERT_TRUE(InitBitmapPixelFormat(0, &b));
  EXPECT_EQ(b.alpha_format, screen.surface()->format) << "8-bit: the DC's own format";
  EXPECT_EQ(b.type, BMF_PIXEL_ALPHA);
  // alpha_format still points to the screen's format from the call above, so the null below shows
  // that a plain bitmap has the field reset.
  b.type = 0;
  ASSERT_TRUE(InitBitmapPixelFormat(0, &b));
  EXPECT_EQ(b.alpha_format, nullptr);
}

TEST(BitmapRows, MirrorAndFlip) {
  for (int bytes = 1; bytes <= 4; ++bytes) {
    TestBitmap t(3, 3, bytes, ByteCode);
    std::vector<uint8_t> scratch(t.bitmap.pitch);
    MirrorBitmapRows(&t.bitmap, scratch.data());
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) ASSERT_EQ(t.Get(x, y), ByteCode(2 - x, y)) << bytes << ": " << x << "," << y;
    // Works on rows that are already mirrored, so both reversals add up: pixel (0, 0) held 1, then
    // 3 after mirroring, and now 0x23 from (2, 2).
    FlipBitmapRows(&t.bitmap, scratch.data());
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) ASSERT_EQ(t.Get(x, y), ByteCode(2 - x, 2 - y)) << bytes << ": " << x << "," << y;
  }
}

}  // namespace
