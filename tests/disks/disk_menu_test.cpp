// The disk menu and its disk information page: the menu's items and keys,
// the list of the simulated disk, and the actions on checked and selected rows.
#include "record/disk_menu.h"

#include <cstring>

#include "core/device/device.h"
#include "core/live/mainmenu.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "disks/disk_fixture.h"
#include "lumgui/listview.h"
#include "record/disk_advance_page.h"
#include "record/disk_base_page.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

using testsupport::matches_reference_picture;

// Answers 0 whatever the argument, so the advanced item finds no channel to open its page for.
int no_channel(int) { return 0; }

// Fixture for the disk menu. Its tests reach the menu through the globals diskmenu_window and
// diskmenu_page, which hold HWND_INVALID while nothing is open.
class DiskMenuTest : public DiskPageTest {
 protected:
  // The active tab of the page now open in the disk menu.
  static HWND open_tab() {
    // The tabs sit in a property sheet inside the page, so the sheet is asked for the active one.
    // A page without a sheet gives HWND_INVALID, not the 0 that GetDlgItem returns.
    const HWND sheet = GetDlgItem(diskmenu_page, PAGE_PROPSHEET_ID);
    return sheet ? static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_ACTIVE_PAGE, 0, 0)) : HWND_INVALID;
  }
  // Runs inside with the menu open and its first page shown, then closes it.
  void with_menu(const std::function<void(HWND menu)>& inside) {
    // The first callback opens the menu, the second works on it while it is open.
    in_modal([&] { open_diskmenu(page()); },
             [&](HWND) {
               const HWND menu = diskmenu_window;
               ASSERT_NE(menu, HWND_INVALID);
               // The menu window exists before its page does. Without this wait, inside could run
               // while diskmenu_page is still HWND_INVALID.
               ASSERT_TRUE(pump_until([] { return diskmenu_page != HWND_INVALID; }));
               inside(menu);
               // A test may have closed the menu itself, so the close request goes out only while
               // the global still names a window.
               if (diskmenu_window != HWND_INVALID) SendMessage(diskmenu_window, MSG_CLOSE_REQUEST, 0, 0);
             });
  }
  static HWND disk_list(HWND tab) { return GetDlgItem(tab, DISK_LIST_ID); }
};

TEST_F(DiskMenuTest, OpensOnTheInformationPageWithTheFocusOnExit) {
  with_menu([&](HWND menu) {
    // The item of the page on show is disabled and the other one enabled; this is how the menu
    // marks where the user is.
    EXPECT_FALSE(enabled(menu, DISKMENU_BASE));
    EXPECT_TRUE(enabled(menu, DISKMENU_ADVANCE));
    EXPECT_EQ(GetDlgItem(menu, DISKMENU_RAID), HWND(0)) << "the RAID item is never offered";
    EXPECT_EQ(GetFocusChild(menu), GetDlgItem(menu, DISKMENU_EXIT));
    Rect client{}, exit{};
    GetClientRect(menu, &client);
    GetWindowRect(GetDlgItem(menu, DISKMENU_EXIT), &exit);
    EXPECT_EQ(exit.top, client.bottom - 40);
    EXPECT_EQ(title_of(diskmenu_page), caption("disk_base", "win_disk_base"));
    EXPECT_EQ(diskmenu_current_item, DISKMENU_BASE);
    SetActiveWindow(menu);
    // The left key has nowhere to go and leaves the menu active, while the right key hands
    // activation to the page. The menu is activated first so that both results start from a known
    // window.
    EXPECT_EQ(SendMessage(menu, MSG_KEY_PRESSED, KEY_CODE_LEFT, 0), 0);
    EXPECT_EQ(GetActiveWindow(), menu);
    SendMessage(menu, MSG_KEY_PRESSED, KEY_CODE_RIGHT, 0);
    EXPECT_EQ(GetActiveWindow(), diskmenu_page);
  });
  // Closing has to reset both globals, because a later wait for diskmenu_page would otherwise be
  // satisfied by the old handle.
  EXPECT_EQ(diskmenu_window, HWND_INVALID);
  EXPECT_EQ(diskmenu_page, HWND_INVALID);
}

TEST_F(DiskMenuTest, TheAdvancedItemSwapsThePageAndTheMarks) {
  with_menu([&](HWND menu) {
    command(menu, DISKMENU_ADVANCE);
    EXPECT_EQ(title_of(diskmenu_page), caption("disk_advance", "win_disk_advance"));
    EXPECT_TRUE(enabled(menu, DISKMENU_BASE));
    EXPECT_FALSE(enabled(menu, DISKMENU_ADVANCE));
  });
}

TEST_F(DiskMenuTest, TheAdvancedItemWithoutAChannelKeepsThePageAndHints) {
  // Replaced before the menu opens, so that the check behind the advanced item already uses it.
  disk_channel_available = no_channel;
  with_menu([&](HWND menu) {
    // Keeping the handle shows that the same page stays open, not that an equal one was opened in
    // its place.
    const HWND first = diskmenu_page;
    EXPECT_EQ(box_text([&] { command(menu, DISKMENU_ADVANCE); }), caption("mainmenu", "noavailablechan"));
    EXPECT_EQ(diskmenu_page, first);
    EXPECT_FALSE(enabled(menu, DISKMENU_BASE));
  });
}

