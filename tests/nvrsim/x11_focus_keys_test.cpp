// The whole program on the X11 host used with the keys alone: the wizard's
// network and record steps, menu pages and their dialogs walked with Tab,
// Shift+Tab, the arrows, Space and Enter; every stop the focus reaches is a
// shown, enabled control, and what the keys change is taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "nvrsim/x11_screen.h"
#include "support/probe_process.h"
#include "support/temp_files.h"
#include "support/watchdog.h"

namespace x11focus {
namespace {

using namespace std::chrono_literals;
using testsupport::xdotool;

constexpr auto kKeyLimit = 8s;
constexpr int kNext = 0x1010, kPrevious = 0x1011, kCancel = 2, kOk = 0x1001;
constexpr int kOldPassword = 0x4020;
constexpr int kNicType = 20274, kDhcp = 20275, kIpv4 = 20276, kGateway = 20278, kDns1 = 20284;
constexpr int kIpv6 = 20279;
constexpr int kMainMenuFirst = 16384, kMaintenance = kMainMenuFirst + 7, kMainMenuExit = 2;
constexpr int kManual = kMainMenuFirst + 2, kRecord = kMainMenuFirst + 4;
constexpr int kApply = 4098, kClose = 4103, kAllAnalog = 4176, kFirstChannel = 4192;
constexpr int kScheduleEnable = 18961;
constexpr int kScheduleDay = 18960, kPeriod1 = 18963;
constexpr int kExport = kMainMenuFirst + 1, kEventItem = 18177, kEventType = 18208, kEventList = 18223;
constexpr int kCopy = 4100;
constexpr int kSystem = kMainMenuFirst + 6, kSystemDate = 20245;
constexpr int kCamera = kMainMenuFirst + 5;
constexpr int kBrightness = 19219, kContrast = 19222;
constexpr int kUserList = 20480, kModifyMac = 20582;
constexpr int kRateList = 18449, kEventRateList = 18458;
constexpr int kAllDayTiming = 16482, kAllDayMotion = 16483;
constexpr int kNetDetectNetwork = 21016, kNetDetectClose = 21017;
constexpr int kDisk = kMainMenuFirst + 3, kDiskList = 19728;
constexpr int kRetention = 18462, kRedundancy = 18463;
constexpr int kSideBarOne = 17589;
constexpr int kImageMode = 12544, kImageBrightness = 12546, kImageOk = 4097;

struct Control {
  int id = -1;
  std::string cls;
  bool shown = false, enabled = false;
  std::string value;
  int parent = 0;
  Rect at{};  // on the screen
};

// A control's place and the mark a page may draw just outside it.
Rect around(const Rect& r) {
  constexpr int kMark = 3;
  return Rect{std::max(r.left - kMark, 0), std::max(r.top - kMark, 0), std::min(r.right + kMark, 1024),
              std::min(r.bottom + kMark, 768)};
}

std::string hex(const std::string& text) {
  if (text.empty()) return "-";
  std::string out;
  char pair[3];
  for (unsigned char c : text) {
    std::snprintf(pair, sizeof pair, "%02x", c);
    out += pair;
  }
  return out;
}

std::string unhex(const std::string& pairs) {
  std::string out;
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) out += char(std::stoi(pairs.substr(i, 2), nullptr, 16));
  return out;
}

class X11FocusKeysTest : public x11screen::ProbeWindowTest {
 protected:
  void start(const std::vector<int>& watched = {}) {
    std::vector<std::string> arguments{"x11focus", tree_.path()};
    for (int id : watched) arguments.push_back(std::to_string(id));
    start_probe("nvrsim_x11_probe", 0, arguments);
    if (!HasFatalFailure() && !IsSkipped()) ASSERT_EQ(xdotool("windowfocus --sync " + x_window_), 0);
  }

  // Reads the probe's lines until condition holds on what they said; false
  // when the probe goes quiet first.
  bool until(const std::function<bool()>& condition, std::chrono::seconds limit = kKeyLimit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
      const auto left = std::chrono::duration_cast<std::chrono::seconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      auto line = probe_.next("*", left);
      if (!line) return false;
      take(*line);
    }
    return true;
  }

  void take(const std::vector<std::string>& f) {
    using testsupport::number;
    if (f[0] == "focus" && f.size() == 7) {
      focus_ = Control{number(f, 1), f[2], f[3] == "1", f[4] == "1", f[5], number(f, 6), place_};
      focus_trail_.push_back(focus_.id);
      ++focus_moves_;
    } else if (f[0] == "place" && f.size() == 5) {
      place_ = Rect{number(f, 1), number(f, 2), number(f, 3), number(f, 4)};
    } else if (f[0] == "keyboard" && f.size() == 2) {
      keyboard_ = f[1] == "1";
    } else if (f[0] == "state" && f.size() == 5) {
      states_[number(f, 1)] = Control{number(f, 1), "", f[2] == "1", f[3] == "1", f[4], 0};
    } else if (f[0] == "active" && f.size() == 2) {
      active_ = f[1];
      ++actives_;
    }
  }

