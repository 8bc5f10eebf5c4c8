// The recorder's keys and the host's typing in the whole program on the X11
// host, driven by real X input: No to the disk question, then the main menu
// by its key (Super + M). In the log search a click on a minor type's check
// box clears it, the row key (Super + C) sets it again and the all-rows key
// (Super + A) toggles every row. On the hot spare page the address opens
// the keyboard with the dot, the host's digits, the keyboard's dot and the
// host's letters land in the address and the password. The string check
// tool's key opens it, and a right click on it tells, in a box that stays,
// that the screenshot cannot be saved where no home folder is known.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "nvrsim/x11_screen.h"
#include "support/probe_process.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using testsupport::number;
using testsupport::xdotool;

constexpr auto kLimit = 60s;
constexpr int kNumKeyboard = 1;
// The dot of the numeric keyboard, from its client origin.
constexpr int kDotX = 245, kDotY = 17;

class X11RecorderKeysTest : public x11screen::ProbeWindowTest {
 protected:
  void start(const char* mode) { start_probe("nvrsim_x11_probe", 0, {mode}); }

  int click_at(int x, int y) {
    if (int status = move(x, y)) return status;
    // Held long enough for the input thread, which samples the buttons, to see it.
    return xdotool("mousedown 1 sleep 0.2 mouseup 1");
  }
  int key(const std::string& keys) { return xdotool("key --window " + x_window_ + " " + keys); }
  int type(const std::string& text) { return xdotool("type --delay 150 " + text); }

  // No to the disk question, by a click, until the live view is the user's.
  void answer_disk_question_no() {
    auto disk = probe_.next("prompt", kLimit);
    ASSERT_TRUE(disk && disk->size() >= 9 && disk->at(1) == "diskcheck") << probe_.seen();
    int x = 0, y = 0;
    ASSERT_TRUE(control_centre(*disk, 7, x, y)) << probe_.seen();  // No
    ASSERT_EQ(click_at(x, y), 0);
    ASSERT_TRUE(probe_.next("live", kLimit)) << probe_.seen();
  }

  // No to the disk question, then the main menu by its key: the centre of
  // the item the probe names.
  void open_main_menu(int& x, int& y) {
    ASSERT_NO_FATAL_FAILURE(answer_disk_question_no());
    ASSERT_EQ(key("super+m"), 0);
    auto menu = probe_.next("mainmenu", kLimit);
    ASSERT_TRUE(menu && menu->size() == 7) << "the menu key opens the main menu: " << probe_.seen();
    x = number(*menu, 5);
    y = number(*menu, 6);
  }

  // The next line of that name with the wanted fields after the name.
  bool reaches(const char* name, const std::vector<std::string>& wanted) {
    while (auto line = probe_.next(name, kLimit))
      if (std::vector<std::string>(line->begin() + 1, line->end()) == wanted) return true;
    return false;
  }

  void close() {
    ASSERT_EQ(xdotool("windowclose " + x_window_), 0);
    EXPECT_EQ(probe_.wait_exit(kLimit), 0) << probe_.seen();
  }

 private:
  // "prompt kind l t r b [id x y]..."
  static bool control_centre(const std::vector<std::string>& line, int id, int& x, int& y) {
    for (size_t i = 6; i + 2 < line.size(); i += 3)
      if (number(line, i) == id) {
        x = number(line, i + 1);
        y = number(line, i + 2);
        return true;
      }
    return false;
  }
};

