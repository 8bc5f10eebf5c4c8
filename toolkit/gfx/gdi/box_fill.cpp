// Boxes through device contexts: the box set-up, the walk over the clip
// rectangles and FillBox.
#include <algorithm>

#include "gfx/gal/surface_within.h"
#include "gfx/gdi/dc_internal.h"

namespace {

SurfaceRect ToSurfaceRect(const Rect& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// Calls draw(part) for every clip rectangle's overlap with the operation
// rectangle.
template <typename Draw>
void ForEachClipPart(const DeviceContext* dc, const Rect& operation, Draw draw) {
  for (const ClipRect* c = dc->effective_clip.head; c; c = c->next) {
    Rect part;
    if (OverlapRects(c->rect, operation, &part)) draw(part);
  }
}

void PutBoxParts(DeviceContext* dc, const SurfaceRect& box, const Bitmap* bitmap, int keyed) {
  ForEachClipPart(dc, dc->operation_rect, [&](const Rect& part) {
    if (dc->raster_operation == RASTER_COPY) {
      PutBoxToSurfaceWithin(dc->surface, box, ToSurfaceRect(part), bitmap, dc->output, keyed);
      return;
    }
    // The operation rectangle may be larger than the box (a one-row bitmap
    // put into a taller drawing): read only the rows and columns the
    // bitmap has.
    const Rect source{box.x, box.y, box.x + int(std::min<uint32_t>(bitmap->width, uint32_t(box.w))),
                      box.y + int(std::min<uint32_t>(bitmap->height, uint32_t(box.h)))};
    Rect in_bitmap;
    if (!IntersectRect(&in_bitmap, &part, &source)) return;
    dc->pixel_step = 1;
    const int bpp = bitmap->bytes_per_pixel;
    const uint8_t* row =
        bitmap->pixels + ptrdiff_t(in_bitmap.left - box.x) * bpp + ptrdiff_t(in_bitmap.top - box.y) * bitmap->pitch;
    for (int y = in_bitmap.top; y < in_bitmap.bottom; ++y, row += bitmap->pitch) {
      dc->move_to(dc, in_bitmap.left, y);
      dc->put_line(dc, row, in_bitmap.right - in_bitmap.left);
    }
  });
}

}  // namespace

// The box's corners on the screen, in order.
Rect MapBox(const DeviceContext* dc, int x, int y, int w, int h) {
  int x0 = x, y0 = y, x1 = ClampToInt(int64_t(x) + w), y1 = ClampToInt(int64_t(y) + h);
  LogicalToScreen(dc, &x0, &y0);
  LogicalToScreen(dc, &x1, &y1);
  x0 = ClampFar(x0), y0 = ClampFar(y0), x1 = ClampFar(x1), y1 = ClampFar(y1);
  return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

SurfaceRect SetupBox(DeviceContext* dc, int x, int y, int w, int h) {
  const Rect r = MapBox(dc, x, y, w, h);
  dc->operation_rect = r;
  return ToSurfaceRect(r);
}

void FillBoxInClipRects(DeviceContext* dc, const SurfaceRect& box, const Rect& operation) {
  ForEachClipPart(dc, operation, [&](const Rect& part) {
    if (dc->raster_operation == RASTER_COPY) {
      FillSurfaceRectWithin(dc->surface, box, ToSurfaceRect(part), dc->current_pixel, dc->output);
      return;
    }
    dc->pixel_step = 1;
    for (int y = part.top; y < part.bottom; ++y) {
      dc->move_to(dc, part.left, y);
      dc->horizontal_line(dc, part.right - part.left);
    }
  });
}

void FillBoxInClipRects(DeviceContext* dc, const SurfaceRect& box) { FillBoxInClipRects(dc, box, dc->operation_rect); }

void PutBoxInClipRects(DeviceContext* dc, const SurfaceRect& box, const Bitmap* bitmap) {
  PutBoxParts(dc, box, bitmap, 0);
}

void PutKeyedBoxInClipRects(DeviceContext* dc, const SurfaceRect& box, const Bitmap* bitmap) {
  PutBoxParts(dc, box, bitmap, 1);
}

// The rectangles stay in registers from the mapping to the fill: read back
// from the DC just after being stored, they can wait for the stores of the
// last operation's pixels to drain.
void FillBox(HDC handle, int x, int y, int w, int h) {
  if (w < 1 || h < 1) return;
  DeviceContext* dc = LockWindowDC(DCFromHandle(handle));
  if (!dc) return;
  const Rect mapped = MapBox(dc, x, y, w, h);
  dc->current_pixel = uint32_t(dc->attributes[DCA_BRUSH_COLOR]);
  dc->clip_cursor = nullptr;
  dc->pixel_step = 1;
  Rect operation;
  if (BeginScreenDraw(dc, mapped, &operation) == 0) {
    FillBoxInClipRects(dc, ToSurfaceRect(mapped), operation);
    EndScreenDraw(dc);
  }
  UnlockWindowDC(dc);
}
