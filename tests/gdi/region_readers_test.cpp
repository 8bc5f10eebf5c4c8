// Drawing threads that test one large clip region at once: the first tests
// race to build the region's band index, and every answer must be right.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include "lumgui.h"

namespace {

constexpr int kThreads = 4;

// 2 x 2 squares every 4 pixels, 24 by 24 of them.
bool in_squares(int x, int y) { return x >= 0 && y >= 0 && x < 96 && y < 96 && x % 4 < 2 && y % 4 < 2; }

TEST(RegionReadersTest, ThreadsTestingOneRegionAgree) {
  for (int round = 0; round < 20; ++round) {
    ClipRgn region;
    InitClipRgn(&region, &ClipRectHeap);
    for (int i = 0; i < 24 * 24; ++i) {
      Rect square{(i % 24) * 4, (i / 24) * 4, (i % 24) * 4 + 2, (i / 24) * 4 + 2};
      ASSERT_TRUE(AddClipRect(&region, &square));
    }
    std::atomic<int> wrong{0};
    std::latch start(kThreads);
    std::vector<std::thread> readers;
    for (int t = 0; t < kThreads; ++t) {
      readers.emplace_back([&, t] {
        start.arrive_and_wait();
        for (int i = 0; i < 100 * 100; ++i) {
          int x = (i * 7 + t * 13) % 100 - 2, y = i / 100 - 2;
          Rect pixel{x, y, x + 1, y + 1};
          bool expected = in_squares(x, y);
          if (PtInRegion(&region, x, y) != expected || RectInRegion(&region, &pixel) != expected) ++wrong;
        }
      });
    }
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(wrong.load(), 0) << "round " << round;
    EXPECT_NE(region.band_index, nullptr);
    EmptyClipRgn(&region);
  }
}

}  // namespace
