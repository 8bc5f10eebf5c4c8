// The soft keyboard of the IP camera add dialog in the whole program on the
// X11 host, driven by real X input: from the live view's Add IP Camera and
// Custom Add, a click on the port field brings the keyboard, a digit and its
// Enter key send it away, and nothing of it stays on the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "nvrsim/x11_screen.h"
#include "support/probe_process.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using testsupport::number;
using testsupport::RgbPicture;

constexpr auto kIpcStepLimit = 60s;
// The program draws its own pointer: it is kept in the corner, off the keyboard.
constexpr Point kAside{1015, 8};

class X11IpcKeyboardTest : public x11screen::ProbeWindowTest {
 protected:
  void SetUp() override { start_probe("nvrsim_x11_probe", 0, {"x11ipckeys"}); }

  Point next_point(const char* name) {
    auto line = probe_.next(name, kIpcStepLimit);
    if (!line || line->size() != 3) return {-1, -1};
    return {number(*line, 1), number(*line, 2)};
  }
  // The keys of the keyboard the probe reports next, by character code.
  std::map<int, Point> keyboard_keys() {
    std::map<int, Point> keys;
    auto line = probe_.next("keyboard", kIpcStepLimit);
    if (!line) return keys;
    for (size_t i = 2; i + 2 < line->size(); i += 3)
      keys[number(*line, i)] = Point{number(*line, i + 1), number(*line, i + 2)};
    return keys;
  }
};

TEST_F(X11IpcKeyboardTest, TheKeyboardsEnterLeavesNothingOfItOnTheScreen) {
  Watchdog watchdog(300s, "the X11 IP camera keyboard test");
  const Point no = next_point("box");
  ASSERT_EQ(click_at(no), 0) << probe_.seen();
  ASSERT_TRUE(probe_.next("live", kIpcStepLimit)) << probe_.seen();
  ASSERT_EQ(click_at(Point{512, 384}, 3), 0);
  const Point add = next_point("popup");
  ASSERT_GE(add.x, 0) << probe_.seen();
  ASSERT_EQ(click_at(add), 0);
  const Point custom = next_point("customadd");
  ASSERT_GE(custom.x, 0) << probe_.seen();
  ASSERT_EQ(click_at(custom), 0);
  const Point port = next_point("port");
  ASSERT_GE(port.x, 0) << probe_.seen();

  // The whole screen before the keyboard shows, read where it will stand.
  ASSERT_EQ(move_to(kAside), 0);
  const RgbPicture before = x11screen::settled(window_);

  ASSERT_EQ(click_at(port), 0);
  auto keys = keyboard_keys();
  ASSERT_TRUE(keys.contains('1') && keys.contains(13)) << probe_.seen();
  auto area = probe_.next("area", kIpcStepLimit);
  ASSERT_TRUE(area && area->size() == 5) << probe_.seen();
  const Rect area_rect{number(*area, 1), number(*area, 2), number(*area, 3), number(*area, 4)};
  ASSERT_EQ(click_at(keys['1']), 0);
  ASSERT_EQ(click_at(keys[13]), 0);
  ASSERT_TRUE(probe_.next("nokeyboard", kIpcStepLimit)) << probe_.seen();
  ASSERT_TRUE(probe_.next("settled", kIpcStepLimit)) << probe_.seen();
  ASSERT_EQ(move_to(kAside), 0);
  const RgbPicture after = x11screen::settled(area_rect), under = x11screen::crop(before, area_rect);
  ASSERT_EQ(after.rgb.size(), under.rgb.size());
  int left_over = 0, first_x = -1, first_y = -1;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x)
      if (!std::equal(after.at(x, y), after.at(x, y) + 3, under.at(x, y)) && left_over++ == 0)
        first_x = x + area_rect.left, first_y = y + area_rect.top;
  EXPECT_EQ(left_over, 0) << "pixels differ from before the keyboard showed, the first at (" << first_x << ", "
                          << first_y << ")";

  ASSERT_EQ(testsupport::xdotool("windowclose " + x_window_), 0);
  EXPECT_EQ(probe_.wait_exit(kIpcStepLimit), 0) << probe_.seen();
}

}  // namespace
