/*
 * Runs a dialog that edits a small table of custom camera protocols, showing one record at a time.
 * open_managefac resets the shared table, then start_managefac builds the controls, fills the
 * lists and shows the current record. Picking another number first stores the controls in the
 * table through custom_protocol_save with keep set, then shows the chosen record. Apply and OK
 * call the same function with keep clear, which ends by emptying the table.
 * custom_protocol_current says which record the controls belong to, so on_number moves it only
 * after a save has succeeded.
 */
#include <cstdio>
#include <cstdlib>

#include "camera/dialog_items.h"
#include "camera/ipc_cameras.h"
#include "core/device/capabilities.h"
#include "core/device/outputs.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_open.h"
#include "core/pages/page_procs.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"

// Zero-based index of the record the controls hold; the number list displays it plus one.
int32_t custom_protocol_current = 0;
// A nonzero flag means the table entry holds kept values. custom_protocol_show blanks an entry
// whose flag is zero before displaying it, so a record written without its flag would be lost.
int32_t custom_protocol_changed[CUSTOM_PROTOCOLS] = {};
custom_protocol_record custom_protocol_table[CUSTOM_PROTOCOLS] = {};

namespace {

using camera_dialog_items::add_entry;
using camera_dialog_items::combo_value;
using camera_dialog_items::kButtonStyle;
using camera_dialog_items::kComboStyle;
using camera_dialog_items::set_text;

constexpr char kManageFacSection[] = "managefac";
constexpr int kVisit = 71;
constexpr DWORD kTitleStyle = 0x4800c10d;
constexpr int kPathLimit = 256;

// The controls that follow the sub stream check box. The check box itself is left out, or it could
// not be ticked again once the row is disabled.
constexpr int kSubControls[] = {MANAGEFAC_TYPE_SUB_ID, MANAGEFAC_PROTOCOL_SUB_ID, MANAGEFAC_PORT_SUB_ID,
                                MANAGEFAC_PATH_SUB_ID};

// One control of the stream rows. The key finds its place in the layout, and a limit of 0 means no
// text limit is sent.
struct Field {
  const char* key;
  const char* class_name;
  DWORD style;
  int id;
  int limit;
};
// Both rows have the same columns, except that the main row has a static text where the sub row
// has a check box: the main stream cannot be switched off here.
constexpr Field kFields[] = {
    {"stream_title", "static", kTitleStyle, 20498, 0},
    {"enable_title", "static", kTitleStyle, 20499, 0},
    {"type_title", "static", kTitleStyle, 20500, 0},
    {"protocol_title", "static", kTitleStyle, 20501, 0},
    {"port_title", "static", kTitleStyle, 20502, 0},
    {"path_title", "static", kTitleStyle, 20503, 0},
    {"stream_main", "static", kTitleStyle, 20504, 0},
    {"enable_main", "static", kTitleStyle, 20505, 0},
    {"type_main", "combobox", kComboStyle, MANAGEFAC_TYPE_MAIN_ID, 0},
    {"protocol_main", "combobox", kComboStyle, MANAGEFAC_PROTOCOL_MAIN_ID, 0},
    {"port_main", "sledit", 0x48000200, MANAGEFAC_PORT_MAIN_ID, 5},
    {"path_main", "sledit", 0x48000000, MANAGEFAC_PATH_MAIN_ID, kPathLimit},
    {"stream_sub", "static", kTitleStyle, 20510, 0},
    {"enable_sub", "button", 0x49000003, MANAGEFAC_ENABLE_SUB_ID, 0},
    {"type_sub", "combobox", kComboStyle, MANAGEFAC_TYPE_SUB_ID, 0},
    {"protocol_sub", "combobox", kComboStyle, MANAGEFAC_PROTOCOL_SUB_ID, 0},
    {"port_sub", "sledit", 0x48000200, MANAGEFAC_PORT_SUB_ID, 5},
    {"path_sub", "sledit", 0x48000000, MANAGEFAC_PATH_SUB_ID, kPathLimit},
    {"example", "static", 0x48000000, MANAGEFAC_EXAMPLE_ID, 0},
};

// Prints the value as unsigned, so -1 would appear as 4294967295; those ten digits still fit the
// buffer.
void set_unsigned(HWND dialog, int id, int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
  set_text(dialog, id, text);
}
// atoi gives 0 for text that does not begin with a number, so an emptied port field reads as 0.
int read_number(HWND dialog, int id) {
  char text[16];
  read_control_text(dialog, id, text, sizeof text);
  return std::atoi(text);
}
void enable_managefac_apply(HWND dialog, bool enable) {
  send_item(dialog, PAGE_ID_APPLY, MSG_SET_ENABLED, enable ? 1 : 0);
}
bool sub_checked(HWND dialog) { return send_item(dialog, MANAGEFAC_ENABLE_SUB_ID, MSG_BTN_GET_CHECK) != 0; }
void enable_sub_row(HWND dialog, bool enable) {
  for (int id : kSubControls) send_item(dialog, id, MSG_SET_ENABLED, enable ? 1 : 0);
}

// An item absent from the layout gets no control, and the rest of the dialog is still built.
void create_managefac_controls(HWND dialog) {
  if (const ControlLayout* item = layout_item(kManageFacSection, "no"))
    create_labelled_control(item->w, 0, "combobox", item->caption, kComboStyle, MANAGEFAC_NO_ID, item->x, item->y,
                            item->h, dialog, 0);
  if (const ControlLayout* item = layout_item(kManageFacSection, "name")) {
    create_labelled_control(item->w, 0, "sledit", item->caption, 0x48000000, MANAGEFAC_NAME_ID, item->x, item->y,
                            item->h, dialog, 0);
    // Must stay in step with the 17-byte name buffer in custom_protocol_save, which holds these 16
    // characters and the terminator.
    send_item(dialog, MANAGEFAC_NAME_ID, MSG_EDIT_SET_LIMIT, 16);
  }
  for (const Field& field : kFields) {
    const ControlLayout* item = layout_item(kManageFacSection, field.key);
    if (!item) continue;
    // Fields start empty; the caption of a field's item names it in hints.
    const bool titled = std::string(field.class_name) == "static";
    // A static without a caption in the layout also gets an empty string, so CreateWindowEx is not
    // handed a null caption.
    const char* caption = titled && item->caption ? item->caption : "";
    const HWND control = CreateWindowEx(field.class_name, caption, field.style, 0, field.id, item->x, item->y, item->w,
                                        item->h, dialog, 0);
    // Five characters are enough for port 65535; the path limit matches the path buffer in
    // custom_protocol_save.
    if (field.limit) SendMessage(control, MSG_EDIT_SET_LIMIT, static_cast<WPARAM>(field.limit), 0);
  }
  create_bottom_button(dialog, kManageFacSection, "apply", PAGE_ID_APPLY, 0x4c008000);
  create_bottom_button(dialog, kManageFacSection, "ok", PAGE_ID_OK, kButtonStyle);
  const HWND cancel = create_bottom_button(dialog, kManageFacSection, "cancel", PAGE_ID_CANCEL, kButtonStyle);
  // Focus starts on Cancel when that button could be made, not on one of the fields.
  if (cancel != HWND_INVALID) SetFocusChild(cancel);
}

// Has to run before any record is shown, because records select their combo box entries by value.
void fill_lists(HWND dialog) {
  const char* title = layout_caption(kManageFacSection, "custom_fac_title");
  for (int n = 1; n <= CUSTOM_PROTOCOLS; ++n) {
    char text[64];
    // The text counts from 1 but the entry's value from 0: the entry ending in "1" carries value
    // 0, which on_number uses directly as a table index.
    std::snprintf(text, sizeof text, "%s %d", title ? title : "", n);
    add_entry(dialog, MANAGEFAC_NO_ID, n - 1, text);
  }
  // Kind 0 fills the main stream's type list and kind 1 the sub stream's, so the two may offer
  // different types.
  for (int kind : {0, 1}) {
    cap_item types[32];
    list_stream_protocols(types, kind);
    const int id = kind == 0 ? MANAGEFAC_TYPE_MAIN_ID : MANAGEFAC_TYPE_SUB_ID;
    // Slots with a negative id are passed over, so the array need not be full.
    for (const cap_item& type : types)
      if (type.id >= 0) add_entry(dialog, id, type.id, field_text(type.name).c_str());
  }
  // These values are what the records keep in main_transport and sub_transport. The captions come
  // from another layout section, "typecfg", and a transport without a caption there is not
  // offered.
  const struct {
    const char* key;
    int value;
  } transports[] = {{"transfer_prot_auto", 0}, {"transfer_prot_udp", 1}, {"transfer_prot_over_rtsp", 2}};
  for (int id : {MANAGEFAC_PROTOCOL_MAIN_ID, MANAGEFAC_PROTOCOL_SUB_ID})
    for (const auto& transport : transports)
      if (const char* text = layout_caption("typecfg", transport.key)) add_entry(dialog, id, transport.value, text);
}

void show_example(HWND dialog) {
  const char* example = layout_caption(kManageFacSection, "example");
  const std::string address = std::string("rtsp://") + "192.168.1.64" + ":554/ch1/main/av_stream";
  char text[256];
  // Puts the caption on the first line and the address on the second; without a caption the first
  // line is empty.
  std::snprintf(text, sizeof text, "%s%s%s", example ? example : "", "\n", address.c_str());
  set_text(dialog, MANAGEFAC_EXAMPLE_ID, text);
}

void start_managefac(HWND dialog) {
  create_managefac_controls(dialog);
  fill_lists(dialog);
  show_example(dialog);
  send_item(dialog, MANAGEFAC_NO_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(custom_protocol_current));
  custom_protocol_show(dialog, custom_protocol_current);
}

// Another custom protocol already listed under the name.
bool custom_protocol_name_conflict(const std::string& name, int index) {
  // Unnamed protocols never conflict, so several records can stay without a name.
  if (name.empty()) return false;
  // The entry belonging to the record being saved is skipped. Saving index 2 ignores the entry
  // with id IPC_CUSTOM_PROTOCOL_FIRST + 2, so a record can be saved again under its own name.
  for (const ipc_protocol_name& entry : ipc_protocol_names)
    if (entry.id >= IPC_CUSTOM_PROTOCOL_FIRST && entry.id != IPC_CUSTOM_PROTOCOL_FIRST + index &&
        field_text(entry.name) == name)
      return true;
  return false;
}

// Flags and records are cleared together, so that no flag is left pointing at a blank record.
void clear_working_table() {
  for (int32_t& flag : custom_protocol_changed) flag = 0;
  for (custom_protocol_record& record : custom_protocol_table) record = custom_protocol_record{};
}

void on_number(HWND dialog) {
  const int chosen = combo_value(dialog, MANAGEFAC_NO_ID);
  // A value outside the table is ignored before anything is saved.
  if (chosen < 0 || chosen >= CUSTOM_PROTOCOLS) return;
  // The controls still hold the old record, so it is saved under the old index. If leaving record
  // 0 for record 3 fails on a name conflict, the list goes back to 0 and the typed values stay for
  // correction.
  if (const int code = custom_protocol_save(dialog, custom_protocol_current, 1); code != 0) {
    custom_protocol_show_error(dialog, code);
    send_item(dialog, MANAGEFAC_NO_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(custom_protocol_current));
    return;
  }
  custom_protocol_current = chosen;
  custom_protocol_show(dialog, chosen);
  // The record just left is now kept only in the working table, so there is something to apply
  // even if the new one is not edited.
  enable_managefac_apply(dialog, true);
}

// Apply (close false) or OK (close true) after the user agreed.
void apply_managefac(HWND dialog, bool close) {
  // 6 is the answer that lets the save go on; with any other, the dialog, the controls and the
  // table stay as they were.
  if (ask_yes_no(kManageFacSection, "change_confirm", dialog) != 6) return;
  if (const int code = custom_protocol_save(dialog, custom_protocol_current, 0); code != 0) {
    custom_protocol_show_error(dialog, code);
    return;
  }
  // Reached only after a successful save. Apply leaves the dialog open and disables its button
  // until the next change.
  if (close)
    close_dialog(dialog, 0);
  else
    enable_managefac_apply(dialog, false);
}

// Changes to the controls enable Apply, while Cancel closes at once without a question or a save,
// dropping the edits.
void command(HWND dialog, int id, int code) {
  switch (id) {
    case MANAGEFAC_NO_ID:
      if (code == NOTIFY_CB_SEL_CHANGED) on_number(dialog);
      return;
    case MANAGEFAC_ENABLE_SUB_ID:
      // Uses the state the check box has now, so the row and the box cannot disagree after a
      // click.
      enable_sub_row(dialog, sub_checked(dialog));
      enable_managefac_apply(dialog, true);
      return;
    case PAGE_ID_APPLY: apply_managefac(dialog, false); return;
    case PAGE_ID_OK: apply_managefac(dialog, true); return;
    case PAGE_ID_CANCEL: close_dialog(dialog, 0); return;
    case MANAGEFAC_TYPE_MAIN_ID:
    case MANAGEFAC_PROTOCOL_MAIN_ID:
    case MANAGEFAC_TYPE_SUB_ID:
    case MANAGEFAC_PROTOCOL_SUB_ID:
      if (code == NOTIFY_CB_SEL_CHANGED) enable_managefac_apply(dialog, true);
      return;
    case MANAGEFAC_NAME_ID:
    case MANAGEFAC_PORT_MAIN_ID:
    case MANAGEFAC_PATH_MAIN_ID:
    case MANAGEFAC_PORT_SUB_ID:
    case MANAGEFAC_PATH_SUB_ID:
      if (code == NOTIFY_EDIT_CHANGED_SLE) enable_managefac_apply(dialog, true);
      return;
    default: return;
  }
}

LRESULT managefac_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  return ipc_dialog_proc(dialog, message, wParam, lParam, start_managefac, command);
}

}  // namespace

