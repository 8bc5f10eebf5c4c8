/*
 * Shows the device's disks in a list with their total and free space, and lets the user
 * initialise, load, unload, remove or configure them. The device's disk list is read anew for each
 * fill and action, and a row's position is the disk's index in it. Clicks, keys and buttons reach
 * the same action functions, which check the kind of disk before acting. Most changes end in
 * show_disk_capacity, which rebuilds the rows and totals; some device notices update a single row
 * first.
 */
#include "record/disk_base_page.h"

#include <algorithm>
#include <cstdio>

#include "core/device/disk_list.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/app_messages.h"
#include "core/pages/disk_format.h"
#include "core/pages/disk_rows.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "lumgui/listview.h"
#include "record/disk_dialogs.h"
#include "record/disk_menu.h"

namespace {

constexpr char kDiskBaseSection[] = "disk_base";
constexpr int kDiskColumns = 9;
constexpr int kKeySettings = 147;
constexpr int kKeyAction = 153;
constexpr int kKeyToggleAll = 155;

// The common list pictures the cells point at.
struct ListPictures {
  Bitmap set, nonsupport, remove, right;
};
// List cells are given pointers to these bitmaps, so they have static storage and must be loaded
// before the first row is added.
ListPictures list_pictures;

void load_list_pictures() {
  GetLayoutBitmap("commons", "listv_bmp_set", &list_pictures.set);
  GetLayoutBitmap("commons", "listv_bmp_nonsupport", &list_pictures.nonsupport);
  GetLayoutBitmap("commons", "listv_bmp_delete", &list_pictures.remove);
  GetLayoutBitmap("commons", "listv_bmp_right", &list_pictures.right);
}

bool init_offered() { return !(disk_feature_flags() & FEATURE_NO_DISK_INIT); }

// The record starts zeroed, so a call that fills in nothing gives an empty list. The count is
// clamped to 0 to DISK_LIST_MAX, which lets callers loop up to it without leaving the array.
disk_list_record read_disks() {
  disk_list_record list{};
  disk_device.get_disk_list(&list);
  list.count = std::clamp(list.count, 0, DISK_LIST_MAX);
  return list;
}

const Bitmap* settings_picture(const disk_info& disk) {
  return is_network_disk(disk) ? &list_pictures.set : &list_pictures.nonsupport;
}

// Must agree with disk_cell_action: a network disk can be removed, a removable disk is loaded if
// unloaded and unloaded otherwise, and other disks have no action.
const Bitmap* action_picture(const disk_info& disk) {
  if (is_network_disk(disk)) return &list_pictures.remove;
  if (is_removable_disk(disk))
    return disk.status == DISK_STATUS_UNLOADED ? &list_pictures.right : &list_pictures.remove;
  return &list_pictures.nonsupport;
}

// What a disk's change touches: its state cells and its settings picture.
void set_changing_cells(HWND list, LRESULT row, const disk_info& disk) {
  set_disk_state_cells(list, row, disk);
  set_disk_cell(list, row, 7, "", LVCF_BITMAP, settings_picture(disk));
}

// Fills one row. The cell numbers follow the column table in create_disk_base_controls, so moving
// a column there means changing the numbers here and in disk_list_notify. Check boxes appear only
// where disks can be initialised.
void add_disk_row(HWND list, int index, const disk_info& disk) {
  const uint32_t flags = init_offered() ? LVCF_CHECKBOX : 0;
  ListViewItemInfo item{};
  item.position = 0;
  item.height = list_row_height(current_output);
  const LRESULT row = list_add_item(list, item, flags != 0);
  // Both 0 and -1 count as a failed add; without a row there is nothing to set cells on.
  if (row == 0 || row == -1) return;
  char text[64];
  std::snprintf(text, sizeof text, "%d", disk_number_of(disk));
  set_disk_cell(list, row, 0, text, flags);
  SendMessage(list, MSG_LV_CLEAR_CHECK_BY_INDEX, static_cast<WPARAM>(index), 0);
  disk_type_text(text, disk, sizeof text);
  set_disk_cell(list, row, 4, text);
  std::snprintf(text, sizeof text, "%d", disk.group);
  set_disk_cell(list, row, 6, text);
  set_disk_cell(list, row, 8, "", LVCF_BITMAP, action_picture(disk));
  set_changing_cells(list, row, disk);
}

// Rebuilds the list from a single read, so the rows and both sums describe the same moment. Row
// checks are lost, and the header check is cleared to match. Refresh is suspended while rows are
// added and has to be resumed before returning.
void fill_disk_list(HWND list, int64_t* total, int64_t* free) {
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  SendMessage(list, MSG_LV_SUSPEND_REFRESH, 0, 0);
  const disk_list_record disks = read_disks();
  *total = 0;
  *free = 0;
  for (int i = 0; i < disks.count; ++i) {
    add_disk_row(list, i, disks.disks[i]);
    *total += disks.disks[i].capacity * DISK_MEGABYTE;
    *free += disks.disks[i].free * DISK_MEGABYTE;
  }
  SendMessage(list, MSG_LV_RESUME_REFRESH, 0, 0);
  SendMessage(list, MSG_LV_SET_HEADER_CHECK, 0, 0);
}

void set_totals(HWND window, int64_t total, int64_t free) {
  char text[16];
  format_size_text(text, sizeof text, total);
  SetWindowText(GetDlgItem(window, DISK_TOTAL_ID), text);
  format_size_text(text, sizeof text, free);
  SetWindowText(GetDlgItem(window, DISK_FREE_ID), text);
}

HWND disk_list_of(HWND tab) { return GetDlgItem(tab, DISK_LIST_ID); }

// The highlighted row's position value (its disk's index); -1 none.
int selected_disk(HWND tab) {
  int position = -1;
  if (!SendMessage(disk_list_of(tab), MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position))) return -1;
  return position;
}

