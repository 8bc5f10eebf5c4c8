// The clone tab of the advanced disk page: one source disk, an eSATA
// destination, the destination's usage and capacity, and its usage dialog.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/device/disk_list.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/app_messages.h"
#include "core/pages/disk_rows.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "lumgui/listview.h"
#include "record/disk_advance_page.h"
#include "record/disk_base_page.h"
#include "record/disk_esata_dialog.h"
#include "record/disk_menu.h"

namespace {

constexpr int kSourceListId = 20305;
constexpr int kDestinationId = 20307;
constexpr int kRefreshId = 20308;
constexpr int kUsageId = 20309;
constexpr int kSettingId = 20310;
constexpr int kTotalId = 20311;
// The box value of the first eSATA disk. Entry n carries the value n + 24, so entry 1 carries 25,
// and the device calls take one less, which is disk 24.
constexpr int kFirstEsataValue = 25;

HWND source_list(HWND tab) { return GetDlgItem(tab, kSourceListId); }

bool clone_source(const disk_info& disk) { return disk.type == DISK_TYPE_LOCAL; }

// The disk number shown in the row's first cell; 0 when unreadable.
int row_disk_number(HWND list, int index) {
  // The message for the cell text wants the row's handle, so the position is first turned into
  // one. A position without a row ends here with 0.
  const LRESULT row = SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, static_cast<WPARAM>(index), 0);
  if (!row) return 0;
  char text[16] = "";
  ListViewSubItemInfo cell{};
  cell.column = 0;
  cell.text = text;
  cell.text_length = sizeof text;
  SendMessage(list, MSG_LV_GET_SUBITEM_TEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
  // atoi gives 0 for an empty or non-numeric cell. The buffer starts out empty, so a cell that
  // delivers no text also reads as 0, which start_clone takes as no source.
  return std::atoi(text);
}

// Rebuilds the rows from a freshly read disk list, keeping local disks only. Nothing returns
// between the suspend and the resume of the refresh; an early return added there would leave the
// list suspended.
void fill_clone_source_list(HWND tab) {
  const HWND list = source_list(tab);
  if (!list) return;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  SendMessage(list, MSG_LV_SUSPEND_REFRESH, 0, 0);
  disk_list_record disks{};
  disk_device.get_disk_list(&disks);
  int index = 0;
  // The clamp keeps a count outside the array's range from driving the loop: -1 gives no rows, and
  // a count that is too large stops at DISK_LIST_MAX.
  for (int i = 0; i < std::clamp(disks.count, 0, DISK_LIST_MAX); ++i) {
    const disk_info& disk = disks.disks[i];
    if (!clone_source(disk)) continue;
    ListViewItemInfo item{};
    item.position = 0;
    item.height = list_row_height(current_output);
    const LRESULT row = list_add_item(list, item, true);
    // A row that could not be added is skipped before index moves on, so index stays in step with
    // the rows really in the list.
    if (row == 0 || row == -1) continue;
    char text[64];
    std::snprintf(text, sizeof text, "%d", disk_number_of(disk));
    set_disk_cell(list, row, 0, text);
    // index counts rows while i counts disks. If disks[0] is skipped and disks[1] is local, that
    // disk has i = 1 but sits in row 0.
    SendMessage(list, MSG_LV_CLEAR_CHECK_BY_INDEX, static_cast<WPARAM>(index++), 0);
    disk_type_text(text, disk, sizeof text);
    // The cell numbers are positions in kColumns of create_clone_controls: 0 is the number, 4 the
    // type and 6 the group. Reordering the columns means changing them here too.
    set_disk_cell(list, row, 4, text);
    std::snprintf(text, sizeof text, "%d", disk.group);
    set_disk_cell(list, row, 6, text);
    set_disk_state_cells(list, row, disk);
  }
  SendMessage(list, MSG_LV_RESUME_REFRESH, 0, 0);
}

void fill_esata_combobox(HWND tab) {
  const HWND box = GetDlgItem(tab, kDestinationId);
  if (!box) return;
  SendMessage(box, MSG_CB_RESET_CONTENT, 0, 0);
  const ControlLayout* name = layout_item("disk_base", "disk_type_esata");
  for (int n = 1; n <= esata_disk_count(); ++n) {
    // The value, not the position, identifies the entry later on, because destination reads the
    // current value back. Without a caption the entry shows the bare number.
    char text[96];
    std::snprintf(text, sizeof text, "%s%d", name && name->caption ? name->caption : "", n);
    SendMessage(box, MSG_CB_ADD_STRING, static_cast<WPARAM>(n + 24), reinterpret_cast<LPARAM>(text));
  }
  if (esata_disk_count() > 0) SendMessage(box, MSG_CB_SET_CUR_VALUE, kFirstEsataValue, 0);
}

int destination(HWND tab) {
  return static_cast<int>(SendDlgItemMessage(tab, kDestinationId, MSG_CB_GET_CUR_VALUE, 0, 0));
}

// Shown and edited alike for disk v - 1: the first eSATA disk is disk 24.
void show_esata_usage(HWND tab) {
  get_output_session(main_output);
  int usage = 0;
  uint32_t capacity = 0;
  disk_device.get_esata_record(destination(tab) - 1, &usage, &capacity);
  static const value_key_item kWithPictures[] = {{"sataforbackup", 0}, {"sataforrecord", 1}};
  static const value_key_item kWithout[] = {{"sataforbackup", 0}, {"sataforrecord_nopic", 1}};
  // Only the caption for usage 1 differs between the two tables; the feature flag decides which
  // wording is shown. Both have two entries, which is the length passed on below.
  const value_key_item* table = (disk_feature_flags() & FEATURE_PICTURES) ? kWithPictures : kWithout;
  char text[128];
  value_to_layout_text(text, table, 2, "advrecordset", usage, sizeof text);
  SetWindowText(GetDlgItem(tab, kUsageId), text);
  // DISK_MEGABYTE is 64 bits wide, so the product is too: a capacity of 500000 gives 524288000000
  // bytes, far more than 32 bits could hold.
  format_size_text(text, sizeof text, capacity * DISK_MEGABYTE);
  SetWindowText(GetDlgItem(tab, kTotalId), text);
}

// A checked source unchecks every other one through the heading box.
LRESULT clone_source_notify(HWND list, LPARAM, int code, DWORD data) {
  if (code != NOTIFY_LV_ITEM_CHECKED) return 0;
  // The heading box is set first so that the toggle below starts from a known state and goes to
  // unchecked. The row just checked loses its mark on the way, so setting it again has to come
  // last; data is its position in the list.
  SendMessage(list, MSG_LV_SET_HEADER_CHECK, 1, 0);
  SendMessage(list, MSG_LV_TOGGLE_HEADER_CHECK, 0, 0);
  SendMessage(list, MSG_LV_SET_CHECK_BY_INDEX, static_cast<WPARAM>(data), 0);
  return 0;
}

void toggle_clone_source_check(HWND tab) {
  const HWND list = source_list(tab);
  // The key acts only while the list has the focus, so pressing it in another control leaves the
  // checks alone.
  if (list && GetFocusChild(tab) == list) toggle_selected_row_check(tab, list, true);
}

// Looks for the source first and then for the destination. A missing one ends the method with its
// own hint, so the question at the end is reached only when both are there.
void start_clone(HWND tab) {
  const HWND list = source_list(tab);
  const int rows = list ? static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0)) : 0;
  int source = -1;
  // The search ends at the first checked row. If that row's number is unreadable, source becomes
  // 0, which also ends the loop and leads to the hint about the source.
  for (int i = 0; i < rows && source < 0; ++i) {
    if (SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, static_cast<WPARAM>(i), 0) == 1) source = row_disk_number(list, i);
  }
  if (source <= 0) {
    show_hint_box(DISK_ADVANCE_SECTION, "cloneerr_selsrc", tab, BOX_INFORMATION);
    return;
  }
  if (destination(tab) <= 0) {
    show_hint_box(DISK_ADVANCE_SECTION, "cloneerr_seldst", tab, BOX_INFORMATION);
    return;
  }
  ask_yes_no(DISK_ADVANCE_SECTION, "cloneerr_stopwork", tab);
}

