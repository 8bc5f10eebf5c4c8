// Sources of palette indices: one bit per pixel or one byte per pixel. Their
// colours come from the mapping's table (already in the destination format)
// or, when blending, from the source palette.
#include "gfx/gal/blit_pixels.h"
#include "gfx/gal/blitters.h"

using namespace blit;

namespace {

// The translation table entry for an index; 3-byte destinations use 4-byte
// slots of which the low three bytes count.
template <int DstBpp>
uint32_t table_entry(const uint8_t* table, uint32_t index) {
  if constexpr (DstBpp == 1) return table ? table[index] : index;
  if constexpr (DstBpp == 2) return read_pixel<2>(table + 2 * index);
  if constexpr (DstBpp >= 3) return read_pixel<4>(table + 4 * index);
}

template <bool Bits, int DstBpp, class Op>
void walk(const BlitParams& p, Op op) {
  if constexpr (Bits)
    map_bits<DstBpp>(p, op);
  else
    map_pixels<1, DstBpp>(p, op);
}

template <bool Bits, int DstBpp, bool Keyed>
void translate_blitter(BlitParams* p) {
  const uint8_t* table = p->table;
  const uint32_t key = p->source_format->color_key;
  walk<Bits, DstBpp>(*p, [=](uint32_t index, uint32_t d) {
    if (Keyed && index == key) return d;
    return table_entry<DstBpp>(table, index);
  });
}

template <bool Bits, int DstBpp, bool Keyed>
void palette_alpha_blitter(BlitParams* p) {
  static const ColorEntry kBlack{0, 0, 0, 255};
  const Palette* palette = p->source_format->palette;
  const uint32_t key = p->source_format->color_key;
  const uint32_t alpha = p->source_format->alpha;
  const Channels dc(*p->destination_format);
  walk<Bits, DstBpp>(*p, [=](uint32_t index, uint32_t d) {
    if (Keyed && index == key) return d;
    const bool known = palette && index < static_cast<uint32_t>(palette->ncolors);
    const ColorEntry& c = known ? palette->colors[index] : kBlack;
    return dc.pack_rgb(blend_component(c.r, dc.r.take(d), alpha), blend_component(c.g, dc.g.take(d), alpha),
                       blend_component(c.b, dc.b.take(d), alpha));
  });
}

// Rows by blit index, columns by destination bytes per pixel (1 to 4).
template <bool Bits>
constexpr Blitter kFamily[4][4] = {
    {translate_blitter<Bits, 1, false>, translate_blitter<Bits, 2, false>, translate_blitter<Bits, 3, false>,
     translate_blitter<Bits, 4, false>},
    {translate_blitter<Bits, 1, true>, translate_blitter<Bits, 2, true>, translate_blitter<Bits, 3, true>,
     translate_blitter<Bits, 4, true>},
    {nullptr, palette_alpha_blitter<Bits, 2, false>, palette_alpha_blitter<Bits, 3, false>,
     palette_alpha_blitter<Bits, 4, false>},
    {nullptr, palette_alpha_blitter<Bits, 2, true>, palette_alpha_blitter<Bits, 3, true>,
     palette_alpha_blitter<Bits, 4, true>},
};

Blitter pick(const Blitter (&family)[4][4], int dst_bytes, int blit_index) {
  if (dst_bytes < 1 || dst_bytes > 4 || blit_index < 0 || blit_index > 3) return nullptr;
  return family[blit_index][dst_bytes - 1];
}

}  // namespace

Blitter BitBlitter(int dst_bytes, int blit_index) { return pick(kFamily<true>, dst_bytes, blit_index); }

Blitter IndexBlitter(int dst_bytes, int blit_index) { return pick(kFamily<false>, dst_bytes, blit_index); }
