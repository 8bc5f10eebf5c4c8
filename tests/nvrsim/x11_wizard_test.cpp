// The start-up wizard of the whole program on the X11 host, driven by real X
// input. First run: the language dialog, Russian chosen from its list, the
// guide in Russian, three wrong passwords end the wizard, No to the disk
// question, then right click, Main menu, System: the display page; the user
// item lists two users. Second run: the default password leads through the
// time step to the network step, where the wizard is left.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "nvrsim/x11_screen.h"
#include "support/probe_process.h"
#include "support/reference_picture.h"
#include "support/temp_files.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using testsupport::number;
using testsupport::xdotool;

constexpr auto kWizardLimit = 60s;
constexpr int kLanguageList = 0x4000;
constexpr int kNext = 0x1010;
constexpr int kOldPassword = 0x4020;
constexpr int kOk = 1, kCancel = 2, kYes = 6, kNo = 7;

// A window over the live view as the probe reported it.
struct Prompt {
  std::string kind;
  Rect rect{};
  std::map<int, Point> controls;  // by id: the centre on the screen
};

Prompt parse_prompt(const std::vector<std::string>& f) {
  Prompt p{f.at(1), Rect{number(f, 2), number(f, 3), number(f, 4), number(f, 5)}, {}};
  for (size_t i = 6; i + 2 < f.size(); i += 3) p.controls[number(f, i)] = Point{number(f, i + 1), number(f, i + 2)};
  return p;
}

class X11WizardTest : public x11screen::ProbeWindowTest {
 protected:
  // The run writes its language choice into a configuration of its own.
  void SetUp() override { start_probe("nvrsim_x11_probe", 0, {"x11wizard", tree_.path()}); }

  // The next prompt of this kind; others of the way (a step seen again as
  // its box goes) are passed over.
  std::optional<Prompt> prompt(const std::string& kind) {
    while (auto line = probe_.next("prompt", kWizardLimit)) {
      if (line->size() < 6) return std::nullopt;
      if (line->at(1) == kind) return parse_prompt(*line);
    }
    return std::nullopt;
  }

  // A synchronous move to where the pointer already is waits for a motion
  // that never comes, and a second click there may read as a double click:
  // the pointer goes a few pixels aside first.
  int move_to(Point p) {
    if (p.x == pointer_.x && p.y == pointer_.y)
      if (int status = move(p.x + 5, p.y)) return status;
    pointer_ = p;
    return move(p.x, p.y);
  }
  int click_at(Point p, int button = 1) {
    if (int status = move_to(p)) return status;
    // Held long enough for the input thread, which samples the buttons, to see it.
    return xdotool("mousedown " + std::to_string(button) + " sleep 0.2 mouseup " + std::to_string(button));
  }
  int click_control(const Prompt& p, int id) {
    const auto control = p.controls.find(id);
    return control == p.controls.end() ? -1 : click_at(control->second);
  }

  // Types into the old-password field on the soft keyboard its click
  // brings, and asks for the next step.
  void enter_password(const Prompt& step, const std::string& password) {
    ASSERT_EQ(click_control(step, kOldPassword), 0);
    auto keyboard = probe_.next("keyboard", kWizardLimit);
    ASSERT_TRUE(keyboard) << probe_.seen();
    std::map<int, Point> keys;
    for (size_t i = 2; i + 2 < keyboard->size(); i += 3)
      keys[number(*keyboard, i)] = Point{number(*keyboard, i + 1), number(*keyboard, i + 2)};
    for (char c : password) {
      ASSERT_TRUE(keys.contains(c)) << "no key " << c << " in " << probe_.seen();
      ASSERT_EQ(click_at(keys[c]), 0);
    }
    ASSERT_EQ(click_control(step, kNext), 0);
  }

  void answer_no_to_the_disk_question() {
    const auto disk = prompt("diskcheck");
    ASSERT_TRUE(disk) << probe_.seen();
    ASSERT_EQ(click_control(*disk, kNo), 0);
    ASSERT_TRUE(probe_.next("live", kWizardLimit)) << probe_.seen();
  }

  testsupport::TempDir tree_;
  Point pointer_{-1, -1};

  void close_the_program() {
    ASSERT_EQ(xdotool("windowclose " + x_window_), 0);
    EXPECT_EQ(probe_.wait_exit(kWizardLimit), 0) << probe_.seen();
  }
};

