// The playback page opened over a host: its start, its controls, the side
// bar and the way out.
#include "playback/playback_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "config/layout_store.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/smart_condition.h"
#include "core/live/mainmenu.h"
#include "core/pages/language.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "lumgui/listview.h"
#include "lumgui/monthcalendar.h"
#include "playback/playback_bar.h"
#include "playback/playback_commands.h"
#include "playback/playback_controls.h"
#include "playback/playback_fixture.h"
#include "playback/playback_sidebar.h"
#include "playback/playback_skins.h"
#include "playback/playback_start.h"
#include "playback/playback_view.h"
#include "playback/time_bar.h"
#include "support/screen_area.h"
#include "window/menu_records.h"

namespace {

// Counted in a file-level variable because a window procedure is a plain function and cannot
// capture the test's locals.
int day_marks_set = 0;
// The calendar's own procedure, which the counting one forwards to. It is filled when the test
// swaps the procedures and used again to swap them back.
WNDPROC calendar_proc = nullptr;

LRESULT CountingCalendarProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  // Counts and then passes every message on, so the calendar goes on working as it would without
  // the counter.
  if (message == MSG_MC_SET_DAY_MARK) ++day_marks_set;
  return calendar_proc(window, message, wParam, lParam);
}

// Opens the real playback page, where the fixtures before it use a bare window. The side bar and
// time bar keep stores of their own beyond those the base resets, so these are put back too, and
// the page's bitmaps are loaded before any page opens.
class PlaybackPageTest : public PlaybackTest {
 protected:
  void SetUp() override {
    PlaybackTest::SetUp();
    reset_sidebar_store();
    reset_time_bar_store();
    load_playback_bitmaps();
  }
  void TearDown() override {
    // The guest test changes the user of output 3. Resetting it here also covers a test that an
    // ASSERT has ended early.
    output_copy(output_user_index, 3) = 0;
    PlaybackTest::TearDown();
  }

  // Opens the page over page() and runs inside with it; the page ends with
  // Escape afterwards unless inside closed it.
  int run_page(const std::function<void(HWND)>& inside) {
    // open_playback returns once the page has closed, so what follows run_page in a test sees the
    // state left behind. An ASSERT inside the callback leaves the callback alone, not the test.
    return with_box([&] { return open_playback(page()); },
                    [&](HWND dialog) {
                      ASSERT_NE(dialog, HWND_INVALID);
                      // Messages queued while the page opened are handled before the test looks at
                      // it.
                      PumpMessages(dialog);
                      inside(dialog);
                      // The output's window slot tells whether the page is still up. If inside
                      // closed it, the slot no longer holds this dialog and no key is sent to a
                      // dead window.
                      if (get_output_playback_window(3) == dialog) SendMessage(dialog, MSG_KEY_PRESSED, 1, 0);
                    });
  }
  // The side bar is a page of the property sheet inside the dialog, so its controls are found
  // through this window and not through the dialog.
  static HWND sync_page(HWND dialog) {
    return static_cast<HWND>(SendDlgItemMessage(dialog, PAGE_PROPSHEET_ID, MSG_PS_GET_PAGE, 0, 0));
  }
};

