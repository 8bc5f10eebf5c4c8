// The camera menu's OSD page of the whole program on the X11 host, driven by
// real X input: No to the disk question, the menu key, Camera, OSD. The
// page's live box shows camera A1's own picture, and after A2 is picked in
// the camera list, A2's. The page draws its OSD outlines over the picture,
// so the box is held against the camera pictures pixel by pixel and must
// show nearly all of one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "nvrsim/x11_screen.h"
#include "support/probe_process.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using testsupport::number;
using testsupport::RgbPicture;

constexpr auto kCameraLimit = 60s;
// The OSD outlines take a few hundredths of the box.
constexpr double kShownShare = 0.9;

double share_alike(const RgbPicture& a, const RgbPicture& b) {
  if (a.width != b.width || a.height != b.height || a.width == 0) return 0;
  int alike = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) alike += std::equal(a.at(x, y), a.at(x, y) + 3, b.at(x, y)) ? 1 : 0;
  return double(alike) / (a.width * a.height);
}

RgbPicture camera_picture(const char* name) {
  const auto picture =
      testsupport::read_png(testsupport::PictureFolders::from_environment().data + "/" + name + ".png");
  return picture ? *picture : RgbPicture{};
}

class X11CameraLiveBoxTest : public x11screen::ProbeWindowTest {
 protected:
  void SetUp() override { start_probe("nvrsim_x11_probe", 0, {"x11camlive"}); }

  Point next_point(const char* name) {
    auto line = probe_.next(name, kCameraLimit);
    if (!line || line->size() != 3) return {-1, -1};
    return {number(*line, 1), number(*line, 2)};
  }
  bool shows_camera(int camera) {
    while (auto line = probe_.next("camera", kCameraLimit))
      if (line->size() == 2 && number(*line, 1) == camera) return true;
    return false;
  }
  // The box against both camera pictures: how much of each it shows.
  void expect_box_shows(const Rect& box, const RgbPicture& wanted, const RgbPicture& other, const char* what) {
    const RgbPicture shot = x11screen::settled(box);
    EXPECT_GE(share_alike(shot, wanted), kShownShare) << what;
    EXPECT_LT(share_alike(shot, other), 1 - kShownShare) << what;
  }
};

TEST_F(X11CameraLiveBoxTest, TheOsdPagesBoxShowsTheCameraPickedInItsList) {
  Watchdog watchdog(240s, "the X11 camera live box test");
  const RgbPicture a1 = camera_picture("camera_live_box_a1"), a2 = camera_picture("camera_live_box_a2");
  ASSERT_GT(a1.width, 0);
  ASSERT_GT(a2.width, 0);
  ASSERT_EQ(click_at(next_point("box")), 0) << probe_.seen();
  ASSERT_TRUE(probe_.next("live", kCameraLimit)) << probe_.seen();
  ASSERT_EQ(testsupport::xdotool("key --window " + x_window_ + " super+m"), 0);
  for (const char* step : {"mainmenu", "cameramenu"}) {
    const Point p = next_point(step);
    ASSERT_GE(p.x, 0) << step << ": " << probe_.seen();
    ASSERT_EQ(click_at(p), 0) << step;
  }
  auto osd = probe_.next("osd", kCameraLimit);
  ASSERT_TRUE(osd && osd->size() == 7) << probe_.seen();
  const Rect box{number(*osd, 1), number(*osd, 2), number(*osd, 3), number(*osd, 4)};
  ASSERT_EQ(box.right - box.left, a1.width);
  ASSERT_EQ(box.bottom - box.top, a1.height);
  ASSERT_TRUE(shows_camera(1)) << probe_.seen();
  park_pointer();
  expect_box_shows(box, a1, a2, "A1 at first");

  ASSERT_EQ(click_at({number(*osd, 5), number(*osd, 6)}), 0);
  const Point second = next_point("list");
  ASSERT_GE(second.x, 0) << probe_.seen();
  ASSERT_EQ(click_at(second), 0);
  ASSERT_TRUE(shows_camera(2)) << probe_.seen();
  park_pointer();
  expect_box_shows(box, a2, a1, "A2 picked");
}

}  // namespace
