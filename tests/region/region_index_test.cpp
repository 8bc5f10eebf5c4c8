// The band index behind PtInRegion and RectInRegion, and the in-place paths
// of the combining operations: after any sequence of changes the point and
// rectangle tests agree with a brute-force look at the region, the region is
// in its one fully merged banded form, and no two regions share an index.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "lumgui.h"
#include "region/rect_print.h"
#include "support/region_check.h"

namespace {

constexpr int kSide = 96;
using SquarePixels = std::bitset<kSide * kSide>;

struct SquareRegion {
  SquareRegion() { InitClipRgn(&rgn, &ClipRectHeap); }
  ~SquareRegion() { EmptyClipRgn(&rgn); }
  SquareRegion(const SquareRegion&) = delete;
  SquareRegion& operator=(const SquareRegion&) = delete;
  ClipRgn rgn;
};

bool inside(int x, int y) { return x >= 0 && y >= 0 && x < kSide && y < kSide; }

SquarePixels square_pixels_of(const Rect& r) {
  SquarePixels p;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (inside(x, y)) p.set(y * kSide + x);
    }
  }
  return p;
}

SquarePixels square_pixels_of(const ClipRgn& region) {
  SquarePixels p;
  for (const Rect& r : RegionRects(region)) p |= square_pixels_of(r);
  return p;
}

std::vector<Rect> square_merged_bands(const SquarePixels& pixels) {
  return MergedBands(kSide, kSide, [&](int x, int y) { return pixels.test(y * kSide + x); });
}

int rect_count(const ClipRgn& region) { return static_cast<int>(RegionRects(region).size()); }

// RectInRegion in the plainest words: the box test, then any rectangle that
// overlaps the query on both axes.
bool meets_a_rectangle(const ClipRgn& region, const Rect& q) {
  const Rect& box = region.bounding_box;
  if (IsEmptyClipRgn(&region) || q.left >= box.right || box.left >= q.right || q.top >= box.bottom ||
      box.top >= q.bottom) {
    return false;
  }
  for (const Rect& r : RegionRects(region)) {
    if (r.top < q.bottom && q.top < r.bottom && r.left < q.right && q.left < r.right) return true;
  }
  return false;
}

class Random {
 public:
  explicit Random(unsigned seed) : rng_(seed) {}
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // A rectangle of at most size by size pixels inside the square.
  Rect rect(int size) {
    int w = 1 + below(size), h = 1 + below(size);
    int x = below(kSide - w + 1), y = below(kSide - h + 1);
    return {x, y, x + w, y + h};
  }

  // Any four coordinates around the square: empty and inverted ones too.
  Rect query() {
    auto coord = [this] { return below(kSide + 8) - 4; };
    return {coord(), coord(), coord(), coord()};
  }

  // count rectangles united into the region; returns its pixels.
  SquarePixels fill(ClipRgn* region, int count, int size) {
    EmptyClipRgn(region);
    SquarePixels model;
    for (int i = 0; i < count; ++i) {
      Rect r = rect(size);
      EXPECT_TRUE(AddClipRect(region, &r));
      model |= square_pixels_of(r);
    }
    return model;
  }

 private:
  std::mt19937 rng_;
};

// Every pixel of the square and a ring around it, then random rectangles.
void expect_tests_match(const ClipRgn& region, const SquarePixels& model, Random& random) {
  for (int y = -1; y <= kSide; ++y) {
    for (int x = -1; x <= kSide; ++x) {
      bool expected = inside(x, y) && model.test(y * kSide + x);
      if (PtInRegion(&region, x, y) != expected) {
        ADD_FAILURE() << "PtInRegion(" << x << ", " << y << ") should be " << expected;
        return;
      }
    }
  }
  for (int i = 0; i < 80; ++i) {
    Rect q = random.query();
    ASSERT_EQ(RectInRegion(&region, &q), meets_a_rectangle(region, q)) << "RectInRegion " << q;
  }
}

struct Change {
  const char* name;
  // Changes region (other is a second region to combine with) and returns
  // the new pixels.
  std::function<SquarePixels(ClipRgn* region, ClipRgn* other, const SquarePixels& pixels, Random& random)> apply;
};

