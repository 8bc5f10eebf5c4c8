// The system information page on the simulated device: what each tab shows,
// the record status refresh and what closing leaves behind.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/device/device.h"
#include "core/device/disk_list.h"
#include "core/device/outputs.h"
#include "core/pages/app_messages.h"
#include "core/pages/language.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "disks/disk_fixture.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"
#include "lumgui/propsheet.h"
#include "lumgui/scrolled.h"
#include "record/encode_columns.h"
#include "record/encode_page.h"
#include "record/encode_store.h"
#include "support/screen_area.h"
#include "system/systeminfo_page.h"

namespace {

// Opens the system information page on the simulated device and reads labels, list cells, colours
// and, in one test, drawn pixels back from its six tabs. Expected texts come from the caption
// tables where they depend on the language and are literals otherwise. Device data, stored
// encoding and language are set before open_page, so that the page is built from them; tests that
// go through several settings close and reopen it for each. sheet and tab start from
// maintenancemenu_page, so they need an open page.
constexpr int kEnglish = 1, kRussian = 20, kGerman = 33, kThai = 10;

class SysInfoTest : public DiskPageTest {
 protected:
  // The page is closed first, while the fixture's windows still exist, and the base TearDown comes
  // last. The device information is reset because a test may have stored a name that the next one
  // would find.
  void TearDown() override {
    if (maintenancemenu_page != HWND_INVALID) SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
    if (app_device_info.language != kEnglish) use_language(kEnglish);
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
  // Tabs count from 0: device, channels, record status, alarms, network, disks.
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
  // The stored information is read first, so that writing it back changes the name and leaves the
  // other fields as they were.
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
                             caption("typecfg", "videostream"),
                             caption("encodeset", "frame_full"),
                             "0/2048",
                             "4CIF",
                             "",
                             info("rec_compress_time"),
                             info("no")};
  for (int column = 0; column < 9; ++column) {
    EXPECT_EQ(cell_text(list, 2, column), row[column]) << column;
    EXPECT_EQ(cell_colour(list, 2, column), SysPixelIndex[7]) << column;
  }
  EXPECT_TRUE(IsTimerInstalled(record, TIMER_SYSINFO_REFRESH));

  // The item's handle is kept across the refresh. A list emptied and filled again would also have
  // 16 rows, so the unchanged handle is what shows that the rows were kept.
  const LRESULT first_row = SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, 0, 0);
  char stale[] = "stale";
  ListViewSubItemInfo cell{};
  cell.column = 1;
  cell.text = stale;
  // Spoils one cell on purpose: the right text can come back only if the refresh writes it.
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(first_row), reinterpret_cast<LPARAM>(&cell));
  EXPECT_TRUE(pump_until([&] { return cell_text(list, 0, 1) == info("recordoff"); }));
  EXPECT_EQ(row_count(list), 16);
  EXPECT_EQ(SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, 0, 0), first_row) << "the rows stay, only their cells change";
}

// The record list shows what the encoding page stores for each channel.
TEST_F(SysInfoTest, RecordStatusShowsTheStoredEncoding) {
  cap_item resolutions[48];
  ASSERT_EQ(get_channel_resolutions(3, resolutions, 1), 0);
  ASSERT_NE(resolutions[1].id, -1) << "a second resolution to change to";
  char name[32];
  // Copied into a string at once, because the name buffer is used again for the sub-stream's
  // resolution.
  const std::string second = resolution_text(resolutions[1], name, sizeof name);
  cap_item sub_resolutions[48];
  ASSERT_EQ(get_channel_resolutions(3, sub_resolutions, 2), 0);
  ASSERT_NE(sub_resolutions[1].id, -1);
  const std::string second_sub = resolution_text(sub_resolutions[1], name, sizeof name);
  const compression_params sub = fetch_sub_stream(3);
  struct Case {
    const char* what;
    std::function<void(encode_record&)> change;
    int column;
    std::string shown;
  };
  // Columns count from 0. In the bit rate case the shift binds tighter than the |, so 3000 is
  // moved up ten bits, to 3072000, and joined with the flag; the list shows it as 3000 again,
  // behind a 0.
  const Case cases[] = {
      {"resolution", [&](encode_record& r) { r.main_normal.resolution = static_cast<uint8_t>(resolutions[1].id); }, 5,
       second},
      {"video and audio", [](encode_record& r) { r.main_normal.stream_type = 3; }, 2, caption("typecfg", "comstream")},
      {"custom bit rate", [](encode_record& r) { r.main_normal.video_bitrate = CUSTOM_BITRATE_FLAG | 3000u << 10; }, 4,
       "0/3000"},
      {"redundancy", [](encode_record& r) { r.redundant = 1; }, 8, info("yes")},
      {"records the sub-stream", [](encode_record& r) { r.record_stream = 1; }, 7, info("rec_compress_sub")},
      {"the sub-stream's resolution",
       [&](encode_record& r) {
         // The resolution column follows the stream being recorded, so the sub-stream's new
         // resolution shows only with record_stream at 1. It is stored here directly, while the
         // changed record r is stored after the case returns.
         r.record_stream = 1;
         compression_params changed = sub;
         changed.resolution = static_cast<uint8_t>(sub_resolutions[1].id);
         store_sub_stream(3, changed);
       },
       5, second_sub},
  };
  for (const Case& c : cases) {
    // Takes back what the case before stored, so one changed setting is seen at a time. Channel 3
    // is row 2 of the list.
    reset_encode_store();
    encode_record record = fetch_encode_record(3);
    c.change(record);
    store_encode_record(3, record);
    open_page();
    const HWND list = GetDlgItem(tab(2), SYSINFO_RECORDLIST_ID);
    ASSERT_TRUE(list) << c.what;
    EXPECT_EQ(cell_text(list, 2, c.column), c.shown) << c.what;
    EXPECT_EQ(cell_text(list, 0, 5), "4CIF") << c.what << ": another channel keeps its own";
    SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
  }
}

