// The quick toolbar of the whole program on the X11 host, driven by real X
// input: a click on a live window of the 4 x 4 split opens the toolbar over
// that window, and its buttons act on that window's channel (the image
// settings' copy dialog greys the channel being edited). Escape ends the
// instant playback that the toolbar starts, also after a click on the picture
// took the keys from its window.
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

// A6: second row, second column of the 4 x 4 split's 256 x 192 windows.
constexpr Rect kA6{256, 192, 512, 384};
constexpr Point kA6Centre{(kA6.left + kA6.right) / 2, (kA6.top + kA6.bottom) / 2};

class X11ToolbarTest : public x11screen::ProbeWindowTest {
 protected:
  void SetUp() override { start_probe("nvrsim_x11_probe", 0, {"x11toolbar"}); }
};

class X11InstantPlaybackTest : public x11screen::ProbeWindowTest {
 protected:
  void SetUp() override { start_probe("nvrsim_x11_probe", 0, {"x11instant"}); }
};

TEST_F(X11ToolbarTest, AClickOnAWindowOpensTheToolbarThereForItsChannel) {
  Watchdog watchdog(240s, "the X11 quick toolbar test");
  auto box = probe_.next("box", kToolbarStepLimit);
  ASSERT_TRUE(box && box->size() == 3) << probe_.seen();
  ASSERT_EQ(click_at({number(*box, 1), number(*box, 2)}), 0);
  ASSERT_TRUE(probe_.next("live", kToolbarStepLimit)) << probe_.seen();

  ASSERT_EQ(click_at(kA6Centre), 0);
  auto toolbar = probe_.next("toolbar", kToolbarStepLimit);
  ASSERT_TRUE(toolbar && toolbar->size() == 8) << probe_.seen();
  const Rect place{number(*toolbar, 1), number(*toolbar, 2), number(*toolbar, 3), number(*toolbar, 4)};
  EXPECT_EQ(number(*toolbar, 5), 6) << "the selected window";
  EXPECT_NEAR((place.left + place.right) / 2, kA6Centre.x, 2) << "centred on the window";
  EXPECT_GE(place.top, kA6.top) << "inside the window's row";
  EXPECT_LE(place.bottom, kA6.bottom) << "inside the window's row";

  ASSERT_EQ(click_at({number(*toolbar, 6), number(*toolbar, 7)}), 0);
  auto image = probe_.next("image", kToolbarStepLimit);
  ASSERT_TRUE(image && image->size() == 3) << probe_.seen();
  ASSERT_EQ(click_at({number(*image, 1), number(*image, 2)}), 0);
  auto copy = probe_.next("copyto", kToolbarStepLimit);
  ASSERT_TRUE(copy) << probe_.seen();
  ASSERT_EQ(copy->size(), 2u) << probe_.seen();
  EXPECT_EQ(number(*copy, 1), 6) << "the channel being edited cannot be copied to";
}

TEST_F(X11InstantPlaybackTest, EscapeEndsItAlsoAfterAClickOnThePicture) {
  Watchdog watchdog(240s, "the X11 instant playback test");
  auto box = probe_.next("box", kToolbarStepLimit);
  ASSERT_TRUE(box && box->size() == 3) << probe_.seen();
  ASSERT_EQ(click_at({number(*box, 1), number(*box, 2)}), 0);
  ASSERT_TRUE(probe_.next("live", kToolbarStepLimit)) << probe_.seen();

  struct Case {
    const char* what;
    bool click_picture_first;
  };
  for (const Case& c : {Case{"Escape on its window", false}, Case{"a click on A16, then Escape", true}}) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(click_at(kA6Centre), 0);
    auto toolbar = probe_.next("toolbar", kToolbarStepLimit);
    ASSERT_TRUE(toolbar && toolbar->size() == 8) << probe_.seen();
    ASSERT_EQ(click_at({number(*toolbar, 6), number(*toolbar, 7)}), 0);
    ASSERT_TRUE(probe_.next("instant", kToolbarStepLimit)) << probe_.seen();
    if (c.click_picture_first) {
      ASSERT_EQ(click_at({896, 672}), 0);
    }
    ASSERT_EQ(testsupport::xdotool("key --window " + x_window_ + " Escape"), 0);
    ASSERT_TRUE(probe_.next("closed", x11screen::kInputLimit)) << "the instant playback stayed\n" << probe_.seen();
  }
}

}  // namespace
