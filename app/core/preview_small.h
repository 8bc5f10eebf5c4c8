// The small modal preview of the camera pages: a box painted with the
// transparency key and registered as the live-video area, so the video
// shows through it. Live view's thread.
#pragma once
#include "lumgui.h"

// The open dialog; HWND_INVALID when none.
extern HWND preview_small_window;
// The dialog's end value (0); value is not used.
int open_preview_small(int value, HWND parent);
