// The invalidation core that the window manager, the desktop and painting
// share.
//
// Lock order: the registry (LiveWindow) before a window's invalid-region
// lock; nothing but region operations runs under the invalid-region lock, so
// no procedure is called, no queue and no device context is touched there.
#pragma once
#include <optional>

#include "lumgui/paint.h"
#include "window/window_record.h"

// Adds rect (client coordinates, null: the whole client area) to the window's
// invalid region and its visible children's, with the erase and frame
// messages on the way; 1 when the window took the request, 0 for an invalid
// handle, the desktop, or a main window that the calling thread is painting.
// Posts nothing: callers raise the paint flag.
int InvalidateWindowArea(HWND window, const Rect* rect, int erase);
// The private DCs of the window and its descendants rebuild their clipping
// on their next use.
void InvalidatePrivateDCs(HWND window);
// Empties the window's invalid region, as the default handling of
// MSG_DRAW_CLIENT does when the procedure did not paint.
void EmptyInvalidRegion(HWND window);
// The window whose region an invalidation of window changes: for a preview
// window while the auxiliary output is current, that output's preview window
// (0 when there is none); otherwise window itself.
HWND InvalidationTarget(HWND window);
// Calls the window's procedure with rect (or null) as lParam on the thread
// that owns the window, which alone runs it while it may destroy the window:
// straight from that thread, through a send from another one, and from the
// desktop's thread, which never waits for another thread, as a handed call
// queued for the owner.
void CallOwnedProcedure(WNDPROC proc, WindowCaller caller, HWND window, int message, const Rect* rect);
// The same for a handle: nothing for one that names no live window.
void CallOnOwnerThread(HWND window, int message, const Rect* rect);
// A live window's procedure and how the calling thread reaches it; nothing
// for a handle that names no live window, or for the desktop.
struct OwnedProcedure {
  WNDPROC proc;
  WindowCaller caller;
};
std::optional<OwnedProcedure> OwnedProcedureOf(HWND window);

// Marks the calling thread as inside BeginPaint of the window for the
// object's life and keeps the window's paint-freeze count raised meanwhile.
// Only the marked thread's own invalidations of the window add nothing then:
// another thread's invalidation lands in the region BeginPaint has just
// taken away, so it is painted next time instead of being lost.
class PaintFreeze {
 public:
  explicit PaintFreeze(HWND window);
  // As above, and in the same look moves the window's invalid region into
  // taken (which must be empty), as TakeInvalidRegion does; took() tells
  // whether the window was still live.
  PaintFreeze(HWND window, ClipRgn* taken);
  ~PaintFreeze();
  bool took() const { return took_; }
  PaintFreeze(const PaintFreeze&) = delete;
  PaintFreeze& operator=(const PaintFreeze&) = delete;
  // True when the calling thread is inside BeginPaint of the window.
  static bool Holds(HWND window);

 private:
  HWND window_;
  const PaintFreeze* outer_;
  bool took_ = false;
};

// Moves the window's invalid region into taken (which must be empty) and
// leaves the window's empty; false for a window that is no longer live.
bool TakeInvalidRegion(HWND window, ClipRgn* taken);

// r moved by (dx, dy).
inline Rect OffsetRectBy(const Rect& r, int dx, int dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The client rectangle in its own coordinates: (0, 0, width, height).
inline Rect ClientArea(const WindowFields& window) {
  return {0, 0, window.client_rect.right - window.client_rect.left, window.client_rect.bottom - window.client_rect.top};
}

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
