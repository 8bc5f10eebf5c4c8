// The NTP and e-mail tabs. The device keeps neither setting: both load from
// empty records, apply checks the fields and stores nothing, and the test
// mail, once the server and receiver are filled in, says it was not sent:
// no mail server is reached from here.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/device/outputs.h"
#include "core/pages/address_check.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_open.h"
#include "network/dialog_items.h"
#include "network/field_buffer.h"
#include "network/netset.h"
#include "network/nic_fields.h"

namespace {

// ---- NTP

constexpr int kNtpEnable = 20336, kInterval = 20337, kNtpServer = 20338, kNtpPort = 20339;
// apply_ntp returns these codes for a refused field and 0 for success; show_ntp_error has a branch
// for each of them, so a new code needs one there too.
constexpr int kIntervalRange = 0x2000E0, kNtpPortRange = 0x2000E1, kBadNtpServer = -20;
// The check in apply_ntp and the hint in show_ntp_error share this limit, so the range the user
// reads is the range that is enforced.
constexpr int kIntervalMax = 10080;

// Reads the box as it stands now, so it has to run after the box has changed: at the end of
// create_ntp and on each click on the box.
void ntp_rows_follow(HWND tab) {
  const int on = box_checked(tab, kNtpEnable) ? 1 : 0;
  for (int id : {kInterval, kNtpServer, kNtpPort}) enable_labelled_control(tab, on, id);
}

void create_ntp(HWND tab) {
  create_netset_buttons(tab, "ntp_apply", "ntp_close");
  create_netset_row(tab, "ntpenable", "button", kCheckBox, kNtpEnable);
  create_netset_row(tab, "interval", "sledit", kEdit | kDigits | STYLE_DISABLED, kInterval);
  create_netset_row(tab, "ntpserver", "sledit", kEdit | STYLE_DISABLED, kNtpServer);
  create_netset_row(tab, "ntpport", "sledit", kEdit | kDigits | STYLE_DISABLED, kNtpPort);
  get_output_session(main_output);
  limit_field(tab, kInterval, 5);
  limit_field(tab, kNtpServer, 64);
  limit_field(tab, kNtpPort, 5);
  // Both numbers start at 0, which is below the ranges apply_ntp accepts. Ticking the box and
  // applying at once therefore reports the interval first.
  set_field_number(tab, kInterval, 0);
  set_field_text(tab, kNtpServer, "");
  set_field_number(tab, kNtpPort, 0);
  ntp_rows_follow(tab);
}

// Returns the code of the first field that fails, in the order interval, server, port, so the user
// is sent to one field at a time.
int apply_ntp(int output, HWND tab) {
  get_output_session(output);
  // With the box clear the disabled fields are not read at all, and apply succeeds whatever they
  // hold.
  if (box_checked(tab, kNtpEnable)) {
    const long interval = field_number(tab, kInterval);
    // field_number gives -1 for an empty field, so that also lands here as a range error. The
    // five-digit limit still lets 99999 through, hence the upper check: 10080 passes, 10081 does
    // not.
    if (interval < 1 || interval > kIntervalMax) return kIntervalRange;
    FieldBuffer<64> server(tab, kNtpServer);
    if (!is_host_name_or_ipv4(server.text)) return kBadNtpServer;
    const long port = field_number(tab, kNtpPort);
    if (port < 1 || port > kPortMax) return kNtpPortRange;
  }
  get_output_session(output);
  return 0;
}

// Each branch names the field in a hint and then moves the focus to it; codes not handled here go
// on to show_netset_error.
void show_ntp_error(int code, HWND tab) {
  if (code == kIntervalRange) {
    show_range_hint("netset", "interval", tab, 1, kIntervalMax);
    focus_field(tab, kInterval);
  } else if (code == kNtpPortRange) {
    show_range_hint("netset", "ntpport", tab, 1, kPortMax);
    focus_field(tab, kNtpPort);
  } else if (code == kBadNtpServer) {
    show_valid_wanted_hint("netset", "ntpserver", tab);
    focus_field(tab, kNtpServer);
  } else {
    show_netset_error(code, tab);
  }
}

// ---- E-mail

constexpr int kAuth = 20346, kMailUser = 20347, kMailPassword = 20348, kSmtpServer = 20349, kSmtpPort = 20350;
constexpr int kSsl = 20351, kSender = 20352, kSenderAddress = 20353, kReceiver = 20354, kReceiverName = 20355;
constexpr int kReceiverAddress = 20356, kAttach = 20357, kImageInterval = 20358, kTest = 20359;
constexpr int kBadSender = 0x2000E7, kBadReceiver = 0x2000E8, kSmtpPortRange = 0x2000E9;
constexpr int kSslPort = 465, kPlainPort = 25;

// The arrays are exactly as long as the field limits, so a 64-character address leaves no room for
// a terminator. Copy them into a FieldBuffer before using them as strings.
struct email_receiver {
  char name[32];
  char address[64];
};

// Typed receivers live here only while the tab exists: create_email clears them and
// netset_email_proc wipes them when the window is destroyed.
std::array<email_receiver, 3> email_receivers{};
// Index of the record whose name and address are in the fields. When the list reports a change it
// already shows the new choice, so this is the way back to the old one.
int email_current_receiver = 0;

// User and password follow the authentication box, the image interval follows the attachment box;
// neither box affects the other's rows.
void email_rows_follow(HWND tab) {
  const int auth = box_checked(tab, kAuth) ? 1 : 0;
  enable_labelled_control(tab, auth, kMailUser);
  enable_labelled_control(tab, auth, kMailPassword);
  enable_labelled_control(tab, box_checked(tab, kAttach) ? 1 : 0, kImageInterval);
}

void fill_receiver_list(HWND tab) {
  SendDlgItemMessage(tab, kReceiver, MSG_CB_RESET_CONTENT, 0, 0);
  const char* caption = layout_caption("netset", "receiver");
  // Without a caption the list stays empty. apply_email allows for that by checking the range of
  // the chosen value before it touches a record.
  if (!caption || !*caption) return;
  for (int i = 0; i < 3; ++i) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %d", caption, i + 1);
    // The entry's value is the zero-based record index while its text counts from one: value 0 is
    // shown as the caption followed by 1.
    SendDlgItemMessage(tab, kReceiver, MSG_CB_ADD_STRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
  }
}

void fill_capture_interval_list(HWND tab) {
  SendDlgItemMessage(tab, kImageInterval, MSG_CB_RESET_CONTENT, 0, 0);
  for (int value = 2; value <= 5; ++value) {
    char key[32];
    // Builds the caption keys capture_interval_2 to capture_interval_5. A missing caption drops
    // just that entry, and the others keep their own number as value.
    std::snprintf(key, sizeof key, "capture_interval_%d", value);
    if (const char* text = layout_caption("netset", key); text && *text)
      SendDlgItemMessage(tab, kImageInterval, MSG_CB_ADD_STRING, static_cast<WPARAM>(value),
                         reinterpret_cast<LPARAM>(text));
  }
}

void show_receiver(HWND tab, const email_receiver& receiver) {
  FieldBuffer<32> name;
  std::memcpy(name.text, receiver.name, 32);
  FieldBuffer<64> address;
  std::memcpy(address.text, receiver.address, 64);
  set_field_text(tab, kReceiverName, name.text);
  set_field_text(tab, kReceiverAddress, address.text);
}

// Overwrites the record with whatever is typed, unchecked; both callers validate the address
// afterwards.
void read_receiver(HWND tab, email_receiver& receiver) {
  FieldBuffer<32>(tab, kReceiverName).copy_to(receiver.name);
  FieldBuffer<64>(tab, kReceiverAddress).copy_to(receiver.address);
}

void create_email(HWND tab) {
  get_output_session(main_output);
  // The records and the index are reset before the rows are filled, because show_receiver below
  // displays record 0 and must agree with the index.
  email_receivers = {};
  email_current_receiver = 0;
  create_netset_buttons(tab, "email_apply", "email_close");
  create_bottom_button(tab, "netset", "email_test", kTest, kPushButton);
  create_netset_check_row(tab, "encomfirm", kAuth);
  create_netset_row(tab, "emailuser", "sledit", kEdit | STYLE_DISABLED, kMailUser);
  create_netset_row(tab, "emailpasswd", "sledit", kPassword | STYLE_DISABLED, kMailPassword);
  create_netset_row(tab, "smtpserver", "sledit", kEdit, kSmtpServer);
  create_netset_row(tab, "smtpport", "sledit", kEdit | kDigits, kSmtpPort);
  create_netset_row(tab, "ssl", "button", kCheckBox, kSsl);
  create_netset_row(tab, "senduser", "sledit", kEdit, kSender);
  create_netset_row(tab, "sendaddr", "sledit", kEdit, kSenderAddress);
  create_netset_row(tab, "recselect", "combobox", kDropList, kReceiver);
  create_netset_row(tab, "recuser", "sledit", kEdit, kReceiverName);
  create_netset_row(tab, "recaddr", "sledit", kEdit, kReceiverAddress);
  create_netset_row(tab, "attach", "button", kCheckBox, kAttach);
  create_netset_row(tab, "imageinterval", "combobox", kDropList | STYLE_DISABLED, kImageInterval);
  const int limits[][2] = {{kMailUser, 32}, {kMailPassword, 32},  {kSmtpServer, 64},   {kSmtpPort, 5},
                           {kSender, 32},   {kSenderAddress, 64}, {kReceiverName, 32}, {kReceiverAddress, 64}};
  for (const auto& l : limits) limit_field(tab, l[0], l[1]);
  set_field_number(tab, kSmtpPort, 0);
  fill_receiver_list(tab);
  SendDlgItemMessage(tab, kReceiver, MSG_CB_SET_CUR_VALUE, 0, 0);
  show_receiver(tab, email_receivers[0]);
  fill_capture_interval_list(tab);
  SendDlgItemMessage(tab, kImageInterval, MSG_CB_SET_CUR_VALUE, 0, 0);
  // Comes last because it needs both the boxes and the rows they control to exist.
  email_rows_follow(tab);
}

// Saves the fields into the record being left, checks its address, and only then shows the newly
// chosen record.
void on_receiver_changed(HWND tab) {
  email_receiver& shown = email_receivers[email_current_receiver];
  read_receiver(tab, shown);
  FieldBuffer<64> address;
  std::memcpy(address.text, shown.address, 64);
  if (!is_valid_email(address.text)) {
    show_valid_wanted_hint("netset", "recaddr", tab);
    focus_field(tab, kReceiverAddress);
    // A bad address keeps the user on the same receiver. The list has already moved on, so it is
    // set back to match the fields, and the index stays unchanged.
    SendDlgItemMessage(tab, kReceiver, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(email_current_receiver), 0);
    return;
  }
  const int chosen = combo_value(tab, kReceiver);
  // Keeps the index inside the three records; a value outside 0 to 2 leaves the index and the
  // fields as they are.
  if (chosen < 0 || chosen > 2) return;
  email_current_receiver = chosen;
  show_receiver(tab, email_receivers[chosen]);
  enable_apply(tab);
}

// The default mail service wants SSL on port 465; another server, once the
// default was in use, plain SMTP on port 25. Nothing before the edit is the
// default server here, since the device keeps no mail settings.
void apply_default_server_rule(HWND tab, char* server, long port) {
  char before[65] = {};
  const int was_default = is_default_mail_server(before);
  const int is_default = is_default_mail_server(server);
  // Nothing is proposed unless the server text changed and the change crossed between the default
  // service and another server.
  if (std::strcmp(server, before) == 0 || is_default == was_default) return;
  const bool ssl = box_checked(tab, kSsl);
  int new_port = 0;
  bool new_ssl = ssl;
  // Port and SSL count as a pair. For a default server with port 25 and the box clear, this picks
  // 465 and a ticked box; with 465 and SSL already set, new_port stays 0.
  if (is_default && !(ssl && port == kSslPort)) new_port = kSslPort, new_ssl = true;
  if (!is_default && !(!ssl && port == kPlainPort)) new_port = kPlainPort, new_ssl = false;
  // Zero means the settings already fit the server, so neither the hint nor a write to the fields
  // follows.
  if (!new_port) return;
  show_hint_box("netset", "smtp_port_ssl", tab, 48);
  set_field_number(tab, kSmtpPort, new_port);
  SendDlgItemMessage(tab, kSsl, MSG_BTN_SET_CHECK, new_ssl ? 1 : 0, 0);
}

// Checks port, sender and the shown receiver in that order and returns the first failing code, or
// 0. The other two receivers are not checked here; on_receiver_changed does that as each one is
// left.
int apply_email(int output, HWND tab) {
  get_output_session(output);
  FieldBuffer<64> server(tab, kSmtpServer);
  const long port = field_number(tab, kSmtpPort);
  if (port < 1 || port > kPortMax) return kSmtpPortRange;
  FieldBuffer<64> sender(tab, kSenderAddress);
  // The sender address is optional: empty passes, but anything typed must be a valid address.
  if (!sender.empty() && !is_valid_email(sender.text)) return kBadSender;
  const int shown = combo_value(tab, kReceiver);
  if (shown >= 0 && shown <= 2) {
    // Edits to the shown receiver reach its record only on a change of receiver or here, so the
    // fields are read before the check.
    read_receiver(tab, email_receivers[shown]);
    FieldBuffer<64> address;
    std::memcpy(address.text, email_receivers[shown].address, 64);
    if (!is_valid_email(address.text)) return kBadReceiver;
  }
  // Runs after the checks, so a refused apply never alters the port or the SSL box.
  apply_default_server_rule(tab, server.text, port);
  get_output_session(output);
  return 0;
}

void show_email_error(int code, HWND tab) {
  if (code == kBadSender) {
    show_valid_wanted_hint("netset", "sendaddr", tab);
    focus_field(tab, kSenderAddress);
  } else if (code == kBadReceiver) {
    show_valid_wanted_hint("netset", "recaddr", tab);
    focus_field(tab, kReceiverAddress);
  } else if (code == kSmtpPortRange) {
    show_range_hint("netset", "smtpport", tab, 1, kPortMax);
    focus_field(tab, kSmtpPort);
  } else {
    show_netset_error(code, tab);
  }
}

// Works on what is typed now, applied or not, and reports a missing server before a bad receiver
// address.
void send_test_mail(HWND tab) {
  FieldBuffer<64> server(tab, kSmtpServer);
  FieldBuffer<64> receiver(tab, kReceiverAddress);
  if (server.empty()) {
    show_valid_wanted_hint("netset", "smtpserver", tab);
    focus_field(tab, kSmtpServer);
  } else if (!is_valid_email(receiver.text)) {
    // Borrows the apply error path, so the hint and the focus are the same as for a refused apply.
    show_email_error(kBadReceiver, tab);
  } else {
    show_hint_box("netset", "sendnoserver", tab, BOX_INFORMATION);
  }
}

void email_command(HWND tab, int id, int code) {
  switch (id) {
    case kAuth:
    case kAttach:
      email_rows_follow(tab);
      enable_apply(tab);
      break;
    case kSsl: enable_apply(tab); break;
    case kImageInterval:
      // Lists send other notifications as well; only a changed selection counts as an edit.
      if (code == NOTIFY_CB_SEL_CHANGED) enable_apply(tab);
      break;
    case kReceiver:
      if (code == NOTIFY_CB_SEL_CHANGED) on_receiver_changed(tab);
      break;
    case kMailUser:
    case kMailPassword:
    case kSmtpServer:
    case kSmtpPort:
    case kSender:
    case kSenderAddress:
    case kReceiverName:
    case kReceiverAddress:
      if (code == NOTIFY_EDIT_CHANGED_SLE) enable_apply(tab);
      break;
    case kTest:
      // The flag stays up while a message box may be open. send_test_mail has no other way out
      // than returning here, so it is lowered again.
      SetPowerKeyDownFlag(1);
      send_test_mail(tab);
      SetPowerKeyDownFlag(0);
      break;
    case PAGE_ID_APPLY:
      // Zero is success and disables Apply until the next edit; on an error Apply stays enabled so
      // the user can correct the field and retry.
      if (const int result = apply_email(main_output, tab))
        show_email_error(result, tab);
      else
        disable_apply(tab);
      break;
    case PAGE_ID_CLOSE: close_netset_menu(); break;
    default: break;
  }
}

}  // namespace

