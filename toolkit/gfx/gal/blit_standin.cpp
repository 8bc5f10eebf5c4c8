// A plain per-pixel blit through colours, serving every pair of formats of
// 1 to 4 bytes per pixel, with colour key and surface or pixel alpha. No
// run-length coding.
#include <cstring>

#include "gfx/gal/blit_choice.h"

namespace {

// Sets up and runs blits between surfaces through one per-pixel loop. ChooseBlitFunction stores
// the software blit and the loop in the surface's mapping, so it has to succeed before
// SurfaceSoftwareBlit can call the routine found there. That function turns two rectangles into
// pointers and row skips, and the loop reads, keys, blends and writes each pixel. Pixel values are
// assembled lowest byte first, whatever the host's byte order.
uint32_t ReadPixel(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int k = 0; k < bytes; ++k) v |= uint32_t(p[k]) << (8 * k);
  return v;
}

void WritePixel(uint8_t* p, int bytes, uint32_t v) {
  for (int k = 0; k < bytes; ++k) p[k] = uint8_t(v >> (8 * k));
}

// The division truncates towards d: s = 200, d = 100, a = 128 gives 100 + 12800 / 255 = 150.
uint8_t Blend(int s, int d, int a) { return uint8_t(d + a * (s - d) / 255); }

void PlainBlitter(BlitParams* p) {
  const PixelFormat* sf = p->source_format;
  const PixelFormat* df = p->destination_format;
  int sb = sf->bytes_per_pixel, db = df->bytes_per_pixel;
  const uint8_t* src = p->source_pixels;
  uint8_t* dst = p->destination_pixels;
  bool keyed = p->aux_data != nullptr;  // aux carries the key flag here
  for (int y = 0; y < p->destination_height; ++y) {
    for (int x = 0; x < p->destination_width; ++x, src += sb, dst += db) {
      uint32_t s = ReadPixel(src, sb);
      // Skipping leaves the destination untouched; the loop header still advances both pointers.
      if (keyed && s == sf->color_key) continue;
      uint8_t r, g, b, a;
      FormatPixelToRGBA(sf, s, &r, &g, &b, &a);
      // Without alpha bits in the pixel, the format's single alpha value applies to the whole
      // surface.
      if (!sf->alpha_mask) a = sf->alpha;
      if (a != 255) {
        uint8_t dr, dg, db8;
        FormatPixelToRGB(df, ReadPixel(dst, db), &dr, &dg, &db8);
        r = Blend(r, dr, a), g = Blend(g, dg, a), b = Blend(b, db8, a);
      }
      WritePixel(dst, db, MapRGBToPixel(df, r, g, b));
    }
    src += p->source_skip;
    dst += p->destination_skip;
  }
}

}  // namespace

int ChooseBlitFunction(Surface* surface) {
  BlitMapping* map = surface->map;
  const PixelFormat* s = surface->format;
  if (s->bits_per_pixel < 8 || map->destination->format->bits_per_pixel < 8) {
    InvalidateBlitMapping(map);
    return -1;
  }
  map->software_blit = SurfaceSoftwareBlit;
  map->blitter->routine = PlainBlitter;
  // PlainBlitter tests this only for null, so the flag is fixed here, while the key's value is
  // read at blit time.
  map->blitter->aux_data = (surface->flags & SURFFLAG_COLOR_KEY) ? map : nullptr;
  return 0;
}

int SurfaceSoftwareBlit(Surface* src, SurfaceRect* sr, Surface* dst, SurfaceRect* dr) {
  if (!sr->w || !sr->h) return 0;
  int sb = src->format->bytes_per_pixel, db = dst->format->bytes_per_pixel;
  BlitParams p{};
  p.source_pixels = static_cast<uint8_t*>(src->pixels) + src->offset + sr->y * src->pitch + sr->x * sb;
  p.source_width = sr->w;
  p.source_height = sr->h;
  // Bytes from a row's end to the next row's start: pitch 64 with 10 pixels of 4 bytes leaves 24.
  // The loop counts destination pixels, so both rectangles need the same width.
  p.source_skip = src->pitch - sr->w * sb;
  p.destination_pixels = static_cast<uint8_t*>(dst->pixels) + dst->offset + dr->y * dst->pitch + dr->x * db;
  p.destination_width = dr->w;
  p.destination_height = dr->h;
  p.destination_skip = dst->pitch - dr->w * db;
  p.aux_data = src->map->blitter->aux_data;
  p.source_format = src->format;
  p.table = src->map->table;
  p.destination_format = dst->format;
  if (src == dst) {
    // Within one surface rows may overlap: copy the rectangle out first.
    PixelFormat* f = src->format;
    Surface* copy = CreateSurface(0, sr->w, sr->h, f->bits_per_pixel, f->red_mask, f->green_mask,
                                  f->blue_mask, f->alpha_mask);
    if (!copy) return -1;
    for (int y = 0; y < sr->h; ++y)
      std::memcpy(static_cast<uint8_t*>(copy->pixels) + y * copy->pitch, p.source_pixels + y * src->pitch,
                  size_t(sr->w) * sb);
    // The copy has its own pitch, so the skip is recomputed; source_format stays, keeping key and
    // alpha in force.
    p.source_pixels = static_cast<uint8_t*>(copy->pixels);
    p.source_skip = copy->pitch - sr->w * sb;
    src->map->blitter->routine(&p);
    FreeSurface(copy);
    return 0;
  }
  src->map->blitter->routine(&p);
  return 0;
}

int EncodeRleSurface(Surface*) { return -1; }

void DecodeRleSurface(Surface* surface, int) { surface->flags &= ~SURFFLAG_RLE_CODED; }
