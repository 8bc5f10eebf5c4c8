// What the network pages look like off-screen, in English and Chinese: the
// general, FTP, SNMP, UPnP and more-settings tabs in the system menu, and the
// network detection page in the maintenance menu.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/device/device.h"
#include "core/live/submenus.h"
#include "core/pages/language.h"
#include "core/pages/menu_page_slots.h"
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
  static void switch_language(int language) {
    app_device_info.language = language;
    begin_language_switch();
    finish_language_switch();
  }
  // The page once what waits is served and two reads agree.
  testsupport::RgbPicture shot(HWND window) {
    Rect r{};
    GetWindowRect(window, &r);
    return testsupport::steady_screen_area(r, [&] {
      AwaitDesktopRouted(page());
      settle();
    });
  }
};

constexpr struct Language {
  int number;
  const char* suffix;
} kLanguages[] = {{1, "en"}, {2, "zh"}};

TEST_F(NetsetPicturesTest, GeneralTab) {
  for (const Language& language : kLanguages) {
    switch_language(language.number);
    with_netset([&](HWND page) {
      EXPECT_TRUE(matches_reference_picture(std::string("network_netset_base_") + language.suffix, shot(page)));
    });
  }
}

TEST_F(NetsetPicturesTest, FtpSnmpUpnpAndMoreTabs) {
  constexpr struct Tab {
    int index;
    const char* name;
  } kTabs[] = {{5, "ftp"}, {6, "snmp"}, {7, "upnp"}, {8, "more"}};
  for (const Language& language : kLanguages) {
    switch_language(language.number);
    with_netset([&](HWND page) {
      for (const Tab& tab : kTabs) {
        SendDlgItemMessage(page, 4101, MSG_PS_SET_ACTIVE_INDEX, static_cast<WPARAM>(tab.index), 0);
        const std::string name = std::string("network_netset_") + tab.name + "_" + language.suffix;
        EXPECT_TRUE(matches_reference_picture(name, shot(page))) << name;
      }
    });
  }
}

TEST_F(NetsetPicturesTest, NetworkDetectionTabs) {
  for (const Language& language : kLanguages) {
    switch_language(language.number);
    with_netda([&](HWND netda_page) {
      for (const int index : {0, 1, 2}) {
        SendDlgItemMessage(netda_page, 4101, MSG_PS_SET_ACTIVE_INDEX, static_cast<WPARAM>(index), 0);
        const std::string name = "network_netda_" + std::to_string(index) + "_" + language.suffix;
        EXPECT_TRUE(matches_reference_picture(name, shot(netda_page))) << name;
      }
    });
    maintenancemenu_window = HWND_INVALID;
    maintenancemenu_page = HWND_INVALID;
  }
}

// A window closed over the e-mail tab, as the soft keyboard closes over the
// disabled interval box, gives back what it covered and nothing else
// changes: the box keeps the arrow that lay beside the covered part.
TEST_F(NetsetPicturesTest, AWindowClosedOverTheEmailTabLeavesItAsItWas) {
  with_netset([&](HWND page) {
    SendDlgItemMessage(page, 4101, MSG_PS_SET_ACTIVE_INDEX, 4, 0);
    const HWND tab = static_cast<HWND>(SendDlgItemMessage(page, 4101, MSG_PS_GET_PAGE, 4, 0));
    const testsupport::RgbPicture before = shot(page);
    Rect box{};
    GetWindowRect(GetDlgItem(tab, 20358), &box);
    ClientToScreen(tab, &box.left, &box.top);
    ClientToScreen(tab, &box.right, &box.bottom);
    const HWND cover = MakeMainWindow(Rect{box.left, box.top - 40, box.left + 300, box.bottom + 40});
    settle();
    ShowWindow(cover, SHOW_CMD_HIDE);
    DestroyAndCleanUp(cover);
    EXPECT_TRUE(shot(page).rgb == before.rgb);
  });
}

}  // namespace
