// Clip regions: banded rectangle lists and the one sweep that combines them.
#include <algorithm>
#include <atomic>
#include <climits>
#include <new>

#include "gfx/gdi/clip_rect_alloc.h"
#include "lumgui/region.h"

// Ready before any code runs, so regions work before the device contexts start.
constinit BlockDataHeap ClipRectHeap = BLOCK_DATA_HEAP_INITIALIZER(sizeof(ClipRect), 128);

namespace {

std::atomic<ClipRectAllocator> g_allocator{BlockDataAlloc};

bool has_area(const Rect& r) { return r.left < r.right && r.top < r.bottom; }

ClipRect* append_rect(ClipRgn* region, const Rect& r) {
  auto* block = static_cast<ClipRect*>(g_allocator.load()(region->heap));
  if (!block) return nullptr;
  block->rect = r;
  block->next = nullptr;
  block->previous = region->tail;
  if (region->tail) {
    region->tail->next = block;
  } else {
    region->head = block;
  }
  region->tail = block;
  return block;
}

void free_from(ClipRgn* region, ClipRect* first) {
  ClipRect* last_kept = first->previous;
  while (first) {
    ClipRect* next = first->next;
    BlockDataFree(region->heap, first);
    first = next;
  }
  region->tail = last_kept;
  if (last_kept) {
    last_kept->next = nullptr;
  } else {
    region->head = nullptr;
  }
}

void update_bounding_box(ClipRgn* region) {
  if (!region->head) {
    region->type = CLIPRGN_EMPTY;
    region->bounding_box = {0, 0, 0, 0};
    return;
  }
  Rect box{INT_MAX, region->head->rect.top, INT_MIN, region->tail->rect.bottom};
  for (const ClipRect* r = region->head; r; r = r->next) {
    box.left = std::min(box.left, r->rect.left);
    box.right = std::max(box.right, r->rect.right);
  }
  region->bounding_box = box;
  region->type = CLIPRGN_COMPLEX;
}

BOOL copy_unless_same(ClipRgn* dst, const ClipRgn* src) { return dst == src ? TRUE : ClipRgnCopy(dst, src); }

bool is_single_rect(const ClipRgn* region) { return region->head && region->head == region->tail; }

bool boxes_overlap(const ClipRgn* a, const ClipRgn* b) {
  Rect overlap;
  return IntersectRect(&overlap, &a->bounding_box, &b->bounding_box);
}

// A one-rectangle region on the caller's stack; it never allocates.
struct StackRegion {
  explicit StackRegion(const Rect& r) : block{r, nullptr, nullptr}, region{CLIPRGN_SIMPLE, r, &block, &block, nullptr} {}
  ClipRect block;
  ClipRgn region;
};

// Collects the result of a sweep, band by band, merging each finished band
// into the one above when they continue each other exactly. The result is
// built apart from the destination, so the destination may be an operand and
// is only replaced once the whole result could be had.
class RegionBuilder {
 public:
  explicit RegionBuilder(BlockDataHeap* heap) { InitClipRgn(&out_, heap); }
  ~RegionBuilder() { EmptyClipRgn(&out_); }
  RegionBuilder(const RegionBuilder&) = delete;
  RegionBuilder& operator=(const RegionBuilder&) = delete;

  void begin_band(int top, int bottom) {
    top_ = top;
    bottom_ = bottom;
    band_start_ = nullptr;
  }

  void add(int left, int right) {
    if (failed_) return;
    ClipRect* block = append_rect(&out_, {left, top_, right, bottom_});
    if (!block) {
      failed_ = true;
    } else if (!band_start_) {
      band_start_ = block;
    }
  }

  // Widens the band's last rectangle when the new one overlaps or touches it.
  void add_merging(int left, int right) {
    if (!failed_ && band_start_ && out_.tail->rect.right >= left) {
      out_.tail->rect.right = std::max(out_.tail->rect.right, right);
      return;
    }
    add(left, right);
  }

  void end_band() {
    if (failed_ || !band_start_) return;
    if (previous_band_ && continues(previous_band_, band_start_)) {
      for (ClipRect* r = previous_band_; r != band_start_; r = r->next) r->rect.bottom = bottom_;
      free_from(&out_, band_start_);
    } else {
      previous_band_ = band_start_;
    }
    band_start_ = nullptr;
  }

