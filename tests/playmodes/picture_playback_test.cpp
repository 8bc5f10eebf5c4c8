// Picture mode: stepping, the slide show and its first step, the buttons'
// states and the error boxes.
#include "playback/picture_playback.h"

#include <gtest/gtest.h>

#include <string>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/search_state.h"
#include "core/pages/app_messages.h"
#include "core/pages/result_slots.h"
#include "playback/playback_fixture.h"

namespace {

class PicturePlaybackTest : public PlaybackTest {
 protected:
  void SetUp() override {
    PlaybackTest::SetUp();
    reset_result_slots();
    output_window_slots.playback.main_copy = page();
    // The loop relies on the ids being consecutive. Each button is 8 wide and placed 10 apart, at
    // x 0, 10 and so on, so they do not overlap.
    for (int id = ID_SLIDESHOW_BACKWARD; id <= ID_SLIDESHOW_STOP_FORWARD; ++id) {
      CreateWindowEx("button", "", 0x48000000, 0, id, 10 * (id - ID_SLIDESHOW_BACKWARD), 0, 8, 8, page(), 0);
    }
  }
  void TearDown() override {
    // Several tests end with the show still running, so the timer is stopped here if it is there.
    if (IsTimerInstalled(page(), TIMER_SLIDESHOW)) KillTimer(page(), TIMER_SLIDESHOW);
    // The error test sets this global, and later picture requests would fail with it.
    picture_request_code = 0;
    PlaybackTest::TearDown();
  }
  // count found pictures of a side-bar picture search, row shown.
  void showing(int count, int row) {
    output_search_state(3).kind = SEARCH_KIND_SIDEBAR_PICTURE;
    set_search_found_count(count, 3);
    set_playback_mode(PLAY_MODE_PICTURE_SHOW, 3);
    set_play_state(PLAY_STATE_PLAYING, 3);
    // Selected and displayed row start out equal; a test that wants a pick changes selected()
    // afterwards.
    result_slot_at(PICTURE_RESULT_SLOT).selected = row;
    playback_result_position = row;
  }
  // Returns a reference, so tests can assign the pick as well as read it.
  static int& selected() { return result_slot_at(PICTURE_RESULT_SLOT).selected; }
  // Enabling reaches a control through its queue.
  bool enabled(int id) {
    pump();
    return IsWindowEnabled(GetDlgItem(page(), id));
  }
  bool visible(int id) const { return IsWindowVisible(GetDlgItem(page(), id)); }
};

TEST_F(PicturePlaybackTest, ForwardSlideShowStopsAdvancingAtTheLastPictureButKeepsItsTimer) {
  showing(3, 2);
  on_picture_bar_command(page(), 3, ID_SLIDESHOW_FORWARD);
  ASSERT_TRUE(IsTimerInstalled(page(), TIMER_SLIDESHOW));
  EXPECT_EQ(TIMER_SLIDESHOW, 8205);
  // Row 2 is the last of three, so none of these steps may move on or wrap to row 0.
  for (int i = 0; i < 3; ++i) slideshow_step(3, page());
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(playback_result_position, 2);
  EXPECT_TRUE(IsTimerInstalled(page(), TIMER_SLIDESHOW));
}

TEST_F(PicturePlaybackTest, FirstStepOfASlideShowLandsOnThePickedRow) {
  // A picked row that lies ahead in the running direction is itself the first step: shown 1,
  // picked 3, forward gives 3, and shown 3, picked 1, backward gives 1. Otherwise the show moves
  // on from the pick: shown 2, picked 0 gives 1, and shown 1, picked 1 gives 2.
  struct Case {
    int shown, picked, backward, first_step;
  } const cases[] = {{1, 3, 0, 3}, {2, 0, 0, 1}, {3, 1, 1, 1}, {1, 1, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shown) + " -> " + std::to_string(c.picked));
    showing(5, c.shown);
    selected() = c.picked;
    on_picture_bar_command(page(), 3, c.backward ? ID_SLIDESHOW_BACKWARD : ID_SLIDESHOW_FORWARD);
    slideshow_step(3, page());
    EXPECT_EQ(selected(), c.first_step);
    EXPECT_EQ(playback_result_position, c.first_step);
    // The stop button has to match the direction. It also clears the timer, so the next case
    // begins without a running show.
    on_picture_bar_command(page(), 3, c.backward ? ID_SLIDESHOW_STOP_BACKWARD : ID_SLIDESHOW_STOP_FORWARD);
    EXPECT_FALSE(IsTimerInstalled(page(), TIMER_SLIDESHOW));
  }
}

