// The language dialog, the guide and what every wizard step shares.
#include "system/startup_wizard.h"

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/language.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "core/pages/page_visits.h"
#include "system/control_styles.h"
#include "system/displayset.h"
#include "system/wizard_steps.h"

int32_t startup_prompt_shown = 0;

namespace {

constexpr int kLanguageListId = 0x4000;
constexpr int kGuideCheckId = 0x4010;
constexpr int kWizardViewMode = 1;

// Set when the wizard ends; the steps still open then close unseen.
bool wizard_over = false;

// A button without a layout entry is left out and no error is reported.
void create_button(HWND dialog, const char* section, const char* key, int id) {
  if (const ControlLayout* item = layout_item(section, key))
    CreateWindowEx("button", item->caption ? item->caption : "", kPushButton, 0, id, item->x, item->y, item->w, item->h,
                   dialog, 0);
}

void create_langsel_controls(HWND dialog) {
  if (const ControlLayout* item = layout_item("langsel", "language"))
    create_labelled_control(item->w, 0, "combobox", item->caption ? item->caption : "", kLanguageList, kLanguageListId,
                            item->x, item->y, item->h, dialog, 0);
  create_button(dialog, "langsel", "guide_nextstep", WIZARD_NEXT_ID);
  create_button(dialog, "langsel", "guide_cancel", DLG_ID_CANCEL);
}

// The prompt counts as shown as soon as the dialog starts, so cancelling it is enough for the code
// that waits on the flag.
void start_langsel(HWND dialog) {
  set_output_view_mode(main_output, kWizardViewMode);
  startup_prompt_shown = 1;
  create_langsel_controls(dialog);
  fill_language_combobox(dialog, kLanguageListId);
  const HWND next = GetDlgItem(dialog, WIZARD_NEXT_ID);
  SetFocusChild(next);
}

// The chosen language; the one in use when nothing is chosen.
int chosen_language(HWND dialog) {
  const HWND list = GetDlgItem(dialog, kLanguageListId);
  const LRESULT value = list ? SendMessage(list, MSG_CB_GET_CUR_VALUE, 0, 0) : -1;
  // List values start at 1, so value 3 is language index 2. A missing list gives -1 and, like any
  // value out of range, keeps the current code, which apply_langsel then sees as no change.
  if (value < 1 || value > LANGUAGE_NAME_COUNT) return app_device_info.language;
  return LangIndexToCode(static_cast<int>(value) - 1);
}

// The new code goes into app_device_info first because set_device_info is handed that whole
// record. language_switch_pending must be set before the close request, whose handler reads it to
// finish the switch. With the same language nothing is stored and the dialog just closes.
void apply_langsel(HWND dialog) {
  const int previous = app_device_info.language;
  const int code = chosen_language(dialog);
  app_device_info.language = code;
  if (code != previous) {
    get_output_session(main_output);
    SetCursor(GetSystemCursor(kBusyCursor));
    set_device_info(&app_device_info);
    SystemInfo.language = code;
    CloseAllWinsByChangeLang();
    SetLangSwitchState(1);
    language_switch_pending = 1;
  }
  SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
}

LRESULT langsel_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: start_langsel(dialog); break;
    case MSG_ITEM_COMMAND: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      if (id == WIZARD_NEXT_ID) apply_langsel(dialog);
      if (id == DLG_ID_CANCEL) SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
      break;
    }
    // The dialog ends before the switch is finished. Both buttons come through here, so a pending
    // switch is finished whichever of them closed the dialog.
    case MSG_CLOSE_REQUEST:
      EndDialog(dialog, 0);
      if (language_switch_pending) finish_language_switch();
      return 0;
    default: return wizard_default(dialog, message, wParam, lParam);
  }
  return DefaultWindowProc(dialog, message, wParam, lParam);
}

void start_startguide(HWND dialog) {
  get_output_session(main_output);
  startup_prompt_shown = 1;
  if (const ControlLayout* item = layout_item("startguide", "guide_static"))
    CreateWindowEx("button", item->caption ? item->caption : "", 0x49000003, 0x90011, kGuideCheckId, item->x, item->y,
                   item->w, item->h, dialog, 0);
  create_button(dialog, "startguide", "guide_nextstep", WIZARD_NEXT_ID);
  create_button(dialog, "startguide", "guide_cancel", DLG_ID_CANCEL);
  SendDlgItemMessage(dialog, kGuideCheckId, MSG_BTN_SET_CHECK, 1, 0);
  SetFocusChild(GetDlgItem(dialog, WIZARD_NEXT_ID));
}

