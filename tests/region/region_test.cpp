#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <random>
#include <string>
#include <vector>

#include "base/block_batch.h"
#include "lumgui.h"
#include "region/rect_print.h"
#include "support/region_check.h"

namespace {

constexpr int kGrid = 64;
using Pixels = std::bitset<kGrid * kGrid>;

// A region that empties itself, on the shared heap unless told otherwise.
struct Region {
  explicit Region(BlockDataHeap* heap = &ClipRectHeap) { InitClipRgn(&rgn, heap); }
  ~Region() { EmptyClipRgn(&rgn); }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
  ClipRgn* operator&() { return &rgn; }
  ClipRgn rgn;
};

Pixels pixels_of(const ClipRgn& region) {
  Pixels p;
  for (const Rect& r : RegionRects(region)) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) p.set(y * kGrid + x);
    }
  }
  return p;
}

Pixels pixels_of(const Rect& r) {
  Pixels p;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) p.set(y * kGrid + x);
  }
  return p;
}

class RandomRegions {
 public:
  explicit RandomRegions(unsigned seed) : rng_(seed) {}

  Rect rect() {
    int x0 = coord(), x1 = coord(), y0 = coord(), y1 = coord();
    if (x0 == x1) ++x1;
    if (y0 == y1) ++y1;
    Rect r{x0, y0, x1, y1};
    NormalizeRect(&r);
    return r;
  }

  // A few rectangles united, so the region has several bands.
  Pixels fill(ClipRgn* region) {
    EmptyClipRgn(region);
    Pixels model;
    int count = std::uniform_int_distribution<int>(1, 6)(rng_);
    for (int i = 0; i < count; ++i) {
      Rect r = rect();
      EXPECT_TRUE(AddClipRect(region, &r));
      model |= pixels_of(r);
    }
    return model;
  }

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

 private:
  int coord() { return std::uniform_int_distribution<int>(0, kGrid - 1)(rng_); }
  std::mt19937 rng_;
};

// PtInRegion for every pixel and RectInRegion for random rectangles agree
// with the pixel set.
void expect_queries_match(const ClipRgn& region, const Pixels& model, RandomRegions& random) {
  for (int y = -1; y <= kGrid; ++y) {
    for (int x = -1; x <= kGrid; ++x) {
      bool inside = x >= 0 && y >= 0 && x < kGrid && y < kGrid && model.test(y * kGrid + x);
      if (PtInRegion(&region, x, y) != inside) {
        ADD_FAILURE() << "PtInRegion(" << x << ", " << y << ") should be " << inside;
        return;
      }
    }
  }
  for (int i = 0; i < 40; ++i) {
    Rect r = random.rect();
    bool meets = (pixels_of(r) & model).any();
    EXPECT_EQ(RectInRegion(&region, &r), meets) << "RectInRegion " << r;
  }
}

enum Op { kUnion, kSubtract, kIntersect, kXor };
const char* const kOpNames[] = {"union", "subtract", "intersect", "xor"};

Pixels model_of(Op op, const Pixels& a, const Pixels& b) {
  switch (op) {
    case kUnion: return a | b;
    case kSubtract: return a & ~b;
    case kIntersect: return a & b;
    case kXor: return a ^ b;
  }
  return {};
}

BOOL run(Op op, ClipRgn* dst, const ClipRgn* a, const ClipRgn* b) {
  switch (op) {
    case kUnion: return UnionRegion(dst, a, b);
    case kSubtract: return SubtractRegion(dst, a, b);
    case kIntersect: return ClipRgnIntersect(dst, a, b);
    case kXor: return XorRegion(dst, a, b);
  }
  return FALSE;
}

