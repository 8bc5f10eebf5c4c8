// Blending blitters: per-surface alpha (the format's alpha value) and
// per-pixel alpha (the source pixel's alpha field). The generic members divide
// by 255; the fast members for 8-8-8, 5-6-5 and 5-5-5 work on whole words and
// shift by 8 or 5 instead, which is cheaper and rounds slightly differently.
#include "gfx/gal/blit_pixels.h"
#include "gfx/gal/blitters.h"

using namespace blit;

namespace {

// ---------------------------------------------------------------------------
// Generic members.

struct BlendRgb {
  // sc takes fields out of source pixels, dc out of destination pixels; dc also packs the result.
  Channels sc, dc;
  uint32_t operator()(uint32_t s, uint32_t d, uint32_t alpha) const {
    return dc.pack_rgb(blend_component(sc.r.take(s), dc.r.take(d), alpha),
                       blend_component(sc.g.take(s), dc.g.take(d), alpha),
                       blend_component(sc.b.take(s), dc.b.take(d), alpha));
  }
};

template <int SrcBpp, int DstBpp, bool Keyed>
void generic_surface_alpha(BlitParams* p) {
  const BlendRgb blend{Channels(*p->source_format), Channels(*p->destination_format)};
  // Put into each blended pixel, so the result's alpha does not depend on the source's.
  const uint32_t opaque = blend.dc.opaque();
  const uint32_t alpha = p->source_format->alpha;
  const uint32_t key = p->source_format->color_key;
  map_pixels<SrcBpp, DstBpp>(*p, [=](uint32_t s, uint32_t d) {
    // Keyed is a template constant, so the unkeyed variant carries no test in its loop. A
    // keyed-out pixel returns d whole, its alpha bits included.
    if (Keyed && s == key) return d;
    return blend(s, d, alpha) | opaque;
  });
}

template <int SrcBpp, int DstBpp>
void generic_pixel_alpha(BlitParams* p) {
  const BlendRgb blend{Channels(*p->source_format), Channels(*p->destination_format)};
  // The blend yields colour only; the destination's own alpha bits are carried over with this
  // mask.
  const uint32_t kept = p->destination_format->alpha_mask;
  map_pixels<SrcBpp, DstBpp>(
      *p, [=](uint32_t s, uint32_t d) { return blend(s, d, expand_alpha(s, blend.sc.a)) | (d & kept); });
}

// 8-bit palette destinations: the destination colour is its palette entry;
// the blend goes back through the 3-3-2 cube (and the table when there is one).
template <int SrcBpp, ByteAlpha Kind>
void packed_to_byte_alpha(BlitParams* p) {
  // Stands in for the colour of a destination index beyond the palette, or for each one when there
  // is no palette.
  static const ColorEntry kBlack{0, 0, 0, 255};
  const Channels sc(*p->source_format);
  const Palette* palette = p->destination_format->palette;
  const uint8_t* table = p->table;
  const uint32_t surface_alpha = p->source_format->alpha;
  const uint32_t key = p->source_format->color_key;
  map_pixels<SrcBpp, 1>(*p, [=](uint32_t s, uint32_t d) {
    // Returns the old index as it is, without passing through the cube or the table.
    if (Kind == ByteAlpha::kSurfaceKeyed && s == key) return d;
    const uint32_t alpha = Kind == ByteAlpha::kPixel ? expand_alpha(s, sc.a) : surface_alpha;
    const bool known = palette && d < static_cast<uint32_t>(palette->ncolors);
    const ColorEntry& c = known ? palette->colors[d] : kBlack;
    // Red keeps its top three bits, green three, blue two. A blend of 200, 100, 50 gives 0xC0 |
    // 0x0C | 0 = 0xCC.
    uint32_t index = (blend_component(sc.r.take(s), c.r, alpha) & 0xE0) |
                     ((blend_component(sc.g.take(s), c.g, alpha) >> 3) & 0x1C) |
                     (blend_component(sc.b.take(s), c.b, alpha) >> 6);
    // Without a table the cube index itself is the pixel.
    return table ? table[index] : index;
  });
}

// ---------------------------------------------------------------------------
// Fast members on whole words.

template <uint32_t Spread, uint32_t HalfMask>
void surface_alpha_16(BlitParams* p) {
  const uint32_t alpha = p->source_format->alpha;
  // An even mix can be had by halving whole words, with no multiplication.
  if (alpha == 128) {
    map_pixels<2, 2>(*p, [](uint32_t s, uint32_t d) { return half_16(s, d, HalfMask); });
    return;
  }
  // Five bits are all the blend uses, so alphas 200 to 207 all become 25, and any below 8 becomes
  // 0.
  const uint32_t a5 = alpha >> 3;
  map_pixels<2, 2>(*p, [a5](uint32_t s, uint32_t d) {
    // Doubling the pixel and masking puts green in the upper half and red and blue in the lower,
    // leaving at least five free bits above each field for its product with a5.
    return blend_spread((s | s << 16) & Spread, (d | d << 16) & Spread, a5, Spread);
  });
}

// 8-8-8-8 sources onto 5-6-5 (GreenBits 6) or 5-5-5 (GreenBits 5).
template <int GreenBits>
void pixel_alpha_to_16(BlitParams* p) {
  constexpr uint32_t kSpread = GreenBits == 6 ? 0x07E0F81F : 0x03E07C1F;
  // Red starts at bit 11 in 5-6-5 and at bit 10 in 5-5-5. Shifting green by the same amount brings
  // it to bit 21 in both layouts.
  constexpr int kRedAt = 5 + GreenBits;
  // The top six or five bits of the source's green byte, as many as the destination holds.
  constexpr uint32_t kGreen = GreenBits == 6 ? 0xFC00 : 0xF800;
  map_pixels<4, 2>(*p, [](uint32_t s, uint32_t d) {
    const uint32_t a5 = s >> 27;
    // The plain conversion: 0xFFFF8040 becomes 0xF800 | 0x0400 | 0x0008 = 0xFC08 in 5-6-5.
    const uint32_t direct = GreenBits == 6 ? ((s >> 8) & 0xF800) | ((s >> 5) & 0x07E0) | ((s >> 3) & 0x001F)
                                           : ((s >> 9) & 0x7C00) | ((s >> 6) & 0x03E0) | ((s >> 3) & 0x001F);
    // Builds the spread form straight from the 8-bit fields, already cut to the destination's
    // precision.
    const uint32_t spread_s = (((s >> 19) & 0x1F) << kRedAt) | ((s & kGreen) << kRedAt) | ((s >> 3) & 0x1F);
    const uint32_t blended = blend_spread(spread_s, (d | d << 16) & kSpread, a5, kSpread);
    // With a shift by 5 the weight 31 means 31/32 and would let some of the destination through,
    // so alphas of 248 and above take the source colour outright.
    return a5 == 31 ? direct : blended;
  });
}

}  // namespace

