// Copies between identical formats: whole rows, overlapping rows within one
// surface, and the keyed 16-bit copy.
#include <cstring>

#include "gfx/gal/blit_pixels.h"
#include "gfx/gal/blitters.h"
#include "gfx/gal/row_bytes.h"

using namespace blit;

void CopyRowsBlitter(BlitParams* p) {
  const size_t bytes = static_cast<size_t>(p->destination_width) * p->destination_format->bytes_per_pixel;
  const uint8_t* src = p->source_pixels;
  uint8_t* dst = p->destination_pixels;
  for (int y = 0; y < p->destination_height; ++y) {
    rowbytes::CopyRow(dst, src, bytes);
    src += bytes + p->source_skip;
    dst += bytes + p->destination_skip;
  }
}

// Within one surface: rows are taken in the order that never overwrites a
// source row before it has been read.
void MoveRowsBlitter(BlitParams* p) {
  const int bpp = p->destination_format->bytes_per_pixel;
  const size_t bytes = static_cast<size_t>(p->destination_width) * bpp;
  if (p->destination_pixels < p->source_pixels) {
    const uint8_t* src = p->source_pixels;
    uint8_t* dst = p->destination_pixels;
    for (int y = 0; y < p->destination_height; ++y) {
      std::memmove(dst, src, bytes);
      src += bytes + p->source_skip;
      dst += bytes + p->destination_skip;
    }
    return;
  }
  const ptrdiff_t src_pitch = row_step(p->destination_width, bpp, p->source_skip);
  const ptrdiff_t dst_pitch = row_step(p->destination_width, bpp, p->destination_skip);
  for (int y = p->destination_height - 1; y >= 0; --y)
    std::memmove(p->destination_pixels + y * dst_pitch, p->source_pixels + y * src_pitch, bytes);
}

void KeyedCopy16Blitter(BlitParams* p) {
  const uint32_t opaque = ~p->source_format->alpha_mask;
  const uint32_t key = p->source_format->color_key & opaque;
  map_pixels<2, 2>(*p, [=](uint32_t s, uint32_t d) { return (s & opaque) == key ? d : s; });
}
