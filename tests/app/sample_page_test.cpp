// A page made with the common page functions, used the way a person uses
// it: clicks and keys injected into the off-screen host, and the frame
// compared with reference pictures in English and, after a language switch,
// in simplified Chinese.
#include "app/sample_page.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "appsupport/app_fixture.h"
#include "core/device/device.h"
#include "core/pages/channel_grid.h"
#include "core/pages/language.h"
#include "core/pages/message_boxes.h"
#include "host/offscreen.h"

namespace {

using testsupport::matches_reference_picture;

// Drives the sample page through the off-screen host, so that input takes the same path as a
// person's mouse and keyboard. SetUp routes the page's commands to sample_page_command, builds the
// controls and paints them; the tests then inject clicks or keys, pump messages until the effect
// shows, and check the grid's mask, a message box or the whole picture. Tests that switch the
// language switch back to 1 before they end.
class SamplePageTest : public AppGuiTest {
 protected:
  void SetUp() override {
    AppGuiTest::SetUp();
    host_ = host::OffscreenBackend::active();
    ASSERT_NE(host_, nullptr);
    page_command_handler() = [this](WPARAM wParam) { sample_page_command(page(), wParam); };
    build_sample_page(page());
    show();
  }
  void show() {
    InvalidateRect(page(), nullptr, 1);
    pump();
  }
  // A press, and the release once the button holds the pointer, as a
  // person's click arrives.
  bool click(int id) {
    const HWND button = GetDlgItem(page(), id);
    Rect r{};
    GetWindowRect(button, &r);
    // The pointer is aimed at the button's centre in screen coordinates, and moved there before
    // the press so that the press lands on the button.
    host_->inject_pointer((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    host_->inject_button(host::kButtonLeft, true);
    const bool held = pump_until([&] { return GetCapture() == button; });
    host_->inject_button(host::kButtonLeft, false);
    // False means the button never captured the pointer, so the press did not reach it.
    return held;
  }
  int check(int id) const { return static_cast<int>(SendMessage(GetDlgItem(page(), id), MSG_BTN_GET_CHECK, 0, 0)); }

  host::OffscreenBackend* host_ = nullptr;
};

TEST_F(SamplePageTest, ClicksOnTheGridChangeTheMask) {
  ASSERT_TRUE(click(GRID_ALL_ANALOG_ID));
  // The mask changes when the page handles the button's command, which comes after the click
  // returns, hence the polling. 0xFFFF is one bit for each of the 16 analog channels.
  ASSERT_TRUE(pump_until([&] { return get_channel_grid_mask(page(), 0) == 0xFFFF; }))
      << std::hex << get_channel_grid_mask(page(), 0);
  EXPECT_EQ(check(GRID_ALL_ANALOG_ID), 1);
  ASSERT_TRUE(click(GRID_ANALOG_ID + 2));  // "A3"
  // Button "A3" stands for bit 2, so clearing it turns 0xFFFF into 0xFFFB. One missing channel is
  // enough to uncheck the button for the whole group.
  ASSERT_TRUE(pump_until([&] { return get_channel_grid_mask(page(), 0) == 0xFFFB; }))
      << std::hex << get_channel_grid_mask(page(), 0);
  EXPECT_EQ(check(GRID_ALL_ANALOG_ID), 0);
}

TEST_F(SamplePageTest, ARangeHintClosedByEnter) {
  constexpr int kEnter = 28;
  bool seen = false;
  // show_range_hint returns when its box closes, so the key has to come from the second function,
  // which is handed the box while it is open.
  const int result = with_box([&] { return show_range_hint("coresample", "number_label", page(), 1, 9999); },
                              [&](HWND box) {
                                seen = box != 0;
                                host_->inject_key(kEnter, true);
                                host_->inject_key(kEnter, false);
                              });
  // Shows that the second function ran with a real box, so the result below was not reached
  // without one.
  EXPECT_TRUE(seen);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(GetFirstHosted(page()), 0u) << "the box is gone";
}

TEST_F(SamplePageTest, PicturesInEnglishAndChinese) {
  // 0b10110 sets bits 1, 2 and 4, which are A2, A3 and A5; bit 16 is the first one past the analog
  // channels, so the picture shows both groups.
  channel_grid_set_mask(page(), 0b10110 | uint64_t{1} << 16);
  show();
  EXPECT_TRUE(matches_reference_picture("app_sample_page_en", capture(kPageRect.right, kPageRect.bottom)));

  app_device_info.language = 2;
  begin_language_switch();
  // Between the two calls the switch is under way: both flags are set and the cursor is number 13,
  // while the toolkit already has the new language. finish_language_switch clears the flags and
  // restores cursor 0.
  EXPECT_EQ(LangSwitchState.load(), 1);
  EXPECT_EQ(language_switch_pending, 1);
  EXPECT_EQ(GetSystemCursorIndex(), 13);
  EXPECT_EQ(SystemInfo.language, 2);
  finish_language_switch();
  EXPECT_EQ(LangSwitchState.load(), 0);
  EXPECT_EQ(language_switch_pending, 0);
  EXPECT_EQ(GetSystemCursorIndex(), 0);

  // Existing controls keep the captions they were created with, so the page is built anew to pick
  // up the Chinese texts. The new grid knows nothing of the old mask, which is why it is set
  // again.
  DestroyAllControls(page());
  build_sample_page(page());
  channel_grid_set_mask(page(), 0b10110 | uint64_t{1} << 16);
  show();
  EXPECT_TRUE(matches_reference_picture("app_sample_page_zh", capture(kPageRect.right, kPageRect.bottom)));

  app_device_info.language = 1;
  begin_language_switch();
  finish_language_switch();
  EXPECT_EQ(SystemInfo.language, 1);
}

TEST_F(SamplePageTest, SwitchingToARightToLeftLanguage) {
  app_device_info.language = 31;
  begin_language_switch();
  // The direction already follows the new language before the switch is finished.
  EXPECT_TRUE(is_rtl_language());
  finish_language_switch();
  EXPECT_EQ(SystemInfo.language, 31) << "applied as \"31\"";
  app_device_info.language = 1;
  begin_language_switch();
  finish_language_switch();
  EXPECT_FALSE(is_rtl_language());
}

}  // namespace
