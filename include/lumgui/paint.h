// Invalidation and painting. A window is repainted in two steps: code marks
// part of it invalid, later its own thread takes MSG_DRAW_CLIENT and paints
// between BeginPaint and EndPaint.
#pragma once
#include "lumgui/types.h"

// Adds the rectangle (client coordinates; null: the whole client area) to
// the invalid region of the window and its visible children and raises the
// paint flag of its queue. 0 for an invalid handle, the desktop or a
// transparent control invalidated outside its client area.
int InvalidateRect(HWND window, const Rect* rect, int erase);
// Repaints at once; full also recomputes the client area and erases.
void UpdateWindow(HWND window, int full);
// The bounding rectangle of the invalid region; 0 for an invalid handle.
int GetUpdateRect(HWND window, Rect* rect);
// A device context clipped to the invalid region, which is emptied; 0 for an
// invalid handle or when no context can be had (draw nothing then).
HDC BeginPaint(HWND window);
void EndPaint(HWND window, HDC dc);
// Moves the children inside clip (all with a null clip) by (dx, dy) and has
// the desktop move the screen contents of rect (the client area when null).
void ScrollWindow(HWND window, int dx, int dy, const Rect* rect, const Rect* clip);