  int press(const std::string& keys) { return xdotool("key --delay 150 --window " + x_window_ + " " + keys); }
  int type(const std::string& text) { return xdotool("type --delay 120 " + text); }

  // The focus on the control of that id (or on a part of it), shown and
  // enabled.
  bool focus_on(int id) {
    return until([&] { return focus_.id == id || focus_.parent == id; }) && focus_.shown && focus_.enabled;
  }
  // Presses the key and waits for the focus on id.
  void expect_focus_after(const std::string& key, int id) {
    ASSERT_EQ(press(key), 0);
    EXPECT_TRUE(focus_on(id)) << key << " toward " << id << "\n" << probe_.seen();
  }
  bool state_is(int id, const std::string& value) {
    return until([&] { return states_.contains(id) && states_[id].value == value; });
  }
  // A new window became active.
  bool another_window(int& seen) {
    const bool ok = until([&] { return actives_ > seen; }, 30s);
    seen = actives_;
    return ok;
  }

  // From the language dialog through the password step to the network step,
  // by keys.
  void wizard_to_network_step() {
    int windows = 0;
    for (int step = 0; step < 2; ++step) {
      ASSERT_TRUE(another_window(windows) && focus_on(kNext)) << probe_.seen();
      ASSERT_EQ(press("Return"), 0);
    }
    ASSERT_TRUE(another_window(windows) && focus_on(kNext)) << probe_.seen();
    expect_focus_after("Tab", kCancel);
    expect_focus_after("Tab", kOldPassword);
    ASSERT_EQ(type("70914"), 0);
    expect_focus_after("Tab Tab Tab", kNext);
    ASSERT_EQ(press("Return"), 0);
    ASSERT_TRUE(another_window(windows) && focus_on(kNext)) << probe_.seen();  // the time step
    ASSERT_EQ(press("Return"), 0);
    ASSERT_TRUE(another_window(windows) && focus_on(kNext)) << probe_.seen();
    windows_ = windows;
  }

  // Past the prompts by keys (the wizard left, No to the disk question),
  // then the main menu by its key, its first item focused.
  void to_main_menu() {
    ASSERT_NO_FATAL_FAILURE(to_live_view());
    ASSERT_EQ(press("super+m"), 0);
    ASSERT_TRUE(focus_on(kMainMenuFirst)) << probe_.seen();
  }

  // From the main menu's first item into the menu of that item.
  void open_main_menu_item(int item) {
    for (int id = kMainMenuFirst + 1; id <= item; ++id) expect_focus_after("Tab", id);
    int windows = actives_;
    ASSERT_EQ(press("Return"), 0);
    ASSERT_TRUE(another_window(windows)) << probe_.seen();
  }

  // Past the prompts by keys: the wizard left, No to the disk question.
  void to_live_view() {
    int windows = 0;
    for (const char* key : {"Escape", "Escape", "Return", "Escape"}) {
      ASSERT_TRUE(another_window(windows)) << key << "\n" << probe_.seen();
      ASSERT_EQ(press(key), 0);
    }
    ASSERT_TRUE(until([&] { return focus_.id == 0; })) << probe_.seen();
  }

  // The stop that holds the focus: the focused control, or the box it is a
  // part of.
  int stop() const { return focus_.parent ? focus_.parent : focus_.id; }

  // Presses the key until the focus comes round to the stop it stood on;
  // the stops in the order reached. With marks each stop must show the
  // focus: its place looks different while focused than after the focus
  // has gone on (a mark drawn just outside counts).
  std::vector<int> walk_with(const std::string& key, bool marks, int limit = 40) {
    const int first = stop();
    std::vector<int> stops;
    Control last = focus_;
    testsupport::RgbPicture last_look = marks ? x11screen::settled(around(last.at)) : testsupport::RgbPicture{};
    for (int step = 0; step < limit; ++step) {
      const int moves = focus_moves_, from = stop();
      EXPECT_EQ(press(key), 0);
      if (!until([&] { return focus_moves_ > moves && stop() != from; })) {
        ADD_FAILURE() << key << " left the focus on " << from << " after " << stops.size() << " stops\n"
                      << probe_.seen();
        break;
      }
      EXPECT_TRUE(focus_.shown && focus_.enabled) << stop();
      if (marks) {
        // One settled picture of both places.
        const Rect before = around(last.at), now = around(focus_.at);
        const Rect both{std::min(before.left, now.left), std::min(before.top, now.top),
                        std::max(before.right, now.right), std::max(before.bottom, now.bottom)};
        const testsupport::RgbPicture picture = x11screen::settled(both);
        const auto part = [&](const Rect& r) {
          return x11screen::crop(picture, Rect{r.left - both.left, r.top - both.top, r.right - both.left,
                                               r.bottom - both.top});
        };
        EXPECT_NE(part(before).rgb, last_look.rgb) << "no focus mark on " << from;
        last = focus_;
        last_look = part(now);
      }
      if (stop() == first) break;
      stops.push_back(stop());
    }
    return stops;
  }

