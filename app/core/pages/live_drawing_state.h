// What is drawn over the live picture, as the live view and the playback
// screens over it share it: the digital zoom's rectangle, overview and
// zoomed playback window, and the smart search's marked grid and drawn
// rules. GUI thread of the live view.
#pragma once
#include <cstdint>

#include "lumgui.h"

constexpr int REGION_GRID_COLUMNS = 22;
constexpr int REGION_GRID_ROWS_NTSC = 15;
constexpr int REGION_GRID_ROWS_PAL = 18;
constexpr int REGION_GRID_ROW_BYTES = 12;
constexpr int REGION_GRID_BYTES = 768;
constexpr uint32_t REGION_GRID_FULL_ROW = 0x3FFFFF;
// A smart-search drag smaller than this in either direction marks nothing.
constexpr int REGION_DRAG_MINIMUM = 32;
constexpr int AREA_RECORDS = 16;
constexpr int RULE_POINTS = 10;

struct PendingArea {
  int32_t used;
  int32_t reserved;
  int32_t x0, y0, x1, y1;
  int32_t reserved_2;
};

struct RuleRecord {
  uint32_t point_count;
  struct {
    uint16_t x, y;
  } points[RULE_POINTS];
};
static_assert(sizeof(RuleRecord) == 44);

struct PreviewAreaState {
  int32_t columns = REGION_GRID_COLUMNS;
  int32_t rows = REGION_GRID_ROWS_PAL;
  uint8_t grid[REGION_GRID_BYTES]{};
  Point drag_start{};
  Rect drag_rect{};
  int32_t dragging = 0;
  int32_t erase_mode = 0;
  Rect dirty{};
  PendingArea pending[AREA_RECORDS]{};
  uint8_t pending_count = 1;
  RuleRecord rules[2]{};
};
extern PreviewAreaState preview_area;

// The zoom rectangle (x0, y0, x1, y1) and whether it is being dragged.
extern Rect zoom_rect;
extern int32_t zoom_dragging;
// The playback window each output 0-3 zooms into.
extern int32_t playback_zoom_window[4];

// The zoom rectangle at its start place, not dragged.
void start_zoom_rect();
// The output's zoom overview, and that part of the live view repainted.
Rect zoom_overview(int output);
void repaint_overview(HWND live_view, int output);
// Zooms playback window window_number of the output: the output's zoom is
// then DIGITAL_ZOOM_ON_WINDOW until playback leaves it.
void start_digital_zoom_on_tile(int window_number, int output, HWND live_view);

// Row row of the marked grid as bits (column n is bit n).
uint32_t grid_row_bits(int row);
void set_grid_row_bits(int row, uint32_t bits);
// The grid's rows for the video standard of output 1.
int grid_rows_for_standard();
void reset_preview_area_state();

void preview_grid_select_all();
void preview_grid_clear_all();
void reset_region_drag_state();
