// Bitmaps over vectors for the bitmap tests: pixels of any size, read and
// written as values, and the display pixel mode set for one test.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "lumgui.h"
#include "support/test_app.h"

// Pixel values naming their source position (x, y): one that fits a byte
// while x and y stay below 15, and one of three bytes for larger pictures.
inline uint32_t ByteCode(int x, int y) { return uint32_t(0x10 * y + x + 1); }
inline uint32_t WideCode(int x, int y) { return 0x100000u + uint32_t(0x100 * y + x + 1); }

// The screen where nothing is drawn.
constexpr uint32_t kGround = 0x000000;

// The source position a scaled draw shows at destination position i: 16.16
// steps, truncated.
inline int Nearest(int i, int source, int destination) {
  return int((int64_t(i) * ((int64_t(source) << 16) / destination)) >> 16);
}

// A bitmap whose pixels live in the vector: pixel (x, y) = value(x, y).
struct TestBitmap {
  std::vector<uint8_t> storage;
  Bitmap bitmap{};

  template <typename Value>
  TestBitmap(int width, int height, int bytes, Value value, int pitch = 0) {
    bitmap.bytes_per_pixel = uint8_t(bytes);
    bitmap.bits_per_pixel = uint8_t(bytes * 8);
    bitmap.width = uint32_t(width);
    bitmap.height = uint32_t(height);
    bitmap.pitch = uint32_t(pitch ? pitch : (width * bytes + 3) / 4 * 4);
    storage.assign(size_t(bitmap.pitch) * height + 1, 0);
    bitmap.pixels = storage.data();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) Set(x, y, uint32_t(value(x, y)));
  }
  TestBitmap(const TestBitmap&) = delete;
  TestBitmap& operator=(const TestBitmap&) = delete;

  uint32_t Get(int x, int y) const {
    uint32_t v = 0;
    std::memcpy(&v, bitmap.pixels + size_t(y) * bitmap.pitch + size_t(x) * bitmap.bytes_per_pixel,
                bitmap.bytes_per_pixel);
    return v;
  }
  void Set(int x, int y, uint32_t v) {
    std::memcpy(bitmap.pixels + size_t(y) * bitmap.pitch + size_t(x) * bitmap.bytes_per_pixel, &v,
                bitmap.bytes_per_pixel);
  }
};

// The display pixel mode for the life of the object.
class PixelModeScope {
 public:
  explicit PixelModeScope(int mode) : saved_(test_app::caps().pixel_mode) {
    test_app::caps().pixel_mode = uint8_t(mode);
  }
  ~PixelModeScope() { test_app::caps().pixel_mode = saved_; }
  PixelModeScope(const PixelModeScope&) = delete;
  PixelModeScope& operator=(const PixelModeScope&) = delete;

 private:
  uint8_t saved_;
};
