// Clip regions: banded rectangle lists and the one sweep that combines them.
// Blocks move in batches: an operation first reuses the destination's old
// blocks, takes the rest from the heap a batch at a time and gives back what
// is left in one call.
#include <algorithm>
#include <atomic>
#include <climits>
#include <new>
#include <utility>

#include "base/block_batch.h"
#include "gfx/gdi/clip_rect_alloc.h"
#include "gfx/gdi/region_index.h"
#include "lumgui/region.h"

// Ready before any code runs, so regions work before the device contexts start.
constinit BlockDataHeap ClipRectHeap = BLOCK_DATA_HEAP_INITIALIZER(sizeof(ClipRect), 128);

namespace {

std::atomic<ClipRectAllocator> g_allocator{BlockDataAllocMany};

constexpr int kFirstBatch = 8;
constexpr int kLargestBatch = 256;

bool has_area(const Rect& r) { return r.left < r.right && r.top < r.bottom; }

// Gives the blocks from first to the end of its list back to the heap.
void release_chain(BlockDataHeap* heap, ClipRect* first) {
  void* batch[kLargestBatch];
  int count = 0;
  while (first) {
    batch[count++] = first;
    first = first->next;
    if (count == kLargestBatch) {
      BlockDataFreeMany(heap, batch, count);
      count = 0;
    }
  }
  if (count) BlockDataFreeMany(heap, batch, count);
}

// The blocks for one operation's result: first those the destination gives
// up, then batches from the allocator, each twice the last. Blocks go out in
// the order they came in, so a result reuses its destination's blocks in
// list order and walks of the lists stay close in memory. The rest goes back
// to the heap when the supply ends.
class BlockSupply {
 public:
  explicit BlockSupply(BlockDataHeap* heap) : heap_(heap) {}
  ~BlockSupply() { release_chain(heap_, first_); }
  BlockSupply(const BlockSupply&) = delete;
  BlockSupply& operator=(const BlockSupply&) = delete;

  // Takes over the linked blocks from first to last; nothing for a null first.
  void keep(ClipRect* first, ClipRect* last) {
    if (!first) return;
    last->next = nullptr;
    (first_ ? last_->next : first_) = first;
    last_ = last;
  }

  // Null when the allocator has no block left.
  ClipRect* take() {
    if (!first_ && !refill()) return nullptr;
    ClipRect* block = first_;
    first_ = block->next;
    return block;
  }

  // Lends the blocks out as one chain, for a writer that takes them from
  // its front; settle gives back what it did not take.
  ClipRect* lend() { return std::exchange(first_, nullptr); }
  void settle(ClipRect* rest) { first_ = rest; }

  // Adds a batch from the allocator; false when it had no block.
  bool refill() {
    void* blocks[kLargestBatch];
    int taken = g_allocator.load(std::memory_order_relaxed)(heap_, blocks, batch_);
    batch_ = std::min(2 * batch_, kLargestBatch);
    for (int i = 0; i < taken; ++i) {
      auto* block = static_cast<ClipRect*>(blocks[i]);
      keep(block, block);
    }
    return taken > 0;
  }

 private:
  BlockDataHeap* heap_;
  ClipRect* first_ = nullptr;
  ClipRect* last_ = nullptr;
  int batch_ = kFirstBatch;
};

// Empties the record without touching its blocks; returns the first of them.
ClipRect* detach_rects(ClipRgn* region) {
  DropBandIndex(region);
  ClipRect* first = region->head;
  InitClipRgn(region, region->heap);
  return first;
}

// TRUE when the band from lower to lower_last repeats the band from upper to
// upper_last one row further down: it starts where that one ends, with the
// same edges.
bool repeats(const ClipRect* upper, const ClipRect* upper_last, const ClipRect* lower, const ClipRect* lower_last) {
  if (upper->rect.bottom != lower->rect.top) return false;
  for (;; upper = upper->next, lower = lower->next) {
    if (upper->rect.left != lower->rect.left || upper->rect.right != lower->rect.right) return false;
    if (upper == upper_last || lower == lower_last) return upper == upper_last && lower == lower_last;
  }
}

BOOL copy_unless_same(ClipRgn* dst, const ClipRgn* src) { return dst == src ? TRUE : ClipRgnCopy(dst, src); }

bool is_single_rect(const ClipRgn* region) { return region->head && region->head == region->tail; }

bool boxes_overlap(const ClipRgn* a, const ClipRgn* b) {
  Rect overlap;
  return IntersectRect(&overlap, &a->bounding_box, &b->bounding_box);
}

// A one-rectangle region on the caller's stack; it never allocates.
struct StackRegion {
  explicit StackRegion(const Rect& r)
      : block{r, nullptr, nullptr}, region{CLIPRGN_SIMPLE, r, &block, &block, nullptr, nullptr} {}
  ClipRect block;
  ClipRgn region;
};

// Collects the result of a sweep, band by band, merging each finished band
// into the one above when it repeats it one row lower. The result is built
// apart from the destination, which takes it only when it is whole. Links
// hang off an anchor, and the last rectangle's next is set only at the end.
class RegionBuilder {
  friend class BandWriter;

