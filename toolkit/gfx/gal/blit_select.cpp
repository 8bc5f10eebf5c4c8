// Blit selection: the blitter for a source and its mapping's destination,
// chosen once per mapping, and the software blit that runs it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/gal/blit_pixels.h"
#include "gfx/gal/blitters.h"

namespace {

// A fast conversion between two packed layouts. Lists end with a row whose
// source red mask is 0; its blitter serves every pair the rows above miss
// (null there: the generic conversion).
struct PackedBlitterRow {
  uint32_t src_red, src_green, src_blue;
  int dst_bytes;
  uint32_t dst_red, dst_green, dst_blue;
  void* aux_data;
  Blitter blitter;
  int alpha_capability;  // bit 0: may set an opaque alpha field; bit 1: may copy it
};

constexpr PackedBlitterRow kFrom16[] = {
    {0xF800, 0x07E0, 0x001F, 4, 0xFF0000, 0x00FF00, 0x0000FF, nullptr, Rgb565To32ABlitter, 1},
    {0xF800, 0x07E0, 0x001F, 4, 0x0000FF, 0x00FF00, 0xFF0000, nullptr, Rgb565To32BBlitter, 1},
    {0xF800, 0x07E0, 0x001F, 4, 0xFF000000, 0xFF0000, 0xFF00, nullptr, Rgb565To32CBlitter, 1},
    {0xF800, 0x07E0, 0x001F, 4, 0xFF00, 0xFF0000, 0xFF000000, nullptr, Rgb565To32DBlitter, 1},
    {0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, 0},
};
// With only the closing row present, every 3-byte source gets a null blitter from the search and
// ends at the generic conversion.
constexpr PackedBlitterRow kFrom24[] = {
    {0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, 0},
};
// Capability 0 limits these rows to destinations without an alpha mask. A 5-5-5 destination that
// has an alpha bit needs 1 or 2 and goes to the generic conversion.
constexpr PackedBlitterRow kFrom32[] = {
    {0xFF0000, 0x00FF00, 0x0000FF, 2, 0xF800, 0x07E0, 0x001F, nullptr, Rgb888To565Blitter, 0},
    {0xFF0000, 0x00FF00, 0x0000FF, 2, 0x7C00, 0x03E0, 0x001F, nullptr, Rgb888To555Blitter, 0},
    {0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, 0},
};
// Indexed by source bytes per pixel minus 2, so only sources of 2 to 4 bytes may be looked up.
constexpr const PackedBlitterRow* kPackedRows[3] = {kFrom16, kFrom24, kFrom32};

// Stops at the first row whose masks, destination size and capability bits all fit. The closing
// row is never compared, only returned when the rest fail, so the reference is valid for any pair.
// A need of 0 accepts any capability, while a need of 2 matches none of the present rows.
const PackedBlitterRow& find_packed_row(const PixelFormat& s, const PixelFormat& f, int alpha_need) {
  const PackedBlitterRow* row = kPackedRows[s.bytes_per_pixel - 2];
  for (; row->src_red; ++row) {
    if (row->src_red == s.red_mask && row->src_green == s.green_mask && row->src_blue == s.blue_mask &&
        row->dst_bytes == f.bytes_per_pixel && row->dst_red == f.red_mask && row->dst_green == f.green_mask &&
        row->dst_blue == f.blue_mask && (row->alpha_capability & alpha_need) == alpha_need)
      break;
  }
  return *row;
}

const PixelFormat& source_format(const Surface* s) { return *s->format; }
// Valid only while the mapping has a destination; ChooseBlitFunction tests for that before it
// calls any chooser.
const PixelFormat& destination_format(const Surface* s) { return *s->map->destination->format; }

// Destination bytes per pixel for the palette-source tables; 0 below 8 bits.
int palette_destination_bytes(const Surface* s) {
  const PixelFormat& f = destination_format(s);
  // The 0 makes BitBlitter and IndexBlitter return null, because their families start at one
  // destination byte.
  return f.bits_per_pixel < 8 ? 0 : f.bytes_per_pixel;
}

// Palette sources copy through the mapping's table; deeper destinations
// cannot do without it.
Blitter palette_choice(Blitter b, const Surface* s, int d, int blit_index) {
  // Only the plain and keyed members read the table; the blending ones take colours from the
  // source palette. One-byte destinations also manage without a table, since table_entry then
  // returns the index itself.
  if (b && d > 1 && blit_index <= kBlitKeyed && !s->map->table) return nullptr;
  return b;
}

bool is_888(uint32_t r, uint32_t g, uint32_t b) { return r == 0xFF0000 && g == 0x00FF00 && b == 0x0000FF; }

bool same_colour_masks(const PixelFormat& s, const PixelFormat& f) {
  return s.red_mask == f.red_mask && s.green_mask == f.green_mask && s.blue_mask == f.blue_mask;
}

Blitter surface_alpha_choice(const Surface* surface) {
  const PixelFormat& s = source_format(surface);
  const PixelFormat& f = destination_format(surface);
  const bool identity = surface->map->identity;
  // A colour key rules out the specialised blitters further down; only the byte and generic
  // families are asked for a keyed member.
  if (surface->flags & SURFFLAG_COLOR_KEY) {
    if (f.bytes_per_pixel == 1) return PackedToByteAlphaBlitter(s.bytes_per_pixel, ByteAlpha::kSurfaceKeyed);
    return GenericSurfaceAlphaBlitter(s.bytes_per_pixel, f.bytes_per_pixel, true);
  }
  switch (f.bytes_per_pixel) {
    case 1: return PackedToByteAlphaBlitter(s.bytes_per_pixel, ByteAlpha::kSurface);
    case 2:
      // Identity says the layouts agree but not which 16-bit layout it is, so the green mask
      // separates 5-6-5 from 5-5-5.
      if (identity && f.green_mask == 0x07E0) return Rgb565SurfaceAlphaBlitter;
      if (identity && f.green_mask == 0x03E0) return Rgb555SurfaceAlphaBlitter;
      break;
    case 4:
      // The union test asks only that colour fills the low 24 bits, so red and blue may be in
      // either order as long as both surfaces agree.
      if (same_colour_masks(s, f) && (s.red_mask | s.green_mask | s.blue_mask) == 0xFFFFFF && s.bytes_per_pixel == 4)
        return Rgb888SurfaceAlphaBlitter;
      break;
  }
  return GenericSurfaceAlphaBlitter(s.bytes_per_pixel, f.bytes_per_pixel, false);
}

Blitter pixel_alpha_choice(const Surface* surface) {
  const PixelFormat& s = source_format(surface);
  const PixelFormat& f = destination_format(surface);
  switch (f.bytes_per_pixel) {
    case 1: return PackedToByteAlphaBlitter(s.bytes_per_pixel, ByteAlpha::kPixel);
    case 2: {
      // Either red is the lowest field on both sides or blue is. Field order therefore matches,
      // and the pixel can be narrowed without swapping red and blue.
      const bool packs =
          s.bytes_per_pixel == 4 && s.alpha_mask == 0xFF000000 && s.green_mask == 0x00FF00 &&
          ((s.red_mask == 0x0000FF && f.red_mask == 0x001F) || (s.blue_mask == 0x0000FF && f.blue_mask == 0x001F));
      if (packs && f.green_mask == 0x07E0) return Argb8888To565PixelAlphaBlitter;
      if (packs && f.green_mask == 0x03E0) return Argb8888To555PixelAlphaBlitter;
      break;
    }
    case 4:
      if (s.alpha_mask == 0xFF000000 && same_colour_masks(s, f) && s.bytes_per_pixel == 4)
        return Argb8888PixelAlphaBlitter;
      break;
  }
  return GenericPixelAlphaBlitter(s.bytes_per_pixel, f.bytes_per_pixel);
}

bool rle_key_coding_fits(const Surface* s, int blit_index) {
  // A keyed blit with constant alpha still qualifies, but per-pixel alpha does not. Identity is
  // required in both cases.
  return s->map->identity && (blit_index == kBlitKeyed || (blit_index == kBlitAlphaKeyed && !s->format->alpha_mask));
}

// Run-length coding where the surface allows it. A surface is never coded
// towards itself: its pixels would be gone while it is written.
SoftwareBlit rle_blit_choice(Surface* s, int blit_index) {
  if (!(s->flags & SURFFLAG_RLE_ALLOWED) || s == s->map->destination) return nullptr;
  // A failed encoding leaves the surface as it was, so returning null here lets the caller fall
  // back to SurfaceSoftwareBlit on intact pixels.
  if (rle_key_coding_fits(s, blit_index)) return EncodeRleSurface(s) == 0 ? RleKeyBlit : nullptr;
  if (blit_index == kBlitAlpha && s->format->alpha_mask) return EncodeRleSurface(s) == 0 ? RleAlphaBlit : nullptr;
  return nullptr;
}

uint8_t* pixel_address(const Surface* s, const SurfaceRect* r) {
  const int x = static_cast<uint16_t>(r->x), y = static_cast<uint16_t>(r->y);
  // Sub-byte rows are addressed by their byte; the blitter starts at the bit.
  const int column_bytes = s->format->bits_per_pixel < 8 ? x >> 3 : x * s->format->bytes_per_pixel;
  return static_cast<uint8_t*>(s->pixels) + s->offset + y * s->pitch + column_bytes;
}

// A blitter walking rows top-down within one surface would read rows it has
// already written; the source rectangle is taken aside first.
void read_ahead(BlitParams& p, std::vector<uint8_t>& copy) {
  const size_t row = static_cast<size_t>(p.source_width) * p.source_format->bytes_per_pixel;
  copy.resize(row * p.source_height);
  for (int y = 0; y < p.source_height; ++y)
    std::memcpy(copy.data() + y * row, p.source_pixels + y * (row + p.source_skip), row);
  // The copied rows are packed without padding, hence the zero skip. The parameters now point into
  // the caller's vector, which must outlive the blitter call.
  p.source_pixels = copy.data();
  p.source_skip = 0;
}

}  // namespace

