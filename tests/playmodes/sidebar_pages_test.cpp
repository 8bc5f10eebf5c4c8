// The side bar's search and result pages on the playback page: what a new
// search page shows, what the simulated device's answers list, and the way
// back to the search pages.
#include "playback/sidebar_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "controls/listview_data.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/rights.h"
#include "core/device/search_state.h"
#include "core/device/smart_condition.h"
#include "core/pages/page_framework.h"
#include "core/pages/result_slots.h"
#include "lumgui/combobox.h"
#include "lumgui/edit.h"
#include "lumgui/listview.h"
#include "playback/picture_playback.h"
#include "playback/playback_bar.h"
#include "playback/playback_sidebar.h"
#include "playback/playback_view.h"
#include "playback/search_pages.h"
#include "playback/tag_search.h"
#include "playmodes/playmodes_fixture.h"
#include "support/screen_area.h"

namespace {

// The main side bar sheet. The tests use its pages 1 and 2 for event search and results, and 3 and
// 4 for tags. The picture sheet has device files at 0, picture search at 1 and picture results at
// 2.
constexpr int kSheet = PAGE_PROPSHEET_ID;

class SidebarPagesTest : public PlayModesTest {
 protected:
  // A value of 1 for is_from reads the start row and 0 the end row. The result stays 0 if the row
  // yields no time.
  static int64_t row_time(HWND page, int is_from) {
    int64_t t = 0;
    get_datetime_from_row(page, is_from, &t);
    return t;
  }
  // Pixels of the time bar's record row in the colours of recorded time.
  static int record_row_marks(HWND playback) {
    // The stored rectangle is relative to the playback page, so both corners are moved to screen
    // coordinates before the capture.
    Rect row = playback_table(3).time_bar_rect;
    ClientToScreen(playback, &row.left, &row.top);
    ClientToScreen(playback, &row.right, &row.bottom);
    const testsupport::RgbPicture shot = testsupport::screen_area(row);
    // Pixels must match one of the two colours exactly; blended edge pixels are not counted. A
    // result of 0 therefore means that nothing is drawn in these colours.
    const uint8_t normal[3] = {99, 125, 236}, event[3] = {232, 63, 66};
    int marks = 0;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (std::equal(normal, normal + 3, shot.at(x, y)) || std::equal(event, event + 3, shot.at(x, y))) ++marks;
    return marks;
  }
  // Returns the value stored with the chosen entry rather than its index, so a delay box gives 30
  // for 30 seconds.
  static int combo(HWND page, int id) {
    return static_cast<int>(SendDlgItemMessage(page, id, MSG_CB_GET_CUR_VALUE, 0, 0));
  }
};

TEST_F(SidebarPagesTest, NewEventSearchPageShowsEveryChannelCheckedAndTheWholeDay) {
  run_page([&](HWND dialog) {
    choose_mode(dialog, ID_MENU_EVENT);
    EXPECT_EQ(get_playback_mode(3), PLAY_MODE_EVENT);
    EXPECT_EQ(active_index(dialog, kSheet), 1);
    const HWND page = sidebar_page(dialog, kSheet, 1);
    EXPECT_EQ(get_playback_sidebar_page(3), page);
    const HWND channels = GetDlgItem(page, ID_SIDEBAR_LIST);
    // The 18 rows are 16 channels plus the 2 above 16 that the camera list shows.
    ASSERT_EQ(rows(channels), 18);
    for (int row = 0; row < 18; ++row) EXPECT_TRUE(checked(channels, row)) << row;
    EXPECT_TRUE(visible(page, ID_SIDEBAR_LIST));
    // The braces turn the ids into plain ints, because a range-for over a braced list needs a
    // single element type.
    for (int id : {int{ID_SIDEBAR_ALARMIN_LIST}, int{ID_EVENT_MINOR_TITLE}, int{ID_EVENT_MINOR_TYPE},
                   int{ID_SIDEBAR_CAMERA_LIST}}) {
      EXPECT_FALSE(visible(page, id)) << id;
    }
    EXPECT_EQ(combo(page, ID_EVENT_TYPE), EVENT_TYPE_MOTION);
    EXPECT_EQ(sidebar_event_type, EVENT_TYPE_MOTION);
    // The simulated device offers alarm inputs and motion only.
    EXPECT_EQ(SendDlgItemMessage(page, ID_EVENT_TYPE, MSG_CB_GET_COUNT, 0, 0), 2);
    // A whole day from first to last second: 24 * 3600 - 1 = 86399.
    EXPECT_EQ(row_time(page, 0) - row_time(page, 1), 86399) << "00:00:00 to 23:59:59";
  });
}

TEST_F(SidebarPagesTest, EventTypesShowTheirSources) {
  run_page([&](HWND dialog) {
    choose_mode(dialog, ID_MENU_EVENT);
    const HWND page = sidebar_page(dialog, kSheet, 1);
    // The order of the cases matters. Type 4100 changes nothing on the page, so it is expected to
    // show the camera list left by the VCA case before it; moved elsewhere, it would need other
    // expectations.
    struct Case {
      int type;
      bool alarm_inputs, channels, cameras;
    } const cases[] = {{EVENT_TYPE_ALARM_IN, true, false, false},
                       {EVENT_TYPE_VCA, false, false, true},
                       {4100, false, false, true},  // a type without sources leaves the page
                       {EVENT_TYPE_MOTION, false, true, false}};
    // The simulated device offers alarm inputs and motion in the combobox.
    SendDlgItemMessage(page, ID_EVENT_TYPE, MSG_CB_SET_CUR_VALUE, EVENT_TYPE_ALARM_IN, 0);
    // The notification is sent by hand after the value is set, as the page takes over the new
    // event type in its handler for it.
    command(page, ID_EVENT_TYPE, NOTIFY_CB_SEL_CHANGED);
    EXPECT_EQ(sidebar_event_type, EVENT_TYPE_ALARM_IN);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.type);
      // Called directly rather than through the combo box, because the box has no entry for VCA or
      // 4100 on the simulated device.
      show_event_source_list(c.type, page);
      EXPECT_EQ(visible(page, ID_SIDEBAR_ALARMIN_LIST), c.alarm_inputs);
      EXPECT_EQ(visible(page, ID_SIDEBAR_LIST), c.channels);
      EXPECT_EQ(visible(page, ID_SIDEBAR_CAMERA_LIST), c.cameras);
      EXPECT_EQ(visible(page, ID_EVENT_MINOR_TYPE), c.cameras);
    }
    const HWND inputs = GetDlgItem(page, ID_SIDEBAR_ALARMIN_LIST);
    ASSERT_EQ(rows(inputs), 16);
    for (int row = 0; row < 16; ++row) {
      const std::string text = cell(inputs, row, 0);
      const std::string end = "<-" + std::to_string(row + 1);
      // Compares just the end of the text, "<-1" to "<-16". The arrow keeps input 1 from matching
      // input 11. The min keeps the start position from wrapping below zero: a text of 2
      // characters against an end of 4 gives substr(0), not an exception.
      EXPECT_EQ(text.substr(text.size() - std::min(text.size(), end.size())), end) << text;
      EXPECT_TRUE(checked(inputs, row)) << row;
    }
    // Cameras are the channels above 16.
    EXPECT_EQ(rows(GetDlgItem(page, ID_SIDEBAR_CAMERA_LIST)), 2);
  });
}