TEST_F(PlaybackPageTest, OpensInNormalPlaybackAndClosesWithEscape) {
  // Set before opening, so that the return to live view after Escape can be told from a default.
  set_output_view_mode(3, VIEW_MODE_LIVE);
  run_page([&](HWND dialog) {
    EXPECT_EQ(get_playback_mode(3), PLAY_MODE_NORMAL);
    EXPECT_EQ(get_play_state(3), PLAY_STATE_PLAYING);
    EXPECT_EQ(get_output_view_mode(3), VIEW_MODE_PLAYBACK);
    EXPECT_EQ(get_output_playback_window(3), dialog);
    // The bordered page's client: the video area leaves the 40-pixel top
    // bar, the 128-pixel bottom bar and the 240-pixel side bar.
    Rect client{};
    GetClientRect(dialog, &client);
    Rect area{};
    get_playback_video_area(3, &area);
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 40);
    // Together with the checks around it, a client of 1024 by 768 gives a video area from (0, 40)
    // to (784, 640).
    EXPECT_EQ(area.right, client.right - 240);
    EXPECT_EQ(area.bottom, client.bottom - 128);
    for (int id : {int{ID_TIME_BAR}, int{PAGE_PROPSHEET_ID}, int{ID_PLAY}, int{ID_STOP}, 2}) {
      EXPECT_NE(GetDlgItem(dialog, id), HWND_INVALID) << id;
    }
    const HWND sidebar = sync_page(dialog);
    EXPECT_EQ(get_playback_sidebar_page(3), sidebar);
    EXPECT_NE(GetDlgItem(sidebar, ID_SIDEBAR_LIST), HWND_INVALID);
    EXPECT_NE(GetDlgItem(sidebar, ID_SIDEBAR_CALENDAR), HWND_INVALID);
    // One row for each channel: the 16 analog ones and two more.
    EXPECT_EQ(SendDlgItemMessage(sidebar, ID_SIDEBAR_LIST, MSG_LV_GET_ITEM_COUNT, 0, 0), 18);
  });
  // From here on the page is closed; leaving it must free the slot, give back the earlier view
  // mode and stop playback.
  EXPECT_EQ(get_output_playback_window(3), HWND_INVALID);
  EXPECT_EQ(get_output_view_mode(3), VIEW_MODE_LIVE);
  EXPECT_EQ(get_play_state(3), PLAY_STATE_STOPPED);
}

TEST_F(PlaybackPageTest, TheCursorTimeIsWrittenAboveTheHourCaptions) {
  // Opened from the menu, the page queues no first playback that would set the time cursor by
  // itself.
  playback_opened_from_menu[3] = 1;
  run_page([&](HWND dialog) {
    const HWND bar = GetDlgItem(dialog, ID_TIME_BAR);
    ASSERT_NE(bar, HWND_INVALID);
    // At the day's start, its middle and its end, where the text turns to
    // the cursor's left.
    for (int seconds : {0, 43200, 86399}) {
      // The seconds count from midnight: 43200 is noon and 86399 the last second of the day.
      SendMessage(bar, MSG_TB_SET_TIME, 0, seconds);
      // The bar has to repaint before its pixels are read from the screen.
      PumpMessages(dialog);
      EXPECT_TRUE(time_text_clears_the_hour_captions(bar)) << seconds;
    }
  });
}

TEST_F(PlaybackPageTest, NoSpeedTextShowsAtNormalSpeedInAnyMode) {
  playback_opened_from_menu[3] = 1;
  run_page([&](HWND dialog) {
    // The page as opened, then each bar, device files twice: its own speed
    // text is written only while its mode is on.
    for (int mode : {int{PLAY_MODE_NORMAL}, int{PLAY_MODE_DEVICE_FILES}, int{PLAY_MODE_NORMAL}, int{PLAY_MODE_SMART},
                     int{PLAY_MODE_PICTURE_SEARCH}, int{PLAY_MODE_DEVICE_FILES}, int{PLAY_MODE_EVENT}}) {
      switch_playback_mode(3, dialog, mode);
      PumpMessages(dialog);
      for (int id : {int{ID_SPEED_TEXT}, int{ID_DEV_SPEED_TEXT}}) {
        const HWND text = GetDlgItem(dialog, id);
        ASSERT_NE(text, HWND_INVALID) << id;
        // Starts empty, so a control that returns no text counts as showing none.
        char shown[64] = "";
        SendMessage(text, MSG_QUERY_TEXT, sizeof shown, reinterpret_cast<LPARAM>(shown));
        // Either is enough: a hidden control may keep an old text, and a visible one must be
        // empty.
        EXPECT_TRUE(!IsWindowVisible(text) || shown[0] == 0) << "mode " << mode << ", text " << id << ": " << shown;
      }
    }
  });
}

