// The auxiliary output's playback window: how it opens, the controls it has
// and lacks, what it draws, its commands and its side bar.
#include "playback/playback_aux.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "config/layout_store.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/search_state.h"
#include "core/live/live_view_menus.h"
#include "core/pages/page_framework.h"
#include "lumgui/listview.h"
#include "playback/playback_bar.h"
#include "playback/playback_fixture.h"
#include "playback/playback_messages.h"
#include "playback/playback_sidebar.h"
#include "playback/playback_skins.h"
#include "playback/playback_start.h"
#include "playback/playback_view.h"
#include "playback/time_bar.h"
#include "support/screen_area.h"

namespace {

constexpr int64_t kNoon = 1765800000;  // 2025-12-15 12:00:00 UTC
int64_t fixed_clock() { return kNoon; }

// A missing window can come back as either of two values, 0 or HWND_INVALID, so the tests ask here
// instead of comparing with one of them.
bool valid(HWND window) { return window != HWND_INVALID && window != 0; }

// Fixture for the second output's playback window. The suite loads a two-output layout once. Each
// test then starts with fresh side bar and time bar state, a clock fixed at noon and reloaded
// bitmaps. Tests may change device_caps or current_output freely, since TearDown puts both back.
class AuxPlaybackTest : public PlaybackTest {
 protected:
  // The auxiliary layout is read with the layout of a device with two outputs.
  static void SetUpTestSuite() {
    PlaybackTest::SetUpTestSuite();
    // The output count must be raised before LoadLayout, which reads the auxiliary layout only for
    // a device with two outputs.
    device_caps.local_outputs = 2;
    LoadLayout();
  }
  static void TearDownTestSuite() {
    // Caps, layout and bitmaps are shared by the whole process, so they go back to the one-output
    // state before the base class finishes. The bitmaps are loaded after the layout, as in SetUp.
    device_caps.local_outputs = 1;
    LoadLayout();
    load_playback_bitmaps();
    load_playback_bitmaps_aux();
    PlaybackTest::TearDownTestSuite();
  }
  void SetUp() override {
    PlaybackTest::SetUp();
    // Stops the test early if the base SetUp has changed the output count, as the positions and
    // controls checked later depend on it.
    ASSERT_EQ(device_caps.local_outputs, 2);
    saved_caps_ = device_caps;
    reset_sidebar_store();
    reset_time_bar_store();
    set_playback_clock(fixed_clock);
    load_playback_bitmaps();
    load_playback_bitmaps_aux();
  }
  void TearDown() override {
    // A test that ended early may leave its window open. It is closed while the fixed clock and
    // the test's caps are still in place; a test that closed its own window skips this.
    if (valid(window())) SendMessage(window(), MSG_CLOSE_REQUEST, 0, 0);
    current_output = main_output;
    device_caps = saved_caps_;
    set_playback_clock(nullptr);
    PlaybackTest::TearDown();
  }

  static HWND window() { return get_output_playback_window(aux_output); }
  // Opens the window as playback asked for on the auxiliary output does.
  HWND open() {
    // Opening doesn't wait for the window to close, so the handle can be fetched right afterwards.
    // The messages are then pumped so that tests look at a window that has settled.
    EXPECT_EQ(open_playback_for_channel(1, aux_output), 0);
    const HWND opened = window();
    if (valid(opened)) PumpMessages(opened);
    return opened;
  }
  // Asks the side bar's property sheet for its page, which is the parent of the channel list and
  // the calendar.
  static HWND sync_page(HWND opened) {
    return static_cast<HWND>(SendDlgItemMessage(opened, PAGE_PROPSHEET_ID, MSG_PS_GET_PAGE, 0, 0));
  }
  static Rect rect_of(HWND control) {
    Rect r{};
    GetWindowRect(control, &r);
    return r;
  }
  static Rect client_of(HWND window) {
    Rect r{};
    GetClientRect(window, &r);
    return r;
  }

