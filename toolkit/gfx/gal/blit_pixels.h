// Pixel access and the row walkers every blitter is built from. A blitter is
// one per-pixel function over format traits (bytes per pixel on each side),
// instantiated per pair; the walkers keep every read and write inside the
// rows handed to them.
#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lumgui/gal.h"

static_assert(std::endian::native == std::endian::little, "pixel words are little-endian");

// The busiest blitters are built for AVX2 as well as for the base
// instruction set; the loader picks the one the processor runs. The thread
// sanitizer's runtime is not up yet when the loader resolves the choice.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define LUMGUI_WIDE_LOOPS __attribute__((target_clones("avx2", "default")))
#else
#define LUMGUI_WIDE_LOOPS
#endif

namespace blit {

template <int Bpp>
inline uint32_t read_pixel(const uint8_t* p) {
  if constexpr (Bpp == 1) {
    return p[0];
  } else if constexpr (Bpp == 2) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  } else if constexpr (Bpp == 3) {
    return p[0] | p[1] << 8 | p[2] << 16;
  } else {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
}

template <int Bpp>
inline void write_pixel(uint8_t* p, uint32_t v) {
  if constexpr (Bpp == 1) {
    p[0] = static_cast<uint8_t>(v);
  } else if constexpr (Bpp == 2) {
    uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(p, &w, 2);
  } else if constexpr (Bpp == 3) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
  } else {
    std::memcpy(p, &v, 4);
  }
}

inline uint32_t read_pixel(const uint8_t* p, int bpp) {
  switch (bpp) {
    case 1: return read_pixel<1>(p);
    case 2: return read_pixel<2>(p);
    case 3: return read_pixel<3>(p);
    default: return read_pixel<4>(p);
  }
}

inline void write_pixel(uint8_t* p, int bpp, uint32_t v) {
  switch (bpp) {
    case 1: write_pixel<1>(p, v); break;
    case 2: write_pixel<2>(p, v); break;
    case 3: write_pixel<3>(p, v); break;
    default: write_pixel<4>(p, v); break;
  }
}

// One colour field of a packed format. Losses above 8 (fields wider than a
// byte) are clamped so that no shift ever reaches the word size.
struct Channel {
  uint32_t mask;
  uint8_t shift;
  uint8_t loss;

  // To 8 bits without replicating high bits, and back.
  uint32_t take(uint32_t v) const { return ((v & mask) >> shift) << loss; }
  uint32_t put(uint32_t c) const { return (c >> loss) << shift; }
};

struct Channels {
  Channel r, g, b, a;

  explicit Channels(const PixelFormat& f)
      : r{f.red_mask, clamp_shift(f.red_shift), clamp_loss(f.red_loss)},
        g{f.green_mask, clamp_shift(f.green_shift), clamp_loss(f.green_loss)},
        b{f.blue_mask, clamp_shift(f.blue_shift), clamp_loss(f.blue_loss)},
        a{f.alpha_mask, clamp_shift(f.alpha_shift), clamp_loss(f.alpha_loss)} {}

  uint32_t pack_rgb(uint32_t cr, uint32_t cg, uint32_t cb) const { return r.put(cr) | g.put(cg) | b.put(cb); }
  // The alpha field holding 255, or 0 for formats without alpha.
  uint32_t opaque() const { return a.mask ? a.put(255) : 0; }

 private:
  static uint8_t clamp_shift(uint8_t s) { return std::min<uint8_t>(s, 31); }
  static uint8_t clamp_loss(uint8_t l) { return l > 8 ? 0 : l; }
};

// The alpha field of v brought to 0..255 by the field's loss.
inline uint32_t expand_alpha(uint32_t v, const Channel& a) {
  uint32_t x = (v & a.mask) >> a.shift;
  switch (a.loss) {
    case 0: return x;
    case 1: return x == 127 ? 255 : 2 * x;
    case 2: return x == 63 ? 255 : 4 * x;
    case 3: return x == 31 ? 255 : 8 * x;
    case 4: return 17 * x;
    case 5: return x == 7 ? 255 : 36 * x;
    case 6: return 85 * x;
    case 7: return 255 * x;
    default: return x;
  }
}

