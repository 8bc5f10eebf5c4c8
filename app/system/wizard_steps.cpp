// The password step proves the administrator's password and may set a new
// one; the time step sets zone, date format, date and time.
#include "system/wizard_steps.h"

#include <cstring>

#include "core/device/credentials.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/device/settings_getters.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_open.h"
#include "system/control_styles.h"
#include "system/startup_wizard.h"
#include "system/time_settings.h"
#include "system/user_table.h"

// Runs two dialogs of the wizard, each filled from layout entries when its start message arrives
// and then driven by the command ids its procedure receives. Next in the first dialog checks the
// typed text against entry 0 of user_table and, once accepted, opens the second dialog over it;
// Next there goes on to the network step. The second dialog keeps the clock and device settings it
// loaded at start, and its Next compares the controls with them to find what changed. The start
// handlers must therefore run before the apply functions.
int32_t startpasswd_failures = 0;

namespace {

constexpr int kOldId = 0x4020, kChangeId = 0x4021, kNewId = 0x4022, kConfirmId = 0x4023;
constexpr int kZoneId = 0x4030, kFormatId = 0x4031, kDateId = 0x4032, kTimeId = 0x4033;
constexpr int kMaxFailures = 3;

// A section and key pair with no layout entry creates nothing, and the step goes on without that
// control. A null caption is passed on as an empty string.
void wizard_labelled(HWND dialog, const char* section, const char* key, const char* cls, DWORD style, int id) {
  if (const ControlLayout* item = layout_item(section, key))
    create_labelled_control(item->w, 0, cls, item->caption ? item->caption : "", style, id, item->x, item->y, item->h,
                            dialog, 0);
}

void button(HWND dialog, const char* section, const char* key, int id) {
  if (const ControlLayout* item = layout_item(section, key))
    CreateWindowEx("button", item->caption ? item->caption : "", kPushButton, 0, id, item->x, item->y, item->w, item->h,
                   dialog, 0);
}

// Reads a password field into a wiped buffer; at most the field's limit.
void read_secret(HWND dialog, int id, TypedSecret& secret) {
  SendDlgItemMessage(dialog, id, MSG_QUERY_TEXT, TYPED_PASSWORD_LIMIT, reinterpret_cast<LPARAM>(secret.text));
}

void clear_field(HWND dialog, int id) { SendDlgItemMessage(dialog, id, MSG_REPLACE_TEXT, 0, LPARAM("")); }

// The key picks the message within the startpasswd section. Callers that empty fields do so before
// this call, and the focus ends on the field to be retyped.
void refuse_password_field(HWND dialog, const char* key, int focus) {
  show_hint_box("startpasswd", key, dialog, BOX_STOP);
  SetFocusChild(GetDlgItem(dialog, focus));
}

// ---- Password step

void start_startpasswd(HWND dialog) {
  startpasswd_failures = 0;
  wizard_labelled(dialog, "startpasswd", "setpasswd_old", "sledit", kPassword, kOldId);
  wizard_labelled(dialog, "startpasswd", "setpasswd_static", "button", kCheckBox, kChangeId);
  // Both new-password fields start disabled to match the unticked check box; on_change_toggle
  // switches them together.
  wizard_labelled(dialog, "startpasswd", "setpasswd_input", "sledit", kPassword | STYLE_DISABLED, kNewId);
  wizard_labelled(dialog, "startpasswd", "setpasswd_check", "sledit", kPassword | STYLE_DISABLED, kConfirmId);
  button(dialog, "startpasswd", "setpasswd_prevstep", WIZARD_PREVIOUS_ID);
  button(dialog, "startpasswd", "setpasswd_nextstep", WIZARD_NEXT_ID);
  button(dialog, "startpasswd", "setpasswd_cancel", DLG_ID_CANCEL);
  for (int id : {kOldId, kNewId, kConfirmId})
    SendDlgItemMessage(dialog, id, MSG_EDIT_SET_LIMIT, TYPED_PASSWORD_LIMIT, 0);
  SetFocusChild(GetDlgItem(dialog, WIZARD_NEXT_ID));
}

void on_change_toggle(HWND dialog) {
  const int on = SendDlgItemMessage(dialog, kChangeId, MSG_BTN_GET_CHECK, 0, 0) == 1 ? 1 : 0;
  enable_labelled_control(dialog, on, kNewId);
  enable_labelled_control(dialog, on, kConfirmId);
}

// Needs user_table filled beforehand, which apply_startpasswd does on each press. The first and
// second mismatch leave the step open for another try; the third raises the count to 3, which
// meets kMaxFailures, so after its message the wizard mode is left and the menus are closed. The
// result is false then too, so the caller opens no further step.
bool old_password_accepted(HWND dialog) {
  TypedSecret old;
  read_secret(dialog, kOldId, old);
  if (credential_matches(user_table[0].password, old.text)) return true;
  ++startpasswd_failures;
  clear_field(dialog, kOldId);
  refuse_password_field(dialog, "setpasswd_clue2", kOldId);
  if (startpasswd_failures >= kMaxFailures) {
    leave_wizard_mode(current_output);
    SendMessage(__gui_hwnd_desktop, MSG_DESK_CLOSE_MENUS, 0, 0);
  }
  return false;
}

bool new_password_stored(HWND dialog) {
  // An unticked box counts as success: the old password stays and the wizard moves on without
  // looking at the two disabled fields.
  if (SendDlgItemMessage(dialog, kChangeId, MSG_BTN_GET_CHECK, 0, 0) != 1) return true;
  TypedSecret typed, confirm;
  read_secret(dialog, kNewId, typed);
  read_secret(dialog, kConfirmId, confirm);
  // This test must precede the comparison, because two empty fields are equal and would otherwise
  // be accepted as a new password.
  if (typed.empty()) {
    refuse_password_field(dialog, "passwdnull", kNewId);
    return false;
  }
  // Both fields are emptied on a mismatch, since masked text does not show which of the two was
  // mistyped.
  if (std::strncmp(typed.text, confirm.text, TYPED_PASSWORD_LIMIT) != 0) {
    clear_field(dialog, kNewId);
    clear_field(dialog, kConfirmId);
    refuse_password_field(dialog, "setpasswd_clue", kNewId);
    return false;
  }
  make_credential(typed.text, user_table[0].password);
  get_output_session(current_output);
  return true;
}

void apply_startpasswd(HWND dialog) {
  get_output_session(current_output);
  // Loaded again on every press, so the comparison uses the current table and not one left from an
  // earlier attempt.
  get_user_table(user_table);
  if (!old_password_accepted(dialog)) return;
  if (get_output_login_id(current_output) < 0) set_output_login(-1, 0, main_output);
  if (!new_password_stored(dialog)) return;
  // Reached only when both checks pass. After two wrong old passwords, a right one with mismatched
  // new passwords leaves the count at 2, and one more wrong old password ends the wizard.
  startpasswd_failures = 0;
  enter_wizard_mode(current_output);
  open_starttime(dialog);
}

LRESULT startpasswd_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: start_startpasswd(dialog); break;
    case MSG_ITEM_COMMAND: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      if (id == kChangeId) on_change_toggle(dialog);
      if (id == WIZARD_NEXT_ID) apply_startpasswd(dialog);
      if (id == WIZARD_PREVIOUS_ID) wizard_previous(dialog, 1);
      // The question is asked only for Cancel, and the wizard ends only if the user agrees.
      if (id == DLG_ID_CANCEL && ask_leave_wizard(dialog)) end_startup_wizard();
      break;
    }
    default: return wizard_default(dialog, message, wParam, lParam);
  }
  return DefaultWindowProc(dialog, message, wParam, lParam);
}

