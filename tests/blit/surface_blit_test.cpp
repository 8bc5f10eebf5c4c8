// Blits between surfaces: the blitter each pair gets, exact pixels of
// blends and conversions, blits within one surface, colour keys and clipping.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "blit/blit_support.h"
#include "blit/guarded_rows.h"
#include "gfx/gal/blitters.h"

namespace {

// Bits of the setting column, combined with |. A layout with an alpha mask blends by its pixel
// alpha under kNone, so rows that want such a source copied or keyed without blending add
// kNoPixelAlpha.
enum Setting { kNone = 0, kKey = 1, kAlpha = 2, kNoPixelAlpha = 4 };

// Puts the chosen settings on the source before its first blit. The key is always pixel value 0
// and the surface alpha 100. kNoPixelAlpha runs last and passes flag 0 with alpha 255, so
// combining it with kAlpha would undo the blending that kAlpha had just set.
void apply(Surface* s, int setting) {
  if (setting & kKey) SetSurfaceColorKey(s, SURFFLAG_COLOR_KEY, 0);
  if (setting & kAlpha) SetSurfaceAlpha(s, SURFFLAG_ALPHA, 100);
  if (setting & kNoPixelAlpha) SetSurfaceAlpha(s, 0, 255);
}

TEST(BlitSelection, EachPairGetsItsBlitter) {
  // One pair of layouts and the blitter it must get. The expectation is a function of the two
  // surfaces, not a plain pointer, because the generic blitters are looked up from pixel formats
  // that exist only once the row's surfaces are made.
  struct Row {
    const char* name;
    Layout src;
    int setting;
    Layout dst;
    std::function<Blitter(const Surface* s, const Surface* d)> expected;  // null: no blit
  };
  // Wraps a known blitter in a function that ignores both surfaces.
  auto fixed = [](Blitter b) { return [b](const Surface*, const Surface*) { return b; }; };
  // Asks GenericConversionBlitter for the routine with the row's real formats, so these rows check
  // which kind of conversion was chosen and leave the choice of routine for that kind to the
  // lookup.
  auto generic = [](Conversion kind) {
    return
        [kind](const Surface* s, const Surface* d) { return GenericConversionBlitter(*s->format, *d->format, kind); };
  };
  // The numbers passed to the blitter lookups follow the layouts: PackedToByteBlitter(2, true) is
  // a two-byte source with a key, GenericSurfaceAlphaBlitter(2, 4, false) goes from two bytes to
  // four without one. For IndexBlitter and BitBlitter the first number is the destination's bytes
  // per pixel and the second is 0 plain, 1 keyed or 2 surface alpha. The rows with reversed
  // colours matter too: reversed 8-8-8-8 onto reversed 5-6-5 shares the blitter of the unreversed
  // pair, since both sides swap red and blue alike.
  const Row rows[] = {
      {"same format", kXrgb, kNone, kXrgb, fixed(CopyRowsBlitter)},
      {"5-6-5 to 8-8-8", k565, kNone, kXrgb, fixed(Rgb565To32ABlitter)},
      {"5-6-5 to 8-8-8-8 sets alpha", k565, kNone, kArgb, fixed(Rgb565To32ABlitter)},
      {"5-6-5 to 8-8-8 reversed", k565, kNone, kXbgr, fixed(Rgb565To32BBlitter)},
      {"5-6-5 to high bytes", k565, kNone, Layout{32, 0xFF000000, 0xFF0000, 0xFF00, 0}, fixed(Rgb565To32CBlitter)},
      {"5-6-5 to high bytes reversed", k565, kNone, Layout{32, 0xFF00, 0xFF0000, 0xFF000000, 0},
       fixed(Rgb565To32DBlitter)},
      {"8-8-8 to 5-6-5", kXrgb, kNone, k565, fixed(Rgb888To565Blitter)},
      {"8-8-8 to 5-5-5", kXrgb, kNone, k555, fixed(Rgb888To555Blitter)},
      {"8-8-8 to reversed 5-6-5", kXrgb, kNone, kBgr565, generic(Conversion::kPlain)},
      {"8-8-8-8 unblended to 8-8-8-8", kArgb, kNoPixelAlpha, kArgb, fixed(CopyRowsBlitter)},
      {"8-8-8-8 unblended, other order", kArgb, kNoPixelAlpha, kAbgr, generic(Conversion::kAlphaCopied)},
      {"5-6-5 keyed", k565, kKey, k565, fixed(KeyedCopy16Blitter)},
      {"8-8-8 keyed", kXrgb, kKey, kXrgb, generic(Conversion::kKeyed)},
      {"8-8-8-8 keyed", kArgb, kKey | kNoPixelAlpha, kArgb, generic(Conversion::kKeyedAlphaCopied)},
      {"5-6-5 keyed to 8 bits", k565, kKey, kIndex8, fixed(PackedToByteBlitter(2, true))},
      {"5-6-5 surface alpha", k565, kAlpha, k565, fixed(Rgb565SurfaceAlphaBlitter)},
      {"5-5-5 surface alpha", k555, kAlpha, k555, fixed(Rgb555SurfaceAlphaBlitter)},
      {"5-6-5 surface alpha to 8-8-8", k565, kAlpha, kXrgb, fixed(GenericSurfaceAlphaBlitter(2, 4, false))},
      {"8-8-8 surface alpha", kXrgb, kAlpha, kXrgb, fixed(Rgb888SurfaceAlphaBlitter)},
      {"8-8-8 surface alpha, keyed", kXrgb, kAlpha | kKey, kXrgb, fixed(GenericSurfaceAlphaBlitter(4, 4, true))},
      {"8-8-8 surface alpha to 8 bits", kXrgb, kAlpha, kIndex8,
       fixed(PackedToByteAlphaBlitter(4, ByteAlpha::kSurface))},
      {"pixel alpha to 8-8-8", kArgb, kNone, kXrgb, fixed(Argb8888PixelAlphaBlitter)},
      {"pixel alpha to 5-6-5", kArgb, kNone, k565, fixed(Argb8888To565PixelAlphaBlitter)},
      {"pixel alpha to 5-5-5", kArgb, kNone, k555, fixed(Argb8888To555PixelAlphaBlitter)},
      {"reversed pixel alpha to reversed 5-6-5", kAbgr, kNone, kBgr565, fixed(Argb8888To565PixelAlphaBlitter)},
      {"pixel alpha to 24 bits", kArgb, kNone, kRgb24, fixed(GenericPixelAlphaBlitter(4, 3))},
      {"pixel alpha to 8 bits", kArgb, kNone, kIndex8, fixed(PackedToByteAlphaBlitter(4, ByteAlpha::kPixel))},
      {"8-8-8 to 8 bits", kXrgb, kNone, kIndex8, fixed(Rgb888To332TableBlitter)},
      {"5-6-5 to 8 bits", k565, kNone, kIndex8, fixed(PackedToByteBlitter(2, false))},
      {"index to 5-6-5", kIndex8, kNone, k565, fixed(IndexBlitter(2, 0))},
      {"index keyed to 24 bits", kIndex8, kKey, kRgb24, fixed(IndexBlitter(3, 1))},
      {"index surface alpha to 8-8-8", kIndex8, kAlpha, kXrgb, fixed(IndexBlitter(4, 2))},
      {"bit to 8-8-8", kBit, kNone, kXrgb, fixed(BitBlitter(4, 0))},
      {"bit keyed to 8 bits", kBit, kKey, kIndex8, fixed(BitBlitter(1, 1))},
      {"index surface alpha to 8 bits", kIndex8, kAlpha, kIndex8, nullptr},
      {"8-8-8 to 4 bits", kXrgb, kNone, kIndex4, nullptr},
      {"8-8-8 surface alpha to 4 bits", kXrgb, kAlpha, kIndex4, nullptr},
      {"pixel alpha to 1 bit", kArgb, kNone, kBit, nullptr},
      {"bit to bit", kBit, kNone, kBit, nullptr},
  };
  for (const Row& row : rows) {
    // New surfaces for each row, so neither a mapping nor a setting from an earlier row can decide
    // this one.
    SurfacePtr src = make_surface(row.src), dst = make_surface(row.dst);
    ASSERT_TRUE(src && dst) << row.name;
    apply(src.get(), row.setting);
    const int result = BlitSurfaceClipped(src.get(), nullptr, dst.get(), nullptr);
    // An expected value of nullptr makes an empty std::function, which tests false. Such a pair
    // must fail with -1 and leave the source's map without a destination, so the map does not look
    // usable for that pair.
    if (!row.expected) {
      EXPECT_EQ(result, -1) << row.name;
      EXPECT_EQ(src->map->destination, nullptr) << row.name;
      continue;
    }
    // Stops here on failure, because the next lines follow map->blitter, which is only expected to
    // be set after a blit that succeeded.
    ASSERT_EQ(result, 0) << row.name;
    EXPECT_EQ(src->map->blitter->routine, row.expected(src.get(), dst.get())) << row.name;
    EXPECT_EQ(src->map->software_blit, SurfaceSoftwareBlit) << row.name;
  }
}

// The same format on both sides gives CopyRowsBlitter for two surfaces, but source and destination
// rows can overlap within one surface, so here the choice must be MoveRowsBlitter.
TEST(BlitSelection, BlitWithinOneSurfaceMovesRows) {
  SurfacePtr s = make_surface(kXrgb);
  ASSERT_EQ(BlitSurfaceClipped(s.get(), nullptr, s.get(), nullptr), 0);
  EXPECT_EQ(s->map->blitter->routine, MoveRowsBlitter);
}

TEST(BlitSelection, KeyedIdenticalFormatsAreRunLengthCodedWhenAllowed) {
  // Both passes use the same key and formats; only the permission flag differs. With it the blit
  // itself codes the source: SURFFLAG_RLE_CODED appears and the map's software_blit becomes
  // RleKeyBlit. Without it the ordinary path runs and the 16-bit keyed copy is picked, which is
  // why the routine is compared in that pass alone.
  for (bool allowed : {false, true}) {
    SurfacePtr src = make_surface(k565), dst = make_surface(k565);
    SetSurfaceColorKey(src.get(), SURFFLAG_COLOR_KEY | (allowed ? SURFFLAG_RLE_ALLOWED : 0), 0);
    ASSERT_EQ(BlitSurfaceClipped(src.get(), nullptr, dst.get(), nullptr), 0);
    EXPECT_EQ(src->map->software_blit, allowed ? RleKeyBlit : SurfaceSoftwareBlit) << allowed;
    EXPECT_EQ(bool(src->flags & SURFFLAG_RLE_CODED), allowed);
    if (!allowed) {
      EXPECT_EQ(src->map->blitter->routine, KeyedCopy16Blitter);
    }
  }
}

// Keyed, within one surface: every source pixel is read before it is
// overwritten, and the surface is never coded towards itself.
TEST(BlitSelection, KeyedBlitWithinOneSurface) {
  for (bool rle : {false, true}) {
    SurfacePtr s = make_surface(kXrgb, 6, 6);
    // The diagonal holds the key, 0. Elsewhere the value is a multiple of 0x10203, at most 30
    // times it, so no byte carries into the next and no other pixel equals the key. For example,
    // (0, 1) holds 0x20406.
    auto original = [](int x, int y) { return x == y ? 0u : 0x10203u * (x + 1) * (y + 1); };
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) set_pixel(s.get(), x, y, original(x, y));
    SetSurfaceColorKey(s.get(), SURFFLAG_COLOR_KEY | (rle ? SURFFLAG_RLE_ALLOWED : 0), 0);
    // Rows 0 to 4 move down onto rows 1 to 5. A copy that wrote from the top down would overwrite
    // row 1 before reading it as the source of row 2.
    SurfaceRect from{0, 0, 6, 5}, to{0, 1, 0, 0};
    ASSERT_EQ(BlitSurfaceClipped(s.get(), &from, s.get(), &to), 0);
    // Coding is refused even in the pass that allows it, because the surface is also the
    // destination and its pixels must stay in place to be written.
    EXPECT_FALSE(s->flags & SURFFLAG_RLE_CODED);
    ASSERT_NE(s->pixels, nullptr);
    for (int y = 1; y < 6; ++y)
      for (int x = 0; x < 6; ++x)
        ASSERT_EQ(pixel_at(s.get(), x, y), x == y - 1 ? original(x, y) : original(x, y - 1)) << x << "," << y;
  }
}

