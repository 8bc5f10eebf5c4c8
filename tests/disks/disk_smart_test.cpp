// The S.M.A.R.T. page: the attribute rows, the self-test refresh and the
// page's close, which stops the timers of whichever tabs it has.
#include <cstring>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/pages/app_messages.h"
#include "core/pages/disk_rows.h"
#include "core/pages/language.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "disks/disk_fixture.h"
#include "lumgui/listview.h"
#include "record/disk_detect_tab.h"
#include "record/disk_smart_page.h"

namespace {

// The record the device reports. It is copied at each call, so a test can change it between two
// refreshes of an open page.
disk_smart_record smart_answer{};
void answer_smart(int, disk_smart_record* out) { *out = smart_answer; }

// Clears the record before filling it, so that only the count and the first disk's port differ
// from the defaults.
void disk_nine(disk_list_record* out) {
  *out = disk_list_record{};
  out->count = 1;
  out->disks[0].port = 4;  // number 9: no S.M.A.R.T. tab
}

class SmartPageTest : public DiskPageTest {
 protected:
  // Closes a page that a test left open before the base fixture takes its own windows down.
  void TearDown() override {
    if (maintenancemenu_page != HWND_INVALID) SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
    maintenancemenu_page = HWND_INVALID;
    DiskPageTest::TearDown();
  }
  // Opens the page anew and returns the tab at index, or HWND_INVALID if the page has no sheet. A
  // test that calls it twice must close the first page in between.
  HWND open_tab(int index) {
    open_disk_smartinfo(page());
    pump();
    const HWND sheet = GetDlgItem(maintenancemenu_page, PAGE_PROPSHEET_ID);
    return sheet ? static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, static_cast<WPARAM>(index), 0)) : HWND_INVALID;
  }
  // 1 while the idle lock may act, 0 while a running self-test or scan holds it off.
  static int idle_lock() { return output_copy(output_idle_lock_enabled, main_output); }
  static void set_attribute(smart_info& info, int slot, int id, int value, int threshold, uint64_t raw) {
    info.attributes[slot].id = static_cast<uint8_t>(id);
    info.attributes[slot].value = static_cast<uint8_t>(value);
    info.attributes[slot].worst = static_cast<uint8_t>(value);
    // The raw value is stored in six bytes, lowest first: 7 becomes 07 00 00 00 00 00. Bits above
    // the 48th are dropped.
    for (int b = 0; b < 6; ++b) info.attributes[slot].raw[b] = static_cast<uint8_t>(raw >> (8 * b));
    // Thresholds are a table of their own, matched here by using the same slot and id as the
    // attribute.
    info.thresholds[slot].id = static_cast<uint8_t>(id);
    info.thresholds[slot].threshold = static_cast<uint8_t>(threshold);
  }
};

TEST_F(SmartPageTest, AttributeRowsJudgeTheValueAgainstItsThreshold) {
  const HWND tab = open_tab(0);
  const HWND list = GetDlgItem(tab, SMART_LIST_ID);
  ASSERT_TRUE(list);
  smart_info info{};
  // A value equal to its threshold already counts as ILL, 40 against 40, while 41 against 40 is
  // OK. The raw value fills all 48 bits, so a narrower conversion would show up in the text.
  set_attribute(info, 0, 194, 40, 40, 0xFFFFFFFFFFFFull);
  set_attribute(info, 1, 0, 99, 1, 1);  // unused entry
  set_attribute(info, 2, 201, 41, 40, 7);
  fill_smart_attribute_list(list, info);
  // Three slots give two rows: the entry with id 0 is skipped, and slot 2 moves up to row 1.
  ASSERT_EQ(row_count(list), 2);
  struct Expected {
    const char* id;
    const char* name;
    const char* status;
    uint32_t colour;
    const char* raw;
  };
  // The id is shown in hexadecimal, 194 as 0xc2 and 201 as 0xc9. An id without a known name shows
  // its decimal number instead.
  const Expected rows[] = {{"0xc2", "Power temperature", "ILL", SysPixelIndex[12], "281474976710655"},
                           {"0xc9", "Unknown Type Value: 201", "OK", SysPixelIndex[15], "7"}};
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(cell_text(list, row, 0), rows[row].id) << row;
    EXPECT_EQ(cell_text(list, row, 1), rows[row].name) << row;
    EXPECT_EQ(cell_text(list, row, 2), rows[row].status) << row;
    EXPECT_EQ(cell_text(list, row, 7), rows[row].raw) << row;
    for (int column = 0; column < 8; ++column) EXPECT_EQ(cell_colour(list, row, column), rows[row].colour) << row;
  }
}

