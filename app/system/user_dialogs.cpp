// The add-user and modify-user dialogs: every field checked against a fresh
// copy of the simulated device's table, the first failure reported.
#include <cstdio>
#include <cstring>

#include "core/device/credentials.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "system/control_styles.h"
#include "system/user_fields.h"
#include "system/user_table.h"
#include "system/users.h"

// Entry the add dialog fills: taken from selected_user_index at start, and moved by
// check_useradd_input to the first free entry when it is out of range or already named.
int32_t useradd_index = 0;
// Entry the modify dialog works on, copied from selected_user_index at start; 0 is the
// administrator's entry.
int32_t usermodify_index = 0;

namespace {

constexpr DWORD kMacEdit = 0x4800000A;
constexpr int kAddVisit = 94, kModifyVisit = 96;
constexpr int kMacTextSize = 64;

// Language 2 drops bit 0x100 from the style; the same language also switches the rule in
// user_name_valid and the hint in show_user_error.
DWORD name_style() { return app_device_info.language == 2 ? 0x48000000 : 0x48000100; }

// A labelled row at the item's y less shift; false when the item is missing.
bool user_labelled(HWND dialog, const char* section, const char* key, const char* cls, DWORD style, DWORD ex_style,
                   int id, int shift = 0) {
  const ControlLayout* item = layout_item(section, key);
  if (!item) return false;
  create_labelled_control(item->w, ex_style, cls, item->caption ? item->caption : "", style, id, item->x,
                          item->y - shift, item->h, dialog, 0);
  return true;
}

// How far the rows below a row left out move up: the distance to the next
// row, so that they keep the spacing of the rows around them.
int row_step(const char* section, const char* key, const char* next_key) {
  // With rows at y 120 and 160 the step is 40. If the next row is missing or not lower down, the
  // item's own height stands in; a missing item gives 0, so nothing moves.
  const ControlLayout* item = layout_item(section, key);
  const ControlLayout* next = layout_item(section, next_key);
  if (!item) return 0;
  return next && next->y > item->y ? next->y - item->y : item->h;
}

// Builds the label and the address field by hand within the item's width. With an item 300 wide
// and label_width_tenths at 4, the label gets 120 and the field the remaining 180; taking the
// remainder keeps the two flush after the integer division.
void mac_row(HWND dialog, const char* section, int id, int shift) {
  const ControlLayout* item = layout_item(section, "usermac");
  if (!item) return;
  const int label_width = item->w * label_width_tenths / 10;
  CreateWindowEx("static", item->caption ? item->caption : "", 0x48000105, 0x10, id + LABEL_ID_OFFSET, item->x,
                 item->y - shift, label_width, item->h, dialog, 0);
  CreateWindowEx("ipedit", "", kMacEdit, 0x80000, id, item->x + label_width, item->y - shift, item->w - label_width,
                 item->h, dialog, 0);
}

void ok_cancel_buttons(HWND dialog, const char* section) {
  create_bottom_button(dialog, section, "ok", PAGE_ID_OK, kPushButton);
  create_bottom_button(dialog, section, "cancel", DLG_ID_CANCEL, kPushButton);
}

void show_mac(HWND dialog, int id, const uint8_t mac[6]) {
  char text[128];
  format_mac_address(text, mac);
  SendDlgItemMessage(dialog, id, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
}

void read_mac(HWND dialog, int id, uint8_t mac[6]) {
  // Zeroed and one byte longer than the length asked for, so parse_mac_address gets a terminated
  // string even when all 64 characters come back.
  char text[kMacTextSize + 1] = {};
  SendDlgItemMessage(dialog, id, MSG_QUERY_TEXT, kMacTextSize, reinterpret_cast<LPARAM>(text));
  parse_mac_address(text, mac);
}

// Either every pair of the MAC address is typed or none is (no binding);
// a pair left empty would read as 00.
bool mac_complete(HWND dialog, int id) {
  // Counts the empty pairs, which are asked for at the even field numbers 0 to 10. Two pairs typed
  // leave 4 empty and the address is refused; 0 or 6 empty passes.
  int empty = 0;
  for (WPARAM pair = 0; pair < 6; ++pair) {
    // Zeroed on each turn, so a field that returns nothing counts as empty instead of repeating
    // the pair before it.
    char text[8] = {};
    SendDlgItemMessage(dialog, id, MSG_IPEDIT_GET_FIELD_TEXT, pair * 2, reinterpret_cast<LPARAM>(text));
    empty += text[0] == '\0';
  }
  return empty == 0 || empty == 6;
}

// Refills user_table before the dialog ends, which drops what the dialog wrote into it, such as
// the default rights start_useradd puts into the chosen entry. Cancel and a passed OK both get
// here through MSG_CLOSE_REQUEST.
void close_user_dialog(HWND dialog) {
  get_output_session(current_output);
  get_user_table(user_table);
  EndDialog(dialog, 0);
}

// The name rules of both dialogs; copies an accepted name into the entry.
int check_name(HWND dialog, int id, UserRecord* table, int entry) {
  TypedSecret name;
  read_typed(dialog, id, name);
  // The order decides which failure is reported: empty first, then forbidden characters, then a
  // name in use. The last test skips the entry itself, so an unchanged name is accepted.
  if (name.empty()) return USER_NAME_EMPTY;
  if (!user_name_valid(name.text)) return USER_NAME_INVALID;
  if (user_name_taken(table, entry, name.text)) return USER_NAME_USED;
  // Clearing the whole field first leaves no tail of a longer old name behind. The copy takes
  // USER_NAME_LIMIT + 1 bytes to include the terminator, so both buffers must be at least that
  // long.
  std::memset(table[entry].name, 0, sizeof table[entry].name);
  std::memcpy(table[entry].name, name.text, USER_NAME_LIMIT + 1);
  return 0;
}

int check_new_password(HWND dialog, int password_id, int confirm_id, UserRecord& user) {
  TypedSecret typed, confirm;
  read_typed(dialog, password_id, typed);
  read_typed(dialog, confirm_id, confirm);
  // An empty first field is reported as empty even if the confirmation holds text. The credential
  // is replaced only once both fields agree, so a failure leaves user.password as it was.
  if (typed.empty()) return USER_PASSWORD_EMPTY;
  if (std::strncmp(typed.text, confirm.text, TYPED_PASSWORD_LIMIT) != 0) return USER_PASSWORDS_DIFFER;
  make_credential(typed.text, user.password);
  return 0;
}

// The layout section and control ids that let show_user_error serve both dialogs; 0 stands for a
// field the dialog lacks, as the add dialog has no old password.
struct DialogIds {
  const char* section;
  int name, password, confirm, old, mac;
};

// Turns the code from a check into a hint and puts the focus on the field to correct. Wrong or
// differing passwords are also cleared so that they are typed afresh; a full table has no field to
// go to.
void show_user_error(HWND dialog, const DialogIds& ids, int code) {
  switch (code) {
    case USER_PASSWORDS_DIFFER:
      show_hint_box(ids.section, "passwdmismatch", dialog, BOX_STOP);
      clear_text(dialog, ids.password);
      clear_text(dialog, ids.confirm);
      focus(dialog, ids.password);
      break;
    case USER_NAME_EMPTY:
      show_hint_box(ids.section, "namenull", dialog, BOX_INFORMATION);
      focus(dialog, ids.name);
      break;
    case USER_NAME_INVALID:
      if (app_device_info.language == 2)
        show_name_hint(ids.section, "username", dialog);
      else
        show_hint_box(ids.section, "invalidname", dialog, BOX_INFORMATION);
      focus(dialog, ids.name);
      break;
    case USER_NAME_USED:
      show_hint_box(ids.section, "nameused", dialog, BOX_INFORMATION);
      focus(dialog, ids.name);
      break;
    case USER_TABLE_FULL: show_hint_box("userset", "user_limit", dialog, BOX_INFORMATION); break;
    case USER_OLD_PASSWORD_WRONG:
      show_hint_box(ids.section, "oldpasswderror", dialog, BOX_STOP);
      clear_text(dialog, ids.old);
      focus(dialog, ids.old);
      break;
    case USER_PASSWORD_EMPTY:
      show_hint_box(ids.section, "passwdnull", dialog, BOX_STOP);
      focus(dialog, ids.password);
      break;
    case USER_MAC_INCOMPLETE:
      show_valid_wanted_hint(ids.section, "usermac", dialog);
      focus(dialog, ids.mac);
      break;
    default: {
      // A code without a case of its own is passed on to the hint as a number.
      show_code_hint("commons", "savefailed_code", dialog, code);
    }
  }
}

const DialogIds kAddIds{"useradd", USERADD_NAME, USERADD_PASSWORD, USERADD_CONFIRM, 0, USERADD_MAC};
const DialogIds kModifyIds{"usermodify",       USERMODIFY_NAME, USERMODIFY_PASSWORD,
                           USERMODIFY_CONFIRM, USERMODIFY_OLD,  USERMODIFY_MAC};

// Handles the messages both dialogs treat alike. True means the message is answered with *result;
// false lets the caller pass it on to BaseDialogProc.
bool dialog_common(HWND dialog, int message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (message) {
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return true;
    case MSG_CLOSE_REQUEST: close_user_dialog(dialog); return true;
    case MSG_ERASE_BACKGROUND:
      erase_dialog_background(dialog, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return true;
    case MSG_DRAW_CLIENT: {
      const HDC dc = BeginPaint(dialog);
      EndPaint(dialog, dc);
      return false;
    }
    default: return false;
  }
}

// OK runs the check; cancel and a passed check close the dialog.
void ok_or_cancel(HWND dialog, int id, int (*check)(HWND), const DialogIds& ids) {
  if (id == DLG_ID_CANCEL) SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  if (id != PAGE_ID_OK) return;
  // A failed check keeps the dialog open after the hint, so the user can correct the field and
  // press OK again.
  const int code = check(dialog);
  if (code != 0)
    show_user_error(dialog, ids, code);
  else
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
}

// ---- Add

void start_useradd(HWND dialog) {
  useradd_index = selected_user_index;
  user_labelled(dialog, "useradd", "username", "sledit", name_style(), 0x10000, USERADD_NAME);
  user_labelled(dialog, "useradd", "password", "sledit", kPassword, 0, USERADD_PASSWORD);
  user_labelled(dialog, "useradd", "confirm", "sledit", kPassword, 0, USERADD_CONFIRM);
  user_labelled(dialog, "useradd", "level", "combobox", kDropList, 0, USERADD_LEVEL);
  mac_row(dialog, "useradd", USERADD_MAC, 0);
  ok_cancel_buttons(dialog, "useradd");
  // read_typed fetches at most this many characters, so the name field gets the same limit as the
  // two password fields.
  for (int id : {USERADD_NAME, USERADD_PASSWORD, USERADD_CONFIRM})
    SendDlgItemMessage(dialog, id, MSG_EDIT_SET_LIMIT, TYPED_PASSWORD_LIMIT, 0);
  // The captions come from the usermodify section, so both dialogs list the same levels; a change
  // there shows in the add dialog too.
  fill_user_level_combobox(dialog, USERADD_LEVEL, "usermodify");
  SendDlgItemMessage(dialog, USERADD_LEVEL, MSG_CB_SET_CUR_VALUE, 0, 0);
  // The selected index may lie outside the table. Then no entry is touched here, and the check on
  // OK picks a free one.
  if (useradd_index >= 0 && useradd_index < USER_COUNT) {
    get_default_user_rights(USER_LEVEL_LOW, &user_table[useradd_index]);
    show_mac(dialog, USERADD_MAC, user_table[useradd_index].mac);
  }
  focus(dialog, DLG_ID_CANCEL);
}

LRESULT useradd_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_DIALOG_START) start_useradd(dialog);
  // The low 16 bits of wParam carry the control id. Commands end here, while the start message
  // still goes on to BaseDialogProc once the controls exist.
  if (message == MSG_ITEM_COMMAND) {
    ok_or_cancel(dialog, static_cast<int>(wParam & 0xFFFF), check_useradd_input, kAddIds);
    return 0;
  }
  LRESULT result = 0;
  if (dialog_common(dialog, message, wParam, lParam, &result)) return result;
  return BaseDialogProc(dialog, message, wParam, lParam);
}

// ---- Modify

void start_usermodify(HWND dialog) {
  usermodify_index = selected_user_index;
  // Entry 0 is the administrator: its name is shown as fixed text and the old password is asked
  // for. Other entries get an editable name and a level, but no old password row.
  const bool administrator = usermodify_index == 0;
  int shift = 0;
  if (administrator) {
    user_labelled(dialog, "usermodify", "username", "static", 0x4800000D, 0x10000, USERMODIFY_NAME);
    user_labelled(dialog, "usermodify", "oldpasswd_admin", "sledit", kPassword, 0, USERMODIFY_OLD);
  } else {
    user_labelled(dialog, "usermodify", "username", "sledit", name_style(), 0x10000, USERMODIFY_NAME);
    // Closes the gap of the missing old password row: with that row at y 80 and the check box at
    // 120, everything from the check box down moves up by 40.
    shift = row_step("usermodify", "oldpasswd_admin", "enable_changepasswd");
  }
  user_labelled(dialog, "usermodify", "enable_changepasswd", "button", kCheckBox, 0, USERMODIFY_CHANGE, shift);
  user_labelled(dialog, "usermodify", "password", "sledit", kPassword, 0, USERMODIFY_PASSWORD, shift);
  user_labelled(dialog, "usermodify", "confirm", "sledit", kPassword, 0, USERMODIFY_CONFIRM, shift);
  if (!administrator)
    user_labelled(dialog, "usermodify", "level", "combobox", kDropList, 0, USERMODIFY_LEVEL, shift);
  else
    shift += row_step("usermodify", "level", "usermac");
  // For the administrator the shift now covers the missing level row, for other users the missing
  // old password row, so the address follows the last row shown in either layout.
  mac_row(dialog, "usermodify", USERMODIFY_MAC, shift);
  ok_cancel_buttons(dialog, "usermodify");

  // An index outside the table leaves the controls built but unfilled, because user_table must not
  // be read there.
  if (usermodify_index < 0 || usermodify_index >= USER_COUNT) return;
  const UserRecord& user = user_table[usermodify_index];
  SendDlgItemMessage(dialog, USERMODIFY_NAME, MSG_EDIT_SET_LIMIT, USER_NAME_LIMIT, 0);
  // The precision caps the read in case the stored name fills its array without a terminator, and
  // the buffer has one byte more to add it.
  char name[sizeof user.name + 1];
  std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof user.name), user.name);
  SetDlgItemText(dialog, USERMODIFY_NAME, name);
  if (administrator) SendDlgItemMessage(dialog, USERMODIFY_OLD, MSG_EDIT_SET_LIMIT, TYPED_PASSWORD_LIMIT, 0);
  SendDlgItemMessage(dialog, USERMODIFY_CHANGE, MSG_BTN_SET_CHECK, 0, 0);
  // Both password fields start disabled to match the unticked change box; usermodify_proc switches
  // them with the box, and the check reads them only while it is ticked.
  for (int id : {USERMODIFY_PASSWORD, USERMODIFY_CONFIRM}) {
    SendDlgItemMessage(dialog, id, MSG_EDIT_SET_LIMIT, TYPED_PASSWORD_LIMIT, 0);
    SendDlgItemMessage(dialog, id, MSG_SET_ENABLED, 0, 0);
  }
  if (!administrator) {
    fill_user_level_combobox(dialog, USERMODIFY_LEVEL, "usermodify");
    SendDlgItemMessage(dialog, USERMODIFY_LEVEL, MSG_CB_SET_CUR_VALUE, user.level, 0);
  }
  show_mac(dialog, USERMODIFY_MAC, user.mac);
  focus(dialog, DLG_ID_CANCEL);
}

