// Box transfers between surface buffers and bitmaps: the put with colour key,
// whole-bitmap and per-pixel alpha, and the read-back of a box; in the YUV
// display modes the same between the buffer's planes and the bitmap's.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/app_services.h"
#include "gfx/gal/row_bytes.h"
#include "gfx/gal/surface_buffer.h"
#include "gfx/gal/surface_rect.h"
#include "gfx/gal/surface_within.h"
#include "lumgui/bitmap.h"

namespace {

uint32_t Read(const uint8_t* at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint32_t(at[i]) << (8 * i);
  return v;
}

void Write(uint8_t* at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = uint8_t(v >> (8 * i));
}

int ExpandAlpha(uint32_t a, int loss) {
  switch (loss) {
    case 0: return int(a);
    case 1: return a == 127 ? 255 : int(2 * a);
    case 2: return a == 63 ? 255 : int(4 * a);
    case 3: return a == 31 ? 255 : int(8 * a);
    case 4: return int(17 * a);
    case 5: return a == 7 ? 255 : int(36 * a);
    case 6: return int(85 * a);
    case 7: return int(255 * a);
    default: return int(a);
  }
}

struct Rgb {
  int r, g, b;
};

int BlendComponent(int s, int d, int a) { return d + (a * (s - d)) / 255; }

enum class AlphaFrom { kPixel, kPixelThreshold, kConst };

template <int B>
uint32_t ReadFixed(const uint8_t* at) {
  uint32_t v = 0;
  std::memcpy(&v, at, B);
  return v;
}

template <int B>
void WriteFixed(uint8_t* at, uint32_t v) {
  std::memcpy(at, &v, B);
}

// A format's channel layout held in locals: the rows written through byte
// pointers could alias the format record, which would make the compiler read
// it again for every pixel.
struct Layout {
  uint32_t red_mask, green_mask, blue_mask, alpha_mask;
  uint8_t red_shift, green_shift, blue_shift, alpha_shift;
  uint8_t red_loss, green_loss, blue_loss, alpha_loss;

  explicit Layout(const PixelFormat* f)
      : red_mask(f->red_mask),
        green_mask(f->green_mask),
        blue_mask(f->blue_mask),
        alpha_mask(f->alpha_mask),
        red_shift(f->red_shift),
        green_shift(f->green_shift),
        blue_shift(f->blue_shift),
        alpha_shift(f->alpha_shift),
        red_loss(f->red_loss),
        green_loss(f->green_loss),
        blue_loss(f->blue_loss),
        alpha_loss(f->alpha_loss) {}

