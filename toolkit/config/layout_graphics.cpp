// The layout's table of graphics services and its defaults.
#include "config/layout_graphics.h"

namespace {

// Holds the table of graphics functions that the layout calls and forwards the layout's calls to
// it. The table starts with the defaults, and SetLayoutGraphicsOps replaces each null member by
// its default, so the forwarding functions can call every entry without a null test.
constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 768;

constexpr LayoutGraphicsOps kDefaults = {
    [](Bitmap*, const char*) { return -1; },
    [](Bitmap*) {},
    [](uint8_t, uint8_t, uint8_t) { return uint32_t(0); },
    [](int* width, int* height) {
      *width = kDesignWidth;
      *height = kDesignHeight;
    },
};

LayoutGraphicsOps g_graphics_ops = kDefaults;

template <class T>
T either(T given, T fallback) {
  return given ? given : fallback;
}

}  // namespace

LayoutGraphicsOps SetLayoutGraphicsOps(const LayoutGraphicsOps* ops) {
  LayoutGraphicsOps old = g_graphics_ops;
  const LayoutGraphicsOps& wanted = ops ? *ops : kDefaults;
  g_graphics_ops.load_picture = either(wanted.load_picture, kDefaults.load_picture);
  g_graphics_ops.unload_picture = either(wanted.unload_picture, kDefaults.unload_picture);
  g_graphics_ops.screen_pixel = either(wanted.screen_pixel, kDefaults.screen_pixel);
  g_graphics_ops.screen_size = either(wanted.screen_size, kDefaults.screen_size);
  return old;
}

namespace layout {

void load_picture(Bitmap* bitmap, const char* path) {
  *bitmap = Bitmap{};
  // Cleared a second time so that nothing a failed load wrote stays behind in the bitmap.
  if (g_graphics_ops.load_picture(bitmap, path) != 0) *bitmap = Bitmap{};
}

void unload_picture(Bitmap* bitmap) {
  // A bitmap with none of these set is not handed on, so unloading an empty or already unloaded
  // one calls nothing.
  if (bitmap->pixels || bitmap->y_plane || bitmap->alpha_format) g_graphics_ops.unload_picture(bitmap);
  *bitmap = Bitmap{};
}

uint32_t screen_pixel(uint8_t r, uint8_t g, uint8_t b) { return g_graphics_ops.screen_pixel(r, g, b); }

void screen_size(int* width, int* height) { g_graphics_ops.screen_size(width, height); }

}  // namespace layout
