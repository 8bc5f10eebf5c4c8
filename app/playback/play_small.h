// The small playback window 'play_small': a live-video hole of the size the
// device gives for small playback over a progress trackbar, opened over a
// record search result or a log entry. GUI thread.
#pragma once
#include "lumgui.h"

constexpr int PLAY_SMALL_TRACKBAR_ID = 4608;

// The output's open small playback window; HWND_INVALID when none.
HWND get_play_small_window(int output);
// The video hole's screen position for the output.
Point play_small_video_position(int output);
// Prepares the play request: -1 in play mode 13, else 0 with the output's
// play handle 0 (the simulated device plays nothing).
int start_play_small(int output);
// Runs the window over parent; 0.
int open_play_small(HWND parent);
