// Instant playback: the five-minute search, the window that keeps playing
// because no end comes from the simulated device, its buttons, its drag
// grip, its keys and its end timer.
#include "playback/instant_playback.h"

#include <gtest/gtest.h>

#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/search_state.h"
#include "core/live/quick_toolbar.h"
#include "core/pages/app_messages.h"
#include "core/pages/drag_window.h"
#include "core/pages/live_view_state.h"
#include "playback/playback_start.h"
#include "playmodes/playmodes_fixture.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

// Checks instant playback on the main output: the search over the last five minutes, and the
// window's buttons, drag grip, keys, end timer and drawing. This constant is the present moment
// for the whole file, handed to the playback code through fixed_now so that search ranges can be
// compared exactly. The fixture puts the output into playback view and instant mode before a test
// starts, and run_window opens the window and closes it with Escape if the test has not. Since the
// simulated device reports no end, tests that need one set the play state by hand.
constexpr int64_t kNow = 1765785600;
int64_t fixed_now() { return kNow; }

class InstantPlaybackTest : public PlayModesTest {
 protected:
  void SetUp() override {
    PlayModesTest::SetUp();
    // The clock goes in before any search, because the range is counted back from it.
    set_playback_clock(fixed_now);
    set_output_view_mode(main_output, VIEW_MODE_PLAYBACK);
    set_playback_mode(PLAY_MODE_INSTANT, main_output);
  }
  void TearDown() override {
    set_playback_clock(nullptr);
    // The end timer test points current_output elsewhere; this restores it even if that test stops
    // halfway. The play mode, play state and view mode below are reset for main_output.
    current_output = saved_current_;
    set_playback_mode(PLAY_MODE_NORMAL, main_output);
    set_play_state(PLAY_STATE_STOPPED, main_output);
    set_output_view_mode(main_output, VIEW_MODE_LIVE);
    PlayModesTest::TearDown();
  }
  // Opens the window over the page and runs inside with it; it is closed
  // afterwards unless inside closed it.
  void run_window(const std::function<void(HWND)>& inside) {
    with_box([&] { return open_playback_instant(page()); },
             [&](HWND window) {
               // On failure only this lambda returns, so the test body still continues after
               // run_window.
               ASSERT_NE(window, HWND_INVALID);
               pump();
               inside(window);
               if (IsWindow(window)) SendMessage(window, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
             });
  }
  // The command is sent straight to the window, so even a hidden button can be pressed, which the
  // play and pause cases rely on.
  static void press(HWND window, int id) { SendMessage(window, MSG_ITEM_COMMAND, static_cast<WPARAM>(id), 0); }
  bool shown(HWND window, int id) { return visible(window, id); }

  // Taken when the fixture is constructed, before SetUp and the test body can change it.
  int saved_current_ = current_output;
};

TEST_F(InstantPlaybackTest, SearchCoversTheLastFiveMinutesOfTheChannel) {
  // Any value but 0 would do: the search has to reset it, which is checked below.
  playback_table(main_output).draw_frame_option = 3;
  EXPECT_EQ(search_instant_playback(5, main_output), 0);
  int64_t start = 0, end = 0;
  get_search_time_range(&start, &end, main_output);
  // Five minutes are 300 seconds, so the range runs from 1765785300 to 1765785600.
  EXPECT_EQ(start, kNow - 300);
  EXPECT_EQ(end, kNow);
  int32_t channels[MAX_CHANNEL_LIST] = {};
  EXPECT_EQ(get_search_channels(channels, main_output), 1);
  EXPECT_EQ(channels[0], 5);
  EXPECT_EQ(record_type_filter(main_output), 255);
  EXPECT_EQ(file_status_filter(main_output), 255);
  EXPECT_EQ(playback_table(main_output).draw_frame_option, 0);
  EXPECT_EQ(start_instant_playback(main_output), 0);
  // The start succeeds although the simulated device leaves the play handle at 0.
  EXPECT_EQ(playback_pair(main_output).play_handle, 0);

  // Channel 0 stands for a tile without a channel. The search itself still returns 0 but leaves
  // the channel list empty, and only the start refuses with -1.
  EXPECT_EQ(search_instant_playback(0, main_output), 0);
  EXPECT_EQ(get_search_channels(channels, main_output), 0);
  EXPECT_EQ(start_instant_playback(main_output), -1) << "a tile without a channel has nothing to play";
}

TEST_F(InstantPlaybackTest, OpensPlayingAndStaysWhileTheDeviceGivesNoEnd) {
  run_window([&](HWND window) {
    EXPECT_EQ(get_instant_playback_window(main_output), window);
    EXPECT_EQ(get_play_state(main_output), PLAY_STATE_PLAYING);
    // The idle lock is off while the window is open; closing it with Escape turns it on again.
    EXPECT_EQ(output_copy(output_idle_lock_enabled, main_output), 0);
    EXPECT_FALSE(shown(window, ID_INSTANT_PLAY));
    EXPECT_TRUE(shown(window, ID_INSTANT_PAUSE));
    // The same cursor message installs the end timer once the state is ended. While playing,
    // neither it nor the idle tick may do so.
    SendMessage(window, MSG_APP_TIMEBAR_CURSOR, static_cast<WPARAM>(main_output), 0);
    SendMessage(window, MSG_NO_INPUT_TICK, 0, 0);
    pump();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsTimerInstalled(window, TIMER_INSTANT_PLAYBACK_END));
    EXPECT_EQ(get_play_state(main_output), PLAY_STATE_PLAYING);
  });
  EXPECT_EQ(get_instant_playback_window(main_output), HWND_INVALID);
}

