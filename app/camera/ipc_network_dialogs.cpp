/*
 * Runs two modal dialogs for IP cameras: a two-tab sheet with an address and a password page, and
 * a single form for a discovered camera. The open functions put the channel or index into a global
 * before the dialog runs, and the start handler then builds the controls from layout records,
 * skipping a control whose record is missing. In the discovered-camera form and on the password
 * tab, a save step returns a code and a separate function turns that code into a message, so the
 * dialog stays open with the focus on the field to correct where one is known.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "camera/dialog_items.h"
#include "camera/ipc_cameras.h"
#include "core/device/camera_records.h"
#include "core/device/device.h"
#include "core/pages/address_check.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "core/pages/page_procs.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"
#include "network/field_buffer.h"

// Set by open_ipcadvset before the dialog starts; the tabs read it once while they are built, so a
// later change does not relabel an open dialog.
int32_t ipcadvset_channel = 0;
int32_t ipcdscvset_index = 0;
// May be null, so test it before use; dscv_start clears it so that a pointer from an earlier visit
// is not reused.
const discovered_camera* ipcdscvset_camera = nullptr;

namespace {

using camera_dialog_items::kButtonStyle;
using camera_dialog_items::kPasswordStyle;
using camera_dialog_items::set_text;

constexpr char kAdvSection[] = "ipcadvset";
constexpr char kDscvSection[] = "ipcdscvset";
constexpr DWORD kNumberStyle = 0x4800000d;
constexpr int kAdvVisit = 74, kDscvVisit = 72;
constexpr int kKeyPrevTab = 105, kKeyNextTab = 106;
constexpr int kBoxWarning = 48;
constexpr int kPasswordDenied = -1;  // what the simulated device answers a password change

// Returns HWND_INVALID when the layout has no such key. The callers here ignore the result, so a
// missing record drops that field and the rest of the dialog is still built.
HWND labelled_network_field(HWND parent, const char* section, const char* key, const char* class_name, DWORD style,
                            int id, int limit = 0) {
  const ControlLayout* item = layout_item(section, key);
  if (!item) return HWND_INVALID;
  // The width goes first, apart from x, y and h, so the arguments are not in the usual x, y, w, h
  // order.
  const HWND control =
      create_labelled_control(item->w, 0, class_name, item->caption, style, id, item->x, item->y, item->h, parent, 0);
  // A limit of 0 sends no message and leaves the control's own limit in place.
  if (limit > 0) SendMessage(control, MSG_EDIT_SET_LIMIT, static_cast<WPARAM>(limit), 0);
  return control;
}

void show_channel_number(HWND tab, int id) {
  // Sixteen bytes are enough for any channel value: "D", up to 11 characters for a 32-bit number
  // and the terminator make 13. Channel 1 shows as "D1".
  char text[16];
  std::snprintf(text, sizeof text, "D%d", ipcadvset_channel);
  set_text(tab, id, text);
}

// OK, Cancel and the disabled Apply of a tab (keys <prefix>_ok, ...) and its "D<n>".
void create_tab_buttons(HWND tab, const std::string& prefix, int number_id) {
  // The joined key is a temporary string that lives until the end of the statement, so the pointer
  // from c_str() is good for this call and must not be kept.
  create_bottom_button(tab, kAdvSection, (prefix + "_ok").c_str(), PAGE_ID_OK, kButtonStyle);
  create_bottom_button(tab, kAdvSection, (prefix + "_cancel").c_str(), PAGE_ID_CANCEL, kButtonStyle);
  create_bottom_button(tab, kAdvSection, (prefix + "_apply").c_str(), PAGE_ID_APPLY, 0x4c008000);
  // Needs the number field to exist already, which is why both tabs create it before they call
  // this function.
  show_channel_number(tab, number_id);
}

// A tab's parent is the property sheet and the sheet's parent is the dialog, hence two steps up.
// close_dialog has to get the dialog, not the tab.
HWND dialog_of(HWND tab) { return GetParent(GetParent(tab)); }

// The tabs paint the dialog's bottom band; the rest as every tab page.
LRESULT advset_tab_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam, void (*created)(HWND),
                        void (*command)(HWND, int, int)) {
  if (message == MSG_ERASE_BACKGROUND) {
    erase_handleset_tab_background(tab, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
    return 0;
  }
  return record_tab_proc(tab, message, wParam, lParam, created, command, nullptr);
}

// --- Network tab -----------------------------------------------------------

void net_created(HWND tab) {
  labelled_network_field(tab, kAdvSection, "net_ipcamno", "static", kNumberStyle, IPCADV_NET_NUMBER_ID);
  labelled_network_field(tab, kAdvSection, "ipaddr", "sledit", 0x48000000, IPCADV_ADDRESS_ID, 64);
  // Five characters are enough for 65535 but also let 99999 through, so the limit is no range
  // check.
  labelled_network_field(tab, kAdvSection, "mgport", "sledit", 0x48000200, IPCADV_PORT_ID, 5);
  create_tab_buttons(tab, "net", IPCADV_NET_NUMBER_ID);
  // The device has no network record of the camera: no address, port 0.
  set_text(tab, IPCADV_ADDRESS_ID, "");
  set_text(tab, IPCADV_PORT_ID, "0");
}

// An edit in either field enables Apply. Apply and OK share one path, but Apply leaves the dialog
// open, while OK closes it with 1 and Cancel with 0; the camera list refreshes itself only when
// the open function returns 1.
void net_command(HWND tab, int id, int code) {
  switch (id) {
    case IPCADV_ADDRESS_ID:
    case IPCADV_PORT_ID:
      if (code == NOTIFY_EDIT_CHANGED_SLE) enable_child(tab, PAGE_ID_APPLY, true);
      break;
    case PAGE_ID_APPLY:
    case PAGE_ID_OK:
      show_hint_box("alarmset", "ipcreboot", tab, kBoxWarning);
      enable_child(tab, PAGE_ID_APPLY, false);
      if (id == PAGE_ID_OK) close_dialog(dialog_of(tab), 1);
      break;
    case PAGE_ID_CANCEL: close_dialog(dialog_of(tab), 0); break;
    default: break;
  }
}

LRESULT net_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return advset_tab_proc(tab, message, wParam, lParam, net_created, net_command);
}

// --- Password tab ----------------------------------------------------------

void pwd_created(HWND tab) {
  labelled_network_field(tab, kAdvSection, "pwd_ipcamno", "static", kNumberStyle, IPCADV_PWD_NUMBER_ID);
  labelled_network_field(tab, kAdvSection, "oldpasswd", "sledit", kPasswordStyle, IPCADV_OLD_ID, 16);
  labelled_network_field(tab, kAdvSection, "newpasswd", "sledit", kPasswordStyle, IPCADV_NEW_ID, 16);
  labelled_network_field(tab, kAdvSection, "newconfirm", "sledit", kPasswordStyle, IPCADV_CONFIRM_ID, 16);
  create_tab_buttons(tab, "pwd", IPCADV_PWD_NUMBER_ID);
}

// The device's answer to a password change.
int save_password(HWND tab) {
  const FieldBuffer<16> old_password(tab, IPCADV_OLD_ID), new_password(tab, IPCADV_NEW_ID),
      confirm(tab, IPCADV_CONFIRM_ID);
  return kPasswordDenied;
}

// Unlike the network tab, OK closes here only on result 0. With -1, for example, the hint box
// appears and the dialog stays open with the typed text still in its fields.
void pwd_command(HWND tab, int id, int code) {
  switch (id) {
    case IPCADV_OLD_ID:
    case IPCADV_NEW_ID:
    case IPCADV_CONFIRM_ID:
      if (code == NOTIFY_EDIT_CHANGED_SLE) enable_child(tab, PAGE_ID_APPLY, true);
      break;
    case PAGE_ID_APPLY:
    case PAGE_ID_OK: {
      const int result = save_password(tab);
      ipcadvset_show_password_result(tab, result);
      if (result == 0 && id == PAGE_ID_OK) close_dialog(dialog_of(tab), 1);
      break;
    }
    case PAGE_ID_CANCEL: close_dialog(dialog_of(tab), 0); break;
    default: break;
  }
}

LRESULT pwd_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return advset_tab_proc(tab, message, wParam, lParam, pwd_created, pwd_command);
}

// --- The dialog --------------------------------------------------------------

void adv_start(HWND dialog) {
  const ControlLayout* item = layout_item(kAdvSection, "tab_ipcadvset");
  if (!item) return;
  const HWND sheet =
      CreateWindowEx("propsheet", "", 0x8000002, 0, PAGE_PROPSHEET_ID, item->x, item->y, item->w, item->h, dialog, 0);
  // The order of these calls fixes the page indexes: the network page is 0 and the password page
  // is 1. The activation below relies on it.
  add_item_tab(sheet, kAdvSection, "tab_ipcadvset_net", net_proc);
  add_item_tab(sheet, kAdvSection, "tab_ipcadvset_pwd", pwd_proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
  // Analogue channels are numbered first, so the camera's channel follows them: with 8 analogue
  // channels, camera 1 is channel 9. With 16 it is 17, the last one accepted; above that, both
  // pages get a show value of 0.
  const int channel = device_caps.analog_channels + ipcadvset_channel;
  if (channel < 1 || channel > 17)
    for (WPARAM page : {0, 1}) SendMessage(sheet, MSG_PS_SHOW_PAGE, page, 0);
}

LRESULT adv_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: adv_start(dialog); break;
    case MSG_KEY_PRESSED: {
      // Stays -1 for a key that is not a tab key. The sheet helpers return 0 when they have used
      // the key; with any other value the key goes on to BaseDialogProc.
      int used = -1;
      if (wParam == kKeyPrevTab) used = propsheet_prev_tab(dialog, HWND_INVALID, 0);
      if (wParam == kKeyNextTab) used = propsheet_next_tab(dialog);
      if (used == 0) return 0;
      break;
    }
    // The sender's lParam becomes the dialog's result, which is how 1 for OK and 0 for Cancel can
    // reach the caller.
    case MSG_CLOSE_REQUEST: EndDialog(dialog, static_cast<int>(lParam)); return 0;
    case MSG_ERASE_BACKGROUND:
      erase_filemanage_background(static_cast<HDC>(wParam), dialog, reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

// --- Discovered camera -------------------------------------------------------

constexpr int kAddressRejected = 0x2000d0, kMaskRejected = 0x2000d4;
// An empty field leaves the camera's address as it is; an incomplete one is
// refused.
bool address_accepted(const char* text) { return !*text || parse_ipv4(text).has_value(); }

void dscv_start(HWND dialog) {
  ipcdscvset_camera = nullptr;
  labelled_network_field(dialog, kDscvSection, "ipcno", "static", kNumberStyle, IPCDSCV_NUMBER_ID);
  labelled_network_field(dialog, kDscvSection, "ipcmac", "static", kNumberStyle, IPCDSCV_MAC_ID);
  labelled_network_field(dialog, kDscvSection, "ipaddr", "ipedit", 0x48000229, IPCDSCV_ADDRESS_ID);
  labelled_network_field(dialog, kDscvSection, "ipcsubmask", "ipedit", 0x48000249, IPCDSCV_MASK_ID);
  labelled_network_field(dialog, kDscvSection, "ipcmgport", "sledit", 0x48000200, IPCDSCV_PORT_ID);
  labelled_network_field(dialog, kDscvSection, "password", "sledit", kPasswordStyle, IPCDSCV_PASSWORD_ID);
  create_bottom_button(dialog, kDscvSection, "ok", PAGE_ID_OK, kButtonStyle);
  create_bottom_button(dialog, kDscvSection, "cancel", PAGE_ID_CANCEL, kButtonStyle);
}

void dscv_command(HWND dialog, int id, int) {
  if (id == PAGE_ID_OK) {
    // The dialog closes only on code 0. An incomplete address such as "192.168.1" gives
    // kAddressRejected, so the hint is shown, the address field gets the focus and the dialog
    // stays open.
    if (const int code = ipcdscvset_save(dialog); code != 0)
      ipcdscvset_show_error(dialog, code);
    else
      close_dialog(dialog, 1);
  } else if (id == PAGE_ID_CANCEL) {
    close_dialog(dialog, 0);
  }
}

LRESULT dscv_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  return ipc_dialog_proc(dialog, message, wParam, lParam, dscv_start, dscv_command);
}

void focus(HWND dialog, int id) { SetFocusChild(GetDlgItem(dialog, id)); }

}  // namespace

// Each failure clears no more than the fields that must be typed again: -10 empties the old
// password, 0x200004 empties both new ones and keeps the old. Code 0 shows nothing, and unlisted
// codes go to the general save-failed message.
void ipcadvset_show_password_result(HWND tab, int code) {
  switch (code) {
    case 0: return;
    case -1: show_hint_box("cameraset", "used_hint", tab, BOX_INFORMATION); return;
    case -10:
      show_hint_box(kAdvSection, "passwdfail", tab, BOX_STOP);
      set_text(tab, IPCADV_OLD_ID, "");
      focus(tab, IPCADV_OLD_ID);
      return;
    case -5: show_hint_box("commons", "savefailed", tab, BOX_STOP); return;
    case 0x200004:
      show_hint_box("netset", "passwdmismatch", tab, BOX_STOP);
      set_text(tab, IPCADV_NEW_ID, "");
      // Either of the two may hold the typing mistake, so both are emptied and entry restarts at
      // the first.
      set_text(tab, IPCADV_CONFIRM_ID, "");
      focus(tab, IPCADV_NEW_ID);
      return;
    default: show_save_failed(tab, code); return;
  }
}

int open_ipcadvset(int channel, HWND host) {
  // Must come before the dialog runs, because adv_start and the tabs read the channel while
  // run_centred_dialog is still active.
  ipcadvset_channel = channel;
  return run_centred_dialog(kAdvSection, "win_ipcadvset", host, adv_proc, SETTINGS_DIALOG_STYLE, kAdvVisit);
}

// Checks the address, then the mask, and returns at the first refusal, so the user sees one
// message at a time. Two empty fields pass both checks.
int ipcdscvset_save(HWND dialog) {
  char address[129], mask[129], port[16];
  read_control_text(dialog, IPCDSCV_ADDRESS_ID, address, sizeof address);
  if (!address_accepted(address)) return kAddressRejected;
  read_control_text(dialog, IPCDSCV_MASK_ID, mask, sizeof mask);
  if (!address_accepted(mask)) return kMaskRejected;
  read_control_text(dialog, IPCDSCV_PORT_ID, port, sizeof port);
  const FieldBuffer<16> password(dialog, IPCDSCV_PASSWORD_ID);
  // atoi gives 0 for an empty port text and stops at the first non-digit, so the port reaches this
  // call without a range check.
  return sim_return_ok(address, mask, std::atoi(port), password.text);
}

// Expects a nonzero code, as 0 would fall into the save-failed default. The codes belong to this
// dialog alone: -1 empties the password here, while in ipcadvset_show_password_result it just
// shows a hint.
void ipcdscvset_show_error(HWND dialog, int code) {
  switch (code) {
    case kAddressRejected:
      show_valid_wanted_hint(kDscvSection, "ipaddr", dialog);
      focus(dialog, IPCDSCV_ADDRESS_ID);
      return;
    case kMaskRejected:
      show_valid_wanted_hint(kDscvSection, "ipcsubmask", dialog);
      focus(dialog, IPCDSCV_MASK_ID);
      return;
    case -4:
      // The port's kind comes with the found camera; without one the code is all there is to show.
      if (!ipcdscvset_camera) {
        show_save_failed(dialog, code);
        return;
      }
      show_range_hint_port(ipcdscvset_camera->port_kind, dialog, kDscvSection, "ipcmgport");
      focus(dialog, IPCDSCV_PORT_ID);
      return;
    case -3: show_hint_box(kDscvSection, "notsupport", dialog, BOX_INFORMATION); return;
    case -2: show_hint_box(kDscvSection, "netfail", dialog, BOX_INFORMATION); return;
    case -1:
      show_hint_box(kDscvSection, "passwdfail", dialog, BOX_STOP);
      set_text(dialog, IPCDSCV_PASSWORD_ID, "");
      focus(dialog, IPCDSCV_PASSWORD_ID);
      return;
    default: show_save_failed(dialog, code); return;
  }
}

// The index is the position value of a row in the camera list. edit_row passes values above 0
// here, since 0 opens another dialog.
int open_ipcdscvset(int index, HWND host) {
  ipcdscvset_index = index;
  return run_centred_dialog(kDscvSection, "win_ipcdscvset", host, dscv_proc, SETTINGS_DIALOG_STYLE, kDscvVisit);
}