TEST_F(X11RecorderKeysTest, MenuKeyThenCheckBoxesByClickAndByKey) {
  Watchdog watchdog(240s, "the X11 recorder keys test");
  start("x11menukeys");
  int x = 0, y = 0;
  open_main_menu(x, y);
  ASSERT_EQ(click_at(x, y), 0);
  auto log = probe_.next("maintenance", kLimit);
  ASSERT_TRUE(log && log->size() == 3) << probe_.seen();
  ASSERT_EQ(click_at(number(*log, 1), number(*log, 2)), 0);
  auto minor = probe_.next("minor", kLimit);
  ASSERT_TRUE(minor && minor->size() == 5) << probe_.seen();
  auto checks = probe_.next("checks", kLimit);
  ASSERT_TRUE(checks && checks->size() == 5) << probe_.seen();
  const std::string all = checks->at(2);
  ASSERT_EQ(std::vector<std::string>(checks->begin() + 1, checks->end()),
            (std::vector<std::string>{"1", all, "1", "1"}))
      << "every minor type checked at first";
  const std::string one_less = std::to_string(std::stoi(all) - 1);

  ASSERT_EQ(click_at(number(*minor, 3), number(*minor, 4)), 0);
  EXPECT_TRUE(reaches("checks", {"2", one_less, "1", "0"})) << "the click clears row 1's box: " << probe_.seen();
  ASSERT_EQ(key("super+c"), 0);
  EXPECT_TRUE(reaches("checks", {"2", all, "1", "1"})) << "the row key checks it again: " << probe_.seen();
  ASSERT_EQ(key("super+a"), 0);
  EXPECT_TRUE(reaches("checks", {"1", all, "1", "1"})) << "the all-rows key checks the heading: " << probe_.seen();
  ASSERT_EQ(key("super+a"), 0);
  EXPECT_TRUE(reaches("checks", {"0", "0", "0", "0"})) << "and again clears every row: " << probe_.seen();
  close();
}

TEST_F(X11RecorderKeysTest, HostTypingAndTheAddressKeyboardsDot) {
  Watchdog watchdog(240s, "the X11 host typing test");
  start("x11typing");
  int x = 0, y = 0;
  open_main_menu(x, y);
  ASSERT_EQ(click_at(x, y), 0);
  auto spare = probe_.next("systemmenu", kLimit);
  ASSERT_TRUE(spare && spare->size() == 3) << probe_.seen();
  ASSERT_EQ(click_at(number(*spare, 1), number(*spare, 2)), 0);
  auto fields = probe_.next("spare", kLimit);
  ASSERT_TRUE(fields && fields->size() == 7) << probe_.seen();
  ASSERT_TRUE(reaches("address", {})) << "empty: " << probe_.seen();
  ASSERT_EQ(click_at(number(*fields, 1), number(*fields, 2)), 0);  // Enable

  ASSERT_EQ(click_at(number(*fields, 3), number(*fields, 4)), 0);
  auto keyboard = probe_.next("keyboard", kLimit);
  ASSERT_TRUE(keyboard && keyboard->size() == 4) << probe_.seen();
  EXPECT_EQ(number(*keyboard, 1), kNumKeyboard) << "an address gets the keyboard with the dot";
  ASSERT_EQ(type("10"), 0);
  EXPECT_TRUE(reaches("address", {"10..."})) << "the host's digits land in the address: " << probe_.seen();
  ASSERT_EQ(click_at(number(*keyboard, 2) + kDotX, number(*keyboard, 3) + kDotY), 0);
  ASSERT_EQ(type("5"), 0);
  EXPECT_TRUE(reaches("address", {"10.5.."})) << "the dot moves on to the second field: " << probe_.seen();

  // The keyboard stands over the password: Escape puts it away first.
  ASSERT_EQ(key("Escape"), 0);
  ASSERT_EQ(click_at(number(*fields, 5), number(*fields, 6)), 0);
  ASSERT_TRUE(probe_.next("keyboard", kLimit)) << "the keyboard serves the password: " << probe_.seen();
  ASSERT_EQ(type("Ab1"), 0);
  EXPECT_TRUE(reaches("password", {"Ab1"})) << "the host's letters and digits land in the password: " << probe_.seen();
  close();
}