// Reads the list again instead of trusting an index taken earlier: if disks have gone since and
// the index is past the end, the result is false and out is left untouched.
bool listed_disk_at(int index, disk_info* out) {
  if (index < 0) return false;
  const disk_list_record disks = read_disks();
  if (index >= disks.count) return false;
  *out = disks.disks[index];
  return true;
}

// Disks other than network disks are ignored without a message. The menu window is disabled while
// the settings dialog is opened and enabled again afterwards.
void open_disk_settings(HWND tab, int index) {
  disk_info disk{};
  if (!listed_disk_at(index, &disk) || !is_network_disk(disk)) return;
  EnableWindow(diskmenu_window, 0);
  count_page_visit(main_output, 49);
  open_disk_nethdset(tab, index);
  EnableWindow(diskmenu_window, 1);
}

void remove_network_disk(HWND tab, int index, int output) {
  disk_info disk{};
  if (!listed_disk_at(index, &disk) || !is_network_disk(disk)) return;
  if (ask_yes_no(kDiskBaseSection, "remove_hint", tab) == DLG_ID_NO) return;
  enter_disk_busy(output);
  // Only a number in the network range goes on to the refresh. leave_disk_busy lies outside the
  // test, so the busy state ends on either path.
  if (disk_number_of(disk) >= first_net_disk_number()) {
    get_output_session(output);
    show_disk_capacity(tab);
  }
  leave_disk_busy(output);
}

void load_unload_disk(HWND tab, int index, int output, bool load) {
  disk_info disk{};
  if (!listed_disk_at(index, &disk) || !is_removable_disk(disk)) return;
  if (ask_yes_no(kDiskBaseSection, load ? "load_hint" : "unload_hint", tab) == DLG_ID_NO) return;
  enter_disk_busy(output);
  get_output_session(output);
  show_disk_capacity(tab);
  leave_disk_busy(output);
}

// The delete-cell action; both the click and the key need the advanced right.
void disk_cell_action(HWND tab, int index) {
  disk_info disk{};
  if (!listed_disk_at(index, &disk)) return;
  // The right is checked here, before the kind of disk is looked at, so a user without it gets the
  // message even on a disk that has no action.
  if (!user_has_right(RIGHT_LOCAL_ADVANCE, -1)) {
    show_no_permission(tab);
    return;
  }
  if (is_network_disk(disk)) remove_network_disk(tab, index, main_output);
  // The direction comes from the disk's status as just read: an unloaded disk is loaded, any other
  // is unloaded.
  if (is_removable_disk(disk)) load_unload_disk(tab, index, main_output, disk.status == DISK_STATUS_UNLOADED);
}

LRESULT disk_list_notify(HWND list, LPARAM, int code, DWORD) {
  const HWND tab = GetParent(list);
  // A cell click arrives as the base code plus the column number: 7 is the settings column and 8
  // the action column. A double click on a row opens the settings as well.
  if (code == NOTIFY_LV_ITEM_DBLCLK || code == NOTIFY_LV_CELL_CLICKED + 7) {
    const int index = selected_disk(tab);
    if (index >= 0) open_disk_settings(tab, index);
  }
  if (code == NOTIFY_LV_CELL_CLICKED + 8) disk_cell_action(tab, selected_disk(tab));
  return 0;
}

