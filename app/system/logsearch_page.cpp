/*
 * Lets the user choose a major type, minor types and a time range, and turns them into
 * log_condition. Choosing a major type rebuilds the list of minor types, leaving out those the
 * device's capabilities do not support, with every row checked. The search button runs
 * check_log_search, whose result selects a message or the result dialog; a valid condition returns
 * 0, which is answered with the no-log message. Each row's data carries both its major type and
 * its code, which is how the check finds the type a row belongs to. The maintenance menu window is
 * disabled while the result or export dialog is open.
 */
#include "system/logsearch_page.h"

#include <cstdio>

#include "core/device/device.h"
#include "core/device/device_options.h"
#include "core/device/disk_list.h"
#include "core/device/outputs.h"
#include "core/pages/caption_format.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_open.h"
#include "core/pages/page_procs.h"
#include "lumgui/listview.h"
#include "playback/log_playback.h"
#include "system/control_styles.h"
#include "system/log_types.h"
#include "system/logresult_dialog.h"

// Rewritten by check_log_search once at least one row is checked or the list is empty; a search
// refused for missing minor types leaves the former condition in place.
log_search_condition log_condition{};

namespace {

constexpr int kLogsearchVisit = 100;
// Positive, unlike the two negative results below, so start_log_search must test for it separately
// from its check for results of 0 or less.
constexpr int kEndBeforeStart = 101;
constexpr int kTooMany = -2;
constexpr int kMinorMissing = -3;
constexpr int kLogLimit = 2000;
constexpr int kTimeFromId = 4642;
constexpr int kTimeToId = 4645;
constexpr uint32_t kFeatureNoDiskInit = 0x08;

bool has_feature(uint32_t bit) { return (device_caps.features & bit) != 0; }

// The RAID capability words of the operation rows: nothing fills them here.
struct RaidCaps {
  int32_t mode;
  int32_t migrate, rebuild, upgrade, stop;
};
constexpr RaidCaps kRaid{};

// A code is listed unless a rule naming it has a false condition. Codes in no rule are listed, and
// a code in several rules must pass them all: 150 needs both FEATURE_PICTURES and an eSATA port or
// the miniSAS option.
bool operation_listed(int code) {
  bool listed = true;
  auto rule = [&](std::initializer_list<int> codes, bool when) {
    for (const int c : codes)
      if (c == code && !when) listed = false;
  };
  // The condition is negated: these two are listed only when the device lacks the feature bit.
  rule({92, 130}, !has_feature(kFeatureNoDiskInit));
  rule({149, 150, 289, 290, 305, 306}, has_feature(FEATURE_PICTURES));
  rule({106, 107, 108, 142, 143, 144}, net_disk_count() != 0);
  rule({150, 151, 155, 156}, device_caps.esata_ports != 0 || device_caps.minisas_option != 0);
  rule({320}, device_caps.local_outputs >= 2);
  rule({116, 117}, rs232_port_count() != 0 || device_caps.field_693 != 0);
  // With kRaid all zero, the migrate, rebuild, upgrade and stop rules hide their codes, while the
  // mode rule further down passes because 0 is not 2.
  rule({261, 277}, kRaid.migrate != 0);
  rule({262, 278}, kRaid.rebuild != 0);
  rule({268, 284}, kRaid.upgrade != 0);
  rule({269, 285}, kRaid.stop != 0);
  rule({267, 283}, false);
  rule({264, 265, 266, 280, 281, 282}, kRaid.mode != 2);
  return listed;
}

// Decides per major type whether a minor type fits this device. An unknown major type lists
// nothing.
bool minor_listed(int major, int code) {
  switch (major) {
    case LOG_MAJOR_ALARM: return code != 24 && code != 25;
    case LOG_MAJOR_EXCEPTION:
      if (code == 42) return device_caps.analog_channels > 0;
      if (code == 46) return cvbs_output_count() > 0 && device_caps.analog_channels > 0;
      return true;
    case LOG_MAJOR_OPERATION: return operation_listed(code);
    case LOG_MAJOR_INFORMATION:
      if (code == 179 || code == 180) return has_feature(FEATURE_PICTURES);
      if (code == 182) return has_feature(kFeatureNoDiskInit);
      return true;
    default: return false;
  }
}

void add_minor_rows(HWND list, int major) {
  for (const value_key_item& item : log_minor_items(major)) {
    if (!minor_listed(major, item.value)) continue;
    // Packs the major type above the low 16 bits: major 3 with code 85 gives 196693, and dividing
    // that by 65536 gives 3 again. Codes must stay below 65536 for check_log_search to recover the
    // major type.
    const int value = major * 65536 + item.value;
    ListViewItemInfo info{};
    info.position = value;
    info.height = list_row_height(current_output);
    info.add_data = value;
    const LRESULT row = list_add_item(list, info, true);
    if (row == 0 || row == -1) continue;
    const char* caption = layout_caption(LOGSEARCH_SECTION, item.key_or_name);
    char text[128];
    std::snprintf(text, sizeof text, "%s", caption ? caption : "");
    list_set_check_cell(list, row, text);
    // Rows start out checked, so a search with an untouched list covers every type shown.
    SendMessage(list, MSG_LV_SET_CHECK, 0, row);
  }
}

// Replaces all rows, so earlier check marks are lost whenever the major type changes. Refresh is
// suspended while rows are added, which matters most when all major types are listed at once.
void fill_minor_list(HWND tab, int major) {
  const HWND list = GetDlgItem(tab, LOGSEARCH_MINOR_ID);
  if (!list) return;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  SetCursorEx(GetSystemCursor(kBusyCursor), 0);
  SendMessage(list, MSG_LV_SUSPEND_REFRESH, 0, 0);
  if (major == LOG_MAJOR_ALL) {
    for (int m = LOG_MAJOR_ALARM; m <= LOG_MAJOR_INFORMATION; ++m) add_minor_rows(list, m);
  } else {
    add_minor_rows(list, major);
  }
  SendMessage(list, MSG_LV_RESUME_REFRESH, 0, 0);
  SetCursorEx(GetSystemCursor(0), 0);
  // The header mark is set to agree with the rows, which were all just added as checked.
  SendMessage(list, MSG_LV_SET_HEADER_CHECK, 1, 0);
}

int chosen_major(HWND tab) {
  return static_cast<int>(SendDlgItemMessage(tab, LOGSEARCH_MAJOR_ID, MSG_CB_GET_CUR_VALUE, 0, 0));
}

void create_tab_controls(HWND tab) {
  create_bottom_button(tab, LOGSEARCH_SECTION, "search", LOGSEARCH_SEARCH_ID, kPushButton, kBottomButtonExStyle);
  create_bottom_button(tab, LOGSEARCH_SECTION, "close", kCloseId, kPushButton, kBottomButtonExStyle);
  // The last value, 1 here and 0 for the end row, is the number check_log_search passes to
  // get_datetime_from_row to read the matching row.
  const datetime_row_desc from{tab, LOGSEARCH_SECTION, "starttime_date", "starttime_time", 0x500001, 0x510000, 1};
  const datetime_row_desc to{tab, LOGSEARCH_SECTION, "endtime_date", "endtime_time", 0x500000, 0x500000, 0};
  if (const ControlLayout* item = layout_item(LOGSEARCH_SECTION, "starttime_title"))
    create_datetime_row(&from, "starttime_title", item->y);
  if (const ControlLayout* item = layout_item(LOGSEARCH_SECTION, "endtime_title"))
    create_datetime_row(&to, "endtime_title", item->y);
  create_labelled_row(tab, LOGSEARCH_SECTION, "majortype", "combobox", 0x4800000B, LOGSEARCH_MAJOR_ID, 0x500000,
                      0x500000);
  if (const ControlLayout* item = layout_item(LOGSEARCH_SECTION, "minortype")) {
    const HWND list = CreateWindowEx("ListView", "List View", 0x484C0000, 0x500000, LOGSEARCH_MINOR_ID, item->x,
                                     item->y, item->w, item->h, tab, 0);
    if (list != HWND_INVALID) SetNotificationCallback(list, ignore_notification);
    static const list_column_def kColumns[] = {{"listv_minortype", 0x10, nullptr}};
    fill_list_columns(kColumns, 1, tab, LOGSEARCH_MINOR_ID, LOGSEARCH_SECTION);
  }
  create_bottom_button(tab, LOGSEARCH_SECTION, "exportall", LOGSEARCH_EXPORT_ALL_ID, kPushButton, kBottomButtonExStyle);
}

// The controls must exist before they are filled. The minor list is filled directly for the
// combobox's first value, so it does not depend on a selection notification.
void logsearch_created(HWND tab) {
  create_tab_controls(tab);
  setup_time_control(tab, kTimeFromId);
  setup_time_control(tab, kTimeToId);
  const int first = fill_value_combobox(5, log_major_items, tab, LOGSEARCH_MAJOR_ID, LOGSEARCH_SECTION, 1);
  SendDlgItemMessage(tab, LOGSEARCH_MAJOR_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(first), 0);
  fill_minor_list(tab, first);
}

void show_overload(HWND tab) {
  char text[256];
  const char* caption = layout_caption(LOGSEARCH_SECTION, "logoverload");
  if (!caption) return;
  // The format "dd" takes two numbers, and the limit of 2000 is given for both. Without a caption
  // no box is shown.
  format_caption(text, sizeof text, caption, "dd", kLogLimit, kLogLimit);
  show_text_box(text, tab, BOX_INFORMATION);
}

void open_results(HWND tab) {
  EnableWindow(maintenancemenu_window, 0);
  open_logresult(tab);
  EnableWindow(maintenancemenu_window, 1);
}

void start_log_search(HWND tab, int output) {
  SetCursorEx(GetSystemCursor(kBusyCursor), 0);
  int32_t& idle_lock = output_copy(output_idle_lock_enabled, output);
  // The flag is 0 only while the check runs and is set to 1 before any message box or dialog
  // opens.
  idle_lock = 0;
  const int result = check_log_search(tab);
  idle_lock = 1;
  SetCursorEx(GetSystemCursor(0), 0);
  // The order of the tests matters: -3 and -2 have their own handling and must be caught before
  // the test for 0 or less, which would otherwise take them as no logs found.
  if (result == kMinorMissing) {
    show_hint_box(LOGSEARCH_SECTION, "search_err_minor", tab, BOX_INFORMATION);
    // Puts the user straight into the list where a row has to be checked.
    SetFocusChild(GetDlgItem(tab, LOGSEARCH_MINOR_ID));
    return;
  }
  if (result == kTooMany) {
    show_overload(tab);
    if (get_output_view_mode(output) != 0) SetCursorEx(GetSystemCursor(0), 0);
    open_results(tab);
    return;
  }
  if (result <= 0) {
    show_hint_box(LOGSEARCH_SECTION, "nologfile", tab, BOX_INFORMATION);
    return;
  }
  // The value 101 passes the test above as positive and has to be stopped here, before the results
  // open.
  if (result == kEndBeforeStart) {
    show_hint_box(LOGSEARCH_SECTION, "search_err_time", tab, BOX_INFORMATION);
    return;
  }
  open_results(tab);
}

void export_all_logs(HWND tab) {
  export_source = EXPORT_SOURCE_LOG_SEARCH;
  EnableWindow(maintenancemenu_window, 0);
  open_export(tab);
  EnableWindow(maintenancemenu_window, 1);
}

void logsearch_command(HWND tab, int id, int code) {
  if (id == LOGSEARCH_MAJOR_ID && code == NOTIFY_CB_SEL_CHANGED) fill_minor_list(tab, chosen_major(tab));
  if (id == LOGSEARCH_SEARCH_ID) start_log_search(tab, main_output);
  if (id == LOGSEARCH_EXPORT_ALL_ID) export_all_logs(tab);
  // The close request goes to the maintenance menu window, not to this tab.
  if (id == kCloseId) SendMessage(maintenancemenu_window, MSG_CLOSE_REQUEST, 0, 0);
}

void toggle_highlighted_row(HWND tab, HWND list) {
  const LRESULT row = SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, 0);
  if (!row) {
    show_hint_box("commons", "itemselect", tab, BOX_INFORMATION);
    return;
  }
  if (SendMessage(list, MSG_LV_GET_CHECK, 0, row) == 1) {
    SendMessage(list, MSG_LV_CLEAR_CHECK, 0, row);
    // With one row cleared the header can no longer stand for all rows checked. Checking a row
    // leaves the header mark alone.
    SendMessage(list, MSG_LV_SET_HEADER_CHECK, 0, 0);
  } else {
    SendMessage(list, MSG_LV_SET_CHECK, 0, row);
  }
}