LRESULT netset_ntp_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_PAGE_CREATED) {
    create_ntp(tab);
    return 0;
  }
  if (message == MSG_ITEM_COMMAND) {
    const int id = command_id(wParam);
    if (id == kNtpEnable) {
      ntp_rows_follow(tab);
      // The range test relies on the interval, server and port ids being consecutive, 20337 to
      // 20339; keep new ids out of that run.
      enable_apply(tab);
    } else if (id >= kInterval && id <= kNtpPort && command_code(wParam) == NOTIFY_EDIT_CHANGED_SLE) {
      enable_apply(tab);
    } else if (id == PAGE_ID_APPLY) {
      if (const int code = apply_ntp(main_output, tab))
        show_ntp_error(code, tab);
      else
        disable_apply(tab);
    } else if (id == PAGE_ID_CLOSE) {
      close_netset_menu();
    }
  }
  return netset_tab_default(tab, message, wParam, lParam);
}

// Creation is answered here and does not reach the default handler; commands and destruction are
// handled first and then passed on to it.
LRESULT netset_email_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_PAGE_CREATED) {
    create_email(tab);
    return 0;
  }
  if (message == MSG_ITEM_COMMAND) email_command(tab, command_id(wParam), command_code(wParam));
  // sodium_memzero is used because a plain memset just before the data goes out of use may be
  // optimized away.
  if (message == MSG_WINDOW_DESTROYING) sodium_memzero(email_receivers.data(), sizeof email_receivers);
  return netset_tab_default(tab, message, wParam, lParam);
}
