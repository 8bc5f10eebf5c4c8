// The right-click menus as the device's capabilities shape them, and the
// commands of their items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/live/live_view.h"
#include "core/live/right_menus.h"
#include "core/pages/language.h"
#include "core/pages/live_view_state.h"
#include "liveview/live_view_fixture.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"
#include "window/menu_records.h"
#include "window/window_access.h"

namespace {

// Right-click menus are built from device_caps and read back as plain lists of ids, captions and
// submenu handles, so that a whole menu can be compared at once. RightMenuTest needs only the
// page: a test changes the capability bits it is about, builds a menu and hands it to keep, and
// TearDown restores the capabilities and the language. The command tests run over a live view and
// send it the item commands directly, without opening a menu first.
struct Item {
  int id;
  std::string caption;
  HMENU submenu;
};

std::vector<Item> items_of(HMENU menu) {
  std::vector<Item> items;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    // The caption is written into this buffer through type_data. It is cleared for each item, so
    // an item without text reads as "" and not as the caption before it.
    char text[128] = {};
    MenuItemInfo info{};
    info.mask = MENU_INFO_ID | MENU_INFO_TYPE | MENU_INFO_SUBMENU;
    info.type_data = text;
    info.text_length = sizeof text;
    GetMenuItemInfo(menu, i, MENU_BY_POSITION, &info);
    items.push_back({info.id, text, info.submenu});
  }
  return items;
}

std::vector<int> ids_of(const std::vector<Item>& items) {
  std::vector<int> ids;
  for (const Item& item : items) ids.push_back(item.id);
  return ids;
}

class RightMenuTest : public AppGuiTest {
 protected:
  void SetUp() override {
    AppGuiTest::SetUp();
    // The whole struct is copied, so a test may change any capability field without restoring it
    // itself.
    saved_ = device_caps;
    load_right_menu_resources();
  }
  void TearDown() override {
    if (app_device_info.language != 1) {
      app_device_info.language = 1;
      begin_language_switch();
      finish_language_switch();
    }
    device_caps = saved_;
    for (HMENU menu : made_) DestroyMenu(menu);
    AppGuiTest::TearDown();
  }
  // Takes over the menu: TearDown destroys it, so a test must not destroy it too. Submenu handles
  // read from it can be used until the test ends.
  HMENU keep(HMENU menu) {
    made_.push_back(menu);
    return menu;
  }
  DeviceCaps saved_{};
  std::vector<HMENU> made_;
};

TEST_F(RightMenuTest, TheMainOutputsMenu) {
  // These two bits shape the end of the list: 0x100 adds item 12313, and with network bit 0x8
  // clear item 12311 has no submenu. The second half of the test flips both.
  device_caps.live_features |= 0x100;
  device_caps.network_flags &= ~0x8u;
  const auto items = items_of(keep(build_main_right_menu()));
  EXPECT_EQ(ids_of(items), (std::vector<int>{12304, 12305, 12306, 12307, 12308, 12309, 12310, 12311, 12312, 12313}))
      << "one output: no switch to the other";
  // Fatal on purpose, as the lines below index into the list and would read past the end of a
  // shorter one.
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items[0].caption, caption("rightmenu", "mainmenu"));
  EXPECT_EQ(items[5].caption, caption("rightmenu", "stopturn"));
  EXPECT_NE(items[1].submenu, 0u);
  EXPECT_NE(items[2].submenu, 0u);
  EXPECT_NE(items[6].submenu, 0u);
  EXPECT_EQ(items[7].submenu, 0u) << "without the network bit the item itself sends 12311";
  for (const Item& item : items) EXPECT_NE(item.caption, caption("rightmenu", "viceout"));

  device_caps.live_features &= ~0x100u;
  device_caps.network_flags |= 0x8;
  const auto fewer = items_of(keep(build_main_right_menu()));
  EXPECT_EQ(ids_of(fewer), (std::vector<int>{12304, 12305, 12306, 12307, 12308, 12309, 12310, 12311, 12312}));
  ASSERT_EQ(fewer.size(), 9u);
  EXPECT_EQ(ids_of(items_of(fewer[7].submenu)), (std::vector<int>{12560, 12561}));
  EXPECT_EQ(ids_of(items_of(fewer[6].submenu)), (std::vector<int>{12432, 12433}));
}

TEST_F(RightMenuTest, TheChannelsOfTheDeviceInTheLanguagesWords) {
  const struct {
    int language;
    const char* prefix;
  } cases[] = {{1, "Channel"}, {20, "\xba\xd0\xdd\xd0\xdb "}};  // Russian "Канал "
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    app_device_info.language = c.language;
    begin_language_switch();
    finish_language_switch();
    // The list is a temporary, but the handle copied out of it stays good because keep holds the
    // menu that owns the submenu.
    const auto channels = items_of(keep(build_main_right_menu()))[1].submenu;
    const auto items = items_of(channels);
    ASSERT_EQ(items.size(), 16u);
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(items[i].id, 12336 + i);
      // The English prefix has no space at its end and the Russian one has, so the first channel
      // is "Channel1" in English but has a gap before the 1 in Russian.
      EXPECT_EQ(items[i].caption, c.prefix + std::to_string(i + 1));
    }
  }
}