int SurfaceBlitIndex(const Surface* surface) {
  int index = kBlitPlain;
  if (surface->flags & SURFFLAG_COLOR_KEY) index |= kBlitKeyed;
  // Constant alpha of 255 without an alpha mask would blend to a plain copy, so it does not count
  // as alpha. A keyed surface with alpha 128 gets both bits.
  if ((surface->flags & SURFFLAG_ALPHA) && (surface->format->alpha != 255 || surface->format->alpha_mask))
    index |= kBlitAlpha;
  return index;
}

Blitter ChooseBitmapBlitter(Surface* surface, int blit_index) {
  const int d = palette_destination_bytes(surface);
  return palette_choice(BitBlitter(d, blit_index), surface, d, blit_index);
}

Blitter ChooseIndexedBlitter(Surface* surface, int blit_index) {
  const int d = palette_destination_bytes(surface);
  return palette_choice(IndexBlitter(d, blit_index), surface, d, blit_index);
}

Blitter ChoosePackedBlitter(Surface* surface, int blit_index) {
  // The key bit may be set here too; surface_alpha_choice reads the key flag from the surface, so
  // the index need not be passed on.
  if (blit_index & kBlitAlpha) return ChooseAlphaBlitter(surface);
  const PixelFormat& s = source_format(surface);
  const PixelFormat& f = destination_format(surface);
  const BlitMapping& map = *surface->map;
  if (f.bits_per_pixel < 8) return nullptr;
  if (blit_index == kBlitKeyed) {
    if (s.bytes_per_pixel == 2 && map.identity) return KeyedCopy16Blitter;
    if (f.bytes_per_pixel == 1) return PackedToByteBlitter(s.bytes_per_pixel, true);
    if (s.alpha_mask && f.alpha_mask) return GenericConversionBlitter(s, f, Conversion::kKeyedAlphaCopied);
    return GenericConversionBlitter(s, f, Conversion::kKeyed);
  }
  if (f.bits_per_pixel == 8) {
    if (s.bytes_per_pixel == 4 && is_888(s.red_mask, s.green_mask, s.blue_mask))
      return map.table ? Rgb888To332TableBlitter : Rgb888To332Blitter;
    return PackedToByteBlitter(s.bytes_per_pixel, false);
  }
  // 0 when the destination has no alpha field, 2 when both sides have one to copy, 1 when the
  // destination's must be filled. For example, 5-6-5 to a 32-bit format with alpha gives 1, which
  // the kFrom16 rows accept because they write 255 there.
  const int alpha_need = !f.alpha_mask ? 0 : s.alpha_mask ? 2 : 1;
  const PackedBlitterRow& row = find_packed_row(s, f, alpha_need);
  map.blitter->aux_data = row.aux_data;
  if (row.blitter) return row.blitter;
  return GenericConversionBlitter(s, f, alpha_need == 2 ? Conversion::kAlphaCopied : Conversion::kPlain);
}

