// The graphics services the page layout reaches through its table.
#include "window/layout_graphics_ops.h"

#include "config/layout_graphics.h"
#include "lumgui/gal.h"
#include "lumgui/image.h"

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

// A picture that does not load leaves an empty record, not a part-filled one.
int load_picture(Bitmap* bitmap, const char* path) {
  const int result = LoadBitmapFromFile(0, bitmap, path);
  if (result != PICERR_OK) {
    UnloadBitmap(bitmap);
    *bitmap = Bitmap{};
  }
  return result;
}

void unload_picture(Bitmap* bitmap) { UnloadBitmap(bitmap); }

}  // namespace

void InstallLayoutGraphicsOps() {
  const LayoutGraphicsOps ops = {load_picture, unload_picture, screen_pixel, screen_size};
  SetLayoutGraphicsOps(&ops);
}
