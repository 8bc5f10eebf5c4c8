// The manual diagnosis page: an empty channel grid on this device, the
// "diagnosis" press reading an empty choice, a device notice emptying the
// list, the list's least height, and the page's place in the manual menu.
#include <gtest/gtest.h>

#include "appsupport/app_fixture.h"
#include "camera/manualdiagnosis_page.h"
#include "core/live/submenus.h"
#include "core/pages/app_messages.h"
#include "core/pages/channel_grid.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "lumgui/listview.h"

namespace {

// Opens the manual diagnosis page on a window of known size and checks its grid, its result list
// and the way the manual menu reaches it. The page is reached through the globals manualmenu_page
// and manualdiagnosis_result_page, which go back to HWND_INVALID when it closes. Because that
// state outlives a test, TearDown closes a page left open before the base fixture is taken down.
class ManualDiagnosisTest : public AppGuiTest {
 protected:
  void SetUp() override {
    AppGuiTest::SetUp();
    // The page takes its size from this window, and the place and height of the list follow from
    // it.
    MoveWindow(page(), 0, 0, 1024, 768, 1);
    pump();
  }
  void TearDown() override {
    if (manualmenu_page != HWND_INVALID) SendMessage(manualmenu_page, MSG_CLOSE_REQUEST, 0, 0);
    manualmenu_window = HWND_INVALID;
    pump();
    AppGuiTest::TearDown();
  }
  // Opens the page and returns the property sheet's active tab, whose controls the tests address.
  // A result other than 0 from open_manualdiagnosis counts as a failure and gives HWND_INVALID.
  HWND open_tab() {
    if (open_manualdiagnosis(page()) != 0) return HWND_INVALID;
    pump();
    const HWND sheet = GetDlgItem(manualmenu_page, PAGE_PROPSHEET_ID);
    return static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_ACTIVE_PAGE, 0, 0));
  }
  // A control that does not exist counts as not visible, so the grid checks hold whether a box is
  // hidden or was not created.
  static bool visible(HWND parent, int id) {
    const HWND control = GetDlgItem(parent, id);
    return control && control != HWND_INVALID && IsWindowVisible(control);
  }
  static int rows(HWND tab) {
    return static_cast<int>(SendMessage(GetDlgItem(tab, MANUALDIAGNOSIS_LIST_ID), MSG_LV_GET_ITEM_COUNT, 0, 0));
  }
  static void add_row(HWND tab) {
    ListViewItemInfo item{};
    item.height = 20;
    SendMessage(GetDlgItem(tab, MANUALDIAGNOSIS_LIST_ID), MSG_LV_ADD_ITEM, 0, reinterpret_cast<LPARAM>(&item));
  }
};

TEST_F(ManualDiagnosisTest, TheGridOffersNothingAndDiagnosisReadsAnEmptyChoice) {
  const HWND tab = open_tab();
  ASSERT_NE(tab, HWND_INVALID);
  EXPECT_EQ(manualdiagnosis_result_page, tab);
  EXPECT_EQ(title_of(manualmenu_page), layout_caption("manualdiagnosis", "win_manualdiagnosis"));
  for (int id = GRID_ANALOG_ID; id < GRID_ANALOG_ID + 32; ++id) EXPECT_FALSE(visible(tab, id)) << id;
  for (int id : {GRID_IP_ID, GRID_ALL_ANALOG_ID, GRID_ALL_IP_ID}) EXPECT_FALSE(visible(tab, id)) << id;
  ASSERT_TRUE(visible(tab, MANUALDIAGNOSIS_START_ID));
  ASSERT_TRUE(visible(tab, MANUALDIAGNOSIS_LIST_ID));

  // Starts with every bit set, so the 0 afterwards proves that the press wrote the mask.
  manualdiagnosis_last_mask = ~uint64_t{0};
  SendMessage(tab, MSG_ITEM_COMMAND, MANUALDIAGNOSIS_START_ID, 0);
  EXPECT_EQ(manualdiagnosis_last_mask, 0u);
  EXPECT_EQ(rows(tab), 0) << "no check runs, no row shows";

  // A check result would land in the list; a device notice empties it.
  add_row(tab);
  add_row(tab);
  ASSERT_EQ(rows(tab), 2);
  // Sent through manualdiagnosis_result_page, the handle the page publishes for such messages; the
  // two rows put in by hand make the emptying visible.
  SendMessage(manualdiagnosis_result_page, MSG_APP_DEVICE_NOTIFY, 0, 0);
  EXPECT_EQ(rows(tab), 0);
}

TEST_F(ManualDiagnosisTest, TheListSitsUnderItsCaptionAndKeepsAtLeastTwentyInAShortClient) {
  const HWND tab = open_tab();
  ASSERT_NE(tab, HWND_INVALID);
  Rect caption{}, list{}, client{};
  GetWindowRect(GetDlgItem(tab, MANUALDIAGNOSIS_RESULT_ID), &caption);
  GetWindowRect(GetDlgItem(tab, MANUALDIAGNOSIS_LIST_ID), &list);
  GetClientRect(tab, &client);
  // From top to bottom: the grid, a gap of 20, the caption, then the list directly under it,
  // ending 60 above the client's lower edge.
  EXPECT_EQ(caption.top, manualdiagnosis_grid_bottom + 20);
  EXPECT_EQ(list.top, caption.bottom);
  EXPECT_EQ(list.bottom, client.bottom - 60);
  // The first page must be gone before the second is opened, or the globals would still point to
  // the old one.
  SendMessage(manualmenu_page, MSG_CLOSE_REQUEST, 0, 0);
  pump();
  EXPECT_EQ(manualdiagnosis_result_page, HWND_INVALID);
  EXPECT_EQ(manualmenu_page, HWND_INVALID);

  // A short menu still gives the list its least height.
  MoveWindow(page(), 0, 0, 1024, 140, 1);
  pump();
  const HWND short_tab = open_tab();
  ASSERT_NE(short_tab, HWND_INVALID);
  GetWindowRect(GetDlgItem(short_tab, MANUALDIAGNOSIS_LIST_ID), &list);
  GetClientRect(short_tab, &client);
  // Makes sure the case is real: with 20 or more left over, the height check below would pass
  // without the least height being applied.
  ASSERT_LT(client.bottom - list.top - 60, 20) << "the client leaves the list no room";
  EXPECT_GE(list.bottom - list.top, 20);
}

TEST_F(ManualDiagnosisTest, TheManualMenuOpensThePageForItsFourthItem) {
  with_box([&] { return open_manualmenu(page()); },
           [&](HWND) {
             const HWND menu = manualmenu_window;
             ASSERT_NE(menu, HWND_INVALID);
             // Item ids count up from MANUALMENU_FIRST_ID, so + 3 is the fourth item.
             SendMessage(menu, MSG_ITEM_COMMAND, MANUALMENU_FIRST_ID + 3, 0);
             pump();
             ASSERT_NE(manualmenu_page, HWND_INVALID);
             EXPECT_EQ(GetWindowCallbackProc(manualmenu_page), manualdiagnosis_proc);
             // Closing the menu must take the page it opened with it, which the check after the
             // dialog confirms.
             SendMessage(menu, MSG_CLOSE_REQUEST, 0, 0);
           });
  EXPECT_EQ(manualmenu_page, HWND_INVALID);
}

}  // namespace
