// Circles, ellipses, arcs and polygons on device contexts: the shape
// generators' spans drawn as clipped runs, outlines as clipped points.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <span>

#include "gfx/gdi/clipped_runs.h"
#include "gfx/gdi/dc_internal.h"
#include "lumgui/draw.h"

namespace {

void FillSpan(void* context, int x1, int x2, int y) {
  DrawClippedHLine(static_cast<DeviceContext*>(context), x1, x2, y);
}

// An outline is only the two ends of each span. It relies on the generators repeating a row with
// several widths to fill its flat parts.
void SpanEnds(void* context, int x1, int x2, int y) {
  auto* dc = static_cast<DeviceContext*>(context);
  PlotClippedPoint(dc, x1, y);
  PlotClippedPoint(dc, x2, y);
}

void Plot(void* context, int x, int y) { PlotClippedPoint(static_cast<DeviceContext*>(context), x, y); }

// One shape call: the centre mapped, the colour set, a single pixel for a
// radius of 0 or less, otherwise draw() inside the bracket over the box of
// the two radii.
template <typename Draw>
void DrawShape(HDC handle, int sx, int sy, int rx, int ry, int color_attribute, Draw draw) {
  // Only the centre is mapped below; the radii are used as screen pixels. Once the lock is held,
  // each path must reach the unlock at the end.
  DeviceContext* dc = LockWindowDC(DCFromHandle(handle));
  if (!dc) return;
  LogicalToScreen(dc, &sx, &sy);
  dc->current_pixel = uint32_t(dc->attributes[color_attribute]);
  dc->pixel_step = 1;
  dc->clip_cursor = nullptr;
  if (rx <= 0 || ry <= 0) {
    SetPixelIfVisible(dc, sx, sy);
  } else {
    // The right and bottom sides are exclusive, hence the + 1: radius 3 around (10, 10) gives 7 to
    // 14 both ways.
    dc->operation_rect = {sx - rx, sy - ry, sx + rx + 1, sy + ry + 1};
    if (BeginScreenDraw(dc) == 0) {
      draw(dc, sx, sy);
      EndScreenDraw(dc);
    }
  }
  UnlockWindowDC(dc);
}

}  // namespace

void Circle(HDC dc, int sx, int sy, int r) {
  DrawShape(dc, sx, sy, r, r, DCA_PEN_COLOR,
            [r](DeviceContext* d, int x, int y) { CircleGenerator(d, x, y, r, SpanEnds); });
}

// Takes the same spans as the outline, so the two shapes share their edge.
void FillCircle(HDC dc, int sx, int sy, int r) {
  DrawShape(dc, sx, sy, r, r, DCA_BRUSH_COLOR,
            [r](DeviceContext* d, int x, int y) { CircleGenerator(d, x, y, r, FillSpan); });
}

void Ellipse(HDC dc, int sx, int sy, int rx, int ry) {
  DrawShape(dc, sx, sy, rx, ry, DCA_PEN_COLOR,
            [rx, ry](DeviceContext* d, int x, int y) { EllipseGenerator(d, x, y, rx, ry, SpanEnds); });
}

void FillEllipse(HDC dc, int sx, int sy, int rx, int ry) {
  DrawShape(dc, sx, sy, rx, ry, DCA_BRUSH_COLOR,
            [rx, ry](DeviceContext* d, int x, int y) { EllipseGenerator(d, x, y, rx, ry, FillSpan); });
}

// The drawing box is that of the whole circle, however short the arc, and a radius of 0 or less
// gives a pixel whatever the angles.
void CircleArc(HDC dc, int sx, int sy, int r, int start, int sweep) {
  DrawShape(dc, sx, sy, r, r, DCA_PEN_COLOR,
            [=](DeviceContext* d, int x, int y) { CircleArcGenerator(d, x, y, r, start, sweep, Plot); });
}

// FALSE means bad arguments, no context or no memory. When the lock or the drawing bracket is
// refused, nothing is drawn but the result is TRUE.
BOOL FillPolygon(HDC handle, const Point* points, int count) {
  if (!points || count < 3) return FALSE;
  DeviceContext* named = DCFromHandle(handle);
  if (!named) return FALSE;
  DeviceContext* dc = LockWindowDC(named);
  if (!dc) return TRUE;
  const bool monotone = PolygonIsMonotoneVertical(points, count);
  // The caller's points are const, so the mapping works on a copy. The allocation must not throw,
  // or the unlock would be skipped.
  std::unique_ptr<Point[]> mapped(new (std::nothrow) Point[size_t(count)]);
  if (!mapped) {
    UnlockWindowDC(dc);
    return FALSE;
  }
  std::copy(points, points + count, mapped.get());
  // Starts inside out, so the first point sets all four sides.
  Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (Point& p : std::span(mapped.get(), size_t(count))) {
    LogicalToScreen(dc, &p.x, &p.y);
    box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
  }
  dc->operation_rect = {box.left, box.top, box.right + 1, box.bottom + 1};
  dc->current_pixel = uint32_t(dc->attributes[DCA_BRUSH_COLOR]);
  dc->pixel_step = 1;
  dc->clip_cursor = nullptr;
  BOOL ok = TRUE;
  if (BeginScreenDraw(dc) == 0) {
    // Flat outlines are drawn as lines because the generators leave out the bottom row and send
    // nothing for zero height. If all points coincide, this first case draws them.
    if (box.left == box.right)
      DrawClippedVLine(dc, box.top, box.bottom, box.left);
    else if (box.top == box.bottom)
      DrawClippedHLine(dc, box.left, box.right, box.top);
    else if (monotone)
      ok = MonotoneVerticalPolygonGenerator(dc, mapped.get(), count, FillSpan);
    else
      ok = PolygonGenerator(dc, mapped.get(), count, FillSpan);
    // Runs after a failed generator too; ok carries the failure past the end of the bracket and
    // the unlock.
    EndScreenDraw(dc);
  }
  UnlockWindowDC(dc);
  return ok;
}