// Neither focused nor disabled, the self-test button still shows its picture.
TEST_F(SmartPageTest, TheSelfTestButtonShowsItsPictureAtRest) {
  const HWND tab = open_tab(0);
  const HWND start = GetDlgItem(tab, SMART_SELFTEST_ID);
  ASSERT_TRUE(start);
  ASSERT_TRUE(IsWindowEnabled(start));
  ASSERT_NE(GetFocusChild(tab), start);
  Bitmap handle{};
  // The colour to look for is read from the centre of the picture itself, so the test holds for
  // whatever picture the layout supplies.
  ASSERT_TRUE(GetLayoutBitmap("disk_smartinfo", "handle_bmp", &handle));
  ASSERT_EQ(handle.bytes_per_pixel, 4);
  ASSERT_NE(handle.alpha_format, nullptr);
  uint32_t v = 0;
  // Rows are pitch bytes apart and pixels 4 bytes: for a 20 x 20 picture with a pitch of 80 the
  // offset is 10 * 80 + 10 * 4 = 840. memcpy avoids reading through a pointer that may not be
  // aligned.
  std::memcpy(&v, handle.pixels + handle.height / 2 * handle.pitch + handle.width / 2 * 4, 4);
  const PixelFormat& f = *handle.alpha_format;
  // Rearranges the channels from the picture's own format to 0xRRGGBB, so red 0x12, green 0x34 and
  // blue 0x56 give 0x123456.
  const uint32_t centre = (v & f.red_mask) >> f.red_shift << 16 | (v & f.green_mask) >> f.green_shift << 8 |
                          (v & f.blue_mask) >> f.blue_shift;
  Rect box{};
  GetClientRect(start, &box);
  // The button may be painted only after some messages have run, so the search repeats while
  // pumping.
  EXPECT_TRUE(pump_until([&] { return count_pixels(start, box, centre) > 0; }));
}

TEST_F(SmartPageTest, TheSimulatedDiskShowsItsZeroRecord) {
  const HWND tab = open_tab(0);
  EXPECT_EQ(send_to(tab, SMART_DISK_ID, MSG_CB_GET_COUNT), 1);
  EXPECT_EQ(send_to(tab, SMART_DISK_ID, MSG_CB_GET_CUR_VALUE), 1);
  EXPECT_EQ(text_of(tab, SMART_STATUS_ID), caption("disk_smartinfo", "selftest_status_ok"));
  EXPECT_EQ(text_of(tab, SMART_TYPE_ID), caption("typecfg", "selftest_type_shot"));
  EXPECT_EQ(text_of(tab, 19813), "0");
  EXPECT_EQ(text_of(tab, 19815), caption("disk_smartinfo", "istatus_ok"));
  EXPECT_EQ(text_of(tab, 19816), "-") << "no evaluation reads as a dash";
  EXPECT_EQ(row_count(GetDlgItem(tab, SMART_LIST_ID)), 0);
  EXPECT_FALSE(IsTimerInstalled(tab, TIMER_SMART_REFRESH)) << "status 0 stops the refresh at once";
  EXPECT_EQ(idle_lock(), 1);
}

