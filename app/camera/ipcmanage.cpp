/*
 * Runs the IP camera list, either as a tab of the camera menu or in a dialog of its own that hosts
 * the same tab procedure. ipc_list_standalone tells the two apart and must be set before the
 * controls are created, since it decides their style, the exit button and the way of closing.
 * Buttons, keys and clicks on list cells lead to the same row actions, which work on the selected
 * row's position value: 0 opens the settings of channel 1, a higher value a discovered camera.
 * Most actions end by rebuilding the list and the bandwidth line.
 */
#include <cstdio>
#include <cstring>
#include <iterator>

#include "camera/camera_page_frame.h"
#include "camera/cameramenu.h"
#include "camera/dialog_items.h"
#include "camera/ipc_cameras.h"
#include "core/device/device.h"
#include "core/device/ip_channels.h"
#include "core/device/outputs.h"
#include "core/pages/app_messages.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"

// Nonzero only while open_ipcmanage runs its dialog; it is reset on the close request and again
// after the dialog returns.
int32_t ipc_list_standalone = 0;
// Taken over by whichever list tab or adding dialog started last. It can outlive its window when a
// dialog ends without a close request, so the open functions test it with IsWindow afterwards.
HWND ipc_notify_window = HWND_INVALID;

namespace {

using camera_dialog_items::kButtonStyle;
using camera_dialog_items::kScaled;

constexpr char kIpcManageSection[] = "ipcmanage";
constexpr int kIpcManageExitId = 2;
constexpr int kKeyEdit = 147, kKeyNetwork = 152, kKeyDelete = 153, kKeyToggleRow = 154, kKeyToggleAll = 155;
// Zero-based positions in kIpcManageColumns, which on_list adds to the cell-click code: 1 is
// list_ipcadddel, 4 is list_ipcmdf and 12 is list_ipcset. Moving a column means changing these
// too.
constexpr int kEditColumn = 4, kDeleteColumn = 1, kNetworkColumn = 12;

// The device reports no camera found.
int64_t free_incoming_bandwidth() { return 0; }

HWND ipcmanage_window = HWND_INVALID;

const list_column_def kIpcManageColumns[] = {
    {"list_ipcno", 0, nullptr},     {"list_ipcadddel", 0, nullptr},  {"list_ipcstatus", 0, nullptr},
    {"list_ipcaddr", 0, nullptr},   {"list_ipcmdf", 0, nullptr},     {"list_ipcupgrade", 0, nullptr},
    {"list_ipcname", 0, nullptr},   {"list_ipcfactory", 0, nullptr}, {"list_ipcmodel", 0, nullptr},
    {"list_ipcmgport", 0, nullptr}, {"list_ipcserial", 0, nullptr},  {"list_ipcfirmware", 0, nullptr},
    {"list_ipcset", 0, nullptr},
};

DWORD scaled_ex() { return ipc_list_standalone ? 0 : kScaled; }

HWND create_at(HWND tab, const char* key, const char* class_name, DWORD style, DWORD ex_style, int id, bool bottom) {
  const ControlLayout* item = layout_item(kIpcManageSection, key);
  if (!item) return HWND_INVALID;
  int y = item->y;
  if (bottom) {
    Rect client{};
    GetClientRect(tab, &client);
    // Replaces the layout's y with a place 40 above the lower edge: in a client area 600 high, the
    // control starts at 560.
    y = client.bottom - 40;
  }
  return CreateWindowEx(class_name, item->caption ? item->caption : "", style, ex_style, id, item->x, y, item->w,
                        item->h, tab, 0);
}

void create_ipcmanage_controls(HWND tab) {
  const DWORD s = scaled_ex();
  create_at(tab, "ipc_add_custom", "button", kButtonStyle, s, IPCMANAGE_ADD_CUSTOM_ID, false);
  // Just one of the two exit buttons is created. Their ids differ, but on_ipcmanage_command sends
  // both to close_list.
  if (ipc_list_standalone)
    create_at(tab, "ipc_exit", "button", kButtonStyle, 0, kIpcManageExitId, false);
  else
    create_at(tab, "ipc_close", "button", kButtonStyle, kScaled, PAGE_ID_CLOSE, true);
  // The columns are added only if the list was created, as without a layout record there is no
  // control to take them.
  if (create_at(tab, "ipclist", "ListView", 0x484c0000, s, IPCMANAGE_LIST_ID, false) != HWND_INVALID)
    fill_fitted_list_columns(kIpcManageColumns, static_cast<int>(std::size(kIpcManageColumns)), tab, IPCMANAGE_LIST_ID,
                             kIpcManageSection);
  if (ipc_list_standalone)
    create_at(tab, "freebandwidth", "static", 0x4800c100, 0x20, IPCMANAGE_FREE_ID, false);
  else
    create_at(tab, "freebandwidth", "static", 0x4800c100, 0x500020, IPCMANAGE_FREE_ID, true);
  create_at(tab, "refresh", "button", kButtonStyle, s, IPCMANAGE_REFRESH_ID, false);
  create_at(tab, "upgrade", "button", kButtonStyle, s, IPCMANAGE_UPGRADE_ID, false);
  create_at(tab, "ipc_del_all", "button", kButtonStyle, s, IPCMANAGE_DELETE_ALL_ID, false);
  create_at(tab, "ipc_add_all", "button", kButtonStyle, s, IPCMANAGE_ADD_ALL_ID, false);
}

void refresh_busy(HWND tab) {
  set_busy_cursor(true);
  ipcmanage_show_free_bandwidth(tab);
  set_busy_cursor(false);
}

// The dialog of its own gets a close request with lParam 0, so it ends with code 0; as a tab, the
// list closes the whole camera menu.
void close_list() {
  if (ipc_list_standalone == 1)
    SendMessage(ipcmanage_window, MSG_CLOSE_REQUEST, 0, 0);
  else
    close_camera_menu();
}

void add_all(HWND tab) {
  // The free channel is checked first, so with all channels taken the user gets that message even
  // when cameras were found.
  if (find_free_ip_channel(0) == -1) {
    show_hint_box("cameraset", "addmax_hint", tab, BOX_INFORMATION);
  } else if (ipc_found_camera_count() > 0) {
    refresh_busy(tab);
    const HWND sheet = GetParent(tab);
    // Sends the sheet its own current index, so the selected tab stays the same.
    SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, static_cast<WPARAM>(SendMessage(sheet, MSG_PS_GET_ACTIVE_INDEX, 0, 0)),
                0);
  } else {
    show_hint_box(kIpcManageSection, "unfindipc", tab, BOX_INFORMATION);
  }
}

