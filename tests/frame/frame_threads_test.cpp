// GUI threads drag the thumbs of their own windows at the same time: each
// drag reports the position of its own release, whatever the other thread
// pressed or let go meanwhile.
#include <thread>

#include "frame/frame_support.h"

namespace frametest {
namespace {

using FrameThreads = FrameTest;

constexpr int kDrags = 150;

// Drags the horizontal thumb of a window at (left, top)-(left + 300,
// top + 200) by a distance that varies per drag; the positions reported.
struct Dragger {
  int left, top;
  int (*distance)(int drag);
  std::vector<LPARAM> reported;
  std::vector<LPARAM> expected;

  void run() {
    HWND w =
        MakeMainWindow({left, top, left + 300, top + 200}, STYLE_VISIBLE | STYLE_BORDER | STYLE_HSCROLL, 0, FrameProc);
    if (w == HWND_INVALID) return;
    const int y = top + 190, track = 300 - 2 * kBorder - 2 * kArrow;
    for (int i = 0; i < kDrags; ++i) {
      const int x = left + kBorder + kArrow + 5, d = distance(i);
      FrameMessage(w, MSG_FRAME_LEFT_PRESSED, x, y);
      FrameMessage(w, MSG_FRAME_POINTER_MOVED, x + d / 2, y);
      std::this_thread::yield();
      FrameMessage(w, MSG_FRAME_LEFT_RELEASED, x + d, y);
      expected.push_back(static_cast<LPARAM>(std::min(101 * d / track, 100)));
    }
    for (const Scroll& s : ScrollsOf(w))
      if (s.code == SCROLL_THUMB_POSITION) reported.push_back(s.value);
    DestroyAndCleanUp(w);
  }
};

TEST_F(FrameThreads, EachThreadDragsItsOwnThumb) {
  Dragger a{20, 20, [](int i) { return 1 + i % 200; }, {}, {}};
  Dragger b{420, 420, [](int i) { return 290 - i % 150; }, {}, {}};
  std::thread first([&] { a.run(); });
  std::thread second([&] { b.run(); });
  first.join();
  second.join();
  EXPECT_EQ(a.reported, a.expected);
  EXPECT_EQ(b.reported, b.expected);
  EXPECT_EQ(a.reported.size(), size_t(kDrags));
}

}  // namespace
}  // namespace frametest
