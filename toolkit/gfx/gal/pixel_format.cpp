// Pixel formats and the conversions between colours and pixel values.
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lumgui/gal.h"

namespace {

// Creates and frees pixel formats and converts colours to pixel values and back. AllocPixelFormat
// settles the rest: up to 8 bits a format owns a palette and has no masks, above that it has masks
// with a shift and a loss for each channel. The mapping functions branch on whether a palette is
// present, then either search it or shift the channels into place. Reading a pixel goes the other
// way, through the palette or through WidenField.
bool IsPaletteFormat(const PixelFormat* format) { return format->palette != nullptr; }

// Moves the field down to bit 0 and counts its ones: 0x07E0 becomes 0x3F, width 6. A zero mask is
// caught first because countr_zero would give 32, an undefined shift.
int FieldWidth(uint32_t mask) { return mask ? std::countr_one(mask >> std::countr_zero(mask)) : 0; }

void SetField(uint32_t mask, uint8_t* loss, uint8_t* shift, uint32_t* field_mask) {
  *field_mask = mask;
  *shift = mask ? static_cast<uint8_t>(std::countr_zero(mask)) : 0;
  // For the mask 0x07E0 the shift is 5 and the loss 2. An absent channel gets loss 8, which shifts
  // an 8-bit value to nothing, so the mapping functions need no test for it.
  int width = FieldWidth(mask);
  *loss = static_cast<uint8_t>(width >= 8 ? 0 : 8 - width);
}

// The field's top bits repeated into the low bits: a full field gives 255.
uint8_t WidenField(uint32_t pixel, uint32_t mask, uint8_t shift) {
  if (!mask) return 0;
  int width = FieldWidth(mask);
  uint32_t v = (pixel & mask) >> shift;
  if (width >= 8) return static_cast<uint8_t>(v >> (width - 8));
  // The 5-bit value 0x10 becomes 0x80, then 0x80 | 0x04 = 0x84; 0x1F becomes 0xFF. Doubling filled
  // lets a 1-bit field reach 0xFF in three steps.
  uint32_t c = v << (8 - width);
  for (int filled = width; filled < 8; filled *= 2) c |= c >> filled;
  return static_cast<uint8_t>(c);
}

Palette* AllocPalette(int ncolors) {
  auto* palette = static_cast<Palette*>(std::calloc(1, sizeof(Palette)));
  if (!palette) return nullptr;
  palette->colors = static_cast<ColorEntry*>(std::calloc(ncolors, sizeof(ColorEntry)));
  if (!palette->colors) {
    std::free(palette);
    return nullptr;
  }
  palette->ncolors = ncolors;
  return palette;
}

void MakeDefaultMasks(int bits, uint32_t* rmask, uint32_t* gmask, uint32_t* bmask) {
  int d = bits < 24 ? bits : 24;
  // Bits left over from the division by three go to green: 16 bits give e = 5, f = 3, g = 1 and so
  // the masks 0xF800, 0x07E0 and 0x001F.
  int e = d / 3, f = 8 - e, g = d % 3;
  *rmask = (255u >> f) << (2 * e + g);
  *gmask = (255u >> (f - g)) << e;
  *bmask = 255u >> f;
}

}  // namespace

PixelFormat* AllocPixelFormat(int bits, uint32_t rmask, uint32_t gmask, uint32_t bmask, uint32_t amask) {
  auto* format = static_cast<PixelFormat*>(std::calloc(1, sizeof(PixelFormat)));
  if (!format) {
    std::fputs("Out of memory\n", stderr);
    return nullptr;
  }
  format->bits_per_pixel = static_cast<uint8_t>(bits);
  format->bytes_per_pixel = static_cast<uint8_t>((bits + 7) / 8);
  format->alpha = 255;
  if (bits <= 8) {
    format->palette = AllocPalette(1 << bits);
    if (!format->palette) {
      std::free(format);
      std::fputs("Out of memory\n", stderr);
      return nullptr;
    }
    // Index 0 is white and index 1 stays black from calloc.
    if (bits == 1) format->palette->colors[0] = {255, 255, 255, 0};
    format->red_loss = format->green_loss = format->blue_loss = format->alpha_loss = 8;
    return format;
  }
  // Defaults replace the colour masks when all three are zero; amask is taken as given in either
  // case.
  if (!rmask && !gmask && !bmask) MakeDefaultMasks(bits, &rmask, &gmask, &bmask);
  SetField(rmask, &format->red_loss, &format->red_shift, &format->red_mask);
  SetField(gmask, &format->green_loss, &format->green_shift, &format->green_mask);
  SetField(bmask, &format->blue_loss, &format->blue_shift, &format->blue_mask);
  SetField(amask, &format->alpha_loss, &format->alpha_shift, &format->alpha_mask);
  return format;
}

// The palette is freed along with its format, so two formats must not share one.
void FreePixelFormat(PixelFormat* format) {
  if (!format) return;
  if (format->palette) {
    std::free(format->palette->colors);
    std::free(format->palette);
  }
  std::free(format);
}

uint16_t ComputeSurfacePitch(Surface* surface) {
  int64_t width = surface->width;
  if (width < 0) return 0;
  int64_t row;
  switch (surface->format->bits_per_pixel) {
    case 1: row = (width + 7) / 8; break;
    case 4: row = (width + 1) / 2; break;
    default: row = width * surface->format->bytes_per_pixel; break;
  }
  // Rows are padded to four bytes: ten 24-bit pixels take 30 bytes and a pitch of 32. A pitch that
  // does not fit 16 bits gives 0, as zero and negative widths do.
  int64_t pitch = (row + 3) & ~int64_t{3};
  return pitch > 0xFFFF ? 0 : static_cast<uint16_t>(pitch);
}

