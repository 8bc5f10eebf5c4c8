// The serial tab of the PTZ settings page: each camera's line, protocol and
// address, kept as pending copies until Apply.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "camera/camera_page_frame.h"
#include "camera/cameramenu.h"
#include "camera/dialog_items.h"
#include "camera/ptz_patrols.h"
#include "camera/ptzset_page.h"
#include "core/device/capabilities.h"
#include "core/device/device.h"
#include "core/device/rights.h"
#include "core/device/settings_getters.h"
#include "core/pages/caption_format.h"
#include "core/pages/channel_grid.h"
#include "core/pages/copychan.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/ptz_state.h"

// Runs a tab that edits one camera's serial record at a time. ptz_serial_working holds the record
// on screen and ptz_serial_camera says whose it is. Switching cameras or copying reads the
// controls into the working record and stores it in ptz_serial_pending under that camera; a switch
// then loads and shows the next record. Storing must happen before ptz_serial_camera changes, or
// the values land in another camera's slot. Apply reads the controls once more, resets PTZ camera
// data where a protocol is set, and clears the pending slots.
ptz_serial_params ptz_serial_working{};
// Slot n - 1 belongs to camera n. The params count only while changed is set; without it
// load_ptz_serial_params shows a blank record.
ptz_serial_entry ptz_serial_pending[32] = {};
// Counts from 1. While a camera switch is handled it still names the old camera, although the
// camera box already shows the new one.
int32_t ptz_serial_camera = 1;