// Gathers the checked disks into a request and opens the format dialog. With rows 0 and 2 checked
// for disks 1 and 25, disk[0] is 1, disk[1] is 25 and count is 2. The loop stops once
// FORMAT_MAX_DISKS are gathered, so checked rows beyond that are not included.
void init_checked_disks(HWND tab) {
  const HWND list = disk_list_of(tab);
  const disk_list_record disks = read_disks();
  disk_format_request_record request{};
  for (int i = 0; i < disks.count && request.count < FORMAT_MAX_DISKS; ++i) {
    if (SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, static_cast<WPARAM>(i), 0) != 1) continue;
    // One read-only disk cancels the whole request, including disks already gathered. As these are
    // in a local record, the shared disk_format_request is still unchanged at this point.
    if (disks.disks[i].read_only) {
      show_hint_box(kDiskBaseSection, "readonlydisk", tab, BOX_INFORMATION);
      return;
    }
    request.disk[request.count] = disk_number_of(disks.disks[i]);
    request.status[request.count] = 1;
    ++request.count;
  }
  if (request.count == 0) {
    show_hint_box("disk_base", "diskselect", tab, BOX_INFORMATION);
    return;
  }
  // The request, owner window and kind are shared variables, so they are set before open_format is
  // called.
  disk_format_request = request;
  EnableWindow(diskmenu_window, 0);
  count_page_visit(main_output, 52);
  format_owner_window = tab;
  format_kind = FORMAT_KIND_INIT;
  open_format(tab);
  EnableWindow(diskmenu_window, 1);
  show_disk_capacity(tab);
}

void disk_base_info_key(HWND tab, int key) {
  const HWND list = disk_list_of(tab);
  // The keys act only while the list has the focus, so pressing them on a button of the tab does
  // nothing here.
  if (!list || GetFocusChild(tab) != list) return;
  const int index = selected_disk(tab);
  switch (key) {
    case kKeySettings:
      if (index >= 0) open_disk_settings(tab, index);
      break;
    case kKeyAction:
      // Without a selected row the action key asks the user to select one, whereas the settings
      // key does nothing.
      if (index < 0)
        show_hint_box("commons", "itemselect", tab, BOX_INFORMATION);
      else
        disk_cell_action(tab, index);
      break;
    case DISK_KEY_TOGGLE: toggle_selected_row_check(tab, list, false); break;
    case kKeyToggleAll: SendMessage(list, MSG_LV_TOGGLE_HEADER_CHECK, 0, 0); break;
    default: break;
  }
}

// Updates one row after a notice and clears its check and the header's. Unless the status is 11,
// the whole list is then rebuilt, which also brings the totals up to date.
void refresh_disk_row(HWND tab, int index, LRESULT row) {
  disk_info disk{};
  if (!row || index < 0 || !listed_disk_at(index, &disk)) return;
  const HWND list = disk_list_of(tab);
  SendMessage(list, MSG_LV_CLEAR_CHECK, 0, row);
  set_changing_cells(list, row, disk);
  SendMessage(list, MSG_LV_SET_HEADER_CHECK, 0, 0);
  if (disk.status != 11) show_disk_capacity(tab);
}

void on_disk_notice(HWND tab, WPARAM number_minus_one, LPARAM kind) {
  // Kind 1 reloads the whole list without looking at the disk number. Other kinds concern one disk
  // and are dropped if it has no index in the list.
  if (kind == 1) {
    show_disk_capacity(tab);
    return;
  }
  const int index = disk_index_of_number(static_cast<int>(number_minus_one));
  if (index < 0) return;
  const LRESULT row = SendMessage(disk_list_of(tab), MSG_LV_GET_ITEM_BY_INDEX, static_cast<WPARAM>(index), 0);
  refresh_disk_row(tab, index, row);
}

