// What is drawn with the mouse on the live picture: the digital-zoom
// rectangle (view mode 10), the PTZ box (view mode 2) and the smart-search
// grid and rules (view mode 13), with the live view's mouse handling in
// those modes and the overlay painting. Live view's thread.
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

// The zoom rectangle (x0, y0, x1, y1) and the repaint-pending flag.
extern Rect zoom_rect;
extern int32_t zoom_dragging;
extern int32_t preview_repaint_pending;
// The playback window each output 0-3 zooms into.
extern int32_t playback_zoom_window[4];

// The PTZ drawing state (0 direction drags, 1 3D-zoom box, 2 dialog hidden,
// 3 dialog minimised), the PTZ box (-1 unset) and the drag direction.
extern int32_t ptz_drawing_state;
extern Rect ptz_box;
extern int32_t ptz_drag_flag;
extern int32_t ptz_drag_direction_value;

// 0, or -1 when the current output's selected window is -2.
int start_digital_zoom(HWND live_view);
// Zooms playback window window_number of the output: the output's zoom is
// then DIGITAL_ZOOM_ON_WINDOW until playback leaves it.
void start_digital_zoom_on_tile(int window_number, int output, HWND live_view);
void reset_zoom_drag();
void reset_preview_area_state();

void preview_grid_select_all();
void preview_grid_clear_all();
void reset_region_drag_state();
// 1 when (x, y) lies in a marked cell.
int preview_grid_hit(int x, int y);
void preview_grid_set_drag();
void preview_grid_clear_drag();

// The live view's mouse in the drawing modes; each answers whether it took
// the message (the view mode was its own).
bool on_drawing_lbutton_down(HWND live_view, LPARAM position);
bool on_drawing_lbutton_up(HWND live_view, LPARAM position);
void on_preview_mouse_move(HWND live_view, LPARAM position);
// The right release in mode 2 (mode 10 leaves the zoom in the live view).
void on_drawing_rbutton_up(HWND live_view);
// Escape that reaches the live view in mode 2 (a click on the picture took
// the keys from the PTZ panel): brings the hidden panel back as the right
// release does, or closes the shown one as Escape on it does. True when
// there was a panel.
bool ptz_escape_on_live_view(HWND live_view);
void on_preview_no_input_tick(HWND live_view, WPARAM ticks);
// The overlay over 'video_bmp' for the current output's mode.
void paint_drawing_overlay(HWND live_view, HDC dc);
// MSG_APP_AREA_CONFIG: the saved smart-search condition shown; 0.
int load_area_config(HWND live_view);
