// Conversions between packed formats of 2 to 4 bytes per pixel, and from
// them to 8-bit palette destinations through the 3-3-2 colour cube.
#include "gfx/gal/blit_pixels.h"
#include "gfx/gal/blitters.h"

using namespace blit;

namespace {

// ---------------------------------------------------------------------------
// Generic repacking: each colour field taken to 8 bits and put back.

template <Conversion Kind>
constexpr bool kKeyed = Kind == Conversion::kKeyed || Kind == Conversion::kKeyedAlphaCopied;
template <Conversion Kind>
constexpr bool kCopiesAlpha = Kind == Conversion::kAlphaCopied || Kind == Conversion::kKeyedAlphaCopied;

template <int SrcBpp, int DstBpp, Conversion Kind>
void generic_conversion(BlitParams* p) {
  const Channels sc(*p->source_format);
  const Channels dc(*p->destination_format);
  const uint32_t opaque = dc.opaque();
  // The alpha-copying keyed member compares without the alpha field.
  const uint32_t key_bits = kCopiesAlpha<Kind> ? ~p->source_format->alpha_mask : ~0u;
  const uint32_t key = p->source_format->color_key & key_bits;
  map_pixels<SrcBpp, DstBpp>(*p, [=](uint32_t s, uint32_t d) {
    if (kKeyed<Kind> && (s & key_bits) == key) return d;
    uint32_t rgb = dc.pack_rgb(sc.r.take(s), sc.g.take(s), sc.b.take(s));
    return rgb | (kCopiesAlpha<Kind> ? dc.a.put(expand_alpha(s, sc.a)) : opaque);
  });
}

// The same member for formats whose colour (and, when copied, alpha) fields
// coincide: repacking then reduces to masking, which vectorises.
template <int Bpp, Conversion Kind>
void same_layout_conversion(BlitParams* p) {
  const PixelFormat& f = *p->source_format;
  const uint32_t colour = f.red_mask | f.green_mask | f.blue_mask;
  const uint32_t kept = kCopiesAlpha<Kind> ? colour | f.alpha_mask : colour;
  const uint32_t added = kCopiesAlpha<Kind> ? 0 : Channels(*p->destination_format).opaque();
  const uint32_t key_bits = kCopiesAlpha<Kind> ? ~f.alpha_mask : ~0u;
  const uint32_t key = f.color_key & key_bits;
  map_pixels<Bpp, Bpp>(*p, [=](uint32_t s, uint32_t d) {
    if (kKeyed<Kind> && (s & key_bits) == key) return d;
    return (s & kept) | added;
  });
}

template <Conversion Kind>
constexpr Blitter kGeneric[3][3] = {
    {generic_conversion<2, 2, Kind>, generic_conversion<2, 3, Kind>, generic_conversion<2, 4, Kind>},
    {generic_conversion<3, 2, Kind>, generic_conversion<3, 3, Kind>, generic_conversion<3, 4, Kind>},
    {generic_conversion<4, 2, Kind>, generic_conversion<4, 3, Kind>, generic_conversion<4, 4, Kind>},
};

template <Conversion Kind>
constexpr Blitter kSameLayout[3] = {same_layout_conversion<2, Kind>, same_layout_conversion<3, Kind>,
                                    same_layout_conversion<4, Kind>};

template <Conversion Kind>
Blitter generic_for(const PixelFormat& s, const PixelFormat& f) {
  const int sb = s.bytes_per_pixel, db = f.bytes_per_pixel;
  if (sb < 2 || sb > 4 || db < 2 || db > 4) return nullptr;
  const bool same_colour =
      sb == db && s.red_mask == f.red_mask && s.green_mask == f.green_mask && s.blue_mask == f.blue_mask;
  const bool same_alpha = !kCopiesAlpha<Kind> || s.alpha_mask == f.alpha_mask;
  if (same_colour && same_alpha) return kSameLayout<Kind>[sb - 2];
  return kGeneric<Kind>[sb - 2][db - 2];
}

template <Conversion Kind>
bool in_family(Blitter b) {
  for (const auto& row : kGeneric<Kind>)
    for (Blitter g : row)
      if (g == b) return true;
  for (Blitter g : kSameLayout<Kind>)
    if (g == b) return true;
  return false;
}

// ---------------------------------------------------------------------------
// To 8-bit destinations: the 3-3-2 index of the colour.

uint32_t cube_index(uint32_t r, uint32_t g, uint32_t b) { return (r & 0xE0) | ((g >> 3) & 0x1C) | (b >> 6); }

uint32_t cube_index_888(uint32_t p) { return ((p >> 16) & 0xE0) | ((p >> 11) & 0x1C) | ((p >> 6) & 0x03); }

template <int SrcBpp, bool Keyed>
void packed_to_byte(BlitParams* p) {
  const Channels sc(*p->source_format);
  const uint8_t* table = p->table;
  const uint32_t opaque = ~p->source_format->alpha_mask;
  const uint32_t key = p->source_format->color_key & opaque;
  map_pixels<SrcBpp, 1>(*p, [=](uint32_t s, uint32_t d) {
    if (Keyed && (s & opaque) == key) return d;
    uint32_t index = cube_index(sc.r.take(s), sc.g.take(s), sc.b.take(s));
    return table ? table[index] : index;
  });
}

// ---------------------------------------------------------------------------
// 5-6-5 to 32 bits: red and blue become floor(c x 255 / 31), green the sum of
// its low three bits' floor(g x 255 / 63) and its high three bits'
// floor(g x 8 x 255 / 63); the byte no colour mask covers gets 255. These are
// the values of a per-byte table pair, computed by exact multiply-and-shift
// so that the loop vectorises.
template <int RedAt, int GreenAt, int BlueAt, int FreeAt>
LUMGUI_WIDE_LOOPS void convert_565(BlitParams* p) {
  map_pixels<2, 4>(*p, [](uint32_t s, uint32_t) {
    const uint32_t red = ((s >> 11) * 1053) >> 7;
    const uint32_t blue = ((s & 0x1F) * 1053) >> 7;
    const uint32_t green = ((s >> 5) & 7) * 4 + ((((s >> 8) & 7) * 518) >> 4);
    return red << RedAt | green << GreenAt | blue << BlueAt | 255u << FreeAt;
  });
}

}  // namespace

