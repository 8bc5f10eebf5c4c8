// Fills and copies of every row length: each pixel written once with the
// right bytes, nothing beside the rectangle touched, for every pixel size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/app_services.h"
#include "gfx/gal/surface_within.h"
#include "lumgui.h"

namespace {

// The 8-bit depth uses a palette, so its masks are zero.
struct Depth {
  int bits;
  uint32_t r, g, b;
};
const Depth kDepths[] = {
    {8, 0, 0, 0}, {16, 0xF800, 0x07E0, 0x001F}, {24, 0xFF0000, 0xFF00, 0xFF}, {32, 0xFF0000, 0xFF00, 0xFF}};

// Copies the pixel's bytes into the low end of a zeroed word, which suits 3-byte pixels and
// unaligned addresses. This counts on a little-endian machine, as does Write.
uint32_t Read(const Surface* s, int x, int y) {
  uint32_t v = 0;
  const int bytes = s->format->bytes_per_pixel;
  std::memcpy(&v, static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * bytes, bytes);
  return v;
}

void Write(Surface* s, int x, int y, uint32_t v) {
  const int bytes = s->format->bytes_per_pixel;
  std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * bytes, &v, bytes);
}

// Wider than the longest fill or copy, so pixels remain on the right to show an overrun. The fill
// ends at column 4 + 180 = 184, the copy at 5 + 190 = 195.
constexpr int kW = 200, kH = 4;

TEST(RowFill, EveryWidthFillsExactlyItsPixels) {
  for (const Depth& d : kDepths) {
    Surface* s = CreateSurface(0, kW, kH, d.bits, d.r, d.g, d.b, 0);
    // 32 bits are handled apart because shifting a 32-bit value by 32 is undefined.
    const uint32_t mask = d.bits == 32 ? 0xFFFFFFFFu : (1u << d.bits) - 1;
    const uint32_t pixel = 0xA1B2C3D4u & mask, ground = 0x5E6F7081u & mask;
    // Rows starting at every place within a 16-byte line.
    for (int left = 0; left < 5; ++left)
      for (int w = 1; w <= 180; ++w) {
        // The ground is repainted for each width, so a stray pixel from one fill cannot hide in
        // the next.
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) Write(s, x, y, ground);
        SetSurfaceClipRect(s, nullptr);
        SurfaceRect r{left, 1, w, 2};
        // The pixel is passed unmasked, and the fill must take the low bits that fit: at 16 bits
        // 0xA1B2C3D4 has to draw as 0xC3D4.
        FillSurfaceRect(s, &r, 0xA1B2C3D4u, MainOutput());
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            // The rectangle covers rows 1 and 2, which leaves rows 0 and 3 to show a fill that
            // starts too early or ends too late.
            const bool in = x >= left && x < left + w && y >= 1 && y < 3;
            ASSERT_EQ(Read(s, x, y), in ? pixel : ground)
                << d.bits << " bits, from " << left << ", width " << w << " at " << x << "," << y;
          }
      }
    FreeSurface(s);
  }
}

