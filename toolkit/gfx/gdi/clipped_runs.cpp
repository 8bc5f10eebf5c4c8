// Horizontal and vertical runs cut by the effective region's rectangles and
// the operation rectangle; the row search is cached in the DC's clip cursor.
#include "gfx/gdi/clipped_runs.h"

#include <algorithm>

#include "gfx/gdi/dc_internal.h"

namespace {

// Draws horizontal and vertical runs and single points through the DC's pixel functions, cut to
// the operation rectangle and to each clip rectangle they meet. The clip list is ordered in bands,
// rectangles sharing a top edge, and FindClipRectForRow finds the band for a row, starting from
// the last one found. The runs honour the DC's pixel step by trimming each piece according to its
// start coordinate.
int Phase(int s, int step) { return ((s % step) + step) % step; }

bool SameBand(const ClipRect* a, const ClipRect* band) { return a && a->rect.top == band->rect.top; }

void VerticalRun(DeviceContext* dc, int x, int s, int n) {
  const int step = dc->pixel_step;
  const int f = Phase(s, step);
  // With step 2, s 5 and n 10, the phase 1 comes off both ends: the run starts at 6 with 8 left
  // and sets 6, 8, 10 and 12.
  if (n - 2 * f <= 0) return;
  dc->move_to(dc, x, s + f);
  for (int left = n - 2 * f; left > 0; left -= step) {
    dc->set_pixel(dc);
    dc->current_address += ptrdiff_t(step) * dc->buffer_pitch;
  }
}

}  // namespace

// For a row in a gap between bands this returns the next band below, so callers compare y with its
// top. The cursor must be null or point into the present effective_clip list.
ClipRect* FindClipRectForRow(DeviceContext* dc, int y) {
  const ClipRgn& rgn = dc->effective_clip;
  if (!rgn.head || y < rgn.head->rect.top || y >= rgn.tail->rect.bottom) return nullptr;
  ClipRect* c = dc->clip_cursor ? dc->clip_cursor : rgn.head;
  while (c && y >= c->rect.bottom) c = c->next;
  if (!c) return nullptr;
  while (c->previous && c->previous->rect.bottom > y) c = c->previous;
  while (c->previous && c->previous->rect.top == c->rect.top) c = c->previous;
  dc->clip_cursor = c;
  return c;
}

void DrawClippedHLine(DeviceContext* dc, int x1, int x2, int y) {
  const Rect& op = dc->operation_rect;
  if (y < op.top || y >= op.bottom) return;
  ClipRect* band = FindClipRectForRow(dc, y);
  if (!band || y < band->rect.top) return;
  const int lo = std::max(std::min(x1, x2), op.left);
  // Both ends are drawn, so the exclusive end is one more, added in 64 bits because the larger x
  // may be the greatest int.
  const int hi = int(std::min<int64_t>(int64_t(std::max(x1, x2)) + 1, op.right));
  const int step = dc->pixel_step;
  for (ClipRect* c = band; SameBand(c, band); c = c->next) {
    const int s = std::max(lo, c->rect.left), n = std::min(hi, c->rect.right) - s;
    if (n <= 0) continue;
    const int f = Phase(s, step);
    if (n - 2 * f <= 0) continue;
    dc->move_to(dc, s + f, y);
    dc->horizontal_line(dc, n - 2 * f);
  }
}

// Unlike the horizontal line, the larger end is left out: 2 to 5 draws rows 2, 3 and 4.
void DrawClippedVLine(DeviceContext* dc, int y1, int y2, int x) {
  if (y1 == y2) return;
  const Rect& op = dc->operation_rect;
  if (x < op.left || x >= op.right) return;
  const int lo = std::max(std::min(y1, y2), op.top), hi = std::min(std::max(y1, y2), op.bottom);
  if (lo >= hi) return;
  const ClipRgn& rgn = dc->effective_clip;
  ClipRect* c = FindClipRectForRow(dc, lo);
  // A line that starts above the region finds no row there but may still reach down into it.
  if (!c && rgn.head && lo < rgn.head->rect.top) c = rgn.head;
  for (; c && c->rect.top < hi; c = c->next) {
    if (x < c->rect.left || x >= c->rect.right) continue;
    const int s = std::max(lo, c->rect.top), n = std::min(hi, c->rect.bottom) - s;
    if (n > 0) VerticalRun(dc, x, s, n);
  }
}

void PlotClippedPoint(DeviceContext* dc, int x, int y) {
  const Rect& op = dc->operation_rect;
  if (x < op.left || x >= op.right || y < op.top || y >= op.bottom) return;
  ClipRect* band = FindClipRectForRow(dc, y);
  if (!band || y < band->rect.top) return;
  for (ClipRect* c = band; SameBand(c, band); c = c->next) {
    if (x >= c->rect.left && x < c->rect.right) {
      dc->move_to(dc, x, y);
      dc->set_pixel(dc);
      return;
    }
  }
}
