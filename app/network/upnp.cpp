/*
 * Shows and edits port mapping settings on a tab of the network page, with upnp_config as the one
 * record behind the controls. When the page is created, the controls are made first, then the
 * record is cleared and shown in them; later commands change the record or the boxes and refill
 * the list from both. Editing a row runs a modal dialog that takes its port type from
 * upnpportset_type and writes the port straight into the record. The enable box reaches the record
 * on Apply, while the mapping type and the ports are kept as soon as they are chosen.
 */
#include "network/upnp.h"

#include <cstdio>
#include <cstring>
#include <span>

#include "core/device/outputs.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "lumgui/listview.h"
#include "network/dialog_items.h"
#include "network/field_buffer.h"
#include "network/netset.h"
#include "network/network_record.h"
#include "network/nic_fields.h"

upnp_config_record upnp_config = {};
int32_t upnpportset_type = 0;

namespace {

constexpr char kUpnpSection[] = "upnpset";
constexpr char kPortSection[] = "upnpportset";
constexpr int kAutomatic = 0x2;
constexpr int kEditKey = 147;
constexpr int kPortVisit = 88;
constexpr int kUpnpPortRange = 0x200259;
constexpr int kColumns = 6, kCellSize = 128;

// The combo's values stand for the kAutomatic bit, 0 for clear and 1 for set; load_upnp and
// upnp_command both count on this pairing.
const value_key_item kMapTypes[] = {{"maptype_manual", 0}, {"maptype_auto", 1}};
// The table's order is the order of the rows, so type 3 comes before type 2. The values also index
// the record's ports through port_of and must stay within 1 to 4.
const value_key_item kPortTypes[] = {
    {"map_port_web", 1}, {"map_port_rtsp", 3}, {"map_port_admin", 2}, {"map_port_https", 4}};
const value_key_item kStatuses[] = {
    {"upnp_status_inactive", 0}, {"upnp_status_samevalue", 1}, {"upnp_status_conflict", 2}, {"upnp_status_active", 3}};

bool known_type(int type) { return type >= 1 && type <= 4; }
// Type 1 is ports[0] and type 4 is ports[3]. Nothing is checked here: a type that does not come
// from kPortTypes has to pass known_type first, as 0 would land before the array.
upnp_port_entry& port_of(int type) { return upnp_config.ports[type - 1]; }

// The buffer must hold kCellSize bytes, the size passed on as its limit.
void port_type_text(char* out, int type) { value_to_layout_text(out, kPortTypes, 4, "commons", type, kCellSize); }

// The enable box itself is not touched, so the rows can be switched on again.
void upnp_enable_rows(HWND tab, bool on) {
  enable_labelled_control(tab, on ? 1 : 0, UPNP_MAPTYPE_ID);
  SendDlgItemMessage(tab, UPNP_REFRESH_ID, MSG_SET_ENABLED, on ? 1 : 0, 0);
}

// The list keeps the picture's address, so the bitmap must outlive the row; null gives a cell
// without a picture.
void set_picture_cell(HWND list, LRESULT row, const Bitmap* picture) {
  ListViewSubItemInfo cell{};
  cell.flags = LVCF_BITMAP;
  cell.column = 1;
  cell.text = const_cast<char*>("");
  cell.image = picture;
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

// What a refill keeps of the rows: the selected port type and the checked ones.
struct PortRowMarks {
  // The value -1 matches no port type, so without a selection the refill selects nothing.
  LRESULT selected_type = -1;
  // Bit n stands for port type n, not for a row's position, so the marks still fit if the RTSP row
  // comes or goes.
  uint32_t checked_types = 0;
};

// Reads the marks back from the list itself, where the item data of a row is its port type. It has
// to run before the rows are deleted.
PortRowMarks port_row_marks(HWND list) {
  PortRowMarks marks;
  const LRESULT selected = SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, 0);
  const int rows = static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0));
  for (int i = 0; i < rows; ++i) {
    const LRESULT row = SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, static_cast<WPARAM>(i), 0);
    const LRESULT type = SendMessage(list, MSG_LV_GET_ITEM_DATA, 0, row);
    if (row == selected) marks.selected_type = type;
    // The type is tested before it is used as a shift count. With types 1 and 4 checked the mask
    // becomes 0x2 | 0x10 = 0x12.
    if (known_type(static_cast<int>(type)) && SendMessage(list, MSG_LV_GET_CHECK, 0, row) == 1)
      marks.checked_types |= 1u << type;
  }
  return marks;
}