  Rgb Split(uint32_t v) const {
    return {int(((v & red_mask) >> red_shift) << red_loss), int(((v & green_mask) >> green_shift) << green_loss),
            int(((v & blue_mask) >> blue_shift) << blue_loss)};
  }
  uint32_t PackColour(Rgb c) const {
    return (uint32_t(c.r) >> red_loss) << red_shift | (uint32_t(c.g) >> green_loss) << green_shift |
           (uint32_t(c.b) >> blue_loss) << blue_shift;
  }
  // The alpha bits a blend writes, for formats that have them.
  uint32_t AlphaBits(int alpha) const { return alpha_mask ? (uint32_t(alpha) >> alpha_loss) << alpha_shift : 0; }
  int Alpha(uint32_t v) const { return ExpandAlpha((v & alpha_mask) >> alpha_shift, alpha_loss); }
};

// The five blending routines in one shape: every pixel of the box is read,
// blended and written back, unless it is skipped by the key. Alpha 0 and 255
// give the destination's and the source's colour exactly, so those pixels
// skip the arithmetic.
template <int B>
void BlendRows(const PixelFormat* dst_format, int dst_pitch, uint8_t* dst, const uint8_t* src, int w, int rows,
               const Bitmap* bitmap, AlphaFrom from, bool keyed) {
  const bool per_pixel = from != AlphaFrom::kConst;
  const Layout df(dst_format), sf(per_pixel ? bitmap->alpha_format : dst_format);
  const uint32_t key = bitmap->color_key, src_pitch = bitmap->pitch;
  const int const_alpha = bitmap->alpha;
  const uint32_t colour_bits = df.red_mask | df.green_mask | df.blue_mask;
  const uint32_t alpha_bits = df.AlphaBits(per_pixel ? (df.alpha_mask ? 255 : 0) : const_alpha);
  for (int y = 0; y < rows; ++y, dst += dst_pitch, src += src_pitch) {
    for (int x = 0; x < w; ++x) {
      const uint32_t sv = ReadFixed<B>(src + x * B);
      if (keyed && (per_pixel ? sv & ~sf.alpha_mask : sv) == key) continue;
      int a = const_alpha;
      if (per_pixel) {
        a = sf.Alpha(sv);
        if (from == AlphaFrom::kPixelThreshold) a = a >= 127 ? 255 : 0;
      }
      uint8_t* d = dst + x * B;
      const uint32_t dv = ReadFixed<B>(d);
      uint32_t colour;
      if (a == 0) {
        colour = dv & colour_bits;
      } else if (a == 255) {
        colour = df.PackColour(sf.Split(sv));
      } else {
        const Rgb s = sf.Split(sv), old = df.Split(dv);
        colour = df.PackColour(
            {BlendComponent(s.r, old.r, a), BlendComponent(s.g, old.g, a), BlendComponent(s.b, old.b, a)});
      }
      WriteFixed<B>(d, colour | alpha_bits);
    }
  }
}

// ---- Per-pixel alpha between formats of whole-byte channels -------------------------
// Skins and icons: a 32-bit source with 8-bit colour and alpha, a 32-bit
// destination whose colour bytes sit at the source's, shifted by whole bytes.
// Every channel with the generic blend's exact rounding: d + (a * (s - d)) /
// 255 truncates towards d, which is floor((a * s + (255 - a) * d + (s < d ?
// 254 : 0)) / 255); the sum stays below 65536, so 16-bit lanes hold it.

struct ByteChannels {
  int shift;  // source colour bits to shift right to meet the destination's (negative: left)
  int alpha_shift;
  uint32_t colour_bits, alpha_bits;
  bool threshold;
};

bool WholeByteChannel(uint32_t mask, uint8_t shift, uint8_t loss) {
  return loss == 0 && shift % 8 == 0 && mask == 0xFFu << shift;
}

// The channels when both formats qualify; false otherwise.
bool ByteChannelsOf(const PixelFormat* src, const PixelFormat* dst, ByteChannels* out) {
  if (src->bytes_per_pixel != 4 || dst->bytes_per_pixel != 4) return false;
  if (!WholeByteChannel(src->alpha_mask, src->alpha_shift, src->alpha_loss)) return false;
  const int shift = src->red_shift - dst->red_shift;
  if (src->green_shift - dst->green_shift != shift || src->blue_shift - dst->blue_shift != shift) return false;
  for (const PixelFormat* f : {src, dst})
    if (!WholeByteChannel(f->red_mask, f->red_shift, f->red_loss) ||
        !WholeByteChannel(f->green_mask, f->green_shift, f->green_loss) ||
        !WholeByteChannel(f->blue_mask, f->blue_shift, f->blue_loss))
      return false;
  out->shift = shift;
  out->alpha_shift = src->alpha_shift;
  out->colour_bits = dst->red_mask | dst->green_mask | dst->blue_mask;
  out->alpha_bits = Layout(dst).AlphaBits(dst->alpha_mask ? 255 : 0);
  return true;
}

#if defined(__x86_64__)

// The channels as vector operands: shift counts and the masks spread.
struct ByteKernel {
  __m128i right, left, alpha_shift, colour_bits, alpha_bits;
  explicit ByteKernel(const ByteChannels& c)
      : right(_mm_cvtsi32_si128(std::max(c.shift, 0))),
        left(_mm_cvtsi32_si128(std::max(-c.shift, 0))),
        alpha_shift(_mm_cvtsi32_si128(c.alpha_shift)),
        colour_bits(_mm_set1_epi32(int(c.colour_bits))),
        alpha_bits(_mm_set1_epi32(int(c.alpha_bits))) {}
};

// One 16-bit lane per channel.
inline __m128i BlendLanes(__m128i s, __m128i d, __m128i a) {
  const __m128i weighted =
      _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_xor_si128(a, _mm_set1_epi16(255))));
  const __m128i sum = _mm_add_epi16(weighted, _mm_and_si128(_mm_cmpgt_epi16(d, s), _mm_set1_epi16(254)));
  return _mm_srli_epi16(_mm_mulhi_epu16(sum, _mm_set1_epi16(short(0x8081))), 7);
}

