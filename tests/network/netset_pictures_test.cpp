// What the network pages look like off-screen: the general tab in the
// system menu, in English and Chinese.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/device.h"
#include "core/language.h"
#include "core/menu_page_slots.h"
#include "network/network_fixture.h"
#include "support/gui_session.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

using testsupport::matches_reference_picture;

class NetsetPicturesTest : public NetworkTest {
 protected:
  void TearDown() override {
    if (app_device_info.language != 1) {
      app_device_info.language = 1;
      begin_language_switch();
      finish_language_switch();
    }
    NetworkTest::TearDown();
  }
  // The page once what waits is served and two reads agree.
  testsupport::RgbPicture shot(HWND window) {
    Rect r{};
    GetWindowRect(window, &r);
    testsupport::RgbPicture last;
    for (int i = 0; i < 100; ++i) {
      AwaitDesktopRouted(page());
      settle();
      testsupport::RgbPicture now = testsupport::screen_area(r);
      if (i > 0 && now.rgb == last.rgb) return now;
      last = std::move(now);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return last;
  }
};

TEST_F(NetsetPicturesTest, GeneralTab) {
  with_netset([&](HWND page) { EXPECT_TRUE(matches_reference_picture("network_netset_base_en", shot(page))); });
  app_device_info.language = 2;
  begin_language_switch();
  finish_language_switch();
  with_netset([&](HWND page) { EXPECT_TRUE(matches_reference_picture("network_netset_base_zh", shot(page))); });
}

}  // namespace