  testsupport::TempDir tree_;
  Control focus_;
  Rect place_{};
  std::vector<int> focus_trail_;
  bool keyboard_ = false;
  int focus_moves_ = 0, actives_ = 0, windows_ = 0;
  std::map<int, Control> states_;
  std::string active_;
};

TEST_F(X11FocusKeysTest, TheWizardsNetworkStepIsWalkedAndFilledByKeys) {
  Watchdog watchdog(300s, "the X11 focus keys test");
  start({kDhcp, kIpv4, kGateway});
  wizard_to_network_step();
  // Every stop a Tab reaches is a control that shows the focus.
  for (int id : {kCancel, kNicType, kDhcp, kPrevious, kNext}) expect_focus_after("Tab", id);
  for (int id : {kPrevious, kDhcp}) expect_focus_after("shift+Tab", id);
  // DHCP off by Space: the address rows open for typing.
  ASSERT_TRUE(state_is(kDhcp, "c1")) << probe_.seen();
  ASSERT_EQ(press("space"), 0);
  ASSERT_TRUE(state_is(kDhcp, "c0")) << probe_.seen();
  expect_focus_after("Tab", kIpv4);
  ASSERT_EQ(type("10.1.2.3"), 0);
  EXPECT_TRUE(state_is(kIpv4, hex("10.1.2.3"))) << probe_.seen();
  expect_focus_after("Tab", kIpv4 + 1);
  expect_focus_after("Tab", kGateway);
  expect_focus_after("Tab", kDns1);
  // Back to the wizard's Previous button by Shift+Tab from the first row.
  for (int id : {kGateway, kIpv4 + 1, kIpv4, kDhcp, kNicType, kCancel, kNext, kPrevious})
    expect_focus_after("shift+Tab", id);
}

// The wizard's last step: Tab reaches both all-day switches and OK, and a
// switch takes Space.
TEST_F(X11FocusKeysTest, TheWizardsRecordStepIsReachedAndSwitchedByKeys) {
  Watchdog watchdog(300s, "the X11 focus keys test");
  start();
  wizard_to_network_step();
  int windows = windows_;
  for (int step = 0; step < 3; ++step) {  // network, disk, IP camera steps
    ASSERT_EQ(press("Return"), 0);
    ASSERT_TRUE(another_window(windows)) << probe_.seen();
  }
  ASSERT_TRUE(focus_on(kPrevious)) << probe_.seen();
  for (int id : {kOk, kCancel, kAllDayTiming, kAllDayMotion, kPrevious, kOk}) expect_focus_after("Tab", id);
  for (int id : {kPrevious, kAllDayMotion, kAllDayTiming}) expect_focus_after("shift+Tab", id);
  ASSERT_EQ(press("space"), 0);
  EXPECT_TRUE(another_window(windows)) << "the all-day question\n" << probe_.seen();
}

// The main menu's grid and its Exit take Tab in turn, each showing the focus.
TEST_F(X11FocusKeysTest, TabWalksTheMainMenusItemsAndExit) {
  Watchdog watchdog(300s, "the X11 focus keys test");
  start();
  to_main_menu();
  expect_focus_after("Right", kMainMenuFirst + 1);
  for (int id = kMainMenuFirst + 2; id <= kMainMenuFirst + 8; ++id) expect_focus_after("Tab", id);
  expect_focus_after("Tab", kMainMenuExit);
  expect_focus_after("Tab", kMainMenuFirst);
  expect_focus_after("shift+Tab", kMainMenuExit);
  expect_focus_after("shift+Tab", kMainMenuFirst + 8);
}

// Net Detect's network dialog: the same rows as the wizard's, walked by Tab.
TEST_F(X11FocusKeysTest, NetDetectsNetworkDialogIsWalkedByTab) {
  Watchdog watchdog(300s, "the X11 focus keys test");
  start();
  to_main_menu();
  open_main_menu_item(kMaintenance);
  ASSERT_EQ(click_at(Point{128, 308}), 0);  // the Net Detect item
  ASSERT_TRUE(until([&] { return focus_.cls == "BUTTON" && focus_.id > 20990 && focus_.id < 21000; })) << probe_.seen();
  ASSERT_EQ(press("super+h"), 0);  // its second tab
  ASSERT_TRUE(focus_on(kNetDetectClose)) << probe_.seen();
  expect_focus_after("shift+Tab", kNetDetectNetwork);
  int windows = actives_;
  ASSERT_EQ(press("Return"), 0);
  ASSERT_TRUE(another_window(windows) && focus_on(kCancel)) << probe_.seen();
  for (int id : {kNicType, kDhcp, kOk, kCancel}) expect_focus_after("Tab", id);
}