// ---- Time step

local_time starttime_clock{};
// The settings as they were when the time step started; apply_starttime takes its date format as
// the baseline for spotting a change.
DeviceInfo starttime_device_info{};

// Changes only the controls. starttime_clock stays as loaded, so values shown for another zone
// still count as a change on Next.
void show_clock(HWND dialog, const local_time& t) {
  char date[16];
  format_date_text(date, current_date_format, t.year, t.month, t.day);
  SendDlgItemMessage(dialog, kDateId, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(date));
  SendDlgItemMessage(dialog, kTimeId, MSG_CB_TIME_SET_FIELD, 1, t.hour);
  SendDlgItemMessage(dialog, kTimeId, MSG_CB_TIME_SET_FIELD, 2, t.minute);
  SendDlgItemMessage(dialog, kTimeId, MSG_CB_TIME_SET_FIELD, 3, t.second);
}

void start_starttime(HWND dialog) {
  get_output_session(main_output);
  get_local_time(&starttime_clock);
  select_timezone_by_offset(starttime_clock);
  get_output_session(main_output);
  get_device_info(&starttime_device_info);
  current_date_format = starttime_device_info.date_format;

  wizard_labelled(dialog, "starttime", "starttime_zone", "combobox", kDropList, kZoneId);
  wizard_labelled(dialog, "starttime", "starttime_dateformat", "combobox", kDropList, kFormatId);
  wizard_labelled(dialog, "starttime", "starttime_date", "combobox", kDateBox, kDateId);
  wizard_labelled(dialog, "starttime", "starttime_time", "combobox", kTimeBox, kTimeId);
  button(dialog, "starttime", "guide_prevstep", WIZARD_PREVIOUS_ID);
  button(dialog, "starttime", "guide_nextstep", WIZARD_NEXT_ID);
  button(dialog, "starttime", "guide_cancel", DLG_ID_CANCEL);

  // Each list is filled before its value is selected, because the entry has to exist first.
  fill_timezone_list(dialog, kZoneId);
  SendDlgItemMessage(dialog, kZoneId, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(current_timezone_index), 0);
  fill_date_format_list(dialog, kFormatId);
  SendDlgItemMessage(dialog, kFormatId, MSG_CB_SET_CUR_VALUE, starttime_device_info.date_format, 0);
  SendDlgItemMessage(dialog, kTimeId, MSG_CB_TIME_SET_FIELDS, 3, 0);
  // The range messages count fields from 0 while MSG_CB_TIME_SET_FIELD counts from 1: range 0 to
  // 23 on field 0 bounds the hour, which show_clock sets as field 1.
  SendDlgItemMessage(dialog, kTimeId, MSG_CB_TIME_SET_FIELD0_RANGE, 0, 23);
  SendDlgItemMessage(dialog, kTimeId, MSG_CB_TIME_SET_FIELD1_RANGE, 0, 59);
  SendDlgItemMessage(dialog, kTimeId, MSG_CB_TIME_SET_FIELD2_RANGE, 0, 59);
  show_clock(dialog, starttime_clock);
  SetFocusChild(GetDlgItem(dialog, WIZARD_NEXT_ID));
}