TEST(RegionTest, RandomOperationsMatchAPixelSet) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomRegions random(seed);
    Region acc, other, out;
    Pixels acc_model = random.fill(&acc);
    for (int step = 0; step < 25; ++step) {
      Pixels other_model = random.fill(&other);
      auto op = static_cast<Op>(random.pick(4));
      Pixels expected = model_of(op, acc_model, other_model);
      SCOPED_TRACE(std::string("step ") + std::to_string(step) + " " + kOpNames[op]);
      // The destination is in turn the left operand, the right one or apart.
      switch (random.pick(3)) {
        case 0: run(op, &acc, &acc, &other); break;
        case 1:
          run(op, &other, &acc, &other);
          ASSERT_TRUE(ClipRgnCopy(&acc, &other));
          break;
        default:
          run(op, &out, &acc, &other);
          ASSERT_TRUE(ClipRgnCopy(&acc, &out));
          break;
      }
      ASSERT_EQ(RegionFault(acc.rgn), "");
      ASSERT_EQ(pixels_of(acc.rgn), expected);
      acc_model = expected;
      expect_queries_match(acc.rgn, acc_model, random);
      if (acc_model.none()) acc_model = random.fill(&acc);
    }
  }
}

// Adds teeth one pixel wide every three pixels from x0, across rows top to
// bottom; the first is first_width pixels wide.
void add_teeth(ClipRgn* region, int teeth, int top, int bottom, int x0 = 0, int first_width = 1) {
  for (int i = 0; i < teeth; ++i) {
    Rect tooth{x0 + i * 3, top, x0 + i * 3 + (i == 0 ? first_width : 1), bottom};
    ASSERT_TRUE(AddClipRect(region, &tooth));
  }
}

// Three bands of teeth, the middle band's shifted: bands from a few
// rectangles to more than an operation in place reads from a copy.
void make_teeth(ClipRgn* region, int teeth, int shift) {
  EmptyClipRgn(region);
  for (int band = 0; band < 3; ++band) add_teeth(region, teeth, band * 10, band * 10 + 10, shift + (band == 1 ? 1 : 0));
}

// An operation whose destination is one of its operands gives the rectangles
// it gives into a region apart, whatever the length of the bands it writes
// over while it reads them.
TEST(RegionTest, InPlaceResultsMatchResultsApart) {
  const Rect kBar{-2, 5, 1000, 25};
  for (int teeth : {2, 5, 31, 32, 33, 70}) {
    for (Op op : {kUnion, kSubtract, kIntersect}) {
      for (bool bar : {true, false}) {
        for (bool in_left : {true, false}) {
          SCOPED_TRACE(std::to_string(teeth) + " teeth, " + kOpNames[op] + (bar ? " with a bar" : " with teeth") +
                       (in_left ? ", into the left operand" : ", into the right operand"));
          Region a, b, apart;
          make_teeth(&a, teeth, 0);
          if (bar) {
            SetClipRgn(&b, &kBar);
          } else {
            make_teeth(&b, teeth, 1);
          }
          // The teeth are the destination, as either operand.
          ClipRgn* left = in_left ? &a : &b;
          ClipRgn* right = in_left ? &b : &a;
          run(op, &apart, left, right);
          run(op, &a, left, right);
          ASSERT_EQ(RegionFault(a.rgn), "");
          EXPECT_EQ(RegionRects(a.rgn), RegionRects(apart.rgn));
        }
      }
    }
  }
}

