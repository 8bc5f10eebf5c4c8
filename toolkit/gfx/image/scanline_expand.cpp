// Row converters from picture rows to device pixels.
#include "gfx/image/scanline_expand.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "gfx/gdi/dc_internal.h"
#include "lumgui/picture.h"

namespace {

// Indexed by the nibble's value when the caller passes no palette. The fourth member of an entry
// is not used in mapping.
constexpr std::array<ColorEntry, 16> kDefaultNibbleColors{{
    {0, 0, 0, 0},
    {128, 0, 0, 0},
    {0, 128, 0, 0},
    {128, 128, 0, 0},
    {0, 0, 128, 0},
    {128, 0, 128, 0},
    {0, 128, 128, 0},
    {192, 192, 192, 0},
    {128, 128, 128, 0},
    {255, 0, 0, 0},
    {0, 255, 0, 0},
    {255, 255, 0, 0},
    {0, 0, 255, 0},
    {255, 0, 255, 0},
    {0, 255, 255, 0},
    {255, 255, 255, 0},
}};

// Whole-byte formats only: the rows are written one pixel of bytes_per_pixel
// bytes after another, which packed 1- and 4-bit rows could not hold.
const PixelFormat* WholeByteFormat(HDC handle) {
  // A missing DC, surface or format ends in the same null, on which each converter returns without
  // writing.
  const DeviceContext* dc = DCFromHandle(handle);
  const PixelFormat* f = dc && dc->surface ? dc->surface->format : nullptr;
  if (!f || f->bits_per_pixel < 8 || f->bytes_per_pixel < 1 || f->bytes_per_pixel > 4) return nullptr;
  return f;
}

// Rows may start at any address, so 2- and 4-byte pixels go through memcpy instead of a cast
// pointer. Three-byte pixels are written low byte first.
void StorePixel(uint8_t* at, uint32_t pixel, int bytes) {
  switch (bytes) {
    case 1: at[0] = uint8_t(pixel); break;
    case 2: {
      const uint16_t v = uint16_t(pixel);
      std::memcpy(at, &v, 2);
      break;
    }
    case 3:
      at[0] = uint8_t(pixel);
      at[1] = uint8_t(pixel >> 8);
      at[2] = uint8_t(pixel >> 16);
      break;
    default: std::memcpy(at, &pixel, 4); break;
  }
}

// Writes pixel_of(source row, x) for every pixel, the source walked upward
// for bottom-up pictures.
template <typename PixelOf>
void ExpandRows(const PixelFormat* f, const uint8_t* source, int rows, uint8_t* destination, int destination_pitch,
                int source_pitch, int width, uint32_t flags, PixelOf pixel_of) {
  // The converters pass their arguments on unchecked, so null buffers and empty sizes are stopped
  // here for all of them.
  if (!source || !destination || rows <= 0 || width <= 0) return;
  const bool upward = flags & PICFLAG_FLOW_UP;
  // The step must be signed to walk backwards. For 3 bottom-up rows of pitch 8, src starts at
  // source + 16 and moves by -8, while the destination still fills from its first row down.
  const ptrdiff_t step = upward ? -ptrdiff_t(source_pitch) : ptrdiff_t(source_pitch);
  const uint8_t* src = upward ? source + ptrdiff_t(rows - 1) * source_pitch : source;
  const int bytes = f->bytes_per_pixel;
  // Only width pixels are written in each row; bytes between them and the next destination_pitch
  // keep their contents.
  for (int row = 0; row < rows; ++row, src += step, destination += destination_pitch) {
    uint8_t* out = destination;
    for (int x = 0; x < width; ++x, out += bytes) StorePixel(out, pixel_of(src, x), bytes);
  }
}

uint32_t MapEntry(const PixelFormat* f, const ColorEntry& c) { return MapRGBToPixel(f, c.r, c.g, c.b); }

// A 3-3-2 byte widened to full components by repeating its bits.
uint32_t MapCubeByte(const PixelFormat* f, uint8_t v) {
  // For 0xB6 (101 101 10) r and g are 5 and b is 2, which widen to 182, 182 and 170. The highest
  // values, 7 and 3, reach exactly 255.
  const int r = v >> 5, g = (v >> 2) & 7, b = v & 3;
  return MapRGBToPixel(f, uint8_t(r * 255 / 7), uint8_t(g * 255 / 7), uint8_t(b * 85));
}

}  // namespace