// Manual record's channel switches take the focus, show it and switch with
// Space, Enter and the recorder's select key.
TEST_F(X11FocusKeysTest, ManualRecordsSwitchesAreReachedAndSwitchedByKeys) {
  Watchdog watchdog(300s, "the X11 focus keys test");
  start();
  to_main_menu();
  open_main_menu_item(kManual);
  ASSERT_TRUE(focus_on(kClose)) << probe_.seen();
  expect_focus_after("Tab", kAllAnalog);
  expect_focus_after("Tab", kFirstChannel);
  for (const auto& step : {std::pair{"space", "c1"}, std::pair{"Return", "c0"}, std::pair{"super+e", "c1"}}) {
    ASSERT_EQ(press(step.first), 0);
    EXPECT_TRUE(until([&] { return focus_.id == kFirstChannel && focus_.value == step.second; })) << step.first << "\n"
                                                                                                  << probe_.seen();
  }
}

// Restore Defaults: Tab and Shift+Tab go between OK and Close alone.
TEST_F(X11FocusKeysTest, RestoreDefaultsHasOnlyItsTwoButtonsAsStops) {
  Watchdog watchdog(300s, "the X11 focus keys test");
  start();
  to_main_menu();
  open_main_menu_item(kMaintenance);
  const std::string maintenance = active_;
  ASSERT_EQ(click_at(Point{128, 264}), 0);  // the Default item
  ASSERT_TRUE(until([&] { return active_ != maintenance && focus_.id == kClose; })) << probe_.seen();
  for (int id : {kOk, kClose, kOk}) expect_focus_after("shift+Tab", id);
  for (int id : {kClose, kOk}) expect_focus_after("Tab", id);
}

// Apply greys once it has applied: the focus goes on to Close.
TEST_F(X11FocusKeysTest, ApplyGreyedWhileFocusedHandsTheFocusOn) {
  Watchdog watchdog(300s, "the X11 focus keys test");
  start({kApply});
  to_main_menu();
  open_main_menu_item(kRecord);
  ASSERT_TRUE(state_is(kApply, hex("Apply"))) << probe_.seen();
  expect_focus_after("Tab", kScheduleEnable);
  ASSERT_EQ(press("space"), 0);
  ASSERT_TRUE(until([&] { return states_[kApply].enabled; })) << probe_.seen();
  for (int id : {kScheduleEnable + 1, kCopy, kApply}) expect_focus_after("Tab", id);
  expect_focus_after("Return", kClose);
  EXPECT_TRUE(until([&] { return !states_[kApply].enabled; })) << probe_.seen();
}

// Escape in a dropped list gives back the value the box had when it
// opened, to the box and to the page that followed the moving highlight;
// Apply, lit while the highlight moved, is grey again as before.
TEST_F(X11FocusKeysTest, EscapeInADroppedListPutsBackItsValue) {
  Watchdog watchdog(300s, "the X11 focus keys test");
  start({kRateList, kEventRateList, kApply});
  to_main_menu();
  open_main_menu_item(kRecord);
  const std::string schedule = active_;
  ASSERT_EQ(click_at(Point{110, 148}), 0);  // the Encoding item
  ASSERT_TRUE(until([&] { return active_ != schedule && focus_.id == kClose; })) << probe_.seen();
  ASSERT_TRUE(state_is(kRateList, hex("2048")) && state_is(kEventRateList, hex("2048"))) << probe_.seen();
  expect_focus_after("Tab", kCopy);
  for (int id = 0x4800; id <= kRateList; id = id == 0x4800 ? 18443 : id + 1) expect_focus_after("Tab", id);
  ASSERT_EQ(press("Return"), 0);
  ASSERT_TRUE(until([&] { return focus_.cls == "LISTBOX" && focus_.parent == kRateList; })) << probe_.seen();
  ASSERT_EQ(press("Home"), 0);
  ASSERT_TRUE(state_is(kRateList, hex("32")) && state_is(kEventRateList, hex("32"))) << probe_.seen();
  ASSERT_TRUE(until([&] { return states_[kApply].enabled; })) << probe_.seen();
  ASSERT_EQ(press("Escape"), 0);
  EXPECT_TRUE(state_is(kRateList, hex("2048"))) << probe_.seen();
  EXPECT_TRUE(state_is(kEventRateList, hex("2048"))) << probe_.seen();
  EXPECT_TRUE(focus_on(kRateList)) << probe_.seen();
  EXPECT_TRUE(until([&] { return !states_[kApply].enabled; })) << probe_.seen();
}

