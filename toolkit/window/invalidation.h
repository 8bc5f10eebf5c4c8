// The invalidation core that the window manager, the desktop and painting
// share.
#pragma once
#include "lumgui/paint.h"
#include "window/window_record.h"

// Adds rect (client coordinates, null: the whole client area) to the window's
// invalid region and its visible children's, with the erase and frame
// messages on the way; 1 when something was added.
int InvalidateWindowArea(HWND window, const Rect* rect, int erase);
// Empties the window's invalid region under its lock.
void EmptyInvalidRegion(HWND window);
// The private DCs of the window and its descendants rebuild their clipping
// on their next use.
void InvalidatePrivateDCs(HWND window);

// What ScrollWindow asks of the desktop (MSG_DESK_SCROLL_WINDOW, lParam).
struct ScrollRequest {
  int dx;
  int dy;
  const Rect* rect;  // client coordinates
  const Rect* clip;  // may be null
};
// The desktop's side, on the desktop thread: copies the visible pixels of
// the scrolled rectangle and invalidates the strips the copy uncovered.
void DesktopScrollWindow(HWND window, const ScrollRequest* request);
