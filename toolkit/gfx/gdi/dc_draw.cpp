// The bracket around every drawing operation: the window's clip-info lock,
// the output's screen lock, the cursor guard and the flush to the host.
#include <algorithm>
#include <limits>

#include "gfx/gdi/dc_internal.h"

// Nests the locks of a drawing: the window's clip-info lock, then the output's screen lock, then
// CursorLock. BeginScreenDraw stores the cut operation rectangle in the DC and EndScreenDraw
// flushes from that field, so it must not change in between. HeldScreenDraw stretches one such
// bracket over many parts and flushes their union. LockDC hands out a pixel address instead of
// drawing, and its screen lock stays held until UnlockDC.
std::mutex CursorLock;

namespace {

bool OnScreenSurface(const DeviceContext* dc) { return dc->surface == ScreenSurface; }

// Takes the screen lock of the DC's output and the cursor guard.
void LockOutput(DeviceContext* dc) {
  // Must come first: it chooses the screen_lock taken on the next line, along with the buffer and
  // pitch.
  SelectDCBuffer(dc);
  dc->screen_lock->lock();
  if (dc->dc_kind != DC_KIND_MEMORY) CursorDrawGuard(dc, 0);
}

void UnlockOutput(DeviceContext* dc) {
  if (dc->dc_kind != DC_KIND_MEMORY) CursorDrawGuard(dc, 1);
  dc->screen_lock->unlock();
}

}  // namespace

void CursorDrawGuard(DeviceContext* dc, int end) {
  const Rect& r = dc->operation_rect;
  if (!OnScreenSurface(dc)) {
    if (end) FlushSurfaceRect(dc->surface, r.left, r.top, r.right - r.left, r.bottom - r.top);
    return;
  }
  if (!end) {
    CursorLock.lock();
    dc->cursor_erased = DCCursor().hide_if_over(&r);
    return;
  }
  // The cursor goes back before the flush, so the host gets the rectangle with the cursor already
  // in it.
  if (dc->cursor_erased) DCCursor().show();
  dc->cursor_erased = 0;
  FlushSurfaceRect(dc->surface, r.left, r.top, r.right - r.left, r.bottom - r.top);
  CursorLock.unlock();
}

DeviceContext* LockWindowDC(DeviceContext* dc) {
  if (!dc) return nullptr;
  if (dc->dc_kind != DC_KIND_WINDOW) return dc;
  const DCWindowOps& w = DCWindows();
  // Without clip info nothing is locked here, and UnlockWindowDC makes the same test, so the pair
  // stays balanced.
  if (!dc->clip_info) return IsDCWindowVisible(dc) ? dc : nullptr;
  w.lock_clip(dc->clip_info);
  if (!RegenerateDCClipRegion(dc, false)) {
    w.unlock_clip(dc->clip_info);
    return nullptr;
  }
  return dc;
}

void UnlockWindowDC(DeviceContext* dc) {
  if (dc->dc_kind == DC_KIND_WINDOW && dc->clip_info) DCWindows().unlock_clip(dc->clip_info);
}

int BeginScreenDraw(DeviceContext* dc, const Rect& wanted, Rect* operation) {
  const bool meets = OverlapRects(wanted, dc->effective_clip.bounding_box, operation);
  // Stored even when nothing meets: 0..10 cut to a clip of 20..30 leaves left 20 and right 10, an
  // empty rectangle.
  dc->operation_rect = *operation;
  if (!meets) return -1;
  LockOutput(dc);
  return 0;
}

int BeginScreenDraw(DeviceContext* dc) {
  Rect operation;
  return BeginScreenDraw(dc, dc->operation_rect, &operation);
}

void EndScreenDraw(DeviceContext* dc) { UnlockOutput(dc); }

