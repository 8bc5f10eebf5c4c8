// Run-length coded surfaces: the codes of keyed rows, blits through
// the coding against the plain blitters, and decoding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blit/blit_support.h"
#include "blit/reference.h"
#include "gfx/gal/blitters.h"

namespace {

// Gives each row the same pixels; row must hold at least the surface's width.
void fill_rows(Surface* s, const std::vector<uint32_t>& row) {
  for (int y = 0; y < s->height; ++y)
    for (int x = 0; x < s->width; ++x) set_pixel(s, x, y, row[x]);
}

// Blits the surface once so that the blit chooser codes it.
std::vector<uint8_t> code_of(Surface* src, const Layout& dst_layout) {
  SurfacePtr dst = make_surface(dst_layout, src->width, src->height);
  // The blit is what produces the code, so the colour key or alpha and the run-length flag must be
  // set before this call. The destination has the source's size, so nothing is clipped.
  EXPECT_EQ(BlitSurfaceClipped(src, nullptr, dst.get(), nullptr), 0);
  const auto bytes = RleCodedBytes(src);
  return {bytes.begin(), bytes.end()};
}

// Writes each pixel's low byte first, the same order as put_pixel.
std::vector<uint8_t> bytes_of(const std::vector<uint32_t>& pixels, int bpp) {
  std::vector<uint8_t> out;
  for (uint32_t p : pixels)
    for (int i = 0; i < bpp; ++i) out.push_back(static_cast<uint8_t>(p >> (8 * i)));
  return out;
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(RunLengthCoding, KeyedRowsGiveTheirExactCodes) {
  struct Row {
    const char* name;
    Layout layout;
    std::vector<uint32_t> pixels;  // key 0
    std::vector<uint8_t> code;
  };
  // Longer than 255, the most a one-byte count can hold, so the run has to be split.
  const std::vector<uint32_t> opaque300(300, 0x1234);
  std::vector<uint32_t> late(301, 0);
  late[300] = 7;
  // A code is a list of skip count, opaque count and the opaque pixels, closed by a pair of zeros.
  // In the first row 1, 2, 5, 9 skips one pixel and stores two, 1, 0 skips the last, and 0, 0 ends
  // it. A count over 255 is split: 300 transparent pixels become 255, 0 and then 45, 1. For 4-byte
  // pixels each count takes two bytes.
  const Row rows[] = {
      {"key, A, B, key", kIndex8, {0, 5, 9, 0}, {1, 2, 5, 9, 1, 0, 0, 0}},
      {"300 transparent, 1 opaque", kIndex8, late, {255, 0, 45, 1, 7, 0, 0}},
      {"300 opaque, 2 bytes", k565, opaque300,
       std::vector<uint8_t>{0, 255} + bytes_of(std::vector<uint32_t>(255, 0x1234), 2) + std::vector<uint8_t>{0, 45} +
           bytes_of(std::vector<uint32_t>(45, 0x1234), 2) + std::vector<uint8_t>{0, 0}},
      {"4 bytes count in words", kXrgb, {0, 0xABCDEF}, {1, 0, 1, 0, 0xEF, 0xCD, 0xAB, 0, 0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    SurfacePtr s = make_surface(r.layout, static_cast<int>(r.pixels.size()), 1);
    fill_rows(s.get(), r.pixels);
    SetSurfaceColorKey(s.get(), SURFFLAG_COLOR_KEY | SURFFLAG_RLE_ALLOWED, 0);
    EXPECT_EQ(code_of(s.get(), r.layout), r.code) << r.name;
    // Coding takes the plain pixels away, so they cannot be read through the surface until it is
    // decoded.
    EXPECT_EQ(s->pixels, nullptr) << r.name;
  }
}

TEST(RunLengthCoding, AlphaCodeKeepsEachPixelInItsPart) {
  SurfacePtr s = make_surface(kArgb, 3, 1);
  SetSurfaceAlpha(s.get(), SURFFLAG_ALPHA | SURFFLAG_RLE_ALLOWED, 255);
  // One pixel of each kind: alpha 0 is dropped, 255 goes to the opaque part and 0x64 to the
  // translucent part.
  fill_rows(s.get(), {0x00123456, 0xFF00FF00, 0x64FF8040});
  const std::vector<uint8_t> code = code_of(s.get(), k565);
  ASSERT_EQ(code.size(), 42u);
  EXPECT_EQ(code[0], 2);  // destination bytes per pixel
  // The header holds the destination's masks, since the pixels are stored already converted for
  // that destination.
  EXPECT_EQ(get_pixel(&code[8], 4), 0xF800u);
  EXPECT_EQ(get_pixel(&code[12], 4), 0x07E0u);
  // The rows start after 24 header bytes; the 18 bytes that follow make up the 42 checked above.
  const std::vector<uint8_t> rows(code.begin() + 24, code.end());
  // Opaque part: pixel 1 only; padding; translucent part: pixel 2 only.
  const std::vector<uint8_t> want = std::vector<uint8_t>{1, 1, 0xE0, 0x07, 1, 0, 0, 0} +
                                    std::vector<uint8_t>{2, 0, 1, 0} + bytes_of({0x0400F988}, 4) +
                                    std::vector<uint8_t>{0, 0};
  // The opaque green is stored as 0x07E0 with byte counts, the translucent pixel as one word with
  // two-byte counts. 0x64FF8040 is 0xFC08 in 5-6-5; its green 0x0400 moves to the upper half,
  // leaving 0xF808 below. Alpha 100 >> 3 = 12 goes into the freed green bits as 0x180, which makes
  // 0x0400F988.
  EXPECT_EQ(rows, want);
}

TEST(RunLengthCoding, TransparentBottomRowsAreNotStoredNorDrawn) {
  std::mt19937 rng(3);
  SurfacePtr s = make_surface(k565, 8, 12), top = make_surface(k565, 8, 2);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 8; ++x) {
      // Opaque values run from 1 to 0xFFFE, so none equals the key 0. Columns 0, 3 and 6 and
      // everything from row 2 down are transparent.
      const uint32_t v = y < 2 && x % 3 ? 1 + rng() % 0xFFFE : 0;
      set_pixel(s.get(), x, y, v);
      if (y < 2) set_pixel(top.get(), x, y, v);
    }
  SetSurfaceColorKey(s.get(), SURFFLAG_COLOR_KEY | SURFFLAG_RLE_ALLOWED, 0);
  SetSurfaceColorKey(top.get(), SURFFLAG_COLOR_KEY | SURFFLAG_RLE_ALLOWED, 0);
  // top holds just the first two rows, so equal codes mean that the ten transparent rows below
  // added nothing.
  EXPECT_EQ(code_of(s.get(), k565), code_of(top.get(), k565));

  GuardedSurface dst(k565, 8, 12);
  fill_random(dst, rng);
  std::vector<uint32_t> before;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 8; ++x) before.push_back(dst.at(x, y));
  dst.rows.arm();
  // The surface is already coded from the comparison above, so this blit draws from the code.
  ASSERT_EQ(BlitSurfaceClipped(s.get(), nullptr, dst.surface.get(), nullptr), 0);
  ASSERT_EQ(dst.rows.spoiled_guard(), -1);
  // Only the rows under the drawn part are compared; they must keep their random content.
  for (int y = 2; y < 12; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(dst.at(x, y), before[y * 8 + x]) << x << "," << y;
}

// ---------------------------------------------------------------------------
// Blits through the coding on random surfaces.

// Pixels in runs of random length, some long, about half of them the key.
void fill_runs(Surface* s, std::mt19937& rng, uint32_t key, uint32_t free_bits) {
  const PixelFormat& f = *s->format;
  const uint32_t used = f.palette ? 0xFF : f.red_mask | f.green_mask | f.blue_mask | f.alpha_mask;
  // The run state lives outside the loops, so a run can go on from the end of one row into the
  // next.
  int left = 0;
  bool transparent = false;
  for (int y = 0; y < s->height; ++y)
    for (int x = 0; x < s->width; ++x) {
      // The test counts the pixels that follow the first one: left = 3 makes a run of four.
      if (left-- <= 0) {
        transparent = rng() % 2;
        // One run in eight may reach 400 pixels, enough to overflow a one-byte count; the others
        // have at most six.
        left = rng() % 8 ? rng() % 6 : rng() % 400;
      }
      // Transparent pixels take random values in free_bits, so the key has to match without them.
      // An opaque draw may equal the key by chance; the tests judge by pixel value, so that does
      // no harm.
      const uint32_t v = transparent ? (key & ~free_bits) | (rng() & free_bits) : rng() & used;
      set_pixel(s, x, y, v);
    }
}

struct Blit {
  SurfaceRect from;
  SurfaceRect to;
};

Blit random_blit(std::mt19937& rng, int w, int h, int dw, int dh) {
  // A third of the blits take the whole surface to the top left corner; the others go through
  // clipping.
  if (rng() % 3 == 0) return {{0, 0, w, h}, {0, 0, 0, 0}};
  const int x = static_cast<int>(rng() % w) - 2, y = static_cast<int>(rng() % h) - 1;
  // Both rectangles may start left of or above their surface, and the source one may reach past
  // the far edges, so clipping can cut into runs on either side.
  return {{x, y, 1 + static_cast<int>(rng() % w), 1 + static_cast<int>(rng() % h)},
          {static_cast<int>(rng() % dw) - 3, static_cast<int>(rng() % dh) - 1, 0, 0}};
}

// Blits `coded` (run-length allowed) and `plain` (the same pixels) onto two
// equal guarded destinations; the first difference under `compare`, as text.
std::string compare_blits(Surface* coded, Surface* plain, const Layout& dst_layout, std::mt19937& rng,
                          SoftwareBlit expected_blit, uint32_t compare) {
  // Destinations may be narrower or wider than the sources, which are at most 300 pixels wide.
  const int dw = 1 + rng() % 320, dh = 1 + rng() % 7;
  GuardedSurface a(dst_layout, dw, dh), b(dst_layout, dw, dh);
  fill_random(a, rng);
  // Both destinations must start out equal, since transparent and blended pixels keep something of
  // the old content.
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) set_pixel(b.surface.get(), x, y, a.at(x, y));
  // Later rounds draw over the results of earlier ones and use a surface that may already be
  // coded.
  for (int round = 0; round < 3; ++round) {
    Blit blit = random_blit(rng, coded->width, coded->height, dw, dh);
    // Each call gets its own target rectangle because the blit writes the drawn size back into it.
    SurfaceRect from = blit.from, to_a = blit.to, to_b = blit.to;
    // Needed in every round, as spoiled_guard disarms the rows.
    a.rows.arm();
    b.rows.arm();
    if (BlitSurfaceClipped(coded, &from, a.surface.get(), &to_a) != 0) return "coded blit failed";
    if (BlitSurfaceClipped(plain, &from, b.surface.get(), &to_b) != 0) return "plain blit failed";
    if (a.rows.spoiled_guard() >= 0 || b.rows.spoiled_guard() >= 0) return "a row guard was written";
    // If clipping left nothing to draw, w is 0 and the choice of blit is not checked.
    if (to_a.w && coded->map->software_blit != expected_blit) return "no run-length blit chosen";
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x)
        if ((a.at(x, y) & compare) != (b.at(x, y) & compare))
          return "round " + std::to_string(round) + ", pixel " + std::to_string(x) + "," + std::to_string(y) +
                 ": coded " + std::to_string(a.at(x, y)) + ", plain " + std::to_string(b.at(x, y));
  }
  return {};
}

TEST(RunLengthCoding, KeyedBlitEqualsThePlainBlitter) {
  for (const Layout& l : {kIndex8, k565, kRgb24, kXrgb, kArgb}) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      std::mt19937 rng(seed * 101 + l.bits);
      const int w = 1 + rng() % 300, h = 1 + rng() % 6;
      SurfacePtr coded = make_surface(l, w, h), plain = make_surface(l, w, h);
      // For 32 bits the key stays within the colour bytes, which also avoids an undefined shift by
      // 32.
      const uint32_t key = rng() & (l.bits == 32 ? 0xFFFFFF : (1u << l.bits) - 1);
      // For kArgb the alpha bits of transparent pixels are random, so this also checks that the
      // key ignores alpha.
      fill_runs(coded.get(), rng, key, l.a);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) set_pixel(plain.get(), x, y, pixel_at(coded.get(), x, y));
      for (Surface* s : {coded.get(), plain.get()}) {
        // Pixel alpha is switched off so that kArgb surfaces are drawn by key and not blended.
        if (l.a) SetSurfaceAlpha(s, 0, 255);
        // The flag is the only difference between the two surfaces: coded may be run-length coded,
        // plain goes through the ordinary blitter.
        SetSurfaceColorKey(s, SURFFLAG_COLOR_KEY | (s == coded.get() ? SURFFLAG_RLE_ALLOWED : 0), key);
      }
      const std::string failure = compare_blits(coded.get(), plain.get(), l, rng, RleKeyBlit, ~0u);
      ASSERT_TRUE(failure.empty()) << l.bits << " bits, seed " << seed << ": " << failure;
    }
  }
}