// The voice button of the normal bar, whichever of its pair is up, leaves
// with the bar when another mode brings its own.
TEST_F(PlaybackPageTest, TheOtherBarsLeaveNoVoiceButton) {
  playback_opened_from_menu[3] = 1;
  run_page([&](HWND dialog) {
    const HWND voice = GetDlgItem(dialog, ID_VOICE_ON);
    ASSERT_NE(voice, HWND_INVALID);
    for (int mode : {int{PLAY_MODE_SMART}, int{PLAY_MODE_DEVICE_FILES}, int{PLAY_MODE_PICTURE_SEARCH}}) {
      // Each round goes back to the normal bar, and the ASSERT proves that the button is up there.
      // Without it a button hidden by the round before would pass for one that this mode took
      // away.
      switch_playback_mode(3, dialog, PLAY_MODE_NORMAL);
      PumpMessages(dialog);
      ASSERT_TRUE(IsWindowVisible(voice));
      switch_playback_mode(3, dialog, mode);
      PumpMessages(dialog);
      EXPECT_FALSE(IsWindowVisible(voice)) << "mode " << mode;
    }
  });
}

// Each legend text keeps a gap from its colour box: the columns right of
// the box hold no ink, in the normal and the smart bar.
TEST_F(PlaybackPageTest, LegendTextsStandClearOfTheirColourBoxes) {
  playback_opened_from_menu[3] = 1;
  run_page([&](HWND dialog) {
    struct Case {
      // The legend texts of a mode have consecutive ids, so first_id + i reaches them all.
      int mode, first_id, count;
    } const cases[] = {{PLAY_MODE_NORMAL, ID_LEGEND_NORMAL, 2}, {PLAY_MODE_SMART, ID_SMART_LEGEND, 3}};
    for (const Case& c : cases) {
      switch_playback_mode(3, dialog, c.mode);
      PumpMessages(dialog);
      for (int i = 0; i < c.count; ++i) {
        const HWND text = GetDlgItem(dialog, c.first_id + i);
        ASSERT_NE(text, HWND_INVALID);
        ASSERT_TRUE(IsWindowVisible(text)) << c.first_id + i;
        Rect r{};
        GetWindowRect(text, &r);
        const int box_right = playback_legend(i).x + kLegendBoxSize;
        // A strip three pixels wide, starting at the box's right edge and as high as the text. A
        // box ending at x = 30 gives columns 30, 31 and 32.
        Rect gap{box_right, r.top, box_right + 3, r.bottom};
        // The strip is built in the dialog's client coordinates, while the picture is taken of the
        // screen.
        ClientToScreen(dialog, &gap.left, &gap.top);
        ClientToScreen(dialog, &gap.right, &gap.bottom);
        const testsupport::RgbPicture shot = testsupport::screen_area(gap);
        // An empty picture would have no ink to count and would pass unseen.
        ASSERT_FALSE(shot.rgb.empty());
        int ink = 0;
        for (int y = 0; y < shot.height; ++y)
          for (int x = 0; x < shot.width; ++x)
            if (!std::equal(shot.at(x, y), shot.at(x, y) + 3, shot.at(0, 0))) ++ink;
        EXPECT_EQ(ink, 0) << "mode " << c.mode << ", entry " << i;
      }
    }
  });
}

// The mode menu opens on its first mode, each row with the mode's picture.
TEST_F(PlaybackPageTest, TheModeMenuShowsItsPicturesWithoutATitleBand) {
  playback_opened_from_menu[3] = 1;
  run_page([&](HWND dialog) {
    on_mode_button(3, dialog);
    PumpMessages(dialog);
    // The menu is tracked by the desktop and is no child of the dialog, so its rectangle comes
    // from the tracking record.
    const MenuTrackRecord* shown = DesktopFirstTrackedMenu();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(testsupport::matches_reference_picture("playback_mode_menu", testsupport::screen_area(shown->rect)));
    // Sent for the menu. run_page sends a further Escape if the page is still open after this one.
    SendMessage(dialog, MSG_KEY_PRESSED, 1, 0);
    PumpMessages(dialog);
  });
}

