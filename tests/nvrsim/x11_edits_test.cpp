// The edits in a whole program on the X11 host, typed into with real X
// keys: x11_edits_probe reports the texts its controls hold while xdotool
// clicks and types, and xshot takes the pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "lumgui.h"
#include "nvrsim/x11_screen.h"
#include "support/probe_process.h"
#include "support/reference_picture.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using testsupport::number;
using testsupport::RgbPicture;
using x11screen::bin;
using x11screen::ProbeWindowTest;
using x11screen::settled;
using x11screen::settled_with_caret;

using x11screen::kInputLimit;
using x11screen::kStartLimit;
constexpr int kPlainId = 101, kDigitsId = 102, kAddressId = 103;

// The input helpers return 0 on success, so a test asserts on each before it waits for what the
// probe reports.
class X11EditsTest : public ProbeWindowTest {
 protected:
  void SetUp() override { start_probe("x11_edits_probe", 3); }

  // Clicks dx pixels in from the control's left edge at mid height, holding the button for 0.2 s.
  // When the pointer can't be moved it returns -1 and presses nothing.
  int click_in(int id, int dx) {
    const Rect& r = controls_[id];
    if (move(r.left + dx, (r.top + r.bottom) / 2) != 0) return -1;
    return testsupport::xdotool("mousedown 1 sleep 0.2 mouseup 1");
  }
  int type(const std::string& text) { return testsupport::xdotool("type --delay 80 '" + text + "'"); }
  // Takes several keys parted by spaces and presses them in turn.
  int key(const std::string& keys) { return testsupport::xdotool("key --delay 80 " + keys); }

  // Waits for the control to report the text; false when it never does.
  bool reaches(int id, const std::string& text) {
    const std::string want = std::to_string(id);
    for (;;) {
      // The limit holds for each line, not for the whole wait. Lines passed over, such as a
      // half-typed text or another control's, are used up and a later call won't see them.
      auto line = probe_.next("text", kInputLimit);
      if (!line) return false;
      if (line->at(1) != want) continue;
      // A line that ends after the id counts as an empty text.
      const std::string got = line->size() > 2 ? line->at(2) : "";
      if (got == text) return true;
    }
  }
};

TEST_F(X11EditsTest, RealKeysTypeSelectCorrectAndFillAnAddress) {
  Watchdog watchdog(300s, "the X11 edits test");

  ASSERT_EQ(click_in(kPlainId, 20), 0);
  ASSERT_EQ(type("hello"), 0);
  EXPECT_TRUE(reaches(kPlainId, "hello")) << probe_.seen();
  // Home, then shift+End, selects the whole text for Delete to remove.
  ASSERT_EQ(key("Home shift+End Delete"), 0);
  EXPECT_TRUE(reaches(kPlainId, "")) << probe_.seen();

  ASSERT_EQ(click_in(kDigitsId, 20), 0);
  ASSERT_EQ(type("300"), 0);
  auto box = probe_.next("box", kInputLimit);
  ASSERT_TRUE(box && box->at(1) == "open") << probe_.seen();
  ASSERT_EQ(move(1000, 740), 0);
  EXPECT_TRUE(testsupport::matches_reference_picture("x11_edits_range_box", settled(Rect{0, 0, 1024, 768})));
  ASSERT_EQ(key("Return"), 0);
  // Wait for the box to close before clicking the address field.
  box = probe_.next("box", kInputLimit);
  ASSERT_TRUE(box && box->at(1) == "closed") << probe_.seen();

  ASSERT_EQ(click_in(kAddressId, 10), 0);
  ASSERT_EQ(type("10.0.0.254"), 0);
  EXPECT_TRUE(reaches(kAddressId, "10.0.0.254")) << probe_.seen();
  ASSERT_EQ(park_pointer(), 0);
  // The address field was clicked last, so its caret can be in this picture.
  EXPECT_TRUE(testsupport::matches_reference_picture("x11_edits_window", settled_with_caret(window_)));

  ASSERT_EQ(key("F12"), 0);
  EXPECT_EQ(probe_.wait_exit(30s), 0) << probe_.seen();
}

}  // namespace
