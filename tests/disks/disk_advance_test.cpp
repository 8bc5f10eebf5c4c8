// The advanced disk page: its tabs by capability, the storage modes with
// their restart questions, and the clone tab with its eSATA destination.
#include "core/device/device.h"
#include "core/pages/app_messages.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "disks/disk_fixture.h"
#include "lumgui/listview.h"
#include "lumgui/segrate.h"
#include "record/disk_advance_page.h"
#include "record/disk_menu.h"

namespace {

// Opens the disk menu as a modal window, goes on to its advanced page and works the tabs of the
// property sheet there through control messages and commands. Replacements in disk_device and
// flags in device_caps are set before with_page, so that the page is built from them. Inside, the
// tests change a control, send the notification a user's action would cause, and then check the
// controls, the text of the question boxes, and the state of the menu window and the power key.
constexpr int kSourceList = 20305;
constexpr int kDestination = 20307;
constexpr int kUsage = 20309;

// Starts at -1, which is no disk number, so a value of 24 later shows that the page did ask.
int esata_asked = -1;
void esata_record(int value, int* usage, uint32_t* capacity) {
  esata_asked = value;
  *usage = 0;
  *capacity = 0;
}

void two_local_disks(disk_list_record* out) {
  *out = disk_list_record{};
  // Two local disks of equal size at positions 0 and 1, so the position of each is also its row in
  // the source list.
  out->count = 2;
  for (int i = 0; i < 2; ++i) {
    out->disks[i].position = static_cast<uint16_t>(i);
    out->disks[i].type = DISK_TYPE_LOCAL;
    out->disks[i].capacity = 1024;
  }
}

class DiskAdvanceTest : public DiskPageTest {
 protected:
  // The first function opens the menu and the second runs while it is open. The checks therefore
  // have to be made inside the callback, where the page and its sheet still exist.
  void with_page(const std::function<void(HWND page, HWND sheet)>& inside) {
    in_modal([&] { open_diskmenu(page()); },
             [&](HWND) {
               ASSERT_NE(diskmenu_window, HWND_INVALID);
               command(diskmenu_window, DISKMENU_ADVANCE);
               ASSERT_NE(diskmenu_page, HWND_INVALID);
               inside(diskmenu_page, GetDlgItem(diskmenu_page, PAGE_PROPSHEET_ID));
               // The callback may already have closed the menu, so the handle is looked at again
               // before the close request that lets the modal call return.
               if (diskmenu_window != HWND_INVALID) SendMessage(diskmenu_window, MSG_CLOSE_REQUEST, 0, 0);
             });
  }
  static HWND tab_at(HWND sheet, int index) {
    return static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, static_cast<WPARAM>(index), 0));
  }
  static std::string tab_title(HWND sheet, int index) {
    // Starts out empty, so a sheet that writes no title gives an empty string and a plain mismatch
    // in the comparison.
    char text[64] = "";
    SendMessage(sheet, MSG_PS_GET_TITLE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
  }
  // Setting the value does not stand for a user's choice by itself, so the selection notification
  // is sent after it to make the tab switch its rows.
  static void choose_mode(HWND tab, int mode) {
    send_to(tab, STOR_MODE_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(mode));
    command(tab, STOR_MODE_ID, NOTIFY_CB_SEL_CHANGED);
  }
};

TEST_F(DiskAdvanceTest, DefaultCapabilitiesGiveTheStorageAndCloneTabs) {
  with_page([&](HWND, HWND sheet) {
    ASSERT_EQ(SendMessage(sheet, MSG_PS_GET_PAGE_COUNT, 0, 0), 2);
    EXPECT_EQ(tab_title(sheet, 0), caption("disk_advance", "tab_disk_advance_quota"));
    EXPECT_EQ(tab_title(sheet, 1), caption("disk_advance", "tab_disk_advance_clone"));
  });
}

TEST_F(DiskAdvanceTest, QuotaModeShowsTheWarningPictureForTheAssumedGroupMode) {
  with_page([&](HWND, HWND sheet) {
    const HWND tab = tab_at(sheet, 0);
    // The quota setting is 0 while the mode assumed for the device is 1. This difference is what
    // brings up the warning picture.
    EXPECT_EQ(quota_storage_mode, 0);
    EXPECT_EQ(device_storage_mode, 1);
    // The tab is repainted and the messages are pumped before the pixels are counted. More than 20
    // pixels of the one colour in the 24 by 24 square are enough, so the test does not depend on
    // the exact drawing.
    InvalidateRect(tab, nullptr, 1);
    UpdateWindow(tab, 1);
    pump();
    const ControlLayout* place = layout_item("disk_advance", "warn_bmp_pos");
    ASSERT_NE(place, nullptr);
    EXPECT_GT(count_pixels(tab, Rect{place->x, place->y, place->x + 24, place->y + 24}, 0xF0A020u), 20);
  });
}