Blitter PackedToByteAlphaBlitter(int src_bytes, ByteAlpha kind) {
  // Rows are source sizes 2 to 4; columns follow the numeric values of ByteAlpha, so reordering
  // that enumeration means reordering these.
  static constexpr Blitter kTable[3][3] = {
      {packed_to_byte_alpha<2, ByteAlpha::kSurface>, packed_to_byte_alpha<2, ByteAlpha::kSurfaceKeyed>,
       packed_to_byte_alpha<2, ByteAlpha::kPixel>},
      {packed_to_byte_alpha<3, ByteAlpha::kSurface>, packed_to_byte_alpha<3, ByteAlpha::kSurfaceKeyed>,
       packed_to_byte_alpha<3, ByteAlpha::kPixel>},
      {packed_to_byte_alpha<4, ByteAlpha::kSurface>, packed_to_byte_alpha<4, ByteAlpha::kSurfaceKeyed>,
       packed_to_byte_alpha<4, ByteAlpha::kPixel>},
  };
  if (src_bytes < 2 || src_bytes > 4) return nullptr;
  return kTable[src_bytes - 2][static_cast<int>(kind)];
}

Blitter GenericSurfaceAlphaBlitter(int src_bytes, int dst_bytes, bool keyed) {
  // Indexed by source and destination size less two; the keyed table below has the same layout, so
  // one subscript serves both.
  static constexpr Blitter kPlain[3][3] = {
      {generic_surface_alpha<2, 2, false>, generic_surface_alpha<2, 3, false>, generic_surface_alpha<2, 4, false>},
      {generic_surface_alpha<3, 2, false>, generic_surface_alpha<3, 3, false>, generic_surface_alpha<3, 4, false>},
      {generic_surface_alpha<4, 2, false>, generic_surface_alpha<4, 3, false>, generic_surface_alpha<4, 4, false>},
  };
  static constexpr Blitter kKeyedMember[3][3] = {
      {generic_surface_alpha<2, 2, true>, generic_surface_alpha<2, 3, true>, generic_surface_alpha<2, 4, true>},
      {generic_surface_alpha<3, 2, true>, generic_surface_alpha<3, 3, true>, generic_surface_alpha<3, 4, true>},
      {generic_surface_alpha<4, 2, true>, generic_surface_alpha<4, 3, true>, generic_surface_alpha<4, 4, true>},
  };
  // Sizes outside 2 to 4 have no member and would index past the tables; the caller gets null.
  if (src_bytes < 2 || src_bytes > 4 || dst_bytes < 2 || dst_bytes > 4) return nullptr;
  return (keyed ? kKeyedMember : kPlain)[src_bytes - 2][dst_bytes - 2];
}

