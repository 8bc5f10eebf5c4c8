/*
 * Runs two modal dialogs: one adds an IP camera to a free channel, the other edits the camera of a
 * given channel. Both go through ipc_dialog_proc, which calls a start function to build and fill
 * the controls and a command function for the control commands. Adding or confirming checks the
 * typed address, gathers the fields into a record and leaves it in ipc_last_record, since the
 * device stores nothing. The protocol chosen decides which rows can be edited, and the fill
 * functions must run before a value is selected because they empty their combobox first.
 */
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "camera/cameramenu.h"
#include "camera/dialog_items.h"
#include "camera/ipc_cameras.h"
#include "core/device/device.h"
#include "core/device/ip_channels.h"
#include "core/device/outputs.h"
#include "core/pages/address_check.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "core/pages/page_procs.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"

// Set by open_ipcameraset before the dialog runs, because edit_start reads it while building.
// Above 0 the add-type row is left out and the camera counts as manually added.
int32_t ipcameraset_channel = 0;
// The protocol edit_ok puts in the record. edit_start takes it from the channel's record and
// ipcameraset_on_protocol replaces it on a new choice, so code that changes the protocol another
// way must update it too.
int32_t ipcameraset_protocol = 0;
// Valid only while the add dialog is open: add_start stores the window and add_proc resets it on
// the close request.
HWND addipccustom_window = HWND_INVALID;
ipc_protocol_name ipc_protocol_names[IPC_PROTOCOL_NAMES] = {};
// Overwritten only after the address check has passed; a refused add or OK leaves the previous
// record in place.
ipc_channel_record ipc_last_record{};

