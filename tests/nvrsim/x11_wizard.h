// The start-up wizard of the whole program on the X11 host, as the tests
// drive it with real X input over a private copy of the configuration.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "nvrsim/x11_screen.h"
#include "support/probe_process.h"
#include "support/temp_files.h"

namespace x11wizard {

using namespace std::chrono_literals;
using testsupport::number;
using testsupport::xdotool;

inline constexpr auto kWizardLimit = 60s;
inline constexpr int kLanguageList = 0x4000;
inline constexpr int kNext = 0x1010;
inline constexpr int kOldPassword = 0x4020;
inline constexpr int kOk = 1, kCancel = 2, kYes = 6, kNo = 7;

// A window over the live view as the probe reported it.
struct Prompt {
  std::string kind;
  Rect rect{};
  std::map<int, Point> controls;  // by id: the centre on the screen
};

inline Prompt parse_prompt(const std::vector<std::string>& f) {
  Prompt p{f.at(1), Rect{number(f, 2), number(f, 3), number(f, 4), number(f, 5)}, {}};
  for (size_t i = 6; i + 2 < f.size(); i += 3) p.controls[number(f, i)] = Point{number(f, i + 1), number(f, i + 2)};
  return p;
}

class WizardRun : public x11screen::ProbeWindowTest {
 protected:
  // Over a copy of the resources' configuration of its own (tree_).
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

  void close_the_program() {
    ASSERT_EQ(xdotool("windowclose " + x_window_), 0);
    EXPECT_EQ(probe_.wait_exit(kWizardLimit), 0) << probe_.seen();
  }
};

}  // namespace x11wizard