LRESULT usermodify_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_DIALOG_START) start_usermodify(dialog);
  if (message == MSG_ITEM_COMMAND) {
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == USERMODIFY_CHANGE) {
      // An answer other than 1 counts as unticked and disables both password fields.
      const int on = SendDlgItemMessage(dialog, USERMODIFY_CHANGE, MSG_BTN_GET_CHECK, 0, 0) == 1 ? 1 : 0;
      SendDlgItemMessage(dialog, USERMODIFY_PASSWORD, MSG_SET_ENABLED, on, 0);
      SendDlgItemMessage(dialog, USERMODIFY_CONFIRM, MSG_SET_ENABLED, on, 0);
    }
    ok_or_cancel(dialog, id, check_usermodify_input, kModifyIds);
    return 0;
  }
  LRESULT result = 0;
  if (dialog_common(dialog, message, wParam, lParam, &result)) return result;
  return BaseDialogProc(dialog, message, wParam, lParam);
}

}  // namespace

int check_useradd_input(HWND dialog) {
  get_output_session(current_output);
  // The fields are written into a local copy, so a check that fails half-way leaves user_table
  // unchanged.
  UserRecord table[USER_COUNT];
  get_user_table(table);
  // The chosen entry is kept if it is still free, that is, if its name is empty. Otherwise the
  // first free one is taken: with entries 0 to 2 named and index 1 selected, entry 3 is used. Both
  // indexes move, so a second try after an error starts from the same entry.
  if (useradd_index < 0 || useradd_index >= USER_COUNT || table[useradd_index].name[0] != '\0') {
    int free_entry = -1;
    for (int i = 0; i < USER_COUNT && free_entry < 0; ++i)
      if (table[i].name[0] == '\0') free_entry = i;
    if (free_entry < 0) return USER_TABLE_FULL;
    useradd_index = selected_user_index = free_entry;
  }
  UserRecord& user = table[useradd_index];
  if (const int code = check_name(dialog, USERADD_NAME, table, useradd_index)) return code;
  if (const int code = check_new_password(dialog, USERADD_PASSWORD, USERADD_CONFIRM, user)) return code;
  const int level = static_cast<int>(SendDlgItemMessage(dialog, USERADD_LEVEL, MSG_CB_GET_CUR_VALUE, 0, 0));
  get_default_user_rights(level, &user);
  if (!mac_complete(dialog, USERADD_MAC)) return USER_MAC_INCOMPLETE;
  read_mac(dialog, USERADD_MAC, user.mac);
  get_output_session(current_output);
  return 0;
}