// Gives -1 when the control does not exist, as date_part and time_field do.
int value_of(HWND dialog, int id) {
  return GetDlgItem(dialog, id) ? static_cast<int>(SendDlgItemMessage(dialog, id, MSG_CB_GET_CUR_VALUE, 0, 0)) : -1;
}

int date_part(HWND dialog, int message) {
  return GetDlgItem(dialog, kDateId) ? static_cast<int>(SendDlgItemMessage(dialog, kDateId, message, 0, 0)) : -1;
}

int time_field(HWND dialog, int field) {
  return GetDlgItem(dialog, kTimeId)
             ? static_cast<int>(SendDlgItemMessage(dialog, kTimeId, MSG_CB_TIME_GET_FIELD, field, 0))
             : -1;
}

// Starts from a fresh clock reading and not from the shown values, so trying several zones does
// not pile up conversions: picking one zone and then another converts from current_timezone_index
// both times. A date or time edited by hand is replaced. The index itself changes only on Next.
void on_zone_change(HWND dialog) {
  const int zone = value_of(dialog, kZoneId);
  get_output_session(main_output);
  local_time now{};
  get_local_time(&now);
  convert_zone_time(zone, current_timezone_index, &now);
  show_clock(dialog, now);
}

// The date parts are read before the text is replaced, so an edited date survives: year 2024,
// month 3, day 5 stays that day in the new order. The shared current_date_format changes at once,
// and cancel_starttime restores it.
void on_format_change(HWND dialog) {
  const int year = date_part(dialog, MSG_CB_DATE_GET_YEAR);
  const int month = date_part(dialog, MSG_CB_DATE_GET_MONTH);
  const int day = date_part(dialog, MSG_CB_DATE_GET_DAY);
  current_date_format = value_of(dialog, kFormatId);
  char date[16];
  format_date_text(date, current_date_format, year, month, day);
  SendDlgItemMessage(dialog, kDateId, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(date));
}

