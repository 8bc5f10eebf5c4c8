// Playback commands and keys: the play state machine, window keys, the
// control-key mode, number keys and the error texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/pages/app_messages.h"
#include "core/pages/number_keys.h"
#include "playback/export_dialogs.h"
#include "playback/playback_commands.h"
#include "playback/playback_fixture.h"
#include "playback/playback_page.h"
#include "playback/playback_start.h"

namespace {

// Registers page() as the playback window, so the commands and keys act on a plain window while
// the tests read the outcome from the playback store of output 3.
class PlaybackKeysTest : public PlaybackTest {
 protected:
  void SetUp() override {
    PlaybackTest::SetUp();
    output_window_slots.playback.main_copy = page();
  }
  void TearDown() override {
    // A typed digit may still be waiting on its timer. It is dropped while page() still exists,
    // before the base fixture takes the window away.
    digit_key_reset(page());
    PlaybackTest::TearDown();
  }
  // Writes a normal-mode playback of channels 1 to n straight into the store, without going
  // through a start command. The remaining list entries are zero, and channels must not exceed
  // MAX_CHANNEL_LIST.
  void playing(int channels) {
    int32_t list[MAX_CHANNEL_LIST] = {};
    for (int i = 0; i < channels; ++i) list[i] = i + 1;
    set_playback_mode(PLAY_MODE_NORMAL, 3);
    set_playback_channels(3, channels, list);
    set_play_state(PLAY_STATE_PLAYING, 3);
  }
};

TEST_F(PlaybackKeysTest, PlayStateTransitions) {
  struct From {
    const char* name;
    int state, backward;
  };
  struct Action {
    const char* name;
    std::function<void(HWND)> run;
  };
  // As the names tell, 6 is stopped, 7 playing, 8 paused and 9 ended; the second number is the
  // backward flag.
  const From from[] = {{"stopped", 6, 0},        {"forward", 7, 0},         {"backward", 7, 1},
                       {"paused forward", 8, 0}, {"paused backward", 8, 1}, {"ended", 9, 0}};
  const Action actions[] = {
      {"play", [](HWND w) { on_play_button(3, w); }},
      {"play backward", [](HWND w) { on_play_backward_button(3, w); }},
      {"pause", [](HWND w) { on_pause_button(3, w); }},
      {"enter", [](HWND w) { playback_key(28, w, 3); }},
      {"key 155", [](HWND w) { playback_key(155, w, 3); }},
  };
  // {state, backward} after each action, in the order of actions.
  const int expected[6][5][2] = {
      {{7, 0}, {6, 0}, {6, 0}, {7, 0}, {6, 0}}, {{7, 0}, {7, 1}, {8, 0}, {8, 0}, {7, 1}},
      {{7, 0}, {7, 1}, {8, 1}, {8, 1}, {7, 0}}, {{7, 0}, {7, 1}, {8, 0}, {7, 0}, {7, 1}},
      {{7, 0}, {7, 1}, {8, 1}, {7, 1}, {7, 0}}, {{9, 0}, {7, 1}, {9, 0}, {9, 0}, {7, 1}},
  };
  // Rows of expected follow from and columns follow actions, so a new entry in either needs its
  // results and these bounds changed too. Two cells to read it by: from "paused backward", enter
  // resumes in the same direction and gives {7, 1}, while key 155 turns it round and gives {7, 0}.
  for (int f = 0; f < 6; ++f) {
    for (int a = 0; a < 5; ++a) {
      // Restores mode and channel for every pair, since the action before may have changed them.
      // It also sets the state to playing, so the state under test has to be written after it.
      playing(1);
      set_play_state(from[f].state, 3);
      playback_pair(3).backward = from[f].backward;
      actions[a].run(page());
      EXPECT_EQ(get_play_state(3), expected[f][a][0]) << from[f].name << ", " << actions[a].name;
      EXPECT_EQ(get_reverse_flag(3), expected[f][a][1]) << from[f].name << ", " << actions[a].name;
    }
  }
}

TEST_F(PlaybackKeysTest, EnlargeKeyCyclesThroughTheWindowsAndBack) {
  playing(3);
  // Three channels give three enlarged windows in turn; the fourth press returns to the full
  // layout.
  const int expected[][2] = {{1, 1}, {1, 2}, {1, 3}, {0, 3}};
  for (const auto& e : expected) {
    playback_key(156, page(), 3);
    EXPECT_EQ(get_enlarged_window_flag(3), e[0]);
    // The index is compared only while a window is enlarged.
    if (e[0]) {
      EXPECT_EQ(get_enlarged_window_index(3), e[1]);
    }
  }
  playing(1);
  playback_key(156, page(), 3);
  EXPECT_EQ(get_enlarged_window_flag(3), 0) << "one window has nothing to enlarge";
}

TEST_F(PlaybackKeysTest, NextWindowKeyWrapsToTheFirst) {
  playing(3);
  // Starts on the last of three windows, so the first press has to wrap to 1 instead of going to
  // 4.
  set_selected_playback_window(3, 3);
  playback_key(184, page(), 3);
  EXPECT_EQ(get_selected_playback_window(3), 1);
  playback_key(184, page(), 3);
  EXPECT_EQ(get_selected_playback_window(3), 2);
  set_play_state(PLAY_STATE_STOPPED, 3);
  playback_key(184, page(), 3);
  EXPECT_EQ(get_selected_playback_window(3), 2) << "nothing while stopped";
}

TEST_F(PlaybackKeysTest, ControlKeyModeTurnsOnOnlyInNormalMode) {
  set_playback_mode(PLAY_MODE_EVENT, 3);
  playback_key(150, page(), 3);
  EXPECT_EQ(get_control_key_mode(3), 0);
  // Set by hand to show that the key's two directions differ: turning the mode off works in event
  // mode, turning it on does not.
  playback_table(3).control_key_mode = 1;
  playback_key(150, page(), 3);
  EXPECT_EQ(get_control_key_mode(3), 0);
  set_playback_mode(PLAY_MODE_NORMAL, 3);
  playback_key(150, page(), 3);
  EXPECT_EQ(get_control_key_mode(3), 1);
  EXPECT_EQ(on_playback_key(page(), 3, 156), 0) << "156 stays consumed";
  EXPECT_EQ(on_playback_key(page(), 3, 105), -1) << "other keys also move the focus";
}

TEST_F(PlaybackKeysTest, NumberKeyTwoTellsThatA2HasNoRecordings) {
  playing(1);
  // The caption is itself a format with a place for the channel name, so the expected text is
  // built from it and holds in whatever wording the layout has.
  const std::string format = caption_of("playback", "playback_error_skip");
  char expected[256];
  std::snprintf(expected, sizeof expected, format.c_str(), "A2");
  playback_key(132, page(), 3);
  EXPECT_TRUE(IsTimerInstalled(page(), TIMER_DIGIT_ENTRY)) << "one digit waits for a second";
  const Seen seen = box_of([&] {
    // The expiry is delivered by hand, which ends the entry with its single digit at once instead
    // of after a real wait.
    on_playback_timer(TIMER_DIGIT_ENTRY, page(), 3);
    return 0;
  });
  EXPECT_TRUE(seen.has(expected));
  EXPECT_FALSE(IsTimerInstalled(page(), TIMER_DIGIT_ENTRY));
  int32_t channels[MAX_CHANNEL_LIST];
  get_playback_channels(channels, 3);
  EXPECT_EQ(channels[0], 1) << "playback stays on its channel";
}

TEST_F(PlaybackKeysTest, NonDigitKeyCancelsAnEntry) {
  playing(1);
  playback_key(133, page(), 3);
  // Proves that an entry was open, since otherwise the zero below would say nothing.
  ASSERT_GT(digit_entry().keys_typed, 0);
  playback_key(103, page(), 3);
  EXPECT_EQ(digit_entry().keys_typed, 0);
  EXPECT_FALSE(IsTimerInstalled(page(), TIMER_DIGIT_ENTRY));
}

TEST_F(PlaybackKeysTest, PlaybackErrorTexts) {
  const std::string fail = caption_of("playback", "playback_err_fail");
  struct Case {
    int code, language;
    std::string text;
  };
  char max_syn[256];
  // This caption takes a number; 4 is the one the box is expected to name.
  std::snprintf(max_syn, sizeof max_syn, caption_of("playback", "playback_err_max_syn").c_str(), 4);
  // The code follows the text in language 1 and comes before it in language 31. A code of -1 is
  // left out, 0x84710077 must print as unsigned hex although it is negative as an int, and the
  // last two codes have texts of their own without a number.
  for (const Case& c :
       {Case{5, 1, fail + "(0x5)"}, Case{5, 31, "(0x5)" + fail}, Case{-1, 1, fail},
        Case{static_cast<int>(0x84710077u), 1, fail + "(0x84710077)"}, Case{static_cast<int>(0x84710008u), 1, max_syn},
        Case{static_cast<int>(0x84710006u), 1, caption_of("playback", "playback_err_norec")}}) {
    app_device_info.language = c.language;
    const Seen seen = box_of([&] { return show_playback_error(page(), c.code, 3); });
    EXPECT_TRUE(seen.has(c.text)) << std::hex << c.code << " language " << std::dec << c.language;
  }
}

TEST_F(PlaybackKeysTest, StopOnAStoppedOutputChangesNothing) {
  set_play_state(PLAY_STATE_STOPPED, 3);
  // The clip flag is the witness: still 1 afterwards, it shows that stopping an already stopped
  // output leaves its data alone.
  set_clip_flag(1, 3);
  stop_playback(3, page());
  EXPECT_EQ(playback_pair(3).clip, 1);
}

TEST_F(PlaybackKeysTest, ASnapshotOrANewClipClearsItsExportMark) {
  // Kept for the end of the loop, because the device features are global and later tests read
  // them.
  const uint32_t features = device_caps.features;
  struct Case {
    bool snapshot_offered;
    int state;
    int picture_mark;  // afterwards
  };
  // The mark goes to 0 only when snapshots are offered and the output is playing; with either
  // missing the button does nothing to it.
  const Case cases[] = {{true, PLAY_STATE_PLAYING, 0}, {true, PLAY_STATE_STOPPED, 1}, {false, PLAY_STATE_PLAYING, 1}};
  for (const Case& c : cases) {
    // Switches the snapshot bit alone and leaves the other features as they were.
    device_caps.features = c.snapshot_offered ? features | 0x80 : features & ~0x80u;
    set_play_state(c.state, 3);
    export_picture_flag = 1;
    on_snapshot_button(3, page());
    EXPECT_EQ(export_picture_flag, c.picture_mark) << "offered " << c.snapshot_offered << ", state " << c.state;
  }
  device_caps.features = features;
  export_picture_flag = 0;

  // The simulated device refuses the clip; its mark is cleared before it asks.
  playing(1);
  export_clip_flag = 1;
  const Seen seen = box_of([&] {
    on_clip_start_button(3, page());
    return 0;
  });
  EXPECT_TRUE(seen.has(caption_of("commons", "permission")));
  EXPECT_EQ(export_clip_flag, 0);
}

TEST_F(PlaybackKeysTest, EveryStartGetsHandleZeroAndNoRecordings) {
  const int32_t channels[MAX_CHANNEL_LIST] = {1, 2};
  set_search_channels(channels, 2, 3);
  // One whole day, both ends included. 86400 * 20000 is 1,728,000,000, a UTC midnight that still
  // fits in an int.
  set_search_time_range(3, 86400 * 20000, 86400 * 20001 - 1);
  EXPECT_EQ(search_and_start_playback(3, PLAY_KIND_DAY), 0);
  EXPECT_EQ(playback_pair(3).play_handle, 0);
  // The request holds one flag per channel, counted from zero: channels 1 and 2 set entries 0 and
  // 1, and entry 2 stays 0.
  EXPECT_EQ(last_play_request(3).channels[0], 1);
  EXPECT_EQ(last_play_request(3).channels[1], 1);
  EXPECT_EQ(last_play_request(3).channels[2], 0);
  for (int channel = 1; channel <= 18; ++channel) EXPECT_EQ(channel_has_record(3, channel), 0) << channel;
  // A null list asks for the count alone.
  EXPECT_EQ(get_playback_channels(nullptr, 3), 2);
  EXPECT_EQ(playback_table(3).time_cursor, 86400 * 20000);
}

TEST_F(PlaybackKeysTest, ModeSwitchToTheSameModeDoesNothing) {
  playing(1);
  // Written beside the mode set by playing(), so the first switch finds the output already in
  // normal mode.
  playback_table(3).mode_copy = PLAY_MODE_NORMAL;
  switch_playback_mode(3, page(), PLAY_MODE_NORMAL);
  EXPECT_EQ(get_play_state(3), PLAY_STATE_PLAYING) << "no stop";
  switch_playback_mode(3, page(), PLAY_MODE_EVENT);
  EXPECT_EQ(get_playback_mode(3), PLAY_MODE_EVENT);
  EXPECT_EQ(get_play_state(3), PLAY_STATE_PLAYING);
  EXPECT_EQ(playback_table(3).hour_end, 24);
}

}  // namespace