  // dst takes the result; on failure dst is left empty.
  bool finish(ClipRgn* dst) {
    EmptyClipRgn(dst);
    if (failed_) return false;
    dst->head = out_.head;
    dst->tail = out_.tail;
    out_.head = out_.tail = nullptr;
    update_bounding_box(dst);
    return true;
  }

 private:
  // TRUE when the lower band starts where the upper ends, with the same edges.
  static bool continues(const ClipRect* upper, const ClipRect* lower) {
    if (upper->rect.bottom != lower->rect.top) return false;
    const ClipRect* u = upper;
    const ClipRect* l = lower;
    for (; u != lower && l; u = u->next, l = l->next) {
      if (u->rect.left != l->rect.left || u->rect.right != l->rect.right) return false;
    }
    return u == lower && !l;
  }

  ClipRgn out_;
  bool failed_ = false;
  int top_ = 0;
  int bottom_ = 0;
  ClipRect* band_start_ = nullptr;
  ClipRect* previous_band_ = nullptr;
};

using OverlapFunction = void (*)(RegionBuilder& out, const ClipRect* a, const ClipRect* a_end, const ClipRect* b,
                                 const ClipRect* b_end);
using BandFunction = void (*)(RegionBuilder& out, const ClipRect* r, const ClipRect* end);

const ClipRect* band_end(const ClipRect* r) {
  int top = r->rect.top;
  while (r && r->rect.top == top) r = r->next;
  return r;
}

void copy_band(RegionBuilder& out, const ClipRect* r, const ClipRect* end) {
  for (; r != end; r = r->next) out.add(r->rect.left, r->rect.right);
}

void intersect_bands(RegionBuilder& out, const ClipRect* a, const ClipRect* a_end, const ClipRect* b,
                     const ClipRect* b_end) {
  while (a != a_end && b != b_end) {
    int left = std::max(a->rect.left, b->rect.left);
    int right = std::min(a->rect.right, b->rect.right);
    if (left < right) out.add(left, right);
    int a_right = a->rect.right;
    int b_right = b->rect.right;
    if (a_right <= b_right) a = a->next;
    if (b_right <= a_right) b = b->next;
  }
}

void union_bands(RegionBuilder& out, const ClipRect* a, const ClipRect* a_end, const ClipRect* b,
                 const ClipRect* b_end) {
  auto take = [&out](const ClipRect*& r) {
    out.add_merging(r->rect.left, r->rect.right);
    r = r->next;
  };
  while (a != a_end && b != b_end) take(a->rect.left < b->rect.left ? a : b);
  while (a != a_end) take(a);
  while (b != b_end) take(b);
}

// a minus b within one band; x is how far the current a rectangle is done.
void subtract_bands(RegionBuilder& out, const ClipRect* a, const ClipRect* a_end, const ClipRect* b,
                    const ClipRect* b_end) {
  int x = a->rect.left;
  auto next_a = [&] {
    a = a->next;
    if (a != a_end) x = a->rect.left;
  };
  while (a != a_end && b != b_end) {
    if (b->rect.right <= x) {
      b = b->next;
    } else if (b->rect.left < a->rect.right) {
      if (b->rect.left > x) out.add(x, b->rect.left);
      x = b->rect.right;
      if (x >= a->rect.right) {
        next_a();
      } else {
        b = b->next;
      }
    } else {
      if (x < a->rect.right) out.add(x, a->rect.right);
      next_a();
    }
  }
  while (a != a_end) {
    if (x < a->rect.right) out.add(x, a->rect.right);
    next_a();
  }
}

// The band sweep from top to bottom behind intersect, subtract and union;
// ybot is the first row not yet handled.
bool region_operation(ClipRgn* dst, const ClipRgn* a, const ClipRgn* b, OverlapFunction overlap,
                      BandFunction only_a, BandFunction only_b) {
  RegionBuilder out(dst->heap);
  auto alone = [&out](BandFunction fn, const ClipRect* r, const ClipRect* end, int top, int bottom) {
    if (!fn || top >= bottom) return;
    out.begin_band(top, bottom);
    fn(out, r, end);
    out.end_band();
  };
  const ClipRect* ra = a->head;
  const ClipRect* rb = b->head;
  int ybot = std::min(a->bounding_box.top, b->bounding_box.top);
  while (ra && rb) {
    const ClipRect* a_end = band_end(ra);
    const ClipRect* b_end = band_end(rb);
    int ytop = ra->rect.top;
    if (ra->rect.top < rb->rect.top) {
      alone(only_a, ra, a_end, std::max(ra->rect.top, ybot), std::min(ra->rect.bottom, rb->rect.top));
      ytop = rb->rect.top;
    } else if (rb->rect.top < ra->rect.top) {
      alone(only_b, rb, b_end, std::max(rb->rect.top, ybot), std::min(rb->rect.bottom, ra->rect.top));
    }
    ybot = std::min(ra->rect.bottom, rb->rect.bottom);
    if (ybot > ytop) {
      out.begin_band(ytop, ybot);
      overlap(out, ra, a_end, rb, b_end);
      out.end_band();
    }
    if (ra->rect.bottom == ybot) ra = a_end;
    if (rb->rect.bottom == ybot) rb = b_end;
  }
  for (; ra; ra = band_end(ra)) alone(only_a, ra, band_end(ra), std::max(ra->rect.top, ybot), ra->rect.bottom);
  for (; rb; rb = band_end(rb)) alone(only_b, rb, band_end(rb), std::max(rb->rect.top, ybot), rb->rect.bottom);
  return out.finish(dst);
}

// Intersection without the early FALSE for disjoint operands; false only
// when blocks ran out.
bool intersect_into(ClipRgn* dst, const ClipRgn* a, const ClipRgn* b) {
  if (IsEmptyClipRgn(a) || IsEmptyClipRgn(b) || !boxes_overlap(a, b)) {
    EmptyClipRgn(dst);
    return true;
  }
  return region_operation(dst, a, b, intersect_bands, nullptr, nullptr);
}

}  // namespace