void open_esata_settings(HWND tab) {
  if (!user_has_right(RIGHT_LOCAL_PARAM, -1)) {
    show_no_permission(tab);
    return;
  }
  const int value = destination(tab);
  // The disk menu is disabled around the dialog call so that it takes no input meanwhile. A return
  // added between the two calls would leave it disabled.
  EnableWindow(diskmenu_window, 0);
  open_esatausage(value - 1, tab);
  EnableWindow(diskmenu_window, 1);
  // The usage is read back from the device only after a request that ended with 0; otherwise the
  // old texts stay.
  if (device_request_result == 0) show_esata_usage(tab);
}

void on_clone_disk_notice(HWND tab, WPARAM number_minus_one) {
  const int index = disk_index_of_number(static_cast<int>(number_minus_one));
  if (index < 0) return;
  disk_list_record disks{};
  disk_device.get_disk_list(&disks);
  const HWND list = source_list(tab);
  const int rows = list ? static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0)) : 0;
  // The notice counts disks from 0 while the rows show numbers from 1, so a notice of 3 belongs to
  // the row reading 4.
  const int number = static_cast<int>(number_minus_one) + 1;
  for (int i = 0; i < rows; ++i) {
    if (row_disk_number(list, i) != number) continue;
    const LRESULT row = SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, static_cast<WPARAM>(i), 0);
    SendMessage(list, MSG_LV_SUSPEND_REFRESH, 0, 0);
    // The changed disk loses its check, so it has to be chosen again as source. This message takes
    // the row handle, unlike the one by index used while filling.
    SendMessage(list, MSG_LV_CLEAR_CHECK, 0, row);
    set_disk_state_cells(list, row, disks.disks[index]);
    SendMessage(list, MSG_LV_RESUME_REFRESH, 0, 0);
  }
}

