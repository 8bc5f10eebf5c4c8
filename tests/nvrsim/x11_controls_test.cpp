// The built-in controls in a whole program on the X11 host, driven by real X
// input: x11_controls_probe runs on the test display and reports the
// notifications and answers its main window gets, while xdotool moves,
// clicks and drags, and xshot takes the pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "lumgui.h"
#include "nvrsim/x11_screen.h"
#include "support/png_read.h"
#include "support/probe_process.h"
#include "support/reference_picture.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using testsupport::ProbeProcess;
using testsupport::RgbPicture;

constexpr auto kStartLimit = 60s;
constexpr auto kInputLimit = 20s;
constexpr int kPushId = 101, kAskId = 102, kCheckId = 103, kTrackId = 104, kSheetId = 105;

using testsupport::number;
using x11screen::bin;
using x11screen::crop;
using x11screen::screenshot;
using x11screen::settled;

// Painting follows input a little later: the first picture of r that
// differs from before, or the last one taken when none does in time.
RgbPicture changed_from(const RgbPicture& before, const Rect& r) {
  RgbPicture now;
  for (int i = 0; i < 50; ++i) {
    now = crop(screenshot(), r);
    if (now.rgb != before.rgb) break;
    std::this_thread::sleep_for(100ms);
  }
  return now;
}

class X11ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::have_display()) GTEST_SKIP() << "DISPLAY is not set";
    ASSERT_TRUE(probe_.start(bin("x11_controls_probe")));
    for (int i = 0; i < 5; ++i) {
      auto control = probe_.next("control", kStartLimit);
      ASSERT_TRUE(control && control->size() == 6) << probe_.seen();
      controls_[number(*control, 1)] = Rect{number(*control, 2), number(*control, 3), number(*control, 4),
                                            number(*control, 5)};
    }
    auto ready = probe_.next("ready", kStartLimit);
    ASSERT_TRUE(ready && ready->size() == 6) << probe_.seen();
    x_window_ = ready->at(1);
    window_ = Rect{number(*ready, 2), number(*ready, 3), number(*ready, 4), number(*ready, 5)};
  }

  int move(int x, int y) {
    return testsupport::xdotool("mousemove --window " + x_window_ + " --sync " + std::to_string(x) + " " +
                                std::to_string(y));
  }
  // Outside the main window, out of its pictures.
  int park_pointer() { return move(window_.right + 40, window_.bottom + 40); }
  // Held a moment, as a person would.
  int press_and_release() { return testsupport::xdotool("mousedown 1 sleep 0.2 mouseup 1"); }
  int click(int x, int y) { return move(x, y) == 0 ? press_and_release() : -1; }
  int click_in(int id, int dx, int dy) { return click(controls_[id].left + dx, controls_[id].top + dy); }

  // The next notification as {id, code, value}.
  std::vector<int> notification() {
    auto line = probe_.next("notify", kInputLimit);
    if (!line || line->size() != 4) return {};
    return {number(*line, 1), number(*line, 2), number(*line, 3)};
  }

  ProbeProcess probe_;
  std::map<int, Rect> controls_;
  std::string x_window_;
  Rect window_{};
};

TEST_F(X11ControlsTest, RealInputWorksTheControlsAndAMessageBox) {
  Watchdog watchdog(300s, "the X11 controls test");

  // The pointer over a push button frames it; leaving it puts it back.
  const Rect push = controls_[kPushId];
  ASSERT_EQ(move(window_.right - 20, window_.bottom - 20), 0);
  const RgbPicture plain = settled(push);
  ASSERT_EQ(move(push.left + 30, push.top + 15), 0);
  const RgbPicture hovered = changed_from(plain, push);
  ASSERT_NE(hovered.rgb, plain.rgb) << "hovering did not repaint the button";
  // The edge turns one colour, unlike the face inside it.
  const int h = hovered.height / 2, w = hovered.width / 2;
  const auto colour = [](const RgbPicture& p, int x, int y) { return std::vector<uint8_t>(p.at(x, y), p.at(x, y) + 3); };
  EXPECT_EQ(colour(hovered, 0, h), colour(hovered, w, 1));
  EXPECT_EQ(colour(hovered, 0, h), colour(hovered, hovered.width - 1, h));
  EXPECT_NE(colour(hovered, 0, h), colour(plain, 0, h));
  EXPECT_NE(colour(hovered, 0, h), colour(hovered, 3, h));

  // One click, one notification: the next one comes from the check box.
  ASSERT_EQ(press_and_release(), 0);
  EXPECT_EQ(notification(), (std::vector<int>{kPushId, NOTIFY_BTN_CLICKED, 0})) << probe_.seen();
  ASSERT_EQ(click_in(kCheckId, 10, 15), 0);
  EXPECT_EQ(notification(), (std::vector<int>{kCheckId, NOTIFY_BTN_CLICKED, 1})) << probe_.seen();
  // Far enough apart not to make a double click.
  ASSERT_EQ(testsupport::xdotool("sleep 1"), 0);
  ASSERT_EQ(press_and_release(), 0);
  EXPECT_EQ(notification(), (std::vector<int>{kCheckId, NOTIFY_BTN_CLICKED, 0})) << probe_.seen();

  // The thumb dragged past the right end stops at the maximum.
  const Rect track = controls_[kTrackId];
  const int middle = (track.top + track.bottom) / 2;
  ASSERT_EQ(move(track.left + 8, middle), 0);
  ASSERT_EQ(testsupport::xdotool("mousedown 1"), 0);
  for (int x = track.left + 60; x < track.right + 40; x += 60) ASSERT_EQ(move(x, middle), 0);
  ASSERT_EQ(testsupport::xdotool("mouseup 1"), 0);
  std::vector<int> drag;
  do {
    drag = notification();
    ASSERT_EQ(drag.size(), 3u) << probe_.seen();
    ASSERT_EQ(drag[0], kTrackId) << probe_.seen();
  } while (drag[1] != NOTIFY_TB_DRAG_END);
  EXPECT_EQ(drag[2], 100) << probe_.seen();

  // The second tab shows the second page, as the picture has it.
  const Rect sheet = controls_[kSheetId];
  ASSERT_EQ(click(sheet.left + 290, sheet.top + 15), 0);
  ASSERT_EQ(park_pointer(), 0);
  EXPECT_TRUE(testsupport::matches_reference_picture("x11_controls_window", settled(window_)));

  // Yes in the message box answers the question, and the probe ends.
  ASSERT_EQ(click_in(kAskId, 30, 15), 0);
  auto box = probe_.next("box", kInputLimit);
  ASSERT_TRUE(box && box->size() == 3) << probe_.seen();
  std::this_thread::sleep_for(500ms);
  ASSERT_EQ(click(number(*box, 1), number(*box, 2)), 0);
  auto answer = probe_.next("answer", kInputLimit);
  ASSERT_TRUE(answer && answer->size() == 2) << probe_.seen();
  EXPECT_EQ(number(*answer, 1), DLG_ID_YES);
  EXPECT_EQ(probe_.wait_exit(30s), 0) << probe_.seen();
}

}  // namespace
