// The playback page's side-bar modes from end to end with off-screen
// pointer input: an empty event result page, a tag that plays on a double
// click, a picture that shows, the empty device lists; each side bar as the
// user sees it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/search_state.h"
#include "core/live/mainmenu.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "host/offscreen.h"
#include "lumgui/listview.h"
#include "playback/playback_bar.h"
#include "playback/playback_sidebar.h"
#include "playback/playback_view.h"
#include "playback/sidebar_pages.h"
#include "playmodes/playmodes_fixture.h"
#include "support/screen_area.h"
#include "support/watchdog.h"

namespace {

using testsupport::matches_reference_picture;

class PlayModesFlowTest : public PlayModesTest {
 protected:
  void SetUp() override {
    PlayModesTest::SetUp();
    host_ = host::OffscreenBackend::active();
    ASSERT_NE(host_, nullptr);
    host_->inject_pointer(0, 0);
    playback_opened_from_menu[3] = 1;
    set_search_time_range(3, 1765756800, 1765756800 + 86399);  // 2025-12-15 UTC
  }
  static Point centre_of(HWND control) {
    Rect r{};
    GetWindowRect(control, &r);
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    ClientToScreen(GetParent(control), &x, &y);
    return {x, y};
  }
  // A press held until the control captured the pointer, then the release.
  // Buttons of several pages share a place, so the pointer leaves it first;
  // a press that a closing dialog swallowed is made again.
  void click(HWND dialog, HWND control) {
    const Point at = centre_of(control);
    bool held = false;
    for (int attempt = 0; attempt < 3 && !held; ++attempt) {
      host_->inject_pointer(0, 0);
      PumpMessages(dialog);
      host_->inject_pointer(at.x, at.y);
      PumpMessages(dialog);
      host_->inject_button(host::kButtonLeft, true);
      held = pump_until([&] {
        PumpMessages(dialog);
        return GetCapture() == control;
      });
      host_->inject_button(host::kButtonLeft, false);
    }
    EXPECT_TRUE(held);
    EXPECT_TRUE(pump_until([&] {
      PumpMessages(dialog);
      return GetCapture() != control;
    }));
  }
  // Two presses on the list's first row, under its heading.
  void double_click_first_row(HWND dialog, HWND list) {
    Rect r{};
    GetWindowRect(list, &r);
    int x = r.left + 40, y = r.top + 40;
    ClientToScreen(GetParent(list), &x, &y);
    host_->inject_pointer(x, y);
    for (int i = 0; i < 2; ++i) {
      host_->inject_button(host::kButtonLeft, true);
      host_->inject_button(host::kButtonLeft, false);
    }
    settle(dialog);
  }
  // Injected input travels through the input thread: a late release would
  // land on whatever page the next step shows.
  static void settle(HWND dialog) {
    for (int i = 0; i < 10; ++i) {
      PumpMessages(dialog);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // The side bar (its sheet's screen rectangle), with the pointer away from
  // it so that no row or button shows the hover.
  testsupport::RgbPicture sidebar_shot(HWND dialog, int sheet) {
    host_->inject_pointer(0, 0);
    settle(dialog);
    const HWND window = GetDlgItem(dialog, sheet);
    Rect r{};
    GetWindowRect(window, &r);
    int x0 = r.left, y0 = r.top, x1 = r.right, y1 = r.bottom;
    ClientToScreen(dialog, &x0, &y0);
    ClientToScreen(dialog, &x1, &y1);
    return testsupport::screen_area(Rect{x0, y0, x1, y1});
  }

  host::OffscreenBackend* host_ = nullptr;
};

TEST_F(PlayModesFlowTest, EventTagPictureAndDeviceModes) {
  Watchdog watchdog(std::chrono::seconds(120), "play modes flow");
  run_page([&](HWND dialog) {
    choose_mode(dialog, ID_MENU_EVENT);
    EXPECT_TRUE(matches_reference_picture("playmodes_event_search", sidebar_shot(dialog, PAGE_PROPSHEET_ID)));
    click(dialog, GetDlgItem(sidebar_page(dialog, PAGE_PROPSHEET_ID, 1), ID_EVENT_SEARCH));
    EXPECT_EQ(get_playback_mode(3), PLAY_MODE_EVENT_LIST);
    const HWND events = sidebar_page(dialog, PAGE_PROPSHEET_ID, 2);
    EXPECT_EQ(rows(GetDlgItem(events, ID_SIDEBAR_LIST)), 0);
    EXPECT_EQ(text_of(events, ID_EVENTRESULT_INFO), page_info("eventresult_page_info", 0, 1, 1));
    EXPECT_TRUE(matches_reference_picture("playmodes_event_result", sidebar_shot(dialog, PAGE_PROPSHEET_ID)));
    click(dialog, GetDlgItem(events, ID_EVENTRESULT_BACK));
    EXPECT_EQ(get_playback_mode(3), PLAY_MODE_EVENT);

    choose_mode(dialog, ID_MENU_TAG);
    EXPECT_TRUE(matches_reference_picture("playmodes_tag_search", sidebar_shot(dialog, PAGE_PROPSHEET_ID)));
    click(dialog, GetDlgItem(sidebar_page(dialog, PAGE_PROPSHEET_ID, 3), ID_TAG_SEARCH));
    const HWND tags = sidebar_page(dialog, PAGE_PROPSHEET_ID, 4);
    const HWND tag_list = GetDlgItem(tags, ID_SIDEBAR_LIST);
    ASSERT_EQ(rows(tag_list), 1);
    EXPECT_EQ(cell(tag_list, 0, 0), "A1");
    EXPECT_TRUE(matches_reference_picture("playmodes_tag_result", sidebar_shot(dialog, PAGE_PROPSHEET_ID)));
    double_click_first_row(dialog, tag_list);
    EXPECT_EQ(get_playback_mode(3), PLAY_MODE_TAG_LIST);
    EXPECT_EQ(get_play_state(3), PLAY_STATE_PLAYING);

    choose_mode(dialog, ID_MENU_PICTURE);
    EXPECT_TRUE(matches_reference_picture("playmodes_picture_search", sidebar_shot(dialog, ID_SIDEBAR_PIC_SHEET)));
    click(dialog, GetDlgItem(sidebar_page(dialog, ID_SIDEBAR_PIC_SHEET, 1), ID_PIC_SEARCH));
    const HWND pictures = sidebar_page(dialog, ID_SIDEBAR_PIC_SHEET, 2);
    const HWND picture_list = GetDlgItem(pictures, ID_SIDEBAR_LIST);
    ASSERT_EQ(rows(picture_list), 1);
    EXPECT_EQ(cell(picture_list, 0, 0), "A1");
    EXPECT_EQ(cell(picture_list, 0, 1), "00:00:00");
    EXPECT_EQ(get_playback_mode(3), PLAY_MODE_PICTURE_SHOW);
    EXPECT_TRUE(matches_reference_picture("playmodes_picture_result", sidebar_shot(dialog, ID_SIDEBAR_PIC_SHEET)));

    choose_mode(dialog, ID_MENU_DEVICE);
    const HWND devices = sidebar_page(dialog, ID_SIDEBAR_PIC_SHEET, 0);
    EXPECT_EQ(rows(GetDlgItem(devices, ID_DEVICE_FILE_LIST)), 0);
    EXPECT_TRUE(matches_reference_picture("playmodes_device_files", sidebar_shot(dialog, ID_SIDEBAR_PIC_SHEET)));
  });
}

// The device-file list is empty: Play, clicked on the screen, finds
// nothing to play and Stop has nothing to stop; the bar keeps its play
// button and a greyed stop, the side bar its Refresh enabled.
TEST_F(PlayModesFlowTest, DeviceFilesPlayWithoutAFileAndStopLeaveTheBarStopped) {
  Watchdog watchdog(std::chrono::seconds(120), "device files play and stop");
  run_page([&](HWND dialog) {
    choose_mode(dialog, ID_MENU_DEVICE);
    const HWND devices = sidebar_page(dialog, ID_SIDEBAR_PIC_SHEET, 0);
    ASSERT_EQ(rows(GetDlgItem(devices, ID_DEVICE_FILE_LIST)), 0);
    for (int id : {ID_DEV_PLAY, ID_DEV_STOP}) {
      SCOPED_TRACE(id == ID_DEV_PLAY ? "after Play" : "after Stop");
      const HWND button = GetDlgItem(dialog, id);
      if (IsWindowEnabled(button) && IsWindowVisible(button)) click(dialog, button);
      settle(dialog);
      EXPECT_EQ(get_play_state(3), PLAY_STATE_STOPPED);
      EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, ID_DEV_PLAY)));
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, ID_DEV_PAUSE)));
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, ID_DEV_STOP)));
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(devices, ID_DEVICE_REFRESH)));
    }
    // A file playing (the device has none to pick, so it is started here):
    // Stop brings the stopped bar back.
    reset_play_state(3);
    update_sync_play_checks(devices, 3);
    refresh_device_file_bar(3, dialog);
    ASSERT_TRUE(IsWindowVisible(GetDlgItem(dialog, ID_DEV_PAUSE)));
    click(dialog, GetDlgItem(dialog, ID_DEV_STOP));
    settle(dialog);
    EXPECT_EQ(get_play_state(3), PLAY_STATE_STOPPED);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, ID_DEV_PLAY)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, ID_DEV_PAUSE)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(devices, ID_DEVICE_REFRESH)));
  });
}

}  // namespace
