// The live view's state per output, which the live view and the windows of
// the menus laid over it (instant playback, smart search, the PTZ and zoom
// modes) share: the selected and right-clicked window, the quick toolbar's
// window, place and shown flag, the zoom overview and the right-click menu.
// GUI thread of the live view.
#pragma once
#include "core/pages/drag_window.h"
#include "lumgui.h"

// The drag record the quick toolbars share with the instant playback and
// smart search windows that stand in their place.
extern DragRecord leftmenu_drag;
// The instant playback window's place, written as it opens.
extern Rect instant_playback_rect;

// The per-output state: the main output's copy, or the auxiliary copy for
// any other output; setters write only for the main and auxiliary output
// and answer the output.
int set_preview_tile_value(int output, int value);
int get_preview_tile_value(int output);
int set_right_click_tile(int output, int value);
int get_right_click_tile(int output);
int set_quick_toolbar_shown(int output, int flag);
int get_quick_toolbar_shown(int output);
int set_quick_toolbar_tile(int output, int window);
int get_quick_toolbar_tile(int output);
int set_zoom_overview_rect(int output, int left, int top, int right, int bottom);
Rect* get_zoom_overview_rect(Rect* rect, int output);
HMENU get_right_menu(int output);
void set_right_menu(int output, HMENU menu);

// The live window's rectangle and the quick toolbar's place near its lower
// edge; 0, or -1 without tile_rect.
int get_toolbar_and_tile_rect(Rect* toolbar_rect, Rect* tile_rect, int window);
// The live window's rectangle alone.
Rect live_tile_rect(int window);
// Hides the output's quick toolbar and repaints the window it stood under.
void hide_quick_toolbar(HWND live_view);
