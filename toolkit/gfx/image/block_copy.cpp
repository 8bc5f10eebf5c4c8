// Block copies between device contexts, scaled copies and reading a box of a
// device context back into a bitmap.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "gfx/gdi/clipped_runs.h"
#include "gfx/gdi/dc_internal.h"
#include "lumgui/bitmap.h"

namespace {

// Copies boxes between device contexts, plain or scaled, and reads a box back into a bitmap. Both
// copies lock the destination, move positions to surface coordinates, record the touched area in
// operation_rect, and only then open the drawing bracket and put pixels through the clip
// rectangles. When source and destination share a surface, the area covers both boxes and the
// order of work changes, so that pixels are read before they are overwritten. Each way out after
// the destination is locked must unlock it again.
int DeviceWidth(const DeviceContext* dc) { return dc->device_rect.right - dc->device_rect.left; }
int DeviceHeight(const DeviceContext* dc) { return dc->device_rect.bottom - dc->device_rect.top; }

// position + size into *end; false when the sum leaves the int range.
bool SpanEnd(int position, int size, int* end) {
  // Added in 64 bits because int overflow is undefined: 2147483647 + 1 is caught here, and *end is
  // then left untouched.
  const int64_t sum = int64_t(position) + size;
  if (sum < std::numeric_limits<int>::min() || sum > std::numeric_limits<int>::max()) return false;
  *end = int(sum);
  return true;
}

// Window DCs address the surface from their device rectangle's corner; false
// when a point so moved leaves the int range.
bool ToSurface(const DeviceContext* dc, int* x, int* y) {
  // Other kinds of DC keep their coordinates. If only the second sum fails, *x has already moved,
  // so callers must give up on false.
  if (dc->dc_kind != DC_KIND_WINDOW) return true;
  return SpanEnd(*x, dc->device_rect.left, x) && SpanEnd(*y, dc->device_rect.top, y);
}

// A source read from the screen surface while drawing elsewhere keeps the
// cursor out of what it copies.
class SourceCursorGuard {
 public:
  // On a shared surface source_ stays null and every method does nothing; the destination's
  // operation_rect then already spans the source box.
  SourceCursorGuard(DeviceContext* source, const DeviceContext* destination)
      : source_(source->surface != destination->surface && source->surface == ScreenSurface ? source : nullptr) {}
  // Overwrites the source DC's own operation_rect, and has to come before Begin so that the guard
  // works on the box being read.
  void SetRect(const Rect& r) {
    if (source_) source_->operation_rect = r;
  }
  void Begin() {
    if (source_) CursorDrawGuard(source_, 0);
  }
  void End() {
    if (source_) CursorDrawGuard(source_, 1);
  }

 private:
  DeviceContext* source_;
};

// Rectangles of the region in the order a copy within one surface needs.
template <typename Visit>
void WalkClipRects(const ClipRgn& region, bool from_last, Visit visit) {
  if (from_last) {
    for (const ClipRect* c = region.tail; c; c = c->previous) visit(c->rect);
  } else {
    for (const ClipRect* c = region.head; c; c = c->next) visit(c->rect);
  }
}

// The context both scaler callbacks receive; the positions are surface coordinates, already moved
// by ToSurface.
struct StretchToDC {
  DeviceContext* dc;
  uint8_t* line;
  int dx, dy, dw;
  bool clear_cursor;  // rows come bottom-up: the clip cursor only moves down
};

// Every row gets the same buffer, so a row must be put before the next one is built.
void* StretchLineBuffer(void* context, int) { return static_cast<StretchToDC*>(context)->line; }

void PutStretchedLine(void* context, const void* line, int r) {
  auto* s = static_cast<StretchToDC*>(context);
  DeviceContext* dc = s->dc;
  if (s->clear_cursor) dc->clip_cursor = nullptr;
  const int y = s->dy + r;
  ClipRect* band = FindClipRectForRow(dc, y);
  // A row above the band's top lies in a gap between bands and shows nothing.
  if (!band || y < band->rect.top) return;
  const int bpp = dc->surface->format->bytes_per_pixel;
  const auto* pixels = static_cast<const uint8_t*>(line);
  // Rectangles of one band share their top, so a change of top ends the row's work.
  for (ClipRect* c = band; c && c->rect.top == band->rect.top; c = c->next) {
    const int left = std::max(s->dx, c->rect.left), right = std::min(s->dx + s->dw, c->rect.right);
    if (left >= right) continue;
    dc->move_to(dc, left, y);
    // Skips the pixels cut off on the left: with dx 10 and a clip edge at 14, the put starts 4
    // pixels into the line.
    dc->put_line(dc, pixels + ptrdiff_t(left - s->dx) * bpp, right - left);
  }
}

// Cuts a position and size to [0, limit): false when nothing is left.
bool FitSpan(int* position, int* size, int limit) {
  // Position -5 with size 20 and limit 100 becomes start 0 and end 15, so the size shrinks to 15.
  const int start = std::max(*position, 0), end = int(std::min<int64_t>(int64_t(*position) + *size, limit));
  if (start >= end) return false;
  *position = start;
  *size = end - start;
  return true;
}

}  // namespace

