// The per-output playback state: accessors, windows, spans and geometry.
#include "core/device/playback_state.h"

#include <gtest/gtest.h>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/search_state.h"
#include "core/device/smart_condition.h"
#include "core/live/services.h"
#include "playback/playback_fixture.h"
#include "playback/playback_view.h"

namespace {

using PlaybackStateTest = PlaybackTest;

// Left and top belong to the rectangle, right and bottom do not: x runs from 10 to 29 and y from
// 20 to 39.
TEST_F(PlaybackStateTest, PointInRectTakesLeftAndTopButNotRightAndBottom) {
  const Rect r{10, 20, 30, 40};
  struct Case {
    int x, y, inside;
  };
  for (const Case& c : {Case{10, 20, 1}, Case{29, 39, 1}, Case{30, 25, 0}, Case{15, 40, 0}, Case{9, 25, 0}}) {
    // The function takes y before x; swapped arguments still compile but test another point.
    EXPECT_EQ(point_in_rect(&r, c.y, c.x), c.inside) << c.x << ", " << c.y;
  }
  // Left equals right here, and the excluded right edge wins, so a rectangle without width holds
  // no point.
  const Rect empty{10, 10, 10, 20};
  EXPECT_EQ(point_in_rect(&empty, 15, 10), 0);
}

TEST_F(PlaybackStateTest, SelectedWindowStaysWithinTheDeviceLimit) {
  ASSERT_EQ(device_caps.max_sync_playback, 4);
  set_selected_playback_window(3, 3);
  set_selected_playback_window(5, 3);
  set_selected_playback_window(0, 3);
  EXPECT_EQ(get_selected_playback_window(3), 3);
  set_selected_playback_window(2, 7);
  EXPECT_EQ(get_selected_playback_window(3), 3) << "outputs above 3 store nothing";

  const int32_t two[MAX_CHANNEL_LIST] = {5, 6};
  // Window 3 stays selected although only two channels remain, which is when the fallback to the
  // first channel applies. The count comes first and the output last, unlike in
  // set_playback_channels.
  set_playback_channel_slots(2, two, 3);
  EXPECT_EQ(get_selected_window_channel(3), 5) << "window 3 of two gives the first channel";
}

// The selection follows the channel, not the window number. Window 3 shows channel 3, which {3, 9}
// puts in window 1; window 2 then shows channel 9, which {7, 8, 9} puts in window 3.
TEST_F(PlaybackStateTest, SetChannelsKeepsTheSelectedChannel) {
  const int32_t first[MAX_CHANNEL_LIST] = {1, 2, 3, 4};
  set_playback_channels(3, 4, first);
  set_selected_playback_window(3, 3);
  const int32_t moved[MAX_CHANNEL_LIST] = {3, 9};
  set_playback_channels(3, 2, moved);
  EXPECT_EQ(get_selected_playback_window(3), 1) << "channel 3 is now window 1";
  set_selected_playback_window(2, 3);
  const int32_t other[MAX_CHANNEL_LIST] = {7, 8, 9};
  set_playback_channels(3, 3, other);
  EXPECT_EQ(get_selected_playback_window(3), 3) << "channel 9 moved to window 3";
  int32_t slots[MAX_CHANNEL_LIST];
  EXPECT_EQ(get_playback_channel_slots(3, slots), 3);
  EXPECT_EQ(slots[2], 9);
}

TEST_F(PlaybackStateTest, SetChannelsBeforeAWindowIsSelectedRemembersNothing) {
  ASSERT_EQ(get_selected_playback_window(3), 0);
  const int32_t list[MAX_CHANNEL_LIST] = {0, 2};
  set_playback_channels(3, 2, list);
  EXPECT_EQ(get_selected_playback_window(3), 1);
}

TEST_F(PlaybackStateTest, ClearedSpanListHoldsOneSpanUpToTheSearchStart) {
  set_search_time_range(3, 86400 * 100, 86400 * 101 - 1);
  record_span_list& list = output_span_list(3);
  list.count = 5;
  list.spans[0] = {7, 8, 1};
  clear_record_span_list(3);
  EXPECT_EQ(list.count, 1);
  EXPECT_EQ(list.spans[0].start, 0);
  EXPECT_EQ(list.spans[0].end, 86400 * 100);
  EXPECT_EQ(list.spans[0].type, 0);
}

TEST_F(PlaybackStateTest, TimeCursorAndPositionFallBackToTheSearchStart) {
  set_search_time_range(3, 1000, 2000);
  // Output 2 reads the range written through output 1, as both share the auxiliary copy, so its
  // cursor falls back to 3000 and not to 1000.
  set_search_time_range(1, 3000, 4000);
  set_time_cursor(3, 0);
  set_time_cursor(2, -5);
  EXPECT_EQ(playback_table(3).time_cursor, 1000);
  EXPECT_EQ(playback_table(2).time_cursor, 3000);
  set_playback_position(3, -1);
  EXPECT_EQ(playback_pair(3).position, 1000);
  // The fallback is no clamp: 55 is stored as given although it lies before the range start of
  // 1000.
  set_playback_position(3, 55);
  EXPECT_EQ(playback_pair(3).position, 55);
}

TEST_F(PlaybackStateTest, RecordExtentsOfChannelsOneToEighteen) {
  playback_table(3).extents[4] = {10, 20};
  EXPECT_EQ(channel_has_record(3, 4), 1);
  EXPECT_EQ(channel_has_record(3, 0), 0);
  EXPECT_EQ(channel_has_record(3, 19), 0);
  EXPECT_EQ(channel_has_record(5, 4), 0);
  const int32_t list[MAX_CHANNEL_LIST] = {4, 5};
  set_playback_channels(3, 2, list);
  // The channel comes first and the output second, the reverse of channel_has_record. Only channel
  // 4 has a recording, so channel 5 has such a neighbour and channel 4 has none.
  EXPECT_EQ(other_channel_has_record(5, 3), 1);
  EXPECT_EQ(other_channel_has_record(4, 3), 0);
  clear_record_table(3);
  EXPECT_EQ(channel_has_record(3, 4), 0);
}

TEST_F(PlaybackStateTest, NumberKeysSelectOnlyWhileNormalPlaybackRuns) {
  set_playback_mode(PLAY_MODE_NORMAL, 3);
  set_play_state(PLAY_STATE_PLAYING, 3);
  EXPECT_EQ(can_select_by_number_key(3), 1);
  // Zoom is switched off again before the state changes, so each 0 has a single cause.
  set_digital_zoom(1, 3);
  EXPECT_EQ(can_select_by_number_key(3), 0);
  set_digital_zoom(0, 3);
  set_play_state(PLAY_STATE_ENDED, 3);
  EXPECT_EQ(can_select_by_number_key(3), 0);
}

TEST_F(PlaybackStateTest, ModeTables) {
  struct Case {
    int mode, sidebar, record, slot;
  };
  // The modes are plain numbers, so the rows pin the values themselves: {6, 0, 1, 5} says that
  // mode 6 has sidebar page 0, plays recordings and uses result slot 5.
  for (const Case& c : {Case{2, 0, 1, 0}, Case{5, 1, 1, 0}, Case{6, 0, 1, 5}, Case{8, 3, 1, 0}, Case{9, 0, 1, 6},
                        Case{10, 1, 0, 0}, Case{11, 0, 0, 7}, Case{15, 0, 0, 0}, Case{19, 5, 1, 0}}) {
    EXPECT_EQ(mode_sidebar_page(c.mode), c.sidebar) << c.mode;
    EXPECT_EQ(is_record_play_mode(c.mode), c.record) << c.mode;
    EXPECT_EQ(result_slot_for_mode(c.mode), c.slot) << c.mode;
  }
}

TEST_F(PlaybackStateTest, ThumbnailPopupStaysOnTheScreen) {
  const HWND bar = CreateWindowEx("static", "", 0x48000000, 0, ID_TIME_BAR, 32, 10, 200, 20, page(), 0);
  ASSERT_NE(bar, HWND_INVALID);
  ASSERT_NE(ScreenSurface, nullptr);
  ASSERT_EQ(ScreenSurface->width, 1024);
  EXPECT_EQ(thumbnail_popup_x(page(), 32), 0);
  EXPECT_EQ(thumbnail_popup_x(page(), 33), 1);
  // The popup is centred on the bar's left edge plus the given x, with a half width of 64. Here 32
  // + 960 - 64 = 928 would run off the screen, so it stops at 1024 - 128 = 896.
  EXPECT_EQ(thumbnail_popup_x(page(), 960), 896);
  DestroyWindow(bar);
  EXPECT_EQ(thumbnail_popup_x(page(), 100), 36) << "without the bar its x counts 0";
}

TEST_F(PlaybackStateTest, SmartConditionFollowsTheSearchState) {
  const int32_t channels[MAX_CHANNEL_LIST] = {6};
  set_search_channels(channels, 1, 3);
  set_search_time_range(3, 100, 200);
  smart_condition.chosen[2] = 1;
  reset_smart_search_condition(3);
  EXPECT_EQ(smart_condition.kind, SMART_KIND_GRID);
  EXPECT_EQ(smart_condition.chosen[2], 0);
  // Entries count from 0 and channels from 1, so channel 6 is entry 5.
  EXPECT_EQ(smart_condition.chosen[5], 1);
  EXPECT_EQ(smart_condition.start, 100);
  EXPECT_EQ(smart_condition.end, 200);
}

TEST_F(PlaybackStateTest, VideoRectAlignment) {
  struct Case {
    int x, width;
    int left, aligned_width;
  };
  // Left rounds up to a multiple of 8 and the width left over rounds down to one. From 13, a width
  // of 298 ends at 311, and 311 - 16 = 295 gives 288; one pixel more leaves exactly 296. At 3 with
  // width 4 nothing is left, and the width becomes 0 instead of negative.
  for (const Case& c : {Case{13, 298, 16, 288}, Case{13, 299, 16, 296}, Case{0, 784, 0, 784}, Case{3, 4, 8, 0}}) {
    const Rect r = align_playback_video_rect(c.x, 40, c.width, 600);
    EXPECT_EQ(r.left, c.left) << c.x << " " << c.width;
    EXPECT_EQ(r.right - r.left, c.aligned_width) << c.x << " " << c.width;
  }
  const Rect odd = align_playback_video_rect(0, 41, 100, 101);
  EXPECT_EQ(odd.top, 42);
  EXPECT_EQ(odd.bottom - odd.top, 98) << "cut to end inside the area, then to even";
}

TEST_F(PlaybackStateTest, HitTestOfTheVideoRect) {
  playback_table(3).video_rect = {0, 40, 784, 640};
  struct Case {
    int n, x, y, window;
  };
  // Two windows do not fill the area's height, so (100, 60) is inside the area but in no window
  // and gives 0, while the unsupported count 17 gives -1. With four windows of 392 by 300, the
  // shared corner (392, 340) still belongs to window 1 and one pixel further each way is window 4.
  for (const Case& c : {Case{1, 5, 45, 1}, Case{2, 100, 60, 0}, Case{2, 100, 200, 1}, Case{2, 500, 200, 2},
                        Case{17, 100, 100, -1}, Case{4, 392, 340, 1}, Case{4, 393, 341, 4}, Case{9, 783, 639, 9}}) {
    EXPECT_EQ(playback_window_at_point(c.n, 3, c.x, c.y), c.window) << c.n << " at " << c.x << ", " << c.y;
  }
}

TEST_F(PlaybackStateTest, DaysAreUtcDays) {
  EXPECT_EQ(utc_day_start(86400 * 3 + 5000), 86400 * 3);
  // Hour 24 is accepted and means the next midnight.
  EXPECT_EQ(utc_day_hour(86400 * 3 + 5000, 24), 86400 * 4);
}

}  // namespace
