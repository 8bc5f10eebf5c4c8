// The searching dialog and its worker: what each search kind leaves, the
// result page it leads to, the error boxes, and Cancel while the worker
// still runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/search_state.h"
#include "core/device/smart_condition.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "exportsearch/exportsearch_fixture.h"
#include "lumgui/listview.h"
#include "playback/result_dialogs.h"
#include "playback/searching_dialog.h"
#include "support/watchdog.h"

namespace {

// A search takes two calls: open_searching runs the worker and returns once it is done, leaving
// its result in search_outcome, and finish_search then opens the result page or an error box. Some
// tests fill search_outcome by hand and make only the second call.
class SearchingTest : public ExportSearchTest {
 protected:
  // Runs the search of the kind as a search page does and answers the
  // title of the window the result step opened (closed again), or "-".
  std::string search(int kind) {
    output_search_state(main_output).kind = kind;
    open_searching(page());
    std::string title = "-";
    // The condition is met at once, so the step runs as soon as finish_search or pump handles
    // messages. A window that opened is closed there; if none did, the title stays "-".
    when([] { return true; },
         [&] {
           if (const HWND opened = over(page())) {
             title = title_of(opened);
             SendMessage(opened, MSG_CLOSE_REQUEST, 0, 0);
           }
         });
    finish_search(main_output, page());
    pump();
    return title;
  }
};

TEST_F(SearchingTest, EachKindLeavesItsOutcomeAndOpensItsResultPage) {
  Watchdog watchdog(std::chrono::seconds(60), "searches");
  struct Case {
    int kind;
    int results;
    int found;
    const char* caption_section;
    const char* caption_key;
  };
  // The event search finds nothing and still opens its page. Its null captions mean that the title
  // is only checked for being there.
  const Case cases[] = {
      {SEARCH_KIND_RECORD_FILES, 1, 1, "searchresult", "win_searchresult"},
      {SEARCH_KIND_EVENT, 0, 0, nullptr, nullptr},
      {SEARCH_KIND_PICTURE, 1, 1, "picresult", "win_picresult"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // A count left by an earlier search would hide one that stores nothing.
    set_search_found_count(0, main_output);
    const std::string title = search(c.kind);
    EXPECT_EQ(search_outcome.result_count, c.results);
    EXPECT_EQ(search_outcome.error_code, 0);
    EXPECT_EQ(get_search_found_count(main_output), c.found);
    EXPECT_EQ(search_outcome.worker_running, 0);
    EXPECT_EQ(searching_window.load(), HWND_INVALID);
    EXPECT_EQ(idle_handling_enabled, 1);
    EXPECT_EQ(output_copy(output_idle_lock_enabled, main_output), 1);
    ASSERT_NE(title, "-") << "a result page opened";
    if (c.caption_key) {
      EXPECT_EQ(title, layout_caption(c.caption_section, c.caption_key));
    }
  }
}

TEST_F(SearchingTest, TheEventResultOpensEmpty) {
  Watchdog watchdog(std::chrono::seconds(60), "event search");
  output_search_state(main_output).kind = SEARCH_KIND_EVENT;
  open_searching(page());
  bool checked = false;
  when([] { return eventresult_window != HWND_INVALID; },
       [&] {
         const HWND dialog = eventresult_window;
         EXPECT_EQ(SendDlgItemMessage(dialog, EVENTRESULT_LIST_ID, MSG_LV_GET_ITEM_COUNT, 0, 0), 0);
         // Set inside the step, so the test fails if the step never ran and its checks were
         // skipped.
         checked = true;
         SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
       });
  finish_search(main_output, page());
  EXPECT_TRUE(checked);
}

TEST_F(SearchingTest, WhileTheSmartPageDrawsTheResultStepClosesTheParent) {
  Watchdog watchdog(std::chrono::seconds(60), "smart search");
  int closes = 0;
  // A window procedure cannot capture, so the close requests are counted in the window's
  // additional data and read into closes before the window is destroyed. Returning 0 without the
  // default handling keeps the window open.
  const HWND parent = MakeMainWindow(Rect{0, 0, 100, 100}, STYLE_VISIBLE, 0, [](HWND w, int m, WPARAM wp, LPARAM lp) {
    if (m == MSG_CLOSE_REQUEST) {
      SetWindowAdditionalData(w, GetWindowAdditionalData(w) + 1);
      return LRESULT{0};
    }
    return DefaultWindowProc(w, m, wp, lp);
  });
  set_output_view_mode(main_output, VIEW_MODE_SMART_AREA);
  smart_condition.kind = SMART_KIND_RULE;
  output_search_state(main_output).kind = SEARCH_KIND_RECORD_FILES;
  open_searching(parent);
  EXPECT_EQ(search_outcome.result_count, 0);
  EXPECT_EQ(search_outcome.error_code, 0);
  EXPECT_EQ(smart_condition.body.rule.worker_words[0], 5);
  EXPECT_EQ(smart_condition.body.rule.worker_words[1], 5);
  EXPECT_EQ(output_copy(output_idle_lock_enabled, main_output), 0) << "the smart page keeps the lock off";
  finish_search(main_output, parent);
  closes = static_cast<int>(GetWindowAdditionalData(parent));
  EXPECT_EQ(closes, 1);
  DestroyAndCleanUp(parent);
  reset_smart_search_store();
}

TEST_F(SearchingTest, TooManyResultsShowTheCountTwiceThenTheList) {
  Watchdog watchdog(std::chrono::seconds(60), "overflow");
  output_search_state(main_output).kind = SEARCH_KIND_RECORD_FILES;
  set_search_found_count(1, main_output);
  // No worker runs here; the outcome of an overflowing search is put in by hand, so finish_search
  // is tested alone.
  search_outcome.error_code = SEARCH_ERR_EXCEED;
  search_outcome.result_count = 4000;
  std::vector<std::string> box_texts;
  bool list_opened = false;
  when([&] { return over(page()) != 0; },
       [&] {
         const HWND box = over(page());
         box_texts = texts_of(box);
         answer(box, 1);
         // The list opens only after the box is answered, so its step is queued from within the
         // first one. Both run while finish_search is still waiting.
         when([] { return searchresult_window != HWND_INVALID; },
              [&] {
                list_opened = true;
                SendMessage(searchresult_window, MSG_CLOSE_REQUEST, 0, 0);
              });
       });
  finish_search(main_output, page());
  char expected[256];
  std::snprintf(expected, sizeof expected, layout_caption("searching", "searching_err_exceed"), 4000, 4000);
  EXPECT_NE(std::find(box_texts.begin(), box_texts.end(), expected), box_texts.end());
  EXPECT_TRUE(list_opened);
  EXPECT_EQ(idle_handling_enabled, 1);
  search_outcome.error_code = 0;
}

TEST_F(SearchingTest, NothingFoundOfAKindWithoutTextShowsNoBox) {
  output_search_state(main_output).kind = SEARCH_KIND_CLIPS;
  search_outcome.error_code = SEARCH_ERR_NOTHING_FOUND;
  bool boxed = false;
  // Looks for a box at the first chance. The pump lets the step run when finish_search opens
  // nothing, and steps_done proves that boxed is false because no box was there, not because
  // nobody looked.
  when([] { return true; }, [&] { boxed = over(page()) != 0; });
  finish_search(main_output, page());
  pump();
  EXPECT_TRUE(steps_done());
  EXPECT_FALSE(boxed);
  search_outcome.error_code = 0;
}

// The worker is held until Cancel was pressed; the dialog must not close
// before the worker has ended, and must not hang waiting for it.
std::atomic<bool> release_worker{false};
std::atomic<bool> worker_left_hold{false};

// Called by the worker, it keeps the search running until the test lets go. The extra 20
// milliseconds after the release give a dialog that closes too early time to be caught, since
// worker_left_hold is set only at the end.
void hold_worker() {
  while (!release_worker.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  worker_left_hold = true;
}

TEST_F(SearchingTest, CancelWaitsForTheWorkerAndACaptionDoubleClickDoesNotClose) {
  Watchdog watchdog(std::chrono::seconds(60), "cancel");
  release_worker = false;
  worker_left_hold = false;
  searching_worker_hold = hold_worker;
  output_search_state(main_output).kind = SEARCH_KIND_RECORD_FILES;
  // A thread of its own is needed because this one is busy inside open_searching until the dialog
  // closes. It releases the worker only once Cancel has set cancel_pending.
  std::thread releaser([] {
    while (search_outcome.cancel_pending.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    release_worker = true;
  });
  bool still_open = false;
  when([] { return searching_window.load() != HWND_INVALID; },
       [&] {
         const HWND dialog = searching_window;
         SendMessage(dialog, MSG_FRAME_LEFT_DOUBLE_CLICK, 0, 0);
         // Read before Cancel is sent, while the worker is still held: the double click must
         // change neither the window nor its handle.
         still_open = IsWindow(dialog) && searching_window.load() == dialog;
         EXPECT_EQ(search_outcome.worker_running, 1);
         SendMessage(dialog, MSG_ITEM_COMMAND, PAGE_ID_CANCEL, static_cast<LPARAM>(GetDlgItem(dialog, 2)));
       });
  open_searching(page());
  releaser.join();
  EXPECT_TRUE(still_open);
  EXPECT_TRUE(worker_left_hold) << "the dialog closed only after the worker ended";
  EXPECT_EQ(search_outcome.cancel_pending, 0);
  EXPECT_EQ(search_outcome.worker_running, 0);
  // Cancel does not throw the result away: the held worker goes on to finish its search, and its
  // one file is still counted.
  EXPECT_EQ(search_outcome.result_count, 1);
  EXPECT_EQ(get_search_found_count(main_output), 1);
  pump();  // the worker's late notice finds no dialog
  EXPECT_EQ(searching_window.load(), HWND_INVALID);
}

}  // namespace
