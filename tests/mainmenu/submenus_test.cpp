// The maintenance, manual and export menus: their content rectangle, the
// page each opens first, one page at a time, the rights of their items and
// the buttons the picture feature leaves out.
#include "core/live/submenus.h"

#include <gtest/gtest.h>

#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/live/mainmenu.h"
#include "core/pages/menu_page_slots.h"
#include "mainmenu/menu_fixture.h"

namespace {

constexpr LPARAM kSysinfo = 0x5100, kLog = 0x5101, kConfig = 0x5102, kUpgrade = 0x5103, kDefault = 0x5104;

// Everything in which the three menus differ, so that one test body can serve them all. window and
// page point to the menus' globals and must be read anew each time, as their values change while a
// menu runs.
struct MenuKind {
  const char* section;
  int (*open)(HWND);
  int (*content_rect)(HWND, Rect*);
  HWND* window;
  HWND* page;
  LPARAM first_id;
  LPARAM exit_id;
};

// The exit's ID, 0x510F, lies well above the items. Tests that scan seven IDs from first_id, here
// up to 0x5106, therefore never meet it.
const MenuKind kMaintenanceMenu{"maintenancemenu",
                                open_maintenancemenu,
                                maintenancemenu_content_rect,
                                &maintenancemenu_window,
                                &maintenancemenu_page,
                                0x5100,
                                0x510F};
const MenuKind kManualMenu{"manualmenu", open_manualmenu, manualmenu_content_rect, &manualmenu_window, &manualmenu_page,
                           0x4600,       0x460F};
const MenuKind kExportMenu{"exportmenu", open_exportmenu, exportmenu_content_rect, &exportmenu_window, &exportmenu_page,
                           0x4700,       0x470F};

bool enabled(HWND menu, LPARAM id) { return !(GetWindowStyle(GetDlgItem(menu, id)) & STYLE_DISABLED); }
// The invalid handle is ruled out before IsWindow is asked, as it is the value the page globals
// hold while no page is open.
bool live(HWND window) { return window != HWND_INVALID && IsWindow(window); }

class SubmenuTest : public MenuTest {
 protected:
  // Waits for the page the menu opens by itself.
  bool first_page_open(const MenuKind& kind) {
    // The global is read again on each round, because the menu fills it in only while messages are
    // pumped.
    return pump_until([&] { return live(*kind.page); });
  }
  static Rect window_rect(HWND window) {
    Rect r{};
    GetWindowRect(window, &r);
    return r;
  }
};

TEST_F(SubmenuTest, TheContentRectangleStartsBesideTheDivider) {
  for (const MenuKind* kind : {&kMaintenanceMenu, &kManualMenu, &kExportMenu}) {
    SCOPED_TRACE(kind->section);
    with_menu(kind->open, [&](HWND menu) {
      ASSERT_EQ(*kind->window, menu);
      ControlLayout* divider = nullptr;
      ASSERT_TRUE(GetControlLayout(kind->section, "divline", &divider));
      // The divider's layout numbers are used unscaled below, which is right only when the screen
      // has the width the layout was designed for.
      ASSERT_EQ(ScreenSurface->width, 1024) << "design and screen agree";
      Rect content{};
      ASSERT_EQ(kind->content_rect(menu, &content), 0);
      Rect client{};
      GetClientRect(menu, &client);
      // With a divider at x = 200 and 2 wide, the content starts at 200 + 2 + 4 = 206. The gap of
      // 4 applies to the left and top; right and bottom reach the client area's edge.
      int left = divider->x + divider->w + 4, top = client.top + 4, right = client.right, bottom = client.bottom;
      ClientToScreen(menu, &left, &top);
      ClientToScreen(menu, &right, &bottom);
      EXPECT_EQ(content.left, left);
      EXPECT_EQ(content.top, top);
      EXPECT_EQ(content.right, right);
      EXPECT_EQ(content.bottom, bottom);

      ASSERT_TRUE(first_page_open(*kind));
      const Rect page = window_rect(*kind->page);
      EXPECT_EQ(page.left, content.left);
      EXPECT_EQ(page.top, content.top);
      EXPECT_EQ(page.right, content.right);
      EXPECT_EQ(page.bottom, content.bottom) << "the placeholder fills the content rectangle";

      // Recognisable values show that a failing call writes nothing: an invalid window, a null
      // result and a missing divider must each give -1 and leave them as they are.
      Rect untouched{1, 2, 3, 4};
      EXPECT_EQ(kind->content_rect(HWND_INVALID, &untouched), -1);
      EXPECT_EQ(kind->content_rect(menu, nullptr), -1);
      {
        // The inner block ends the hiding at once, so the divider's entry has its name back before
        // the menu closes and the next one opens.
        HiddenLayoutEntry gone(kind->section, "divline");
        EXPECT_EQ(kind->content_rect(menu, &untouched), -1);
      }
      EXPECT_EQ(untouched.left, 1);
      EXPECT_EQ(untouched.bottom, 4);
      close(menu);
    });
    EXPECT_EQ(*kind->window, HWND_INVALID);
    EXPECT_EQ(*kind->page, HWND_INVALID) << "the close closed the page too";
  }
}

TEST_F(SubmenuTest, TheFirstPageFollowsTheRights) {
  // The menu takes the first item, in ID order, that the user may open. PARAM alone skips kSysinfo
  // and kLog and gives kConfig; RECORD with ADVANCE but no channels passes over 0x4600 and gives
  // 0x4602. The export menu opens its first page even without rights.
  const struct {
    const MenuKind* kind;
    uint32_t rights;
    bool channels;
    LPARAM first;  // 0: no page
  } cases[] = {
      {&kMaintenanceMenu, RIGHT_LOCAL_LOG | RIGHT_LOCAL_PARAM, true, kSysinfo},
      {&kMaintenanceMenu, RIGHT_LOCAL_PARAM, true, kConfig},
      {&kMaintenanceMenu, RIGHT_LOCAL_ADVANCE, true, kUpgrade},
      {&kMaintenanceMenu, RIGHT_LOCAL_PLAYBACK, true, 0},
      {&kManualMenu, RIGHT_LOCAL_RECORD, true, 0x4600},
      {&kManualMenu, RIGHT_LOCAL_PARAM, true, 0x4600},
      {&kManualMenu, RIGHT_LOCAL_RECORD | RIGHT_LOCAL_ADVANCE, false, 0x4602},
      {&kManualMenu, RIGHT_LOCAL_PLAYBACK, true, 0},
      {&kExportMenu, 0, true, 0x4700},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind->section << " rights " << std::hex << c.rights
                                    << (c.channels ? "" : " without channels"));
    log_in_user_with(c.rights);
    set_analog_channels(c.channels ? 16 : 0);
    with_menu(c.kind->open, [&](HWND menu) {
      if (c.first) {
        ASSERT_TRUE(first_page_open(*c.kind));
        const int index = static_cast<int>(c.first - c.kind->first_id);
        EXPECT_FALSE(enabled(menu, c.first)) << "the open page's button is disabled";
        // IDs without a button are skipped, since the menus have fewer than seven items. Items the
        // user may not open stay enabled as well; they are refused only at the click.
        for (LPARAM id = c.kind->first_id; id < c.kind->first_id + 7; ++id)
          if (id != c.first && GetDlgItem(menu, id)) {
            EXPECT_TRUE(enabled(menu, id)) << std::hex << id;
          }
        EXPECT_EQ(title_of(*c.kind->page), GetWindowCaption(GetDlgItem(menu, c.first))) << index;
      } else {
        // The menu gets its chance to open a page before the test concludes that there is none.
        pump();
        EXPECT_EQ(*c.kind->page, HWND_INVALID);
      }
      EXPECT_EQ(GetDlgCtrlID(GetFocusChild(menu)), c.kind->exit_id) << "the focus is on the exit";
      close(menu);
    });
  }
}