// After Shutdown > Yes the hint comes and goes, nothing shuts down, and the
// power key asks again, now over the main menu, which has the keys back
// once the question is answered.
TEST_F(X11RecorderKeysTest, ThePowerKeyAsksAgainAfterTheShutdownHint) {
  Watchdog watchdog(240s, "the X11 power key test");
  start("x11power");
  ASSERT_NO_FATAL_FAILURE(answer_disk_question_no());
  ASSERT_EQ(key("super+p"), 0);
  auto first = probe_.next("power", kLimit);
  ASSERT_TRUE(first && first->size() == 4 && first->at(1) == "1") << probe_.seen();
  ASSERT_EQ(click_at(number(*first, 2), number(*first, 3)), 0);
  ASSERT_TRUE(probe_.next("hint", kLimit)) << "Yes shows the hint: " << probe_.seen();
  ASSERT_TRUE(probe_.next("live", kLimit)) << probe_.seen();
  ASSERT_EQ(move(0, 0), 0);  // off the menu's items
  ASSERT_EQ(key("super+m"), 0);
  ASSERT_TRUE(probe_.next("mainmenu", kLimit)) << probe_.seen();
  ASSERT_EQ(key("super+p"), 0);
  auto second = probe_.next("power", kLimit);
  ASSERT_TRUE(second && second->size() == 4 && second->at(1) == "2") << "the power key asks again: " << probe_.seen();
  ASSERT_EQ(key("Escape"), 0);
  ASSERT_TRUE(probe_.next("closed", kLimit)) << "Escape answers it: " << probe_.seen();
  ASSERT_TRUE(reaches("focus", {"0"})) << probe_.seen();
  ASSERT_EQ(key("Right"), 0);
  EXPECT_TRUE(reaches("focus", {"1"})) << "the main menu takes the keys again: " << probe_.seen();
  close();
}

// A record schedule's time period takes the host's digits and the
// recorder's digit keys, each over the digit at the caret; a field past its
// range settles into it.
TEST_F(X11RecorderKeysTest, DigitsTypedIntoATimePeriod) {
  Watchdog watchdog(240s, "the X11 time period typing test");
  start("x11periods");
  int x = 0, y = 0;
  open_main_menu(x, y);
  ASSERT_EQ(click_at(x, y), 0);
  auto edit = probe_.next("schedule", kLimit);
  ASSERT_TRUE(edit && edit->size() == 3) << probe_.seen();
  ASSERT_EQ(click_at(number(*edit, 1), number(*edit, 2)), 0);
  auto all_day = probe_.next("allday", kLimit);
  ASSERT_TRUE(all_day && all_day->size() == 4) << probe_.seen();
  if (all_day->at(1) == "1") {
    ASSERT_EQ(click_at(number(*all_day, 2), number(*all_day, 3)), 0);
  }
  auto period = probe_.next("period", kLimit);
  ASSERT_TRUE(period && period->size() == 3) << probe_.seen();
  ASSERT_EQ(click_at(number(*period, 1), number(*period, 2)), 0);
  ASSERT_EQ(type("09301800"), 0);
  EXPECT_TRUE(reaches("text", {"09:30-18:00"})) << "the host's digits: " << probe_.seen();
  ASSERT_EQ(key("Return"), 0);
  ASSERT_EQ(key("super+1 super+0"), 0);
  EXPECT_TRUE(reaches("text", {"10:30-18:00"})) << "the recorder's digits: " << probe_.seen();
  ASSERT_EQ(key("Return"), 0);
  ASSERT_EQ(key("BackSpace BackSpace 9 9"), 0);
  EXPECT_TRUE(reaches("text", {"10:30-18:59"})) << "Backspace, and the minutes kept in range: " << probe_.seen();
  close();
}

// Sets an environment variable (unsets it for nullptr) for the scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(X11RecorderKeysTest, AScreenshotThatCannotBeSavedIsTold) {
  Watchdog watchdog(240s, "the X11 string check screenshot test");
  const ScopedVariable home("HOME", "relative"), data("XDG_DATA_HOME", nullptr);
  start("x11shot");
  ASSERT_NO_FATAL_FAILURE(answer_disk_question_no());
  ASSERT_EQ(key("super+s"), 0);
  auto tool = probe_.next("stringcheck", kLimit);
  ASSERT_TRUE(tool && tool->size() == 3) << probe_.seen();
  ASSERT_EQ(move(number(*tool, 1), number(*tool, 2)), 0);
  ASSERT_EQ(xdotool("mousedown 3 sleep 0.2 mouseup 3"), 0);
  EXPECT_TRUE(reaches("box", {"shotfailed"})) << probe_.seen();
  ASSERT_EQ(key("Return"), 0);
  EXPECT_TRUE(reaches("closed", {"1"})) << "OK leaves the tool open: " << probe_.seen();
  close();
}

}  // namespace