TEST_F(DiskMenuTest, AGuestMayNotOpenTheMenu) {
  // User 1 lacks the rights asked for here and user 0 has them, as the delete test below shows by
  // switching between the two.
  log_in_as(1);
  EXPECT_EQ(box_text([&] { open_diskmenu(page()); }), caption("commons", "permission"));
  EXPECT_EQ(diskmenu_window, HWND_INVALID);
}

TEST_F(DiskMenuTest, TheInformationPageListsTheSimulatedDisk) {
  with_menu([&](HWND) {
    const HWND tab = open_tab();
    const HWND list = disk_list(tab);
    ASSERT_EQ(row_count(list), 1);
    // The texts of columns 0 to 6 in order. Columns 7 and 8 hold pictures and are checked
    // separately.
    const std::string expected[] = {
        "1",   "0MB", caption("disk_base", "disk_status_normal"), caption("disk_base", "disk_attr_readonly"), "-",
        "0MB", "0"};
    for (int column = 0; column < 7; ++column) EXPECT_EQ(cell_text(list, 0, column), expected[column]) << column;
    Bitmap nonsupport{};
    ASSERT_TRUE(GetLayoutBitmap("commons", "listv_bmp_nonsupport", &nonsupport));
    for (int column : {7, 8}) {
      // The picture is compared by content, not by address: first the width, then pitch times
      // height bytes of pixels. The null check must come first, since the next lines read through
      // the pointer.
      const auto* picture = static_cast<const Bitmap*>(cell_image(list, 0, column));
      ASSERT_NE(picture, nullptr) << column;
      EXPECT_EQ(picture->width, nonsupport.width) << column;
      EXPECT_EQ(std::memcmp(picture->pixels, nonsupport.pixels, size_t{nonsupport.pitch} * nonsupport.height), 0)
          << column;
    }
    EXPECT_EQ(text_of(tab, DISK_TOTAL_ID), "0MB");
    EXPECT_EQ(text_of(tab, DISK_FREE_ID), "0MB");
    EXPECT_TRUE(visible(tab, DISK_INIT_ID));
    // The open tab registers itself for device notices and must withdraw on closing, or notices
    // would go to a window that is gone.
    EXPECT_EQ(device_notice_window, tab);
  });
  EXPECT_EQ(device_notice_window, HWND_INVALID);
}

// With no disk ticked the hint names the disk where a language can say so.
TEST_F(DiskMenuTest, InitialisingWithNoDiskTickedAsksForADisk) {
  // The texts are collected while language 20 is active and compared only after language 1 is
  // back, so a failed comparison cannot leave the language switched.
  use_language(20);  // Russian
  std::string shown, wanted, generic;
  with_menu([&](HWND) {
    const HWND tab = open_tab();
    shown = box_text([&] { command(tab, DISK_INIT_ID); });
    wanted = caption("disk_base", "diskselect");
    generic = caption("commons", "itemselect");
  });
  use_language(1);
  EXPECT_EQ(shown, wanted);
  // The first comparison alone would also hold if both captions had the same text. This one proves
  // that the hint is the disk's own.
  EXPECT_NE(shown, generic);
}

TEST_F(DiskMenuTest, InitialisingRefusesAReadOnlyDiskAndAnEmptyChoice) {
  with_menu([&](HWND) {
    const HWND tab = open_tab();
    const HWND list = disk_list(tab);
    EXPECT_EQ(box_text([&] { command(tab, DISK_INIT_ID); }), caption("disk_base", "diskselect"));
    SendMessage(list, MSG_LV_SET_CHECK_BY_INDEX, 0, 0);
    // Confirms the tick, so that the next box can only come from the read-only check and not from
    // an empty choice.
    ASSERT_EQ(SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, 0, 0), 1);
    EXPECT_EQ(box_text([&] { command(tab, DISK_INIT_ID); }), caption("disk_base", "readonlydisk"));
    EXPECT_EQ(disk_format_request.count, 0) << "no format dialog for a read-only disk";
  });
}

TEST_F(DiskMenuTest, TheDeleteCellNeedsTheAdvancedRightByKeyAndByClick) {
  with_menu([&](HWND) {
    const HWND tab = open_tab();
    const HWND list = disk_list(tab);
    // The key acts on the selected row of the focused list, so focus and selection are set before
    // it is sent.
    SetFocusChild(list);
    SendMessage(list, MSG_LV_SELECT_ITEM, 0, 0);
    // The user changes only after the menu is open, because user 1 could not have opened it.
    log_in_as(1);
    EXPECT_EQ(box_text([&] { SendMessage(tab, MSG_KEY_PRESSED, 153, 0); }), caption("commons", "permission"));
    const NOTIFPROC notify = GetNotificationCallback(list);
    ASSERT_NE(notify, nullptr);
    // The list's own callback is called directly, so no mouse position is needed. The code carries
    // the column: NOTIFY_LV_CELL_CLICKED + 8 is a click in column 8.
    EXPECT_EQ(box_text([&] { notify(list, DISK_LIST_ID, NOTIFY_LV_CELL_CLICKED + 8, 0); }),
              caption("commons", "permission"));
    log_in_as(0);
    EXPECT_EQ(box_text([&] { notify(list, DISK_LIST_ID, NOTIFY_LV_CELL_CLICKED + 8, 0); }), "<no box>")
        << "a local disk has no delete action";
  });
}

