// The stock picture tables with a loader that stands in for the picture
// files: look-up by exact name, one load per name and output even when
// threads ask first at the same time, failed and empty loads asked again.
#include "gfx/image/stock_bitmaps.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lumgui.h"
#include "lumgui/sysres.h"
#include "support/test_app.h"

namespace {

// Pictures of width = 1 + table index and height = the output current at
// the load, so a picture tells which entry and which output it was made for.
struct FakeLoader {
  static inline std::atomic<int> calls[STOCK_BITMAP_COUNT];
  static inline std::atomic<bool> fail{false}, empty{false};
  static inline std::mutex arguments_lock;
  static inline std::vector<std::string> keys;
  static inline std::vector<std::pair<int, int>> points;

  static int Index(const char* key) {
    for (int i = 0; i < STOCK_BITMAP_COUNT; ++i)
      if (std::strcmp(StockBitmapNames[i], key) == 0) return i;
    return -1;
  }

  static int Load(Bitmap* bitmap, const char* key, int x, int y) {
    const int i = Index(key);
    if (i < 0) return 0;
    ++calls[i];
    {
      std::lock_guard<std::mutex> guard(arguments_lock);
      keys.push_back(key);
      points.push_back({x, y});
    }
    // Give a thread that asks at the same moment the chance to get in.
    for (int n = 0; n < 50; ++n) std::this_thread::yield();
    if (fail) return 0;
    *bitmap = Bitmap{};
    if (empty) return 1;
    bitmap->width = uint32_t(1 + i);
    bitmap->height = uint32_t(test_app::current_output());
    return 1;
  }

  static void Reset() {
    for (auto& c : calls) c = 0;
    fail = false;
    empty = false;
    keys.clear();
    points.clear();
  }
};

class StockBitmaps : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeLoader::Reset();
    SetStockBitmapLoader(FakeLoader::Load);
  }
  void TearDown() override {
    UnloadStockBitmaps();
    SetStockBitmapLoader(nullptr);
    test_app::current_output() = test_app::main_output();
  }
};

TEST_F(StockBitmaps, NamesAreComparedExactly) {
  const struct {
    const char* name;
    bool found;
  } cases[] = {{"caption", true},   {"Caption", false}, {"onoffSel", true}, {"onoffsel", false}, {"slider_v_bk", true},
               {"caption ", false}, {"", false},        {nullptr, false},   {"bitmap0", false}};
  for (const auto& c : cases) {
    const Bitmap* picture = GetStockBitmap(c.name, -1, -1);
    EXPECT_EQ(picture != nullptr, c.found) << (c.name ? c.name : "null");
  }
  EXPECT_EQ(FakeLoader::keys, (std::vector<std::string>{"caption", "onoffSel", "slider_v_bk"}))
      << "unknown names reach no loader";
}

TEST_F(StockBitmaps, EachNameLoadsOnceWithTheFirstCallersPoint) {
  const Bitmap* first = GetStockBitmap("trackbar_hslider", 0, 15);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width, uint32_t(1 + FakeLoader::Index("trackbar_hslider")));
  EXPECT_EQ(GetStockBitmap("trackbar_hslider", 3, 3), first);
  EXPECT_EQ(FakeLoader::calls[FakeLoader::Index("trackbar_hslider")], 1);
  EXPECT_EQ(FakeLoader::points, (std::vector<std::pair<int, int>>{{0, 15}}));
}

TEST_F(StockBitmaps, AFailedLoadIsTriedAgainUntilItSucceeds) {
  FakeLoader::fail = true;
  EXPECT_EQ(GetStockBitmap("date", -1, -1), nullptr);
  EXPECT_EQ(GetStockBitmap("date", -1, -1), nullptr);
  FakeLoader::fail = false;
  const Bitmap* picture = GetStockBitmap("date", -1, -1);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(GetStockBitmap("date", -1, -1), picture);
  EXPECT_EQ(FakeLoader::calls[FakeLoader::Index("date")], 3);
}

// "none" loads an empty picture: answered, and asked for again every time.
TEST_F(StockBitmaps, AnEmptyPictureIsAnsweredAndAskedForAgain) {
  FakeLoader::empty = true;
  for (int n = 0; n < 3; ++n) {
    const Bitmap* picture = GetStockBitmap("ed", -1, -1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 0u);
  }
  EXPECT_EQ(FakeLoader::calls[FakeLoader::Index("ed")], 3);
}

TEST_F(StockBitmaps, EachOutputHasItsOwnTable) {
  const Bitmap* main = GetStockBitmap("caption", -1, -1);
  test_app::current_output() = test_app::aux_output();
  const Bitmap* aux = GetStockBitmap("caption", -1, -1);
  test_app::current_output() = test_app::main_output();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(aux, nullptr);
  EXPECT_NE(main, aux);
  EXPECT_EQ(main->height, uint32_t(test_app::main_output()));
  EXPECT_EQ(aux->height, uint32_t(test_app::aux_output()));
  EXPECT_EQ(GetStockBitmap("caption", -1, -1), main);
  EXPECT_EQ(FakeLoader::calls[0], 2) << "once per output";
}

// Threads that ask for every name at the same moment: one load per name, and
// every thread gets that one, whole picture.
TEST_F(StockBitmaps, ThreadsAskingFirstTogetherLoadEachNameOnce) {
  constexpr int kThreads = 4;
  std::vector<const Bitmap*> answers[kThreads];
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (const char* name : StockBitmapNames) answers[t].push_back(GetStockBitmap(name, -1, -1));
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < STOCK_BITMAP_COUNT; ++i) {
    EXPECT_EQ(FakeLoader::calls[i], 1) << StockBitmapNames[i];
    for (int t = 0; t < kThreads; ++t) {
      ASSERT_EQ(answers[t][size_t(i)], answers[0][size_t(i)]) << StockBitmapNames[i];
      ASSERT_NE(answers[t][size_t(i)], nullptr) << StockBitmapNames[i];
      EXPECT_EQ(answers[t][size_t(i)]->width, uint32_t(1 + i)) << StockBitmapNames[i] << " seen by thread " << t;
    }
  }
}

}  // namespace
