// The main menu and the maintenance menu as drawn, in English and in
// simplified Chinese, against reference pictures.
#include <gtest/gtest.h>

#include "core/device.h"
#include "core/language.h"
#include "core/mainmenu.h"
#include "core/menu_page_slots.h"
#include "core/submenus.h"
#include "mainmenu/menu_fixture.h"
#include "support/screen_area.h"

namespace {

using testsupport::matches_reference_picture;

class MenuPictureTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    host_->inject_pointer(0, 0);  // over no button
    pump();
  }
  void TearDown() override {
    switch_language(1);
    MenuTest::TearDown();
  }
  void switch_language(int language) {
    if (app_device_info.language == language) return;
    app_device_info.language = language;
    begin_language_switch();
    finish_language_switch();
  }
  // The whole window as drawn, once everything waiting is done.
  testsupport::RgbPicture shot(HWND window) {
    pump();
    Rect r{};
    GetWindowRect(window, &r);
    return testsupport::screen_area(r);
  }
};

TEST_F(MenuPictureTest, TheMainMenu) {
  for (int language : {1, 2}) {
    switch_language(language);
    with_menu(open_mainmenu, [&](HWND menu) {
      EXPECT_TRUE(matches_reference_picture(language == 1 ? "mainmenu_en" : "mainmenu_zh", shot(menu)));
    });
  }
}

TEST_F(MenuPictureTest, TheMaintenanceMenuWithItsFirstPage) {
  for (int language : {1, 2}) {
    switch_language(language);
    with_menu(open_maintenancemenu, [&](HWND menu) {
      ASSERT_TRUE(pump_until([] { return maintenancemenu_page != HWND_INVALID; }));
      EXPECT_TRUE(matches_reference_picture(language == 1 ? "maintenancemenu_en" : "maintenancemenu_zh", shot(menu)));
    });
  }
}

TEST_F(MenuPictureTest, NoSubMenuCaptionIsCut) {
  set_picture_feature(true);
  for (int language : {1, 2}) {
    switch_language(language);
    for (int (*open)(HWND) : {open_maintenancemenu, open_manualmenu, open_exportmenu}) {
      with_menu(open, [&](HWND menu) {
        for (HWND child = GetNextChild(menu, 0); child && child != HWND_INVALID; child = GetNextChild(menu, child))
          EXPECT_EQ(SendMessage(child, MSG_QUERY_TIP_AT, 0, 0), 0)
              << GetWindowCaption(child) << " in language " << language;
      });
    }
    with_menu(open_mainmenu, [&](HWND menu) {
      for (HWND child = GetNextChild(menu, 0); child && child != HWND_INVALID; child = GetNextChild(menu, child))
        EXPECT_EQ(SendMessage(child, MSG_QUERY_TIP_AT, 0, 0), 0)
            << GetWindowCaption(child) << " in language " << language;
      for (bool pictures : {true, false}) {
        set_picture_feature(pictures);
        for (LPARAM id = MAINMENU_FIRST_ID; id < MAINMENU_FIRST_ID + MAINMENU_ITEM_COUNT; ++id) {
          SetFocusChild(GetDlgItem(menu, id));
          pump();
          EXPECT_EQ(SendDlgItemMessage(menu, 0, MSG_QUERY_TIP_AT, 0, 0), 0)
              << hint_line_text(menu) << " in language " << language;
        }
      }
    });
  }
}

}  // namespace