// A band of the destination lying between two bands of the other operand,
// reached when the result has just caught up with the sweep, stays in the
// result as it stands. The subtraction makes the band above it the same
// teeth, so the two have to become one; the union leaves them apart.
TEST(RegionTest, InPlaceKeepsABandBetweenTheOtherOperandsBands) {
  struct Case {
    Op op;
    Rect over_band;  // the other operand's rectangle over the band above
    Rect first_tooth_above;
  };
  const Case kCases[] = {
      {kUnion, {0, 10, 1, 20}, {0, 10, 2, 20}},
      {kSubtract, {1, 10, 2, 20}, {0, 10, 1, 30}},
  };
  for (int teeth : {5, 40}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::to_string(teeth) + " teeth, " + kOpNames[c.op]);
      Region a, b, apart;
      Rect far_left{-10, 0, -5, 10};
      ASSERT_TRUE(AddClipRect(&a, &far_left));
      add_teeth(&a, teeth, 10, 20, 0, 2);
      add_teeth(&a, teeth, 20, 30);
      add_teeth(&a, teeth, 40, 50);
      Rect below{1000, 40, 1001, 50};
      ASSERT_TRUE(AddClipRect(&b, &c.over_band));
      ASSERT_TRUE(AddClipRect(&b, &below));
      run(c.op, &apart, &a, &b);
      run(c.op, &a, &a, &b);
      ASSERT_EQ(RegionFault(a.rgn), "");
      EXPECT_EQ(RegionRects(a.rgn), RegionRects(apart.rgn));
      EXPECT_EQ(RegionRects(a.rgn)[1], c.first_tooth_above);
    }
  }
}

TEST(RegionTest, XorWithItselfIsEmpty) {
  RandomRegions random(7);
  Region a, dst;
  random.fill(&a);
  ASSERT_FALSE(IsEmptyClipRgn(&a));
  EXPECT_TRUE(XorRegion(&dst, &a, &a));
  EXPECT_TRUE(IsEmptyClipRgn(&dst));
  EXPECT_EQ(RegionFault(dst.rgn), "");
  EXPECT_TRUE(XorRegion(&a, &a, &a));
  EXPECT_TRUE(IsEmptyClipRgn(&a));
}

