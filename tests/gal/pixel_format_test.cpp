/*
 * Checks how pixel formats are built and how colours travel through them. A format is allocated
 * from a bit depth and optional channel masks, then used to turn colours into pixel values and
 * back. For palette depths the same calls go through the palette, by nearest match or by the fixed
 * colour cube. The last tests cover conversion to YUV, raw pixel reads and the lookup tables
 * between two palettes or from a palette to pixels.
 */
#include <gtest/gtest.h>

#include <memory>

#include "lumgui.h"

namespace {

// Formats are released with FreePixelFormat, not delete. The tables returned further down are
// plain memory and go to free.
struct FormatDeleter {
  void operator()(PixelFormat* f) const { FreePixelFormat(f); }
};
using FormatPtr = std::unique_ptr<PixelFormat, FormatDeleter>;

// Masks left at zero ask for the default layout of the depth.
FormatPtr Format(int bits, uint32_t r = 0, uint32_t g = 0, uint32_t b = 0, uint32_t a = 0) {
  return FormatPtr(AllocPixelFormat(bits, r, g, b, a));
}

// A loss is 8 minus the number of bits in the channel, and a shift is the position of its lowest
// bit. Green mask 0x07E0 has six bits from bit 5 up, so its loss is 2 and its shift 5. A missing
// alpha channel gives loss 8 and shift 0.
TEST(PixelFormat, MasksLossesAndShifts) {
  struct Case {
    const char* name;
    int bits;
    uint32_t rm, gm, bm, am;  // requested
    uint32_t red_mask, green_mask, blue_mask;
    int red_loss, green_loss, blue_loss, alpha_loss;
    int red_shift, green_shift, blue_shift, alpha_shift;
  } cases[] = {
      {"16 default is 5-6-5", 16, 0, 0, 0, 0, 0xF800, 0x07E0, 0x001F, 3, 2, 3, 8, 11, 5, 0, 0},
      {"15 default is 5-5-5", 15, 0, 0, 0, 0, 0x7C00, 0x03E0, 0x001F, 3, 3, 3, 8, 10, 5, 0, 0},
      {"16 with 5-5-5 masks", 16, 0x7C00, 0x03E0, 0x001F, 0, 0x7C00, 0x03E0, 0x001F, 3, 3, 3, 8, 10, 5, 0, 0},
      {"24 default", 24, 0, 0, 0, 0, 0xFF0000, 0xFF00, 0xFF, 0, 0, 0, 8, 16, 8, 0, 0},
      {"32 default", 32, 0, 0, 0, 0, 0xFF0000, 0xFF00, 0xFF, 0, 0, 0, 8, 16, 8, 0, 0},
      {"32 with alpha", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 0xFF0000, 0xFF00, 0xFF, 0, 0, 0, 0, 16, 8, 0, 24},
      {"4-4-4-4", 16, 0x0F00, 0x00F0, 0x000F, 0xF000, 0x0F00, 0x00F0, 0x000F, 4, 4, 4, 4, 8, 4, 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormatPtr f = Format(c.bits, c.rm, c.gm, c.bm, c.am);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->palette, nullptr);
    // Rounded up to whole bytes: 15 bits take 2.
    EXPECT_EQ(f->bytes_per_pixel, (c.bits + 7) / 8);
    EXPECT_EQ(f->red_mask, c.red_mask);
    EXPECT_EQ(f->green_mask, c.green_mask);
    EXPECT_EQ(f->blue_mask, c.blue_mask);
    // Compared with the requested mask, since no depth gets an alpha channel by default.
    EXPECT_EQ(f->alpha_mask, c.am);
    EXPECT_EQ(f->red_loss, c.red_loss);
    EXPECT_EQ(f->green_loss, c.green_loss);
    EXPECT_EQ(f->blue_loss, c.blue_loss);
    EXPECT_EQ(f->alpha_loss, c.alpha_loss);
    EXPECT_EQ(f->red_shift, c.red_shift);
    EXPECT_EQ(f->green_shift, c.green_shift);
    EXPECT_EQ(f->blue_shift, c.blue_shift);
    EXPECT_EQ(f->alpha_shift, c.alpha_shift);
    EXPECT_EQ(f->alpha, 255);
  }
}

TEST(PixelFormat, PaletteFormats) {
  FormatPtr one = Format(1);
  ASSERT_EQ(one->palette->ncolors, 2);
  // With one bit per pixel, entry 0 is white and entry 1 is black.
  EXPECT_EQ(one->palette->colors[0].r, 255);
  EXPECT_EQ(one->palette->colors[1].r, 0);
  EXPECT_EQ(Format(4)->palette->ncolors, 16);
  FormatPtr eight = Format(8);
  EXPECT_EQ(eight->palette->ncolors, 256);
  // A palette pixel is an index without channel bits, so the loss is the full 8 and the mask is
  // empty.
  EXPECT_EQ(eight->red_loss, 8);
  EXPECT_EQ(eight->red_mask, 0u);
}

// Mapping to a pixel drops the low bits of each channel. For (8, 4, 8) in 5-6-5, 8 >> 3, 4 >> 2
// and 8 >> 3 are each 1, which gives 0x0800 + 0x0020 + 0x0001 = 0x0821.
TEST(PixelFormat, MapAndUnmap) {
  FormatPtr f565 = Format(16), f555 = Format(15), f8888 = Format(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  struct Case {
    const char* name;
    const PixelFormat* f;
    uint8_t r, g, b;
    uint32_t pixel;
  } to_pixel[] = {
      {"565 white", f565.get(), 255, 255, 255, 0xFFFF},
      {"565 small", f565.get(), 8, 4, 8, 0x0821},
      {"555 white", f555.get(), 255, 255, 255, 0x7FFF},
      {"8888 mapped colours are opaque", f8888.get(), 1, 2, 3, 0xFF010203},
  };
  for (const Case& c : to_pixel) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MapRGBToPixel(c.f, c.r, c.g, c.b), c.pixel);
  }
  EXPECT_EQ(MapRGBAToPixel(f8888.get(), 1, 2, 3, 0x40), 0x40010203u);

