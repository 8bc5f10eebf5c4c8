// Surface buffers per output and the planar YUV layout of the YUV display
// modes: a Y plane whose rows are the Y pitch apart, then at width x height
// the U plane and at width x height x 5 / 4 the V plane, rows half the Y
// pitch apart; in pixel mode 17 one plane of U, V pairs, rows the Y pitch
// apart, instead of the two.
#include "gfx/gal/surface_buffer.h"

#include <algorithm>
#include <cstddef>

#include "base/app_services.h"

namespace {

constexpr int kInterleavedChromaMode = 17;

bool IsYuvMode() { return DeviceCapabilities().pixel_mode > 4; }

// One past the last byte of `rows` rows of `length` bytes, `pitch` apart.
size_t BlockEnd(size_t start, int rows, int pitch, int length) {
  return rows > 0 ? start + size_t(rows - 1) * size_t(pitch) + size_t(length) : start;
}

}  // namespace

SurfaceBuffer ChooseSurfaceBuffer(const Surface* s, int output) {
  if (output == MainOutput()) return {static_cast<uint8_t*>(s->pixels), s->width, s->height, s->pitch, s->y_pitch};
  return {static_cast<uint8_t*>(s->second_pixels), s->second_width, s->second_height, s->second_pitch,
          s->second_y_pitch};
}

BufferLayout LayoutOfBuffer(const SurfaceBuffer& b, YuvPlanes* planes) {
  if (!IsYuvMode() || b.y_pitch <= 0) return BufferLayout::kPixels;
  if (!b.pixels || b.width < 1 || b.height < 1 || b.y_pitch < b.width || b.pitch < 1) return BufferLayout::kUnusable;
  YuvPlanes p{};
  p.interleaved = DeviceCapabilities().pixel_mode == kInterleavedChromaMode;
  p.y_pitch = b.y_pitch;
  p.chroma_pitch = p.interleaved ? b.y_pitch : b.y_pitch / 2;
  p.chroma_rows = b.height / 2;
  p.chroma_columns = b.width / 2;
  const size_t area = size_t(b.width) * size_t(b.height);
  const size_t u_start = area, v_start = area * 5 / 4;
  const int chroma_row_bytes = p.interleaved ? 2 * p.chroma_columns : p.chroma_columns;
  size_t end = BlockEnd(0, b.height, b.y_pitch, b.width);
  end = std::max(end, BlockEnd(u_start, p.chroma_rows, p.chroma_pitch, chroma_row_bytes));
  if (!p.interleaved) end = std::max(end, BlockEnd(v_start, p.chroma_rows, p.chroma_pitch, chroma_row_bytes));
  if (end > size_t(b.height) * size_t(b.pitch)) return BufferLayout::kUnusable;
  p.y = b.pixels;
  p.u = b.pixels + u_start;
  p.v = p.interleaved ? nullptr : b.pixels + v_start;
  *planes = p;
  return BufferLayout::kPlanes;
}

void YUVToRGB(int y, int u, int v, uint8_t* r, uint8_t* g, uint8_t* b) {
  auto clamp = [](int c) { return uint8_t(std::clamp(c, 0, 255)); };
  *r = clamp((1164 * y + 1596 * v - 222912) / 1000);
  *g = clamp((1164 * y - 380 * u - 813 * v + 134080) / 1000);
  *b = clamp((1164 * y + 2018 * u - 276928) / 1000);
}