void create_clone_controls(HWND tab) {
  create_bottom_button(tab, DISK_ADVANCE_SECTION, "clone", PAGE_ID_APPLY, 0x48008000, kBottomButtonExStyle);
  create_bottom_button(tab, DISK_ADVANCE_SECTION, "clone_close", PAGE_ID_CLOSE, 0x48008000, kBottomButtonExStyle);
  create_item_control(tab, DISK_ADVANCE_SECTION, "clonesrc", "static", 0x48000000, 20304);
  // The list exists only if the layout has an item for it, which is why the users of source_list
  // check for a null window.
  if (const ControlLayout* item = layout_item(DISK_ADVANCE_SECTION, "disksrclist")) {
    const HWND list = CreateWindowEx("ListView", "List View", 0x484C0001, 0x590000, kSourceListId, item->x, item->y,
                                     item->w, item->h, tab, 0);
    SetNotificationCallback(list, clone_source_notify);
  }
  create_item_control(tab, DISK_ADVANCE_SECTION, "clonedst", "static", 0x48000000, 20306);
  create_labelled_row(tab, DISK_ADVANCE_SECTION, "esatadst", "combobox", 0x4800000B, kDestinationId, 0x500001,
                      0x510000);
  create_item_control(tab, DISK_ADVANCE_SECTION, "refresh", "button", 0x48008000, kRefreshId);
  create_labelled_row(tab, DISK_ADVANCE_SECTION, "esatausage", "static", 0x4800000D, kUsageId, 0x500000, 0x500000);
  create_item_control(tab, DISK_ADVANCE_SECTION, "setting", "button", 0x48008000, kSettingId);
  create_labelled_row(tab, DISK_ADVANCE_SECTION, "esatatotal", "static", 0x4800000D, kTotalId, 0x500010, 0x580000);
  static const list_column_def kColumns[] = {{"listv_src_no", 0, nullptr},     {"listv_src_size", 0, nullptr},
                                             {"listv_src_status", 0, nullptr}, {"listv_src_attr", 0, nullptr},
                                             {"listv_src_type", 0, nullptr},   {"listv_src_free", 0, nullptr},
                                             {"listv_src_group", 0, nullptr}};
  // The columns are added by control id, so the list must have been created before this call.
  fill_disk_list_columns(kColumns, tab, kSourceListId, DISK_ADVANCE_SECTION);
}

// The order matters: the controls must exist before they are filled, and the usage texts depend on
// the entry that fill_esata_combobox selects.
void clone_created(HWND tab) {
  create_clone_controls(tab);
  fill_clone_source_list(tab);
  fill_esata_combobox(tab);
  show_esata_usage(tab);
}

void clone_command(HWND tab, int id, int code) {
  if (id == PAGE_ID_APPLY) start_clone(tab);
  if (id == PAGE_ID_CLOSE) close_disk_menu();
  // The box has other notifications too, so only a changed selection counts. The refresh button
  // reads the same record again for the unchanged selection.
  if ((id == kDestinationId && code == NOTIFY_CB_SEL_CHANGED) || id == kRefreshId) show_esata_usage(tab);
  if (id == kSettingId) open_esata_settings(tab);
}

}  // namespace

LRESULT disk_advance_clone_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  // The key is handled here and still passed on to record_tab_proc, whereas a device notice ends
  // in this procedure.
  if (message == MSG_KEY_PRESSED && wParam == DISK_KEY_TOGGLE) toggle_clone_source_check(tab);
  if (message == MSG_APP_DEVICE_NOTIFY) {
    if (lParam != 1) on_clone_disk_notice(tab, wParam);
    return 0;
  }
  return record_tab_proc(tab, message, wParam, lParam, clone_created, clone_command, nullptr);
}
