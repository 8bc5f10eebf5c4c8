// Clip regions: banded rectangle lists and the one sweep that combines them.
// A result is written over blocks the destination already holds, in list
// order: its old rectangles or, in place, those of its operand that the sweep
// has passed. A block written over keeps its links, so a rectangle costs one
// store; new blocks are linked in a batch at a time only where the writer
// runs out, and what is left over goes back to the heap in one call.
#include "lumgui/region.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include "base/block_batch.h"
#include "gfx/gdi/clip_rect_alloc.h"
#include "gfx/gdi/region_index.h"

// Ready before any code runs, so regions work before the device contexts start.
constinit BlockDataHeap ClipRectHeap = BLOCK_DATA_HEAP_INITIALIZER(sizeof(ClipRect), 128);

namespace {

std::atomic<ClipRectAllocator> g_allocator{BlockDataAllocMany};

constexpr int kFirstBatch = 8;
constexpr int kLargestBatch = 256;

bool has_area(const Rect& r) { return r.left < r.right && r.top < r.bottom; }

// The block a link of r leads to. Blocks taken from the heap together mostly
// lie side by side in list order, so the neighbour in memory is taken as the
// answer once the link confirms it: the loops that walk a list then run ahead
// of the link loads instead of waiting for each one. The test is in assembly
// because the compiler, seeing the two equal, would use the loaded one.
template <ClipRect* ClipRect::*kLink, int kDirection>
inline ClipRect* linked_block(ClipRect* r) {
#if defined(__x86_64__)
  constexpr intptr_t kStride = kDirection * static_cast<intptr_t>(BlockDataBlockSize(sizeof(ClipRect)));
  auto neighbour = reinterpret_cast<ClipRect*>(reinterpret_cast<intptr_t>(r) + kStride);
  ClipRect* linked = r->*kLink;
  asm goto("cmp %0, %1\n\tjne %l[elsewhere]" : : "r"(linked), "r"(neighbour) : "cc" : elsewhere);
  return neighbour;
elsewhere:
  return linked;
#else
  return r->*kLink;
#endif
}

inline ClipRect* next_of(ClipRect* r) { return linked_block<&ClipRect::next, 1>(r); }
inline ClipRect* previous_of(ClipRect* r) { return linked_block<&ClipRect::previous, -1>(r); }

// The first rectangle of last's band, walking back no further than first.
ClipRect* band_start(ClipRect* first, ClipRect* last) {
  const int top = last->rect.top;
  for (ClipRect* r = last; r != first; r = previous_of(r)) {
    if (r->previous->rect.top != top) return r;
  }
  return first;
}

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

// Empties the record without touching its blocks; returns the first of them.
ClipRect* detach_rects(ClipRgn* region) {
  DropBandIndex(region);
  ClipRect* first = region->head;
  InitClipRgn(region, region->heap);
  return first;
}

// The blocks a result is written into, linked in list order after an anchor:
// the result so far, blocks free to be written over, and from `limit` on the
// blocks of the destination's operand that the sweep has still to read. Where
// the writer runs out, at the limit or at the end of the chain, it first
// borrows blocks kept in the chain itself, and only then links in new blocks a
// batch at a time, each batch twice the last. At the end the result trades
// the borrowed blocks it holds for blocks it no longer needs (those the sweep
// freed behind it, or written and then merged into the band above) or else for
// new ones; so an operation whose result fits in the blocks it is written over
// takes nothing from the heap. The chain stays doubly linked and ends in null;
// what is not handed over as the result goes back.
class ResultChain {
  friend class ChainWriter;

 public:
  // first: the destination's blocks, linked up to a null next; limit: the
  // first of them still to be read, or null.
  ResultChain(BlockDataHeap* heap, ClipRect* first, ClipRect* limit) : heap_(heap), next_(first), limit_(limit) {
    anchor_.next = first;
    if (first) first->previous = &anchor_;
  }
  ~ResultChain() {
    if (anchor_.next) give_back(anchor_.next);
    if (spare_) give_back(spare_);
  }
  ResultChain(const ResultChain&) = delete;
  ResultChain& operator=(const ResultChain&) = delete;

  bool failed() const { return failed_; }
  bool empty() const { return last_ == &anchor_; }
  // The writer has caught up with the blocks still to be read.
  bool at_limit() const { return next_ == limit_; }
  ClipRect* first() const { return anchor_.next; }
  // The last block written; the anchor while there is none.
  ClipRect* last() const { return last_; }

  // The sweep has read every block before limit.
  void set_limit(ClipRect* limit) { limit_ = limit; }

  // The blocks after last are free to be written again.
  void rewind(ClipRect* last) {
    last_ = last;
    next_ = last->next;
  }

