// What the first start and the system menu look like: the language dialog,
// the system menu with the display page, the user list, and the language
// dialog again after a switch to Russian.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/device/settings_getters.h"
#include "core/pages/language.h"
#include "core/pages/menu_page_slots.h"
#include "support/gui_session.h"
#include "support/screen_area.h"
#include "system/startup_wizard.h"
#include "system/system_fixture.h"
#include "system/system_test_values.h"
#include "system/systemmenu.h"

namespace {

using testsupport::matches_reference_picture;

class PicturesTest : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    set_calendar_clock(fixed_clock);
  }
  void TearDown() override {
    set_calendar_clock(nullptr);
    if (app_device_info.language != 1) {
      app_device_info.language = 1;
      begin_language_switch();
      finish_language_switch();
    }
    prepare_simulated_device();
    SystemTest::TearDown();
  }
  // The window as painted, after what waits in the queue was served.
  testsupport::RgbPicture shot(HWND window) {
    Rect r{};
    GetWindowRect(window, &r);
    return steady(r);
  }
  testsupport::RgbPicture screen() { return steady(Rect{0, 0, 1024, 768}); }
  // The area once the desktop has routed what waits and two reads agree.
  testsupport::RgbPicture steady(const Rect& r) {
    return testsupport::steady_screen_area(r, [&] {
      AwaitDesktopRouted(page());
      settle();
    });
  }
};

TEST_F(PicturesTest, LanguageDialogInEnglishAndRussian) {
  then([&] {
    const HWND dialog = top_modal();
    EXPECT_TRUE(matches_reference_picture("system_langsel_en", shot(dialog)));
    SendDlgItemMessage(dialog, 0x4000, MSG_CB_SET_CUR_VALUE, 3, 0);
    SendMessage(dialog, MSG_ITEM_COMMAND, 0x1010, 0);
  });
  open_langsel(page());
  ASSERT_EQ(app_device_info.language, 20);
  then([&] {
    EXPECT_TRUE(matches_reference_picture("system_langsel_ru", shot(top_modal())));
    SendMessage(top_modal(), MSG_CLOSE_REQUEST, 0, 0);
  });
  open_langsel(page());
}

TEST_F(PicturesTest, SystemMenuWithTheDisplayPageAndTheUserList) {
  with_menu([&](HWND menu) {
    EXPECT_TRUE(matches_reference_picture("system_menu_display", screen()));
    SendMessage(menu, MSG_ITEM_COMMAND, SYSTEMMENU_FIRST_ITEM_ID + 6, 0);
    EXPECT_TRUE(matches_reference_picture("system_menu_users", screen()));
  });
}

}  // namespace
