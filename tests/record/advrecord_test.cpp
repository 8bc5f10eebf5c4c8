// The advanced record page: the disks it lists and the usage it keeps per
// disk, the rows a user or a device without disks does not get, and the
// remote audio failure text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/device/device.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "record/advrecord_page.h"
#include "record/record_fixture.h"

namespace {

// The page decides its rows from the user and the device when it is opened, so a test that changes
// either has to call open again. The tab handle is fetched anew each time and is stale after
// close.
class AdvRecordTest : public RecordPageTest {
 protected:
  void TearDown() override {
    close();
    // One test replaces the user table; the override is dropped only after the page is closed.
    set_user_table_override(nullptr);
    RecordPageTest::TearDown();
  }
  void open() {
    close();
    page_window_ = open_advrecordset(page());
    ASSERT_NE(page_window_, HWND_INVALID);
    pump();
    tab_ = static_cast<HWND>(SendMessage(GetDlgItem(page_window_, PAGE_PROPSHEET_ID), MSG_PS_GET_PAGE, 0, 0));
  }
  void close() {
    // Lets close be called before the first open and again after the page has gone.
    if (IsWindow(page_window_)) SendMessage(page_window_, MSG_CLOSE_REQUEST, 0, 0);
    pump();
  }
  int top_of(int id) const {
    Rect r{};
    GetWindowRect(GetDlgItem(tab_, id), &r);
    // Relative to the tab, so the values can be compared between two openings of the page.
    return r.top;
  }