Blitter GenericPixelAlphaBlitter(int src_bytes, int dst_bytes) {
  static constexpr Blitter kTable[3][3] = {
      {generic_pixel_alpha<2, 2>, generic_pixel_alpha<2, 3>, generic_pixel_alpha<2, 4>},
      {generic_pixel_alpha<3, 2>, generic_pixel_alpha<3, 3>, generic_pixel_alpha<3, 4>},
      {generic_pixel_alpha<4, 2>, generic_pixel_alpha<4, 3>, generic_pixel_alpha<4, 4>},
  };
  // One-byte destinations are refused here; PackedToByteAlphaBlitter covers them.
  if (src_bytes < 2 || src_bytes > 4 || dst_bytes < 2 || dst_bytes > 4) return nullptr;
  return kTable[src_bytes - 2][dst_bytes - 2];
}

LUMGUI_WIDE_LOOPS void Rgb888SurfaceAlphaBlitter(BlitParams* p) {
  const uint32_t alpha = p->source_format->alpha;
  // Both branches set the top byte to 255, whatever source and destination held there.
  if (alpha == 128)
    map_pixels<4, 4>(*p, [](uint32_t s, uint32_t d) { return half_888(s, d) | 0xFF000000; });
  else
    map_pixels<4, 4>(*p, [alpha](uint32_t s, uint32_t d) { return blend_888(s, d, alpha) | 0xFF000000; });
}

// 0xF7DE clears bits 0, 5 and 11, the lowest of blue, green and red, which halving would otherwise
// push into the neighbouring field.
void Rgb565SurfaceAlphaBlitter(BlitParams* p) { surface_alpha_16<0x07E0F81F, 0xF7DE>(p); }

// In this layout the lowest bits are 0, 5 and 10, hence 0xFBDE.
void Rgb555SurfaceAlphaBlitter(BlitParams* p) { surface_alpha_16<0x03E07C1F, 0xFBDE>(p); }

LUMGUI_WIDE_LOOPS void Argb8888PixelAlphaBlitter(BlitParams* p) {
  map_pixels<4, 4>(*p, [](uint32_t s, uint32_t d) {
    const uint32_t alpha = s >> 24;
    // Shifting by 8 makes 255 count as 255/256, so a fully opaque pixel is copied instead of
    // blended.
    const uint32_t colour = alpha == 255 ? s & 0xFFFFFF : blend_888(s, d, alpha);
    // The destination keeps its own alpha byte; the source's only weights the colours.
    return colour | (d & 0xFF000000);
  });
}

void Argb8888To565PixelAlphaBlitter(BlitParams* p) { pixel_alpha_to_16<6>(p); }

void Argb8888To555PixelAlphaBlitter(BlitParams* p) { pixel_alpha_to_16<5>(p); }
