// Memory DCs over surfaces of their own or over a bitmap's or a loaded
// picture's pixels, and the screen DCs of second video devices.
#include <cstdlib>
#include <cstring>

#include "gfx/gdi/dc_internal.h"

namespace {

// Builds device contexts that draw into memory, and those of additional screens. A creator first
// gets a surface, newly allocated or wrapped around existing pixels, then a zeroed record that
// takes the surface over; the record is given its clipping and buffer and is registered last. From
// the moment a surface exists, each failing step frees it. Deletion runs the other way: the record
// is retired from the handle lookup first, then its surface or device, its regions and its memory
// go.
constexpr uint32_t kColorKeyFlags = 0x5000;
constexpr uint32_t kAlphaFlags = 0x14000;

bool IsMemoryRecord(const DeviceContext* dc) { return dc->dc_kind == DC_KIND_MEMORY; }

// Null for window and screen records, so that ConvertMemDC cannot exchange a surface that other
// records draw on.
DeviceContext* MemoryDC(HDC handle) {
  DeviceContext* dc = DCFromHandle(handle);
  return dc && IsMemoryRecord(dc) ? dc : nullptr;
}

// The screen DC stays; only second screens are terminated.
bool IsSecondScreenRecord(const DeviceContext* dc) {
  // TerminateSlaveScreen casts the accepted record to SlaveScreen, so this test may let through
  // only records that InitSlaveScreen made.
  return dc != &ScreenDC && dc->handle_kind == HANDLE_KIND_DC && dc->dc_kind == DC_KIND_SCREEN;
}

DeviceContext* NewRecord() {
  // Zero-filled, so the fields that no later step sets start as null or 0.
  auto* dc = static_cast<DeviceContext*>(std::calloc(1, sizeof(DeviceContext)));
  if (!dc) return nullptr;
  // Both regions take their rectangles from ClipRectHeap and must be set up before anything fills
  // or empties them.
  InitClipRgn(&dc->local_clip, &ClipRectHeap);
  InitClipRgn(&dc->effective_clip, &ClipRectHeap);
  return dc;
}

// The device rectangle and clipping of a memory DC: its whole surface.
HDC FinishMemoryDC(DeviceContext* dc, int width, int height) {
  dc->device_rect = {0, 0, width, height};
  // An empty surface keeps an empty region, so nothing is visible on it. If the region cannot be
  // set, the record is not registered yet and can simply be freed with its surface.
  if (width > 0 && height > 0 && !SetClipRgn(&dc->effective_clip, &dc->device_rect)) {
    FreeSurface(dc->surface);
    std::free(dc);
    return 0;
  }
  dc->clip_info = nullptr;
  dc->clip_age = 0;
  // Comes before move_to, which computes the address from the buffer and pitch.
  SelectDCBuffer(dc);
  dc->move_to(dc, 0, 0);
  // Last, so that a lookup by handle finds only a finished record.
  RegisterDC(dc);
  return HandleOf(dc);
}

// The drawing primitives and pixel reads take whole bytes per pixel: packed
// 1- and 4-bit rows would be overrun.
bool WholeBytePixels(const Surface* surface) { return surface->format->bits_per_pixel >= 8; }

// Takes over the surface: on failure it is freed here, and callers must not touch it again.
HDC MemoryDCOnSurface(Surface* surface, int width, int height) {
  DeviceContext* dc = WholeBytePixels(surface) ? NewRecord() : nullptr;
  if (!dc) {
    FreeSurface(surface);
    return 0;
  }
  dc->handle_kind = HANDLE_KIND_DC;
  dc->dc_kind = DC_KIND_MEMORY;
  dc->in_use = 1;
  dc->surface = surface;
  SetupWindowDC(dc, 0, false);
  return FinishMemoryDC(dc, width, height);
}

void CopyPaletteFrom(Surface* surface, const DeviceContext* dc) {
  const Palette* p = dc->surface->format->palette;
  // Only indexed surfaces use colours by number; without a source palette the surface keeps the
  // colours it was created with.
  if (surface->format->bits_per_pixel <= 8 && p) SetSurfaceColors(surface, GAL_LOGPAL, p->colors, 0, p->ncolors);
}

// The bits each channel takes in a pixel value. All four are zero for indexed pixels.
struct Masks {
  uint32_t r, g, b, a;
};

bool BitmapMasks(const Bitmap* bitmap, const PixelFormat* dc_format, Masks* m) {
  // Without per-pixel alpha the bitmap is taken to be in the DC's own format already.
  if (!(bitmap->type & BMF_PIXEL_ALPHA)) {
    *m = {dc_format->red_mask, dc_format->green_mask, dc_format->blue_mask, dc_format->alpha_mask};
    return true;
  }
  switch (bitmap->bits_per_pixel) {
    case 4:
    case 8: *m = {0, 0, 0, 0}; return true;
    case 16: *m = {0xF000, 0x0F00, 0x00F0, 0x000F}; return true;
    // Four channels of 6 bits each fill the 24 bits, alpha lowest.
    case 24: *m = {0xFC0000, 0x03F000, 0x000FC0, 0x00003F}; return true;
    case 32: *m = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}; return true;
    default: return false;
  }
}

