/*
 * Shows a modal dialog while a detached thread counts the found cameras and turns the count into a
 * result code. The start handler resets the shared state, registers the dialog as the worker's
 * target and then starts the thread; the worker stores its result and posts a message, on which
 * the dialog shows the text and its exit button. The result is atomic because both threads use it,
 * and the target handle is guarded by a lock. Closing the dialog yields 1 only for result 0.
 */
#include <cstdio>
#include <iterator>
#include <mutex>

#include "camera/ipc_cameras.h"
#include "core/device/outputs.h"
#include "core/pages/app_messages.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_open.h"
#include "core/pages/page_procs.h"
#include "core/pages/worker_thread.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"

// Written by the worker and read by the dialog. It starts at -1, so a dialog closed before the
// worker has stored its result counts as not successful.
std::atomic<int32_t> ipcadding_result{-1};
// Bit 0 stands for channel 1. The mask is cleared at each start of the dialog, so it covers the
// latest run only.
uint64_t ipcadding_added_mask = 0;
// Optional hook that the worker calls before it counts; while it blocks, no result is stored or
// reported.
void (*ipcadding_worker_gate)() = nullptr;

namespace {

constexpr char kIpcAddingSection[] = "ipcadding";
constexpr int kIpcAddingExitId = 2;
constexpr int kStyleInformation = 64, kStyleStop = 16;

const list_column_def kIpcAddingColumns[] = {
    {"list_ipcno", 0, nullptr},     {"list_ipcstatus", 0, nullptr},  {"list_ipcaddr", 0, nullptr},
    {"list_ipcname", 0, nullptr},   {"list_ipcfactory", 0, nullptr}, {"list_ipcmodel", 0, nullptr},
    {"list_ipcmgport", 0, nullptr},
};

// The dialog the worker reports to. The worker posts holding the lock, and
// the dialog lets go of it under the lock before its handle can be freed,
// so a late report is dropped and never reaches a window that took the
// handle over.
std::mutex report_lock;
HWND worker_target = HWND_INVALID;  // under report_lock

void set_worker_target(HWND dialog) {
  std::lock_guard<std::mutex> hold(report_lock);
  worker_target = dialog;
}

void* adding_worker(void*) {
  // The pointer is copied first so that the test and the call use the same value.
  if (auto gate = ipcadding_worker_gate) gate();
  // Stored before the message is posted, because on_worker_done reads it as soon as that message
  // arrives.
  ipcadding_result = ipc_found_camera_count() > 0 ? 0 : -2;
  std::lock_guard<std::mutex> hold(report_lock);
  // SendNotifyMessage does not wait for the dialog to handle the message. A waiting send could
  // deadlock here, as the dialog may itself be waiting for report_lock.
  if (worker_target != HWND_INVALID) SendNotifyMessage(worker_target, MSG_APP_WORKER_DONE, 0, 0);
  return nullptr;
}

void create_ipcadding_controls(HWND dialog) {
  Rect client{};
  GetClientRect(dialog, &client);
  if (const ControlLayout* item = layout_item(kIpcAddingSection, "ipclist")) {
    // Position and height come from the layout, but the list takes the full client width instead
    // of the layout's.
    CreateWindowEx("ListView", "List View", 0x484c0000, 0, IPCADDING_LIST_ID, item->x, item->y,
                   client.right - client.left, item->h, dialog, 0);
    fill_fitted_list_columns(kIpcAddingColumns, static_cast<int>(std::size(kIpcAddingColumns)), dialog,
                             IPCADDING_LIST_ID, kIpcAddingSection);
  }
  if (const ControlLayout* item = layout_item(kIpcAddingSection, "ipcadding"))
    CreateWindowEx("static", item->caption ? item->caption : "", 0x4800c100, 0x20, IPCADDING_TEXT_ID, item->x, item->y,
                   item->w, item->h, dialog, 0);
  const HWND exit = create_bottom_button(dialog, kIpcAddingSection, "exit", kIpcAddingExitId, 0x40008000);
  if (exit != HWND_INVALID) SetFocusChild(exit);
}

// The resets and the target must precede the thread start, since the worker may finish at once: a
// later reset would overwrite its result, and a later target would lose its message.
void on_start(HWND dialog) {
  ipcadding_added_mask = 0;
  ipcadding_result = -1;
  ipc_notify_window = dialog;
  set_worker_target(dialog);
  create_ipcadding_controls(dialog);
  set_busy_cursor(true);
  if (start_detached_thread(adding_worker) != 0) {
    // No thread: the dialog reports at once what the worker would have.
    ipcadding_result = ipc_found_camera_count() > 0 ? 0 : -2;
    // Uses the worker's message, so on_worker_done handles both cases and runs after the start
    // handler has finished.
    SendNotifyMessage(dialog, MSG_APP_WORKER_DONE, 0, 0);
  }
}

void on_worker_done(HWND dialog) {
  idle_handling_enabled = 1;
  PowerKeyDownFlag = 0;
  // Must hold 256 bytes, the size ipcadding_result_text assumes for its output.
  char text[256];
  ipcadding_result_text(ipcadding_result.load(), text);
  SendMessage(GetDlgItem(dialog, IPCADDING_TEXT_ID), MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
  const HWND exit = GetDlgItem(dialog, kIpcAddingExitId);
  ShowWindow(exit, SHOW_CMD_SHOW);
  SetFocusChild(exit);
  set_busy_cursor(false);
}

// A camera reported added (bit of its channel) or its row's state; neither
// changes what is shown.
void on_camera_notice(int message, WPARAM channel) {
  if (channel != 1) return;
  // The check above leaves channel 1 alone, so the shift is 0 and the bit set is 1. Without it,
  // channel 0 would wrap around to a huge shift.
  if (message == MSG_APP_OPEN_ITEM) ipcadding_added_mask |= uint64_t{1} << (channel - 1);
}

LRESULT ipcadding_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: on_start(dialog); break;
    case MSG_APP_WORKER_DONE: on_worker_done(dialog); return 0;
    case MSG_APP_OPEN_ITEM:
    case MSG_APP_DEVICE_NOTIFY: on_camera_notice(message, wParam); return 0;
    case MSG_ITEM_COMMAND:
      if ((wParam & 0xFFFF) == kIpcAddingExitId) {
        // The command is ignored while the button is hidden, so it cannot end the dialog before
        // on_worker_done has shown the button.
        if (IsWindowVisible(GetDlgItem(dialog, kIpcAddingExitId))) SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
        return 0;
      }
      break;
    case MSG_CLOSE_REQUEST:
      idle_handling_enabled = 1;
      ipc_notify_window = HWND_INVALID;
      set_worker_target(HWND_INVALID);
      PowerKeyDownFlag = 0;
      set_busy_cursor(false);
      // The target is already cleared at this point, so the worker can no longer post to the
      // handle. Result 0 ends the dialog with 1; -2, for example, ends it with 0.
      EndDialog(dialog, ipcadding_result.load() == 0 ? 1 : 0);
      return 0;
    case MSG_FRAME_LEFT_DOUBLE_CLICK: return 0;
    case MSG_WINDOW_DESTROYING:
      // Also when ended without its close request.
      set_worker_target(HWND_INVALID);
      DestroyAllControls(dialog);
      return 0;
    case MSG_ERASE_BACKGROUND:
      erase_dialog_background_band(reinterpret_cast<const Rect*>(lParam), dialog, static_cast<HDC>(wParam));
      return 0;
    // The empty paint pair marks the client area as painted, so no further draw request follows
    // for it.
    case MSG_DRAW_CLIENT: EndPaint(dialog, BeginPaint(dialog)); return 0;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

}  // namespace

// Starts from the failure text with the information style, and each case overrides what differs:
// -3 takes another section and key but keeps 64, while an unlisted code such as -7 keeps the text
// and returns 16. The caller must supply at least 256 bytes; a missing caption gives an empty
// string.
int ipcadding_result_text(int result, char* out) {
  const char* section = kIpcAddingSection;
  const char* key = "fail_add";
  int style = kStyleInformation;
  switch (result) {
    case 0: key = "sucess_add"; break;
    case -1: break;
    case -2:
      section = "ipcmanage";
      key = "unfindipc";
      break;
    case -3:
      section = "cameraset";
      key = "addmax_hint";
      break;
    default: style = kStyleStop; break;
  }
  const char* text = layout_caption(section, key);
  std::snprintf(out, 256, "%s", text ? text : "");
  return style;
}

int open_ipcadding(HWND host) {
  const int code =
      run_centred_dialog(kIpcAddingSection, "win_ipcadding", host, ipcadding_proc, SETTINGS_DIALOG_STYLE, -1);
  // Ended without its close request: no stale handle is left behind.
  if (ipc_notify_window != HWND_INVALID && !IsWindow(ipc_notify_window)) ipc_notify_window = HWND_INVALID;
  // Callers get 1 or 0, whatever other code the dialog may have ended with.
  return code == 1 ? 1 : 0;
}
