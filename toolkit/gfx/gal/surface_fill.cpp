// Rectangle fills of surfaces, for every pixel size, and of the planar
// buffers of the YUV display modes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "gfx/gal/row_bytes.h"
#include "gfx/gal/surface_buffer.h"
#include "gfx/gal/surface_rect.h"
#include "gfx/gal/surface_within.h"
#include "lumgui/gal.h"

namespace {

constexpr size_t kStringStoreFrom = 2048;

// A pixel whose bytes are all the same is a byte fill: memset then takes the
// C library's fast string stores, which its wide-character fill never does.
bool SameBytes(uint32_t pixel, int bytes_per_pixel) {
  const uint32_t used = bytes_per_pixel >= 4 ? ~0u : (1u << (8 * bytes_per_pixel)) - 1;
  return ((pixel ^ (pixel & 0xFF) * 0x01010101u) & used) == 0;
}

// count 4-byte pixels from a 4-byte aligned address. Long runs take the
// processor's string store, which like memset's does not read the lines it
// overwrites; shorter ones the C library's wide-character fill.
void FillWords(uint8_t* at, uint32_t pixel, size_t count) {
#if defined(__x86_64__)
  if (count * 4 >= kStringStoreFrom) {
    asm volatile("rep stosl" : "+D"(at), "+c"(count) : "a"(pixel) : "memory");
    return;
  }
#endif
  static_assert(sizeof(wchar_t) == 4);
  std::wmemset(reinterpret_cast<wchar_t*>(at), static_cast<wchar_t>(pixel), count);
}

// Rows of the pixel's low bytes, low byte first, each written from the
// pattern in registers: copying row 0 into the others would read it back for
// every row and double the memory traffic.
void FillRows(uint8_t* row, int pitch, int width, int height, uint32_t pixel, int bytes_per_pixel) {
  const size_t row_bytes = size_t(width) * bytes_per_pixel;
  if (SameBytes(pixel, bytes_per_pixel)) {
    // Rows that follow each other without a gap are one block.
    if (row_bytes == size_t(pitch)) {
      std::memset(row, int(pixel & 0xFF), row_bytes * size_t(height));
      return;
    }
    if (bytes_per_pixel == 1 || row_bytes >= rowbytes::kLibraryCopyFrom) {
      for (int y = 0; y < height; ++y, row += pitch) std::memset(row, int(pixel & 0xFF), row_bytes);
      return;
    }
  }
  // Long rows of 4-byte pixels: whole-row blocks at once.
  if (bytes_per_pixel == 4 && row_bytes >= rowbytes::kLibraryCopyFrom && reinterpret_cast<uintptr_t>(row) % 4 == 0 &&
      pitch % 4 == 0) {
    if (row_bytes == size_t(pitch)) {
      FillWords(row, pixel, size_t(width) * size_t(height));
      return;
    }
    for (int y = 0; y < height; ++y, row += pitch) FillWords(row, pixel, size_t(width));
    return;
  }
  uint8_t pattern[rowbytes::kPatternBytes];
  if (bytes_per_pixel == 3) rowbytes::MakeFillPattern(pattern, pixel);
  const rowbytes::PatternRegs regs =
      bytes_per_pixel == 3 ? rowbytes::PatternRegs(pattern) : rowbytes::PatternRegs(pixel, bytes_per_pixel);
  // Rows that start on whole pixels and are long enough take the aligned
  // stores, chosen once for the box rather than for every row.
  if (bytes_per_pixel != 3 && row_bytes >= rowbytes::kAlignedFillFrom &&
      reinterpret_cast<uintptr_t>(row) % bytes_per_pixel == 0 && pitch % bytes_per_pixel == 0) {
    for (int y = 0; y < height; ++y, row += pitch) rowbytes::FillAligned(row, row_bytes, regs.a);
    return;
  }
  for (int y = 0; y < height; ++y, row += pitch) rowbytes::FillRow(row, row_bytes, regs, bytes_per_pixel);
}

// Y for every pixel of the area; one chroma row for every second pixel row
// from the area's first, w / 2 samples from its column / 2 on. Transparent
// magenta becomes 0, 0, 0.
void FillPlanes(const YuvPlanes& p, const PixelFormat* format, const SurfaceRect& area, uint32_t pixel) {
  uint8_t y = 0, u = 0, v = 0;
  if (pixel != MapRGBToPixel(format, 255, 0, 255)) PixelToYUV(pixel, format, &y, &u, &v);
  for (int row = 0; row < area.h; ++row) std::memset(p.y + size_t(area.y + row) * p.y_pitch + area.x, y, area.w);
  const int samples = area.w / 2;
  const int last_row = std::min(area.y / 2 + (area.h + 1) / 2, p.chroma_rows);
  for (int row = area.y / 2; row < last_row; ++row) {
    const size_t start = size_t(row) * p.chroma_pitch;
    if (p.interleaved) {
      uint8_t* pair = p.u + start + 2 * size_t(area.x / 2);
      for (int k = 0; k < samples; ++k, pair += 2) pair[0] = u, pair[1] = v;
    } else {
      std::memset(p.u + start + area.x / 2, u, samples);
      std::memset(p.v + start + area.x / 2, v, samples);
    }
  }
}

}  // namespace

namespace {

int FillArea(Surface* surface, const SurfaceBuffer& buffer, SurfaceRect area, uint32_t pixel) {
  // The clip rectangle describes the first buffer; never leave the chosen one.
  SurfaceRect bounds{0, 0, buffer.width, buffer.height};
  if (!OverlapSurfaceRects(area, bounds, &area)) return 0;
  int bpp = surface->format->bytes_per_pixel;
  YuvPlanes planes;
  switch (LayoutOfBuffer(buffer, &planes)) {
    case BufferLayout::kPlanes:
      if (bpp == 4) FillPlanes(planes, surface->format, area, pixel);
      return 0;
    case BufferLayout::kUnusable: return 0;
    case BufferLayout::kPixels: break;
  }
  if (bpp < 1 || bpp > 4) return 0;
  uint8_t* row = buffer.pixels + size_t(area.y) * buffer.pitch + size_t(area.x) * bpp;
  FillRows(row, buffer.pitch, area.w, area.h, pixel, bpp);
  return 0;
}

}  // namespace

int FillSurfaceRect(Surface* surface, const SurfaceRect* rect, uint32_t pixel, int output) {
  const SurfaceBuffer buffer = ChooseSurfaceBuffer(surface, output);
  if (!buffer.pixels) return 0;
  SurfaceRect area = surface->clip_rect;
  if (rect && !OverlapSurfaceRects(*rect, surface->clip_rect, &area)) return 0;
  return FillArea(surface, buffer, area, pixel);
}

void FillSurfaceRectWithin(Surface* surface, const SurfaceRect& rect, const SurfaceRect& clip, uint32_t pixel,
                           int output) {
  const SurfaceRect cut = StoreClipRect(surface, clip);
  const SurfaceBuffer buffer = ChooseSurfaceBuffer(surface, output);
  SurfaceRect area;
  if (buffer.pixels && OverlapSurfaceRects(rect, cut, &area)) FillArea(surface, buffer, area, pixel);
}
