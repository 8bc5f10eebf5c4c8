// The live windows the simulated device shows on an output: the split of the
// output's live-view settings laid over its whole video picture, windows
// numbered from 1 row by row. The picture the live view draws is that split.
#pragma once
#include "lumgui.h"

// The size of the video picture of every output.
constexpr int LIVE_VIDEO_WIDTH = 1024;
constexpr int LIVE_VIDEO_HEIGHT = 768;

// How many windows the output's split has (at least 1).
int live_window_count(int output);
// Window 1..count of the output's split in video coordinates; false, and
// rect untouched, for any other window.
bool live_window_rect(int output, int window, Rect* rect);
// The window under (x, y), the point kept inside the picture; -2 when the
// window shows no camera.
int live_window_at(int output, int x, int y);
