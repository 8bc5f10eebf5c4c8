// The toolkit's tests of the per-output view mode, answered from the
// application's own output state.
#include <gtest/gtest.h>

#include "core/device/outputs.h"
#include "core/live/services.h"
#include "support/gui_session.h"

namespace {

// The tests write global output state, so TearDown empties the window slots, sets both modes to 0
// and makes the main output current again. Without this a test would start with the windows and
// modes of the one before.
class ViewModeTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallAppServices(&application_services()); }
  void TearDown() override {
    InstallAppServices(nullptr);
    output_view_mode = {0, 0};
    output_window_slots.ptz = {HWND_INVALID, HWND_INVALID};
    output_window_slots.playback = {HWND_INVALID, HWND_INVALID};
    for (HWND& window : ptz_status_window) window = HWND_INVALID;
    current_output = main_output;
  }
};

struct ModeCase {
  int mode;
  // The expected answers, in the order the test asks for them; each is 0 or 1.
  int other, not_1_or_11, listed, playback;
};

// Each mode on the current output, while the other output is in a mode of
// the opposite answers.
TEST_F(ViewModeTest, TheCurrentOutputsModeAnswers) {
  // The first answer is 0 just for modes 0, 2 and 9, the second just for 1 and 11, and the last is
  // 1 just for 9.
  const ModeCase cases[] = {
      {0, 0, 1, 0, 0},  {1, 1, 0, 0, 0},  {2, 0, 1, 1, 0},  {3, 1, 1, 0, 0},  {4, 1, 1, 1, 0},
      {5, 1, 1, 0, 0},  {6, 1, 1, 1, 0},  {7, 1, 1, 1, 0},  {8, 1, 1, 1, 0},  {9, 0, 1, 1, 1},
      {10, 1, 1, 1, 0}, {11, 1, 0, 0, 0}, {12, 1, 1, 0, 0}, {13, 1, 1, 1, 0}, {17, 1, 1, 0, 0},
  };
  for (int current : {main_output, aux_output}) {
    const int other = current == main_output ? aux_output : main_output;
    current_output = current;
    for (const ModeCase& c : cases) {
      set_output_view_mode(current, c.mode);
      // The other output is in mode 9, or in 1 while 9 is tested. In each row its playback answer
      // is then the opposite one, so reading the wrong output fails.
      set_output_view_mode(other, c.mode == 9 ? 1 : 9);
      const std::string name = "mode " + std::to_string(c.mode) + " on output " + std::to_string(current);
      EXPECT_EQ(IsOutputViewModeOther(), c.other) << name;
      EXPECT_EQ(IsOutputViewModeNot1Or11(), c.not_1_or_11) << name;
      EXPECT_EQ(IsOutputViewModeListed(current), c.listed) << name;
      EXPECT_EQ(IsOutputViewModePlayback(HWND_INVALID), c.playback) << name;
    }
  }
}

// In these modes the input time-outs stop unless a held scroll arrow needs
// them to repeat its message.
TEST_F(ViewModeTest, AHeldArrowKeepsTheStartUpPromptAndIdleModesTimingOut) {
  // The session is local, so it ends with the test's body, before TearDown takes the services
  // table away.
  GuiSession session;
  ASSERT_TRUE(session.started());
  const HWND arrow = MakeMainWindow(Rect{0, 0, 200, 100});
  for (int mode : {1, 11}) {
    set_output_view_mode(current_output, mode);
    EXPECT_EQ(IsOutputViewModeNot1Or11(), 0) << "mode " << mode;
    SetAutoRepeatMessage(arrow, MSG_FIRST_APP_MESSAGE, 0, 0);
    EXPECT_EQ(IsOutputViewModeNot1Or11(), 1) << "mode " << mode << " with a repeated message";
    // The zeros end the repetition, and the answer must fall back at once; the next mode also
    // starts without one.
    SetAutoRepeatMessage(0, 0, 0, 0);
    EXPECT_EQ(IsOutputViewModeNot1Or11(), 0) << "mode " << mode << " after the repetition";
  }
  DestroyAndCleanUp(arrow);
}

TEST_F(ViewModeTest, OnlyTheMainAndTheAuxiliaryOutputAreListed) {
  // Modes 9 and 13 both answer 1 on a listed output, so a 0 below can only come from the output
  // number.
  set_output_view_mode(main_output, 9);
  set_output_view_mode(aux_output, 13);
  struct Case {
    int output, listed;
  } cases[] = {{3, 1}, {1, 1}, {0, 0}, {2, 0}, {7, 0}, {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(IsOutputViewModeListed(c.output), c.listed) << "output " << c.output;
}

// In PTZ control the live view's PTZ status window counts as playback while
// no PTZ settings window is open on the output.
TEST_F(ViewModeTest, ThePtzStatusWindowCountsAsPlaybackWithoutThePtzSettings) {
  // The handles are plain numbers with no window behind them, as they are only stored and
  // compared. In the case where status and asked are both HWND_INVALID the two are equal, and the
  // answer must still be 0.
  constexpr HWND kStatus = 0x5000, kSettings = 0x6000, kOther = 0x7000;
  struct Case {
    const char* name;
    int mode;
    HWND status, settings, asked;
    int playback;
  } cases[] = {
      {"status window, no settings", 2, kStatus, HWND_INVALID, kStatus, 1},
      {"settings open", 2, kStatus, kSettings, kStatus, 0},
      {"another window", 2, kStatus, HWND_INVALID, kOther, 0},
      {"no status window, asked for none", 2, HWND_INVALID, HWND_INVALID, HWND_INVALID, 0},
      {"not in PTZ control", 3, kStatus, HWND_INVALID, kStatus, 0},
      {"playback, any window", 9, kStatus, kSettings, kOther, 1},
  };
  for (int current : {main_output, aux_output}) {
    current_output = current;
    for (const Case& c : cases) {
      set_output_view_mode(current, c.mode);
      ptz_status_window[current] = c.status;
      HWND& settings = current == main_output ? output_window_slots.ptz.main_copy : output_window_slots.ptz.aux_copy;
      settings = c.settings;
      EXPECT_EQ(IsOutputViewModePlayback(c.asked), c.playback) << c.name << " on output " << current;
      // Both words are emptied after each case, so nothing set for the main output remains while
      // the auxiliary one is tested.
      settings = HWND_INVALID;
      ptz_status_window[current] = HWND_INVALID;
    }
  }
}

TEST_F(ViewModeTest, ThePlaybackWindowsOfBothOutputsAreHeld) {
  output_window_slots.playback = {0x3300, HWND_INVALID};
  EXPECT_EQ(IsOutputHeldWindow(0x3300), 1);
  EXPECT_EQ(IsOutputHeldWindow(HWND_INVALID), 0) << "an empty slot holds nothing";
  // Assigning both slots also drops 0x3300, which must then no longer count as held.
  output_window_slots.playback = {HWND_INVALID, 0x4400};
  EXPECT_EQ(IsOutputHeldWindow(0x4400), 1) << "the auxiliary output's, also while the main one is current";
  EXPECT_EQ(IsOutputHeldWindow(0x3300), 0);
  EXPECT_EQ(IsOutputHeldWindow(0), 0);
}

}  // namespace