  DeviceCaps saved_caps_{};
};

TEST_F(AuxPlaybackTest, OpensAsAMainWindowOfTheAuxiliaryOutputAndCloses) {
  // The view mode starts as live so that the change to playback, and the return to live on
  // closing, can both be seen.
  set_output_view_mode(aux_output, VIEW_MODE_LIVE);
  const HWND opened = open();
  ASSERT_TRUE(valid(opened)) << "the call returns with the window open: it is no modal dialog";
  EXPECT_TRUE(IsMainWindow(opened));
  EXPECT_EQ(get_output_view_mode(aux_output), VIEW_MODE_PLAYBACK);
  EXPECT_EQ(get_playback_mode(aux_output), PLAY_MODE_NORMAL);
  EXPECT_EQ(get_play_state(aux_output), PLAY_STATE_PLAYING);
  EXPECT_EQ(get_output_playback_window(main_output), HWND_INVALID) << "the main output keeps its own slot";
  // The first playback ran for channel 1 today.
  EXPECT_EQ(get_playback_channels(nullptr, aux_output), 1);
  // The search starts at midnight of the fixed day: twelve hours of 3600 seconds before noon.
  EXPECT_EQ(output_search_state(aux_output).start, kNoon - 12 * 3600);
  const Rect r = rect_of(opened);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, ScreenSurface->width);
  EXPECT_EQ(r.bottom, ScreenSurface->height);

  // 2 is the id of the window's exit button, so this is the same command as pressing it.
  SendMessage(opened, MSG_ITEM_COMMAND, 2, 0);
  EXPECT_FALSE(IsWindow(opened)) << "closing destroys the window";
  EXPECT_EQ(window(), HWND_INVALID);
  EXPECT_EQ(get_playback_sidebar_page(aux_output), HWND_INVALID);
  EXPECT_EQ(get_output_view_mode(aux_output), VIEW_MODE_LIVE);
  EXPECT_EQ(get_play_state(aux_output), PLAY_STATE_STOPPED);
}

TEST_F(AuxPlaybackTest, AllDayPlaybackFromTheAuxiliaryLiveViewOpensIt) {
  // The live view function is given no output, so the playback goes to whichever one is current.
  current_output = aux_output;
  preview_play_all_day(page(), 2);
  const HWND opened = window();
  ASSERT_TRUE(valid(opened));
  PumpMessages(opened);
  EXPECT_EQ(get_output_playback_window(main_output), HWND_INVALID);
  int32_t channels[MAX_CHANNEL_LIST]{};
  ASSERT_EQ(get_playback_channels(channels, aux_output), 1);
  EXPECT_EQ(channels[0], 2);
  const HWND list = GetDlgItem(sync_page(opened), ID_SIDEBAR_LIST);
  // Rows count from 0 and channels from 1, so channel 2 sits in row 1 and row 0 must stay
  // unchecked.
  EXPECT_EQ(SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, 1, 0), 1) << "channel 2's row is checked";
  EXPECT_EQ(SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, 0, 0), 0);
}

TEST_F(AuxPlaybackTest, AllDayPlaybackForgetsTheLastSearch) {
  current_output = aux_output;
  // An event search is planted first; without it the check for SEARCH_KIND_NONE could pass on the
  // starting value.
  output_search_state(aux_output).kind = SEARCH_KIND_EVENT;
  preview_play_all_day(page(), 2);
  ASSERT_TRUE(valid(window()));
  EXPECT_EQ(get_search_kind(aux_output), SEARCH_KIND_NONE) << "no search led to this playback";
}

TEST_F(AuxPlaybackTest, EscapeClosesTheWindow) {
  const HWND opened = open();
  ASSERT_TRUE(valid(opened));
  SendMessage(opened, MSG_KEY_PRESSED, 1, 0);
  EXPECT_FALSE(IsWindow(opened));
  EXPECT_EQ(window(), HWND_INVALID);
}

