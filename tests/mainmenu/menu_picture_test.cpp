// The main menu and the maintenance, manual and export menus as drawn, in English and in
// simplified Chinese, against reference pictures.
#include <gtest/gtest.h>

#include <string>

#include "core/device/device.h"
#include "core/live/mainmenu.h"
#include "core/live/submenus.h"
#include "core/pages/language.h"
#include "core/pages/menu_page_slots.h"
#include "mainmenu/menu_fixture.h"
#include "support/screen_area.h"
#include "window/desktop_handlers.h"

namespace {

using testsupport::matches_reference_picture;

class MenuPictureTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    SetDesktopCalendarClock([]() -> int64_t { return 1709625600; });  // the export page's dates: 2024-03-05
    host_->inject_pointer(0, 0);                                      // over no button
    pump();
  }
  void TearDown() override {
    switch_language(1);
    SetDesktopCalendarClock(nullptr);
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

TEST_F(MenuPictureTest, EachSubMenuWithItsFirstPage) {
  struct SubMenu {
    int (*open)(HWND);
    HWND* page;
    const char* picture;
  };
  const SubMenu menus[] = {
      {open_maintenancemenu, &maintenancemenu_page, "maintenancemenu"},
      {open_manualmenu, &manualmenu_page, "manualmenu"},
      {open_exportmenu, &exportmenu_page, "exportmenu"},
  };
  for (int language : {1, 2}) {
    switch_language(language);
    for (const SubMenu& m : menus) {
      with_menu(m.open, [&](HWND menu) {
        ASSERT_TRUE(pump_until([&] { return *m.page != HWND_INVALID; })) << m.picture;
        EXPECT_TRUE(matches_reference_picture(std::string(m.picture) + (language == 1 ? "_en" : "_zh"), shot(menu)));
      });
    }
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