TEST_F(X11WizardTest, RussianThenThreeWrongPasswordsThenTheMenusDownToTheUsers) {
  Watchdog watchdog(240s, "the X11 wizard test");
  const auto language = prompt("langsel");
  ASSERT_TRUE(language) << probe_.seen();
  ASSERT_EQ(move_to(Point{4, 4}), 0);
  EXPECT_TRUE(testsupport::matches_reference_picture(
      "system_langsel_en", x11screen::with_reference_corners(x11screen::settled(language->rect), "system_langsel_en")));

  ASSERT_EQ(click_control(*language, kLanguageList), 0);
  auto russian = probe_.next("droplist", kWizardLimit);
  ASSERT_TRUE(russian && russian->size() == 3) << probe_.seen();
  ASSERT_EQ(click_at(Point{number(*russian, 1), number(*russian, 2)}), 0);
  ASSERT_TRUE(probe_.next("chosen", kWizardLimit)) << probe_.seen();
  ASSERT_EQ(click_control(*language, kNext), 0);

  const auto guide = prompt("startguide");
  ASSERT_TRUE(guide) << probe_.seen();
  ASSERT_EQ(move_to(Point{4, 4}), 0);  // the drawn cursor out of the picture
  EXPECT_TRUE(testsupport::matches_reference_picture(
      "system_guide_ru", x11screen::with_reference_corners(x11screen::settled(guide->rect), "system_guide_ru")));
  ASSERT_EQ(click_control(*guide, kNext), 0);

  for (int attempt = 1; attempt <= 3; ++attempt) {
    const auto step = prompt("startpasswd");
    ASSERT_TRUE(step) << "attempt " << attempt << "\n" << probe_.seen();
    enter_password(*step, "11111");
    const auto refused = prompt("wrongpassword");
    ASSERT_TRUE(refused) << "attempt " << attempt << "\n" << probe_.seen();
    ASSERT_EQ(click_control(*refused, kOk), 0);
  }
  answer_no_to_the_disk_question();

  ASSERT_EQ(click_at(Point{512, 384}, 3), 0);
  auto popup = probe_.next("popup", kWizardLimit);
  ASSERT_TRUE(popup && popup->size() == 5) << probe_.seen();
  // "Main menu", the first row under the popup's title band.
  ASSERT_EQ(click_at(Point{number(*popup, 1) + 60, number(*popup, 2) + 56}), 0);
  auto menu = probe_.next("mainmenu", kWizardLimit);
  ASSERT_TRUE(menu && menu->size() == 7) << probe_.seen();
  ASSERT_EQ(click_at(Point{number(*menu, 5), number(*menu, 6)}), 0);
  auto system = probe_.next("systemmenu", kWizardLimit);
  ASSERT_TRUE(system && system->size() == 3) << probe_.seen();
  ASSERT_EQ(move_to(Point{1000, 600}), 0);  // the drawn cursor where the page is empty
  EXPECT_TRUE(testsupport::matches_reference_picture("system_menu_display_ru", x11screen::settled(window_)));

  ASSERT_EQ(click_at(Point{number(*system, 1), number(*system, 2)}), 0);
  auto users = probe_.next("users", kWizardLimit);
  ASSERT_TRUE(users && users->size() == 2) << probe_.seen();
  EXPECT_EQ(number(*users, 1), 2) << "admin and guest";
  close_the_program();
}

TEST_F(X11WizardTest, TheDefaultPasswordLeadsThroughTheTimeStepToTheNetworkStep) {
  Watchdog watchdog(240s, "the X11 wizard test");
  const auto language = prompt("langsel");
  ASSERT_TRUE(language) << probe_.seen();
  ASSERT_EQ(click_control(*language, kNext), 0);
  const auto guide = prompt("startguide");
  ASSERT_TRUE(guide) << probe_.seen();
  ASSERT_EQ(click_control(*guide, kNext), 0);
  const auto password = prompt("startpasswd");
  ASSERT_TRUE(password) << probe_.seen();
  enter_password(*password, "70914");

  const auto time = prompt("starttime");
  ASSERT_TRUE(time) << probe_.seen();
  ASSERT_EQ(click_control(*time, kNext), 0);
  const auto network = prompt("startnetset");
  ASSERT_TRUE(network) << probe_.seen();
  ASSERT_EQ(click_control(*network, kCancel), 0);
  const auto leave = prompt("leave");
  ASSERT_TRUE(leave) << probe_.seen();
  ASSERT_EQ(click_control(*leave, kYes), 0);
  answer_no_to_the_disk_question();
  close_the_program();
}

}  // namespace
