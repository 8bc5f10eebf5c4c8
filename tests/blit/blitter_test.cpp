// Every blitter against a plain per-pixel statement of its own formula, on
// seeded random formats, sizes and pixels, with guarded rows on both sides.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "blit/blit_support.h"
#include "blit/guarded_rows.h"
#include "blit/reference.h"
#include "gfx/gal/blitters.h"

namespace {

using Expect = std::function<uint32_t(uint32_t s, uint32_t d)>;

// What a maker hands to run_once. The expect functions hold raw pointers to the two formats; these
// survive a move of the setup, because the unique_ptrs move while the formats stay where they are.
struct BlitterSetup {
  Blitter blitter = nullptr;
  Format src, dst;
  std::vector<uint8_t> table;  // empty: no table
  Expect expect;
  std::optional<uint32_t> key;              // a quarter of the source pixels are made to match it
  uint32_t key_free_bits = 0;               // bits that may differ while the key still matches
  uint32_t src_bits = ~0u, dst_bits = ~0u;  // bits a pixel of the format may hold
  // Optional; run_once applies it before a key is planted, so it cannot spoil a match.
  std::function<uint32_t(uint32_t, std::mt19937&)> shape_source;
};

using Maker = std::function<BlitterSetup(std::mt19937&)>;

struct Case {
  std::string name;
  Maker make;
};

uint32_t random_below(std::mt19937& rng, uint32_t n) { return static_cast<uint32_t>(rng() % n); }

std::vector<uint8_t> random_table(std::mt19937& rng, size_t n) {
  std::vector<uint8_t> t(n);
  for (auto& b : t) b = static_cast<uint8_t>(rng());
  return t;
}

// Looks up one entry as the blitters' tables store it: 1 byte, 2 bytes, or 4 bytes for both 3- and
// 4-byte destinations, with the top byte dropped for 3. Without a table a 1-byte destination gets
// the index itself; wider destinations need a table.
uint32_t table_entry(const std::vector<uint8_t>& t, int dst_bytes, uint32_t index) {
  if (dst_bytes == 1) return t.empty() ? index : t[index];
  if (dst_bytes == 2) return get_pixel(&t[2 * index], 2);
  return get_pixel(&t[4 * index], 4) & bytes_mask(dst_bytes);
}

// Alpha values near the ends are the interesting ones.
uint32_t with_alpha(uint32_t v, std::mt19937& rng) {
  switch (rng() % 4) {
    case 0: return v | 0xFF000000;
    case 1: return v & 0x00FFFFFF;
    // Alphas 0xF8 to 0xFF share the top five bits 31, which the 16-bit destinations take as
    // opaque. This case reaches that band far more often than plain random values would.
    case 2: return (v & 0x00FFFFFF) | (0xF8u + random_below(rng, 8)) << 24;
    default: return v;
  }
}

// ---------------------------------------------------------------------------
// Palette sources

BlitterSetup translate_case(std::mt19937& rng, bool bits, int dst_bytes, bool keyed) {
  BlitterSetup s;
  s.src = random_palette_format(rng, bits ? 1 : 8);
  s.dst = dst_bytes == 1 ? random_palette_format(rng, 8) : random_format(rng, dst_bytes, rng() % 2);
  // Wider destinations need a table, while about a third of the 1-byte runs go without one to
  // cover the untranslated path. The size is 256 entries even for bit sources, which use only the
  // first two.
  if (dst_bytes > 1 || rng() % 3) s.table = random_table(rng, 256 * (dst_bytes == 1 ? 1 : dst_bytes == 2 ? 2 : 4));
  s.blitter = bits ? BitBlitter(dst_bytes, keyed) : IndexBlitter(dst_bytes, keyed);
  // The key is drawn from the values a source pixel can take. run_once plants no keys in bit
  // sources, but there either key value turns up often by itself.
  if (keyed) s.key = bits ? rng() % 2 : rng() % 256;
  s.src->color_key = s.key.value_or(0);
  // Copied to locals for the lambda: naming s inside it would capture the whole setup, which
  // cannot be copied because it owns its formats.
  const auto table = s.table;
  const auto key = s.key;
  s.expect = [=](uint32_t v, uint32_t d) { return key && v == *key ? d : table_entry(table, dst_bytes, v); };
  return s;
}

BlitterSetup palette_alpha_case(std::mt19937& rng, bool bits, int dst_bytes, bool keyed) {
  BlitterSetup s;
  s.src = random_palette_format(rng, bits ? 1 : 8);
  s.dst = random_format(rng, dst_bytes, rng() % 2);
  s.src->alpha = static_cast<uint8_t>(rng());
  // The second argument is 0 or 1 for plain and keyed in translate_case; adding 2 selects the
  // surface alpha variants.
  s.blitter = bits ? BitBlitter(dst_bytes, keyed ? 3 : 2) : IndexBlitter(dst_bytes, keyed ? 3 : 2);
  if (keyed) s.key = bits ? rng() % 2 : rng() % 256;
  s.src->color_key = s.key.value_or(0);
  const PixelFormat* sf = s.src.get();
  const PixelFormat* df = s.dst.get();
  const auto key = s.key;
  s.expect = [=](uint32_t v, uint32_t d) {
    if (key && v == *key) return d;
    const ColorEntry& c = sf->palette->colors[v];
    // pack fills the colour fields only, so the destination's alpha field, if it has one, is
    // expected to become 0. Blending 200 over 100 at alpha 128 gives 100 + 12800 / 255 = 150.
    return ref::pack(*df, ref::blend({c.r, c.g, c.b}, ref::colour(*df, d), sf->alpha));
  };
  return s;
}

// ---------------------------------------------------------------------------
// Conversions

BlitterSetup generic_conversion_case(std::mt19937& rng, Conversion kind) {
  const bool copies = kind == Conversion::kAlphaCopied || kind == Conversion::kKeyedAlphaCopied;
  const bool keyed = kind == Conversion::kKeyed || kind == Conversion::kKeyedAlphaCopied;
  BlitterSetup s;
  const int sb = 2 + rng() % 3;
  // Copying alpha needs an alpha field on both sides; the other kinds get one by a coin toss, to
  // show that it is ignored in the source and filled in the destination.
  s.src = random_format(rng, sb, copies || rng() % 2);
  // A third of the runs use equal formats, a pairing that two independent random draws would
  // hardly ever give.
  s.dst = rng() % 3 == 0 ? copy_format(*s.src) : random_format(rng, 2 + rng() % 3, copies || rng() % 2);
  s.blitter = GenericConversionBlitter(*s.src, *s.dst, kind);
  if (keyed) {
    s.key = static_cast<uint32_t>(rng()) & bytes_mask(sb);
    // With alpha copied the key matches whatever the alpha, so planted pixels get random alpha
    // bits. Without it the whole pixel must equal the key.
    s.key_free_bits = copies ? s.src->alpha_mask : 0;
  }
  s.src->color_key = s.key.value_or(0);
  const PixelFormat* sf = s.src.get();
  const PixelFormat* df = s.dst.get();
  const auto key = s.key;
  // Only the alpha field is left out of the comparison; bits in the gaps between fields still
  // count.
  const uint32_t key_bits = copies ? ~sf->alpha_mask : ~0u;
  s.expect = [=](uint32_t v, uint32_t d) {
    if (key && (v & key_bits) == (*key & key_bits)) return d;
    // Where alpha is not copied, 255 fills the destination's alpha field; alpha_field gives 0 if
    // there is none.
    const int a = copies ? ref::expand_alpha(*sf, v) : 255;
    return ref::pack(*df, ref::colour(*sf, v)) | ref::alpha_field(*df, a);
  };
  return s;
}

BlitterSetup to_byte_case(std::mt19937& rng, bool keyed) {
  BlitterSetup s;
  const int sb = 2 + rng() % 3;
  s.src = random_format(rng, sb, rng() % 2);
  s.dst = random_palette_format(rng, 8);
  if (rng() % 2) s.table = random_table(rng, 256);
  s.blitter = PackedToByteBlitter(sb, keyed);
  if (keyed) {
    s.key = static_cast<uint32_t>(rng()) & bytes_mask(sb);
    // Here the key ignores alpha in every keyed run, unlike the plain keyed conversion above,
    // which compares the whole pixel.
    s.key_free_bits = s.src->alpha_mask;
  }
  s.src->color_key = s.key.value_or(0);
  const PixelFormat* sf = s.src.get();
  const auto table = s.table;
  const auto key = s.key;
  const uint32_t key_bits = ~sf->alpha_mask;
  s.expect = [=](uint32_t v, uint32_t d) {
    if (key && (v & key_bits) == (*key & key_bits)) return d;
    // Without a table the 3-3-2 index is the result. Red 0xFF, green 0x80, blue 0x40 give 0xE0 |
    // 0x10 | 0x01 = 0xF1.
    return table_entry(table, 1, ref::cube_index(ref::colour(*sf, v)));
  };
  return s;
}

BlitterSetup cube_888_case(std::mt19937& rng, bool with_table) {
  BlitterSetup s;
  s.src = make_format(32, 0xFF0000, 0xFF00, 0xFF);
  s.dst = random_palette_format(rng, 8);
  if (with_table) s.table = random_table(rng, 256);
  // These are two separate functions, so the table must be present exactly when the table variant
  // is chosen.
  s.blitter = with_table ? Rgb888To332TableBlitter : Rgb888To332Blitter;
  const auto table = s.table;
  s.expect = [=](uint32_t v, uint32_t) {
    return table_entry(table, 1, ref::cube_index({int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)}));
  };
  return s;
}

