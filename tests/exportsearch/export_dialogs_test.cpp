// The export dialogs over the simulated device: empty lists, the buttons
// after each attempt, the options pair, the progress dialog by source, its
// completion handling and the idle lock.
#include "playback/export_dialogs.h"

#include <gtest/gtest.h>

#include "core/device/outputs.h"
#include "core/pages/app_messages.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "exportsearch/exportsearch_fixture.h"
#include "lumgui/listview.h"
#include "playback/search_pages.h"
#include "support/watchdog.h"

namespace {

// Drives the export dialog from inside its own modal loop. with_export queues a step, opens the
// dialog and blocks; the step hands the dialog to the test body, which queues further steps for
// whatever the start button opens before it sends a command that blocks in turn.
class ExportDialogTest : public ExportSearchTest {
 protected:
  // Sends the command as the control would, with its id and handle, and returns once the dialog
  // has handled it. If the handler opens a modal dialog, that is after the inner dialog closed, so
  // the step that answers it has to be queued first.
  static void command(HWND dialog, int id) {
    SendMessage(dialog, MSG_ITEM_COMMAND, static_cast<WPARAM>(id), static_cast<LPARAM>(GetDlgItem(dialog, id)));
  }
  // Runs inside in the export dialog opened over the page with the source;
  // with_device lists a backup device as a plugged-in one would be.
  void with_export(int source, const std::function<void(HWND)>& inside, bool with_device = true) {
    export_source = source;
    bool ran = false;
    // Queued before open_export, which does not return until the dialog is closed. The lambda may
    // refer to locals because it runs while this call is still on the stack.
    when([this] { return over(page()) != 0; },
         [&] {
           const HWND dialog = over(page());
           if (with_device)
             SendDlgItemMessage(dialog, EXPORT_DEVICE_ID, MSG_CB_ADD_STRING, 1, reinterpret_cast<LPARAM>("sdb1"));
           inside(dialog);
           ran = true;
           // Closes the dialog unless inside has done so already; otherwise open_export would go
           // on waiting after the body ended.
           if (live(dialog)) command(dialog, PAGE_ID_CANCEL);
         });
    open_export(page());
    EXPECT_TRUE(ran);
  }
  // A pointer click on the control, handled with what it notified.
  bool click_handled(HWND control) {
    const HWND dialog = GetMainWindowHandle(control);
    // The wait ends when the control has given up the pointer and the dialog's queue is empty. A
    // control that never captured the pointer gives false without this wait.
    return click(control) && pump_until([&] { return GetCapture() != control && HavePendingMessage(dialog) == 0; });
  }
  // The state the dialog must come back to when an attempt ends. The record test also checks it
  // before the first attempt, so a cancelled or confirmed export has to leave these buttons as
  // they were.
  static void expect_buttons_after_attempt(HWND dialog) {
    EXPECT_TRUE(visible(dialog, EXPORT_NEW_ID));
    EXPECT_TRUE(visible(dialog, EXPORT_FORMAT_ID));
    EXPECT_FALSE(visible(dialog, EXPORT_ERASE_ID));
  }
};

TEST_F(ExportDialogTest, TheRecordExportAsksForOptionsFirst) {
  Watchdog watchdog(std::chrono::seconds(60), "record export");
  with_export(EXPORT_SOURCE_RECORD_RESULTS, [&](HWND dialog) {
    // SetUp turned the idle lock on for both outputs. It has to be off while the dialog is open
    // and on again after it closed, which the last line of the test checks.
    EXPECT_EQ(output_copy(output_idle_lock_enabled, main_output), 0);
    EXPECT_EQ(SendDlgItemMessage(dialog, EXPORT_FILES_ID, MSG_LV_GET_ITEM_COUNT, 0, 0), 0);
    EXPECT_EQ(text_of(dialog, EXPORT_FREE_ID), "");
    EXPECT_EQ(focus_of(dialog), GetDlgItem(dialog, PAGE_ID_CANCEL));
    expect_buttons_after_attempt(dialog);

    // Options cancelled: no progress dialog.
    bool exporting_seen = false;
    when([dialog] { return over(dialog) != 0; },
         [&, dialog] {
           const HWND child = over(dialog);
           auto checked = [child](int id) { return SendDlgItemMessage(child, id, MSG_BTN_GET_CHECK, 0, 0); };
           EXPECT_EQ(checked(EXPORT_CHILD_VIDEOLOG_ID), 1);
           EXPECT_EQ(checked(EXPORT_CHILD_PLAYER_ID), 0);
           EXPECT_EQ(focus_of(child), GetDlgItem(child, PAGE_ID_CANCEL));
           // Clicked with the pointer, each box turns and its partner follows.
           struct Click {
             int box, videolog, player;
           };
           // Each row is the box clicked and the marks expected afterwards. From 1/0 a click on
           // the player gives 0/1 and a second click gives 1/0, so exactly one box is on after
           // each click. The last two rows click the marked box each time, first the video log's
           // and then the player's, and the mark passes to the partner.
           const Click clicks[] = {{EXPORT_CHILD_PLAYER_ID, 0, 1},   {EXPORT_CHILD_PLAYER_ID, 1, 0},
                                   {EXPORT_CHILD_VIDEOLOG_ID, 0, 1}, {EXPORT_CHILD_VIDEOLOG_ID, 1, 0},
                                   {EXPORT_CHILD_VIDEOLOG_ID, 0, 1}, {EXPORT_CHILD_PLAYER_ID, 1, 0}};
           int step = 0;
           for (const Click& c : clicks) {
             ASSERT_TRUE(click_handled(GetDlgItem(child, c.box))) << "click " << step;
             EXPECT_EQ(checked(EXPORT_CHILD_VIDEOLOG_ID), c.videolog) << "click " << step;
             EXPECT_EQ(checked(EXPORT_CHILD_PLAYER_ID), c.player) << "click " << step;
             ++step;
           }
           command(child, PAGE_ID_CANCEL);
         });
    command(dialog, EXPORT_START_ID);
    exporting_seen = exporting_window != HWND_INVALID;
    EXPECT_FALSE(exporting_seen);
    EXPECT_EQ(export_options_confirmed, 0);
    expect_buttons_after_attempt(dialog);

    // Options confirmed with the player: the progress dialog at 0 % with only Cancel.
    when([dialog] { return over(dialog) != 0 && exporting_window == HWND_INVALID; },
         [this, dialog] {
           // No progress dialog was open when this step became ready, so the window found here is
           // the options dialog.
           const HWND child = over(dialog);
           EXPECT_TRUE(click_handled(GetDlgItem(child, EXPORT_CHILD_PLAYER_ID)));
           command(child, PAGE_ID_OK);
         });
    // Steps run strictly in the order queued, so this one is not even tested until the options
    // step has been taken off the queue.
    when([] { return exporting_window != HWND_INVALID; },
         [] {
           const HWND progress = exporting_window;
           EXPECT_EQ(export_result, -1);
           EXPECT_EQ(text_of(progress, EXPORTING_TEXT_ID), layout_caption("exporting", "exporting"));
           EXPECT_FALSE(visible(progress, PAGE_ID_OK));
           EXPECT_TRUE(visible(progress, PAGE_ID_CANCEL));
           EXPECT_EQ(focus_of(progress), GetDlgItem(progress, PAGE_ID_CANCEL));
           command(progress, PAGE_ID_CANCEL);
         });
    command(dialog, EXPORT_START_ID);
    // A step left in the queue would mean that its dialog did not appear and its expectations were
    // skipped.
    EXPECT_TRUE(steps_done());
    EXPECT_EQ(export_options_confirmed, 1);
    EXPECT_EQ(export_include_player, 1);
    EXPECT_EQ(exporting_window, HWND_INVALID);
    EXPECT_EQ(idle_handling_enabled, 1);
    expect_buttons_after_attempt(dialog);
  });
  EXPECT_EQ(output_copy(output_idle_lock_enabled, main_output), 1);
}

TEST_F(ExportDialogTest, PicturesAndLogSearchesGoStraightToProgress) {
  Watchdog watchdog(std::chrono::seconds(60), "progress");
  for (int source : {EXPORT_SOURCE_PICTURE_RESULTS, EXPORT_SOURCE_LOG_SEARCH}) {
    SCOPED_TRACE(source);
    const bool log = source == EXPORT_SOURCE_LOG_SEARCH;
    with_export(source, [&](HWND dialog) {
      if (log) {
        EXPECT_EQ(title_of(dialog), layout_caption("logsearch", "export"));
        EXPECT_EQ(text_of(dialog, EXPORT_START_ID), layout_caption("logsearch", "export"));
      }
      std::string caption;
      // The one step queued waits for the progress dialog, so an options dialog opening first
      // would find nothing to answer it. The title is copied because the window is gone by the
      // time it is compared.
      when([] { return exporting_window != HWND_INVALID; },
           [&] {
             caption = title_of(exporting_window);
             command(exporting_window, PAGE_ID_CANCEL);
           });
      // Set beforehand so that the log search can be seen to clear it: 0 is expected below, which
      // an untouched flag would not give.
      export_include_player = 1;
      command(dialog, EXPORT_START_ID);
      EXPECT_TRUE(steps_done());
      EXPECT_EQ(caption, log ? layout_caption("logsearch", "export") : layout_caption("exporting", "win_exporting"));
      if (log) {
        EXPECT_EQ(export_include_player, 0);
      }
      expect_buttons_after_attempt(dialog);
    });
  }
}

TEST_F(ExportDialogTest, ALogResultIsConfirmedAtOnce) {
  Watchdog watchdog(std::chrono::seconds(60), "log result");
  with_export(EXPORT_SOURCE_LOG_RESULTS, [&](HWND dialog) {
    std::vector<std::string> texts;
    when([dialog] { return over(dialog) != 0; },
         [&, dialog] {
           texts = texts_of(over(dialog));
           answer(over(dialog), 1);
         });
    command(dialog, EXPORT_START_ID);
    EXPECT_NE(std::find(texts.begin(), texts.end(), layout_caption("logsearch", "logexportok")), texts.end());
    EXPECT_EQ(exporting_window, HWND_INVALID);
  });
}

// The simulated device lists no backup device: every export says so and
// none waits on a progress dialog or reports an export.
TEST_F(ExportDialogTest, WithNoBackupDeviceEveryExportSaysSo) {
  Watchdog watchdog(std::chrono::seconds(60), "no device");
  char expected[256];
  export_error_text(expected, EXPORT_RESULT_NO_DEVICE);
  ASSERT_STREQ(expected, layout_caption("typecfg", "export_err_nodev"));
  for (int source : {EXPORT_SOURCE_RECORD_RESULTS, EXPORT_SOURCE_PICTURE_RESULTS, EXPORT_SOURCE_LOG_SEARCH,
                     EXPORT_SOURCE_LOG_RESULTS}) {
    SCOPED_TRACE(source);
    with_export(
        source,
        [&](HWND dialog) {
          EXPECT_EQ(text_of(dialog, EXPORT_DEVICE_ID), "");
          std::vector<std::string> texts;
          when([dialog] { return over(dialog) != 0; },
               [&, dialog] {
                 texts = texts_of(over(dialog));
                 answer(over(dialog), 1);
               });
          command(dialog, EXPORT_START_ID);
          EXPECT_TRUE(steps_done());
          EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(expected)), texts.end());
          EXPECT_EQ(exporting_window, HWND_INVALID) << "no progress that never moves";
          EXPECT_TRUE(live(dialog)) << "the person can still cancel";
        },
        false);
  }
}

