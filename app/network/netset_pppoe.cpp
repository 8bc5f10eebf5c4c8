// The PPPoE tab: dial-up on or off with its account; a change asks whether
// the device may restart. The simulated device stores nothing.
#include <cstring>

#include "core/device/outputs.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "network/dialog_items.h"
#include "network/field_buffer.h"
#include "network/netset.h"
#include "network/network_record.h"
#include "network/nic_fields.h"

namespace {

constexpr int kPppoeEnableId = 20302, kPppoeUserId = 20303, kPppoePasswordId = 20304;
constexpr int kPppoeUserLimit = 32, kPppoePasswordLimit = 16;
// The one error apply_pppoe returns; show_pppoe_error answers it with a hint on the user field.
constexpr int kNoUser = 0x2000DF;
// The answer of ask_yes_no that counts as consent; any other result is taken as a refusal.
constexpr int kQuestionYes = 6;

// Shows the box's current state on both account rows, so it runs after the box is set by
// load_pppoe or clicked by the user.
void follow_box(HWND tab) {
  const int on = box_checked(tab, kPppoeEnableId) ? 1 : 0;
  enable_labelled_control(tab, on, kPppoeUserId);
  enable_labelled_control(tab, on, kPppoePasswordId);
}

// Fills the tab from the device record. It serves both the first display and the return to the
// stored values after a refused restart.
void load_pppoe(HWND tab, int output) {
  network_fields record = read_network_fields(output);
  SendDlgItemMessage(tab, kPppoeEnableId, MSG_BTN_SET_CHECK, record.pppoe_enabled ? 1 : 0, 0);
  FieldBuffer<kPppoeUserLimit> user;
  // The record's arrays are as long as the limits, so a full-length name or password has no
  // terminator; the buffers make them usable as strings.
  std::memcpy(user.text, record.pppoe_user, kPppoeUserLimit);
  FieldBuffer<kPppoePasswordLimit> password;
  std::memcpy(password.text, record.pppoe_password, kPppoePasswordLimit);
  // The record's copy of the password is wiped once the buffer has it; moving this above the copy
  // would show an empty password.
  sodium_memzero(record.pppoe_password, sizeof record.pppoe_password);
  SendDlgItemMessage(tab, kPppoeUserId, MSG_EDIT_SET_LIMIT, kPppoeUserLimit, 0);
  SendDlgItemMessage(tab, kPppoeUserId, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(user.text));
  SendDlgItemMessage(tab, kPppoePasswordId, MSG_EDIT_SET_LIMIT, kPppoePasswordLimit, 0);
  SendDlgItemMessage(tab, kPppoePasswordId, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(password.text));
  follow_box(tab);
}

void create_pppoe(HWND tab) {
  create_netset_buttons(tab, "pppoe_apply", "pppoe_close");
  create_netset_row(tab, "pppoeenable", "button", kCheckBox, kPppoeEnableId);
  create_netset_row(tab, "username", "sledit", kEdit | STYLE_DISABLED, kPppoeUserId);
  create_netset_row(tab, "passwd", "sledit", kPassword | STYLE_DISABLED, kPppoePasswordId);
  load_pppoe(tab, main_output);
}

// Compares the tab with the stored record and asks about a restart only if they differ. Returns
// kNoUser for a missing user name and 0 otherwise, including when the user says no.
int apply_pppoe(HWND tab, int output) {
  network_fields stored = read_network_fields(output);
  network_fields working = read_network_fields(output);
  working.pppoe_enabled = box_checked(tab, kPppoeEnableId) ? 1 : 0;
  FieldBuffer<kPppoeUserLimit> user;
  FieldBuffer<kPppoePasswordLimit> password;
  // The account matters only with dial-up on; with the box clear the buffers stay unread and the
  // user name may be empty.
  if (working.pppoe_enabled) {
    user.read(tab, kPppoeUserId);
    if (user.empty()) return kNoUser;
    password.read(tab, kPppoePasswordId);
  }
  // With dial-up off before and after, account text is ignored. Turning it off when the record has
  // it on differs in the first test and leads to the question.
  const bool same =
      working.pppoe_enabled == stored.pppoe_enabled &&
      (!working.pppoe_enabled || (user.equals(stored.pppoe_user) && password.equals(stored.pppoe_password)));
  // Has to follow the comparison above, which still reads the stored password.
  sodium_memzero(stored.pppoe_password, sizeof stored.pppoe_password);
  if (same) {
    get_output_session(output);
    return 0;
  }
  SetPowerKeyDownFlag(1);
  const int answer = ask_yes_no("netset", "pppoereboothint", tab);
  SetPowerKeyDownFlag(0);
  if (answer == kQuestionYes) {
    get_output_session(output);
    // The menu takes no input while the restart hint is open and is enabled again when the call
    // returns.
    EnableWindow(systemmenu_window, 0);
    open_shutdownhint(tab, 1);
    EnableWindow(systemmenu_window, 1);
  } else {
    // Refusing puts the stored values back in the fields, so the tab does not go on showing a
    // change that was turned down.
    load_pppoe(tab, output);
  }
  return 0;
}

void show_pppoe_error(HWND tab, int code) {
  if (code == kNoUser) {
    show_valid_wanted_hint("netset", "username", tab);
    SetFocusChild(GetDlgItem(tab, kPppoeUserId));
    return;
  }
  show_netset_error(code, tab);
}

}  // namespace

LRESULT netset_pppoe_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_PAGE_CREATED) {
    create_pppoe(tab);
    return 0;
  }
  if (message == MSG_ITEM_COMMAND) {
    const int id = command_id(wParam);
    if (id == kPppoeEnableId) {
      follow_box(tab);
      enable_apply(tab);
    } else if ((id == kPppoeUserId || id == kPppoePasswordId) && command_code(wParam) == NOTIFY_EDIT_CHANGED_SLE) {
      enable_apply(tab);
    } else if (id == PAGE_ID_APPLY) {
      // Zero also covers a refused restart. Disabling Apply fits that case too, because the fields
      // have just been reloaded from the record.
      if (const int code = apply_pppoe(tab, main_output))
        show_pppoe_error(tab, code);
      else
        SendDlgItemMessage(tab, PAGE_ID_APPLY, MSG_SET_ENABLED, 0, 0);
    } else if (id == PAGE_ID_CLOSE) {
      close_netset_menu();
    }
  }
  return netset_tab_default(tab, message, wParam, lParam);
}