void fill_upnp_port_list(HWND tab) {
  const HWND list = GetDlgItem(tab, UPNP_LIST_ID);
  if (!list) return;
  // Copied afresh on every fill: the copy shares the layout's pixels, which
  // go with the toolkit, and the rows keep its address.
  static Bitmap edit_picture{};
  if (!GetLayoutBitmap("commons", "listv_bmp_set", &edit_picture)) edit_picture = Bitmap{};
  const PortRowMarks marks = port_row_marks(list);
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  const bool automatic = (upnp_config.map_flags & kAutomatic) != 0;
  // The box is read instead of upnp_config.enabled because the record follows it only on Apply,
  // and the rows should match what the user sees.
  const bool no_boxes = box_checked(tab, UPNP_ENABLE_ID) && automatic;
  for (const value_key_item& type : kPortTypes) {
    if (type.value == 3 && !has_rtsp_port()) continue;
    char cells[kColumns][kCellSize] = {};
    port_type_text(cells[0], type.value);
    // Column 3 gets no text and stays empty through the zeroed array. Under automatic mapping the
    // kept port is hidden behind a 0, not lost: it shows again once the type is manual.
    std::snprintf(cells[2], kCellSize, "%d", automatic ? 0 : port_of(type.value).external_port);
    std::snprintf(cells[4], kCellSize, "%d", 0);
    value_to_layout_text(cells[5], kStatuses, 4, kUpnpSection, 0, kCellSize);
    const LRESULT row = list_add_row(list, type.value, kColumns, cells[0], no_boxes ? 0 : LVIF_CHECK_BY_PRESS);
    // A row that could not be added is passed over, and the other types still get theirs.
    if (row == -1) continue;
    set_picture_cell(list, row, edit_picture.width ? &edit_picture : nullptr);
    SendMessage(list, no_boxes ? MSG_LV_REMOVE_CHECKBOX : MSG_LV_ADD_CHECKBOX, 0, row);
    if (!no_boxes) {
      list_set_check_cell(list, row, cells[0]);
      // The shift binds tighter than the &: with a mask of 0x12, type 4 gives 1 and is checked,
      // type 3 gives 0. Rows without boxes take no marks, so a refill in that state drops the
      // checks.
      if (marks.checked_types >> type.value & 1) SendMessage(list, MSG_LV_SET_CHECK, 0, row);
    }
    if (type.value == marks.selected_type) SendMessage(list, MSG_LV_SELECT_ITEM, 0, row);
  }
}

void create_upnp_controls(HWND tab) {
  // Apply starts disabled and is enabled by the first change.
  create_bottom_button(tab, kUpnpSection, "upnp_apply", PAGE_ID_APPLY, kPushButton | STYLE_DISABLED);
  create_bottom_button(tab, kUpnpSection, "upnp_close", PAGE_ID_CANCEL, kPushButton);
  const auto row = [&](const char* key, const char* cls, DWORD style, int id) {
    // An item the layout lacks is left out, which is why the list's users test its handle before
    // going on.
    if (const ControlLayout* item = layout_item(kUpnpSection, key))
      create_labelled_control(item->w, 0, cls, item->caption ? item->caption : "", style, id, item->x, item->y, item->h,
                              tab, 0);
  };
  row("enable_upnp", "button", kCheckBox, UPNP_ENABLE_ID);
  row("upnp_maptype", "combobox", kDropList, UPNP_MAPTYPE_ID);
  if (const ControlLayout* item = layout_item(kUpnpSection, "listv")) {
    const HWND list = CreateWindowEx("ListView", "List View", kListStyle, 0, UPNP_LIST_ID, item->x, item->y, item->w,
                                     item->h, tab, 0);
    if (list != HWND_INVALID) SetNotificationCallback(list, upnp_list_notify);
  }
  if (const ControlLayout* item = layout_item(kUpnpSection, "refresh"))
    CreateWindowEx("button", item->caption ? item->caption : "", kPushButton, 0, UPNP_REFRESH_ID, item->x, item->y,
                   item->w, item->h, tab, 0);
  // The order here fixes the column numbers that the fill uses: 1 for the edit picture, 2 for the
  // mapped port, 5 for the status. No column names a comparer.
  static const list_column_def kColumnDefs[kColumns] = {
      {"listv_porttype", 0, nullptr},    {"listv_modify", 0, nullptr}, {"listv_mapportno", 0, nullptr},
      {"listv_mapportaddr", 0, nullptr}, {"listv_portno", 0, nullptr}, {"listv_status", 0, nullptr}};
  fill_list_columns(kColumnDefs, kColumns, tab, UPNP_LIST_ID, kUpnpSection);
}