// Four pixels: two to a vector once widened.
template <bool Threshold>
inline __m128i BlendFour(const ByteKernel& k, __m128i s, __m128i d) {
  const __m128i aligned = _mm_sll_epi32(_mm_srl_epi32(s, k.right), k.left);
  const __m128i a = _mm_and_si128(_mm_srl_epi32(s, k.alpha_shift), _mm_set1_epi32(0xFF));
  __m128i colour;
  if constexpr (Threshold) {
    const __m128i take = _mm_cmpgt_epi32(a, _mm_set1_epi32(126));
    colour = _mm_or_si128(_mm_and_si128(take, aligned), _mm_andnot_si128(take, d));
  } else {
    const __m128i zero = _mm_setzero_si128(), pairs = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    const __m128i low =
        BlendLanes(_mm_unpacklo_epi8(aligned, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(pairs, pairs));
    const __m128i high =
        BlendLanes(_mm_unpackhi_epi8(aligned, zero), _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(pairs, pairs));
    colour = _mm_packus_epi16(low, high);
  }
  return _mm_or_si128(_mm_and_si128(colour, k.colour_bits), k.alpha_bits);
}

// The row from x on in fours, the last one to three pixels padded to four.
template <bool Threshold>
inline void BlendRowFrom(const ByteKernel& k, uint8_t* dst, const uint8_t* src, int x, int w) {
  for (; x + 4 <= w; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * x), BlendFour<Threshold>(k, s, d));
  }
  if (x < w) {
    const size_t bytes = 4 * size_t(w - x);
    alignas(16) uint8_t s[16] = {}, d[16] = {};
    std::memcpy(s, src + 4 * x, bytes);
    std::memcpy(d, dst + 4 * x, bytes);
    _mm_store_si128(reinterpret_cast<__m128i*>(d),
                    BlendFour<Threshold>(k, _mm_load_si128(reinterpret_cast<const __m128i*>(s)),
                                         _mm_load_si128(reinterpret_cast<const __m128i*>(d))));
    std::memcpy(dst + 4 * x, d, bytes);
  }
}

template <bool Threshold>
void BlendByteRowsOf(const ByteChannels& c, int dst_pitch, uint8_t* dst, const uint8_t* src, int src_pitch, int w,
                     int rows) {
  const ByteKernel k(c);
  for (int y = 0; y < rows; ++y, dst += dst_pitch, src += src_pitch) BlendRowFrom<Threshold>(k, dst, src, 0, w);
}

// The same eight pixels at a time, in each 128-bit half as above.
__attribute__((target("avx2"))) inline __m256i BlendLanes8(__m256i s, __m256i d, __m256i a) {
  const __m256i weighted =
      _mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, _mm256_xor_si256(a, _mm256_set1_epi16(255))));
  const __m256i sum = _mm256_add_epi16(weighted, _mm256_and_si256(_mm256_cmpgt_epi16(d, s), _mm256_set1_epi16(254)));
  return _mm256_srli_epi16(_mm256_mulhi_epu16(sum, _mm256_set1_epi16(short(0x8081))), 7);
}

