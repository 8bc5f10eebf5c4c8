// The quick toolbar of the whole program on the X11 host, driven by real X
// input: a click on a live window of the 4 x 4 split opens the toolbar over
// that window, and its buttons act on that window's channel (the image
// settings' copy dialog greys the channel being edited).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "nvrsim/x11_screen.h"
#include "support/probe_process.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using testsupport::number;

constexpr auto kToolbarStepLimit = 60s;

class X11ToolbarTest : public x11screen::ProbeWindowTest {
 protected:
  void SetUp() override { start_probe("nvrsim_x11_probe", 0, {"x11toolbar"}); }
};

TEST_F(X11ToolbarTest, AClickOnAWindowOpensTheToolbarThereForItsChannel) {
  Watchdog watchdog(240s, "the X11 quick toolbar test");
  auto box = probe_.next("box", kToolbarStepLimit);
  ASSERT_TRUE(box && box->size() == 3) << probe_.seen();
  ASSERT_EQ(click_at({number(*box, 1), number(*box, 2)}), 0);
  ASSERT_TRUE(probe_.next("live", kToolbarStepLimit)) << probe_.seen();

  struct Window {
    int number;
    Rect tile;
  };
  // A6: second row, second column of 256 x 192 windows.
  const Window a6{6, {256, 192, 512, 384}};
  ASSERT_EQ(click_at({(a6.tile.left + a6.tile.right) / 2, (a6.tile.top + a6.tile.bottom) / 2}), 0);
  auto toolbar = probe_.next("toolbar", kToolbarStepLimit);
  ASSERT_TRUE(toolbar && toolbar->size() == 8) << probe_.seen();
  const Rect place{number(*toolbar, 1), number(*toolbar, 2), number(*toolbar, 3), number(*toolbar, 4)};
  EXPECT_EQ(number(*toolbar, 5), a6.number) << "the selected window";
  EXPECT_NEAR((place.left + place.right) / 2, (a6.tile.left + a6.tile.right) / 2, 2) << "centred on the window";
  EXPECT_GE(place.top, a6.tile.top) << "inside the window's row";
  EXPECT_LE(place.bottom, a6.tile.bottom) << "inside the window's row";

  ASSERT_EQ(click_at({number(*toolbar, 6), number(*toolbar, 7)}), 0);
  auto image = probe_.next("image", kToolbarStepLimit);
  ASSERT_TRUE(image && image->size() == 3) << probe_.seen();
  ASSERT_EQ(click_at({number(*image, 1), number(*image, 2)}), 0);
  auto copy = probe_.next("copyto", kToolbarStepLimit);
  ASSERT_TRUE(copy) << probe_.seen();
  ASSERT_EQ(copy->size(), 2u) << probe_.seen();
  EXPECT_EQ(number(*copy, 1), a6.number) << "the channel being edited cannot be copied to";
}

}  // namespace
