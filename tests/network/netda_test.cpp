// The network detection page: the traffic grid and lines as drawn, the
// bandwidth rows, the empty interface lists, the section titles' inset,
// the interface dialog behind the parameter right, and the traffic timer
// going with its tab.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/live/submenus.h"
#include "core/pages/app_messages.h"
#include "core/pages/menu_page_slots.h"
#include "lumgui/listview.h"
#include "lumgui/propsheet.h"
#include "network/netda_page.h"
#include "network/network_fixture.h"
#include "network/network_test_values.h"
#include "network/nic_fields.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

// Adds to the network fixture what these tests need to look into the page: its tab windows, and
// its pixels as they stand on the screen. repaint() fills shot_, and pixel() and the reference
// picture read from it.
class NetdaTest : public NetworkTest {
 protected:
  void TearDown() override {
    // Closes a page that a test left open. The handles are then reset, so the next test starts
    // with no page, and the base class takes down its part last.
    if (maintenancemenu_page != HWND_INVALID) SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
    maintenancemenu_page = HWND_INVALID;
    maintenancemenu_window = HWND_INVALID;
    NetworkTest::TearDown();
  }
  // Control 4101 is the property sheet, which answers with the window of the page at this index: 0
  // is the traffic tab, 1 the detect tab, 2 the statistics.
  static HWND tab(HWND netda_page, int index) {
    return static_cast<HWND>(SendDlgItemMessage(netda_page, 4101, MSG_PS_GET_PAGE, static_cast<WPARAM>(index), 0));
  }
  // The window's client area as drawn; pixel() reads it in client
  // coordinates.
  void take(HWND window) {
    Rect r{};
    GetClientRect(window, &r);
    // Both corners are moved to screen coordinates because the picture is cut from the screen. Its
    // pixel (0, 0) is therefore the client area's top left corner.
    ClientToScreen(window, &r.left, &r.top);
    ClientToScreen(window, &r.right, &r.bottom);
    shot_ = testsupport::screen_area(r);
  }
  // Needs an earlier take(). Coordinates are not checked here and must lie inside the picture.
  Rgb pixel(int x, int y) const {
    const uint8_t* p = shot_.at(x, y);
    return {p[0], p[1], p[2]};
  }
  testsupport::RgbPicture shot_;
  // Converts a pixel value to the red, green and blue bytes that pixel() returns, so the two can
  // be compared. It borrows a device context of the open page, so it works only while the page
  // exists.
  static Rgb colour_of(uint32_t pixel_value) {
    Rgb rgb{};
    const HDC dc = GetClientDC(maintenancemenu_page);
    Pixel2RGB(dc, pixel_value, &rgb[0], &rgb[1], &rgb[2]);
    ReleaseDC(dc);
    return rgb;
  }
  void repaint(HWND window) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window, TRUE);
    // Lets the drawing finish before the picture is taken.
    settle();
    take(window);
  }
};

TEST_F(NetdaTest, TheTrafficGridHasFifteenColumnsAndEightRows) {
  with_netda([&](HWND netda_page) {
    const HWND traffic = tab(netda_page, 0);
    ASSERT_TRUE(traffic);
    netda.series_valid[0] = 0;  // the grid alone
    repaint(traffic);
    Rect g{};
    ASSERT_TRUE(netda_graph_rect(&g));
    const int w = g.right - g.left, h = g.bottom - g.top;
    const Rgb grid = colour_of(SysPixelIndex[7]);
    const Rgb back = colour_of(SystemInfo.background_pixel);
    // Half a row down and half a column across, so each scan runs between the lines parallel to it
    // and meets only the crossing ones. With a height of 160 a row is 20 high and the scan lies 10
    // below the top.
    const int between_rows = g.top + h / 16;
    const int between_columns = g.left + w / 30;
    int vertical = 0, horizontal = 0;
    // Both scans include the far edge, because the rectangle's right and bottom are themselves
    // drawn on. The left edge has a line and the right has none, which gives 15; the bottom has
    // one and the top has none, which gives 8.
    for (int x = g.left; x <= g.right; ++x) vertical += pixel(x, between_rows) == grid;
    for (int y = g.top; y <= g.bottom; ++y) horizontal += pixel(between_columns, y) == grid;
    EXPECT_EQ(vertical, 15);
    EXPECT_EQ(horizontal, 8);
    EXPECT_EQ(pixel(between_columns, g.top), back) << "no line along the top edge";
    EXPECT_EQ(pixel(g.right, between_rows), back) << "none along the right edge";
    EXPECT_EQ(pixel(between_columns, g.bottom), grid) << "the bottom row closes the grid";
    EXPECT_EQ(netda.nic_count, -1);
    EXPECT_TRUE(testsupport::matches_reference_picture("network_netda_traffic", shot_));
  });
}

