// Formats and pixel helpers shared by the blit tests.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>

#include "blit/guarded_rows.h"
#include "lumgui.h"

struct FormatDeleter {
  void operator()(PixelFormat* f) const { FreePixelFormat(f); }
};
using Format = std::unique_ptr<PixelFormat, FormatDeleter>;

struct SurfaceDeleter {
  void operator()(Surface* s) const { FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<Surface, SurfaceDeleter>;

inline Format make_format(int bits, uint32_t r = 0, uint32_t g = 0, uint32_t b = 0, uint32_t a = 0) {
  return Format(AllocPixelFormat(bits, r, g, b, a));
}

// Rebuilds from depth and masks alone, so palette colours, color_key and alpha set on f are not
// carried over.
inline Format copy_format(const PixelFormat& f) {
  return make_format(f.bits_per_pixel, f.red_mask, f.green_mask, f.blue_mask, f.alpha_mask);
}

// Colour fields of 1 to 8 bits (and alpha when asked) in random order with
// random gaps, filling at most the pixel's bytes.
inline Format random_format(std::mt19937& rng, int bytes, bool alpha) {
  std::array<int, 4> widths{};
  for (int i = 0; i < 4; ++i) widths[i] = i < 3 || alpha ? 1 + static_cast<int>(rng() % 8) : 0;
  // Reads widths afresh on each call, so the loop below sees its own decrements. Two bytes with
  // widths 8, 8, 8, 0 shrink from 24 bits to 5, 5, 6, 0.
  auto total = [&] { return widths[0] + widths[1] + widths[2] + widths[3]; };
  while (total() > bytes * 8) --*std::max_element(widths.begin(), widths.end());
  std::array<int, 4> order{0, 1, 2, 3};
  std::shuffle(order.begin(), order.end(), rng);
  std::array<uint32_t, 4> masks{};
  // room is the spare bits still to be handed out as gaps. Their sum cannot exceed it, so the last
  // field ends within the pixel; what is left stays above it.
  int room = bytes * 8 - total(), at = 0;
  for (int c : order) {
    // An absent alpha keeps mask 0. It must be skipped before the shift, since at can already be
    // 32 here.
    if (!widths[c]) continue;
    const int gap = room ? static_cast<int>(rng() % (room + 1)) : 0;
    room -= gap;
    at += gap;
    masks[c] = ((1u << widths[c]) - 1) << at;
    at += widths[c];
  }
  return make_format(bytes * 8, masks[0], masks[1], masks[2], masks[3]);
}

inline Format random_palette_format(std::mt19937& rng, int bits) {
  Format f = make_format(bits);
  // Braced initialisers run left to right, so a seed gives the same palette with every compiler.
  for (int i = 0; i < f->palette->ncolors; ++i)
    f->palette->colors[i] = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                             255};
  return f;
}

// Puts the lowest byte first whatever the host's order: bytes 0x34, 0x12 give 0x1234. It touches
// exactly bpp bytes, so a 3-byte pixel at the end of a row stays clear of the guard.
inline uint32_t get_pixel(const uint8_t* p, int bpp) {
  uint32_t v = 0;
  for (int i = 0; i < bpp; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

inline void put_pixel(uint8_t* p, int bpp, uint32_t v) {
  for (int i = 0; i < bpp; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Four bytes are a case of their own because shifting a 32-bit value by 32 is undefined.
inline uint32_t bytes_mask(int bpp) { return bpp >= 4 ? 0xFFFFFFFFu : (1u << (8 * bpp)) - 1; }

// Needs whole-byte pixels, coordinates inside the surface and a non-null pixels pointer; a
// run-length coded surface has to be decoded first.
inline uint32_t pixel_at(const Surface* s, int x, int y) {
  const int bpp = s->format->bytes_per_pixel;
  return get_pixel(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * bpp, bpp);
}

inline void set_pixel(Surface* s, int x, int y, uint32_t v) {
  const int bpp = s->format->bytes_per_pixel;
  put_pixel(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * bpp, bpp, v);
}

struct Layout {
  int bits;
  uint32_t r, g, b, a;
};

inline constexpr Layout kXrgb{32, 0xFF0000, 0xFF00, 0xFF, 0};
inline constexpr Layout kArgb{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
inline constexpr Layout kAbgr{32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000};
inline constexpr Layout kXbgr{32, 0xFF, 0xFF00, 0xFF0000, 0};
inline constexpr Layout kRgb24{24, 0xFF0000, 0xFF00, 0xFF, 0};
inline constexpr Layout k565{16, 0xF800, 0x07E0, 0x001F, 0};
inline constexpr Layout kBgr565{16, 0x001F, 0x07E0, 0xF800, 0};
inline constexpr Layout k555{16, 0x7C00, 0x03E0, 0x001F, 0};
inline constexpr Layout kIndex8{8, 0, 0, 0, 0};
inline constexpr Layout kIndex4{4, 0, 0, 0, 0};
inline constexpr Layout kBit{1, 0, 0, 0, 0};

inline SurfacePtr make_surface(const Layout& l, int w = 8, int h = 4) {
  return SurfacePtr(CreateSurface(0, w, h, l.bits, l.r, l.g, l.b, l.a));
}

struct GuardedSurface {
  // Must stay declared before surface: it is built first, as surface borrows its memory, and
  // destroyed last. Five pixels of 4 bits take 3 bytes a row, five of 24 bits take 15.
  GuardedRows rows;
  SurfacePtr surface;
  GuardedSurface(const Layout& l, int w, int h)
      : rows(l.bits < 8 ? (w * l.bits + 7) / 8 : w * ((l.bits + 7) / 8), h),
        surface(CreateSurfaceFrom(rows.row(0), w, h, l.bits, rows.pitch(), l.r, l.g, l.b, l.a)) {}
  uint32_t at(int x, int y) { return pixel_at(surface.get(), x, y); }
};

// Random pixels holding no bits outside the format's fields.
inline void fill_random(GuardedSurface& g, std::mt19937& rng) {
  g.rows.randomize(rng);
  const PixelFormat& f = *g.surface->format;
  // Palette pixels use their whole byte. For kXrgb this clears the top byte, for k555 bit 15.
  const uint32_t used = f.palette ? ~0u : f.red_mask | f.green_mask | f.blue_mask | f.alpha_mask;
  for (int y = 0; y < g.surface->height; ++y)
    for (int x = 0; x < g.surface->width; ++x) set_pixel(g.surface.get(), x, y, g.at(x, y) & used);
}