TEST_F(DiskAdvanceTest, RatioModeShowsTheRateTheEstimateAndTheDividers) {
  with_page([&](HWND, HWND sheet) {
    const HWND tab = tab_at(sheet, 0);
    choose_mode(tab, 2);
    EXPECT_EQ(text_of(tab, RECORD_RATE_ID), "1792");
    EXPECT_EQ(text_of(tab, DAYS_NOW_ID), "0");
    EXPECT_EQ(text_of(tab, DAYS_ADDED_ID), "0");
    EXPECT_EQ(send_to(tab, RATIO_BAR_ID, MSG_SEG_GET_DIVIDER, 0), 20);
    EXPECT_EQ(send_to(tab, RATIO_BAR_ID, MSG_SEG_GET_DIVIDER, 1), 100);
    EXPECT_TRUE(visible(tab, RATIO_BAR_ID));
    EXPECT_FALSE(visible(tab, STOR_MODE_ID + 1)) << "the quota rows are hidden";
    // Choosing another mode counts as an unsaved change, so Apply becomes available.
    EXPECT_TRUE(enabled(tab, PAGE_ID_APPLY));
  });
}

// Each ratio legend square is centred on its caption's line.
TEST_F(DiskAdvanceTest, RatioLegendSquaresLineUpWithTheirCaptions) {
  with_page([&](HWND, HWND sheet) {
    const HWND tab = tab_at(sheet, 0);
    choose_mode(tab, 2);
    InvalidateRect(tab, nullptr, 1);
    UpdateWindow(tab, 1);
    struct Legend {
      int id;
      uint32_t colour;
    };
    for (const Legend legend : {Legend{20129, 0x6B2F72}, Legend{20130, 0x324288}}) {
      SCOPED_TRACE(legend.id);
      // An offset of INT_MAX means the square has not been found yet, so the test waits for the
      // painting before it measures. After that, up to 2 pixels off the middle are accepted.
      ASSERT_TRUE(pump_until([&] { return legend_square_offset(tab, legend.id, legend.colour) != INT_MAX; }));
      EXPECT_NEAR(legend_square_offset(tab, legend.id, legend.colour), 0, 2);
    }
  });
}

TEST_F(DiskAdvanceTest, AGroupModeChangeAsksForARestart) {
  with_page([&](HWND, HWND sheet) {
    const HWND tab = tab_at(sheet, 0);
    choose_mode(tab, 1);
    EXPECT_EQ(send_to(tab, GROUP_BOX_ID, MSG_CB_GET_COUNT), 0) << "the device reports no groups";
    // No leaves the change waiting, so Apply stays enabled and can be pressed again. Yes carries
    // it out and disables Apply. The flag of 0 between the two shows that the power key works
    // again once the question is gone.
    EXPECT_EQ(answered([&] { command(tab, PAGE_ID_APPLY); }, DLG_ID_NO),
              caption("disk_advance", "stormode_param_reboot"));
    EXPECT_TRUE(enabled(tab, PAGE_ID_APPLY));
    EXPECT_EQ(PowerKeyDownFlag.load(), 0);
    EXPECT_EQ(answered([&] { command(tab, PAGE_ID_APPLY); }, DLG_ID_YES),
              caption("disk_advance", "stormode_param_reboot"));
    EXPECT_FALSE(enabled(tab, PAGE_ID_APPLY));
    EXPECT_TRUE(IsWindowEnabled(diskmenu_window)) << "enabled again after the reboot hint";
  });
}