TEST_F(PlaybackPageTest, FirstPlaybackIsQueuedOnlyWhenOpenedForAChannel) {
  struct Case {
    int from_menu;
    bool started;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}}) {
    // Otherwise the time cursor set in the first case would still be there in the second, which
    // expects none.
    reset_playback_store();
    playback_opened_from_menu[3] = c.from_menu;
    set_search_time_range(3, 86400 * 20000, 86400 * 20001 - 1);
    // The time cursor standing at the start of the search range is the sign that a first playback
    // was queued.
    run_page([&](HWND) { EXPECT_EQ(playback_table(3).time_cursor == 86400 * 20000, c.started) << c.from_menu; });
  }
}

TEST_F(PlaybackPageTest, WithoutItsRectItemThePageHasNoSize) {
  ControlLayout* item = nullptr;
  ASSERT_TRUE(GetControlLayout("playback", "playback_rect", &item));
  const DialogTemplate with = playback_dialog_template();
  EXPECT_EQ(with.w, 1024);
  EXPECT_EQ(with.h, 768);
  // Renaming the item makes it impossible to find, as if the layout did not have it.
  std::snprintf(item->name, sizeof item->name, "%s", "playback_rect_hidden");
  // Items are looked up through indexes, so a new name counts only after they are rebuilt. The
  // same holds when the name is put back.
  layout::loaded_store()->build_indexes();
  const DialogTemplate without = playback_dialog_template();
  // Restored before the checks below, so that the shared layout is whole again whatever they find.
  std::snprintf(item->name, sizeof item->name, "%s", "playback_rect");
  layout::loaded_store()->build_indexes();
  EXPECT_EQ(without.x, 0);
  EXPECT_EQ(without.y, 0);
  EXPECT_EQ(without.w, 0);
  EXPECT_EQ(without.h, 0);
}

TEST_F(PlaybackPageTest, SideBarTicksChannelsUpToTheWindowsThePageShows) {
  run_page([&](HWND dialog) {
    const HWND sidebar = sync_page(dialog);
    const HWND list = GetDlgItem(sidebar, ID_SIDEBAR_LIST);
    // A channel ticked while playing joins the playing ones.
    const int playing = get_playback_channel_slots(3, nullptr);
    SendMessage(list, MSG_LV_SET_CHECK_BY_INDEX, 3, 0);
    // Called by hand because setting the tick by message does not stand for a user's click. Row 3
    // is channel 4, as rows count from zero.
    on_sidebar_channel_check(sidebar, 3, 3, 1);
    EXPECT_EQ(SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, 3, 0), 1);
    EXPECT_EQ(get_playback_channel_slots(3, nullptr), playing + 1);
    set_play_state(PLAY_STATE_PAUSED, 3);
    SendMessage(list, MSG_LV_SET_CHECK_BY_INDEX, 4, 0);
    // While paused the channels may not change, so the handler takes back the tick set just
    // before.
    on_sidebar_channel_check(sidebar, 3, 4, 1);
    EXPECT_EQ(SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, 4, 0), 0) << "paused";
    set_play_state(PLAY_STATE_PLAYING, 3);

    SendMessage(dialog, MSG_ITEM_COMMAND, ID_STOP, 0);
    EXPECT_EQ(get_play_state(3), PLAY_STATE_STOPPED);
    for (int row = 0; row < 4; ++row) SendMessage(list, MSG_LV_SET_CHECK_BY_INDEX, row, 0);
    // "All" ticks as many channels as the page shows windows.
    SendMessage(sidebar, MSG_ITEM_COMMAND, ID_SYNC_MAX, 0);
    // Rows below the device limit are ticked and the rest are not, so the command neither stops
    // short nor runs past the limit.
    for (int row = 0; row < 18; ++row)
      EXPECT_EQ(SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, row, 0), row < device_caps.max_sync_playback) << row;
    EXPECT_EQ(get_playback_channel_slots(3, nullptr), device_caps.max_sync_playback);
  });
}