namespace {

using camera_dialog_items::child;
using camera_dialog_items::combo_value;
using camera_dialog_items::kButtonStyle;
using camera_dialog_items::kComboStyle;
using camera_dialog_items::kEditStyle;
using camera_dialog_items::kEmptyWindow;
using camera_dialog_items::kLayoutGroup;
using camera_dialog_items::kPasswordStyle;
using camera_dialog_items::set_text;

constexpr char kAddSection[] = "addipccustom";
constexpr char kEditSection[] = "ipcameraset";
constexpr DWORD kDigitsStyle = 0x48000200;
// With this protocol only the port row is disabled; a custom protocol loses its transport choice
// as well, and its channel number in the edit dialog.
constexpr int kProtocolWithoutPort = 14;
constexpr int kAddManual = 1, kAddPlugAndPlay = 2;
constexpr int kEditVisit = 73;
// Shown when the add dialog opens. Choosing another protocol replaces it with
// protocol_default_port.
constexpr int kDefaultPort = 8000;

// The keys are looked up in the add dialog's layout section. The count passed on comes from
// std::size, so a column can be added here without touching the caller.
const list_column_def kFoundColumns[] = {
    {"list_sipcno", 0, nullptr},       {"list_sipcaddr", 0, nullptr},    {"list_sipcchan", 0, nullptr},
    {"list_sipcmodel", 0, nullptr},    {"list_sipcfactory", 0, nullptr}, {"list_sipcmgport", 0, nullptr},
    {"list_sipcsub", 0, nullptr},      {"list_sipcserial", 0, nullptr},  {"list_sipcmac", 0, nullptr},
    {"list_sipcfirmware", 0, nullptr},
};

// 127 is still an ordinary protocol, 128 the first custom one.
bool is_custom(int protocol) { return protocol >= IPC_CUSTOM_PROTOCOL_FIRST; }
void set_number(HWND dialog, int id, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  set_text(dialog, id, text);
}

// A labelled field of the item, y lifted by shift; HWND_INVALID when missing.
HWND labelled_ipc_field(HWND dialog, const char* section, const char* key, const char* class_name, DWORD style, int id,
                        int shift = 0, int limit = 0) {
  // Without a layout item there is no control, and callers ignore the result, so a row can be
  // dropped by the layout alone.
  const ControlLayout* item = layout_item(section, key);
  if (!item) return HWND_INVALID;
  // Subtracting shift closes the gap of a row that was left out: an item at y 120 with a shift of
  // 40 is created at y 80.
  const HWND control = create_labelled_control(item->w, 0, class_name, item->caption, style, id, item->x,
                                               item->y - shift, item->h, dialog, 0);
  // A limit of 0 means the control gets no length limit, as for the comboboxes.
  if (limit > 0) SendMessage(control, MSG_EDIT_SET_LIMIT, static_cast<WPARAM>(limit), 0);
  return control;
}

// The protocol's default port and user name; the device supplies none.
int protocol_default_port(int) { return 0; }
const char* protocol_default_user(int) { return ""; }

// The main output's layout with the new IP channel in its first empty
// window; the device has no store for it.
void place_in_layout(int free_channel) {
  preview_config layout{};
  get_preview_config(main_output, &layout);
  // The group holds 64 windows, but the second half is searched only when the device can show 32
  // live tiles.
  const int searched = device_caps.max_live_tiles == 32 ? 64 : 32;
  uint8_t* windows = layout.windows[kLayoutGroup];
  for (int i = 0; i < searched; ++i) {
    if (windows[i] == kEmptyWindow) {
      // IP channels are numbered after the analog ones, counting from 0: with 16 analog channels,
      // free channel 1 becomes 16 + 1 - 1 = 16, the number right after analog 0 to 15.
      windows[i] = static_cast<uint8_t>(device_caps.analog_channels + free_channel - 1);
      break;
    }
  }
}

// Only empties the list, as the device finds no camera to put in it. Used at the start, by the
// search button and after an add.
void refresh_found_cameras(HWND dialog) { send_item(dialog, ADDIPC_LIST_ID, MSG_LV_DEL_ALL_ITEMS); }

// --- The add dialog --------------------------------------------------------

void add_start(HWND dialog) {
  addipccustom_window = dialog;
  // The list is set up only if its layout item produced a control.
  if (create_item_control(dialog, kAddSection, "ipclist", "ListView", 0x484c0000, ADDIPC_LIST_ID) != HWND_INVALID) {
    SetWindowText(child(dialog, ADDIPC_LIST_ID), "List View");
    SetNotificationCallback(child(dialog, ADDIPC_LIST_ID), ignore_notification);
    fill_fitted_list_columns(kFoundColumns, static_cast<int>(std::size(kFoundColumns)), dialog, ADDIPC_LIST_ID,
                             kAddSection);
  }
  labelled_ipc_field(dialog, kAddSection, "ipaddr", "sledit", 0x48000004, ADDIPC_ADDRESS_ID, 0, 64);
  labelled_ipc_field(dialog, kAddSection, "factory", "combobox", kComboStyle, ADDIPC_PROTOCOL_ID);
  labelled_ipc_field(dialog, kAddSection, "mgport", "sledit", kDigitsStyle, ADDIPC_PORT_ID, 0, 5);
  labelled_ipc_field(dialog, kAddSection, "transprotocol", "combobox", kComboStyle, ADDIPC_TRANSPORT_ID);
  labelled_ipc_field(dialog, kAddSection, "username", "sledit", kEditStyle, ADDIPC_USER_ID, 0, 32);
  labelled_ipc_field(dialog, kAddSection, "password", "sledit", kPasswordStyle, ADDIPC_PASSWORD_ID, 0, 16);
  create_bottom_button(dialog, kAddSection, "managefac", ADDIPC_MANAGEFAC_ID, kButtonStyle);
  create_bottom_button(dialog, kAddSection, "search", ADDIPC_SEARCH_ID, kButtonStyle);
  create_bottom_button(dialog, kAddSection, "add", ADDIPC_ADD_ID, kButtonStyle);
  const HWND cancel = create_bottom_button(dialog, kAddSection, "cancel", PAGE_ID_CANCEL, kButtonStyle);

  // Filling resets the combobox, so the selection has to follow it; the transport box below keeps
  // the same order.
  ipc_fill_protocol_combobox(ADDIPC_PROTOCOL_ID, dialog);
  send_item(dialog, ADDIPC_PROTOCOL_ID, MSG_CB_SET_CUR_VALUE, 1);
  set_number(dialog, ADDIPC_PORT_ID, kDefaultPort);
  ipc_fill_transport_combobox(ADDIPC_TRANSPORT_ID, dialog);
  send_item(dialog, ADDIPC_TRANSPORT_ID, MSG_CB_SET_CUR_VALUE, 0);
  set_text(dialog, ADDIPC_USER_ID, "admin");
  set_text(dialog, ADDIPC_PASSWORD_ID, "");
  refresh_found_cameras(dialog);
  if (cancel != HWND_INVALID) SetFocusChild(cancel);
}

// The protocol dialog may change the custom protocols, so the list is rebuilt afterwards. The
// chosen value is read beforehand because the rebuild empties the combobox and would lose it.
void reselect_after_managefac(HWND dialog, int id) {
  const int chosen = combo_value(dialog, id);
  open_managefac(dialog);
  ipc_fill_protocol_combobox(id, dialog);
  send_item(dialog, id, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(chosen));
}

// Reads the controls by the ids passed in, so both dialogs share it. The channel number and add
// type stay 0 here and are set by the callers. The protocol is a parameter because the add dialog
// takes it from its combobox and the edit dialog from ipcameraset_protocol.
ipc_channel_record record_from_fields(HWND dialog, int address_id, int port_id, int transport_id, int user_id,
                                      int password_id, int protocol) {
  ipc_channel_record record{};
  char text[64];
  read_control_text(dialog, address_id, text, sizeof text);
  copy_field(record.address, text);
  record.protocol = static_cast<uint16_t>(protocol);
  read_control_text(dialog, port_id, text, sizeof text);
  // An empty port text gives 0.
  record.management_port = std::atoi(text);
  read_control_text(dialog, user_id, text, sizeof text);
  copy_field(record.user_name, text);
  read_control_text(dialog, password_id, text, sizeof text);
  // A 16-character password fills its field with no terminator, so it must be read back with
  // field_text and not as a C string.
  copy_field(record.password, text);
  record.transport_protocol = static_cast<uint8_t>(combo_value(dialog, transport_id));
  return record;
}

// The typed address is an IPv4 address or a host name, and an enabled port
// field (port_id 0: none checked) holds a port: a camera is never kept under
// an address or port that cannot reach it.
bool address_and_port_valid(HWND dialog, const char* section, int address_id, int port_id) {
  char text[64];
  read_control_text(dialog, address_id, text, sizeof text);
  if (!is_host_name_or_ipv4(text)) {
    show_valid_wanted_hint("cameraset", "ipaddr", dialog);
    SetFocusChild(child(dialog, address_id));
    return false;
  }
  if (port_id == 0) return true;
  const HWND port = child(dialog, port_id);
  read_control_text(dialog, port_id, text, sizeof text);
  // Five digits can be typed, so 70000 is possible and must be refused here, as is 0. A disabled
  // port field is skipped: protocols without a port leave 0 in it and still pass.
  if (IsWindowEnabled(port) && !is_number_in_range(text, 1, 65535)) {
    show_range_hint_port(0, dialog, section, "mgport");
    SetFocusChild(port);
    return false;
  }
  return true;
}

// Looks for a free channel before checking the input, so a full device is reported first whatever
// was typed. The dialog stays open after an add, ready for another camera.
void add_camera(HWND dialog) {
  const int free_channel = find_free_ip_channel(0);
  if (free_channel == -1) {
    show_hint_box("cameraset", "addmax_hint", dialog, BOX_INFORMATION);
    return;
  }
  if (!address_and_port_valid(dialog, kAddSection, ADDIPC_ADDRESS_ID, ADDIPC_PORT_ID)) return;
  ipc_channel_record record =
      record_from_fields(dialog, ADDIPC_ADDRESS_ID, ADDIPC_PORT_ID, ADDIPC_TRANSPORT_ID, ADDIPC_USER_ID,
                         ADDIPC_PASSWORD_ID, combo_value(dialog, ADDIPC_PROTOCOL_ID));
  // This dialog has no channel number row, so a new camera gets channel 1.
  record.channel_number = 1;
  record.add_type = kAddManual;
  ipc_last_record = record;
  set_busy_cursor(true);
  place_in_layout(free_channel);
  set_busy_cursor(false);
  set_busy_cursor(true);
  // The IP camera list need not be open; HWND_INVALID means there is no window to refresh.
  if (ipc_notify_window != HWND_INVALID) ipcmanage_show_free_bandwidth(ipc_notify_window);
  refresh_found_cameras(dialog);
  // Only the password is cleared; address, port, protocol and user name stay for the next add.
  set_text(dialog, ADDIPC_PASSWORD_ID, "");
  set_busy_cursor(false);
}

// Comboboxes send other notifications too, so the protocol rules run only on a changed selection.
void add_command(HWND dialog, int id, int code) {
  switch (id) {
    case ADDIPC_PROTOCOL_ID:
      if (code == NOTIFY_CB_SEL_CHANGED) addipccustom_on_protocol(dialog, combo_value(dialog, id));
      break;
    case ADDIPC_MANAGEFAC_ID: reselect_after_managefac(dialog, ADDIPC_PROTOCOL_ID); break;
    case ADDIPC_SEARCH_ID:
      set_busy_cursor(true);
      refresh_found_cameras(dialog);
      set_busy_cursor(false);
      break;
    case ADDIPC_ADD_ID: add_camera(dialog); break;
    // The close request carries 0 as lParam, which becomes the dialog's end code.
    case PAGE_ID_CANCEL: SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0); break;
    default: break;
  }
}