TEST_F(ExportDialogTest, TheProgressDialogShowsTheResultOfAnExport) {
  Watchdog watchdog(std::chrono::seconds(60), "export result");
  export_source = EXPORT_SOURCE_PICTURE_RESULTS;
  // With EXPORT_RESULT_NO_SPACE the OK button appears and takes the focus. With 0 it stays hidden,
  // and Cancel gets the "ok" caption and has the focus, so the dialog is then closed with the
  // Cancel id.
  const struct {
    int result;
    bool ok_shown;
  } cases[] = {{EXPORT_RESULT_NO_SPACE, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    when([] { return exporting_window != HWND_INVALID; },
         [&] {
           const HWND progress = exporting_window;
           // Plays the worker's part. The message carries only zeros, so the result has to be in
           // export_result before it is sent. SendMessage returns after the dialog has handled it,
           // and the checks can follow without a pump.
           export_result = c.result;
           SendMessage(progress, MSG_APP_WORKER_DONE, 0, 0);
           char expected[256];
           export_error_text(expected, c.result);
           EXPECT_EQ(text_of(progress, EXPORTING_TEXT_ID), expected);
           EXPECT_EQ(visible(progress, PAGE_ID_OK), c.ok_shown);
           if (c.ok_shown) {
             EXPECT_EQ(focus_of(progress), GetDlgItem(progress, PAGE_ID_OK));
             command(progress, PAGE_ID_OK);
           } else {
             EXPECT_EQ(text_of(progress, PAGE_ID_CANCEL), layout_caption("exporting", "ok"));
             EXPECT_EQ(focus_of(progress), GetDlgItem(progress, PAGE_ID_CANCEL));
             command(progress, PAGE_ID_CANCEL);
           }
         });
    open_exporting(page());
    EXPECT_TRUE(steps_done());
    EXPECT_EQ(exporting_window, HWND_INVALID);
  }
}

TEST_F(ExportDialogTest, ClosedDuringPlaybackTheIdleLockStaysOff) {
  set_output_view_mode(main_output, VIEW_MODE_PLAYBACK);
  // The lock is put off by hand, with the output in playback mode, before the dialog opens.
  // Closing must then leave it at 0, whereas the record test, in live mode, gets 1 back.
  output_copy(output_idle_lock_enabled, main_output) = 0;
  with_export(EXPORT_SOURCE_RECORD_RESULTS, [](HWND) {});
  EXPECT_EQ(output_copy(output_idle_lock_enabled, main_output), 0);
}

}  // namespace
