// Surfaces: life cycle, colour key and alpha, clipping, blits and conversion.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "gfx/gal/blit_choice.h"
#include "gfx/gal/surface_rect.h"
#include "lumgui/gal.h"

namespace {

// Either bit in a caller's flags counts as a request for run-length coding. RequestedMode stores
// only SURFFLAG_RLE_ALLOWED for it, because SURFFLAG_RLE_CODED on a surface means its pixels must
// be decoded before a change or a release.
const uint32_t kRleRequest = SURFFLAG_RLE_ALLOWED | SURFFLAG_RLE_CODED;

// Returns null so that callers can report and leave in one statement. FreeVideoSurface ignores
// null, so this also serves when not even the Surface was allocated.
Surface* OutOfMemory(Surface* partly_built) {
  std::fputs("Out of memory\n", stderr);
  FreeVideoSurface(partly_built);
  return nullptr;
}

// A hardware request counts only while the current device has a screen that is itself in hardware.
// Otherwise CreateSurface goes on with ordinary memory and the caller's own depth and masks.
bool DeviceRequestStands(uint32_t flags) {
  if (!(flags & SURFFLAG_HW) || !CurrentVideoDevice) return false;
  const Surface* screen = CurrentVideoDevice->screen;
  return screen && (screen->flags & SURFFLAG_HW);
}

// Yields 0 when the feature is not asked for, even if an RLE bit is set, so RLE is never requested
// on its own. SURFFLAG_COLOR_KEY | SURFFLAG_RLE_CODED gives SURFFLAG_COLOR_KEY |
// SURFFLAG_RLE_ALLOWED.
uint32_t RequestedMode(uint32_t flags, uint32_t feature) {
  if (!(flags & feature)) return 0;
  return feature | ((flags & kRleRequest) ? SURFFLAG_RLE_ALLOWED : 0);
}

bool IsScreen(const Surface* surface) {
  return (surface->device && surface->device->screen == surface) ||
         (CurrentVideoDevice && CurrentVideoDevice->screen == surface);
}

}  // namespace

// Returns a surface with one reference, or null on a negative size or a failed allocation. A
// hardware request that stands replaces the caller's depth and masks by the screen's, so the
// result's format can differ from the one asked for.
Surface* CreateSurface(uint32_t flags, int width, int height, int depth, uint32_t rmask, uint32_t gmask, uint32_t bmask,
                       uint32_t amask) {
  if (width < 0 || height < 0) return nullptr;
  bool device_request = DeviceRequestStands(flags);
  auto* surface = static_cast<Surface*>(std::calloc(1, sizeof(Surface)));
  if (!surface) return OutOfMemory(nullptr);
  if (device_request) {
    surface->device = CurrentVideoDevice;
    const PixelFormat* screen = CurrentVideoDevice->screen->format;
    depth = screen->bits_per_pixel;
    rmask = screen->red_mask, gmask = screen->green_mask, bmask = screen->blue_mask;
    amask = screen->alpha_mask;
  }
  surface->format = AllocPixelFormat(depth, rmask, gmask, bmask, amask);
  if (!surface->format) {
    std::free(surface);
    return nullptr;
  }
  // Tested after the device override, so for a device surface the screen's alpha mask decides.
  if (amask) surface->flags |= SURFFLAG_ALPHA;
  surface->width = surface->second_width = width;
  surface->height = surface->second_height = height;
  surface->pitch = surface->second_pitch = ComputeSurfacePitch(surface);
  // A row too wide for a pitch would wrap it and under-allocate the rows.
  if (width > 0 && surface->pitch == 0) return OutOfMemory(surface);
  surface->clip_rect = {0, 0, width, height};
  bool device_pixels = device_request && surface->device->alloc_hw_surface &&
                       surface->device->alloc_hw_surface(surface->device, surface) >= 0;
  // A missing or failing device hook falls back to zeroed memory. SURFFLAG_HW has to go then,
  // since FreeVideoSurface uses it to decide whether the device must release the surface. With a
  // zero width or height, pixels stays null.
  if (!device_pixels) {
    surface->flags &= ~SURFFLAG_HW;
    if (width && height) {
      surface->pixels = std::calloc(size_t(height), size_t(surface->pitch));
      if (!surface->pixels) return OutOfMemory(surface);
    }
  }
  surface->map = CreateBlitMapping();
  if (!surface->map) {
    FreeVideoSurface(surface);
    return nullptr;
  }
  surface->refcount = 1;
  return surface;
}

