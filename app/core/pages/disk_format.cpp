/*
 * Asks for confirmation of a disk operation in one modal dialog, then carries it out behind a
 * second one. OK in the first dialog closes it and opens the second, which snapshots the request
 * globals into formatting_job and starts a detached worker. The worker calls the device operations
 * and posts steps and a heap-allocated outcome back, and the GUI thread turns these into texts.
 * formatting_state runs 0, 1, 2 and decides whether ticks and steps are shown and whether the
 * second dialog may close. The output's idle lock is switched off when the first dialog starts and
 * its old value is remembered for giving back.
 */
#include "core/pages/disk_format.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "core/device/outputs.h"
#include "core/pages/app_messages.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "core/pages/worker_thread.h"

int32_t format_kind = FORMAT_KIND_INIT;
HWND format_owner_window = HWND_INVALID;
int32_t backup_is_disc = 0;
disk_format_request_record disk_format_request{};
int32_t format_file_system = FILE_SYSTEM_FAT32;
HWND formatting_window = HWND_INVALID;
// Atomic because the worker writes 1 while the GUI thread writes 0 and 2 and reads it in the timer
// and close handling.
std::atomic<int32_t> formatting_state{0};

namespace {

constexpr char kFormat[] = "format";
constexpr char kFormating[] = "formating";
constexpr int kWarnId = 19840;
constexpr int kFileSystemId = 19841;
constexpr int kHintId = 19856;
constexpr int kProgressId = 19857;
constexpr int kDiskBandHeight = 50;
constexpr int kProgressPeriod = 10;
constexpr int kDiskBusyCursor = 13;
constexpr int kResultLength = 512;

int sim_fail_disk(int) { return -1; }
int sim_ok_disk(int) { return 0; }
int sim_fail_backup(int, int) { return -1; }
int sim_no_progress(int* percent, int*, int*) {
  *percent = 0;
  return 0;
}

// Tells a cancel from an OK when the close request arrives: format_ok clears it first, so the
// close handler leaves the idle lock off for the formatting dialog that follows.
int32_t format_dialog_open = 0;
// 1 when start_format_dialog itself turned the idle lock off. A lock that was already off leaves
// this at 0 and is therefore not switched on at the end.
int32_t format_saved_idle_lock = 0;
// The backup step last shown, so that the timer rewrites the hint when the step changes and not on
// every tick.
int32_t formatting_last_step = 0;

// What the worker works on, copied on the dialog's thread before it starts.
struct FormattingJob {
  int kind = 0;
  int is_disc = 0;
  int file_system = 0;
  HWND dialog = HWND_INVALID;
  disk_format_request_record request{};
};

// The worker's outcome, handed to the dialog with the done message.
struct FormattingOutcome {
  int kind = 0;
  int is_disc = 0;
  int backup_result = 0;
  disk_format_request_record request{};
};

// Filled on the GUI thread before the worker starts. The worker takes its own copy, and the GUI
// thread goes on reading the kind from here for steps and ticks.
FormattingJob formatting_job;

// Null when the layout has no such item or the item has no caption, so callers must test the
// result before using it.
const char* disk_caption_of(const char* section, const char* key) {
  const ControlLayout* item = layout_item(section, key);
  return item && item->caption ? item->caption : nullptr;
}

// A reference into the setting of the current output, looked up anew on each call; assigning to it
// changes the setting itself.
int32_t& idle_lock() { return output_copy(output_idle_lock_enabled, current_output); }

const char* backup_key(const char* disc_key, const char* usb_key) { return backup_is_disc ? disc_key : usb_key; }

// The dialog's caption: the operation for kinds 2 and 3.
DialogTemplate operation_template(const char* section, const char* window_key) {
  DialogTemplate dialog = centred_dialog_template(section, window_key);
  const char* key = nullptr;
  if (format_kind == FORMAT_KIND_BACKUP) key = backup_key("format_type_erase", "format_type_format");
  if (format_kind == FORMAT_KIND_EXPAND) key = "format_type_expand";
  if (key) {
    if (const char* caption = disk_caption_of(kFormat, key)) dialog.caption = caption;
  }
  return dialog;
}

// Decides whether the file system box is created, filled and read. The three places must agree,
// since the box does not exist otherwise.
bool usb_backup() { return format_kind == FORMAT_KIND_BACKUP && !backup_is_disc; }

// ---- format dialog ----

void give_idle_lock_back() {
  if (format_saved_idle_lock != 1) return;
  idle_lock() = 1;
  format_saved_idle_lock = 0;
}

void fill_file_systems(HWND dialog) {
  const HWND box = GetDlgItem(dialog, kFileSystemId);
  if (!box) return;
  const std::pair<const char*, int> kSystems[] = {{"file_sys_fat32", FILE_SYSTEM_FAT32},
                                                  {"file_sys_ntfs", FILE_SYSTEM_NTFS}};
  // Each entry carries its file system number, 12 or 7, as its value, which take_file_system later
  // reads back. A system whose caption is missing from the layout is not offered.
  for (const auto& [key, value] : kSystems) {
    if (const char* text = disk_caption_of(kFormat, key))
      SendMessage(box, MSG_CB_ADD_STRING, value, reinterpret_cast<LPARAM>(text));
  }
  SendMessage(box, MSG_CB_SET_CUR_VALUE, 0, 0);
}

void start_format_dialog(HWND dialog) {
  format_dialog_open = 1;
  format_saved_idle_lock = 0;
  // The old value is remembered only when it was 1, the one case in which there is something to
  // restore.
  if (idle_lock() == 1) {
    idle_lock() = 0;
    format_saved_idle_lock = 1;
  }
  if (const ControlLayout* warn = layout_item(kFormat, "warn"))
    CreateWindowEx("static", warn->caption ? warn->caption : "", 0x48000000, 0x20, kWarnId, warn->x, warn->y, warn->w,
                   warn->h, dialog, 0);
  if (usb_backup()) create_item_labelled(dialog, kFormat, "filesys", "combobox", 0x4800000B, kFileSystemId, 0);
  create_bottom_button(dialog, kFormat, "ok", PAGE_ID_OK, 0x48008000, kBottomButtonExStyle);
  create_bottom_button(dialog, kFormat, "cancel", PAGE_ID_CANCEL, 0x48008000, kBottomButtonExStyle);
  // The focus starts on Cancel, not on OK, because OK leads straight to the disk operation.
  if (const HWND cancel = GetDlgItem(dialog, PAGE_ID_CANCEL)) SetFocusChild(cancel);
  const char* warn_key = nullptr;
  if (format_kind == FORMAT_KIND_BACKUP) warn_key = backup_key("format_warn_erase", "format_warn_format");
  if (format_kind == FORMAT_KIND_EXPAND) warn_key = "format_warn_expand";
  if (warn_key) {
    if (const char* text = disk_caption_of(kFormat, warn_key)) SetWindowText(GetDlgItem(dialog, kWarnId), text);
  }
  if (usb_backup()) fill_file_systems(dialog);
}

// Paints the menu background, the warning picture and a dark band along the bottom. With a client
// height of 300 the background covers rows 0 to 249 and the band rows 250 to 299. A DC passed in
// stays the caller's; one taken here is released at the end.
void erase_format_background(HWND dialog, HDC given, const Rect* update) {
  const HDC dc = given ? given : GetClientDC(dialog);
  // The rectangle arrives in screen coordinates and has to be converted before it can clip the
  // client DC.
  if (update) {
    const Rect clip = update_rect_in_client(dialog, *update);
    IncludeClipRect(dc, &clip);
  }
  Rect client{};
  GetClientRect(dialog, &client);
  const int w = client.right - client.left;
  const int h = client.bottom - client.top;
  SetBrushColor(dc, SystemInfo.background_pixel);
  FillBox(dc, 0, 0, w, h - kDiskBandHeight);
  Bitmap picture{};
  const ControlLayout* place = layout_item(kFormat, "warn_bmp_pos");
  if (place && GetLayoutBitmap(kFormat, "format_warn_bmp", &picture))
    FillBoxWithBitmap(dc, place->x, place->y, picture.width, picture.height, &picture);
  SetBrushColor(dc, RGB2Pixel(0, 28, 26, 27));
  FillBox(dc, 0, h - kDiskBandHeight, w, kDiskBandHeight);
  if (!given) ReleaseDC(dc);
}

// Only the two offered file systems are taken: an empty box keeps the last.
void take_file_system(HWND dialog) {
  const auto value = static_cast<int>(SendDlgItemMessage(dialog, kFileSystemId, MSG_CB_GET_CUR_VALUE, 0, 0));
  if (value == FILE_SYSTEM_FAT32 || value == FILE_SYSTEM_NTFS) format_file_system = value;
}

// The order matters. The file system is read while the box still exists, and the open flag is
// cleared before the close request so that the close handler keeps the idle lock off.
// open_formating returns when its dialog has closed, so the lock comes back after the work; in
// playback view it is not given back here.
void format_ok(HWND dialog) {
  if (usb_backup()) take_file_system(dialog);
  format_dialog_open = 0;
  SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  if (format_kind == FORMAT_KIND_BACKUP || format_kind == FORMAT_KIND_EXPAND) open_formating(format_owner_window);
  if (get_output_view_mode(current_output) != VIEW_MODE_PLAYBACK) give_idle_lock_back();
}

// ---- formatting dialog ----

std::string step_text(const char* key, int step, int steps) {
  const char* caption = disk_caption_of(kFormating, key);
  if (!caption) return {};
  char text[256];
  std::snprintf(text, sizeof text, "%s %d/%d:", caption, step, steps);
  return text;
}

void set_hint(HWND dialog, const std::string& text) {
  if (!text.empty()) SetWindowText(GetDlgItem(dialog, kHintId), text.c_str());
}

const char* running_key(int kind) {
  if (kind == FORMAT_KIND_INIT) return "initing";
  if (kind == FORMAT_KIND_BACKUP) return backup_key("formating_hint_erase", "formating_hint_format");
  return "formating_hint_expand";
}

// Runs on the worker thread and reaches the dialog by posted messages alone. Initialising and
// expanding go disk by disk with a step message before each; a backup format is one device call
// whose progress the dialog's timer asks for.
void* formatting_worker(void*) {
  FormattingJob job = formatting_job;
  // Set before the first step is posted, because on_worker_step drops steps that arrive in another
  // state.
  formatting_state = 1;
  auto outcome = std::make_unique<FormattingOutcome>();
  outcome->kind = job.kind;
  outcome->is_disc = job.is_disc;
  disk_format_request_record& request = job.request;
  // Keeps the loop inside the fixed arrays: a count of 40 becomes 33 and a negative one becomes 0.
  // The clamped count also travels back in the outcome.
  const int count = std::clamp(request.count, 0, FORMAT_MAX_DISKS);
  request.count = count;
  for (int i = 0; i < count && job.kind != FORMAT_KIND_BACKUP; ++i) {
    // Steps are counted from 1 for display, so the first of three disks shows as 1/3.
    PostMessage(job.dialog, MSG_APP_WORKER_STEP, static_cast<WPARAM>(i + 1), count);
    if (job.kind == FORMAT_KIND_INIT)
      request.status[i] = format_device.initialise_disk(request.disk[i]) == 0 ? 1 : 0;
    else
      request.status[i] = format_device.expand_disk(request.disk[i]) == 0 ? 1 : 0;
  }
  if (job.kind == FORMAT_KIND_BACKUP)
    outcome->backup_result = format_device.format_backup(job.is_disc, job.file_system);
  outcome->request = request;
  // Ownership goes with the message, and on_worker_done deletes the outcome. It is released before
  // posting because the GUI thread may free it at once; a nonzero answer means the message was not
  // taken, so it is deleted here.
  FormattingOutcome* handed = outcome.release();
  if (PostMessage(job.dialog, MSG_APP_WORKER_DONE, 0, reinterpret_cast<LPARAM>(handed)) != 0) delete handed;
  return nullptr;
}

// "<disk>1  3  <success>" and the same for the failures.
std::string disk_result_text(const FormattingOutcome& outcome) {
  const bool init = outcome.kind == FORMAT_KIND_INIT;
  std::string done, failed;
  const char* disk = disk_caption_of(kFormating, "disk");
  for (int i = 0; i < outcome.request.count; ++i) {
    // A status other than 1 counts as failed. With disks 1 and 3 done and 2 failed, the text is
    // the disk word, "1  3  ", the success caption, then the disk word, "2  " and the failure
    // caption.
    std::string& list = outcome.request.status[i] == 1 ? done : failed;
    // The disk word goes in once, in front of the first number of each list.
    if (list.empty() && disk) list = disk;
    list += std::to_string(outcome.request.disk[i]) + "  ";
  }
  std::string text;
  auto add = [&](const std::string& list, const char* key) {
    // A list without disks adds nothing, so no success caption appears when everything failed.
    if (list.empty()) return;
    const char* caption = disk_caption_of(kFormating, key);
    text += list + (caption ? caption : "");
  };
  add(done, init ? "format_success" : "expand_success");
  add(failed, init ? "format_fail" : "expand_fail");
  return text.substr(0, kResultLength - 1);
}

std::string backup_result_text(const FormattingOutcome& outcome) {
  const char* key = outcome.backup_result == 0 ? (outcome.is_disc ? "format_success_cd" : "format_success_usb")
                                               : (outcome.is_disc ? "format_err_cd" : "format_err_usb");
  const char* caption = disk_caption_of(kFormating, key);
  return caption ? caption : "";
}

// Undoes the three settings made by start_formatting. It runs when the work ends and again when
// the dialog closes; repeating it changes nothing.
void release_busy_flags() {
  PowerKeyDownFlag = 0;
  idle_handling_enabled = 1;
  idle_check_allowed = 1;
}

void on_worker_step(HWND dialog, int step, int steps) {
  if (formatting_state != 1) return;
  set_hint(dialog, step_text(running_key(formatting_job.kind), step, steps));
}

// Ends the work on the GUI thread, for a posted outcome as well as for a worker that could not
// start. It takes ownership of the outcome and frees it on return.
void on_worker_done(HWND dialog, FormattingOutcome* handed) {
  const std::unique_ptr<FormattingOutcome> outcome(handed);
  const std::string text =
      outcome->kind == FORMAT_KIND_BACKUP ? backup_result_text(*outcome) : disk_result_text(*outcome);
  // Copies the per-disk results back into the global request, where the code that opened the
  // dialog can read them.
  disk_format_request = outcome->request;
  SetWindowText(GetDlgItem(dialog, kHintId), text.c_str());
  ShowWindow(GetDlgItem(dialog, kProgressId), SHOW_CMD_HIDE);
  const HWND button = GetDlgItem(dialog, PAGE_ID_CANCEL);
  // The button was created without the 0x08000000 style bit that the other controls carry, and it
  // appears now that closing is possible.
  ShowWindow(button, SHOW_CMD_SHOW);
  if (button) SetFocusChild(button);
  release_busy_flags();
  // From here on a close request is accepted.
  formatting_state = 2;
  KillTimer(dialog, TIMER_PROGRESS);
  SetCursorEx(GetSystemCursor(0), 0);
}

// Sets up the hint, timer, busy cursor and idle settings before the worker starts, so that
// on_worker_done finds them in place to undo, even when it is called directly from here.
void start_formatting(HWND dialog) {
  const char* key = running_key(format_kind);
  if (const char* caption = disk_caption_of(kFormating, key)) SetWindowText(GetDlgItem(dialog, kHintId), caption);
  SetTimer(dialog, TIMER_PROGRESS, kProgressPeriod);
  SetCursorEx(GetSystemCursor(kDiskBusyCursor), 0);
  PowerKeyDownFlag = 1;
  idle_handling_enabled = 0;
  idle_check_allowed = 0;
  // Must be complete before the thread starts, because the worker copies it as its first act.
  formatting_job = FormattingJob{format_kind, backup_is_disc, format_file_system, dialog, disk_format_request};
  if (start_detached_thread(formatting_worker) != 0) {
    // No worker: end at once with every disk failed, so the dialog can close.
    auto outcome = new FormattingOutcome{format_kind, backup_is_disc, -1, disk_format_request};
    for (int i = 0; i < FORMAT_MAX_DISKS; ++i) outcome->request.status[i] = 0;
    on_worker_done(dialog, outcome);
  }
}

// The state is reset and the controls are created before start_formatting, which writes the hint
// and, when no thread starts, uses the bar and the button at once.
void start_formating_dialog(HWND dialog) {
  formatting_window = dialog;
  formatting_state = 0;
  formatting_last_step = 0;
  if (const ControlLayout* hint = layout_item(kFormating, "initing"))
    CreateWindowEx("static", "", 0x48000000, 0x20, kHintId, hint->x, hint->y, hint->w, hint->h, dialog, 0);
  if (const HWND bar = create_item_control(dialog, kFormating, "prog", "progressbar", 0x48000000, kProgressId);
      bar != HWND_INVALID) {
    SendMessage(bar, MSG_PB_SET_RANGE, 0, 100);
    SendMessage(bar, MSG_PB_SET_POS, 0, 0);
  }
  create_bottom_button(dialog, kFormating, "ok_cancel", PAGE_ID_CANCEL, 0x40008000, kBottomButtonExStyle);
  start_formatting(dialog);
}

// Backup formats are asked for their percentage; for the other kinds the bar stays at 0 and the
// step text shows how far they are. The query runs on the GUI thread while format_backup may be
// running on the worker, so the device operations must bear both calls at the same time.
void formatting_tick(HWND dialog) {
  if (formatting_state != 1) return;
  int percent = 0;
  if (formatting_job.kind == FORMAT_KIND_BACKUP) {
    int step = 0, steps = 0;
    format_device.query_progress(&percent, &step, &steps);
    if (step != formatting_last_step) {
      formatting_last_step = step;
      set_hint(dialog, step_text(running_key(FORMAT_KIND_BACKUP), step, steps));
    }
  }
  SendDlgItemMessage(dialog, kProgressId, MSG_PB_SET_POS, static_cast<WPARAM>(std::clamp(percent, 0, 100)), 0);
}

// Reached only in state 2, when the worker has handed over its outcome and no longer needs the
// window.
void end_formatting(HWND dialog) {
  formatting_window = HWND_INVALID;
  KillTimer(dialog, TIMER_PROGRESS);
  EndDialog(dialog, 0);
  format_owner_window = HWND_INVALID;
  release_busy_flags();
}

LRESULT common_messages(HWND dialog, int message, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  switch (message) {
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    case MSG_FRAME_LEFT_DOUBLE_CLICK: return 0;
    // The paint cycle is completed without drawing, as the erase handlers paint the picture, and
    // the message still goes on to the base procedure.
    case MSG_DRAW_CLIENT: EndPaint(dialog, BeginPaint(dialog)); break;
    default: break;
  }
  *handled = false;
  return BaseDialogProc(dialog, message, wParam, lParam);
}

}  // namespace