// Blending onto a destination of fewer than 8 bits would write a byte per
// pixel into rows packed tighter than that, so there is none.
Blitter ChooseAlphaBlitter(Surface* surface) {
  if (destination_format(surface).bits_per_pixel < 8) return nullptr;
  return surface->format->alpha_mask ? pixel_alpha_choice(surface) : surface_alpha_choice(surface);
}

int ChooseBlitFunction(Surface* surface) {
  BlitMapping* map = surface->map;
  if (surface->flags & SURFFLAG_RLE_CODED) DecodeRleSurface(surface, 1);
  // InvalidateBlitMapping does not touch this field, so clearing it first is what leaves it null
  // when no blitter is found.
  map->software_blit = nullptr;
  map->blitter->aux_data = nullptr;

  const int blit_index = SurfaceBlitIndex(surface);
  const PixelFormat& s = *surface->format;
  Blitter blitter = nullptr;
  if (!map->destination) {
    blitter = nullptr;
  } else if (map->identity && blit_index == kBlitPlain && s.bits_per_pixel >= 8) {
    // Source and destination rectangles may overlap within one surface, and only MoveRowsBlitter
    // orders its rows for that.
    blitter = surface == map->destination ? MoveRowsBlitter : CopyRowsBlitter;
  } else if (s.bits_per_pixel < 8) {
    blitter = ChooseBitmapBlitter(surface, blit_index);
  } else if (s.bytes_per_pixel == 1) {
    blitter = ChooseIndexedBlitter(surface, blit_index);
  } else if (s.bytes_per_pixel <= 4) {
    blitter = ChoosePackedBlitter(surface, blit_index);
  }
  if (!blitter) {
    InvalidateBlitMapping(map);
    return -1;
  }
  map->blitter->routine = blitter;
  // Encoding waits until a blitter is known to exist, so a pair that cannot be served returns
  // before the surface is coded. The routine stays stored even when a run-length blit is chosen.
  map->software_blit = rle_blit_choice(surface, blit_index);
  if (!map->software_blit) map->software_blit = SurfaceSoftwareBlit;
  return 0;
}