// The controls must exist already. The cleared record makes the tab open with the box unchecked,
// manual mapping and every port 0.
void load_upnp(HWND tab, int output) {
  upnp_config = upnp_config_record{};
  get_output_session(output);
  SendDlgItemMessage(tab, UPNP_ENABLE_ID, MSG_BTN_SET_CHECK, upnp_config.enabled ? 1 : 0, 0);
  // The choices go in before the current value is set, since the value has to be found among them.
  fill_netset_choices(tab, UPNP_MAPTYPE_ID, kMapTypes, "commons");
  SendDlgItemMessage(tab, UPNP_MAPTYPE_ID, MSG_CB_SET_CUR_VALUE, (upnp_config.map_flags & kAutomatic) ? 1 : 0, 0);
  upnp_enable_rows(tab, upnp_config.enabled != 0);
  fill_upnp_port_list(tab);
}

void edit_upnp_port(HWND tab) {
  const HWND list = GetDlgItem(tab, UPNP_LIST_ID);
  // The key message arrives at the tab whichever control has the focus, so an edit starts only
  // while the list holds it.
  if (!list || GetFocusChild(tab) != list) return;
  int position = -1;
  const LRESULT row = SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position));
  if (!row || position < 0) return;
  // The system menu's window is disabled while the modal dialog runs and enabled again as soon as
  // it returns; an early return between the two calls would leave it dead to input.
  EnableWindow(systemmenu_window, 0);
  open_upnpportset(position, tab);
  EnableWindow(systemmenu_window, 1);
  fill_upnp_port_list(tab);
  enable_apply(tab);
}

int apply_upnp(HWND tab, int output) {
  get_output_session(output);
  (void)box_checked(tab, UPNP_ENABLE_ID);
  (void)combo_value(tab, UPNP_MAPTYPE_ID);
  return 0;
}

void show_upnp_error(int code, HWND tab) {
  if (code == 0x200258) {
    show_hint_box(kUpnpSection, "upnp_err_port_conflict", tab, BOX_INFORMATION);
  } else if (code == kUpnpPortRange) {
    // The hint names the dialog's port field and the same limits that save_upnpportset tests.
    show_range_hint(kPortSection, "port_ex", tab, 1, 65535);
  } else if (code == 0x20025A) {
    show_hint_box(kUpnpSection, "upnp_err_route", tab, BOX_INFORMATION);
  } else {
    show_hint_box(kUpnpSection, "upnp_err", tab, BOX_STOP);
  }
}

void upnp_command(HWND tab, int id, int code) {
  switch (id) {
    case PAGE_ID_CANCEL: close_netset_menu(); break;
    case PAGE_ID_APPLY:
      if (const int result = apply_upnp(tab, main_output)) {
        show_upnp_error(result, tab);
        break;
      }
      // From here the record agrees with the box; until Apply a click on the box changes only the
      // control.
      upnp_config.enabled = box_checked(tab, UPNP_ENABLE_ID) ? 1 : 0;
      fill_upnp_port_list(tab);
      disable_apply(tab);
      break;
    case UPNP_ENABLE_ID:
      upnp_enable_rows(tab, box_checked(tab, UPNP_ENABLE_ID));
      fill_upnp_port_list(tab);
      enable_apply(tab);
      break;
    case UPNP_MAPTYPE_ID:
      if (code != NOTIFY_CB_SEL_CHANGED) break;
      // The word is rebuilt, not patched: with enabled at 1, automatic gives 1 | 2 = 3 and manual
      // gives 1. A negative combo value counts as manual.
      upnp_config.map_flags =
          static_cast<uint16_t>(upnp_config.enabled | (combo_value(tab, UPNP_MAPTYPE_ID) > 0 ? kAutomatic : 0));
      fill_upnp_port_list(tab);
      enable_apply(tab);
      break;
    case UPNP_REFRESH_ID: fill_upnp_port_list(tab); break;
    default: break;
  }
}

// ---- The port dialog

void create_upnpportset(HWND dialog) {
  const auto row = [&](const char* key, const char* cls, DWORD style, int id) {
    if (const ControlLayout* item = layout_item(kPortSection, key))
      create_labelled_control(item->w, 0, cls, item->caption ? item->caption : "", style, id, item->x, item->y, item->h,
                              dialog, 0);
  };
  row("porttype", "static", kValueStatic, UPNPPORT_TYPE_ID);
  row("port_ex", "sledit", kEdit | kDigits, UPNPPORT_PORT_ID);
  // Five digits are needed for 65535 but also admit 99999, so the range is tested again on saving.
  limit_field(dialog, UPNPPORT_PORT_ID, 5);
  create_bottom_button(dialog, kPortSection, "ok", PAGE_ID_OK, kPushButton);
  create_bottom_button(dialog, kPortSection, "cancel", PAGE_ID_CANCEL, kPushButton);
  char text[kCellSize] = "";
  port_type_text(text, upnpportset_type);
  set_field_text(dialog, UPNPPORT_TYPE_ID, text);
  // A type outside 1 to 4 has no entry in the record, so the field stays empty instead of reading
  // past the ports.
  if (known_type(upnpportset_type))
    set_field_number(dialog, UPNPPORT_PORT_ID, port_of(upnpportset_type).external_port);
  else
    set_field_text(dialog, UPNPPORT_PORT_ID, "");
  focus_field(dialog, PAGE_ID_CANCEL);
}

