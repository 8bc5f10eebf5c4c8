// The wizard's network step: its rows for one and two NICs, next without a
// change, the restart question of a work-mode change, the refusals of the
// shared checker, the rows after Next and Previous and a NIC switch after a
// bad address.
#include "system/startnetset.h"

#include <gtest/gtest.h>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/page_visits.h"
#include "network/network_fixture.h"
#include "network/nic_fields.h"
#include "system/startup_wizard.h"
#include "system/wizard_steps.h"

namespace {

constexpr int kNext = 0x1010;

class StartnetsetTest : public NetworkTest {
 protected:
  // Each test starts with the main output in wizard mode. Tests that finish the wizard check for
  // this by reading a view mode of 0 afterwards.
  void SetUp() override {
    NetworkTest::SetUp();
    set_output_login(-1, 0, main_output);
    enter_wizard_mode(main_output);
  }
  void TearDown() override {
    set_output_login(-1, 0, main_output);
    // These are globals that the wizard tests share with whatever runs next, so both entries of
    // each are set to fixed values.
    output_view_mode = {0, 0};
    output_idle_lock_enabled = {1, 1};
    NetworkTest::TearDown();
  }
  // Opens the step over the page and runs inside in its loop; the step is
  // closed afterwards unless inside ended the wizard.
  void with_step(const std::function<void(HWND step)>& inside) {
    bool ran = false;
    // Queued before the step opens, since open_startnetset returns only when the step is done. The
    // callback finds the step as the top modal window.
    then([&] {
      const HWND step = top_modal();
      inside(step);
      ran = true;
      // When inside has gone on to the end of the wizard the step's window is already gone, and
      // only a step that is still there is closed.
      if (IsWindow(step)) SendMessage(step, MSG_CLOSE_REQUEST, 0, 0);
    });
    open_startnetset(page());
    EXPECT_TRUE(ran);
  }
  std::string next_box(HWND step, int answer_id = 1) { return box_of(step, kNext, 0, answer_id); }
};

TEST_F(StartnetsetTest, OneNicHasNoModeRowsAndTheTypeRowMovesUp) {
  // Declared outside both openings so that positions from two different steps can be compared at
  // the end.
  Rect one{}, two{};
  with_step([&](HWND step) {
    for (int id : {NIC_MODE_ID, NIC_SELECT_ID, NIC_ROUTE_ID, NIC_MTU_ID, NIC_IPV6_ID})
      EXPECT_EQ(GetDlgItem(step, id), 0u) << id;
    GetWindowRect(GetDlgItem(step, NIC_TYPE_ID), &one);
  });
  // Read between the two openings, so the count covers the first one alone.
  EXPECT_EQ(visits_of(main_output, STARTNETSET_VISIT), 1);
  device_caps.nic_count = 2;
  with_step([&](HWND step) {
    GetWindowRect(GetDlgItem(step, NIC_MODE_ID), &two);
    EXPECT_NE(GetDlgItem(step, NIC_ROUTE_ID), 0u);
  });
  // With one NIC the type row takes the very top edge that the mode row has with two.
  EXPECT_EQ(one.top, two.top);
}

TEST_F(StartnetsetTest, NextWithoutAChangeAsksNothingAndGoesOn) {
  with_step([&](HWND step) {
    std::string next_caption;
    // The disk step opens inside the Next command below, so the callback that reads its caption
    // and ends the wizard has to be waiting beforehand.
    then([&] {
      const HWND next_step = top_modal();
      next_caption = GetWindowCaption(next_step);
      SendMessage(next_step, MSG_ITEM_COMMAND, 4097, 0);  // the disk step's OK ends the wizard
    });
    command(step, kNext);
    EXPECT_EQ(next_caption, caption("startdisk", "win_startdisk")) << "no question before the disk step";
    EXPECT_EQ(startnetset_changed, 0);
  });
  EXPECT_EQ(get_output_view_mode(main_output), 0);
}

TEST_F(StartnetsetTest, NextRefusesWhatTheCheckerRefusesAndStays) {
  // Each case gives the field to spoil, the bad text, the notification that field sends and the
  // caption the refusal must contain.
  struct Case {
    int id;
    const char* text;
    int code;
    const char* key;
  } cases[] = {
      {NIC_IPV4_ID, "", NOTIFY_IPEDIT_FIELD_CHANGED, "ipv4"},
      {NIC_IPV4_ID, "192.168.1", NOTIFY_IPEDIT_FIELD_CHANGED, "ipv4"},
      {NIC_IPV4_ID, "0.1.2.3", NOTIFY_IPEDIT_FIELD_CHANGED, "ipv4"},
      {NIC_IPV4_ID, "127.0.0.1", NOTIFY_IPEDIT_FIELD_CHANGED, "ip_err_127"},
      {NIC_MASK_ID, "", NOTIFY_IPEDIT_FIELD_CHANGED, "maskv4"},
      {NIC_GATEWAY_ID, "0.1.2.3", NOTIFY_IPEDIT_FIELD_CHANGED, "gatewayv4"},
      {NIC_DNS1_ID, "0.0.0.0", NOTIFY_EDIT_CHANGED_SLE, "predns"},
  };
  for (const Case& c : cases) {
    with_step([&](HWND step) {
      // DHCP is switched off first so that the address fields count.
      SendDlgItemMessage(step, NIC_DHCP_ID, MSG_BTN_SET_CHECK, 0, 0);
      command(step, NIC_DHCP_ID);
      type(step, NIC_IPV4_ID, "192.168.1.64", NOTIFY_IPEDIT_FIELD_CHANGED);
      type(step, NIC_MASK_ID, "255.255.255.0", NOTIFY_IPEDIT_FIELD_CHANGED);
      type(step, c.id, c.text, c.code);
      const std::string text = next_box(step);
      EXPECT_NE(text.find(caption("netset", c.key)), std::string::npos) << c.text << ": " << text;
      EXPECT_TRUE(IsWindow(step)) << "the step stays";
      EXPECT_EQ(GetFocusChild(step), GetDlgItem(step, c.id)) << c.text;
    });
  }
}

// Next then Previous comes back to what was typed, with the rows as the
// DHCP box has them.
TEST_F(StartnetsetTest, BackFromTheDiskStepTheRowsShowWhatWasTyped) {
  with_step([&](HWND step) {
    EXPECT_TRUE(box_checked(step, NIC_DHCP_ID)) << "the device's DHCP";
    EXPECT_EQ(values_of(step, NIC_TYPE_ID), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    SendDlgItemMessage(step, NIC_DHCP_ID, MSG_BTN_SET_CHECK, 0, 0);
    command(step, NIC_DHCP_ID);
    type(step, NIC_IPV4_ID, "192.168.1.64", NOTIFY_IPEDIT_FIELD_CHANGED);
    type(step, NIC_MASK_ID, "255.255.255.0", NOTIFY_IPEDIT_FIELD_CHANGED);
    type(step, NIC_DNS1_ID, "8.8.8.8", NOTIFY_EDIT_CHANGED_SLE);
    bool disk_step = false;
    // Sends Previous from whatever window Next brought up, and notes whether that was a window
    // other than this step.
    then([&] {
      const HWND next_step = top_modal();
      disk_step = next_step != step;
      SendMessage(next_step, MSG_ITEM_COMMAND, WIZARD_PREVIOUS_ID, 0);
    });
    command(step, kNext);
    // Stops here if Next never left the step; the fields below would otherwise still hold the
    // typing and the checks would pass for nothing.
    ASSERT_TRUE(disk_step);
    ASSERT_TRUE(IsWindow(step));
    EXPECT_FALSE(box_checked(step, NIC_DHCP_ID));
    EXPECT_EQ(nic_field_text(step, NIC_IPV4_ID), "192.168.1.64");
    EXPECT_EQ(nic_field_text(step, NIC_DNS1_ID), "8.8.8.8");
    for (int id : {NIC_IPV4_ID, NIC_MASK_ID, NIC_GATEWAY_ID, NIC_DNS1_ID, NIC_DNS2_ID})
      EXPECT_TRUE(enabled(step, id)) << id;
  });
}

TEST_F(StartnetsetTest, AModeChangeAsksForARestart) {
  // With a single NIC the step has no mode row, so the second one is needed before the step opens.
  device_caps.nic_count = 2;
  with_step([&](HWND step) {
    choose(step, NIC_MODE_ID, 0);
    EXPECT_EQ(nic_page_state.work_mode, 0);
    // The bonded interface has no DHCP on this device: it needs an address.
    EXPECT_FALSE(box_checked(step, NIC_DHCP_ID));
    type(step, NIC_IPV4_ID, "192.168.1.64", NOTIFY_IPEDIT_FIELD_CHANGED);
    type(step, NIC_MASK_ID, "255.255.255.0", NOTIFY_IPEDIT_FIELD_CHANGED);
    // Answer 7 is "no": the step stays open and the power flag is untouched.
    EXPECT_NE(next_box(step, 7).find(caption("netset", "param_reboot")), std::string::npos);
    EXPECT_TRUE(IsWindow(step)) << "no stays with no message";
    EXPECT_EQ(PowerKeyDownFlag.load(), 0);

    bool hint = false;
    // Three callbacks are nested, one for each window in turn: the question, the hint and the disk
    // step. Each queues the next before it answers or closes its own window, because that action
    // is what brings the next window up.
    then([&] {
      const HWND box = top_modal();
      EXPECT_NE(box_text(box).find(caption("netset", "param_reboot")), std::string::npos);
      then([&] {
        // True only if a new window is on top, neither the question box nor the step beneath it.
        hint = top_modal() != box && top_modal() != step;
        // The wizard goes on to the disk step, whose OK ends it.
        then([&] { SendMessage(top_modal(), MSG_ITEM_COMMAND, 4097, 0); });
        SendMessage(top_modal(), MSG_CLOSE_REQUEST, 0, 0);
      });
      // Answer 6 is "yes", and the hint follows from it.
      answer(box, 6);
    });
    command(step, kNext);
    EXPECT_TRUE(hint) << "yes shows the rebooting hint";
  });
  EXPECT_EQ(get_output_view_mode(main_output), 0) << "after the hint the wizard went on";
}

TEST_F(StartnetsetTest, ANicSwitchAfterABadAddressKeepsTheShownNic) {
  device_caps.nic_count = 2;
  with_step([&](HWND step) {
    choose(step, NIC_MODE_ID, 2);
    ASSERT_EQ(nic_page_state.work_mode, 2);
    SendDlgItemMessage(step, NIC_DHCP_ID, MSG_BTN_SET_CHECK, 0, 0);
    command(step, NIC_DHCP_ID);
    type(step, NIC_IPV4_ID, "0.1.2.3", NOTIFY_IPEDIT_FIELD_CHANGED);
    SendDlgItemMessage(step, NIC_SELECT_ID, MSG_CB_SET_CUR_VALUE, 1, 0);
    const std::string text = box_of(step, NIC_SELECT_ID, NOTIFY_CB_SEL_CHANGED);
    EXPECT_NE(text.find(caption("netset", "ipv4")), std::string::npos) << text;
    // After the refusal the page state and the combobox must agree on NIC 0, although the combobox
    // was set to 1 just before, and the table must not have taken 0.1.2.3.
    EXPECT_EQ(nic_page_state.selected_nic, 0);
    EXPECT_EQ(combo_value(step, NIC_SELECT_ID), 0);
    EXPECT_EQ(nic_config_table[0].block.ipv4.ipv4, 0u) << "nothing kept";

    type(step, NIC_IPV4_ID, "192.168.1.64", NOTIFY_IPEDIT_FIELD_CHANGED);
    type(step, NIC_MASK_ID, "255.255.255.0", NOTIFY_IPEDIT_FIELD_CHANGED);
    // The same switch again with a good address: no box this time, and leaving NIC 0 is what
    // stores its block.
    SendDlgItemMessage(step, NIC_SELECT_ID, MSG_CB_SET_CUR_VALUE, 1, 0);
    EXPECT_EQ(box_of(step, NIC_SELECT_ID, NOTIFY_CB_SEL_CHANGED), "");
    EXPECT_EQ(nic_page_state.selected_nic, 1);
    EXPECT_EQ(nic_config_table[0].stored, 1u);
    EXPECT_EQ(nic_config_table[0].block.ipv4.ipv4, 0xC0A80140u);
  });
}

}  // namespace