Blitter GenericConversionBlitter(const PixelFormat& src, const PixelFormat& dst, Conversion kind) {
  switch (kind) {
    case Conversion::kPlain: return generic_for<Conversion::kPlain>(src, dst);
    case Conversion::kAlphaCopied: return generic_for<Conversion::kAlphaCopied>(src, dst);
    case Conversion::kKeyed: return generic_for<Conversion::kKeyed>(src, dst);
    case Conversion::kKeyedAlphaCopied: return generic_for<Conversion::kKeyedAlphaCopied>(src, dst);
  }
  return nullptr;
}

bool IsGenericConversion(Blitter b) { return in_family<Conversion::kPlain>(b); }

void Rgb888To332Blitter(BlitParams* p) {
  map_pixels<4, 1>(*p, [](uint32_t s, uint32_t) { return cube_index_888(s); });
}

void Rgb888To332TableBlitter(BlitParams* p) {
  const uint8_t* table = p->table;
  map_pixels<4, 1>(*p, [table](uint32_t s, uint32_t) { return table[cube_index_888(s)]; });
}

Blitter PackedToByteBlitter(int src_bytes, bool keyed) {
  static constexpr Blitter kPlain[3] = {packed_to_byte<2, false>, packed_to_byte<3, false>, packed_to_byte<4, false>};
  static constexpr Blitter kKeyedMember[3] = {packed_to_byte<2, true>, packed_to_byte<3, true>,
                                              packed_to_byte<4, true>};
  if (src_bytes < 2 || src_bytes > 4) return nullptr;
  return (keyed ? kKeyedMember : kPlain)[src_bytes - 2];
}

LUMGUI_WIDE_LOOPS void Rgb888To565Blitter(BlitParams* p) {
  map_pixels<4, 2>(
      *p, [](uint32_t s, uint32_t) { return ((s >> 8) & 0xF800) | ((s >> 5) & 0x07E0) | ((s >> 3) & 0x001F); });
}

LUMGUI_WIDE_LOOPS void Rgb888To555Blitter(BlitParams* p) {
  map_pixels<4, 2>(
      *p, [](uint32_t s, uint32_t) { return ((s >> 9) & 0x7C00) | ((s >> 6) & 0x03E0) | ((s >> 3) & 0x001F); });
}

void Rgb565To32ABlitter(BlitParams* p) { convert_565<16, 8, 0, 24>(p); }  // 0xFF0000, 0xFF00, 0xFF
void Rgb565To32BBlitter(BlitParams* p) { convert_565<0, 8, 16, 24>(p); }  // 0xFF, 0xFF00, 0xFF0000
void Rgb565To32CBlitter(BlitParams* p) { convert_565<24, 16, 8, 0>(p); }  // 0xFF000000, 0xFF0000, 0xFF00
void Rgb565To32DBlitter(BlitParams* p) { convert_565<8, 16, 24, 0>(p); }  // 0xFF00, 0xFF0000, 0xFF000000
