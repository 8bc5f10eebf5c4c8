// Pixel access inside bitmaps and the facts of the YUV display modes that
// the bitmap operations share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lumgui/bitmap.h"

// From this display pixel mode on, bitmaps carry YUV planes.
constexpr int kYuvBitmapMode = 16;
// The pixel mode whose chroma area holds U and V interleaved.
constexpr int kInterleavedChromaMode = 17;

bool IsYuvBitmapMode();
// Y plane, then the two chroma planes of (width/2) x (height/2) bytes.
size_t YuvBlockSize(uint32_t width, uint32_t height);
// The bitmap has real rows of pixels: not null and not the placeholder the
// YUV display modes leave in loaded bitmaps.
bool HasPixelRows(const Bitmap* bitmap);

inline uint8_t* PixelAt(const Bitmap* bitmap, uint32_t x, uint32_t y) {
  return bitmap->pixels + size_t(y) * bitmap->pitch + size_t(x) * bitmap->bytes_per_pixel;
}

// 1 to 4 bytes, little-endian.
inline uint32_t ReadBitmapPixel(const uint8_t* at, int bytes) {
  uint32_t v = 0;
  std::memcpy(&v, at, size_t(bytes));
  return v;
}

inline void WriteBitmapPixel(uint8_t* at, uint32_t pixel, int bytes) { std::memcpy(at, &pixel, size_t(bytes)); }