Surface* CreateSurfaceFrom(void* pixels, int width, int height, int depth, int pitch, uint32_t rmask, uint32_t gmask,
                           uint32_t bmask, uint32_t amask) {
  // Size 0 x 0 keeps CreateSurface from allocating pixels that the caller's pointer would then
  // replace and leak.
  Surface* surface = CreateSurface(0, 0, 0, depth, rmask, gmask, bmask, amask);
  if (!surface) return nullptr;
  // The caller keeps ownership: with this flag FreeVideoSurface leaves the pixels alone.
  surface->flags |= SURFFLAG_PREALLOC;
  surface->pixels = pixels;
  surface->pitch = pitch;
  surface->width = width;
  surface->height = height;
  surface->clip_rect = {0, 0, width, height};
  surface->second_width = surface->second_height = surface->second_pitch = 0;
  return surface;
}

// Releases at once, without looking at the reference count or protecting the screen; FreeSurface
// does both before it comes here. The construction paths call this directly on surfaces that never
// got a reference.
void FreeVideoSurface(Surface* surface) {
  if (!surface) return;
  FreePixelFormat(surface->format);
  FreeBlitMapping(surface->map);
  if ((surface->flags & SURFFLAG_HW) && surface->device && surface->device->free_hw_surface)
    surface->device->free_hw_surface(surface->device, surface);
  if (!(surface->flags & SURFFLAG_PREALLOC)) {
    std::free(surface->pixels);
    std::free(surface->second_pixels);
  }
  std::free(surface);
}

void FreeSurface(Surface* surface) {
  if (!surface || IsScreen(surface)) return;
  if (--surface->refcount > 0) return;
  // Decoding has to come first, while the surface still has its format, map and pixels.
  if (surface->flags & SURFFLAG_RLE_CODED) DecodeRleSurface(surface, 0);
  FreeVideoSurface(surface);
}

int SetSurfaceColorKey(Surface* surface, uint32_t flags, uint32_t key) {
  uint32_t mode = RequestedMode(flags, SURFFLAG_COLOR_KEY);
  const uint32_t bits = SURFFLAG_COLOR_KEY | SURFFLAG_RLE_ALLOWED;
  // With the feature off, mode is 0 and the stored key is 0 too, so switching off twice ends here
  // when the second call also passes key 0.
  if (mode == (surface->flags & bits) && key == surface->format->color_key) return 0;
  if (surface->flags & SURFFLAG_RLE_CODED) DecodeRleSurface(surface, 1);
  surface->flags = (surface->flags & ~bits) | mode;
  surface->format->color_key = mode ? key : 0;
  InvalidateBlitMapping(surface->map);
  return 0;
}

// Unlike the colour key, switching alpha off leaves SURFFLAG_RLE_ALLOWED set, and encoded pixels
// stay encoded while the new mode still allows RLE. Switching off also resets the value to 255.
int SetSurfaceAlpha(Surface* surface, uint32_t flags, uint8_t alpha) {
  uint32_t mode = RequestedMode(flags, SURFFLAG_ALPHA);
  uint32_t old_flags = surface->flags;
  uint8_t old_alpha = surface->format->alpha;
  if (mode == (surface->flags & (SURFFLAG_ALPHA | SURFFLAG_RLE_ALLOWED)) && (!mode || alpha == old_alpha)) return 0;
  if ((surface->flags & SURFFLAG_RLE_CODED) && !(mode & SURFFLAG_RLE_ALLOWED)) DecodeRleSurface(surface, 1);
  if (mode) {
    surface->flags = (surface->flags & ~(SURFFLAG_ALPHA | SURFFLAG_RLE_ALLOWED)) | mode;
    surface->format->alpha = alpha;
  } else {
    surface->flags &= ~SURFFLAG_ALPHA;
    surface->format->alpha = 255;
  }
  // The blitters read the alpha value at blit time; only a change of kind
  // needs a new routine.
  if (surface->flags != old_flags || (alpha == 255) != (old_alpha == 255)) InvalidateBlitMapping(surface->map);
  return 0;
}