BlitterSetup from_888_case(bool six) {
  BlitterSetup s;
  s.src = make_format(32, 0xFF0000, 0xFF00, 0xFF);
  s.dst = six ? make_format(16, 0xF800, 0x07E0, 0x001F) : make_format(16, 0x7C00, 0x03E0, 0x001F);
  s.blitter = six ? Rgb888To565Blitter : Rgb888To555Blitter;
  // Each channel is cut, not rounded: 0xFF8040 has fields 31, 32 and 8, which make 0xFC08 in
  // 5-6-5.
  s.expect = [six](uint32_t v, uint32_t) { return six ? ref::to_565(v) : ref::to_555(v); };
  return s;
}

// Tables A to D: destination colour masks and the byte none of them covers.
struct WideOrder {
  Blitter blitter;
  int red_at, green_at, blue_at, free_at;
};
constexpr WideOrder kWideOrders[] = {
    {Rgb565To32ABlitter, 16, 8, 0, 24},
    {Rgb565To32BBlitter, 0, 8, 16, 24},
    {Rgb565To32CBlitter, 24, 16, 8, 0},
    {Rgb565To32DBlitter, 8, 16, 24, 0},
};

BlitterSetup from_565_case(const WideOrder& o) {
  BlitterSetup s;
  s.src = make_format(16, 0xF800, 0x07E0, 0x001F);
  s.dst = make_format(32, 0xFFu << o.red_at, 0xFFu << o.green_at, 0xFFu << o.blue_at);
  s.blitter = o.blitter;
  s.expect = [o](uint32_t v, uint32_t) {
    // Green is widened in two parts, each truncated by itself, so full green 63 becomes 28 + 226 =
    // 254, while full red and blue reach 255.
    const ref::Rgb c = ref::widen_565(v);
    // The byte outside the masks is expected to be 0xFF although the destination format has no
    // alpha. Pure red 0xF800 gives 0xFFFF0000 with red at 16 and 0x0000FFFF with red at 8.
    return uint32_t(c.r) << o.red_at | uint32_t(c.g) << o.green_at | uint32_t(c.b) << o.blue_at | 255u << o.free_at;
  };
  return s;
}

