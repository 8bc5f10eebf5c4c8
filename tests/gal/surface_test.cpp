/*
 * Checks surfaces from creation to release: row pitch and size limits, fills, clipped copies,
 * colour key and alpha, conversion, and the mapping a source surface keeps for its last
 * destination. The fill and clipping tests draw into caller memory with guard bytes and compare
 * each pixel with a simple inside-or-outside rule. The later tests follow the cached mapping: a
 * blit builds it, and a change of key, alpha or palette that affects the copy clears it, so that
 * the next blit builds it anew.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lumgui.h"

namespace {

const int kMainOutput = 3;
// Differs from the cleared pixels and occurs in none of the values drawn on guarded surfaces, so a
// stray write is visible.
const uint8_t kGuard = 0xA5;

// A surface over caller memory whose rows carry guard bytes past the pixels.
struct GuardedSurface {
  // The pitch is the bare row length plus 8 guard bytes, without rounding. At 13 pixels of 24 bits
  // it is 39 + 8 = 47, so rows also start at odd addresses.
  GuardedSurface(int width, int height, int bits, uint32_t r = 0, uint32_t g = 0, uint32_t b = 0)
      : width(width), height(height), bpp((bits + 7) / 8), pitch(width * bpp + 8) {
    memory.assign(size_t(pitch) * height, kGuard);
    // The pixels are cleared but the guards are left, so an untouched pixel reads as 0.
    for (int y = 0; y < height; ++y) std::memset(row(y), 0, size_t(width) * bpp);
    surface = CreateSurfaceFrom(memory.data(), width, height, bits, pitch, r, g, b, 0);
  }
  // Runs before the members are destroyed, so the pixel memory still exists while the surface is
  // released. The struct must not be copied, as both copies would release the same surface.
  ~GuardedSurface() { FreeSurface(surface); }
  uint8_t* row(int y) { return memory.data() + size_t(y) * pitch; }
  // Puts the bytes together lowest first and without going through the surface, so it is a check
  // independent of the code under test.
  uint32_t pixel(int x, int y) {
    uint32_t v = 0;
    for (int k = 0; k < bpp; ++k) v |= uint32_t(row(y)[x * bpp + k]) << (8 * k);
    return v;
  }
  bool guards_intact() {
    for (int y = 0; y < height; ++y)
      for (int k = width * bpp; k < pitch; ++k)
        if (row(y)[k] != kGuard) return false;
    return true;
  }
  // The order matters: pitch is computed from width and bpp, which must be initialised before it.
  int width, height, bpp, pitch;
  std::vector<uint8_t> memory;
  Surface* surface;
};

TEST(Surface, FillWritesExactlyTheRectangleForEveryPixelSize) {
  struct Case {
    int bits;
    uint32_t pixel;
  } cases[] = {{8, 0xAB}, {16, 0xBEEF}, {24, 0x123456}, {32, 0x89ABCDEF}};
  // The whole surface, a single pixel, a box in the middle, and one that ends exactly at the right
  // edge, 5 + 8 = 13.
  const SurfaceRect rects[] = {{0, 0, 13, 7}, {1, 1, 1, 1}, {3, 2, 7, 4}, {5, 0, 8, 7}};
  for (const Case& c : cases) {
    for (const SurfaceRect& r : rects) {
      SCOPED_TRACE(testing::Message() << c.bits << " bits, rect " << r.x << "," << r.y << " " << r.w << "x" << r.h);
      GuardedSurface s(13, 7, c.bits);
      ASSERT_NE(s.surface, nullptr);
      SurfaceRect rect = r;
      EXPECT_EQ(FillSurfaceRect(s.surface, &rect, c.pixel, kMainOutput), 0);
      // Bits above the pixel size are dropped. 32 bits are handled apart, since a shift by the
      // full width is undefined.
      uint32_t want = c.bits == 32 ? c.pixel : c.pixel & ((1u << c.bits) - 1);
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
          bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
          ASSERT_EQ(s.pixel(x, y), inside ? want : 0u) << x << "," << y;
        }
      EXPECT_TRUE(s.guards_intact());
    }
  }
}

// A start left of the clip shortens the rectangle instead of moving it: x -3 with width 5 ends at
// 2, so columns 0 and 1 are filled. The huge case starts at -2000000000 and still ends at
// 100000000, far beyond the surface, so it fills everything.
TEST(Surface, FillIsClipped) {
  struct Case {
    const char* name;
    SurfaceRect clip;
    SurfaceRect rect;
    SurfaceRect filled;  // w 0: nothing
  } cases[] = {
      {"negative origin", {0, 0, 10, 6}, {-3, -2, 5, 4}, {0, 0, 2, 2}},
      {"past the right and bottom", {0, 0, 10, 6}, {8, 4, 100, 100}, {8, 4, 2, 2}},
      {"inside a clip rectangle", {2, 1, 4, 3}, {0, 0, 10, 6}, {2, 1, 4, 3}},
      {"outside the clip rectangle", {2, 1, 4, 3}, {7, 0, 3, 6}, {0, 0, 0, 0}},
      {"huge", {0, 0, 10, 6}, {-2000000000, -2000000000, 2100000000, 2100000000}, {0, 0, 10, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardedSurface s(10, 6, 32);
    SetSurfaceClipRect(s.surface, &c.clip);
    FillSurfaceRect(s.surface, &c.rect, 0x01020304, kMainOutput);
    const SurfaceRect& f = c.filled;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        bool inside = x >= f.x && x < f.x + f.w && y >= f.y && y < f.y + f.h;
        ASSERT_EQ(s.pixel(x, y), inside ? 0x01020304u : 0u) << x << "," << y;
      }
    EXPECT_TRUE(s.guards_intact());
  }
  GuardedSurface s(10, 6, 16);
  SurfaceRect clip{1, 1, 3, 2};
  SetSurfaceClipRect(s.surface, &clip);
  FillSurfaceRect(s.surface, nullptr, 0x7777, kMainOutput);  // null: the clip rectangle
  // The clip spans columns 1 to 3 and rows 1 to 2, so (1,1) and (3,2) are its opposite corners and
  // (4,2) is the first pixel to its right.
  EXPECT_EQ(s.pixel(1, 1), 0x7777u);
  EXPECT_EQ(s.pixel(3, 2), 0x7777u);
  EXPECT_EQ(s.pixel(0, 0), 0u);
  EXPECT_EQ(s.pixel(4, 2), 0u);
}

TEST(Surface, TooWideRowsAreRefused) {
  // Keeps what the refusals print out of the test's output. The capture has to be ended below
  // before another one can start.
  testing::internal::CaptureStderr();
  EXPECT_EQ(CreateSurface(0, 16384, 1, 32, 0, 0, 0, 0), nullptr);  // pitch 65536 would wrap to 0
  EXPECT_EQ(CreateSurface(0, 70000, 4, 8, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(CreateSurface(0, -1, 4, 8, 0, 0, 0, 0), nullptr);
  testing::internal::GetCapturedStderr();
  // 16383 * 4 = 65532 is the longest 32-bit row whose pitch still fits in 16 bits.
  Surface* widest = CreateSurface(0, 16383, 2, 32, 0, 0, 0, 0);
  ASSERT_NE(widest, nullptr);
  EXPECT_EQ(widest->pitch, 65532);
  FillSurfaceRect(widest, nullptr, 0xFFFFFFFF, kMainOutput);  // ASan sees any overrun
  FreeSurface(widest);
}

// The row length is rounded up to whole bytes and then to a multiple of 4. 33 pixels of 1 bit need
// 5 bytes and get 8, and 3 pixels of 24 bits need 9 and get 12.
TEST(Surface, PitchesAndEmptySurfaces) {
  struct Case {
    int bits, width, pitch;
  } cases[] = {{1, 9, 4}, {1, 33, 8}, {4, 9, 8}, {8, 5, 8}, {16, 3, 8}, {24, 3, 12}, {32, 3, 12}};
  for (const Case& c : cases) {
    Surface* s = CreateSurface(0, c.width, 2, c.bits, 0, 0, 0, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pitch, c.pitch) << c.bits << " bits, width " << c.width;
    FreeSurface(s);
  }
  Surface* empty = CreateSurface(0, 0, 10, 32, 0, 0, 0, 0);
  ASSERT_NE(empty, nullptr);
  // A width of 0 is accepted and gives a valid surface without pixel memory, unlike a negative
  // width, which is refused.
  EXPECT_EQ(empty->pixels, nullptr);
  FreeSurface(empty);  // LeakSanitizer checks the rest is freed
}

TEST(Surface, IntersectSurfaceRect) {
  struct Case {
    SurfaceRect a, b, out;
    int result;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, 1},
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}, 0},  // touching
      {{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    // Filled with -1 so that the comparison shows all four fields being written, even when the
    // result is 0. Without an overlap the size is held at 0: the last case would otherwise give 10
    // - 20 = -10.
    SurfaceRect out{-1, -1, -1, -1};
    EXPECT_EQ(IntersectSurfaceRect(&c.a, &c.b, &out), c.result);
    EXPECT_EQ(out.x, c.out.x);
    EXPECT_EQ(out.y, c.out.y);
    EXPECT_EQ(out.w, c.out.w);
    EXPECT_EQ(out.h, c.out.h);
  }
}

// What is cut from one rectangle moves the other along. A source at x -5 with width 8 has 3
// visible columns, and they land 5 further right, at 2 + 5 = 7. A destination at (-3, -2) loses
// its first columns and rows, so the copy begins at source pixel (3, 2).
TEST(Surface, BlitClipsToVisiblePart) {
  struct Case {
    const char* name;
    SurfaceRect src;      // x, y, w, h of the source rectangle
    SurfaceRect dst;      // x, y of the destination
    SurfaceRect written;  // what the destination rectangle becomes
    int sx, sy;           // source pixel copied to the written origin
  } cases[] = {
      {"source at x -5", {-5, 0, 8, 4}, {2, 1, 0, 0}, {7, 1, 3, 4}, 0, 0},
      {"source past its right edge", {6, 2, 10, 10}, {0, 0, 0, 0}, {0, 0, 2, 4}, 6, 2},
      {"destination left of the clip", {0, 0, 4, 4}, {-10, 0, 0, 0}, {-10, 0, 0, 0}, 0, 0},
      {"destination negative", {0, 0, 8, 6}, {-3, -2, 0, 0}, {0, 0, 5, 4}, 3, 2},
      {"destination past the edge", {0, 0, 8, 6}, {9, 7, 0, 0}, {9, 7, 3, 1}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardedSurface src(8, 6, 32), dst(12, 8, 32);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) {
        // Each pixel holds its own row and column, and the extra bit keeps pixel (0,0) apart from
        // the zeroed destination.
        uint32_t v = y << 8 | x | 0x10000;
        std::memcpy(src.row(y) + x * 4, &v, 4);
      }
    // Working copies, because the blit writes the clipped result back into the destination
    // rectangle.
    SurfaceRect sr = c.src, dr = c.dst;
    EXPECT_EQ(BlitSurfaceClipped(src.surface, &sr, dst.surface, &dr), 0);
    EXPECT_EQ(dr.w, c.written.w);
    EXPECT_EQ(dr.h, c.written.h);
    // When nothing is copied only the zero size counts, and the position is left unchecked.
    if (dr.w > 0) {
      EXPECT_EQ(dr.x, c.written.x);
      EXPECT_EQ(dr.y, c.written.y);
    }
    for (int y = 0; y < dst.height; ++y)
      for (int x = 0; x < dst.width; ++x) {
        bool inside = dr.w > 0 && x >= dr.x && x < dr.x + dr.w && y >= dr.y && y < dr.y + dr.h;
        uint32_t want = inside ? uint32_t((c.sy + y - dr.y) << 8 | (c.sx + x - dr.x) | 0x10000) : 0;
        ASSERT_EQ(dst.pixel(x, y), want) << x << "," << y;
      }
    EXPECT_TRUE(dst.guards_intact());
  }
  GuardedSurface a(4, 4, 32);
  // A missing source or destination is an error, while null rectangles are allowed.
  EXPECT_EQ(BlitSurfaceClipped(nullptr, nullptr, a.surface, nullptr), -1);
  EXPECT_EQ(BlitSurfaceClipped(a.surface, nullptr, nullptr, nullptr), -1);
}

// The mapping caches the copy routine for one destination, and a null destination marks it as
// stale. The blits between the steps build it again, since otherwise the following checks would
// start from a mapping that is already cleared.
TEST(Surface, KeyAndAlphaChangesInvalidateTheMappingOnlyWhenNeeded) {
  Surface* src = CreateSurface(0, 4, 4, 16, 0, 0, 0, 0);
  Surface* dst = CreateSurface(0, 4, 4, 16, 0, 0, 0, 0);
  ASSERT_EQ(BlitSurfaceClipped(src, nullptr, dst, nullptr), 0);
  ASSERT_EQ(src->map->destination, dst);

  SetSurfaceColorKey(src, SURFFLAG_COLOR_KEY, 0x1234);
  EXPECT_EQ(src->map->destination, nullptr);
  EXPECT_EQ(src->format->color_key, 0x1234u);
  BlitSurfaceClipped(src, nullptr, dst, nullptr);
  SetSurfaceColorKey(src, SURFFLAG_COLOR_KEY, 0x1234);
  EXPECT_EQ(src->map->destination, dst) << "same mode and key";
  // The caller asks with the RLE_CODED flag, but what the surface records is RLE_ALLOWED.
  SetSurfaceColorKey(src, SURFFLAG_COLOR_KEY | SURFFLAG_RLE_CODED, 0x1234);
  EXPECT_TRUE(src->flags & SURFFLAG_RLE_ALLOWED);
  SetSurfaceColorKey(src, 0, 0);
  EXPECT_FALSE(src->flags & (SURFFLAG_COLOR_KEY | SURFFLAG_RLE_ALLOWED));

  SetSurfaceAlpha(src, SURFFLAG_ALPHA, 100);
  BlitSurfaceClipped(src, nullptr, dst, nullptr);
  SetSurfaceAlpha(src, SURFFLAG_ALPHA, 200);
  EXPECT_EQ(src->map->destination, dst) << "100 to 200 keeps the routine";
  EXPECT_EQ(src->format->alpha, 200);
  // Full opacity needs no blending, so this step, unlike 100 to 200, has to select another
  // routine.
  SetSurfaceAlpha(src, SURFFLAG_ALPHA, 255);
  EXPECT_EQ(src->map->destination, nullptr) << "to 255 changes the routine";
  // Turning alpha off stores 255 and ignores the 0 that was passed.
  SetSurfaceAlpha(src, 0, 0);
  EXPECT_FALSE(src->flags & SURFFLAG_ALPHA);
  EXPECT_EQ(src->format->alpha, 255);
  FreeSurface(src);
  FreeSurface(dst);
}

TEST(Surface, ReferenceCount) {
  Surface* s = CreateSurface(0, 2, 2, 8, 0, 0, 0, 0);
  ++s->refcount;
  // With two references the first call just counts down, so the surface may still be read on the
  // next line. The second call releases it.
  FreeSurface(s);
  EXPECT_EQ(s->refcount, 1);
  FreeSurface(s);
}

// The key has to be translated into the new format along with the pixels: blue 0x001F in 5-6-5
// becomes 0x0000FF. The source must come out with its own key and flag as before, even though it
// is the one being read.
TEST(Surface, ConvertCarriesTheKeyOver) {
  Surface* src = CreateSurface(0, 3, 2, 16, 0, 0, 0, 0);
  auto* px = static_cast<uint16_t*>(src->pixels);
  px[0] = 0xF800;
  px[1] = 0x001F;
  SetSurfaceColorKey(src, SURFFLAG_COLOR_KEY, 0x001F);
  PixelFormat* f = AllocPixelFormat(32, 0xFF0000, 0xFF00, 0xFF, 0);
  Surface* out = ConvertSurface(src, f, 0);
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->flags & SURFFLAG_COLOR_KEY);
  EXPECT_EQ(out->format->color_key, 0x0000FFu);
  EXPECT_TRUE(src->flags & SURFFLAG_COLOR_KEY);
  EXPECT_EQ(src->format->color_key, 0x001Fu);
  auto* opx = static_cast<uint32_t*>(out->pixels);
  EXPECT_EQ(opx[0] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(opx[1] & 0xFFFFFF, 0x0000FFu) << "the key pixel is converted, not dropped";
  FreeSurface(out);
  FreeSurface(src);
  // The conversion does not take over the format passed in, so the caller still releases it.
  FreePixelFormat(f);

  // A new 8-bit format has a palette with no colours set yet, and converting to it is refused with
  // null.
  PixelFormat* black = AllocPixelFormat(8, 0, 0, 0, 0);
  Surface* s8 = CreateSurface(0, 2, 2, 32, 0, 0, 0, 0);
  EXPECT_EQ(ConvertSurface(s8, black, 0), nullptr) << "an all-black palette";
  FreeSurface(s8);
  FreePixelFormat(black);
}

TEST(Surface, BoxBufferSize) {
  Surface* s = CreateSurface(0, 1, 1, 24, 0, 0, 0, 0);
  uint32_t pitch = 0;
  // Rows are padded to 4 bytes: 5 pixels of 3 bytes are 15, rounded up to 16, and 3 rows make 48.
  EXPECT_EQ(GetBoxBufferSize(s, 5, 3, &pitch), 48u);
  EXPECT_EQ(pitch, 16u);
  EXPECT_EQ(GetBoxBufferSize(s, 5, 3, nullptr), 48u);
  FreeSurface(s);
}

}  // namespace

namespace {

// Identity means that the pixel values can be copied as they are. A table is needed when a palette
// is on either side, unless both palettes are equal. Between two formats with masks there is no
// table, even when the channels are swapped and the values must be converted.
TEST(BlitMapping, IdentityAndTablesPerPair) {
  struct Case {
    const char* name;
    int src_bits, dst_bits;
    uint32_t dst_rmask;
    bool same_palette;
    int identity;
    bool table;
  } cases[] = {
      {"8 to 8, same palette", 8, 8, 0, true, 1, false},
      {"8 to 8, other palette", 8, 8, 0, false, 0, true},
      {"8 to 32", 8, 32, 0, true, 0, true},
      {"32 to 8", 32, 8, 0, false, 0, true},
      {"32 to 32", 32, 32, 0, true, 1, false},
      {"32 to 32, swapped red", 32, 32, 0xFF, true, 0, false},
      {"16 to 32", 16, 32, 0, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface* src = CreateSurface(0, 4, 4, c.src_bits, 0, 0, 0, 0);
    Surface* dst =
        CreateSurface(0, 4, 4, c.dst_bits, c.dst_rmask, c.dst_rmask ? 0xFF00 : 0, c.dst_rmask ? 0xFF0000 : 0, 0);
    if (src->format->palette) BuildDitherPalette(src->format->palette->colors);
    if (dst->format->palette && c.same_palette) BuildDitherPalette(dst->format->palette->colors);
    // A grey ramp, which differs from the colour cube given to the source.
    if (dst->format->palette && !c.same_palette)
      for (int i = 0; i < 256; ++i) dst->format->palette->colors[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
    ASSERT_EQ(PrepareBlitMapping(src, dst), 0);
    EXPECT_EQ(src->map->identity, c.identity);
    EXPECT_EQ(src->map->table != nullptr, c.table);
    EXPECT_EQ(src->map->destination, dst);
    // The mapping notes the destination's format version, so a later change of that format can be
    // recognised.
    EXPECT_EQ(src->map->format_version, dst->format_version);
    FreeSurface(src);
    FreeSurface(dst);
  }
}

TEST(BlitMapping, PaletteChangeMakesTheMappingStale) {
  Surface* src = CreateSurface(0, 2, 1, 8, 0, 0, 0, 0);
  Surface* dst = CreateSurface(0, 2, 1, 32, 0, 0, 0, 0);
  // Written directly into the palette, which is fine here because no mapping has been built from
  // it yet.
  src->format->palette->colors[1] = {255, 0, 0, 0};
  static_cast<uint8_t*>(src->pixels)[0] = 1;
  // Without a display device only the logical palette can change.
  DisplayDevice stub{};
  // The global points at a local object, so it must be cleared again before this test ends.
  CurrentVideoDevice = &stub;
  ASSERT_EQ(BlitSurfaceClipped(src, nullptr, dst, nullptr), 0);
  EXPECT_EQ(static_cast<uint32_t*>(dst->pixels)[0] & 0xFFFFFF, 0xFF0000u);
  ColorEntry green{0, 255, 0, 0};
  // Changes one colour, starting at entry 1. Unlike a direct write to the palette, this call
  // clears the mapping and raises the format version.
  EXPECT_EQ(SetSurfaceColors(src, GAL_LOGPAL | GAL_PHYSPAL, &green, 1, 1), 1);
  EXPECT_EQ(src->map->destination, nullptr);
  EXPECT_EQ(src->format_version, 1u);
  // The source pixel is still index 1. It turns green only if the blit builds its table again from
  // the changed palette.
  ASSERT_EQ(BlitSurfaceClipped(src, nullptr, dst, nullptr), 0);
  EXPECT_EQ(static_cast<uint32_t*>(dst->pixels)[0] & 0xFFFFFF, 0x00FF00u);
  CurrentVideoDevice = nullptr;
  FreeSurface(src);
  FreeSurface(dst);
}

}  // namespace