template <bool Threshold>
__attribute__((target("avx2"))) inline __m256i BlendEight(const ByteKernel& k, __m256i s, __m256i d) {
  const __m256i aligned = _mm256_sll_epi32(_mm256_srl_epi32(s, k.right), k.left);
  const __m256i a = _mm256_and_si256(_mm256_srl_epi32(s, k.alpha_shift), _mm256_set1_epi32(0xFF));
  __m256i colour;
  if constexpr (Threshold) {
    const __m256i take = _mm256_cmpgt_epi32(a, _mm256_set1_epi32(126));
    colour = _mm256_blendv_epi8(d, aligned, take);
  } else {
    const __m256i zero = _mm256_setzero_si256(), pairs = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
    const __m256i low = BlendLanes8(_mm256_unpacklo_epi8(aligned, zero), _mm256_unpacklo_epi8(d, zero),
                                    _mm256_unpacklo_epi32(pairs, pairs));
    const __m256i high = BlendLanes8(_mm256_unpackhi_epi8(aligned, zero), _mm256_unpackhi_epi8(d, zero),
                                     _mm256_unpackhi_epi32(pairs, pairs));
    colour = _mm256_packus_epi16(low, high);
  }
  return _mm256_or_si256(_mm256_and_si256(colour, _mm256_broadcastsi128_si256(k.colour_bits)),
                         _mm256_broadcastsi128_si256(k.alpha_bits));
}

// Byte shuffles that widen a 128-bit lane's pixels to 16-bit channel lanes
// in one step, where shifts, masks and unpacks took six: for the lane's
// first two pixels (half 0) or last two (half 1), word j takes the source
// byte pick(j % 4) of its pixel, or 0 where pick is -1.
template <typename Pick>
__m128i WideningShuffle(int half, Pick pick) {
  alignas(16) int8_t mask[16];
  for (int j = 0; j < 8; ++j) {
    const int byte = pick(j % 4);
    mask[2 * j] = byte < 0 ? int8_t(-128) : int8_t(4 * (2 * half + j / 4) + byte);
    mask[2 * j + 1] = int8_t(-128);
  }
  return _mm_load_si128(reinterpret_cast<const __m128i*>(mask));
}

// The blend of eight pixels with the shuffles above, the same sums as
// BlendEight's.
struct WideBlend {
  __m256i colour_low, colour_high, alpha_low, alpha_high, colour_bits, alpha_bits;
  __attribute__((target("avx2"))) explicit WideBlend(const ByteChannels& c) {
    // The destination's byte k holds the source's byte k + shift / 8.
    const auto colour = [&](int k) {
      const int from = k + c.shift / 8;
      return from >= 0 && from < 4 ? from : -1;
    };
    const auto alpha = [&](int) { return c.alpha_shift / 8; };
    colour_low = _mm256_broadcastsi128_si256(WideningShuffle(0, colour));
    colour_high = _mm256_broadcastsi128_si256(WideningShuffle(1, colour));
    alpha_low = _mm256_broadcastsi128_si256(WideningShuffle(0, alpha));
    alpha_high = _mm256_broadcastsi128_si256(WideningShuffle(1, alpha));
    colour_bits = _mm256_set1_epi32(int(c.colour_bits));
    alpha_bits = _mm256_set1_epi32(int(c.alpha_bits));
  }
  __attribute__((target("avx2"))) __m256i operator()(__m256i s, __m256i d) const {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = BlendLanes8(_mm256_shuffle_epi8(s, colour_low), _mm256_unpacklo_epi8(d, zero),
                                    _mm256_shuffle_epi8(s, alpha_low));
    const __m256i high = BlendLanes8(_mm256_shuffle_epi8(s, colour_high), _mm256_unpackhi_epi8(d, zero),
                                     _mm256_shuffle_epi8(s, alpha_high));
    return _mm256_or_si256(_mm256_and_si256(_mm256_packus_epi16(low, high), colour_bits), alpha_bits);
  }
};

template <bool Threshold>
__attribute__((target("avx2"))) void BlendByteRowsWide(const ByteChannels& c, int dst_pitch, uint8_t* dst,
                                                       const uint8_t* src, int src_pitch, int w, int rows) {
  const ByteKernel k(c);
  const WideBlend blend(c);
  for (int y = 0; y < rows; ++y, dst += dst_pitch, src += src_pitch) {
    int x = 0;
    for (; x + 8 <= w; x += 8) {
      const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * x));
      const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + 4 * x));
      __m256i out;
      if constexpr (Threshold)
        out = BlendEight<true>(k, s, d);
      else
        out = blend(s, d);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 4 * x), out);
    }
    BlendRowFrom<Threshold>(k, dst, src, x, w);
  }
}