bool HeldScreenDraw::Part() {
  Rect& op = dc_->operation_rect;
  if (!OverlapRects(op, dc_->effective_clip.bounding_box, &op)) return false;
  const bool guarded = dc_->dc_kind != DC_KIND_MEMORY && OnScreenSurface(dc_);
  if (!held_) {
    SelectDCBuffer(dc_);
    dc_->screen_lock->lock();
    if (guarded) CursorLock.lock();
    dc_->cursor_erased = 0;
    drawn_ = op;
    held_ = true;
  } else {
    drawn_ = {std::min(drawn_.left, op.left), std::min(drawn_.top, op.top), std::max(drawn_.right, op.right),
              std::max(drawn_.bottom, op.bottom)};
  }
  // Asked part by part until one meets the cursor; from then on it stays erased until Release.
  if (guarded && !dc_->cursor_erased) dc_->cursor_erased = DCCursor().hide_if_over(&op);
  return true;
}

void HeldScreenDraw::Release() {
  if (!held_) return;
  held_ = false;
  // UnlockOutput flushes operation_rect, so the union stands in for it during the call and the
  // last part's rectangle is put back.
  const Rect kept = dc_->operation_rect;
  dc_->operation_rect = drawn_;
  UnlockOutput(dc_);
  dc_->operation_rect = kept;
}

uint8_t* LockDC(HDC handle, const Rect* rect, int* width, int* height, int* pitch) {
  DeviceContext* dc = LockWindowDC(DCFromHandle(handle));
  if (!dc) return nullptr;
  Rect op = dc->device_rect;
  if (rect) {
    Rect moved = *rect;
    if (dc->dc_kind == DC_KIND_WINDOW) {
      // A window DC's rectangle is relative to its device rectangle: with left at 100, 5..25
      // becomes 105..125.
      moved.left += dc->device_rect.left, moved.right += dc->device_rect.left;
      moved.top += dc->device_rect.top, moved.bottom += dc->device_rect.top;
    }
    if (!IntersectRect(&op, &moved, &dc->device_rect)) {
      UnlockWindowDC(dc);
      return nullptr;
    }
  }
  dc->operation_rect = op;
  uint8_t* address = nullptr;
  // The clip bounds may cut the rectangle further, so the size and address given back describe
  // what is left, not what was asked for.
  if (BeginScreenDraw(dc) == 0) {
    const Rect& r = dc->operation_rect;
    if (width) *width = r.right - r.left;
    if (height) *height = r.bottom - r.top;
    if (pitch) *pitch = dc->buffer_pitch;
    address =
        dc->buffer + ptrdiff_t(r.top) * dc->buffer_pitch + ptrdiff_t(r.left) * dc->surface->format->bytes_per_pixel;
  }
  UnlockWindowDC(dc);
  return address;
}

void UnlockDC(HDC handle) {
  // Pairs only with a LockDC that returned an address; after a null there is no lock to release.
  if (DeviceContext* dc = DCFromHandle(handle)) UnlockOutput(dc);
}

void LogicalToScreen(const DeviceContext* dc, int* x, int* y) {
  if (dc->dc_kind == DC_KIND_SCREEN) return;
  if (dc->attributes[DCA_MAP_MODE] == 0) {
    *x = ClampToInt(int64_t(*x) + dc->device_rect.left);
    *y = ClampToInt(int64_t(*y) + dc->device_rect.top);
    return;
  }
  // 128 bits: a difference of two ints times an extent passes 64.
  auto map = [](int v, int worg, int wext, int vext, int vorg, int dev) {
    // A zero window extent maps to the origins alone. Otherwise v 30, worg 10, vext 3, wext 2
    // gives 30, and vorg 5 with dev 100 makes 135.
    const __int128 scaled = wext ? (__int128(v) - worg) * vext / wext : 0;
    const __int128 limit = std::numeric_limits<int>::max();
    return int(std::clamp<__int128>(scaled + vorg + dev, -limit - 1, limit));
  };
  *x = map(*x, dc->window_origin.x, dc->window_extent.x, dc->view_extent.x, dc->view_origin.x, dc->device_rect.left);
  *y = map(*y, dc->window_origin.y, dc->window_extent.y, dc->view_extent.y, dc->view_origin.y, dc->device_rect.top);
}
