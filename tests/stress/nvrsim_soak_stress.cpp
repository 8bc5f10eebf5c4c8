// A minute of a restless person in front of the whole program on the X11
// host: random clicks, drags, holds and keys over the live view, the main
// menu and three of its pages, with real X input. The program must stay up,
// every window the run opened must close again, and the thread-sanitized
// build must end without a report (its reports end the program non-zero).
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "support/probe_process.h"
#include "support/temp_files.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using testsupport::number;

// Where the main menu's way in and its three pages stand on the 1024x768
// screen.
struct Place {
  int x, y;
};
constexpr Place kLiveViewMenuAt{500, 400}, kMainMenuItem{570, 420};
constexpr Place kPages[] = {{751, 315} /* Record */, {271, 430} /* Camera */, {391, 430} /* System */};
constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr const char* kKeys[] = {"Up",     "Down",   "Left",      "Right", "Tab", "shift+Tab",
                                 "Return", "Escape", "BackSpace", "a",     "1",   "space"};

class Restless {
 public:
  Restless(std::string x_window, unsigned seed) : window_(std::move(x_window)), random_(seed) {}

  void goto_main_menu() {
    click_at(kLiveViewMenuAt, 3);
    pause();
    click_at(kMainMenuItem, 1);
    pause();
  }
  void goto_page(int page) {
    goto_main_menu();
    click_at(kPages[page], 1);
    pause();
  }
  // Escape until whatever stood over the live view is gone.
  void unwind() {
    for (int i = 0; i < 8; ++i) testsupport::xdotool("key Escape sleep 0.3");
  }

  // One random thing a person does anywhere on the screen.
  void act() {
    switch (pick(10)) {
      case 0:
      case 1:
      case 2:
      case 3: click_at(anywhere(), 1); break;
      case 4: drag(); break;
      case 5: hold(); break;
      case 6: double_click(); break;
      default: key(); break;
    }
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  Place anywhere() { return {pick(kScreenWidth), pick(kScreenHeight)}; }
  std::string at(Place p) {
    return "mousemove --window " + window_ + " --sync " + std::to_string(p.x) + " " + std::to_string(p.y);
  }
  void click_at(Place p, int button) { testsupport::xdotool(at(p) + " click " + std::to_string(button)); }
  void double_click() { testsupport::xdotool(at(anywhere()) + " click --repeat 2 --delay 80 1"); }
  void drag() {
    const Place to = anywhere();
    testsupport::xdotool(at(anywhere()) + " mousedown 1 sleep 0.1 " + at({to.x / 2, to.y / 2}) + " sleep 0.2 " +
                         at(to) + " sleep 0.1 mouseup 1");
  }
  void hold() {
    testsupport::xdotool(at(anywhere()) + " mousedown 1 sleep 0." + std::to_string(3 + pick(7)) + " mouseup 1");
  }
  void key() { testsupport::xdotool(std::string("key --delay 60 ") + kKeys[pick(std::size(kKeys))]); }
  static void pause() { testsupport::xdotool("sleep 0.4"); }

  std::string window_;
  std::mt19937 random_;
};

TEST(NvrsimSoakStress, AMinuteOfRandomInputLeavesTheProgramWhole) {
  if (!testsupport::have_display()) GTEST_SKIP() << "DISPLAY is not set";
  Watchdog watchdog(420s, "the whole-program soak");
  // A different run, when asked for, with the seed it printed.
  const char* seed_text = std::getenv("LUMGUI_SOAK_SEED");
  const unsigned seed = seed_text ? unsigned(std::strtoul(seed_text, nullptr, 10)) : 56u;
  std::printf("soak seed %u\n", seed);

  testsupport::TempDir resources;
  testsupport::ProbeProcess probe;
  ASSERT_TRUE(
      probe.start((std::filesystem::current_path() / "nvrsim_x11_probe").string(), {"x11soak", resources.path()}));
  auto ready = probe.next("ready", 120s);
  ASSERT_TRUE(ready && ready->size() == 6) << probe.seen();
  auto live = probe.next("live", 120s);
  ASSERT_TRUE(live && live->size() == 2) << probe.seen();

  ASSERT_EQ(testsupport::xdotool("windowfocus --sync " + ready->at(1)), 0);
  Restless person(ready->at(1), seed);
  const auto end = std::chrono::steady_clock::now() + 60s;
  for (int scene = 0; std::chrono::steady_clock::now() < end; ++scene) {
    // The live view, the main menu, then each page in turn.
    if (scene % 5 == 1) person.goto_main_menu();
    if (scene % 5 >= 2) person.goto_page(scene % 5 - 2);
    for (int i = 0; i < 25 && std::chrono::steady_clock::now() < end; ++i) person.act();
    person.unwind();
  }

  probe.signal(SIGUSR1);
  auto left = probe.next("end", 60s);
  ASSERT_TRUE(left && left->size() == 3) << probe.seen();
  EXPECT_EQ(number(*left, 2), 0) << "windows still shown:\n" << probe.seen();
  EXPECT_EQ(number(*left, 1), number(*live, 1)) << "windows before and after the run differ";
  EXPECT_EQ(probe.wait_exit(60s), 0) << probe.seen();
}

}  // namespace
