// The IP camera list as a tab of camera management and as a window of its
// own: the free channel, the bandwidth text, the buttons' refusals, the row
// actions without a row, and what closing closes.
#include <gtest/gtest.h>

#include "camera/cameramenu.h"
#include "camera/ipc_cameras.h"
#include "cammanage_fixture.h"
#include "core/device/device.h"
#include "core/device/ip_channels.h"
#include "core/pages/language.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "lumgui/listview.h"
#include "lumgui/scrolled.h"

namespace {

class IpcManageTest : public CamManageTest {
 protected:
  // Opens camera management's page and returns page 1 of its sheet, the IP list. The caller sends
  // commands to this page, not to the frame around it.
  HWND open_ip_tab() {
    open(open_cameraset);
    return sheet_page(page_window_, 1);
  }
};

// The field is set first, then the switch runs from begin to finish; a page opened afterwards has
// the new language.
void use_language(int code) {
  app_device_info.language = code;
  begin_language_switch();
  finish_language_switch();
}

// Where the list's width cannot give every column title whole (Russian,
// German, Greek), the titles stay whole and the list scrolls sideways to
// its last column.
TEST_F(IpcManageTest, TheListsTitlesStandWholeAndItScrollsToTheLastColumn) {
  // The destructor also runs when the assertion on the list leaves the test early, so later tests
  // find language 1 again.
  struct Restore {
    ~Restore() { use_language(1); }
  } restore;
  for (const int language : {20, 33, 32}) {
    use_language(language);
    const HWND list = GetDlgItem(open_ip_tab(), IPCMANAGE_LIST_ID);
    ASSERT_TRUE(list);
    const HDC dc = GetClientDC(list);
    // The titles are measured in the list's own font; with the font a new context starts with, the
    // widths would say nothing about what is drawn.
    SelectFont(dc, GetWindowFont(list));
    int total = 0;
    const int columns = static_cast<int>(SendMessage(list, MSG_LV_GET_COLUMN_COUNT, 0, 0));
    for (int column = 0; column < columns; ++column) {
      char title[128] = "";
      ListViewColumnInfo info{};
      // The list writes the title into this buffer, and text_length tells it how much room there
      // is.
      info.heading = title;
      info.text_length = sizeof title;
      SendMessage(list, MSG_LV_GET_COLUMN, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info));
      Size size{};
      GetTextExtent(dc, title, -1, &size);
      const int width = static_cast<int>(SendMessage(list, MSG_LV_GET_COLUMN_WIDTH, static_cast<WPARAM>(column), 0));
      // A column has to hold its title and, beyond the text itself, 4 pixels and LIST_TITLE_GAP.
      EXPECT_LE(size.cx + 4 + LIST_TITLE_GAP, width) << language << " " << title;
      total += width;
    }
    ReleaseDC(dc);
    const int content = static_cast<int>(SendMessage(list, MSG_SCROLLED_GET_CONT_WIDTH, 0, 0));
    const int visible = static_cast<int>(SendMessage(list, MSG_SCROLLED_GET_VISIBLE_WIDTH, 0, 0));
    // Without this the scrolling checks would prove nothing, as a list whose columns all fit has
    // nowhere to scroll.
    EXPECT_GT(total, visible) << language << ": the titles need more than the list shows";
    EXPECT_GE(content, total) << language;
    // Asks for a position past the end on purpose; the list has to stop where its right edge is
    // reached. With a content of 900 and 700 visible, that would be 200.
    SendMessage(list, MSG_SCROLLED_SET_CONT_POS, static_cast<WPARAM>(content), 0);
    EXPECT_EQ(SendMessage(list, MSG_SCROLLED_GET_CONT_X, 0, 0), content - visible) << language;
    close_page();
  }
}

TEST_F(IpcManageTest, TheOneIpChannelIsFree) {
  // The start is no lower limit: from 2 or 17, past the only channel, the search still comes back
  // to 1.
  for (int start : {0, 1, 2, 17}) EXPECT_EQ(find_free_ip_channel(start), 1) << "from " << start;
}

TEST_F(IpcManageTest, TheListIsEmptyAndTheFreeBandwidthZero) {
  const HWND tab = open_ip_tab();
  EXPECT_EQ(ipc_notify_window, tab);
  EXPECT_EQ(row_count(tab, IPCMANAGE_LIST_ID), 0);
  const std::string expected = std::string(layout_caption("ipcmanage", "freebandwidth")) + ": 0bps";
  EXPECT_EQ(text_of(tab, IPCMANAGE_FREE_ID), expected);
  // The refresh computes the text again, and with no camera added it must come out the same.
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
  // With an empty list these buttons have nothing to work on, and each must say so in its own
  // words.
  const Case cases[] = {
      {IPCMANAGE_ADD_ALL_ID, "ipcmanage", "unfindipc"},
      {IPCMANAGE_DELETE_ALL_ID, "ipcmanage", "noipcdel"},
      {IPCMANAGE_UPGRADE_ID, "mainmenu", "addipc_hint"},
  };
  for (const Case& c : cases) EXPECT_TRUE(shows(box_of([&] { command(tab, c.id); }), c.section, c.key)) << c.id;
}

TEST_F(IpcManageTest, RowActionsWithoutARowAskForOne) {
  const HWND tab = open_ip_tab();
  // The focus is on the list but no row is selected, so the keys have no camera to act on.
  SetFocusChild(GetDlgItem(tab, IPCMANAGE_LIST_ID));
  for (int key : {147, 152, 153})
    EXPECT_TRUE(shows(box_of([&] { SendMessage(tab, MSG_KEY_PRESSED, key, 0); }), "commons", "itemselect")) << key;
}

TEST_F(IpcManageTest, CustomAddRunsItsDialogWithTheMenuDisabled) {
  const HWND tab = open_ip_tab();
  // Set by hand, because open_ip_tab opens the page without the menu around it, and the command
  // disables the window in this slot while its dialog is up.
  cameramenu_window = page();
  bool menu_disabled = false;
  HWND dialog = HWND_INVALID;
  through_modals([&] { command(tab, IPCMANAGE_ADD_CUSTOM_ID); }, {[&](HWND active) {
                   dialog = active;
                   // Has to be read while the dialog is open; after it closes the menu is enabled
                   // again, as checked at the end.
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
  through_modals([&] { code = open_ipcmanage(page()); }, {[&](HWND window) {
                   checked = true;
                   EXPECT_EQ(ipc_list_standalone, 1);
                   EXPECT_EQ(cameramenu_page, window);
                   // Standing alone, the list is page 0 of its sheet, whereas in camera management
                   // it is page 1.
                   const HWND tab = sheet_page(window, 0);
                   EXPECT_EQ(ipc_notify_window, tab);
                   EXPECT_TRUE(visible(tab, 2)) << "the exit button";
                   EXPECT_FALSE(visible(tab, PAGE_ID_CLOSE));
                   EXPECT_NE(text_of(tab, IPCMANAGE_FREE_ID).find("0bps"), std::string::npos);
                   command(tab, 2);
                 }});
  // Shows that the window really opened and the checks inside it ran.
  EXPECT_TRUE(checked);
  EXPECT_EQ(code, 0);
  // Closing has to reset all three globals, or a later camera management page would find the list
  // still marked as standing alone or a slot naming a closed window.
  EXPECT_EQ(ipc_list_standalone, 0);
  EXPECT_EQ(ipc_notify_window, HWND_INVALID);
  EXPECT_EQ(cameramenu_page, HWND_INVALID);
  EXPECT_TRUE(IsWindow(page())) << "the host stays";
}

}  // namespace