// Channel masks of a loaded picture, read as little-endian pixel words: the
// colour order names the bytes in memory (blue, green, red for BMP; red,
// green, blue for the others), alpha is the fourth byte. 4-bit pictures are
// refused: the DC primitives write a whole byte per pixel, which would run
// over the packed rows and past the picture's pixels.
bool PictureMasks(const MyBitmap* picture, Masks* m) {
  const bool bgr = (picture->flags & PICFLAG_ORDER_MASK) == PICORDER_BGR;
  const bool alpha = picture->flags & PICFLAG_ALPHA_CHANNEL;
  switch (picture->depth) {
    case 8: *m = {0, 0, 0, 0}; return true;
    case 24:
      // With alpha, a 24-bit picture packs 6 bits per channel, and only red and blue trade places
      // between the two orders.
      if (alpha)
        *m = bgr ? Masks{0xFC0000, 0x03F000, 0x000FC0, 0x3F} : Masks{0x000FC0, 0x03F000, 0xFC0000, 0x3F};
      else
        *m = bgr ? Masks{0xFF0000, 0x00FF00, 0x0000FF, 0} : Masks{0x0000FF, 0x00FF00, 0xFF0000, 0};
      return true;
    // Bytes 10 20 30 40 (hex) read as 0x40302010: in BGR order red is 0x30, in RGB order it is
    // 0x10, and alpha is 0x40 in both.
    case 32:
      *m = bgr ? Masks{0x00FF0000, 0x0000FF00, 0x000000FF, 0} : Masks{0x000000FF, 0x0000FF00, 0x00FF0000, 0};
      if (alpha) m->a = 0xFF000000;
      return true;
    default: return false;
  }
}

}  // namespace

HDC CreateMemDC(int width, int height, int depth, uint32_t flags, uint32_t rmask, uint32_t gmask, uint32_t bmask,
                uint32_t amask) {
  Surface* surface;
  {
    // Held for the surface creation only; the record is built and registered after it is released.
    std::lock_guard<std::mutex> guard(ScreenLockMain);
    surface = CreateSurface(flags, width, height, depth, rmask, gmask, bmask, amask);
  }
  if (!surface) return 0;
  return MemoryDCOnSurface(surface, width, height);
}

HDC CreateCompatibleDCEx(HDC handle, int width, int height) {
  DeviceContext* src = DCFromHandle(handle);
  if (!src || !src->surface || !WholeBytePixels(src->surface)) return 0;
  // A size below 1 means the source's own, each dimension by itself: width 0 with height 20 keeps
  // the source's width.
  if (width < 1) width = src->device_rect.right - src->device_rect.left;
  if (height < 1) height = src->device_rect.bottom - src->device_rect.top;
  const PixelFormat* f = src->surface->format;
  Surface* surface;
  {
    std::lock_guard<std::mutex> guard(ScreenLockMain);
    surface = CreateSurface(SURFFLAG_HW, width, height, f->bits_per_pixel, f->red_mask, f->green_mask, f->blue_mask,
                            f->alpha_mask);
  }
  if (!surface) return 0;
  CopyPaletteFrom(surface, src);
  DeviceContext* dc = NewRecord();
  if (!dc) {
    FreeSurface(surface);
    return 0;
  }
  // A copy of the source's attributes, font, mapping, raster operation,
  // primitives and alpha tables; the regions and surface are the DC's own.
  ClipRgn local = dc->local_clip, effective = dc->effective_clip;
  *dc = *src;
  // The struct copy has overwritten the fresh regions with the source's. Left so, two records
  // would share one set of rectangles, and deleting one DC would empty the clipping of the other.
  dc->local_clip = local;
  dc->effective_clip = effective;
  dc->surface = surface;
  dc->in_use = 1;
  dc->dc_kind = DC_KIND_MEMORY;
  dc->handle_kind = HANDLE_KIND_DC;
  // Must not stay shared: DeleteMemDC releases the alpha format of the record it is given.
  dc->alpha_format = nullptr;
  // The copied cursor refers to the source's region, not to this record's.
  dc->clip_cursor = nullptr;
  // Chooses by the new surface's pixel size, so the surface must be in place before this.
  BindPrimitives(dc);
  return FinishMemoryDC(dc, width, height);
}

// The DC draws straight into the bitmap's pixels, so the bitmap must outlive it. The handle
// supplies the pixel format and, for indexed bitmaps, the palette.
HDC CreateMemDCFromBitmap(HDC handle, const Bitmap* bitmap) {
  DeviceContext* src = DCFromHandle(handle);
  if (!src || !bitmap || !bitmap->pixels || !src->surface) return 0;
  Masks m;
  if (!BitmapMasks(bitmap, src->surface->format, &m)) return 0;
  Surface* surface = CreateSurfaceFrom(bitmap->pixels, int(bitmap->width), int(bitmap->height), bitmap->bits_per_pixel,
                                       int(bitmap->pitch), m.r, m.g, m.b, m.a);
  if (!surface) return 0;
  CopyPaletteFrom(surface, src);
  if (bitmap->type & BMF_CONST_ALPHA) SetSurfaceAlpha(surface, kAlphaFlags, bitmap->alpha);
  if (bitmap->type & BMF_COLOR_KEY) SetSurfaceColorKey(surface, kColorKeyFlags, bitmap->color_key);
  return MemoryDCOnSurface(surface, int(bitmap->width), int(bitmap->height));
}