bool HasWideVectors() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

void BlendByteRows(const ByteChannels& c, int dst_pitch, uint8_t* dst, const uint8_t* src, int src_pitch, int w,
                   int rows) {
  if (HasWideVectors()) {
    if (c.threshold)
      BlendByteRowsWide<true>(c, dst_pitch, dst, src, src_pitch, w, rows);
    else
      BlendByteRowsWide<false>(c, dst_pitch, dst, src, src_pitch, w, rows);
  } else if (c.threshold) {
    BlendByteRowsOf<true>(c, dst_pitch, dst, src, src_pitch, w, rows);
  } else {
    BlendByteRowsOf<false>(c, dst_pitch, dst, src, src_pitch, w, rows);
  }
}

#else

// Elsewhere one pixel at a time, in the same arithmetic.
template <bool Threshold>
void BlendByteRowsOf(const ByteChannels& c, int dst_pitch, uint8_t* dst, const uint8_t* src, int src_pitch, int w,
                     int rows) {
  for (int y = 0; y < rows; ++y, dst += dst_pitch, src += src_pitch)
    for (int x = 0; x < w; ++x) {
      const uint32_t s = ReadFixed<4>(src + 4 * x), d = ReadFixed<4>(dst + 4 * x);
      const uint32_t aligned = c.shift >= 0 ? s >> c.shift : s << -c.shift;
      uint32_t a = (s >> c.alpha_shift) & 0xFF;
      if (Threshold) a = a >= 127 ? 255 : 0;
      uint32_t colour = 0;
      for (int at = 0; at < 32; at += 8) {
        const uint32_t cs = (aligned >> at) & 0xFF, cd = (d >> at) & 0xFF;
        colour |= ((a * cs + (255 - a) * cd + (cs < cd ? 254 : 0)) / 255) << at;
      }
      WriteFixed<4>(dst + 4 * x, (colour & c.colour_bits) | c.alpha_bits);
    }
}

void BlendByteRows(const ByteChannels& c, int dst_pitch, uint8_t* dst, const uint8_t* src, int src_pitch, int w,
                   int rows) {
  if (c.threshold)
    BlendByteRowsOf<true>(c, dst_pitch, dst, src, src_pitch, w, rows);
  else
    BlendByteRowsOf<false>(c, dst_pitch, dst, src, src_pitch, w, rows);
}

#endif

int BlendBox(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int rows, const Bitmap* bitmap, int output,
             AlphaFrom from, bool keyed) {
  const PixelFormat* df = surface->format;
  const int pitch = ChooseSurfaceBuffer(surface, output).pitch;
  ByteChannels channels;
  if (from != AlphaFrom::kConst && !keyed && ByteChannelsOf(bitmap->alpha_format, df, &channels)) {
    channels.threshold = from == AlphaFrom::kPixelThreshold;
    BlendByteRows(channels, pitch, dst, src, int(bitmap->pitch), w, rows);
    return 0;
  }
  switch (df->bytes_per_pixel) {
    case 2: BlendRows<2>(df, pitch, dst, src, w, rows, bitmap, from, keyed); return 0;
    case 3: BlendRows<3>(df, pitch, dst, src, w, rows, bitmap, from, keyed); return 0;
    case 4: BlendRows<4>(df, pitch, dst, src, w, rows, bitmap, from, keyed); return 0;
    default: return -1;
  }
}

void KeyedCopy(uint8_t* dst, int dst_pitch, const uint8_t* src, int w, int rows, const Bitmap* bitmap, int bpp) {
  for (int y = 0; y < rows; ++y, dst += dst_pitch, src += bitmap->pitch)
    for (int x = 0; x < w; ++x)
      if (Read(src + x * bpp, bpp) != bitmap->color_key) std::memcpy(dst + x * bpp, src + x * bpp, bpp);
}

