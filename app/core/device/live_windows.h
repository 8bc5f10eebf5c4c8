// The live windows the simulated device shows on an output: the split of the
// output's live-view settings laid over its whole video picture, windows
// numbered from 1 row by row. The picture the live view draws is that split.
// And the geometry of the split layouts' windows on the screen.
#pragma once
#include "lumgui.h"

// The size of the video picture of every output.
constexpr int LIVE_VIDEO_WIDTH = 1024;
constexpr int LIVE_VIDEO_HEIGHT = 768;

// The window value of a live window that shows no camera.
constexpr int TILE_NO_CAMERA = -2;

// Windows of a live-view layout mode: 1..9 give 1, 4, 6, 8, 9, 16, 25, 32,
// 36; any other value 16.
int layout_window_count(int mode);
// The playback window under (x, y) in a split layout of layout windows;
// -1 outside the layouts that have a grid.
int preview_tile_at_point(int layout, int x, int y);
void window_rect_in_layout(int layout, int window, Rect* rect, int cells, int cell_w, int cell_h, int last_w,
                           int last_h);
void grid_cell_rect(Rect* rect, int cell, int cells, int cell_w, int cell_h, int last_w, int last_h);

// How many windows the output's split has (at least 1).
int live_window_count(int output);
// Window 1..count of the output's split in video coordinates; false, and
// rect untouched, for any other window.
bool live_window_rect(int output, int window, Rect* rect);
// The window under (x, y), the point kept inside the picture; -2 when the
// window shows no camera.
int live_window_at(int output, int x, int y);
