#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/app_services.h"
#include "lumgui.h"
#include "support/dc_screen.h"
#include "support/test_app.h"

namespace {

// A surface of the given depth with a bitmap of its pixel size beside it.
struct Canvas {
  Canvas(int depth, int w, int h, uint32_t amask = 0) {
    FormatMasks m = MasksForDepth(depth);
    surface = CreateSurface(0, w, h, m.depth, m.r, m.g, m.b, amask);
    bytes = surface->format->bytes_per_pixel;
  }
  ~Canvas() { FreeSurface(surface); }
  void Fill(uint32_t pixel) {
    SetSurfaceClipRect(surface, nullptr);
    FillSurfaceRect(surface, nullptr, pixel, MainOutput());
  }
  uint32_t At(int x, int y) const {
    return ReadStoredPixel(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * bytes, bytes);
  }
  Surface* surface;
  int bytes;
};

struct OwnedBitmap : Bitmap {
  OwnedBitmap(int bytes, int w, int h) : Bitmap{} {
    bytes_per_pixel = uint8_t(bytes);
    bits_per_pixel = uint8_t(8 * bytes);
    width = uint32_t(w);
    height = uint32_t(h);
    pitch = uint32_t((w * bytes + 3) & ~3);
    storage.assign(size_t(pitch) * h, 0);
    pixels = storage.data();
  }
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
    const uint32_t key = 0x001F, ink = 0x7BE0;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) bitmap.Set(x, y, (x + y) % 2 ? key : ink);
    bitmap.type = BMF_COLOR_KEY;
    bitmap.color_key = key;
    SurfaceRect at{2, 1, 4, 2};
    ASSERT_EQ(PutBoxToSurface(canvas.surface, &at, &bitmap, MainOutput(), 0), 0);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) {
        bool in = x >= 2 && x < 6 && y >= 1 && y < 3;
        uint32_t expected = in && (x - 2 + y - 1) % 2 == 0 ? ink : 0x0101;
        EXPECT_EQ(canvas.At(x, y), expected) << depth << "-bit at " << x << "," << y;
      }
  }
}

TEST(PutBox, ABoxLeftOfTheSurfaceDrawsFromItsInnerColumns) {
  Canvas canvas(32, 16, 2);
  canvas.Fill(0);
  OwnedBitmap bitmap(4, 20, 1);
  for (int x = 0; x < 20; ++x) bitmap.Set(x, 0, 100 + x);
  SurfaceRect at{-10, 0, 20, 1};
  ASSERT_EQ(PutBoxToSurface(canvas.surface, &at, &bitmap, MainOutput(), 0), 0);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(canvas.At(x, 0), uint32_t(110 + x)) << x;
  EXPECT_EQ(canvas.At(10, 0), 0u);
  EXPECT_EQ(canvas.At(0, 1), 0u);
}

TEST(PutBox, ThresholdAlphaFrom127Takes) {
  Canvas canvas(32, 4, 1);
  canvas.Fill(0x00C8C8C8);  // 200, 200, 200
  OwnedBitmap bitmap(4, 2, 1);
  bitmap.alpha_format = AllocPixelFormat(32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF);
  bitmap.type = BMF_PIXEL_ALPHA;
  bitmap.Set(0, 0, 0x64646400 | 126);  // colour 100, alpha 126
  bitmap.Set(1, 0, 0x64646400 | 127);
  SurfaceRect at{0, 0, 2, 1};
  ASSERT_EQ(PutBoxToSurface(canvas.surface, &at, &bitmap, MainOutput(), 1), 0);
  EXPECT_EQ(canvas.At(0, 0), 0x00C8C8C8u) << "126 keeps";
  EXPECT_EQ(canvas.At(1, 0), 0x00646464u) << "127 takes";
  FreePixelFormat(bitmap.alpha_format);
}

