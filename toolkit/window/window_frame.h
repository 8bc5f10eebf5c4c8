// The frame of a window as the default procedures use it: client area
// geometry, hit test, pointer handling, drawing and background erase.
#pragma once
#include "window/window_record.h"

// With a new rectangle it becomes the window rectangle (kept at the frame's
// minimum size); the client area is computed from the window rectangle and
// the window rectangle copied out when asked.
void ComputeClientArea(const Rect* new_rect, WindowFields* window, Rect* out);
// The hit code of a point outside the client area, window-rectangle
// coordinates.
int HitTestFrame(WindowFields* window, int x, int y);
// Frame messages 10-17 with the hit code and the screen point.
void HandleFrameMouseMessage(WindowFields* window, int message, int hit, int x, int y);
// dc 0: a window DC; rect (window coordinates) limits the drawing.
void DrawWindowFrame(HDC dc, HWND window, const Rect* rect);
void DrawCaption(WindowFields* window, HDC dc, bool active);
// rect: screen coordinates for main windows, client for controls; 0 is the
// whole client area. dc 0: a client DC.
void EraseWindowBackground(const Rect* rect, WindowFields* window, HDC dc);
