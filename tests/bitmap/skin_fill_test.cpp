// The three-part skin fill: where each part of the bitmap lands, along the
// fill and across it, horizontally and vertically.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "bitmap/bitmap_support.h"
#include "support/dc_screen.h"

namespace {

constexpr int kScreenW = 96, kScreenH = 96;
constexpr int kBoxX = 3, kBoxY = 5;

// A run of the bitmap placed in the box, in fill coordinates: along the fill
// from `at` for `length`, starting at source position `source`; across from
// `across_at` for `thickness`, starting at source position `across_source`.
struct Placed {
  int at, length, source;
  int across_at, thickness, across_source;
};

struct Case {
  const char* name;
  int along, across;  // the bitmap's size along and across the fill
  int length, box_thickness;
  bool first, last, vertical;
  std::vector<Placed> runs;
};

// A 30-pixel bitmap (thirds of 10) and a 31-pixel one (tiled whole), 6
// pixels across; the box 6 thick unless a case says otherwise.
const Case kCases[] = {
    {"both parts, 45 long: first, two middles, a short middle, last",
     30,
     6,
     45,
     0,
     true,
     true,
     false,
     {{0, 10, 0, 0, 6, 0}, {10, 10, 10, 0, 6, 0}, {20, 10, 10, 0, 6, 0}, {30, 5, 10, 0, 6, 0}, {35, 10, 20, 0, 6, 0}}},
    {"both parts asked, 15 long (below two thirds): middles only",
     30,
     6,
     15,
     6,
     true,
     true,
     false,
     {{0, 10, 10, 0, 6, 0}, {10, 5, 10, 0, 6, 0}}},
    {"first part only",
     30,
     6,
     25,
     6,
     true,
     false,
     false,
     {{0, 10, 0, 0, 6, 0}, {10, 10, 10, 0, 6, 0}, {20, 5, 10, 0, 6, 0}}},
    {"last part only",
     30,
     6,
     25,
     6,
     false,
     true,
     false,
     {{0, 10, 10, 0, 6, 0}, {10, 5, 10, 0, 6, 0}, {15, 10, 20, 0, 6, 0}}},
    {"neither part",
     30,
     6,
     25,
     6,
     false,
     false,
     false,
     {{0, 10, 10, 0, 6, 0}, {10, 10, 10, 0, 6, 0}, {20, 5, 10, 0, 6, 0}}},
    {"thinner box: the bitmap's middle rows",
     30,
     6,
     30,
     2,
     true,
     true,
     false,
     {{0, 10, 0, 0, 2, 2}, {10, 10, 10, 0, 2, 2}, {20, 10, 20, 0, 2, 2}}},
    {"thicker box: centred",
     30,
     6,
     30,
     11,
     true,
     true,
     false,
     {{0, 10, 0, 2, 6, 0}, {10, 10, 10, 2, 6, 0}, {20, 10, 20, 2, 6, 0}}},
    {"31 long: whole tiles and a short tile",
     31,
     6,
     70,
     6,
     true,
     true,
     false,
     {{0, 31, 0, 0, 6, 0}, {31, 31, 0, 0, 6, 0}, {62, 8, 0, 0, 6, 0}}},
    {"31 long, thicker box: whole tiles at the top, the short tile centred",
     31,
     6,
     70,
     10,
     true,
     true,
     false,
     {{0, 31, 0, 0, 6, 0}, {31, 31, 0, 0, 6, 0}, {62, 8, 0, 2, 6, 0}}},
    {"31 long, thinner box: tiles cut to the middle rows",
     31,
     6,
     40,
     4,
     true,
     true,
     false,
     {{0, 31, 0, 0, 4, 1}, {31, 9, 0, 0, 4, 1}}},
    {"vertical, both parts",
     30,
     6,
     45,
     0,
     true,
     true,
     true,
     {{0, 10, 0, 0, 6, 0}, {10, 10, 10, 0, 6, 0}, {20, 10, 10, 0, 6, 0}, {30, 5, 10, 0, 6, 0}, {35, 10, 20, 0, 6, 0}}},
    {"vertical, 31 long, thicker box", 31, 6, 40, 10, false, false, true, {{0, 31, 0, 0, 6, 0}, {31, 9, 0, 2, 6, 0}}},
};

TEST(SkinFill, PartsLandWhereTheyBelong) {
  MemoryScreen screen(32, kScreenW, kScreenH);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    screen.Fill(kGround);
    const int bw = c.vertical ? c.across : c.along, bh = c.vertical ? c.along : c.across;
    TestBitmap t(bw, bh, 4, WideCode);
    const int w = c.vertical ? c.box_thickness : c.length, h = c.vertical ? c.length : c.box_thickness;
    ASSERT_TRUE(FillBoxWithBitampCombineEx(0, kBoxX, kBoxY, w, h, &t.bitmap, c.first, c.last, c.vertical, FALSE));
    std::map<std::pair<int, int>, uint32_t> expected;
    for (const Placed& r : c.runs)
      for (int i = 0; i < r.length; ++i)
        for (int j = 0; j < r.thickness; ++j) {
          const int along = r.at + i, across = r.across_at + j;
          const int sx = c.vertical ? r.across_source + j : r.source + i;
          const int sy = c.vertical ? r.source + i : r.across_source + j;
          const int x = kBoxX + (c.vertical ? across : along), y = kBoxY + (c.vertical ? along : across);
          expected[{x, y}] = WideCode(sx, sy);
        }
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) {
        auto it = expected.find({x, y});
        ASSERT_EQ(screen.Pixel(x, y), it == expected.end() ? kGround : it->second) << x << "," << y;
      }
  }
}

TEST(SkinFill, EmptyBoxesAndBitmapsDrawNothing) {
  MemoryScreen screen(32, kScreenW, kScreenH);
  screen.Fill(kGround);
  TestBitmap t(30, 6, 4, WideCode);
  EXPECT_FALSE(FillBoxWithBitampCombineEx(0, 0, 0, 0, 6, &t.bitmap, TRUE, TRUE, FALSE, FALSE));
  EXPECT_FALSE(FillBoxWithBitampCombineEx(0, 0, 0, 40, 0, &t.bitmap, TRUE, TRUE, TRUE, FALSE));
  // A stock picture that failed to load has no size: no parts to divide into.
  Bitmap none = t.bitmap;
  none.width = 0;
  EXPECT_FALSE(FillBoxWithBitampCombineEx(0, 0, 0, 40, 6, &none, TRUE, TRUE, FALSE, FALSE));
  none = t.bitmap;
  none.height = 0;
  EXPECT_FALSE(FillBoxWithBitampCombineEx(0, 0, 0, 6, 40, &none, TRUE, TRUE, TRUE, FALSE));
  EXPECT_FALSE(FillBoxWithBitampCombineEx(0, 0, 0, 6, 40, nullptr, TRUE, TRUE, TRUE, FALSE));
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) ASSERT_EQ(screen.Pixel(x, y), kGround) << x << "," << y;
}

}  // namespace
