// The whole program on the X11 host used with the keys: the start-up's
// language dialog and wizard steps walked with Tab, Shift+Tab, the arrows,
// Enter and Escape alone, a password typed and left with Tab, and a list
// dropped with the pointer (in a wizard step and on a menu page) that takes
// the arrows and gives Escape to itself alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "nvrsim/x11_screen.h"
#include "support/probe_process.h"
#include "support/temp_files.h"
#include "support/watchdog.h"

namespace x11keys {
namespace {

using namespace std::chrono_literals;
using testsupport::number;
using testsupport::xdotool;

constexpr auto kStepLimit = 60s;
constexpr int kLanguageList = 0x4000;
constexpr int kNext = 0x1010, kPrevious = 0x1011;
constexpr int kOldPassword = 0x4020, kChangePassword = 0x4021;
constexpr int kZoneList = 0x4030, kDateFormatList = 0x4031;
constexpr int kCancel = 2, kYes = 6, kNo = 7;

struct Prompt {
  std::string kind;
  std::map<int, Point> controls;  // by id: the centre on the screen
};

// A dropped list as the probe reports it.
struct DroppedList {
  int selected = -1, top = -1, rows = 0, count = 0;
  bool shows_selection() const { return selected >= top && selected < top + rows; }
};

class X11KeysTest : public x11screen::ProbeWindowTest {
 protected:
  void SetUp() override {
    start_probe("nvrsim_x11_probe", 0, {"x11keys", tree_.path()});
    if (!HasFatalFailure() && !IsSkipped()) {
      ASSERT_EQ(xdotool("windowfocus --sync " + x_window_), 0);
    }
  }

  std::optional<Prompt> prompt(const std::string& kind) {
    while (auto line = probe_.next("prompt", kStepLimit)) {
      if (line->size() < 6 || line->at(1) != kind) continue;
      Prompt p{line->at(1), {}};
      for (size_t i = 6; i + 2 < line->size(); i += 3)
        p.controls[number(*line, i)] = Point{number(*line, i + 1), number(*line, i + 2)};
      return p;
    }
    return std::nullopt;
  }

  int press(const std::string& key) { return xdotool("key --window " + x_window_ + " " + key); }
  int type(const std::string& text) { return xdotool("type --delay 100 " + text); }

  // The id the focus moved to next; -1 when it did not move.
  int focus() {
    auto line = probe_.next("focus", x11screen::kInputLimit);
    return line && line->size() == 2 ? number(*line, 1) : -1;
  }
  int focus_after(const std::string& key) { return press(key) == 0 ? focus() : -2; }

  std::optional<DroppedList> list() {
    auto line = probe_.next("list", x11screen::kInputLimit);
    if (!line || line->size() != 6) return std::nullopt;
    return DroppedList{number(*line, 2), number(*line, 3), number(*line, 4), number(*line, 5)};
  }

  // Away from the selection toward the end with more room, one row more
  // than the list shows when there is room for it, then one row back: each
  // key moves the selection by one row and keeps it in view.
  void walk_the_list(const DroppedList& dropped) {
    ASSERT_GT(dropped.rows, 0);
    EXPECT_TRUE(dropped.shows_selection()) << dropped.selected << " from " << dropped.top;
    const int below = dropped.count - 1 - dropped.selected;
    const bool up = dropped.selected > below;
    const int steps = std::min(dropped.rows + 1, up ? dropped.selected : below);
    ASSERT_GT(steps, 1) << "a list of " << dropped.count;
    int selected = dropped.selected;
    for (int step = 0; step <= steps; ++step) {
      const bool away = step < steps;
      ASSERT_EQ(press(up == away ? "Up" : "Down"), 0);
      const auto now = list();
      ASSERT_TRUE(now) << "key " << step << "\n" << probe_.seen();
      selected += up == away ? -1 : 1;
      EXPECT_EQ(now->selected, selected);
      EXPECT_TRUE(now->shows_selection()) << now->selected << " from " << now->top;
    }
  }

  void close_the_program() {
    ASSERT_EQ(xdotool("windowclose " + x_window_), 0);
    EXPECT_EQ(probe_.wait_exit(kStepLimit), 0) << probe_.seen();
  }

