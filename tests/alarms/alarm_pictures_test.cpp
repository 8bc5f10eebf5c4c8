// The alarm, exception and manual alarm pages and their dialogs as drawn, in
// both languages where the texts are longest.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "alarms/alarm_fixture.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/pages/language.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "network/alarmexception_dialog.h"
#include "network/alarmset_page.h"
#include "network/copyalarm_dialogs.h"
#include "network/exceptionset_page.h"
#include "network/manualalarm_page.h"
#include "support/screen_area.h"

namespace {

// Puts the alarm pages and dialogs on the screen and compares the area each covers with a stored
// reference picture. A page is opened first, which leaves its window in a menu slot; page_as then
// picks the tab, repaints, compares and closes it. dialog_as does the same from inside the
// dialog's modal loop. Both go through same_as, so what counts is what is on the screen at that
// moment. The language is shared program state, so a test switches it before opening and TearDown
// puts 1 back.
class AlarmPicturesTest : public AlarmPageTest {
 protected:
  void TearDown() override {
    use_language(1);
    AlarmPageTest::TearDown();
  }
  void use_language(int language) {
    app_device_info.language = language;
    begin_language_switch();
    finish_language_switch();
  }
  static bool same_as(const std::string& name, HWND window) {
    Rect r{};
    GetWindowRect(window, &r);
    return testsupport::matches_reference_picture(name, testsupport::screen_area(r));
  }
  // A page of a menu slot with its tab index shown; false when it differs.
  bool page_as(const std::string& name, HWND* slot, int tab) {
    SendMessage(GetDlgItem(*slot, PAGE_PROPSHEET_ID), MSG_PS_SET_ACTIVE_INDEX, tab, 0);
    // The tab change and the repaint are each followed by a pump, so their pending messages are
    // handled before the screen is read.
    pump();
    UpdateWindow(*slot, 1);
    pump();
    // Compared before the close request, while the window is still on the screen.
    const bool same = same_as(name, *slot);
    SendMessage(*slot, MSG_CLOSE_REQUEST, 0, 0);
    pump();
    return same;
  }
  bool dialog_as(const std::string& name, const std::function<void()>& open) {
    bool same = false;
    in_modal(open, [&](HWND dialog) {
      UpdateWindow(dialog, 1);
      PumpMessages(dialog);
      same = same_as(name, dialog);
      SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
    });
    return same;
  }
};

TEST_F(AlarmPicturesTest, PagesAsDrawn) {
  for (int language : {1, 2}) {
    use_language(language);
    const std::string suffix = language == 1 ? "_en" : "_zh";
    open_alarmset(page());
    pump();
    EXPECT_TRUE(page_as("alarms_alarmset_status" + suffix, &systemmenu_page, 0));
    open_alarmset(page());
    pump();
    EXPECT_TRUE(page_as("alarms_alarmset_input" + suffix, &systemmenu_page, 1));
    open_exceptionset(page());
    pump();
    EXPECT_TRUE(page_as("alarms_exceptionset" + suffix, &systemmenu_page, 0));
    open_manualalarm(page());
    pump();
    EXPECT_TRUE(page_as("alarms_manualalarm" + suffix, &manualmenu_page, 0));
  }
}

TEST_F(AlarmPicturesTest, DialogsAsDrawn) {
  // The copy dialog takes its source input from this global and not from an argument, so it is
  // fixed before the picture.
  alarmset_current_input = 2;
  EXPECT_TRUE(dialog_as("alarms_copyalarmin_en", [&] { open_copyalarmin(page()); }));
  EXPECT_TRUE(dialog_as("alarms_alarmexception_en", [&] { open_alarmexception(page()); }));
  // With 0 here the event list opens with its rows checked, whatever eventset_hidden holds.
  eventset_use_hidden[main_output] = 0;
  EXPECT_TRUE(dialog_as("alarms_eventset_en", [&] { open_eventset(page()); }));
}

}  // namespace