void add_custom(HWND tab) {
  // Keeps the menu from taking input while the dialog is open. The list is refreshed afterwards
  // whatever the outcome, unlike in run_disabled.
  EnableWindow(cameramenu_window, FALSE);
  open_addipccustom(tab);
  EnableWindow(cameramenu_window, TRUE);
  refresh_busy(tab);
}

void on_ipcmanage_command(HWND tab, int id, int) {
  switch (id) {
    case kIpcManageExitId:
    case PAGE_ID_CLOSE: close_list(); break;
    case IPCMANAGE_REFRESH_ID: refresh_busy(tab); break;
    case IPCMANAGE_UPGRADE_ID: show_hint_box("mainmenu", "addipc_hint", tab, BOX_INFORMATION); break;
    case IPCMANAGE_DELETE_ALL_ID:
      if (ip_channels_in_use() == 0) show_hint_box(kIpcManageSection, "noipcdel", tab, BOX_INFORMATION);
      break;
    case IPCMANAGE_ADD_ALL_ID: add_all(tab); break;
    case IPCMANAGE_ADD_CUSTOM_ID: add_custom(tab); break;
    default: break;
  }
}

HWND list_of(HWND tab) { return GetDlgItem(tab, IPCMANAGE_LIST_ID); }

// The selected row's position value; -1 (after telling the user) when none.
int selected_position(HWND tab) {
  int position = -1;
  // The return value tells whether a row is selected, and the position arrives through the
  // pointer. A return of 0 therefore means no selection, while a position of 0 is a valid row.
  if (SendMessage(list_of(tab), MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position)) == 0) {
    show_hint_box("commons", "itemselect", tab, BOX_INFORMATION);
    return -1;
  }
  return position;
}

