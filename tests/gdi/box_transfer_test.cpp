/*
 * Checks copying bitmaps to a surface and back: colour keys, clipping at the edges, constant and
 * per-pixel alpha, refused puts and the choice of output buffer. A test typically fills a surface
 * with known pixels, builds a bitmap of the same pixel size, makes one call and compares every
 * affected pixel with a value computed independently. The alpha tests share one reference formula
 * and between them vary values, box widths, positions and channel orders. Their pseudo-random
 * pixels come from fixed seeds, so a failure repeats on each run.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "base/app_services.h"
#include "lumgui.h"
#include "support/dc_screen.h"
#include "support/test_app.h"

namespace {

// A surface of the given depth with a bitmap of its pixel size beside it.
struct Canvas {
  // The colour masks follow from the depth, and amask adds an alpha channel to the surface when it
  // is not 0.
  Canvas(int depth, int w, int h, uint32_t amask = 0) {
    FormatMasks m = MasksForDepth(depth);
    surface = CreateSurface(0, w, h, m.depth, m.r, m.g, m.b, amask);
    bytes = surface->format->bytes_per_pixel;
  }
  ~Canvas() { FreeSurface(surface); }
  // Drops any clip rectangle first, since the fill would otherwise be confined to it.
  void Fill(uint32_t pixel) {
    SetSurfaceClipRect(surface, nullptr);
    FillSurfaceRect(surface, nullptr, pixel, MainOutput());
  }
  // Reads straight from the surface memory, so the result does not depend on the code under test.
  uint32_t At(int x, int y) const {
    return ReadStoredPixel(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * bytes, bytes);
  }
  Surface* surface;
  int bytes;
};

// Keeps its pixels in a vector and points the base bitmap at them. A copy would still point into
// the original's storage, so pass it by address only.
struct OwnedBitmap : Bitmap {
  OwnedBitmap(int bytes, int w, int h) : Bitmap{} {
    bytes_per_pixel = uint8_t(bytes);
    bits_per_pixel = uint8_t(8 * bytes);
    width = uint32_t(w);
    height = uint32_t(h);
    // Rounds each row up to a multiple of 4 bytes: three pixels of 3 bytes take 9 and get a pitch
    // of 12.
    pitch = uint32_t((w * bytes + 3) & ~3);
    storage.assign(size_t(pitch) * h, 0);
    pixels = storage.data();
  }
  // Copies the first bytes of v in memory order, which on a little-endian machine are its low
  // ones. A 3-byte pixel thus keeps the low 24 bits.
  void Set(int x, int y, uint32_t v) { std::memcpy(pixels + y * pitch + x * bytes_per_pixel, &v, bytes_per_pixel); }
  uint32_t Get(int x, int y) const {
    return ReadStoredPixel(pixels + y * pitch + x * bytes_per_pixel, bytes_per_pixel);
  }
  std::vector<uint8_t> storage;
};

TEST(PutBox, KeyedPutsKeepTheDestinationUnderTheKey) {
  for (int depth : {16, 24, 32}) {
    Canvas canvas(depth, 8, 4);
    canvas.Fill(0x0101);
    OwnedBitmap bitmap(canvas.bytes, 4, 2);
    // Both values fit in 16 bits, so the same numbers serve as raw pixels at all three depths.
    const uint32_t key = 0x001F, ink = 0x7BE0;
    // A checkerboard: ink where x + y is even, the key elsewhere.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) bitmap.Set(x, y, (x + y) % 2 ? key : ink);
    bitmap.type = BMF_COLOR_KEY;
    bitmap.color_key = key;
    SurfaceRect at{2, 1, 4, 2};
    ASSERT_EQ(PutBoxToSurface(canvas.surface, &at, &bitmap, MainOutput(), 0), 0);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) {
        bool in = x >= 2 && x < 6 && y >= 1 && y < 3;
        // Takes the box position (2, 1) off again to find the bitmap pixel. Key pixels and
        // everything outside the box must still show 0x0101.
        uint32_t expected = in && (x - 2 + y - 1) % 2 == 0 ? ink : 0x0101;
        EXPECT_EQ(canvas.At(x, y), expected) << depth << "-bit at " << x << "," << y;
      }
  }
}

TEST(PutBox, ABoxLeftOfTheSurfaceDrawsFromItsInnerColumns) {
  Canvas canvas(32, 16, 2);
  canvas.Fill(0);
  OwnedBitmap bitmap(4, 20, 1);
  // Each column carries its own number, which tells where a drawn pixel came from.
  for (int x = 0; x < 20; ++x) bitmap.Set(x, 0, 100 + x);
  SurfaceRect at{-10, 0, 20, 1};
  ASSERT_EQ(PutBoxToSurface(canvas.surface, &at, &bitmap, MainOutput(), 0), 0);
  // With the box at -10, bitmap columns 10 to 19 land on screen columns 0 to 9, so column 0 shows
  // 110. Screen column 10 lies past the box and stays 0.
  for (int x = 0; x < 10; ++x) EXPECT_EQ(canvas.At(x, 0), uint32_t(110 + x)) << x;
  EXPECT_EQ(canvas.At(10, 0), 0u);
  EXPECT_EQ(canvas.At(0, 1), 0u);
}

TEST(PutBox, ThresholdAlphaFrom127Takes) {
  Canvas canvas(32, 4, 1);
  canvas.Fill(0x00C8C8C8);  // 200, 200, 200
  OwnedBitmap bitmap(4, 2, 1);
  // The alpha format is allocated for the bitmap by the test and has to be released by it too.
  bitmap.alpha_format = AllocPixelFormat(32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF);
  bitmap.type = BMF_PIXEL_ALPHA;
  bitmap.Set(0, 0, 0x64646400 | 126);  // colour 100, alpha 126
  bitmap.Set(1, 0, 0x64646400 | 127);
  SurfaceRect at{0, 0, 2, 1};
  // The last argument switches from blending to a threshold: a pixel is either taken whole or left
  // out, never mixed.
  ASSERT_EQ(PutBoxToSurface(canvas.surface, &at, &bitmap, MainOutput(), 1), 0);
  EXPECT_EQ(canvas.At(0, 0), 0x00C8C8C8u) << "126 keeps";
  EXPECT_EQ(canvas.At(1, 0), 0x00646464u) << "127 takes";
  FreePixelFormat(bitmap.alpha_format);
}

TEST(PutBox, PixelAlphaBlendsWithTruncation) {
  // Alpha 0 and 255 must return the destination and the source exactly. The last row shows that
  // the alpha byte written is 255, not the source's 128.
  struct Case {
    uint32_t amask;
    uint8_t alpha;
    uint32_t expected;
  } cases[] = {
      {0, 128, 0x00969696},  // 200 + 128 * (100 - 200) / 255 = 150
      {0, 0, 0x00C8C8C8},
      {0, 255, 0x00646464},
      {0xFF000000, 128, 0xFF969696},  // an alpha mask gets 255 written
  };
  for (const Case& c : cases) {
    Canvas canvas(32, 2, 1, c.amask);
    canvas.Fill(0x00C8C8C8);
    OwnedBitmap bitmap(4, 1, 1);
    bitmap.alpha_format = AllocPixelFormat(32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF);
    bitmap.type = BMF_PIXEL_ALPHA;
    bitmap.Set(0, 0, 0x64646400u | c.alpha);
    // Without a rectangle the bitmap goes to the top left corner in its own size, so the second
    // pixel must stay as it was.
    ASSERT_EQ(PutBoxToSurface(canvas.surface, nullptr, &bitmap, MainOutput(), 0), 0);
    EXPECT_EQ(canvas.At(0, 0), c.expected) << "alpha " << int(c.alpha) << " amask " << c.amask;
    EXPECT_EQ(canvas.At(1, 0), 0x00C8C8C8u);
    FreePixelFormat(bitmap.alpha_format);
  }
}

// Whole rows of skin pixels over a 32-bit screen, for source channel orders
// the fast path takes and one it leaves to the generic blend: every pixel as
// the blend d + a * (s - d) / 255 (truncated) gives, the odd last pixel of a
// row too, and nothing outside the box.
TEST(PutBox, PixelAlphaRowsBlendEachChannelForEveryLayout) {
  // Where each channel sits in the source pixel.
  struct Masks {
    uint32_t r, g, b, a;
  };
  struct Case {
    const char* name;
    Masks source;
    uint32_t screen_alpha;
    bool threshold;
  } cases[] = {
      {"RGBA", {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}, 0, false},
      {"ARGB", {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 0, false},
      {"ARGB over a screen with alpha", {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 0xFF000000, false},
      {"RGBA at a threshold", {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}, 0, true},
      {"ABGR", {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, 0, false},
  };
  // A box of 7 x 3 at (1, 1) leaves a border one pixel wide on all four sides to check for stray
  // writes. The odd width forces a single pixel at the end of each row.
  constexpr int kW = 9, kH = 5, kBoxW = 7, kBoxH = 3;
  for (const Case& c : cases) {
    Canvas canvas(32, kW, kH, c.screen_alpha);
    OwnedBitmap bitmap(4, kBoxW, kBoxH);
    bitmap.alpha_format = AllocPixelFormat(32, c.source.r, c.source.g, c.source.b, c.source.a);
    bitmap.type = BMF_PIXEL_ALPHA;
    uint32_t seed = 12345;
    // A linear congruential generator. The comma expression first advances the seed and then
    // returns it without its low 8 bits, which repeat soonest, so a result has at most 24 bits.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    std::vector<uint32_t> before(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        before[size_t(y) * kW + x] = next() & 0x00FFFFFF;
        // The pixels are stored directly, with a zero top byte, and kept in before as the
        // destination values for the formula.
        std::memcpy(static_cast<uint8_t*>(canvas.surface->pixels) + y * canvas.surface->pitch + 4 * x,
                    &before[size_t(y) * kW + x], 4);
      }
    for (int y = 0; y < kBoxH; ++y)
      for (int x = 0; x < kBoxW; ++x) {
        // A third of the pixels are fully transparent, a third fully opaque and the rest random,
        // so that both special cases and the general blend occur within a row.
        const uint32_t kind = next() % 3, alpha = kind == 0 ? 0 : kind == 1 ? 255 : next() & 0xFF;
        const uint32_t colour = next() & 0x00FFFFFF;
        uint32_t v = 0;
        for (int channel = 0; channel < 3; ++channel) {
          const uint32_t mask = channel == 0 ? c.source.r : channel == 1 ? c.source.g : c.source.b;
          // mask & -mask is the lowest set bit of the mask, and multiplying by it moves a byte
          // into the channel. For 0x00FF0000 it is 0x00010000, a shift by 16.
          v |= ((colour >> (16 - 8 * channel)) & 0xFF) * (mask & -mask);
        }
        bitmap.Set(x, y, v | alpha * (c.source.a & -c.source.a));
      }
    SurfaceRect at{1, 1, kBoxW, kBoxH};
    ASSERT_EQ(PutBoxToSurface(canvas.surface, &at, &bitmap, MainOutput(), c.threshold ? 1 : 0), 0);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint32_t old = before[size_t(y) * kW + x];
        uint32_t expected = old;
        if (x >= 1 && x <= kBoxW && y >= 1 && y <= kBoxH) {
          const uint32_t v = bitmap.Get(x - 1, y - 1);
          // The division undoes that multiplication and brings alpha down to 0 to 255.
          int a = int((v & c.source.a) / (c.source.a & -c.source.a));
          // The threshold reduces to the two ends of the formula, so the same blend below serves
          // both cases.
          if (c.threshold) a = a >= 127 ? 255 : 0;
          // Inside the box the screen's alpha bits are all set, even where the source is fully
          // transparent and the colour does not change.
          expected = c.screen_alpha;
          const uint32_t masks[3] = {c.source.r, c.source.g, c.source.b};
          for (int channel = 0; channel < 3; ++channel) {
            const int s = int((v & masks[channel]) / (masks[channel] & -masks[channel]));
            const int d = int((old >> (16 - 8 * channel)) & 0xFF);
            // Has to be worked out in signed integers, as s - d is negative whenever the source is
            // darker than the screen.
            expected |= uint32_t(d + a * (s - d) / 255) << (16 - 8 * channel);
          }
        }
        EXPECT_EQ(canvas.At(x, y), expected) << c.name << " at " << x << "," << y;
      }
    FreePixelFormat(bitmap.alpha_format);
  }
}

// The exact blend of one channel: d + a * (s - d) / 255, truncated towards d.
namespace {
// Integer division drops the fraction towards zero, so the result falls short of s from either
// side. At alpha 128, going from 10 to 13 gives 11 and from 13 to 10 gives 12. Alpha 0 gives d,
// 255 gives s, and no clamping is needed as the result stays between them.
uint32_t ExactBlend(int s, int d, int a) { return uint32_t(d + a * (s - d) / 255); }
}  // namespace

// Skins (RGBA) over a 32-bit screen: every source value under every alpha
// over every destination value, each channel as the exact blend gives it.
TEST(PutBox, PixelAlphaGivesTheExactBlendForEveryValue) {
  // One column for each source value and one row for each alpha.
  constexpr int kSide = 256;
  Canvas canvas(32, kSide, kSide);
  OwnedBitmap bitmap(4, kSide, kSide);
  bitmap.alpha_format = AllocPixelFormat(32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF);
  bitmap.type = BMF_PIXEL_ALPHA;
  // Source value x (red; green and blue its mirror and a scramble), alpha y.
  auto source = [](int x) { return std::array<int, 3>{x, 255 - x, x ^ 0x5A}; };
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const auto c = source(x);
      // The row number is the alpha, so the bitmap is built once and serves all passes.
      bitmap.Set(x, y, uint32_t(c[0]) << 24 | uint32_t(c[1]) << 16 | uint32_t(c[2]) << 8 | uint32_t(y));
    }
  auto* pixels = static_cast<uint8_t*>(canvas.surface->pixels);
  int wrong = 0;
  // For a given pixel, red's destination takes each of the 256 values once over the passes. So
  // does green's, since 7 is odd, and so does blue's. The sources are permutations of x, so each
  // channel meets all 256 x 256 x 256 combinations of source, alpha and destination.
  for (int pass = 0; pass < kSide; ++pass) {
    // Red meets every destination value over the passes.
    auto destination = [pass](int x, int y) {
      return std::array<int, 3>{(pass + x) & 0xFF, (pass * 7 + y) & 0xFF, (pass + x * 3 + y) & 0xFF};
    };
    // The put overwrites the destination, so it is laid out afresh for each pass.
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const auto d = destination(x, y);
        const uint32_t v = uint32_t(d[0]) << 16 | uint32_t(d[1]) << 8 | uint32_t(d[2]);
        std::memcpy(pixels + y * canvas.surface->pitch + 4 * x, &v, 4);
      }
    ASSERT_EQ(PutBoxToSurface(canvas.surface, nullptr, &bitmap, MainOutput(), 0), 0);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const auto s = source(x), d = destination(x, y);
        const uint32_t expected =
            ExactBlend(s[0], d[0], y) << 16 | ExactBlend(s[1], d[1], y) << 8 | ExactBlend(s[2], d[2], y);
        // Counts all mismatches but prints only the first five, because one faulty step could
        // produce millions.
        if (canvas.At(x, y) != expected && ++wrong <= 5)
          ADD_FAILURE() << "pass " << pass << " at " << x << "," << y << ": " << std::hex << canvas.At(x, y) << " for "
                        << expected;
      }
  }
  EXPECT_EQ(wrong, 0);
  FreePixelFormat(bitmap.alpha_format);
}

// Boxes of every width from one pixel to past two runs of eight, at every
// offset in a line of four pixels, blended and at the threshold: each pixel
// of the box as the exact blend gives it, those beside it untouched.
TEST(PutBox, PixelAlphaBoxesOfEveryWidthBlendEveryPixel) {
  // 19 is two runs of eight and three pixels more.
  constexpr int kMaxW = 19, kH = 2;
  // Seeded once outside the loops, so each box gets different pixels while the whole sequence
  // stays repeatable.
  uint32_t seed = 99;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (int threshold = 0; threshold < 2; ++threshold)
    for (int w = 1; w <= kMaxW; ++w)
      for (int left = 0; left < 4; ++left) {
        // 24 pixels wide: the rightmost box ends at 3 + 19 = 22, which still leaves two pixels
        // beside it to watch.
        Canvas canvas(32, kMaxW + 5, kH);
        OwnedBitmap bitmap(4, w, kH);
        bitmap.alpha_format = AllocPixelFormat(32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF);
        bitmap.type = BMF_PIXEL_ALPHA;
        std::vector<uint32_t> before;
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kMaxW + 5; ++x) {
            before.push_back(next() & 0x00FFFFFF);
            std::memcpy(static_cast<uint8_t*>(canvas.surface->pixels) + y * canvas.surface->pitch + 4 * x,
                        &before.back(), 4);
          }
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < w; ++x) {
            const uint32_t kind = next() % 3, alpha = kind == 0 ? 0 : kind == 1 ? 255 : next() & 0xFF;
            // The random 24 bits become red, green and blue, with alpha in the low byte.
            bitmap.Set(x, y, (next() << 8) | alpha);
          }
        SurfaceRect at{left, 0, w, kH};
        ASSERT_EQ(PutBoxToSurface(canvas.surface, &at, &bitmap, MainOutput(), threshold), 0);
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kMaxW + 5; ++x) {
            const uint32_t old = before[size_t(y) * (kMaxW + 5) + x];
            uint32_t expected = old;
            if (x >= left && x < left + w) {
              const uint32_t v = bitmap.Get(x - left, y);
              int a = int(v & 0xFF);
              if (threshold) a = a >= 127 ? 255 : 0;
              expected = 0;
              // Each source colour sits 8 bits above its place on the screen: blue is at bits 8 to
              // 15 in the bitmap and at 0 to 7 in the surface.
              for (int shift : {0, 8, 16})
                expected |= ExactBlend(int(v >> (shift + 8) & 0xFF), int(old >> shift & 0xFF), a) << shift;
            }
            // Stops at the first wrong pixel; the message names the width, offset and mode needed
            // to repeat it.
            ASSERT_EQ(canvas.At(x, y), expected)
                << "width " << w << " from " << left << " threshold " << threshold << " at " << x << "," << y;
          }
        FreePixelFormat(bitmap.alpha_format);
      }
}

// The per-pixel alpha blend for every arrangement of whole-byte channels it
// takes: the source's colour bytes sitting above, at or below the
// destination's, its alpha in any byte, a destination with an alpha byte of
// its own. Each pixel as the exact blend gives it, over runs long enough for
// the wide kernel and their ends.
TEST(PutBox, PixelAlphaBlendsEveryByteLayout) {
  struct Masks {
    uint32_t r, g, b, a;
  };
  // An X in a name marks a byte that belongs to no channel; its alpha mask is 0.
  struct Layout {
    const char* name;
    Masks source, destination;
  } layouts[] = {
      {"RGBA over XRGB", {0xFF000000, 0xFF0000, 0xFF00, 0xFF}, {0xFF0000, 0xFF00, 0xFF, 0}},
      {"ARGB over XRGB", {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {0xFF0000, 0xFF00, 0xFF, 0}},
      {"ARGB over RGBX", {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {0xFF000000, 0xFF0000, 0xFF00, 0}},
      {"RGBA over ARGB", {0xFF000000, 0xFF0000, 0xFF00, 0xFF}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
      {"ABGR over XBGR", {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, {0xFF, 0xFF00, 0xFF0000, 0}},
  };
  // The box is 19 pixels wide and starts at column 1, leaving one untouched column on each side.
  constexpr int kW = 21, kH = 3;
  uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  // Brings a channel down to 0 to 255. The mask must not be 0, as it would divide by zero, so a
  // destination's alpha mask is never passed in.
  auto channel = [](uint32_t v, uint32_t mask) { return int((v & mask) / (mask & -mask)); };
  for (const Layout& l : layouts) {
    const Masks& sm = l.source;
    const Masks& dm = l.destination;
    // Created directly because Canvas derives its colour masks from the depth and could not give
    // these channel orders.
    Surface* surface = CreateSurface(0, kW, kH, 32, dm.r, dm.g, dm.b, dm.a);
    OwnedBitmap bitmap(4, kW - 2, kH);
    bitmap.alpha_format = AllocPixelFormat(32, sm.r, sm.g, sm.b, sm.a);
    bitmap.type = BMF_PIXEL_ALPHA;
    std::vector<uint32_t> before;
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // Only colour bits are set, so the destination's alpha or spare byte starts at 0 and a
        // change to it is visible.
        before.push_back(next() & (dm.r | dm.g | dm.b));
        std::memcpy(pixels + y * surface->pitch + 4 * x, &before.back(), 4);
      }
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW - 2; ++x) {
        const uint32_t kind = next() % 3, alpha = kind == 0 ? 0 : kind == 1 ? 255 : next() & 0xFF;
        bitmap.Set(x, y, (next() & (sm.r | sm.g | sm.b)) | alpha * (sm.a & -sm.a));
      }
    SetSurfaceClipRect(surface, nullptr);
    SurfaceRect at{1, 0, kW - 2, kH};
    ASSERT_EQ(PutBoxToSurface(surface, &at, &bitmap, MainOutput(), 0), 0) << l.name;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint32_t old = before[size_t(y) * kW + x];
        uint32_t expected = old;
        if (x >= 1 && x < kW - 1) {
          const uint32_t v = bitmap.Get(x - 1, y);
          const int a = channel(v, sm.a);
          // A drawn pixel has its alpha bits fully set. With a mask of 0 the spare byte must come
          // out as 0, even if the source keeps something there.
          expected = dm.a;
          // Pairs the source and destination masks of the same colour, so a kernel that mixed up
          // the channel order would fail here.
          for (auto [from, to] : {std::pair{sm.r, dm.r}, {sm.g, dm.g}, {sm.b, dm.b}})
            expected |= ExactBlend(channel(v, from), channel(old, to), a) * (to & -to);
        }
        uint32_t got;
        std::memcpy(&got, pixels + y * surface->pitch + 4 * x, 4);
        ASSERT_EQ(got, expected) << l.name << " at " << x << "," << y << std::hex << " source " << bitmap.Get(x - 1, y);
      }
    FreePixelFormat(bitmap.alpha_format);
    FreeSurface(surface);
  }
}

// Constant alpha differs from per-pixel alpha in what it leaves in the alpha byte: here 0xFF
// becomes 0, while the per-pixel blend writes 255.
TEST(PutBox, ConstAlphaZeroKeepsColourAndWritesAlphaZero) {
  Canvas canvas(32, 1, 1, 0xFF000000);
  canvas.Fill(0xFF204060);
  OwnedBitmap bitmap(4, 1, 1);
  bitmap.type = BMF_CONST_ALPHA;
  bitmap.alpha = 0;
  // White, so that even a slight blend would change the colour.
  bitmap.Set(0, 0, 0xFFFFFFFF);
  ASSERT_EQ(PutBoxToSurface(canvas.surface, nullptr, &bitmap, MainOutput(), 0), 0);
  EXPECT_EQ(canvas.At(0, 0), 0x00204060u);
}

// Tells an error from having nothing to do: a blend on 1-byte pixels returns -1, whereas a bitmap
// of another pixel size or a box outside the clip returns 0. The bitmaps hold zeros, so anything
// drawn would replace the 7.
TEST(PutBox, RefusesWhatItCannotDraw) {
  Canvas canvas(8, 4, 1);
  canvas.Fill(7);
  OwnedBitmap bitmap(1, 4, 1);
  bitmap.type = BMF_CONST_ALPHA;
  bitmap.alpha = 100;
  EXPECT_EQ(PutBoxToSurface(canvas.surface, nullptr, &bitmap, MainOutput(), 0), -1) << "blend on 1 byte";
  EXPECT_EQ(canvas.At(0, 0), 7u);
  OwnedBitmap wide(2, 4, 1);
  EXPECT_EQ(PutBoxToSurface(canvas.surface, nullptr, &wide, MainOutput(), 0), 0) << "other pixel size";
  EXPECT_EQ(canvas.At(0, 0), 7u);
  SurfaceRect far{3, 0, 4, 1};
  // The clip covers columns 0 and 1, and the box starts at 3.
  SurfaceRect right_of_clip{0, 0, 2, 1};
  SetSurfaceClipRect(canvas.surface, &right_of_clip);
  // Back to a plain copy; otherwise the blend on 1-byte pixels would be refused as above and the
  // clip would not be tested.
  bitmap.type = 0;
  EXPECT_EQ(PutBoxToSurface(canvas.surface, &far, &bitmap, MainOutput(), 0), 0) << "outside the clip";
  EXPECT_EQ(canvas.At(3, 0), 7u);
}

TEST(GetBox, PastTheRightEdgeCopiesOnlyTheInside) {
  Canvas canvas(16, 8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      // Numbers each pixel by its position, starting at 1 so that none equals a cleared pixel.
      uint16_t v = uint16_t(y * 16 + x + 1);
      std::memcpy(static_cast<uint8_t*>(canvas.surface->pixels) + y * canvas.surface->pitch + 2 * x, &v, 2);
    }
  OwnedBitmap bitmap(2, 6, 2);
  // Presets the bitmap so that columns the copy leaves out can be recognised.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) bitmap.Set(x, y, 0xEEEE);
  uint8_t* kept = bitmap.pixels;
  // Covers columns 5 to 10 of a surface 8 wide, so only the first three exist.
  SurfaceRect box{5, 1, 6, 2};
  ASSERT_EQ(GetBoxFromSurface(canvas.surface, &box, &bitmap), 0);
  EXPECT_EQ(bitmap.pixels, kept) << "pixels and pitch are reused";
  // The bitmap keeps the full width asked for, although only part of it was filled.
  EXPECT_EQ(bitmap.width, 6u);
  EXPECT_EQ(bitmap.bytes_per_pixel, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) {
      // Bitmap pixel (0, 0) is surface pixel (5, 1), which holds 16 + 5 + 1 = 22. From x 3 on the
      // preset value must remain.
      uint32_t expected = x < 3 ? uint32_t((1 + y) * 16 + 5 + x + 1) : 0xEEEE;
      EXPECT_EQ(bitmap.Get(x, y), expected) << x << "," << y;
    }
}

TEST(GetBox, AllocatesWhenTheBitmapHasNoPixels) {
  Canvas canvas(24, 5, 3);
  canvas.Fill(0x123456);
  Bitmap bitmap{};
  SurfaceRect box{1, 1, 3, 2};
  ASSERT_EQ(GetBoxFromSurface(canvas.surface, &box, &bitmap), 0);
  ASSERT_NE(bitmap.pixels, nullptr);
  // Three pixels of 3 bytes are 9, rounded up to a multiple of 4.
  EXPECT_EQ(bitmap.pitch, 12u);
  // Row 1, byte 6 is the third pixel, the last one of the box.
  EXPECT_EQ(ReadStoredPixel(bitmap.pixels + bitmap.pitch + 6, 3), 0x123456u);
  // The buffer was allocated by the call and belongs to the caller.
  std::free(bitmap.pixels);
  // A box without width is an error, not an empty success.
  SurfaceRect empty{0, 0, 0, 2};
  EXPECT_EQ(GetBoxFromSurface(canvas.surface, &empty, &bitmap), -1);
}

TEST(GetBox, ReadsTheCurrentOutputsBuffer) {
  Canvas canvas(32, 4, 4);
  canvas.Fill(0x111111);
  std::vector<uint32_t> second(16, 0x222222);
  // The second buffer is lent by the test, in the same size as the first but with another colour,
  // so the pixel read tells which one was used.
  canvas.surface->second_pixels = second.data();
  canvas.surface->second_width = canvas.surface->second_height = 4;
  canvas.surface->second_pitch = 16;
  const int saved = test_app::current_output();
  struct Case {
    int output;
    uint32_t pixel;
  } cases[] = {{test_app::main_output(), 0x111111}, {test_app::aux_output(), 0x222222}};
  for (const Case& c : cases) {
    test_app::current_output() = c.output;
    OwnedBitmap bitmap(4, 2, 2);
    SurfaceRect box{1, 1, 2, 2};
    // EXPECT rather than ASSERT, so a failure still reaches the lines that restore the current
    // output and detach the buffer.
    EXPECT_EQ(GetBoxFromSurface(canvas.surface, &box, &bitmap), 0);
    EXPECT_EQ(bitmap.Get(1, 1), c.pixel) << "current output " << c.output;
  }
  test_app::current_output() = saved;
  // The vector is destroyed before the canvas, so the surface must not still point to it when it
  // is freed.
  canvas.surface->second_pixels = nullptr;
}

}  // namespace
