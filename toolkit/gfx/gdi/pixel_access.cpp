// Single pixels through device contexts and colour conversion in a DC's format.
#include <cstring>

#include "gfx/gdi/dc_internal.h"

namespace {

// Null for a handle that names no DC, or a DC without a surface yet.
const PixelFormat* FormatOf(HDC handle) {
  // The setters and converters below return early on null, so they need no check of their own for
  // a missing surface.
  const DeviceContext* dc = DCFromHandle(handle);
  return dc && dc->surface ? dc->surface->format : nullptr;
}

// Copies bytes instead of casting the pointer, since a pixel's address need not be aligned for its
// size. Three bytes 11 22 33 (hex) give 0x332211; a size outside 1 to 4 gives 0.
uint32_t ReadAt(const uint8_t* at, int bytes) {
  switch (bytes) {
    case 1: return at[0];
    case 2: {
      uint16_t v;
      std::memcpy(&v, at, 2);
      return v;
    }
    case 3: return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16;
    case 4: {
      uint32_t v;
      std::memcpy(&v, at, 4);
      return v;
    }
    default: return 0;
  }
}

// The cursor's own image is never read: under it the saved pixel answers.
bool SavedUnderCursor(const DeviceContext* dc, int x, int y, uint32_t* pixel) {
  // The cursor is drawn on the main screen surface only, so other surfaces are read directly.
  if (dc->dc_kind == DC_KIND_MEMORY || dc->surface != ScreenSurface) return false;
  // Held during the lookup so that the cursor cannot move away in the middle of it. A false result
  // sends GetPixel to the buffer.
  std::lock_guard<std::mutex> guard(CursorLock);
  return DCCursor().saved_pixel(x, y, pixel);
}

}  // namespace

// Expects a locked DC, surface coordinates, and current_pixel, pixel_step and clip_cursor already
// set by the caller.
void SetPixelIfVisible(DeviceContext* dc, int x, int y) {
  if (x != ClampFar(x) || y != ClampFar(y)) return;  // off every surface
  dc->operation_rect = {x - 1, y - 1, x + 1, y + 1};
  if (BeginScreenDraw(dc) != 0) return;
  // The point lies inside the rectangle set above, so the first test matters when BeginScreenDraw
  // has narrowed it; the second applies the clipping region.
  if (InRect(dc->operation_rect, x, y) && PtInRegion(&dc->effective_clip, x, y)) {
    // Sets current_address, which set_pixel then writes to.
    dc->move_to(dc, x, y);
    dc->set_pixel(dc);
  }
  EndScreenDraw(dc);
}

void SetPixel(HDC handle, int x, int y, uint32_t pixel) {
  DeviceContext* dc = LockWindowDC(DCFromHandle(handle));
  if (!dc) return;
  LogicalToScreen(dc, &x, &y);
  dc->current_pixel = pixel;
  dc->pixel_step = 1;
  dc->clip_cursor = nullptr;
  SetPixelIfVisible(dc, x, y);
  UnlockWindowDC(dc);
}

// Returns the mapped pixel value even when the point was clipped away. A result of 0 can mean a
// missing format or a colour that maps to 0.
uint32_t SetPixelRGB(HDC dc, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  const PixelFormat* format = FormatOf(dc);
  if (!format) return 0;
  uint32_t pixel = MapRGBToPixel(format, r, g, b);
  SetPixel(dc, x, y, pixel);
  return pixel;
}

uint32_t SetPixelRGBA(HDC dc, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const PixelFormat* format = FormatOf(dc);
  if (!format) return 0;
  uint32_t pixel = MapRGBAToPixel(format, r, g, b, a);
  SetPixel(dc, x, y, pixel);
  return pixel;
}

// Reads without opening a drawing bracket. Points outside the DC and buffers that cannot be had
// read as 0.
uint32_t GetPixel(HDC handle, int x, int y) {
  DeviceContext* dc = DCFromHandle(handle);
  if (!dc) return 0;
  // A hidden window is still read: only the region is brought up to date.
  bool window = dc->dc_kind == DC_KIND_WINDOW && dc->clip_info;
  // The clip lock is held from the refresh until the pixel has been read, so the window's clipping
  // cannot change in between. The unlock below tests the same flag and must keep doing so.
  if (window) {
    DCWindows().lock_clip(dc->clip_info);
    RegenerateDCClipRegion(dc, false);
  }
  LogicalToScreen(dc, &x, &y);
  uint32_t pixel = 0;
  if (InRect(dc->device_rect, x, y)) {
    if (!SavedUnderCursor(dc, x, y, &pixel)) {
      // Selects the buffer right before the read, as the address is computed from its base and
      // pitch.
      SelectDCBuffer(dc);
      int bytes = dc->surface->format->bytes_per_pixel;
      // The offset is computed in ptrdiff_t so that large surfaces do not overflow int: x = 3, y =
      // 2 with a pitch of 1280 and 4 bytes per pixel is 2560 + 12 = 2572.
      if (dc->buffer) pixel = ReadAt(dc->buffer + ptrdiff_t(y) * dc->buffer_pitch + ptrdiff_t(x) * bytes, bytes);
    }
  }
  if (window) DCWindows().unlock_clip(dc->clip_info);
  return pixel;
}

// Without a format the three outputs stay untouched; outside the DC they get the colour of pixel
// value 0.
uint32_t GetPixelRGB(HDC dc, int x, int y, uint8_t* r, uint8_t* g, uint8_t* b) {
  const PixelFormat* format = FormatOf(dc);
  if (!format) return 0;
  uint32_t pixel = GetPixel(dc, x, y);
  FormatPixelToRGB(format, pixel, r, g, b);
  return pixel;
}

uint32_t GetPixelRGBA(HDC dc, int x, int y, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) {
  const PixelFormat* format = FormatOf(dc);
  if (!format) return 0;
  uint32_t pixel = GetPixel(dc, x, y);
  FormatPixelToRGBA(format, pixel, r, g, b, a);
  return pixel;
}

// Converts only and draws nothing, so neither a lock nor the clipping is involved.
uint32_t RGB2Pixel(HDC dc, uint8_t r, uint8_t g, uint8_t b) {
  const PixelFormat* format = FormatOf(dc);
  return format ? MapRGBToPixel(format, r, g, b) : 0;
}
uint32_t RGBA2Pixel(HDC dc, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const PixelFormat* format = FormatOf(dc);
  return format ? MapRGBAToPixel(format, r, g, b, a) : 0;
}
// Leaves the outputs as they were when the DC has no format, so callers should set them
// beforehand.
void Pixel2RGB(HDC dc, uint32_t pixel, uint8_t* r, uint8_t* g, uint8_t* b) {
  if (const PixelFormat* format = FormatOf(dc)) FormatPixelToRGB(format, pixel, r, g, b);
}
void Pixel2RGBA(HDC dc, uint32_t pixel, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) {
  if (const PixelFormat* format = FormatOf(dc)) FormatPixelToRGBA(format, pixel, r, g, b, a);
}
