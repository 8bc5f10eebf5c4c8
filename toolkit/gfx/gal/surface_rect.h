// Rectangle overlap for the graphics layer's own hot paths: every fill, put
// and flush cuts its rectangle more than once, and inline the compiler keeps
// the rectangles in registers.
#pragma once
#include <algorithm>
#include <cstdint>

#include "lumgui/gal.h"

// out = overlap of a and b (always written; a zero size when they do not
// meet); true when it holds a pixel. out may be a or b.
[[gnu::always_inline]] inline bool OverlapSurfaceRects(const SurfaceRect& a, const SurfaceRect& b, SurfaceRect* out) {
  auto span = [](int64_t a0, int64_t alen, int64_t b0, int64_t blen, int32_t* start, int32_t* len) {
    const int64_t s = std::max(a0, b0), e = std::min(a0 + alen, b0 + blen);
    *start = static_cast<int32_t>(s);
    *len = e - s > 0 ? static_cast<int32_t>(e - s) : 0;
  };
  SurfaceRect r;
  span(a.x, a.w, b.x, b.w, &r.x, &r.w);
  span(a.y, a.h, b.y, b.h, &r.y, &r.h);
  *out = r;
  return r.w > 0 && r.h > 0;
}

// Cuts clip to the surface and makes it the surface's clip rectangle; the
// cut rectangle, for callers that go on with it in registers.
inline SurfaceRect StoreClipRect(Surface* surface, const SurfaceRect& clip) {
  SurfaceRect cut;
  OverlapSurfaceRects(clip, {0, 0, surface->width, surface->height}, &cut);
  surface->clip_rect = cut;
  return cut;
}