int IntersectSurfaceRect(const SurfaceRect* a, const SurfaceRect* b, SurfaceRect* out) {
  return OverlapSurfaceRects(*a, *b, out);
}

int SetSurfaceClipRect(Surface* surface, const SurfaceRect* rect) {
  if (!surface) return 0;
  // Null means the whole surface and reports 1 even if the surface is empty; a given rectangle
  // reports 1 only if something of it is left.
  if (!rect) {
    surface->clip_rect = {0, 0, surface->width, surface->height};
    return 1;
  }
  const SurfaceRect cut = StoreClipRect(surface, *rect);
  return cut.w > 0 && cut.h > 0;
}

namespace {

// Clips one axis of a blit: source start and length against the source size,
// then the destination start against the clip span.
void ClipAxis(bool have_source, int64_t src_start, int64_t src_len, int64_t src_size, int64_t* dst, int64_t clip_start,
              int64_t clip_len, int64_t* sstart, int64_t* len) {
  // Example: start -3, length 10, source size 20, destination 5, clip from 10 for 4. The negative
  // start gives destination 8, length 7, start 0; the clip's near edge gives destination 10,
  // length 5, start 2; its far edge cuts the length to 4.
  int64_t s = 0, n = src_size;
  if (have_source) {
    s = src_start, n = src_len;
    if (s < 0) {
      *dst -= s;
      n += s;
      s = 0;
    }
    // A start beyond the source makes this negative; the caller treats any length of 0 or less as
    // nothing to draw.
    n = std::min(n, src_size - s);
  }
  int64_t d = clip_start - *dst;
  if (d > 0) {
    n -= d;
    *dst += d;
    s += d;
  }
  int64_t e = *dst + n - clip_start - clip_len;
  if (e > 0) n -= e;
  *sstart = s;
  *len = n;
}

}  // namespace

// Only the position in dstrect is read. On return it holds the area drawn, or zero width and
// height with the position unchanged if nothing is visible, which still counts as success.
int BlitSurfaceClipped(Surface* src, SurfaceRect* srcrect, Surface* dst, SurfaceRect* dstrect) {
  if (!src || !dst) return -1;
  SurfaceRect origin{0, 0, 0, 0};
  if (!dstrect) dstrect = &origin;
  int64_t dx = dstrect->x, dy = dstrect->y, sx, sy, w, h;
  const SurfaceRect& clip = dst->clip_rect;
  ClipAxis(srcrect, srcrect ? srcrect->x : 0, srcrect ? srcrect->w : 0, src->width, &dx, clip.x, clip.w, &sx, &w);
  ClipAxis(srcrect, srcrect ? srcrect->y : 0, srcrect ? srcrect->h : 0, src->height, &dy, clip.y, clip.h, &sy, &h);
  if (w <= 0 || h <= 0) {
    dstrect->w = dstrect->h = 0;
    return 0;
  }
  dstrect->x = static_cast<int32_t>(dx);
  dstrect->y = static_cast<int32_t>(dy);
  dstrect->w = static_cast<int32_t>(w);
  dstrect->h = static_cast<int32_t>(h);
  SurfaceRect from{static_cast<int32_t>(sx), static_cast<int32_t>(sy), dstrect->w, dstrect->h};
  return BlitSurfaceUnclipped(src, &from, dst, dstrect);
}

// Does no clipping, so both rectangles must already lie inside their surfaces. The mapping is kept
// from blit to blit and prepared again when the destination or its format version changes.
int BlitSurfaceUnclipped(Surface* src, SurfaceRect* srcrect, Surface* dst, SurfaceRect* dstrect) {
  BlitMapping* map = src->map;
  if ((map->destination != dst || map->format_version != dst->format_version) && PrepareBlitMapping(src, dst) < 0)
    return -1;
  return map->software_blit(src, srcrect, dst, dstrect);
}