// ---------------------------------------------------------------------------
// Blending

BlitterSetup to_byte_alpha_case(std::mt19937& rng, ByteAlpha kind) {
  BlitterSetup s;
  const int sb = 2 + rng() % 3;
  // Only the pixel alpha kind gets an alpha field. The surface alpha set below is random for that
  // kind too, and the expectation ignores it there.
  s.src = random_format(rng, sb, kind == ByteAlpha::kPixel);
  s.dst = random_palette_format(rng, 8);
  s.src->alpha = static_cast<uint8_t>(rng());
  if (rng() % 2) s.table = random_table(rng, 256);
  s.blitter = PackedToByteAlphaBlitter(sb, kind);
  // The match is on the whole pixel, so key_free_bits stays 0 and planted pixels equal the key
  // exactly.
  if (kind == ByteAlpha::kSurfaceKeyed) s.key = static_cast<uint32_t>(rng()) & bytes_mask(sb);
  s.src->color_key = s.key.value_or(0);
  const PixelFormat* sf = s.src.get();
  const PixelFormat* df = s.dst.get();
  const auto table = s.table;
  const auto key = s.key;
  s.expect = [=](uint32_t v, uint32_t d) {
    if (key && v == *key) return d;
    const int a = kind == ByteAlpha::kPixel ? ref::expand_alpha(*sf, v) : sf->alpha;
    // The destination byte is a palette index. Its colour is blended with the source, and the
    // result goes back to an index through the 3-3-2 cube and the table.
    const ColorEntry& c = df->palette->colors[d];
    return table_entry(table, 1, ref::cube_index(ref::blend(ref::colour(*sf, v), {c.r, c.g, c.b}, a)));
  };
  return s;
}

