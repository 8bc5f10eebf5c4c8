/*
 * Runs two small modal dialogs and leaves their answers in globals. An open function builds a
 * centred template and blocks in the modal loop; the dialog's procedure handles its OK and Cancel
 * buttons and passes the remaining messages to small_dialog_proc. The start functions set the
 * globals to the cancelled state before any input, so only OK turns them into a result. The caller
 * must read them before the same dialog is opened again.
 */
#include "camera/ptz_keypoint_dialogs.h"

#include "camera/dialog_items.h"
#include "core/device/outputs.h"
#include "core/pages/caption_format.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"

int32_t presetmore_result = -1;
ptz_keypoint keypoint_dialog_result{};
int32_t modal_dialog_outcome = -1;

namespace {

using camera_dialog_items::kButtonStyle;

constexpr char kPresetSection[] = "presetmore";
constexpr char kKeypointSection[] = "patrolkeypoint";
constexpr int kVisitPresetmore = 79;
constexpr int kVisitKeypoint = 80;
constexpr DWORD kSpinStyle = 0x48000001;
// A key point keeps its preset in one byte, so 256 cannot be offered.
constexpr int kKeypointPresetMax = 255;

// Looks the id up within the given dialog, so the numbers that both dialogs use for different
// controls do not clash.
int spin_value(HWND dialog, int id) {
  return static_cast<int>(SendDlgItemMessage(dialog, id, MSG_CB_SPIN_GET_VALUE, 0, 0));
}

// Does nothing more if the row could not be created. The range goes in before the value, so that
// the value is set against the final limits.
void create_spin(HWND dialog, const char* section, const char* key, int id, int low, int high, int shown) {
  if (create_item_labelled(dialog, section, key, "combobox", kSpinStyle, id) == HWND_INVALID) return;
  SendDlgItemMessage(dialog, id, MSG_CB_SPIN_SET_RANGE, static_cast<WPARAM>(low), high);
  SendDlgItemMessage(dialog, id, MSG_CB_SPIN_SET_VALUE, static_cast<WPARAM>(shown), 0);
}

void create_dialog_button(HWND dialog, const char* section, const char* key, int id) {
  create_bottom_button(dialog, section, key, id, kButtonStyle, 0);
}

void focus_child(HWND dialog, int id) {
  if (const HWND control = GetDlgItem(dialog, id); control && control != HWND_INVALID) SetFocusChild(control);
}

void presetmore_start(HWND dialog) {
  // Clears the answer of an earlier run, which would otherwise still stand if the dialog closes
  // without OK.
  presetmore_result = -1;
  create_spin(dialog, kPresetSection, "preset", PRESETMORE_PRESET_ID, 18, 256, 18);
  create_dialog_button(dialog, kPresetSection, "ok", PRESETMORE_OK_ID);
  create_dialog_button(dialog, kPresetSection, "cancel", PRESETMORE_CANCEL_ID);
}

void keypoint_start(HWND dialog) {
  modal_dialog_outcome = -1;
  // Only the used flag is cleared here: the number was set by the caller and is needed for the
  // title below.
  keypoint_dialog_result.used = 0;
  // The title is optional and is skipped when the layout has no such item. A caption "Point" with
  // number 3 reads "Point:3".
  if (const ControlLayout* item = layout_item(kKeypointSection, "keypoint")) {
    char title[128];
    format_caption(title, sizeof title, "%s:%d", "sd", item->caption ? item->caption : "",
                   static_cast<int>(keypoint_dialog_result.number));
    CreateWindowEx("static", title, 0x48000000, 0, KEYPOINT_TITLE_ID, item->x, item->y, item->w, item->h, dialog, 0);
  }
  create_spin(dialog, kKeypointSection, "preset", KEYPOINT_PRESET_ID, 1, kKeypointPresetMax, 1);
  // Duration and speed start at 255, the top of their range and the largest value their byte can
  // hold.
  create_spin(dialog, kKeypointSection, "duration", KEYPOINT_DURATION_ID, 0, 255, 255);
  create_spin(dialog, kKeypointSection, "patrol_speed", KEYPOINT_SPEED_ID, 0, 255, 255);
  create_dialog_button(dialog, kKeypointSection, "ok", KEYPOINT_OK_ID);
  create_dialog_button(dialog, kKeypointSection, "cancel", KEYPOINT_CANCEL_ID);
}

// The casts to one byte lose nothing, as the three ranges end at 255. The results are written
// before the close request because SendMessage handles that request before it returns.
void confirm_keypoint_dialog(HWND dialog) {
  keypoint_dialog_result.preset = static_cast<uint8_t>(spin_value(dialog, KEYPOINT_PRESET_ID));
  keypoint_dialog_result.duration = static_cast<uint8_t>(spin_value(dialog, KEYPOINT_DURATION_ID));
  keypoint_dialog_result.speed = static_cast<uint8_t>(spin_value(dialog, KEYPOINT_SPEED_ID));
  keypoint_dialog_result.used = 1;
  modal_dialog_outcome = 0;
  SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
}

void cancel_keypoint_dialog(HWND dialog) {
  keypoint_dialog_result.used = 0;
  modal_dialog_outcome = -1;
  SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
}

// What both dialogs share; start builds the controls, cancel_id gets the focus.
LRESULT small_dialog_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam, void (*start)(HWND), int cancel_id) {
  // The shared handling goes first; if it has an answer, that ends the message, even when the
  // answer is 0.
  if (auto answer = modal_dialog_basics(dialog, message, wParam, lParam)) return *answer;
  switch (message) {
    case MSG_DIALOG_START:
      start(dialog);
      BaseDialogProc(dialog, message, wParam, lParam);
      // Focus is set last, once the controls exist and BaseDialogProc has done its own start work,
      // which could otherwise move it.
      focus_child(dialog, cancel_id);
      return 0;
    case MSG_ERASE_BACKGROUND:
      erase_dialog_background_band(reinterpret_cast<const Rect*>(lParam), dialog, reinterpret_cast<HDC>(wParam));
      return 0;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

// Returns once the dialog has closed. The 0 says nothing about OK or Cancel; that is found in the
// globals.
int run_centred(HWND parent, const char* section, const char* window_key, int visit_id, WNDPROC proc) {
  DialogTemplate dialog = centred_dialog_template(section, window_key);
  count_page_visit(main_output, visit_id);
  DialogBoxIndirectParam(&dialog, parent, proc, 0);
  return 0;
}

}  // namespace

LRESULT presetmore_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_ITEM_COMMAND) {
    // The control's id is in the low 16 bits of wParam; other ids fall through to the shared
    // procedure.
    switch (static_cast<int>(wParam & 0xFFFF)) {
      case PRESETMORE_OK_ID:
        presetmore_result = spin_value(dialog, PRESETMORE_PRESET_ID);
        SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
        return 0;
      case PRESETMORE_CANCEL_ID:
        presetmore_result = -1;
        SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
        return 0;
      default: break;
    }
  }
  return small_dialog_proc(dialog, message, wParam, lParam, presetmore_start, PRESETMORE_CANCEL_ID);
}

LRESULT patrolkeypoint_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_ITEM_COMMAND) {
    switch (static_cast<int>(wParam & 0xFFFF)) {
      case KEYPOINT_OK_ID: confirm_keypoint_dialog(dialog); return 0;
      case KEYPOINT_CANCEL_ID: cancel_keypoint_dialog(dialog); return 0;
      default: break;
    }
  }
  return small_dialog_proc(dialog, message, wParam, lParam, keypoint_start, KEYPOINT_CANCEL_ID);
}

int open_presetmore(HWND parent) {
  return run_centred(parent, kPresetSection, "win_presetmore", kVisitPresetmore, presetmore_proc);
}

int open_patrolkeypoint(HWND parent) {
  return run_centred(parent, kKeypointSection, "win_patrolkeypoint", kVisitKeypoint, patrolkeypoint_proc);
}