// Loads one record into the controls. It does not save what they held before; on_number does that
// first.
void custom_protocol_show(HWND dialog, int index) {
  if (index < 0 || index >= CUSTOM_PROTOCOLS) return;
  // The device hands back empty protocols.
  if (!custom_protocol_changed[index]) custom_protocol_table[index] = custom_protocol_record{};
  const custom_protocol_record& record = custom_protocol_table[index];
  set_text(dialog, MANAGEFAC_NAME_ID, field_text(record.name).c_str());
  send_item(dialog, MANAGEFAC_TYPE_MAIN_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(record.main_stream_type));
  send_item(dialog, MANAGEFAC_PROTOCOL_MAIN_ID, MSG_CB_SET_CUR_VALUE, record.main_transport);
  set_unsigned(dialog, MANAGEFAC_PORT_MAIN_ID, record.main_port);
  set_text(dialog, MANAGEFAC_PATH_MAIN_ID, field_text(record.main_path).c_str());
  send_item(dialog, MANAGEFAC_ENABLE_SUB_ID, MSG_BTN_SET_CHECK, record.sub_enabled ? 1 : 0);
  // The sub row is filled while enabled and disabled again at the end if the record has its sub
  // stream off, so its values are set either way.
  enable_sub_row(dialog, true);
  send_item(dialog, MANAGEFAC_TYPE_SUB_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(record.sub_stream_type));
  send_item(dialog, MANAGEFAC_PROTOCOL_SUB_ID, MSG_CB_SET_CUR_VALUE, record.sub_transport);
  set_unsigned(dialog, MANAGEFAC_PORT_SUB_ID, record.sub_port);
  set_text(dialog, MANAGEFAC_PATH_SUB_ID, field_text(record.sub_path).c_str());
  if (!record.sub_enabled) enable_sub_row(dialog, false);
}