// Both series show from the start, each from the bottom edge to the top
// edge: with zero samples both lie flat on the bottom edge, the second drawn
// over the first. The speeds beside the legend stay empty.
TEST_F(NetdaTest, SamplesAreDrawnFromTheBottomEdgeToTheTopEdge) {
  with_netda([&](HWND netda_page) {
    const HWND traffic = tab(netda_page, 0);
    for (const int id : {NETDA_UPLOAD_ID, NETDA_DOWNLOAD_ID, NETDA_CURNIC_ID}) {
      const HWND label = GetDlgItem(traffic, id);
      ASSERT_TRUE(label) << id;
      char text[64] = "";
      GetWindowText(label, text, sizeof text);
      EXPECT_STREQ(text, "") << id;
    }
    Rect g{};
    ASSERT_TRUE(netda_graph_rect(&g));
    // With samples 0 to 60 across the width, this column is sample 30.
    const int middle = g.left + (g.right - g.left) / 2;
    const Rgb green = colour_of(SysPixelIndex[10]), yellow = colour_of(SysPixelIndex[14]);
    repaint(traffic);
    EXPECT_EQ(pixel(middle, g.bottom), yellow) << "zero samples of both on the bottom edge";
    // The flat line must not reach even one pixel above the edge.
    for (int lift = 1; lift <= 3; ++lift) EXPECT_NE(pixel(middle, g.bottom - lift), yellow) << lift;

    // Samples run from right to left: 0 at the right edge, 60 at the left. Full scale is 1024, so
    // 5000 is clipped to the top edge and 512 stands half way up. The first series is green and
    // the second yellow.
    netda.series1[0][60] = 5000;  // above full scale
    netda.series2[0][30] = 512;   // half scale, at the middle
    repaint(traffic);
    EXPECT_EQ(pixel(g.left, g.top), green) << "sample 60 at the left, clipped to the top";
    // Sample 0 is still zero in both series, so the second covers the first here.
    EXPECT_EQ(pixel(g.right, g.bottom), yellow);
    EXPECT_EQ(pixel(middle, g.bottom - (g.bottom - g.top) / 2), yellow) << "half scale, half way up";
    // The peak stays at the left edge; sample 30 of the first series is still zero.
    EXPECT_NE(pixel(middle, g.top), green);

    // One flag covers both series, so neither colour may remain.
    netda.series_valid[0] = 0;
    repaint(traffic);
    EXPECT_NE(pixel(middle, g.bottom), yellow) << "no line while the series is not valid";
    EXPECT_NE(pixel(middle, g.bottom), green);
  });
}

TEST_F(NetdaTest, StatisticsListTheKindsOfTheDevicesClass) {
  struct Case {
    int net_class;
    std::vector<std::string> keys;
  } cases[] = {
      {2, {"net_res_ipc", "net_res_prev", "net_res_play", "net_res_idle_receive", "net_res_idle_send"}},
      {1, {"net_res_ipc", "net_res_prev", "net_res_play", "net_res_idle_total"}},
      {3,
       {"net_res_ipc", "net_res_prev", "net_res_play", "net_res_idle_total", "net_res_idle_receive",
        "net_res_idle_send"}},
  };
  for (const Case& c : cases) {
    // Set before the page opens, since the list is filled while the page is built. The first three
    // rows are common to all classes; class 1 adds the idle total, class 2 idle receive and send,
    // class 3 all three.
    device_caps.field_104 = static_cast<uint8_t>(c.net_class);
    with_netda([&](HWND netda_page) {
      const HWND list = GetDlgItem(tab(netda_page, 2), NETDA_STATLIST_ID);
      // Stops this lambda on a wrong count, before cells that do not exist are read.
      ASSERT_EQ(row_count(list), static_cast<int>(c.keys.size())) << c.net_class;
      for (size_t i = 0; i < c.keys.size(); ++i) {
        EXPECT_EQ(cell_text(list, static_cast<int>(i), 0), caption("netda", c.keys[i].c_str())) << c.net_class;
        EXPECT_EQ(cell_text(list, static_cast<int>(i), 1), "0bps");
      }
    });
  }
}