TEST(RunLengthCoding, PixelAlphaBlitEqualsThePlainBlitterOutsideTheNearOpaqueBand) {
  // Alphas 248 to 254 the plain 16-bit blitters take as opaque, the coding as
  // translucent; a 32-bit destination's unused top byte differs as well.
  struct Target {
    Layout layout;
    uint32_t compare;
  };
  for (const Target& t : {Target{k565, 0xFFFF}, Target{k555, 0xFFFF}, Target{kXrgb, 0xFFFFFF}}) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      std::mt19937 rng(seed * 31 + t.layout.bits);
      const int w = 1 + rng() % 300, h = 1 + rng() % 6;
      SurfacePtr coded = make_surface(kArgb, w, h), plain = make_surface(kArgb, w, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // About a third each are transparent, opaque and translucent. The last group stops at
          // 247 to stay below the band where the two sides differ.
          const uint32_t alpha = rng() % 3 == 0 ? 0 : rng() % 2 ? 255 : rng() % 248;
          set_pixel(coded.get(), x, y, alpha << 24 | (rng() & 0xFFFFFF));
          set_pixel(plain.get(), x, y, pixel_at(coded.get(), x, y));
        }
      SetSurfaceAlpha(coded.get(), SURFFLAG_ALPHA | SURFFLAG_RLE_ALLOWED, 255);
      const std::string failure = compare_blits(coded.get(), plain.get(), t.layout, rng, RleAlphaBlit, t.compare);
      ASSERT_TRUE(failure.empty()) << t.layout.bits << " bits, seed " << seed << ": " << failure;
    }
  }
}