// A press on a row of the channel list, as the pointer gives it: the press
// in client coordinates, the release on the screen.
void press_row(HWND list, int row) {
  // The row height depends on the output, so it is asked for and not written as a number.
  const int height = list_row_height(current_output);
  // Aims at the middle of the row: with rows 20 high, row 3 gives y = 3 * 20 + 10 = 70. This holds
  // while the list is not scrolled.
  int x = 40, y = row * height + height / 2;
  SendMessage(list, MSG_LEFT_BUTTON_PRESSED, 0, MAKE_POINT_PARAM(x, y));
  // Converts x and y in place, so the press has to be sent before this line.
  ClientToScreen(list, &x, &y);
  SendMessage(list, MSG_LEFT_BUTTON_RELEASED, 0, MAKE_POINT_PARAM(x, y));
}

// A negative answer counts as not ticked, like 0.
bool row_checked(HWND list, int row) { return SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, row, 0) > 0; }

TEST_F(PlaybackPageTest, APressTicksTheRowUnderThePointer) {
  run_page([&](HWND dialog) {
    const HWND list = GetDlgItem(sync_page(dialog), ID_SIDEBAR_LIST);
    // Paused, the press is undone on the row it ticked, not on the one
    // highlighted before it.
    SendMessage(list, MSG_LV_SELECT_ITEM, 0, 0);
    SendMessage(list, MSG_LV_SET_CHECK_BY_INDEX, 0, 0);
    set_play_state(PLAY_STATE_PAUSED, 3);
    // Row 0 is highlighted and ticked, row 3 is pressed. Undoing the tick on the highlighted row
    // would clear row 0 and leave row 3 ticked, and the two checks below would both fail.
    press_row(list, 3);
    EXPECT_FALSE(row_checked(list, 3));
    EXPECT_TRUE(row_checked(list, 0));
    set_play_state(PLAY_STATE_PLAYING, 3);

    SendMessage(dialog, MSG_ITEM_COMMAND, ID_STOP, 0);
    // Row 0 still has its tick, so three presses make four channels.
    for (int row = 1; row < 4; ++row) press_row(list, row);
    int32_t channels[MAX_CHANNEL_LIST] = {};
    ASSERT_EQ(get_playback_channel_slots(3, channels), 4);
    // The slots hold channel numbers, one more than the row, in ascending order.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(channels[i], i + 1);
    press_row(list, 2);
    EXPECT_FALSE(row_checked(list, 2)) << "a second press takes the tick back";
    EXPECT_EQ(get_playback_channel_slots(3, nullptr), 3);
  });
}

TEST_F(PlaybackPageTest, AGuestSeesOnlyTheAnalogChannels) {
  run_page([&](HWND dialog) {
    const HWND list = GetDlgItem(sync_page(dialog), ID_SIDEBAR_LIST);
    // User index 1 stands for the guest here. The list is filled again after each change, since
    // the rows already in it do not follow the user.
    output_copy(output_user_index, 3) = 1;
    fill_sidebar_channel_list(3, list, 1);
    EXPECT_EQ(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0), 16);
    output_copy(output_user_index, 3) = 0;
    fill_sidebar_channel_list(3, list, 1);
    EXPECT_EQ(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0), 18);
  });
}

TEST_F(PlaybackPageTest, AMonthWithoutRecordingsMarksNoDay) {
  run_page([&](HWND dialog) {
    const HWND sidebar = sync_page(dialog);
    const HWND calendar = GetDlgItem(sidebar, ID_SIDEBAR_CALENDAR);
    // Cleared right before the refresh, so marks set while the page opened are not counted.
    day_marks_set = 0;
    calendar_proc = SetWindowCallbackProc(calendar, CountingCalendarProc);
    refresh_sidebar_calendar(3, 0, sidebar, 0);
    // The calendar gets its own procedure back before the page closes and destroys it.
    SetWindowCallbackProc(calendar, calendar_proc);
    EXPECT_EQ(day_marks_set, 0);
    for (int d = 0; d < 31; ++d) EXPECT_EQ(record_day_states(3)[d], 0) << d + 1;
  });
}