void BitBlt(HDC src_handle, int sx, int sy, int sw, int sh, HDC dst_handle, int dx, int dy, uint32_t) {
  DeviceContext* src = DCFromHandle(src_handle);
  if (!src || !src->surface) return;
  DeviceContext* dst = LockWindowDC(DCFromHandle(dst_handle));
  if (!dst) return;
  // A size of zero or less stands for the source's whole width or height.
  if (sw <= 0) sw = DeviceWidth(src);
  if (sh <= 0) sh = DeviceHeight(src);
  Rect from{sx, sy, 0, 0}, to{dx, dy, 0, 0};
  // Both boxes are checked corner by corner before anything is drawn, so the rectangle arithmetic
  // below stays within int.
  if (!ToSurface(src, &from.left, &from.top) || !ToSurface(dst, &to.left, &to.top) ||
      !SpanEnd(from.left, sw, &from.right) || !SpanEnd(from.top, sh, &from.bottom) ||
      !SpanEnd(to.left, sw, &to.right) || !SpanEnd(to.top, sh, &to.bottom)) {
    UnlockWindowDC(dst);
    return;
  }
  sx = from.left, sy = from.top, dx = to.left, dy = to.top;
  const bool same_surface = src->surface == dst->surface;
  if (same_surface)
    GetBoundRect(&dst->operation_rect, &from, &to);
  else
    dst->operation_rect = to;
  SourceCursorGuard guard(src, dst);
  guard.SetRect(from);
  if (BeginScreenDraw(dst) == 0) {
    guard.Begin();
    const Rect bounds = dst->operation_rect;
    // When the copy moves down on one surface, the last rectangles go first; otherwise an upper
    // rectangle's output could overwrite rows that a lower one has yet to read.
    WalkClipRects(dst->effective_clip, same_surface && sy < dy, [&](const Rect& rect) {
      Rect part;
      if (!OverlapRects(rect, bounds, &part)) return;
      SurfaceRect clip{part.left, part.top, part.right - part.left, part.bottom - part.top};
      SetSurfaceClipRect(dst->surface, &clip);
      // The whole boxes are passed each time and the surface clip does the cutting. They are built
      // afresh so that nothing written through the pointers reaches the next rectangle.
      SurfaceRect source{sx, sy, sw, sh}, destination{dx, dy, sw, sh};
      BlitSurfaceClipped(src->surface, &source, dst->surface, &destination);
    });
    guard.End();
    EndScreenDraw(dst);
  }
  UnlockWindowDC(dst);
}

