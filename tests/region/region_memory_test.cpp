// Region operations that run out of rectangle blocks part-way.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "base/block_batch.h"
#include "gfx/gdi/clip_rect_alloc.h"
#include "lumgui.h"
#include "support/region_check.h"

namespace {

int g_blocks_left = 0;

int rationed_alloc(BlockDataHeap* heap, void** blocks, int count) {
  int granted = std::min(count, g_blocks_left);
  g_blocks_left -= granted;
  return BlockDataAllocMany(heap, blocks, granted);
}

// Gives region operations only a set number of blocks while it lives.
class Ration {
 public:
  explicit Ration(int blocks) {
    g_blocks_left = blocks;
    previous_ = SetClipRectAllocator(rationed_alloc);
  }
  ~Ration() { SetClipRectAllocator(previous_); }

 private:
  ClipRectAllocator previous_;
};

// Two overlapping combs, so every operation needs several blocks.
void make_comb(ClipRgn* region, int offset) {
  for (int i = 0; i < 6; ++i) {
    Rect tooth{offset + i * 10, offset, offset + i * 10 + 6, offset + 40};
    ASSERT_TRUE(AddClipRect(region, &tooth));
  }
}

struct Case {
  const char* name;
  std::function<BOOL(ClipRgn* dst, ClipRgn* a, ClipRgn* b)> op;
};

// For each budget short of what the operation needs: FALSE and an empty,
// well-formed destination; with enough blocks, TRUE. The destination is in
// turn a fresh region, one holding old rectangles, the left operand and the
// right one.
TEST(RegionMemoryTest, RunningOutLeavesTheDestinationEmpty) {
  const Case cases[] = {
      {"union", UnionRegion},
      {"subtract", SubtractRegion},
      {"intersect", ClipRgnIntersect},
      {"xor", XorRegion},
      {"copy", [](ClipRgn* dst, ClipRgn* a, ClipRgn* b) { return ClipRgnCopy(dst, dst == a ? b : a); }},
      {"add rect",
       [](ClipRgn* dst, ClipRgn* a, ClipRgn*) {
         Rect r{3, 3, 50, 20};
         return (dst == a || ClipRgnCopy(dst, a)) && AddClipRect(dst, &r);
       }},
      {"subtract rect",
       [](ClipRgn* dst, ClipRgn* a, ClipRgn*) {
         Rect r{3, 3, 50, 20};
         return (dst == a || ClipRgnCopy(dst, a)) && SubtractClipRect(dst, &r);
       }},
  };
  for (const Case& c : cases) {
    for (int placement = 0; placement < 4; ++placement) {
      SCOPED_TRACE(std::string(c.name) + ", destination kind " + std::to_string(placement));
      ClipRgn a, b, fresh;
      InitClipRgn(&a, &ClipRectHeap);
      InitClipRgn(&b, &ClipRectHeap);
      InitClipRgn(&fresh, &ClipRectHeap);
      make_comb(&a, 0);
      make_comb(&b, 3);
      Rect old{100, 100, 120, 120};
      if (placement == 1) SetClipRgn(&fresh, &old);
      ClipRgn* dst = placement == 2 ? &a : placement == 3 ? &b : &fresh;
      BOOL done = FALSE;
      for (int budget = 0; !done && budget < 200; ++budget) {
        if (dst != &fresh) {
          EmptyClipRgn(dst);
          make_comb(dst, dst == &a ? 0 : 3);
        }
        {
          Ration ration(budget);
          done = c.op(dst, &a, &b);
        }
        EXPECT_EQ(RegionFault(*dst), "") << "budget " << budget;
        if (!done) {
          EXPECT_TRUE(IsEmptyClipRgn(dst) && !dst->head) << "budget " << budget;
        }
      }
      EXPECT_TRUE(done);
      EXPECT_FALSE(IsEmptyClipRgn(dst));
      EmptyClipRgn(&a);
      EmptyClipRgn(&b);
      EmptyClipRgn(&fresh);
    }
  }
}

// A region that holds rectangles reuses one of its own blocks; an empty one
// needs a new block and stays empty without it.
TEST(RegionMemoryTest, SetClipRgnWithoutABlockEmptiesTheRegion) {
  ClipRgn region;
  InitClipRgn(&region, &ClipRectHeap);
  Rect r{0, 0, 5, 5}, other{1, 1, 9, 9}, more{20, 20, 30, 30};
  ASSERT_TRUE(SetClipRgn(&region, &r));
  ASSERT_TRUE(AddClipRect(&region, &more));
  {
    Ration ration(0);
    EXPECT_TRUE(SetClipRgn(&region, &other));
    EXPECT_TRUE(region.head == region.tail && EqualRect(&region.head->rect, &other));
    EmptyClipRgn(&region);
    EXPECT_FALSE(SetClipRgn(&region, &r));
  }
  EXPECT_TRUE(IsEmptyClipRgn(&region));
  EXPECT_EQ(RegionFault(region), "");
}

TEST(RegionMemoryTest, ShapeRegionsWithoutBlocksAreEmpty) {
  const Point triangle[] = {{0, 0}, {30, 10}, {5, 20}};
  for (int budget = 0; budget < 12; budget += 3) {
    ClipRgn circle, polygon;
    InitClipRgn(&circle, &ClipRectHeap);
    InitClipRgn(&polygon, &ClipRectHeap);
    {
      Ration ration(budget);
      EXPECT_FALSE(InitCircleRegion(&circle, 50, 50, 20)) << "budget " << budget;
      EXPECT_FALSE(InitPolygonRegion(&polygon, triangle, 3)) << "budget " << budget;
    }
    EXPECT_TRUE(IsEmptyClipRgn(&circle) && !circle.head) << "budget " << budget;
    EXPECT_TRUE(IsEmptyClipRgn(&polygon) && !polygon.head) << "budget " << budget;
  }
}

}  // namespace