BlitterSetup generic_alpha_case(std::mt19937& rng, bool per_pixel, bool keyed) {
  BlitterSetup s;
  const int sb = 2 + rng() % 3, db = 2 + rng() % 3;
  s.src = random_format(rng, sb, per_pixel);
  s.dst = random_format(rng, db, rng() % 2);
  s.src->alpha = static_cast<uint8_t>(rng());
  // The pixel alpha factory takes no key, so per_pixel and keyed must not be asked for together;
  // all_cases keeps to that.
  s.blitter = per_pixel ? GenericPixelAlphaBlitter(sb, db) : GenericSurfaceAlphaBlitter(sb, db, keyed);
  if (keyed) s.key = static_cast<uint32_t>(rng()) & bytes_mask(sb);
  s.src->color_key = s.key.value_or(0);
  const PixelFormat* sf = s.src.get();
  const PixelFormat* df = s.dst.get();
  const auto key = s.key;
  s.expect = [=](uint32_t v, uint32_t d) {
    if (key && v == *key) return d;
    const int a = per_pixel ? ref::expand_alpha(*sf, v) : sf->alpha;
    const uint32_t rgb = ref::pack(*df, ref::blend(ref::colour(*sf, v), ref::colour(*df, d), a));
    // Pixel alpha keeps the destination's alpha bits as they were; surface alpha sets the field to
    // its maximum.
    return rgb | (per_pixel ? d & df->alpha_mask : ref::alpha_field(*df, 255));
  };
  return s;
}

// Half of the draws come from the ends of the range and from 128 with its neighbours, as 128 has
// its own formula in the surface alpha cases.
uint8_t interesting_alpha(std::mt19937& rng) {
  static constexpr uint8_t kAlphas[] = {0, 1, 127, 128, 129, 254, 255};
  return rng() % 2 ? kAlphas[rng() % std::size(kAlphas)] : static_cast<uint8_t>(rng());
}

// The three byte masks of 8-8-8 in a random order within the low 24 bits.
std::array<uint32_t, 3> random_888(std::mt19937& rng) {
  std::array<uint32_t, 3> m{0xFF0000, 0xFF00, 0xFF};
  std::shuffle(m.begin(), m.end(), rng);
  return m;
}

BlitterSetup surface_alpha_888_case(std::mt19937& rng) {
  BlitterSetup s;
  const auto m = random_888(rng);
  s.src = make_format(32, m[0], m[1], m[2]);
  // Colour masks match the source's, so channels can be blended in place by byte. An alpha mask on
  // the destination is optional and must not change the result.
  s.dst = make_format(32, m[0], m[1], m[2], rng() % 2 ? 0xFF000000 : 0);
  s.src->alpha = interesting_alpha(rng);
  s.blitter = Rgb888SurfaceAlphaBlitter;
  const int a = s.src->alpha;
  s.expect = [a](uint32_t v, uint32_t d) {
    // The top byte is expected to be 0xFF whatever the destination held.
    uint32_t out = 0xFF000000;
    // At 128 both formulas give floor((s + d) / 2). At 255 the shift does not quite reach the
    // source: 255 over 0 gives 255 * 255 >> 8 = 254.
    for (int shift : {0, 8, 16}) out |= a == 128 ? ref::half(v, d, shift, 8) : ref::shift_blend(v, d, a, 8, shift, 8);
    return out;
  };
  return s;
}

// 5-6-5 fields at 0, 5, 11; 5-5-5 at 0, 5, 10.
uint32_t blend_16(uint32_t v, uint32_t d, int a5, bool six) {
  // Green starts at bit 5 in both layouts; only its width and the place of the top field differ.
  const int green_bits = six ? 6 : 5, red_at = six ? 11 : 10;
  return ref::shift_blend(v, d, a5, 5, 0, 5) | ref::shift_blend(v, d, a5, 5, 5, green_bits) |
         ref::shift_blend(v, d, a5, 5, red_at, 5);
}

