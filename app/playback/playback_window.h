// Showing and hiding the playback window and placing its video rectangle.
// GUI thread.
#pragma once
#include "lumgui.h"

// Hide (0) or show (1) the output's playback window; nothing during digital
// zoom, and no show while the controls are hidden.
void show_playback_window(int output, int show);
// The video rect of the output: the whole screen (full 1), else the aligned
// screen rectangle of its video area.
void set_playback_video_rect(int output, int full);
