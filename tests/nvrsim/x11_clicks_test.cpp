// Quick clicks in a whole program on the X11 host, with real X input: the
// click right after an edit took the pointer, and clicks that follow one
// another closely enough to arrive as double clicks. x11_clicks_probe
// reports what its fields, button, spin box and soft keyboard do.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "lumgui.h"
#include "nvrsim/x11_screen.h"
#include "support/probe_process.h"
#include "support/watchdog.h"

namespace clicks_test {
namespace {

using namespace std::chrono_literals;
using testsupport::number;
using testsupport::xdotool;
using x11screen::kInputLimit;
using x11screen::kStartLimit;

constexpr int kPlainId = 101, kDigitsId = 102, kButtonId = 103, kSpinId = 104;
// Key centres in the keyboard's client area.
constexpr Point kEnA{30, 89}, kNumZero{114, 125};

class X11ClicksTest : public x11screen::ProbeWindowTest {
 protected:
  void SetUp() override {
    start_probe("x11_clicks_probe", 4);
    if (IsSkipped() || HasFatalFailure()) return;
    auto arrow = probe_.next("arrow", kStartLimit);
    ASSERT_TRUE(arrow && arrow->size() == 4) << probe_.seen();
    arrow_ = Point{number(*arrow, 2), number(*arrow, 3)};
  }

  Point centre(int id) const {
    const Rect& r = controls_.at(id);
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  Point key(Point at) const { return Point{keyboard_.x + at.x, keyboard_.y + at.y}; }

  // Presses and releases at once, times over with 80 ms between the clicks:
  // from the second on they arrive as double clicks or presses by turns.
  int click(Point p, int times = 1) {
    if (move_to(p) != 0) return -1;
    return xdotool("click --repeat " + std::to_string(times) + " --delay 80 1");
  }
  int key_press(const std::string& keys) { return xdotool("key " + keys); }

  // Waits until the keyboard shows for the field, on that keyboard, or is
  // hidden (field 0); false when it never does.
  bool keyboard_for(int id, int index = -1) {
    while (auto line = probe_.next("keyboard", kInputLimit)) {
      if (line->size() != 6) return false;
      const bool shown = number(*line, 1) == 1;
      keyboard_ = Point{number(*line, 4), number(*line, 5)};
      if (id == 0 && !shown) return true;
      if (shown && number(*line, 2) == id && (index < 0 || number(*line, 3) == index)) return true;
    }
    return false;
  }
  bool keyboard_hidden() { return keyboard_for(0); }

  // Waits for the line "<tag> <id> <value>"; false when it never comes.
  bool reaches(const std::string& tag, int id, const std::string& value) {
    while (auto line = probe_.next(tag, kInputLimit)) {
      if (line->size() < 2 || number(*line, 1) != id) continue;
      if ((line->size() > 2 ? line->at(2) : "") == value) return true;
    }
    return false;
  }
  bool clicked(int id) {
    auto line = probe_.next("clicked", kInputLimit);
    return line && line->size() == 2 && number(*line, 1) == id;
  }

  void end() {
    ASSERT_EQ(key_press("F12"), 0);
    EXPECT_EQ(probe_.wait_exit(30s), 0) << probe_.seen();
  }

  Point arrow_{}, keyboard_{};
};

// The edit lets go of the pointer with the release of the click that gave it
// the pointer: the next click reaches what it is on, the soft keyboard's key
// or a button after Escape took the keyboard away.
TEST_F(X11ClicksTest, TheClickAfterAnEditsClickReachesWhatItIsOn) {
  Watchdog watchdog(300s, "the X11 clicks test");
  ASSERT_EQ(click(centre(kPlainId)), 0);
  ASSERT_TRUE(keyboard_for(kPlainId, KEYBOARD_EN)) << probe_.seen();
  ASSERT_EQ(click(key(kEnA)), 0);
  EXPECT_TRUE(reaches("text", kPlainId, "a")) << "the first click on a key types\n" << probe_.seen();

  ASSERT_EQ(key_press("Escape"), 0);
  ASSERT_TRUE(keyboard_hidden()) << probe_.seen();
  ASSERT_EQ(click(centre(kDigitsId)), 0);
  ASSERT_TRUE(keyboard_for(kDigitsId)) << probe_.seen();
  ASSERT_EQ(key_press("Escape"), 0);
  ASSERT_TRUE(keyboard_hidden()) << probe_.seen();
  ASSERT_EQ(click(centre(kButtonId)), 0);
  EXPECT_TRUE(clicked(kButtonId)) << "the first click on the button after Escape\n" << probe_.seen();
  end();
}

// Clicks close enough together to come as double clicks each act as a
// click: on a key of either keyboard, on a button and on a spin arrow.
TEST_F(X11ClicksTest, QuickClicksOnOneSpotEachAct) {
  Watchdog watchdog(300s, "the X11 clicks test");
  ASSERT_EQ(click(centre(kPlainId)), 0);
  ASSERT_TRUE(keyboard_for(kPlainId, KEYBOARD_EN)) << probe_.seen();
  ASSERT_EQ(click(key(kEnA), 6), 0);
  EXPECT_TRUE(reaches("text", kPlainId, "aaaaaa")) << probe_.seen();

  ASSERT_EQ(click(centre(kDigitsId)), 0);
  ASSERT_TRUE(keyboard_for(kDigitsId, KEYBOARD_NUM)) << probe_.seen();
  ASSERT_EQ(click(key(kNumZero), 2), 0);
  EXPECT_TRUE(reaches("text", kDigitsId, "00")) << probe_.seen();

  ASSERT_EQ(key_press("Escape"), 0);
  ASSERT_TRUE(keyboard_hidden()) << probe_.seen();
  ASSERT_EQ(click(centre(kButtonId), 2), 0);
  EXPECT_TRUE(clicked(kButtonId)) << probe_.seen();
  EXPECT_TRUE(clicked(kButtonId)) << "the second click of a double click\n" << probe_.seen();

  ASSERT_EQ(click(arrow_, 2), 0);
  EXPECT_TRUE(reaches("value", kSpinId, "11")) << probe_.seen();
  EXPECT_TRUE(reaches("value", kSpinId, "12")) << "the second click of a double click\n" << probe_.seen();
  end();
}

}  // namespace
}  // namespace clicks_test