 public:
  explicit RegionBuilder(BlockSupply& supply) : supply_(supply) {}
  ~RegionBuilder() {
    if (tail_ != &anchor_) supply_.keep(anchor_.next, tail_);
  }
  RegionBuilder(const RegionBuilder&) = delete;
  RegionBuilder& operator=(const RegionBuilder&) = delete;

  bool failed() const { return failed_; }

  void begin_band(int top, int bottom) {
    top_ = top;
    bottom_ = bottom;
    before_band_ = tail_;
  }

  void end_band() {
    if (tail_ == before_band_) return;
    ClipRect* start = before_band_->next;
    if (previous_band_ && repeats(previous_band_, before_band_, start, tail_)) {
      for (ClipRect* r = previous_band_; r != start; r = r->next) r->rect.bottom = bottom_;
      supply_.keep(start, tail_);
      tail_ = before_band_;
      return;
    }
    previous_band_ = start;
    left_ = std::min(left_, start->rect.left);
    right_ = std::max(right_, tail_->rect.right);
  }

  // Starts the result with the destination's leading bands as they are,
  // first to last; last_band is the first rectangle of the last of them, and
  // left and right their outer edges.
  void adopt_leading_bands(ClipRect* first, ClipRect* last, ClipRect* last_band, int left, int right) {
    last->next = nullptr;
    first->previous = tail_;
    tail_->next = first;
    tail_ = last;
    previous_band_ = last_band;
    left_ = std::min(left_, left);
    right_ = std::max(right_, right);
  }

  // Ends the result with the destination's trailing bands as they are, first
  // to last, merging the first into the band above when it repeats it. They
  // lie within box; only when the result's edges do not reach box's already
  // are they walked for their own edges.
  void adopt_trailing_bands(ClipRect* first, ClipRect* last, const Rect& box) {
    last->next = nullptr;
    ClipRect* first_last = first;
    while (first_last != last && first_last->next->rect.top == first->rect.top) first_last = first_last->next;
    if (previous_band_ && repeats(previous_band_, tail_, first, first_last)) {
      for (ClipRect* r = previous_band_;; r = r->next) {
        r->rect.bottom = first->rect.bottom;
        if (r == tail_) break;
      }
      if (first_last == last) {
        supply_.keep(first, last);
        return;
      }
      ClipRect* rest = first_last->next;
      supply_.keep(first, first_last);
      first = rest;
    }
    first->previous = tail_;
    tail_->next = first;
    tail_ = last;
    previous_band_ = nullptr;  // nothing follows
    if (left_ <= box.left && right_ >= box.right) return;
    for (ClipRect* r = first; r; r = r->next) {
      left_ = std::min(left_, r->rect.left);
      right_ = std::max(right_, r->rect.right);
    }
  }

  // The result's outer edges are known in advance to be at least these.
  void include_edges(int left, int right) {
    left_ = std::min(left_, left);
    right_ = std::max(right_, right);
  }

  // dst, empty, takes the result.
  void hand_over(ClipRgn* dst) {
    if (tail_ == &anchor_) return;
    ClipRect* head = anchor_.next;
    head->previous = nullptr;
    tail_->next = nullptr;
    dst->head = head;
    dst->tail = tail_;
    dst->bounding_box = {left_, head->rect.top, right_, tail_->rect.bottom};
    dst->type = CLIPRGN_COMPLEX;
    tail_ = &anchor_;
  }

