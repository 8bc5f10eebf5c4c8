// How far Left and Right scroll a list view in its column mode.
#pragma once
#include "lumgui/types.h"

// The width of the column just left (flag 1: Left, 0: Right); 0 for any
// window that is not a list view in its column mode.
int GetListViewScrollStep(HWND window, int flag);