// The toggle keys work only while the minor list has the focus, so they do not change check marks
// from another control.
void minor_list_key(HWND tab, int key) {
  const HWND list = GetDlgItem(tab, LOGSEARCH_MINOR_ID);
  if (!list || GetFocusChild(tab) != list) return;
  if (key == kKeyToggle) toggle_highlighted_row(tab, list);
  if (key == kKeyToggleAll) SendMessage(list, MSG_LV_TOGGLE_HEADER_CHECK, 0, 0);
}

LRESULT logsearch_log_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  // The key is handled here first and the message is still passed on to record_tab_proc.
  if (message == MSG_KEY_PRESSED) minor_list_key(tab, static_cast<int>(wParam));
  return record_tab_proc(tab, message, wParam, lParam, logsearch_created, logsearch_command, nullptr);
}

void build_logsearch_tab(HWND page) {
  const HWND sheet = create_item_sheet(page, LOGSEARCH_SECTION, "tab_logsearch");
  if (sheet == HWND_INVALID) return;
  add_item_tab(sheet, LOGSEARCH_SECTION, "tab_logsearch_log", logsearch_log_proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

void close_logsearch(HWND page) {
  // The shared handles are reset before the window is destroyed, so nothing can reach the dying
  // page through them.
  device_notice_window = HWND_INVALID;
  maintenancemenu_page = HWND_INVALID;
  DestroyMainWindow(page);
  MainWindowThreadCleanup(page);
}

LRESULT logsearch_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  static const menu_page_kind kKind{&maintenancemenu_page, maintenance_page_tab_key, close_logsearch};
  return menu_page_proc(page, message, wParam, lParam, build_logsearch_tab, kKind);
}

}  // namespace

