// The table of the application's services that main hands the toolkit.
#pragma once
#include "lumgui.h"

const AppServices& application_services();

// 1 when the point lies inside the rectangle (left and top inclusive, right
// and bottom exclusive), else 0. The window system's hit test; the live view
// tests its event hint with it too.
int point_in_rect(const Rect* rect, int y, int x);