void StretchBlt(HDC src_handle, int sx, int sy, int sw, int sh, HDC dst_handle, int dx, int dy, int dw, int dh,
                uint32_t) {
  DeviceContext* src = DCFromHandle(src_handle);
  if (!src || !src->surface) return;
  DeviceContext* dst = LockWindowDC(DCFromHandle(dst_handle));
  if (!dst) return;
  const PixelFormat* format = dst->surface->format;
  auto finish = [&] { UnlockWindowDC(dst); };
  // Rows are put as raw pixels without conversion, so differing depths are refused.
  if (src->surface->format->bits_per_pixel != format->bits_per_pixel) return finish();
  sx = std::max(sx, 0), sy = std::max(sy, 0), dx = std::max(dx, 0), dy = std::max(dy, 0);
  if (sx >= DeviceWidth(src) || sy >= DeviceHeight(src) || dx >= DeviceWidth(dst) || dy >= DeviceHeight(dst))
    return finish();
  // Position 30 and size 100 on a device 100 wide give 70, as does a size of zero or less.
  auto fit = [](int position, int size, int device) {
    return size <= 0 || int64_t(position) + size > device ? device - position : size;
  };
  sw = fit(sx, sw, DeviceWidth(src)), sh = fit(sy, sh, DeviceHeight(src));
  dw = fit(dx, dw, DeviceWidth(dst)), dh = fit(dy, dh, DeviceHeight(dst));
  if (!ToSurface(src, &sx, &sy) || !ToSurface(dst, &dx, &dy)) return finish();
  // A window reaching past the screen: only the part of the source on its
  // surface is read.
  if (!FitSpan(&sx, &sw, src->surface->width) || !FitSpan(&sy, &sh, src->surface->height)) return finish();
  const Rect from{sx, sy, sx + sw, sy + sh}, to{dx, dy, dx + dw, dy + dh};
  auto* line = static_cast<uint8_t*>(std::malloc(size_t(dw) * format->bytes_per_pixel));
  if (!line) return finish();
  const int bpp = src->surface->format->bytes_per_pixel;
  // A record laid over the source surface's own memory: nothing is copied, and it must not be
  // unloaded, which would free the surface's pixels.
  Bitmap source{};
  source.bits_per_pixel = src->surface->format->bits_per_pixel;
  source.bytes_per_pixel = uint8_t(bpp);
  source.width = uint32_t(sw), source.height = uint32_t(sh);
  source.pitch = uint32_t(src->surface->pitch);
  source.pixels = static_cast<uint8_t*>(src->surface->pixels) + size_t(sy) * source.pitch + size_t(sx) * bpp;
  const bool same_surface = src->surface == dst->surface;
  if (same_surface)
    GetBoundRect(&dst->operation_rect, &from, &to);
  else
    dst->operation_rect = to;
  SourceCursorGuard guard(src, dst);
  guard.SetRect(from);
  if (BeginScreenDraw(dst) == 0) {
    guard.Begin();
    dst->pixel_step = 1;
    dst->clip_cursor = nullptr;
    // Overlapping boxes on one surface take the scaler that delivers rows bottom-up, and
    // PutStretchedLine then resets the clip cursor for each row.
    const bool upward = same_surface && DoesIntersect(&from, &to);
    StretchToDC rows{dst, line, dx, dy, dw, upward};
    if (upward)
      BitmapDDAScaler2(&rows, &source, dw, dh, StretchLineBuffer, PutStretchedLine);
    else
      BitmapDDAScaler(&rows, &source, dw, dh, StretchLineBuffer, PutStretchedLine);
    guard.End();
    EndScreenDraw(dst);
  }
  // Reached even when the drawing bracket could not be opened, so the line and the lock are
  // released either way.
  std::free(line);
  finish();
}

BOOL GetBitmapFromDC(HDC handle, int x, int y, int w, int h, Bitmap* bitmap) {
  DeviceContext* dc = DCFromHandle(handle);
  int x0 = x, y0 = y, x1, y1;
  if (!dc || !dc->surface || !bitmap || !SpanEnd(x, w, &x1) || !SpanEnd(y, h, &y1)) return FALSE;
  const bool window = dc->dc_kind == DC_KIND_WINDOW && dc->clip_info;
  // The clip lock is held from regenerating the region until the read is over.
  if (window) {
    DCWindows().lock_clip(dc->clip_info);
    RegenerateDCClipRegion(dc, false);
  }
  LogicalToScreen(dc, &x0, &y0);
  LogicalToScreen(dc, &x1, &y1);
  Rect corners{x0, y0, x1, y1};
  // Mapping may swap the corners, and operation_rect needs left before right and top before
  // bottom.
  NormalizeRect(&corners);
  const SurfaceRect box{x0, y0, w, h};
  SelectDCBuffer(dc);
  dc->screen_lock->lock();
  // Under the screen lock: every thread's caret reads the screen through the
  // one screen DC.
  dc->operation_rect = corners;
  if (dc->dc_kind != DC_KIND_MEMORY) CursorDrawGuard(dc, 0);
  // The result is kept until the bracket and the clip lock are closed, so a failed read releases
  // them too.
  const int result = GetBoxFromSurface(dc->surface, &box, bitmap);
  EndScreenDraw(dc);
  if (window) DCWindows().unlock_clip(dc->clip_info);
  return result == 0 ? TRUE : FALSE;
}