LRESULT add_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  // The handle is cleared before the shared procedure ends the dialog, so it does not outlast the
  // window.
  if (message == MSG_CLOSE_REQUEST) addipccustom_window = HWND_INVALID;
  return ipc_dialog_proc(dialog, message, wParam, lParam, add_start, add_command);
}

// --- The edit dialog -------------------------------------------------------

constexpr int kEditRows[] = {IPCSET_ADDRESS_ID,   IPCSET_PROTOCOL_ID, IPCSET_PORT_ID,    IPCSET_CHANNEL_ID,
                             IPCSET_TRANSPORT_ID, IPCSET_USER_ID,     IPCSET_PASSWORD_ID};

void enable_rows(HWND dialog, bool enable) {
  for (int id : kEditRows) enable_labelled_control(dialog, enable ? 1 : 0, id);
}

// An entry whose caption is missing from the layout is left out. Entries are selected by value,
// not position, so a missing one does not shift the other.
void fill_add_types(HWND dialog) {
  send_item(dialog, IPCSET_ADDTYPE_ID, MSG_CB_RESET_CONTENT);
  const struct {
    const char* key;
    int value;
  } types[] = {{"addtype_manual", kAddManual}, {"addtype_pnp", kAddPlugAndPlay}};
  for (const auto& type : types)
    if (const char* text = layout_caption(kEditSection, type.key))
      send_item(dialog, IPCSET_ADDTYPE_ID, MSG_CB_ADD_STRING, static_cast<WPARAM>(type.value),
                reinterpret_cast<LPARAM>(text));
}

