// The bad-sector scan tab: the block map's marks, the status texts and the
// controls through a scan, and the map as drawn.
#include "core/device/outputs.h"
#include "core/live/submenus.h"
#include "core/pages/app_messages.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "disks/disk_fixture.h"
#include "record/disk_detect_tab.h"
#include "record/disk_smart_page.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

using testsupport::matches_reference_picture;

// The fake device's whole state. The two answer functions copy these out on each request, so a
// test decides what the page reads next by setting fields between ticks.
detect_status scan{};
shield_list shields{};
void answer_status(int, detect_status* out) { *out = scan; }
void answer_shields(int, shield_list* out) { *out = shields; }

class DetectTabTest : public DiskPageTest {
 protected:
  // The base SetUp installs the simulated device operations, so the two replacements must follow
  // it. scan and shields are file-wide and keep the last test's values unless they are emptied
  // here.
  void SetUp() override {
    DiskPageTest::SetUp();
    scan = detect_status{};
    shields = shield_list{};
    disk_device.get_detect_status = answer_status;
    disk_device.get_shield_list = answer_shields;
  }
  // Closes the page, if one is still open, while the fake answers are in place. The base TearDown
  // then puts the simulated operations back.
  void TearDown() override {
    if (maintenancemenu_page != HWND_INVALID) SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
    maintenancemenu_page = HWND_INVALID;
    DiskPageTest::TearDown();
  }
  // Fetches the window of the sheet's page 1 without making that page active. Tests that look at
  // drawn pixels must activate it themselves.
  HWND open_tab() {
    open_disk_smartinfo(page());
    pump();
    const HWND sheet = GetDlgItem(maintenancemenu_page, PAGE_PROPSHEET_ID);
    return static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, 1, 0));
  }
  // Delivers the timer message directly, so one scan step has run by the time this returns and no
  // test waits for real time.
  static void tick(HWND tab) { SendMessage(tab, MSG_TIMER_FIRED, TIMER_BADTRACK_SCAN, 0); }
  static uint32_t block_colour(int block) { return badtrack_map[block].colour; }
  static std::string running(int percent) {
    return caption("disk_detect", "detect_status_running") + " " + std::to_string(percent) + "%";
  }
};

// Each legend square is centred on its caption's line.
TEST_F(DetectTabTest, LegendSquaresLineUpWithTheirCaptions) {
  const HWND tab = open_tab();
  SendMessage(GetDlgItem(maintenancemenu_page, PAGE_PROPSHEET_ID), MSG_PS_SET_ACTIVE_INDEX, 1, 0);
  struct Legend {
    int id;
    uint32_t colour;
  };
  for (const Legend legend : {Legend{20124, 0x00FF00}, Legend{20125, 0xFF0000}, Legend{20126, 0xFFFF00}}) {
    SCOPED_TRACE(legend.id);
    // INT_MAX means that no square has been found yet, so this waits for the drawing before
    // measuring. The offset counts half pixels, so the tolerance of 2 below allows one pixel.
    ASSERT_TRUE(pump_until([&] { return legend_square_offset(tab, legend.id, legend.colour) != INT_MAX; }));
    EXPECT_NEAR(legend_square_offset(tab, legend.id, legend.colour), 0, 2);
  }
}

TEST_F(DetectTabTest, TheSimulatedDiskWaitsForAStart) {
  const HWND tab = open_tab();
  EXPECT_EQ(text_of(tab, DETECT_DISK_ID), "1");
  EXPECT_EQ(text_of(tab, DETECT_STATUS_ID), caption("disk_detect", "detect_status_none"));
  EXPECT_EQ(text_of(tab, DETECT_CAPACITY_ID), "0MB");
  EXPECT_EQ(text_of(tab, DETECT_BLOCK_ID), "0MB");
  EXPECT_EQ(detect_block_size, 512u);
  EXPECT_EQ(send_to(tab, DETECT_TYPE_ID, MSG_CB_GET_CUR_VALUE), detect_type);
  EXPECT_TRUE(enabled(tab, DETECT_START_ID));
  EXPECT_FALSE(enabled(tab, PAGE_ID_CANCEL));
  EXPECT_FALSE(enabled(tab, DETECT_PAUSE_ID));
}