TEST_F(AuxPlaybackTest, HasOnlyTheControlsOfNormalDayPlayback) {
  const HWND opened = open();
  ASSERT_TRUE(valid(opened));
  struct Case {
    int id;
    bool present;
    const char* what;
  };
  // The play backward button exists only on devices that can play in reverse, so its expected
  // presence is taken from the caps and not fixed in the table.
  const bool backward = device_caps.max_reverse_playback != 0;
  for (const Case& c : {Case{ID_MODE_NORMAL, true, "first mode button"},
                        Case{ID_MODE_NORMAL + 1, false, "event mode button"},
                        Case{ID_MODE_PICTURE, false, "picture mode button"},
                        Case{ID_HIDE_CONTROLS, true, "hide"},
                        Case{2, true, "exit"},
                        Case{ID_RECORD_DURATION, true, "record time"},
                        Case{ID_SPEED_TEXT, true, "speed"},
                        Case{ID_TIME_BAR, true, "time bar"},
                        Case{PAGE_PROPSHEET_ID, true, "side bar"},
                        Case{ID_SIDEBAR_PIC_SHEET, false, "picture side bar"},
                        Case{ID_VOICE_OFF, true, "voice"},
                        Case{ID_VOICE_ON, true, "voice on"},
                        Case{ID_CLIP_START, false, "clip"},
                        Case{ID_CLIP_STOP, false, "clip stop"},
                        Case{ID_SNAPSHOT, false, "snapshot"},
                        Case{ID_LOCK, false, "lock"},
                        Case{ID_TAG_DEFAULT, false, "tag"},
                        Case{ID_TAG_MANAGE, false, "tag manage"},
                        Case{ID_DIGITAL_ZOOM, false, "zoom"},
                        Case{ID_VOLUME, false, "volume"},
                        Case{ID_PLAY_BACKWARD, backward, "play backward"},
                        Case{ID_STOP, true, "stop"},
                        Case{ID_PLAY, true, "play"},
                        Case{ID_NEXT, true, "next"},
                        Case{ID_PAUSE, true, "pause"},
                        Case{ID_LEGEND_NORMAL, false, "legend"},
                        Case{ID_SMART_SEARCH, false, "smart bar"},
                        Case{ID_PIC_FIRST, false, "picture bar"},
                        Case{ID_DEV_PROGRESS, false, "device-file bar"},
                        Case{ID_THUMBNAIL_POPUP, false, "thumbnail popup"}}) {
    // GetDlgItem is asked for absent ids too, and valid() turns whatever it returns for them into
    // a plain false.
    EXPECT_EQ(valid(GetDlgItem(opened, c.id)), c.present) << c.what;
  }
}

TEST_F(AuxPlaybackTest, ControlsStandWhereTheAuxiliaryLayoutPutsThem) {
  const HWND opened = open();
  ASSERT_TRUE(valid(opened));
  const Rect client = client_of(opened);
  // The tools sit 2 pixels above the bottom edge, the voice button after
  // the 8-pixel margin; the play buttons are centred.
  const int picture = bitmap_height_of(aux_output, "playback_left_voice_off");
  // Sizes come from the loaded bitmaps, so the expected positions follow the skin in use. The two
  // asserts stop a missing bitmap from turning the sums below into sums with 0.
  const int width = bitmap_width_of(aux_output, "playback_center_play");
  ASSERT_GT(picture, 0);
  ASSERT_GT(width, 0);
  const Rect voice = rect_of(GetDlgItem(opened, ID_VOICE_OFF));
  EXPECT_EQ(voice.left, 8);
  EXPECT_EQ(voice.top, client.bottom - picture - 2);
  EXPECT_EQ(rect_of(GetDlgItem(opened, ID_VOICE_ON)).left, voice.left);
  // The row is centred by the number of button places, nine with play backward and eight without.
  // With eight places of 40 pixels in a client area 1000 wide, the first button would start at 500
  // - 160 = 340.
  const int buttons = device_caps.max_reverse_playback != 0 ? 9 : 8;
  const int first = device_caps.max_reverse_playback != 0 ? ID_PLAY_BACKWARD : ID_STOP;
  const Rect centre = rect_of(GetDlgItem(opened, first));
  EXPECT_EQ(centre.left, client.right / 2 - buttons * width / 2);
  EXPECT_EQ(centre.top, voice.top);
  // Play and pause share one place, so they count as a single button in the row.
  EXPECT_EQ(rect_of(GetDlgItem(opened, ID_PAUSE)).left, rect_of(GetDlgItem(opened, ID_PLAY)).left);
  // The time bar leaves the 40-pixel margins of the auxiliary layout.
  const Rect bar = rect_of(GetDlgItem(opened, ID_TIME_BAR));
  EXPECT_EQ(bar.left, 40);
  EXPECT_EQ(bar.right, client.right - 40);
  // This puts the bar's lower edge 48 pixels above the bottom of the window.
  EXPECT_EQ(bar.bottom, client.bottom + 16 - 64);
  // The side bar: 240 wide at the right edge, between the bars.
  const Rect sheet = rect_of(GetDlgItem(opened, PAGE_PROPSHEET_ID));
  EXPECT_EQ(sheet.left, client.right - 240);
  EXPECT_EQ(sheet.right, client.right);
  EXPECT_EQ(sheet.top, 40);
  EXPECT_EQ(sheet.bottom, client.bottom - 128);
  // The video area is checked against the side bar and the bottom bar: it ends where the sheet
  // begins and 128 pixels above the bottom, so picture and controls don't overlap.
  Rect area{};
  get_playback_video_area(aux_output, &area);
  EXPECT_EQ(area.right, sheet.left);
  EXPECT_EQ(area.bottom, client.bottom - 128);
}