// The channel's record; the simulated device gives a zeroed one.
ipc_channel_record channel_record(int) { return ipc_channel_record{}; }

void create_edit_controls(HWND dialog, bool with_add_type) {
  int shift = 0;
  // Without the add-type row, the rows below it move up by its height. The channel number above it
  // keeps its place, so it gets no shift.
  if (!with_add_type)
    if (const ControlLayout* item = layout_item(kEditSection, "addtype")) shift = item->h;
  labelled_ipc_field(dialog, kEditSection, "ipcamno", "static", 0x4800000d, IPCSET_NUMBER_ID);
  if (with_add_type) labelled_ipc_field(dialog, kEditSection, "addtype", "combobox", kComboStyle, IPCSET_ADDTYPE_ID);
  labelled_ipc_field(dialog, kEditSection, "ipaddr", "sledit", 0x48000004, IPCSET_ADDRESS_ID, shift, 64);
  labelled_ipc_field(dialog, kEditSection, "factory", "combobox", kComboStyle, IPCSET_PROTOCOL_ID, shift);
  labelled_ipc_field(dialog, kEditSection, "mgport", "sledit", kDigitsStyle, IPCSET_PORT_ID, shift, 5);
  labelled_ipc_field(dialog, kEditSection, "chanport", "combobox", kComboStyle, IPCSET_CHANNEL_ID, shift);
  labelled_ipc_field(dialog, kEditSection, "transprotocol", "combobox", kComboStyle, IPCSET_TRANSPORT_ID, shift);
  labelled_ipc_field(dialog, kEditSection, "username", "sledit", kEditStyle, IPCSET_USER_ID, shift, 32);
  labelled_ipc_field(dialog, kEditSection, "password", "sledit", kPasswordStyle, IPCSET_PASSWORD_ID, shift, 16);
  create_bottom_button(dialog, kEditSection, "managefac", IPCSET_MANAGEFAC_ID, kButtonStyle);
  create_bottom_button(dialog, kEditSection, "ok", PAGE_ID_OK, kButtonStyle);
  create_bottom_button(dialog, kEditSection, "cancel", PAGE_ID_CANCEL, kButtonStyle);
}