// Digits typed into a schedule period after Enter (the caret at the end)
// enter the time from its first field on, as typing without Enter does.
TEST_F(X11FocusKeysTest, DigitsTypedIntoASchedulePeriodEnterItsTime) {
  Watchdog watchdog(300s, "the X11 focus keys test");
  start({kPeriod1});
  to_main_menu();
  open_main_menu_item(kRecord);
  expect_focus_after("Tab", kScheduleEnable);
  expect_focus_after("Tab", kScheduleEnable + 1);
  int windows = actives_;
  ASSERT_EQ(press("Return"), 0);
  ASSERT_TRUE(another_window(windows) && focus_on(kCancel)) << probe_.seen();
  for (int id : {kScheduleDay, kScheduleDay + 1, kScheduleDay + 2, kPeriod1}) expect_focus_after("Tab", id);
  ASSERT_TRUE(state_is(kPeriod1, hex("00:00-00:00"))) << probe_.seen();
  ASSERT_EQ(press("Return"), 0);
  ASSERT_EQ(type("05301745"), 0);
  EXPECT_TRUE(state_is(kPeriod1, hex("05:30-17:45"))) << probe_.seen();
  ASSERT_EQ(press("Return"), 0);
  EXPECT_TRUE(focus_on(kPeriod1)) << probe_.seen();
  EXPECT_EQ(states_[kPeriod1].value, hex("05:30-17:45")) << probe_.seen();
}

// The alarm-input list of the event export, scrolled down, starts at its top
// again when another event type was chosen and this one again (by mouse).
TEST_F(X11FocusKeysTest, AnAlarmInputListShownAgainStartsAtItsTop) {
  Watchdog watchdog(300s, "the X11 focus keys test");
  start({kEventList});
  to_main_menu();
  open_main_menu_item(kExport);
  const std::string video = active_;
  ASSERT_EQ(click_at(Point{128, 132}), 0);  // the Event item
  ASSERT_TRUE(until([&] { return active_ != video && focus_on(kEventType); })) << probe_.seen();
  const Point type_arrow{686, 124}, alarm_input{420, 155}, motion{420, 178}, list_down_arrow{934, 593};
  auto choose = [&](Point entry, bool list_shown) {
    ASSERT_EQ(click_at(type_arrow), 0);
    ASSERT_EQ(click_at(entry), 0);
    ASSERT_TRUE(until([&] { return states_[kEventList].shown == list_shown; })) << probe_.seen();
  };
  choose(alarm_input, true);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(click_at(list_down_arrow), 0);
  ASSERT_TRUE(until([&] { return states_[kEventList].value.find('y') != std::string::npos; })) << probe_.seen();
  choose(motion, false);
  choose(alarm_input, true);
  EXPECT_TRUE(until([&] { return states_[kEventList].value.find('y') == std::string::npos; }))
      << "the list starts at its top\n"
      << probe_.seen();
}

// Export > Event by keys alone: Up and Down on the closed event-type list
// open it and move its highlight, which the page follows; Escape gives the
// type back, Enter takes the highlighted one, and the page stays open
// throughout.
TEST_F(X11FocusKeysTest, UpAndDownOpenAClosedDropDownList) {
  Watchdog watchdog(300s, "the X11 focus keys test");
  start({kEventType, kEventList});
  to_main_menu();
  open_main_menu_item(kExport);
  const std::string video = active_;
  int windows = actives_;
  ASSERT_EQ(press("Left"), 0);
  ASSERT_TRUE(another_window(windows)) << probe_.seen();
  expect_focus_after("Down", kEventItem);
  ASSERT_EQ(press("Return"), 0);
  ASSERT_TRUE(until([&] { return active_ != video && focus_on(kEventType); })) << probe_.seen();
  const std::string event = active_;
  auto list_open = [&] { return focus_.cls == "LISTBOX" && focus_.parent == kEventType; };
  ASSERT_TRUE(state_is(kEventType, hex("Motion"))) << probe_.seen();
  struct Step {
    const char* key;
    bool open;
    const char* shown;
  };
  // Of the two types Motion is the second: the keys wrap round.
  for (const Step& s : {Step{"Down", true, "Alarm Input"}, Step{"Escape", false, "Motion"},
                        Step{"Up", true, "Alarm Input"}, Step{"Return", false, "Alarm Input"},
                        Step{"Down", true, "Motion"}, Step{"Escape", false, "Alarm Input"}, Step{"Up", true, "Motion"},
                        Step{"Return", false, "Motion"}}) {
    ASSERT_EQ(press(s.key), 0);
    EXPECT_TRUE(until([&] {
      return list_open() == s.open && focus_.parent == kEventType && states_[kEventType].value == hex(s.shown);
    })) << s.key << " toward " << (s.open ? "an open list on " : "a closed box on ") << s.shown << "\n"
        << probe_.seen();
    const bool alarm_inputs = std::string(s.shown) == "Alarm Input";
    EXPECT_TRUE(until([&] { return states_[kEventList].shown == alarm_inputs; })) << s.key << "\n" << probe_.seen();
    ASSERT_EQ(active_, event) << s.key << " left the page";
  }
}