  // The blocks up to last, all of them still to be read, are the result's as
  // they stand.
  void keep_through(ClipRect* last) {
    last_ = last;
    next_ = limit_ = last->next;
  }

  // As keep_through, for the blocks from the limit to the end of the chain.
  void keep_to_end(ClipRect* end) {
    last_ = end;
    next_ = limit_ = nullptr;
  }

  // Gives back the free blocks, so that the limit follows the last written.
  void drop_free() {
    if (next_ == limit_) return;
    ClipRect* free = next_;
    if (limit_) {
      limit_->previous->next = nullptr;
      limit_->previous = last_;
    }
    last_->next = limit_;
    next_ = limit_;
    discard(free);
  }

  // dst, empty, takes the blocks written; the rest go back. False, and dst
  // left empty, when borrowed blocks in the result find no blocks to take
  // their place.
  bool hand_over(ClipRgn* dst, BYTE type, const Rect& box) {
    if (empty()) return true;
    if (ClipRect* rest = std::exchange(last_->next, nullptr)) discard(rest);
    if (loaned_ && !repay()) return false;
    if (spare_) give_back(std::exchange(spare_, nullptr));
    ClipRect* head = std::exchange(anchor_.next, nullptr);
    head->previous = nullptr;
    dst->head = head;
    dst->tail = last_;
    dst->type = type;
    dst->bounding_box = box;
    return true;
  }

 private:
  static constexpr int kLoanBlocks = 64;

  // Links a batch of blocks in after last, which is followed by the limit;
  // returns the first, or null once the allocator has none. Out of line, so
  // that a writer's state is not taken for memory its stores might reach; and
  // it cannot throw, which it says, or its callers would keep their writers in
  // memory for unwinding.
  [[gnu::noinline]] ClipRect* grow(ClipRect* last) noexcept {
    if (failed_) return nullptr;
    void* blocks[kLargestBatch];
    bool lent = loaned_ < kLoanBlocks;
    int taken = lent ? borrow(blocks) : allocate(blocks, batch_);
    if (taken == 0) {
      failed_ = true;
      return nullptr;
    }
    if (!lent) batch_ = std::min(2 * batch_, kLargestBatch);
    for (int i = 0; i < taken; ++i) {
      auto* block = static_cast<ClipRect*>(blocks[i]);
      block->previous = last;
      last->next = block;
      last = block;
    }
    last->next = limit_;
    if (limit_) limit_->previous = last;
    return static_cast<ClipRect*>(blocks[0]);
  }

  int allocate(void** blocks, int count) { return g_allocator.load(std::memory_order_relaxed)(heap_, blocks, count); }

  int borrow(void** blocks) {
    // Four at first, then as many as are on loan: a result mostly runs only a
    // little ahead of what the sweep has read.
    int count = std::min(std::max(4, loaned_), kLoanBlocks - loaned_);
    for (int i = 0; i < count; ++i, ++loaned_) {
      returned_[loaned_] = false;
      blocks[i] = &loan_[loaned_];
    }
    return count;
  }

  bool on_loan(const ClipRect* block) const {
    auto address = reinterpret_cast<uintptr_t>(block);
    return address >= reinterpret_cast<uintptr_t>(loan_) && address < reinterpret_cast<uintptr_t>(loan_ + kLoanBlocks);
  }

  // Gives the blocks from first to the end of their list back: the heap's
  // to the heap, borrowed ones to the loan.
  void give_back(ClipRect* first) {
    void* batch[kLargestBatch];
    int count = 0;
    while (first) {
      ClipRect* block = first;
      first = first->next;
      if (on_loan(block)) {
        returned_[block - loan_] = true;
        continue;
      }
      batch[count++] = block;
      if (count == kLargestBatch) {
        BlockDataFreeMany(heap_, batch, count);
        count = 0;
      }
    }
    if (count) BlockDataFreeMany(heap_, batch, count);
  }

  // Takes the blocks from first to the end of their list out of use. While
  // blocks are on loan, the heap's are kept to repay it.
  void discard(ClipRect* first) {
    if (loaned_ == 0) {
      give_back(first);
      return;
    }
    while (first) {
      ClipRect* block = first;
      first = first->next;
      if (on_loan(block)) {
        returned_[block - loan_] = true;
      } else {
        // Kept in the order they came, so blocks that lay side by side
        // still do where they repay the loan.
        block->next = nullptr;
        *spare_end_ = block;
        spare_end_ = &block->next;
        ++spares_;
      }
    }
  }