  // Going back, a channel is stretched to the full 0 to 255 range. 0x4000 in 5-5-5 holds red 16 of
  // 31 and comes back as 132, equal to 16 << 3 | 16 >> 2, while a full channel gives 255 and not
  // 248.
  Case to_rgb[] = {
      {"565 red", f565.get(), 255, 0, 0, 0xF800},        {"565 white", f565.get(), 255, 255, 255, 0xFFFF},
      {"565 full green", f565.get(), 0, 255, 0, 0x07E0}, {"565 lowest", f565.get(), 8, 4, 8, 0x0821},
      {"555 blue", f555.get(), 0, 0, 255, 0x001F},       {"555 mid red (10000)", f555.get(), 132, 0, 0, 0x4000},
  };
  for (const Case& c : to_rgb) {
    SCOPED_TRACE(c.name);
    uint8_t r, g, b;
    FormatPixelToRGB(c.f, c.pixel, &r, &g, &b);
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
  }
  uint8_t r, g, b, a;
  FormatPixelToRGBA(f8888.get(), 0x80FF0000, &r, &g, &b, &a);
  EXPECT_EQ(a, 0x80);
  // Without an alpha mask the pixel counts as opaque, even when its value is 0.
  FormatPixelToRGBA(f565.get(), 0, &r, &g, &b, &a);
  EXPECT_EQ(a, 255);
}

TEST(PixelFormat, PaletteIndexPastEntriesIsBlack) {
  FormatPtr f = Format(1);
  uint8_t r = 1, g = 1, b = 1;
  FormatPixelToRGB(f.get(), 0, &r, &g, &b);
  EXPECT_EQ(r, 255);
  // The three variables still hold white from the call before, so a sum of 0 also shows that they
  // are written for an index out of range.
  FormatPixelToRGB(f.get(), 200000, &r, &g, &b);
  EXPECT_EQ(r + g + b, 0);
}

// The index is split as 3 bits red, 3 bits green and 2 bits blue. The eight levels are n * 255 / 7
// rounded, for example 2 * 255 / 7 = 72.9 gives 73, and blue moves in steps of 85.
TEST(PixelFormat, ColourCube) {
  ColorEntry cube[256];
  BuildDitherPalette(cube);
  const uint8_t levels[8] = {0, 36, 73, 109, 146, 182, 219, 255};
  for (int i = 0; i < 256; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cube[i].r, levels[i >> 5]);
    EXPECT_EQ(cube[i].g, levels[(i >> 2) & 7]);
    EXPECT_EQ(cube[i].b, 85 * (i & 3));
  }
  FormatPtr f = Format(8);
  BuildDitherPalette(f->palette->colors);
  f->cube_flag = 1;
  EXPECT_EQ(MapRGBToPixel(f.get(), 255, 0, 255), 0xE3u);
  // Red 255 >> 5 = 7, green 128 >> 5 = 4 and blue 64 >> 6 = 1, so the index is 7 << 5 | 4 << 2 | 1
  // = 0xF1.
  EXPECT_EQ(MapRGBToPixel(f.get(), 255, 128, 64), 0xF1u);
  f->cube_flag = 0;  // nearest search gives the same cube entry
  EXPECT_EQ(MapRGBToPixel(f.get(), 255, 0, 255), 0xE3u);
}

