// The quick toolbar of the whole program on the X11 host, driven by real X
// input: a click on a live window of the 4 x 4 split opens the toolbar over
// that window, and its buttons act on that window's channel (the image
// settings' copy dialog greys the channel being edited). Escape ends the
// instant playback, the PTZ panel and the digital zoom that the toolbar
// starts, also after a click on the picture took the keys from them or the
// panel was hidden.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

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

// A window the toolbar opens over the picture, and Escape's way out of it
// whether the window or the live view holds the keys.
class X11ToolbarWindowTest : public x11screen::ProbeWindowTest {
 protected:
  enum class Input { kEscape, kClickPicture, kClickHide };
  struct Step {
    Input input;
    const char* then;  // the probe's next line; none for nullptr
    int shown = -1;    // for "panel": 1 shown again, 0 hidden
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };

  void leave_the_disk_question() {
    auto box = probe_.next("box", kToolbarStepLimit);
    ASSERT_TRUE(box && box->size() == 3) << probe_.seen();
    ASSERT_EQ(click_at({number(*box, 1), number(*box, 2)}), 0);
    ASSERT_TRUE(probe_.next("live", kToolbarStepLimit)) << probe_.seen();
  }
  // A6's toolbar, then its button: the opened window's line ("<tag> l t r b
  // [x y]"), its rectangle in window and any point after it in button.
  void open_from_toolbar(const char* tag, Rect& window, Point& button) {
    ASSERT_EQ(click_at(kA6Centre), 0);
    auto toolbar = probe_.next("toolbar", kToolbarStepLimit);
    ASSERT_TRUE(toolbar && toolbar->size() == 8) << probe_.seen();
    ASSERT_EQ(click_at({number(*toolbar, 6), number(*toolbar, 7)}), 0);
    auto opened = probe_.next(tag, kToolbarStepLimit);
    ASSERT_TRUE(opened && opened->size() >= 5) << probe_.seen();
    window = Rect{number(*opened, 1), number(*opened, 2), number(*opened, 3), number(*opened, 4)};
    if (opened->size() == 7) button = Point{number(*opened, 5), number(*opened, 6)};
  }
  // The centre of A16 or of A1, whichever the opened window leaves free.
  static Point picture_beside(const Rect& window) {
    const auto inside = [&](Point p) {
      return p.x >= window.left && p.x < window.right && p.y >= window.top && p.y < window.bottom;
    };
    constexpr Point kA16Centre{896, 672}, kA1Centre{128, 96};
    return inside(kA16Centre) ? kA1Centre : kA16Centre;
  }
  void play(const Step& step, const Rect& window, Point hide) {
    switch (step.input) {
      case Input::kEscape: ASSERT_EQ(testsupport::xdotool("key --window " + x_window_ + " Escape"), 0); break;
      case Input::kClickPicture: ASSERT_EQ(click_at(picture_beside(window)), 0); break;
      case Input::kClickHide: ASSERT_EQ(click_at(hide), 0); break;
    }
    if (!step.then) return;
    auto line = probe_.next(step.then, x11screen::kInputLimit);
    ASSERT_TRUE(line) << "no \"" << step.then << "\"\n" << probe_.seen();
    if (step.shown >= 0) {
      ASSERT_EQ(line->size(), 2u) << probe_.seen();
      EXPECT_EQ(number(*line, 1), step.shown) << probe_.seen();
    }
  }
  void run(const char* tag, const std::vector<Case>& cases) {
    ASSERT_NO_FATAL_FAILURE(leave_the_disk_question());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Rect window{};
      Point hide{};
      ASSERT_NO_FATAL_FAILURE(open_from_toolbar(tag, window, hide));
      for (const Step& step : c.steps) ASSERT_NO_FATAL_FAILURE(play(step, window, hide));
    }
  }
};

class X11InstantPlaybackTest : public X11ToolbarWindowTest {
 protected:
  void SetUp() override { start_probe("nvrsim_x11_probe", 0, {"x11instant"}); }
};

class X11PtzPanelTest : public X11ToolbarWindowTest {
 protected:
  void SetUp() override { start_probe("nvrsim_x11_probe", 0, {"x11ptz"}); }
};

class X11DigitalZoomTest : public X11ToolbarWindowTest {
 protected:
  void SetUp() override { start_probe("nvrsim_x11_probe", 0, {"x11zoom"}); }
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
  using enum Input;
  run("instant", {{"Escape on its window", {{kEscape, "closed"}}},
                  {"a click on the picture, then Escape", {{kClickPicture, nullptr}, {kEscape, "closed"}}}});
}

TEST_F(X11PtzPanelTest, EscapeEndsItAlsoAfterAClickOnThePictureOrHidingIt) {
  Watchdog watchdog(240s, "the X11 PTZ panel test");
  using enum Input;
  run("ptz", {{"Escape on the panel", {{kEscape, "closed"}}},
              {"a click on the picture, then Escape", {{kClickPicture, nullptr}, {kEscape, "closed"}}},
              {"Hide, then Escape twice", {{kClickHide, "panel", 0}, {kEscape, "panel", 1}, {kEscape, "closed"}}}});
}

TEST_F(X11DigitalZoomTest, EscapeLeavesIt) {
  Watchdog watchdog(240s, "the X11 digital zoom test");
  using enum Input;
  run("zoom", {{"Escape", {{kEscape, "closed"}}},
               {"a click on the picture, then Escape", {{kClickPicture, nullptr}, {kEscape, "closed"}}}});
}

}  // namespace