// The alarm inputs are ticked for the search like the channels: each row
// shows the same check box at its left as a channel row does.
TEST_F(SidebarPagesTest, AlarmInputRowsShowTheirCheckBoxesAsChannelRowsDo) {
  run_page([&](HWND dialog) {
    choose_mode(dialog, ID_MENU_EVENT);
    const HWND page = sidebar_page(dialog, kSheet, 1);
    // Brings up the source list of the given type, then captures the left end of its first row.
    const auto first_box = [&](int type, int list_id) {
      show_event_source_list(type, page);
      const HWND list = GetDlgItem(page, list_id);
      const int height = list_row_height(current_output);
      int x = 0, y = 0;
      ClientToScreen(list, &x, &y);
      // One row high and as wide as the check box with 2 pixels on either side, measured from the
      // list's client origin, so no row text is needed for the comparison.
      const Rect box{x, y, x + 2 + CheckBoxWidth() + 2, y + height};
      return testsupport::steady_screen_area(box, [&] { PumpMessages(dialog); });
    };
    const testsupport::RgbPicture channel = first_box(EVENT_TYPE_MOTION, ID_SIDEBAR_LIST);
    const testsupport::RgbPicture input = first_box(EVENT_TYPE_ALARM_IN, ID_SIDEBAR_ALARMIN_LIST);
    // Two failed captures would both be empty and compare equal, so an empty one ends the test
    // here.
    ASSERT_FALSE(channel.rgb.empty());
    EXPECT_TRUE(input.rgb == channel.rgb) << "the first alarm input's row starts with a ticked check box";
  });
}