// Fills the controls from the channel's record. Order matters: all rows are enabled first, then
// those the protocol does not use are disabled one by one, and the plug-and-play rule comes last
// because it overrides them all.
void edit_start(HWND dialog) {
  const bool with_add_type = ipcameraset_channel <= 0;
  create_edit_controls(dialog, with_add_type);
  char number[16];
  // Channel 3 is shown as D3.
  std::snprintf(number, sizeof number, "D%d", ipcameraset_channel);
  set_text(dialog, IPCSET_NUMBER_ID, number);

  const ipc_channel_record record = channel_record(ipcameraset_channel);
  ipcameraset_protocol = record.protocol;
  const bool custom = is_custom(record.protocol);
  if (with_add_type) {
    fill_add_types(dialog);
    send_item(dialog, IPCSET_ADDTYPE_ID, MSG_CB_SET_CUR_VALUE, record.add_type);
  }
  enable_rows(dialog, true);
  // The address may lack a terminator, so field_text bounds it. The temporary string lives until
  // the end of the statement, which covers the call.
  set_text(dialog, IPCSET_ADDRESS_ID, field_text(record.address).c_str());
  ipc_fill_protocol_combobox(IPCSET_PROTOCOL_ID, dialog);
  send_item(dialog, IPCSET_PROTOCOL_ID, MSG_CB_SET_CUR_VALUE, record.protocol);
  // A custom protocol shows fixed values whatever the record holds: port 0, channel number 1 and
  // transport 0, each in a disabled row.
  set_number(dialog, IPCSET_PORT_ID, custom ? 0 : record.management_port);
  if (custom || record.protocol == kProtocolWithoutPort) enable_labelled_control(dialog, 0, IPCSET_PORT_ID);
  ipc_fill_channel_number_combobox(dialog, IPCSET_CHANNEL_ID);
  send_item(dialog, IPCSET_CHANNEL_ID, MSG_CB_SET_CUR_VALUE, custom ? 1 : record.channel_number);
  if (custom) enable_labelled_control(dialog, 0, IPCSET_CHANNEL_ID);
  ipc_fill_transport_combobox(IPCSET_TRANSPORT_ID, dialog);
  send_item(dialog, IPCSET_TRANSPORT_ID, MSG_CB_SET_CUR_VALUE, custom ? 0 : record.transport_protocol);
  if (custom) enable_labelled_control(dialog, 0, IPCSET_TRANSPORT_ID);
  set_text(dialog, IPCSET_USER_ID, field_text(record.user_name).c_str());
  // The stored password is never shown; the field starts empty.
  set_text(dialog, IPCSET_PASSWORD_ID, "");
  if (with_add_type && record.add_type == kAddPlugAndPlay) enable_rows(dialog, false);
  if (const HWND cancel = child(dialog, PAGE_ID_CANCEL); cancel && cancel != HWND_INVALID) SetFocusChild(cancel);
}

