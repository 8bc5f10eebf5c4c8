// What happens while real X input rests: a held scroll arrow and a held
// Back key of the soft keyboard repeat, clicks after a rest with a bubble
// tip up all arrive (x11_idle_probe), and the simulator's quick toolbar,
// dragged by its handle, follows a pointer that stops mid-drag
// (nvrsim_idle_probe).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "nvrsim/x11_screen.h"
#include "support/probe_process.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using testsupport::number;
using testsupport::xdotool;
using x11screen::kInputLimit;

constexpr int kButtonId = 101, kFieldId = 102;
// Long enough for several input time-outs, which come every 0.3 s.
constexpr const char* kHold = "1.5";

class X11IdleTest : public x11screen::ProbeWindowTest {
 protected:
  void SetUp() override {
    start_probe("x11_idle_probe", 2);
    if (IsSkipped() || HasFatalFailure()) return;
    auto arrow = probe_.next("arrow", x11screen::kStartLimit);
    ASSERT_TRUE(arrow && arrow->size() == 3) << probe_.seen();
    arrow_ = Point{number(*arrow, 1), number(*arrow, 2)};
  }
  // Closing the X window ends the program; F12 would go to a shown soft
  // keyboard.
  void quit() {
    ASSERT_EQ(xdotool("windowclose " + x_window_), 0);
    EXPECT_EQ(probe_.wait_exit(30s), 0) << probe_.seen();
  }

  // Presses the left button at the point and holds it while nothing moves.
  int hold_at(Point p) {
    if (move(p.x, p.y) != 0) return -1;
    return xdotool(std::string("mousedown 1 sleep ") + kHold + " mouseup 1");
  }
  // The last count of the lines of this kind that come within the limit.
  int last_count(const char* kind, std::chrono::seconds limit) {
    int last = 0;
    while (auto line = probe_.next(kind, limit)) last = number(*line, 1);
    return last;
  }
  Point centre(int id) {
    const Rect& r = controls_[id];
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  Point arrow_{};
};

TEST_F(X11IdleTest, AHeldScrollArrowGoesOnStepping) {
  Watchdog watchdog(120s, "the X11 held scroll arrow test");
  ASSERT_EQ(hold_at(arrow_), 0);
  EXPECT_GT(last_count("scroll", 2s), 1) << probe_.seen();
  quit();
}

TEST_F(X11IdleTest, AHeldBackKeyOfTheSoftKeyboardGoesOnDeleting) {
  Watchdog watchdog(120s, "the X11 held Back key test");
  const Point field = centre(kFieldId);
  ASSERT_EQ(move(field.x, field.y), 0);
  ASSERT_EQ(xdotool("click 1 sleep 0.2 key --window " + x_window_ + " Return"), 0);
  auto back = probe_.next("back", kInputLimit);
  ASSERT_TRUE(back && back->size() == 3) << probe_.seen();
  ASSERT_EQ(hold_at(Point{number(*back, 1), number(*back, 2)}), 0);
  EXPECT_GT(last_count("deleted", 2s), 1) << probe_.seen();
  quit();
}

// The button's bubble tip shows while the pointer rests on it and goes with
// the press; no click may be lost to it.
TEST_F(X11IdleTest, ClicksAfterTheBubbleTipShowedAllArrive) {
  Watchdog watchdog(120s, "the X11 clicks after a rest test");
  constexpr int kClicks = 12;
  const Rect& button = controls_[kButtonId];
  const Point on = centre(kButtonId);
  for (int i = 0; i < kClicks; ++i) {
    // Off and back on, so that the tip is asked for each time.
    ASSERT_EQ(move(on.x, button.bottom + 30), 0);
    ASSERT_EQ(move(on.x, on.y), 0);
    ASSERT_EQ(xdotool("sleep 0.7 click 1"), 0);
  }
  EXPECT_EQ(last_count("clicked", 2s), kClicks) << probe_.seen();
  quit();
}

class X11QuickToolbarDragTest : public x11screen::ProbeWindowTest {
 protected:
  void SetUp() override { start_probe("nvrsim_idle_probe", 0); }
  // Whether the toolbar comes to stand with its top there.
  bool reaches_top(int wanted) {
    while (auto at = probe_.next("at", 5s))
      if (at->size() == 3 && number(*at, 2) == wanted) return true;
    return false;
  }
};

TEST_F(X11QuickToolbarDragTest, TheToolbarFollowsAPointerThatStopsMidDrag) {
  Watchdog watchdog(240s, "the X11 quick toolbar drag test");
  constexpr auto kLimit = 60s;
  auto box = probe_.next("box", kLimit);
  ASSERT_TRUE(box && box->size() == 3) << probe_.seen();
  ASSERT_EQ(move(number(*box, 1), number(*box, 2)), 0);
  ASSERT_EQ(xdotool("click 1"), 0);
  ASSERT_TRUE(probe_.next("live", kLimit)) << probe_.seen();

  ASSERT_EQ(move(300, 300), 0);
  ASSERT_EQ(xdotool("click 1"), 0);
  auto toolbar = probe_.next("toolbar", kLimit);
  ASSERT_TRUE(toolbar && toolbar->size() == 7) << probe_.seen();
  const int top = number(*toolbar, 2), x = number(*toolbar, 5), y = number(*toolbar, 6);
  constexpr int kRise = 250;
  ASSERT_EQ(move(x, y), 0);
  ASSERT_EQ(xdotool("mousedown 1"), 0);
  for (int dy = 50; dy <= kRise; dy += 50) ASSERT_EQ(move(x, y - dy), 0);
  // The button stays down: only the rest can move the toolbar now.
  EXPECT_TRUE(reaches_top(top - kRise)) << probe_.seen();
  ASSERT_EQ(xdotool("mouseup 1"), 0);

  ASSERT_EQ(xdotool("windowclose " + x_window_), 0);
  EXPECT_EQ(probe_.wait_exit(kLimit), 0) << probe_.seen();
}

}  // namespace