// Keeps a major type selected only while all its rows are checked; a single unchecked row turns it
// off. With all four types chosen and one row of type 2 cleared, the minor values become 65535, 0,
// 65535, 65535.
int check_log_search(HWND tab) {
  const int major = chosen_major(tab);
  bool selected[4] = {};
  for (int m = 0; m < 4; ++m) selected[m] = major == LOG_MAJOR_ALL || major == m + 1;
  const HWND list = GetDlgItem(tab, LOGSEARCH_MINOR_ID);
  const int rows = list ? static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0)) : 0;
  int checked_rows = 0;
  for (int i = 0; i < rows; ++i) {
    const LRESULT row = SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, static_cast<WPARAM>(i), 0);
    const int row_major = static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_DATA, 0, row) / 65536);
    // Guards the index into selected, which has room for types 1 to 4 only.
    if (row_major < 1 || row_major > 4) continue;
    if (SendMessage(list, MSG_LV_GET_CHECK, 0, row) == 1)
      ++checked_rows;
    else
      selected[row_major - 1] = false;
  }
  // An empty list is not reported as missing; only rows that are all unchecked are.
  if (rows > 0 && checked_rows == 0) return kMinorMissing;
  log_condition = log_search_condition{};
  for (int m = 0; m < 4; ++m) log_condition.minor[m] = selected[m] ? 65535 : 0;
  get_datetime_from_row(tab, 1, &log_condition.start);
  get_datetime_from_row(tab, 0, &log_condition.end);
  // Equal start and end times are accepted. On this return log_condition already holds the new
  // values, but the idle flags below are left untouched.
  if (log_condition.end < log_condition.start) return kEndBeforeStart;
  idle_handling_enabled = 1;
  idle_check_allowed = 1;
  return 0;
}

int open_logsearch(HWND menu) {
  create_menu_page(menu, LOGSEARCH_SECTION, "win_logsearch", kLogsearchVisit, logsearch_proc,
                   maintenancemenu_content_rect);
  return 0;
}
