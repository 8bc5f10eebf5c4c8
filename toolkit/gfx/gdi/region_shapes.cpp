// Regions of filled circles, ellipses and polygons, built from the spans of
// the shape generators.
#include <algorithm>

#include "lumgui/region.h"
#include "lumgui/shape_generators.h"

namespace {

struct SpanTarget {
  ClipRgn* region;
  bool failed;
};

// Unites the row of the span into the region. After a failure the region
// stays empty, so later spans are ignored.
void AddSpanToRegion(void* context, int x1, int x2, int y) {
  auto* target = static_cast<SpanTarget*>(context);
  if (target->failed) return;
  Rect row{std::min(x1, x2), y, std::max(x1, x2) + 1, y + 1};
  BOOL ok = IsEmptyClipRgn(target->region) ? SetClipRgn(target->region, &row) : AddClipRect(target->region, &row);
  target->failed = !ok;
}

BOOL single_pixel(ClipRgn* region, int x, int y) {
  Rect pixel{x, y, x + 1, y + 1};
  return SetClipRgn(region, &pixel);
}

}  // namespace

BOOL InitCircleRegion(ClipRgn* region, int x, int y, int r) {
  EmptyClipRgn(region);
  if (r <= 0) return single_pixel(region, x, y);
  SpanTarget target{region, false};
  CircleGenerator(&target, x, y, r, AddSpanToRegion);
  return !target.failed;
}

BOOL InitEllipseRegion(ClipRgn* region, int x, int y, int rx, int ry) {
  EmptyClipRgn(region);
  if (rx <= 0 || ry <= 0) return single_pixel(region, x, y);
  SpanTarget target{region, false};
  EllipseGenerator(&target, x, y, rx, ry, AddSpanToRegion);
  return !target.failed;
}

BOOL InitPolygonRegion(ClipRgn* region, const Point* points, int count) {
  EmptyClipRgn(region);
  SpanTarget target{region, false};
  BOOL generated = PolygonIsMonotoneVertical(points, count)
                       ? MonotoneVerticalPolygonGenerator(&target, points, count, AddSpanToRegion)
                       : PolygonGenerator(&target, points, count, AddSpanToRegion);
  if (!generated) EmptyClipRgn(region);
  return generated && !target.failed;
}