  // Puts blocks of the heap in place of the borrowed blocks left in the
  // result: the kept ones first, then new ones. False when too few can be
  // had.
  bool repay() {
    int owed = static_cast<int>(std::count(returned_, returned_ + loaned_, false));
    void* blocks[kLoanBlocks];
    int taken = owed > spares_ ? allocate(blocks, owed - spares_) : 0;
    if (spares_ + taken < owed) {
      if (taken) BlockDataFreeMany(heap_, blocks, taken);
      return false;
    }
    for (int i = 0, next_new = 0; i < loaned_; ++i) {
      if (returned_[i]) continue;
      ClipRect* block = spare_ ? std::exchange(spare_, spare_->next) : static_cast<ClipRect*>(blocks[next_new++]);
      take_place_of(&loan_[i], block);
    }
    if (!spare_) spare_end_ = &spare_;
    return true;
  }

  void take_place_of(ClipRect* lent, ClipRect* block) {
    block->rect = lent->rect;
    block->previous = lent->previous;
    block->next = lent->next;
    block->previous->next = block;
    if (block->next) block->next->previous = block;
    if (last_ == lent) last_ = block;
    returned_[lent - loan_] = true;
  }

  BlockDataHeap* heap_;
  ClipRect anchor_{};  // its next is the first block
  ClipRect* last_ = &anchor_;
  ClipRect* next_;  // the block after last_: the next to be written unless it is the limit
  ClipRect* limit_;
  int batch_ = kFirstBatch;
  bool failed_ = false;
  int loaned_ = 0;
  bool returned_[kLoanBlocks];  // set as each block is lent
  ClipRect* spare_ = nullptr;   // blocks of the heap kept to repay the loan
  ClipRect** spare_end_ = &spare_;
  int spares_ = 0;
  ClipRect loan_[kLoanBlocks];
};

// Writes rectangles into a chain. It works on copies of the chain's
// positions, which the compiler keeps in registers while the stores into the
// blocks go on, and hands them back when it ends.
class ChainWriter {
 public:
  explicit ChainWriter(ResultChain& chain)
      : chain_(chain), last_(chain.last_), next_(chain.next_), limit_(chain.limit_) {}
  ~ChainWriter() {
    chain_.last_ = last_;
    chain_.next_ = next_;
  }
  ChainWriter(const ChainWriter&) = delete;
  ChainWriter& operator=(const ChainWriter&) = delete;

  // False when no block can be had.
  bool add(const Rect& rect) {
    ClipRect* block = take();
    if (block) block->rect = rect;
    return block;
  }

  // A rectangle given as its two halves, left with top and right with bottom,
  // each packed as in memory.
  bool add(uint64_t left_top, uint64_t right_bottom) {
    ClipRect* block = take();
    if (block) store(block, left_top, right_bottom);
    return block;
  }

  // As add, for from's left and right edges, read only once a block is had:
  // read before, they would be kept in memory across the call that grows
  // the chain.
  bool add_edges(const ClipRect* from, uint64_t top, uint64_t bottom) {
    ClipRect* block = take();
    if (block) {
      store(block, static_cast<uint32_t>(from->rect.left) | top, static_cast<uint32_t>(from->rect.right) | bottom);
    }
    return block;
  }

 private:
  static void store(ClipRect* block, uint64_t left_top, uint64_t right_bottom) {
    std::memcpy(&block->rect.left, &left_top, sizeof left_top);
    std::memcpy(&block->rect.right, &right_bottom, sizeof right_bottom);
  }

  ClipRect* take() {
    if (next_ == limit_) {
      ClipRect* grown = chain_.grow(last_);
      if (!grown) return nullptr;
      next_ = grown;
    }
    ClipRect* block = next_;
    next_ = next_of(block);
    last_ = block;
    return block;
  }