// System > Display's date edited in place by keys: Left moves the caret
// inside the date rather than leaving for the menu, Up steps the month
// under it, Enter ends the editing with the box still focused.
TEST_F(X11FocusKeysTest, ADateIsEditedInPlaceByKeys) {
  Watchdog watchdog(300s, "the X11 focus keys test");
  start({kSystemDate});
  to_main_menu();
  open_main_menu_item(kSystem);
  ASSERT_TRUE(focus_on(kClose)) << probe_.seen();
  const std::string display = active_;
  for (int stops = 0; focus_.parent != kSystemDate; ++stops) {
    ASSERT_LT(stops, 12) << probe_.seen();
    const int moves = focus_moves_;
    ASSERT_EQ(press("Tab"), 0);
    ASSERT_TRUE(until([&] { return focus_moves_ > moves; })) << probe_.seen();
  }
  ASSERT_TRUE(until([&] { return states_.contains(kSystemDate); })) << probe_.seen();
  int year = 0, month = 0, day = 0;
  ASSERT_EQ(std::sscanf(unhex(states_[kSystemDate].value).c_str(), "%d-%d-%d", &year, &month, &day), 3);
  if (++month > 12) {
    month = 1;
    ++year;
  }
  char stepped[16];
  std::snprintf(stepped, sizeof stepped, "%04d-%02d-%02d", year, month, day);
  ASSERT_EQ(press("Return Left Left Left Up Return"), 0);
  EXPECT_TRUE(state_is(kSystemDate, hex(stepped))) << stepped << "\n" << probe_.seen();
  EXPECT_TRUE(focus_on(kSystemDate)) << probe_.seen();
  EXPECT_EQ(active_, display) << "a key left the page";
}

// Typing into a filled address replaces it part by part; a "." right after
// a full part has moved on does not skip the next part.
TEST_F(X11FocusKeysTest, TypingIntoAFilledAddressReplacesIt) {
  Watchdog watchdog(300s, "the X11 focus keys test");
  start({kIpv4 + 1, kGateway});
  to_main_menu();
  open_main_menu_item(kSystem);
  const std::string display = active_;
  ASSERT_EQ(click_at(Point{100, 118}), 0);  // the Network item
  ASSERT_TRUE(until([&] { return active_ != display && focus_.id == kClose; })) << probe_.seen();
  expect_focus_after("Tab", kNicType);
  expect_focus_after("Tab", kDhcp);
  ASSERT_EQ(press("space"), 0);
  expect_focus_after("Tab", kIpv4);
  expect_focus_after("Tab", kIpv4 + 1);
  ASSERT_EQ(type("255.255.255.0"), 0);
  ASSERT_TRUE(state_is(kIpv4 + 1, hex("255.255.255.0"))) << probe_.seen();
  expect_focus_after("Tab", kGateway);
  ASSERT_EQ(type("192.168.1.1"), 0);
  ASSERT_TRUE(state_is(kGateway, hex("192.168.1.1"))) << probe_.seen();
  expect_focus_after("Tab", kIpv6);
  expect_focus_after("shift+Tab", kGateway);
  ASSERT_EQ(type("10.0.0.5"), 0);
  EXPECT_TRUE(state_is(kGateway, hex("10.0.0.5"))) << probe_.seen();
  expect_focus_after("shift+Tab", kIpv4 + 1);
  ASSERT_EQ(type("255.255.0.0"), 0);
  EXPECT_TRUE(state_is(kIpv4 + 1, hex("255.255.0.0"))) << probe_.seen();
}

// Camera > Image by keys: a number box steps with PageUp and the arrows, a
// slider with End, Left and Right; each takes the other's value and Apply
// lights up.
TEST_F(X11FocusKeysTest, ImageSlidersAndNumberBoxesFollowEachOtherByKeys) {
  Watchdog watchdog(300s, "the X11 focus keys test");
  start({kApply, kBrightness, kBrightness + 1, kContrast, kContrast + 1});
  to_main_menu();
  open_main_menu_item(kCamera);
  const std::string cameras = active_;
  ASSERT_EQ(click_at(Point{122, 184}), 0);  // the Image item
  ASSERT_TRUE(until([&] { return active_ != cameras && focus_.parent == 19216; })) << probe_.seen();
  ASSERT_TRUE(state_is(kApply, hex("Apply")) && !states_[kApply].enabled) << probe_.seen();
  for (int id : {19217, kBrightness, kBrightness + 1}) expect_focus_after("Tab", id);
  ASSERT_EQ(press("Prior Prior"), 0);
  EXPECT_TRUE(state_is(kBrightness + 1, hex("10")) && state_is(kBrightness, "p10")) << probe_.seen();
  EXPECT_TRUE(until([&] { return states_[kApply].enabled; })) << probe_.seen();
  struct Step {
    const char* key;
    const char* box;
    const char* slider;
  };
  for (const Step& s : {Step{"Up", "11", "p11"}, Step{"Up", "12", "p12"}, Step{"Down", "11", "p11"}}) {
    ASSERT_EQ(press(s.key), 0);
    EXPECT_TRUE(state_is(kBrightness + 1, hex(s.box)) && state_is(kBrightness, s.slider)) << s.key << "\n"
                                                                                          << probe_.seen();
    EXPECT_EQ(focus_.parent, kBrightness + 1) << s.key << " kept the focus on the box";
  }
  expect_focus_after("Tab", kContrast);
  ASSERT_EQ(press("End"), 0);
  EXPECT_TRUE(state_is(kContrast, "p100") && state_is(kContrast + 1, hex("100"))) << probe_.seen();
  // Left and Right step the focused slider; the page keeps its tab.
  for (const Step& s : {Step{"Left", "99", "p99"}, Step{"Left", "98", "p98"}, Step{"Right", "99", "p99"}}) {
    ASSERT_EQ(press(s.key), 0);
    EXPECT_TRUE(state_is(kContrast, s.slider) && state_is(kContrast + 1, hex(s.box))) << s.key << "\n" << probe_.seen();
    EXPECT_EQ(focus_.id, kContrast) << s.key << " kept the focus on the slider";
  }
}

