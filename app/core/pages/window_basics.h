// Checks and conversions the live view's windows share.
#pragma once
#include "lumgui.h"

// A window that still exists; 0 and HWND_INVALID are not.
inline bool is_live(HWND window) { return window != 0 && window != HWND_INVALID && IsWindow(window); }

// A pointer message's signed client position.
inline Point point_of(LPARAM position) { return Point{POINT_PARAM_X(position), POINT_PARAM_Y(position)}; }