TEST_F(DiskAdvanceTest, ADiskModeYesLeavesTheMenuDisabledAndGivesThePowerKeyBack) {
  // Set before the page opens, because this flag decides that the first tab is the disk mode one
  // in place of the quota tab.
  device_caps.storage_flags |= EXTRA_DISK_MODE;
  with_page([&](HWND, HWND sheet) {
    ASSERT_EQ(tab_title(sheet, 0), caption("disk_advance", "tab_disk_advance_diskmode"));
    const HWND tab = tab_at(sheet, 0);
    EXPECT_EQ(send_to(tab, DISKMODE_ENABLE_ID, MSG_BTN_GET_CHECK), 1);
    send_to(tab, DISKMODE_ENABLE_ID, MSG_BTN_SET_CHECK, 0);
    // The check was changed by message, so the click is reported by hand to let the tab notice the
    // change.
    command(tab, DISKMODE_ENABLE_ID, NOTIFY_BTN_CLICKED);
    EXPECT_EQ(answered([&] { command(tab, PAGE_ID_APPLY); }, DLG_ID_NO), caption("disk_advance", "param_reboot"));
    EXPECT_EQ(PowerKeyDownFlag.load(), 0);
    EXPECT_TRUE(IsWindowEnabled(diskmenu_window));
    answered([&] { command(tab, PAGE_ID_APPLY); }, DLG_ID_YES);
    EXPECT_FALSE(IsWindowEnabled(diskmenu_window));
    EXPECT_EQ(PowerKeyDownFlag.load(), 0) << "nothing restarted, so the power key works again";
    // The Yes left the menu disabled; it is enabled again here before with_page closes it.
    EnableWindow(diskmenu_window, 1);
  });
}

TEST_F(DiskAdvanceTest, TheCloneTabWantsASourceAndOffersOneEsataDisk) {
  disk_device.get_esata_record = esata_record;
  with_page([&](HWND, HWND sheet) {
    const HWND tab = tab_at(sheet, 1);
    EXPECT_EQ(row_count(GetDlgItem(tab, kSourceList)), 0);
    EXPECT_EQ(send_to(tab, kDestination, MSG_CB_GET_COUNT), 1);
    // The list value is one more than the disk number: 25 here stands for the disk that the record
    // function is asked about as 24.
    EXPECT_EQ(send_to(tab, kDestination, MSG_CB_GET_CUR_VALUE), 25);
    EXPECT_EQ(text_of(tab, kDestination), caption("disk_base", "disk_type_esata") + "1");
    EXPECT_EQ(esata_asked, 24) << "eSATA 1 is disk 24, as the usage dialog edits it";
    EXPECT_EQ(text_of(tab, kUsage), caption("advrecordset", "sataforbackup"));
    EXPECT_EQ(box_text([&] { command(tab, PAGE_ID_APPLY); }), caption("disk_advance", "cloneerr_selsrc"));
  });
}

TEST_F(DiskAdvanceTest, CheckingASecondSourceUnchecksTheFirst) {
  disk_device.get_disk_list = two_local_disks;
  with_page([&](HWND, HWND sheet) {
    const HWND tab = tab_at(sheet, 1);
    const HWND list = GetDlgItem(tab, kSourceList);
    ASSERT_EQ(row_count(list), 2);
    // The list's own callback is called directly after each check is set, as the list would do for
    // a user's click. Row 0 is checked first, and the call for row 1 has to take that check away.
    const NOTIFPROC notify = GetNotificationCallback(list);
    for (int row : {0, 1}) {
      SendMessage(list, MSG_LV_SET_CHECK_BY_INDEX, static_cast<WPARAM>(row), 0);
      notify(list, kSourceList, NOTIFY_LV_ITEM_CHECKED, static_cast<DWORD>(row));
    }
    EXPECT_NE(SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, 0, 0), 1);
    EXPECT_EQ(SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, 1, 0), 1);
    // With a source chosen, Apply gets past the question for a source and stops at the next
    // message.
    EXPECT_EQ(box_text([&] { command(tab, PAGE_ID_APPLY); }), caption("disk_advance", "cloneerr_stopwork"));
  });
}

// A notice about a source disk takes back its check, so a disk that changed
// is not cloned unseen.
TEST_F(DiskAdvanceTest, ANoticeAboutACheckedSourceUnchecksIt) {
  disk_device.get_disk_list = two_local_disks;
  with_page([&](HWND, HWND sheet) {
    const HWND tab = tab_at(sheet, 1);
    const HWND list = GetDlgItem(tab, kSourceList);
    ASSERT_EQ(row_count(list), 2);
    // Set without calling the notification, so the device notice is the only thing that can take
    // the check away again.
    SendMessage(list, MSG_LV_SET_CHECK_BY_INDEX, 1, 0);
    SendMessage(tab, MSG_APP_DEVICE_NOTIFY, 1, 0);  // disk 2, in the second row
    EXPECT_NE(SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, 1, 0), 1);
  });
}

}  // namespace