TEST_F(AuxPlaybackTest, TheCursorTimeIsWrittenAboveTheHourCaptions) {
  const HWND opened = open();
  ASSERT_TRUE(valid(opened));
  const HWND bar = GetDlgItem(opened, ID_TIME_BAR);
  // The first second of the day, noon and the last second put the cursor at both ends and in the
  // middle of the bar, where its text could be pushed sideways or meet a caption.
  for (int seconds : {0, 43200, 86399}) {
    SendMessage(bar, MSG_TB_SET_TIME, 0, seconds);
    PumpMessages(opened);
    EXPECT_TRUE(time_text_clears_the_hour_captions(bar)) << seconds;
  }
}

TEST_F(AuxPlaybackTest, WithoutTheOutputFeatureBitThereIsNoVoiceButton) {
  // The stop button's place is recorded with the feature bit set, and that window is closed before
  // the bit is cleared, so the second open builds its controls anew.
  Rect with{};
  if (const HWND opened = open(); valid(opened)) {
    with = rect_of(GetDlgItem(opened, ID_STOP));
    SendMessage(opened, MSG_CLOSE_REQUEST, 0, 0);
  }
  // Clearing the bit affects windows opened afterwards. TearDown restores the saved caps, so
  // nothing has to be undone here.
  device_caps.event_flags &= ~0x8u;
  const HWND opened = open();
  ASSERT_TRUE(valid(opened));
  EXPECT_FALSE(valid(GetDlgItem(opened, ID_VOICE_OFF)));
  EXPECT_FALSE(valid(GetDlgItem(opened, ID_VOICE_ON)));
  const Rect without = rect_of(GetDlgItem(opened, ID_STOP));
  EXPECT_EQ(without.left, with.left) << "the play buttons stay where they were";
  EXPECT_EQ(without.top, with.top);
}

TEST_F(AuxPlaybackTest, TheSideBarServesTheAuxiliaryOutput) {
  const HWND opened = open();
  ASSERT_TRUE(valid(opened));
  const HWND page = sync_page(opened);
  ASSERT_TRUE(valid(page));
  EXPECT_EQ(get_playback_sidebar_page(aux_output), page);
  // The auxiliary side bar has a single page, so the page fetched above is the one that holds the
  // list and the calendar.
  EXPECT_EQ(SendDlgItemMessage(opened, PAGE_PROPSHEET_ID, MSG_PS_GET_PAGE_COUNT, 0, 0), 1) << "one page";
  const HWND list = GetDlgItem(page, ID_SIDEBAR_LIST);
  ASSERT_TRUE(valid(list));
  EXPECT_TRUE(valid(GetDlgItem(page, ID_SIDEBAR_CALENDAR)));
  EXPECT_EQ(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0), 18);
  EXPECT_EQ(SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, 0, 0), 1) << "channel 1 plays";
  // Month and year come from the fixed clock, so the expected values don't depend on the day the
  // test is run.
  EXPECT_EQ(get_sidebar_month(aux_output), 12);
  EXPECT_EQ(get_sidebar_year(aux_output), 2025);
  EXPECT_EQ(get_sidebar_month(main_output), 0) << "the main output's calendar state is its own";

  // The synchronous-play buttons act on the auxiliary output: stopped,
  // "max" ticks as many channels as the page shows windows.
  SendMessage(opened, MSG_ITEM_COMMAND, ID_STOP, 0);
  EXPECT_EQ(get_play_state(aux_output), PLAY_STATE_STOPPED);
  SendMessage(page, MSG_ITEM_COMMAND, ID_SYNC_MAX, 0);
  // The first max_sync_playback rows must be ticked and the rest clear. With a limit of 4, rows 0
  // to 3 would be checked and rows 4 to 17 not.
  for (int row = 0; row < 18; ++row)
    EXPECT_EQ(SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, row, 0), row < device_caps.max_sync_playback) << row;
  EXPECT_EQ(get_playback_channel_slots(aux_output, nullptr), device_caps.max_sync_playback);
}

