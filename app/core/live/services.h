// The table of the application's services that main hands the toolkit, and
// that of the live view's calls it hands the menus.
#pragma once
#include "core/pages/live_view_calls.h"
#include "lumgui.h"

const AppServices& application_services();
const LiveViewCalls& live_view_calls_table();

// 1 when the point lies inside the rectangle (left and top inclusive, right
// and bottom exclusive), else 0. The window system's hit test; the live view
// tests its event hint with it too.
int point_in_rect(const Rect* rect, int y, int x);