BlitterSetup surface_alpha_16_case(std::mt19937& rng, bool six) {
  BlitterSetup s;
  s.src = six ? make_format(16, 0xF800, 0x07E0, 0x001F) : make_format(16, 0x7C00, 0x03E0, 0x001F);
  s.dst = copy_format(*s.src);
  s.src->alpha = interesting_alpha(rng);
  s.blitter = six ? Rgb565SurfaceAlphaBlitter : Rgb555SurfaceAlphaBlitter;
  // The expected value is built from 15 bits only, so bit 15 is cleared on both sides before the
  // blit.
  if (!six) s.src_bits = s.dst_bits = 0x7FFF;
  const int a = s.src->alpha;
  s.expect = [a, six](uint32_t v, uint32_t d) {
    // The fields blend with the top five bits of alpha, so 127 becomes 15 and 129 becomes 16.
    if (a != 128) return blend_16(v, d, a >> 3, six);
    return ref::half(v, d, 0, 5) | ref::half(v, d, 5, six ? 6 : 5) | ref::half(v, d, six ? 11 : 10, 5);
  };
  return s;
}

BlitterSetup pixel_alpha_8888_case(std::mt19937& rng) {
  BlitterSetup s;
  const auto m = random_888(rng);
  s.src = make_format(32, m[0], m[1], m[2], 0xFF000000);
  s.dst = make_format(32, m[0], m[1], m[2], rng() % 2 ? 0xFF000000 : 0);
  s.blitter = Argb8888PixelAlphaBlitter;
  s.shape_source = with_alpha;
  s.expect = [](uint32_t v, uint32_t d) {
    const int a = static_cast<int>(v >> 24);
    // Opaque pixels replace the colour outright, as the shift formula would turn 255 over 0 into
    // 254. The destination's top byte is kept in both branches, with or without an alpha mask.
    if (a == 255) return (v & 0xFFFFFF) | (d & 0xFF000000);
    uint32_t out = d & 0xFF000000;
    for (int shift : {0, 8, 16}) out |= ref::shift_blend(v, d, a, 8, shift, 8);
    return out;
  };
  return s;
}

