// The main menu and the maintenance, manual and export menus as drawn, in English and in
// simplified Chinese, against reference pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/device/device.h"
#include "core/live/mainmenu.h"
#include "core/live/submenus.h"
#include "core/pages/language.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "lumgui/language.h"
#include "mainmenu/menu_fixture.h"
#include "support/screen_area.h"
#include "window/desktop_handlers.h"

namespace {

using testsupport::matches_reference_picture;

// Holds still what would otherwise change the pixels from run to run: the clock, the pointer's
// position and the language.
class MenuPictureTest : public MenuTest {
 protected:
  void SetUp() override {
    // The base comes first because it sets host_, which the pointer call below uses.
    MenuTest::SetUp();
    SetDesktopCalendarClock([]() -> int64_t { return 1709625600; });  // the export page's dates: 2024-03-05
    host_->inject_pointer(0, 0);                                      // over no button
    pump();
  }
  void TearDown() override {
    // Language and clock are put back before the base takes the fixture down, while the windows
    // can still follow the switch.
    switch_language(1);
    SetDesktopCalendarClock(nullptr);
    MenuTest::TearDown();
  }
  void switch_language(int language) {
    // Nothing is done when the language is already set. Otherwise the new code is stored first,
    // since the begin and finish calls take no argument.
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
  // page points to the menu's global instead of holding its value: the handle is still invalid
  // when the table is built and changes once the menu has opened its page.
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
        // The menu opens its first page by itself some time after it appears; a picture taken
        // earlier would lack that page.
        ASSERT_TRUE(pump_until([&] { return *m.page != HWND_INVALID; })) << m.picture;
        EXPECT_TRUE(matches_reference_picture(std::string(m.picture) + (language == 1 ? "_en" : "_zh"), shot(menu)));
      });
    }
  }
}

TEST_F(MenuPictureTest, NoSubMenuCaptionIsCut) {
  // With the feature on, the menus also contain the buttons they would otherwise leave out, so
  // those captions are checked too.
  set_picture_feature(true);
  for (int language : {1, 2}) {
    switch_language(language);
    for (int (*open)(HWND) : {open_maintenancemenu, open_manualmenu, open_exportmenu}) {
      with_menu(open, [&](HWND menu) {
        // Starting from 0 gives the first child, and each child leads to the next until 0 or
        // HWND_INVALID ends the walk. A tip answer of 0 means that the caption fits.
        for (HWND child = GetNextChild(menu, 0); child && child != HWND_INVALID; child = GetNextChild(menu, child))
          EXPECT_EQ(SendMessage(child, MSG_QUERY_TIP_AT, 0, 0), 0)
              << GetWindowCaption(child) << " in language " << language;
      });
    }
    with_menu(open_mainmenu, [&](HWND menu) {
      for (HWND child = GetNextChild(menu, 0); child && child != HWND_INVALID; child = GetNextChild(menu, child))
        EXPECT_EQ(SendMessage(child, MSG_QUERY_TIP_AT, 0, 0), 0)
            << GetWindowCaption(child) << " in language " << language;
      // The manual item has a different hint for each setting. Going through all items again moves
      // the focus anew, so every hint is set under the current one.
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

// The hint band's icon and the hint's first letter: the columns between the
// icon's last blue one and the first light one after it (the icon's own mark
// is as light as the text; a text that starts under the icon leaves none);
// -1 when either is missing.
int hint_icon_gap(const testsupport::RgbPicture& band) {
  // The two tests must not overlap. A pixel of (60, 120, 200) is blue, as 200 > 150 and 60 < 120;
  // its sum of 380 would pass for light, but 200 exceeds 60 + 40, so it does not.
  const auto blue = [](const uint8_t* p) { return p[2] > 150 && p[0] < 120; };
  const auto light = [](const uint8_t* p) { return p[0] + p[1] + p[2] > 350 && p[2] <= p[0] + 40; };
  int icon_first = -1, icon_last = -1;
  // Going column by column from the left, the first hit fixes icon_first and each later one moves
  // icon_last on, so it ends at the rightmost blue column.
  for (int x = 0; x < band.width; ++x)
    for (int y = 0; y < band.height; ++y)
      if (blue(band.at(x, y))) {
        if (icon_first < 0) icon_first = x;
        icon_last = x;
      }
  if (icon_first < 0) return -1;
  // Counts only the columns in between: with the last blue one at 20 and the first light one at
  // 27, the gap is 27 - 20 - 1 = 6.
  for (int x = icon_last + 1; x < band.width; ++x)
    for (int y = 0; y < band.height; ++y)
      if (light(band.at(x, y))) return x - icon_last - 1;
  return -1;
}

TEST_F(MenuPictureTest, TheHintKeepsTheSameGapAfterItsIconInEveryScript) {
  // English has to stay first, because its gap is the measure for all the languages after it.
  const struct {
    const char* name;
    int index;
  } languages[] = {{"English", 0}, {"Russian", 2}, {"Greek", 5}, {"Japanese", 17}, {"Thai", 24}};
  const ControlLayout* tip = layout_item("mainmenu", "tipinfo");
  ASSERT_NE(tip, nullptr);
  int english = -1;
  for (const auto& language : languages) {
    // The table holds list indexes while switch_language expects codes, hence the conversion.
    switch_language(LangIndexToCode(language.index));
    with_menu(open_mainmenu, [&](HWND menu) {
      SetFocusChild(GetDlgItem(menu, MAINMENU_FIRST_ID));
      pump();
      ASSERT_FALSE(hint_line_text(menu).empty()) << language.name;
      Rect r{};
      GetClientRect(menu, &r);
      ClientToScreen(menu, &r.left, &r.top);
      ClientToScreen(menu, &r.right, &r.bottom);
      // Only the strip at the bottom of the client area is taken, as high as the tipinfo entry and
      // 200 pixels wide, which keeps the buttons' colours out of the measurement.
      const int gap = hint_icon_gap(testsupport::screen_area({r.left, r.bottom - tip->h, r.left + 200, r.bottom}));
      if (language.index == 0) english = gap;
      // The lower bound also catches the -1 given when the icon or the text was not found.
      EXPECT_GE(gap, 5) << language.name;
      // The first letters' own side bearings differ by a pixel or two.
      EXPECT_LE(std::abs(gap - english), 2) << language.name << " " << gap << " px, English " << english << " px";
    });
  }
}

}  // namespace