TEST_F(SidebarPagesTest, EventSearchShowsAnEmptyResultPageAndBackReturns) {
  run_page([&](HWND dialog) {
    choose_mode(dialog, ID_MENU_EVENT);
    const HWND search = sidebar_page(dialog, kSheet, 1);
    command(search, ID_EVENT_SEARCH);
    PumpMessages(dialog);
    EXPECT_EQ(get_search_kind(3), SEARCH_KIND_SIDEBAR_EVENT);
    EXPECT_EQ(event_search_condition.kind, EVENT_TYPE_MOTION);
    EXPECT_EQ(event_search_condition.end - event_search_condition.start, 86399);
    // The condition's body starts with a 64-bit channel mask, which memcpy reads without any
    // demand on alignment. All 18 channels checked give the low 18 bits: 2^18 - 1 = 262143.
    uint64_t mask = 0;
    std::memcpy(&mask, event_search_condition.body.bytes, sizeof mask);
    EXPECT_EQ(mask, (uint64_t{1} << 18) - 1);
    EXPECT_EQ(get_playback_mode(3), PLAY_MODE_EVENT_LIST);
    EXPECT_EQ(active_index(dialog, kSheet), 2);
    const HWND result = sidebar_page(dialog, kSheet, 2);
    EXPECT_EQ(get_playback_sidebar_page(3), result);
    EXPECT_EQ(rows(GetDlgItem(result, ID_SIDEBAR_LIST)), 0);
    // The device's count of -1 reads as no events.
    EXPECT_EQ(text_of(result, ID_EVENTRESULT_INFO), page_info("eventresult_page_info", 0, 1, 1));
    // An empty result still counts as one page, so the label reads page 1 of 1 rather than 1 of 0.
    EXPECT_EQ(result_slot_at(5).page_count, 1);
    EXPECT_EQ(combo(result, ID_EVENTRESULT_PRE), 30);
    EXPECT_EQ(combo(result, ID_EVENTRESULT_POST), 30);
    // Comes after the row count and label checks because it fills the list with blank rows.
    EXPECT_TRUE(columns_fit_a_full_page(GetDlgItem(result, ID_SIDEBAR_LIST)));

    // A search range of 01:00 to 02:00 is set first, so that the checks below show Back returning
    // the time bar to the whole day, 0 to 24.
    set_search_time_range(3, 3600, 7200);
    command(result, ID_EVENTRESULT_BACK);
    EXPECT_EQ(get_playback_mode(3), PLAY_MODE_EVENT);
    EXPECT_EQ(get_play_state(3), PLAY_STATE_STOPPED);
    EXPECT_EQ(playback_table(3).hour_start, 0);
    EXPECT_EQ(playback_table(3).hour_end, 24);
    EXPECT_EQ(active_index(dialog, kSheet), 1);
    // The same window as before the search: going back reuses the page and does not build a new
    // one.
    EXPECT_EQ(get_playback_sidebar_page(3), search);
  });
}

