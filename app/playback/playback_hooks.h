// What the window system calls of the playback screens.
#pragma once
#include "lumgui.h"

// 1 when the point lies inside the rectangle (left and top inclusive, right
// and bottom exclusive), else 0.
int point_in_rect(const Rect* rect, int y, int x);
// Stops the playback of the output before a language change.
void stop_playback_on_language_change(int output);
