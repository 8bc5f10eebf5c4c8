// YUV planes of bitmaps for the YUV display modes: studio-range Y for every
// pixel, one U and V for every 2 x 2 block.
#include "base/app_services.h"
#include "gfx/image/bitmap_pixels.h"

namespace {

struct Yuv {
  uint8_t y, u, v;
};

int StudioRange(int c) { return 16 + (c * 219) / 255; }

Yuv ToYuv(const PixelFormat* format, uint32_t pixel) {
  uint8_t r8, g8, b8;
  FormatPixelToRGB(format, pixel, &r8, &g8, &b8);
  const int r = StudioRange(r8), g = StudioRange(g8), b = StudioRange(b8);
  return {uint8_t((2991 * r + 5849 * g + 1159 * b + 5000) / 10000),
          uint8_t((5097 * b - 3373 * g - 1725 * r + 1285000) / 10000),
          uint8_t((5097 * r - 4254 * g - 843 * b + 1285000) / 10000)};
}

// Where the planes go: Y for every pixel; chroma sample k at u[k] and v[k],
// or interleaved at u[2k] and u[2k + 1].
struct PlaneOut {
  uint8_t* y;
  uint8_t* u;
  uint8_t* v;
  bool interleaved;

  void Chroma(size_t k, uint8_t cu, uint8_t cv) const {
    if (interleaved) {
      u[2 * k] = cu, u[2 * k + 1] = cv;
    } else {
      u[k] = cu, v[k] = cv;
    }
  }
};

PlaneOut PlanesAt(uint8_t* block, uint32_t width, uint32_t height) {
  const bool interleaved = DeviceCapabilities().pixel_mode == kInterleavedChromaMode;
  uint8_t* u = block + size_t(width) * height;
  return {block, u, interleaved ? nullptr : u + size_t(width / 2) * (height / 2), interleaved};
}

bool SameValue(uint32_t a, uint32_t b, int bytes) {
  const uint32_t mask = bytes >= 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
  return (a & mask) == (b & mask);
}

// Chroma comes from the top-left pixel of each whole 2 x 2 block: even rows
// and columns short of the last ones. Transparent pixels give zeros.
template <typename IsTransparent>
void WritePlanes(const Bitmap* bitmap, const PlaneOut& out, IsTransparent transparent) {
  const PixelFormat* format = ScreenSurface->format;
  const int bytes = bitmap->bytes_per_pixel;
  size_t k = 0;
  for (uint32_t row = 0; row < bitmap->height; ++row) {
    const bool chroma_row = row % 2 == 0 && row + 1 < bitmap->height;
    for (uint32_t x = 0; x < bitmap->width; ++x) {
      const uint32_t pixel = ReadBitmapPixel(PixelAt(bitmap, x, row), bytes);
      const bool clear = transparent(pixel);
      const Yuv c = clear ? Yuv{0, 0, 0} : ToYuv(format, pixel);
      out.y[size_t(row) * bitmap->width + x] = c.y;
      if (chroma_row && x % 2 == 0 && x + 1 < bitmap->width) out.Chroma(k++, c.u, c.v);
    }
  }
}

}  // namespace

void GetYUVFromBitmap(const Bitmap* bitmap, uint8_t* buffer) {
  if (!bitmap || !buffer || !HasPixelRows(bitmap) || !ScreenSurface) return;
  const int bytes = bitmap->bytes_per_pixel;
  if (bytes < 1 || bytes > 4) return;
  const bool keyed = bitmap->type & BMF_COLOR_KEY;
  WritePlanes(bitmap, PlanesAt(buffer, bitmap->width, bitmap->height),
              [&](uint32_t pixel) { return keyed && SameValue(pixel, bitmap->color_key, bytes); });
}

void LoadGetYUVFromBitmap(Bitmap* bitmap) {
  if (!bitmap || !IsYuvBitmapMode() || !HasPixelRows(bitmap) || !bitmap->y_plane || !ScreenSurface) return;
  const int bytes = bitmap->bytes_per_pixel;
  if (bytes < 2 || bytes > 4) return;
  const uint32_t key = bitmap->type & BMF_COLOR_KEY ? bitmap->color_key : SysPixelIndex[SYSCOLOR_TRANSPARENT];
  const PlaneOut out = PlanesAt(bitmap->y_plane, bitmap->width, bitmap->height);
  WritePlanes(bitmap, out, [&](uint32_t pixel) { return SameValue(pixel, key, bytes); });
  bitmap->u_plane = out.u;
  if (!out.interleaved) bitmap->v_plane = out.v;
}
