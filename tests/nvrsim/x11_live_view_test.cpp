// The simulator on the X11 host driven by real X input: the disk question is
// answered No with the pointer, the live picture covers the window, a right
// click opens the live view's menu, its first item the main menu, whose
// Maintenance item opens the maintenance menu beside its first page; Escape
// goes back, the maintenance menu's exit closes all; closing the window
// ends the program with status 0.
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

constexpr auto kLiveViewLimit = 60s;
constexpr int kCursorBox = 32;

// Pixels of the frame, outside the cursor's box at (x, y), that differ from
// the live picture; -1 when a picture is missing or of another size.
int differing_from_video(const testsupport::RgbPicture& frame, int x, int y) {
  const auto video = testsupport::read_png("../guiRes/tarsaRes/layout/startmenu/video.png");
  if (!video || frame.width != video->width || frame.height != video->height) return -1;
  int differ = 0;
  for (int py = 0; py < frame.height; ++py)
    for (int px = 0; px < frame.width; ++px) {
      const bool cursor = px >= x && px < x + kCursorBox && py >= y && py < y + kCursorBox;
      if (!cursor && !std::equal(frame.at(px, py), frame.at(px, py) + 3, video->at(px, py))) ++differ;
    }
  return differ;
}

class X11LiveViewTest : public x11screen::ProbeWindowTest {
 protected:
  void SetUp() override { start_probe("nvrsim_x11_probe", 0); }
  int click(int button) {
    return xdotool("mousedown " + std::to_string(button) + " sleep 0.2 mouseup " + std::to_string(button));
  }
};

TEST_F(X11LiveViewTest, NoThenTheLivePictureThenTheMenusDownToMaintenanceAndOut) {
  Watchdog watchdog(240s, "the X11 live view test");
  auto box = probe_.next("box", kLiveViewLimit);
  ASSERT_TRUE(box && box->size() == 3) << probe_.seen();
  const int x = number(*box, 1), y = number(*box, 2);
  ASSERT_EQ(move(x, y), 0);
  ASSERT_EQ(click(1), 0);
  ASSERT_TRUE(probe_.next("live", kLiveViewLimit)) << probe_.seen();

  EXPECT_EQ(differing_from_video(x11screen::settled(window_), x, y), 0)
      << "pixels outside the cursor that are not the live picture";

  ASSERT_EQ(move(512, 384), 0);
  ASSERT_EQ(click(3), 0);
  auto popup = probe_.next("popup", kLiveViewLimit);
  ASSERT_TRUE(popup && popup->size() == 5) << probe_.seen();
  const Rect r{number(*popup, 1), number(*popup, 2), number(*popup, 3), number(*popup, 4)};
  EXPECT_EQ(r.left, 512);
  EXPECT_EQ(r.top, 384);
  ASSERT_EQ(move(4, 4), 0);  // off the menu: no row lit
  EXPECT_TRUE(testsupport::matches_reference_picture("nvrsim_live_popup", x11screen::settled(r)));

  // "Main menu", the popup's first row.
  ASSERT_EQ(move(r.left + 60, r.top + 20), 0);
  ASSERT_EQ(click(1), 0);
  auto menu = probe_.next("mainmenu", kLiveViewLimit);
  ASSERT_TRUE(menu && menu->size() == 7) << probe_.seen();
  const Rect menu_rect{number(*menu, 1), number(*menu, 2), number(*menu, 3), number(*menu, 4)};
  EXPECT_EQ((menu_rect.left + menu_rect.right) / 2, 512) << "centred";
  ASSERT_EQ(move(4, 4), 0);
  EXPECT_TRUE(testsupport::matches_reference_picture(
      "mainmenu_en", x11screen::with_reference_corners(x11screen::settled(menu_rect), "mainmenu_en")));

  ASSERT_EQ(move(number(*menu, 5), number(*menu, 6)), 0);
  ASSERT_EQ(click(1), 0);
  auto maintenance = probe_.next("maintenance", kLiveViewLimit);
  ASSERT_TRUE(maintenance && maintenance->size() == 12) << probe_.seen();
  EXPECT_EQ(number(*maintenance, 3), 0) << "the open page's item is disabled";
  for (int i = 4; i < 8; ++i) EXPECT_EQ(number(*maintenance, i), number(*maintenance, i + 4)) << "page edge " << i - 4;

  ASSERT_EQ(xdotool("key Escape"), 0);
  ASSERT_TRUE(probe_.next("back", kLiveViewLimit)) << probe_.seen();
  ASSERT_EQ(move(number(*menu, 5), number(*menu, 6)), 0);
  ASSERT_EQ(click(1), 0);
  maintenance = probe_.next("maintenance", kLiveViewLimit);
  ASSERT_TRUE(maintenance && maintenance->size() == 12) << probe_.seen();
  const int exit_x = number(*maintenance, 1), exit_y = number(*maintenance, 2);
  ASSERT_EQ(move(exit_x, exit_y), 0);
  ASSERT_EQ(click(1), 0);
  ASSERT_TRUE(probe_.next("closed", kLiveViewLimit)) << probe_.seen();
  EXPECT_EQ(differing_from_video(x11screen::settled(window_), exit_x, exit_y), 0)
      << "pixels outside the cursor that are not the live picture once all closed";

  ASSERT_EQ(xdotool("windowclose " + x_window_), 0);
  EXPECT_EQ(probe_.wait_exit(kLiveViewLimit), 0) << probe_.seen();
}

}  // namespace
