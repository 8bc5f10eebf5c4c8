// Stand-in frame: no border, caption or scroll bars yet; the client area is
// the whole window.
#include "window/window_frame.h"

#include "lumgui/gdi.h"
#include "lumgui/nonclient.h"
#include "window/desktop.h"

void ComputeClientArea(const Rect* new_rect, WindowFields* w, Rect* out) {
  WindowsWriteLock guard;
  if (new_rect) w->window_rect = *new_rect;
  w->client_rect = w->window_rect;
  if (out) *out = w->window_rect;
}

int HitTestFrame(WindowFields*, int, int) { return HIT_NONE; }
void HandleFrameMouseMessage(WindowFields*, int, int, int, int) {}
void DrawWindowFrame(HDC, HWND, const Rect*) {}
void DrawCaption(WindowFields*, HDC, bool) {}

void EraseWindowBackground(const Rect* rect, WindowFields* w, HDC given) {
  HDC dc = given ? given : GetClientDC(handle_of(w));
  if (!dc) return;
  Rect r{0, 0, w->client_rect.right - w->client_rect.left, w->client_rect.bottom - w->client_rect.top};
  if (rect) {
    r = *rect;
    // A main window's rectangle arrives in screen coordinates.
    if (w->kind == kKindMainWindow) r = OffsetCopy(r, -w->client_rect.left, -w->client_rect.top);
  }
  SetBrushColor(dc, w->background_pixel);
  FillBox(dc, r.left, r.top, r.right - r.left, r.bottom - r.top);
  if (!given) ReleaseDC(dc);
}
