// How rectangles reach invalid regions: the window's own, its visible
// children's, and the parent's for transparent controls, with the frame and
// background messages sent on the way.
#include "window/invalidation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/app_services.h"
#include "window/message_internal.h"

namespace {

thread_local const PaintFreeze* innermost_freeze = nullptr;

WindowFields& fields_of(const LiveWindow& live) { return *static_cast<WindowFields*>(live.get()); }

class RegionLock {
 public:
  explicit RegionLock(WindowFields& window) : lock_(&window.invalid_region_lock) { pthread_mutex_lock(lock_); }
  ~RegionLock() { pthread_mutex_unlock(lock_); }
  RegionLock(const RegionLock&) = delete;
  RegionLock& operator=(const RegionLock&) = delete;

 private:
  pthread_mutex_t* lock_;
};

// Under the region lock. A record whose creator left the region without a
// heap gets the shared rectangle heap on first use.
ClipRgn& invalid_region(WindowFields& window) {
  if (!window.invalid_rgn.heap) InitClipRgn(&window.invalid_rgn, &ClipRectHeap);
  return window.invalid_rgn;
}

// Under the region lock: the paint search reads the flag without it.
void publish_paint_state(WindowFields& window) {
  window.needs_paint.store(IsEmptyClipRgn(&window.invalid_rgn) ? 0 : 1);
}

// Under the region lock.
void take_region_locked(WindowFields& window, ClipRgn* taken) {
  ClipRgn& region = invalid_region(window);
  // Both sides on the window's heap, so the window keeps the heap it had.
  InitClipRgn(taken, region.heap);
  std::swap(*taken, region);
  publish_paint_state(window);
}

// rect (normalised, client coordinates) or, when null, the whole client area
// joins the region of a window that the calling thread is not painting.
void AddToInvalidRegion(const Rect* rect, HWND window) {
  if (PaintFreeze::Holds(window)) return;
  LiveWindow live(window);
  if (!live || live->kind == kKindDesktop) return;
  WindowFields& w = fields_of(live);
  const Rect area = ClientArea(w);
  RegionLock guard(w);
  ClipRgn& region = invalid_region(w);
  Rect overlap;
  if (!rect || IsCovered(&area, rect)) {
    if (!SetClipRgn(&region, &area)) EmptyClipRgn(&region);
  } else if (IntersectRect(&overlap, rect, &area)) {
    AddClipRect(&region, &overlap);
  }
  publish_paint_state(w);
}

struct ChildView {
  HWND handle;
  WNDPROC proc;
  WindowCaller caller;
  Rect window_rect;  // parent client coordinates
  Rect client_rect;
  Rect client_area;
  bool has_children;
};

std::vector<ChildView> visible_children(HWND parent) {
  std::vector<ChildView> children;
  LiveWindow live(parent);
  if (!live) return children;
  for (WindowRecord* child = live->first_child; child; child = child->next_sibling) {
    if (!(child->style & STYLE_VISIBLE) || (child->ex_style & EXSTYLE_FLOATING)) continue;
    const auto& w = *static_cast<const WindowFields*>(child);
    children.push_back({handle_of(child), w.proc, caller_of_locked(child), w.window_rect, w.client_rect,
                        ClientArea(w), w.first_child != nullptr});
  }
  return children;
}

// rect is in the parent's client coordinates (null: everything). Children are
// erased whatever the caller asked; under a parent that does not show, frames
// and backgrounds would draw nothing and are not asked for.
void InvalidateChildren(HWND parent, const Rect* rect, bool shown) {
  auto draw = [shown](const ChildView& child, int message, const Rect* part) {
    if (shown) CallOwnedProcedure(child.proc, child.caller, child.handle, message, part);
  };
  for (const ChildView& child : visible_children(parent)) {
    if (!rect) {
      draw(child, MSG_DRAW_FRAME, nullptr);
      AddToInvalidRegion(nullptr, child.handle);
      draw(child, MSG_ERASE_BACKGROUND, nullptr);
      if (child.has_children) InvalidateChildren(child.handle, nullptr, shown);
      continue;
    }
    const Rect frame_area{0, 0, child.window_rect.right - child.window_rect.left,
                          child.window_rect.bottom - child.window_rect.top};
    Rect in_window = OffsetRectBy(*rect, -child.window_rect.left, -child.window_rect.top);
    Rect frame_cut;
    if (IntersectRect(&frame_cut, &in_window, &frame_area)) draw(child, MSG_DRAW_FRAME, &frame_cut);
    const Rect in_client = OffsetRectBy(*rect, -child.client_rect.left, -child.client_rect.top);
    Rect overlap;
    if (IntersectRect(&overlap, &in_client, &child.client_area)) {
      AddToInvalidRegion(&overlap, child.handle);
      draw(child, MSG_ERASE_BACKGROUND, &overlap);
    }
    if (child.has_children) InvalidateChildren(child.handle, &in_client, shown);
  }
}

struct AreaTarget {
  WORD kind;
  WNDPROC proc;
  WindowCaller caller;
  Rect client_area;
  Point client_origin;  // a main window's client origin on the screen
  bool has_children;
  bool preview;  // a main window with EXSTYLE_PREVIEW
  bool shown;    // visible with every ancestor
};

AreaTarget area_target_of(const WindowFields& w) {
  return {w.kind,
          w.proc,
          caller_of_locked(&w),
          ClientArea(w),
          {w.client_rect.left, w.client_rect.top},
          w.first_child != nullptr,
          w.kind == kKindMainWindow && (w.ex_style & EXSTYLE_PREVIEW) != 0,
          is_shown_locked(&w)};
}

bool read_area_target(HWND window, AreaTarget* target) {
  LiveWindow live(window);
  if (!live || live->kind == kKindDesktop) return false;
  *target = area_target_of(fields_of(live));
  return true;
}

void invalidate_main_window(HWND window, const AreaTarget& target, const Rect* rect, int erase) {
  AddToInvalidRegion(rect, window);
  if (!erase || !target.shown) return;
  Rect erased = OffsetRectBy(rect ? *rect : target.client_area, target.client_origin.x, target.client_origin.y);
  CallOwnedProcedure(target.proc, target.caller, window, MSG_ERASE_BACKGROUND, &erased);
}

void invalidate_control(HWND window, const AreaTarget& target, const Rect* rect, int erase) {
  if (erase && target.shown) {
    Rect overlap;
    if (!rect)
      CallOwnedProcedure(target.proc, target.caller, window, MSG_ERASE_BACKGROUND, nullptr);
    else if (IntersectRect(&overlap, rect, &target.client_area))
      CallOwnedProcedure(target.proc, target.caller, window, MSG_ERASE_BACKGROUND, &overlap);
  }
  AddToInvalidRegion(rect, window);
}

// Where InvalidateRect's request goes, with what the invalidation reads of
// that window: a transparent control hands it to its parent, the rectangle
// moved into the parent's client coordinates and cut to the control's
// client rectangle, with erase. False for an invalid handle, the desktop, or
// a transparent control's request that leaves nothing.
bool route_request(HWND* window, const Rect** rect, int* erase, Rect* moved, AreaTarget* target) {
  LiveWindow live(*window);
  if (!live || live->kind == kKindDesktop) return false;
  const WindowFields& w = fields_of(live);
  if (live->kind != kKindControl || !(live->ex_style & EXSTYLE_TRANSPARENT)) {
    *target = area_target_of(w);
    return true;
  }
  const Rect area = ClientArea(w);
  if (*rect) {
    Rect r = **rect;
    NormalizeRect(&r);
    if (!IntersectRect(moved, &r, &area)) return false;
    *moved = OffsetRectBy(*moved, w.client_rect.left, w.client_rect.top);
  } else {
    *moved = w.client_rect;
    if (IsRectEmpty(moved)) return false;
  }
  *rect = moved;
  *erase = 1;
  *window = handle_of(w.parent);
  if (!is_live_locked(w.parent) || w.parent->kind == kKindDesktop) return false;
  *target = area_target_of(*static_cast<const WindowFields*>(w.parent));
  return true;
}

// The target read, the request goes to its window and its visible children.
int invalidate_area(HWND window, const AreaTarget& target, const Rect* rect, int erase) {
  Rect normalised;
  if (rect) {
    normalised = *rect;
    NormalizeRect(&normalised);
    rect = &normalised;
  }
  if (target.kind == kKindMainWindow) {
    if (PaintFreeze::Holds(window)) return 0;
    invalidate_main_window(window, target, rect, erase);
  } else {
    invalidate_control(window, target, rect, erase);
  }
  if (target.has_children) InvalidateChildren(window, rect, target.shown);
  return 1;
}

// The clip infos that the private DCs of the record and its descendants
// draw through, each held once.
void collect_private_dc_clip_infos(const WindowRecord* record, bool own, std::vector<WindowClipInfo*>* infos) {
  const auto& w = *static_cast<const WindowFields*>(record);
  if (own && w.private_dc && w.clip_info && std::ranges::find(*infos, w.clip_info) == infos->end()) {
    HoldClipInfo(w.clip_info);
    infos->push_back(w.clip_info);
  }
  for (const WindowRecord* child = record->first_child; child; child = child->next_sibling)
    collect_private_dc_clip_infos(child, (child->ex_style & EXSTYLE_OWN_DC) != 0, infos);
}

}  // namespace