// With a surface alpha as well, the coding blends by its own word formulas.
TEST(RunLengthCoding, KeyedSurfaceAlphaBlendsByShifts) {
  for (const Layout& l : {k565, k555, kXrgb}) {
    // 128 takes the halving formula; the others take the shift formula, where 16-bit pixels use
    // alpha >> 3, so 77 becomes 9 and 254 becomes 31.
    for (uint8_t alpha : {uint8_t(128), uint8_t(0), uint8_t(77), uint8_t(254)}) {
      std::mt19937 rng(alpha + l.bits);
      const int w = 40, h = 3;
      SurfacePtr src = make_surface(l, w, h);
      const uint32_t key = 0x1F;
      fill_runs(src.get(), rng, key, 0);
      // Saved now because the first blit codes the surface and its plain pixels are gone
      // afterwards.
      std::vector<uint32_t> pixels;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.push_back(pixel_at(src.get(), x, y));
      SetSurfaceColorKey(src.get(), SURFFLAG_COLOR_KEY | SURFFLAG_RLE_ALLOWED, key);
      SetSurfaceAlpha(src.get(), SURFFLAG_ALPHA | SURFFLAG_RLE_ALLOWED, alpha);
      GuardedSurface dst(l, w, h);
      fill_random(dst, rng);
      std::vector<uint32_t> before;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) before.push_back(dst.at(x, y));
      ASSERT_EQ(BlitSurfaceClipped(src.get(), nullptr, dst.surface.get(), nullptr), 0);
      ASSERT_EQ(src->map->software_blit, RleKeyBlit);
      // The green mask tells 5-6-5 from 5-5-5, as both are 16 bits deep.
      const bool wide = l.bits == 32, six = l.g == 0x07E0;
      for (int i = 0; i < w * h; ++i) {
        const uint32_t s = pixels[i], d = before[i];
        uint32_t want = 0;
        if (s == key) {
          want = d;
        } else if (wide) {
          // Only the three colour bytes are built, so the top byte is expected to stay 0.
          // Rgb888SurfaceAlphaBlitter, by contrast, is expected to set it to 0xFF.
          for (int shift : {0, 8, 16})
            want |= alpha == 128 ? ref::half(s, d, shift, 8) : ref::shift_blend(s, d, alpha, 8, shift, 8);
        } else {
          const int red_at = six ? 11 : 10, green_bits = six ? 6 : 5;
          // At alpha 77 a field of 31 over 0 gives 31 * 9 >> 5 = 8.
          for (auto [shift, bits] : {std::pair{0, 5}, std::pair{5, green_bits}, std::pair{red_at, 5}})
            want |= alpha == 128 ? ref::half(s, d, shift, bits) : ref::shift_blend(s, d, alpha >> 3, 5, shift, bits);
        }
        ASSERT_EQ(dst.at(i % w, i / w), want) << l.bits << " bits, alpha " << int(alpha) << ", pixel " << i;
      }
    }
  }
}