// A second region of scattered rectangles; its pixels go to *model.
SquarePixels other_region(ClipRgn* other, Random& random) { return random.fill(other, 4 + random.below(20), 24); }

const Change kChanges[] = {
    {"union",
     [](ClipRgn* r, ClipRgn* o, const SquarePixels& p, Random& g) {
       SquarePixels q = other_region(o, g);
       UnionRegion(r, r, o);
       return p | q;
     }},
    {"union into the right operand",
     [](ClipRgn* r, ClipRgn* o, const SquarePixels& p, Random& g) {
       SquarePixels q = other_region(o, g);
       UnionRegion(r, o, r);
       return p | q;
     }},
    {"subtract",
     [](ClipRgn* r, ClipRgn* o, const SquarePixels& p, Random& g) {
       SquarePixels q = other_region(o, g);
       SubtractRegion(r, r, o);
       return p & ~q;
     }},
    {"subtract from the other",
     [](ClipRgn* r, ClipRgn* o, const SquarePixels& p, Random& g) {
       SquarePixels q = other_region(o, g);
       SubtractRegion(r, o, r);
       return q & ~p;
     }},
    {"intersect",
     [](ClipRgn* r, ClipRgn* o, const SquarePixels& p, Random& g) {
       SquarePixels q = g.fill(o, 30, 60);
       ClipRgnIntersect(r, r, o);
       return p & q;
     }},
    {"xor",
     [](ClipRgn* r, ClipRgn* o, const SquarePixels& p, Random& g) {
       SquarePixels q = other_region(o, g);
       XorRegion(r, r, o);
       return p ^ q;
     }},
    {"add a rectangle",
     [](ClipRgn* r, ClipRgn*, const SquarePixels& p, Random& g) {
       Rect add = g.rect(30);
       AddClipRect(r, &add);
       return p | square_pixels_of(add);
     }},
    {"subtract a rectangle",
     [](ClipRgn* r, ClipRgn*, const SquarePixels& p, Random& g) {
       Rect hole = g.rect(30);
       SubtractClipRect(r, &hole);
       return p & ~square_pixels_of(hole);
     }},
    {"intersect with a rectangle",
     [](ClipRgn* r, ClipRgn*, const SquarePixels& p, Random& g) {
       Rect keep = g.rect(80);
       IntersectClipRect(r, &keep);
       return p & square_pixels_of(keep);
     }},
    {"offset",
     [](ClipRgn* r, ClipRgn*, const SquarePixels& p, Random& g) {
       // Moves by up to 3 pixels, never out of the square.
       const Rect& box = r->bounding_box;
       int dx = IsEmptyClipRgn(r) ? 0 : std::clamp(g.below(7) - 3, -box.left, kSide - box.right);
       int dy = IsEmptyClipRgn(r) ? 0 : std::clamp(g.below(7) - 3, -box.top, kSide - box.bottom);
       OffsetRegion(r, dx, dy);
       SquarePixels moved;
       for (int i = 0; i < kSide * kSide; ++i) {
         if (p.test(i)) moved.set((i / kSide + dy) * kSide + i % kSide + dx);
       }
       return moved;
     }},
    {"set",
     [](ClipRgn* r, ClipRgn*, const SquarePixels&, Random& g) {
       Rect only = g.rect(40);
       SetClipRgn(r, &only);
       return square_pixels_of(only);
     }},
    {"copy",
     [](ClipRgn* r, ClipRgn* o, const SquarePixels&, Random& g) {
       SquarePixels q = g.fill(o, 40, 20);
       ClipRgnCopy(r, o);
       return q;
     }},
    {"circle",
     [](ClipRgn* r, ClipRgn*, const SquarePixels&, Random& g) {
       InitCircleRegion(r, 48, 48, 10 + g.below(30));
       return square_pixels_of(*r);
     }},
    {"empty and refill",
     [](ClipRgn* r, ClipRgn*, const SquarePixels&, Random& g) {
       EmptyClipRgn(r);
       EXPECT_EQ(r->band_index, nullptr);
       return g.fill(r, 60, 16);
     }},
};