TEST_F(SidebarPagesTest, TagSearchListsOneTagThatPlays) {
  run_page([&](HWND dialog) {
    choose_mode(dialog, ID_MENU_TAG);
    EXPECT_EQ(active_index(dialog, kSheet), 3);
    const HWND search = sidebar_page(dialog, kSheet, 3);
    // The key takes 40 characters at most.
    const std::string long_key(50, 'k');
    SetDlgItemText(search, ID_TAG_KEY, long_key.c_str());
    EXPECT_EQ(text_of(search, ID_TAG_KEY), std::string(40, 'k'));
    command(search, ID_TAG_SEARCH);
    // The length and the stored string are checked separately: the cut to 40 characters must reach
    // both, and the string must end after them.
    EXPECT_EQ(tag_search_condition.key_length, 40);
    EXPECT_EQ(std::string(tag_search_condition.key), std::string(40, 'k'));
    EXPECT_EQ(tag_search_condition.end - tag_search_condition.start, 86399);
    EXPECT_EQ(get_search_kind(3), SEARCH_KIND_SIDEBAR_TAG);
    EXPECT_EQ(get_playback_mode(3), PLAY_MODE_TAG_LIST);
    EXPECT_EQ(active_index(dialog, kSheet), 4);
    const HWND result = sidebar_page(dialog, kSheet, 4);
    const HWND list = GetDlgItem(result, ID_SIDEBAR_LIST);
    ASSERT_EQ(rows(list), 1);
    EXPECT_EQ(cell(list, 0, 0), "A1");
    EXPECT_EQ(cell(list, 0, 1), "");
    EXPECT_EQ(combo(result, ID_TAGRESULT_PRE), 30);
    EXPECT_EQ(combo(result, ID_TAGRESULT_POST), 30);
    EXPECT_EQ(text_of(result, ID_TAGRESULT_INFO), page_info("tagresult_page_info", 1, 1, 1));

    SendMessage(list, MSG_LV_SELECT_ITEM, 0, 0);
    // Cleared so that the 30 expected below can only come from starting playback, not from an
    // earlier value.
    post_event_seconds = 0;
    play_sidebar_result(list, 3, 0);
    EXPECT_EQ(get_playback_mode(3), PLAY_MODE_TAG_LIST);
    EXPECT_EQ(get_play_state(3), PLAY_STATE_PLAYING);
    int32_t channels[MAX_CHANNEL_LIST];
    EXPECT_EQ(get_search_channels(channels, 3), 1);
    EXPECT_EQ(channels[0], 1);
    EXPECT_EQ(pre_event_seconds, 30);
    EXPECT_EQ(post_event_seconds, 30);
    int64_t start = 0, end = 0;
    get_search_time_range(&start, &end, 3);
    // The tag's time is 0, so 30 seconds before it would be -30, which is held at 0. The end is 0
    // + 30 = 30.
    EXPECT_EQ(start, 0) << "the tag at 1970-01-01 00:00:00 plays from there, not 30 s before 1970";
    EXPECT_EQ(end, 30);
    // The time bar is redrawn through the page's messages, so they are pumped before its cursor
    // and pixels are read.
    PumpMessages(dialog);
    EXPECT_EQ(playback_table(3).time_cursor, 0) << "the cursor on the tag's day, at its start";
    EXPECT_EQ(record_row_marks(dialog), 0) << "the result's zero time marks no hour of the tag's day";
    EXPECT_TRUE(columns_fit_a_full_page(list));

    command(result, ID_TAGRESULT_BACK);
    EXPECT_EQ(get_playback_mode(3), PLAY_MODE_TAG);
    EXPECT_EQ(get_play_state(3), PLAY_STATE_STOPPED);
    EXPECT_EQ(active_index(dialog, kSheet), 3);
  });
}

// The one tag is on channel 1 and the user may play back channel 2 alone, so its row is left out
// while the label keeps the device's count of 1.
TEST_F(SidebarPagesTest, TagRowsNeedThePlaybackRightButTheLabelStillCounts) {
  UserRecord users[USER_COUNT];
  get_user_table(users);
  users[1].rights = RIGHT_LOCAL_PLAYBACK;
  users[1].local_playback_channels = 0b10;  // channel 2 only
  set_user_table_override(users);
  run_page([&](HWND dialog) {
    choose_mode(dialog, ID_MENU_TAG);
    // The restricted login starts after the mode is chosen, so that the right is tested on the
    // search itself and not on opening the page.
    set_output_login(-1, 1, current_output);
    command(sidebar_page(dialog, kSheet, 3), ID_TAG_SEARCH);
    const HWND result = sidebar_page(dialog, kSheet, 4);
    EXPECT_EQ(rows(GetDlgItem(result, ID_SIDEBAR_LIST)), 0);
    EXPECT_EQ(text_of(result, ID_TAGRESULT_INFO), page_info("tagresult_page_info", 1, 1, 1));
    set_output_login(-1, 0, current_output);
  });
  // Removed after run_page returns, so the page has closed before the user table changes back.
  set_user_table_override(nullptr);
}