TEST_F(NetdaTest, TheDetectTabListsNoInterfaces) {
  with_netda([&](HWND netda_page) {
    const HWND detect = tab(netda_page, 1);
    EXPECT_EQ(SendDlgItemMessage(detect, NETDA_NICSELECT_ID, MSG_CB_GET_COUNT, 0, 0), 0);
    // A control that does not exist gives 0.
    EXPECT_EQ(GetDlgItem(detect, 21024), 0u);
    EXPECT_EQ(GetDlgItem(detect, 21072), 0u);
    // An empty text means that the command opened no message box.
    EXPECT_EQ(box_of(detect, NETDA_TEST_ID), "") << "test does nothing";
    EXPECT_EQ(box_of(detect, NETDA_DETECT_ID), "");
  });
}

TEST_F(NetdaTest, TheDetectTabsSectionTitlesStandOffTheirEdges) {
  with_netda([&](HWND netda_page) {
    // The tab has to be the active one, or its titles would not be on the screen to be read.
    SendDlgItemMessage(netda_page, 4101, MSG_PS_SET_ACTIVE_INDEX, 1, 0);
    const HWND detect = tab(netda_page, 1);
    repaint(detect);
    for (int id : {21008, 21012}) {
      const testsupport::InkedColumns ink = testsupport::inked_columns(GetDlgItem(detect, id));
      // Makes sure that some ink was found before its distance from the edges is judged.
      ASSERT_GE(ink.first, 0) << id;
      EXPECT_GE(ink.first, 3) << id;
      // Leaves three blank columns at each side: in a title 100 wide the ink may span columns 3 to
      // 96.
      EXPECT_LE(ink.last, ink.width - 4) << id;
    }
  });
}

TEST_F(NetdaTest, TheParameterDialogNeedsTheRightAndShowsTheDevicesInterface) {
  with_netda([&](HWND netda_page) {
    const HWND detect = tab(netda_page, 1);
    // This login lacks the parameter right. The permitted one is restored right after the click,
    // because the rest of the test needs the dialog to open.
    set_output_login(-1, 1, main_output);
    const std::string refused = box_of(detect, NETDA_NETSET_ID);
    set_output_login(-1, 0, main_output);
    EXPECT_NE(refused.find(caption("commons", "permission")), std::string::npos) << refused;
    EXPECT_EQ(PowerKeyDownFlag.load(), 0);

    // Collects what the steps below see inside the dialog, to be checked after it has closed. Each
    // flag starts at the opposite of its expected value, so a step that never ran shows up as a
    // failure.
    struct Seen {
      bool opened = false, menu_disabled = false, apply_at_start = true, apply_after_dhcp = false;
      bool apply_after_apply = true, mode_row = true, dhcp_at_start = false;
      std::vector<int> types;
      std::string address_at_start, address_after_apply;
      Rect type_row{};
    } seen;
    // Handed over before the command that opens the dialog, because the steps act on the modal
    // dialog while it is up. They finish with OK, which closes it and lets the test go on.
    then([&] {
      const HWND dialog = top_modal();
      seen.opened = GetDlgItem(dialog, NIC_TYPE_ID) != 0;
      if (!seen.opened) return;
      seen.menu_disabled = !IsWindowEnabled(maintenancemenu_window);
      seen.mode_row = GetDlgItem(dialog, NIC_MODE_ID) != 0;
      GetWindowRect(GetDlgItem(dialog, NIC_TYPE_ID), &seen.type_row);
      seen.apply_at_start = enabled(dialog, kApply);
      seen.address_at_start = nic_field_text(dialog, NIC_IPV4_ID);
      seen.types = values_of(dialog, NIC_TYPE_ID);
      seen.dhcp_at_start = box_checked(dialog, NIC_DHCP_ID);
      // Setting the check mark does not tell the dialog anything; the command after it does, as a
      // click would. That is enough to enable Apply, even though the box was already checked.
      SendDlgItemMessage(dialog, NIC_DHCP_ID, MSG_BTN_SET_CHECK, 1, 0);
      command(dialog, NIC_DHCP_ID);
      seen.apply_after_dhcp = enabled(dialog, kApply);
      command(dialog, kApply);
      seen.apply_after_apply = enabled(dialog, kApply);
      seen.address_after_apply = nic_field_text(dialog, NIC_IPV4_ID);
      command(dialog, kOk);
    });
    command(detect, NETDA_NETSET_ID);
    settle();
    ASSERT_TRUE(seen.opened);
    EXPECT_TRUE(seen.menu_disabled) << "the menu waits for the dialog";
    EXPECT_TRUE(IsWindowEnabled(maintenancemenu_window));
    EXPECT_FALSE(seen.mode_row) << "one NIC: no mode row";
    EXPECT_FALSE(seen.apply_at_start);
    EXPECT_EQ(seen.types, (std::vector<int>{1, 2, 3, 4, 5, 6})) << "the dialog shows the device's interface";
    EXPECT_TRUE(seen.dhcp_at_start);
    EXPECT_TRUE(seen.apply_after_dhcp);
    EXPECT_FALSE(seen.apply_after_apply);
    // With DHCP on, applying leaves no typed address in the row.
    EXPECT_TRUE(is_empty_address(seen.address_after_apply)) << seen.address_after_apply;
    EXPECT_EQ(netda.netset_opened, 1);

    const HWND stat = tab(netda_page, 2);
    const HWND list = GetDlgItem(stat, NETDA_STATLIST_ID);
    // Emptied by hand, so that the rows counted below can only come from a rebuild on the tab
    // switch.
    SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
    SendDlgItemMessage(netda_page, 4101, MSG_PS_SET_ACTIVE_INDEX, 2, 0);
    settle();
    EXPECT_EQ(row_count(list), 5) << "after the dialog a switch to the statistics rebuilds them";
  });
}