  ResultChain& chain_;
  ClipRect* last_;
  ClipRect* next_;
  ClipRect* const limit_;
};

// TRUE when the band from lower to lower_last repeats the band from upper to
// upper_last one row further down: it starts where that one ends, with the
// same edges.
bool repeats(const ClipRect* upper, const ClipRect* upper_last, const ClipRect* lower, const ClipRect* lower_last) {
  if (upper->rect.bottom != lower->rect.top) return false;
  for (;; upper = upper->next, lower = lower->next) {
    // One test for both edges: which of them differs is hard to predict.
    if (((upper->rect.left ^ lower->rect.left) | (upper->rect.right ^ lower->rect.right)) != 0) return false;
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

// Collects the result of a sweep in a chain, band by band, merging each
// finished band into the one above when it repeats it one row lower.
class RegionBuilder {
  friend class BandWriter;

 public:
  explicit RegionBuilder(ResultChain& chain) : chain_(chain) {}
  RegionBuilder(const RegionBuilder&) = delete;
  RegionBuilder& operator=(const RegionBuilder&) = delete;

  void begin_band(int top, int bottom) {
    top_ = top;
    bottom_ = bottom;
    before_band_ = chain_.last();
  }

  void end_band() {
    ClipRect* last = chain_.last();
    if (last == before_band_) return;
    ClipRect* start = before_band_->next;
    if (previous_band_ && repeats(previous_band_, before_band_, start, last)) {
      for (ClipRect* r = previous_band_; r != start; r = r->next) r->rect.bottom = bottom_;
      chain_.rewind(before_band_);
      return;
    }
    previous_band_ = start;
    left_ = std::min(left_, start->rect.left);
    right_ = std::max(right_, last->rect.right);
  }

  // Starts the result with the destination's leading bands as they stand,
  // up to last; last_band is the first rectangle of the last of them, and
  // left and right their outer edges.
  void keep_leading_bands(ClipRect* last, ClipRect* last_band, int left, int right) {
    chain_.keep_through(last);
    previous_band_ = last_band;
    include_edges(left, right);
  }

  // Ends the result with the destination's trailing bands as they stand,
  // first to last, merging the first into the band above when it repeats
  // it. They lie within box; only when the result's edges do not reach box's
  // already are they walked for their own edges.
  void keep_trailing_bands(ClipRect* first, ClipRect* last, const Rect& box) {
    chain_.drop_free();
    ClipRect* first_last = first;
    while (first_last != last && first_last->next->rect.top == first->rect.top) first_last = first_last->next;
    ClipRect* above_last = chain_.last();
    if (previous_band_ && repeats(previous_band_, above_last, first, first_last)) {
      for (ClipRect* r = previous_band_;; r = r->next) {
        r->rect.bottom = first->rect.bottom;
        if (r == above_last) break;
      }
      ClipRect* rest = first_last->next;
      chain_.set_limit(rest);
      chain_.drop_free();
      if (!rest) return;
      first = rest;
    }
    chain_.keep_to_end(last);
    previous_band_ = nullptr;  // nothing follows
    if (left_ <= box.left && right_ >= box.right) return;
    for (ClipRect* r = first; r; r = r->next) include_edges(r->rect.left, r->rect.right);
  }

  // The band being built is the blocks up to last, as they stand.
  void keep_band(ClipRect* last) { chain_.keep_through(last); }

  // The result's outer edges are known in advance to be at least these.
  void include_edges(int left, int right) {
    left_ = std::min(left_, left);
    right_ = std::max(right_, right);
  }

  // dst, empty, takes the result; false when it cannot.
  bool hand_over(ClipRgn* dst) {
    if (chain_.empty()) return true;
    Rect box{left_, chain_.first()->rect.top, right_, chain_.last()->rect.bottom};
    return chain_.hand_over(dst, CLIPRGN_COMPLEX, box);
  }

 private:
  ResultChain& chain_;
  ClipRect* before_band_ = nullptr;    // the last rectangle before the band being built
  ClipRect* previous_band_ = nullptr;  // the first rectangle of the last finished band
  int left_ = INT_MAX;
  int right_ = INT_MIN;
  int top_ = 0;
  int bottom_ = 0;
};

// Adds a band's rectangles to the builder's result.
class BandWriter {
 public:
  explicit BandWriter(RegionBuilder& out)
      : out_(out.chain_), top_(high_half(out.top_)), bottom_(high_half(out.bottom_)) {}

  void add(int left, int right) {
    out_.add(static_cast<uint32_t>(left) | top_, static_cast<uint32_t>(right) | bottom_);
  }
  void add_edges_of(const ClipRect* r) { out_.add_edges(r, top_, bottom_); }

 private:
  // The band's edges stay the same for all its rectangles, so they are
  // packed once: each rectangle is then two stores.
  static_assert(std::endian::native == std::endian::little && offsetof(Rect, top) == offsetof(Rect, left) + 4 &&
                offsetof(Rect, bottom) == offsetof(Rect, right) + 4);
  static uint64_t high_half(int edge) { return static_cast<uint64_t>(static_cast<uint32_t>(edge)) << 32; }

  ChainWriter out_;
  const uint64_t top_;
  const uint64_t bottom_;
};

// One operand's place in the sweep: its current band, and where the band
// ends once a walk has gone through it. The sweep's two sides are its own
// locals and the band functions take and give back plain pointers, so the
// compiler keeps a side in registers from band to band.
class SweepSide {
 public:
  void start(ClipRect* first, ClipRect* last) {
    band_ = end_ = first;
    top_ = first ? first->rect.top : 0;
    last_ = last;
    end_known_ = false;
  }

  ClipRect* band() const { return band_; }
  ClipRect* last() const { return last_; }
  bool in_band(const ClipRect* r) const { return r && r->rect.top == top_; }
  // A walk went through the whole band; r is the first rectangle after it.
  void ended_at(ClipRect* r) {
    end_ = r;
    end_known_ = true;
  }

  // A walk that has left the band tells where it ends; one that stopped in
  // it, how far the search for the end can skip.
  void walked_to(ClipRect* r) {
    if (end_known_) return;
    if (!in_band(r)) {
      end_ = r;
      end_known_ = true;
    } else if (r->rect.left > end_->rect.left) {
      end_ = r;
    }
  }

  template <bool kPassed>
  void walked(ClipRect* r) {
    if constexpr (kPassed) {
      ended_at(r);
    } else {
      walked_to(r);
    }
  }

  void next_band() {
    if (!end_known_) {
      while (in_band(end_)) end_ = end_->next;
    }
    band_ = end_;
    top_ = band_ ? band_->rect.top : 0;
    end_known_ = false;
  }

  // Gives up the rest of the operand: the caller takes it whole.
  ClipRect* take_rest() { return std::exchange(band_, nullptr); }

 private:
  ClipRect* band_ = nullptr;
  ClipRect* end_ = nullptr;  // the band's end when known, else the furthest rectangle of it reached
  ClipRect* last_ = nullptr;
  int top_ = 0;
  bool end_known_ = false;
};

// Whether a rectangle is in the band that starts at first, on a copy of the
// band's top: read through memory, it would be loaded again after every
// store into a block.
class BandTest {
 public:
  explicit BandTest(const ClipRect* first) : top_(first->rect.top) {}
  bool operator()(const ClipRect* r) const { return r && r->rect.top == top_; }

 private:
  const int top_;
};

// Where a band function left each operand: past its band or, where its walk
// can stop inside the band, at the furthest rectangle it reached.
struct BandStops {
  ClipRect* a;
  ClipRect* b;
};

constexpr int kShortBand = 4;
// The longest band of the destination an operation in place reads from a copy.
constexpr int kCopiedBand = 32;
constexpr int kCopiesPerOperation = 4;

// Copies the band that starts at r; returns the first rectangle after it.
ClipRect* copy_band(RegionBuilder& builder, ClipRect* r) noexcept {
  BandWriter out(builder);
  const BandTest in_band(r);
  // The first few are followed by their links: in a short band, wrong
  // guesses at the next block would cost more than they save.
  for (int i = 0; i < kShortBand && in_band(r); ++i, r = r->next) out.add_edges_of(r);
  // Two a round, so the writer's positions keep their registers instead of
  // trading them on every rectangle.
  while (in_band(r)) {
    out.add_edges_of(r);
    r = next_of(r);
    if (!in_band(r)) break;
    out.add_edges_of(r);
    r = next_of(r);
  }
  return r;
}

// Takes the band that starts at r, which the writer has caught up with, into
// the result as it stands; returns the first rectangle after it.
ClipRect* keep_band(RegionBuilder& builder, ClipRect* r) {
  const BandTest in_band(r);
  ClipRect* last = r;
  for (ClipRect* next = next_of(r); in_band(next); next = next_of(next)) last = next;
  builder.keep_band(last);
  return last->next;
}

// The overlap functions stay out of line: inlined into the sweep, their loop
// state no longer fits in registers. Like copy_band they cannot throw, and
// say so, so the sweep keeps nothing in memory for unwinding around them.
[[gnu::noinline]] BandStops intersect_bands(RegionBuilder& builder, ClipRect* a, ClipRect* b) noexcept {
  BandWriter out(builder);
  const BandTest in_a(a), in_b(b);
  // Both bands start with a rectangle; only the side that moved is tested.
  for (;;) {
    int left = std::max(a->rect.left, b->rect.left);
    int right = std::min(a->rect.right, b->rect.right);
    if (left < right) out.add(left, right);
    int a_right = a->rect.right;
    int b_right = b->rect.right;
    if (a_right <= b_right) {
      a = a->next;
      if (!in_a(a)) break;
    }
    if (b_right <= a_right) {
      b = b->next;
      if (!in_b(b)) break;
    }
  }
  return {a, b};
}

// Takes the rectangles of both bands in order of left edge and joins those
// that overlap or touch; a joined span is written once it is complete.
[[gnu::noinline]] BandStops union_bands(RegionBuilder& builder, ClipRect* a, ClipRect* b) noexcept {
  BandWriter out(builder);
  const BandTest in_a(a), in_b(b);
  int left = std::min(a->rect.left, b->rect.left);
  int right = left;
  auto join = [&](const Rect& r) {
    if (r.left > right) {
      out.add(left, right);
      left = r.left;
      right = r.right;
    } else {
      right = std::max(right, r.right);
    }
  };
  // Both bands start with a rectangle; the first to run out ends the merge.
  for (;;) {
    if (a->rect.left < b->rect.left) {
      join(a->rect);
      a = a->next;
      if (!in_a(a)) break;
    } else {
      join(b->rect);
      b = b->next;
      if (!in_b(b)) break;
    }
  }
  for (; in_a(a); a = a->next) join(a->rect);
  for (; in_b(b); b = b->next) join(b->rect);
  out.add(left, right);
  return {a, b};
}

// a minus b within one band; x is how far the current a rectangle is done.
// Both bands start with a rectangle; only the side that moved is tested.
[[gnu::noinline]] BandStops subtract_bands(RegionBuilder& builder, ClipRect* a, ClipRect* b) noexcept {
  BandWriter out(builder);
  const BandTest in_a(a), in_b(b);
  int x = a->rect.left;
  for (;;) {
    if (b->rect.right <= x) {
      b = b->next;
      if (!in_b(b)) break;
      continue;
    }
    if (b->rect.left < a->rect.right) {
      if (b->rect.left > x) out.add(x, b->rect.left);
      x = b->rect.right;
      if (x < a->rect.right) {
        b = b->next;
        if (!in_b(b)) break;
        continue;
      }
    } else if (x < a->rect.right) {
      out.add(x, a->rect.right);
    }
    a = a->next;
    if (!in_a(a)) break;
    x = a->rect.left;
  }
  // Where b ran out first, what is left of a lies past its last rectangle.
  if (in_a(a)) {
    if (x < a->rect.right) out.add(x, a->rect.right);
    for (a = a->next; in_a(a); a = a->next) out.add(a->rect.left, a->rect.right);
  }
  return {a, b};
}

// What each operation does with the rows where both operands have a band,
// whether it keeps the rows where only one of them has, whether the result
// holds both operands whole, and whether its overlap leaves each operand past
// its band.
struct IntersectOperation {
  static constexpr bool kKeepsA = false;
  static constexpr bool kKeepsB = false;
  static constexpr bool kHoldsBoth = false;
  static constexpr bool kPassesA = false;
  static constexpr bool kPassesB = false;
  static BandStops overlap(RegionBuilder& out, ClipRect* a, ClipRect* b) { return intersect_bands(out, a, b); }
  static void overlap_one(BandWriter& out, Rect a, Rect b) {
    int left = std::max(a.left, b.left), right = std::min(a.right, b.right);
    if (left < right) out.add(left, right);
  }
};

struct SubtractOperation {
  static constexpr bool kKeepsA = true;
  static constexpr bool kKeepsB = false;
  static constexpr bool kHoldsBoth = false;
  static constexpr bool kPassesA = true;
  static constexpr bool kPassesB = false;
  static BandStops overlap(RegionBuilder& out, ClipRect* a, ClipRect* b) { return subtract_bands(out, a, b); }
  static void overlap_one(BandWriter& out, Rect a, Rect b) {
    if (b.left >= a.right || b.right <= a.left) {
      out.add(a.left, a.right);
      return;
    }
    if (b.left > a.left) out.add(a.left, b.left);
    if (b.right < a.right) out.add(b.right, a.right);
  }
};

struct UnionOperation {
  static constexpr bool kKeepsA = true;
  static constexpr bool kKeepsB = true;
  static constexpr bool kHoldsBoth = true;  // so its box is both boxes together
  static constexpr bool kPassesA = true;
  static constexpr bool kPassesB = true;
  static BandStops overlap(RegionBuilder& out, ClipRect* a, ClipRect* b) { return union_bands(out, a, b); }
  static void overlap_one(BandWriter& out, Rect a, Rect b) {
    if (b.left < a.left) std::swap(a, b);
    if (b.left > a.right) {
      out.add(a.left, a.right);
      out.add(b.left, b.right);
    } else {
      out.add(a.left, std::max(a.right, b.right));
    }
  }
};

// The band sweep from top to bottom behind intersect, subtract and union.
// When the destination is one operand, its bands above the other operand
// and, past the other's end, below it stay where they are if the operation
// keeps them; the rest of its blocks take the result as the sweep passes them.
// Its helpers are always inlined: one left out of line would take a side's
// address, and the side would then live in memory.
template <typename Operation>
class RegionOperation {
 public:
  [[gnu::always_inline]] bool run(ClipRgn* dst, const ClipRgn* a, const ClipRgn* b) {
    SweepSide a_side, b_side;
    a_side.start(a->head, a->tail);
    b_side.start(b->head, b->tail);
    int a_top = a->bounding_box.top, b_top = b->bounding_box.top;
    Rect old_box = dst->bounding_box, a_box = a->bounding_box, b_box = b->bounding_box;
    own_a_ = dst == a && dst != b;
    own_b_ = dst == b && dst != a;
    ClipRect* old = detach_rects(dst);
    // A destination that is both operands is read to the end by both.
    bool read_twice = dst == a && dst == b;
    ResultChain chain(dst->heap, read_twice ? nullptr : old, own_a_ || own_b_ ? old : nullptr);
    RegionBuilder out(chain);
    if constexpr (Operation::kHoldsBoth) {
      out.include_edges(a_box.left, a_box.right);
      out.include_edges(b_box.left, b_box.right);
    }
    bool ok = sweep(out, chain, a_side, b_side, a_top, b_top, old_box) && out.hand_over(dst);
    if (read_twice) release_chain(dst->heap, old);
    return ok;
  }

 private:
  [[gnu::always_inline]] bool sweep(RegionBuilder& out, ResultChain& chain, SweepSide& a_side, SweepSide& b_side,
                                    int a_top, int b_top, const Rect& old_box) {
    int ybot = std::min(a_top, b_top);  // the first row not yet handled
    keep_leading_bands<Operation::kKeepsA>(out, a_side, own_a_, b_top);
    keep_leading_bands<Operation::kKeepsB>(out, b_side, own_b_, a_top);
    while (a_side.band() && b_side.band() && !chain.failed()) {
      const Rect& ra = a_side.band()->rect;
      const Rect& rb = b_side.band()->rect;
      int ytop = ra.top;
      if (ra.top < rb.top) {
        alone<Operation::kKeepsA>(out, chain, a_side, own_a_, std::max(ra.top, ybot), std::min(ra.bottom, rb.top));
        ytop = rb.top;
      } else if (rb.top < ra.top) {
        alone<Operation::kKeepsB>(out, chain, b_side, own_b_, std::max(rb.top, ybot), std::min(rb.bottom, ra.top));
      }
      ybot = std::min(ra.bottom, rb.bottom);
      // Read before the overlap, which can write over a band it has done with.
      bool a_done = ra.bottom == ybot, b_done = rb.bottom == ybot;
      if (ybot > ytop) {
        out.begin_band(ytop, ybot);
        overlap(out, chain, a_side, b_side, a_done, b_done);
        out.end_band();
      }
      if (a_done) next_band(chain, a_side, own_a_);
      if (b_done) next_band(chain, b_side, own_b_);
    }
    finish_side<Operation::kKeepsA>(out, chain, a_side, own_a_, ybot, old_box);
    finish_side<Operation::kKeepsB>(out, chain, b_side, own_b_, ybot, old_box);
    return !chain.failed();
  }

  // Bands of one rectangle each, common where windows overlap, are combined
  // here without walking them. Their rectangles are then held in registers,
  // so the destination's own one, if the sweep is done with it, is free to be
  // written over: a result that has caught up with the sweep need not borrow.
  [[gnu::always_inline]] void overlap(RegionBuilder& out, ResultChain& chain, SweepSide& a_side, SweepSide& b_side,
                                      bool a_done, bool b_done) {
    ClipRect* a = a_side.band();
    ClipRect* b = b_side.band();
    ClipRect* a_next = a->next;
    ClipRect* b_next = b->next;
    if (a_side.in_band(a_next) || b_side.in_band(b_next)) {
      std::optional<BandStops> stops;
      if (copies_left_ > 0 && chain.at_limit()) {
        if (own_a_ && a_done) stops = overlap_on_copy<true>(out, chain, a, b);
        if (own_b_ && b_done) stops = overlap_on_copy<false>(out, chain, a, b);
        if (stops) --copies_left_;
      }
      if (!stops) stops = Operation::overlap(out, a, b);
      // A copied band's stop is past its end, which both kinds of walk take.
      a_side.walked<Operation::kPassesA>(stops->a);
      b_side.walked<Operation::kPassesB>(stops->b);
      return;
    }
    Rect a_rect = a->rect, b_rect = b->rect;
    if (own_a_ && a_done) chain.set_limit(a_next);
    if (own_b_ && b_done) chain.set_limit(b_next);
    BandWriter band(out);
    Operation::overlap_one(band, a_rect, b_rect);
    a_side.ended_at(a_next);
    b_side.ended_at(b_next);
  }

  // The overlap of a band of the destination that the sweep is done with,
  // read from a copy, so that the result can take its blocks: the writer has
  // caught up with them and would otherwise borrow. Nothing when the band is
  // too long to copy.
  template <bool kOwnA>
  [[gnu::noinline]] static std::optional<BandStops> overlap_on_copy(RegionBuilder& out, ResultChain& chain, ClipRect* a,
                                                                    ClipRect* b) noexcept {
    ClipRect* own = kOwnA ? a : b;
    ClipRect copy[kCopiedBand];
    const BandTest in_band(own);
    int count = 0;
    ClipRect* end = own;
    for (; in_band(end); end = end->next, ++count) {
      if (count == kCopiedBand) return std::nullopt;
      copy[count].rect = end->rect;
      copy[count].next = &copy[count + 1];
    }
    copy[count - 1].next = nullptr;
    chain.set_limit(end);
    BandStops stops = kOwnA ? Operation::overlap(out, copy, b) : Operation::overlap(out, a, copy);
    (kOwnA ? stops.a : stops.b) = end;
    return stops;
  }

  // The blocks of the destination's own band are free once the sweep leaves it.
  [[gnu::always_inline]] static void next_band(ResultChain& chain, SweepSide& side, bool own) {
    side.next_band();
    if (own) chain.set_limit(side.band());
  }

  // Rows where only one operand has a band. A whole band of the destination
  // that the result has caught up with is kept where it lies: copied, it
  // would have to be written into borrowed blocks.
  template <bool kKeeps>
  [[gnu::always_inline]] static void alone(RegionBuilder& out, ResultChain& chain, SweepSide& side, bool own, int top,
                                           int bottom) {
    if (!kKeeps || top >= bottom) return;
    out.begin_band(top, bottom);
    ClipRect* band = side.band();
    if (own && chain.at_limit() && top == band->rect.top && bottom == band->rect.bottom) {
      side.ended_at(keep_band(out, band));
    } else {
      side.ended_at(copy_band(out, band));
    }
    out.end_band();
  }

  // The destination's bands that end above the other operand. Only rows
  // matter here, so the walk tests each rectangle's bottom alone and finds the
  // last band's start afterwards; and it needs no end test unless the whole
  // operand lies above, which a union need not walk at all.
  template <bool kKeeps>
  [[gnu::always_inline]] static void keep_leading_bands(RegionBuilder& out, SweepSide& side, bool own, int other_top) {
    if (!kKeeps || !own || side.band()->rect.bottom > other_top) return;
    ClipRect* first = side.band();
    ClipRect* last = side.last();
    ClipRect* rest = nullptr;
    int left = INT_MAX, right = INT_MIN;
    if constexpr (Operation::kHoldsBoth) {
      // A result that holds both operands has its edges already.
      if (last->rect.bottom > other_top) {
        for (rest = first; rest->rect.bottom <= other_top;) rest = next_of(rest);
        last = rest->previous;
      }
    } else {
      for (rest = first; rest && rest->rect.bottom <= other_top; rest = next_of(rest)) {
        left = std::min(left, rest->rect.left);
        right = std::max(right, rest->rect.right);
      }
      if (rest) last = rest->previous;
    }
    out.keep_leading_bands(last, band_start(first, last), left, right);
    side.start(rest, side.last());
  }

  // The bands of the operand that outlasts the other.
  template <bool kKeeps>
  [[gnu::always_inline]] static void finish_side(RegionBuilder& out, ResultChain& chain, SweepSide& side, bool own,
                                                 int ybot, const Rect& old_box) {
    if (!kKeeps) return;
    while (side.band() && !chain.failed()) {
      if (own && side.band()->rect.top >= ybot) {
        out.keep_trailing_bands(side.take_rest(), side.last(), old_box);
        return;
      }
      alone<kKeeps>(out, chain, side, own, std::max(side.band()->rect.top, ybot), side.band()->rect.bottom);
      next_band(chain, side, own);
    }
  }

  bool own_a_ = false;  // the operand that is also the destination
  bool own_b_ = false;
  // A copy costs a band what a loan costs once: a result that keeps catching
  // up with the sweep soon borrows instead, and then runs behind it.
  int copies_left_ = kCopiesPerOperation;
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
  ResultChain chain(region->heap, detach_rects(region), nullptr);
  if (!ChainWriter(chain).add(*rect)) return FALSE;
  return chain.hand_over(region, CLIPRGN_SIMPLE, *rect);
}

BOOL ClipRgnCopy(ClipRgn* dst, const ClipRgn* src) {
  if (dst == src) return FALSE;
  ResultChain chain(dst->heap, detach_rects(dst), nullptr);
  {
    ChainWriter out(chain);
    for (const ClipRect* r = src->head; r; r = r->next) {
      if (!out.add(r->rect)) return FALSE;
    }
  }
  return chain.hand_over(dst, src->type, src->bounding_box);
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