TEST_F(SidebarPagesTest, PictureSearchListsOnePictureAndShowsIt) {
  run_page([&](HWND dialog) {
    choose_mode(dialog, ID_MENU_PICTURE);
    EXPECT_EQ(get_playback_mode(3), PLAY_MODE_PICTURE_SEARCH);
    EXPECT_EQ(active_index(dialog, ID_SIDEBAR_PIC_SHEET), 1);
    const HWND search = sidebar_page(dialog, ID_SIDEBAR_PIC_SHEET, 1);
    command(search, ID_PIC_SEARCH);
    PumpMessages(dialog);
    EXPECT_EQ(picture_condition.picture_type, 255);
    EXPECT_EQ(picture_condition.end - picture_condition.start, 86399);
    EXPECT_EQ(get_playback_mode(3), PLAY_MODE_PICTURE_SHOW);
    // The search alone starts showing the picture, without a row being chosen. Play state and
    // picture_started are set together here, and Back must clear both.
    EXPECT_EQ(get_play_state(3), PLAY_STATE_PLAYING);
    EXPECT_EQ(picture_started, 1);
    EXPECT_EQ(active_index(dialog, ID_SIDEBAR_PIC_SHEET), 2);
    const HWND result = sidebar_page(dialog, ID_SIDEBAR_PIC_SHEET, 2);
    const HWND list = GetDlgItem(result, ID_SIDEBAR_LIST);
    ASSERT_EQ(rows(list), 1);
    EXPECT_EQ(cell(list, 0, 0), "A1");
    EXPECT_EQ(cell(list, 0, 1), "00:00:00");
    EXPECT_EQ(text_of(result, ID_PICRESULT_INFO), page_info("picresult_page_info", 1, 1, 1));
    EXPECT_TRUE(columns_fit_a_full_page(list));

    command(result, ID_PICRESULT_BACK);
    EXPECT_EQ(get_playback_mode(3), PLAY_MODE_PICTURE_SEARCH);
    EXPECT_EQ(get_play_state(3), PLAY_STATE_STOPPED);
    EXPECT_EQ(picture_started, 0);
    EXPECT_EQ(active_index(dialog, ID_SIDEBAR_PIC_SHEET), 1);
  });
}

TEST_F(SidebarPagesTest, DeviceFilesAreEmptyAndLockedWhilePlaying) {
  run_page([&](HWND dialog) {
    choose_mode(dialog, ID_MENU_DEVICE);
    EXPECT_EQ(get_playback_mode(3), PLAY_MODE_DEVICE_FILES);
    EXPECT_EQ(active_index(dialog, ID_SIDEBAR_PIC_SHEET), 0);
    const HWND page = sidebar_page(dialog, ID_SIDEBAR_PIC_SHEET, 0);
    EXPECT_EQ(SendDlgItemMessage(page, ID_DEVICE_NAME, MSG_CB_GET_COUNT, 0, 0), 0);
    EXPECT_EQ(rows(GetDlgItem(page, ID_DEVICE_FILE_LIST)), 0);
    EXPECT_TRUE(enabled(page, ID_DEVICE_NAME));
    EXPECT_TRUE(enabled(page, ID_DEVICE_REFRESH));
    command(page, ID_DEVICE_REFRESH);  // nothing to refresh
    // No file is really played: the state is set by hand and update_sync_play_checks then locks
    // the controls to match it.
    set_play_state(PLAY_STATE_PLAYING, 3);
    update_sync_play_checks(page, 3);
    EXPECT_FALSE(enabled(page, ID_DEVICE_NAME));
    EXPECT_FALSE(enabled(page, ID_DEVICE_REFRESH));
    // Stopped again before the page closes, so that closing does not meet a playback that was
    // never started.
    set_play_state(PLAY_STATE_STOPPED, 3);
  });
}