TEST_F(PicturePlaybackTest, BackwardSlideShowWaitsAtTheFirstPicture) {
  showing(4, 1);
  on_picture_bar_command(page(), 3, ID_SLIDESHOW_BACKWARD);
  // The first step goes from row 1 to row 0; the second finds nothing before it and stays.
  slideshow_step(3, page());
  slideshow_step(3, page());
  EXPECT_EQ(selected(), 0);
  EXPECT_TRUE(IsTimerInstalled(page(), TIMER_SLIDESHOW));
}

TEST_F(PicturePlaybackTest, ButtonsFollowTheSlideShow) {
  showing(5, 2);
  // showing only sets the state; the controls follow once they are refreshed.
  refresh_picture_controls(3);
  EXPECT_TRUE(enabled(ID_PICTURE_PREV));
  EXPECT_TRUE(enabled(ID_PICTURE_NEXT));
  EXPECT_TRUE(visible(ID_SLIDESHOW_FORWARD));
  EXPECT_FALSE(visible(ID_SLIDESHOW_STOP_FORWARD));

  on_picture_bar_command(page(), 3, ID_SLIDESHOW_FORWARD);
  EXPECT_FALSE(enabled(ID_PICTURE_PREV));
  EXPECT_FALSE(enabled(ID_PICTURE_NEXT));
  EXPECT_FALSE(visible(ID_SLIDESHOW_FORWARD));
  EXPECT_TRUE(visible(ID_SLIDESHOW_STOP_FORWARD));
  // Only the button of the running direction turns into its stop button, so the other can still
  // turn the show around.
  EXPECT_TRUE(visible(ID_SLIDESHOW_BACKWARD));
  // Stepping by hand waits while the show runs.
  step_picture(page(), 3, 1);
  EXPECT_EQ(selected(), 2);

  // This key reverses the running show without stopping it first, and the stop button moves to the
  // backward side.
  picture_mode_key(page(), 155, 3);
  EXPECT_EQ(get_reverse_flag(3), 1);
  EXPECT_TRUE(visible(ID_SLIDESHOW_STOP_BACKWARD));
  EXPECT_FALSE(visible(ID_SLIDESHOW_BACKWARD));

  picture_mode_key(page(), 28, 3);
  EXPECT_FALSE(IsTimerInstalled(page(), TIMER_SLIDESHOW));
  EXPECT_TRUE(enabled(ID_PICTURE_PREV));

  // With playback stopped, even the buttons that start a show are greyed.
  set_play_state(PLAY_STATE_STOPPED, 3);
  refresh_picture_controls(3);
  EXPECT_FALSE(enabled(ID_SLIDESHOW_FORWARD));
  EXPECT_FALSE(enabled(ID_SLIDESHOW_BACKWARD));
  EXPECT_FALSE(enabled(ID_PICTURE_NEXT));
}

TEST_F(PicturePlaybackTest, StepsByKeysAndStopsAtTheEnds) {
  showing(3, 1);
  picture_mode_key(page(), 106, 3);
  EXPECT_EQ(selected(), 2);
  // At the last row a step opens a box instead of moving, so the call runs inside box_of, which
  // handles the box.
  const Seen last = box_of([&] {
    picture_mode_key(page(), 178, 3);
    return 0;
  });
  EXPECT_TRUE(last.box);
  EXPECT_TRUE(last.has(caption_of("playback", "playback_err_switchlst_pic")));
  EXPECT_EQ(selected(), 2);
  // Two different keys step back, from row 2 to 1 and then to 0.
  picture_mode_key(page(), 105, 3);
  picture_mode_key(page(), 179, 3);
  EXPECT_EQ(selected(), 0);
  // Outside picture showing nothing steps.
  set_playback_mode(PLAY_MODE_PICTURE_SEARCH, 3);
  picture_mode_key(page(), 106, 3);
  EXPECT_EQ(selected(), 0);
}

