// The export-menu search dialogs and pages as drawn, in English and in
// simplified Chinese, against reference pictures.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/search_state.h"
#include "core/device/smart_condition.h"
#include "core/pages/language.h"
#include "core/pages/menu_page_slots.h"
#include "exportsearch/exportsearch_fixture.h"
#include "lumgui/propsheet.h"
#include "playback/export_dialogs.h"
#include "playback/result_dialogs.h"
#include "playback/search_pages.h"
#include "playback/searching_dialog.h"
#include "support/watchdog.h"

namespace {

using testsupport::matches_reference_picture;

// Compares windows with reference pictures whose names end in the language. The pointer is parked
// at 0, 0 before each test, and TearDown switches back to language 1 while the application fixture
// is still up, so that the other language is not left behind for a later test.
class DialogPictureTest : public ExportSearchTest {
 protected:
  void SetUp() override {
    ExportSearchTest::SetUp();
    host_->inject_pointer(0, 0);
  }
  void TearDown() override {
    switch_language(1);
    ExportSearchTest::TearDown();
  }
  static void switch_language(int language) {
    // Without a change of language the windows are not put through the switch.
    if (app_device_info.language == language) return;
    app_device_info.language = language;
    begin_language_switch();
    finish_language_switch();
  }
  // The picture of the dialog that call opens over the page.
  void expect_dialog(const std::string& name, const std::function<void()>& call,
                     const std::function<HWND()>& dialog = nullptr) {
    // call blocks until the dialog closes, so the step is queued first and ends with the close
    // request. Without a dialog function the window over the page is used.
    when([&] { return (dialog ? dialog() : over(page())) != 0; },
         [&] {
           const HWND w = dialog ? dialog() : over(page());
           pump();
           EXPECT_TRUE(matches_reference_picture(name, window_picture(w))) << name;
           SendMessage(w, MSG_CLOSE_REQUEST, 0, 0);
         });
    call();
    EXPECT_TRUE(steps_done());
  }
  static std::string suffix(int language) { return language == 1 ? "_en" : "_zh"; }
};

TEST_F(DialogPictureTest, TheResultAndExportDialogs) {
  Watchdog watchdog(std::chrono::seconds(120), "dialog pictures");
  for (int language : {1, 2}) {
    switch_language(language);
    const std::string s = suffix(language);
    // The search state is filled in by hand, so the result dialogs open without a search being
    // run.
    output_search_state(main_output).kind = SEARCH_KIND_EVENT;
    event_search_condition.kind = 4099;
    expect_dialog("exportsearch_eventresult" + s, [&] { open_eventresult(page()); });
    output_search_state(main_output).kind = SEARCH_KIND_PICTURE;
    set_search_found_count(1, main_output);
    expect_dialog("exportsearch_picresult" + s, [&] { open_picresult(page()); });
    export_source = EXPORT_SOURCE_RECORD_RESULTS;
    expect_dialog("exportsearch_export" + s, [&] { open_export(page()); });
    expect_dialog("exportsearch_export_child" + s, [&] { open_export_child(page()); });
  }
}

TEST_F(DialogPictureTest, TheSearchingDialogWhileItsWorkerIsHeld) {
  Watchdog watchdog(std::chrono::seconds(60), "searching picture");
  // Static, so the hold function can read it without a capture. It is set back to false because a
  // repeated run in the same process would find it true.
  static std::atomic<bool> release{false};
  release = false;
  // Keeps the search's worker waiting so that the dialog is still open when its picture is taken.
  // A failed comparison does not stop the step, so release is set in that case too and
  // open_searching can return.
  searching_worker_hold = [] {
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  output_search_state(main_output).kind = SEARCH_KIND_RECORD_FILES;
  when([] { return searching_window.load() != HWND_INVALID; },
       [&] {
         pump();
         EXPECT_TRUE(matches_reference_picture("exportsearch_searching_en", window_picture(searching_window)));
         release = true;
       });
  open_searching(page());
  EXPECT_TRUE(steps_done());
}

TEST_F(DialogPictureTest, TheEventAndPictureSearchPages) {
  const HWND frame = MakeMainWindow(Rect{32, 24, 992, 744}, STYLE_VISIBLE, 0);
  exportmenu_window = frame;
  for (int language : {1, 2}) {
    switch_language(language);
    const struct {
      std::string name;
      HWND (*open)(HWND);
    } pages[] = {{"exportsearch_search_event", open_search_event_page},
                 {"exportsearch_search_pic", open_search_pic_page}};
    for (const auto& [name, open] : pages) {
      // open hands back the page without waiting for it to close, so no step is needed. Each page
      // is asked to close before the next one opens on the same frame.
      const HWND search_page = open(frame);
      pump();
      EXPECT_TRUE(matches_reference_picture(name + suffix(language), window_picture(search_page))) << name;
      SendMessage(search_page, MSG_CLOSE_REQUEST, 0, 0);
    }
  }
  DestroyAndCleanUp(frame);
}

}  // namespace