void PlainCopy(uint8_t* dst, int dst_pitch, const uint8_t* src, int w, int rows, const Bitmap* bitmap, int bpp) {
  for (int y = 0; y < rows; ++y, dst += dst_pitch, src += bitmap->pitch) rowbytes::CopyRow(dst, src, size_t(w) * bpp);
}

// Copies a row of plane bytes; keyed, source bytes of 0 are left out.
void CopyPlaneBytes(uint8_t* dst, const uint8_t* src, int length, bool keyed) {
  if (!keyed) {
    CopyPlaneRow(length, src, dst);
    return;
  }
  for (int i = 0; i < length; ++i)
    if (src[i]) dst[i] = src[i];
}

// The bitmap's planes: Y rows width apart, chroma rows width / 2 samples
// apart, each sample one byte (a U, V pair with interleaved chroma).
struct BitmapPlanes {
  const uint8_t* y;
  const uint8_t* u;
  const uint8_t* v;
  int y_pitch, chroma_pitch;
};

// Puts the w x h box of the bitmap at (dx, dy) into the planes at `at`:
// every Y row, and one chroma row for each pair of rows.
void PutPlanes(const YuvPlanes& p, const SurfaceRect& at, const Bitmap* bitmap, uint32_t dx, uint32_t dy, int w,
               int h) {
  const bool keyed = bitmap->type & BMF_COLOR_KEY;
  const int half_width = int(bitmap->width / 2);
  const BitmapPlanes src{bitmap->y_plane, bitmap->u_plane, bitmap->v_plane, int(bitmap->width),
                         p.interleaved ? 2 * half_width : half_width};
  for (int row = 0; row < h; ++row)
    CopyPlaneBytes(p.y + size_t(at.y + row) * p.y_pitch + at.x, src.y + size_t(dy + row) * src.y_pitch + dx, w, keyed);
  if (!src.u || (!p.interleaved && !src.v)) return;
  const int sample_bytes = p.interleaved ? 2 : 1;
  const int length = (w / 2) * sample_bytes;
  for (int row = 0; row + 1 < h; row += 2) {
    const size_t to = size_t((at.y + row) / 2) * p.chroma_pitch + size_t(at.x / 2) * sample_bytes;
    const size_t from = size_t((dy + row) / 2) * src.chroma_pitch + size_t(dx / 2) * sample_bytes;
    CopyPlaneBytes(p.u + to, src.u + from, length, keyed);
    if (!p.interleaved) CopyPlaneBytes(p.v + to, src.v + from, length, keyed);
  }
}

// Each pixel from its Y and the chroma of its 2 x 2 block; a block past the
// last whole one (odd sizes) uses the last.
uint32_t PixelFromPlanes(const YuvPlanes& p, const PixelFormat* format, int x, int y) {
  int u = 128, v = 128;
  if (p.chroma_rows > 0 && p.chroma_columns > 0) {
    const int row = std::min(y / 2, p.chroma_rows - 1), column = std::min(x / 2, p.chroma_columns - 1);
    if (p.interleaved) {
      const uint8_t* pair = p.u + size_t(row) * p.chroma_pitch + 2 * size_t(column);
      u = pair[0], v = pair[1];
    } else {
      u = p.u[size_t(row) * p.chroma_pitch + column];
      v = p.v[size_t(row) * p.chroma_pitch + column];
    }
  }
  uint8_t r, g, b;
  YUVToRGB(p.y[size_t(y) * p.y_pitch + x], u, v, &r, &g, &b);
  return MapRGBToPixel(format, r, g, b);
}

}  // namespace