TEST_F(AuxPlaybackTest, TheSideBarStandsAtTheRightEdgeOfTheRectangleBetweenTheBars) {
  struct Case {
    const char* hidden;  // an auxiliary item taken away, or none
    Rect expected;
  };
  // The rectangle's left is not used; a missing item puts its edge at 0.
  const Rect given{30, 20, 460, 440};
  // The right edge, 460, is kept and the left is 460 - 240 = 220. The top is 20 + 40 = 60 and the
  // bottom 440 - 128 = 312. Without the top item the top becomes 0. Without the bottom item the
  // bottom would lie above the top, and the sheet comes out with no height, from 60 to 60.
  for (const Case& c : {Case{nullptr, {220, 60, 460, 312}}, Case{"playback_top_area", {220, 0, 460, 312}},
                        Case{"playback_bottom_area", {220, 60, 460, 60}}}) {
    ControlLayout* item = nullptr;
    if (c.hidden) {
      ASSERT_TRUE(GetAuxControlLayout("playback", c.hidden, &item));
      // Changing the first letter hides the item from lookups by name. The indexes have to be
      // rebuilt for the change to count, both here and when the name is restored.
      item->name[0] = '~';
      layout::loaded_store()->build_indexes();
    }
    const HWND sheet = create_sidebar_aux(page(), given);
    // The name is put back before the first assertion on the sheet, so a failure there can't leave
    // the shared layout without the item for later tests. Both names begin with 'p'.
    if (item) {
      item->name[0] = 'p';
      layout::loaded_store()->build_indexes();
    }
    ASSERT_TRUE(valid(sheet)) << (c.hidden ? c.hidden : "all items");
    const Rect r = rect_of(sheet);  // in the parent's client coordinates
    EXPECT_EQ(r.left, c.expected.left) << (c.hidden ? c.hidden : "all items");
    EXPECT_EQ(r.top, c.expected.top) << (c.hidden ? c.hidden : "all items");
    EXPECT_EQ(r.right, c.expected.right) << (c.hidden ? c.hidden : "all items");
    EXPECT_EQ(r.bottom, c.expected.bottom) << (c.hidden ? c.hidden : "all items");
    EXPECT_EQ(SendMessage(sheet, MSG_PS_GET_PAGE_COUNT, 0, 0), 1);
    // The sheet is destroyed before the next pass creates another one on the same parent page.
    DestroyWindow(sheet);
  }
}