// Ends the dialog with 1 once the input is accepted; after a failed address check it stays open.
void edit_ok(HWND dialog) {
  // For a channel above 0 the add-type combobox was never created, so it must not be read.
  const int add_type = ipcameraset_channel > 0 ? kAddManual : combo_value(dialog, IPCSET_ADDTYPE_ID);
  // A camera not added by hand has no typed fields to keep: the dialog closes with 1 and
  // ipc_last_record is untouched.
  if (add_type != kAddManual) {
    close_dialog(dialog, 1);
    return;
  }
  // The simulated device hands its cameras over with port 0, which the
  // edit keeps: only the address is checked here.
  if (!address_and_port_valid(dialog, kEditSection, IPCSET_ADDRESS_ID, 0)) return;
  ipc_channel_record record = record_from_fields(dialog, IPCSET_ADDRESS_ID, IPCSET_PORT_ID, IPCSET_TRANSPORT_ID,
                                                 IPCSET_USER_ID, IPCSET_PASSWORD_ID, ipcameraset_protocol);
  record.channel_number = static_cast<uint8_t>(combo_value(dialog, IPCSET_CHANNEL_ID));
  record.add_type = static_cast<uint8_t>(add_type);
  ipc_last_record = record;
  close_dialog(dialog, 1);
}

void edit_command(HWND dialog, int id, int code) {
  switch (id) {
    case IPCSET_ADDTYPE_ID:
      if (code == NOTIFY_CB_SEL_CHANGED) enable_rows(dialog, combo_value(dialog, id) == kAddManual);
      break;
    case IPCSET_PROTOCOL_ID:
      if (code == NOTIFY_CB_SEL_CHANGED) ipcameraset_on_protocol(dialog, combo_value(dialog, id));
      break;
    case IPCSET_MANAGEFAC_ID: reselect_after_managefac(dialog, IPCSET_PROTOCOL_ID); break;
    case PAGE_ID_OK: edit_ok(dialog); break;
    case PAGE_ID_CANCEL: close_dialog(dialog, 0); break;
    default: break;
  }
}

LRESULT edit_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  return ipc_dialog_proc(dialog, message, wParam, lParam, edit_start, edit_command);
}

}  // namespace

// Enables both rows first, so that going from a custom protocol back to an ordinary one restores
// them. Protocol 130 then disables port and transport and resets transport to 0, protocol 14
// disables only the port, and protocol 1 leaves both usable.
void addipccustom_on_protocol(HWND dialog, int protocol) {
  enable_labelled_control(dialog, 1, ADDIPC_PORT_ID);
  enable_labelled_control(dialog, 1, ADDIPC_TRANSPORT_ID);
  // Replaces whatever port was typed. The default is 0, which the check in add_camera refuses
  // while the field is enabled, so a port has to be typed after such a change.
  set_number(dialog, ADDIPC_PORT_ID, protocol_default_port(protocol));
  set_text(dialog, ADDIPC_USER_ID, protocol_default_user(protocol));
  if (is_custom(protocol) || protocol == kProtocolWithoutPort) enable_labelled_control(dialog, 0, ADDIPC_PORT_ID);
  if (is_custom(protocol)) {
    send_item(dialog, ADDIPC_TRANSPORT_ID, MSG_CB_SET_CUR_VALUE, 0);
    enable_labelled_control(dialog, 0, ADDIPC_TRANSPORT_ID);
  }
}