// Uses the picture's pixels in place as well, so they must stay valid until the DC is deleted.
HDC CreateMemDCFromMyBitmap(const MyBitmap* picture, ColorEntry* palette) {
  if (!picture || !picture->pixels || (picture->flags & PICFLAG_FLOW_UP)) return 0;
  Masks m;
  if (!PictureMasks(picture, &m)) return 0;
  Surface* surface = CreateSurfaceFrom(picture->pixels, picture->width, picture->height, picture->depth, picture->pitch,
                                       m.r, m.g, m.b, m.a);
  if (!surface) return 0;
  // Reads 256 entries whatever the picture uses, so the caller's array must be that long.
  if (picture->depth <= 8 && palette) SetSurfaceColors(surface, GAL_LOGPAL, palette, 0, 256);
  if (picture->flags & PICFLAG_CONST_ALPHA) SetSurfaceAlpha(surface, kAlphaFlags, picture->alpha);
  if (picture->flags & PICFLAG_TRANSPARENT) SetSurfaceColorKey(surface, kColorKeyFlags, picture->transparent);
  return MemoryDCOnSurface(surface, picture->width, picture->height);
}

BOOL ConvertMemDC(HDC mem_dc, HDC ref_dc, uint32_t flags) {
  DeviceContext* dc = MemoryDC(mem_dc);
  DeviceContext* ref = DCFromHandle(ref_dc);
  if (!dc || !ref || !ref->surface) return FALSE;
  // The converted surface is complete before the old one is freed, so a failure leaves the DC as
  // it was.
  Surface* converted = ConvertSurface(dc->surface, ref->surface->format, flags | SURFFLAG_RLE_CODED);
  if (!converted) return FALSE;
  FreeSurface(dc->surface);
  dc->surface = converted;
  // The new format may have another pixel size, and the buffer still points into the freed
  // surface: both have to be renewed before the next drawing call.
  BindPrimitives(dc);
  SelectDCBuffer(dc);
  return TRUE;
}

// The setting belongs to the surface, whose call reports success as 0.
BOOL SetMemDCAlpha(HDC mem_dc, uint32_t flags, uint8_t alpha) {
  const DeviceContext* dc = DCFromHandle(mem_dc);
  return dc && SetSurfaceAlpha(dc->surface, flags, alpha) == 0;
}

BOOL SetMemDCColorKey(HDC mem_dc, uint32_t flags, uint32_t color_key) {
  const DeviceContext* dc = DCFromHandle(mem_dc);
  return dc && SetSurfaceColorKey(dc->surface, flags, color_key) == 0;
}

void DeleteMemDC(HDC mem_dc) {
  // The predicate makes a window's or screen's handle come back as null, so that this call cannot
  // free such a record.
  DeviceContext* dc = RetireDC(mem_dc, IsMemoryRecord);
  if (!dc) return;
  FreeSurface(dc->surface);  // a bitmap's pixels are the bitmap's: the header is prealloc'd
  FreeDCAlphaFormat(dc);
  // The regions give back their rectangles before the record that holds them disappears.
  EmptyClipRgn(&dc->local_clip);
  EmptyClipRgn(&dc->effective_clip);
  std::free(dc);
}

namespace {

// The DC has to stay the first member: the handle is made from its address, and
// TerminateSlaveScreen casts that address back to reach the device.
struct SlaveScreen {
  DeviceContext dc;
  DisplayDevice* device;
};

}  // namespace

// The record is allocated before the video mode is set, so running out of memory leaves no device
// to shut down.
HDC InitSlaveScreen(const char* engine, const char* mode) {
  auto* slave = static_cast<SlaveScreen*>(std::calloc(1, sizeof(SlaveScreen)));
  if (!slave) return 0;
  Surface* screen = InitSlaveScreenMode(engine, mode);
  if (!screen) {
    std::free(slave);
    return 0;
  }
  // Kept beside the DC because TerminateSlaveScreen must destroy the device and has only the
  // handle to find it by.
  slave->device = screen->device;
  SetupScreenDC(&slave->dc, screen);
  RegisterDC(&slave->dc);
  return HandleOf(&slave->dc);
}

void TerminateSlaveScreen(HDC handle) {
  DeviceContext* dc = RetireDC(handle, IsSecondScreenRecord);
  if (!dc) return;
  auto* slave = reinterpret_cast<SlaveScreen*>(dc);
  FreeDCAlphaFormat(dc);
  EmptyClipRgn(&dc->effective_clip);
  // The device is read from the record, so the record is freed after it.
  DestroyVideoDevice(slave->device);
  std::free(slave);
}
