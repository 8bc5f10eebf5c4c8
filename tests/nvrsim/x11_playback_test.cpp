// The playback page of the whole program on the X11 host, driven by real X
// input: No to the disk question, right click, Main menu, Playback; the
// video area shows black on the X screen (the empty video layer under the
// key colour) but for the selection frame; Escape goes back to the main menu.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <string>

#include "nvrsim/x11_screen.h"
#include "support/probe_process.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using testsupport::number;
using testsupport::xdotool;

constexpr auto kLimit = 60s;

class X11PlaybackTest : public x11screen::ProbeWindowTest {
 protected:
  void SetUp() override { start_probe("nvrsim_x11_probe", 0, {"x11playback"}); }

  int click_at(int x, int y, int button = 1) {
    if (int status = move(x, y)) return status;
    // Held long enough for the input thread, which samples the buttons, to see it.
    return xdotool("mousedown " + std::to_string(button) + " sleep 0.2 mouseup " + std::to_string(button));
  }
  // The centre of control id in a "prompt" line ("prompt kind l t r b [id x y]...").
  static bool control_centre(const std::vector<std::string>& line, int id, int& x, int& y) {
    for (size_t i = 6; i + 2 < line.size(); i += 3)
      if (number(line, i) == id) {
        x = number(line, i + 1);
        y = number(line, i + 2);
        return true;
      }
    return false;
  }
};

// Pixels that are neither black nor the selection frame's colour (that of
// the area's top-left pixel, where the first window's frame starts).
int other_than_black_and_frame(const testsupport::RgbPicture& shot) {
  const uint8_t* frame = shot.at(0, 0);
  int other = 0;
  for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3) {
    const uint8_t* p = &shot.rgb[i];
    const bool black = (p[0] | p[1] | p[2]) == 0;
    other += !black && !std::equal(p, p + 3, frame);
  }
  return other;
}

TEST_F(X11PlaybackTest, FromTheLiveViewToPlaybackAndBack) {
  Watchdog watchdog(180s, "the X11 playback test");
  auto disk = probe_.next("prompt", kLimit);
  ASSERT_TRUE(disk && disk->size() >= 6 && disk->at(1) == "diskcheck") << probe_.seen();
  int x = 0, y = 0;
  ASSERT_TRUE(control_centre(*disk, 7, x, y)) << probe_.seen();  // No
  ASSERT_EQ(click_at(x, y), 0);
  ASSERT_TRUE(probe_.next("live", kLimit)) << probe_.seen();

  ASSERT_EQ(click_at(512, 384, 3), 0);
  auto popup = probe_.next("popup", kLimit);
  ASSERT_TRUE(popup && popup->size() == 5) << probe_.seen();
  // "Main menu", the first row under the popup's title band.
  ASSERT_EQ(click_at(number(*popup, 1) + 60, number(*popup, 2) + 56), 0);
  auto menu = probe_.next("mainmenu", kLimit);
  ASSERT_TRUE(menu && menu->size() == 7) << probe_.seen();
  ASSERT_EQ(click_at(number(*menu, 5), number(*menu, 6)), 0);

  auto playback = probe_.next("playback", kLimit);
  ASSERT_TRUE(playback && playback->size() == 5) << probe_.seen();
  const Rect video{number(*playback, 1), number(*playback, 2), number(*playback, 3), number(*playback, 4)};
  EXPECT_GT(video.right - video.left, 0);
  EXPECT_GT(video.bottom - video.top, 0);
  ASSERT_EQ(move(window_.right - 4, window_.bottom - 4), 0);  // the drawn cursor out of the video area
  const testsupport::RgbPicture shot = x11screen::settled(video);
  ASSERT_FALSE(shot.rgb.empty());
  const uint8_t* frame = shot.at(0, 0);
  EXPECT_GT(frame[2], frame[0]) << "the selection frame is blue";
  EXPECT_EQ(other_than_black_and_frame(shot), 0) << "the video area is the empty video layer";

  ASSERT_EQ(xdotool("key --window " + x_window_ + " Escape"), 0);
  ASSERT_TRUE(probe_.next("mainmenu", kLimit)) << probe_.seen();
  ASSERT_EQ(xdotool("windowclose " + x_window_), 0);
  EXPECT_EQ(probe_.wait_exit(kLimit), 0) << probe_.seen();
}

}  // namespace