void apply_starttime(HWND dialog) {
  const int format = value_of(dialog, kFormatId);
  app_device_info.date_format = static_cast<uint8_t>(format);
  const int zone = value_of(dialog, kZoneId);
  const local_time shown{date_part(dialog, MSG_CB_DATE_GET_YEAR),
                         date_part(dialog, MSG_CB_DATE_GET_MONTH),
                         date_part(dialog, MSG_CB_DATE_GET_DAY),
                         time_field(dialog, 1),
                         time_field(dialog, 2),
                         time_field(dialog, 3),
                         zone_offset_word(zone)};
  const local_time& c = starttime_clock;
  // The controls are compared with the clock loaded at start, not with the present time, so time
  // spent in the dialog is no change by itself. The zone is compared by index, since different
  // zones can share one offset.
  const bool changed = shown.year != c.year || shown.month != c.month || shown.day != c.day || shown.hour != c.hour ||
                       shown.minute != c.minute || shown.second != c.second || zone != current_timezone_index;
  if (changed) {
    current_timezone_index = zone;
    dst_block dst = read_dst(app_device_info);
    // Automatic daylight saving depends on the zone and is worked out again for the new one; a
    // block that is not automatic is left as it is.
    if (dst.automatic) {
      apply_automatic_dst(dst, zone);
      write_dst(app_device_info, dst);
    }
    get_output_session(main_output);
    starttime_clock = shown;
  }
  if (format == starttime_device_info.date_format) return;
  get_output_session(main_output);
  set_device_info(&app_device_info);
  current_date_format = format;
}

// Declining the question leaves everything untouched. Otherwise the settings are reloaded before
// the date format is taken from them, which undoes a format tried out in the list.
void cancel_starttime(HWND dialog) {
  if (!ask_leave_wizard(dialog)) return;
  logout_output_user(current_output, get_output_login_id(main_output));
  leave_wizard_mode(main_output);
  get_output_session(main_output);
  refresh_app_device_info();
  current_date_format = app_device_info.date_format;
  SendMessage(__gui_hwnd_desktop, MSG_DESK_CLOSE_MENUS, 0, 0);
}

LRESULT starttime_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: start_starttime(dialog); break;
    case MSG_ITEM_COMMAND: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      const int code = static_cast<int>(wParam >> 16);
      // The high word of wParam carries the notification code; the two lists react to code 1 only,
      // so their other notifications do not redraw the date or time.
      if (id == kZoneId && code == 1) on_zone_change(dialog);
      if (id == kFormatId && code == 1) on_format_change(dialog);
      if (id == WIZARD_NEXT_ID) {
        // Returns no result, so Next always continues to the network step, even when nothing was
        // changed.
        apply_starttime(dialog);
        enter_wizard_mode(main_output);
        open_startnetset(dialog);
      }
      if (id == WIZARD_PREVIOUS_ID) wizard_previous(dialog, 2);
      if (id == DLG_ID_CANCEL) cancel_starttime(dialog);
      break;
    }
    default: return wizard_default(dialog, message, wParam, lParam);
  }
  return DefaultWindowProc(dialog, message, wParam, lParam);
}

}  // namespace

// Enters wizard mode itself because it may be the first step opened; for the time step,
// apply_startpasswd does this just before calling open_starttime.
int open_startpasswd(int output, HWND host) {
  enter_wizard_mode(output);
  return run_wizard_step("startpasswd", "win_startpasswd", host, startpasswd_proc, 2);
}

int open_starttime(HWND host) { return run_wizard_step("starttime", "win_starttime", host, starttime_proc, 3); }