TEST_F(SubmenuTest, ADeniedItemAsksOverTheOpenPageWhichStays) {
  // PARAM opens the configuration page but not the system information, so there is both an open
  // page and an item to be refused.
  log_in_user_with(RIGHT_LOCAL_PARAM);
  with_menu(open_maintenancemenu, [&](HWND menu) {
    ASSERT_TRUE(first_page_open(kMaintenanceMenu));
    const HWND page = maintenancemenu_page;
    const ItemOutcome outcome = click_item(menu, kSysinfo);
    EXPECT_EQ(outcome.opened_over, page) << "the box stands over the page";
    EXPECT_NE(std::find(outcome.box_texts.begin(), outcome.box_texts.end(), caption_of("commons", "permission")),
              outcome.box_texts.end());
    EXPECT_EQ(maintenancemenu_page, page);
    EXPECT_TRUE(live(page));
    // The disabled button marks the open page, so it must not change when another item is refused.
    EXPECT_FALSE(enabled(menu, kConfig));
    close(menu);
  });
}

TEST_F(SubmenuTest, AClickClosesTheOpenPageFirst) {
  with_menu(open_maintenancemenu, [&](HWND menu) {
    ASSERT_TRUE(first_page_open(kMaintenanceMenu));
    const HWND first = maintenancemenu_page;
    ASSERT_TRUE(click_with_pointer(GetDlgItem(menu, kLog)));
    // Both conditions are needed: the old page may still be there right after the click, and
    // between the two pages there may be none.
    ASSERT_TRUE(pump_until([&] { return live(maintenancemenu_page) && maintenancemenu_page != first; }));
    EXPECT_FALSE(live(first)) << "one page at a time";
    EXPECT_EQ(title_of(maintenancemenu_page), caption_of("maintenancemenu", "log"));
    // The buttons swap roles with the pages: the one just left can be clicked again and the new
    // one is disabled.
    EXPECT_TRUE(enabled(menu, kSysinfo));
    EXPECT_FALSE(enabled(menu, kLog));
    close(menu);
  });
}