// Random regions of tens to hundreds of rectangles, tested, changed, tested
// again: an index left from before a change, or one missing after a change,
// shows as a wrong answer; the merged form shows every band merge the
// operations owe.
TEST(RegionIndexTest, TestsMatchTheRegionAfterEveryKindOfChange) {
  int indexed = 0;
  for (unsigned seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Random random(seed);
    SquareRegion region, other;
    SquarePixels model = random.fill(&region.rgn, 60, 16);
    for (int step = 0; step < 30; ++step) {
      const Change& change = kChanges[random.below(std::size(kChanges))];
      SCOPED_TRACE(std::string("step ") + std::to_string(step) + ", " + change.name);
      model = change.apply(&region.rgn, &other.rgn, model, random);
      ASSERT_EQ(RegionFault(region.rgn), "");
      ASSERT_EQ(square_pixels_of(region.rgn), model);
      ASSERT_EQ(RegionRects(region.rgn), square_merged_bands(model));
      expect_tests_match(region.rgn, model, random);
      if (rect_count(region.rgn) > 40) {
        EXPECT_NE(region.rgn.band_index, nullptr) << "a large region is tested through its index";
        ++indexed;
      }
      if (model.none()) model = random.fill(&region.rgn, 60, 16);
    }
  }
  EXPECT_GT(indexed, 100);
}

// 400 separate squares in 20 bands of 20: far too many to walk.
void fill_squares(ClipRgn* region) {
  for (int i = 0; i < 400; ++i) {
    Rect square{(i % 20) * 4, (i / 20) * 4, (i % 20) * 4 + 2, (i / 20) * 4 + 2};
    AddClipRect(region, &square);
  }
}

TEST(RegionIndexTest, CopiesAndResultsHaveIndexesOfTheirOwn) {
  SquareRegion big, copy, result;
  fill_squares(&big.rgn);
  SquarePixels before = square_pixels_of(big.rgn);
  ASSERT_TRUE(PtInRegion(&big.rgn, 77, 77));  // far down the list: the index is built
  ASSERT_NE(big.rgn.band_index, nullptr);

  ASSERT_TRUE(ClipRgnCopy(&copy.rgn, &big.rgn));
  EXPECT_EQ(copy.rgn.band_index, nullptr);
  ASSERT_TRUE(UnionRegion(&result.rgn, &big.rgn, &copy.rgn));
  EXPECT_EQ(result.rgn.band_index, nullptr);
  EXPECT_TRUE(PtInRegion(&copy.rgn, 77, 77));
  EXPECT_NE(copy.rgn.band_index, nullptr);
  EXPECT_NE(copy.rgn.band_index, big.rgn.band_index);

  // The original changes; the copy's answers stay those of the old pixels.
  Rect hole{0, 0, 40, 40};
  ASSERT_TRUE(SubtractClipRect(&big.rgn, &hole));
  EXPECT_EQ(big.rgn.band_index, nullptr);
  Random random(5);
  expect_tests_match(copy.rgn, before, random);
  expect_tests_match(big.rgn, before & ~square_pixels_of(hole), random);
}

// A refused change leaves the region, and so its index, as they were.
TEST(RegionIndexTest, RefusedChangesKeepTheIndex) {
  SquareRegion big;
  fill_squares(&big.rgn);
  ASSERT_TRUE(PtInRegion(&big.rgn, 77, 77));
  const ClipBandIndex* index = big.rgn.band_index;
  ASSERT_NE(index, nullptr);
  Rect empty{5, 5, 5, 9}, far{500, 500, 510, 510};
  EXPECT_FALSE(SetClipRgn(&big.rgn, &empty));
  EXPECT_FALSE(AddClipRect(&big.rgn, &empty));
  EXPECT_FALSE(SubtractClipRect(&big.rgn, &far));
  EXPECT_FALSE(ClipRgnCopy(&big.rgn, &big.rgn));
  EXPECT_EQ(big.rgn.band_index, index);
  EXPECT_FALSE(PtInRegion(&big.rgn, 3, 3));
  EXPECT_TRUE(PtInRegion(&big.rgn, 77, 77));
}

}  // namespace