BlitterSetup pixel_alpha_to_16_case(std::mt19937& rng, bool six) {
  BlitterSetup s;
  // Swaps the outer channels of source and destination together. The expectation works by bit
  // position, so one formula serves both orders.
  const bool bgr = rng() % 2;
  s.src =
      bgr ? make_format(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000) : make_format(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  const uint32_t high = six ? 0xF800 : 0x7C00, green = six ? 0x07E0 : 0x03E0;
  s.dst = bgr ? make_format(16, 0x1F, green, high) : make_format(16, high, green, 0x1F);
  s.blitter = six ? Argb8888To565PixelAlphaBlitter : Argb8888To555PixelAlphaBlitter;
  s.shape_source = with_alpha;
  if (!six) s.dst_bits = 0x7FFF;
  s.expect = [six](uint32_t v, uint32_t d) {
    const int a5 = static_cast<int>(v >> 27);
    const uint32_t narrow = six ? ref::to_565(v) : ref::to_555(v);
    // Alphas 248 to 255 all reduce to 31 and count as opaque. Blending with 31 would fall short:
    // 31 over 0 gives 31 * 31 >> 5 = 30.
    return a5 == 31 ? narrow : blend_16(narrow, d, a5, six);
  };
  return s;
}

// ---------------------------------------------------------------------------
// Copies

BlitterSetup copy_case(std::mt19937& rng) {
  BlitterSetup s;
  const int bytes = 1 + rng() % 4;
  s.src = bytes == 1 ? random_palette_format(rng, 8) : random_format(rng, bytes, rng() % 2);
  s.dst = copy_format(*s.src);
  s.blitter = CopyRowsBlitter;
  // The whole pixel must arrive, including bits that belong to no field.
  s.expect = [](uint32_t v, uint32_t) { return v; };
  return s;
}

BlitterSetup keyed_copy_16_case(std::mt19937& rng) {
  BlitterSetup s;
  s.src = random_format(rng, 2, rng() % 2);
  s.dst = copy_format(*s.src);
  s.blitter = KeyedCopy16Blitter;
  s.key = rng() & 0xFFFF;
  // The match ignores alpha, but a pixel that is copied keeps its own alpha bits.
  s.key_free_bits = s.src->alpha_mask;
  s.src->color_key = *s.key;
  const uint32_t bits = ~s.src->alpha_mask, key = *s.key;
  s.expect = [=](uint32_t v, uint32_t d) { return (v & bits) == (key & bits) ? d : v; };
  return s;
}

std::vector<Case> all_cases() {
  std::vector<Case> cases;
  cases.push_back({"copy rows", copy_case});
  cases.push_back({"16-bit keyed copy", keyed_copy_16_case});
  // The lambdas below capture the loop variables by value, because the cases run after these loops
  // have ended.
  for (bool bits : {true, false}) {
    const std::string source = bits ? "bit" : "index";
    for (int d = 1; d <= 4; ++d)
      for (bool keyed : {false, true})
        cases.push_back({source + " to " + std::to_string(d) + " bytes" + (keyed ? ", keyed" : ""),
                         [=](std::mt19937& rng) { return translate_case(rng, bits, d, keyed); }});
    for (int d = 2; d <= 4; ++d)
      for (bool keyed : {false, true})
        cases.push_back({source + ", surface alpha to " + std::to_string(d) + " bytes" + (keyed ? ", keyed" : ""),
                         [=](std::mt19937& rng) { return palette_alpha_case(rng, bits, d, keyed); }});
  }
  const std::pair<Conversion, const char*> conversions[] = {
      {Conversion::kPlain, "generic conversion"},
      {Conversion::kAlphaCopied, "generic conversion, alpha copied"},
      {Conversion::kKeyed, "generic conversion, keyed"},
      {Conversion::kKeyedAlphaCopied, "generic conversion, keyed, alpha copied"}};
  // The init-capture is needed because C++17 does not let a lambda capture a structured binding by
  // name.
  for (const auto& [conversion, name] : conversions)
    cases.push_back({name, [kind = conversion](std::mt19937& rng) { return generic_conversion_case(rng, kind); }});
  cases.push_back({"packed to byte", [](std::mt19937& rng) { return to_byte_case(rng, false); }});
  cases.push_back({"packed to byte, keyed", [](std::mt19937& rng) { return to_byte_case(rng, true); }});
  cases.push_back({"8-8-8 to 3-3-2", [](std::mt19937& rng) { return cube_888_case(rng, false); }});
  cases.push_back({"8-8-8 to 3-3-2 through the table", [](std::mt19937& rng) { return cube_888_case(rng, true); }});
  cases.push_back({"8-8-8 to 5-6-5", [](std::mt19937&) { return from_888_case(true); }});
  cases.push_back({"8-8-8 to 5-5-5", [](std::mt19937&) { return from_888_case(false); }});
  for (const WideOrder& o : kWideOrders)
    cases.push_back(
        {"5-6-5 to 32 bits, red at " + std::to_string(o.red_at), [o](std::mt19937&) { return from_565_case(o); }});
  const std::pair<ByteAlpha, const char*> byte_alphas[] = {
      {ByteAlpha::kSurface, "packed to byte, surface alpha"},
      {ByteAlpha::kSurfaceKeyed, "packed to byte, surface alpha, keyed"},
      {ByteAlpha::kPixel, "packed to byte, pixel alpha"}};
  for (const auto& [alpha, name] : byte_alphas)
    cases.push_back({name, [kind = alpha](std::mt19937& rng) { return to_byte_alpha_case(rng, kind); }});
  cases.push_back({"generic surface alpha", [](std::mt19937& rng) { return generic_alpha_case(rng, false, false); }});
  cases.push_back(
      {"generic surface alpha, keyed", [](std::mt19937& rng) { return generic_alpha_case(rng, false, true); }});
  cases.push_back({"generic pixel alpha", [](std::mt19937& rng) { return generic_alpha_case(rng, true, false); }});
  cases.push_back({"8-8-8 surface alpha", surface_alpha_888_case});
  cases.push_back({"5-6-5 surface alpha", [](std::mt19937& rng) { return surface_alpha_16_case(rng, true); }});
  cases.push_back({"5-5-5 surface alpha", [](std::mt19937& rng) { return surface_alpha_16_case(rng, false); }});
  cases.push_back({"8-8-8-8 pixel alpha", pixel_alpha_8888_case});
  cases.push_back(
      {"8-8-8-8 to 5-6-5 pixel alpha", [](std::mt19937& rng) { return pixel_alpha_to_16_case(rng, true); }});
  cases.push_back(
      {"8-8-8-8 to 5-5-5 pixel alpha", [](std::mt19937& rng) { return pixel_alpha_to_16_case(rng, false); }});
  return cases;
}

// One random rectangle through the blitter; the first mismatch as text.
std::string run_once(BlitterSetup& s, std::mt19937& rng) {
  // Widths up to 37 cover every remainder of a loop unrolled by 4, 8 or 16.
  const int w = 1 + rng() % 37, h = 1 + rng() % 5;
  const bool bits = s.src->bits_per_pixel < 8;
  const int sb = s.src->bytes_per_pixel, db = s.dst->bytes_per_pixel;
  const int first_bit = bits ? rng() % 8 : 0;
  // Rows are sized to the last byte used, so the guard begins right behind it. A bit source
  // starting at bit 5 with 10 pixels needs (5 + 10 + 7) / 8 = 2 bytes.
  GuardedRows src(bits ? (first_bit + w + 7) / 8 : w * sb, h), dst(w * db, h);
  src.randomize(rng);
  dst.randomize(rng);
  // Reads the value a blitter should see. Bit sources count from the top of the byte, so bit 0 is
  // 0x80.
  auto source_value = [&](int x, int y) {
    if (!bits) return get_pixel(src.row(y) + x * sb, sb);
    const int bit = first_bit + x;
    return uint32_t(src.row(y)[bit >> 3] >> (7 - (bit & 7)) & 1);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!bits) {
        // The order matters: limit the bits, shape the alpha, then plant the key last so that
        // nothing alters a planted pixel.
        uint32_t v = get_pixel(src.row(y) + x * sb, sb) & s.src_bits;
        if (s.shape_source) v = s.shape_source(v, rng);
        if (s.key && rng() % 4 == 0) v = (*s.key & ~s.key_free_bits) | (static_cast<uint32_t>(rng()) & s.key_free_bits);
        put_pixel(src.row(y) + x * sb, sb, v);
      }
      put_pixel(dst.row(y) + x * db, db, get_pixel(dst.row(y) + x * db, db) & s.dst_bits);
    }
  // The blitter writes in place, so the old destination is saved for formulas that depend on it.
  std::vector<uint32_t> before;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) before.push_back(get_pixel(dst.row(y) + x * db, db));

  BlitParams p{};
  p.source_pixels = src.row(0);
  p.source_width = p.destination_width = w;
  p.source_height = p.destination_height = h;
  // Skips are added after a row's pixels and are counted in bytes. For a bit source this still
  // subtracts bytes_per_pixel for each pixel, not the packed length of the row.
  p.source_skip = src.pitch() - w * sb;
  p.destination_pixels = dst.row(0);
  p.destination_skip = dst.pitch() - w * db;
  p.source_format = s.src.get();
  p.destination_format = s.dst.get();
  p.table = s.table.empty() ? nullptr : s.table.data();
  p.source_bit = first_bit;
  // Armed only once the rows are filled. The spoiled_guard calls below disarm them again before
  // reading the guards.
  src.arm();
  dst.arm();
  s.blitter(&p);
  if (int y = src.spoiled_guard(); y >= 0) return "source guard of row " + std::to_string(y) + " changed";
  if (int y = dst.spoiled_guard(); y >= 0) return "destination guard of row " + std::to_string(y) + " written";

  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t sv = source_value(x, y), dv = before[y * w + x];
      // Formulas may set bits above a narrow destination's pixel, so the expectation is cut to the
      // bytes that were read back.
      const uint32_t want = s.expect(sv, dv) & bytes_mask(db);
      const uint32_t got = get_pixel(dst.row(y) + x * db, db);
      if (want != got) {
        char text[160];
        std::snprintf(text, sizeof text, "pixel (%d, %d) of %dx%d: source 0x%X, destination 0x%X, want 0x%X, got 0x%X",
                      x, y, w, h, sv, dv, want, got);
        return text;
      }
    }
  return {};
}

TEST(Blitters, MatchTheSlowReferenceOnRandomFormatsAndPixels) {
  for (const Case& c : all_cases()) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      // Each case restarts from the same 60 seeds, so its name and seed are enough to repeat a
      // failure, and adding a case does not disturb the others.
      std::mt19937 rng(seed * 7919u);
      BlitterSetup s = c.make(rng);
      // run_once calls the pointer unchecked, so a factory that offers no blitter has to stop the
      // test here.
      ASSERT_NE(s.blitter, nullptr) << c.name;
      const std::string failure = run_once(s, rng);
      ASSERT_TRUE(failure.empty()) << c.name << ", seed " << seed << ": " << failure;
    }
  }
}

}  // namespace
