// The start-up wizard of the whole program on the X11 host, driven by real X
// input. First run: the language dialog, Russian chosen from its list, the
// guide in Russian, three wrong passwords end the wizard, No to the disk
// question, then right click, Main menu, System: the display page; the user
// item lists two users. Second run: the default password leads through the
// time step to the network step, where the wizard is left. Third run: from
// the network step on, each step shows alone, none of the one below it
// standing out around it.
#include "nvrsim/x11_wizard.h"

#include "support/reference_picture.h"
#include "support/watchdog.h"

namespace {

using namespace x11wizard;

class X11WizardTest : public WizardRun {
 protected:
  // From the language dialog: Next, Next on the guide, the default password
  // and Next on the time step; the network step's prompt, or none.
  std::optional<Prompt> to_the_network_step(const Prompt& language) {
    if (click_control(language, kNext) != 0) return std::nullopt;
    const auto guide = prompt("startguide");
    if (!guide || click_control(*guide, kNext) != 0) return std::nullopt;
    const auto password = prompt("startpasswd");
    if (!password) return std::nullopt;
    enter_password(*password, "70914");
    const auto time = prompt("starttime");
    if (!time || click_control(*time, kNext) != 0) return std::nullopt;
    return prompt("startnetset");
  }
};

constexpr int kOkEnds = 4097;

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
  // "Main menu", the popup's first row.
  ASSERT_EQ(click_at(Point{number(*popup, 1) + 60, number(*popup, 2) + 20}), 0);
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
  const auto network = to_the_network_step(*language);
  ASSERT_TRUE(network) << probe_.seen();
  ASSERT_EQ(click_control(*network, kCancel), 0);
  const auto leave = prompt("leave");
  ASSERT_TRUE(leave) << probe_.seen();
  ASSERT_EQ(click_control(*leave, kYes), 0);
  answer_no_to_the_disk_question();
  close_the_program();
}

// Pixels of shot inside under but outside over that differ from the screen
// with no step up (backdrop; only where the language dialog left it bare).
int step_below_showing(const testsupport::RgbPicture& shot, const testsupport::RgbPicture& backdrop, const Rect& under,
                       const Rect& over, const Rect& language) {
  const auto inside = [](const Rect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  };
  int differing = 0;
  for (int y = under.top; y < under.bottom; ++y)
    for (int x = under.left; x < under.right; ++x)
      if (!inside(over, x, y) && !inside(language, x, y) &&
          !std::equal(shot.at(x, y), shot.at(x, y) + 3, backdrop.at(x, y)))
        ++differing;
  return differing;
}

TEST_F(X11WizardTest, EachStepFromTheNetworkStepOnShowsAlone) {
  Watchdog watchdog(240s, "the X11 wizard test");
  const auto language = prompt("langsel");
  ASSERT_TRUE(language) << probe_.seen();
  ASSERT_EQ(move_to(Point{4, 4}), 0);
  const auto backdrop = x11screen::settled(Rect{0, 0, 1024, 768});
  std::optional<Prompt> below = to_the_network_step(*language);
  ASSERT_TRUE(below) << probe_.seen();
  for (const char* kind : {"startdisk", "startcamera", "startrecord"}) {
    ASSERT_EQ(click_control(*below, kNext), 0) << kind;
    const auto step = prompt(kind);
    ASSERT_TRUE(step) << kind << "\n" << probe_.seen();
    ASSERT_EQ(move_to(Point{4, 4}), 0);
    const auto shot = x11screen::settled(Rect{0, 0, 1024, 768});
    EXPECT_EQ(step_below_showing(shot, backdrop, below->rect, step->rect, language->rect), 0) << kind;
    below = step;
  }
  ASSERT_EQ(click_control(*below, kOkEnds), 0);
  answer_no_to_the_disk_question();
  close_the_program();
}

}  // namespace