int PutBoxPixelAlpha(Surface* s, uint8_t* dst, const uint8_t* src, int w, int rows, const Bitmap* b, int output) {
  return BlendBox(s, dst, src, w, rows, b, output, AlphaFrom::kPixel, false);
}
int PutBoxPixelAlphaThreshold(Surface* s, uint8_t* dst, const uint8_t* src, int w, int rows, const Bitmap* b,
                              int output) {
  return BlendBox(s, dst, src, w, rows, b, output, AlphaFrom::kPixelThreshold, false);
}
int PutBoxPixelAlphaKeyed(Surface* s, uint8_t* dst, const uint8_t* src, int w, int rows, const Bitmap* b, int output) {
  return BlendBox(s, dst, src, w, rows, b, output, AlphaFrom::kPixel, true);
}
int PutBoxConstAlpha(Surface* s, uint8_t* dst, const uint8_t* src, int w, int rows, const Bitmap* b, int output) {
  return BlendBox(s, dst, src, w, rows, b, output, AlphaFrom::kConst, false);
}
int PutBoxConstAlphaKeyed(Surface* s, uint8_t* dst, const uint8_t* src, int w, int rows, const Bitmap* b, int output) {
  return BlendBox(s, dst, src, w, rows, b, output, AlphaFrom::kConst, true);
}

void CopyPlaneRow(int length, const uint8_t* src, uint8_t* dst) {
  if (length > 0) std::memcpy(dst, src, size_t(length));
}

namespace {

// The clip rectangle comes by value: read back from the surface just after
// being stored, it would wait for the last operation's pixel stores.
int PutBoxClipped(Surface* surface, const SurfaceRect* rect, SurfaceRect clip, const Bitmap* bitmap, int output,
                  int threshold) {
  const SurfaceBuffer buffer = ChooseSurfaceBuffer(surface, output);
  YuvPlanes planes;
  const BufferLayout layout = LayoutOfBuffer(buffer, &planes);
  if (layout == BufferLayout::kUnusable) return 0;
  // The planes stand in for the pixels in the YUV modes.
  if (!buffer.pixels || !(layout == BufferLayout::kPlanes ? bitmap->y_plane : bitmap->pixels)) return 0;
  SurfaceRect inside = clip;
  if (rect && !OverlapSurfaceRects(*rect, clip, &inside)) return 0;
  // The clip rectangle describes the first buffer; never leave the chosen one.
  SurfaceRect bounds{0, 0, buffer.width, buffer.height};
  if (!OverlapSurfaceRects(inside, bounds, &inside)) return 0;
  const uint32_t dx = uint32_t(inside.x - (rect ? rect->x : 0));
  const uint32_t dy = uint32_t(inside.y - (rect ? rect->y : 0));
  const int bpp = surface->format->bytes_per_pixel;
  if (dx >= bitmap->width || dy >= bitmap->height || bitmap->bytes_per_pixel != bpp) return 0;
  const int w = std::min<int64_t>(inside.w, bitmap->width - dx);
  const int h = std::min<int64_t>(inside.h, bitmap->height - dy);
  if (layout == BufferLayout::kPlanes) {
    PutPlanes(planes, inside, bitmap, dx, dy, w, h);
    return 0;
  }
  const uint8_t* src = bitmap->pixels + size_t(dy) * bitmap->pitch + size_t(dx) * bpp;
  uint8_t* dst = buffer.pixels + ptrdiff_t(inside.y) * buffer.pitch + ptrdiff_t(inside.x) * bpp;
  const uint8_t t = bitmap->type;
  if (bitmap->alpha_format && bitmap->alpha_format != surface->format) {
    if (!(t & BMF_PIXEL_ALPHA)) return 0;
    if (t & BMF_COLOR_KEY) return PutBoxPixelAlphaKeyed(surface, dst, src, w, h, bitmap, output);
    return threshold ? PutBoxPixelAlphaThreshold(surface, dst, src, w, h, bitmap, output)
                     : PutBoxPixelAlpha(surface, dst, src, w, h, bitmap, output);
  }
  if ((t & BMF_CONST_ALPHA) && (t & BMF_COLOR_KEY))
    return PutBoxConstAlphaKeyed(surface, dst, src, w, h, bitmap, output);
  if (t & BMF_CONST_ALPHA) return PutBoxConstAlpha(surface, dst, src, w, h, bitmap, output);
  if (t & BMF_COLOR_KEY)
    KeyedCopy(dst, buffer.pitch, src, w, h, bitmap, bpp);
  else
    PlainCopy(dst, buffer.pitch, src, w, h, bitmap, bpp);
  return 0;
}

}  // namespace

