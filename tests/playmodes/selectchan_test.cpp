// The event's channel choice: only the event's channels the user may play
// back are offered, cancel starts nothing, and OK starts event playback
// only for a side-bar event search.
#include <gtest/gtest.h>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/rights.h"
#include "core/device/search_state.h"
#include "core/pages/channel_grid.h"
#include "core/pages/page_framework.h"
#include "core/pages/result_slots.h"
#include "lumgui/controls.h"
#include "playback/selectchan_dialog.h"
#include "playmodes/playmodes_fixture.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

class SelectChanTest : public PlayModesTest {
 protected:
  void SetUp() override {
    PlayModesTest::SetUp();
    output_search_state(main_output).kind = SEARCH_KIND_SIDEBAR_EVENT;
    result_slot_at(5).selected = 0;  // the event on channel 1
  }
  void TearDown() override {
    // Undone for every test, even those that set no restricted user: TearDown also runs after a
    // failed ASSERT, so no login or user table leaks into the next test.
    set_user_table_override(nullptr);
    set_output_login(-1, 0, current_output);
    output_search_state(main_output).kind = SEARCH_KIND_NONE;
    PlayModesTest::TearDown();
  }
  // Runs the dialog over host (hosted by page() or by a dialog over it) and
  // inside with it; cancelled afterwards unless inside closed it.
  void run_dialog(HWND host, const std::function<void(HWND)>& inside) {
    with_box([&] { return open_selectchan(host); },
             [&](HWND first) {
               HWND dialog = first;
               // The window handed over may itself host the dialog. The last visible window hosted
               // by it is taken, and if none is visible the window itself is the dialog.
               for (HWND w = GetFirstHosted(first); w && w != HWND_INVALID; w = GetNextHosted(first, w))
                 if (IsWindowVisible(w)) dialog = w;
               ASSERT_TRUE(dialog && dialog != HWND_INVALID);
               PumpMessages(dialog);
               inside(dialog);
               if (IsWindow(dialog)) SendMessage(dialog, MSG_ITEM_COMMAND, PAGE_ID_CANCEL, 0);
             });
  }
  // Logs the output in as user 1, whose rights are cut down to local playback on the given
  // channels. Bit 0 is channel 1, so 0b10 means channel 2. The table is read first so that the
  // other users keep their records.
  void with_playback_right_on(uint64_t channels) {
    get_user_table(users_);
    users_[1].rights = RIGHT_LOCAL_PLAYBACK;
    users_[1].local_playback_channels = channels;
    set_user_table_override(users_);
    set_output_login(-1, 1, current_output);
  }

  UserRecord users_[USER_COUNT]{};
};

TEST_F(SelectChanTest, OnlyTheEventsChannelsWithThePlaybackRightAreEnabled) {
  struct Case {
    const char* name;
    uint64_t right_mask;  // of the restricted user; 0 runs as the administrator
    bool channel_one;
  };
  // The event is on channel 1, so a right on channel 2 alone leaves no channel to offer, and the
  // box for all channels is disabled too.
  const Case cases[] = {
      {"administrator", 0, true}, {"right on channel 1", 0b1, true}, {"right on channel 2", 0b10, false}};
  for (const Case& c : cases) {
    if (c.right_mask) with_playback_right_on(c.right_mask);
    run_dialog(page(), [&](HWND dialog) {
      EXPECT_EQ(enabled(dialog, GRID_ANALOG_ID), c.channel_one) << c.name;
      EXPECT_EQ(enabled(dialog, GRID_ALL_ANALOG_ID), c.channel_one) << c.name;
      EXPECT_FALSE(enabled(dialog, GRID_ANALOG_ID + 1)) << c.name << ": not a channel of the event";
    });
    // Back to user 0, so that no case inherits the login of the one before it.
    set_output_login(-1, 0, current_output);
  }
}

TEST_F(SelectChanTest, CancelLeavesPlaybackStopped) {
  set_play_state(PLAY_STATE_STOPPED, main_output);
  const int mode = get_playback_mode(main_output);
  run_dialog(page(), [&](HWND dialog) {
    SendMessage(dialog, MSG_ITEM_COMMAND, PAGE_ID_CANCEL, 0);
    PumpMessages(dialog);
    EXPECT_FALSE(IsWindow(dialog));
  });
  EXPECT_EQ(get_play_state(main_output), PLAY_STATE_STOPPED);
  EXPECT_EQ(get_playback_mode(main_output), mode);
}

TEST_F(SelectChanTest, OkOutsideASideBarEventSearchDoesNothing) {
  output_search_state(main_output).kind = SEARCH_KIND_RECORD_FILES;
  // Channel 7 is a marker: the event is on channel 1, so a search list rewritten by OK would show
  // up in the comparison below.
  const int32_t before[MAX_CHANNEL_LIST] = {7};
  set_search_channels(before, 1, main_output);
  run_dialog(page(), [&](HWND dialog) {
    // The box is enabled and checked by hand, so that OK has a chosen channel and is turned down
    // for the kind of search, not for an empty choice.
    SendDlgItemMessage(dialog, GRID_ANALOG_ID, MSG_SET_ENABLED, 1, 0);
    SendDlgItemMessage(dialog, GRID_ANALOG_ID, MSG_BTN_SET_CHECK, 1, 0);
    SendMessage(dialog, MSG_ITEM_COMMAND, SELECTCHAN_OK_ID, 0);
    PumpMessages(dialog);
    // The dialog is still open here, and run_dialog cancels it afterwards.
    EXPECT_TRUE(IsWindow(dialog));
  });
  int32_t after[MAX_CHANNEL_LIST] = {};
  EXPECT_EQ(get_search_channels(after, main_output), 1);
  EXPECT_EQ(after[0], 7);
}

TEST_F(SelectChanTest, OkStartsEventPlaybackOfTheCheckedChannels) {
  // The dialog is hosted by the playback page here, and that page's messages are pumped after OK
  // because the dialog's own window is expected to be gone by then.
  run_page([&](HWND playback) {
    run_dialog(playback, [&](HWND dialog) {
      SendDlgItemMessage(dialog, GRID_ANALOG_ID, MSG_BTN_SET_CHECK, 1, 0);
      SendMessage(dialog, MSG_ITEM_COMMAND, SELECTCHAN_OK_ID, 0);
      PumpMessages(playback);
      EXPECT_FALSE(IsWindow(dialog));
    });
    EXPECT_EQ(get_playback_mode(main_output), PLAY_MODE_EVENT_LIST);
    int32_t channels[MAX_CHANNEL_LIST] = {};
    EXPECT_EQ(get_playback_channels(channels, main_output), 1);
    EXPECT_EQ(channels[0], 1);
  });
}

TEST_F(SelectChanTest, TheDialogAsDrawn) {
  run_dialog(page(), [&](HWND dialog) {
    // Painting has to be finished before the screen is captured, so the update is followed by a
    // pump.
    UpdateWindow(dialog, 1);
    PumpMessages(dialog);
    Rect r{};
    GetWindowRect(dialog, &r);
    EXPECT_TRUE(testsupport::matches_reference_picture("selectchan_event", testsupport::screen_area(r)));
  });
}

}  // namespace