// ---------------------------------------------------------------------------
// Exact pixels of blends and conversions through whole surfaces.

struct PixelCase {
  const char* name;
  Layout src;
  int alpha;  // -1: none set
  // Raw pixel values in each surface's own layout: s is the source, d the destination before the
  // blit and want the destination after it.
  uint32_t s;
  Layout dst;
  uint32_t d;
  uint32_t want;
};

TEST(SurfaceBlits, BlendsAndConversionsGiveExactPixels) {
  // Results are exact, rounding included. White at alpha 128 over black in 5-6-5 halves 31, 63, 31
  // to 15, 31, 15, which packs to 0x7BEF. Narrowing drops low bits: 0xFF8040 gives 255 >> 3 = 31,
  // 128 >> 2 = 32 and 64 >> 3 = 8. Widening is not quite full range: 5-6-5 white becomes
  // 0xFFFFFEFF, with green at 0xFE and the top byte set although kXrgb is the target.
  const PixelCase cases[] = {
      {"5-6-5 at half alpha", k565, 128, 0xFFFF, k565, 0x0000, 0x7BEF},
      {"5-6-5 half red over blue", k565, 128, 0xF800, k565, 0x001F, 0x780F},
      {"pixel alpha 255 keeps the destination's top byte", kArgb, -1, 0xFF123456, kArgb, 0x7F000000, 0x7F123456},
      {"pixel alpha 0 keeps the destination", kArgb, -1, 0x00123456, kArgb, 0x7FABCDEF, 0x7FABCDEF},
      {"5-6-5 red to 8-8-8", k565, -1, 0xF800, kXrgb, 0, 0xFFFF0000},
      {"5-6-5 white to 8-8-8", k565, -1, 0xFFFF, kXrgb, 0, 0xFFFFFEFF},
      {"8-8-8 to 5-6-5", kXrgb, -1, 0xFF8040, k565, 0, 31u << 11 | 32u << 5 | 8},
      {"8-8-8 to 5-5-5", kXrgb, -1, 0xFF8040, k555, 0, 31u << 10 | 16u << 5 | 8},
  };
  for (const PixelCase& c : cases) {
    SurfacePtr src = make_surface(c.src, 1, 1), dst = make_surface(c.dst, 1, 1);
    // With -1 the surface alpha is left as created, so the kArgb cases blend by the alpha in each
    // pixel.
    if (c.alpha >= 0) SetSurfaceAlpha(src.get(), SURFFLAG_ALPHA, static_cast<uint8_t>(c.alpha));
    set_pixel(src.get(), 0, 0, c.s);
    set_pixel(dst.get(), 0, 0, c.d);
    ASSERT_EQ(BlitSurfaceClipped(src.get(), nullptr, dst.get(), nullptr), 0) << c.name;
    EXPECT_EQ(pixel_at(dst.get(), 0, 0), c.want) << c.name;
  }
}