int PutBoxToSurface(Surface* surface, const SurfaceRect* rect, const Bitmap* bitmap, int output, int threshold) {
  return PutBoxClipped(surface, rect, surface->clip_rect, bitmap, output, threshold);
}

void PutBoxToSurfaceWithin(Surface* surface, const SurfaceRect& rect, const SurfaceRect& clip, const Bitmap* bitmap,
                           int output, int threshold) {
  PutBoxClipped(surface, &rect, StoreClipRect(surface, clip), bitmap, output, threshold);
}

namespace {

// A bitmap that brings its own pixels takes only a box its rows and pitch
// hold; one without is given a block of the box's size.
bool FitsExistingPixels(const Bitmap& bitmap, const SurfaceRect& box, int bytes_per_pixel) {
  if (!bitmap.pitch || !bitmap.pixels) return true;
  return uint32_t(box.w) <= bitmap.width && uint32_t(box.h) <= bitmap.height &&
         uint64_t(box.w) * uint64_t(bytes_per_pixel) <= bitmap.pitch;
}

}  // namespace

int GetBoxFromSurface(Surface* surface, const SurfaceRect* rect, Bitmap* bitmap) {
  // The current output's buffer; a surface without a second buffer (memory
  // surfaces) has only the first.
  const int output = surface->second_pixels ? CurrentOutput() : MainOutput();
  const SurfaceBuffer buffer = ChooseSurfaceBuffer(surface, output);
  if (rect->w < 1 || rect->h < 1) return -1;
  const PixelFormat* f = surface->format;
  if (!FitsExistingPixels(*bitmap, *rect, f->bytes_per_pixel)) return -1;
  bitmap->type = 0;
  bitmap->bits_per_pixel = f->bits_per_pixel;
  bitmap->bytes_per_pixel = f->bytes_per_pixel;
  bitmap->width = uint32_t(rect->w);
  bitmap->height = uint32_t(rect->h);
  bitmap->alpha_format = nullptr;
  SurfaceRect whole{0, 0, surface->width, surface->height}, inside;
  if (!IntersectSurfaceRect(rect, &whole, &inside) || !buffer.pixels) return 0;
  if (!bitmap->pitch || !bitmap->pixels) {
    uint32_t pitch;
    const uint32_t size = GetBoxBufferSize(surface, bitmap->width, bitmap->height, &pitch);
    // Zeroed: the part of the box outside the surface is never written.
    auto* pixels = size ? static_cast<uint8_t*>(std::calloc(size, 1)) : nullptr;
    if (!pixels) {
      std::fputs("Out of memory\n", stderr);
      return -1;
    }
    bitmap->pitch = pitch;
    bitmap->pixels = pixels;
  }
  const int bpp = f->bytes_per_pixel;
  uint8_t* to = bitmap->pixels + size_t(inside.y - rect->y) * bitmap->pitch + size_t(inside.x - rect->x) * bpp;
  YuvPlanes planes;
  switch (LayoutOfBuffer(buffer, &planes)) {
    case BufferLayout::kPlanes:
      for (int y = 0; y < inside.h; ++y, to += bitmap->pitch)
        for (int x = 0; x < inside.w; ++x)
          Write(to + x * bpp, PixelFromPlanes(planes, f, inside.x + x, inside.y + y), bpp);
      return 0;
    case BufferLayout::kUnusable: return 0;
    case BufferLayout::kPixels: break;
  }
  const uint8_t* src = buffer.pixels + ptrdiff_t(inside.y) * buffer.pitch + ptrdiff_t(inside.x) * bpp;
  for (int y = 0; y < inside.h; ++y, src += buffer.pitch, to += bitmap->pitch)
    std::memcpy(to, src, size_t(inside.w) * bpp);
  return 0;
}