// Reads the controls into a record. With keep nonzero the record goes into the working table; with
// keep zero the edit is finished and the table is emptied. Returns 0 on success, -1 for an index
// outside the table, or the name conflict code.
int custom_protocol_save(HWND dialog, int index, int keep) {
  if (index < 0 || index >= CUSTOM_PROTOCOLS) return -1;
  get_output_session(main_output);
  // Built separately and copied only at the end, so a name conflict leaves the table entry and its
  // flag untouched.
  custom_protocol_record record{};
  char name[17];
  read_control_text(dialog, MANAGEFAC_NAME_ID, name, sizeof name);
  if (custom_protocol_name_conflict(name, index)) return CUSTOM_PROTOCOL_NAME_CONFLICT;
  copy_field(record.name, name);
  char path[kPathLimit + 1];
  read_control_text(dialog, MANAGEFAC_PATH_MAIN_ID, path, sizeof path);
  copy_field(record.main_path, path);
  record.main_stream_type = combo_value(dialog, MANAGEFAC_TYPE_MAIN_ID);
  record.main_port = read_number(dialog, MANAGEFAC_PORT_MAIN_ID);
  // Set without reading a control, as the main row has no check box.
  record.main_enabled = 1;
  record.main_transport = static_cast<uint8_t>(combo_value(dialog, MANAGEFAC_PROTOCOL_MAIN_ID));
  // With the box unticked, the sub fields keep the values of an empty record, so a path or port
  // still visible in the disabled row is not saved.
  if (sub_checked(dialog)) {
    read_control_text(dialog, MANAGEFAC_PATH_SUB_ID, path, sizeof path);
    copy_field(record.sub_path, path);
    record.sub_stream_type = combo_value(dialog, MANAGEFAC_TYPE_SUB_ID);
    record.sub_port = read_number(dialog, MANAGEFAC_PORT_SUB_ID);
    record.sub_enabled = 1;
    record.sub_transport = static_cast<uint8_t>(combo_value(dialog, MANAGEFAC_PROTOCOL_SUB_ID));
  }
  if (keep) {
    // Without this flag custom_protocol_show would blank the record when the user returns to it.
    custom_protocol_changed[index] = 1;
    custom_protocol_table[index] = record;
    return 0;
  }
  // The device store takes the shown protocol and every other changed one.
  get_output_session(main_output);
  for (int other = 0; other < CUSTOM_PROTOCOLS; ++other)
    if (other != index && custom_protocol_changed[other]) get_output_session(main_output);
  // From here the shown values exist only in the controls, until the next save with keep set
  // stores them again. Other records appear blank when picked.
  clear_working_table();
  return 0;
}