ClipRectAllocator SetClipRectAllocator(ClipRectAllocator allocator) {
  return g_allocator.exchange(allocator ? allocator : BlockDataAlloc);
}

ClipRgn* InitClipRgn(ClipRgn* region, BlockDataHeap* heap) {
  region->type = CLIPRGN_EMPTY;
  region->bounding_box = {0, 0, 0, 0};
  region->head = region->tail = nullptr;
  region->heap = heap;
  return region;
}

ClipRgn* CreateClipRgn() {
  auto* region = new (std::nothrow) ClipRgn;
  return region ? InitClipRgn(region, &ClipRectHeap) : nullptr;
}

void DestroyClipRgn(ClipRgn* region) {
  if (!region) return;
  EmptyClipRgn(region);
  delete region;
}

void EmptyClipRgn(ClipRgn* region) {
  if (region->head) free_from(region, region->head);
  InitClipRgn(region, region->heap);
}

BOOL IsEmptyClipRgn(const ClipRgn* region) { return region->type == CLIPRGN_EMPTY; }

void GetClipRgnBoundRect(const ClipRgn* region, Rect* rect) { *rect = region->bounding_box; }

BOOL SetClipRgn(ClipRgn* region, const Rect* rect) {
  if (!has_area(*rect)) return FALSE;
  EmptyClipRgn(region);
  if (!append_rect(region, *rect)) return FALSE;
  region->type = CLIPRGN_SIMPLE;
  region->bounding_box = *rect;
  return TRUE;
}

BOOL ClipRgnCopy(ClipRgn* dst, const ClipRgn* src) {
  if (dst == src) return FALSE;
  EmptyClipRgn(dst);
  for (const ClipRect* r = src->head; r; r = r->next) {
    if (!append_rect(dst, r->rect)) {
      EmptyClipRgn(dst);
      return FALSE;
    }
  }
  dst->type = src->type;
  dst->bounding_box = src->bounding_box;
  return TRUE;
}

