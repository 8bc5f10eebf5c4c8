// Slow, plain per-pixel statements of the blitters' formulas, written per
// colour channel wherever a formula allows it, for comparing the fast
// blitters against on random pixels.
#pragma once
#include <cstdint>

#include "lumgui.h"

namespace ref {

struct Rgb {
  int r, g, b;
};

inline int field(uint32_t v, uint32_t mask, int shift) { return static_cast<int>((v & mask) >> shift); }

// A colour brought to 8 bits without replicating high bits.
inline Rgb colour(const PixelFormat& f, uint32_t v) {
  return {field(v, f.red_mask, f.red_shift) << f.red_loss, field(v, f.green_mask, f.green_shift) << f.green_loss,
          field(v, f.blue_mask, f.blue_shift) << f.blue_loss};
}

inline uint32_t pack(const PixelFormat& f, Rgb c) {
  return static_cast<uint32_t>((c.r >> f.red_loss) << f.red_shift | (c.g >> f.green_loss) << f.green_shift |
                               (c.b >> f.blue_loss) << f.blue_shift);
}

inline uint32_t alpha_field(const PixelFormat& f, int a) {
  return f.alpha_mask ? static_cast<uint32_t>((a >> f.alpha_loss) << f.alpha_shift) : 0;
}

inline int expand_alpha(const PixelFormat& f, uint32_t v) {
  const int a = field(v, f.alpha_mask, f.alpha_shift);
  switch (f.alpha_loss) {
    case 0: return a;
    case 1: return 2 * a == 254 ? 255 : 2 * a;
    case 2: return 4 * a == 252 ? 255 : 4 * a;
    case 3: return 8 * a == 248 ? 255 : 8 * a;
    case 4: return 17 * a;
    case 5: return 36 * a == 252 ? 255 : 36 * a;
    case 6: return 85 * a;
    case 7: return 255 * a;
    default: return a;
  }
}

// The blending rule: Cd + A (Cs - Cd) / 255, truncating toward zero.
inline int blend(int cs, int cd, int a) { return cd + a * (cs - cd) / 255; }
inline Rgb blend(Rgb s, Rgb d, int a) { return {blend(s.r, d.r, a), blend(s.g, d.g, a), blend(s.b, d.b, a)}; }

// Fast-member blending on one channel of `bits` bits: d + floor(a (s - d) / 2^k).
inline uint32_t shift_blend(uint32_t s, uint32_t d, int a, int k, int shift, int bits) {
  const int m = (1 << bits) - 1;
  const int cs = static_cast<int>(s >> shift) & m, cd = static_cast<int>(d >> shift) & m;
  const int c = cd + ((a * (cs - cd)) >> k);  // arithmetic shift: floor
  return static_cast<uint32_t>(c) << shift;
}

inline uint32_t half(uint32_t s, uint32_t d, int shift, int bits) {
  const uint32_t m = (1u << bits) - 1;
  return ((((s >> shift) & m) + ((d >> shift) & m)) / 2) << shift;
}

inline uint32_t cube_index(Rgb c) { return static_cast<uint32_t>((c.r & 0xE0) | ((c.g >> 3) & 0x1C) | (c.b >> 6)); }

// 8-8-8 to 5-6-5 / 5-5-5 by truncating each channel.
inline uint32_t to_565(uint32_t s) { return ((s >> 19) & 0x1F) << 11 | ((s >> 10) & 0x3F) << 5 | ((s >> 3) & 0x1F); }
inline uint32_t to_555(uint32_t s) { return ((s >> 19) & 0x1F) << 10 | ((s >> 11) & 0x1F) << 5 | ((s >> 3) & 0x1F); }

// 5-6-5 to 8 bits per channel by the conversion tables' rule.
inline Rgb widen_565(uint32_t p) {
  const int r = (p >> 11) & 0x1F, g_high = (p >> 8) & 7, g_low = (p >> 5) & 7, b = p & 0x1F;
  return {r * 255 / 31, g_low * 255 / 63 + g_high * 8 * 255 / 63, b * 255 / 31};
}

}  // namespace ref
