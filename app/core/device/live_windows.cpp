/*
 * Turns layout numbers into window rectangles and finds the window under a point. The live
 * functions read the output's preview settings on each call, take the window count from the layout
 * mode and divide the picture into a square grid, in which layouts 6, 8 and 32 merge cells into
 * larger windows. live_window_at tests the same rectangles that live_window_rect returns, so the
 * two agree while the settings stay the same. Playback hit testing stands apart and works on the
 * screen size.
 */
#include "core/device/live_windows.h"

#include <algorithm>

#include "core/device/outputs.h"
#include "core/device/preview_order.h"
#include "core/device/settings_getters.h"

namespace {

constexpr uint8_t kNoChannel = 0xFF;

preview_config config_of(int output) {
  preview_config config{};
  get_preview_config(output, &config);
  return config;
}

int window_count_of(const preview_config& config) { return layout_window_count(config.layout_mode); }

Rect window_rect_of(int windows, int window) {
  Rect rect{0, 0, LIVE_VIDEO_WIDTH, LIVE_VIDEO_HEIGHT};
  const int side = order_grid_side(windows);
  const int cw = LIVE_VIDEO_WIDTH / side, ch = LIVE_VIDEO_HEIGHT / side;
  // The last column and row take the remainder of the division, so no strip stays uncovered: with
  // a side of 3, 1024 gives cells of 341 and a last one of 342.
  const int last_w = LIVE_VIDEO_WIDTH - (side - 1) * cw, last_h = LIVE_VIDEO_HEIGHT - (side - 1) * ch;
  // Windows count from 1 here but from 0 in the layout code; a single window keeps the full
  // picture.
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
  // contains leaves out the right and bottom edges, so the last point that can match is 1023, 767.
  x = std::clamp(x, 0, LIVE_VIDEO_WIDTH - 1);
  y = std::clamp(y, 0, LIVE_VIDEO_HEIGHT - 1);
  for (int window = 1; window <= windows; ++window) {
    if (!contains(window_rect_of(windows, window), x, y)) continue;
    return config.windows[0][window - 1] == kNoChannel ? TILE_NO_CAMERA : window;
  }
  return TILE_NO_CAMERA;
}

int layout_window_count(int mode) {
  static constexpr int kWindows[] = {1, 4, 6, 8, 9, 16, 25, 32, 36};
  return mode >= 1 && mode <= 9 ? kWindows[mode - 1] : 16;
}

int preview_tile_at_point(int layout, int x, int y) {
  const int w = screen_width(), h = screen_height();
  if (layout == 1) return 1;
  if (layout == 2) {
    if (y < h / 4 || y > 3 * h / 4) return -1;
    return x <= w / 2 ? 1 : 2;
  }
  int n = 0;
  if (layout >= 3 && layout <= 4) n = 2;
  if (layout >= 5 && layout <= 9) n = 3;
  if (layout >= 10 && layout <= 16) n = 4;
  if (n == 0) return -1;
  // Stays 0 for a point outside the screen.
  int found = 0;
  for (int i = 0; i < n; ++i) {
    // Both edges count, so a point on a shared row edge matches twice and the lower row wins,
    // while the break below lets the left column win.
    if (y < h * i / n || y > h * (i + 1) / n) continue;
    for (int j = 1; j <= n; ++j) {
      if (x >= w * (j - 1) / n && x <= w * j / n) {
        found = j + i * n;
        break;
      }
    }
  }
  return found;
}

void grid_cell_rect(Rect* rect, int cell, int cells, int cell_w, int cell_h, int last_w, int last_h) {
  if (!rect || cells == 0) return;
  const int column = cell % cells, row = cell / cells;
  rect->left = column * cell_w;
  rect->right = (cell + 1) % cells == 0 ? rect->left + last_w : (column + 1) * cell_w;
  rect->top = row * cell_h;
  rect->bottom = cells * (cells - 1) <= cell && cell <= cells * cells ? rect->top + last_h : (row + 1) * cell_h;
}

void window_rect_in_layout(int layout, int window, Rect* rect, int cells, int cell_w, int cell_h, int last_w,
                           int last_h) {
  if (layout == 1 || !rect) return;
  const int cw = cell_w, ch = cell_h;
  int cell = window;
  if (layout == 6) {
    if (window == 0) {
      *rect = Rect{0, 0, 2 * cw, 2 * ch};
      return;
    }
    // The large window covers cells 0, 1, 3 and 4 of a 3 by 3 grid, so window 1 takes cell 2 and
    // windows 2 to 5 take cells 5 to 8.
    cell = window == 1 ? 2 : window + 3;
  } else if (layout == 8) {
    if (window == 0) {
      *rect = Rect{0, 0, 3 * cw, 3 * ch};
      return;
    }
    cell = window == 1 ? 3 : window == 2 ? 7 : window + 8;
  } else if (layout == 32) {
    switch (window) {
      case 0: *rect = Rect{0, 0, 2 * cw, 2 * ch}; return;
      case 1: *rect = Rect{2 * cw, 0, 4 * cw, 2 * ch}; return;
      case 8: *rect = Rect{0, 2 * ch, 2 * cw, 4 * ch}; return;
      case 9: *rect = Rect{2 * cw, 2 * ch, 5 * cw, 5 * ch}; return;
      default: break;
    }
    // The offsets fit a 7 by 7 grid and step over the cells under the four large windows: window 4
    // takes cell 6, window 5 cell 11 and window 31 cell 48.
    cell = window <= 4    ? window + 2
           : window <= 7  ? window + 6
           : window <= 11 ? window + 9
           : window <= 15 ? window + 14
                          : window + 17;
  }
  grid_cell_rect(rect, cell, cells, cw, ch, last_w, last_h);
}