TEST(RunLengthCoding, HalfAlphaRedOverBlue) {
  SurfacePtr src = make_surface(k565, 1, 1), dst = make_surface(k565, 1, 1);
  set_pixel(src.get(), 0, 0, 0xF800);
  set_pixel(dst.get(), 0, 0, 0x001F);
  // The key is 0, so the red pixel counts as opaque and gets blended.
  SetSurfaceColorKey(src.get(), SURFFLAG_COLOR_KEY | SURFFLAG_RLE_ALLOWED, 0);
  SetSurfaceAlpha(src.get(), SURFFLAG_ALPHA | SURFFLAG_RLE_ALLOWED, 128);
  ASSERT_EQ(BlitSurfaceClipped(src.get(), nullptr, dst.get(), nullptr), 0);
  EXPECT_EQ(src->map->software_blit, RleKeyBlit);
  // Each field is halved with truncation: red (31 + 0) / 2 = 15 gives 0x7800, blue (0 + 31) / 2 =
  // 15 gives 0x0F.
  EXPECT_EQ(pixel_at(dst.get(), 0, 0), 0x780Fu);
}

// ---------------------------------------------------------------------------
// Decoding

TEST(RunLengthCoding, DecodingRestoresOpaquePixelsAndFillsTheKey) {
  for (const Layout& l : {kIndex8, k565, kRgb24, kArgb}) {
    std::mt19937 rng(l.bits);
    // Wider than 255 pixels, so that long runs are split in the code and have to be joined again.
    SurfacePtr s = make_surface(l, 290, 4);
    // Fits in a byte, so one key serves all four layouts.
    const uint32_t key = 0x21;
    fill_runs(s.get(), rng, key, l.a);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 290; ++x) pixels.push_back(pixel_at(s.get(), x, y));
    if (l.a) SetSurfaceAlpha(s.get(), 0, 255);
    SetSurfaceColorKey(s.get(), SURFFLAG_COLOR_KEY | SURFFLAG_RLE_ALLOWED, key);
    // Called for its blit alone, which codes the surface; the returned bytes are not needed.
    code_of(s.get(), l);
    ASSERT_TRUE(s->flags & SURFFLAG_RLE_CODED);
    DecodeRleSurface(s.get(), 1);
    ASSERT_FALSE(s->flags & SURFFLAG_RLE_CODED);
    ASSERT_NE(s->pixels, nullptr);
    for (int i = 0; i < 290 * 4; ++i) {
      // The original alpha of a transparent pixel is not stored, so it comes back as the bare key:
      // 0x80000021 decodes to 0x21. Opaque pixels keep their alpha.
      const bool transparent = (pixels[i] & ~l.a) == key;
      ASSERT_EQ(pixel_at(s.get(), i % 290, i / 290), transparent ? key : pixels[i]) << l.bits << " bits, pixel " << i;
    }
  }
}