uint32_t GetBoxBufferSize(const Surface* surface, uint32_t width, uint32_t height, uint32_t* pitch) {
  uint64_t row = uint64_t(width) * surface->format->bytes_per_pixel;
  if (surface->format->bits_per_pixel == 1)
    row = (row + 7) >> 3;
  else if (surface->format->bits_per_pixel == 4)
    row = (row + 1) >> 1;
  // Rows are rounded up to 4 bytes: five 4-bit pixels at one byte per pixel count as 5, pack into
  // 3 and take 4.
  const uint64_t row_pitch = (row + 3) & ~uint64_t{3};
  const uint64_t size = row_pitch * height;
  // A box whose size does not fit the 32-bit result gets 0, which callers
  // take as a refusal rather than a small block to write a big box into.
  constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
  // The row test also guards the product: two factors below 2^32 cannot overflow 64 bits, whereas
  // a longer row could wrap size to a small value that passes.
  const bool fits = row_pitch <= kMax && size <= kMax;
  if (pitch) *pitch = fits ? uint32_t(row_pitch) : 0;
  return fits ? uint32_t(size) : 0;
}

namespace {

// True if all entries are black, and also for a palette with no entries. No palette at all is
// acceptable.
bool UnusablePalette(const Palette* palette) {
  if (!palette) return false;
  for (int i = 0; i < palette->ncolors; ++i) {
    const ColorEntry& c = palette->colors[i];
    if (c.r || c.g || c.b) return false;
  }
  return true;
}

}  // namespace

Surface* ConvertSurface(Surface* source, const PixelFormat* format, uint32_t flags) {
  if (UnusablePalette(format->palette)) return nullptr;
  Surface* converted = CreateSurface(flags, source->width, source->height, format->bits_per_pixel, format->red_mask,
                                     format->green_mask, format->blue_mask, format->alpha_mask);
  if (!converted) return nullptr;
  if (format->palette && converted->format->palette) {
    Palette* to = converted->format->palette;
    // The smaller count bounds the copy for both tables. The colours must be in place before the
    // blit and the key lookup below use the new format.
    to->ncolors = std::min(to->ncolors, format->palette->ncolors);
    std::memcpy(to->colors, format->palette->colors, to->ncolors * sizeof(ColorEntry));
  }
  // Saved before the calls below clear these bits, so that the source can be given back its own
  // settings.
  const uint32_t key_bits = source->flags & (SURFFLAG_COLOR_KEY | SURFFLAG_RLE_ALLOWED);
  const uint32_t alpha_bits = source->flags & (SURFFLAG_ALPHA | SURFFLAG_RLE_ALLOWED);
  bool carry_key = (source->flags & SURFFLAG_COLOR_KEY) && ((flags & SURFFLAG_COLOR_KEY) || !format->alpha_mask);
  bool carry_alpha = source->flags & SURFFLAG_ALPHA;
  uint32_t key = source->format->color_key;
  uint8_t alpha = source->format->alpha;
  // With key and alpha off, the blit copies pixel values instead of skipping or blending them. The
  // source is therefore modified for a while and must not be in use elsewhere during the
  // conversion.
  if (carry_key) SetSurfaceColorKey(source, 0, 0);
  if (carry_alpha) SetSurfaceAlpha(source, 0, 0);

  SurfaceRect whole{0, 0, source->width, source->height};
  SurfaceRect to = whole;
  BlitSurfaceUnclipped(source, &whole, converted, &to);
  SetSurfaceClipRect(converted, &source->clip_rect);

  if (carry_key) {
    uint8_t r, g, b;
    // A key is a pixel value of one format, so it travels as RGB and is mapped again. The
    // converted surface's own format is used, which may be the screen's rather than the one passed
    // in.
    FormatPixelToRGB(source->format, key, &r, &g, &b);
    SetSurfaceColorKey(converted, key_bits | (flags & SURFFLAG_RLE_ALLOWED), MapRGBToPixel(converted->format, r, g, b));
    SetSurfaceColorKey(source, key_bits, key);
  }
  if (carry_alpha) {
    SetSurfaceAlpha(converted, alpha_bits | (flags & SURFFLAG_RLE_ALLOWED), alpha);
    SetSurfaceAlpha(source, alpha_bits, alpha);
  }
  return converted;
}