TEST_F(AuxPlaybackTest, CommandsActOnTheAuxiliaryPlayback) {
  const HWND opened = open();
  ASSERT_TRUE(valid(opened));
  struct Step {
    WPARAM command;
    int state;
    const char* what;
  };
  // The steps run on one window, and each starts from the state the step before it left. The
  // ignored commands come while playback is running, so a command that wrongly took effect would
  // show. The last pause follows a stop and must not turn stopped into paused.
  for (const Step& s :
       {Step{ID_PAUSE, PLAY_STATE_PAUSED, "pause"}, Step{ID_PLAY, PLAY_STATE_PLAYING, "play"},
        Step{ID_PAUSE_BACKWARD, PLAY_STATE_PAUSED, "pause backward"}, Step{ID_PLAY, PLAY_STATE_PLAYING, "play again"},
        Step{ID_SNAPSHOT, PLAY_STATE_PLAYING, "an id the window has not: nothing"},
        Step{ID_MODE_NORMAL + 1, PLAY_STATE_PLAYING, "no mode switching"}, Step{ID_STOP, PLAY_STATE_STOPPED, "stop"},
        Step{ID_PAUSE, PLAY_STATE_STOPPED, "a stopped playback has nothing to hold"}}) {
    SendMessage(opened, MSG_ITEM_COMMAND, s.command, 0);
    EXPECT_EQ(get_play_state(aux_output), s.state) << s.what;
    EXPECT_EQ(get_playback_mode(aux_output), PLAY_MODE_NORMAL) << s.what;
  }
  EXPECT_EQ(get_play_state(main_output), PLAY_STATE_STOPPED) << "the main output is left alone";
}

TEST_F(AuxPlaybackTest, ClipStopChangesNothing) {
  const HWND opened = open();
  ASSERT_TRUE(valid(opened));
  // The flag is set by hand, with no clip being cut, so a handler that acted on clip stop would be
  // seen clearing it.
  playback_pair(aux_output).clip = 1;
  SendMessage(opened, MSG_ITEM_COMMAND, ID_CLIP_STOP, 0);
  EXPECT_EQ(playback_pair(aux_output).clip, 1);
  SendMessage(opened, MSG_ITEM_COMMAND, ID_CLIP_START, 0);
  EXPECT_EQ(playback_pair(aux_output).clip, 1) << "clips are cut on the main output only";
  // Cleared by hand before TearDown closes the window, so that closing doesn't find a clip marked
  // as running.
  playback_pair(aux_output).clip = 0;
}

TEST_F(AuxPlaybackTest, TheVoiceButtonSwapsWithTheOutputFeatureBit) {
  struct Case {
    bool bit;
    bool swapped;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    const HWND opened = open();
    ASSERT_TRUE(valid(opened));
    // The buttons exist either way here; only the bit decides what a press does.
    if (!c.bit) device_caps.event_flags &= ~0x8u;
    // Both buttons are put into a known state first, voice off shown and voice on hidden, so a
    // visible voice on button afterwards can only come from the press.
    ShowWindow(GetDlgItem(opened, ID_VOICE_OFF), SHOW_CMD_SHOW);
    ShowWindow(GetDlgItem(opened, ID_VOICE_ON), SHOW_CMD_HIDE);
    SendMessage(opened, MSG_ITEM_COMMAND, ID_VOICE_OFF, 0);
    EXPECT_EQ(IsWindowVisible(GetDlgItem(opened, ID_VOICE_ON)) != 0, c.swapped) << c.bit;
    SendMessage(opened, MSG_CLOSE_REQUEST, 0, 0);
    // The bit has to be back before the next window opens, because the voice buttons are created
    // only when it is set.
    device_caps = saved_caps_;
  }
}

TEST_F(AuxPlaybackTest, ThumbnailAndDayMessagesReachOnlyTheDefault) {
  const HWND opened = open();
  ASSERT_TRUE(valid(opened));
  // A popup the main page would show: the auxiliary window leaves it hidden.
  const HWND popup = CreateWindowEx("static", "", 0x40000000, 0, 4242, 0, 0, 128, 104, opened, 0);
  ASSERT_TRUE(valid(popup));
  // The popup is registered for this output and thumbnails are allowed, so if it stays hidden,
  // that is because the window doesn't handle the message and not because a condition is missing.
  playback_table(aux_output).thumbnail_popup = popup;
  thumbnail_allowed = 1;
  SendMessage(opened, MSG_APP_THUMBNAIL_SHOW, 0, 0);
  EXPECT_FALSE(IsWindowVisible(popup));
  const int64_t start = output_search_state(aux_output).start;
  // The message asks for the following day, 86400 seconds later. The start of the search must not
  // move.
  SendMessage(opened, MSG_APP_PLAYBACK_SET_DAY, 1, static_cast<LPARAM>(start + 86400));
  EXPECT_EQ(output_search_state(aux_output).start, start);
  // Both values outlive the test, so they are reset here; the table must not keep the handle of a
  // popup made for this test.
  thumbnail_allowed = 0;
  playback_table(aux_output).thumbnail_popup = HWND_INVALID;
}

