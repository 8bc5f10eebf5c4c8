// The custom protocol dialog of the whole program on the X11 host, driven by
// real X input: from the IP camera add dialog, Custom 5 picked by mouse takes
// a name of its own, Custom 1 picked by keys shows none, Custom 5 by keys
// shows the name again; the change is applied, and the dialog opened again
// starts on Custom 1.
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
using testsupport::xdotool;

constexpr auto kProtocolsLimit = 60s;
constexpr int kCustom1 = 0, kCustom5 = 4;

class X11ProtocolsTest : public x11screen::ProbeWindowTest {
 protected:
  void SetUp() override { start_probe("nvrsim_x11_probe", 0, {"x11protocols"}); }

  int key(const std::string& keys) { return xdotool("key --window " + x_window_ + " --delay 150 " + keys); }
  int type(const std::string& text) { return xdotool("type --delay 150 " + text); }
  Point next_point(const char* name) {
    auto line = probe_.next(name, kProtocolsLimit);
    if (!line || line->size() != 3) return {-1, -1};
    return {number(*line, 1), number(*line, 2)};
  }
  // Until the dialog shows that protocol, apply state and name.
  bool shows(int protocol, bool apply, const std::string& name) {
    std::vector<std::string> wanted{std::to_string(protocol), apply ? "1" : "0"};
    if (!name.empty()) wanted.push_back(name);
    while (auto line = probe_.next("shown", kProtocolsLimit))
      if (std::vector<std::string>(line->begin() + 1, line->end()) == wanted) return true;
    return false;
  }
  struct Dialog {
    Point protocol, name, apply, cancel;
  };
  bool next_dialog(Dialog& d) {
    auto line = probe_.next("managefac", kProtocolsLimit);
    if (!line || line->size() != 9) return false;
    d = {{number(*line, 1), number(*line, 2)},
         {number(*line, 3), number(*line, 4)},
         {number(*line, 5), number(*line, 6)},
         {number(*line, 7), number(*line, 8)}};
    return true;
  }
  // Drops the protocol list: the rows of Custom 1 and Custom 5.
  bool drop_list(const Dialog& d, Point& first, Point& fifth) {
    if (click_at(d.protocol) != 0) return false;
    auto line = probe_.next("list", kProtocolsLimit);
    if (!line || line->size() != 5) return false;
    first = {number(*line, 1), number(*line, 2)};
    fifth = {number(*line, 3), number(*line, 4)};
    return true;
  }
};

TEST_F(X11ProtocolsTest, EachCustomProtocolShowsItsOwnFieldsByMouseAndByKeys) {
  Watchdog watchdog(300s, "the X11 custom protocols test");
  ASSERT_EQ(click_at(next_point("box")), 0) << probe_.seen();
  ASSERT_TRUE(probe_.next("live", kProtocolsLimit)) << probe_.seen();
  ASSERT_EQ(key("super+m"), 0);
  Point protocols{};
  for (const char* step : {"mainmenu", "tab", "customadd", "protocols"}) {
    protocols = next_point(step);
    ASSERT_GE(protocols.x, 0) << step << ": " << probe_.seen();
    ASSERT_EQ(click_at(protocols), 0) << step;
  }
  Dialog dialog{};
  ASSERT_TRUE(next_dialog(dialog)) << probe_.seen();
  ASSERT_TRUE(shows(kCustom1, false, "")) << probe_.seen();

  Point first{}, fifth{};
  ASSERT_TRUE(drop_list(dialog, first, fifth)) << probe_.seen();
  ASSERT_EQ(click_at(fifth), 0);
  ASSERT_TRUE(shows(kCustom5, true, "")) << "Custom 5 by mouse: " << probe_.seen();
  ASSERT_EQ(click_at(dialog.name), 0);
  ASSERT_EQ(type("Cam5"), 0);
  ASSERT_TRUE(shows(kCustom5, true, "Cam5")) << probe_.seen();

  ASSERT_TRUE(drop_list(dialog, first, fifth)) << probe_.seen();
  ASSERT_EQ(key("Up Up Up Up Return"), 0);
  EXPECT_TRUE(shows(kCustom1, true, "")) << "Custom 1 by keys, without Custom 5's name: " << probe_.seen();
  ASSERT_TRUE(drop_list(dialog, first, fifth)) << probe_.seen();
  ASSERT_EQ(key("Down Down Down Down Return"), 0);
  EXPECT_TRUE(shows(kCustom5, true, "Cam5")) << "Custom 5 by keys, with its name: " << probe_.seen();

  ASSERT_EQ(click_at(dialog.apply), 0);
  ASSERT_EQ(click_at(next_point("question")), 0) << probe_.seen();
  EXPECT_TRUE(shows(kCustom5, false, "Cam5")) << "applied: " << probe_.seen();

  ASSERT_EQ(click_at(dialog.cancel), 0);
  ASSERT_EQ(click_at(protocols), 0);
  ASSERT_TRUE(next_dialog(dialog)) << probe_.seen();
  EXPECT_TRUE(shows(kCustom1, false, "")) << "opened again: " << probe_.seen();
}

}  // namespace
