// The system menu opened over the application: its column of items, the
// content area right of the dividing strip, the first page chosen by the
// user's rights and the hints of refused items.
#include "system/systemmenu.h"

#include <gtest/gtest.h>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_handlers.h"
#include "system/system_fixture.h"

namespace {

class SystemMenuTest : public SystemTest {
 protected:
  void TearDown() override {
    set_output_login(-1, 0, main_output);
    prepare_simulated_device();
    SystemTest::TearDown();
  }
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
  EXPECT_EQ(systemmenu_content_rect(nullptr, page()), -1);
  Rect unused{};
  EXPECT_EQ(systemmenu_content_rect(&unused, HWND_INVALID), -1);
}

TEST_F(SystemMenuTest, ItemsFollowTheDeviceAndTheFirstIsMarked) {
  with_menu([&](HWND menu) {
    for (int i = 0; i < 8; ++i) EXPECT_NE(GetDlgItem(menu, SYSTEMMENU_FIRST_ITEM_ID + i), 0u) << i;
    EXPECT_EQ(GetDlgItem(menu, SYSTEMMENU_FIRST_ITEM_ID + 8), 0u) << "no POS option";
    EXPECT_EQ(GetDlgItem(menu, SYSTEMMENU_FIRST_ITEM_ID + 9), 0u) << "no ATM option";
    EXPECT_EQ(systemmenu_current_item, SYSTEMMENU_FIRST_ITEM_ID);
    EXPECT_EQ(GetWindowStyle(GetDlgItem(menu, SYSTEMMENU_FIRST_ITEM_ID)) & STYLE_DISABLED, STYLE_DISABLED);
    EXPECT_EQ(GetFocusChild(menu), GetDlgItem(menu, SYSTEMMENU_EXIT_ID));
    EXPECT_NE(systemmenu_page, HWND_INVALID);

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
  Rect with_port[SYSTEMMENU_ITEM_COUNT] = {};
  with_menu([&](HWND menu) {
    for (int i = 0; i < 8; ++i) with_port[i] = window_rect(menu, SYSTEMMENU_FIRST_ITEM_ID + i);
  });
  device_caps.field_692 = 0;
  with_menu([&](HWND menu) {
    EXPECT_EQ(GetDlgItem(menu, SYSTEMMENU_FIRST_ITEM_ID + 3), 0u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(window_rect(menu, SYSTEMMENU_FIRST_ITEM_ID + i).top, with_port[i].top) << i;
    for (int i = 4; i < 8; ++i)
      EXPECT_EQ(window_rect(menu, SYSTEMMENU_FIRST_ITEM_ID + i).top, with_port[i].top - rs232->h) << i;
  });
}

TEST_F(SystemMenuTest, AGuestStartsOnTheUserPageAndIsRefusedTheRest) {
  set_output_login(-1, 1, main_output);
  with_menu([&](HWND menu) {
    EXPECT_EQ(systemmenu_current_item, SYSTEMMENU_FIRST_ITEM_ID + 6);
    const HWND user_page = systemmenu_page;
    EXPECT_NE(user_page, HWND_INVALID);
    EXPECT_NE(refused_click(menu, SYSTEMMENU_FIRST_ITEM_ID).find(caption("commons", "permission")), std::string::npos);
    EXPECT_EQ(systemmenu_page, user_page) << "the open page stays";
    EXPECT_EQ(systemmenu_current_item, SYSTEMMENU_FIRST_ITEM_ID + 6);
  });
}

TEST_F(SystemMenuTest, NoAlarmInputsOrOutputsGivesItsHint) {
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
    EXPECT_EQ(SendMessage(menu, MSG_KEY_PRESSED, kLeft, 0), 0);
    EXPECT_EQ(SendMessage(menu, MSG_KEY_PRESSED, kRight, 0), 0);
    EXPECT_EQ(GetActiveWindow(), systemmenu_page);
    EXPECT_EQ(SendMessage(systemmenu_page, MSG_KEY_PRESSED, kLeft, 0), 0);
    EXPECT_EQ(GetActiveWindow(), menu);
    EXPECT_EQ(GetFocusChild(menu), GetDlgItem(menu, SYSTEMMENU_EXIT_ID));
  });
}

}  // namespace