// Runs one of the open functions with the camera menu disabled. Only a return of 1 refreshes the
// list, so a cancelled dialog leaves it as it was.
void run_disabled(HWND tab, int (*open)(int, HWND), int value) {
  EnableWindow(cameramenu_window, FALSE);
  const int code = open(value, tab);
  EnableWindow(cameramenu_window, TRUE);
  if (code == 1) refresh_busy(tab);
}

// Position 0 opens the settings of channel 1. Any higher value is passed on as the discovered
// camera's index, so position 3 calls open_ipcdscvset with 3.
void edit_row(HWND tab) {
  const int p = selected_position(tab);
  if (p < 0) return;
  if (p == 0)
    run_disabled(tab, open_ipcameraset, 1);
  else
    run_disabled(tab, open_ipcdscvset, p);
}

void delete_row(HWND tab) {
  // Also stops on -1, for which selected_position has already shown its message.
  if (selected_position(tab) != 0) return;
  // 7 is the message box's No; any other answer refreshes the list.
  if (ask_yes_no("cameraset", "deleteipc_single", tab) != 7) refresh_busy(tab);
}

void network_row(HWND tab) {
  if (selected_position(tab) != 0) return;
  const int channel = 1 + device_caps.analog_channels;
  // With 16 analogue channels the result is 17 and the dialog opens; with 17 it is 18 and nothing
  // happens. The call passes 1 rather than the sum, because adv_start adds the analogue count
  // itself.
  if (channel >= 1 && channel <= 17) run_disabled(tab, open_ipcadvset, 1);
}

void toggle_row(HWND tab) {
  const HWND list = list_of(tab);
  LRESULT row = SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, 0);
  if (row == 0) return;
  if (SendMessage(list, MSG_LV_GET_CHECK, 0, row)) {
    SendMessage(list, MSG_LV_CLEAR_CHECK, 0, row);
    // With one row unticked, "all selected" no longer holds, so the header box is cleared too.
    // Ticking a row leaves the header as it is.
    SendMessage(list, MSG_LV_SET_HEADER_CHECK, 0, 0);
  } else {
    SendMessage(list, MSG_LV_SET_CHECK, 0, row);
  }
}

// Returns true when the key was used. Keys pressed while another control has the focus are left to
// the normal tab handling.
bool on_key(HWND tab, int key) {
  if (GetFocusChild(tab) != list_of(tab)) return false;
  switch (key) {
    case kKeyEdit: edit_row(tab); return true;
    case kKeyDelete: delete_row(tab); return true;
    case kKeyNetwork: network_row(tab); return true;
    case kKeyToggleRow: toggle_row(tab); return true;
    case kKeyToggleAll: SendMessage(list_of(tab), MSG_LV_TOGGLE_HEADER_CHECK, 0, 0); return true;
    default: return false;
  }
}

// A cell click arrives as a base code plus the column, so column 4 edits, as a double click does.
// The actions use the selected row, not a row taken from the notification.
LRESULT on_list(HWND list, LPARAM, int code, DWORD) {
  const HWND tab = GetParent(list);
  if (code == NOTIFY_LV_ITEM_DBLCLK || code == NOTIFY_LV_CELL_CLICKED + kEditColumn)
    edit_row(tab);
  else if (code == NOTIFY_LV_CELL_CLICKED + kDeleteColumn)
    delete_row(tab);
  else if (code == NOTIFY_LV_CELL_CLICKED + kNetworkColumn)
    network_row(tab);
  return 0;
}

// The IP channel notice: only channel 1, and only while it is in use.
void on_channel_notice(HWND tab, int channel) {
  // Bit 0 of the mask is channel 1.
  if (channel != 1 || !(ip_channels_in_use() & 1)) return;
  ipcmanage_show_free_bandwidth(tab);
}

// The order matters: the callback needs the list's handle, and the refresh writes to controls that
// must already exist.
void on_ipcmanage_created(HWND tab) {
  ipc_notify_window = tab;
  create_ipcmanage_controls(tab);
  SetNotificationCallback(list_of(tab), on_list);
  refresh_busy(tab);
}

