// Run-length coded surfaces. A colour-keyed surface keeps only its visible
// runs; a per-pixel-alpha surface keeps its opaque runs in the destination's
// format and its translucent runs ready to blend. Blits then copy runs instead
// of testing every pixel.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "gfx/gal/blit_pixels.h"
#include "gfx/gal/blitters.h"

using namespace blit;

namespace {

// Turns a surface's pixels into a byte stream of skip and run counts, draws from that stream, and
// turns it back into pixels. EncodeRleSurface hangs the code on the blitter's aux_data and sets
// SURFFLAG_RLE_CODED; the blits find it there, and DecodeRleSurface takes it off again. Writers
// and readers are templates on the count type, which is not recorded in the stream, so both sides
// must derive it from the pixel size in the same way. Rows have no index either, so each walk
// starts at row 0.
enum class RleKind { kColourKey, kAlpha };

// Once coded, the surface's aux_data owns this object through a raw pointer; DecodeRleSurface
// takes it into a unique_ptr to delete it. The kind decides which rebuild function can read the
// bytes.
struct RleCode {
  RleKind kind;
  std::vector<uint8_t> bytes;
};

// DecodeRleSurface resets aux_data to null, which is what the null tests in the blits rely on.
RleCode* code_of(const Surface* s) { return static_cast<RleCode*>(s->map->blitter->aux_data); }

void out_of_memory() { std::fputs("Out of memory\n", stderr); }

// Appends to a vector that it borrows, so the vector must outlive the writer. Values are stored in
// the host's byte order without padding, and CodeReader copies them out the same way.
class CodeWriter {
 public:
  explicit CodeWriter(std::vector<uint8_t>& out) : out_(out) {}
  // Name the type for counts: put<Count>(0) writes one or two bytes, while a bare put(0) would
  // write an int and shift everything after it.
  template <class T>
  void put(T v) {
    const auto* b = reinterpret_cast<const uint8_t*>(&v);
    out_.insert(out_.end(), b, b + sizeof v);
  }
  void put_bytes(const uint8_t* p, size_t n) { out_.insert(out_.end(), p, p + n); }
  // Rounds the stream's length up to a multiple of four with zero bytes, for example 29 to 32.
  // CodeReader::align4 measures from the same origin and so skips the same padding.
  void align4() { out_.resize((out_.size() + 3) & ~size_t{3}); }
  size_t size() const { return out_.size(); }
  void cut(size_t n) { out_.resize(n); }

