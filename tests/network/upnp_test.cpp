// The UPnP tab and its port dialog: the rows of the simulated device, the
// automatic mapping, the ways into the port dialog, the ports it keeps and
// the rows a refill keeps selected and checked.
#include "network/upnp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/pages/menu_page_slots.h"
#include "lumgui/listview.h"
#include "network/network_fixture.h"
#include "network/network_test_values.h"
#include "network/nic_fields.h"
#include "support/screen_area.h"

namespace {

constexpr int kCancel = 2;
constexpr int kUpnpTab = 7;
constexpr int kEditKey = 147;

class UpnpTest : public NetworkTest {
 protected:
  static HWND list_of(HWND tab) { return GetDlgItem(tab, UPNP_LIST_ID); }
  // Each row carries its port type as its added data, so the result is the types in row order.
  static std::vector<int> port_types(HWND list) {
    std::vector<int> types;
    for (int i = 0; i < row_count(list); ++i) {
      ListViewItemInfo info{};
      SendMessage(list, MSG_LV_GET_ITEM_INFO, static_cast<WPARAM>(row_at(list, i)), reinterpret_cast<LPARAM>(&info));
      types.push_back(static_cast<int>(info.add_data));
    }
    return types;
  }
  // Whether the row takes a check: only a row with a check box does.
  static bool has_check_box(HWND list, int index) {
    const LRESULT row = row_at(list, index);
    // Tries to check the row and reads the result back. The row ends up unchecked whatever it was
    // before, so this must not be used on rows whose checks still matter.
    SendMessage(list, MSG_LV_SET_CHECK, 0, row);
    const bool checked = SendMessage(list, MSG_LV_GET_CHECK, 0, row) == 1;
    SendMessage(list, MSG_LV_CLEAR_CHECK, 0, row);
    return checked;
  }
  static void select_row(HWND tab, int index) {
    const HWND list = list_of(tab);
    // The edit key works only while the list has the focus, so selecting a row also focuses the
    // list.
    SetFocusChild(list);
    SendMessage(list, MSG_LV_SELECT_ITEM, 0, row_at(list, index));
  }
  // Runs open, which opens the port dialog; in the dialog types port and
  // presses OK; what the dialog showed and any box over it.
  struct PortEdit {
    bool opened = false;
    std::string type_text, port_text, box;
    testsupport::InkedColumns type_ink;
  };
  PortEdit edit_port(const std::function<void()>& open, const char* port) {
    PortEdit seen;
    // Waits in the queue until open brings up the dialog. If no dialog comes, the top window has
    // no port field, opened stays false and nothing is typed.
    then([&] {
      const HWND dialog = top_modal();
      seen.opened = GetDlgItem(dialog, UPNPPORT_PORT_ID) != 0;
      if (!seen.opened) return;
      seen.type_text = text_of(GetDlgItem(dialog, UPNPPORT_TYPE_ID));
      seen.type_ink = testsupport::inked_columns(GetDlgItem(dialog, UPNPPORT_TYPE_ID));
      // Read before the new port is typed, so it is the port the dialog came up with.
      seen.port_text = nic_field_text(dialog, UPNPPORT_PORT_ID);
      SendDlgItemMessage(dialog, UPNPPORT_PORT_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(port));
      seen.box = box_of(dialog, kOk);
      // A refused port leaves the dialog up, and it has to be cancelled; an accepted one has
      // closed it already.
      if (IsWindow(dialog)) command(dialog, kCancel);
    });
    open();
    // Lets the callback run when open showed no dialog, while seen, which it writes to, still
    // exists.
    settle();
    return seen;
  }
};

TEST_F(UpnpTest, TheSimulatedDeviceListsFourInactivePorts) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, kUpnpTab);
    const HWND list = list_of(tab);
    ASSERT_TRUE(list);
    // The rows are not in type order: RTSP, type 3, sits second and the admin port, type 2, third.
    // Tests that use row 2 therefore mean the admin port.
    EXPECT_EQ(port_types(list), (std::vector<int>{1, 3, 2, 4}));
    const char* types[] = {"map_port_web", "map_port_rtsp", "map_port_admin", "map_port_https"};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(cell_text(list, i, 0), caption("commons", types[i])) << i;
      EXPECT_EQ(cell_text(list, i, 2), "0") << i;
      EXPECT_EQ(cell_text(list, i, 4), "0") << i;
      EXPECT_EQ(cell_text(list, i, 5), caption("upnpset", "upnp_status_inactive")) << i;
      EXPECT_TRUE(has_check_box(list, i)) << i;
    }
    EXPECT_FALSE(box_checked(tab, UPNP_ENABLE_ID));
    EXPECT_FALSE(enabled(tab, UPNP_MAPTYPE_ID));
    EXPECT_FALSE(enabled(tab, UPNP_MAPTYPE_ID + 256));
    EXPECT_FALSE(enabled(tab, UPNP_REFRESH_ID));
    EXPECT_EQ(values_of(tab, UPNP_MAPTYPE_ID), (std::vector<int>{0, 1}));
  });
}

