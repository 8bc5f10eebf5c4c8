// Span generators of filled circles, ellipses and polygons.
#include "lumgui/shape_generators.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "gfx/gdi/fixed_convert.h"

namespace {

// A span at sy + offset and, unless the offset is 0, at sy - offset.
void mirrored_span(void* context, SpanCallback span, int sx, int half_width, int sy, int offset) {
  span(context, sx - half_width, sx + half_width, sy + offset);
  if (offset) span(context, sx - half_width, sx + half_width, sy - offset);
}

// The product is taken in 64 bits so that large values cannot overflow, and the quotient is cut
// toward zero: scaled(1, 2, 4) is 0.
int scaled(int value, int numerator, int denominator) {
  return static_cast<int>(static_cast<int64_t>(value) * numerator / denominator);
}

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

// A midpoint walk over one eighth of the circle, mirrored into the rest. The sign of d decides
// whether y also moves inward, and e stays 2 * (x - y) + 5, what d gains on such a step. Rows may
// repeat with growing widths: for r = 3, the rows at offset 3 get half widths 0, then 1.
void CircleGenerator(void* context, int sx, int sy, int r, SpanCallback span) {
  int x = 0;
  int y = r;
  int d = 1 - r;
  int e = 5 - 2 * r;
  do {
    mirrored_span(context, span, sx, x, sy, y);
    if (x != y) mirrored_span(context, span, sx, y, sy, x);
    if (d >= 0) {
      --y;
      d += e;
      e += 4;
    } else {
      d += 2 * x + 3;
      e += 2;
    }
    ++x;
  } while (y >= x);
}

// One eighth of a circle of the larger radius, in 1/64 pixel, scaled down
// along the shorter axis.
void EllipseGenerator(void* context, int sx, int sy, int rx, int ry, SpanCallback span) {
  // A radius of at least 1 keeps the divisions by big defined.
  rx = std::max(rx, 1);
  ry = std::max(ry, 1);
  const int big = std::max(rx, ry);
  const int small = std::min(rx, ry);
  int64_t u = 0;
  int64_t v = static_cast<int64_t>(big) * 64;
  int last_a = -1, last_b = -1, last_a_scaled = -1, last_b_scaled = -1;
  int previous_b = INT_MAX;
  for (;;) {
    int a = static_cast<int>((u + 32) >> 6);
    int b = static_cast<int>((v + 32) >> 6);
    int a_scaled = scaled(a, small, big);
    int b_scaled = scaled(b, small, big);
    if (rx > ry) {
      // A span is sent only if its row or half width changed. With rx = 4 and ry = 2, the second
      // step has a = 1 and b = 4, but a_scaled is still 0, so only the span of half width 1 is
      // new. The test against previous_b stops the walk from repeating spans once a has met b.
      if ((a != last_a || b_scaled != last_b_scaled) && a < previous_b)
        mirrored_span(context, span, sx, a, sy, b_scaled);
      if ((b != last_b || a_scaled != last_a_scaled) && a < b) mirrored_span(context, span, sx, b, sy, a_scaled);
    } else {
      if ((a_scaled != last_a_scaled || b != last_b) && a < b) mirrored_span(context, span, sx, a_scaled, sy, b);
      if ((b_scaled != last_b_scaled || a != last_a) && a < previous_b) {
        mirrored_span(context, span, sx, b_scaled, sy, a);
      }
    }
    last_a = a;
    last_b = b;
    last_a_scaled = a_scaled;
    last_b_scaled = b_scaled;
    previous_b = b;
    // Turns the point by about 1 / big radian. v takes the u just updated, which keeps the radius
    // from growing with each step.
    u += v / big;
    v -= u / big;
    if (a >= b) break;
  }
}

BOOL PolygonIsMonotoneVertical(const Point* points, int count) {
  if (count < 4) return TRUE;
  // An outline whose last point does not repeat the first is left to the general generator.
  if (points[0].x != points[count - 1].x || points[0].y != points[count - 1].y) return FALSE;
  int direction = 0;
  int changes = 0;
  for (int i = 0; i + 1 < count; ++i) {
    int d = sign(points[i].y - points[i + 1].y);
    if (!d) continue;
    if (direction && d != direction) ++changes;
    direction = d;
  }
  // Two changes are allowed because the list may start in the middle of a chain: down, up and down
  // again is still one chain on each side.
  return changes <= 2;
}

namespace {

// Offset of row g of an edge with the given width and height: ceil(g * s)
// with s the 16.16 slope, capped at 0x7FFF pixels.
int edge_offset(int g, fixed slope) {
  fixed product = DoubleToFixed(g * (slope / 65536.0));
  // Adding 0xFFFF before the shift rounds up: g = 3 at slope 0.5 gives 1.5, hence 2.
  int64_t offset = (static_cast<int64_t>(product) + 0xFFFF) >> 16;
  if (offset > 0x7FFF) {
    errno = ERANGE;
    return 0x7FFF;
  }
  return static_cast<int>(offset);
}

// Fills rows [top, bottom) of ends[] along a chain of the outline, walking
// from index `from` to index `to` in steps of `step` (wrapping).
void trace_chain(const Point* points, int count, int from, int to, int step, int top, int rows, int* ends) {
  for (int i = from; i != to;) {
    int next = (i + step + count) % count;
    const Point& pa = points[i];
    const Point& pb = points[next];
    // Level edges fill no row, as the next descending edge starts on the same row.
    if (pb.y > pa.y) {
      fixed slope = fixdivide(std::abs(pb.x - pa.x), pb.y - pa.y);
      // The row of pb is left to the next edge, so a shared vertex is written once and the
      // outline's bottom row not at all.
      for (int g = 0; g < pb.y - pa.y; ++g) {
        int row = pa.y + g - top;
        if (row >= 0 && row < rows) ends[row] = pa.x + sign(pb.x - pa.x) * edge_offset(g, slope);
      }
    }
    i = next;
  }
}

}  // namespace

BOOL MonotoneVerticalPolygonGenerator(void* context, const Point* points, int count, SpanCallback span) {
  if (count < 3) return TRUE;
  int top = 0, bottom = 0;
  for (int i = 1; i < count; ++i) {
    if (points[i].y < points[top].y) top = i;
    if (points[i].y > points[bottom].y) bottom = i;
  }
  int64_t height = static_cast<int64_t>(points[bottom].y) - points[top].y;
  if (height == 0) return TRUE;
  std::vector<int> first, second;
  try {
    first.assign(height, 0);
    second.assign(height, 0);
  } catch (const std::bad_alloc&) {
    // Both arrays are allocated before the first span, so a failure here has drawn nothing.
    return FALSE;
  }
  int rows = static_cast<int>(height);
  int top_y = points[top].y;
  trace_chain(points, count, top, bottom, -1, top_y, rows, first.data());
  trace_chain(points, count, top, bottom, 1, top_y, rows, second.data());
  // Either chain may be the left one, so the callback can get its x values in descending order.
  for (int j = 0; j < rows; ++j) span(context, first[j], second[j], top_y + j);
  return TRUE;
}

namespace {

constexpr int kFractionBits = 18;
constexpr int64_t kOnePixel = int64_t{1} << kFractionBits;

// One edge of the general polygon, x in 18-bit fixed point; w is how far the
// edge runs across one row beyond its first pixel.
struct PolygonEdge {
  int top, bottom;
  int64_t x, dx, w;
};

// The ends must lie on different rows, since the slope divides by their distance. The bottom is
// one row short of the lower end, so edges that meet there do not both cover that row.
PolygonEdge make_edge(const Point& p, const Point& q) {
  const Point& upper = p.y < q.y ? p : q;
  const Point& lower = p.y < q.y ? q : p;
  int64_t height = static_cast<int64_t>(lower.y) - upper.y;
  PolygonEdge e;
  e.top = upper.y;
  e.bottom = lower.y - 1;
  e.dx = (static_cast<int64_t>(lower.x) - upper.x) * kOnePixel / height;
  // Just under half a pixel is added, so the later shift rounds to the nearest pixel and exact
  // halves go down.
  e.x = upper.x * kOnePixel + (kOnePixel / 2 - 1);
  // x must be the left end of the run in a row. An edge from (10, 0) to (4, 2) moves -3 pixels a
  // row, so x drops by 2 and w is 2: row 0 covers pixels 8 to 10.
  if (e.dx < 0) e.x += std::min<int64_t>(e.dx + kOnePixel, 0);
  e.w = std::max<int64_t>(std::abs(e.dx) - kOnePixel, 0);
  return e;
}

void insert_before_first(std::vector<PolygonEdge>& list, const PolygonEdge& e, auto not_before) {
  auto at = std::find_if(list.begin(), list.end(), [&](const PolygonEdge& other) { return not_before(other, e); });
  list.insert(at, e);
}

}  // namespace

BOOL PolygonGenerator(void* context, const Point* points, int count, SpanCallback span) {
  if (count < 2) return TRUE;
  try {
    std::vector<PolygonEdge> waiting, active;
    // The first edge joins the last point to the first, so the outline need not be closed by the
    // caller.
    for (int i = 0; i < count; ++i) {
      const Point& p = points[(i + count - 1) % count];
      const Point& q = points[i];
      if (p.y == q.y) continue;
      PolygonEdge e = make_edge(p, q);
      if (e.bottom >= e.top) {
        insert_before_first(waiting, e, [](const PolygonEdge& o, const PolygonEdge& n) { return o.top >= n.top; });
      }
    }
    if (waiting.empty()) return TRUE;
    int last_row =
        std::max_element(waiting.begin(), waiting.end(), [](auto& a, auto& b) { return a.bottom < b.bottom; })->bottom;
    // Half a row's movement is added so that edges leaving one vertex are ordered by slope; their
    // x alone could tie.
    auto entry_key = [](const PolygonEdge& e) { return e.x + (e.w + e.dx) / 2; };
    auto row_key = [](const PolygonEdge& e) { return e.x + e.w / 2; };
    for (int y = waiting.front().top; y <= last_row; ++y) {
      while (!waiting.empty() && waiting.front().top == y) {
        insert_before_first(active, waiting.front(),
                            [&](const PolygonEdge& o, const PolygonEdge& n) { return entry_key(o) >= entry_key(n); });
        waiting.erase(waiting.begin());
      }
      // Even-odd filling: the gaps between pairs stay empty, as does an area the outline encloses
      // twice.
      for (size_t i = 0; i + 1 < active.size(); i += 2) {
        span(context, static_cast<int>(active[i].x >> kFractionBits),
             static_cast<int>((active[i + 1].x + active[i + 1].w) >> kFractionBits), y);
      }
      // Finished edges go before the step, so none is carried past its last row.
      std::erase_if(active, [y](const PolygonEdge& e) { return e.bottom == y; });
      for (size_t i = 0; i < active.size(); ++i) {
        // The edges before i have already moved to the next row, so this insertion sort compares
        // like with like and reorders edges that crossed.
        active[i].x += active[i].dx;
        for (size_t j = i; j > 0 && row_key(active[j]) < row_key(active[j - 1]); --j)
          std::swap(active[j], active[j - 1]);
      }
    }
  } catch (const std::bad_alloc&) {
    // Memory can run out while edges become active, after some rows have been sent; the caller
    // must expect a partial shape.
    return FALSE;
  }
  return TRUE;
}