TEST(SurfaceBlits, CubeIndexWithoutTable) {
  SurfacePtr src = make_surface(kXrgb, 1, 1), dst = make_surface(kIndex8, 1, 1);
  // The palette must be in place before the first blit, which picks the blitter. With this palette
  // the colour cube index is the pixel value itself and no table is needed, unlike the plain 8-bit
  // destination above, which gets Rgb888To332TableBlitter.
  BuildDitherPalette(dst->format->palette->colors);
  set_pixel(src.get(), 0, 0, 0xFF8040);
  ASSERT_EQ(BlitSurfaceClipped(src.get(), nullptr, dst.get(), nullptr), 0);
  EXPECT_EQ(src->map->blitter->routine, Rgb888To332Blitter);
  // Three bits of red, three of green and two of blue: 7 << 5 | 4 << 2 | 1 = 241 for 0xFF8040.
  EXPECT_EQ(pixel_at(dst.get(), 0, 0), 241u);
}

TEST(SurfaceBlits, IndexWithAlphaOntoIndexDrawsNothing) {
  SurfacePtr src = make_surface(kIndex8, 2, 2), dst = make_surface(kIndex8, 2, 2);
  set_pixel(src.get(), 0, 0, 7);
  SetSurfaceAlpha(src.get(), SURFFLAG_ALPHA, 100);
  // The source pixel is 7 and the destination starts at 0, so a refused blit that had copied
  // anything first would show at (0, 0).
  EXPECT_EQ(BlitSurfaceClipped(src.get(), nullptr, dst.get(), nullptr), -1);
  EXPECT_EQ(pixel_at(dst.get(), 0, 0), 0u);
}