TEST_F(UpnpTest, WithoutTheRtspFeatureItsRowIsMissing) {
  // Clears the one feature bit before the page opens; the type 3 row drops out and the others keep
  // their order.
  device_caps.live_features &= ~0x20u;
  with_netset([&](HWND page) { EXPECT_EQ(port_types(list_of(tab_of(page, kUpnpTab))), (std::vector<int>{1, 2, 4})); });
}

TEST_F(UpnpTest, ThePortDialogKeepsOnlyPortsOneTo65535) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, kUpnpTab);
    const HWND list = list_of(tab);
    // 0 and 65536 lie just outside the range at either end. The port that is kept comes last,
    // because the refused ones expect the cell to read "0" still.
    struct Case {
      const char* port;
      bool kept;
    } cases[] = {{"70000", false}, {"0", false}, {"65536", false}, {"8080", true}};
    for (const Case& c : cases) {
      select_row(tab, 2);
      // The double click is passed straight to the list's notify function, which works on the row
      // selected just before.
      const PortEdit seen = edit_port([&] { upnp_list_notify(list, 0, NOTIFY_LV_ITEM_DBLCLK, 0); }, c.port);
      ASSERT_TRUE(seen.opened) << c.port;
      EXPECT_EQ(seen.type_text, caption("commons", "map_port_admin"));
      EXPECT_GE(seen.type_ink.first, 3) << "the port type stands off its box's edge";
      if (c.kept) {
        EXPECT_EQ(seen.box, "") << c.port;
        EXPECT_EQ(cell_text(list, 2, 2), "8080");
        // Row 2 in the list is entry 1 in the configuration, so the row number cannot be used as
        // an index here.
        EXPECT_EQ(upnp_config.ports[1].external_port, 8080);
      } else {
        EXPECT_NE(seen.box.find("65535"), std::string::npos) << c.port << ": " << seen.box;
        EXPECT_NE(seen.box.find(caption("upnpportset", "port_ex")), std::string::npos) << seen.box;
        EXPECT_EQ(cell_text(list, 2, 2), "0") << c.port << " changed nothing";
      }
    }
    EXPECT_TRUE(enabled(tab, kApply));
    // The menu beneath must take input again once the dialogs have closed.
    EXPECT_TRUE(IsWindowEnabled(systemmenu_window));

    select_row(tab, 2);
    // The notification for a cell click has the column added to it, here 1 for the edit column.
    const PortEdit again = edit_port([&] { upnp_list_notify(list, 0, NOTIFY_LV_CELL_CLICKED + 1, 0); }, "8080");
    EXPECT_TRUE(again.opened) << "a click on the edit column opens it too";
    EXPECT_EQ(again.port_text, "8080");
  });
}

