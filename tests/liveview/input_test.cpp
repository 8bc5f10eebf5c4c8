// The live view's answers to the pointer and the power key.
#include <gtest/gtest.h>

#include "core/device/live_windows.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/live/live_view.h"
#include "core/pages/live_view_state.h"
#include "liveview/live_view_fixture.h"

namespace {

class LiveViewInputTest : public LiveViewTest {
 protected:
  void SetUp() override {
    LiveViewTest::SetUp();
    set_preview_tile_value(main_output, TILE_NO_CAMERA);
    set_quick_toolbar_shown(main_output, 0);
    set_quick_toolbar_tile(main_output, 0);
    preview_double_click = 0;
  }
  void TearDown() override {
    set_output_login(-1, 0, main_output);
    PowerKeyDownFlag = 0;
    LiveViewTest::TearDown();
  }
  void press(int message, Point at = {300, 200}) { SendMessage(live_view(), message, 0, MAKE_POINT_PARAM(at.x, at.y)); }
  void click(Point at = {300, 200}) {
    press(MSG_LEFT_BUTTON_PRESSED, at);
    press(MSG_LEFT_BUTTON_RELEASED, at);
  }
};

TEST_F(LiveViewInputTest, AClickSelectsTheWindowUnderItAndADoubleClickLetsItGo) {
  // The live picture is a 4 x 4 split of 256 x 192 windows.
  click();
  EXPECT_EQ(get_preview_tile_value(main_output), 6);
  EXPECT_EQ(get_quick_toolbar_shown(main_output), 1);
  EXPECT_EQ(get_quick_toolbar_tile(main_output), 6);
  EXPECT_EQ(preview_pressed_flag[main_output], 0);

  // Shown under this window already: a second click there leaves everything.
  set_preview_tile_value(main_output, 7);
  click({400, 300});
  EXPECT_EQ(get_preview_tile_value(main_output), 7);
  EXPECT_EQ(get_quick_toolbar_shown(main_output), 1);

  // A click on another window takes the toolbar and the selection there.
  click({900, 700});
  EXPECT_EQ(get_preview_tile_value(main_output), 16);
  EXPECT_EQ(get_quick_toolbar_tile(main_output), 16);
  EXPECT_EQ(get_quick_toolbar_shown(main_output), 1);

  // Pressed on one window and released on another: no selection.
  press(MSG_LEFT_BUTTON_PRESSED, {10, 10});
  press(MSG_LEFT_BUTTON_RELEASED, {300, 10});
  EXPECT_EQ(get_quick_toolbar_shown(main_output), 0);
  EXPECT_EQ(get_preview_tile_value(main_output), 16);

  click();
  press(MSG_LEFT_BUTTON_PRESSED);
  press(MSG_LEFT_BUTTON_RELEASED);
  press(MSG_LEFT_BUTTON_DOUBLE_CLICK);
  EXPECT_EQ(preview_double_click, 1);
  EXPECT_EQ(get_quick_toolbar_shown(main_output), 1) << "the double click acts at its release";
  press(MSG_LEFT_BUTTON_RELEASED);
  EXPECT_EQ(get_quick_toolbar_shown(main_output), 0);
  EXPECT_EQ(preview_double_click, 0);
}

TEST_F(LiveViewInputTest, ThePowerKeyAsksOnlyAUserWithTheRight) {
  struct Case {
    int user;
    const char* section;
    const char* key;
    int answer;
  };
  const Case cases[] = {{1, "commons", "permission", DLG_ID_OK}, {0, "shutdown", "shutdownhint", DLG_ID_NO}};
  for (const Case& c : cases) {
    set_output_login(-1, c.user, main_output);
    set_output_view_mode(main_output, VIEW_MODE_DIGITAL_ZOOM);
    PowerKeyDownFlag = 1;  // as the desktop leaves it when it posts the key
    with_live_box([&] { SendMessage(live_view(), MSG_ASK_SHUTDOWN, 0, 0); }, c.answer);
    ASSERT_TRUE(box_seen) << "user " << c.user;
    EXPECT_NE(std::find(box_texts.begin(), box_texts.end(), caption(c.section, c.key)), box_texts.end())
        << "user " << c.user;
    EXPECT_EQ(PowerKeyDownFlag.load(), 0) << "user " << c.user;
    EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE) << "user " << c.user;
    EXPECT_EQ(output_copy(output_power_key_flag, main_output), 1) << "user " << c.user;
  }
}

}  // namespace
