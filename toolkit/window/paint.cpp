// The paint DC, the immediate repaint and the update rectangle.
#include <vector>

#include "base/app_services.h"
#include "gfx/gdi/dc_internal.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "window/caret.h"
#include "window/invalidation.h"

namespace {

// Carries a window through a repaint. UpdateWindow invalidates the window and sends it the draw
// message; BeginPaint hands out a DC clipped to the invalid region with the caret taken off, and
// EndPaint puts the caret back and returns a pooled DC, so the two must be paired. Window records
// are looked up afresh and what is needed is copied out, so no record is held while a message is
// sent.
const WindowFields& const_fields_of(const LiveWindow& live) { return *static_cast<const WindowFields*>(live.get()); }

struct PaintTarget {
  bool own_dc;
  HDC private_dc;
  bool clip_children;
  std::vector<Rect> children;  // visible children's window rectangles meeting the client area
};

// False for a dead window or the desktop. The children are gathered only when the window clips
// them, and hidden ones are left out because they cover nothing.
bool read_paint_target(HWND window, PaintTarget* target) {
  LiveWindow live(window);
  if (!live || live->kind == kKindDesktop) return false;
  const WindowFields& w = const_fields_of(live);
  target->own_dc = (w.ex_style & EXSTYLE_OWN_DC) != 0;
  target->private_dc = w.private_dc;
  target->clip_children = (w.ex_style & EXSTYLE_CLIP_CHILDREN) != 0;
  if (!target->clip_children) return true;
  const Rect area = ClientArea(w);
  for (const WindowRecord* child = w.first_child; child; child = child->next_sibling) {
    const Rect& r = static_cast<const WindowFields*>(child)->window_rect;
    if ((child->style & STYLE_VISIBLE) && DoesIntersect(&r, &area)) target->children.push_back(r);
  }
  return true;
}

LogFont* paint_font(HWND window) { return g_SysLogFont[window_output(window) == MainOutput() ? 1 : 6]; }

}  // namespace

HDC BeginPaint(HWND window) {
  PaintTarget target;
  if (!read_paint_target(window, &target)) return 0;
  HDC dc = target.own_dc ? target.private_dc : GetClientDC(window);
  // Without a DC the region stays, so the window is painted once one is free.
  if (!dc) return 0;
  // Declared ahead of the freeze, so it is still there when the freeze is destroyed on return.
  ClipRgn invalid{};
  PaintFreeze freeze(window, &invalid);
  // When nothing was taken, the region still has to be initialised for the calls below, which use
  // it either way.
  if (!freeze.took()) InitClipRgn(&invalid, &ClipRectHeap);
  TakeCaretOffForPaint(window);
  SelectFont(dc, paint_font(window));
  // The region goes in before the children are cut out, since selecting a region replaces the clip
  // and would undo the cuts.
  SelectClipRegion(dc, &invalid);
  for (const Rect& child : target.children) ExcludeClipRect(dc, &child);
  EmptyClipRgn(&invalid);
  return dc;
}

namespace {

enum class PaintEnd { kGone, kDesktop, kOwnDC, kPooledDC };

// Asked anew when painting ends, as the window may have been destroyed since BeginPaint.
PaintEnd paint_end_of(HWND window) {
  LiveWindow live(window);
  if (!live) return PaintEnd::kGone;
  if (live->kind == kKindDesktop) return PaintEnd::kDesktop;
  return (live->ex_style & EXSTYLE_OWN_DC) ? PaintEnd::kOwnDC : PaintEnd::kPooledDC;
}

}  // namespace

void EndPaint(HWND window, HDC dc) {
  switch (paint_end_of(window)) {
    case PaintEnd::kDesktop: return;
    case PaintEnd::kGone:
      // Destroyed while it painted: its own DC went with it, while a pooled
      // one would be lost to every window for good.
      if (IsPooledDC(dc)) ReleaseDC(dc);
      return;
    case PaintEnd::kOwnDC: PutCaretBackAfterPaint(window, dc); return;
    case PaintEnd::kPooledDC:
      // The caret needs the DC, so the DC goes back to the pool last.
      PutCaretBackAfterPaint(window, dc);
      ReleaseDC(dc);
      return;
  }
}

// Answers 1 for any live window but the desktop, whether or not its rectangle is empty; on 0 the
// caller's rectangle is untouched. The region's lock keeps the copy from mixing old and new edges.
int GetUpdateRect(HWND window, Rect* rect) {
  if (!rect) return 0;
  LiveWindow live(window);
  if (!live || live->kind == kKindDesktop) return 0;
  auto& w = *static_cast<WindowFields*>(live.get());
  pthread_mutex_lock(&w.invalid_region_lock);
  *rect = w.invalid_rgn.bounding_box;
  pthread_mutex_unlock(&w.invalid_region_lock);
  return 1;
}

void UpdateWindow(HWND window, int full) {
  auto owned = OwnedProcedureOf(window);
  if (!owned) return;
  auto to_procedure = [&](int message) { CallOwnedProcedure(owned->proc, owned->caller, window, message, nullptr); };
  if (full) to_procedure(MSG_WINDOW_RECT_CHANGED);
  to_procedure(MSG_DRAW_FRAME);
  HWND target = InvalidationTarget(window);
  if (!target) return;
  // The null rectangle stands for the whole client area. This precedes the draw message so that
  // the region sent covers it.
  InvalidateRect(target, nullptr, full);
  LPARAM region;
  {
    // Looked up again because the calls above may have destroyed the window. The block ends before
    // the send, so the record is not held while the window paints.
    LiveWindow live(target);
    if (!live) return;
    region = live->invalid_region;
  }
  SendMessage(target, MSG_DRAW_CLIENT, 0, region);
}