// The unit comes from the language's texts in its charset: a degree sign
// byte of one charset is a letter in another.
TEST_F(SmartPageTest, TheTemperatureUnitIsWrittenInTheLanguagesCharset) {
  const struct {
    int language;
    // The expected bytes in the charset of the language. The first literal is split after its
    // degree byte because a hex escape takes in all hex digits that follow, and the C would become
    // part of it.
    const char* label;
  } cases[] = {
      {1,
       "Temperature (\xb0"
       "C)"},
      {20, "\xc2\xd5\xdc\xdf\xd5\xe0\xd0\xe2\xe3\xe0\xd0 (\xd3\xe0\xd0\xd4. \xc1)"},                // "град. С"
      {10, "\xcd\xd8\xb3\xcb\xc0\xd9\xc1\xd4 (\xcd\xa7\xc8\xd2\xe0\xab\xc5\xe0\xab\xd5\xc2\xca)"},  // Thai
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // Storing the number alone does not change the texts; the two switch calls do, and they must
    // come before the page is opened.
    app_device_info.language = c.language;
    begin_language_switch();
    finish_language_switch();
    const HWND tab = open_tab(0);
    EXPECT_EQ(text_of(tab, 19813 + LABEL_ID_OFFSET), c.label);
    SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
    maintenancemenu_page = HWND_INVALID;
  }
  // The language is global, so it is put back for the tests that follow.
  app_device_info.language = 1;
  begin_language_switch();
  finish_language_switch();
}

TEST_F(SmartPageTest, ARunningSelfTestKeepsTheRefreshUntilItEnds) {
  smart_answer = disk_smart_record{};
  // Status 15 reads as a running test, and only then does the progress appear behind the text. The
  // device function is set before the tab opens, because opening already reads the record.
  smart_answer.selftest_status = 15;
  smart_answer.selftest_progress = 57;
  disk_device.get_smart_record = answer_smart;
  const HWND tab = open_tab(0);
  EXPECT_EQ(text_of(tab, SMART_STATUS_ID), caption("disk_smartinfo", "selftest_status_progress") + "  57%");
  EXPECT_FALSE(enabled(tab, SMART_TYPE_ID));
  EXPECT_FALSE(enabled(tab, SMART_SELFTEST_ID));
  EXPECT_TRUE(IsTimerInstalled(tab, TIMER_SMART_REFRESH));
  EXPECT_EQ(idle_lock(), 0);
  smart_answer.selftest_status = 0;
  // The timer message is sent by hand, so the page reads the changed record at once and the test
  // does not depend on real time.
  SendMessage(tab, MSG_TIMER_FIRED, TIMER_SMART_REFRESH, 0);
  EXPECT_EQ(text_of(tab, SMART_STATUS_ID), caption("disk_smartinfo", "selftest_status_ok"));
  EXPECT_FALSE(IsTimerInstalled(tab, TIMER_SMART_REFRESH));
  EXPECT_EQ(idle_lock(), 1);
  EXPECT_TRUE(enabled(tab, SMART_TYPE_ID));
  EXPECT_TRUE(enabled(tab, SMART_SELFTEST_ID));
}

TEST_F(SmartPageTest, ClosingStopsTheScanTimerAlsoWhenItsTabComesFirst) {
  // With disk 9 alone the S.M.A.R.T. tab is missing, so the scan tab has index 0. A close that
  // relied on fixed tab positions would miss its timer.
  disk_device.get_disk_list = disk_nine;
  const HWND tab = open_tab(0);
  ASSERT_EQ(SendDlgItemMessage(maintenancemenu_page, PAGE_PROPSHEET_ID, MSG_PS_GET_PAGE_COUNT, 0, 0), 1);
  ASSERT_EQ(send_to(tab, DETECT_DISK_ID, MSG_CB_GET_CUR_VALUE), 9);
  command(tab, DETECT_START_ID);
  ASSERT_TRUE(IsTimerInstalled(tab, TIMER_BADTRACK_SCAN));
  EXPECT_EQ(idle_lock(), 0);
  SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
  EXPECT_EQ(maintenancemenu_page, HWND_INVALID);
  // The tab is closed by now, so the idle lock going back from 0 to 1 is what shows that the scan
  // was ended.
  EXPECT_EQ(idle_lock(), 1);
}

}  // namespace