uint32_t MapRGBToPixel(const PixelFormat* format, uint8_t r, uint8_t g, uint8_t b) {
  if (IsPaletteFormat(format)) {
    // The index is packed in the 3-3-2 layout of BuildDitherPalette, with no search: (255, 128,
    // 64) gives 0xE0 | 0x10 | 0x01 = 0xF1. The two must change together.
    if (format->cube_flag) return format->bits_per_pixel == 8 ? (r & 0xE0u) | ((g >> 5) << 2) | (b >> 6) : 0;
    return NearestPaletteIndex(format->palette, r, g, b);
  }
  return (uint32_t(r >> format->red_loss) << format->red_shift) |
         (uint32_t(g >> format->green_loss) << format->green_shift) |
         (uint32_t(b >> format->blue_loss) << format->blue_shift) | format->alpha_mask;
}

uint32_t MapRGBAToPixel(const PixelFormat* format, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (IsPaletteFormat(format)) return MapRGBToPixel(format, r, g, b);
  return (uint32_t(r >> format->red_loss) << format->red_shift) |
         (uint32_t(g >> format->green_loss) << format->green_shift) |
         (uint32_t(b >> format->blue_loss) << format->blue_shift) |
         ((uint32_t(a >> format->alpha_loss) << format->alpha_shift) & format->alpha_mask);
}

void FormatPixelToRGB(const PixelFormat* format, uint32_t pixel, uint8_t* r, uint8_t* g, uint8_t* b) {
  if (IsPaletteFormat(format)) {
    const Palette* palette = format->palette;
    // An index beyond the palette reads as black instead of running past the table.
    ColorEntry c = pixel < uint32_t(palette->ncolors) ? palette->colors[pixel] : ColorEntry{};
    *r = c.r, *g = c.g, *b = c.b;
    return;
  }
  *r = WidenField(pixel, format->red_mask, format->red_shift);
  *g = WidenField(pixel, format->green_mask, format->green_shift);
  *b = WidenField(pixel, format->blue_mask, format->blue_shift);
}

void FormatPixelToRGBA(const PixelFormat* format, uint32_t pixel, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) {
  FormatPixelToRGB(format, pixel, r, g, b);
  *a =
      IsPaletteFormat(format) || !format->alpha_mask ? 255 : WidenField(pixel, format->alpha_mask, format->alpha_shift);
}

uint8_t NearestPaletteIndex(const Palette* palette, uint8_t r, uint8_t g, uint8_t b) {
  if (!palette) return 0;
  // Squared distance is at most 3 * 255 * 255 = 195075, well inside an int. The strict comparison
  // keeps the lowest index among equally near colours, and an empty palette gives 0.
  uint32_t best_distance = UINT32_MAX;
  int best = 0;
  for (int i = 0; i < palette->ncolors; ++i) {
    const ColorEntry& c = palette->colors[i];
    int dr = c.r - r, dg = c.g - g, db = c.b - b;
    uint32_t distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
      if (distance == 0) break;
    }
  }
  return static_cast<uint8_t>(best);
}

void BuildDitherPalette(ColorEntry* colors) {
  for (int i = 0; i < 256; ++i) {
    // Index 0xF1 splits into 7, 4 and 1 and becomes (255, 146, 85); the added r3 >> 1 lets the top
    // step reach 36 * 7 + 3 = 255.
    int r3 = i >> 5, g3 = (i >> 2) & 7, b2 = i & 3;
    colors[i] = {static_cast<uint8_t>(36 * r3 + (r3 >> 1)), static_cast<uint8_t>(36 * g3 + (g3 >> 1)),
                 static_cast<uint8_t>(85 * b2), 0};
  }
}

void RGBToYUV(uint8_t r, uint8_t g, uint8_t b, uint8_t* y, uint8_t* u, uint8_t* v) {
  // Squeezes 0..255 into 16..235 before weighting. The constant 1285000 below is the 128 offset
  // plus a half for rounding, scaled by 10000; it also keeps the sums positive, so u and v stay
  // within 16..240.
  auto video = [](int c) { return 219 * c / 255 + 16; };
  int rv = video(r), gv = video(g), bv = video(b);
  *y = static_cast<uint8_t>((2991 * rv + 5849 * gv + 1159 * bv + 5000) / 10000);
  *u = static_cast<uint8_t>((5097 * bv - 1725 * rv - 3373 * gv + 1285000) / 10000);
  *v = static_cast<uint8_t>((5097 * rv - 4254 * gv - 843 * bv + 1285000) / 10000);
}

void PixelToYUV(uint32_t pixel, const PixelFormat* format, uint8_t* y, uint8_t* u, uint8_t* v) {
  uint8_t r, g, b;
  FormatPixelToRGB(format, pixel, &r, &g, &b);
  RGBToYUV(r, g, b, y, u, v);
}

uint32_t ReadPixelValue(const uint8_t* bytes, int bytes_per_pixel) {
  if (!bytes) return UINT32_MAX;
  uint16_t word;
  uint32_t value;
  switch (bytes_per_pixel) {
    case 2: std::memcpy(&word, bytes, 2); return word;
    // Reads exactly three bytes, so the last pixel of a buffer is not overrun. On a little-endian
    // host the bytes 12 34 56 give 0x563412.
    case 3: std::memcpy(&word, bytes + 1, 2); return bytes[0] + 256u * word;
    case 4: std::memcpy(&value, bytes, 4); return value;
    default: return 0;
  }
}
