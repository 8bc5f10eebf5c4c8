// Design coordinates (1024 x 768) to the screen, and the alignment of video
// rectangles.
#include <initializer_list>

#include "base/app_services.h"
#include "lumgui/gal.h"
#include "lumgui/window.h"

namespace {

// Without a screen surface both extents are 0, which makes the factor 0 and turns every scaled
// value into 0.
int screen_width() { return ScreenSurface ? ScreenSurface->width : 0; }
int screen_height() { return ScreenSurface ? ScreenSurface->height : 0; }

// The factor is kept in single precision and applied in extended precision,
// so 100 becomes 188 across 1920 pixels and 141 down 1080 lines.
void scale(int* value, float factor) {
  if (value) *value = static_cast<int>(static_cast<long double>(*value) * factor + 0.5L);
}

int scale_pair(int* a, int* b, int extent, double design) {
  // One null pointer is simply skipped by scale; only two give -1.
  if (!a && !b) return -1;
  float factor = extent > 0 ? static_cast<float>(extent / design) : 0.0f;
  scale(a, factor);
  scale(b, factor);
  return 0;
}

// With n = 8, 25 becomes 32 and 32 stays.
int round_up_to(int value, int n) { return value % n ? value + (n - value % n) : value; }

}  // namespace

int ScaleHorzToScreen(int* x, int* w) { return scale_pair(x, w, screen_width(), 1024.0); }

int ScaleVertToScreen(int* y, int* h) { return scale_pair(y, h, screen_height(), 768.0); }

int ScaleRectByExStyle(DWORD ex_style, int* x, int* y, int* w, int* h) {
  // A value whose flag is missing is passed as null and so keeps its design units.
  ScaleHorzToScreen(ex_style & EXSTYLE_SCALE_X ? x : nullptr, ex_style & EXSTYLE_SCALE_W ? w : nullptr);
  ScaleVertToScreen(ex_style & EXSTYLE_SCALE_Y ? y : nullptr, ex_style & EXSTYLE_SCALE_H ? h : nullptr);
  return 0;
}

int SetPixelAlign(int, int* x, int* y, int* w, int* h, int n) {
  if (!x || !y || !w || !h || n <= 0) return 0;
  int width = screen_width();
  int height = screen_height();
  if (*App().video_size_flag) App().get_video_image_size_copy(&width, &height);
  if (*x < 0) *x = 0;
  if (*y < 0) *y = 0;
  // The mask needs n to be a power of two. With n = 8, x = 13 moves left to 8, and a width of 20
  // grows by those 5 to 25, then up to 32, so the old right edge stays covered.
  int aligned_x = *x & ~(n - 1);
  *w = round_up_to(*w + (*x - aligned_x), n);
  *x = aligned_x;
  int aligned_y = *y & ~1;
  *h = round_up_to(*h + (*y - aligned_y), 2);
  *y = aligned_y;
  for (int* v : {x, y, w, h})
    if (*v < 0) *v = 0;
  // Clipping comes after alignment, so a width cut at the edge need not be a multiple of n.
  if (*x > width) *x = width;
  if (*y > height) *y = height;
  if (*x + *w > width) *w = width - *x;
  if (*y + *h > height) *h = height - *y;
  if (*w < 0) *w = 0;
  if (*h < 0) *h = 0;
  return *w && *h ? 1 : 0;
}
