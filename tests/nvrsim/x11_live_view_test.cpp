// The simulator on the X11 host driven by real X input: the disk question is
// answered No with the pointer, the live picture covers the window, and a
// right click opens the live view's menu; closing the window ends the
// program with status 0.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "nvrsim/x11_screen.h"
#include "support/png_read.h"
#include "support/probe_process.h"
#include "support/reference_picture.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using testsupport::number;
using testsupport::xdotool;

constexpr auto kLimit = 60s;
constexpr int kCursorBox = 32;

class X11LiveViewTest : public x11screen::ProbeWindowTest {
 protected:
  void SetUp() override { start_probe("nvrsim_x11_probe", 0); }
  int click(int button) { return xdotool("mousedown " + std::to_string(button) + " sleep 0.2 mouseup " + std::to_string(button)); }
};

TEST_F(X11LiveViewTest, NoThenTheLivePictureThenTheRightClickMenu) {
  Watchdog watchdog(240s, "the X11 live view test");
  auto box = probe_.next("box", kLimit);
  ASSERT_TRUE(box && box->size() == 3) << probe_.seen();
  const int x = number(*box, 1), y = number(*box, 2);
  ASSERT_EQ(move(x, y), 0);
  ASSERT_EQ(click(1), 0);
  ASSERT_TRUE(probe_.next("live", kLimit)) << probe_.seen();

  const auto video = testsupport::read_png("../guiRes/tarsaRes/layout/startmenu/video.png");
  ASSERT_TRUE(video);
  const testsupport::RgbPicture frame = x11screen::settled(window_);
  ASSERT_EQ(frame.width, video->width);
  ASSERT_EQ(frame.height, video->height);
  int differ = 0;
  for (int py = 0; py < frame.height; ++py)
    for (int px = 0; px < frame.width; ++px) {
      const bool cursor = px >= x && px < x + kCursorBox && py >= y && py < y + kCursorBox;
      if (!cursor && !std::equal(frame.at(px, py), frame.at(px, py) + 3, video->at(px, py))) ++differ;
    }
  EXPECT_EQ(differ, 0) << "pixels outside the cursor that are not the live picture";

  ASSERT_EQ(move(512, 384), 0);
  ASSERT_EQ(click(3), 0);
  auto popup = probe_.next("popup", kLimit);
  ASSERT_TRUE(popup && popup->size() == 5) << probe_.seen();
  const Rect r{number(*popup, 1), number(*popup, 2), number(*popup, 3), number(*popup, 4)};
  EXPECT_EQ(r.left, 512);
  EXPECT_EQ(r.top, 384);
  ASSERT_EQ(move(4, 4), 0);  // off the menu: no row lit
  EXPECT_TRUE(testsupport::matches_reference_picture("nvrsim_live_popup", x11screen::settled(r)));

  ASSERT_EQ(xdotool("key Escape"), 0);
  ASSERT_EQ(xdotool("windowclose " + x_window_), 0);
  EXPECT_EQ(probe_.wait_exit(kLimit), 0) << probe_.seen();
}

}  // namespace