PaintFreeze::PaintFreeze(HWND window) : PaintFreeze(window, nullptr) {}

PaintFreeze::PaintFreeze(HWND window, ClipRgn* taken) : window_(window), outer_(innermost_freeze) {
  innermost_freeze = this;
  LiveWindow live(window);
  if (!live) return;
  WindowFields& w = fields_of(live);
  RegionLock guard(w);
  ++w.paint_freeze_count;
  if (taken) take_region_locked(w, taken);
  took_ = taken != nullptr;
}

PaintFreeze::~PaintFreeze() {
  innermost_freeze = outer_;
  LiveWindow live(window_);
  if (!live) return;
  WindowFields& w = fields_of(live);
  RegionLock guard(w);
  --w.paint_freeze_count;
}

bool PaintFreeze::Holds(HWND window) {
  for (const PaintFreeze* freeze = innermost_freeze; freeze; freeze = freeze->outer_)
    if (freeze->window_ == window) return true;
  return false;
}

bool TakeInvalidRegion(HWND window, ClipRgn* taken) {
  LiveWindow live(window);
  if (!live) return false;
  WindowFields& w = fields_of(live);
  RegionLock guard(w);
  take_region_locked(w, taken);
  return true;
}

void EmptyInvalidRegion(HWND window) {
  LiveWindow live(window);
  if (!live || live->kind == kKindDesktop) return;
  WindowFields& w = fields_of(live);
  RegionLock guard(w);
  EmptyClipRgn(&invalid_region(w));
  publish_paint_state(w);
}

