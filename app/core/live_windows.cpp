/*
 * Works out where each live window lies in the picture and which window a point falls in. Every
 * query reads the output's preview config again and derives the window count from its layout mode,
 * so no geometry is kept between calls. Window numbers start at 1.
 */
#include "core/live_windows.h"

#include <algorithm>

#include "core/live_view.h"
#include "core/preview_order.h"
#include "core/previewset_page.h"
#include "core/settings_getters.h"

namespace {

constexpr uint8_t kNoChannel = 0xFF;

preview_config config_of(int output) {
  preview_config config{};
  get_preview_config(output, &config);
  return config;
}

int window_count_of(const preview_config& config) { return layout_window_count(config.layout_mode); }

// The last column and row take the division's remainder: 1000 pixels over 3 columns give 333, 333
// and 334. A single window keeps the full picture.
Rect window_rect_of(int windows, int window) {
  Rect rect{0, 0, LIVE_VIDEO_WIDTH, LIVE_VIDEO_HEIGHT};
  const int side = order_grid_side(windows);
  const int cw = LIVE_VIDEO_WIDTH / side, ch = LIVE_VIDEO_HEIGHT / side;
  const int last_w = LIVE_VIDEO_WIDTH - (side - 1) * cw, last_h = LIVE_VIDEO_HEIGHT - (side - 1) * ch;
  if (windows != 1) window_rect_in_layout(windows, window - 1, &rect, side, cw, ch, last_w, last_h);
  return rect;
}

bool contains(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

int live_window_count(int output) { return window_count_of(config_of(output)); }

bool live_window_rect(int output, int window, Rect* rect) {
  const int windows = live_window_count(output);
  if (!rect || window < 1 || window > windows) return false;
  *rect = window_rect_of(windows, window);
  return true;
}

int live_window_at(int output, int x, int y) {
  const preview_config config = config_of(output);
  const int windows = window_count_of(config);
  // A point outside the picture counts as the nearest edge pixel.
  x = std::clamp(x, 0, LIVE_VIDEO_WIDTH - 1);
  y = std::clamp(y, 0, LIVE_VIDEO_HEIGHT - 1);
  for (int window = 1; window <= windows; ++window) {
    if (!contains(window_rect_of(windows, window), x, y)) continue;
    // A window without a channel answers the same as no window at all.
    return config.windows[0][window - 1] == kNoChannel ? TILE_NO_CAMERA : window;
  }
  return TILE_NO_CAMERA;
}