// Pixels whose bytes are all the same and others, in boxes of whole rows
// (with and without padding at the rows' ends), of long rows and of short
// ones: every pixel of the box gets the pixel, nothing else changes, not
// even the padding bytes.
TEST(RowFill, BlocksOfWholeRowsFillExactlyTheirPixels) {
  struct Box {
    const char* name;
    int surface_w, x, w;
  } boxes[] = {
      {"whole rows", 160, 0, 160},      {"whole rows with padding", 161, 0, 161},
      {"long whole rows", 600, 0, 600}, {"long rows", 300, 7, 290},
      {"longer rows", 700, 5, 690},     {"short rows", 161, 3, 9},
      {"one pixel", 5, 0, 1},
  };
  // Whether a pixel's bytes are equal depends on the depth: 0x005A5A5A repeats one byte at 16 and
  // 24 bits but not at 32. Padding depends on it too: a 161-pixel row takes 161 bytes at 8 bits,
  // padded to 164, but 644 at 32 bits, which needs none.
  for (const Depth& d : kDepths)
    for (uint32_t pixel : {0u, 0x5A5A5A5Au, 0xFFFFFFFFu, 0xA1B2C3D4u, 0x005A5A5Au})
      for (const Box& b : boxes) {
        Surface* s = CreateSurface(0, b.surface_w, kH, d.bits, d.r, d.g, d.b, 0);
        const uint32_t mask = d.bits == 32 ? 0xFFFFFFFFu : (1u << d.bits) - 1;
        const size_t bytes = size_t(s->pitch) * kH;
        std::vector<uint8_t> ground(bytes);
        // As 37 is odd, the byte pattern runs through 256 different values before repeating, so
        // neighbouring bytes differ and the padding has known contents too.
        for (size_t i = 0; i < bytes; ++i) ground[i] = uint8_t(i * 37 + 11);
        std::memcpy(s->pixels, ground.data(), bytes);
        SetSurfaceClipRect(s, nullptr);
        // The box starts at row 1 and ends with the last row, so the fill has to stop at the end
        // of the pixel memory as well.
        SurfaceRect r{b.x, 1, b.w, kH - 1};
        FillSurfaceRect(s, &r, pixel, MainOutput());
        const int bpp = s->format->bytes_per_pixel;
        // The expected picture is the ground with the box painted in pixel by pixel. Comparing the
        // whole memory covers the padding, which a check by pixels would miss.
        std::vector<uint8_t> expected = ground;
        for (int y = 1; y < kH; ++y)
          for (int x = b.x; x < b.x + b.w; ++x) {
            const uint32_t v = pixel & mask;
            std::memcpy(expected.data() + size_t(y) * s->pitch + size_t(x) * bpp, &v, size_t(bpp));
          }
        EXPECT_EQ(std::memcmp(s->pixels, expected.data(), bytes), 0)
            << d.bits << " bits, " << b.name << ", pixel " << std::hex << pixel;
        FreeSurface(s);
      }
}