  HWND page_window_ = HWND_INVALID;
  HWND tab_ = HWND_INVALID;
};

TEST_F(AdvRecordTest, TheDiskBoxListsEsataThenMiniSas) {
  open();
  const HWND disks = GetDlgItem(tab_, ADV_DISK_ID);
  ASSERT_NE(disks, 0u);
  // One eSATA disk and 96 miniSAS disks.
  EXPECT_EQ(SendMessage(disks, MSG_CB_GET_COUNT, 0, 0), 1 + 96);
  EXPECT_EQ(usage_disk, 24);
  // Setting a value gives 0 if the box lists it and a negative number if not. The one eSATA disk
  // is 24, and the miniSAS disks run from 26 to 26 + 96 - 1 = 121, which leaves 25 and 122
  // unlisted.
  for (int value : {24, 26, 121}) EXPECT_EQ(SendMessage(disks, MSG_CB_SET_CUR_VALUE, value, 0), 0) << value;
  EXPECT_LT(SendMessage(disks, MSG_CB_SET_CUR_VALUE, 25, 0), 0);
  EXPECT_LT(SendMessage(disks, MSG_CB_SET_CUR_VALUE, 122, 0), 0);
  EXPECT_NE(GetDlgItem(tab_, ADV_AES_ENABLE_ID), 0u) << "the administrator gets the encryption rows";
  EXPECT_EQ(GetWindowTextLength(GetDlgItem(tab_, ADV_AES_PASSWORD_ID)), 0) << "no password stored";
}

TEST_F(AdvRecordTest, MoreDisksThanTheRecordHoldsAreNotListed) {
  // Both numbers are above what the page keeps usage for, so the list has to stop at the two
  // maxima.
  device_caps.esata_ports = 5;
  device_caps.minisas_option = 200;
  open();
  EXPECT_EQ(send_to(tab_, ADV_DISK_ID, MSG_CB_GET_COUNT), ESATA_DISK_MAX + MINISAS_DISK_MAX);
  send_to(tab_, ADV_DISK_ID, MSG_CB_SET_CUR_VALUE, 121);
  command(tab_, ADV_DISK_ID, NOTIFY_CB_SEL_CHANGED);
  send_to(tab_, ADV_USAGE_ID, MSG_CB_SET_CUR_VALUE, 1);
  command(tab_, ADV_USAGE_ID, NOTIFY_CB_SEL_CHANGED);
  // The last listed disk must still have its own place in the array.
  EXPECT_EQ(disk_usage[121], 1);
}

TEST_F(AdvRecordTest, UsageIsKeptPerDisk) {
  open();
  send_to(tab_, ADV_USAGE_ID, MSG_CB_SET_CUR_VALUE, 1);
  command(tab_, ADV_USAGE_ID, NOTIFY_CB_SEL_CHANGED);
  EXPECT_TRUE(enabled(tab_, PAGE_ID_APPLY));
  // Disk 24 was current when usage 1 was chosen. Disk 30 must still show 0, and going back to 24
  // must show 1 again.
  send_to(tab_, ADV_DISK_ID, MSG_CB_SET_CUR_VALUE, 30);
  command(tab_, ADV_DISK_ID, NOTIFY_CB_SEL_CHANGED);
  EXPECT_EQ(send_to(tab_, ADV_USAGE_ID, MSG_CB_GET_CUR_VALUE), 0);
  send_to(tab_, ADV_DISK_ID, MSG_CB_SET_CUR_VALUE, 24);
  command(tab_, ADV_DISK_ID, NOTIFY_CB_SEL_CHANGED);
  EXPECT_EQ(send_to(tab_, ADV_USAGE_ID, MSG_CB_GET_CUR_VALUE), 1);
}

TEST_F(AdvRecordTest, RowsLeftOutMoveTheWarningUp) {
  open();
  const int full = top_of(ADV_WARN_ID);
  // A row left out moves the rows below up by its own height: two rows of 40 move the warning up
  // by 80.
  const int rows = layout_item("advrecordset", "aes_enable")->h + layout_item("advrecordset", "aes_passwd")->h;
  const int disks = layout_item("advrecordset", "sata_esata")->h + layout_item("advrecordset", "usage")->h;
  // A user who may set parameters but is not the administrator.
  UserRecord users[USER_COUNT];
  get_user_table(users);
  // With every right set, the missing rows can only come from not being the administrator.
  users[1].rights = 0xFFFFFFFF;
  set_user_table_override(users);
  log_in_as(1);
  open();
  EXPECT_EQ(GetDlgItem(tab_, ADV_AES_ENABLE_ID), 0u);
  EXPECT_EQ(GetDlgItem(tab_, ADV_AES_PASSWORD_ID), 0u);
  EXPECT_EQ(top_of(ADV_WARN_ID), full - rows);
  device_caps.esata_ports = 0;
  device_caps.minisas_option = 0;
  open();
  EXPECT_EQ(GetDlgItem(tab_, ADV_DISK_ID), 0u);
  EXPECT_EQ(GetDlgItem(tab_, ADV_USAGE_ID), 0u);
  // The second user is still logged in, so both pairs of rows are missing and the shifts add up.
  EXPECT_EQ(top_of(ADV_WARN_ID), full - rows - disks);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(tab_, ADV_WARN_ID))) << "overwrite is off";
  send_to(tab_, ADV_OVERWRITE_ID, MSG_BTN_SET_CHECK, 1);
  command(tab_, ADV_OVERWRITE_ID);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(tab_, ADV_WARN_ID)));
}

TEST_F(AdvRecordTest, RemoteAudioFailureBitsAreNumberedLines) {
  char text[512];
  audio_failure_text(1 | 4, text, sizeof text);
  const std::string expected = std::string(layout_caption("advrecordset", "audio_failed")) + "\n1. " +
                               layout_caption("advrecordset", "status_exist") + "\n2. " +
                               layout_caption("advrecordset", "status_streamtype");
  EXPECT_EQ(text, expected);
  audio_failure_text(0, text, sizeof text);
  EXPECT_STREQ(text, "");
  char tiny[8];
  audio_failure_text(7, tiny, sizeof tiny);
  // Eight bytes hold seven characters and the terminator.
  EXPECT_EQ(std::strlen(tiny), 7u) << "cut to the buffer";
}

}  // namespace