TEST_F(UpnpTest, TheEditKeyOpensTheDialogOnlyFromTheFocusedList) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, kUpnpTab);
    // The key goes to the tab and not to the list, so the tab has to decide by the focus whether
    // to open the dialog.
    const auto key = [&] { SendMessage(tab, MSG_KEY_PRESSED, kEditKey, 0); };
    SetFocusChild(GetDlgItem(tab, UPNP_ENABLE_ID));
    EXPECT_FALSE(edit_port(key, "81").opened) << "the list has no focus";
    select_row(tab, 0);
    const PortEdit seen = edit_port(key, "81");
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.type_text, caption("commons", "map_port_web"));
    EXPECT_EQ(cell_text(list_of(tab), 0, 2), "81");
  });
}

// A press checks a row; a port edit refills the rows, and the edited row
// stays selected and the checked rows stay checked.
TEST_F(UpnpTest, APortEditKeepsTheSelectionAndTheChecks) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, kUpnpTab);
    const HWND list = list_of(tab);
    // A press on the second row's check box checks it.
    const Bitmap* heading = GetStockBitmap("listv_head", -1, -1);
    const int row_height = list_row_height(current_output);
    // Middle of the second row: the heading, one whole row and half of the next. With a heading of
    // 30 and rows of 20 that is 30 + 20 + 10 = 60.
    const int y = (heading ? static_cast<int>(heading->height) : 0) + row_height + row_height / 2;
    // The position is packed with y in the upper 16 bits and x in the lower; x is 10, which falls
    // on the check box.
    SendMessage(list, MSG_LEFT_BUTTON_PRESSED, 1, static_cast<LPARAM>(y << 16 | 10));
    SendMessage(list, MSG_LEFT_BUTTON_RELEASED, 0, static_cast<LPARAM>(y << 16 | 10));
    ASSERT_EQ(SendMessage(list, MSG_LV_GET_CHECK, 0, row_at(list, 1)), 1);
    // Selects a different row from the checked one, so that a refill mixing up selection and
    // checks would show.
    select_row(tab, 2);
    ASSERT_TRUE(edit_port([&] { upnp_list_notify(list, 0, NOTIFY_LV_ITEM_DBLCLK, 0); }, "8080").opened);
    EXPECT_EQ(cell_text(list, 2, 2), "8080");
    // The row is looked up again after the refill, and compared by its place in the list.
    EXPECT_EQ(SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, 0), row_at(list, 2));
    for (int i = 0; i < row_count(list); ++i)
      EXPECT_EQ(SendMessage(list, MSG_LV_GET_CHECK, 0, row_at(list, i)) == 1, i == 1) << i;
  });
}

TEST_F(UpnpTest, AutomaticMappingWithTheBoxHidesPortsAndCheckBoxes) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, kUpnpTab);
    const HWND list = list_of(tab);
    // Stores a port other than 0 first; without it the "0" cells further down would prove nothing.
    select_row(tab, 0);
    edit_port([&] { upnp_list_notify(list, 0, NOTIFY_LV_ITEM_DBLCLK, 0); }, "8080");
    SendDlgItemMessage(tab, UPNP_ENABLE_ID, MSG_BTN_SET_CHECK, 1, 0);
    command(tab, UPNP_ENABLE_ID);
    EXPECT_TRUE(enabled(tab, UPNP_MAPTYPE_ID));
    EXPECT_TRUE(enabled(tab, UPNP_REFRESH_ID));
    // Value 1 is the automatic mapping: ports read "0" and the rows refuse a check.
    choose(tab, UPNP_MAPTYPE_ID, 1);
    for (int i = 0; i < row_count(list); ++i) {
      EXPECT_EQ(cell_text(list, i, 2), "0") << i;
      EXPECT_FALSE(has_check_box(list, i)) << i;
    }
    // Back to manual, the 8080 returns, so the automatic mapping only hid the port and did not
    // overwrite it.
    choose(tab, UPNP_MAPTYPE_ID, 0);
    EXPECT_EQ(cell_text(list, 0, 2), "8080");
    EXPECT_TRUE(has_check_box(list, 0));
    command(tab, kApply);
    EXPECT_FALSE(enabled(tab, kApply));
    EXPECT_EQ(upnp_config.enabled, 1);
  });
}

}  // namespace
