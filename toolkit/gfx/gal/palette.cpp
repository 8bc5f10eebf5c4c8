// Palettes: translation tables between palettes and formats, and the palette
// functions of device contexts.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lumgui/gal.h"

namespace {

// Builds lookup tables that turn the indices of one palette into indices of another or into raw
// pixels, and reads, sets and copies palettes. The tables come from malloc through AllocTable,
// which asks for at least one byte so that an empty palette still gives a non-null table; whoever
// receives a table must free it. The functions that take a device context first resolve it with
// PaletteSurface and return 0 when that yields no surface.
void* AllocTable(size_t bytes) {
  void* table = std::malloc(bytes ? bytes : 1);
  if (!table) std::fputs("Out of memory\n", stderr);
  return table;
}

// The surface a device context draws into; only the screen has one so far.
Surface* PaletteSurface(HDC dc, bool* screen) {
  *screen = dc == 0;
  return dc == 0 ? ScreenSurface : nullptr;
}

}  // namespace

// A null result means either a match, with *identical set to 1, or a failed allocation, with it
// left at 0. A null identical skips the comparison, so equal palettes get a table too.
uint8_t* PaletteIndexTable(int* identical, const Palette* source, const Palette* destination) {
  if (identical) {
    *identical = destination->ncolors >= source->ncolors &&
                 std::memcmp(source->colors, destination->colors, source->ncolors * sizeof(ColorEntry)) == 0;
    if (*identical) return nullptr;
  }
  auto* table = static_cast<uint8_t*>(AllocTable(source->ncolors));
  if (!table) return nullptr;
  for (int i = 0; i < source->ncolors; ++i) {
    const ColorEntry& c = source->colors[i];
    table[i] = NearestPaletteIndex(destination, c.r, c.g, c.b);
  }
  return table;
}

uint8_t* PalettePixelTable(const PixelFormat* destination, const Palette* source) {
  int slot = destination->bytes_per_pixel == 3 ? 4 : destination->bytes_per_pixel;
  auto* table = static_cast<uint8_t*>(AllocTable(size_t(source->ncolors) * slot));
  if (!table) return nullptr;
  for (int i = 0; i < source->ncolors; ++i) {
    const ColorEntry& c = source->colors[i];
    uint32_t pixel = MapRGBAToPixel(destination, c.r, c.g, c.b, 255);
    // Bytes go out lowest first, so the two-byte pixel 0xF800 is stored as 00 F8. Three-byte
    // pixels sit in four-byte slots, which puts entry i at 4 * i.
    uint8_t* out = table + i * slot;
    for (int k = 0; k < destination->bytes_per_pixel; ++k) out[k] = static_cast<uint8_t>(pixel >> (8 * k));
  }
  return table;
}

uint8_t* CubeIndexTable(const Palette* destination, int* identical) {
  ColorEntry cube[256];
  BuildDitherPalette(cube);
  Palette source{256, cube};
  return PaletteIndexTable(identical, &source, destination);
}

int GetPalette(HDC dc, int start, int count, ColorEntry* out) {
  bool screen;
  Surface* surface = PaletteSurface(dc, &screen);
  if (!surface || !surface->format->palette || !out || count < 1) return 0;
  const Palette* palette = surface->format->palette;
  if (start < 0) start = 0;
  if (start >= palette->ncolors) return 0;
  // Subtracting from ncolors avoids the overflow that start + count could have: start 250 and
  // count 10 in 256 colours leave 6.
  if (count > palette->ncolors - start) count = palette->ncolors - start;
  std::memcpy(out, palette->colors + start, count * sizeof(ColorEntry));
  return count;
}

int SetPalette(HDC dc, int start, int count, ColorEntry* colors) {
  bool screen;
  Surface* surface = PaletteSurface(dc, &screen);
  if (!surface) return 0;
  return SetSurfaceColors(surface, screen ? GAL_PHYSPAL : GAL_LOGPAL, colors, start, count);
}

int SetColorfulPalette(HDC dc) {
  bool screen;
  Surface* surface = PaletteSurface(dc, &screen);
  if (surface && surface->format->bits_per_pixel == 8) {
    ColorEntry cube[256];
    BuildDitherPalette(cube);
    SetSurfaceColors(surface, GAL_LOGPAL | GAL_PHYSPAL, cube, 0, 256);
  }
  return 0;
}

// The copy shares nothing with its source; the caller owns two blocks and frees colors before the
// struct.
Palette* CreatePalette(const Palette* palette) {
  if (!palette) return nullptr;
  auto* copy = static_cast<Palette*>(std::calloc(1, sizeof(Palette)));
  if (!copy) return nullptr;
  copy->colors = static_cast<ColorEntry*>(std::calloc(palette->ncolors ? palette->ncolors : 1, sizeof(ColorEntry)));
  if (!copy->colors) {
    std::free(copy);
    return nullptr;
  }
  copy->ncolors = palette->ncolors;
  std::memcpy(copy->colors, palette->colors, palette->ncolors * sizeof(ColorEntry));
  return copy;
}

// The pointer is borrowed: FreePixelFormat on the screen's format ends its life.
Palette* GetDefaultPalette() { return ScreenSurface ? ScreenSurface->format->palette : nullptr; }