// Follows the same pattern as the add dialog's rules, with the channel number row added, and
// records the choice for edit_ok. A custom protocol forces channel number 1 and transport 0.
void ipcameraset_on_protocol(HWND dialog, int protocol) {
  ipcameraset_protocol = protocol;
  for (int id : {IPCSET_PORT_ID, IPCSET_CHANNEL_ID, IPCSET_TRANSPORT_ID}) enable_labelled_control(dialog, 1, id);
  set_number(dialog, IPCSET_PORT_ID, protocol_default_port(protocol));
  if (is_custom(protocol) || protocol == kProtocolWithoutPort) enable_labelled_control(dialog, 0, IPCSET_PORT_ID);
  if (is_custom(protocol)) {
    send_item(dialog, IPCSET_CHANNEL_ID, MSG_CB_SET_CUR_VALUE, 1);
    enable_labelled_control(dialog, 0, IPCSET_CHANNEL_ID);
    send_item(dialog, IPCSET_TRANSPORT_ID, MSG_CB_SET_CUR_VALUE, 0);
    enable_labelled_control(dialog, 0, IPCSET_TRANSPORT_ID);
  }
  set_text(dialog, IPCSET_USER_ID, protocol_default_user(protocol));
}

// Also clears the shared name table, so names read from it earlier are gone after this call. The
// id comes before the dialog here, the reverse of ipc_fill_channel_number_combobox.
void ipc_fill_protocol_combobox(LPARAM id, HWND dialog) {
  send_item(dialog, static_cast<int>(id), MSG_CB_RESET_CONTENT);
  for (ipc_protocol_name& entry : ipc_protocol_names) entry = ipc_protocol_name{};
  // The device supplies no protocol entries.
}

void ipc_fill_transport_combobox(LPARAM id, HWND dialog) {
  send_item(dialog, static_cast<int>(id), MSG_CB_RESET_CONTENT);
  const struct {
    const char* key;
    // The numbers are the values the record stores, not list positions: choosing TCP gives 6
    // although it is the second entry.
    int value;
  } transports[] = {{"transfer_prot_auto", 0}, {"transfer_prot_tcp", 6}, {"transfer_prot_udp", 5}};
  for (const auto& transport : transports)
    if (const char* text = layout_caption("typecfg", transport.key))
      send_item(dialog, static_cast<int>(id), MSG_CB_ADD_STRING, static_cast<WPARAM>(transport.value),
                reinterpret_cast<LPARAM>(text));
}

void ipc_fill_channel_number_combobox(HWND dialog, LPARAM id) {
  send_item(dialog, static_cast<int>(id), MSG_CB_RESET_CONTENT);
  for (int n = 1; n <= 4; ++n) {
    // Builds a one-digit text, '0' + 3 giving "3"; this works only while the numbers stay below
    // 10.
    const char text[2] = {static_cast<char>('0' + n), '\0'};
    send_item(dialog, static_cast<int>(id), MSG_CB_ADD_STRING, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(text));
  }
}

LRESULT ipc_dialog_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam, void (*start)(HWND),
                        void (*command)(HWND, int, int)) {
  switch (message) {
    // The only handled message that still goes on to BaseDialogProc after its own work; the others
    // return 0 at once.
    case MSG_DIALOG_START: start(dialog); break;
    // The low 16 bits hold the control id and the bits above them the notification code:
    // 0x00013112 is code 1 from control 0x3112, which is 12562.
    case MSG_ITEM_COMMAND: command(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16)); return 0;
    case MSG_ERASE_BACKGROUND:
      erase_dialog_background(dialog, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_DRAW_CLIENT: EndPaint(dialog, BeginPaint(dialog)); return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    case MSG_CLOSE_REQUEST: EndDialog(dialog, static_cast<int>(lParam)); return 0;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

// Goes through the close request instead of calling EndDialog directly, so a dialog's own handling
// of that message runs first. The code travels as lParam and becomes the value the open function
// returns.
void close_dialog(HWND dialog, int code) { SendMessage(dialog, MSG_CLOSE_REQUEST, 0, static_cast<LPARAM>(code)); }

int open_addipccustom(HWND host) {
  return run_centred_dialog(kAddSection, "win_addipccustom", host, add_proc, SETTINGS_DIALOG_STYLE, -1);
}

int open_ipcameraset(int channel, HWND host) {
  // Must be set before the dialog runs, since edit_start uses it to choose the rows and the number
  // shown.
  ipcameraset_channel = channel;
  return run_centred_dialog(kEditSection, "win_ipcameraset", host, edit_proc, SETTINGS_DIALOG_STYLE, kEditVisit);
}
