#include <gtest/gtest.h>

#include <bitset>
#include <random>
#include <string>
#include <vector>

#include "lumgui.h"
#include "support/region_check.h"

static bool operator==(const Rect& a, const Rect& b) { return EqualRect(&a, &b); }
static std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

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
        case 0:
          run(op, &acc, &acc, &other);
          break;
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

}  // namespace
