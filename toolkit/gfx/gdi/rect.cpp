// Rectangle arithmetic.
#include <algorithm>
#include <utility>

#include "lumgui/region.h"

namespace {

Rect normalized(const Rect* r) {
  Rect copy = *r;
  NormalizeRect(&copy);
  return copy;
}

}  // namespace

// Only a zero width or height counts as empty; a rectangle with swapped edges does not.
BOOL IsRectEmpty(const Rect* rect) { return rect->left == rect->right || rect->top == rect->bottom; }

BOOL EqualRect(const Rect* a, const Rect* b) {
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

void NormalizeRect(Rect* rect) {
  if (rect->right < rect->left) std::swap(rect->left, rect->right);
  if (rect->bottom < rect->top) std::swap(rect->top, rect->bottom);
}

// The tests include equality, so a rectangle is covered by itself.
BOOL IsCovered(const Rect* a, const Rect* b) {
  return a->left >= b->left && a->top >= b->top && a->right <= b->right && a->bottom <= b->bottom;
}

// The result is built in a local first, so dst may be a or b. It is stored even when FALSE is
// returned, and its edges may then be crossed.
BOOL IntersectRect(Rect* dst, const Rect* a, const Rect* b) {
  Rect r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  *dst = r;
  return r.left < r.right && r.top < r.bottom;
}

// Unlike IntersectRect, this counts rectangles that merely share an edge or corner.
BOOL DoesIntersect(const Rect* a, const Rect* b) {
  return std::min(a->right, b->right) >= std::max(a->left, b->left) &&
         std::min(a->bottom, b->bottom) >= std::max(a->top, b->top);
}

// Succeeds only where the union is itself a rectangle lined up on one axis: {0,0,10,5} and
// {0,5,10,9} give {0,0,10,9}. On FALSE dst is left untouched.
BOOL UnionRect(Rect* dst, const Rect* a, const Rect* b) {
  Rect p = normalized(a);
  Rect q = normalized(b);
  if (p.left == q.left && p.right == q.right) {
    if (std::max(p.top, q.top) > std::min(p.bottom, q.bottom)) return FALSE;
    *dst = {p.left, std::min(p.top, q.top), p.right, std::max(p.bottom, q.bottom)};
    return TRUE;
  }
  if (p.top == q.top && p.bottom == q.bottom) {
    if (std::max(p.left, q.left) > std::min(p.right, q.right)) return FALSE;
    *dst = {std::min(p.left, q.left), p.top, std::max(p.right, q.right), p.bottom};
    return TRUE;
  }
  return FALSE;
}

void GetBoundRect(Rect* dst, const Rect* a, const Rect* b) {
  Rect p = normalized(a);
  Rect q = normalized(b);
  *dst = {std::min(p.left, q.left), std::min(p.top, q.top), std::max(p.right, q.right), std::max(p.bottom, q.bottom)};
}

// Writes up to four pieces, so out needs room for four and must not overlap a or b, which are read
// between writes. Taking {2,3,6,7} from {0,0,10,10} gives {0,0,10,3}, {0,7,10,10}, {0,3,2,7} and
// {6,3,10,7}.
int SubtractRect(Rect* out, const Rect* a, const Rect* b) {
  if (!DoesIntersect(a, b)) {
    out[0] = *a;
    return 1;
  }
  int count = 0;
  int top = a->top;
  int bottom = a->bottom;
  if (a->top < b->top) {
    out[count++] = {a->left, a->top, a->right, b->top};
    top = b->top;
  }
  if (b->bottom < a->bottom) {
    out[count++] = {a->left, b->bottom, a->right, a->bottom};
    bottom = b->bottom;
  }
  // The side pieces span only the rows left between the full-width strips, so no pieces overlap.
  if (a->left < b->left) out[count++] = {a->left, top, b->left, bottom};
  if (b->right < a->right) out[count++] = {b->right, top, a->right, bottom};
  return count;
}