TEST_F(InstantPlaybackTest, PlayAndPauseOnlyChangeWhatTheyMay) {
  struct Case {
    const char* name;
    int state_before;
    int button;
    int state_after;
    bool play_shown;
  };
  // States are set directly, which leaves the buttons alone. A press that changes nothing
  // therefore still shows Pause, as the window opened, even in the ended and paused rows. Only a
  // pause that takes effect brings Play forward.
  const Case cases[] = {
      {"pause while ended", PLAY_STATE_ENDED, ID_INSTANT_PAUSE, PLAY_STATE_ENDED, false},
      {"pause while paused", PLAY_STATE_PAUSED, ID_INSTANT_PAUSE, PLAY_STATE_PAUSED, false},
      {"play while playing", PLAY_STATE_PLAYING, ID_INSTANT_PLAY, PLAY_STATE_PLAYING, false},
      {"pause while playing", PLAY_STATE_PLAYING, ID_INSTANT_PAUSE, PLAY_STATE_PAUSED, true},
      {"play while paused", PLAY_STATE_PAUSED, ID_INSTANT_PLAY, PLAY_STATE_PLAYING, false},
  };
  for (const Case& c : cases) {
    run_window([&](HWND window) {
      set_play_state(c.state_before, main_output);
      press(window, c.button);
      EXPECT_EQ(get_play_state(main_output), c.state_after) << c.name;
      EXPECT_EQ(shown(window, ID_INSTANT_PLAY), c.play_shown) << c.name;
      // Exactly one of the two buttons may be visible, so Pause must be the opposite of
      // play_shown.
      EXPECT_NE(shown(window, ID_INSTANT_PAUSE), c.play_shown) << c.name;
    });
  }
}

TEST_F(InstantPlaybackTest, OnlyTheLeftThirdOfTheStripStartsADrag) {
  Bitmap strip{};
  ASSERT_EQ(GetLayoutBitmap("leftmenu", "leftclick_bg_bmp", &strip), 1);
  // Integer division sets the limit: a strip 100 wide would give 33, so x 32 drags and x 33 does
  // not.
  const int third = static_cast<int>(strip.width) / 3;
  const int height = static_cast<int>(strip.height);
  struct Case {
    int x, y;
    bool drags;
  };
  // The last case is inside the left third, but y equal to the height is the first row below the
  // strip.
  for (const Case c : {Case{third - 1, 1, true}, Case{third, 1, false}, Case{0, height, false}}) {
    run_window([&](HWND window) {
      SendMessage(window, MSG_LEFT_BUTTON_PRESSED, 0, MAKE_POINT_PARAM(c.x, c.y));
      EXPECT_EQ(leftmenu_drag.dragging != 0, c.drags) << c.x << ", " << c.y;
      int x = c.x, y = c.y;
      // The press takes window coordinates and the release takes screen coordinates, so the point
      // is converted in between.
      ClientToScreen(window, &x, &y);
      SendMessage(window, MSG_LEFT_BUTTON_RELEASED, 0, MAKE_POINT_PARAM(x, y));
      EXPECT_EQ(leftmenu_drag.dragging, 0);
    });
  }
}