// Disk > Information by keys: the disk list, wider than its view, scrolls
// sideways with Right and back with Left and keeps the focus.
TEST_F(X11FocusKeysTest, AListWiderThanItsViewScrollsSidewaysByKeys) {
  Watchdog watchdog(300s, "the X11 focus keys test");
  start({kDiskList});
  to_main_menu();
  open_main_menu_item(kDisk);
  ASSERT_TRUE(until([&] { return focus_.id == kDiskList; })) << probe_.seen();
  ASSERT_EQ(focus_.value, "r0") << "the list starts at its left edge";
  ASSERT_EQ(press("Right"), 0);
  EXPECT_TRUE(until([&] { return focus_.value.rfind("r0x", 0) == 0; })) << "Right scrolls: " << probe_.seen();
  EXPECT_EQ(focus_.id, kDiskList) << "Right kept the focus on the list";
  ASSERT_EQ(press("Left Left Left Left"), 0);
  EXPECT_TRUE(until([&] { return focus_.value == "r0"; })) << "Left scrolls back: " << probe_.seen();
  EXPECT_EQ(focus_.id, kDiskList) << "Left kept the focus on the list";
}

// System > User by keys: the list takes the focus, Up and Down and the
// recorder's next and previous item keys move its selection, Modify opens
// for the selected user; its MAC box is typed over, and a MAC address with
// a pair left empty is refused.
TEST_F(X11FocusKeysTest, TheUserListIsWalkedByKeysAndAnIncompleteMacRefused) {
  Watchdog watchdog(300s, "the X11 focus keys test");
  start({kUserList, kModifyMac});
  to_main_menu();
  open_main_menu_item(kSystem);
  const std::string display = active_;
  ASSERT_EQ(click_at(Point{100, 368}), 0);  // the User item
  ASSERT_TRUE(until([&] { return active_ != display && focus_.id == kClose; })) << probe_.seen();
  const std::string users = active_;
  expect_focus_after("Tab", kUserList);
  for (const auto& step : {std::pair{"Down", "r1"}, std::pair{"Up", "r0"}, std::pair{"super+Down", "r1"},
                           std::pair{"super+Up", "r0"}, std::pair{"super+Down", "r1"}}) {
    ASSERT_EQ(press(step.first), 0);
    EXPECT_TRUE(state_is(kUserList, step.second)) << step.first << "\n" << probe_.seen();
  }
  EXPECT_EQ(focus_.id, kUserList) << "the list keeps the focus";
  int windows = actives_;
  ASSERT_EQ(press("super+e"), 0);
  ASSERT_TRUE(another_window(windows) && active_ != users) << probe_.seen();
  const std::string modify = active_;
  expect_focus_after("shift+Tab", kOk);
  expect_focus_after("shift+Tab", kModifyMac);
  ASSERT_EQ(type("0a1b2c3d4e"), 0);
  ASSERT_TRUE(state_is(kModifyMac, hex("0a:1b:2c:3d:4e:00"))) << probe_.seen();
  ASSERT_EQ(press("BackSpace"), 0);  // the last pair, selected as it was entered
  expect_focus_after("Tab", kOk);
  ASSERT_EQ(press("Return"), 0);
  ASSERT_TRUE(another_window(windows)) << probe_.seen();
  EXPECT_NE(active_, users) << "OK took a MAC address with a pair missing";
}

// Playback's control-key mode by keys alone: Tab reaches every control of
// the page, the side bar's and the time bar included, each showing the
// focus, and Shift+Tab walks them back; Escape leaves the mode, after which
// Tab moves nothing and Escape closes the page.
TEST_F(X11FocusKeysTest, PlaybacksControlKeyModeReachesEveryControl) {
  Watchdog watchdog(300s, "the X11 focus keys test");
  start();
  to_main_menu();
  int windows = actives_;
  ASSERT_EQ(press("Return"), 0);  // Playback, the first item
  ASSERT_TRUE(another_window(windows) && focus_on(kSideBarOne)) << probe_.seen();
  ASSERT_EQ(park_pointer(), 0);  // a slider under the pointer would take the focus
  ASSERT_EQ(press("super+v"), 0);
  // The side bar's buttons, channels and calendar; the time bar; voice,
  // volume, clip, snapshot, lock, the three tag buttons, zoom; play back,
  // stop, pause, the jumps, the speeds, the previous and next day; Frame
  // Drawing, the mode button, full screen, Close; then the side bar's All.
  const std::vector<int> every{17584, 17585, 4608,  17416, 17423, 17409, 17410, 17411, 17412,
                               17413, 17414, 17415, 17424, 17425, 17434, 17427, 17428, 17429,
                               17430, 17431, 17432, 17472, 17488, 17440, 2,     17588};
  EXPECT_EQ(walk_with("Tab", true), every);
  std::vector<int> back = walk_with("shift+Tab", false);
  std::reverse(back.begin(), back.end());
  EXPECT_EQ(back, every) << "Shift+Tab walks the same stops back";

  ASSERT_EQ(press("Escape"), 0);
  focus_trail_.clear();
  ASSERT_EQ(press("Tab Escape"), 0);
  EXPECT_TRUE(another_window(windows)) << "Escape closes the page: " << probe_.seen();
  for (int id : focus_trail_)
    EXPECT_TRUE(std::find(every.begin(), every.end(), id) == every.end()) << "Tab moved the focus to " << id;
}