// What a combo box's pop-up covered on the page comes back once it closes:
// the page's background, frames and labels as well as the controls.
TEST_F(SidebarPagesTest, AClosedPopUpLeavesTheSearchPageAsItWas) {
  run_page([&](HWND dialog) {
    choose_mode(dialog, ID_MENU_EVENT);
    const HWND page = sidebar_page(dialog, kSheet, 1);
    Rect bar{};
    // A child's rectangle is relative to its parent, so both corners are converted through the
    // dialog before the capture.
    GetWindowRect(GetDlgItem(dialog, kSheet), &bar);
    ClientToScreen(dialog, &bar.left, &bar.top);
    ClientToScreen(dialog, &bar.right, &bar.bottom);
    const auto settled = [&] { return testsupport::steady_screen_area(bar, [&] { PumpMessages(dialog); }); };
    // Taken once for all cases, so damage left by one pop-up also fails the cases that follow.
    const testsupport::RgbPicture before = settled();
    struct Case {
      const char* what;
      int combo;
    } const cases[] = {{"the start date's calendar", DATETIME_FROM_LABEL + 1},
                       {"the start time's spinner", DATETIME_FROM_LABEL + 2},
                       {"the type list", ID_EVENT_TYPE}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const HWND combo = GetDlgItem(page, c.combo);
      // The pop-up is the combo's child with the floating style; the last such child is taken. If
      // there is none, the handle stays 0 and the ASSERT ends the test's callback.
      HWND popup = 0;
      for (HWND child = GetNextChild(combo, 0); child && child != HWND_INVALID; child = GetNextChild(combo, child))
        if (GetWindowExStyle(child) & EXSTYLE_FLOATING) popup = child;
      ASSERT_TRUE(popup);
      ShowWindow(popup, SHOW_CMD_SHOW);
      PumpMessages(dialog);
      // Without this check a pop-up that never appeared would pass, as it would have covered
      // nothing.
      ASSERT_TRUE(IsWindowVisible(popup));
      ShowWindow(popup, SHOW_CMD_HIDE);
      EXPECT_TRUE(settled().rgb == before.rgb);
    }
  });
}

// The start and end rows stand inside their group frames: both side lines
// of each frame run on, unbroken, past the date and time fields.
TEST_F(SidebarPagesTest, DateAndTimeFieldsLeaveTheirGroupFramesWhole) {
  run_page([&](HWND dialog) {
    struct Case {
      const char* mode;
      int menu_id, sheet, index;
    } const cases[] = {{"event", ID_MENU_EVENT, kSheet, 1},
                       {"tag", ID_MENU_TAG, kSheet, 3},
                       {"picture", ID_MENU_PICTURE, ID_SIDEBAR_PIC_SHEET, 1}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.mode);
      choose_mode(dialog, c.menu_id);
      const HWND page = sidebar_page(dialog, c.sheet, c.index);
      for (int group_id : {DATETIME_FROM_LABEL, DATETIME_TO_LABEL}) {
        Rect frame{}, date{};
        GetWindowRect(GetDlgItem(page, group_id), &frame);
        GetWindowRect(GetDlgItem(page, group_id + 1), &date);
        // A row between the frame's top line and the date field.
        const int clear_row = date.top - frame.top - 2;
        ClientToScreen(page, &frame.left, &frame.top);
        ClientToScreen(page, &frame.right, &frame.bottom);
        const testsupport::RgbPicture shot = testsupport::steady_screen_area(frame, [&] { PumpMessages(dialog); });
        ASSERT_GT(clear_row, 0);
        // Leaves at least three rows for the loop below, so that a frame cut short cannot pass
        // unchecked.
        ASSERT_GT(shot.height, clear_row + 4);
        int broken = 0;
        // Checks the two outermost pixel columns on each side. Every pixel is compared with the
        // one in its own column at clear_row, where no field can cover the line; the last two rows
        // are left out because the bottom line runs there.
        for (int x : {0, 1, shot.width - 2, shot.width - 1})
          for (int y = clear_row; y < shot.height - 2; ++y)
            if (!std::equal(shot.at(x, y), shot.at(x, y) + 3, shot.at(x, clear_row))) ++broken;
        EXPECT_EQ(broken, 0) << "group " << group_id;
      }
    }
  });
}

}  // namespace