// The drawing contexts' fill and put inside a clip rectangle given by value
// draw what setting the clip rectangle and then filling or putting drew, and
// leave the same clip.
TEST(RowFill, AFillOrPutWithinAClipDrawsAsSettingTheClipFirst) {
  // Each case is drawn twice on surfaces with equal contents: once by setting the clip and then
  // drawing, once by passing the clip along. The first result is the reference for the second, so
  // no expected picture is written down.
  struct Case {
    const char* name;
    SurfaceRect box, clip;
  } cases[] = {
      {"clip inside the box", {2, 3, 30, 20}, {5, 6, 7, 8}},
      {"box inside the clip", {5, 6, 7, 8}, {0, 0, 40, 30}},
      {"both partly off the surface", {-10, -5, 30, 20}, {-3, 25, 60, 60}},
      {"clip off the surface", {0, 0, 40, 30}, {40, 0, 10, 10}},
      {"box and clip apart", {0, 0, 10, 10}, {20, 20, 5, 5}},
      {"empty box", {4, 4, 0, 9}, {0, 0, 40, 30}},
  };
  constexpr int kSurfaceW = 40, kSurfaceH = 30;
  for (const Depth& d : kDepths)
    for (bool put : {false, true})
      for (const Case& c : cases) {
        Surface* old_way = CreateSurface(0, kSurfaceW, kSurfaceH, d.bits, d.r, d.g, d.b, 0);
        Surface* new_way = CreateSurface(0, kSurfaceW, kSurfaceH, d.bits, d.r, d.g, d.b, 0);
        const size_t bytes = size_t(old_way->pitch) * kSurfaceH;
        // Both surfaces are created with the same arguments, so one pitch and one byte count serve
        // both.
        for (size_t i = 0; i < bytes; ++i) static_cast<uint8_t*>(old_way->pixels)[i] = uint8_t(i * 37 + 11);
        std::memcpy(new_way->pixels, old_way->pixels, bytes);
        // A bitmap of the box's size whose bytes count up.
        Bitmap bitmap{};
        bitmap.bytes_per_pixel = old_way->format->bytes_per_pixel;
        bitmap.bits_per_pixel = uint8_t(d.bits);
        // At least one pixel wide and high, so the empty box still comes with a valid bitmap and a
        // buffer that is not empty.
        bitmap.width = uint32_t(std::max(c.box.w, 1));
        bitmap.height = uint32_t(std::max(c.box.h, 1));
        // The rows are packed without padding, unlike those of a surface, whose pitch is rounded
        // up.
        bitmap.pitch = bitmap.width * bitmap.bytes_per_pixel;
        std::vector<uint8_t> bits(size_t(bitmap.pitch) * bitmap.height);
        for (size_t i = 0; i < bits.size(); ++i) bits[i] = uint8_t(i * 13 + 5);
        // The bitmap only points into the vector, which must therefore keep its size and outlive
        // both puts.
        bitmap.pixels = bits.data();
        SetSurfaceClipRect(old_way, &c.clip);
        if (put) {
          PutBoxToSurface(old_way, &c.box, &bitmap, MainOutput(), 0);
          PutBoxToSurfaceWithin(new_way, c.box, c.clip, &bitmap, MainOutput(), 0);
        } else {
          FillSurfaceRect(old_way, &c.box, 0xA1B2C3D4u, MainOutput());
          FillSurfaceRectWithin(new_way, c.box, c.clip, 0xA1B2C3D4u, MainOutput());
        }
        const std::string what = std::to_string(d.bits) + " bits, " + (put ? "put, " : "fill, ") + c.name;
        EXPECT_EQ(std::memcmp(old_way->pixels, new_way->pixels, bytes), 0) << what;
        // The test sets no clip on new_way itself, so the two rectangles agree only if the call
        // that takes the clip by value also installs it.
        const SurfaceRect& a = old_way->clip_rect;
        const SurfaceRect& b = new_way->clip_rect;
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h) << what;
        FreeSurface(old_way);
        FreeSurface(new_way);
      }
}

TEST(RowCopy, EveryWidthCopiesExactlyItsPixels) {
  for (const Depth& d : kDepths) {
    if (d.bits == 8) continue;  // palette copies map colours
    Surface* src = CreateSurface(0, kW, kH, d.bits, d.r, d.g, d.b, 0);
    Surface* dst = CreateSurface(0, kW, kH, d.bits, d.r, d.g, d.b, 0);
    // At 32 bits the top byte belongs to no channel. It is kept zero in the source, because the
    // comparison below takes in the whole word.
    const uint32_t mask = d.bits == 32 ? 0xFFFFFFu : (1u << d.bits) - 1;
    // The multiplication scatters the values, so neighbouring pixels differ and a copy from the
    // wrong column or row shows up.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) Write(src, x, y, (uint32_t(x * 2654435761u) ^ uint32_t(y * 40503)) & mask);
    for (int w = 1; w <= 190; ++w) {
      std::memset(dst->pixels, 0x77, size_t(dst->pitch) * kH);
      // Read back from the surface, so the ground has the right number of 0x77 bytes for the
      // depth.
      const uint32_t ground = Read(dst, 0, 0);
      // The destination gives only a position, and the size comes from the source rectangle.
      // Columns 2 to w + 1 land on 5 to w + 4 and rows 0 to 2 on 1 to 3, so the pixel at (x, y)
      // must come from (x - 3, y - 1).
      SurfaceRect from{2, 0, w, 3}, to{5, 1, 0, 0};
      ASSERT_EQ(BlitSurfaceClipped(src, &from, dst, &to), 0);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const bool in = x >= 5 && x < 5 + w && y >= 1 && y < 4;
          ASSERT_EQ(Read(dst, x, y), in ? Read(src, x - 3, y - 1) : ground)
              << d.bits << " bits, width " << w << " at " << x << "," << y;
        }
    }
    FreeSurface(src);
    FreeSurface(dst);
  }
}

}  // namespace
