// SplineTo: a cubic curve through four control points as line segments.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "gfx/gdi/dc_internal.h"
#include "gfx/gdi/fixed_convert.h"
#include "gfx/gdi/fixed_tables.h"
#include "lumgui/draw.h"

namespace {

constexpr int kMaxPoints = 64;
// Far beyond any side that could still change the capped count, and small
// enough that the 16.16 square stays inside 64 bits.
constexpr uint64_t kMaxSquare = uint64_t(1) << 46;

// The square-root table method of fixsqrt, on 16.16 numbers of 64 bits, so
// that sides longer than 181 pixels keep their length.
uint64_t WideFixSqrt(uint64_t x) {
  if (x < 1) return 0;
  const int s = x < 64 ? 0 : int(std::bit_width(x >> 6)) & ~1;
  return (uint64_t(kSqrtTable[x >> s]) << (s / 2)) >> 4;
}

uint64_t SideLength(Point a, Point b) {
  const uint64_t dx = uint64_t(std::llabs(int64_t(b.x) - a.x)), dy = uint64_t(std::llabs(int64_t(b.y) - a.y));
  const uint64_t square = dx > (1u << 23) || dy > (1u << 23) ? kMaxSquare : std::min(dx * dx + dy * dy, kMaxSquare);
  return WideFixSqrt(square << 16);
}

// round(sqrt(L) x 1.2), halves up, at most 64.
int PointCount(const Point p[4]) {
  const uint64_t length = SideLength(p[0], p[1]) + SideLength(p[1], p[2]) + SideLength(p[2], p[3]);
  const double root = double(WideFixSqrt(length)) / 65536.0;
  if (root * 1.2 >= kMaxPoints) return kMaxPoints;
  const fixed scaled = DoubleToFixed(root * 1.2);
  return std::min((scaled + 0x8000) >> 16, kMaxPoints);
}

// Forward differences of one coordinate at steps of h.
struct Differences {
  double value, first, second, third;
  Differences(double p0, double p1, double p2, double p3, double h) {
    const double a = p3 - 3 * p2 + 3 * p1 - p0, b = p0 - 2 * p1 + p2, c = p1 - p0;
    third = 6 * h * h * h * a;
    second = 6 * h * h * b + third;
    first = 3 * h * c + 3 * h * h * b + h * h * h * a;
    value = p0 + 0.5;
  }
  int Next() {
    value += first;
    first += second;
    second += third;
    return int(value);
  }
};

}  // namespace

void SplineTo(HDC handle, const Point p[4]) {
  const DeviceContext* dc = DCFromHandle(handle);
  if (!p || !dc) return;
  const int count = PointCount(p);
  MoveTo(handle, p[0].x, p[0].y);
  if (count < 2) return;
  const double h = 1.0 / (count - 1);
  Differences x(p[0].x, p[1].x, p[2].x, p[3].x, h), y(p[0].y, p[1].y, p[2].y, p[3].y, h);
  const bool xor_op = dc->raster_operation == RASTER_XOR;
  for (int k = 1; k < count; ++k) {
    const int px = x.Next(), py = y.Next();
    LineTo(handle, px, py);
    // Under XOR every segment end is set once more.
    if (xor_op) SetPixel(handle, px, py, uint32_t(GetPenColor(handle)));
  }
}