TEST(PutBox, PixelAlphaBlendsWithTruncation) {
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
  constexpr int kW = 9, kH = 5, kBoxW = 7, kBoxH = 3;
  for (const Case& c : cases) {
    Canvas canvas(32, kW, kH, c.screen_alpha);
    OwnedBitmap bitmap(4, kBoxW, kBoxH);
    bitmap.alpha_format = AllocPixelFormat(32, c.source.r, c.source.g, c.source.b, c.source.a);
    bitmap.type = BMF_PIXEL_ALPHA;
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    std::vector<uint32_t> before(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        before[size_t(y) * kW + x] = next() & 0x00FFFFFF;
        std::memcpy(static_cast<uint8_t*>(canvas.surface->pixels) + y * canvas.surface->pitch + 4 * x,
                    &before[size_t(y) * kW + x], 4);
      }
    for (int y = 0; y < kBoxH; ++y)
      for (int x = 0; x < kBoxW; ++x) {
        const uint32_t kind = next() % 3, alpha = kind == 0 ? 0 : kind == 1 ? 255 : next() & 0xFF;
        const uint32_t colour = next() & 0x00FFFFFF;
        uint32_t v = 0;
        for (int channel = 0; channel < 3; ++channel) {
          const uint32_t mask = channel == 0 ? c.source.r : channel == 1 ? c.source.g : c.source.b;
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
          int a = int((v & c.source.a) / (c.source.a & -c.source.a));
          if (c.threshold) a = a >= 127 ? 255 : 0;
          expected = c.screen_alpha;
          const uint32_t masks[3] = {c.source.r, c.source.g, c.source.b};
          for (int channel = 0; channel < 3; ++channel) {
            const int s = int((v & masks[channel]) / (masks[channel] & -masks[channel]));
            const int d = int((old >> (16 - 8 * channel)) & 0xFF);
            expected |= uint32_t(d + a * (s - d) / 255) << (16 - 8 * channel);
          }
        }
        EXPECT_EQ(canvas.At(x, y), expected) << c.name << " at " << x << "," << y;
      }
    FreePixelFormat(bitmap.alpha_format);
  }
}

TEST(PutBox, ConstAlphaZeroKeepsColourAndWritesAlphaZero) {
  Canvas canvas(32, 1, 1, 0xFF000000);
  canvas.Fill(0xFF204060);
  OwnedBitmap bitmap(4, 1, 1);
  bitmap.type = BMF_CONST_ALPHA;
  bitmap.alpha = 0;
  bitmap.Set(0, 0, 0xFFFFFFFF);
  ASSERT_EQ(PutBoxToSurface(canvas.surface, nullptr, &bitmap, MainOutput(), 0), 0);
  EXPECT_EQ(canvas.At(0, 0), 0x00204060u);
}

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
  SurfaceRect right_of_clip{0, 0, 2, 1};
  SetSurfaceClipRect(canvas.surface, &right_of_clip);
  bitmap.type = 0;
  EXPECT_EQ(PutBoxToSurface(canvas.surface, &far, &bitmap, MainOutput(), 0), 0) << "outside the clip";
  EXPECT_EQ(canvas.At(3, 0), 7u);
}

TEST(GetBox, PastTheRightEdgeCopiesOnlyTheInside) {
  Canvas canvas(16, 8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      uint16_t v = uint16_t(y * 16 + x + 1);
      std::memcpy(static_cast<uint8_t*>(canvas.surface->pixels) + y * canvas.surface->pitch + 2 * x, &v, 2);
    }
  OwnedBitmap bitmap(2, 6, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) bitmap.Set(x, y, 0xEEEE);
  uint8_t* kept = bitmap.pixels;
  SurfaceRect box{5, 1, 6, 2};
  ASSERT_EQ(GetBoxFromSurface(canvas.surface, &box, &bitmap), 0);
  EXPECT_EQ(bitmap.pixels, kept) << "pixels and pitch are reused";
  EXPECT_EQ(bitmap.width, 6u);
  EXPECT_EQ(bitmap.bytes_per_pixel, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) {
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
  EXPECT_EQ(bitmap.pitch, 12u);
  EXPECT_EQ(ReadStoredPixel(bitmap.pixels + bitmap.pitch + 6, 3), 0x123456u);
  std::free(bitmap.pixels);
  SurfaceRect empty{0, 0, 0, 2};
  EXPECT_EQ(GetBoxFromSurface(canvas.surface, &empty, &bitmap), -1);
}

TEST(GetBox, ReadsTheCurrentOutputsBuffer) {
  Canvas canvas(32, 4, 4);
  canvas.Fill(0x111111);
  std::vector<uint32_t> second(16, 0x222222);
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
    EXPECT_EQ(GetBoxFromSurface(canvas.surface, &box, &bitmap), 0);
    EXPECT_EQ(bitmap.Get(1, 1), c.pixel) << "current output " << c.output;
  }
  test_app::current_output() = saved;
  canvas.surface->second_pixels = nullptr;
}

}  // namespace