int check_usermodify_input(HWND dialog) {
  get_output_session(current_output);
  UserRecord table[USER_COUNT];
  get_user_table(table);
  if (usermodify_index < 0 || usermodify_index >= USER_COUNT) return USER_NAME_EMPTY;
  UserRecord& user = table[usermodify_index];
  // The administrator's name cannot be edited here, so the old password is checked instead, even
  // when the password is to stay. This must come before check_new_password, which overwrites the
  // credential compared here.
  if (usermodify_index != 0) {
    if (const int code = check_name(dialog, USERMODIFY_NAME, table, usermodify_index)) return code;
  } else {
    TypedSecret old;
    read_typed(dialog, USERMODIFY_OLD, old);
    if (!credential_matches(user.password, old.text)) return USER_OLD_PASSWORD_WRONG;
  }
  // With the box unticked, text left in the disabled password fields is ignored and the stored
  // credential stays.
  if (SendDlgItemMessage(dialog, USERMODIFY_CHANGE, MSG_BTN_GET_CHECK, 0, 0) == 1)
    if (const int code = check_new_password(dialog, USERMODIFY_PASSWORD, USERMODIFY_CONFIRM, user)) return code;
  if (usermodify_index != 0) {
    const int level = static_cast<int>(SendDlgItemMessage(dialog, USERMODIFY_LEVEL, MSG_CB_GET_CUR_VALUE, 0, 0));
    // Default rights are loaded only when the level changes; loading them on every OK would
    // replace rights that were set one by one for this user.
    if (level != user.level) get_default_user_rights(level, &user);
  }
  if (!mac_complete(dialog, USERMODIFY_MAC)) return USER_MAC_INCOMPLETE;
  read_mac(dialog, USERMODIFY_MAC, user.mac);
  get_output_session(current_output);
  return 0;
}

int open_useradd(HWND host) {
  // Only the session user with index 0 gets the dialog. The comma expression shows the refusal and
  // still returns 0, so the caller cannot tell it from a dialog that was closed.
  if (get_output_user_index(current_output) != 0) return show_no_permission(host), 0;
  run_centred_dialog("useradd", "win_useradd", host, useradd_proc, SETTINGS_DIALOG_STYLE, kAddVisit);
  return 0;
}

int open_usermodify(HWND host) {
  // Same gate as in open_useradd; the entry to edit must already be in selected_user_index, which
  // start_usermodify reads.
  if (get_output_user_index(current_output) != 0) return show_no_permission(host), 0;
  run_centred_dialog("usermodify", "win_usermodify", host, usermodify_proc, SETTINGS_DIALOG_STYLE, kModifyVisit);
  return 0;
}
