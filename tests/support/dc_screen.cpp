/*
 * Builds a surface in memory, makes it the global screen and starts the DC system on it, so that
 * drawing can be checked pixel by pixel. The device's update callback appends the rectangles shown
 * to one static list, as it captures nothing. Constructor and destructor set process-wide state,
 * so only one instance should live at a time.
 */
#include "support/dc_screen.h"

#include <cstring>

#include "base/app_services.h"
#include "gfx/gdi/dc_hooks.h"
#include "window/window_dc_ops.h"

std::vector<SurfaceRect>& MemoryScreen::Flushed() {
  static std::vector<SurfaceRect> rects;
  return rects;
}

FormatMasks MasksForDepth(int depth) {
  switch (depth) {
    case 15: return {16, 0x7C00, 0x03E0, 0x001F};
    case 16: return {16, 0xF800, 0x07E0, 0x001F};
    case 24: return {24, 0xFF0000, 0x00FF00, 0x0000FF};
    case 32: return {32, 0xFF0000, 0x00FF00, 0x0000FF};
    default: return {depth, 0, 0, 0};
  }
}

uint32_t ReadStoredPixel(const uint8_t* at, int bytes) {
  uint32_t v = 0;
  // The lowest address holds the lowest bits: bytes 0x34, 0x12 give 0x1234.
  for (int i = 0; i < bytes; ++i) v |= uint32_t(at[i]) << (8 * i);
  return v;
}

MemoryScreen::MemoryScreen(int depth, int width, int height) {
  FormatMasks m = MasksForDepth(depth);
  surface_ = CreateSurface(0, width, height, m.depth, m.r, m.g, m.b, 0);
  device_.name = "memory";
  device_.update_rects = [](DisplayDevice*, int count, const SurfaceRect* rects) {
    Flushed().insert(Flushed().end(), rects, rects + count);
  };
  device_.screen = surface_;
  device_.pixel_format = surface_->format;
  surface_->device = &device_;
  ScreenSurface = surface_;
  // Pixel values depend on the surface format, so they are mapped anew for each screen.
  for (int i = 0; i < SYSCOLOR_COUNT; ++i)
    SysPixelIndex[i] = MapRGBToPixel(surface_->format, SysPixelColor[i].r, SysPixelColor[i].g, SysPixelColor[i].b);
  Flushed().clear();
  InstallWindowDCOps();
  InitDCSystem();
}

MemoryScreen::~MemoryScreen() {
  // The DC system stops while its surface still exists; the surface is freed only after
  // ScreenSurface has let go of it.
  TerminateDCSystem();
  SetDCWindowOps(nullptr);
  ScreenSurface = nullptr;
  FreeVideoSurface(surface_);
  Flushed().clear();
}

uint32_t MemoryScreen::Pixel(int x, int y) const {
  int bytes = surface_->format->bytes_per_pixel;
  return ReadStoredPixel(static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch + x * bytes, bytes);
}

void MemoryScreen::Fill(uint32_t pixel) {
  SetSurfaceClipRect(surface_, nullptr);
  FillSurfaceRect(surface_, nullptr, pixel, MainOutput());
}
