// The toolkit as a whole program on the X11 host, driven by real X input:
// x11_input_probe runs on the test display and reports what its main window
// is given, while xdotool clicks into the window and types.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "lumgui.h"
#include "nvrsim/x11_screen.h"
#include "support/probe_process.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;

// Start-up under the sanitizers loads fonts and pictures: it gets longer
// than anything after it.
using x11screen::kInputLimit;
using x11screen::kStartLimit;

using testsupport::have_display;
using testsupport::number;
using testsupport::xdotool;

TEST(X11InputTest, ClickAndKeysFromTheXServerReachTheMainWindow) {
  if (!have_display()) GTEST_SKIP() << "DISPLAY is not set";
  Watchdog watchdog(240s, "the X11 input test");
  testsupport::ProbeProcess probe;
  ASSERT_TRUE(probe.start((std::filesystem::current_path() / "x11_input_probe").string()));
  auto ready = probe.next("ready", kStartLimit);
  ASSERT_TRUE(ready && ready->size() == 6) << probe.seen();
  const std::string x_window = ready->at(1);
  const int left = number(*ready, 2), top = number(*ready, 3);

  // The host window's client area is the frame buffer: a point of the X
  // window is the same point of the toolkit's screen.
  const int client_x = 37, client_y = 53;
  const int screen_x = left + client_x, screen_y = top + client_y;
  ASSERT_EQ(xdotool("mousemove --window " + x_window + " --sync " + std::to_string(screen_x) + " " +
                    std::to_string(screen_y) + " click 1"),
            0);
  auto press = probe.next("press", kInputLimit);
  ASSERT_TRUE(press && press->size() == 5) << probe.seen();
  EXPECT_EQ(number(*press, 1), MSG_LEFT_BUTTON_PRESSED);
  EXPECT_TRUE(number(*press, 2) & KS_LEFT_BUTTON);
  EXPECT_EQ(number(*press, 3), client_x);
  EXPECT_EQ(number(*press, 4), client_y);

  ASSERT_EQ(xdotool("windowfocus --sync " + x_window + " key --delay 20 q Up Left Right Down"), 0);
  std::vector<int> pressed;
  while (pressed.size() < 5) {
    auto key = probe.next("key", kInputLimit);
    ASSERT_TRUE(key && key->size() == 4) << probe.seen();
    if (number(*key, 1) == MSG_KEY_PRESSED) pressed.push_back(number(*key, 2));
  }
  EXPECT_EQ(pressed, (std::vector<int>{16, KEY_CODE_UP, KEY_CODE_LEFT, KEY_CODE_RIGHT, KEY_CODE_DOWN}));

  // Escape ends the probe, which shuts the toolkit down cleanly.
  ASSERT_EQ(xdotool("key Escape"), 0);
  EXPECT_EQ(probe.wait_exit(30s), 0) << probe.seen();
}

}  // namespace