TEST_F(SubmenuTest, OnlyTheAdministratorRestoresDefaults) {
  // User 1 gets every right and is still refused, so this item depends on who the user is and not
  // on the rights mask.
  for (int user : {0, 1}) {
    if (user == 0)
      log_in_administrator();
    else
      log_in_user_with(~0u);
    with_menu(open_maintenancemenu, [&](HWND menu) {
      ASSERT_TRUE(first_page_open(kMaintenanceMenu));
      const ItemOutcome outcome = click_item(menu, kDefault);
      if (user == 0) {
        EXPECT_TRUE(outcome.box_texts.empty());
        EXPECT_EQ(title_of(maintenancemenu_page), caption_of("maintenancemenu", "default"));
        EXPECT_FALSE(enabled(menu, kDefault));
      } else {
        EXPECT_FALSE(outcome.box_texts.empty()) << "no permission";
        // The refusal leaves the page the menu opened first in place.
        EXPECT_EQ(title_of(maintenancemenu_page), caption_of("maintenancemenu", "sysinfo"));
        EXPECT_TRUE(enabled(menu, kDefault));
      }
      close(menu);
    });
  }
}

TEST_F(SubmenuTest, WithoutThePictureFeatureItsButtonsAreLeftOut) {
  // Without the feature the picture buttons are missing but the others keep their IDs: the manual
  // menu goes from 0x4600 straight to 0x4602.
  const struct {
    const MenuKind* kind;
    bool pictures;
    std::vector<LPARAM> buttons;
  } cases[] = {
      {&kManualMenu, true, {0x4600, 0x4601, 0x4602, 0x4603}},
      {&kManualMenu, false, {0x4600, 0x4602, 0x4603}},
      {&kExportMenu, true, {0x4700, 0x4701, 0x4702}},
      {&kExportMenu, false, {0x4700, 0x4701}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind->section << (c.pictures ? " with" : " without") << " pictures");
    set_picture_feature(c.pictures);
    with_menu(c.kind->open, [&](HWND menu) {
      std::vector<LPARAM> found;
      for (LPARAM id = c.kind->first_id; id < c.kind->first_id + 7; ++id)
        if (GetDlgItem(menu, id)) found.push_back(id);
      EXPECT_EQ(found, c.buttons);
      if (c.kind == &kManualMenu && !c.pictures) {
        ControlLayout *snapshot = nullptr, *alarm = nullptr;
        ASSERT_TRUE(GetControlLayout("manualmenu", "manual_pic", &snapshot));
        ASSERT_TRUE(GetControlLayout("manualmenu", "manual_alarm", &alarm));
        // Each remaining button takes the row of the entry before it: 0x4602 stands where
        // manual_pic would be and 0x4603 where manual_alarm would.
        EXPECT_EQ(window_rect(GetDlgItem(menu, 0x4602)).top, snapshot->y) << "the later buttons move up";
        EXPECT_EQ(window_rect(GetDlgItem(menu, 0x4603)).top, alarm->y) << "the later buttons move up";
      }
      close(menu);
    });
  }
}