namespace {

using camera_dialog_items::add_entry;
using camera_dialog_items::analog_count;
using camera_dialog_items::child;
using camera_dialog_items::in_camera_range;
using camera_dialog_items::kDropDownStyle;
using camera_dialog_items::kEditStyle;
using camera_dialog_items::kValueStatic;

// Port number for list_baud_rates, where 2 selects the RS-232 mask.
constexpr int kPtzPort = 2;
constexpr int kPtzFeature = 3;
// How many pending slots load_ptz_serial_params and the reset and clearing loops of apply_pending
// look at; the array itself has 32.
constexpr int kUsedEntries = 18;
constexpr int kAddressMax = 255;
constexpr int kAddressChars = 8;
// The protocol value of a blank record. show_protocol takes it as "none chosen yet" and falls back
// to kOwnProtocol.
constexpr int kOwnProtocolNameless = 0;
constexpr char kOwnProtocol[] = "quenlark";

void enable_serial_apply(HWND tab) { send_item(tab, PTZSERIAL_APPLY_ID, MSG_SET_ENABLED, 1); }

void create_ptz_serial_controls(HWND tab) {
  static constexpr struct {
    const char* key;
    int id;
  } kRows[] = {{"camera", PTZSERIAL_CAMERA_ID},    {"speed", PTZSERIAL_BAUD_ID},   {"data", PTZSERIAL_DATA_ID},
               {"stop", PTZSERIAL_STOP_ID},        {"check", PTZSERIAL_PARITY_ID}, {"control", PTZSERIAL_FLOW_ID},
               {"protocol", PTZSERIAL_PROTOCOL_ID}};
  for (const auto& row : kRows) create_item_labelled(tab, PTZSET_SECTION, row.key, "combobox", kDropDownStyle, row.id);
  create_item_labelled(tab, PTZSET_SECTION, "address", "sledit", kEditStyle | EDIT_STYLE_DIGITS, PTZSERIAL_ADDRESS_ID);
  create_item_control(tab, PTZSET_SECTION, "addrrange", "static", kValueStatic, PTZSERIAL_RANGE_ID);
  create_bottom_button(tab, PTZSET_SECTION, "copy", PTZSERIAL_COPY_ID, 0x48008000, kBottomButtonExStyle);
  create_bottom_button(tab, PTZSET_SECTION, "apply", PTZSERIAL_APPLY_ID, 0x4c008000, kBottomButtonExStyle);
  create_bottom_button(tab, PTZSET_SECTION, "back", PTZSERIAL_BACK_ID, 0x48008000, kBottomButtonExStyle);
}

// Entry values are rate indexes, not rates: 9600 has value 9. The fallback list and
// list_baud_rates number the rates alike, so a stored baud value means the same rate with either.
void fill_baud_box(HWND tab) {
  static const char* const kRates[] = {"50",   "75",   "110",   "150",   "300",   "600",   "1200",  "2400",
                                       "4800", "9600", "19200", "38400", "57600", "76800", "115200"};
  cap_item rates[32]{};
  if (list_baud_rates(kPtzPort, rates) == -1) {
    for (int i = 0; i < 15; ++i) add_entry(tab, PTZSERIAL_BAUD_ID, i, kRates[i]);
    return;
  }
  for (const cap_item& rate : rates) {
    // Slots the list did not fill carry id -1.
    if (rate.id == -1) continue;
    // One byte longer than the field, so the text stays terminated even if the name fills the
    // field completely.
    char name[sizeof rate.name + 1] = {};
    std::memcpy(name, rate.name, strnlen(rate.name, sizeof rate.name));
    add_entry(tab, PTZSERIAL_BAUD_ID, rate.id, name);
  }
}

// The position in keys becomes the entry's value. A key without a caption is left out, but the
// later entries keep their numbers.
void fill_caption_box(HWND tab, int id, const char* const (&keys)[3]) {
  for (int i = 0; i < 3; ++i)
    if (const char* caption = layout_caption(PTZSET_SECTION, keys[i])) add_entry(tab, id, i, caption);
}

// A protocol's name, at most 16 bytes and terminated.
void protocol_name(const ptz_protocol_entry& entry, char (&out)[17]) {
  std::memset(out, 0, sizeof out);
  std::memcpy(out, entry.name, strnlen(entry.name, sizeof entry.name));
}

// The entries are added with value 0, so a value cannot tell two protocols apart. That is why the
// code finds them by text, through box_index_of and protocol_named.
void fill_protocol_box(HWND tab) {
  const int count = get_ptz_protocols();
  for (int i = 0; i < count && i < 200; ++i) {
    char name[17];
    protocol_name(ptz_protocols.entries[i], name);
    add_entry(tab, PTZSERIAL_PROTOCOL_ID, 0, name);
  }
}

// The first box entry whose text equals name (case ignored); -1 for none.
int box_index_of(HWND tab, const char* name) {
  const auto count = static_cast<int>(send_item(tab, PTZSERIAL_PROTOCOL_ID, MSG_CB_GET_COUNT));
  for (int i = 0; i < count; ++i) {
    char text[64] = {};
    const auto length = send_item(tab, PTZSERIAL_PROTOCOL_ID, MSG_CB_GET_TEXT_LEN, static_cast<WPARAM>(i));
    // A text of 64 characters or more would not fit with its terminator, so the entry is passed
    // over. Protocol names have at most 16.
    if (length < 0 || length >= static_cast<LRESULT>(sizeof text)) continue;
    send_item(tab, PTZSERIAL_PROTOCOL_ID, MSG_CB_GET_TEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    if (strcasecmp(text, name) == 0) return i;
  }
  return -1;
}

// The protocol list's entry named name (case ignored); null for none.
const ptz_protocol_entry* protocol_named(const char* name) {
  for (int i = 0; i < ptz_protocols.count && i < 200; ++i) {
    char entry_name[17];
    protocol_name(ptz_protocols.entries[i], entry_name);
    if (strcasecmp(entry_name, name) == 0) return &ptz_protocols.entries[i];
  }
  return nullptr;
}

void show_ptz_address_range(HWND tab) {
  char text[256] = "";
  if (const char* caption = layout_caption(PTZSET_SECTION, "addrrange")) {
    // Right-to-left languages get the two numbers in the opposite order, 0 before 255. Without a
    // caption the text stays empty and blanks the field.
    if (is_rtl_language())
      format_caption(text, sizeof text, caption, "dd", 0, kAddressMax);
    else
      format_caption(text, sizeof text, caption, "dd", kAddressMax, 0);
  }
  send_item(tab, PTZSERIAL_RANGE_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
}

// Turns the working record's protocol id into a box selection by way of the name, since the box
// entries do not carry the id.
void show_protocol(HWND tab) {
  if (ptz_serial_working.protocol != kOwnProtocolNameless) {
    for (int i = 0; i < ptz_protocols.count && i < 200; ++i) {
      if (ptz_protocols.entries[i].id != ptz_serial_working.protocol) continue;
      char name[17];
      protocol_name(ptz_protocols.entries[i], name);
      if (const int index = box_index_of(tab, name); index >= 0)
        send_item(tab, PTZSERIAL_PROTOCOL_ID, MSG_CB_SET_CUR_SEL, static_cast<WPARAM>(index));
      return;
    }
    return;
  }
  // A blank record selects kOwnProtocol if the box lists it, and its id goes into the working
  // record. Showing a blank camera can therefore give it a nonzero protocol, which
  // protocol_changed then reports.
  if (const int index = box_index_of(tab, kOwnProtocol); index >= 0) {
    send_item(tab, PTZSERIAL_PROTOCOL_ID, MSG_CB_SET_CUR_SEL, static_cast<WPARAM>(index));
    if (const ptz_protocol_entry* own = protocol_named(kOwnProtocol))
      ptz_serial_working.protocol = static_cast<uint16_t>(own->id);
    get_output_session(main_output);
  }
}

// Writes the working record into the controls. ptz_serial_camera must already name the record's
// camera, because it decides whether the line boxes are enabled.
void show_ptz_serial_params(HWND tab) {
  show_list_value(child(tab, PTZSERIAL_BAUD_ID), ptz_serial_working.baud);
  show_list_value(child(tab, PTZSERIAL_DATA_ID), ptz_serial_working.data_bits);
  show_list_value(child(tab, PTZSERIAL_STOP_ID), ptz_serial_working.stop_bits);
  show_list_value(child(tab, PTZSERIAL_PARITY_ID), ptz_serial_working.parity);
  show_list_value(child(tab, PTZSERIAL_FLOW_ID), ptz_serial_working.flow_control);
  show_protocol(tab);
  char address[16];
  std::snprintf(address, sizeof address, "%d", static_cast<int>(ptz_serial_working.address));
  send_item(tab, PTZSERIAL_ADDRESS_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(address));
  const bool analog = ptz_serial_camera <= analog_count();
  // Relies on the ids from baud to flow control being consecutive. Cameras past the analog count
  // get these boxes disabled; protocol and address are not touched here.
  for (int id = PTZSERIAL_BAUD_ID; id <= PTZSERIAL_FLOW_ID; ++id) enable_labelled_control(tab, analog ? 1 : 0, id);
  show_ptz_address_range(tab);
}

// A stored pending record wins; otherwise the camera starts from a blank one. Edits still in the
// controls are lost unless they were stored before this call.
void load_ptz_serial_params(int camera) {
  if (camera >= 1 && camera <= kUsedEntries && ptz_serial_pending[camera - 1].changed) {
    ptz_serial_working = ptz_serial_pending[camera - 1].params;
    return;
  }
  get_output_session(main_output);
  ptz_serial_working = ptz_serial_params{};
}

void init_ptz_serial_tab(HWND tab) {
  int camera = fill_camera_combobox(tab, PTZSERIAL_CAMERA_ID, kPtzFeature);
  // When the page was not opened from the menu and a channel has the feature, the tab starts on
  // the camera under PTZ control instead of the one the box filler returned.
  if (!ptzset_opened_from_menu(main_output) && has_channel_for_feature(kPtzFeature) == 1) camera = ptz_control_camera;
  ptz_serial_camera = camera;
  get_output_session(main_output);
  ptz_serial_working = ptz_serial_params{};
  // Pending edits from an earlier opening of the tab are dropped.
  for (ptz_serial_entry& entry : ptz_serial_pending) entry = ptz_serial_entry{};
  send_item(tab, PTZSERIAL_CAMERA_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(camera));
  fill_baud_box(tab);
  for (int bits = 0; bits < 4; ++bits) {
    // The value is the number of data bits minus 5, so value 3 shows "8".
    const char text[2] = {static_cast<char>('5' + bits), 0};
    add_entry(tab, PTZSERIAL_DATA_ID, bits, text);
  }
  add_entry(tab, PTZSERIAL_STOP_ID, 0, "1");
  add_entry(tab, PTZSERIAL_STOP_ID, 1, "2");
  static const char* const kParity[3] = {"noset", "odd", "even"};
  static const char* const kFlow[3] = {"noset", "softcontrol", "hardcontrol"};
  fill_caption_box(tab, PTZSERIAL_PARITY_ID, kParity);
  fill_caption_box(tab, PTZSERIAL_FLOW_ID, kFlow);
  fill_protocol_box(tab);
  send_item(tab, PTZSERIAL_ADDRESS_ID, MSG_EDIT_SET_LIMIT, kAddressChars);
  send_item(tab, PTZSERIAL_APPLY_ID, MSG_SET_ENABLED, 0);
  show_for_analog_channel(PTZSERIAL_COPY_ID, camera, tab);
}

// The address field's value; an empty field reads 0.
long read_address(HWND tab) {
  // Zero-filled and one byte longer than the size passed on, which leaves room for the terminator.
  char text[129] = {};
  send_item(tab, PTZSERIAL_ADDRESS_ID, MSG_QUERY_TEXT, sizeof text - 1, reinterpret_cast<LPARAM>(text));
  return std::strtol(text, nullptr, 10);
}

// Tells the user the permitted range and puts the focus back in the address field. Without the
// "exceed" caption neither happens, yet apply_ptz_serial_params still returns -2.
bool refuse_address(HWND tab) {
  const char* caption = layout_caption(PTZSET_SECTION, "exceed");
  if (caption) {
    char text[256];
    if (is_rtl_language())
      format_caption(text, sizeof text, caption, "dd", 0, kAddressMax);
    else
      format_caption(text, sizeof text, caption, "dd", kAddressMax, 0);
    show_text_box(text, tab, BOX_INFORMATION);
    if (const HWND field = child(tab, PTZSERIAL_ADDRESS_ID); field && field != HWND_INVALID) SetFocusChild(field);
  }
  return true;
}

// Finds the id by the selected entry's text. With nothing selected, an overlong text or a name not
// in the list, the working record keeps its protocol.
void read_protocol(HWND tab) {
  const auto index = send_item(tab, PTZSERIAL_PROTOCOL_ID, MSG_CB_SELECT_EDIT_TEXT);
  char text[64] = {};
  const auto length = send_item(tab, PTZSERIAL_PROTOCOL_ID, MSG_CB_GET_TEXT_LEN, static_cast<WPARAM>(index));
  if (index < 0 || length < 0 || length >= static_cast<LRESULT>(sizeof text)) return;
  send_item(tab, PTZSERIAL_PROTOCOL_ID, MSG_CB_GET_TEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  if (const ptz_protocol_entry* entry = protocol_named(text))
    ptz_serial_working.protocol = static_cast<uint16_t>(entry->id);
}

// The device keeps no serial parameters, so a camera's previous ones are all zero.
bool protocol_changed(uint16_t protocol) { return protocol != ptz_serial_params{}.protocol; }

// Resets PTZ camera data for the shown camera first, then for the other cameras with pending
// records, and finally clears the slots. The caller must have read the controls into the working
// record, which supplies the shown camera's protocol.
void apply_pending(int shown_camera) {
  get_output_session(main_output);
  if (protocol_changed(ptz_serial_working.protocol)) reset_ptz_camera_data(shown_camera);
  bool every_other_pending = true;
  // With 4 analog cameras and camera 2 shown, slots 1, 3 and 4 must all be pending for the flag to
  // survive. The n > 32 test comes first to keep the index inside the array.
  for (int n = 1; n <= analog_count(); ++n)
    if (n != shown_camera && (n > 32 || !ptz_serial_pending[n - 1].changed)) every_other_pending = false;
  // One call with 0 replaces the calls per camera, which the loop below then leaves out.
  if (every_other_pending) reset_ptz_camera_data(0);
  for (int n = 1; n <= kUsedEntries; ++n) {
    const ptz_serial_entry& entry = ptz_serial_pending[n - 1];
    if (!entry.changed || n == shown_camera) continue;
    get_output_session(main_output);
    if (protocol_changed(entry.params.protocol) && !every_other_pending) reset_ptz_camera_data(n);
  }
  // With the flags cleared, a second Apply does not repeat the resets for the other cameras.
  for (int n = 0; n < kUsedEntries; ++n) ptz_serial_pending[n] = ptz_serial_entry{};
}

// Stores the old camera's values, then loads and shows the chosen one. A refused address puts the
// box back on the old camera and leaves the switch undone.
void on_ptz_serial_camera_changed(HWND tab) {
  const auto chosen = static_cast<int>(send_item(tab, PTZSERIAL_CAMERA_ID, MSG_CB_GET_CUR_VALUE));
  const int old = ptz_serial_camera;
  if (!in_camera_range(chosen) || !in_camera_range(old)) return;
  if (chosen != old && apply_ptz_serial_params(tab, 1) == -2) {
    send_item(tab, PTZSERIAL_CAMERA_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(old));
    return;
  }
  ptz_serial_camera = chosen;
  load_ptz_serial_params(chosen);
  show_ptz_serial_params(tab);
  show_for_analog_channel(PTZSERIAL_COPY_ID, chosen, tab);
  show_ptz_address_range(tab);
}

// Copies the shown camera's whole record to the cameras picked in the copy dialog. The menu window
// is disabled while that dialog is open.
void copy_ptz_serial_params(HWND tab) {
  EnableWindow(cameramenu_window, FALSE);
  open_copychan(ptz_serial_camera, 1, tab);
  EnableWindow(cameramenu_window, TRUE);
  const uint64_t mask = copychan_result;
  if (mask != 0) {
    // Brings the working record up to date with the controls before it is copied. A refused
    // address ends the copy before any slot is written.
    if (apply_ptz_serial_params(tab, 1) == -2) return;
    const int analog = analog_count();
    for (int n = 1; n <= analog + 1 && n <= 32; ++n) {
      // Bit n - 1 stands for camera n: mask 0x5 picks cameras 1 and 3.
      if (!(mask >> (n - 1) & 1)) continue;
      ptz_serial_pending[n - 1] = ptz_serial_entry{ptz_serial_working, 1};
    }
  }
  enable_serial_apply(tab);
}

// The order matters: boxes must exist before they are filled, and must be filled before values can
// be selected in them.
void build_serial_tab(HWND tab) {
  create_ptz_serial_controls(tab);
  init_ptz_serial_tab(tab);
  show_ptz_serial_params(tab);
}

// Edits do not change the working record here; they just enable Apply. The controls are read when
// the values are stored or applied.
void on_serial_command(HWND tab, int id, int code) {
  switch (id) {
    case PTZSERIAL_CAMERA_ID:
      if (code == NOTIFY_CB_SEL_CHANGED) on_ptz_serial_camera_changed(tab);
      return;
    case PTZSERIAL_BAUD_ID:
    case PTZSERIAL_DATA_ID:
    case PTZSERIAL_STOP_ID:
    case PTZSERIAL_PARITY_ID:
    case PTZSERIAL_FLOW_ID:
      if (code == NOTIFY_CB_SEL_CHANGED) enable_serial_apply(tab);
      return;
    case PTZSERIAL_PROTOCOL_ID:
      if (code != NOTIFY_CB_SEL_CHANGED) return;
      enable_serial_apply(tab);
      show_ptz_address_range(tab);
      return;
    case PTZSERIAL_ADDRESS_ID:
      if (code == NOTIFY_EDIT_CHANGED_SLE) enable_serial_apply(tab);
      return;
    case PTZSERIAL_COPY_ID: copy_ptz_serial_params(tab); return;
    case PTZSERIAL_APPLY_ID:
      // After a refused address the result is -2 and the button stays enabled for another try.
      if (apply_ptz_serial_params(tab, 0) == 0) send_item(tab, PTZSERIAL_APPLY_ID, MSG_SET_ENABLED, 0);
      return;
    case PTZSERIAL_BACK_ID: close_ptz_dialog(main_output); return;
    default: return;
  }
}

// The line boxes into the working record; an empty box keeps its field.
void read_line_boxes(HWND tab) {
  if (int value = 0; read_shown_value(child(tab, PTZSERIAL_BAUD_ID), &value)) ptz_serial_working.baud = value;
  // Pairs each box with a reference into the working record, so the loop writes straight into it.
  // A value above 255 is ignored, as 256 would otherwise become 0 in a byte.
  const struct {
    int id;
    uint8_t& field;
  } bytes[] = {{PTZSERIAL_DATA_ID, ptz_serial_working.data_bits},
               {PTZSERIAL_STOP_ID, ptz_serial_working.stop_bits},
               {PTZSERIAL_PARITY_ID, ptz_serial_working.parity},
               {PTZSERIAL_FLOW_ID, ptz_serial_working.flow_control}};
  for (const auto& box : bytes)
    if (int value = 0; read_shown_value(child(tab, box.id), &value) && value <= 0xFF)
      box.field = static_cast<uint8_t>(value);
}

}  // namespace

void resync_ptz_protocol_box(HWND tab) {
  // Lets the call pass without effect when the tab has no protocol box.
  if (!child(tab, PTZSERIAL_PROTOCOL_ID) || child(tab, PTZSERIAL_PROTOCOL_ID) == HWND_INVALID) return;
  send_item(tab, PTZSERIAL_PROTOCOL_ID, MSG_CB_SELECT_EDIT_TEXT);
}

// Reads the controls into the working record, then stores it as pending (stash 1) or applies
// everything. Returns 0, or -2 for an address outside 0 to 255; by then the line and protocol
// fields are already updated, but the address and the pending slots are not.
int apply_ptz_serial_params(HWND tab, int stash) {
  read_line_boxes(tab);
  read_protocol(tab);
  const auto camera = static_cast<int>(send_item(tab, PTZSERIAL_CAMERA_ID, MSG_CB_GET_CUR_VALUE));
  const long address = read_address(tab);
  if (address < 0 || address > kAddressMax) {
    refuse_address(tab);
    return -2;
  }
  ptz_serial_working.address = static_cast<uint16_t>(address);
  if (stash == 1) {
    // Uses ptz_serial_camera rather than the box, because during a switch the box already shows
    // the next camera.
    if (ptz_serial_camera >= 1 && ptz_serial_camera <= 32)
      ptz_serial_pending[ptz_serial_camera - 1] = ptz_serial_entry{ptz_serial_working, 1};
    return 0;
  }
  apply_pending(camera);
  return 0;
}

LRESULT ptzset_serial_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return record_tab_proc(tab, message, wParam, lParam, build_serial_tab, on_serial_command, nullptr);
}