 private:
  BlockSupply& supply_;
  ClipRect anchor_{};  // its next is the first rectangle
  ClipRect* tail_ = &anchor_;
  ClipRect* before_band_ = &anchor_;  // the last rectangle before the band being built
  ClipRect* previous_band_ = nullptr;  // the first rectangle of the last finished band
  int left_ = INT_MAX;
  int right_ = INT_MIN;
  int top_ = 0;
  int bottom_ = 0;
  bool failed_ = false;
};

// Adds a band's rectangles to the builder's result. It works on copies of
// the builder's tail and of the supply's chain, which the compiler keeps in
// registers while the stores into the blocks go on, and hands them back when
// it ends.
class BandWriter {
 public:
  explicit BandWriter(RegionBuilder& out)
      : out_(out),
        spare_(out.supply_.lend()),
        tail_(out.tail_),
        band_empty_(out.tail_ == out.before_band_),
        last_right_(band_empty_ ? 0 : out.tail_->rect.right),
        top_(out.top_),
        bottom_(out.bottom_) {}
  ~BandWriter() {
    out_.tail_ = tail_;
    out_.supply_.settle(spare_);
  }
  BandWriter(const BandWriter&) = delete;
  BandWriter& operator=(const BandWriter&) = delete;

  void add(int left, int right) {
    ClipRect* block = spare_ ? spare_ : refill(out_);
    if (!block) return;
    spare_ = block->next;
    block->rect = {left, top_, right, bottom_};
    block->previous = tail_;
    tail_->next = block;
    tail_ = block;
    band_empty_ = false;
    last_right_ = right;
  }

  // Widens the band's last rectangle when the new one overlaps or touches it.
  void add_merging(int left, int right) {
    if (band_empty_ || last_right_ < left) {
      add(left, right);
    } else if (right > last_right_) {
      last_right_ = right;
      tail_->rect.right = right;
    }
  }

 private:
  // A new chain from the allocator; null, and the builder failed, without.
  [[gnu::noinline]] static ClipRect* refill(RegionBuilder& out) {
    if (out.failed_) return nullptr;
    if (out.supply_.refill()) return out.supply_.lend();
    out.failed_ = true;
    return nullptr;
  }

  RegionBuilder& out_;
  ClipRect* spare_;
  ClipRect* tail_;
  bool band_empty_;
  int last_right_;  // the right edge of the band's last rectangle
  const int top_;
  const int bottom_;
};

// One operand's place in the sweep: its current band, and where the band
// ends once a walk has gone through it. When the operand is also the
// destination, the bands the sweep leaves behind feed the supply.
class SweepSide {
 public:
  void start(ClipRect* first, ClipRect* last, bool recycles) {
    band_ = first;
    top_ = first ? first->rect.top : 0;
    last_ = last;
    recycles_ = recycles;
  }

  ClipRect* band() const { return band_; }
  int top() const { return top_; }
  ClipRect* last() const { return last_; }
  bool recycles() const { return recycles_; }
  bool in_band(const ClipRect* r) const { return r && r->rect.top == top_; }
  // A walk that has left the band tells where it ends.
  void walked_to(ClipRect* r) {
    if (in_band(r)) return;
    end_ = r;
    end_known_ = true;
  }

  void next_band(BlockSupply& supply) {
    if (!end_known_) {
      end_ = band_;
      while (in_band(end_)) end_ = end_->next;
    }
    ClipRect* left_behind = band_;
    band_ = end_;
    top_ = band_ ? band_->rect.top : 0;
    end_known_ = false;
    if (recycles_) supply.keep(left_behind, band_ ? band_->previous : last_);
  }

  // Gives up the rest of the operand: the caller takes it whole.
  ClipRect* take_rest() { return std::exchange(band_, nullptr); }