void create_disk_base_controls(HWND tab) {
  load_list_pictures();
  Rect client{};
  GetClientRect(tab, &client);
  // The buttons sit 40 above the tab's lower edge, whatever y their layout entries give: a client
  // height of 600 puts them at 560.
  const int bottom_row = client.bottom - 40;
  if (const ControlLayout* close = layout_item(kDiskBaseSection, "info_close"))
    CreateWindowEx("button", close->caption ? close->caption : "", 0x48008000, 0x500000, PAGE_ID_CLOSE, close->x,
                   bottom_row, close->w, close->h, tab, 0);
  if (const ControlLayout* item = layout_item(kDiskBaseSection, "disklist")) {
    const HWND list = CreateWindowEx("ListView", "List View", 0x484C0001, 0x590000, DISK_LIST_ID, item->x, item->y,
                                     item->w, item->h, tab, 0);
    SetNotificationCallback(list, disk_list_notify);
  }
  create_labelled_row(tab, kDiskBaseSection, "total", "static", 0x4800000D, DISK_TOTAL_ID, 0x500001, 0x510000);
  create_labelled_row(tab, kDiskBaseSection, "free", "static", 0x4800000D, DISK_FREE_ID, 0x500010, 0x580000);
  const ControlLayout* init = layout_item(kDiskBaseSection, "init");
  if (net_disk_count() > 0) {
    if (const ControlLayout* add = layout_item(kDiskBaseSection, "addnethd")) {
      // Where initialising isn't offered, the add button takes the unused place of the init
      // button, so no gap is left in the row.
      const int x = init_offered() ? add->x : (init ? init->x : 0);
      CreateWindowEx("button", add->caption ? add->caption : "", 0x48008000, 0x500000, DISK_ADD_NET_ID, x, bottom_row,
                     add->w, add->h, tab, 0);
    }
  }
  if (init_offered() && init)
    CreateWindowEx("button", init->caption ? init->caption : "", 0x48008000, 0x500000, DISK_INIT_ID, init->x,
                   bottom_row, init->w, init->h, tab, 0);
  list_column_def columns[kDiskColumns] = {{"listv_no", LVCOL_HEAD_CHECKBOX, nullptr},
                                           {"listv_size", 0, nullptr},
                                           {"listv_status", 0, nullptr},
                                           {"listv_attr", 0, nullptr},
                                           {"listv_type", 0, nullptr},
                                           {"listv_free", 0, nullptr},
                                           {"listv_group", 0, nullptr},
                                           {"listv_config", 0, nullptr},
                                           {"listv_del", 0, nullptr}};
  // The header check box goes together with those of the rows, as checks serve only to choose
  // disks to initialise.
  if (!init_offered()) columns[0].style &= ~LVCOL_HEAD_CHECKBOX;
  fill_disk_list_columns(columns, tab, DISK_LIST_ID, kDiskBaseSection);
}

void on_command(HWND tab, int id) {
  if (id == DISK_INIT_ID) init_checked_disks(tab);
  if (id == PAGE_ID_CLOSE) close_disk_menu();
  if (id == DISK_ADD_NET_ID) {
    EnableWindow(diskmenu_window, 0);
    open_disk_nethdadd(tab);
    EnableWindow(diskmenu_window, 1);
  }
}

void create_disk_base_sheet(HWND page) {
  const HWND sheet = create_item_sheet(page, kDiskBaseSection, "tab_disk_base");
  if (sheet == HWND_INVALID) return;
  add_item_tab(sheet, kDiskBaseSection, "tab_disk_base_info", disk_base_info_proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

LRESULT disk_base_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return disk_page_proc(page, message, wParam, lParam, create_disk_base_sheet);
}

}  // namespace

// Refills the list, if the window has one, and then the two totals. For a window without a list
// both totals are shown as zero.
void show_disk_capacity(HWND window) {
  int64_t total = 0, free = 0;
  const HWND list = GetDlgItem(window, DISK_LIST_ID);
  if (list) fill_disk_list(list, &total, &free);
  set_totals(window, total, free);
}

LRESULT disk_base_info_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_PAGE_CREATED:
      // Registers the tab for device notices, which arrive below as MSG_APP_DEVICE_NOTIFY. The
      // controls are created before the capacity is shown, since that step finds the list and the
      // total fields by their ids.
      device_notice_window = tab;
      create_disk_base_controls(tab);
      show_disk_capacity(tab);
      break;
    case MSG_KEY_PRESSED: disk_base_info_key(tab, static_cast<int>(wParam)); break;
    case MSG_ERASE_BACKGROUND:
      erase_page_background(tab, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_DRAW_CLIENT: EndPaint(tab, BeginPaint(tab)); break;
    // The low 16 bits hold the control's id. The notification code above them is dropped, so
    // on_command can't tell a click from another event.
    case MSG_ITEM_COMMAND: on_command(tab, static_cast<int>(wParam & 0xFFFF)); break;
    case MSG_PAGE_VISIBILITY: return 1;
    case MSG_PAGE_COMMAND: return 0;
    case MSG_APP_DEVICE_NOTIFY: on_disk_notice(tab, wParam, lParam); return 0;
    default: break;
  }
  return DefaultPageProc(tab, message, wParam, lParam);
}

HWND open_disk_base(HWND menu) { return open_disk_page(menu, kDiskBaseSection, "win_disk_base", 48, disk_base_proc); }
