/*
 * Lets a test act inside modal dialogs, which block its own code while their message loops run.
 * when() appends a condition and an action to a queue and posts a message to a small window.
 * StepProc, reached from whatever loop is running, tests the front entry and either runs it or
 * tries again on a timer. Clicks and keys are injected into the off-screen host, not sent to a
 * window. SetUp creates the step window and resets the shared state; TearDown drops leftover steps
 * and destroys the window.
 */
#include "exportsearch/exportsearch_fixture.h"

#include <deque>

#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/search_state.h"
#include "core/live/submenus.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/result_pager.h"
#include "playback/export_dialogs.h"
#include "playback/searching_dialog.h"
#include "support/screen_area.h"
#include "window/desktop_handlers.h"

namespace {

constexpr int kStepMessage = MSG_FIRST_APP_MESSAGE + 0x180;

// The date controls start on this day: 2024-03-05 08:00:00 UTC.
int64_t fixed_clock() { return 1709625600; }

struct Step {
  std::function<bool()> ready;
  std::function<void()> run;
};

std::deque<Step>& queue() {
  static std::deque<Step> steps;
  return steps;
}

HWND step_window = HWND_INVALID;

constexpr int kRetryTimer = 1;

// A step that is not ready is tried again on the next tick, so that a loop
// pumping messages never spins on it; steps may run inside other steps.
LRESULT StepProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_TIMER_FIRED && wParam == kRetryTimer) {
    KillTimer(window, kRetryTimer);
    PostMessage(window, kStepMessage, 0, 0);
    return 0;
  }
  // A message that finds the queue empty, such as one posted for a step that has already run, goes
  // to the default handler.
  if (message != kStepMessage || queue().empty()) return DefaultWindowProc(window, message, wParam, lParam);
  if (!queue().front().ready()) {
    // Several messages may find the same step not ready; they share one timer.
    if (!IsTimerInstalled(window, kRetryTimer)) SetTimer(window, kRetryTimer, 1);
    return 0;
  }
  // The step is taken off the queue and the next message posted before it runs, because it may
  // open a modal dialog and not return until later steps have closed that dialog.
  Step step = std::move(queue().front());
  queue().pop_front();
  if (!queue().empty()) PostMessage(window, kStepMessage, 0, 0);
  step.run();
  return 0;
}

// The event thread reads the modes while the test runs: set them as the
// pages do.
void clear_view_modes() {
  set_output_view_mode(main_output, VIEW_MODE_LIVE);
  set_output_view_mode(aux_output, VIEW_MODE_LIVE);
}

}  // namespace

void ExportSearchTest::SetUp() {
  AppGuiTest::SetUp();
  host_ = host::OffscreenBackend::active();
  ASSERT_NE(host_, nullptr);
  SetDesktopCalendarClock(fixed_clock);
  load_result_pager_bitmaps();
  step_window = MakeMainWindow(Rect{0, 0, 1, 1}, 0, 0, StepProc);
  ASSERT_NE(step_window, HWND_INVALID);
  reset_search_state_store();
  reset_playback_store();
  reset_result_slots();
  clear_view_modes();
  output_idle_lock_enabled = OutputPair{1, 1};
  exportmenu_window = HWND_INVALID;
  exportmenu_page = HWND_INVALID;
  search_gen_auto_open = 0;
  export_source = EXPORT_SOURCE_RECORD_RESULTS;
}

void ExportSearchTest::TearDown() {
  // Leftover steps can hold references to locals of the test that has ended, so they go before
  // anything else is torn down.
  queue().clear();
  SetDesktopCalendarClock(nullptr);
  DestroyAndCleanUp(step_window);
  step_window = HWND_INVALID;
  searching_worker_hold = nullptr;
  clear_view_modes();
  output_idle_lock_enabled = OutputPair{1, 1};
  exportmenu_window = HWND_INVALID;
  exportmenu_page = HWND_INVALID;
  AppGuiTest::TearDown();
}

void ExportSearchTest::when(std::function<bool()> ready, std::function<void()> step) {
  queue().push_back({std::move(ready), std::move(step)});
  PostMessage(step_window, kStepMessage, 0, 0);
}

bool ExportSearchTest::steps_done() const { return queue().empty(); }

namespace {

Point centre_of(HWND control) {
  Rect r{};
  GetWindowRect(control, &r);
  int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  // A control's rectangle is in its parent's client coordinates; a main window's is already on the
  // screen.
  if (IsControl(control)) ClientToScreen(GetParent(control), &x, &y);
  return {x, y};
}

}  // namespace

bool ExportSearchTest::click(HWND control) {
  const Point at = centre_of(control);
  host_->inject_pointer(at.x, at.y);
  host_->inject_button(host::kButtonLeft, true);
  const bool held = pump_until([&] { return GetCapture() == control; });
  // Released even if the capture never came, so that the button is not left down for later input.
  host_->inject_button(host::kButtonLeft, false);
  return held;
}

void ExportSearchTest::press_key(int code) {
  host_->inject_key(code, true);
  host_->inject_key(code, false);
}

std::string ExportSearchTest::text_of(HWND dialog, int id) {
  char text[512] = "";
  SendDlgItemMessage(dialog, id, MSG_QUERY_TEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

bool ExportSearchTest::visible(HWND dialog, int id) {
  const HWND control = GetDlgItem(dialog, id);
  return control && control != HWND_INVALID && IsWindowVisible(control);
}

bool ExportSearchTest::enabled(HWND dialog, int id) {
  const HWND control = GetDlgItem(dialog, id);
  return control && control != HWND_INVALID && !(GetWindowStyle(control) & STYLE_DISABLED);
}

HWND ExportSearchTest::over(HWND host) {
  HWND found = 0;
  // The last visible window in the list wins; hidden ones are passed over.
  for (HWND w = GetFirstHosted(host); w && w != HWND_INVALID; w = GetNextHosted(host, w))
    if (IsWindowVisible(w)) found = w;
  return found;
}

testsupport::RgbPicture window_picture(HWND window) {
  Rect r{};
  GetWindowRect(window, &r);
  return testsupport::screen_area(r);
}
