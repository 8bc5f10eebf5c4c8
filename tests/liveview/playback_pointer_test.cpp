// The live view's pointer and Escape in playback while the page stands
// aside (the simulated page is not open, so only the state moves): digital
// zoom waits for a window and zooms one at a time; a press that hits no
// window, or an ended playback, says so; the right click and Escape end the
// zoom; the double click in full screen enlarges a window.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/live/live_view.h"
#include "core/live/live_view_drawing.h"
#include "core/pages/live_drawing_state.h"
#include "liveview/live_view_fixture.h"
#include "playback/playback_window.h"

namespace {

class PlaybackPointerTest : public LiveViewTest {
 protected:
  void SetUp() override {
    LiveViewTest::SetUp();
    set_output_view_mode(main_output, VIEW_MODE_PLAYBACK);
  }
  void TearDown() override {
    playback_pair(main_output) = playback_output_state{};
    playback_zoom_window[main_output] = 0;
    set_output_view_mode(main_output, VIEW_MODE_LIVE);
    LiveViewTest::TearDown();
  }
  // Four (or count) windows playing full screen in the given state.
  static void play(int count, int state, int zoom) {
    playback_output_state& s = playback_pair(main_output);
    s = playback_output_state{};
    s.channel_count = count;
    s.state = state;
    s.digital_zoom = zoom;
    set_playback_video_rect(main_output, 1);
    playback_zoom_window[main_output] = 0;
  }
  void send(int message, int x, int y) { SendMessage(live_view(), message, 0, MAKE_POINT_PARAM(x, y)); }
  bool box_says(const char* key) const {
    return std::find(box_texts.begin(), box_texts.end(), caption("playback", key)) != box_texts.end();
  }
};

TEST_F(PlaybackPointerTest, APressPicksTheWindowToZoomOrSaysWhyNot) {
  struct Case {
    const char* name;
    int count, state, x, y;
    int zoom, zoom_window;  // afterwards
    const char* box;        // the box's text key, or null
  };
  const Case cases[] = {
      {"window 2 of four", 4, PLAY_STATE_PLAYING, 768, 192, DIGITAL_ZOOM_ON_WINDOW, 2, nullptr},
      {"paused, window 3", 4, PLAY_STATE_PAUSED, 256, 576, DIGITAL_ZOOM_ON_WINDOW, 3, nullptr},
      {"the empty fourth place of three", 3, PLAY_STATE_PLAYING, 768, 576, DIGITAL_ZOOM_REQUESTED, 0,
       "zoomin_err_order"},
      {"ended", 4, PLAY_STATE_ENDED, 768, 192, DIGITAL_ZOOM_OFF, 0, "zoomin_err_fail"},
  };
  for (const Case& c : cases) {
    play(c.count, c.state, DIGITAL_ZOOM_REQUESTED);
    box_seen = false;
    with_live_box([&] { send(MSG_LEFT_BUTTON_PRESSED, c.x, c.y); }, DLG_ID_OK);
    EXPECT_EQ(box_seen, c.box != nullptr) << c.name;
    if (c.box) {
      EXPECT_TRUE(box_says(c.box)) << c.name;
    }
    EXPECT_EQ(get_digital_zoom(main_output), c.zoom) << c.name;
    EXPECT_EQ(playback_zoom_window[main_output], c.zoom_window) << c.name;
  }
}

TEST_F(PlaybackPointerTest, OneWindowZoomsAtOnceAndTheRightClickOrEscapeEndsIt) {
  for (const bool by_escape : {false, true}) {
    play(4, PLAY_STATE_PLAYING, DIGITAL_ZOOM_REQUESTED);
    send(MSG_LEFT_BUTTON_PRESSED, 768, 192);
    send(MSG_LEFT_BUTTON_PRESSED, 256, 576);
    EXPECT_EQ(playback_zoom_window[main_output], 2) << "a second press zooms no other window";
    if (by_escape) {
      SendMessage(live_view(), MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
    } else {
      send(MSG_RIGHT_BUTTON_RELEASED, 256, 576);
    }
    EXPECT_EQ(get_digital_zoom(main_output), DIGITAL_ZOOM_OFF) << (by_escape ? "Escape" : "right click");
    EXPECT_EQ(playback_zoom_window[main_output], 0) << (by_escape ? "Escape" : "right click");
  }
}

TEST_F(PlaybackPointerTest, TheDoubleClickInFullScreenEnlargesTheWindowThenBringsTheControlsBack) {
  play(4, PLAY_STATE_PLAYING, DIGITAL_ZOOM_OFF);
  playback_pair(main_output).controls_hidden = 1;
  send(MSG_LEFT_BUTTON_DOUBLE_CLICK, 256, 576);
  EXPECT_EQ(get_enlarged_window_flag(main_output), 1);
  EXPECT_EQ(get_enlarged_window_index(main_output), 3);
  send(MSG_LEFT_BUTTON_DOUBLE_CLICK, 256, 576);
  EXPECT_EQ(get_enlarged_window_flag(main_output), 0);
  EXPECT_EQ(get_controls_hidden_flag(main_output), 0);
}

}  // namespace
