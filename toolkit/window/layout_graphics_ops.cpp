// The graphics services the page layout reaches through its table.
#include "window/layout_graphics_ops.h"

#include "config/layout_graphics.h"
#include "lumgui/gal.h"

namespace {

// Before the screen exists the layout's own design size stands in.
constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 768;

uint32_t screen_pixel(uint8_t r, uint8_t g, uint8_t b) {
  return ScreenSurface ? MapRGBToPixel(ScreenSurface->format, r, g, b) : 0;
}

void screen_size(int* width, int* height) {
  *width = ScreenSurface ? ScreenSurface->width : kDesignWidth;
  *height = ScreenSurface ? ScreenSurface->height : kDesignHeight;
}

}  // namespace

void InstallLayoutGraphicsOps() {
  const LayoutGraphicsOps ops = {nullptr, nullptr, screen_pixel, screen_size};
  SetLayoutGraphicsOps(&ops);
}