TEST_F(PlaybackPageTest, TwoWindowsStartAndTheFrameFollowsKey184) {
  run_page([&](HWND dialog) {
    // Stopped first, so that the ticks choose the channels of the next start and do not join a
    // running playback.
    SendMessage(dialog, MSG_ITEM_COMMAND, ID_STOP, 0);
    const HWND sidebar = sync_page(dialog);
    const HWND list = GetDlgItem(sidebar, ID_SIDEBAR_LIST);
    for (int row = 0; row < 4; ++row) SendMessage(list, MSG_LV_SET_CHECK_BY_INDEX, row, 0);
    // Starts from what the side bar shows: the ticked rows and the calendar's day.
    start_day_playback(3, sidebar);
    PumpMessages(dialog);
    EXPECT_EQ(get_play_state(3), PLAY_STATE_PLAYING);
    EXPECT_EQ(get_playback_channels(nullptr, 3), 4);
    EXPECT_EQ(playback_pair(3).play_handle, 0);
    EXPECT_EQ(get_selected_playback_window(3), 1);
    // Sent to the dialog as a real key, so this covers the page's own key handling on the way to
    // the window selection.
    SendMessage(dialog, MSG_KEY_PRESSED, 184, 0);
    EXPECT_EQ(get_selected_playback_window(3), 2);
    // An ASSERT here stops at the first wrong segment, where an EXPECT would report each of them.
    for (int i = 0; i < RECORD_SPAN_MAX; ++i) ASSERT_EQ(time_bar_segments(3)[i].width, 0) << "nothing recorded";
  });
}

}  // namespace

namespace {

using testsupport::matches_reference_picture;

// Compares whole screens with stored pictures, so the language, the date and the stores have to be
// the same on every run.
class PlaybackPicturesTest : public PlaybackPageTest {
 protected:
  static void switch_language(int language) {
    // Compares with the language in use, not the configured one, and leaves early when no switch
    // is needed.
    if (SystemInfo.language == language) return;
    // The switch reads the configured language, so it is written before the switch begins.
    app_device_info.language = language;
    begin_language_switch();
    finish_language_switch();
  }
};

TEST_F(PlaybackPicturesTest, PageFrameInBothLanguages) {
  struct Case {
    const char* name;
    int language;
  };
  for (const Case& c : {Case{"playback_page_en", 1}, Case{"playback_page_zh", 2}}) {
    switch_language(c.language);
    // Clears what the page in the other language left in the store, so both pictures start from
    // the same state.
    reset_playback_store();
    playback_opened_from_menu[3] = 1;
    // A fixed day keeps the calendar and the time bar equal to the reference picture, whatever the
    // date of the run.
    set_search_time_range(3, 1765756800, 1765756800 + 86399);  // 2025-12-15 UTC
    run_page([&](HWND dialog) {
      PumpMessages(dialog);
      const testsupport::RgbPicture frame = testsupport::screen_area(Rect{0, 0, 1024, 768});
      EXPECT_TRUE(matches_reference_picture(c.name, frame));
      // The video area keeps the key colour: the video layer shows through.
      Rect area{};
      get_playback_video_area(3, &area);
      // A point well inside the video area, away from its edges and the bars around it.
      int x = area.left + 100, y = area.top + 100;
      ClientToScreen(dialog, &x, &y);
      const uint8_t* p = frame.at(x, y);
      // The key colour is red and blue at full and no green, (255, 0, 255).
      EXPECT_EQ(p[0], 255);
      EXPECT_EQ(p[1], 0);
      EXPECT_EQ(p[2], 255);
    });
  }
  // The base TearDown resets the language number alone. The switch itself has to run here, or
  // later tests would find the texts of the other language loaded.
  switch_language(1);
}

}  // namespace

