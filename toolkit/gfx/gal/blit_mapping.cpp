// Blit mappings: the cached conversion from a source surface to the last
// destination it was copied to.
#include <cstdio>
#include <cstdlib>

#include "gfx/gal/blit_choice.h"
#include "lumgui/gal.h"

// Manages the record that caches how one source surface converts to its current destination.
// PrepareBlitMapping restores the pixels of a run-length coded source, drops the old table, builds
// the new one, and then stores the destination and its format version, which must be in place
// before ChooseBlitFunction picks the blitter. Invalidation frees only the table and forgets the
// destination, so the same record can be filled again; FreeBlitMapping releases the rest.
BlitMapping* CreateBlitMapping() {
  auto* map = static_cast<BlitMapping*>(std::calloc(1, sizeof(BlitMapping)));
  if (map) map->blitter = static_cast<BlitterEntry*>(std::calloc(1, sizeof(BlitterEntry)));
  if (!map || !map->blitter) {
    std::free(map);
    std::fputs("Out of memory\n", stderr);
    return nullptr;
  }
  return map;
}

void InvalidateBlitMapping(BlitMapping* map) {
  if (!map) return;
  map->destination = nullptr;
  map->format_version = UINT32_MAX;
  std::free(map->table);
  map->table = nullptr;
}

void FreeBlitMapping(BlitMapping* map) {
  if (!map) return;
  InvalidateBlitMapping(map);
  std::free(map->blitter);
  std::free(map);
}

namespace {

bool BothDeviceSurfaces(const Surface* a, const Surface* b) {
  return (a->flags & SURFFLAG_HW) && (b->flags & SURFFLAG_HW);
}

// Identity flag and translation table for a pair; false when a needed table
// cannot be built.
bool BuildTable(Surface* source, Surface* destination) {
  BlitMapping* map = source->map;
  const PixelFormat* s = source->format;
  const PixelFormat* d = destination->format;
  map->identity = 0;
  if (s->bytes_per_pixel == 1) {
    if (d->bytes_per_pixel == 1) {
      if (BothDeviceSurfaces(source, destination)) {
        map->identity = 1;
      } else {
        map->table = PaletteIndexTable(&map->identity, s->palette, d->palette);
        if (!map->identity && !map->table) return false;
      }
      // One-bit and 8-bit formats both report one byte per pixel, so matching palettes alone do
      // not make a row copy valid. Without this, an 8-bit source going to a 1-bit destination
      // would reach CopyRowsBlitter.
      if (s->bits_per_pixel != d->bits_per_pixel) map->identity = 0;
      return true;
    }
    map->table = PalettePixelTable(d, s->palette);
    return map->table != nullptr;
  }
  if (d->bytes_per_pixel == 1) {
    map->table = CubeIndexTable(d->palette, &map->identity);
    bool ok = map->identity || map->table;
    // Identity from CubeIndexTable only excuses a missing table, because cube indices then serve
    // directly. It must not survive, or ChooseBlitFunction would copy packed pixels raw into a
    // byte destination.
    map->identity = 0;
    return ok;
  }
  map->identity =
      s->bits_per_pixel == d->bits_per_pixel && s->red_mask == d->red_mask && s->alpha_mask == d->alpha_mask;
  return true;
}

}  // namespace

int PrepareBlitMapping(Surface* source, Surface* destination) {
  if (source->flags & SURFFLAG_RLE_CODED) DecodeRleSurface(source, 1);
  InvalidateBlitMapping(source->map);
  if (!BuildTable(source, destination)) return -1;
  source->map->destination = destination;
  source->map->format_version = destination->format_version;
  return ChooseBlitFunction(source);
}
