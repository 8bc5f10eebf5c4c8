/*
 * Runs a modal progress dialog around a detached worker thread and then routes the outcome. The
 * dialog's start message resets the shared outcome record, snapshots the main output's view mode
 * and search kind, and starts the worker. The worker's completion notice and the Cancel button
 * lead to the same close path, which waits for the thread, applies its stores to the device state
 * and ends the dialog. A caller runs open_searching first and finish_search second, since the
 * second reads the error code and result count that the first leaves behind.
 */
#include "playback/searching_dialog.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/search_state.h"
#include "core/device/smart_condition.h"
#include "core/pages/app_messages.h"
#include "core/pages/caption_format.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/worker_thread.h"
#include "playback/playback_common.h"
#include "playback/result_dialogs.h"
#include "playback/sidebar_pages.h"
#include "playback/smart_search.h"

search_outcome_record search_outcome;
std::atomic<HWND> searching_window{HWND_INVALID};
void (*searching_worker_hold)() = nullptr;

namespace {

constexpr char kSearchingSection[] = "searching";
constexpr int kProgressTicks = 5;
constexpr int kSmartWorkerWord = 5;

// What the worker reads, taken on the GUI thread before it starts.
struct WorkerRequest {
  HWND dialog = HWND_INVALID;
  int view_mode = 0;
  int kind = 0;
};
// Written by searching_start before the thread is created and copied by the worker as its first
// step, so it needs no atomics. Because close waits for the worker, a later dialog cannot
// overwrite it under a running one.
WorkerRequest worker_request;

// What the worker leaves for the GUI thread besides the outcome record.
std::atomic<int32_t> worker_found_count{-1};
std::atomic<bool> worker_smart_words{false};
// True while no worker is running, also before the first search, so that wait_for_worker then
// returns at once.
std::atomic<bool> worker_ended{true};

// Codes 110 and 111 share one text. The nothing-found case is not looked up here: finish_search
// answers it earlier, because its text depends on the search kind.
const value_key_item kSearchingErrors[] = {
    {"searching_err_nochan", 102},  {"searching_err_noalarmin", 103}, {"searching_err_time", 101},
    {"searching_err_noevent", 106}, {"searching_err_exceed", 105},    {"searching_err_nozone", 104},
    {"searching_err_polygon", 109}, {"searching_err_param", 110},     {"searching_err_param", 111},
};

void busy_flags_on() {
  SetPowerKeyDownFlag(1);
  idle_handling_enabled = 0;
  EnableSwitchDispDev(0);
}

// Sets fixed values instead of restoring saved ones, so on/off pairs must not be nested: the inner
// off would already re-enable idle handling and display switching.
void busy_flags_off() {
  SetPowerKeyDownFlag(0);
  idle_handling_enabled = 1;
  EnableSwitchDispDev(1);
}

// The lock was switched off at the start whatever the view mode; outputs in playback or smart-area
// mode keep it off.
void idle_lock_back_on(int output) {
  const int mode = get_output_view_mode(output);
  if (mode != VIEW_MODE_PLAYBACK && mode != VIEW_MODE_SMART_AREA) output_copy(output_idle_lock_enabled, output) = 1;
}

void create_controls(HWND dialog) {
  Rect client{};
  GetClientRect(dialog, &client);
  if (const ControlLayout* text = layout_item(kSearchingSection, "searching"))
    CreateWindowEx("static", text->caption ? text->caption : "", 0x48000000, 0x20, SEARCHING_TEXT_ID, text->x, text->y,
                   text->w, text->h, dialog, 0);
  if (const ControlLayout* bar = layout_item(kSearchingSection, "prog")) {
    const HWND progress = CreateWindowEx("progressbar", "", 0x48000000, 0, SEARCHING_PROGRESS_ID, bar->x, bar->y,
                                         bar->w, bar->h, dialog, 0);
    SendMessage(progress, MSG_PB_SET_RANGE, 0, 100);
    SendMessage(progress, MSG_PB_SET_POS, 0, 0);
  }
  // Cancel takes its x and size from the layout but its y from the client height: a client 200
  // high puts it at 160. It gets the first focus.
  if (const ControlLayout* cancel = layout_item(kSearchingSection, "cancel")) {
    const HWND button = CreateWindowEx("button", cancel->caption ? cancel->caption : "", 0x48008000, 0, PAGE_ID_CANCEL,
                                       cancel->x, client.bottom - client.top - 40, cancel->w, cancel->h, dialog, 0);
    if (button != HWND_INVALID) SetFocusChild(button);
  }
}

void searching_start(HWND dialog) {
  searching_window = dialog;
  search_outcome.cancel_pending = 0;
  search_outcome.worker_running = 0;
  search_outcome.result_count = 0;
  search_outcome.error_code = 0;
  create_controls(dialog);
  SetTimer(dialog, TIMER_PROGRESS, kProgressTicks);
  worker_request = {dialog, get_output_view_mode(main_output), get_search_kind(main_output)};
  worker_found_count = -1;
  worker_smart_words = false;
  busy_flags_on();
  output_copy(output_idle_lock_enabled, main_output) = 0;
  search_outcome.worker_running = 1;
  // Must be cleared before the thread starts. A quick worker could otherwise set it to true first,
  // and clearing it afterwards would leave close waiting forever.
  worker_ended = false;
  // Without a thread nothing else would send the completion notice, so it is sent from here, and
  // the end flag is set again to let close pass its wait.
  if (start_detached_thread(searching_worker) != 0) {
    worker_ended = true;
    SendNotifyMessage(dialog, MSG_APP_WORKER_DONE, 0, 0);
  }
}

// The worker's stores become the program's once it has ended.
void apply_worker_outcome() {
  // A value of -1 means the worker left no count, and the stored count stays as it was. The
  // exchange also resets the value, so one outcome is applied once.
  if (const int found = worker_found_count.exchange(-1); found >= 0) set_search_found_count(found, main_output);
  if (worker_smart_words.exchange(false)) {
    smart_condition.body.rule.worker_words[0] = kSmartWorkerWord;
    smart_condition.body.rule.worker_words[1] = kSmartWorkerWord;
  }
}

void wait_for_worker() {
  while (!worker_ended.load(std::memory_order_acquire)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Cancel does not cut the wait short: the close request is handled synchronously, and close goes
// on only after the worker has ended.
void cancel(HWND dialog) {
  if (search_outcome.worker_running) search_outcome.cancel_pending = 1;
  set_system_cursor(13);
  SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
}

void close(HWND dialog) {
  const int output = main_output;
  searching_window = HWND_INVALID;
  // Has to come before apply_worker_outcome: the acquire load pairs with the worker's release
  // store, which makes the worker's results complete and visible here.
  wait_for_worker();
  search_outcome.cancel_pending = 0;
  apply_worker_outcome();
  KillTimer(dialog, TIMER_PROGRESS);
  search_outcome.worker_running = 0;
  busy_flags_off();
  idle_lock_back_on(output);
  EndDialog(dialog, 0);
  set_system_cursor(0);
}

LRESULT searching_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: searching_start(dialog); break;
    case MSG_TIMER_FIRED:
      // The bar shows no measured progress; a tick sets it straight to 100, the top of its range.
      if (static_cast<int>(wParam) == TIMER_PROGRESS)
        SendDlgItemMessage(dialog, SEARCHING_PROGRESS_ID, MSG_PB_SET_POS, 100, 0);
      break;
    case MSG_ITEM_COMMAND:
      if ((wParam & 0xFFFF) == PAGE_ID_CANCEL) {
        cancel(dialog);
        return 0;
      }
      break;
    case MSG_APP_WORKER_DONE:
      search_outcome.cancel_pending = 0;
      KillTimer(dialog, TIMER_PROGRESS);
      SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
      break;
    case MSG_CLOSE_REQUEST: close(dialog); return 0;
    case MSG_FRAME_LEFT_DOUBLE_CLICK: return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    case MSG_ERASE_BACKGROUND:
      erase_exporting_background(static_cast<HDC>(wParam), dialog, reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_DRAW_CLIENT: EndPaint(dialog, BeginPaint(dialog)); break;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

void open_result_page(int output, HWND parent) {
  if (get_output_view_mode(output) == VIEW_MODE_SMART_AREA) {
    SendMessage(parent, MSG_CLOSE_REQUEST, 0, 0);
    return;
  }
  // The output's own search state is asked first, as it tells the side-bar kinds apart. The menu's
  // picture search is recognised through get_search_kind below.
  switch (output_search_state(output).kind) {
    case SEARCH_KIND_RECORD_FILES: open_searchresult(parent); return;
    case SEARCH_KIND_SIDEBAR_EVENT: show_sidebar_event_results(output); return;
    case SEARCH_KIND_EVENT: open_eventresult(parent); return;
    case SEARCH_KIND_SIDEBAR_PICTURE: show_sidebar_picture_results(output); return;
    default: break;
  }
  if (get_search_kind(output) == SEARCH_KIND_PICTURE) {
    picture_started = 0;
    open_picresult(parent);
  }
}

// Side-bar kinds take precedence over the general search kind. A null answer makes finish_search
// show no box.
const char* nothing_found_key(int output) {
  switch (output_search_state(output).kind) {
    case SEARCH_KIND_SIDEBAR_EVENT: return "searching_err_noevent";
    case SEARCH_KIND_SIDEBAR_PICTURE: return "searching_err_nopic";
    default: break;
  }
  switch (get_search_kind(output)) {
    case SEARCH_KIND_RECORD_FILES: return "searching_err_nofile";
    case SEARCH_KIND_EVENT: return "searching_err_noevent";
    case SEARCH_KIND_PICTURE: return "searching_err_nopic";
    default: return nullptr;
  }
}

// The format takes the count twice. The view mode is read only after the box has closed, because
// the output may have gone idle while it stood open; the results then stay unopened.
void show_exceeded(int output, HWND parent, const char* format) {
  busy_flags_on();
  const int count = search_outcome.result_count;
  char text[256] = "";
  format_caption(text, sizeof text, format, "dd", count, count);
  show_text_box(text, parent, BOX_INFORMATION);
  busy_flags_off();
  if (get_output_view_mode(output) != VIEW_MODE_IDLE_TIMED_OUT) open_result_page(output, parent);
}

}  // namespace

void* searching_worker(void*) {
  const WorkerRequest request = worker_request;
  int32_t count = 0, error = 0;
  if (request.view_mode == VIEW_MODE_SMART_AREA) {
    worker_smart_words = true;
  } else {
    switch (request.kind) {
      case SEARCH_KIND_RECORD_FILES:
      case SEARCH_KIND_SIDEBAR_PICTURE:
      case SEARCH_KIND_PICTURE:
        count = 1;
        worker_found_count = 1;
        break;
      default: break;
    }
  }
  if (searching_worker_hold) searching_worker_hold();
  search_outcome.result_count = count;
  search_outcome.error_code = error;
  // Posted, not sent: the GUI thread may already be waiting in wait_for_worker, and a blocking
  // send would leave each thread waiting for the other.
  SendNotifyMessage(request.dialog, MSG_APP_WORKER_DONE, 0, 0);
  // Must stay the thread's last store. Once it is seen, close proceeds and the next search may
  // reuse the shared request.
  worker_ended.store(true, std::memory_order_release);
  return nullptr;
}

int open_searching(HWND parent) {
  DialogTemplate dialog = centred_dialog_template(kSearchingSection, "win_searching");
  dialog.ex_style = 0x20000008;
  DialogBoxIndirectParam(&dialog, parent, searching_proc, 0);
  return 0;
}

void finish_search(int output, HWND parent) {
  set_system_cursor(0);
  const int error = search_outcome.error_code;
  if (error == 0) {
    open_result_page(output, parent);
    return;
  }
  // In smart-area mode the result page opens for errors too, and an exceeded search also closes
  // the parent.
  if (get_output_view_mode(output) == VIEW_MODE_SMART_AREA) {
    open_smartsearch_result(parent);
    if (error == SEARCH_ERR_EXCEED) SendMessage(parent, MSG_CLOSE_REQUEST, 0, 0);
    return;
  }
  if (error == SEARCH_ERR_NOTHING_FOUND) {
    if (const char* key = nothing_found_key(output)) show_hint_box(kSearchingSection, key, parent, BOX_INFORMATION);
    return;
  }
  char text[128] = "";
  value_to_layout_text(text, kSearchingErrors, static_cast<int>(std::size(kSearchingErrors)), kSearchingSection, error,
                       sizeof text);
  if (error == SEARCH_ERR_EXCEED) {
    show_exceeded(output, parent, text);
    return;
  }
  show_text_box(text, parent, BOX_INFORMATION);
}
