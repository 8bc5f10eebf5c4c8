// What is drawn with the mouse on the live picture: the digital-zoom
// rectangle (view mode 10), the PTZ box (view mode 2) and the smart-search
// grid and rules (view mode 13), with the live view's mouse handling in
// those modes and the overlay painting. Live view's thread.
#pragma once
#include <cstdint>

#include "core/pages/live_drawing_state.h"
#include "lumgui.h"

// Set while a repaint of the live view is pending.
extern int32_t preview_repaint_pending;

// The PTZ drawing state (0 direction drags, 1 3D-zoom box, 2 dialog hidden,
// 3 dialog minimised), the PTZ box (-1 unset) and the drag direction.
extern int32_t ptz_drawing_state;
extern Rect ptz_box;
extern int32_t ptz_drag_flag;
extern int32_t ptz_drag_direction_value;

// 0, or -1 when the current output's selected window is -2.
int start_digital_zoom(HWND live_view);
void reset_zoom_drag();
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