TEST_F(NetdaTest, OneCheckerRefusesABadAddressInTheDialog) {
  with_netda([&](HWND netda_page) {
    const HWND detect = tab(netda_page, 1);
    // Both texts are filled by the steps while the dialog is up and are checked once it has gone.
    std::string text;
    std::string kept;
    then([&] {
      const HWND dialog = top_modal();
      // DHCP must be off, or the address row would not be checked at all.
      SendDlgItemMessage(dialog, NIC_DHCP_ID, MSG_BTN_SET_CHECK, 0, 0);
      command(dialog, NIC_DHCP_ID);
      SendDlgItemMessage(dialog, NIC_IPV4_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>("127.0.0.1"));
      // Reports the edit to the dialog, as typing into the field would.
      command(dialog, NIC_IPV4_ID, NOTIFY_IPEDIT_FIELD_CHANGED);
      text = box_of(dialog, kApply);
      // The refusal leaves the dialog open with the typed address in place, so it can be
      // corrected. Command 2 then closes it.
      kept = nic_field_text(dialog, NIC_IPV4_ID);
      command(dialog, 2);
    });
    command(detect, NETDA_NETSET_ID);
    settle();
    EXPECT_NE(text.find(caption("netset", "ip_err_127")), std::string::npos) << text;
    EXPECT_EQ(kept, "127.0.0.1");
  });
}

TEST_F(NetdaTest, TheTrafficTimerGoesWithItsTab) {
  with_netda([&](HWND netda_page) {
    const HWND traffic = tab(netda_page, 0);
    // The timer belongs to the tab's window, not to the page around it.
    EXPECT_TRUE(IsTimerInstalled(traffic, TIMER_NETDA_TRAFFIC));
    EXPECT_FALSE(IsTimerInstalled(netda_page, TIMER_NETDA_TRAFFIC));
    SendMessage(netda_page, MSG_CLOSE_REQUEST, 0, 0);
    settle();
    EXPECT_EQ(maintenancemenu_page, HWND_INVALID);
    // The handle was taken before the close and serves here only to look for a leftover timer.
    EXPECT_FALSE(IsTimerInstalled(traffic, TIMER_NETDA_TRAFFIC)) << "no timer outlives the tab";
  });
}

TEST_F(NetdaTest, WithoutTheLogRightThePageIsRefused) {
  // This login lacks the log right, so opening must end in the permission box and leave no page
  // behind. The permitted login is back before the checks.
  set_output_login(-1, 2, main_output);
  const std::string text = box_during([&] { open_netda(page()); });
  set_output_login(-1, 0, main_output);
  EXPECT_NE(text.find(caption("commons", "permission")), std::string::npos) << text;
  EXPECT_EQ(maintenancemenu_page, HWND_INVALID);
}

}  // namespace
