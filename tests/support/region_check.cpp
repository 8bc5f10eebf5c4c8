/*
 * Checks the rectangle list of a clip region and builds lists to compare it with. RegionFault
 * tests the links first, then the type against the list, each rectangle against the one before it,
 * and last the bounding box against the union of them all. MergedBands works from a pixel test
 * instead and gives the rectangles that a fully merged region would hold.
 */
#include "support/region_check.h"

#include <algorithm>
#include <climits>
#include <sstream>
#include <utility>

namespace {

std::string describe(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
  return s.str();
}

// The head's previous link must be null, and so must the tail of an empty list.
std::string links_fault(const ClipRgn& region) {
  const ClipRect* previous = nullptr;
  for (const ClipRect* r = region.head; r; r = r->next) {
    if (r->previous != previous) return "broken previous link at " + describe(r->rect);
    previous = r;
  }
  if (region.tail != previous) return "tail is not the last rectangle";
  return {};
}

// Expects b to follow a directly in the list. In one band (0, 0, 5, 10) then (5, 0, 9, 10) is a
// fault, since the two touch and could be one rectangle; a left side of 6 would pass. Bands may
// touch: b.top equal to a.bottom is accepted.
std::string band_fault(const Rect& a, const Rect& b) {
  std::string pair = describe(a) + " then " + describe(b);
  if (b.top == a.top) {
    if (b.bottom != a.bottom) return "band with two bottoms: " + pair;
    if (b.left <= a.right) return "rectangles overlap or touch in a band: " + pair;
  } else if (b.top < a.bottom) {
    return "bands out of order or overlapping: " + pair;
  }
  return {};
}

}  // namespace

std::vector<Rect> RegionRects(const ClipRgn& region) {
  std::vector<Rect> rects;
  for (const ClipRect* r = region.head; r; r = r->next) rects.push_back(r->rect);
  return rects;
}

std::string RegionFault(const ClipRgn& region) {
  if (std::string fault = links_fault(region); !fault.empty()) return fault;
  if (!region.head) {
    if (region.type != CLIPRGN_EMPTY) return "no rectangles but type " + std::to_string(region.type);
    // An empty region must have its box at all zeros, not just any box without area.
    const Rect& b = region.bounding_box;
    if (b.left || b.top || b.right || b.bottom) return "empty region with box " + describe(b);
    return {};
  }
  if (region.type == CLIPRGN_EMPTY) return "rectangles but type 0";
  // Only this direction is checked: one rectangle under a type other than simple or empty passes.
  if (region.type == CLIPRGN_SIMPLE && region.head != region.tail) return "type 1 with several rectangles";
  // Starts inside out, so that the first rectangle sets all four sides.
  Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  const Rect* previous = nullptr;
  for (const ClipRect* r = region.head; r; r = r->next) {
    const Rect& c = r->rect;
    if (c.left >= c.right || c.top >= c.bottom) return "empty rectangle " + describe(c);
    if (previous) {
      if (std::string fault = band_fault(*previous, c); !fault.empty()) return fault;
    }
    box = {std::min(box.left, c.left), std::min(box.top, c.top), std::max(box.right, c.right),
           std::max(box.bottom, c.bottom)};
    previous = &c;
  }
  if (!EqualRect(&box, &region.bounding_box)) {
    return "bounding box " + describe(region.bounding_box) + " should be " + describe(box);
  }
  return {};
}

std::vector<Rect> MergedBands(int width, int height, const std::function<bool(int x, int y)>& is_set) {
  std::vector<Rect> rects;
  std::vector<std::pair<int, int>> band;
  int band_top = 0;
  // Goes one row past the bottom. That row has no runs, so it differs from any open band and
  // closes it.
  for (int y = 0; y <= height; ++y) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; y < height && x < width; ++x) {
      if (!is_set(x, y)) continue;
      // Runs are half open: set pixels 1 to 3 give {1, 4}. The scan stops on a clear pixel or the
      // edge, so the outer ++x skips nothing that is set.
      int left = x;
      while (x < width && is_set(x, y)) ++x;
      runs.push_back({left, x});
    }
    if (runs == band) continue;
    // If rows 0 and 1 both hold the run {0, 2} and row 2 is blank, y = 2 adds (0, 0, 2, 2). A
    // blank band has no runs and adds nothing.
    for (auto [left, right] : band) rects.push_back({left, band_top, right, y});
    band = runs;
    band_top = y;
  }
  return rects;
}