// Only a port the field can name is kept: 1-65535, else the range hint and
// the dialog stays.
void save_upnpportset(HWND dialog) {
  const long port = field_number(dialog, UPNPPORT_PORT_ID);
  if (port < 1 || port > 65535) {
    show_upnp_error(kUpnpPortRange, dialog);
    focus_field(dialog, UPNPPORT_PORT_ID);
    return;
  }
  // The range test above makes the cast to 16 bits lossless, 65535 being the largest value that
  // fits.
  if (known_type(upnpportset_type)) port_of(upnpportset_type).external_port = static_cast<uint16_t>(port);
  SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
}

LRESULT upnpportset_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: create_upnpportset(dialog); return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    // OK and Cancel both end here through MSG_CLOSE_REQUEST; a refused port sends no such message,
    // which keeps the dialog open.
    case MSG_CLOSE_REQUEST: EndDialog(dialog, 0); return 0;
    case MSG_ERASE_BACKGROUND:
      erase_dialog_background_band(reinterpret_cast<const Rect*>(lParam), dialog, reinterpret_cast<HDC>(wParam));
      return 0;
    case MSG_DRAW_CLIENT: EndPaint(dialog, BeginPaint(dialog)); return 0;
    case MSG_ITEM_COMMAND:
      if (command_id(wParam) == PAGE_ID_CANCEL) SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
      if (command_id(wParam) == PAGE_ID_OK) save_upnpportset(dialog);
      return 0;
    default: return BaseDialogProc(dialog, message, wParam, lParam);
  }
}

}  // namespace

LRESULT upnp_list_notify(HWND list, LPARAM, int code, DWORD) {
  const HWND parent = GetParent(list);
  if (!parent || parent == HWND_INVALID) return -1;
  // A cell click's code is NOTIFY_LV_CELL_CLICKED plus the column number, so + 1 means column 1,
  // the one with the edit picture.
  if (code == NOTIFY_LV_ITEM_DBLCLK || code == NOTIFY_LV_CELL_CLICKED + 1) edit_upnp_port(parent);
  return static_cast<LRESULT>(reinterpret_cast<uintptr_t>(parent));
}

int open_upnpportset(int port_type, HWND host) {
  // Set before the dialog runs, because its start message already reads the type to fill the
  // fields.
  upnpportset_type = port_type;
  return run_centred_dialog(kPortSection, "win_upnpportset", host, upnpportset_proc, SETTINGS_DIALOG_STYLE, kPortVisit);
}

// Fits only lists whose item data are addresses of zero-ended texts; the port list keeps plain
// type numbers there.
int compare_list_items_text(HWND list, LPARAM item_a, LPARAM item_b) {
  const auto* a = reinterpret_cast<const unsigned char*>(SendMessage(list, MSG_LV_GET_ITEM_DATA, 0, item_a));
  const auto* b = reinterpret_cast<const unsigned char*>(SendMessage(list, MSG_LV_GET_ITEM_DATA, 0, item_b));
  // A missing text sorts before one that is present, and two missing ones are equal.
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  for (;; ++a, ++b) {
    // The end byte takes part in the comparison, so "ab" sorts before "abc": at the third byte 0
    // is less than 'c'.
    if (*a != *b) return *a < *b ? -1 : 1;
    if (!*a) return 0;
  }
}

LRESULT netset_upnp_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_KEY_PRESSED:
      if (wParam == kEditKey) edit_upnp_port(tab);
      // Keys and commands go on to the tab default after being handled, while erasing and creation
      // end here.
      break;
    case MSG_ERASE_BACKGROUND:
      erase_page_background(tab, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_PAGE_CREATED:
      create_upnp_controls(tab);
      load_upnp(tab, main_output);
      return 0;
    case MSG_ITEM_COMMAND: upnp_command(tab, command_id(wParam), command_code(wParam)); break;
    default: break;
  }
  return netset_tab_default(tab, message, wParam, lParam);
}