TEST_F(InstantPlaybackTest, EscapeGivesTheLiveViewBackAndOtherKeysStayInside) {
  run_window([&](HWND window) {
    // These keys must neither close the window nor give up the playback view.
    for (int key : {KEY_CODE_ENTER, 157}) {
      SendMessage(window, MSG_KEY_PRESSED, static_cast<WPARAM>(key), 0);
      pump();
      EXPECT_TRUE(IsWindow(window)) << key;
      EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_PLAYBACK) << key;
    }
    SendMessage(window, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
    pump();
    EXPECT_FALSE(IsWindow(window));
  });
  EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
  EXPECT_EQ(output_copy(output_idle_lock_enabled, main_output), 1);
  EXPECT_EQ(instant_closed_by_user, 1);
}

TEST_F(InstantPlaybackTest, TheEndTimerClosesOnlyOnTheCurrentOutput) {
  run_window([&](HWND window) {
    set_play_state(PLAY_STATE_ENDED, main_output);
    SendMessage(window, MSG_APP_TIMEBAR_CURSOR, static_cast<WPARAM>(main_output), 0);
    ASSERT_TRUE(IsTimerInstalled(window, TIMER_INSTANT_PLAYBACK_END));
    // Any output other than the main one: 1 if the main one is 0, otherwise 0.
    current_output = main_output == 0 ? 1 : 0;
    SendMessage(window, MSG_TIMER_FIRED, TIMER_INSTANT_PLAYBACK_END, 0);
    // The timer is removed when it fires, even if the window stays open.
    EXPECT_FALSE(IsTimerInstalled(window, TIMER_INSTANT_PLAYBACK_END));
    EXPECT_TRUE(IsWindow(window));
    current_output = saved_current_;
    // The first firing used up the timer, so the cursor message has to install it again.
    SendMessage(window, MSG_APP_TIMEBAR_CURSOR, static_cast<WPARAM>(main_output), 0);
    SendMessage(window, MSG_TIMER_FIRED, TIMER_INSTANT_PLAYBACK_END, 0);
    pump();
    EXPECT_FALSE(IsWindow(window));
  });
  EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
}

TEST_F(InstantPlaybackTest, TheWindowAsDrawn) {
  run_window([&](HWND window) {
    UpdateWindow(window, 1);
    pump();
    Rect r{};
    GetWindowRect(window, &r);
    EXPECT_TRUE(testsupport::matches_reference_picture("instant_playback_window", testsupport::screen_area(r)));
  });
}

// Below the strip the window shows only its plain fill: the progress bar
// stays in the strip with the buttons.
TEST_F(InstantPlaybackTest, TheProgressBarStaysInsideTheStrip) {
  Bitmap strip{};
  ASSERT_EQ(GetLayoutBitmap("leftmenu", "leftclick_bg_bmp", &strip), 1);
  run_window([&](HWND window) {
    UpdateWindow(window, 1);
    pump();
    Rect r{};
    GetWindowRect(window, &r);
    const int band = static_cast<int>(strip.height);
    // Without rows below the strip the loop would examine nothing and the count of 0 would prove
    // nothing.
    ASSERT_GT(r.bottom - r.top, band);
    const testsupport::RgbPicture below = testsupport::screen_area(Rect{r.left, r.top + band, r.right, r.bottom});
    int stray = 0;
    for (int y = 0; y < below.height; ++y)
      for (int x = 0; x < below.width; ++x) {
        const uint8_t* p = below.at(x, y);
        // One channel off 34 is enough to count the pixel.
        if (p[0] != 34 || p[1] != 34 || p[2] != 34) ++stray;
      }
    EXPECT_EQ(stray, 0) << "pixels other than the fill below the strip";
    const HWND bar = GetDlgItem(window, ID_INSTANT_PROGRESS);
    Rect b{};  // in the window's client coordinates
    GetWindowRect(bar, &b);
    // The bar's rectangle is already relative to the window, so it compares directly with 0 and
    // the strip height.
    EXPECT_GE(b.top, 0);
    EXPECT_LE(b.bottom, band);
  });
}

}  // namespace