// Cd + A (Cs - Cd) / 255, signed, truncating toward zero.
inline uint32_t blend_component(uint32_t cs, uint32_t cd, uint32_t alpha) {
  int d = static_cast<int>(cd);
  return static_cast<uint32_t>(d + static_cast<int>(alpha) * (static_cast<int>(cs) - d) / 255);
}

// Whole-word blends of the fast members and the run-length blits.

// Red and blue together in 0xFF00FF, green alone; the top byte comes out 0.
inline uint32_t blend_888(uint32_t s, uint32_t d, uint32_t alpha) {
  uint32_t rb = ((d & 0xFF00FF) + ((alpha * ((s & 0xFF00FF) - (d & 0xFF00FF))) >> 8)) & 0xFF00FF;
  uint32_t g = ((d & 0xFF00) + ((alpha * ((s & 0xFF00) - (d & 0xFF00))) >> 8)) & 0xFF00;
  return rb | g;
}

// Every channel floor((s + d) / 2).
inline uint32_t half_888(uint32_t s, uint32_t d) {
  return ((s >> 1) & 0x7F7F7F) + ((d >> 1) & 0x7F7F7F) + (s & d & 0x010101);
}

// A 16-bit pixel spread so that each field has room above it: green moves to
// the top half. spread is 0x07E0F81F (5-6-5) or 0x03E07C1F (5-5-5).
inline uint32_t blend_spread(uint32_t s, uint32_t d, uint32_t a5, uint32_t spread) {
  d = (d + (((s - d) * a5) >> 5)) & spread;
  return (d | d >> 16) & 0xFFFF;
}

// Every field floor((s + d) / 2) for a 16-bit format whose field bottoms are
// cleared in half_mask (0xF7DE for 5-6-5, 0xFBDE for 5-5-5).
inline uint32_t half_16(uint32_t s, uint32_t d, uint32_t half_mask) {
  return (((s & half_mask) + (d & half_mask)) >> 1) + (s & d & ~half_mask & 0xFFFF);
}

inline ptrdiff_t row_step(int width, int bpp, int skip) { return static_cast<ptrdiff_t>(width) * bpp + skip; }

// Runs op(source value, destination value) -> new destination value over the
// destination rectangle. Every destination pixel is rewritten; a skipped
// (keyed) pixel gives back its destination value unchanged.
template <int SrcBpp, int DstBpp, class Op>
inline void map_pixels(const BlitParams& p, Op op) {
  const uint8_t* src = p.source_pixels;
  uint8_t* dst = p.destination_pixels;
  const int w = p.destination_width;
  const ptrdiff_t src_step = row_step(w, SrcBpp, p.source_skip);
  const ptrdiff_t dst_step = row_step(w, DstBpp, p.destination_skip);
  for (int y = 0; y < p.destination_height; ++y, src += src_step, dst += dst_step) {
    for (int x = 0; x < w; ++x) {
      uint8_t* d = dst + x * DstBpp;
      write_pixel<DstBpp>(d, op(read_pixel<SrcBpp>(src + x * SrcBpp), read_pixel<DstBpp>(d)));
    }
  }
}

// As map_pixels for sources of one bit per pixel, most significant bit first,
// the first pixel of each row at bit source_bit of the first byte.
template <int DstBpp, class Op>
inline void map_bits(const BlitParams& p, Op op) {
  const uint8_t* src = p.source_pixels;
  uint8_t* dst = p.destination_pixels;
  const int w = p.destination_width;
  const ptrdiff_t src_step = row_step(w, 1, p.source_skip);
  const ptrdiff_t dst_step = row_step(w, DstBpp, p.destination_skip);
  for (int y = 0; y < p.destination_height; ++y, src += src_step, dst += dst_step) {
    for (int x = 0; x < w; ++x) {
      int bit = p.source_bit + x;
      uint32_t value = (src[bit >> 3] >> (7 - (bit & 7))) & 1;
      uint8_t* d = dst + x * DstBpp;
      write_pixel<DstBpp>(d, op(value, read_pixel<DstBpp>(d)));
    }
  }
}

}  // namespace blit
