// Clipping set by the caller of a device context. A window DC keeps it as its
// local region in DC coordinates, so that it can be laid over the window's
// visible region again whenever that region changes; screen and memory DCs
// clip their effective region directly.
#include <algorithm>
#include <climits>

#include "gfx/gdi/dc_internal.h"

namespace {

// What a window DC's local clipping starts from when it is first narrowed.
constexpr Rect kWholeDC{0, 0, 65535, 65535};

bool IsWindowDC(const DeviceContext* dc) { return dc->dc_kind == DC_KIND_WINDOW; }

// A normalised copy; false for a null or empty rectangle.
bool Normalised(const Rect* rect, Rect* out) {
  if (!rect) return false;
  *out = *rect;
  NormalizeRect(out);
  return !IsRectEmpty(out);
}

int Saturated(long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// DC coordinates to the screen coordinates of a window DC's effective region.
Rect ToScreen(const DeviceContext* dc, const Rect& r) {
  const long long dx = dc->device_rect.left, dy = dc->device_rect.top;
  return {Saturated(r.left + dx), Saturated(r.top + dy), Saturated(r.right + dx), Saturated(r.bottom + dy)};
}

void StartLocalClip(DeviceContext* dc) {
  if (dc->has_local_clip) return;
  SetClipRgn(&dc->local_clip, &kWholeDC);
  dc->has_local_clip = 1;
}

void RebuildUnderClipLock(DeviceContext* dc) {
  const DCWindowOps& w = DCWindows();
  if (dc->clip_info) w.lock_clip(dc->clip_info);
  RegenerateDCClipRegion(dc, true);
  if (dc->clip_info) w.unlock_clip(dc->clip_info);
}

// Screen and memory DCs: the effective region becomes what lies of the
// rectangle inside the device rectangle.
void SelectWithinDevice(DeviceContext* dc, const Rect& r) {
  Rect inside;
  if (IntersectRect(&inside, &r, &dc->device_rect))
    SetClipRgn(&dc->effective_clip, &inside);
  else
    EmptyClipRgn(&dc->effective_clip);
}

// Exclude and intersect change the effective region directly and take no
// lock; a window DC also keeps the change in its local region for rebuilds.
void NarrowClip(HDC handle, const Rect* rect, BOOL (*narrow)(ClipRgn*, const Rect*)) {
  DeviceContext* dc = DCFromHandle(handle);
  Rect r;
  if (!dc || !Normalised(rect, &r)) return;
  if (!IsWindowDC(dc)) {
    narrow(&dc->effective_clip, &r);
    return;
  }
  StartLocalClip(dc);
  narrow(&dc->local_clip, &r);
  Rect on_screen = ToScreen(dc, r);
  narrow(&dc->effective_clip, &on_screen);
}

}  // namespace

void ExcludeClipRect(HDC handle, const Rect* rect) { NarrowClip(handle, rect, SubtractClipRect); }

void ClipRectIntersect(HDC handle, const Rect* rect) { NarrowClip(handle, rect, IntersectClipRect); }

void IncludeClipRect(HDC handle, const Rect* rect) {
  DeviceContext* dc = DCFromHandle(handle);
  Rect r;
  if (!dc || !Normalised(rect, &r)) return;
  if (!IsWindowDC(dc)) {
    Rect inside;
    if (IntersectRect(&inside, &r, &dc->device_rect)) AddClipRect(&dc->effective_clip, &inside);
    return;
  }
  AddClipRect(&dc->local_clip, &r);  // an empty local region becomes the rectangle
  dc->has_local_clip = 1;
  RebuildUnderClipLock(dc);
}

void SelectClipRect(HDC handle, const Rect* rect) {
  DeviceContext* dc = DCFromHandle(handle);
  if (!dc) return;
  Rect r = dc->device_rect;
  if (rect && !Normalised(rect, &r)) return;
  if (!IsWindowDC(dc)) {
    SelectWithinDevice(dc, r);
    return;
  }
  if (rect) {
    SetClipRgn(&dc->local_clip, &r);
    dc->has_local_clip = 1;
  } else {
    EmptyClipRgn(&dc->local_clip);
    dc->has_local_clip = 0;
  }
  RebuildUnderClipLock(dc);
}

void SelectClipRegion(HDC handle, const ClipRgn* region) {
  DeviceContext* dc = DCFromHandle(handle);
  if (!dc || !region) return;
  if (!IsWindowDC(dc)) {
    ClipRgnCopy(&dc->effective_clip, region);
    IntersectClipRect(&dc->effective_clip, &dc->device_rect);
    return;
  }
  ClipRgnCopy(&dc->local_clip, region);
  dc->has_local_clip = 1;
  RebuildUnderClipLock(dc);
}

void GetBoundsRect(HDC handle, Rect* rect) {
  const DeviceContext* dc = DCFromHandle(handle);
  if (!dc || !rect) return;
  if (!IsWindowDC(dc))
    *rect = dc->effective_clip.bounding_box;
  else
    *rect = dc->has_local_clip ? dc->local_clip.bounding_box : Rect{0, 0, 0, 0};
}

BOOL PtVisible(HDC handle, int x, int y) {
  const DeviceContext* dc = DCFromHandle(handle);
  if (!dc) return FALSE;
  if (!IsWindowDC(dc)) return PtInRegion(&dc->effective_clip, x, y);
  return !dc->has_local_clip || PtInRegion(&dc->local_clip, x, y);
}

BOOL RectVisible(HDC handle, const Rect* rect) {
  const DeviceContext* dc = DCFromHandle(handle);
  if (!dc || !rect) return FALSE;
  Rect r = *rect;
  NormalizeRect(&r);
  if (!IsWindowDC(dc)) return RectInRegion(&dc->effective_clip, &r);
  return !dc->has_local_clip || RectInRegion(&dc->local_clip, &r);
}