TEST_F(DiskMenuTest, WithoutDiskInitialisingTheAddButtonTakesTheInitPlace) {
  // Set before the menu opens, since the page chooses its buttons and the style of its rows while
  // it is being built.
  device_caps.features |= FEATURE_NO_DISK_INIT;
  with_menu([&](HWND) {
    const HWND tab = open_tab();
    EXPECT_EQ(GetDlgItem(tab, DISK_INIT_ID), HWND(0));
    Rect add{};
    GetWindowRect(GetDlgItem(tab, DISK_ADD_NET_ID), &add);
    // The add button has its own place in the layout, but here its left edge must equal that of
    // the init item it replaces.
    EXPECT_EQ(add.left, layout_item("disk_base", "init")->x);
    const HWND list = disk_list(tab);
    ASSERT_EQ(row_count(list), 1);
    EXPECT_EQ(row_flags(list, 0) & LVIF_CHECK_BY_PRESS, 0u) << "rows without check boxes";
  });
}

TEST_F(DiskMenuTest, FromTheMainMenuThroughTheDiskPages) {
  // Set in the innermost callback and checked at the end. If a window never opened, the checks
  // inside would be skipped and the test would pass without them.
  bool ran = false;
  in_modal(
      [&] { open_mainmenu(page()); },
      [&](HWND main_menu) {
        in_modal(
            [&] { command(main_menu, MAINMENU_FIRST_ID + 3); },
            [&](HWND) {
              ran = true;
              ASSERT_TRUE(pump_until([] { return diskmenu_page != HWND_INVALID; }));
              // Lets pending paint messages run, so that the picture is compared with a finished
              // screen.
              pump();
              EXPECT_TRUE(
                  matches_reference_picture("disk_information_page", testsupport::screen_area(Rect{0, 0, 1024, 768})));
              const HWND tab = open_tab();
              SendMessage(disk_list(tab), MSG_LV_SET_CHECK_BY_INDEX, 0, 0);
              EXPECT_EQ(box_text([&] { command(tab, DISK_INIT_ID); }), caption("disk_base", "readonlydisk"));
              in_modal([&] { command(tab, DISK_ADD_NET_ID); },
                       [&](HWND add) {
                         // An address of all zeros is refused and the dialog stays open after the
                         // message, which is why it is cancelled explicitly.
                         SetWindowText(GetDlgItem(add, 19762), "0.0.0.0");
                         SetWindowText(GetDlgItem(add, 19763), "/share");
                         EXPECT_EQ(box_text([&] { command(add, PAGE_ID_OK); }), caption("disk_nethdadd", "NethdIpErr"));
                         command(add, PAGE_ID_CANCEL);
                       });
              // The modal dialog disabled its owner, and the menu must accept input again before
              // the next command.
              EXPECT_TRUE(IsWindowEnabled(diskmenu_window));
              command(diskmenu_window, DISKMENU_ADVANCE);
              const HWND quota = open_tab();
              // Setting the value by message is followed by the selection notification sent by
              // hand, so the page reacts as it would to a user's choice.
              send_to(quota, STOR_MODE_ID, MSG_CB_SET_CUR_VALUE, 2);
              command(quota, STOR_MODE_ID, NOTIFY_CB_SEL_CHANGED);
              UpdateWindow(diskmenu_window, 1);
              pump();
              const ControlLayout* bar = layout_item("disk_advance", "drawframe_ratio_cap");
              ASSERT_NE(bar, nullptr);
              int x = 0, y = 0;
              ClientToScreen(quota, &x, &y);
              // The layout gives the bar relative to the tab, so the tab's screen origin is added.
              // With an origin of (200, 100) and a bar at (20, 300) that is 500 wide, the area
              // runs from (220, 400) to (720, 510).
              EXPECT_TRUE(matches_reference_picture(
                  "disk_capacity_ratio",
                  testsupport::screen_area(Rect{x + bar->x, y + bar->y, x + bar->x + bar->w, y + bar->y + 110})));
              SendMessage(__gui_hwnd_desktop, MSG_DESK_CLOSE_MENUS, 0, 0);
              pump();
            });
        // Closing all menus through the desktop may already have destroyed the main menu, so it is
        // closed only if it still exists.
        if (IsWindow(main_menu)) SendMessage(main_menu, MSG_CLOSE_REQUEST, 0, 0);
      });
  EXPECT_TRUE(ran);
  EXPECT_EQ(diskmenu_window, HWND_INVALID);
}

}  // namespace