 private:
  ClipRect* band_ = nullptr;
  ClipRect* end_ = nullptr;
  ClipRect* last_ = nullptr;
  int top_ = 0;
  bool end_known_ = false;
  bool recycles_ = false;
};

void copy_band(RegionBuilder& builder, SweepSide& side) {
  BandWriter out(builder);
  const int top = side.top();
  ClipRect* r = side.band();
  for (; r && r->rect.top == top; r = r->next) out.add(r->rect.left, r->rect.right);
  side.walked_to(r);
}

// The overlap functions stay out of line: inlined into the sweep, their loop
// state no longer fits in registers.
[[gnu::noinline]] void intersect_bands(RegionBuilder& builder, SweepSide& a_side, SweepSide& b_side) {
  BandWriter out(builder);
  ClipRect* a = a_side.band();
  ClipRect* b = b_side.band();
  while (a_side.in_band(a) && b_side.in_band(b)) {
    int left = std::max(a->rect.left, b->rect.left);
    int right = std::min(a->rect.right, b->rect.right);
    if (left < right) out.add(left, right);
    int a_right = a->rect.right;
    int b_right = b->rect.right;
    if (a_right <= b_right) a = a->next;
    if (b_right <= a_right) b = b->next;
  }
  a_side.walked_to(a);
  b_side.walked_to(b);
}

// Takes the rectangles of both bands in order of left edge, b's first on
// equal edges.
[[gnu::noinline]] void union_bands(RegionBuilder& builder, SweepSide& a_side, SweepSide& b_side) {
  BandWriter out(builder);
  ClipRect* a = a_side.band();
  ClipRect* b = b_side.band();
  const int a_top = a_side.top(), b_top = b_side.top();
  auto in_a = [a_top](const ClipRect* r) { return r && r->rect.top == a_top; };
  auto in_b = [b_top](const ClipRect* r) { return r && r->rect.top == b_top; };
  for (;;) {
    const ClipRect* r;
    if (in_a(a) && (!in_b(b) || a->rect.left < b->rect.left)) {
      r = a;
      a = a->next;
    } else if (in_b(b)) {
      r = b;
      b = b->next;
    } else {
      break;
    }
    out.add_merging(r->rect.left, r->rect.right);
  }
  a_side.walked_to(a);
  b_side.walked_to(b);
}

// a minus b within one band; x is how far the current a rectangle is done.
[[gnu::noinline]] void subtract_bands(RegionBuilder& builder, SweepSide& a_side, SweepSide& b_side) {
  BandWriter out(builder);
  ClipRect* a = a_side.band();
  ClipRect* b = b_side.band();
  int x = a->rect.left;
  auto next_a = [&] {
    a = a->next;
    if (a_side.in_band(a)) x = a->rect.left;
  };
  while (a_side.in_band(a) && b_side.in_band(b)) {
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
  while (a_side.in_band(a)) {
    if (x < a->rect.right) out.add(x, a->rect.right);
    next_a();
  }
  a_side.walked_to(a);
  b_side.walked_to(b);
}

// What each operation does with the rows where both operands have a band,
// whether it keeps the rows where only one of them has, and whether the
// result holds both operands whole.
struct IntersectOperation {
  static constexpr bool kKeepsA = false;
  static constexpr bool kKeepsB = false;
  static constexpr bool kHoldsBoth = false;
  static void overlap(RegionBuilder& out, SweepSide& a, SweepSide& b) { intersect_bands(out, a, b); }
};

struct SubtractOperation {
  static constexpr bool kKeepsA = true;
  static constexpr bool kKeepsB = false;
  static constexpr bool kHoldsBoth = false;
  static void overlap(RegionBuilder& out, SweepSide& a, SweepSide& b) { subtract_bands(out, a, b); }
};

struct UnionOperation {
  static constexpr bool kKeepsA = true;
  static constexpr bool kKeepsB = true;
  static constexpr bool kHoldsBoth = true;  // so its box is both boxes together
  static void overlap(RegionBuilder& out, SweepSide& a, SweepSide& b) { union_bands(out, a, b); }
};

// The band sweep from top to bottom behind intersect, subtract and union.
// When the destination is one operand, its bands above the other operand
// and, past the other's end, below it stay where they are if the operation
// copies them; the rest of its blocks are reused as the sweep passes them.
template <typename Operation>
class RegionOperation {
 public:
  bool run(ClipRgn* dst, const ClipRgn* a, const ClipRgn* b) {
    BlockSupply supply(dst->heap);
    bool one_operand = (dst == a) != (dst == b);
    a_.start(a->head, a->tail, one_operand && dst == a);
    b_.start(b->head, b->tail, one_operand && dst == b);
    int a_top = a->bounding_box.top, b_top = b->bounding_box.top;
    ybot_ = std::min(a_top, b_top);
    GetBoundRect(&both_boxes_, &a->bounding_box, &b->bounding_box);
    old_box_ = dst->bounding_box;
    ClipRect* old_tail = dst->tail;
    ClipRect* old = detach_rects(dst);
    ClipRect* unused = nullptr;  // old blocks of a destination that is both operands
    if (dst != a && dst != b) {
      supply.keep(old, old_tail);
    } else if (!one_operand) {
      unused = old;
    }
    bool ok = sweep(supply, dst, a_top, b_top);
    release_chain(dst->heap, unused);
    if (a_.recycles()) release_chain(dst->heap, a_.take_rest());
    if (b_.recycles()) release_chain(dst->heap, b_.take_rest());
    return ok;
  }

 private:
  bool sweep(BlockSupply& supply, ClipRgn* dst, int a_top, int b_top) {
    RegionBuilder out(supply);
    if (Operation::kHoldsBoth) out.include_edges(both_boxes_.left, both_boxes_.right);
    keep_leading_bands<Operation::kKeepsA>(out, a_, b_top);
    keep_leading_bands<Operation::kKeepsB>(out, b_, a_top);
    while (a_.band() && b_.band() && !out.failed()) {
      const Rect& ra = a_.band()->rect;
      const Rect& rb = b_.band()->rect;
      int ytop = ra.top;
      if (ra.top < rb.top) {
        alone<Operation::kKeepsA>(out, a_, std::max(ra.top, ybot_), std::min(ra.bottom, rb.top));
        ytop = rb.top;
      } else if (rb.top < ra.top) {
        alone<Operation::kKeepsB>(out, b_, std::max(rb.top, ybot_), std::min(rb.bottom, ra.top));
      }
      ybot_ = std::min(ra.bottom, rb.bottom);
      if (ybot_ > ytop) {
        out.begin_band(ytop, ybot_);
        Operation::overlap(out, a_, b_);
        out.end_band();
      }
      bool a_done = ra.bottom == ybot_, b_done = rb.bottom == ybot_;
      if (a_done) a_.next_band(supply);
      if (b_done) b_.next_band(supply);
    }
    finish_side<Operation::kKeepsA>(out, supply, a_);
    finish_side<Operation::kKeepsB>(out, supply, b_);
    if (out.failed()) return false;
    out.hand_over(dst);
    return true;
  }

  // Rows where only one operand has a band.
  template <bool kKeeps>
  void alone(RegionBuilder& out, SweepSide& side, int top, int bottom) {
    if (!kKeeps || top >= bottom) return;
    out.begin_band(top, bottom);
    copy_band(out, side);
    out.end_band();
  }

  // The destination's bands that end above the other operand.
  template <bool kKeeps>
  void keep_leading_bands(RegionBuilder& out, SweepSide& side, int other_top) {
    if (!kKeeps || !side.recycles() || side.band()->rect.bottom > other_top) return;
    ClipRect* first = side.band();
    ClipRect* last_band = first;
    ClipRect* r = first;
    int left = INT_MAX, right = INT_MIN;
    for (; r && r->rect.bottom <= other_top; r = r->next) {
      if (r->rect.top != last_band->rect.top) last_band = r;
      left = std::min(left, r->rect.left);
      right = std::max(right, r->rect.right);
    }
    out.adopt_leading_bands(first, r ? r->previous : side.last(), last_band, left, right);
    side.start(r, side.last(), true);
  }

  // The bands of the operand that outlasts the other.
  template <bool kKeeps>
  void finish_side(RegionBuilder& out, BlockSupply& supply, SweepSide& side) {
    if (!kKeeps) return;
    while (side.band() && !out.failed()) {
      if (side.recycles() && side.band()->rect.top >= ybot_) {
        out.adopt_trailing_bands(side.take_rest(), side.last(), old_box_);
        return;
      }
      alone<kKeeps>(out, side, std::max(side.band()->rect.top, ybot_), side.band()->rect.bottom);
      side.next_band(supply);
    }
  }

  SweepSide a_;
  SweepSide b_;
  int ybot_ = 0;  // the first row not yet handled
  Rect old_box_{};  // the destination's box before the operation
  Rect both_boxes_{};
};

bool intersect(ClipRgn* dst, const ClipRgn* a, const ClipRgn* b) {
  return RegionOperation<IntersectOperation>().run(dst, a, b);
}

// Intersection without the early FALSE for disjoint operands; false only
// when blocks ran out.
bool intersect_into(ClipRgn* dst, const ClipRgn* a, const ClipRgn* b) {
  if (IsEmptyClipRgn(a) || IsEmptyClipRgn(b) || !boxes_overlap(a, b)) {
    EmptyClipRgn(dst);
    return true;
  }
  return intersect(dst, a, b);
}

}  // namespace

ClipRectAllocator SetClipRectAllocator(ClipRectAllocator allocator) {
  return g_allocator.exchange(allocator ? allocator : BlockDataAllocMany);
}

ClipRgn* InitClipRgn(ClipRgn* region, BlockDataHeap* heap) {
  region->type = CLIPRGN_EMPTY;
  region->bounding_box = {0, 0, 0, 0};
  region->head = region->tail = nullptr;
  region->heap = heap;
  region->band_index = nullptr;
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

void EmptyClipRgn(ClipRgn* region) { release_chain(region->heap, detach_rects(region)); }

BOOL IsEmptyClipRgn(const ClipRgn* region) { return region->type == CLIPRGN_EMPTY; }

void GetClipRgnBoundRect(const ClipRgn* region, Rect* rect) { *rect = region->bounding_box; }

BOOL SetClipRgn(ClipRgn* region, const Rect* rect) {
  if (!has_area(*rect)) return FALSE;
  BlockSupply supply(region->heap);
  ClipRect* old_tail = region->tail;
  supply.keep(detach_rects(region), old_tail);
  ClipRect* block = supply.take();
  if (!block) return FALSE;
  *block = {*rect, nullptr, nullptr};
  region->head = region->tail = block;
  region->type = CLIPRGN_SIMPLE;
  region->bounding_box = *rect;
  return TRUE;
}

BOOL ClipRgnCopy(ClipRgn* dst, const ClipRgn* src) {
  if (dst == src) return FALSE;
  BlockSupply supply(dst->heap);
  ClipRect* old_tail = dst->tail;
  supply.keep(detach_rects(dst), old_tail);
  ClipRect anchor{};
  ClipRect* tail = &anchor;
  ClipRect* spare = supply.lend();
  for (const ClipRect* r = src->head; r; r = r->next) {
    if (!spare && (!supply.refill() || !(spare = supply.lend()))) {
      if (tail != &anchor) supply.keep(anchor.next, tail);
      return FALSE;
    }
    ClipRect* block = spare;
    spare = block->next;
    block->rect = r->rect;
    block->previous = tail;
    tail->next = block;
    tail = block;
  }
  supply.settle(spare);
  if (tail == &anchor) return TRUE;
  anchor.next->previous = nullptr;
  tail->next = nullptr;
  dst->head = anchor.next;
  dst->tail = tail;
  dst->type = src->type;
  dst->bounding_box = src->bounding_box;
  return TRUE;
}

BOOL ClipRgnIntersect(ClipRgn* dst, const ClipRgn* a, const ClipRgn* b) {
  if (IsEmptyClipRgn(a) || IsEmptyClipRgn(b) || !boxes_overlap(a, b)) {
    EmptyClipRgn(dst);
    return FALSE;
  }
  return intersect(dst, a, b);
}

BOOL SubtractRegion(ClipRgn* dst, const ClipRgn* a, const ClipRgn* b) {
  if (IsEmptyClipRgn(a) || IsEmptyClipRgn(b) || !boxes_overlap(a, b)) return copy_unless_same(dst, a);
  return RegionOperation<SubtractOperation>().run(dst, a, b);
}

BOOL UnionRegion(ClipRgn* dst, const ClipRgn* a, const ClipRgn* b) {
  if (a == b || IsEmptyClipRgn(a) || (is_single_rect(b) && IsCovered(&a->bounding_box, &b->bounding_box))) {
    return copy_unless_same(dst, b);
  }
  if (IsEmptyClipRgn(b) || (is_single_rect(a) && IsCovered(&b->bounding_box, &a->bounding_box))) {
    return copy_unless_same(dst, a);
  }
  return RegionOperation<UnionOperation>().run(dst, a, b);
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
  DropBandIndex(region);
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