LRESULT standalone_proc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: {
      ipcmanage_window = window;
      cameramenu_page = window;
      const ControlLayout* item = layout_item(kIpcManageSection, "tab_ipcmanage");
      if (!item) break;
      const HWND sheet = CreateWindowEx("propsheet", "", 0x8000042, 0, PAGE_PROPSHEET_ID, item->x, item->y, item->w,
                                        item->h, window, 0);
      add_item_tab(sheet, kIpcManageSection, "tab_ipcmanage_ipc", ipcmanage_ipc_proc);
      SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
      break;
    }
    case MSG_CLOSE_REQUEST:
      // The globals are cleared before EndDialog, so they no longer name this window once it is
      // gone.
      ipc_list_standalone = 0;
      ipc_notify_window = HWND_INVALID;
      cameramenu_page = HWND_INVALID;
      ipcmanage_window = HWND_INVALID;
      EndDialog(window, static_cast<int>(lParam));
      return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(window); return 0;
    // The sheet does not reach the bottom edge: the band below it is erased
    // like any dialog's, or it would keep whatever lay there before (a soft
    // keyboard's row).
    case MSG_DRAW_CLIENT: EndPaint(window, BeginPaint(window)); return 0;
    default: break;
  }
  return BaseDialogProc(window, message, wParam, lParam);
}

}  // namespace

void set_busy_cursor(bool busy) { SetCursorEx(GetSystemCursor(busy ? 13 : 0), 0); }

// Always leaves a terminated string in a usable buffer: it is emptied first, in case the control
// writes nothing, and the last byte is set afterwards. The size includes the terminator, so 16
// bytes hold 15 characters. A null buffer or a size below 1 is left untouched.
void read_control_text(HWND parent, int id, char* out, int size) {
  if (!out || size <= 0) return;
  out[0] = '\0';
  SendMessage(GetDlgItem(parent, id), MSG_QUERY_TEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(out));
  out[size - 1] = '\0';
}

void ipcmanage_show_free_bandwidth(HWND window) {
  const HWND list = GetDlgItem(window, IPCMANAGE_LIST_ID);
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  SendMessage(list, MSG_LV_SUSPEND_REFRESH, 0, 0);
  SendMessage(list, MSG_LV_RESUME_REFRESH, 0, 0);
  // No row is in use, so the select-all box shows unticked.
  SendMessage(list, MSG_LV_SET_HEADER_CHECK, 0, 0);
  char rate[64] = {};
  format_bitrate_text(rate, sizeof rate, free_incoming_bandwidth());
  const char* title = layout_caption(kIpcManageSection, "freebandwidth");
  char text[160];
  // A missing caption leaves the part before the colon empty, and longer text is cut at 159
  // characters.
  std::snprintf(text, sizeof text, "%s: %s", title ? title : "", rate);
  SendMessage(GetDlgItem(window, IPCMANAGE_FREE_ID), MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
}

LRESULT ipcmanage_ipc_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  // A key the list has used stops here. A device notice, by contrast, is handled below and still
  // passed on to record_tab_proc.
  if (message == MSG_KEY_PRESSED && on_key(tab, static_cast<int>(wParam))) return 0;
  if (message == MSG_APP_DEVICE_NOTIFY) on_channel_notice(tab, static_cast<int>(wParam));
  return record_tab_proc(tab, message, wParam, lParam, on_ipcmanage_created, on_ipcmanage_command, nullptr);
}

int open_ipcmanage(HWND host) {
  // Set before the dialog is created, because the tab's controls are built while
  // DialogBoxIndirectParam runs and depend on it.
  ipc_list_standalone = 1;
  DialogTemplate dialog = centred_dialog_template(kIpcManageSection, "win_ipcmanage");
  // Counted here by hand, since this dialog is started directly and not through
  // run_centred_dialog, which takes the visit as an argument.
  count_page_visit(current_output, IPCMANAGE_PAGE_VISIT);
  const int code = DialogBoxIndirectParam(&dialog, host, standalone_proc, 0);
  // A dialog ended without its close request leaves no stale handle behind.
  ipc_list_standalone = 0;
  if (ipc_notify_window != HWND_INVALID && !IsWindow(ipc_notify_window)) ipc_notify_window = HWND_INVALID;
  // Must be compared before ipcmanage_window is reset on the next line. A page that has since set
  // its own window in cameramenu_page keeps it.
  if (cameramenu_page == ipcmanage_window) cameramenu_page = HWND_INVALID;
  ipcmanage_window = HWND_INVALID;
  return code;
}