 private:
  std::vector<uint8_t>& out_;
};

// There is no end pointer: the reader stops because counts add up to the row width and because a
// closing pair was written. The type passed to get must match the one that was put.
struct CodeReader {
  const uint8_t* start;
  const uint8_t* p;
  template <class T>
  T get() {
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
  }
  // A (0, 0) pair where a row would start ends the data.
  template <class Count>
  bool at_end() const {
    // Looks without moving p. The pair cannot be mistaken for a row, because the first pair of a
    // non-empty row has a skip or a run above zero.
    Count pair[2];
    std::memcpy(pair, p, sizeof pair);
    return pair[0] == 0 && pair[1] == 0;
  }
  void align4() { p = start + ((p - start + 3) & ~ptrdiff_t{3}); }
};

// One row part: pairs (skip, run) covering the width, run pixels being those
// in_run accepts, each stored by emit(x). Counts above max are split: skips
// into (max, 0) pairs before, runs into (0, rest) pairs after. True when the
// part has a run.
template <class Count, class InRun, class Emit>
bool write_segments(CodeWriter& w, int width, uint32_t max, InRun in_run, Emit emit) {
  bool any = false;
  for (int x = 0; x < width;) {
    const int skip_start = x;
    while (x < width && !in_run(x)) ++x;
    const int run_start = x;
    while (x < width && in_run(x)) ++x;
    uint32_t skip = run_start - skip_start;
    const uint32_t run = x - run_start;
    // With max 255, a skip of 300 and a run of 600 become (255, 0), (45, 255), (0, 255), (0, 90).
    // A skip of exactly 255 still fits in one pair.
    for (; skip > max; skip -= max) {
      w.put<Count>(static_cast<Count>(max));
      w.put<Count>(0);
    }
    uint32_t done = 0;
    // The body runs once even when run is 0, which writes the closing (skip, 0) pair of a row that
    // ends in skipped pixels. Without it the reader's x would not reach the width.
    do {
      const uint32_t piece = std::min(run - done, max);
      w.put<Count>(static_cast<Count>(done ? 0 : skip));
      w.put<Count>(static_cast<Count>(piece));
      for (uint32_t i = 0; i < piece; ++i) emit(run_start + done + i);
      done += piece;
    } while (done < run);
    any |= run > 0;
  }
  return any;
}

// Visits the runs of one row part as visit(x, run, stored pixels).
template <class Count, class Visit>
void read_segments(CodeReader& r, int width, int pixel_bytes, Visit visit) {
  // The width must be the one used for coding, since the row ends when skips and runs add up to
  // it. A (0, 0) pair would not advance x, so callers test at_end before each row.
  for (int x = 0; x < width;) {
    x += r.get<Count>();
    const int run = r.get<Count>();
    if (run) visit(x, run, r.p);
    // Steps by the stored pixel size, which can differ from the destination's: translucent runs
    // hold four bytes per pixel even for 16-bit destinations.
    r.p += static_cast<ptrdiff_t>(run) * pixel_bytes;
    x += run;
  }
}

uint8_t* first_pixel(const Surface* s, const SurfaceRect* r) {
  return static_cast<uint8_t*>(s->pixels) + s->offset + static_cast<ptrdiff_t>(r->y) * s->pitch +
         static_cast<ptrdiff_t>(r->x) * s->format->bytes_per_pixel;
}

// The part of a run inside the source rectangle's columns, handed to
// put(destination, stored pixels, count) at its place in the destination row.
struct RunClip {
  const SurfaceRect& src;
  uint8_t* dst_row;
  int bpp;
  template <class Put>
  void operator()(int x, int run, const uint8_t* stored, Put put, int stored_bpp) const {
    // With src.x 10 and src.w 20, a run of 10 at x 5 gives from 10 and to 15: five pixels, read
    // from the sixth stored one and put at column 0.
    const int from = std::max(x, src.x), to = std::min(x + run, src.x + src.w);
    if (from < to)
      put(dst_row + static_cast<ptrdiff_t>(from - src.x) * bpp, stored + (from - x) * stored_bpp, to - from);
  }
};

// A destination that is itself coded is plain for the time of the blit.
template <class Blit>
int with_plain_destination(Surface* dst, Blit blit) {
  // The recode choice must be saved before decoding, which clears the flag. If the pixels cannot
  // be allocated the blit is skipped, and the result is still 0.
  const bool recode = dst->flags & SURFFLAG_RLE_CODED;
  if (recode) DecodeRleSurface(dst, 1);
  if (dst->pixels) blit();
  if (recode) EncodeRleSurface(dst);
  return 0;
}

// ---------------------------------------------------------------------------
// Colour-key coding

template <class Count>
void encode_key_rows(const Surface& s, std::vector<uint8_t>& out) {
  // The largest value of the count type, 255 or 65535; the cast is needed because ~ promotes to
  // int.
  constexpr uint32_t kMax = static_cast<Count>(~Count{0});
  const int bpp = s.format->bytes_per_pixel;
  // Alpha bits are left out on both sides of the comparison, so a pixel with the key's colour is
  // hidden whatever its alpha.
  const uint32_t colour_bits = ~s.format->alpha_mask;
  const uint32_t key = s.format->color_key & colour_bits;
  CodeWriter w(out);
  size_t end = 0;
  for (int y = 0; y < s.height; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(s.pixels) + static_cast<ptrdiff_t>(y) * s.pitch;
    auto visible = [&](int x) { return (read_pixel(row + x * bpp, bpp) & colour_bits) != key; };
    auto emit = [&](int x) { w.put_bytes(row + x * bpp, bpp); };
    if (write_segments<Count>(w, s.width, kMax, visible, emit)) end = w.size();
  }
  // Drops the blank rows after the last visible one: if row 3 of 10 is the last with a run, the
  // closing pair follows it and readers stop at row 4. Blank rows further up must stay, as they
  // keep the row count right.
  w.cut(end);
  w.put<Count>(0);
  w.put<Count>(0);
}

template <class Count, class Put>
void for_each_key_run(const Surface* src, const SurfaceRect& sr, uint8_t* dst_origin, int dst_pitch, Put put) {
  const RleCode& code = *code_of(src);
  const int bpp = src->format->bytes_per_pixel;
  CodeReader r{code.bytes.data(), code.bytes.data()};
  // Rows above the rectangle are parsed too, since their coded length is unknown until read; they
  // are just not drawn.
  for (int y = 0; y < sr.y + sr.h; ++y) {
    if (r.at_end<Count>()) return;
    const bool shown = y >= sr.y;
    // The null row is never dereferenced, because clip is called for shown rows only.
    RunClip clip{sr, shown ? dst_origin + static_cast<ptrdiff_t>(y - sr.y) * dst_pitch : nullptr, bpp};
    read_segments<Count>(r, src->width, bpp, [&](int x, int run, const uint8_t* stored) {
      if (shown) clip(x, run, stored, put, bpp);
    });
  }
}

template <class Put>
void walk_key_code(const Surface* src, const SurfaceRect& sr, uint8_t* dst_origin, int dst_pitch, Put put) {
  // The same choice of count type as in encode: 16-bit counts for 4-byte pixels, bytes for the
  // rest. Changing one without the other makes the stream unreadable.
  if (src->format->bytes_per_pixel == 4)
    for_each_key_run<uint16_t>(src, sr, dst_origin, dst_pitch, put);
  else
    for_each_key_run<uint8_t>(src, sr, dst_origin, dst_pitch, put);
}

// Takes the channels in any order: the union must fill 15 or 16 bits and some channel must own the
// middle field.
bool is_555_or_565(const PixelFormat& f) {
  const uint32_t all = f.red_mask | f.green_mask | f.blue_mask;
  auto has = [&](uint32_t m) { return f.red_mask == m || f.green_mask == m || f.blue_mask == m; };
  return f.bytes_per_pixel == 2 && ((all == 0x7FFF && has(0x03E0)) || (all == 0xFFFF && has(0x07E0)));
}

bool is_888_word(const PixelFormat& f) {
  const uint32_t all = f.red_mask | f.green_mask | f.blue_mask;
  return f.bytes_per_pixel == 4 && all == 0xFFFFFF;
}

bool has_565_green(const PixelFormat& f) {
  return f.red_mask == 0x07E0 || f.green_mask == 0x07E0 || f.blue_mask == 0x07E0;
}

// Visible runs blended with the surface alpha; formats share one layout.
template <int Bpp, class Blend>
auto blend_run(Blend blend) {
  return [blend](uint8_t* d, const uint8_t* s, int n) {
    for (int i = 0; i < n; ++i)
      write_pixel<Bpp>(d + i * Bpp, blend(read_pixel<Bpp>(s + i * Bpp), read_pixel<Bpp>(d + i * Bpp)));
  };
}

void key_blit_blended(const Surface* src, const SurfaceRect& sr, uint8_t* origin, int pitch, uint32_t alpha) {
  const PixelFormat& f = *src->format;
  if (is_555_or_565(f)) {
    const bool six = has_565_green(f);
    // half_mask clears the lowest bit of each field, so halving cannot push it into the field
    // below. spread selects the middle field from the upper half of a doubled pixel and the outer
    // two from the lower half, leaving at least five free bits above each for a 5-bit
    // multiplication.
    const uint32_t half_mask = six ? 0xF7DE : 0xFBDE, spread = six ? 0x07E0F81F : 0x03E07C1F;
    // Reduces alpha to 0..31, so 200 becomes 25; nearby alphas blend alike on 16-bit pixels.
    const uint32_t a5 = alpha >> 3;
    if (alpha == 128)
      walk_key_code(src, sr, origin, pitch,
                    blend_run<2>([=](uint32_t s, uint32_t d) { return half_16(s, d, half_mask); }));
    else
      walk_key_code(src, sr, origin, pitch, blend_run<2>([=](uint32_t s, uint32_t d) {
                      // Multiplying by 0x10001 repeats the 16 bits in both halves: 0x07E0 becomes
                      // 0x07E007E0, and the 565 mask leaves 0x07E00000.
                      return blend_spread((s * 0x10001) & spread, (d * 0x10001) & spread, a5, spread);
                    }));
    return;
  }
  // is_888_word looks at the union of the masks, so the test for a channel at 0xFF00 is still
  // needed to know that the middle byte is one field.
  if (is_888_word(f) && (f.red_mask == 0xFF00 || f.green_mask == 0xFF00 || f.blue_mask == 0xFF00)) {
    if (alpha == 128)
      walk_key_code(src, sr, origin, pitch, blend_run<4>([](uint32_t s, uint32_t d) { return half_888(s, d); }));
    else
      walk_key_code(src, sr, origin, pitch,
                    blend_run<4>([=](uint32_t s, uint32_t d) { return blend_888(s, d, alpha); }));
    return;
  }
  const Channels c(f);
  const int bpp = f.bytes_per_pixel;
  auto mix = [alpha](uint32_t cs, uint32_t cd) {
    // Signed arithmetic matters, as the difference may be negative: 200 over 100 at alpha 64 gives
    // 100 + 25 = 125, and 100 over 200 gives 200 - 25 = 175.
    const int d = static_cast<int>(cd);
    return static_cast<uint32_t>(d + (((static_cast<int>(cs) - d) * static_cast<int>(alpha)) >> 8));
  };
  walk_key_code(src, sr, origin, pitch, [=](uint8_t* d, const uint8_t* s, int n) {
    for (int i = 0; i < n; ++i) {
      const uint32_t sv = read_pixel(s + i * bpp, bpp), dv = read_pixel(d + i * bpp, bpp);
      write_pixel(d + i * bpp, bpp,
                  c.pack_rgb(mix(c.r.take(sv), c.r.take(dv)), mix(c.g.take(sv), c.g.take(dv)),
                             mix(c.b.take(sv), c.b.take(dv))));
    }
  });
}

void key_blit(const Surface* src, const SurfaceRect& sr, uint8_t* origin, int pitch, uint32_t alpha) {
  const int bpp = src->format->bytes_per_pixel;
  // Stored pixels are in the source's format and are copied unchanged, so source and destination
  // must share one layout. An alpha of 255 has to take this path, since the shift by 8 in the
  // blends falls just short of the full source colour.
  if (alpha == 255)
    walk_key_code(src, sr, origin, pitch,
                  [bpp](uint8_t* d, const uint8_t* s, int n) { std::memcpy(d, s, static_cast<size_t>(n) * bpp); });
  else
    key_blit_blended(src, sr, origin, pitch, alpha);
}

// ---------------------------------------------------------------------------
// Per-pixel-alpha coding: a header with the destination format, then per row
// the opaque part (destination pixels), alignment to 4 bytes, and the
// translucent part (32-bit values carrying colour and alpha).

struct AlphaHeader {
  uint8_t bytes_per_pixel;
  uint8_t red_loss, green_loss, blue_loss;
  uint8_t red_shift, green_shift, blue_shift, alpha_shift;
  uint32_t red_mask, green_mask, blue_mask, alpha_mask;
};
// Eight single bytes and four 32-bit masks, without padding. The struct is copied raw in and out
// of the stream, and its size, a multiple of four, leaves the first row aligned.
static_assert(sizeof(AlphaHeader) == 24);

AlphaHeader header_of(const PixelFormat& f) {
  return {f.bytes_per_pixel, f.red_loss,    f.green_loss, f.blue_loss,  f.red_shift, f.green_shift,
          f.blue_shift,      f.alpha_shift, f.red_mask,   f.green_mask, f.blue_mask, f.alpha_mask};
}

// Inverts header_of as far as Channels needs it. Bits are taken as bytes times 8, so a 555 format
// comes back with 16, and alpha_loss, which the header does not carry, is derived from the mask.
PixelFormat format_of(const AlphaHeader& h) {
  PixelFormat f{};
  f.bytes_per_pixel = h.bytes_per_pixel;
  f.bits_per_pixel = static_cast<uint8_t>(h.bytes_per_pixel * 8);
  f.red_loss = h.red_loss, f.green_loss = h.green_loss, f.blue_loss = h.blue_loss;
  f.red_shift = h.red_shift, f.green_shift = h.green_shift, f.blue_shift = h.blue_shift;
  f.alpha_shift = h.alpha_shift;
  f.red_mask = h.red_mask, f.green_mask = h.green_mask, f.blue_mask = h.blue_mask, f.alpha_mask = h.alpha_mask;
  f.alpha_loss = h.alpha_mask ? 0 : 8;
  return f;
}

// The layouts for which the translucent values have a packing; a new one would need matching
// changes in encode_alpha_rows, alpha_blit and rebuild_alpha_coded.
bool alpha_destination_fits(const PixelFormat& f) { return is_555_or_565(f) || is_888_word(f); }

// Opaque counts: bytes for 2-byte destinations, 16-bit words for 4-byte ones.
template <class OpaqueCount>
void encode_alpha_rows(const Surface& s, const PixelFormat& df, std::vector<uint8_t>& out) {
  const Channels sc(*s.format), dc(df);
  const bool wide = df.bytes_per_pixel == 4;
  const bool six = has_565_green(df);
  CodeWriter w(out);
  w.put(header_of(df));
  // Starts after the header, so that a surface without a single visible pixel keeps its header
  // when the rows are cut.
  size_t end = w.size();
  for (int y = 0; y < s.height; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(s.pixels) + static_cast<ptrdiff_t>(y) * s.pitch;
    auto pixel = [&](int x) { return read_pixel<4>(row + 4 * x); };
    auto alpha = [&](int x) { return expand_alpha(pixel(x), sc.a); };
    auto converted = [&](int x) {
      const uint32_t v = pixel(x);
      return dc.pack_rgb(sc.r.take(v), sc.g.take(v), sc.b.take(v));
    };
    auto opaque = [&](int x) {
      if (wide)
        w.put<uint32_t>(converted(x) | 0xFF000000u);
      else
        w.put<uint16_t>(static_cast<uint16_t>(converted(x)));
    };
    // For 16-bit destinations the middle field moves to the upper half, and the top five bits of
    // alpha take its old place at bits 5 to 9. Alpha 200 gives (200 << 2) & 0x07E0 = 0x320, which
    // alpha_blit reads back as 0x320 >> 5 = 25. For 4-byte destinations alpha fills the top byte.
    auto translucent = [&](int x) {
      const uint32_t p = converted(x), a = alpha(x);
      if (wide)
        w.put<uint32_t>(p | a << 24);
      else if (six)
        w.put<uint32_t>((p & 0x07E0) << 16 | (p & 0xF81F) | ((a << 2) & 0x07E0));
      else
        w.put<uint32_t>((p & 0x03E0) << 16 | (p & 0xFC1F) | ((a << 2) & 0x03E0));
    };
    bool any = write_segments<OpaqueCount>(
        w, s.width, 255, [&](int x) { return alpha(x) == 255; }, opaque);
    w.align4();
    // Pixels with alpha 0 are in neither part: both count them as skipped.
    const auto is_translucent = [&](int x) {
      const uint32_t a = alpha(x);
      return a != 0 && a != 255;
    };
    // The |= does not short-circuit, and it must not: a row needs its translucent part in the
    // stream even when the opaque part already had a run.
    any |= write_segments<uint16_t>(w, s.width, 65535, is_translucent, translucent);
    if (any) end = w.size();
  }
  w.cut(end);
  // The end is written in the opaque count type, because readers look for it where the next opaque
  // part would begin.
  w.put<OpaqueCount>(0);
  w.put<OpaqueCount>(0);
}

// Walks the coded rows: opaque(x, run, stored) and translucent(x, run, stored)
// for rows [0, last) with row index passed first.
template <class OpaqueCount, class Opaque, class Translucent>
void walk_alpha_rows(const RleCode& code, int width, int last_row, Opaque opaque, Translucent translucent) {
  // start stays at the first byte, header included, because the writer aligned relative to it.
  CodeReader r{code.bytes.data(), code.bytes.data() + sizeof(AlphaHeader)};
  // Derives the opaque pixel size from the count type, the pairing encode sets up: byte counts
  // with 2-byte pixels, 16-bit counts with 4-byte ones.
  const int bpp = sizeof(OpaqueCount) == 1 ? 2 : 4;
  for (int y = 0; y < last_row; ++y) {
    if (r.at_end<OpaqueCount>()) return;
    read_segments<OpaqueCount>(r, width, bpp, [&](int x, int run, const uint8_t* p) { opaque(y, x, run, p); });
    r.align4();
    read_segments<uint16_t>(r, width, 4, [&](int x, int run, const uint8_t* p) { translucent(y, x, run, p); });
  }
}

template <class OpaqueCount, class Opaque, class Translucent>
void walk_alpha_code(const Surface* src, int last_row, Opaque opaque, Translucent translucent) {
  walk_alpha_rows<OpaqueCount>(*code_of(src), src->width, last_row, opaque, translucent);
}

// Copies opaque runs and blends translucent ones. The stored pixels are already in the format the
// surface was coded for and the header is not consulted, so dst must have that same format.
void alpha_blit(const Surface* src, const SurfaceRect& sr, Surface* dst, uint8_t* origin) {
  const PixelFormat& df = *dst->format;
  const int bpp = df.bytes_per_pixel;
  auto row_at = [&](int y) { return origin + static_cast<ptrdiff_t>(y - sr.y) * dst->pitch; };
  auto copy = [bpp](uint8_t* d, const uint8_t* s, int n) { std::memcpy(d, s, static_cast<size_t>(n) * bpp); };
  auto opaque = [&](int y, int x, int run, const uint8_t* p) {
    // Rows above the rectangle are passed over before row_at is used, since it would point in
    // front of origin for them.
    if (y >= sr.y) RunClip{sr, row_at(y), bpp}(x, run, p, copy, bpp);
  };
  if (bpp == 2) {
    const uint32_t spread = has_565_green(df) ? 0x07E0F81F : 0x03E07C1F;
    auto blend = [spread](uint8_t* d, const uint8_t* s, int n) {
      for (int i = 0; i < n; ++i) {
        const uint32_t sv = read_pixel<4>(s + 4 * i);
        const uint32_t dv = (read_pixel<2>(d + 2 * i) * 0x10001) & spread;
        // Masking with spread strips alpha from the colour; the five bits it occupied are then the
        // blend weight.
        write_pixel<2>(d + 2 * i, blend_spread(sv & spread, dv, (sv >> 5) & 0x1F, spread));
      }
    };
    walk_alpha_code<uint8_t>(src, sr.y + sr.h, opaque, [&](int y, int x, int run, const uint8_t* p) {
      if (y >= sr.y) RunClip{sr, row_at(y), 2}(x, run, p, blend, 4);
    });
  } else {
    auto blend = [](uint8_t* d, const uint8_t* s, int n) {
      for (int i = 0; i < n; ++i) {
        const uint32_t sv = read_pixel<4>(s + 4 * i);
        write_pixel<4>(d + 4 * i, blend_888(sv, read_pixel<4>(d + 4 * i), sv >> 24));
      }
    };
    walk_alpha_code<uint16_t>(src, sr.y + sr.h, opaque, [&](int y, int x, int run, const uint8_t* p) {
      if (y >= sr.y) RunClip{sr, row_at(y), 4}(x, run, p, blend, 4);
    });
  }
}

// ---------------------------------------------------------------------------
// Coding and decoding

int encode(Surface* s, RleKind kind) {
  // The unique_ptr frees a half-written code if a vector throws.
  auto code = std::make_unique<RleCode>();
  code->kind = kind;
  const size_t w = s->width, h = s->height;
  const int bpp = s->format->bytes_per_pixel;
  try {
    if (kind == RleKind::kColourKey) {
      // An estimate of the worst case that avoids regrowth: at 2 bytes per pixel, 100 columns by 1
      // row reserve 2 + 200 + 2 = 204 bytes. The vector would still grow beyond it, so correctness
      // does not hang on these formulas.
      code->bytes.reserve(bpp == 1   ? h * 3 * (w / 2 + 1) + 2
                          : bpp == 4 ? h * (4 * (w / 65535 + 1) + 4 * w) + 4
                                     : h * (2 * (w / 255 + 1) + w * bpp) + 2);
      if (bpp == 4)
        encode_key_rows<uint16_t>(*s, code->bytes);
      else
        encode_key_rows<uint8_t>(*s, code->bytes);
    } else {
      const PixelFormat& df = *s->map->destination->format;
      code->bytes.reserve(sizeof(AlphaHeader) + (df.bytes_per_pixel == 2 ? (6 * w + 8) * h + 2 : (w + 1) * h * 8 + 4));
      if (df.bytes_per_pixel == 2)
        encode_alpha_rows<uint8_t>(*s, df, code->bytes);
      else
        encode_alpha_rows<uint16_t>(*s, df, code->bytes);
    }
    code->bytes.shrink_to_fit();
  } catch (const std::bad_alloc&) {
    // The surface has not been touched yet, so on failure it keeps its pixels and stays uncoded.
    out_of_memory();
    return -1;
  }
  // The pixels are let go only after coding has succeeded. With either flag set they stay in
  // place, and DecodeRleSurface then has nothing to rebuild.
  if (!(s->flags & (SURFFLAG_PREALLOC | SURFFLAG_HW))) {
    std::free(s->pixels);
    s->pixels = nullptr;
  }
  s->map->blitter->aux_data = code.release();
  s->flags |= SURFFLAG_RLE_CODED;
  return 0;
}

bool alpha_coding_fits(const Surface* s) {
  // Alpha code is written in the destination's format, so the surface must already be mapped to
  // one.
  const Surface* dst = s->map->destination;
  return dst && s->format->bits_per_pixel == 32 && alpha_destination_fits(*dst->format);
}

void rebuild_key_coded(Surface* s) {
  const int bpp = s->format->bytes_per_pixel;
  auto* pixels = static_cast<uint8_t*>(s->pixels);
  // Skipped pixels were not stored, so the whole area is first filled with the key and the runs
  // are laid over it. Hidden pixels come back as color_key itself, whatever alpha bits they had.
  for (int y = 0; y < s->height; ++y)
    for (int x = 0; x < s->width; ++x)
      write_pixel(pixels + static_cast<ptrdiff_t>(y) * s->pitch + x * bpp, bpp, s->format->color_key);
  const SurfaceRect whole{0, 0, s->width, s->height};
  walk_key_code(s, whole, pixels, s->pitch,
                [bpp](uint8_t* d, const uint8_t* p, int n) { std::memcpy(d, p, static_cast<size_t>(n) * bpp); });
}

// The round trip is not exact: colours were converted to the destination's format when coded, so
// bits dropped then do not return. Pixels with alpha 0 were not stored and stay zero from calloc.
void rebuild_alpha_coded(Surface* s, const RleCode& code) {
  AlphaHeader header;
  std::memcpy(&header, code.bytes.data(), sizeof header);
  // Colours are unpacked with the format saved in the header, not the mapping's current
  // destination, which may be a different one by now.
  const Channels cc(format_of(header)), sc(*s->format);
  const int pitch = s->pitch & ~3;
  auto* pixels = static_cast<uint8_t*>(s->pixels);
  auto put = [&](int y, int x, uint32_t colour, uint32_t alpha) {
    const uint32_t a = s->format->alpha_mask ? sc.a.put(alpha) & sc.a.mask : 0;
    write_pixel<4>(pixels + static_cast<ptrdiff_t>(y) * pitch + 4 * x,
                   sc.pack_rgb(cc.r.take(colour), cc.g.take(colour), cc.b.take(colour)) | a);
  };
  const bool wide = header.bytes_per_pixel == 4;
  auto opaque = [&](int y, int x, int run, const uint8_t* p) {
    for (int i = 0; i < run; ++i) put(y, x + i, wide ? read_pixel<4>(p + 4 * i) : read_pixel<2>(p + 2 * i), 255);
  };
  auto translucent = [&](int y, int x, int run, const uint8_t* p) {
    for (int i = 0; i < run; ++i) {
      const uint32_t v = read_pixel<4>(p + 4 * i);
      if (wide)
        put(y, x + i, v, v >> 24);
      else
        put(y, x + i, (v | v >> 16) & 0xFFFF, (v >> 2) & 0xF8);
    }
  };
  if (wide)
    walk_alpha_rows<uint16_t>(code, s->width, s->height, opaque, translucent);
  else
    walk_alpha_rows<uint8_t>(code, s->width, s->height, opaque, translucent);
}

// Both rectangles have the blit's size; the smaller one bounds the blit.
SurfaceRect blit_area(const SurfaceRect& sr, const SurfaceRect& dr) {
  return {sr.x, sr.y, std::min(sr.w, dr.w), std::min(sr.h, dr.h)};
}

}  // namespace

