// The bars follow the play mode and state: which buttons show and which
// are enabled, captions, and the side-bar list kept on the played item.
#include "playback/playback_bar.h"

#include <gtest/gtest.h>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/pages/result_slots.h"
#include "lumgui/listview.h"
#include "playback/playback_fixture.h"
#include "playback/playback_view.h"

namespace {

// Gives page() bare buttons under the bar's control ids, so the update functions can run against
// real windows without the playback page being opened. Each button starts without WS-style help
// from the bar: what the tests read back as shown, enabled or captioned is what the update
// functions left there.
class PlaybackBarTest : public PlaybackTest {
 protected:
  void SetUp() override {
    PlaybackTest::SetUp();
    reset_result_slots();
    for (int id : {int{ID_PLAY_BACKWARD}, int{ID_PLAY}, int{ID_PAUSE_BACKWARD}, int{ID_PAUSE}, int{ID_VOICE_ON},
                   int{ID_VOICE_OFF}, int{ID_SPEED_DOWN}, int{ID_SPEED_UP}, int{ID_SPEED_TEXT}}) {
      CreateWindowEx("button", "", 0x48000000, 0, id, 0, 0, 20, 20, page(), 0);
    }
  }
  void TearDown() override {
    // The device limits are global and outlive a test. BackwardPlayNeedsFewEnoughChannels lowers
    // this one to 2, and without this line later tests would run with that limit.
    device_caps.max_reverse_playback = 4;
    PlaybackTest::TearDown();
  }
  bool enabled(int id) {
    // Messages still queued are handled first, so the state read is the one after the update has
    // settled.
    pump();
    return IsWindowEnabled(GetDlgItem(page(), id)) != 0;
  }
  bool shown(int id) {
    pump();
    return IsWindowVisible(GetDlgItem(page(), id)) != 0;
  }
  std::string text(int id) {
    const char* caption = GetWindowCaption(GetDlgItem(page(), id));
    // A missing caption becomes "", because building a std::string from a null pointer is
    // undefined.
    return caption ? caption : "";
  }
};

TEST_F(PlaybackBarTest, StoppedPlayIsEnabledOnlyInReplayableModes) {
  set_play_state(PLAY_STATE_STOPPED, 3);
  struct Case {
    int mode;
    bool play;
  };
  for (const Case& c : {Case{PLAY_MODE_PICTURE_SHOW, true}, Case{PLAY_MODE_EVENT, false}, Case{PLAY_MODE_NORMAL, true},
                        Case{PLAY_MODE_SMART, false}}) {
    set_playback_mode(c.mode, 3);
    update_play_buttons(page(), 3);
    EXPECT_EQ(enabled(ID_PLAY), c.play) << c.mode;
  }
  // Checked once after the loop, so this speaks for the last case, smart mode on a stopped output.
  EXPECT_FALSE(enabled(ID_PLAY_BACKWARD));
}

TEST_F(PlaybackBarTest, BackwardPlayNeedsFewEnoughChannels) {
  // Four channels against a limit of 2: the backward button stays in place but is greyed, both
  // while playing and while paused.
  device_caps.max_reverse_playback = 2;
  const int32_t four[MAX_CHANNEL_LIST] = {1, 2, 3, 4};
  set_playback_channels(3, 4, four);
  set_playback_mode(PLAY_MODE_NORMAL, 3);
  for (int state : {int{PLAY_STATE_PLAYING}, int{PLAY_STATE_PAUSED}}) {
    set_play_state(state, 3);
    update_play_buttons(page(), 3);
    EXPECT_TRUE(shown(ID_PLAY_BACKWARD)) << state;
    EXPECT_FALSE(enabled(ID_PLAY_BACKWARD)) << state;
    EXPECT_FALSE(shown(ID_PAUSE_BACKWARD)) << state;
  }
}

TEST_F(PlaybackBarTest, PlayingBackwardShowsPauseBackwardAndPlay) {
  const int32_t one[MAX_CHANNEL_LIST] = {1};
  set_playback_channels(3, 1, one);
  set_play_state(PLAY_STATE_PLAYING, 3);
  // The direction is held beside the play state, not in it, so a backward run is
  // PLAY_STATE_PLAYING with this flag set.
  playback_pair(3).backward = 1;
  update_play_buttons(page(), 3);
  update_voice_buttons(3, page(), 1);
  EXPECT_TRUE(shown(ID_PAUSE_BACKWARD));
  EXPECT_FALSE(shown(ID_PLAY_BACKWARD));
  EXPECT_TRUE(shown(ID_PLAY));
  EXPECT_FALSE(shown(ID_PAUSE));
  EXPECT_FALSE(enabled(ID_VOICE_ON));
}

TEST_F(PlaybackBarTest, SpeedCaptionsCarryTheLabelWhilePlaying) {
  const std::string down = caption_of("playback", "playback_speeddown");
  set_play_state(PLAY_STATE_PLAYING, 3);
  update_speed_labels(4, 3, page());
  // Speed value 4 is X1: the button caption carries it in brackets while the separate speed text
  // stays empty. Value 6 fills that text with X8.
  EXPECT_EQ(text(ID_SPEED_DOWN), down + "(X1)");
  EXPECT_EQ(text(ID_SPEED_TEXT), "");
  update_speed_labels(6, 3, page());
  EXPECT_EQ(text(ID_SPEED_TEXT), "X8");
  set_play_state(PLAY_STATE_STOPPED, 2);
  // A marker caption no bar would write; if it survives the call, the button was left alone.
  SetWindowCaption(GetDlgItem(page(), ID_SPEED_UP), "kept");
  update_speed_labels(4, 2, page());
  EXPECT_EQ(text(ID_SPEED_UP), "kept") << "an output neither main nor auxiliary keeps its captions";
  EXPECT_EQ(text(ID_SPEED_TEXT), "");
}

TEST_F(PlaybackBarTest, ResultItemOnAnotherPageTurnsThePage) {
  // select_result_item gets no window, so the side bar has to be registered here, with the list as
  // its child, before the call.
  output_window_slots.playback_sidebar.main_copy = page();
  const HWND list = CreateWindowEx("ListView", "List View", 0x48000000, 0, ID_SIDEBAR_LIST, 0, 30, 200, 200, page(), 0);
  ASSERT_NE(list, HWND_INVALID);
  ListViewColumnInfo column{};
  column.width = 100;
  column.heading = const_cast<char*>("Row");
  SendMessage(list, MSG_LV_ADD_COLUMN, 0, reinterpret_cast<LPARAM>(&column));
  // A full page is 100 rows. Position 250 therefore falls on page 3 (rows 200 to 299), and
  // position 120 on page 2.
  for (int i = 0; i < 100; ++i) {
    ListViewItemInfo item{};
    item.position = i;
    SendMessage(list, MSG_LV_ADD_ITEM, 0, reinterpret_cast<LPARAM>(&item));
  }
  set_playback_mode(PLAY_MODE_EVENT_LIST, 3);
  // Turning the page fills the list again from the found results.
  set_search_found_count(300, 3);
  playback_result_position = 250;
  select_result_item(250, 5, 3);
  EXPECT_EQ(result_slot_at(5).page, 3);

  // Page 2 is set by hand, so item 120 is already on the current page. The page must stay, and the
  // highlight goes to row 120 - 100 = 20.
  result_slot_at(5).page = 2;
  select_result_item(120, 5, 3);
  // Starts at -1, so a reply that leaves the position unwritten cannot pass as a row.
  int position = -1;
  EXPECT_NE(SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position)), 0);
  EXPECT_EQ(position, 20);
  EXPECT_EQ(result_slot_at(5).page, 2);
}

