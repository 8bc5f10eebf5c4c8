// Lines and rectangles: the line clipper, the line generator and the line,
// polyline, rectangle and dotted-line calls.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/app_services.h"
#include "gfx/gdi/clipped_runs.h"
#include "gfx/gdi/dc_internal.h"
#include "gfx/gdi/line_walk.h"
#include "lumgui/draw.h"

namespace {

// The crossings multiply two spans of up to 2^32 each: 128 bits.
using Wide = __int128;

// C++ division truncates towards zero, so an inexact quotient of mixed signs is lowered by one: -7
// / 2 gives -3, then -4.
Wide FloorDiv(Wide a, Wide b) {
  Wide q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
// The mirror case: an inexact quotient of equal signs is raised by one, so 7 / 2 gives 3, then 4.
Wide CeilDiv(Wide a, Wide b) {
  Wide q = a / b;
  return (a % b != 0 && (a < 0) == (b < 0)) ? q + 1 : q;
}

enum Outcode { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

// Zero means inside. Right and bottom are exclusive, so a point at x = r.right already counts as
// outside.
int OutcodeOf(const Rect& r, int x, int y) {
  return (x < r.left ? kLeft : 0) | (x >= r.right ? kRight : 0) | (y < r.top ? kTop : 0) |
         (y >= r.bottom ? kBottom : 0);
}

// An axis-parallel line: a is the coordinate along it, c the fixed one.
bool ClipAxisLine(int lo_limit, int hi_limit, int c_lo, int c_hi, int c, int* a0, int* a1) {
  // The ends come back in ascending order whichever way the line ran, and they stay swapped even
  // if the line is then rejected.
  if (*a0 > *a1) std::swap(*a0, *a1);
  if (c < c_lo || c >= c_hi || *a1 < lo_limit || *a0 >= hi_limit) return false;
  *a0 = std::max(*a0, lo_limit);
  *a1 = std::min(*a1, hi_limit - 1);
  return true;
}

// Where the line from (x0, y0) by (dx, dy) crosses the edge its outcode names.
Point Crossing(int code, const Rect& r, Wide x0, Wide y0, Wide dx, Wide dy) {
  const bool x_major = (dy < 0 ? -dy : dy) < (dx < 0 ? -dx : dx);
  const bool same_sign = (dx < 0) == (dy < 0);
  if (code & (kLeft | kRight)) {
    const Wide e = code & kLeft ? r.left : r.right - 1;
    Wide y;
    // When x is the longer axis a column holds one pixel and the row is rounded as the generator
    // does: (0,0)-(10,4) at x = 3 gives floor(34 / 20) = 1. Otherwise a column holds a run of
    // rows, and the end of the run nearest the outside is wanted: for (0,0)-(4,10) at column 2 a
    // left edge gives row 4, a right edge row 6.
    if (x_major)
      y = y0 + FloorDiv(dx + 2 * (e - x0) * dy, 2 * dx);
    else if (code & kLeft)
      y = y0 + (same_sign ? CeilDiv((2 * e - 2 * x0 - 1) * dy, 2 * dx) : FloorDiv((2 * e - 2 * x0 - 1) * dy, 2 * dx));
    else
      y = same_sign ? y0 - 1 + CeilDiv((2 * e + 1 - 2 * x0) * dy, 2 * dx)
                    : y0 + 1 + FloorDiv((2 * e + 1 - 2 * x0) * dy, 2 * dx);
    return {int(e), int(y)};
  }
  const Wide e = code & kTop ? r.top : r.bottom - 1;
  Wide x;
  // The same rules with the axes exchanged: one rounded column per row, or the end of the row's
  // run that faces the edge.
  if (!x_major)
    x = x0 + FloorDiv(dy + 2 * (e - y0) * dx, 2 * dy);
  else if (code & kTop)
    x = x0 + (same_sign ? CeilDiv((2 * e - 2 * y0 - 1) * dx, 2 * dy) : FloorDiv((2 * e - 2 * y0 - 1) * dx, 2 * dy));
  else
    x = same_sign ? x0 - 1 + CeilDiv((2 * e + 1 - 2 * y0) * dx, 2 * dy)
                  : x0 + 1 + FloorDiv((2 * e + 1 - 2 * y0) * dx, 2 * dy);
  return {int(x), int(e)};
}

// One edge is handled per pass. A corner code such as kLeft | kTop takes the left edge first; the
// recomputed outcode tells whether the top is still crossed.
int FirstEdge(int code) {
  for (int bit : {kLeft, kRight, kTop, kBottom})
    if (code & bit) return bit;
  return 0;
}

// The pen colour, step 1 and a fresh row search: every line starts so.
void PrepareLine(DeviceContext* dc) {
  dc->current_pixel = uint32_t(dc->attributes[DCA_PEN_COLOR]);
  dc->pixel_step = 1;
  dc->clip_cursor = nullptr;
}

// A slanted line: only the steps that can touch the clip bounds are walked,
// from the unclipped line, so clipping never moves a pixel.
void DrawSlantedLine(DeviceContext* dc, int x0, int y0, int x1, int y1) {
  const Rect& op = dc->operation_rect;
  // One pixel wider on each side, so that steps just outside the bounds, whose two-pixel runs may
  // reach in, are kept.
  Rect near{op.left - 1, op.top - 1, op.right + 1, op.bottom + 1};
  int cx0 = x0, cy0 = y0, cx1 = x1, cy1 = y1;
  // Clips copies: the original ends are still needed, since the slope and the step numbers come
  // from them.
  if (!LineClipper(&near, &cx0, &cy0, &cx1, &cy1)) return;
  // Ends may lie a whole int range apart.
  auto distance = [](int a, int b) { return std::abs(int64_t(a) - b); };
  // Has to choose the same axis as the a >= b test in WalkLineSteps, ties included, or the step
  // numbers would count along the wrong axis.
  const bool x_major = distance(x1, x0) >= distance(y1, y0);
  const int64_t ka = x_major ? distance(cx0, x0) : distance(cy0, y0);
  const int64_t kb = x_major ? distance(cx1, x0) : distance(cy1, y0);
  // A step number is the distance from (x0, y0) along the longer axis. With x0 = 0 and clipped
  // ends at x = 399 and 500, steps 397 to 502 are walked; numbers beyond the line are clamped by
  // the walker.
  WalkLineSteps(dc, x0, y0, x1, y1, std::min(ka, kb) - 2, std::max(ka, kb) + 2);
}

// Needs surface coordinates and an open drawing bracket. Lines along an axis become a single run
// and skip the stepping.
void DrawLineInBracket(DeviceContext* dc, int x0, int y0, int x1, int y1) {
  if (y0 == y1)
    DrawClippedHLine(dc, x0, x1, y0);
  else if (x0 == x1)
    DrawClippedVLine(dc, y0, y1, x0);
  else
    DrawSlantedLine(dc, x0, y0, x1, y1);
}

// The outline shared by Rectangle and FocusRect; corners in surface
// coordinates, sorted.
void DrawOutline(DeviceContext* dc, const Rect& r) {
  DrawClippedHLine(dc, r.left, r.right, r.top);
  // A flat outline has one row only; drawing it a second time under FocusRect's XOR would undo the
  // first pass.
  if (r.bottom != r.top) DrawClippedHLine(dc, r.left, r.right, r.bottom);
  DrawClippedVLine(dc, r.top, r.bottom, r.left);
  if (r.right != r.left) DrawClippedVLine(dc, r.top, r.bottom, r.right);
}

// Sorts after the mapping, so the order holds in surface coordinates. Right and bottom are the
// corner pixels themselves, not exclusive bounds.
Rect SortedCorners(const DeviceContext* dc, int x0, int y0, int x1, int y1) {
  LogicalToScreen(dc, &x0, &y0);
  LogicalToScreen(dc, &x1, &y1);
  return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

}  // namespace

// Computes the error state at the first step directly instead of walking up to it, so a long line
// costs only its visible steps and still yields the pixels of a full walk.
void WalkLineSteps(DeviceContext* dc, int x0, int y0, int x1, int y1, int64_t first, int64_t last) {
  const int64_t a = std::abs(int64_t(x1) - x0), b = std::abs(int64_t(y1) - y0);
  const int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
  const int64_t major = std::max(a, b), minor = std::min(a, b);
  first = std::max<int64_t>(first, 1);
  last = std::min(last, major);
  // Also catches a line of no length: major is 0 then, last becomes 0, and the divisions by major
  // below are not reached.
  if (first > last) return;
  // After k steps the error has taken (major >> 1) + k * minor; every whole
  // major in it was one step along the minor axis.
  int64_t total = (major >> 1) + first * minor;
  // For (0,0)-(10,4) from step 3 the total is 5 + 12 = 17, so across is 1 and error 7. Step 4 adds
  // 4, passes 10 and leaves across 2, error 1.
  int64_t along = first, across = total / major, error = total % major;
  for (;; ++along) {
    if (a >= b)
      DrawClippedHLine(dc, int(x0 + sx * along), int(x0 + sx * along + 1), int(y0 + sy * across));
    else
      DrawClippedVLine(dc, int(y0 + sy * along), int(y0 + sy * along + 1), int(x0 + sx * across));
    if (along == last) break;
    error += minor;
    // One subtraction is enough, because error is below major before the addition and minor is at
    // most major.
    if (error >= major) error -= major, ++across;
  }
}

// Returns whether any of the line lies in the rectangle and, if so, moves the ends to the
// outermost pixels inside it. A rejected slanted line leaves the caller's ends unchanged.
BOOL LineClipper(const Rect* rect, int* px0, int* py0, int* px1, int* py1) {
  const Rect& r = *rect;
  if (*px0 == *px1 && *py0 == *py1) return InRect(r, *px0, *py0);
  if (*px0 == *px1) return ClipAxisLine(r.top, r.bottom, r.left, r.right, *px0, py0, py1);
  if (*py0 == *py1) return ClipAxisLine(r.left, r.right, r.top, r.bottom, *py0, px0, px1);
  const int64_t x0 = *px0, y0 = *py0, dx = int64_t(*px1) - x0, dy = int64_t(*py1) - y0;
  Point p0{*px0, *py0}, p1{*px1, *py1};
  int c0 = OutcodeOf(r, p0.x, p0.y), c1 = OutcodeOf(r, p1.x, p1.y);
  while (c0 | c1) {
    // Both ends lie beyond the same edge, so nothing between them can be inside.
    if (c0 & c1) return FALSE;
    const bool first = c0 != 0;
    Point& p = first ? p0 : p1;
    int& c = first ? c0 : c1;
    // Each crossing is taken from the original line, not from the part already shortened, so
    // rounding does not build up over several edges.
    p = Crossing(FirstEdge(c), r, x0, y0, dx, dy);
    c = OutcodeOf(r, p.x, p.y);
  }
  *px0 = p0.x, *py0 = p0.y, *px1 = p1.x, *py1 = p1.y;
  return TRUE;
}

// Takes surface coordinates as they are and opens no bracket itself. INT64_MAX as the last step is
// clamped to the line's length.
void LineGenerator(HDC handle, int x0, int y0, int x1, int y1, LineCallback) {
  DeviceContext* dc = DCFromHandle(handle);
  if (!dc) return;
  if (x0 == x1)
    DrawClippedVLine(dc, y0, y1, x0);
  else if (y0 == y1)
    DrawClippedHLine(dc, x0, x1, y0);
  else
    WalkLineSteps(dc, x0, y0, x1, y1, 1, INT64_MAX);
}

// Stores the position unmapped; LineTo maps it when it draws, so a mapping changed in between
// applies to both ends.
void MoveTo(HDC handle, int x, int y) {
  if (DeviceContext* dc = DCFromHandle(handle)) dc->pen_position = {x, y};
}

void LineTo(HDC handle, int x, int y) {
  DeviceContext* dc = DCFromHandle(handle);
  if (!dc) return;
  Point start = dc->pen_position;
  // The pen moves before the lock is tried, so it advances even when nothing can be drawn.
  dc->pen_position = {x, y};
  dc = LockWindowDC(dc);
  if (!dc) return;
  int x0 = start.x, y0 = start.y, x1 = x, y1 = y;
  LogicalToScreen(dc, &x0, &y0);
  LogicalToScreen(dc, &x1, &y1);
  PrepareLine(dc);
  if (x0 != x1 || y0 != y1) {
    // Widened by one pixel on each side in 64 bits and clamped, since the ends may sit at the
    // limits of int.
    dc->operation_rect = {ClampToInt(int64_t(std::min(x0, x1)) - 1), ClampToInt(int64_t(std::min(y0, y1)) - 1),
                          ClampToInt(int64_t(std::max(x0, x1)) + 1), ClampToInt(int64_t(std::max(y0, y1)) + 1)};
    // Zero means that drawing may go on; only then is EndScreenDraw owed, while the window lock is
    // released either way.
    if (BeginScreenDraw(dc) == 0) {
      DrawLineInBracket(dc, x0, y0, x1, y1);
      EndScreenDraw(dc);
    }
  }
  UnlockWindowDC(dc);
}

// Every segment locks and draws by itself. A count of 1 only moves the pen, which otherwise ends
// on the last point.
void PolyLineTo(HDC dc, const Point* points, int count) {
  if (!points || count < 1) return;
  MoveTo(dc, points[0].x, points[0].y);
  for (int i = 1; i < count; ++i) LineTo(dc, points[i].x, points[i].y);
}

void Rectangle(HDC handle, int x0, int y0, int x1, int y1) {
  DeviceContext* dc = LockWindowDC(DCFromHandle(handle));
  if (!dc) return;
  const Rect r = SortedCorners(dc, x0, y0, x1, y1);
  PrepareLine(dc);
  // The corner pixels belong to the outline but the rectangle's bounds are exclusive: corners at 2
  // and 5 need a right bound of 6.
  dc->operation_rect = {r.left, r.top, r.right + 1, r.bottom + 1};
  if ((r.left != r.right || r.top != r.bottom) && BeginScreenDraw(dc) == 0) {
    DrawOutline(dc, r);
    EndScreenDraw(dc);
  }
  UnlockWindowDC(dc);
}

void FocusRect(HDC handle, int x0, int y0, int x1, int y1) {
  DeviceContext* dc = LockWindowDC(DCFromHandle(handle));
  if (!dc) return;
  const Rect r = SortedCorners(dc, x0, y0, x1, y1);
  PrepareLine(dc);
  // Every second pixel gives the dotted look. The value stays in the DC afterwards, which is why
  // each line call sets its own step first.
  dc->pixel_step = 2;
  // Under XOR a second call with the same corners and colour restores the pixels beneath.
  const int old_rop = SetRasterOperation(HandleOf(dc), RASTER_XOR);
  dc->operation_rect = {r.left, r.top, r.right + 1, r.bottom + 1};
  const bool point = r.left == r.right && r.top == r.bottom;
  if ((!point || DeviceCapabilities().pixel_mode < 16) && BeginScreenDraw(dc) == 0) {
    if (point)
      PlotClippedPoint(dc, r.left, r.top);
    else
      DrawOutline(dc, r);
    EndScreenDraw(dc);
  }
  // The raster operation outlives the call, so it is put back on the paths that drew nothing as
  // well.
  SetRasterOperation(HandleOf(dc), old_rop);
  UnlockWindowDC(dc);
}

void DrawHVDotLine(HDC handle, int x, int y, int length, BOOL horizontal) {
  if (length < 1) return;
  DeviceContext* dc = LockWindowDC(DCFromHandle(handle));
  if (!dc) return;
  LogicalToScreen(dc, &x, &y);
  PrepareLine(dc);
  if (length == 1) {
    // A single dot appears on even coordinates only: x = 6 is drawn, x = 7 is not.
    // SetPixelIfVisible opens its own bracket, so none is opened here.
    if ((horizontal ? x : y) % 2 == 0 && DeviceCapabilities().pixel_mode < 16) SetPixelIfVisible(dc, x, y);
    UnlockWindowDC(dc);
    return;
  }
  dc->pixel_step = 2;
  dc->operation_rect = horizontal ? Rect{x, y, x + length + 1, y + 2} : Rect{x, y, x + 2, y + length + 1};
  if (BeginScreenDraw(dc) == 0) {
    if (horizontal)
      DrawClippedHLine(dc, x, x + length, y);
    else
      DrawClippedVLine(dc, y, y + length, x);
    EndScreenDraw(dc);
  }
  UnlockWindowDC(dc);
}