// Returns 0 when the surface is now coded and -1 when it is not. An existing code is decoded
// first, because coding reads plain pixels and the flags or destination may have changed since.
int EncodeRleSurface(Surface* surface) {
  if (surface->flags & SURFFLAG_RLE_CODED) DecodeRleSurface(surface, 1);
  const PixelFormat& f = *surface->format;
  if (f.bits_per_pixel < 8 || f.bytes_per_pixel > 4 || !surface->pixels) return -1;
  // The key comes first: a surface with both flags gets key coding, and RleKeyBlit applies the
  // surface alpha while drawing.
  if (surface->flags & SURFFLAG_COLOR_KEY) return encode(surface, RleKind::kColourKey);
  if ((surface->flags & SURFFLAG_ALPHA) && f.alpha_mask && alpha_coding_fits(surface))
    return encode(surface, RleKind::kAlpha);
  return -1;
}

// Does nothing for a surface that is not coded. With rebuild 0 the code is discarded without
// bringing the pixels back, so unless they were kept in place the surface has none afterwards.
void DecodeRleSurface(Surface* surface, int rebuild) {
  if (!(surface->flags & SURFFLAG_RLE_CODED)) return;
  surface->flags &= ~SURFFLAG_RLE_CODED;
  // Takes ownership, so the code is deleted on each way out; aux_data must be cleared before that
  // or it would dangle.
  std::unique_ptr<RleCode> code(code_of(surface));
  if (!rebuild || (surface->flags & (SURFFLAG_PREALLOC | SURFFLAG_HW)) || !code) {
    surface->map->blitter->aux_data = nullptr;
    return;
  }
  // The walkers read the code through the mapping, so it stays there until
  // the pixels are back.
  surface->pixels = std::calloc(static_cast<size_t>(surface->pitch) * surface->height, 1);
  // The code is given up even when this allocation fails, which leaves the surface uncoded and
  // without pixels; with_plain_destination tests for that.
  if (!surface->pixels) {
    out_of_memory();
  } else if (code->kind == RleKind::kColourKey) {
    rebuild_key_coded(surface);
  } else {
    rebuild_alpha_coded(surface, *code);
  }
  surface->map->blitter->aux_data = nullptr;
}

