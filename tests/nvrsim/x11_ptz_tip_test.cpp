// The PTZ panel's picture button tips in the whole program on the X11 host,
// driven by real pointer moves: the Light button's tip comes up while the
// pointer rests on it and leaves the screen as the pointer leaves, whether
// it goes off the panel or to another part of it; a quick sweep over the
// toggles and off the panel leaves no tip behind, and neither does a click
// on a button followed by a move straight off the panel.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "nvrsim/x11_screen.h"
#include "support/probe_process.h"
#include "support/watchdog.h"

namespace x11_ptz_tip {
namespace {

using namespace std::chrono_literals;
using testsupport::number;
using x11screen::crop;
using x11screen::screenshot;
using x11screen::settled;

constexpr auto kStepLimit = 60s;
// Each sweep is a race between the tips the pointer asks for on its way and
// its leaving the panel, so it is run several times.
constexpr int kSweeps = 16;
// The toggles in their row, from Light to Home.
constexpr int kToggles = 5;
// Passes over them in one sweep, an odd number so that it ends on Light.
constexpr int kPasses = 5;

Rect rect_of(const std::vector<std::string>& line) {
  return Rect{number(line, 1), number(line, 2), number(line, 3), number(line, 4)};
}

// Whether the screen inside r comes to show picture within the limit.
bool comes_back_to(const testsupport::RgbPicture& picture, const Rect& r) {
  const auto deadline = std::chrono::steady_clock::now() + x11screen::kInputLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (crop(screenshot(), r).rgb == picture.rgb) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

class X11PtzTipTest : public x11screen::ProbeWindowTest {
 protected:
  void SetUp() override { start_probe("nvrsim_x11_probe", 0, {"x11ptztip"}); }

  // The pointer over the toggles, Light last, to and fro without a pause,
  // and on over the live view left of the panel.
  int sweep_toggles(Point light, int home_x, const Rect& panel) {
    const int step = (home_x - light.x) / (kToggles - 1);
    std::string moves;
    for (int pass = 0; pass < kPasses; ++pass)
      for (int k = 0; k < kToggles; ++k) {
        const int i = pass % 2 == 0 ? kToggles - 1 - k : k;
        if (pass > 0 && k == 0) continue;  // where the last pass ended
        moves += "mousemove --window " + x_window_ + " " + std::to_string(light.x + i * step) + " " +
                 std::to_string(light.y) + " ";
      }
    pointer_ = {panel.left - 150, light.y};
    return testsupport::xdotool(moves + "mousemove --window " + x_window_ + " --sync " + std::to_string(pointer_.x) +
                                " " + std::to_string(pointer_.y));
  }

  // From the disk question to the PTZ panel opened by the quick toolbar of
  // the live window under the test's click.
  std::vector<std::string> open_panel() {
    auto box = probe_.next("box", kStepLimit);
    EXPECT_TRUE(box && box->size() == 3) << probe_.seen();
    if (!box || box->size() != 3) return {};
    EXPECT_EQ(click_at({number(*box, 1), number(*box, 2)}), 0);
    EXPECT_TRUE(probe_.next("live", kStepLimit)) << probe_.seen();
    EXPECT_EQ(click_at({384, 288}), 0);  // a window of the 4 x 4 split
    auto toolbar = probe_.next("toolbar", kStepLimit);
    EXPECT_TRUE(toolbar && toolbar->size() == 3) << probe_.seen();
    if (!toolbar || toolbar->size() != 3) return {};
    EXPECT_EQ(click_at({number(*toolbar, 1), number(*toolbar, 2)}), 0);
    auto panel = probe_.next("panel", kStepLimit);
    EXPECT_TRUE(panel && panel->size() == 12) << probe_.seen();
    return panel && panel->size() == 12 ? *panel : std::vector<std::string>{};
  }
};

TEST_F(X11PtzTipTest, TheLightTipLeavesTheScreenWithThePointer) {
  Watchdog watchdog(240s, "the X11 PTZ tip test");
  const std::vector<std::string> panel = open_panel();
  ASSERT_FALSE(panel.empty());
  const Rect place = rect_of(panel);
  const Point light{number(panel, 5), number(panel, 6)};
  const Point tabs{number(panel, 7), number(panel, 8)};
  const int home_x = number(panel, 9);
  settled(place);
  const testsupport::RgbPicture before = screenshot();
  ASSERT_GT(before.width, 0) << "xshot";

  const struct {
    const char* name;
    Point to;
  } leavings[] = {{"off the panel onto the live view", {place.left - 150, tabs.y}}, {"onto the panel's tabs", tabs}};
  Rect light_tip{};
  for (const auto& leaving : leavings) {
    ASSERT_EQ(move_to(light), 0) << leaving.name;
    auto tip = probe_.next("tip", kStepLimit);
    ASSERT_TRUE(tip && tip->size() == 6) << leaving.name << ": " << probe_.seen();
    EXPECT_EQ(tip->at(5), "Light") << leaving.name;
    const Rect shown = rect_of(*tip);
    light_tip = shown;
    const testsupport::RgbPicture under = crop(before, shown);
    EXPECT_NE(settled(shown).rgb, under.rgb) << leaving.name << ": the tip is on the screen";

    ASSERT_EQ(move_to(leaving.to), 0) << leaving.name;
    EXPECT_TRUE(probe_.next("tipgone", kStepLimit)) << leaving.name << ": " << probe_.seen();
    EXPECT_TRUE(comes_back_to(under, shown)) << leaving.name << ": what the tip covered is back";
  }

  for (int i = 0; i < kSweeps; ++i) {
    ASSERT_EQ(sweep_toggles(light, home_x, place), 0) << "sweep " << i;
    probe_.signal(SIGUSR1);
    auto swept = probe_.next("swept", kStepLimit);
    ASSERT_TRUE(swept && swept->size() >= 2) << "sweep " << i << ": " << probe_.seen();
    EXPECT_EQ(swept->at(1), "0") << "sweep " << i << ": a tip stayed after the pointer left the panel";
  }

  // The button holds the pointer from press to release; the tip it asks
  // for as the pointer comes onto it may come up only after the click.
  const Point focus_plus{number(panel, 10), number(panel, 11)};
  const struct {
    const char* name;
    Point button;
  } clicks[] = {{"Focus +", focus_plus}, {"Light", light}, {"Focus + again", focus_plus}};
  for (const auto& c : clicks) {
    ASSERT_EQ(move_to({place.left - 150, c.button.y}), 0) << c.name;
    ASSERT_EQ(click_at(c.button), 0) << c.name;
    ASSERT_EQ(move_to({place.left - 150, c.button.y + 20}), 0) << c.name;
    probe_.signal(SIGUSR1);
    auto swept = probe_.next("swept", kStepLimit);
    ASSERT_TRUE(swept && swept->size() >= 2) << c.name << ": " << probe_.seen();
    EXPECT_EQ(swept->at(1), "0") << c.name << ": its tip stayed over the live view after the click";
    if (c.button.x == light.x && c.button.y == light.y) {
      EXPECT_TRUE(comes_back_to(crop(before, light_tip), light_tip)) << "the Light tip's place is as it was";
    }
  }
}

}  // namespace
}  // namespace x11_ptz_tip