namespace {

using PlaybackFaultsTest = PlaybackPageTest;

// A page is a control: its erase message brings the update rectangle in the
// page's own client coordinates, not the screen's.
TEST_F(PlaybackFaultsTest, SideBarEraseTakesItsUpdateRectangleInTheClientArea) {
  run_page([&](HWND dialog) {
    const HWND sidebar = static_cast<HWND>(SendDlgItemMessage(dialog, PAGE_PROPSHEET_ID, MSG_PS_GET_PAGE, 0, 0));
    const HWND list = GetDlgItem(sidebar, ID_SIDEBAR_LIST);
    // The list is hidden so that it does not cover the points read below.
    ShowWindow(list, SHOW_CMD_HIDE);
    PumpMessages(dialog);
    const HDC dc = GetClientDC(sidebar);
    // Black is the known start: a pixel that is no longer black was painted by the erase.
    SetBrushColor(dc, RGB2Pixel(dc, 0, 0, 0));
    FillBox(dc, 0, 0, 200, 150);
    // The point (55, 55) lies inside this rectangle and (20, 20) outside. With screen coordinates
    // taken for client ones, the painted part would be shifted away from the first point.
    const Rect update{50, 50, 60, 60};
    erase_sidebar_background(&update, sidebar, dc);
    uint8_t r = 0, g = 0, b = 0;
    Pixel2RGB(dc, GetPixel(dc, 55, 55), &r, &g, &b);
    EXPECT_NE(r + g + b, 0) << "inside the update rectangle";
    Pixel2RGB(dc, GetPixel(dc, 20, 20), &r, &g, &b);
    EXPECT_EQ(r + g + b, 0) << "outside it";
    ReleaseDC(dc);
  });
}

TEST_F(PlaybackFaultsTest, DayMarksSkipChannelsOutsideTheTable) {
  // Zero, a negative number, 97 and 1000 stand beside 96, so both ends of the channel range are
  // tried in one query.
  const int32_t slots[MAX_CHANNEL_LIST] = {0, 97, 1000, -5, 96};
  set_playback_channel_slots(5, slots, 3);
  set_playback_mode(PLAY_MODE_NORMAL, 3);
  // A mark left on the fifth day shows that the query clears old marks, since all 31 days have to
  // read 0 afterwards.
  record_day_states(3)[4] = 2;
  prepare_record_days_query(2025, HWND_INVALID, 3, 12);
  for (int d = 0; d < 31; ++d) EXPECT_EQ(record_day_states(3)[d], 0) << d + 1;
}

TEST_F(PlaybackFaultsTest, CaptionsUsedAsFormatsAreChecked) {
  ControlLayout* item = nullptr;
  ASSERT_TRUE(GetControlLayout("playback", "playback_err_max_syn", &item));
  char* const saved = item->caption;
  // Used as a format, %s and %n would read and write through arguments that were never passed. The
  // box must show these characters as they stand.
  char wrong[] = "limit %s%n";
  item->caption = wrong;
  const Seen seen = box_of([&] { return show_playback_error(page(), static_cast<int>(0x84710008u), 3); });
  // The caption points at a local array, so the saved pointer goes back before the test returns
  // and the array is gone.
  item->caption = saved;
  EXPECT_TRUE(seen.has(wrong)) << "shown as plain text";
}

TEST_F(PlaybackFaultsTest, SmartStopRestoresOnlyASavedCondition) {
  set_playback_mode(PLAY_MODE_SMART, 3);
  set_play_state(PLAY_STATE_PLAYING, 3);
  // One chosen cell serves as the witness for whether a stop changes the condition.
  smart_condition.chosen[4] = 1;
  stop_playback(3, HWND_INVALID);
  EXPECT_EQ(smart_condition.chosen[4], 1) << "nothing saved, nothing restored";
  save_smart_search_condition();
  // Saved as 1 and then changed to 0, so reading 1 after the stop can come only from the restore.
  smart_condition.chosen[4] = 0;
  // The first stop left the output stopped, where another stop changes nothing, so it is set
  // playing again.
  set_play_state(PLAY_STATE_PLAYING, 3);
  stop_playback(3, HWND_INVALID);
  EXPECT_EQ(smart_condition.chosen[4], 1);
}

}  // namespace