  testsupport::TempDir tree_;
};

TEST_F(X11KeysTest, TheStartUpPromptsAreUsedWithTheKeysAlone) {
  Watchdog watchdog(300s, "the X11 keys test");
  ASSERT_TRUE(prompt("langsel")) << probe_.seen();
  ASSERT_EQ(focus(), kNext);
  struct Step {
    const char* key;
    int focus;
  };
  // The language dialog has no tab stops: Tab walks what the arrows walk,
  // past the label.
  for (const Step& s : {Step{"Tab", kCancel}, Step{"Tab", kLanguageList}, Step{"shift+Tab", kCancel},
                        Step{"Down", kLanguageList}})
    ASSERT_EQ(focus_after(s.key), s.focus) << s.key << "\n" << probe_.seen();
  // On the language list the arrows open it; Escape closes only the list.
  ASSERT_EQ(press("Up"), 0);
  ASSERT_TRUE(list()) << probe_.seen();
  ASSERT_EQ(press("Escape"), 0);
  ASSERT_TRUE(probe_.next("listclosed", x11screen::kInputLimit)) << probe_.seen();
  ASSERT_EQ(focus_after("shift+Tab"), kCancel) << probe_.seen();
  ASSERT_EQ(press("Escape"), 0);
  ASSERT_TRUE(prompt("startguide")) << probe_.seen();
  ASSERT_EQ(focus(), kNext);
  ASSERT_EQ(press("Return"), 0);

  const auto password = prompt("startpasswd");
  ASSERT_TRUE(password) << probe_.seen();
  ASSERT_EQ(focus(), kNext);
  // A click brings the soft keyboard, which Tab leaves with the field.
  ASSERT_EQ(click_at(password->controls.at(kOldPassword)), 0);
  ASSERT_EQ(focus(), kOldPassword);
  ASSERT_EQ(focus_after("Tab"), kChangePassword) << probe_.seen();
  // Back past the disabled fields, then the password typed on the host.
  for (int id : {kOldPassword, kCancel, kNext, kPrevious, kChangePassword, kOldPassword})
    ASSERT_EQ(focus_after("shift+Tab"), id) << probe_.seen();
  ASSERT_EQ(type("70914"), 0);
  std::string typed;
  while (typed != "3730393134") {
    auto text = probe_.next("text", x11screen::kInputLimit);
    ASSERT_TRUE(text && text->size() == 3) << probe_.seen();
    typed = text->at(2);
  }
  for (int id : {kChangePassword, kPrevious, kNext}) ASSERT_EQ(focus_after("Tab"), id) << probe_.seen();
  // Only the default password without a tab in it leads on.
  ASSERT_EQ(press("Return"), 0);

  const auto time = prompt("starttime");
  ASSERT_TRUE(time) << probe_.seen();
  ASSERT_EQ(focus(), kNext);
  ASSERT_EQ(click_at(time->controls.at(kZoneList)), 0);
  ASSERT_EQ(focus(), kZoneList);
  const auto dropped = list();
  ASSERT_TRUE(dropped) << probe_.seen();
  walk_the_list(*dropped);
  ASSERT_EQ(press("Escape"), 0);
  ASSERT_TRUE(probe_.next("listclosed", x11screen::kInputLimit)) << probe_.seen();
  // The step is still there with the box focused.
  ASSERT_EQ(focus_after("Tab"), kDateFormatList) << probe_.seen();

  ASSERT_EQ(press("Escape"), 0);
  ASSERT_TRUE(prompt("leave")) << probe_.seen();
  ASSERT_EQ(focus(), kYes);
  ASSERT_EQ(press("Return"), 0);
  ASSERT_TRUE(prompt("diskcheck")) << probe_.seen();
  ASSERT_EQ(press("Escape"), 0);
  ASSERT_TRUE(probe_.next("live", kStepLimit)) << probe_.seen();
  close_the_program();
}

TEST_F(X11KeysTest, EscapeOnAMenuPagesDroppedListClosesOnlyTheList) {
  Watchdog watchdog(300s, "the X11 keys test");
  for (const auto& [kind, button] : {std::pair{"langsel", kCancel}, std::pair{"startguide", kCancel},
                                     std::pair{"leave", kYes}, std::pair{"diskcheck", kNo}}) {
    const auto p = prompt(kind);
    ASSERT_TRUE(p && p->controls.contains(button)) << kind << "\n" << probe_.seen();
    ASSERT_EQ(click_at(p->controls.at(button)), 0);
  }
  ASSERT_TRUE(probe_.next("live", kStepLimit)) << probe_.seen();

  ASSERT_EQ(click_at(Point{512, 384}, 3), 0);
  auto popup = probe_.next("popup", kStepLimit);
  ASSERT_TRUE(popup && popup->size() == 5) << probe_.seen();
  ASSERT_EQ(click_at(Point{number(*popup, 1) + 60, number(*popup, 2) + 20}), 0);
  auto menu = probe_.next("mainmenu", kStepLimit);
  ASSERT_TRUE(menu && menu->size() == 7) << probe_.seen();
  ASSERT_EQ(click_at(Point{number(*menu, 5), number(*menu, 6)}), 0);
  auto combo = probe_.next("combo", kStepLimit);
  ASSERT_TRUE(combo && combo->size() == 5) << probe_.seen();
  const std::string before = combo->at(4);

  ASSERT_EQ(click_at(Point{number(*combo, 2), number(*combo, 3)}), 0);
  const auto dropped = list();
  ASSERT_TRUE(dropped) << probe_.seen();
  walk_the_list(*dropped);
  ASSERT_EQ(press("Escape"), 0);
  ASSERT_TRUE(probe_.next("listclosed", x11screen::kInputLimit)) << probe_.seen();
  auto page = probe_.next("page", x11screen::kInputLimit);
  ASSERT_TRUE(page && page->size() >= 2) << probe_.seen();
  ASSERT_EQ(page->at(1), "open") << "Escape closed the menu with the list";
  ASSERT_EQ(page->size(), 3u);
  EXPECT_EQ(page->at(2), before) << "Escape gave the box back the entry it had when the list dropped";
  close_the_program();
}

}  // namespace
}  // namespace x11keys
