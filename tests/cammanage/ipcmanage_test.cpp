// The IP camera list as a tab of camera management and as a window of its
// own: the free channel, the bandwidth text, the buttons' refusals, the row
// actions without a row, and what closing closes.
#include <gtest/gtest.h>

#include "camera/cameramenu.h"
#include "camera/ipc_cameras.h"
#include "cammanage_fixture.h"
#include "core/ip_channels.h"
#include "core/layout_text.h"
#include "core/menu_page_slots.h"
#include "core/page_framework.h"

namespace {

class IpcManageTest : public CamManageTest {
 protected:
  HWND open_ip_tab() {
    open(open_cameraset);
    return sheet_page(page_window_, 1);
  }
};

TEST_F(IpcManageTest, TheOneIpChannelIsFree) {
  for (int start : {0, 1, 2, 17}) EXPECT_EQ(find_free_ip_channel(start), 1) << "from " << start;
}

TEST_F(IpcManageTest, TheListIsEmptyAndTheFreeBandwidthZero) {
  const HWND tab = open_ip_tab();
  EXPECT_EQ(ipc_notify_window, tab);
  EXPECT_EQ(row_count(tab, IPCMANAGE_LIST_ID), 0);
  const std::string expected = std::string(layout_caption("ipcmanage", "freebandwidth")) + ": 0bps";
  EXPECT_EQ(text_of(tab, IPCMANAGE_FREE_ID), expected);
  command(tab, IPCMANAGE_REFRESH_ID);
  EXPECT_EQ(text_of(tab, IPCMANAGE_FREE_ID), expected) << "after a refresh";
}

TEST_F(IpcManageTest, TheButtonsRefusals) {
  const HWND tab = open_ip_tab();
  struct Case {
    int id;
    const char* section;
    const char* key;
  };
  const Case cases[] = {
      {IPCMANAGE_ADD_ALL_ID, "ipcmanage", "unfindipc"},
      {IPCMANAGE_DELETE_ALL_ID, "ipcmanage", "noipcdel"},
      {IPCMANAGE_UPGRADE_ID, "mainmenu", "addipc_hint"},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(shows(box_of([&] { command(tab, c.id); }), c.section, c.key)) << c.id;
}

TEST_F(IpcManageTest, RowActionsWithoutARowAskForOne) {
  const HWND tab = open_ip_tab();
  SetFocusChild(GetDlgItem(tab, IPCMANAGE_LIST_ID));
  for (int key : {147, 152, 153})
    EXPECT_TRUE(shows(box_of([&] { SendMessage(tab, MSG_KEY_PRESSED, key, 0); }), "commons", "itemselect")) << key;
}

TEST_F(IpcManageTest, CustomAddRunsItsDialogWithTheMenuDisabled) {
  const HWND tab = open_ip_tab();
  cameramenu_window = page();
  bool menu_disabled = false;
  HWND dialog = HWND_INVALID;
  through_modals([&] { command(tab, IPCMANAGE_ADD_CUSTOM_ID); },
                 {[&](HWND active) {
                    dialog = active;
                    menu_disabled = !IsWindowEnabled(page());
                    command(active, PAGE_ID_CANCEL);
                  }});
  EXPECT_NE(dialog, HWND_INVALID);
  EXPECT_EQ(addipccustom_window, HWND_INVALID) << "the slot is cleared on close";
  EXPECT_TRUE(menu_disabled);
  EXPECT_TRUE(IsWindowEnabled(page()));
}

TEST_F(IpcManageTest, TheStandaloneWindowClosesOnlyItself) {
  int code = -1;
  bool checked = false;
  through_modals([&] { code = open_ipcmanage(page()); },
                 {[&](HWND window) {
                    checked = true;
                    EXPECT_EQ(ipc_list_standalone, 1);
                    EXPECT_EQ(cameramenu_page, window);
                    const HWND tab = sheet_page(window, 0);
                    EXPECT_EQ(ipc_notify_window, tab);
                    EXPECT_TRUE(visible(tab, 2)) << "the exit button";
                    EXPECT_FALSE(visible(tab, PAGE_ID_CLOSE));
                    EXPECT_NE(text_of(tab, IPCMANAGE_FREE_ID).find("0bps"), std::string::npos);
                    command(tab, 2);
                  }});
  EXPECT_TRUE(checked);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ipc_list_standalone, 0);
  EXPECT_EQ(ipc_notify_window, HWND_INVALID);
  EXPECT_EQ(cameramenu_page, HWND_INVALID);
  EXPECT_TRUE(IsWindow(page())) << "the host stays";
}

}  // namespace