TEST(PixelFormat, NearestPaletteIndex) {
  ColorEntry colors[8] = {};
  for (int i = 0; i < 8; ++i) colors[i] = {uint8_t(100 + i), 0, 0, 0};
  // Two entries hold the same colour, so the lower index has to win.
  colors[3] = colors[7] = {10, 10, 10, 0};
  Palette palette{8, colors};
  EXPECT_EQ(NearestPaletteIndex(&palette, 10, 10, 10), 3);
  EXPECT_EQ(NearestPaletteIndex(&palette, 11, 11, 11), 3);  // tie on distance
  EXPECT_EQ(NearestPaletteIndex(&palette, 106, 0, 0), 6);
  Palette empty{0, colors};
  // The count of 0 decides, although the array behind it has entries, and the answer falls back to
  // index 0.
  EXPECT_EQ(NearestPaletteIndex(&empty, 1, 2, 3), 0);
}

// Black and white land on the limits of the video range, 16 and 235, and a grey has both colour
// differences at the neutral 128.
TEST(PixelFormat, RGBToYUV) {
  struct Case {
    uint8_t r, g, b, y, u, v;
  } cases[] = {{0, 0, 0, 16, 128, 128}, {255, 255, 255, 235, 128, 128}};
  for (const Case& c : cases) {
    uint8_t y, u, v;
    RGBToYUV(c.r, c.g, c.b, &y, &u, &v);
    EXPECT_EQ(y, c.y) << int(c.r);
    EXPECT_EQ(u, c.u) << int(c.r);
    EXPECT_EQ(v, c.v) << int(c.r);
  }
}

TEST(PixelFormat, ReadPixelValue) {
  const uint8_t bytes[4] = {0x11, 0x22, 0x33, 0x44};
  EXPECT_EQ(ReadPixelValue(bytes, 2), 0x2211u);
  EXPECT_EQ(ReadPixelValue(bytes, 3), 0x332211u);
  EXPECT_EQ(ReadPixelValue(bytes, 4), 0x44332211u);
  // Single-byte reads are not supported and give 0, while a null pointer gives all ones.
  EXPECT_EQ(ReadPixelValue(bytes, 1), 0u);
  EXPECT_EQ(ReadPixelValue(nullptr, 4), 0xFFFFFFFFu);
}

TEST(PixelFormat, TranslationTables) {
  ColorEntry a[4] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}};
  ColorEntry b[4] = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {0, 0, 0, 0}};
  Palette pa{4, a}, pb{4, b};
  // Starts at a value that is neither answer, so both calls must be seen to write it.
  int identical = -1;
  EXPECT_EQ(PaletteIndexTable(&identical, &pa, &pa), nullptr);
  EXPECT_EQ(identical, 1);
  uint8_t* table = PaletteIndexTable(&identical, &pa, &pb);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(identical, 0);
  // The table is indexed by the entry in the first palette and gives the matching entry in the
  // second: black is 0 in a and 3 in b.
  EXPECT_EQ(table[0], 3);
  EXPECT_EQ(table[1], 2);
  EXPECT_EQ(table[3], 0);
  free(table);

  FormatPtr f24 = Format(24), f8888 = Format(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  uint8_t* pixels = PalettePixelTable(f24.get(), &pa);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(ReadPixelValue(pixels + 4, 4) & 0xFFFFFF, 0xFF0000u);  // 4-byte slots
  free(pixels);
  pixels = PalettePixelTable(f8888.get(), &pa);
  // Entry 3 starts at byte 12. It comes out opaque although the fourth field of the palette entry
  // is 0.
  EXPECT_EQ(ReadPixelValue(pixels + 12, 4), 0xFF0000FFu);
  free(pixels);
}

}  // namespace