// Next opens the following step from inside this handler, so the guide stays in the stack below
// it. Cancel asks first, and a refusal leaves the guide open.
LRESULT startguide_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: start_startguide(dialog); break;
    case MSG_ITEM_COMMAND: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      if (id == WIZARD_NEXT_ID) open_startpasswd(main_output, dialog);
      if (id == DLG_ID_CANCEL && ask_leave_wizard(dialog)) end_startup_wizard();
      break;
    }
    default: return wizard_default(dialog, message, wParam, lParam);
  }
  return DefaultWindowProc(dialog, message, wParam, lParam);
}

}  // namespace

// modal_dialog_basics is asked first and its answer wins. *result is set to 0 even when false is
// returned, so callers must go by the return value and not by *result.
bool wizard_common_message(HWND step, int message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (auto answer = modal_dialog_basics(step, message, wParam, lParam)) {
    *result = *answer;
    return true;
  }
  *result = 0;
  switch (message) {
    // Taken here so that a double click on the frame does not reach the base procedure.
    case MSG_FRAME_LEFT_DOUBLE_CLICK: return true;
    case MSG_ERASE_BACKGROUND:
      erase_dialog_background(step, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return true;
    default: return false;
  }
}

LRESULT wizard_default(HWND step, int message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (wizard_common_message(step, message, wParam, lParam, &result)) return result;
  return BaseDialogProc(step, message, wParam, lParam);
}

// 6 is the yes answer of ask_yes_no; any other answer stays in the wizard.
bool ask_leave_wizard(HWND step) { return ask_yes_no("commons", "guideexit", step) == 6; }

// The visit is counted here because the step below is only shown again by run_wizard_step and does
// not go through its opening call a second time.
void wizard_previous(HWND step, int visit_page) {
  count_page_visit(main_output, visit_page);
  SendMessage(step, MSG_CLOSE_REQUEST, 0, 0);
}

void enter_wizard_mode(int output) {
  set_output_view_mode(output, kWizardViewMode);
  output_copy(output_idle_lock_enabled, output) = 0;
}

void leave_wizard_mode(int output) {
  // Must be set before the steps close, so that each run_wizard_step on the way out leaves its
  // host hidden.
  wizard_over = true;
  set_output_view_mode(output, 0);
  output_copy(output_idle_lock_enabled, output) = 1;
}

// The order matters: the login id is read for the logout, then wizard_over is set, and the closing
// message goes last, because the steps it closes look at that flag as their loops return.
void end_startup_wizard() {
  logout_output_user(main_output, get_output_login_id(main_output));
  leave_wizard_mode(main_output);
  SendMessage(__gui_hwnd_desktop, MSG_DESK_CLOSE_MENUS, 0, 0);
}

// Each step runs a modal loop inside its host's handler, so deeper in the wizard several of these
// calls are on the stack at once. The flag is cleared on entry, or an earlier run's end would keep
// this run's hosts hidden.
int run_wizard_step(const char* section, const char* win_key, HWND host, WNDPROC proc, int visit_page) {
  wizard_over = false;
  // Steps differ in size: the one below would show around a smaller one.
  const bool hidden = IsWindowVisible(host) != 0;
  // Only a host that was visible is hidden, and only such a host is brought back afterwards.
  if (hidden) ShowWindow(host, SHOW_CMD_HIDE);
  const int result = run_centred_dialog(section, win_key, host, proc, WIZARD_DIALOG_STYLE, visit_page);
  // The host may have been destroyed while the step's loop ran, so its handle is tested before it
  // is used again.
  if (!hidden || !IsWindow(host)) return result;
  // At the end the host closes unseen, but active, so that it hands the
  // input back down the stack to the live view.
  if (!wizard_over) ShowWindow(host, SHOW_CMD_SHOW_ACTIVE);
  SetActiveWindow(host);
  return result;
}

// Returns 0 whatever the dialog gave back, since langsel_proc has applied the choice by then.
int open_langsel(HWND host) {
  run_centred_dialog("langsel", "win_langsel", host, langsel_proc, WIZARD_DIALOG_STYLE, 0);
  return 0;
}

// Opened without run_wizard_step, so that function's hiding and showing of the host does not apply
// to the guide.
int open_startguide(HWND host) {
  run_centred_dialog("startguide", "win_startguide", host, startguide_proc, WIZARD_DIALOG_STYLE, 1);
  return 0;
}
