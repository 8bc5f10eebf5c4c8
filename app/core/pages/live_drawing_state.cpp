/*
 * Keeps the state behind drawing on the live picture: the region grid, the digital-zoom rectangle
 * and the pending areas. The grid is stored as bytes and edited a row at a time as a 32-bit word.
 * reset_preview_area_state has to run before preview_grid_select_all, because it sets the row
 * count that the loop there uses.
 */
#include "core/pages/live_drawing_state.h"

#include <cstring>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/smart_condition.h"
#include "core/pages/live_view_state.h"

PreviewAreaState preview_area{};
Rect zoom_rect{};
int32_t zoom_dragging = 0;
int32_t playback_zoom_window[4] = {};

uint32_t grid_row_bits(int row) {
  uint32_t bits;
  // Copying avoids an unaligned read from the byte grid. The row is not checked, so callers must
  // keep it inside the grid.
  std::memcpy(&bits, preview_area.grid + REGION_GRID_ROW_BYTES * row, sizeof bits);
  return bits;
}
void set_grid_row_bits(int row, uint32_t bits) {
  std::memcpy(preview_area.grid + REGION_GRID_ROW_BYTES * row, &bits, sizeof bits);
}

int grid_rows_for_standard() { return is_video_standard(1) ? REGION_GRID_ROWS_NTSC : REGION_GRID_ROWS_PAL; }

void start_zoom_rect() {
  // On a 1920 by 1080 screen this is 1440, 810 to 1680, 945: the upper left quarter of the
  // screen's bottom right sixteenth.
  zoom_rect = Rect{3 * screen_width() / 4, 3 * screen_height() / 4, 7 * screen_width() / 8, 7 * screen_height() / 8};
  zoom_dragging = 0;
}

Rect zoom_overview(int output) {
  Rect r{};
  get_zoom_overview_rect(&r, output);
  return r;
}

void repaint_overview(HWND live_view, int output) {
  const Rect r = zoom_overview(output);
  PrevInvalidateRect(live_view, &r, 1);
}

void start_digital_zoom_on_tile(int window_number, int output, HWND live_view) {
  // Other output numbers have no slot here, but the zoom still starts for them.
  if (output >= 0 && output <= 3) playback_zoom_window[output] = window_number;
  set_zoom_overview_rect(output, 3 * screen_width() / 4 - 8, 3 * screen_height() / 4 - 2, screen_width(),
                         screen_height());
  // The zoom stays on, so that the right click and Escape still end it.
  set_digital_zoom(DIGITAL_ZOOM_ON_WINDOW, output);
  start_zoom_rect();
  repaint_overview(live_view, output);
}

void reset_preview_area_state() {
  preview_area = PreviewAreaState{};
  preview_area.rows = grid_rows_for_standard();
}

void preview_grid_select_all() {
  PreviewAreaState& a = preview_area;
  for (int row = 0; row < a.rows; ++row) set_grid_row_bits(row, REGION_GRID_FULL_ROW);
  a.pending[0].used = 0;
  a.pending[0].reserved = 0;
  a.dragging = 0;
  // The full grid goes straight into smart_condition; preview_grid_clear_all leaves that copy
  // unchanged.
  std::memcpy(smart_condition.body.grid, a.grid, REGION_GRID_BYTES);
}

void preview_grid_clear_all() {
  PreviewAreaState& a = preview_area;
  std::memset(a.grid, 0, sizeof a.grid);
  a.pending[0].used = 0;
  a.pending[0].reserved = 0;
  a.dragging = 0;
}

void reset_region_drag_state() {
  // Resets every pending area, where the select and clear functions reset just the first, and
  // keeps the grid.
  for (PendingArea& p : preview_area.pending) p.used = p.reserved = 0;
  preview_area.dragging = 0;
  PrevInvalidateRect(GetPreviewWindow(current_output), nullptr, 1);
}