TEST(RegionTest, UnionOfOverlappingRectanglesIsBanded) {
  Region region;
  Rect a{0, 0, 10, 10}, b{5, 5, 15, 15};
  ASSERT_TRUE(SetClipRgn(&region, &a));
  ASSERT_TRUE(AddClipRect(&region, &b));
  EXPECT_EQ(RegionRects(region.rgn), (std::vector<Rect>{{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}));
  EXPECT_EQ(region.rgn.type, CLIPRGN_COMPLEX);
  Rect box;
  GetClipRgnBoundRect(&region, &box);
  EXPECT_EQ(box, (Rect{0, 0, 15, 15}));
}

TEST(RegionTest, HoleLeavesFourRectanglesInThreeBands) {
  Region region;
  Rect whole{0, 0, 30, 30}, hole{10, 10, 20, 20};
  ASSERT_TRUE(SetClipRgn(&region, &whole));
  EXPECT_EQ(region.rgn.type, CLIPRGN_SIMPLE);
  ASSERT_TRUE(SubtractClipRect(&region, &hole));
  EXPECT_EQ(RegionRects(region.rgn),
            (std::vector<Rect>{{0, 0, 30, 10}, {0, 10, 10, 20}, {20, 10, 30, 20}, {0, 20, 30, 30}}));
  // Filling the hole again merges the bands back into one rectangle.
  ASSERT_TRUE(AddClipRect(&region, &hole));
  EXPECT_EQ(RegionRects(region.rgn), (std::vector<Rect>{whole}));
}

TEST(RegionTest, RefusalsLeaveTheRegionAlone) {
  Region region;
  Rect r{0, 0, 10, 10}, empty{5, 5, 5, 9}, inverted{9, 9, 2, 2}, far{40, 40, 50, 50};
  ASSERT_TRUE(SetClipRgn(&region, &r));
  EXPECT_FALSE(SetClipRgn(&region, &empty));
  EXPECT_FALSE(SetClipRgn(&region, &inverted));
  EXPECT_FALSE(AddClipRect(&region, &empty));
  EXPECT_FALSE(SubtractClipRect(&region, &far));
  EXPECT_FALSE(ClipRgnCopy(&region, &region));
  EXPECT_EQ(RegionRects(region.rgn), (std::vector<Rect>{r}));
  EXPECT_EQ(region.rgn.type, CLIPRGN_SIMPLE);

  EXPECT_TRUE(IntersectClipRect(&region, &empty));
  EXPECT_TRUE(IsEmptyClipRgn(&region));
}

TEST(RegionTest, IntersectReportsDisjointOperands) {
  Region a, b, dst;
  Rect left{0, 0, 10, 10}, right{10, 0, 20, 10}, overlapping{5, 5, 15, 15};
  SetClipRgn(&a, &left);
  SetClipRgn(&b, &right);
  SetClipRgn(&dst, &overlapping);
  EXPECT_FALSE(ClipRgnIntersect(&dst, &a, &b));
  EXPECT_TRUE(IsEmptyClipRgn(&dst));
  SetClipRgn(&b, &overlapping);
  EXPECT_TRUE(ClipRgnIntersect(&dst, &a, &b));
  EXPECT_EQ(RegionRects(dst.rgn), (std::vector<Rect>{{5, 5, 10, 10}}));
}

TEST(RegionTest, OffsetMovesRectanglesAndBox) {
  Region region, empty;
  Rect a{0, 0, 10, 10}, b{20, 5, 30, 15};
  SetClipRgn(&region, &a);
  AddClipRect(&region, &b);
  OffsetRegion(&region, -5, 100);
  EXPECT_EQ(RegionRects(region.rgn),
            (std::vector<Rect>{{-5, 100, 5, 105}, {-5, 105, 5, 110}, {15, 105, 25, 110}, {15, 110, 25, 115}}));
  EXPECT_EQ(RegionFault(region.rgn), "");  // also checks the moved bounding box
  OffsetRegion(&empty, 3, 3);
  EXPECT_EQ(RegionFault(empty.rgn), "");
}

// 200 separate squares: more than the heap's 128 blocks, so the rest come
// from the general heap; the leak checker sees any block that is not given
// back.
TEST(RegionTest, ManyRectanglesOverflowTheHeap) {
  BlockDataHeap heap;
  InitBlockDataHeap(&heap, sizeof(ClipRect), 128);
  {
    Region region(&heap), copy(&heap), doubled(&heap);
    Pixels model;
    for (int i = 0; i < 200; ++i) {
      Rect r{(i % 20) * 3, (i / 20) * 3, (i % 20) * 3 + 2, (i / 20) * 3 + 2};
      ASSERT_TRUE(AddClipRect(&region, &r));
      model |= pixels_of(r);
    }
    EXPECT_EQ(RegionRects(region.rgn).size(), 200u);
    ASSERT_TRUE(ClipRgnCopy(&copy, &region));
    OffsetRegion(&copy, 1, 1);
    ASSERT_TRUE(XorRegion(&doubled, &region, &copy));
    EXPECT_EQ(RegionFault(doubled.rgn), "");
    EXPECT_EQ(pixels_of(region.rgn), model);
  }
  DestroyBlockDataHeap(&heap);

  ClipRgn* shared = CreateClipRgn();
  ASSERT_NE(shared, nullptr);
  for (int i = 0; i < 200; ++i) {
    Rect r{i * 2, 0, i * 2 + 1, 1};
    ASSERT_TRUE(AddClipRect(shared, &r));
  }
  DestroyClipRgn(shared);
}

// ---- Union against the merged bands of its pixels ------------------------
//
// The result must be the merged banded form of its pixel set for every kind
// of destination: a region apart (empty, or holding fewer or more rectangles
// than the result), either operand, or the region that is both operands.
// Operands that are not the destination stay as they were, and every block
// goes back to the heap.

// More blocks than the tests below ever hold at once, so all come from the
// heap's own array and a block not given back shows when the array is taken
// again.
constexpr int kHeapBlocks = 8192;

std::vector<Rect> merged_bands(const Pixels& pixels) {
  return MergedBands(kGrid, kGrid, [&](int x, int y) { return pixels.test(y * kGrid + x); });
}

class RandomShapes {
 public:
  explicit RandomShapes(unsigned seed) : rng_(seed) {}
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  int between(int low, int high) { return low + below(high - low + 1); }

  // A part of the square: all of it, a half or a corner, so that two regions
  // lie apart, side by side, one above the other, or one inside the other.
  Rect area() {
    static const Rect kAreas[] = {
        {0, 0, kGrid, kGrid},
        {0, 0, kGrid, kGrid / 2},
        {0, kGrid / 2, kGrid, kGrid},
        {0, 0, kGrid / 2, kGrid},
        {kGrid / 2, 0, kGrid, kGrid},
        {kGrid / 4, kGrid / 4, kGrid / 2, kGrid / 2},
        {0, kGrid / 2 - 8, kGrid, kGrid / 2 + 8},
    };
    return kAreas[below(std::size(kAreas))];
  }

  // Rectangles of up to size pixels within the area, some of them cut out
  // again, so bands hold several rectangles.
  void scatter(std::vector<Rect>& added, std::vector<Rect>& cut, const Rect& area, int count, int size) {
    for (int i = 0; i < count; ++i) {
      int w = between(1, std::min(size, area.right - area.left));
      int h = between(1, std::min(size, area.bottom - area.top));
      int x = area.left + below(area.right - area.left - w + 1);
      int y = area.top + below(area.bottom - area.top - h + 1);
      (below(4) == 0 ? cut : added).push_back({x, y, x + w, y + h});
    }
  }

  // Squares of one or two pixels on a lattice with gaps: hundreds of
  // rectangles in many bands.
  void dots(std::vector<Rect>& added, const Rect& area) {
    int step = between(2, 4), dot = between(1, step - 1);
    for (int y = area.top; y + dot <= area.bottom; y += step) {
      for (int x = area.left; x + dot <= area.right; x += step) {
        if (below(5)) added.push_back({x, y, x + dot, y + dot});
      }
    }
  }

 private:
  std::mt19937 rng_;
};

class RegionUnionTest : public ::testing::Test {
 protected:
  void SetUp() override { InitBlockDataHeap(&heap_, sizeof(ClipRect), kHeapBlocks); }

  void TearDown() override {
    expect_every_block_back();
    DestroyBlockDataHeap(&heap_);
  }

  // Builds a random region in region; returns its pixels.
  Pixels fill(ClipRgn* region, RandomShapes& random) {
    std::vector<Rect> added, cut;
    Rect area = random.area();
    if (random.below(4) == 0) {
      random.dots(added, area);
    } else {
      random.scatter(added, cut, area, random.between(1, 40), random.between(1, 24));
    }
    EmptyClipRgn(region);
    Pixels pixels;
    for (const Rect& r : added) {
      EXPECT_TRUE(AddClipRect(region, &r));
      pixels |= pixels_of(r);
    }
    for (const Rect& r : cut) {
      SubtractClipRect(region, &r);
      pixels &= ~pixels_of(r);
    }
    return pixels;
  }

  // With every region emptied, the whole array can be taken again.
  void expect_every_block_back() {
    std::vector<void*> blocks(kHeapBlocks);
    int taken = BlockDataAllocMany(&heap_, blocks.data(), kHeapBlocks);
    auto* first = heap_.blocks;
    auto* end = heap_.blocks + static_cast<size_t>(kHeapBlocks) * heap_.block_size;
    int outside = static_cast<int>(std::count_if(blocks.begin(), blocks.begin() + taken, [&](void* block) {
      auto* b = static_cast<unsigned char*>(block);
      return b < first || b >= end;
    }));
    BlockDataFreeMany(&heap_, blocks.data(), taken);
    EXPECT_EQ(outside, 0) << "blocks not given back";
  }

  BlockDataHeap heap_;
};

enum class Destination { kApartEmpty, kApartFewer, kApartMore, kLeft, kRight, kBothApart, kBothInPlace };

struct DestinationCase {
  const char* name;
  Destination where;
};

const DestinationCase kDestinations[] = {
    {"apart, empty", Destination::kApartEmpty},
    {"apart, holding one rectangle", Destination::kApartFewer},
    {"apart, holding many rectangles", Destination::kApartMore},
    {"the left operand", Destination::kLeft},
    {"the right operand", Destination::kRight},
    {"apart, one region as both operands", Destination::kBothApart},
    {"the region that is both operands", Destination::kBothInPlace},
};

TEST_F(RegionUnionTest, ResultIsTheMergedBandsOfThePixels) {
  for (unsigned seed = 1; seed <= 120; ++seed) {
    RandomShapes random(seed);
    Region a_source(&heap_), b_source(&heap_);
    Pixels a_pixels = fill(&a_source.rgn, random);
    Pixels b_pixels = fill(&b_source.rgn, random);
    for (const DestinationCase& c : kDestinations) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", destination " + c.name);
      bool both = c.where == Destination::kBothApart || c.where == Destination::kBothInPlace;
      Region a(&heap_), b(&heap_), apart(&heap_);
      ASSERT_TRUE(ClipRgnCopy(&a.rgn, &a_source.rgn));
      ASSERT_TRUE(ClipRgnCopy(&b.rgn, &b_source.rgn));
      ClipRgn* left = &a.rgn;
      ClipRgn* right = both ? &a.rgn : &b.rgn;
      ClipRgn* dst = &apart.rgn;
      if (c.where == Destination::kLeft || c.where == Destination::kBothInPlace) dst = left;
      if (c.where == Destination::kRight) dst = right;
      if (c.where == Destination::kApartFewer) {
        Rect one{5, 7, 9, 30};
        SetClipRgn(dst, &one);
      }
      if (c.where == Destination::kApartMore) {
        std::vector<Rect> many;
        random.dots(many, {0, 0, kGrid, kGrid});
        for (const Rect& r : many) AddClipRect(dst, &r);
      }
      std::vector<Rect> left_before = RegionRects(*left), right_before = RegionRects(*right);

      ASSERT_TRUE(UnionRegion(dst, left, right));

      Pixels expected = both ? a_pixels : a_pixels | b_pixels;
      ASSERT_EQ(RegionFault(*dst), "");
      ASSERT_EQ(RegionRects(*dst), merged_bands(expected));
      if (left != dst) {
        EXPECT_EQ(RegionRects(*left), left_before);
      }
      if (right != dst) {
        EXPECT_EQ(RegionRects(*right), right_before);
      }
    }
  }
}