// Expects a source coded by colour key, as the kind is not checked. Without code or with an empty
// area it draws nothing and still returns 0. The rectangles are not clipped to either surface
// here, so they must already lie inside.
int RleKeyBlit(Surface* src, SurfaceRect* srcrect, Surface* dst, SurfaceRect* dstrect) {
  return with_plain_destination(dst, [&] {
    const SurfaceRect area = blit_area(*srcrect, *dstrect);
    if (!code_of(src) || area.w <= 0 || area.h <= 0) return;
    const uint32_t alpha = (src->flags & SURFFLAG_ALPHA) ? src->format->alpha : 255;
    // first_pixel has to be called inside the lambda, because decoding the destination may have
    // just allocated new pixels.
    key_blit(src, area, first_pixel(dst, dstrect), dst->pitch, alpha);
  });
}

// Expects per-pixel-alpha code, again unchecked, and the same clipped rectangles as RleKeyBlit.
// The surface alpha is not applied here; the weights come from the stored pixels.
int RleAlphaBlit(Surface* src, SurfaceRect* srcrect, Surface* dst, SurfaceRect* dstrect) {
  return with_plain_destination(dst, [&] {
    const SurfaceRect area = blit_area(*srcrect, *dstrect);
    if (!code_of(src) || area.w <= 0 || area.h <= 0) return;
    alpha_blit(src, area, dst, first_pixel(dst, dstrect));
  });
}

// The span points into the surface's own code and is valid until that is decoded or coded anew.
// For alpha code it begins with the AlphaHeader; an uncoded surface gives an empty span.
std::span<const uint8_t> RleCodedBytes(const Surface* surface) {
  const RleCode* code = (surface->flags & SURFFLAG_RLE_CODED) ? code_of(surface) : nullptr;
  if (!code) return {};
  return code->bytes;
}
