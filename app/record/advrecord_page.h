// The "advrecordset" page of the record menu. GUI thread of the page.
#pragma once
#include "lumgui.h"

HWND open_advrecordset(HWND menu);
LRESULT advrecordset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
