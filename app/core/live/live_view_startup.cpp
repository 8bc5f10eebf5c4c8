// The start-up prompts over the live view: language selection, wizard and
// disk check. A thread of their own sends the two steps to the live view and
// waits for each, so that the live view's loop runs the modal prompts.
#include <atomic>

#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/live/app_startup.h"
#include "core/live/live_view.h"
#include "core/live/live_view_handlers.h"
#include "core/live/live_view_menus.h"
#include "core/pages/app_messages.h"
#include "core/pages/disk_format.h"
#include "core/pages/message_boxes.h"
#include "core/pages/worker_thread.h"

namespace {

std::atomic<HWND> startup_live_view{0};
std::atomic<HWND> closing_live_view{0};

void set_prompt_state(int output, int mode, int idle_lock) {
  set_output_view_mode(output, mode);
  output_copy(output_idle_lock_enabled, output) = idle_lock;
}

void* live_view_startup_thread(void*) {
  const HWND live_view = startup_live_view.load();
  const int output = std::atomic_ref<int32_t>(current_output).load();
  get_output_session(output);
  if (output == main_output || output == aux_output) {
    std::atomic_ref<int32_t>(output == main_output ? output_view_mode.main_copy : output_view_mode.aux_copy)
        .store(VIEW_MODE_STARTUP_PROMPT);
    std::atomic_ref<int32_t>(output == main_output ? output_idle_lock_enabled.main_copy
                                                   : output_idle_lock_enabled.aux_copy)
        .store(0);
  }
  SendMessage(live_view, MSG_APP_STARTUP_STEP, 0, 0);
  SendMessage(live_view, MSG_APP_DISK_CHECK, 0, 0);
  return nullptr;
}

}  // namespace

void start_live_view_startup_thread(HWND window) {
  get_output_session(current_output);
  EnableWindow(window, 0);
  startup_live_view = window;
  closing_live_view = 0;
  if (start_detached_thread(live_view_startup_thread) == 0) return;
  // Without the prompts the live view is ready at once.
  EnableWindow(window, 1);
  set_prompt_state(current_output, VIEW_MODE_LIVE, 1);
}

void cancel_live_view_startup_prompts(HWND window) { closing_live_view = window; }

namespace {

// A prompt that arrives while the live view closes would wait for an answer
// nobody can give any more.
bool prompts_cancelled(HWND window) { return closing_live_view.load() == window; }

}  // namespace

void on_startup_step(HWND window) {
  if (prompts_cancelled(window)) return;
  const int output = current_output;
  if (!IsWindowEnabled(window)) EnableWindow(window, 1);
  set_prompt_state(output, VIEW_MODE_STARTUP_PROMPT, 0);
  open_startup_language(window);
  if (!PowerKeyDownFlag.load()) {
    open_startup_wizard(window);
    return;
  }
  set_prompt_state(output, VIEW_MODE_LIVE, 1);
}

void start_disk_check(HWND window) {
  set_output_view_mode(current_output, VIEW_MODE_LIVE);
  if (user_has_right(RIGHT_LOCAL_ADVANCE, -1)) {
    // The simulated device reports no disk to add: the check says so.
    disk_format_request = disk_format_request_record{};
    show_hint_box("preview", "checkdisk_none", window, BOX_INFORMATION);
    return;
  }
  show_hint_box("commons", "permission", window, BOX_INFORMATION);
  PowerKeyDownFlag = 0;
}

void on_disk_check_question(HWND window) {
  if (prompts_cancelled(window)) return;
  const int output = current_output;
  set_prompt_state(output, VIEW_MODE_STARTUP_PROMPT, 0);
  if (ask_yes_no("preview", "checkdisk_hint", window) == DLG_ID_YES) start_disk_check(window);
  set_prompt_state(output, VIEW_MODE_LIVE, 1);
}
