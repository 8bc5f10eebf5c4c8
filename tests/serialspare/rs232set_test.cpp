// The RS-232 page: what a fresh tab shows, an apply that keeps the usage,
// and the restart question of a usage change with either answer.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/menu_page_slots.h"
#include "serialspare/serialspare_fixture.h"
#include "system/rs232set_page.h"
#include "system/system_pages.h"
#include "system/systemmenu.h"

namespace {

constexpr int kRs232Item = 3;

class Rs232setTest : public SystemPageTest {
 protected:
  void with_tab(const std::function<void(HWND tab)>& inside) { with_item_tab(kRs232Item, inside); }
};

// The second round is the real check: the first applies a speed and data bits, and the new tab
// must still show the zero record instead of them.
TEST_F(Rs232setTest, EveryOpeningShowsTheZeroRecordWhateverWasApplied) {
  for (int round = 0; round < 2; ++round) {
    with_tab([&](HWND tab) {
      EXPECT_EQ(text_of(GetDlgItem(tab, RS232SET_SPEED)), "50");
      EXPECT_EQ(text_of(GetDlgItem(tab, RS232SET_DATA)), "5");
      EXPECT_EQ(text_of(GetDlgItem(tab, RS232SET_STOP)), "1");
      EXPECT_EQ(text_of(GetDlgItem(tab, RS232SET_CHECK)), caption("rs232set", "noset"));
      EXPECT_EQ(text_of(GetDlgItem(tab, RS232SET_CONTROL)), caption("rs232set", "noset"));
      EXPECT_EQ(text_of(GetDlgItem(tab, RS232SET_USED)), "") << "no usage has the value 0";
      EXPECT_FALSE(enabled(tab, kApply));
      if (round == 0) {
        choose(tab, RS232SET_SPEED, 9);
        choose(tab, RS232SET_DATA, 3);
        EXPECT_EQ(box_of(tab, kApply), "");
      }
    });
  }
  // Both openings must have been recorded as visits, one for each round.
  EXPECT_EQ(visits_of(main_output, RS232SET_VISIT), 2);
}

// The speeds are checked by count, by the last entry and by the absence of 76800, while the short
// lists are compared entry by entry.
TEST_F(Rs232setTest, ListsOfferTheDeviceRatesAndTheNamedEntries) {
  with_tab([&](HWND tab) {
    const std::vector<std::string> rates = entries_of(tab, RS232SET_SPEED);
    EXPECT_EQ(rates.size(), 14u);
    EXPECT_EQ(std::count(rates.begin(), rates.end(), "76800"), 0);
    EXPECT_EQ(rates.back(), "115200");
    EXPECT_EQ(entries_of(tab, RS232SET_DATA), (std::vector<std::string>{"5", "6", "7", "8"}));
    EXPECT_EQ(entries_of(tab, RS232SET_STOP), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(entries_of(tab, RS232SET_USED),
              (std::vector<std::string>{caption("rs232set", "232forparam"), caption("rs232set", "transparent")}));
  });
}

// A fresh tab has no usage selected. The stored byte must then stay 0, and since that is no change
// there is neither a restart question nor a restart.
TEST_F(Rs232setTest, ApplyWithoutAUsageKeepsItsByteAndAsksNothing) {
  with_tab([&](HWND tab) {
    choose(tab, RS232SET_SPEED, 12);
    EXPECT_TRUE(enabled(tab, kApply));
    EXPECT_EQ(box_of(tab, kApply), "") << "an unchosen usage is no change";
    EXPECT_FALSE(enabled(tab, kApply));
    EXPECT_EQ(rs232_settings.baud_rate, 12);
    EXPECT_EQ(rs232_settings.usage, 0) << "not the list's no-selection answer";
    EXPECT_EQ(PowerKeyDownFlag.load(), 0);
  });
}

// The new usage is stored even after No, but rs232_previous_usage stays at 0. Apply stays enabled,
// and PowerKeyDownFlag at 0 shows that no restart was requested.
TEST_F(Rs232setTest, NoToTheRestartQuestionKeepsApplyAndShowsNothingMore) {
  with_tab([&](HWND tab) {
    choose(tab, RS232SET_USED, 2);
    const HWND before = top_modal();
    EXPECT_NE(box_of(tab, kApply, 0, DLG_ID_NO).find(caption("rs232set", "param_reboot")), std::string::npos);
    EXPECT_EQ(top_modal(), before) << "no restart hint";
    EXPECT_TRUE(enabled(tab, kApply));
    EXPECT_EQ(rs232_settings.usage, 2);
    EXPECT_EQ(rs232_previous_usage, 0);
    EXPECT_EQ(PowerKeyDownFlag.load(), 0);
  });
}

TEST_F(Rs232setTest, YesShowsTheRestartHintAndAsksAgainNextTime) {
  with_tab([&](HWND tab) {
    choose(tab, RS232SET_USED, 1);
    // The second round applies the same usage again and expects the question again. The command
    // goes straight to the tab, so it works although Apply is disabled after the first round.
    for (int round = 0; round < 2; ++round) {
      bool asked = false, hinted = false, menu_disabled = false;
      then([&] {
        asked = true;
        answer(top_modal(), DLG_ID_YES);
        // Queued from inside the first callback, after Yes was given, so that it meets the hint
        // and not the question.
        then([&] {
          const HWND hint = top_modal();
          // The top window counts as the hint if it is neither the menu nor the tab. The menu's
          // disabled bit has to be read here, while the hint is up, because it is expected to be
          // clear again afterwards.
          hinted = hint != systemmenu_window && hint != tab;
          menu_disabled = (GetWindowStyle(systemmenu_window) & STYLE_DISABLED) != 0;
          SendMessage(hint, MSG_CLOSE_REQUEST, 0, 0);
        });
      });
      command(tab, kApply);
      settle();
      EXPECT_TRUE(asked) << round;
      EXPECT_TRUE(hinted) << round;
      EXPECT_TRUE(menu_disabled) << "the menu waits behind the hint";
      EXPECT_FALSE(enabled(tab, kApply));
      EXPECT_EQ(GetWindowStyle(systemmenu_window) & STYLE_DISABLED, 0u);
      EXPECT_EQ(PowerKeyDownFlag.load(), 0);
    }
  });
}

// The login is changed to one without the parameter right, and opening must answer HWND_INVALID
// besides showing the box. The fixture's TearDown sets the login back.
TEST_F(Rs232setTest, WithoutTheParameterRightThePageIsRefused) {
  set_output_login(-1, 1, main_output);
  std::string text;
  HWND page = 0;
  // The local variable hides the fixture's page(), hence this->page() for the host window.
  text = box_during([&] { page = open_rs232set(this->page()); });
  EXPECT_EQ(page, HWND_INVALID);
  EXPECT_NE(text.find(caption("commons", "permission")), std::string::npos);
}

}  // namespace