TEST_F(DetectTabTest, AStartRunsUntilTheFirstTickReadsTheEnd) {
  const HWND tab = open_tab();
  command(tab, DETECT_START_ID);
  EXPECT_EQ(text_of(tab, DETECT_STATUS_ID), running(0));
  EXPECT_EQ(text_of(tab, DETECT_ERRORS_ID), "0");
  for (int id : {DETECT_DISK_ID, DETECT_DISK_ID + 256, DETECT_TYPE_ID, DETECT_START_ID, DETECT_INFO_ID})
    EXPECT_FALSE(enabled(tab, id)) << id;
  EXPECT_TRUE(enabled(tab, DETECT_PAUSE_ID));
  EXPECT_TRUE(enabled(tab, PAGE_ID_CANCEL));
  EXPECT_TRUE(IsTimerInstalled(tab, TIMER_BADTRACK_SCAN));
  EXPECT_EQ(output_copy(output_idle_lock_enabled, main_output), 0);
  // scan is still all zero, so this first tick reads status 0, which the page takes as the end of
  // the scan. It must undo everything the start did: the timer, the idle lock and the disabled
  // controls.
  tick(tab);
  EXPECT_EQ(text_of(tab, DETECT_STATUS_ID), caption("disk_detect", "detect_status_none"));
  EXPECT_FALSE(IsTimerInstalled(tab, TIMER_BADTRACK_SCAN));
  EXPECT_EQ(output_copy(output_idle_lock_enabled, main_output), 1);
  EXPECT_TRUE(enabled(tab, DETECT_DISK_ID));
  EXPECT_TRUE(enabled(tab, DETECT_START_ID));
  EXPECT_FALSE(enabled(tab, DETECT_PAUSE_ID));
  EXPECT_FALSE(enabled(tab, PAGE_ID_CANCEL));
}

TEST_F(DetectTabTest, ErrorsAndShieldsAreNeverPaintedOverByTheScan) {
  shields.count = 1;
  shields.ranges[0] = shield_range{10, 20};
  const HWND tab = open_tab();
  command(tab, DETECT_START_ID);
  scan.status = 1;
  scan.end = 8192;
  // Blocks 0 to 29 count as scanned and block 30 is still untouched. The shield range is half
  // open: 10 to 19 keep the shield colour, while 20 is painted as scanned.
  scan.current = 30;
  scan.error_count = 3;
  scan.error_sectors[0] = 5;
  scan.error_sectors[1] = 4096;  // just past the map: its last block
  scan.error_sectors[2] = 5000;  // beyond the map: counted, not drawn
  tick(tab);
  EXPECT_EQ(text_of(tab, DETECT_ERRORS_ID), "3");
  EXPECT_EQ(block_colour(5), SysPixelIndex[12]);
  EXPECT_EQ(block_colour(4095), SysPixelIndex[12]);
  for (int block = 10; block < 20; ++block) EXPECT_EQ(block_colour(block), SysPixelIndex[14]) << block;
  for (int block : {0, 4, 6, 9, 20, 29}) EXPECT_EQ(block_colour(block), SysPixelIndex[10]) << block;
  EXPECT_EQ(block_colour(30), SystemInfo.background_pixel);
  int red = 0;
  // Counts over the whole map, so sector 5000 cannot have been marked on some other block. Only
  // blocks 5 and 4095 may be red.
  for (const badtrack_block& block : badtrack_map) red += block.colour == SysPixelIndex[12];
  EXPECT_EQ(red, 2);
  EXPECT_TRUE(enabled(tab, DETECT_INFO_ID));
}

TEST_F(DetectTabTest, ThePercentIsBoundedAndWrittenOnlyWhenItChanges) {
  const HWND tab = open_tab();
  command(tab, DETECT_START_ID);
  scan.status = 1;
  scan.start = 0;
  scan.end = 100;
  scan.current = 40;
  tick(tab);
  EXPECT_EQ(text_of(tab, DETECT_STATUS_ID), running(40));
  // A marker the page would never write itself. If it survives a tick at the same 40 percent, the
  // page compared the percent with the last one and left the control alone.
  SetWindowText(GetDlgItem(tab, DETECT_STATUS_ID), "unchanged");
  tick(tab);
  EXPECT_EQ(text_of(tab, DETECT_STATUS_ID), "unchanged");
  // 250 of 100 would be 250 percent; the text must stop at 100. The error count of 150 below is
  // likewise shown as 100.
  scan.current = 250;
  tick(tab);
  EXPECT_EQ(text_of(tab, DETECT_STATUS_ID), running(100));
  scan.error_count = 150;
  tick(tab);
  EXPECT_EQ(text_of(tab, DETECT_ERRORS_ID), "100");
  // Only the test changes scan, so the state the device is to report has to be set before the
  // button is pressed.
  scan.status = 2;
  command(tab, DETECT_PAUSE_ID);
  EXPECT_EQ(text_of(tab, DETECT_STATUS_ID), caption("disk_detect", "detect_status_pause"));
  scan.status = 1;
  command(tab, DETECT_RESUME_ID);
  // The percent is 100 both before and after the pause, yet the pause text has replaced it. A page
  // that only compared percents would leave the pause text standing.
  EXPECT_EQ(text_of(tab, DETECT_STATUS_ID), running(100)) << "written again after a pause";
}