int SurfaceSoftwareBlit(Surface* src, SurfaceRect* srcrect, Surface* dst, SurfaceRect* dstrect) {
  const bool recode = dst->flags & SURFFLAG_RLE_CODED;
  // Decoding has to come before the pixel pointer is tested and addressed below, since the blitter
  // writes plain pixels.
  if (recode) DecodeRleSurface(dst, 1);
  // Both rectangles have the blit's size; the smaller one bounds every row.
  const int w = std::min(srcrect->w, dstrect->w), h = std::min(srcrect->h, dstrect->h);
  if (w > 0 && h > 0 && src->pixels && dst->pixels) {
    const int src_bytes = src->format->bytes_per_pixel, dst_bytes = dst->format->bytes_per_pixel;
    BlitParams params{};
    params.source_pixels = pixel_address(src, srcrect);
    params.source_width = w;
    params.source_height = h;
    // Distance from the end of one row to the start of the next. The walkers add width times bytes
    // back, which restores the pitch. It may be negative for 1-bit sources: pitch 8 and width 50
    // give -42, and 50 - 42 steps 8 bytes.
    params.source_skip = src->pitch - w * src_bytes;
    params.destination_pixels = pixel_address(dst, dstrect);
    params.destination_width = w;
    params.destination_height = h;
    params.destination_skip = dst->pitch - w * dst_bytes;
    params.aux_data = src->map->blitter->aux_data;
    params.source_format = src->format;
    params.table = src->map->table;
    params.destination_format = dst->format;
    // At x = 13 in a 1-bit source, pixel_address has moved on one byte and the remaining 5 is the
    // starting bit, counted from the most significant.
    params.source_bit = src->format->bits_per_pixel < 8 ? srcrect->x & 7 : 0;
    std::vector<uint8_t> copy;
    // MoveRowsBlitter copes with overlap by itself; any other blitter working within one surface
    // gets a separate copy of the source.
    if (src == dst && src->map->blitter->routine != MoveRowsBlitter) read_ahead(params, copy);
    src->map->blitter->routine(&params);
  }
  // The result is not needed: if coding fails, the destination simply stays decoded with its new
  // pixels.
  if (recode) EncodeRleSurface(dst);
  return 0;
}
