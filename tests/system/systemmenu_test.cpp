// The system menu opened over the application: its column of items, the
// content area right of the dividing strip, the first page chosen by the
// user's rights and the hints of refused items.
#include "system/systemmenu.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "system/system_fixture.h"

namespace {

class SystemMenuTest : public SystemTest {
 protected:
  // The login and device_caps are globals that tests here change, so both are set up again before
  // the base fixture is torn down.
  void TearDown() override {
    set_output_login(-1, 0, main_output);
    prepare_simulated_device();
    SystemTest::TearDown();
  }
  // Relies on the default answer id 1 of boxed(), and returns the texts of the box that explained
  // the refusal.
  std::string refused_click(HWND menu, int id) { return boxed(menu, id); }
  static Rect window_rect(HWND menu, int id) {
    Rect r{};
    GetWindowRect(GetDlgItem(menu, id), &r);
    return r;
  }
};

TEST_F(SystemMenuTest, ContentAreaStartsRightOfTheDividingStrip) {
  const ControlLayout* line = layout_item("systemmenu", "divline");
  ASSERT_NE(line, nullptr);
  // These two layout values carry the arithmetic below: 200 + 6 puts the strip's right edge at
  // 206, and a gap of 4 makes the content start at 210.
  ASSERT_EQ(line->x, 200);
  ASSERT_EQ(line->w, 6);
  with_menu([&](HWND menu) {
    int origin_x = 0, origin_y = 0;
    ClientToScreen(menu, &origin_x, &origin_y);
    Rect content{};
    ASSERT_EQ(systemmenu_content_rect(&content, menu), 0);
    EXPECT_EQ(content.left - origin_x, 210) << "on a 1024-pixel screen";
    EXPECT_EQ(content.top - origin_y, 4);
    const int width = ScreenSurface->width;
    // Only the recorded width changes, no window is resized. The content rectangle is computed
    // anew on each call: 200 * 800 / 1024 is 156 after truncation, plus 6 and 4 gives 166.
    ScreenSurface->width = 800;
    ASSERT_EQ(systemmenu_content_rect(&content, menu), 0);
    ScreenSurface->width = width;
    EXPECT_EQ(content.left - origin_x, 166) << "the strip's x scales, its width and the gap do not";
    Rect page_rect{};
    GetWindowRect(systemmenu_page, &page_rect);
    EXPECT_EQ(page_rect.left - origin_x, 210) << "the first page opens in the content area";
    Rect client{};
    GetClientRect(menu, &client);
    EXPECT_EQ(window_rect(menu, SYSTEMMENU_EXIT_ID).top, client.bottom - 40)
        << "a control's rectangle is in client pixels";
  });
  // A missing output rectangle and an invalid menu window are both reported as -1.
  EXPECT_EQ(systemmenu_content_rect(nullptr, page()), -1);
  Rect unused{};
  EXPECT_EQ(systemmenu_content_rect(&unused, HWND_INVALID), -1);
}

// Every page of the menu puts its bottom buttons on one line, and the rows of
// the settings tabs end at one edge, those of the display page's first tab.
TEST_F(SystemMenuTest, PagesShareTheButtonLineAndTheRowsEdge) {
  struct Edges {
    int buttons = 0, rows = 0;
  };
  // The close button's top and the right edge of the rows above it.
  const auto edges = [](HWND tab) {
    Edges e;
    Rect close{};
    GetWindowRect(GetDlgItem(tab, PAGE_ID_CLOSE), &close);
    e.buttons = close.top;
    for (HWND child = GetNextChild(tab, 0); child != 0 && child != HWND_INVALID; child = GetNextChild(tab, child)) {
      Rect r{};
      GetWindowRect(child, &r);
      // Children reaching below the close button's top are left out, so the bottom buttons do not
      // count as rows. Hidden children are skipped too. With no row found, rows stays 0.
      if (IsWindowVisible(child) && r.bottom <= close.top) e.rows = std::max(e.rows, r.right);
    }
    return e;
  };
  // Item of the menu, tab, and whether its rows are checked (the alarm
  // status, network, user and hot spare tabs hold wider lists and tables).
  const struct {
    int item, tab;
    bool rows;
  } cases[] = {{0, 0, true}, {0, 1, true}, {0, 2, true}, {1, 0, false}, {2, 0, false}, {2, 1, true},
               {2, 2, true}, {3, 0, true}, {4, 0, true}, {5, 0, true},  {6, 0, false}, {7, 0, false}};
  with_menu([&](HWND menu) {
    // Lives outside the loop because the first case fills it and all later cases are compared with
    // it. The entry for item 0, tab 0 must therefore stay first in the table.
    Edges display{};
    for (const auto& c : cases) {
      SendMessage(menu, MSG_ITEM_COMMAND, SYSTEMMENU_FIRST_ITEM_ID + c.item, 0);
      ASSERT_NE(systemmenu_page, HWND_INVALID) << c.item;
      SendDlgItemMessage(systemmenu_page, PAGE_PROPSHEET_ID, MSG_PS_SET_ACTIVE_INDEX, c.tab, 0);
      // Fetched anew for every case, since a click on a menu item replaces the open page and its
      // tabs.
      const HWND tab = tab_of(systemmenu_page, c.tab);
      // Without a close button there would be no line to measure against, so the test stops here
      // rather than compare meaningless edges.
      ASSERT_NE(GetDlgItem(tab, PAGE_ID_CLOSE), 0u) << "item " << c.item << " tab " << c.tab;
      const Edges e = edges(tab);
      if (c.item == 0 && c.tab == 0) display = e;
      EXPECT_EQ(e.buttons, display.buttons) << "item " << c.item << " tab " << c.tab;
      if (c.rows) EXPECT_EQ(e.rows, display.rows) << "item " << c.item << " tab " << c.tab;
    }
  });
}

TEST_F(SystemMenuTest, ItemsFollowTheDeviceAndTheFirstIsMarked) {
  with_menu([&](HWND menu) {
    for (int i = 0; i < 8; ++i) EXPECT_NE(GetDlgItem(menu, SYSTEMMENU_FIRST_ITEM_ID + i), 0u) << i;
    EXPECT_EQ(GetDlgItem(menu, SYSTEMMENU_FIRST_ITEM_ID + 8), 0u) << "no POS option";
    EXPECT_EQ(GetDlgItem(menu, SYSTEMMENU_FIRST_ITEM_ID + 9), 0u) << "no ATM option";
    EXPECT_EQ(systemmenu_current_item, SYSTEMMENU_FIRST_ITEM_ID);
    // The current item is marked by disabling its button; the last check of this test shows that
    // the button is enabled again once another item is chosen.
    EXPECT_EQ(GetWindowStyle(GetDlgItem(menu, SYSTEMMENU_FIRST_ITEM_ID)) & STYLE_DISABLED, STYLE_DISABLED);
    EXPECT_EQ(GetFocusChild(menu), GetDlgItem(menu, SYSTEMMENU_EXIT_ID));
    EXPECT_NE(systemmenu_page, HWND_INVALID);

    // Kept in a local because the click below overwrites systemmenu_page, and the old handle is
    // needed to show that its window is gone.
    const HWND first_page = systemmenu_page;
    SendMessage(menu, MSG_ITEM_COMMAND, SYSTEMMENU_FIRST_ITEM_ID + 1, 0);
    EXPECT_FALSE(IsMainWindow(first_page)) << "the open page was closed";
    EXPECT_NE(systemmenu_page, HWND_INVALID);
    EXPECT_EQ(systemmenu_current_item, SYSTEMMENU_FIRST_ITEM_ID + 1);
    EXPECT_EQ(GetWindowStyle(GetDlgItem(menu, SYSTEMMENU_FIRST_ITEM_ID)) & STYLE_DISABLED, 0u);
  });
}

TEST_F(SystemMenuTest, WithoutRs232TheLaterButtonsMoveUp) {
  const ControlLayout* rs232 = layout_item("systemmenu", "232set");
  ASSERT_NE(rs232, nullptr);
  // Holds the button positions of the complete menu, measured in a first run as the reference for
  // the second run without the port.
  Rect with_port[SYSTEMMENU_ITEM_COUNT] = {};
  with_menu([&](HWND menu) {
    for (int i = 0; i < 8; ++i) with_port[i] = window_rect(menu, SYSTEMMENU_FIRST_ITEM_ID + i);
  });
  // Changed between the two runs, so the second with_menu opens a new menu that is laid out
  // without this item.
  device_caps.field_692 = 0;
  with_menu([&](HWND menu) {
    EXPECT_EQ(GetDlgItem(menu, SYSTEMMENU_FIRST_ITEM_ID + 3), 0u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(window_rect(menu, SYSTEMMENU_FIRST_ITEM_ID + i).top, with_port[i].top) << i;
    // Ids are not renumbered when item 3 is missing. Items 4 to 7 keep their ids and each sits
    // exactly one button height, rs232->h, higher than before.
    for (int i = 4; i < 8; ++i)
      EXPECT_EQ(window_rect(menu, SYSTEMMENU_FIRST_ITEM_ID + i).top, with_port[i].top - rs232->h) << i;
  });
}

TEST_F(SystemMenuTest, AGuestStartsOnTheUserPageAndIsRefusedTheRest) {
  set_output_login(-1, 1, main_output);
  with_menu([&](HWND menu) {
    EXPECT_EQ(systemmenu_current_item, SYSTEMMENU_FIRST_ITEM_ID + 6);
    // Remembered so that the refused click can be shown to leave this very window open, not an
    // equal one opened in its place.
    const HWND user_page = systemmenu_page;
    EXPECT_NE(user_page, HWND_INVALID);
    // box_text joins all texts of the box with '|', so the caption is searched for as a part of
    // the result instead of compared with the whole.
    EXPECT_NE(refused_click(menu, SYSTEMMENU_FIRST_ITEM_ID).find(caption("commons", "permission")), std::string::npos);
    EXPECT_EQ(systemmenu_page, user_page) << "the open page stays";
    EXPECT_EQ(systemmenu_current_item, SYSTEMMENU_FIRST_ITEM_ID + 6);
  });
}

TEST_F(SystemMenuTest, NoAlarmInputsOrOutputsGivesItsHint) {
  // Both counts are set to zero, the state in which item 2 answers with a hint and opens no page.
  device_caps.alarm_inputs = 0;
  device_caps.alarm_outputs = 0;
  with_menu([&](HWND menu) {
    const HWND open_page = systemmenu_page;
    EXPECT_NE(refused_click(menu, SYSTEMMENU_FIRST_ITEM_ID + 2).find(caption("systemmenu", "no_alarmin_alarmout")),
              std::string::npos);
    EXPECT_EQ(systemmenu_page, open_page);
  });
}

TEST_F(SystemMenuTest, ArrowKeysMoveBetweenMenuAndPage) {
  constexpr int kLeft = 105, kRight = 106;
  with_menu([&](HWND menu) {
    // Left in the menu is consumed as well, though the test expects no move from it; Right then
    // activates the page.
    EXPECT_EQ(SendMessage(menu, MSG_KEY_PRESSED, kLeft, 0), 0);
    EXPECT_EQ(SendMessage(menu, MSG_KEY_PRESSED, kRight, 0), 0);
    EXPECT_EQ(GetActiveWindow(), systemmenu_page);
    // The page has just opened and no tab was switched, so a single Left is enough to go back to
    // the menu, where the exit button gets the focus.
    EXPECT_EQ(SendMessage(systemmenu_page, MSG_KEY_PRESSED, kLeft, 0), 0);
    EXPECT_EQ(GetActiveWindow(), menu);
    EXPECT_EQ(GetFocusChild(menu), GetDlgItem(menu, SYSTEMMENU_EXIT_ID));
  });
}

}  // namespace