TEST_F(PlaybackBarTest, ModeButtonOfTheMode) {
  // The loops here and below rely on the mode button ids being consecutive.
  for (int id = ID_MODE_NORMAL; id <= ID_MODE_PICTURE; ++id) {
    CreateWindowEx("button", "", 0x48000000, 0, id, 0, 0, 10, 10, page(), 0);
  }
  struct Case {
    int mode, id;
  };
  // Modes 2 and 6 share button 17488. The inner loop checks every button, so one left showing from
  // the mode before fails as well.
  for (const Case& c : {Case{2, 17488}, Case{5, 17489}, Case{8, 17490}, Case{19, 17491}, Case{15, 17492},
                        Case{10, 17493}, Case{6, 17488}}) {
    show_mode_tool_buttons(page(), c.mode);
    for (int id = ID_MODE_NORMAL; id <= ID_MODE_PICTURE; ++id) EXPECT_EQ(shown(id), id == c.id) << c.mode << " " << id;
  }
}

TEST_F(PlaybackBarTest, SearchResultCountByKind) {
  struct Case {
    int kind, count;
  };
  // The stored count of 7 comes back for kind 4 alone in this table; the other kinds answer with
  // fixed values of -1, 0 or 1 whatever was found.
  set_search_found_count(7, 3);
  for (const Case& c : {Case{1, -1}, Case{5, -1}, Case{6, 0}, Case{8, 0}, Case{2, 1}, Case{9, 0}, Case{4, 7}}) {
    output_search_state(3).kind = c.kind;
    EXPECT_EQ(get_search_result_count(3), c.count) << c.kind;
  }
}

}  // namespace