// Unions that add to a region step by step, as the window manager grows an
// invalid region: each step in place, through a region apart, or into the
// right operand, from one rectangle to hundreds.
TEST_F(RegionUnionTest, GrowingRegionKeepsItsMergedBands) {
  RandomShapes random(99);
  Region total(&heap_), step(&heap_), out(&heap_);
  Pixels pixels;
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    Pixels added = fill(&step.rgn, random);
    switch (random.below(3)) {
      case 0: ASSERT_TRUE(UnionRegion(&total.rgn, &total.rgn, &step.rgn)); break;
      case 1:
        ASSERT_TRUE(UnionRegion(&step.rgn, &total.rgn, &step.rgn));
        ASSERT_TRUE(ClipRgnCopy(&total.rgn, &step.rgn));
        break;
      default:
        ASSERT_TRUE(UnionRegion(&out.rgn, &step.rgn, &total.rgn));
        ASSERT_TRUE(ClipRgnCopy(&total.rgn, &out.rgn));
        break;
    }
    pixels |= added;
    ASSERT_EQ(RegionFault(total.rgn), "");
    ASSERT_EQ(RegionRects(total.rgn), merged_bands(pixels));
    // Now and then the region starts over, so it is not soon all filled.
    if (random.below(20) == 0) {
      EmptyClipRgn(&total.rgn);
      pixels.reset();
    }
  }
}

}  // namespace
