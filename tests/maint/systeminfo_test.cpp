// The system information page on the simulated device: what each tab shows,
// the record status refresh and what closing leaves behind.
#include <string>

#include "core/app_messages.h"
#include "core/device.h"
#include "core/menu_page_slots.h"
#include "disks/disk_fixture.h"
#include "lumgui/listview.h"
#include "lumgui/propsheet.h"
#include "core/disk_list.h"
#include "system/systeminfo_page.h"

namespace {

class SysInfoTest : public DiskPageTest {
 protected:
  void TearDown() override {
    if (maintenancemenu_page != HWND_INVALID) SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
    maintenancemenu_page = HWND_INVALID;
    maintenancemenu_window = HWND_INVALID;
    const DeviceInfo fresh{};
    set_device_info(&fresh);
    DiskPageTest::TearDown();
  }
  void open_page() {
    open_systeminfo(page());
    pump();
    ASSERT_NE(maintenancemenu_page, HWND_INVALID);
  }
  HWND sheet() const { return GetDlgItem(maintenancemenu_page, PAGE_PROPSHEET_ID); }
  HWND tab(int index) const {
    return static_cast<HWND>(SendMessage(sheet(), MSG_PS_GET_PAGE, static_cast<WPARAM>(index), 0));
  }
  static std::string info(const char* key) { return caption("systeminfo", key); }
};

TEST_F(SysInfoTest, TheDeviceTabShowsTheSimulatedIdentity) {
  open_page();
  EXPECT_EQ(SendMessage(sheet(), MSG_PS_GET_PAGE_COUNT, 0, 0), 6);
  const HWND device = tab(0);
  EXPECT_EQ(text_of(device, SYSINFO_DEVNAME_ID), "Zizidado Raz OZI");
  EXPECT_EQ(text_of(device, SYSINFO_MODEL_ID), "");
  EXPECT_EQ(text_of(device, SYSINFO_SERIAL_ID), "");
  EXPECT_EQ(text_of(device, SYSINFO_MAINVER_ID), "V0.0.0, Build 000000");
  EXPECT_EQ(text_of(device, SYSINFO_ENCODEVER_ID), "V0.0, Build 000000");
  EXPECT_EQ(text_of(device, SYSINFO_DEVNAME_ID + LABEL_ID_OFFSET), info("devname"));
}

TEST_F(SysInfoTest, TheDeviceTabShowsTheNameTheDisplaySettingsStored) {
  DeviceInfo stored{};
  get_device_info(&stored);
  std::snprintf(stored.name, sizeof stored.name, "%s", "Hall 2");
  set_device_info(&stored);
  open_page();
  EXPECT_EQ(text_of(tab(0), SYSINFO_DEVNAME_ID), "Hall 2");
}

TEST_F(SysInfoTest, EveryAnalogChannelIsADisabledDarkGreyRow) {
  open_page();
  const HWND list = GetDlgItem(tab(1), SYSINFO_CHANLIST_ID);
  ASSERT_TRUE(list);
  ASSERT_EQ(row_count(list), 16);
  const std::string expected[] = {"A16",
                                  "Channel16",
                                  info("chanstatus_disable"),
                                  info("chanstatus_nonsupport"),
                                  info("chanstatus_nonsupport"),
                                  info("chanstatus_nonsupport"),
                                  info("chanstatus_off")};
  for (int column = 0; column < 7; ++column) {
    EXPECT_EQ(cell_text(list, 15, column), expected[column]) << column;
    EXPECT_EQ(cell_colour(list, 15, column), SysPixelIndex[7]) << column;
  }
  EXPECT_EQ(cell_text(list, 0, 0), "A1");
}

TEST_F(SysInfoTest, RecordStatusRowsAreRewrittenInPlaceByTheRefresh) {
  open_page();
  const HWND record = tab(2);
  const HWND list = GetDlgItem(record, SYSINFO_RECORDLIST_ID);
  ASSERT_TRUE(list);
  ASSERT_EQ(row_count(list), 16);
  const std::string row[] = {"A3",
                             info("recordoff"),
                             "-",
                             "25fps",
                             "-",
                             "-",
                             "",
                             info("rec_compress_time"),
                             info("no")};
  for (int column = 0; column < 9; ++column) {
    EXPECT_EQ(cell_text(list, 2, column), row[column]) << column;
    EXPECT_EQ(cell_colour(list, 2, column), SysPixelIndex[7]) << column;
  }
  EXPECT_TRUE(IsTimerInstalled(record, TIMER_SYSINFO_REFRESH));

  const LRESULT first_row = SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, 0, 0);
  char stale[] = "stale";
  ListViewSubItemInfo cell{};
  cell.column = 1;
  cell.text = stale;
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(first_row), reinterpret_cast<LPARAM>(&cell));
  EXPECT_TRUE(pump_until([&] { return cell_text(list, 0, 1) == info("recordoff"); }));
  EXPECT_EQ(row_count(list), 16);
  EXPECT_EQ(SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, 0, 0), first_row) << "the rows stay, only their cells change";
}