// What the encoding page applies for a camera, the record list shows as the
// encoding page names it.
TEST_F(SysInfoTest, TheRecordListAgreesWithTheEncodingPagesApply) {
  const HWND encoding = open_encodeset(page());
  ASSERT_NE(encoding, HWND_INVALID);
  pump();
  const auto record = static_cast<HWND>(SendDlgItemMessage(encoding, PAGE_PROPSHEET_ID, MSG_PS_GET_PAGE, 0, 0));
  // Sets the value first and sends the selection notice after it, as a user's choice would, so the
  // page handles the new value.
  const auto choose = [&](int id, LRESULT value) {
    send_to(record, id, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(value));
    command(record, id, NOTIFY_CB_SEL_CHANGED);
  };
  const auto shown = [&](int id) {
    char text[64] = "";
    GetWindowText(GetDlgItem(GetDlgItem(record, id), COMBOBOX_EDIT_ID), text, sizeof text);
    return std::string(text);
  };
  choose(ENCODE_CAMERA_ID, 3);
  const int resolution = NORMAL_COLUMN_BASE + COL_RESOLUTION;
  const LRESULT first = send_to(record, resolution, MSG_CB_GET_CUR_VALUE);
  cap_item offered[48];
  ASSERT_EQ(get_channel_resolutions(3, offered, 1), 0);
  const auto other = std::ranges::find_if(offered, [&](const cap_item& e) { return e.id != -1 && e.id != first; });
  ASSERT_NE(other, std::end(offered)) << "a resolution to change to";
  choose(resolution, other->id);
  // Read after the resolution was chosen, so whatever that did to the frame rate and bit rate is
  // part of what is expected.
  const std::string applied[] = {shown(resolution), shown(NORMAL_COLUMN_BASE + COL_FRAME_RATE),
                                 shown(NORMAL_COLUMN_BASE + COL_RATE_LIST)};
  EXPECT_FALSE(catch_box([&] { command(record, PAGE_ID_APPLY); }).shown);
  SendMessage(encoding, MSG_CLOSE_REQUEST, 0, 0);
  pump();
  open_page();
  const HWND list = GetDlgItem(tab(2), SYSINFO_RECORDLIST_ID);
  ASSERT_TRUE(list);
  EXPECT_EQ(cell_text(list, 2, 5), applied[0]);
  EXPECT_EQ(cell_text(list, 2, 3), applied[1]);
  EXPECT_EQ(cell_text(list, 2, 4), "0/" + applied[2]);
  EXPECT_NE(cell_text(list, 0, 5), applied[0]) << "another camera keeps its own";
}

// Every text of every list stands whole in its column, with room to spare
// before the next column's text; the record list scrolls sideways for what
// its width cannot give.
TEST_F(SysInfoTest, ListCellsStandWholeInEveryLanguage) {
  struct List {
    int tab, id;
  };
  // The network list on tab 4 is left out: it has no rows on this device, so there are no cells to
  // measure.
  const List lists[] = {
      {1, SYSINFO_CHANLIST_ID}, {2, SYSINFO_RECORDLIST_ID}, {3, SYSINFO_ALARMLIST_ID}, {5, SYSINFO_HDDLIST_ID}};
  for (const int language : {kEnglish, kRussian, kGerman, kThai}) {
    // The language is set before the page is opened, and the page is closed at the end of the
    // round, so texts and column widths are made anew for it.
    use_language(language);
    open_page();
    for (const List& l : lists) {
      const HWND list = GetDlgItem(tab(l.tab), l.id);
      ASSERT_TRUE(list);
      const int columns = static_cast<int>(SendMessage(list, MSG_LV_GET_COLUMN_COUNT, 0, 0));
      for (int row = 0; row < row_count(list); ++row)
        for (int column = 0; column < columns; ++column) {
          const std::string text = cell_text(list, row, column);
          // The column must hold the text, 4 pixels and the gap: a text 60 wide needs a column of
          // at least 64 + LIST_CELL_GAP.
          EXPECT_LE(text_width(list, text) + 4 + LIST_CELL_GAP, column_width(list, column))
              << language << " " << l.id << " " << text;
        }
    }
    SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
  }
}

