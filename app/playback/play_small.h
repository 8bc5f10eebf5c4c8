// The small playback window 'play_small': a live-video hole of the size the
// device gives for small playback over a progress trackbar, opened over a
// record search result or a log entry. GUI thread.
#pragma once
#include "lumgui.h"
#include "playback/log_playback.h"

constexpr int PLAY_SMALL_TRACKBAR_ID = 4608;

// The output's open small playback window; HWND_INVALID when none.
HWND get_play_small_window(int output);
// The video hole's screen position for the output.
Point play_small_video_position(int output);
