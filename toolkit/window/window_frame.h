// The frame of a window as the default procedures use it: client area
// geometry, hit test, pointer handling, drawing and background erase.
// Coordinates "of the window rectangle" are screen coordinates for main
// windows and the parent's client coordinates for controls.
#pragma once
#include "window/window_record.h"

// With a new rectangle it becomes the window rectangle (kept at the frame's
// minimum size); the client area and the scroll thumbs are computed from the
// window rectangle, which is copied out when asked. Any thread.
void ComputeClientArea(const Rect* new_rect, WindowFields* window, Rect* out);
// As above; true, with the window and client rectangles it stored, unless
// the window has gone.
bool ComputeClientArea(const Rect* new_rect, WindowFields* window, Rect* out, Rect* stored_window, Rect* stored_client);
// The hit code of a point outside the client area, window-rectangle
// coordinates; HIT_NONE for a window that has gone.
int HitTestFrame(WindowFields* window, int x, int y);
// Frame messages 10-17 with the hit code and the point (window-rectangle
// coordinates). On the thread that handles the pointer: what is pressed is
// kept per thread, since a press and its release reach the same window.
void HandleFrameMouseMessage(WindowFields* window, int message, int hit, int x, int y);
// dc 0: a window DC; rect (window coordinates) limits the drawing.
void DrawWindowFrame(HDC dc, HWND window, const Rect* rect);
// dc 0: a window DC. Leaves dc clipped to the caption band.
void DrawCaption(WindowFields* window, HDC dc, bool active);
// rect: screen coordinates for main windows, client for controls; 0 is the
// whole client area. dc 0: a client DC.
void EraseWindowBackground(const Rect* rect, WindowFields* window, HDC dc);
