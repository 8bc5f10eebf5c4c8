// The network page from the system menu: its tabs for the device's
// capabilities, the general tab's rows, the DHCP and PPPoE interplay, the
// messages of the result codes and what apply refuses and keeps.
#include <gtest/gtest.h>

#include <vector>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "network/netset.h"
#include "network/network_fixture.h"
#include "network/network_pages.h"
#include "network/network_test_values.h"
#include "network/nic_fields.h"

namespace {

using NetsetBaseTest = NetworkTest;

// Opens the page twice, with one NIC and then with two, and compares where the first row lands.
// The tab titles are compared by index, so their order counts as well as their number.
TEST_F(NetsetBaseTest, DefaultCapabilitiesGiveNineTabsAndOneNicRows) {
  // Kept outside the first lambda because the rectangle is compared after that page is gone.
  Rect type_row{};
  with_netset([&](HWND page) {
    const char* keys[] = {"tab_netset_base", "tab_netset_pppoe", "tab_netset_ddns",
                          "tab_netset_ntp",  "tab_netset_email", "tab_netset_ftp",
                          "tab_netset_snmp", "tab_netset_upnp",  "tab_netset_host"};
    ASSERT_EQ(SendDlgItemMessage(page, 4101, MSG_PS_GET_PAGE_COUNT, 0, 0), 9);
    for (int i = 0; i < 9; ++i) {
      char title[64] = {};
      SendDlgItemMessage(page, 4101, MSG_PS_GET_TITLE, i, reinterpret_cast<LPARAM>(title));
      EXPECT_EQ(title, caption("netset", keys[i])) << i;
    }
    const HWND base = tab_of(page, 0);
    // GetDlgItem gives 0 for a control that was not created, so these rows must be absent from the
    // tab and not just greyed.
    for (int id : {NIC_MODE_ID, NIC_SELECT_ID, NIC_ROUTE_ID, NIC_POE_ID}) EXPECT_EQ(GetDlgItem(base, id), 0u) << id;
    for (int id : {NIC_IPV6_ID, NIC_PREFIX6_ID, NIC_GATEWAY6_ID, NIC_MTU_ID}) EXPECT_NE(GetDlgItem(base, id), 0u) << id;
    EXPECT_EQ(values_of(base, NIC_TYPE_ID), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(combo_text(base, NIC_TYPE_ID), caption("netset", "nettypeadapt"));
    GetWindowRect(GetDlgItem(base, NIC_TYPE_ID), &type_row);
    EXPECT_FALSE(enabled(base, kApply));
  });
  // The capability is changed between two openings, so the second page is built with the work-mode
  // row that the first one left out.
  device_caps.nic_count = 2;
  with_netset([&](HWND page) {
    Rect mode_row{};
    GetWindowRect(GetDlgItem(tab_of(page, 0), NIC_MODE_ID), &mode_row);
    EXPECT_EQ(type_row.top, mode_row.top) << "one NIC: the type row sits where the work-mode row is";
  });
}

// The rows the device reports show what it reports, and a dash stands for
// a MAC address it does not have.
TEST_F(NetsetBaseTest, TheMacAndMtuRowsShowTheDevicesValues) {
  with_netset([&](HWND page) {
    const HWND base = tab_of(page, 0);
    EXPECT_EQ(text_of(GetDlgItem(base, NIC_MAC_ID)), "-");
    EXPECT_EQ(nic_field_text(base, NIC_MTU_ID), "1500");
  });
}

// With net_features at 0x04 the page has six tabs, three fewer than the nine of the default
// capabilities.
TEST_F(NetsetBaseTest, TabsFollowTheNetworkFeatures) {
  device_caps.net_features = 0x04;
  with_netset([&](HWND page) { EXPECT_EQ(SendDlgItemMessage(page, 4101, MSG_PS_GET_PAGE_COUNT, 0, 0), 6); });
}

// Class 1 drops the values 3, 4 and 5 from the type list, and the current entry gets the caption
// without 1000M in place of the usual adaptive one.
TEST_F(NetsetBaseTest, ClassOneOffersTheSlowTypesAndAdaptiveWithout1000M) {
  device_caps.net_class = 1;
  with_netset([&](HWND page) {
    const HWND base = tab_of(page, 0);
    EXPECT_EQ(values_of(base, NIC_TYPE_ID), (std::vector<int>{1, 2, 6}));
    EXPECT_EQ(combo_text(base, NIC_TYPE_ID), caption("netset", "nettypeadapt_no_1000m"));
  });
}

// The DHCP box says why the address rows are greyed: ticked while DHCP
// serves them, and unticking it opens them for typing.
TEST_F(NetsetBaseTest, TheDhcpBoxFollowsTheDevicesDhcpAndOpensTheRows) {
  with_netset([&](HWND page) {
    const HWND base = tab_of(page, 0);
    EXPECT_TRUE(box_checked(base, NIC_DHCP_ID));
    for (int id : {NIC_IPV4_ID, NIC_MASK_ID, NIC_GATEWAY_ID, NIC_DNS1_ID, NIC_DNS2_ID}) {
      EXPECT_FALSE(enabled(base, id)) << id;
      // A row's label has the id of its field plus 256, so field and label can be checked in one
      // loop and must be greyed together.
      EXPECT_FALSE(enabled(base, id + 256)) << "label " << id;
      EXPECT_EQ(nic_field_text(base, id), "") << id;
    }
    // Setting the check changes the box alone; the command after it delivers the notification that
    // a click would, and that is what opens the rows.
    SendDlgItemMessage(base, NIC_DHCP_ID, MSG_BTN_SET_CHECK, 0, 0);
    command(base, NIC_DHCP_ID);
    for (int id : {NIC_IPV4_ID, NIC_MASK_ID, NIC_GATEWAY_ID, NIC_DNS1_ID, NIC_DNS2_ID})
      EXPECT_TRUE(enabled(base, id)) << id;
    EXPECT_TRUE(enabled(base, kApply));
  });
}

TEST_F(NetsetBaseTest, DhcpWhilePppoeIsOnIsRefused) {
  with_netset([&](HWND page) {
    const HWND base = tab_of(page, 0);
    // The PPPoE state is written straight into the page state, so the refusal is tested without
    // going through the PPPoE tab.
    nic_page_state.pppoe_on = 1;
    SendDlgItemMessage(base, NIC_DHCP_ID, MSG_BTN_SET_CHECK, 1, 0);
    const std::string text = box_of(base, NIC_DHCP_ID);
    EXPECT_NE(text.find(caption("netset", "pppoe_dhcp_dis")), std::string::npos) << text;
    EXPECT_EQ(last_box_style, 48) << "a warning";
    // The box was ticked before the command went out, so finding it clear shows that the refusal
    // took the tick back.
    EXPECT_FALSE(box_checked(base, NIC_DHCP_ID));
  });
}

TEST_F(NetsetBaseTest, ResultCodesNameTheirFieldOrNothing) {
  with_netset([&](HWND page) {
    const HWND base = tab_of(page, 0);
    // The range message must carry the field's caption and both limits, 500 and 9676, and the
    // focus goes to the MTU row so the value can be typed again.
    std::string text = box_during([&] { show_netset_error(NETSET_MTU_RANGE, base); });
    EXPECT_NE(text.find(caption("netset", "mtu")), std::string::npos) << text;
    EXPECT_NE(text.find("500"), std::string::npos) << text;
    EXPECT_NE(text.find("9676"), std::string::npos) << text;
    EXPECT_EQ(GetFocusChild(base), GetDlgItem(base, NIC_MTU_ID));

    // This code has a text of its own and a warning style; the focus still goes to the IPv4 row,
    // the one to correct.
    text = box_during([&] { show_netset_error(NETSET_HOST_BROADCAST, base); });
    EXPECT_NE(text.find(caption("netset", "host_err_255")), std::string::npos) << text;
    EXPECT_EQ(last_box_style, 48) << "a warning";
    EXPECT_EQ(GetFocusChild(base), GetDlgItem(base, NIC_IPV4_ID));

    // Success shows no box, which box_during reports as an empty text.
    EXPECT_EQ(box_during([&] { show_netset_error(NETSET_DONE, base); }), "");
    // A code without a message of its own is shown as a decimal number: 0x2000F9 must appear as
    // 2097401.
    text = box_during([&] { show_netset_error(0x2000F9, base); });
    EXPECT_NE(text.find(std::to_string(0x2000F9)), std::string::npos) << text;
  });
}

// Without DHCP apply refuses an address or mask that is empty, incomplete
// or not a host's, keeping the typing; an accepted one stays shown.
TEST_F(NetsetBaseTest, ApplyRefusesWhatIsNoAddressAndKeepsWhatItTook) {
  with_netset([&](HWND page) {
    const HWND base = tab_of(page, 0);
    SendDlgItemMessage(base, NIC_DHCP_ID, MSG_BTN_SET_CHECK, 0, 0);
    command(base, NIC_DHCP_ID);
    // The address is checked before the mask: the first row leaves both empty and expects the
    // message for ipv4. The mask rows therefore carry a complete address, and the loopback row has
    // both fields complete, so it reaches the check with its own text.
    const struct {
      const char* address;
      const char* mask;
      const char* message;  // the valid-wanted hint of this row, or this text
      bool wanted;
    } refused[] = {
        {"", "", "ipv4", true},
        {"192.168.1", "255.255.255.0", "ipv4", true},
        {"192.168.1.64", "", "maskv4", true},
        {"192.168.1.64", "255.255", "maskv4", true},
        {"127.0.0.1", "255.0.0.0", "ip_err_127", false},
    };
    for (const auto& c : refused) {
      type(base, NIC_IPV4_ID, c.address, NOTIFY_IPEDIT_FIELD_CHANGED);
      type(base, NIC_MASK_ID, c.mask, NOTIFY_IPEDIT_FIELD_CHANGED);
      std::string expected = c.wanted ? caption("commons", "validwanted") : caption("netset", c.message);
      // The hint has a %s where the field's caption belongs. The caption text must contain it,
      // since replace throws out_of_range when find returns npos.
      if (c.wanted) expected.replace(expected.find("%s"), 2, caption("netset", c.message));
      const std::string text = box_of(base, kApply);
      EXPECT_NE(text.find(expected), std::string::npos) << c.address << " / " << c.mask << ": " << text;
      // A refusal leaves apply enabled, so the next row can be typed and applied on the same page.
      EXPECT_TRUE(enabled(base, kApply)) << c.address;
    }
    EXPECT_EQ(nic_field_text(base, NIC_IPV4_ID), "127.0.0.1") << "the typing stays";

    // Typed over the refused loopback address on the same page, so this also shows that an earlier
    // refusal does not block a later apply.
    type(base, NIC_IPV4_ID, "192.168.1.64", NOTIFY_IPEDIT_FIELD_CHANGED);
    type(base, NIC_MASK_ID, "255.255.255.0", NOTIFY_IPEDIT_FIELD_CHANGED);
    type(base, NIC_MTU_ID, "1500", NOTIFY_EDIT_CHANGED_SLE);
    EXPECT_EQ(box_of(base, kApply), "");
    EXPECT_FALSE(box_checked(base, NIC_DHCP_ID));
    EXPECT_EQ(nic_field_text(base, NIC_IPV4_ID), "192.168.1.64");
    EXPECT_TRUE(enabled(base, NIC_IPV4_ID));
    EXPECT_EQ(nic_field_text(base, NIC_MTU_ID), "1500");
    // A successful apply clears the edit flag of the first entry and greys the button, while the
    // DHCP box stays clear and the address rows stay open.
    EXPECT_EQ(nic_edit_flags[0], 0);
    EXPECT_FALSE(enabled(base, kApply));
  });
}

TEST_F(NetsetBaseTest, WithoutTheParameterRightThePageIsRefused) {
  with_menu([&](HWND menu) {
    // With this login open_netset must return HWND_INVALID and show the permission text. The call
    // with 0 afterwards takes the login back before the menu is closed.
    set_output_login(-1, 1, main_output);
    std::string text = box_during([&] { EXPECT_EQ(open_netset(menu), HWND_INVALID); });
    EXPECT_NE(text.find(caption("commons", "permission")), std::string::npos) << text;
    set_output_login(-1, 0, main_output);
  });
}

}  // namespace