HWND InvalidationTarget(HWND window) {
  bool preview;
  {
    LiveWindow live(window);
    if (!live) return 0;
    preview = live->kind == kKindMainWindow && (live->ex_style & EXSTYLE_PREVIEW);
  }
  // Asked outside the registry: the desktop's answer reads it itself.
  if (preview && CurrentOutput() == AuxOutput()) return window_output_queries.preview_window(AuxOutput());
  return window;
}

void CallOwnedProcedure(WNDPROC proc, WindowCaller caller, HWND window, int message, const Rect* rect) {
  if (!proc) return;
  switch (caller) {
    case WindowCaller::kOwner: proc(window, message, 0, reinterpret_cast<LPARAM>(rect)); return;
    case WindowCaller::kDesktop: QueueHandedCall(window, message, rect); return;
    case WindowCaller::kOther: SendMessage(window, message, 0, reinterpret_cast<LPARAM>(rect)); return;
  }
}

std::optional<OwnedProcedure> OwnedProcedureOf(HWND window) {
  LiveWindow live(window);
  if (!live || live->kind == kKindDesktop) return std::nullopt;
  return OwnedProcedure{live->proc, caller_of_locked(live.get())};
}

void CallOnOwnerThread(HWND window, int message, const Rect* rect) {
  if (auto owned = OwnedProcedureOf(window)) CallOwnedProcedure(owned->proc, owned->caller, window, message, rect);
}

int InvalidateWindowArea(HWND window, const Rect* rect, int erase) {
  window = InvalidationTarget(window);
  AreaTarget target;
  if (!read_area_target(window, &target)) return 0;
  return invalidate_area(window, target, rect, erase);
}

int InvalidateRect(HWND window, const Rect* rect, int erase) {
  Rect moved;
  AreaTarget target;
  if (!route_request(&window, &rect, &erase, &moved, &target)) return 0;
  // A preview window may hand the request on to another output's.
  const int result =
      target.preview ? InvalidateWindowArea(window, rect, erase) : invalidate_area(window, target, rect, erase);
  PostMessage(window, MSG_DRAW_CLIENT, 0, 0);
  return result;
}

void InvalidatePrivateDCs(HWND window) {
  std::vector<WindowClipInfo*> infos;
  {
    LiveWindow live(window);
    if (!live) return;
    collect_private_dc_clip_infos(live.get(), true, &infos);
  }
  // A DC rebuilds its clipping when its clip info's age is not the one it
  // saw: the age moves on instead of the DC records being touched, which
  // their owner may free meanwhile. Outside the registry, as drawing takes
  // a clip-info lock before it.
  for (WindowClipInfo* info : infos) {
    pthread_mutex_lock(&info->lock);
    ++info->age;
    pthread_mutex_unlock(&info->lock);
    DropClipInfo(info);
  }
}