// Background and foreground are stored as given, so they must already be pixels of the DC's
// format. Pixel x = 10 is read from byte 1, shifted right by 5.
void ExpandMonoScanlines(HDC dc, const uint8_t* source, int rows, uint8_t* destination, int destination_pitch,
                         int source_pitch, int width, uint32_t flags, uint32_t background, uint32_t foreground) {
  const PixelFormat* f = WholeByteFormat(dc);
  if (!f) return;
  ExpandRows(f, source, rows, destination, destination_pitch, source_pitch, width, flags,
             [&](const uint8_t* row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1 ? foreground : background; });
}

void ExpandNibbleScanlines(HDC dc, const uint8_t* source, int rows, uint8_t* destination, int destination_pitch,
                           int source_pitch, int width, uint32_t flags, const ColorEntry* palette) {
  const PixelFormat* f = WholeByteFormat(dc);
  if (!f) return;
  const ColorEntry* colors = palette ? palette : kDefaultNibbleColors.data();
  std::array<uint32_t, 16> pixels;
  // Mapping once here saves a mapping per pixel. All 16 entries are read even if the rows use
  // fewer, so a shorter palette would be read past its end.
  for (int i = 0; i < 16; ++i) pixels[i] = MapEntry(f, colors[i]);
  ExpandRows(f, source, rows, destination, destination_pitch, source_pitch, width, flags,
             [&](const uint8_t* row, int x) {
               const uint8_t two = row[x >> 1];
               // Even x takes the high nibble and odd x the low one: x = 5 is the low nibble of
               // byte 2.
               return pixels[x & 1 ? two & 0x0F : two >> 4];
             });
}

void ExpandByteScanlines(HDC dc, const uint8_t* source, int rows, uint8_t* destination, int destination_pitch,
                         int source_pitch, int width, uint32_t flags, const ColorEntry* palette) {
  const PixelFormat* f = WholeByteFormat(dc);
  if (!f) return;
  // The bytes are already pixel values here, so they are copied without any colour mapping.
  if (!palette && f->bytes_per_pixel == 1) {
    ExpandRows(f, source, rows, destination, destination_pitch, source_pitch, width, flags,
               [](const uint8_t* row, int x) { return uint32_t(row[x]); });
    return;
  }
  auto map = [&](uint8_t v) { return palette ? MapEntry(f, palette[v]) : MapCubeByte(f, v); };
  // Mapping can search the screen palette, so a table pays once the rows
  // hold more pixels than it has entries.
  if (int64_t(rows) * width <= 256) {
    ExpandRows(f, source, rows, destination, destination_pitch, source_pitch, width, flags,
               [&](const uint8_t* row, int x) { return map(row[x]); });
    return;
  }
  std::array<uint32_t, 256> pixels;
  // Reads all 256 palette entries, whichever bytes occur in the rows, so the palette must be full
  // length.
  for (int i = 0; i < 256; ++i) pixels[i] = map(uint8_t(i));
  ExpandRows(f, source, rows, destination, destination_pitch, source_pitch, width, flags,
             [&](const uint8_t* row, int x) { return pixels[row[x]]; });
}

void ExpandRGBScanlines(HDC dc, const uint8_t* source, int rows, uint8_t* destination, int destination_pitch,
                        int source_pitch, int width, uint32_t flags, const PixelFormat* alpha_format) {
  const PixelFormat* f = WholeByteFormat(dc);
  if (!f) return;
  const bool four = flags & PICFLAG_RGB4;
  const int size = four ? 4 : 3;
  // Any order other than BGR is read as RGB. Only red and blue change places; green is byte 1 in
  // both.
  const bool bgr = (flags & PICFLAG_ORDER_MASK) == PICORDER_BGR;
  const int red = bgr ? 2 : 0, blue = bgr ? 0 : 2;
  // Null unless both flags are set and the caller gave a format; the pixels are then made in the
  // DC's format and a fourth byte is ignored.
  const PixelFormat* with_alpha = four && (flags & PICFLAG_ALPHA_CHANNEL) ? alpha_format : nullptr;
  ExpandRows(f, source, rows, destination, destination_pitch, source_pitch, width, flags,
             [&](const uint8_t* row, int x) {
               const uint8_t* p = row + ptrdiff_t(x) * size;
               // ExpandRows still stores the pixel at the DC format's size, so alpha_format must
               // have pixels of that same size.
               if (with_alpha) return MapRGBAToPixel(with_alpha, p[red], p[1], p[blue], p[3]);
               return MapRGBToPixel(f, p[red], p[1], p[blue]);
             });
}