format_device_ops simulated_format_device() {
  return format_device_ops{sim_fail_disk, sim_ok_disk, sim_fail_backup, sim_no_progress};
}

format_device_ops format_device = simulated_format_device();

LRESULT format_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: start_format_dialog(dialog); break;
    case MSG_ERASE_BACKGROUND:
      erase_format_background(dialog, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_ITEM_COMMAND:
      if ((wParam & 0xFFFF) == PAGE_ID_CANCEL) {
        SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
        return 0;
      }
      if ((wParam & 0xFFFF) == PAGE_ID_OK) {
        format_ok(dialog);
        return 0;
      }
      break;
    case MSG_CLOSE_REQUEST:
      // The flag is still 1 when the dialog was cancelled, and then the lock is given back here.
      // After OK it is 0 and format_ok sees to the lock.
      if (format_dialog_open == 1) give_idle_lock_back();
      EndDialog(dialog, 0);
      return 0;
    default: {
      bool handled = false;
      return common_messages(dialog, message, wParam, lParam, &handled);
    }
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

LRESULT formating_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: start_formating_dialog(dialog); break;
    case MSG_APP_WORKER_STEP: on_worker_step(dialog, static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    case MSG_APP_WORKER_DONE: on_worker_done(dialog, reinterpret_cast<FormattingOutcome*>(lParam)); return 0;
    case MSG_TIMER_FIRED:
      if (static_cast<int>(wParam) == TIMER_PROGRESS) formatting_tick(dialog);
      break;
    case MSG_ITEM_COMMAND:
      if ((wParam & 0xFFFF) == PAGE_ID_CANCEL) {
        SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
        return 0;
      }
      break;
    case MSG_CLOSE_REQUEST:
      // A close request is swallowed while the worker runs, because the worker still posts to this
      // window.
      if (formatting_state == 2) end_formatting(dialog);
      return 0;
    case MSG_ERASE_BACKGROUND:
      erase_dialog_background(dialog, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    default: {
      bool handled = false;
      return common_messages(dialog, message, wParam, lParam, &handled);
    }
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

// The call returns once the dialog has closed, so the local template lives as long as it is
// needed.
int open_format(HWND owner) {
  const DialogTemplate dialog = operation_template(kFormat, "win_format");
  DialogBoxIndirectParam(&dialog, owner, format_proc, 0);
  return 0;
}

int open_formating(HWND owner) {
  const DialogTemplate dialog = operation_template(kFormating, "win_formating");
  DialogBoxIndirectParam(&dialog, owner, formating_proc, 0);
  return 0;
}