// ---------------------------------------------------------------------------
// Surfaces over guarded rows: nothing read or written past a row.

TEST(SurfaceBlits, WithinOneSurfaceOneRowDownIsAnExactShift) {
  for (const Layout& l : {kXrgb, kRgb24, k565, kIndex8}) {
    for (int down : {1, -1}) {
      // The seed depends only on the depth and direction, so a failing case repeats with the same
      // pixels.
      std::mt19937 rng(l.bits * 10 + down);
      GuardedSurface g(l, 13, 9);
      fill_random(g, rng);
      // The blit overwrites its own source, so the expected pixels come from this copy.
      std::vector<uint32_t> before;
      for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) before.push_back(g.at(x, y));
      // Moving down reads rows 0 to 7 and writes 1 to 8; moving up does the opposite. Only the
      // position of the target is given, its size stays 0.
      SurfaceRect from{0, down > 0 ? 0 : 1, 13, 8}, to{0, down > 0 ? 1 : 0, 0, 0};
      // Armed after the fill and checked straight after the blit, so the guards cover the blit
      // alone; -1 means that no guard was touched.
      g.rows.arm();
      ASSERT_EQ(BlitSurfaceClipped(g.surface.get(), &from, g.surface.get(), &to), 0);
      ASSERT_EQ(g.rows.spoiled_guard(), -1) << l.bits;
      for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) {
          // The row that the shift does not reach keeps its old pixels: max(-1, 0) is row 0 when
          // moving down, min(9, 8) is row 8 when moving up.
          const int from_row = down > 0 ? std::max(y - 1, 0) : std::min(y + 1, 8);
          ASSERT_EQ(g.at(x, y), before[from_row * 13 + x]) << l.bits << " bits, down " << down << ", " << x << "," << y;
        }
    }
  }
}

