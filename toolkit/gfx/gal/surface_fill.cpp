// Rectangle fills of surfaces, for every pixel size.
#include <algorithm>
#include <cstring>

#include "gfx/gal/device_outputs.h"
#include "lumgui/gal.h"

namespace {

struct Buffer {
  uint8_t* pixels;
  int width, height, pitch;
};

Buffer ChooseBuffer(const Surface* surface, int output) {
  if (output == GalMainOutput())
    return {static_cast<uint8_t*>(surface->pixels), surface->width, surface->height, surface->pitch};
  return {static_cast<uint8_t*>(surface->second_pixels), surface->second_width, surface->second_height,
          surface->second_pitch};
}

// Writes the pixel's low bytes, low byte first, into the first row, doubling
// the written run each step; later rows copy the first.
void FillRows(uint8_t* row, int pitch, int width, int height, uint32_t pixel, int bytes_per_pixel) {
  size_t row_bytes = size_t(width) * bytes_per_pixel;
  if (bytes_per_pixel == 1) {
    for (int y = 0; y < height; ++y, row += pitch) std::memset(row, int(pixel & 0xFF), row_bytes);
    return;
  }
  uint8_t value[4] = {uint8_t(pixel), uint8_t(pixel >> 8), uint8_t(pixel >> 16), uint8_t(pixel >> 24)};
  std::memcpy(row, value, bytes_per_pixel);
  for (size_t done = bytes_per_pixel; done < row_bytes;) {
    size_t step = std::min(done, row_bytes - done);
    std::memcpy(row + done, row, step);
    done += step;
  }
  for (int y = 1; y < height; ++y) std::memcpy(row + size_t(y) * pitch, row, row_bytes);
}

}  // namespace

int FillSurfaceRect(Surface* surface, const SurfaceRect* rect, uint32_t pixel, int output) {
  Buffer buffer = ChooseBuffer(surface, output);
  if (!buffer.pixels) return 0;
  SurfaceRect area = surface->clip_rect;
  if (rect && !IntersectSurfaceRect(rect, &surface->clip_rect, &area)) return 0;
  // The clip rectangle describes the first buffer; never leave the chosen one.
  SurfaceRect bounds{0, 0, buffer.width, buffer.height};
  if (!IntersectSurfaceRect(&area, &bounds, &area)) return 0;
  int bpp = surface->format->bytes_per_pixel;
  if (bpp < 1 || bpp > 4) return 0;
  uint8_t* row = buffer.pixels + size_t(area.y) * buffer.pitch + size_t(area.x) * bpp;
  FillRows(row, buffer.pitch, area.w, area.h, pixel, bpp);
  return 0;
}