TEST_F(PicturePlaybackTest, RefusedAfterAnExportMenuPictureSearch) {
  showing(3, 1);
  set_play_state(PLAY_STATE_STOPPED, 3);
  // The kind is what makes the start fail: the next test starts from the same state with the
  // side-bar kind and succeeds.
  output_search_state(3).kind = SEARCH_KIND_PICTURE;
  picture_started = 0;
  EXPECT_EQ(start_picture_playback(3, page()), -1);
  EXPECT_EQ(get_play_state(3), PLAY_STATE_STOPPED);
  EXPECT_EQ(picture_started, 0);
}

TEST_F(PicturePlaybackTest, StartAndStopKeepTheFlags) {
  showing(3, 1);
  set_play_state(PLAY_STATE_STOPPED, 3);
  // The pick differs from the displayed row 1, so the position of 2 below shows that the start
  // takes the selected row.
  selected() = 2;
  EXPECT_EQ(start_picture_playback(3, page()), 0);
  EXPECT_EQ(picture_started, 1);
  EXPECT_EQ(playback_result_position, 2);
  EXPECT_EQ(get_play_state(3), PLAY_STATE_PLAYING);
  // A running show gives the stop something more to end: its timer and its flag.
  start_slideshow(page(), 3);
  stop_picture_playback(page(), 3);
  EXPECT_EQ(picture_started, 0);
  EXPECT_EQ(slideshow_running, 0);
  EXPECT_FALSE(IsTimerInstalled(page(), TIMER_SLIDESHOW));
  EXPECT_EQ(get_play_state(3), PLAY_STATE_STOPPED);
}

// The kind of system icon the box shows (1 stop .. 4 information); 0 for none.
int icon_kind(HWND box) {
  for (HWND child = GetNextChild(box, 0); child != 0 && child != HWND_INVALID; child = GetNextChild(box, child)) {
    for (int kind = 1; kind <= 4; ++kind) {
      // The icon control keeps its icon in its additional data, which is compared with the shared
      // large system icons.
      if (GetWindowAdditionalData(child) == reinterpret_cast<LPARAM>(LargeSystemIcon[kind])) return kind;
    }
  }
  return 0;
}

TEST_F(PicturePlaybackTest, ErrorsAreShownInTheRecordersWords) {
  const std::string fail = caption_of("playback", "playback_err_fail");
  // Code 7 has no text of its own, so the general failure text gets the number added: after it in
  // language 1, in front of it in language 31.
  struct Case {
    int language, code;
    std::string text;
    int icon;
  } const cases[] = {{1, PICTURE_ERR_NO_RESOURCE, caption_of("playback", "playback_err_nores"), 4},
                     {1, PICTURE_ERR_FAIL, fail, 1},
                     {1, 7, fail + "(7)", 1},
                     {31, 7, "(7)" + fail, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Only the language number changes, without a language switch, so the captions fetched above
    // still apply.
    app_device_info.language = c.language;
    // Starts at -1 because 0 already means a box without an icon.
    int icon = -1;
    std::vector<std::string> texts;
    with_box([&] { return show_picture_error(c.code, page()); },
             [&](HWND box) {
               icon = icon_kind(box);
               texts = texts_of(box);
               answer(box, 1);
             });
    EXPECT_EQ(icon, c.icon);
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end());
  }
}

TEST_F(PicturePlaybackTest, AnErrorDuringTheSlideShowIsNotShownAndTheShowGoesOn) {
  showing(3, 0);
  on_picture_bar_command(page(), 3, ID_SLIDESHOW_FORWARD);
  picture_request_code = PICTURE_ERR_FAIL;
  slideshow_step(3, page());  // a box here would wait for an answer
  // The selection moves on to row 1, but the failed request leaves the displayed position at 0.
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(playback_result_position, 0);
  EXPECT_TRUE(IsTimerInstalled(page(), TIMER_SLIDESHOW));
}

}  // namespace