TEST(SurfaceBlits, KeyedBlitsKeepTheDestinationUnderTheKey) {
  for (const Layout& l : {kXrgb, kRgb24, k565, kIndex8, kArgb}) {
    std::mt19937 rng(l.bits);
    GuardedSurface src(l, 11, 5), dst(l, 11, 5);
    fill_random(src, rng);
    fill_random(dst, rng);
    // Taking the key from a source pixel makes it a value the layout can hold at every depth. The
    // diagonal then gets it too, so each row has at least one keyed pixel.
    const uint32_t key = src.at(3, 2);
    for (int y = 0; y < 5; ++y) set_pixel(src.surface.get(), y, y, key);
    SetSurfaceColorKey(src.surface.get(), SURFFLAG_COLOR_KEY, key);
    // A layout with an alpha mask would otherwise blend, and the exact comparison below needs
    // pixels either copied whole or left alone.
    if (l.a) SetSurfaceAlpha(src.surface.get(), 0, 255);
    std::vector<uint32_t> before;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 11; ++x) before.push_back(dst.at(x, y));
    ASSERT_EQ(BlitSurfaceClipped(src.surface.get(), nullptr, dst.surface.get(), nullptr), 0);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 11; ++x) {
        const uint32_t s = src.at(x, y);
        // Compared by value, not by position, so a random source pixel that happens to equal the
        // key is also expected to leave the destination as it was.
        ASSERT_EQ(dst.at(x, y), s == key ? before[y * 11 + x] : s) << l.bits << " bits at " << x << "," << y;
      }
  }
}

