// Scrolling a window's contents: the children move with them, the desktop
// copies the visible pixels and invalidates only what the copy uncovered.
#include <algorithm>
#include <climits>
#include <vector>

#include "lumgui/bitmap.h"
#include "lumgui/caret.h"
#include "lumgui/gdi.h"
#include "window/invalidation.h"

namespace {

// Under the registry: the children's rectangles are read there too.
void move_children(const WindowRecord& window, int dx, int dy, const Rect* clip) {
  for (WindowRecord* child = window.first_child; child; child = child->next_sibling) {
    auto& c = *static_cast<WindowFields*>(child);
    if (clip && !IsCovered(&c.window_rect, clip)) continue;
    c.window_rect = OffsetRectBy(c.window_rect, dx, dy);
    c.client_rect = OffsetRectBy(c.client_rect, dx, dy);
  }
}

struct ScrollView {
  Point origin;  // the client area's top-left corner on the screen
  WindowClipInfo* clip_info;
};

bool read_scroll_view(HWND window, ScrollView* view) {
  LiveWindow live(window);
  if (!live || live->kind == kKindDesktop) return false;
  Point origin{0, 0};
  for (const WindowRecord* r = live.get(); r; r = r->parent) {
    const Rect& client = static_cast<const WindowFields*>(r)->client_rect;
    origin.x += client.left;
    origin.y += client.top;
  }
  *view = {origin, static_cast<const WindowFields*>(live.get())->clip_info};
  return true;
}

// The parts of the scrolled rectangle (client coordinates) that the window's
// visible region shows, one per rectangle of that region.
std::vector<Rect> visible_pieces(const ScrollView& view, const Rect& scrolled) {
  std::vector<Rect> pieces;
  if (!view.clip_info) return pieces;
  const Rect on_screen = OffsetRectBy(scrolled, view.origin.x, view.origin.y);
  pthread_mutex_lock(&view.clip_info->lock);
  for (const ClipRect* c = view.clip_info->rgn.head; c; c = c->next) {
    Rect piece;
    if (IntersectRect(&piece, &c->rect, &on_screen))
      pieces.push_back(OffsetRectBy(piece, -view.origin.x, -view.origin.y));
  }
  pthread_mutex_unlock(&view.clip_info->lock);
  return pieces;
}

int clamp_to_int(long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// What a copy of the piece by (dx, dy) leaves without pixels: the strip at
// the edge it moved away from, on each axis.
std::vector<Rect> uncovered_strips(const Rect& piece, int dx, int dy) {
  std::vector<Rect> strips;
  auto add = [&](long long left, long long top, long long right, long long bottom) {
    Rect strip{clamp_to_int(left), clamp_to_int(top), clamp_to_int(right), clamp_to_int(bottom)};
    Rect cut;
    if (IntersectRect(&cut, &strip, &piece)) strips.push_back(cut);
  };
  if (dx < 0) add(0LL + piece.right + dx, piece.top, piece.right, piece.bottom);
  if (dx > 0) add(piece.left, piece.top, 0LL + piece.left + dx, piece.bottom);
  if (dy < 0) add(piece.left, 0LL + piece.bottom + dy, piece.right, piece.bottom);
  if (dy > 0) add(piece.left, piece.top, piece.right, 0LL + piece.top + dy);
  return strips;
}

}  // namespace

void ScrollWindow(HWND window, int dx, int dy, const Rect* rect, const Rect* clip) {
  if (dx == 0 && dy == 0) return;
  Rect scrolled;
  {
    LiveWindow live(window);
    if (!live || live->kind == kKindDesktop) return;
    scrolled = ClientArea(*static_cast<const WindowFields*>(live.get()));
    if (rect) IntersectRect(&scrolled, &scrolled, rect);
    move_children(*live.get(), dx, dy, clip);
  }
  // The caret is taken off the pixels that move, and only a caret that was
  // shown comes back.
  const bool caret_hidden = HideCaret(window) != 0;
  ScrollRequest request{dx, dy, &scrolled, clip};
  SendMessage(desktop_window(), MSG_DESK_SCROLL_WINDOW, window, reinterpret_cast<LPARAM>(&request));
  if (caret_hidden) ShowCaret(window);
}

void DesktopScrollWindow(HWND window, const ScrollRequest* request) {
  if (!request || !request->rect || (request->dx == 0 && request->dy == 0)) return;
  ScrollView view;
  if (!read_scroll_view(window, &view)) return;
  const int dx = request->dx, dy = request->dy;
  HDC dc = GetClientDC(window);
  bool invalidated = false;
  for (const Rect& piece : visible_pieces(view, *request->rect)) {
    if (!dc) {
      // Nothing can be copied: the whole piece is drawn again.
      InvalidateWindowArea(window, &piece, 1);
      invalidated = true;
      continue;
    }
    SelectClipRect(dc, &piece);
    BitBlt(dc, piece.left, piece.top, piece.right - piece.left, piece.bottom - piece.top, dc, piece.left + dx,
           piece.top + dy, 0);
    for (const Rect& strip : uncovered_strips(piece, dx, dy)) {
      InvalidateWindowArea(window, &strip, 1);
      invalidated = true;
    }
  }
  if (dc) ReleaseDC(dc);
  if (invalidated) PostMessage(window, MSG_DRAW_CLIENT, 0, 0);
}
