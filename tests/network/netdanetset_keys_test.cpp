// The interface dialog of the network detection page answers the dialog
// keys: Escape cancels it.
#include <gtest/gtest.h>

#include "core/pages/menu_page_slots.h"
#include "lumgui/propsheet.h"
#include "network/netda_page.h"
#include "network/network_fixture.h"
#include "network/nic_fields.h"

namespace netdanetsetkeys {
namespace {

class NetdanetsetKeysTest : public NetworkTest {
 protected:
  // Closes the page through its slot before the slot is reset, because the handle is lost after
  // that; the base teardown runs last.
  void TearDown() override {
    if (maintenancemenu_page != HWND_INVALID) SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
    maintenancemenu_page = HWND_INVALID;
    maintenancemenu_window = HWND_INVALID;
    NetworkTest::TearDown();
  }
};

TEST_F(NetdanetsetKeysTest, EscapeCancelsTheInterfaceDialog) {
  with_netda([&](HWND netda_page) {
    const auto detect = static_cast<HWND>(SendDlgItemMessage(netda_page, 4101, MSG_PS_GET_PAGE, 1, 0));
    bool opened = false, cancelled = false;
    // The step is queued before the command, since the dialog it works on is modal and opens
    // inside that command.
    then([&] {
      const HWND dialog = top_modal();
      opened = GetDlgItem(dialog, NIC_TYPE_ID) != 0;
      SendMessage(dialog, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
      cancelled = !IsWindow(dialog);
      // If Escape left the dialog open, command 2 closes it, so the test ends with a failed
      // expectation instead of waiting in the modal dialog.
      if (!cancelled) command(dialog, 2);
    });
    command(detect, NETDA_NETSET_ID);
    settle();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(cancelled);
  });
}

}  // namespace
}  // namespace netdanetsetkeys
