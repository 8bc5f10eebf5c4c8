// The small modal preview of the camera pages: a box painted with the
// transparency key and registered as the live-video area, so the video
// shows through it: the given camera's picture, whole. Live view's thread.
#pragma once
#include "lumgui.h"

// The open dialog; HWND_INVALID when none.
extern HWND preview_small_window;
// The dialog's end value (0); channel (1..16) is the camera shown.
int open_preview_small(int channel, HWND parent);