TEST(RunLengthCoding, DecodingAlphaCodeTowardsWordPixelsRestoresThem) {
  std::mt19937 rng(9);
  SurfacePtr s = make_surface(kArgb, 300, 3);
  std::vector<uint32_t> pixels;
  for (int i = 0; i < 900; ++i) {
    // Here alpha covers the full range, including 248 to 254, because no plain blitter is
    // compared.
    const uint32_t alpha = rng() % 3 == 0 ? 0 : rng() % 2 ? 255 : rng() % 256;
    pixels.push_back(alpha << 24 | (rng() & 0xFFFFFF));
    set_pixel(s.get(), i % 300, i / 300, pixels.back());
  }
  SetSurfaceAlpha(s.get(), SURFFLAG_ALPHA | SURFFLAG_RLE_ALLOWED, 255);
  // The destination has 32-bit pixels, so the code keeps 8 bits per channel; coding towards 5-6-5
  // would cut the colours.
  code_of(s.get(), kXrgb);
  ASSERT_TRUE(s->flags & SURFFLAG_RLE_CODED);
  DecodeRleSurface(s.get(), 1);
  // Pixels of alpha 0 are not stored and decode to 0, whatever colour they had; the others must
  // return unchanged.
  for (int i = 0; i < 900; ++i)
    ASSERT_EQ(pixel_at(s.get(), i % 300, i / 300), pixels[i] >> 24 ? pixels[i] : 0u) << "pixel " << i;
}

}  // namespace
