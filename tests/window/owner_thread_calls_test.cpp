// Frame and erase calls asked from another thread, the desktop's included,
// run on the thread that owns the window: only that thread may run its
// procedure while it can destroy the window.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "support/gui_session.h"

namespace {

struct PaintCall {
  HWND window;
  int message;
  pthread_t thread;
};

std::mutex g_calls_lock;
std::vector<PaintCall> g_calls;

LRESULT RecordPaintCalls(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_DRAW_FRAME || message == MSG_ERASE_BACKGROUND) {
    std::lock_guard guard(g_calls_lock);
    g_calls.push_back({window, message, pthread_self()});
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

std::vector<PaintCall> take_calls() {
  std::lock_guard guard(g_calls_lock);
  return std::exchange(g_calls, {});
}

// A main window of the test's thread holding a control with both bars.
struct Scene {
  HWND main;
  HWND control;
};

// A visible window of the calling thread over the scene, hidden and
// destroyed: the desktop repaints what it covered.
void CoverAndUncover(const Scene&) {
  HWND cover = MakeMainWindow(Rect{40, 40, 300, 240}, STYLE_VISIBLE, 0, DefaultWindowProc);
  ASSERT_NE(cover, HWND_INVALID);
  ShowWindow(cover, SHOW_CMD_HIDE);
  DestroyAndCleanUp(cover);
}

class OwnerThreadCalls : public GuiSessionTest {
 protected:
  static void SetUpTestSuite() {
    GuiSessionTest::SetUpTestSuite();
    WindowClassInfo recorded{"paintcalls", 0, 0, 0, 0, 0x446688, RecordPaintCalls, 0};
    RegisterWindowClass(&recorded);
  }

  Scene MakeScene(bool control_shown) {
    HWND main = MakeMainWindow(Rect{20, 20, 420, 320}, STYLE_VISIBLE, 0, RecordPaintCalls);
    const DWORD style = (control_shown ? STYLE_VISIBLE : 0) | STYLE_VSCROLL | STYLE_HSCROLL | STYLE_BORDER;
    HWND control = CreateWindowEx("paintcalls", "c", style, 0, 1, 30, 30, 200, 150, main, 0);
    PumpMessages(main);
    take_calls();
    return {main, control};
  }
};

// Runs act on another thread while this one serves its queue, then serves
// what was handed to it last.
void RunElsewhere(const Scene& scene, void (*act)(const Scene&)) {
  std::atomic<bool> done{false};
  std::thread other([&] {
    act(scene);
    done = true;
  });
  while (!done.load()) {
    PumpMessages(scene.main);
    std::this_thread::yield();
  }
  other.join();
  PumpMessages(scene.main);
}

TEST_F(OwnerThreadCalls, FrameAndEraseCallsFromOtherThreadsRunOnTheOwnersThread) {
  struct Case {
    const char* name;
    bool control_shown;
    void (*act)(const Scene&);
    bool frames;  // the control's frame is drawn
    bool erases;  // the control's background is erased
  };
  const Case cases[] = {
      {"UpdateWindow", true, [](const Scene& s) { UpdateWindow(s.control, 1); }, true, true},
      {"MoveWindow", true, [](const Scene& s) { MoveWindow(s.control, 50, 40, 210, 160, 1); }, true, true},
      {"ShowWindow", false, [](const Scene& s) { ShowWindow(s.control, SHOW_CMD_SHOW); }, true, true},
      {"InvalidateRect of the control", true, [](const Scene& s) { InvalidateRect(s.control, nullptr, 1); }, false,
       true},
      {"InvalidateRect of the main window", true, [](const Scene& s) { InvalidateRect(s.main, nullptr, 1); }, true,
       true},
      {"SetScrollPos", true, [](const Scene& s) { SetScrollPos(s.control, SCROLLBAR_VERT, 60); }, true, false},
      {"SetScrollRange", true, [](const Scene& s) { SetScrollRange(s.control, SCROLLBAR_HORZ, 0, 400); }, true,
       false},
      {"EnableScrollBar", true, [](const Scene& s) { EnableScrollBar(s.control, SCROLLBAR_VERT, 0); }, true, false},
      {"ShowScrollBar", true, [](const Scene& s) { ShowScrollBar(s.control, SCROLLBAR_HORZ, 0); }, true, true},
      {"the desktop uncovering the window", true, CoverAndUncover, true, true},
  };
  const pthread_t owner = pthread_self();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Scene scene = MakeScene(c.control_shown);
    ASSERT_NE(scene.control, HWND_INVALID);
    RunElsewhere(scene, c.act);
    bool framed = false, erased = false;
    for (const PaintCall& call : take_calls()) {
      EXPECT_TRUE(pthread_equal(call.thread, owner))
          << (call.message == MSG_DRAW_FRAME ? "frame" : "erase") << " of the "
          << (call.window == scene.main ? "main window" : "control") << " ran on another thread";
      if (call.window != scene.control) continue;
      framed = framed || call.message == MSG_DRAW_FRAME;
      erased = erased || call.message == MSG_ERASE_BACKGROUND;
    }
    EXPECT_TRUE(framed || !c.frames) << "no frame call reached the control";
    EXPECT_TRUE(erased || !c.erases) << "no erase call reached the control";
    DestroyAndCleanUp(scene.main);
  }
}

}  // namespace