// Record > Encoding: the key that hides the soft keyboard only hides it; the
// page keeps its tab and the value typed.
TEST_F(X11FocusKeysTest, TheKeyThatHidesTheSoftKeyboardKeepsTheTab) {
  Watchdog watchdog(300s, "the X11 focus keys test");
  start({kRetention});
  to_main_menu();
  open_main_menu_item(kRecord);
  const std::string schedule = active_;
  ASSERT_EQ(click_at(Point{110, 148}), 0);  // the Encoding item
  ASSERT_TRUE(until([&] { return active_ != schedule && focus_.id == kClose; })) << probe_.seen();
  for (int step = 0; step < 20 && focus_.id != kRetention; ++step) {
    const int moves = focus_moves_;
    ASSERT_EQ(press("Tab"), 0);
    ASSERT_TRUE(until([&] { return focus_moves_ > moves; })) << probe_.seen();
  }
  ASSERT_TRUE(focus_on(kRetention) && states_.contains(kRetention)) << probe_.seen();
  const std::string before = states_[kRetention].value;
  ASSERT_EQ(press("Return"), 0);
  ASSERT_TRUE(until([&] { return keyboard_; })) << "Enter opens the soft keyboard: " << probe_.seen();
  ASSERT_EQ(type("7"), 0);
  ASSERT_TRUE(until([&] { return states_[kRetention].value != before; })) << probe_.seen();
  const std::string typed = states_[kRetention].value;
  ASSERT_EQ(press("super+h"), 0);
  ASSERT_TRUE(until([&] { return !keyboard_; })) << "the key hides the keyboard: " << probe_.seen();
  expect_focus_after("Tab", kRedundancy);
  EXPECT_TRUE(states_[kRetention].shown) << "the tab stays";
  EXPECT_EQ(states_[kRetention].value, typed);
}

// The image settings dialog over the live view by keys: Tab reaches the
// colour mode, every slider and its box, Default, Copy and OK, each showing
// the focus; a slider steps with Right and its box follows, a box steps
// with Up and its slider follows.
TEST_F(X11FocusKeysTest, TheLiveViewsImageSettingsAreWalkedAndSetByKeys) {
  Watchdog watchdog(300s, "the X11 focus keys test");
  start({kImageBrightness, kImageBrightness + 1});
  to_live_view();
  // A6's toolbar, its Image button.
  int windows = actives_;
  bool opened = false;
  for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
    ASSERT_EQ(click_at(Point{384, 288}), 0);
    ASSERT_EQ(click_at(Point{543, 284}), 0);
    opened = until([&] { return actives_ > windows && focus_.id == kImageOk; }, 10s);
  }
  ASSERT_TRUE(opened) << probe_.seen();
  ASSERT_EQ(park_pointer(), 0);
  const std::vector<int> every{kImageMode, kImageBrightness, kImageBrightness + 1, 12549, 12550, 12552, 12553,
                               12555,      12556,            12558,                12559, 12568, 4100};
  EXPECT_EQ(walk_with("Tab", true), every);
  for (int id : {kImageMode, kImageBrightness}) expect_focus_after("Tab", id);
  ASSERT_TRUE(state_is(kImageBrightness, "p0") && state_is(kImageBrightness + 1, hex("0"))) << probe_.seen();
  ASSERT_EQ(press("Right"), 0);
  EXPECT_TRUE(state_is(kImageBrightness, "p1") && state_is(kImageBrightness + 1, hex("1"))) << probe_.seen();
  expect_focus_after("Tab", kImageBrightness + 1);
  ASSERT_EQ(press("Up"), 0);
  EXPECT_TRUE(state_is(kImageBrightness + 1, hex("2")) && state_is(kImageBrightness, "p2")) << probe_.seen();
  windows = actives_;
  ASSERT_EQ(press("Escape"), 0);
  EXPECT_TRUE(another_window(windows)) << "Escape closes the dialog: " << probe_.seen();
}

}  // namespace
}  // namespace x11focus