BOOL PtInRegion(const ClipRgn* region, int x, int y) {
  if (IsEmptyClipRgn(region) || y >= region->tail->rect.bottom || y < region->head->rect.top) return FALSE;
  const ClipRect* r = region->head;
  while (r && r->rect.bottom <= y) r = r->next;
  if (!r) return FALSE;
  for (int top = r->rect.top; r && r->rect.top == top; r = r->next) {
    const Rect& c = r->rect;
    if (c.left <= x && x < c.right && c.top <= y && y < c.bottom) return TRUE;
  }
  return FALSE;
}

BOOL RectInRegion(const ClipRgn* region, const Rect* rect) {
  const Rect& box = region->bounding_box;
  if (IsEmptyClipRgn(region) || rect->left >= box.right || box.left >= rect->right || rect->top >= box.bottom ||
      box.top >= rect->bottom) {
    return FALSE;
  }
  for (const ClipRect* r = region->head; r; r = r->next) {
    if (r->rect.bottom <= rect->top) continue;
    if (r->rect.top >= rect->bottom) break;
    if (r->rect.left < rect->right && rect->left < r->rect.right) return TRUE;
  }
  return FALSE;
}

BOOL ClipRgnIntersect(ClipRgn* dst, const ClipRgn* a, const ClipRgn* b) {
  if (IsEmptyClipRgn(a) || IsEmptyClipRgn(b) || !boxes_overlap(a, b)) {
    EmptyClipRgn(dst);
    return FALSE;
  }
  return region_operation(dst, a, b, intersect_bands, nullptr, nullptr);
}

BOOL SubtractRegion(ClipRgn* dst, const ClipRgn* a, const ClipRgn* b) {
  if (IsEmptyClipRgn(a) || IsEmptyClipRgn(b) || !boxes_overlap(a, b)) return copy_unless_same(dst, a);
  return region_operation(dst, a, b, subtract_bands, copy_band, nullptr);
}

BOOL UnionRegion(ClipRgn* dst, const ClipRgn* a, const ClipRgn* b) {
  if (a == b || IsEmptyClipRgn(a) || (is_single_rect(b) && IsCovered(&a->bounding_box, &b->bounding_box))) {
    return copy_unless_same(dst, b);
  }
  if (IsEmptyClipRgn(b) || (is_single_rect(a) && IsCovered(&b->bounding_box, &a->bounding_box))) {
    return copy_unless_same(dst, a);
  }
  return region_operation(dst, a, b, union_bands, copy_band, copy_band);
}

BOOL XorRegion(ClipRgn* dst, const ClipRgn* a, const ClipRgn* b) {
  ClipRgn a_only;
  ClipRgn b_only;
  InitClipRgn(&a_only, a->heap);
  InitClipRgn(&b_only, b->heap);
  bool ok = SubtractRegion(&a_only, a, b) && SubtractRegion(&b_only, b, a) && UnionRegion(dst, &a_only, &b_only);
  EmptyClipRgn(&a_only);
  EmptyClipRgn(&b_only);
  if (!ok) EmptyClipRgn(dst);
  return ok;
}

BOOL AddClipRect(ClipRgn* region, const Rect* rect) {
  if (!has_area(*rect)) return FALSE;
  StackRegion one(*rect);
  return UnionRegion(region, region, &one.region);
}

BOOL IntersectClipRect(ClipRgn* region, const Rect* rect) {
  if (!has_area(*rect)) {
    EmptyClipRgn(region);
    return TRUE;
  }
  StackRegion one(*rect);
  return intersect_into(region, region, &one.region);
}

BOOL SubtractClipRect(ClipRgn* region, const Rect* rect) {
  if (!has_area(*rect) || !DoesIntersect(rect, &region->bounding_box)) return FALSE;
  StackRegion one(*rect);
  return SubtractRegion(region, region, &one.region);
}

void OffsetRegion(ClipRgn* region, int dx, int dy) {
  for (ClipRect* r = region->head; r; r = r->next) {
    r->rect.left += dx;
    r->rect.right += dx;
    r->rect.top += dy;
    r->rect.bottom += dy;
  }
  if (region->head) {
    region->bounding_box.left += dx;
    region->bounding_box.right += dx;
    region->bounding_box.top += dy;
    region->bounding_box.bottom += dy;
  }
}
