// The whole program on the X11 host used with the keys alone: the wizard's
// network and record steps, menu pages and their dialogs walked with Tab,
// Shift+Tab, the arrows, Space and Enter; every stop the focus reaches is a
// shown, enabled control, and what the keys change is taken.
#include <gtest/gtest.h>

#include <chrono>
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
constexpr int kExport = kMainMenuFirst + 1, kEventType = 18208, kEventList = 18223;
constexpr int kCopy = 4100;
constexpr int kSystem = kMainMenuFirst + 6;
constexpr int kCamera = kMainMenuFirst + 5;
constexpr int kBrightness = 19219, kContrast = 19222;
constexpr int kUserList = 20480, kModifyMac = 20582;
constexpr int kRateList = 18449, kEventRateList = 18458;
constexpr int kAllDayTiming = 16482, kAllDayMotion = 16483;
constexpr int kNetDetectNetwork = 21016, kNetDetectClose = 21017;
constexpr int kDisk = kMainMenuFirst + 3, kDiskList = 19728;

struct Control {
  int id = -1;
  std::string cls;
  bool shown = false, enabled = false;
  std::string value;
  int parent = 0;
};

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
      focus_ = Control{number(f, 1), f[2], f[3] == "1", f[4] == "1", f[5], number(f, 6)};
      ++focus_moves_;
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
    int windows = 0;
    for (const char* key : {"Escape", "Escape", "Return", "Escape"}) {
      ASSERT_TRUE(another_window(windows)) << key << "\n" << probe_.seen();
      ASSERT_EQ(press(key), 0);
    }
    ASSERT_TRUE(until([&] { return focus_.id == 0; })) << probe_.seen();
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

  testsupport::TempDir tree_;
  Control focus_;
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

}  // namespace
}  // namespace x11focus