// The live view's menu opens on its first item in every language: its
// untitled header leaves no empty row above Main Menu.
TEST_F(RightMenuTest, TheMenuStartsWithItsFirstItemInEveryLanguage) {
  device_caps.live_features |= 0x100;
  for (int language : {1, 20, 10}) {
    SCOPED_TRACE(language);
    app_device_info.language = language;
    begin_language_switch();
    finish_language_switch();
    load_right_menu_resources();
    const HMENU menu = keep(build_main_right_menu());
    // The call returns with the menu still open, which lets the desktop's record of it be read
    // below.
    ASSERT_EQ(TrackPopupMenu(menu, 0, 100, 100, page()), 0);
    const MenuTrackRecord* shown = DesktopFirstTrackedMenu();
    ASSERT_NE(shown, nullptr);
    const std::vector<PopupRow> rows = popup_rows(shown);
    ASSERT_FALSE(rows.empty());
    EXPECT_FALSE(rows.front().title);
    EXPECT_EQ(rows.front().item->id, RMENU_MAINMENU);
    // The first row has to begin exactly one top margin below the menu's edge; a row or gap left
    // by the header would push it down.
    EXPECT_EQ(rows.front().box.top, shown->rect.top + WinMainMetrics[MWM_menutopmargin]);
    // The reference picture is compared for language 1 only; the other languages are judged by
    // their rows alone.
    if (language == 1) {
      EXPECT_TRUE(testsupport::matches_reference_picture("live_right_menu", testsupport::screen_area(shown->rect)));
    }
    // Sent and not posted, so the menu is closed before the next round switches the language and
    // opens another.
    SendMessage(desktop_window(), MSG_DESK_CLOSE_MENU, 0, 1);
  }
}

TEST_F(RightMenuTest, SplitLayoutsFollowTheLayoutBits) {
  struct Case {
    uint32_t layouts;
    uint32_t display;
    int output;
    std::vector<int> ids;
  };
  // 0x3C6C gives eight layouts only on output 3 with display bit 0x1 set; changing either the
  // output or that bit cuts the list to the first five. 0x404 keeps just two of the bits in 0x47C,
  // and only 12320 and 12324 remain.
  const Case cases[] = {
      {0x47C, 0x1, 3, {12320, 12321, 12322, 12323, 12324}},
      {0x3C6C, 0x1, 3, {12320, 12321, 12322, 12323, 12324, 12325, 12326, 12327}},
      {0x3C6C, 0x1, 1, {12320, 12321, 12322, 12323, 12324}},
      {0x3C6C, 0x0, 3, {12320, 12321, 12322, 12323, 12324}},
      {0x404, 0x1, 3, {12320, 12324}},
  };
  for (const Case& c : cases) {
    device_caps.preview_layouts = c.layouts;
    device_caps.display_flags = c.display;
    HMENU list = build_split_submenu(c.output);
    EXPECT_EQ(ids_of(items_of(list)), c.ids) << std::hex << c.layouts << " on output " << c.output;
    DestroyMenu(list);
  }
}

TEST_F(RightMenuTest, TheAuxiliaryOutputsMenu) {
  device_caps.live_features |= 0x100;
  EXPECT_EQ(ids_of(items_of(keep(build_aux_right_menu()))),
            (std::vector<int>{12305, 12306, 12307, 12308, 12312, 12313}));
}

using RightMenuCommandTest = LiveViewTest;

TEST_F(RightMenuCommandTest, CommandsOfTheItems) {
  const int saved_user = get_output_user_index(main_output);
  // A null section expects no box, unless any_window is set: then a window has to come, but its
  // texts are not compared.
  struct Case {
    const char* name;
    int user;
    int id;
    const char* section;  // null: no box
    const char* key;
    bool any_window = false;  // a window opens whose texts are not checked
  };
  const Case cases[] = {
      {"adding a camera by hand opens the IP camera list", 0, 12311, nullptr, nullptr, true},
      {"adding a camera by hand without the right", 1, 12311, "commons", "permission"},
      {"quick adding runs the adding dialog", 0, 12560, "ipcadding", "exit"},
      {"the add-camera button", 0, 12303, "cameraset", "addmax_hint"},
      // The playback page opens over the live view (its texts are read as the box's).
      {"all-day playback for a user with the right", 1, 12312, "playback", "playback_prev_allday"},
      {"a split layout", 0, 12320, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // The login comes before the command because the answer depends on the user: 12311 opens a
    // window for user 0 and shows the permission box for user 1.
    set_output_login(-1, c.user, main_output);
    with_live_box([&] { SendMessage(live_view(), MSG_ITEM_COMMAND, c.id, 0); }, DLG_ID_OK);
    EXPECT_EQ(box_seen, c.section != nullptr || c.any_window) << c.name;
    if (c.section) {
      // All texts of the box are joined for the failure message, so a wrong box can be recognised
      // from the test's output.
      std::string shown;
      for (const std::string& text : box_texts) shown += "[" + text + "]";
      EXPECT_NE(std::find(box_texts.begin(), box_texts.end(), caption(c.section, c.key)), box_texts.end())
          << c.name << ": the box shows " << shown;
    }
  }
  set_output_login(-1, saved_user, main_output);
}

TEST_F(RightMenuCommandTest, TheAutoSwitchItemTurnsToItsStartFace) {
  SendMessage(live_view(), MSG_ITEM_COMMAND, 12309, 0);
  // Index 5 is item 12309 itself, counted from 12304. A newly built menu shows it as "stopturn",
  // so one command has to turn it to "startturn" in the menu the live view holds.
  EXPECT_EQ(items_of(get_right_menu(main_output))[5].caption, caption("rightmenu", "startturn"));
}

}  // namespace
