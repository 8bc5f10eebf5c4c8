// The union of clip regions against the merged banded form of its pixels,
// for every kind of destination: a region apart (empty, or holding fewer or
// more rectangles than the result), either operand, or the region that is
// both operands. Operands that are not the destination stay as they were,
// and every block goes back to the heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <random>
#include <string>
#include <vector>

#include "base/block_batch.h"
#include "lumgui.h"
#include "support/region_check.h"

static bool operator==(const Rect& a, const Rect& b) { return EqualRect(&a, &b); }
static std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

constexpr int kSide = 64;
using Pixels = std::bitset<kSide * kSide>;

// More blocks than the test ever holds at once, so all come from the heap's
// own array and a block not given back shows when the array is taken again.
constexpr int kHeapBlocks = 8192;

Pixels pixels_of(const Rect& r) {
  Pixels p;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) p.set(y * kSide + x);
  }
  return p;
}

std::vector<Rect> merged_bands(const Pixels& pixels) {
  return MergedBands(kSide, kSide, [&](int x, int y) { return pixels.test(y * kSide + x); });
}

class Random {
 public:
  explicit Random(unsigned seed) : rng_(seed) {}
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  int between(int low, int high) { return low + below(high - low + 1); }

  // A part of the square: all of it, a half or a corner, so that two regions
  // lie apart, side by side, one above the other, or one inside the other.
  Rect area() {
    static const Rect kAreas[] = {{0, 0, kSide, kSide},          {0, 0, kSide, kSide / 2},
                                  {0, kSide / 2, kSide, kSide},  {0, 0, kSide / 2, kSide},
                                  {kSide / 2, 0, kSide, kSide},  {kSide / 4, kSide / 4, kSide / 2, kSide / 2},
                                  {0, kSide / 2 - 8, kSide, kSide / 2 + 8}};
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
  // A region on the test's heap that empties itself.
  struct Region {
    explicit Region(BlockDataHeap* heap) { InitClipRgn(&rgn, heap); }
    ~Region() { EmptyClipRgn(&rgn); }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    ClipRgn rgn;
  };

  void SetUp() override { InitBlockDataHeap(&heap_, sizeof(ClipRect), kHeapBlocks); }

  void TearDown() override {
    expect_every_block_back();
    DestroyBlockDataHeap(&heap_);
  }

  // Builds a random region in region; returns its pixels.
  Pixels fill(ClipRgn* region, Random& random) {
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
    Random random(seed);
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
        random.dots(many, {0, 0, kSide, kSide});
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
  Random random(99);
  Region total(&heap_), step(&heap_), out(&heap_);
  Pixels pixels;
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    Pixels added = fill(&step.rgn, random);
    switch (random.below(3)) {
      case 0:
        ASSERT_TRUE(UnionRegion(&total.rgn, &total.rgn, &step.rgn));
        break;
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