TEST_F(DetectTabTest, PausedScansOfferResumeAndOtherDisksShowNothing) {
  const HWND tab = open_tab();
  command(tab, DETECT_START_ID);
  scan.status = 2;
  command(tab, DETECT_PAUSE_ID);
  EXPECT_FALSE(visible(tab, DETECT_PAUSE_ID));
  EXPECT_TRUE(visible(tab, DETECT_RESUME_ID));
  EXPECT_TRUE(enabled(tab, DETECT_START_ID));
  EXPECT_FALSE(enabled(tab, DETECT_DISK_ID));
  scan.port = 1;  // disk 3's scan
  scan.status = 1;
  // Far enough to paint block 100 if the page took this scan for its own disk's, which is what the
  // last check rules out.
  scan.current = 500;
  command(tab, DETECT_RESUME_ID);
  EXPECT_EQ(text_of(tab, DETECT_STATUS_ID), caption("disk_detect", "detect_status_none"));
  EXPECT_FALSE(enabled(tab, DETECT_START_ID)) << "another disk's scan runs";
  EXPECT_EQ(block_colour(100), SystemInfo.background_pixel);
}

TEST_F(DetectTabTest, TheErrorListNamesEveryBadSector) {
  const HWND tab = open_tab();
  command(tab, DETECT_START_ID);
  // With no errors counted, the button gives the all-clear text instead of a list.
  EXPECT_EQ(box_text([&] { command(tab, DETECT_INFO_ID); }), caption("disk_detect", "test_ok"));
  scan.status = 1;
  scan.end = 100;
  scan.error_count = 2;
  scan.error_sectors[0] = 7;
  scan.error_sectors[1] = 90;
  tick(tab);
  // Two spaces follow each sector, the last one included.
  EXPECT_EQ(box_text([&] { command(tab, DETECT_INFO_ID); }), "Bad sectors:\n7  90  ");
}

TEST_F(DetectTabTest, TheChosenTypeOutlivesThePage) {
  HWND tab = open_tab();
  send_to(tab, DETECT_TYPE_ID, MSG_CB_SET_CUR_VALUE, 1);
  // The page learns of the new choice from this notification, which the test sends itself after
  // setting the value.
  command(tab, DETECT_TYPE_ID, NOTIFY_CB_SEL_CHANGED);
  SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
  tab = open_tab();
  EXPECT_EQ(send_to(tab, DETECT_TYPE_ID, MSG_CB_GET_CUR_VALUE), 1);
  // detect_type is a global that the fixture does not reset, so the test puts it back for those
  // that follow.
  detect_type = 2;
}

TEST_F(DetectTabTest, TheScanMapAsDrawnAfterFiftyTicks) {
  shields.count = 1;
  shields.ranges[0] = shield_range{1000, 1100};
  in_modal(
      [&] { open_maintenancemenu(page()); },
      [&](HWND) {
        command(maintenancemenu_window, MAINTENANCEMENU_FIRST_ID + 6);
        ASSERT_NE(maintenancemenu_page, HWND_INVALID);
        const HWND sheet = GetDlgItem(maintenancemenu_page, PAGE_PROPSHEET_ID);
        // The tab has to be the active page here, because the picture is taken from the screen.
        SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 1, 0);
        const HWND tab = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, 1, 0));
        command(tab, DETECT_START_ID);
        scan.status = 1;
        scan.end = 4096;
        scan.error_count = 2;
        scan.error_sectors[0] = 700;
        scan.error_sectors[1] = 2100;
        // Steps of 50 end at block 2500 of 4096, about 61 percent. Both errors and the shield
        // range then lie inside the scanned part, so the picture shows every kind of mark beside
        // untouched blocks.
        for (int i = 1; i <= 50; ++i) {
          scan.current = static_cast<uint64_t>(i) * 50;
          tick(tab);
        }
        pump();
        EXPECT_TRUE(matches_reference_picture("disk_badsector_map", testsupport::screen_area(Rect{0, 0, 1024, 768})));
        // Ends the modal menu, so that the call that opened it can return.
        SendMessage(maintenancemenu_window, MSG_CLOSE_REQUEST, 0, 0);
      });
}

}  // namespace