// The alarm type of an input, the longest in Russian, keeps clear of its
// status beside it.
TEST_F(SysInfoTest, AlarmTypeAndStatusStandApart) {
  use_language(kRussian);
  open_page();
  // The test looks at painted pixels, so the alarm tab has to be the one in front.
  SendMessage(sheet(), MSG_PS_SET_ACTIVE_INDEX, 3, 0);
  const HWND list = GetDlgItem(tab(3), SYSINFO_ALARMLIST_ID);
  ASSERT_TRUE(list);
  pump();
  const testsupport::RgbPicture picture = testsupport::repainted_client_area(list);
  // Column edges add up from the left: with widths of 120, 60 and 150 the type starts at 1 + 120 +
  // 60 = 181 and the status at 331.
  const int type_left = 1 + column_width(list, 0) + column_width(list, 1);
  const int status_left = type_left + column_width(list, 2);
  const int status_right = status_left + column_width(list, 3);
  // Below the heading and the highlighted first row, over the input rows.
  const int visible = static_cast<int>(SendMessage(list, MSG_SCROLLED_GET_VISIBLE_HEIGHT, 0, 0));
  // What the visible height leaves over is the heading. With a picture of 400, a visible height of
  // 370 and rows of 30, the scan starts at 30 + 60 = 90.
  const int top = picture.height - visible + 2 * list_row_height(current_output);
  // Both start at values no drawn pixel can give, so an empty column is caught by the two ASSERTs
  // below and not taken for a wide gap.
  int type_ends = -1, status_starts = status_right;
  for (int y = top; y < picture.height - 4; ++y)
    for (int x = type_left + 1; x < status_right; ++x) {
      // The pixel at the type column's left edge stands for the background of its own line, so
      // lines of different background colour need no special care. Whatever differs from it counts
      // as text.
      if (std::memcmp(picture.at(x, y), picture.at(type_left, y), 3) == 0) continue;
      // A type text running over the edge is counted as status: the type then ends at status_left
      // - 1 and the status starts at status_left, a gap of 1, which fails the check for 10.
      if (x < status_left)
        type_ends = std::max(type_ends, x);
      else
        status_starts = std::min(status_starts, x);
    }
  ASSERT_GT(type_ends, type_left) << "the type is drawn";
  ASSERT_LT(status_starts, status_right) << "the status is drawn";
  EXPECT_GE(status_starts - type_ends, 10) << "type ends at " << type_ends << ", status starts at " << status_starts;
}

TEST_F(SysInfoTest, AlarmInputsComeBeforeTheOutputsAndTheNetworkListIsEmpty) {
  open_page();
  const HWND list = GetDlgItem(tab(3), SYSINFO_ALARMLIST_ID);
  ASSERT_TRUE(list);
  // The 16 inputs fill rows 0 to 15 and the 4 outputs rows 16 to 19, so an output's number is its
  // row less 15: row 16 is output 1.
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
  // The old text makes sure that the notice rewrites the total. SendMessage returns after the
  // notice is handled, so the checks can follow at once; a row count still at 1 shows the list was
  // not added to.
  SetWindowText(GetDlgItem(disks, SYSINFO_HDDTOTAL_ID), "stale");
  SendMessage(disks, MSG_APP_DEVICE_NOTIFY, 0, 1);
  EXPECT_EQ(row_count(list), 1);
  EXPECT_EQ(text_of(disks, SYSINFO_HDDTOTAL_ID), "0MB");
  EXPECT_EQ(text_of(disks, SYSINFO_HDDFREE_ID), "0MB");
}

TEST_F(SysInfoTest, ClosingStopsTheRefreshAndLeavesNoNoticeWindow) {
  open_page();
  // The handle is fetched before closing, because tab needs the open page; afterwards it serves to
  // ask about the timer.
  const HWND record = tab(2);
  ASSERT_TRUE(IsTimerInstalled(record, TIMER_SYSINFO_REFRESH));
  SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
  EXPECT_EQ(maintenancemenu_page, HWND_INVALID);
  EXPECT_EQ(device_notice_window, HWND_INVALID);
  EXPECT_FALSE(IsTimerInstalled(record, TIMER_SYSINFO_REFRESH));
}

TEST_F(SysInfoTest, WithoutChannelsTheChannelAndRecordTabsAreOff) {
  // Set before the page is opened, since the tabs are switched off for a device without analog
  // channels.
  device_caps.analog_channels = 0;
  open_page();
  EXPECT_EQ(SendMessage(sheet(), MSG_PS_SET_ACTIVE_INDEX, 1, 0), -1);
  EXPECT_EQ(SendMessage(sheet(), MSG_PS_SET_ACTIVE_INDEX, 2, 0), -1);
  // The alarm tab keeps index 3 and can still be chosen, so the two -1 answers come from those
  // tabs being off and not from the message failing in general.
  EXPECT_NE(SendMessage(sheet(), MSG_PS_SET_ACTIVE_INDEX, 3, 0), -1);
}

}  // namespace