// Shows the message for a code and then moves the focus to the field it concerns. A code without a
// case, such as the -1 for a bad index, gives no message and leaves the focus alone.
void custom_protocol_show_error(HWND dialog, int code) {
  int focus = 0;
  switch (code) {
    case 0x200262:
      show_valid_wanted_hint(kManageFacSection, "name", dialog);
      focus = MANAGEFAC_NAME_ID;
      break;
    case 0x200263:
      show_name_hint(kManageFacSection, "name", dialog);
      focus = MANAGEFAC_NAME_ID;
      break;
    case CUSTOM_PROTOCOL_NAME_CONFLICT:
      show_hint_box(kManageFacSection, "err_name_confict", dialog, BOX_INFORMATION);
      focus = MANAGEFAC_NAME_ID;
      break;
    case 0x200265:
      show_range_hint(kManageFacSection, "port_main", dialog, 1, 65535);
      focus = MANAGEFAC_PORT_MAIN_ID;
      break;
    case 0x200266:
      show_hint_box(kManageFacSection, "err_path", dialog, BOX_INFORMATION);
      focus = MANAGEFAC_PATH_MAIN_ID;
      break;
    case 0x200267:
      show_hint_box(kManageFacSection, "err_type", dialog, BOX_INFORMATION);
      focus = MANAGEFAC_TYPE_MAIN_ID;
      break;
    case 0x200268:
      show_range_hint(kManageFacSection, "port_sub", dialog, 1, 65535);
      focus = MANAGEFAC_PORT_SUB_ID;
      break;
    case 0x200269:
      show_hint_box(kManageFacSection, "err_path", dialog, BOX_INFORMATION);
      focus = MANAGEFAC_PATH_SUB_ID;
      break;
    case 0x20026a:
      show_hint_box(kManageFacSection, "err_type", dialog, BOX_INFORMATION);
      focus = MANAGEFAC_TYPE_SUB_ID;
      break;
    default: return;
  }
  SetFocusChild(GetDlgItem(dialog, focus));
}

int open_managefac(HWND host) {
  custom_protocol_current = 0;
  clear_working_table();
  // Must follow the clearing, which would reset the flag. Record 0 is the first one shown and
  // counts as changed from the start.
  custom_protocol_changed[0] = 1;
  run_centred_dialog(kManageFacSection, "win_managefac", host, managefac_proc, SETTINGS_DIALOG_STYLE, kVisit);
  return 0;
}