TEST_F(SysInfoTest, AlarmInputsComeBeforeTheOutputsAndTheNetworkListIsEmpty) {
  open_page();
  const HWND list = GetDlgItem(tab(3), SYSINFO_ALARMLIST_ID);
  ASSERT_TRUE(list);
  ASSERT_EQ(row_count(list), 20);
  const std::string local = caption("commons", "local");
  EXPECT_EQ(cell_text(list, 0, 0), local + "<-1");
  EXPECT_EQ(cell_text(list, 15, 0), local + "<-16");
  EXPECT_EQ(cell_text(list, 15, 2), caption("typecfg", "normallyopen"));
  EXPECT_EQ(cell_text(list, 15, 3), info("chanstatus_off"));
  EXPECT_EQ(cell_text(list, 15, 4), "");
  for (int row = 16; row < 20; ++row) {
    EXPECT_EQ(cell_text(list, row, 0), local + "->" + std::to_string(row - 15)) << row;
    EXPECT_EQ(cell_text(list, row, 2), info("chanstatus_nonsupport")) << row;
    EXPECT_EQ(cell_text(list, row, 3), info("chanstatus_on")) << row;
  }
  const HWND net = GetDlgItem(tab(4), SYSINFO_NETLIST_ID);
  ASSERT_TRUE(net);
  EXPECT_EQ(row_count(net), 0);
  EXPECT_EQ(SendMessage(net, MSG_LV_GET_COLUMN_COUNT, 0, 0), 2) << "one network interface";
}

TEST_F(SysInfoTest, TheDiskTabTakesDeviceNotices) {
  open_page();
  const HWND disks = tab(5);
  EXPECT_EQ(device_notice_window, disks);
  const HWND list = GetDlgItem(disks, SYSINFO_HDDLIST_ID);
  ASSERT_TRUE(list);
  ASSERT_EQ(row_count(list), 1);
  EXPECT_EQ(cell_text(list, 0, 0), "1");
  EXPECT_EQ(cell_text(list, 0, 2), "0MB");
  EXPECT_EQ(cell_text(list, 0, 4), caption("disk_base", "disk_attr_readonly"));
  EXPECT_EQ(cell_text(list, 0, 5), "-") << "a disk of no known type";
  SetWindowText(GetDlgItem(disks, SYSINFO_HDDTOTAL_ID), "stale");
  SendMessage(disks, MSG_APP_DEVICE_NOTIFY, 0, 1);
  EXPECT_EQ(row_count(list), 1);
  EXPECT_EQ(text_of(disks, SYSINFO_HDDTOTAL_ID), "0MB");
  EXPECT_EQ(text_of(disks, SYSINFO_HDDFREE_ID), "0MB");
}

TEST_F(SysInfoTest, ClosingStopsTheRefreshAndLeavesNoNoticeWindow) {
  open_page();
  const HWND record = tab(2);
  ASSERT_TRUE(IsTimerInstalled(record, TIMER_SYSINFO_REFRESH));
  SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
  EXPECT_EQ(maintenancemenu_page, HWND_INVALID);
  EXPECT_EQ(device_notice_window, HWND_INVALID);
  EXPECT_FALSE(IsTimerInstalled(record, TIMER_SYSINFO_REFRESH));
}

TEST_F(SysInfoTest, WithoutChannelsTheChannelAndRecordTabsAreOff) {
  device_caps.analog_channels = 0;
  open_page();
  EXPECT_EQ(SendMessage(sheet(), MSG_PS_SET_ACTIVE_INDEX, 1, 0), -1);
  EXPECT_EQ(SendMessage(sheet(), MSG_PS_SET_ACTIVE_INDEX, 2, 0), -1);
  EXPECT_NE(SendMessage(sheet(), MSG_PS_SET_ACTIVE_INDEX, 3, 0), -1);
}

}  // namespace