TEST(SurfaceBlits, ClippingCopiesExactlyTheVisiblePart) {
  struct Clip {
    SurfaceRect src;  // w 0: whole source
    int dx, dy;
  };
  // Each entry cuts differently: off the top left, off the bottom right, missing the destination
  // altogether, and source rectangles that reach outside the 16 x 12 source. A blit with nothing
  // visible, such as the one to (-30, 0), must still return 0.
  const Clip clips[] = {
      {{0, 0, 0, 0}, -5, -3},  {{0, 0, 0, 0}, 15, 7}, {{0, 0, 0, 0}, -30, 0},  {{-2, -4, 100, 100}, 1, 1},
      {{3, 2, 40, 40}, 4, -1}, {{5, 5, 3, 3}, 18, 9}, {{-7, 0, 9, 12}, -1, 2}, {{0, 0, 16, 12}, 2, 1},
  };
  // Covers columns 1 to 17 and rows 1 to 8 of the 20 x 10 destination. The bounds in the
  // visibility test below repeat these numbers and must change with them.
  const SurfaceRect clip_rect{1, 1, 17, 8};
  for (const Layout& l : {kXrgb, kRgb24, k565, kIndex8}) {
    for (const Clip& c : clips) {
      std::mt19937 rng(l.bits + c.dx * 31 + c.dy);
      GuardedSurface src(l, 16, 12), dst(l, 20, 10);
      fill_random(src, rng);
      fill_random(dst, rng);
      SetSurfaceClipRect(dst.surface.get(), &clip_rect);
      std::vector<uint32_t> before;
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) before.push_back(dst.at(x, y));
      SurfaceRect from = c.src, to{c.dx, c.dy, 0, 0};
      src.rows.arm();
      dst.rows.arm();
      ASSERT_EQ(BlitSurfaceClipped(src.surface.get(), c.src.w ? &from : nullptr, dst.surface.get(), &to), 0);
      ASSERT_EQ(src.rows.spoiled_guard(), -1);
      ASSERT_EQ(dst.rows.spoiled_guard(), -1);
      const SurfaceRect area = c.src.w ? c.src : SurfaceRect{0, 0, 16, 12};
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
          // Maps a destination pixel back to the source by the unclipped rectangle, because
          // cutting a source edge must not shift the picture. For {-2, -4, 100, 100} at (1, 1),
          // source pixel (0, 0) lands on (3, 5), not on (1, 1).
          const int sx = x - c.dx + area.x, sy = y - c.dy + area.y;
          const bool visible = x >= 1 && x < 18 && y >= 1 && y < 9 && sx >= 0 && sx < 16 && sy >= 0 && sy < 12 &&
                               sx >= area.x && sx < area.x + area.w && sy >= area.y && sy < area.y + area.h;
          const uint32_t want = visible ? src.at(sx, sy) : before[y * 20 + x];
          ASSERT_EQ(dst.at(x, y), want) << l.bits << " bits, blit to " << c.dx << "," << c.dy << " at " << x << ","
                                        << y;
        }
    }
  }
}

// A one-bit source started in the middle of a byte reads its own bits.
TEST(SurfaceBlits, BitSourceAtAnyColumn) {
  GuardedSurface src(kBit, 21, 3), dst(kXrgb, 21, 3);
  std::mt19937 rng(5);
  src.rows.randomize(rng);
  // 21 columns take two whole bytes and five bits of a third, so the start falls on every bit
  // position and the width shrinks from 21 to 1.
  for (int x0 = 0; x0 < 21; ++x0) {
    SurfaceRect from{x0, 0, 21 - x0, 3}, to{0, 0, 0, 0};
    src.rows.arm();
    dst.rows.arm();
    ASSERT_EQ(BlitSurfaceClipped(src.surface.get(), &from, dst.surface.get(), &to), 0);
    ASSERT_EQ(src.rows.spoiled_guard(), -1);
    ASSERT_EQ(dst.rows.spoiled_guard(), -1);
    for (int y = 0; y < 3; ++y)
      for (int x = x0; x < 21; ++x) {
        // The leftmost pixel is the highest bit of its byte: column 10 is byte 1 shifted right by
        // 5. The expected colour is worked out from the raw row, independently of the blitter.
        const int bit = src.rows.row(y)[x >> 3] >> (7 - (x & 7)) & 1;
        // Entry 0 is white, entry 1 black.
        ASSERT_EQ(dst.at(x - x0, y) & 0xFFFFFF, bit ? 0u : 0xFFFFFFu) << x0 << ": " << x << "," << y;
      }
  }
}

}  // namespace
