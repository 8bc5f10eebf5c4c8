// The pixels of a circle arc, walked around the circle quadrant by quadrant.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "lumgui/draw.h"

namespace {

// Walks a circle one pixel at a time from the start angle to the end angle, calling plot for each
// pixel. The end points come from rounding the angles onto the circle; between them only integer
// squared distances decide each step. Quadrants are numbered in the direction of the walk, and
// passing an axis moves on to the next.
constexpr int kFullTurn = 23040;  // 1/64 degree

// Screen y grows downwards, hence the minus: r 10 and angle 5760, a quarter turn, give (0, -10).
Point OnCircle(int r, int angle) {
  const double t = angle * M_PI / (kFullTurn / 2);
  return {int(std::lround(r * std::cos(t))), int(std::lround(-r * std::sin(t)))};
}

int QuadrantOf(Point p) {
  if (p.x >= 0 && p.y <= 0) return 0;
  if (p.x < 0 && p.y < 0) return 1;
  if (p.x < 0) return 2;
  return 3;
}

int Normalized(int angle) { return ((angle % kFullTurn) + kFullTurn) % kFullTurn; }

struct Walk {
  int64_t r2;
  int x, y, quadrant;

  int StepX() const { return quadrant % 4 < 2 ? -1 : 1; }
  int StepY() const { return quadrant % 4 == 0 || quadrant % 4 == 3 ? -1 : 1; }
  int64_t Error(int64_t px, int64_t py) const { return std::llabs(px * px + py * py - r2); }
  // Even quadrants end on the y axis, odd ones on the x axis.
  bool OnAxis() const { return quadrant % 2 == 0 ? x == 0 : y == 0; }
  bool Passed(Point end) const { return int64_t(x - end.x) * StepX() >= 0 && int64_t(y - end.y) * StepY() >= 0; }
  // Takes the neighbour nearest the circle. With r 10 at (10, 0) the errors are 19 for x, 1 for y
  // and 18 for both, so only y moves, to (10, -1).
  void Move() {
    const int dx = StepX(), dy = StepY();
    const int64_t ex = Error(x + dx, y), ey = Error(x, y + dy), exy = Error(x + dx, y + dy);
    const bool y_alone = ey < ex && ey < exy;
    const bool move_y = ey < ex || exy < ex;
    if (!y_alone) x += dx;
    if (move_y) y += dy;
  }
};

}  // namespace

void CircleArcGenerator(void* context, int sx, int sy, int r, int start, int sweep, PointCallback plot) {
  if (r <= 0) {
    plot(context, sx, sy);
    return;
  }
  int end = start + sweep;
  if (sweep < 0) std::swap(start, end);
  const Point first = OnCircle(r, start), last = OnCircle(r, end);
  const int start_quadrant = QuadrantOf(first);
  // An end that lies behind the start gets 4 added, so the walk goes on through quadrant 3; the
  // steps use quadrant % 4.
  int end_quadrant = QuadrantOf(last);
  if (end_quadrant < start_quadrant || (end_quadrant == start_quadrant && Normalized(end) < Normalized(start)))
    end_quadrant += 4;
  Walk w{int64_t(r) * r, first.x, first.y, start_quadrant};
  // Each quadrant takes at most 2r + 1 moves; the bound only guards the loop.
  for (int64_t moves = 0; moves < 10 * (int64_t(r) + 1); ++moves) {
    if (w.quadrant != end_quadrant && w.OnAxis()) {
      ++w.quadrant;
      continue;
    }
    if (w.quadrant == end_quadrant && (w.Passed(last) || w.OnAxis())) break;
    plot(context, sx + w.x, sy + w.y);
    w.Move();
  }
  // The loop stops before plotting its last pixel. It is left out if the walk has returned to the
  // first one, already drawn.
  const bool back_at_start = w.x == first.x && w.y == first.y;
  if (!back_at_start || start_quadrant == end_quadrant) plot(context, sx + w.x, sy + w.y);
}