TEST_F(AuxPlaybackTest, WithoutItsRectItemTheWindowHasNoSize) {
  // The template is built directly and no window is opened, so its size can be compared with and
  // without the auxiliary layout's items.
  const DialogTemplate with = playback_aux_template();
  EXPECT_EQ(with.w, ScreenSurface->width);
  EXPECT_EQ(with.h, ScreenSurface->height);
  EXPECT_EQ(with.style, 0x08400000u);
  EXPECT_EQ(with.ex_style, 0x20000000u);
  device_caps.local_outputs = 1;  // no auxiliary layout is read
  const DialogTemplate without = playback_aux_template();
  // The count goes back before the expectations, so the rest of the test and TearDown again see
  // two outputs.
  device_caps.local_outputs = 2;
  EXPECT_EQ(without.w, 0);
  EXPECT_EQ(without.h, 0);
}

TEST_F(AuxPlaybackTest, DrawsItsBarsSideBarAndTheSeeThroughVideoArea) {
  const HWND opened = open();
  ASSERT_TRUE(valid(opened));
  PumpMessages(opened);
  // The screen is captured once, and both the reference comparison and the colour checks read from
  // that one picture.
  const testsupport::RgbPicture frame =
      testsupport::screen_area(Rect{0, 0, ScreenSurface->width, ScreenSurface->height});
  EXPECT_TRUE(testsupport::matches_reference_picture("playback_aux_window", frame));
  const Rect client = client_of(opened);
  Rect area{};
  get_playback_video_area(aux_output, &area);
  // The colour of a client point of the window.
  const auto colour = [&](int x, int y) {
    ClientToScreen(opened, &x, &y);
    const uint8_t* p = frame.at(x, y);
    return std::vector<int>{p[0], p[1], p[2]};
  };
  const std::vector<int> key{255, 0, 255};
  // The area's right and bottom are exclusive. The point at right - 1, bottom - 1 is the last one
  // of the video, and one step further in either direction must already be a bar.
  EXPECT_EQ(colour(area.left + 100, area.top + 100), key) << "the video layer shows through";
  EXPECT_EQ(colour(area.right - 1, area.bottom - 1), key) << "up to the side bar and the bottom bar";
  EXPECT_NE(colour(area.right, area.bottom - 1), key) << "the side bar";
  EXPECT_NE(colour(area.right - 1, area.bottom), key) << "the bottom bar";
  // The bars wear the auxiliary strips: a line ends the top bar and one
  // starts the bottom bar, over the strips' fill.
  const Bitmap* top = playback_bitmap_of(aux_output, "playback_top_bg_bmp");
  ASSERT_GT(top->height, 1u);
  // The line is the last row of the top strip. The row four pixels higher is plain fill, so the
  // two must differ.
  const int top_line = static_cast<int>(top->height) - 1;
  const int bare = area.left + 500;  // right of the mode button, left of hide and exit
  EXPECT_NE(colour(bare, top_line), colour(bare, top_line - 4));
  // The bottom bar starts one strip height above the window's lower edge. Its line is its first
  // row, the mirror image of the top bar, so the top bar's line and fill colours are expected
  // there in the opposite order.
  const int bottom_top = client.bottom - static_cast<int>(playback_bitmap_of(aux_output, "playback_bt_bg_bmp")->height);
  EXPECT_EQ(colour(client.right - 4, bottom_top), colour(bare, top_line));
  EXPECT_EQ(colour(client.right - 4, bottom_top + 4), colour(bare, top_line - 4));
  // No legend boxes: the window has no legend texts.
  const std::vector<int> normal{99, 125, 236};
  // Samples every fourth column of a single row, 116 pixels above the bottom edge, for the colour
  // a legend box would have. The assert stops at the first hit, so a failure names one column.
  for (int x = 0; x < client.right; x += 4) {
    ASSERT_NE(colour(x, client.bottom - 124 + 8), normal) << x;
  }
}

}  // namespace