namespace {

using PlaybackThumbnailTest = PlaybackPageTest;

TEST_F(PlaybackThumbnailTest, ThePopupShowsAnEmptyPicture) {
  run_page([&](HWND dialog) {
    // Without this permission no popup could be expected, and the checks below would fail for a
    // different reason.
    ASSERT_EQ(thumbnail_allowed, 1);
    const HWND popup = GetDlgItem(dialog, ID_THUMBNAIL_POPUP);
    ASSERT_NE(popup, HWND_INVALID);
    EXPECT_FALSE(IsWindowVisible(popup));
    // Hovering is written into the time bar's state and the timer delivered by hand, so the test
    // needs neither a pointer nor a wait.
    time_bar_hover_state().hovering = 1;
    on_playback_timer(TIMER_THUMBNAIL, dialog, 3);
    PumpMessages(dialog);
    EXPECT_TRUE(IsWindowVisible(popup));
    Rect r{};
    GetWindowRect(popup, &r);
    EXPECT_EQ(r.right - r.left, 128);
    EXPECT_EQ(r.bottom - r.top, 104);
    EXPECT_EQ(thumbnail_loaded(), 1);
    EXPECT_EQ(thumbnail_picture()->width, 0u) << "the simulated device fills no picture";
    // Ten expiries without hovering hide it while playing.
    for (int i = 0; i < 10; ++i) on_playback_timer(TIMER_THUMBNAIL, dialog, 3);
    EXPECT_FALSE(IsWindowVisible(popup));
  });
}

}  // namespace

namespace {

using PlaybackScenarioTest = PlaybackPageTest;

// The frame colour on the left edge of playback window n of 4, half way down.
bool frame_on_window(int n) {
  Rect video{};
  get_playback_video_rect(3, &video);
  // Windows count from 1 in a layout of four, so n runs from 1 to 4.
  const Rect r = playback_window_rect(4, n, video);
  const testsupport::RgbPicture frame = testsupport::screen_area(Rect{0, 0, 1024, 768});
  // One pixel on the left edge at half height is enough to tell, as the frame runs along the whole
  // edge. The picture starts at (0, 0), so screen positions index it directly.
  const uint8_t* p = frame.at(r.left, (r.top + r.bottom) / 2);
  uint8_t fr = 0, fg = 0, fb = 0;
  Pixel2RGB(0, szExtraColors[EC_bkc_selected_frame], &fr, &fg, &fb);
  return p[0] == fr && p[1] == fg && p[2] == fb;
}

TEST_F(PlaybackScenarioTest, ChannelKeyStopFourChannelsAndTheNextWindow) {
  playback_opened_from_menu[3] = 1;
  set_search_time_range(3, 1765756800, 1765756800 + 86399);
  const int32_t none[MAX_CHANNEL_LIST] = {};
  // An empty search list keeps channels chosen by an earlier test from being taken over by the
  // page.
  set_search_channels(none, 0, 3);
  run_page([&](HWND dialog) {
    // Stop, tick the first four channels, start the calendar's day.
    SendMessage(dialog, MSG_ITEM_COMMAND, ID_STOP, 0);
    const HWND sidebar = static_cast<HWND>(SendDlgItemMessage(dialog, PAGE_PROPSHEET_ID, MSG_PS_GET_PAGE, 0, 0));
    const HWND list = GetDlgItem(sidebar, ID_SIDEBAR_LIST);
    for (int row = 0; row < 4; ++row) SendMessage(list, MSG_LV_SET_CHECK_BY_INDEX, row, 0);
    start_day_playback(3, sidebar);
    PumpMessages(dialog);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, ID_PAUSE)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, ID_PLAY)));
    // A start selects window 1. Windows 1 and 2 are both checked before and after the key, so a
    // second frame or one left behind would be noticed.
    EXPECT_TRUE(frame_on_window(1));
    EXPECT_FALSE(frame_on_window(2));
    // The key moves the selection from window 1 to 2. The pump after it lets both windows repaint
    // before the screen is read.
    SendMessage(dialog, MSG_KEY_PRESSED, 184, 0);
    PumpMessages(dialog);
    EXPECT_FALSE(frame_on_window(1));
    EXPECT_TRUE(frame_on_window(2));
  });
  EXPECT_EQ(get_output_playback_window(3), HWND_INVALID) << "Escape closed the page";
}

}  // namespace
