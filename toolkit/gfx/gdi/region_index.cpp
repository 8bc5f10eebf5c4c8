// The point and rectangle tests of clip regions. A small region is walked; a
// larger one gets a band index on its first test, so later tests take time
// in the logarithm of its band count until the region changes.
#include "gfx/gdi/region_index.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <new>
#include <vector>

// Each band's rows and the spans of its rectangles, in arrays searched by
// halves. Bands and, within a band, spans are sorted and do not overlap, so
// bottoms and rights rise with their tops and lefts.
struct ClipBandIndex {
  struct Band {
    int top;
    int bottom;
    int first_span;
    int end_span;
  };
  struct Span {
    int left;
    int right;
  };
  std::vector<Band> bands;
  std::vector<Span> spans;
};

namespace {

using Band = ClipBandIndex::Band;
using Span = ClipBandIndex::Span;

// Rectangles a test walks before it builds the index instead.
constexpr int kWalkLimit = 16;

enum class Answer { kNo, kYes, kUnknown };

ClipBandIndex* build_index(const ClipRgn* region) {
  auto* index = new (std::nothrow) ClipBandIndex;
  if (!index) return nullptr;
  try {
    for (const ClipRect* r = region->head; r; r = r->next) {
      const Rect& c = r->rect;
      int span = static_cast<int>(index->spans.size());
      if (index->bands.empty() || index->bands.back().top != c.top)
        index->bands.push_back({c.top, c.bottom, span, span});
      index->spans.push_back({c.left, c.right});
      index->bands.back().end_span = span + 1;
    }
  } catch (const std::bad_alloc&) {
    delete index;
    return nullptr;
  }
  return index;
}

std::atomic_ref<ClipBandIndex*> index_slot(const ClipRgn* region) {
  // The record is never const itself: regions live in their owners' records.
  return std::atomic_ref<ClipBandIndex*>(const_cast<ClipRgn*>(region)->band_index);
}

// The region's index, built on first need; null without memory. Several
// readers may test one region at once, so a new index is published by
// compare-and-swap: when two build one, the later frees its own. A writer
// holds the region alone, as any change of a region demands, so no reader
// can see an index while the writer drops it.
const ClipBandIndex* band_index(const ClipRgn* region) {
  auto slot = index_slot(region);
  ClipBandIndex* index = slot.load(std::memory_order_acquire);
  if (index) return index;
  ClipBandIndex* built = build_index(region);
  if (!built) return nullptr;
  if (slot.compare_exchange_strong(index, built, std::memory_order_acq_rel, std::memory_order_acquire)) return built;
  delete built;
  return index;
}

// The first band whose bottom lies below row y.
const Band* band_below(const ClipBandIndex& index, int y) {
  const Band* first = index.bands.data();
  return std::upper_bound(first, first + index.bands.size(), y,
                          [](int row, const Band& band) { return row < band.bottom; });
}

// The band's first span whose right lies right of column x; the band's end
// when none does.
const Span* span_right_of(const ClipBandIndex& index, const Band& band, int x) {
  const Span* first = index.spans.data() + band.first_span;
  const Span* end = index.spans.data() + band.end_span;
  return std::upper_bound(first, end, x, [](int column, const Span& span) { return column < span.right; });
}

bool index_holds_point(const ClipBandIndex& index, int x, int y) {
  const Band* band = band_below(index, y);
  if (band == index.bands.data() + index.bands.size() || band->top > y) return false;
  const Span* span = span_right_of(index, *band, x);
  return span != index.spans.data() + band->end_span && span->left <= x;
}

bool index_meets_rect(const ClipBandIndex& index, const Rect& rect) {
  const Band* end = index.bands.data() + index.bands.size();
  for (const Band* band = band_below(index, rect.top); band != end && band->top < rect.bottom; ++band) {
    const Span* span = span_right_of(index, *band, rect.left);
    if (span != index.spans.data() + band->end_span && span->left < rect.right) return true;
  }
  return false;
}

// Walks to the first rectangle whose bottom lies below row y, then through
// its band; kUnknown once it has passed limit rectangles.
Answer walk_point(const ClipRgn* region, int x, int y, int limit) {
  const ClipRect* r = region->head;
  for (; r && r->rect.bottom <= y; r = r->next) {
    if (--limit < 0) return Answer::kUnknown;
  }
  if (!r) return Answer::kNo;
  for (int top = r->rect.top; r && r->rect.top == top; r = r->next) {
    if (--limit < 0) return Answer::kUnknown;
    const Rect& c = r->rect;
    if (c.left <= x && x < c.right && c.top <= y && y < c.bottom) return Answer::kYes;
  }
  return Answer::kNo;
}

// Skips rectangles above the rectangle, stops at the first below it.
Answer walk_rect(const ClipRgn* region, const Rect& rect, int limit) {
  for (const ClipRect* r = region->head; r; r = r->next) {
    if (--limit < 0) return Answer::kUnknown;
    if (r->rect.bottom <= rect.top) continue;
    if (r->rect.top >= rect.bottom) break;
    if (r->rect.left < rect.right && rect.left < r->rect.right) return Answer::kYes;
  }
  return Answer::kNo;
}

// The index when the region has one or is too large to walk; the walk's
// answer otherwise, and the whole walk when no index can be had.
template <typename Walk, typename Search>
BOOL test_region(const ClipRgn* region, Walk walk, Search search) {
  if (!index_slot(region).load(std::memory_order_acquire)) {
    Answer quick = walk(kWalkLimit);
    if (quick != Answer::kUnknown) return quick == Answer::kYes;
  }
  if (const ClipBandIndex* index = band_index(region)) return search(*index);
  return walk(INT_MAX) == Answer::kYes;
}

}  // namespace

void DropBandIndex(ClipRgn* region) {
  auto slot = index_slot(region);
  if (slot.load(std::memory_order_relaxed)) delete slot.exchange(nullptr, std::memory_order_acq_rel);
}

BOOL PtInRegion(const ClipRgn* region, int x, int y) {
  if (IsEmptyClipRgn(region) || y >= region->tail->rect.bottom || y < region->head->rect.top) return FALSE;
  return test_region(
      region, [&](int limit) { return walk_point(region, x, y, limit); },
      [&](const ClipBandIndex& index) { return index_holds_point(index, x, y); });
}

BOOL RectInRegion(const ClipRgn* region, const Rect* rect) {
  const Rect& box = region->bounding_box;
  if (IsEmptyClipRgn(region) || rect->left >= box.right || box.left >= rect->right || rect->top >= box.bottom ||
      box.top >= rect->bottom) {
    return FALSE;
  }
  return test_region(
      region, [&](int limit) { return walk_rect(region, *rect, limit); },
      [&](const ClipBandIndex& index) { return index_meets_rect(index, *rect); });
}
