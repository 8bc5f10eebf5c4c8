// The "encodeset" page of the record menu. GUI thread of the page.
#pragma once
#include "lumgui.h"

HWND open_encodeset(HWND menu);
LRESULT encodeset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
