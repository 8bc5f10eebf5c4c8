// The live-view settings page opened from the system menu over the
// application fixture: a tab of it to run steps in, the device capabilities
// put back after each test, and the screen once painting has settled.
#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "core/device/device.h"
#include "core/pages/menu_page_slots.h"
#include "support/screen_area.h"
#include "system/system_fixture.h"
#include "system/systemmenu.h"

// The page's Apply button.
inline constexpr int kApply = 4098;

class PreviewsetPageTest : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    saved_caps_ = device_caps;
  }
  void TearDown() override {
    device_caps = saved_caps_;
    SystemTest::TearDown();
  }
  // Runs inside with the tab (0 base, 1 view) of the page opened from the menu.
  void with_tab(int index, const std::function<void(HWND tab)>& inside) {
    with_menu([&](HWND menu) {
      SendMessage(menu, MSG_ITEM_COMMAND, SYSTEMMENU_FIRST_ITEM_ID + 4, 0);
      settle();
      ASSERT_NE(systemmenu_page, HWND_INVALID);
      if (index != 0) {
        SendDlgItemMessage(systemmenu_page, 4101, MSG_PS_SET_ACTIVE_INDEX, static_cast<WPARAM>(index), 0);
        settle();
      }
      inside(tab_of(systemmenu_page, index));
    });
  }
  // The screen once the desktop has routed what waits and two reads agree.
  testsupport::RgbPicture screen() {
    return testsupport::steady_screen_area(Rect{0, 0, 1024, 768}, [&] {
      AwaitDesktopRouted(page());
      settle();
    });
  }

 private:
  DeviceCaps saved_caps_{};
};
