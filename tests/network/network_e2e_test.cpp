// The network pages used the way a person uses them, on the off-screen
// host: a click on the system menu's network item, DHCP ticked and
// unticked by clicks, a loopback address refused on a click on apply, NTP
// ticked by a click and an interval of 0 refused likewise; then a click on the maintenance menu's network
// detection item and its traffic tab.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "core/live/submenus.h"
#include "core/pages/menu_page_slots.h"
#include "host/offscreen.h"
#include "network/network_fixture.h"
#include "network/network_test_values.h"
#include "network/nic_fields.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"
#include "system/systemmenu.h"

namespace {

using testsupport::matches_reference_picture;

class NetworkEndToEndTest : public NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    host_ = host::OffscreenBackend::active();
    ASSERT_NE(host_, nullptr);
    park_pointer();
  }
  void park_pointer() {
    host_->inject_pointer(0, 767);
    for (int i = 0; i < 5; ++i) {
      settle();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // A left click in the middle of the control; it travels through the
  // input thread.
  void click(HWND parent, int id) {
    Rect r{};
    GetWindowRect(GetDlgItem(parent, id), &r);
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    ClientToScreen(parent, &x, &y);
    host_->inject_pointer(x, y);
    host_->inject_button(host::kButtonLeft, true);
    host_->inject_button(host::kButtonLeft, false);
  }
  // The box the next click shows: its text, answered with OK.
  std::string box_of_click(HWND parent, int id) {
    std::string text;
    bool seen = false;
    const HWND before = top_modal();
    std::function<void(int)> look = [&](int tries) {
      const HWND top = top_modal();
      if (top != before && title_of(top) == caption("commons", "attention")) {
        text = box_text(top);
        seen = true;
        answer(top, 1);
        return;
      }
      if (tries <= 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      then([&look, tries] { look(tries - 1); });
    };
    then([&] { look(1000); });
    click(parent, id);
    pump_until([&] { return seen; });
    return text;
  }
  static bool checked(HWND parent, int id) { return SendDlgItemMessage(parent, id, MSG_BTN_GET_CHECK, 0, 0) == 1; }
  // The window's area of the frame once two reads agree.
  testsupport::RgbPicture shot(HWND window) {
    Rect r{};
    GetWindowRect(window, &r);
    return testsupport::steady_screen_area(r, [&] { settle(); });
  }
  host::OffscreenBackend* host_ = nullptr;
};

TEST_F(NetworkEndToEndTest, GeneralAndNtpTabsRefuseWhatTheyMust) {
  with_menu([&](HWND menu) {
    click(menu, SYSTEMMENU_FIRST_ITEM_ID + 1);
    ASSERT_TRUE(pump_until(
        [] { return systemmenu_page != HWND_INVALID && GetDlgItem(tab_of(systemmenu_page, 0), NIC_TYPE_ID) != 0; }));
    const HWND page = systemmenu_page;
    park_pointer();
    EXPECT_TRUE(matches_reference_picture("network_e2e_general", shot(page)));

    const HWND base = tab_of(page, 0);
    // The box starts ticked with the device's DHCP: one click opens the rows.
    for (const bool on : {false, true, false}) {
      click(base, NIC_DHCP_ID);
      EXPECT_TRUE(pump_until([&] { return checked(base, NIC_DHCP_ID) == on && enabled(base, NIC_IPV4_ID) == !on; }))
          << "DHCP " << (on ? "ticked" : "unticked") << " by a click";
      park_pointer();  // away and back: the next click is no double click
    }
    EXPECT_TRUE(enabled(base, NIC_IPV4_ID));
    type(base, NIC_IPV4_ID, "127.0.0.1", NOTIFY_IPEDIT_FIELD_CHANGED);
    const std::string refused = box_of_click(base, kApply);
    EXPECT_NE(refused.find(caption("netset", "ip_err_127")), std::string::npos) << refused;
    EXPECT_EQ(nic_field_text(base, NIC_IPV4_ID), "127.0.0.1") << "the typing stays";

    SendDlgItemMessage(page, 4101, MSG_PS_SET_ACTIVE_INDEX, 3, 0);
    const HWND ntp = tab_of(page, 3);
    settle();
    click(ntp, kNtpEnable);
    EXPECT_TRUE(pump_until([&] { return checked(ntp, kNtpEnable) && enabled(ntp, kInterval); }))
        << "NTP ticked by a click";
    type(ntp, kInterval, "0", NOTIFY_EDIT_CHANGED_SLE);
    park_pointer();
    const std::string range = box_of_click(ntp, kApply);
    EXPECT_NE(range.find(caption("netset", "interval")), std::string::npos) << range;
    EXPECT_NE(range.find("10080"), std::string::npos) << range;
    park_pointer();
  });
}

TEST_F(NetworkEndToEndTest, NetworkDetectionShowsItsTrafficTab) {
  bool ran = false;
  then([&] {
    const HWND menu = maintenancemenu_window;
    if (menu == HWND_INVALID) return;
    click(menu, static_cast<int>(MAINTENANCEMENU_FIRST_ID + 5));
    const bool opened = pump_until(
        [] { return maintenancemenu_page != HWND_INVALID && GetDlgItem(tab_of(maintenancemenu_page, 2), 21104) != 0; });
    EXPECT_TRUE(opened);
    if (opened) {
      park_pointer();
      EXPECT_TRUE(matches_reference_picture("network_e2e_netda", shot(maintenancemenu_page)));
      ran = true;
    }
    SendMessage(menu, MSG_CLOSE_REQUEST, 0, 0);
  });
  open_maintenancemenu(page());
  EXPECT_TRUE(ran);
  maintenancemenu_window = HWND_INVALID;
  maintenancemenu_page = HWND_INVALID;
}

}  // namespace