TEST_F(SubmenuTest, TheExportMenuTellsTheRecordSearchWhoOpenedIt) {
  with_menu(open_exportmenu, [&](HWND menu) {
    ASSERT_TRUE(first_page_open(kExportMenu));
    EXPECT_EQ(search_gen_auto_open, 1) << "opened by the menu itself";
    // The first page is already open, so the menu is sent to another item and back; only then does
    // the record search open because of a click.
    SendMessage(menu, MSG_ITEM_COMMAND, 0x4701, 0);
    SendMessage(menu, MSG_ITEM_COMMAND, 0x4700, 0);
    EXPECT_EQ(search_gen_auto_open, 0) << "opened by a click";
    close(menu);
  });
}

TEST_F(SubmenuTest, EscapeLeavesOneLevelAndTheExitLeavesAll) {
  with_menu(open_mainmenu, [&](HWND main_menu) {
    // The command runs until the sub-menu has closed, so the checks go into the second function,
    // which runs in the sub-menu's own loop.
    with_box(
        [&] {
          SendMessage(main_menu, MSG_ITEM_COMMAND, 0x4007, 0);
          return 0;
        },
        [&](HWND) {
          ASSERT_TRUE(first_page_open(kMaintenanceMenu));
          EXPECT_FALSE(IsWindowVisible(main_menu));
          press_key(KEY_CODE_ESCAPE);
          EXPECT_TRUE(pump_until([&] { return maintenancemenu_window == HWND_INVALID; }));
        });
    EXPECT_EQ(maintenancemenu_page, HWND_INVALID);
    // Escape ends just the sub-menu; the main menu has to be the same window as before and
    // visible, and the second half of the test goes on using it.
    EXPECT_TRUE(pump_until([&] { return IsWindowVisible(main_menu) != 0; })) << "back in the main menu";
    EXPECT_EQ(mainmenu_window, main_menu);

    with_box(
        [&] {
          SendMessage(main_menu, MSG_ITEM_COMMAND, 0x4002, 0);
          return 0;
        },
        [&](HWND) {
          ASSERT_TRUE(first_page_open(kManualMenu));
          EXPECT_TRUE(click_with_pointer(GetDlgItem(manualmenu_window, kManualMenu.exit_id)));
          EXPECT_TRUE(pump_until([&] { return manualmenu_window == HWND_INVALID; }));
        });
    // Here the sub-menu's exit must also end the main menu beneath it. with_menu then finds no
    // window left and sends no close of its own.
    EXPECT_TRUE(pump_until([&] { return mainmenu_window == HWND_INVALID; })) << "the exit closed every menu";
    EXPECT_EQ(manualmenu_page, HWND_INVALID);
  });
  EXPECT_TRUE(IsWindow(page())) << "the live view stays";
}

}  // namespace
