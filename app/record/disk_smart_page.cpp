/*
 * Shows a disk's self-test state, readings and attribute list on one tab of a maintenance page,
 * with the bad-sector scan as a possible second tab. Creating the tab loads the pictures, builds
 * the controls, lists the disks and shows the first of them. Every display starts from read_smart,
 * which leaves its outcome in device_request_result, and show_selftest_status judges that outcome
 * before it touches the record. A timer repeats the read while a self-test runs. Starting the
 * timer sets disk_idle_lock to 0 and stopping it sets the lock to 1, so the two must change
 * together.
 */
#include "record/disk_smart_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/device/device.h"
#include "core/device/disk_list.h"
#include "core/device/outputs.h"
#include "core/pages/app_messages.h"
#include "core/pages/caption_format.h"
#include "core/pages/dialog_items.h"
#include "core/pages/disk_rows.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "lumgui/listview.h"
#include "record/disk_detect_tab.h"
#include "record/disk_menu.h"

namespace {

constexpr char kSmartSection[] = "disk_smartinfo";
constexpr int kEnableId = 19808;
constexpr int kTemperatureId = 19813;
constexpr int kTimeId = 19814;
constexpr int kSelfEvaluationId = 19815;
constexpr int kOverallId = 19816;
constexpr int kRefreshPeriod = 50;
// Must equal the value of "selftest_status_progress" in the table below; it decides whether the
// percentage is shown and the timer goes on.
constexpr int kStatusInProgress = 15;

// Pairs a layout key with the status number from the disk's record. The keys, spelling included,
// are looked up in the layout, and show_selftest_status passes the row count 10 by hand, so a new
// row needs a new count there.
const value_key_item kSmartStatusTable[] = {{"selftest_status_ok", 0},          {"selftest_status_aborted", 1},
                                            {"selftest_status_interrupted", 2}, {"selftest_status_err", 3},
                                            {"selftest_status_unkown", 4},      {"selftest_status_electrical", 5},
                                            {"selftest_status_servo", 6},       {"selftest_status_read", 7},
                                            {"selftest_status_progress", 15},   {"selftest_status_no", 255}};

// The self-test button's faces; the button points at them.
struct SmartPictures {
  Bitmap background, handle, disabled;
};
SmartPictures smart_pictures;

// The result is the disk number that init_smart_tab stored as the entry's value, not the entry's
// position in the list.
int smart_chosen_disk(HWND tab) {
  return static_cast<int>(SendDlgItemMessage(tab, SMART_DISK_ID, MSG_CB_GET_CUR_VALUE, 0, 0));
}

// May be called while the timer already runs: the timer is then left alone, and the lock is set to
// 0 in either case.
void start_smart_refresh(HWND tab) {
  if (!IsTimerInstalled(tab, TIMER_SMART_REFRESH)) SetTimer(tab, TIMER_SMART_REFRESH, kRefreshPeriod);
  disk_idle_lock() = 0;
}

// Also works when no timer is installed; the lock still goes to 1.
void stop_smart_refresh(HWND tab) {
  if (IsTimerInstalled(tab, TIMER_SMART_REFRESH)) KillTimer(tab, TIMER_SMART_REFRESH);
  disk_idle_lock() = 1;
}

void load_smart_pictures(HWND tab) {
  smart_pictures = SmartPictures{};
  GetLayoutBitmap(kSmartSection, "handle_bg_bmp", &smart_pictures.background);
  GetLayoutBitmap(kSmartSection, "handle_bmp", &smart_pictures.handle);
  GetLayoutBitmap(kSmartSection, "handle_dis_bmp", &smart_pictures.disabled);
  // The timer starts before the disk's state is known. The first status shown stops it again
  // unless a self-test is still in progress.
  start_smart_refresh(tab);
}

// Puts a face over the shared background, which must be at least as large in both directions. A
// face 44 wide on a background 40 wide is refused with a message on stderr, and the button's pair
// stays unset.
void set_picture_pair(HWND button, Bitmap* face, int pair) {
  if (smart_pictures.background.width < face->width || smart_pictures.background.height < face->height) {
    std::fputs("Error: Background bitmap cannot smaller than forceground bitmap!\n", stderr);
    return;
  }
  SetWindowSkinBitmaps(button, face, &smart_pictures.background, pair);
}

// The temperature row's label carries its unit, which some charsets can only
// write out in words.
constexpr int32_t kSmartLabelTenths = 4;

void create_smart_controls(HWND tab) {
  // The wider labels last until this object goes out of scope, so they apply to all rows created
  // in this function and to none created later.
  const ScopedLabelWidth wider_labels(kSmartLabelTenths);
  create_bottom_button(tab, kSmartSection, "smart_apply", PAGE_ID_APPLY, 0x4C008000, kBottomButtonExStyle);
  create_bottom_button(tab, kSmartSection, "smart_close", PAGE_ID_CLOSE, 0x48008000, kBottomButtonExStyle);
  if (const ControlLayout* item = layout_item(kSmartSection, "enable"))
    CreateWindowEx("button", item->caption ? item->caption : "", 0x49000073, 0x590011, kEnableId, item->x, item->y,
                   item->w, item->h, tab, 0);
  create_labelled_row(tab, kSmartSection, "hddno", "combobox", 0x4800000B, SMART_DISK_ID, 0x500011, 0x590000);
  create_labelled_row(tab, kSmartSection, "smart_selftest_status", "static", 0x4800C10D, SMART_STATUS_ID, 0x500000, 0);
  create_labelled_row(tab, kSmartSection, "smart_selftest_type", "combobox", 0x4800000B, SMART_TYPE_ID, 0x500000, 0);
  const HWND start =
      create_labelled_row(tab, kSmartSection, "smart_selftest", "button", 0x4900000A, SMART_SELFTEST_ID, 0x500000, 0);
  if (start != HWND_INVALID) {
    // The normal face too (a picture button's own picture over the first
    // pair's background): without it the button draws nothing at rest.
    SetWindowAdditionalData(start, reinterpret_cast<LPARAM>(&smart_pictures.handle));
    // Pairs 1 and 2 share one picture; only pair 3, the disabled face, looks different.
    set_picture_pair(start, &smart_pictures.handle, 1);
    set_picture_pair(start, &smart_pictures.handle, 2);
    set_picture_pair(start, &smart_pictures.disabled, 3);
  }
  // The label's caption is a pattern with a place for the unit: "Temperature(%s)" and the unit "C"
  // give "Temperature(C)". An item without a caption shows the unit alone, and a missing unit
  // leaves the place empty.
  if (const ControlLayout* item = layout_item(kSmartSection, "temperature")) {
    char caption[160];
    const ControlLayout* unit = layout_item(kSmartSection, "temperature_unit");
    format_caption(caption, sizeof caption, item->caption ? item->caption : "%s", "s",
                   unit && unit->caption ? unit->caption : "");
    create_labelled_row(tab, kSmartSection, "temperature", "static", 0x4800000D, kTemperatureId, 0x500000, 0x510000,
                        caption);
  }
  create_labelled_row(tab, kSmartSection, "time", "static", 0x4800000D, kTimeId, 0x500000, 0x500000);
  create_labelled_row(tab, kSmartSection, "selfeva", "static", 0x4800000D, kSelfEvaluationId, 0x500000, 0x500000);
  create_labelled_row(tab, kSmartSection, "alleva", "static", 0x4800000D, kOverallId, 0x500000, 0x580000);
  create_item_control(tab, kSmartSection, "info", "static", 0x48000400, 19817);
  if (const ControlLayout* item = layout_item(kSmartSection, "smartlist"))
    CreateWindowEx("ListView", "List View", 0x484C4001, 0x500000, SMART_LIST_ID, item->x, item->y, item->w, item->h,
                   tab, 0);
  static const list_column_def kColumns[] = {
      {"smart_listv_id", 0, nullptr},    {"smart_listv_attr", 0, nullptr},      {"smart_listv_status", 0, nullptr},
      {"smart_listv_flags", 0, nullptr}, {"smart_listv_threshold", 0, nullptr}, {"smart_listv_value", 0, nullptr},
      {"smart_listv_worst", 0, nullptr}, {"smart_listv_rawvalue", 0, nullptr}};
  // The 8 is the number of rows in kColumns and has to change with them.
  fill_list_columns(kColumns, 8, tab, SMART_LIST_ID, kSmartSection);
}

// Puts the tab into the state for a disk that could not be read: status text replaced, self-test
// controls disabled, old readings and attributes removed so that they are not taken for this
// disk's.
void show_smart_not_recognized(HWND tab) {
  const ControlLayout* item = layout_item(kSmartSection, "selftest_status_notrecognized");
  set_item_text(tab, SMART_STATUS_ID, item && item->caption ? item->caption : "");
  enable_labelled_control(tab, 0, SMART_TYPE_ID);
  enable_labelled_control(tab, 0, SMART_SELFTEST_ID);
  // Relies on the four reading ids being consecutive, 19813 to 19816; an id moved out of that
  // range would keep its old text.
  for (int id = kTemperatureId; id <= kOverallId; ++id) set_item_text(tab, id, "");
  SendDlgItemMessage(tab, SMART_LIST_ID, MSG_LV_DEL_ALL_ITEMS, 0, 0);
}

// Must run right after read_smart, before another device request can change device_request_result.
// On a failed read the record is not looked at, the refresh stops and the tab shows the disk as
// not recognized.
void show_selftest_status(HWND tab, const disk_smart_record& record) {
  if (device_request_result != 0) {
    stop_smart_refresh(tab);
    show_smart_not_recognized(tab);
    return;
  }
  char text[128];
  value_to_layout_text(text, kSmartStatusTable, 10, kSmartSection, record.selftest_status, sizeof text);
  const bool running = record.selftest_status == kStatusInProgress;
  if (running) {
    const size_t used = std::strlen(text);
    // Appends the progress to the status text within what is left of the buffer, so a progress of
    // 40 adds two spaces and "40%".
    std::snprintf(text + used, sizeof text - used, "  %d%%", record.selftest_progress);
  }
  // Any status but 15 ends the refresh, and 15 ends it too once the progress reaches 100. Status
  // 15 at 99 percent keeps the timer going and the type box disabled.
  if (!running || record.selftest_progress >= 100) {
    stop_smart_refresh(tab);
    enable_labelled_control(tab, 1, SMART_TYPE_ID);
  } else {
    enable_labelled_control(tab, 0, SMART_TYPE_ID);
  }
  set_item_text(tab, SMART_STATUS_ID, text);
  enable_labelled_control(tab, running ? 0 : 1, SMART_SELFTEST_ID);
}

// The record starts zeroed and the result is cleared first, so that a failure left by an earlier
// request is not mistaken for this one's. Callers have to check device_request_result before they
// use the record.
disk_smart_record read_smart(int disk) {
  disk_smart_record record{};
  device_request_result = 0;
  disk_device.get_smart_record(disk, &record);
  return record;
}

void show_smart_info(HWND tab, int disk) {
  SendDlgItemMessage(tab, SMART_DISK_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(disk), 0);
  // A number outside 1 to 8, such as the -1 passed when no disk was listed, reaches the box above
  // but no request is made for it.
  if (disk < 1 || disk > 8) return;
  const disk_smart_record record = read_smart(disk);
  // A record with no test type, 0, selects type 1, as the box has no entry for 0.
  SendDlgItemMessage(tab, SMART_TYPE_ID, MSG_CB_SET_CUR_VALUE, record.selftest_type ? record.selftest_type : 1, 0);
  show_selftest_status(tab, record);
  // show_selftest_status has already emptied the readings and the list; going on would fill them
  // from a record that was not read.
  if (device_request_result != 0) return;
  char text[128];
  std::snprintf(text, sizeof text, "%d", record.temperature);
  set_item_text(tab, kTemperatureId, text);
  std::snprintf(text, sizeof text, "%d", record.time);
  set_item_text(tab, kTimeId, text);
  static const value_key_item kSelf[] = {{"istatus_ok", 0}, {"istatus_error", -1}};
  static const value_key_item kOverall[] = {
      {"ismartstatus_functional", 1}, {"ismartstatus_badsectors", 2}, {"ismartstatus_fault", 3}};
  value_or_dash_text(text, kSelf, 2, kSmartSection, record.self_evaluation, sizeof text);
  set_item_text(tab, kSelfEvaluationId, text);
  value_or_dash_text(text, kOverall, 3, kSmartSection, record.overall_evaluation, sizeof text);
  set_item_text(tab, kOverallId, text);
  fill_smart_attribute_list(GetDlgItem(tab, SMART_LIST_ID), record.info);
}

void init_smart_tab(HWND tab) {
  SendDlgItemMessage(tab, kEnableId, MSG_BTN_SET_CHECK, 1, 0);
  disk_list_record disks{};
  disk_device.get_disk_list(&disks);
  int first = -1;
  // The count is capped at DISK_LIST_MAX so that the loop stays inside the array whatever the
  // device reports.
  for (int i = 0; i < std::min(disks.count, DISK_LIST_MAX); ++i) {
    const int number = disk_number_of(disks.disks[i]);
    // Skips the numbers that show_smart_info would refuse. With disks 9, 3 and 5 the box offers 3
    // and 5, and disk 3 is shown first.
    if (number < 1 || number > 8) continue;
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    SendDlgItemMessage(tab, SMART_DISK_ID, MSG_CB_ADD_STRING, static_cast<WPARAM>(number),
                       reinterpret_cast<LPARAM>(text));
    if (first < 0) first = number;
  }
  static const value_key_item kTypes[] = {
      {"selftest_type_shot", 1}, {"selftest_type_expanded", 2}, {"selftest_type_conveyance", 3}};
  fill_value_combobox(3, kTypes, tab, SMART_TYPE_ID, "typecfg", 1);
  // With no usable disk first is still -1, and the tab keeps its empty readings.
  show_smart_info(tab, first);
}

void start_selftest(HWND tab) {
  const int disk = smart_chosen_disk(tab);
  if (disk <= 0) return;
  SendDlgItemMessage(tab, SMART_TYPE_ID, MSG_CB_GET_CUR_VALUE, 0, 0);
  if (!IsTimerInstalled(tab, TIMER_SMART_REFRESH)) start_smart_refresh(tab);
  show_selftest_status(tab, read_smart(disk));
}

// Timer path: reads the record again but redraws only the status part, not the readings or
// attributes. The call that finds the test finished or the read failed also removes the timer, so
// it is the last one.
void refresh_selftest_status(HWND tab) {
  const int disk = smart_chosen_disk(tab);
  if (disk > 0) show_selftest_status(tab, read_smart(disk));
}

void smart_command(HWND tab, int id, int code) {
  if (id == PAGE_ID_APPLY) {
    SendDlgItemMessage(tab, kEnableId, MSG_BTN_GET_CHECK, 0, 0);
    const int disk = smart_chosen_disk(tab);
    if (disk >= 0) {
      show_smart_info(tab, disk);
      enable_child(tab, PAGE_ID_APPLY, false);
    }
  }
  if (id == PAGE_ID_CLOSE) {
    // Done while the tab still exists, before the menu is asked to close.
    stop_smart_refresh(tab);
    SendMessage(maintenancemenu_window, MSG_CLOSE_REQUEST, 0, 0);
  }
  if (id == kEnableId && code == NOTIFY_BTN_CLICKED && smart_chosen_disk(tab) >= 0)
    enable_child(tab, PAGE_ID_APPLY, true);
  if (id == SMART_DISK_ID && code == NOTIFY_CB_SEL_CHANGED) show_smart_info(tab, smart_chosen_disk(tab));
  if (id == SMART_SELFTEST_ID) start_selftest(tab);
}

// The order matters: the button is given pointers to the loaded pictures and their sizes are
// compared, and the disk list needs the boxes to exist.
void smart_created(HWND tab) {
  load_smart_pictures(tab);
  create_smart_controls(tab);
  init_smart_tab(tab);
}

// Each tab stops its own timer: the scan tab need not stand at index 1.
void close_smartinfo_page(HWND page) {
  const HWND sheet = GetDlgItem(page, PAGE_PROPSHEET_ID);
  // Without a sheet the count is 0, so the loop is skipped and the page is simply destroyed.
  const int pages = sheet ? static_cast<int>(SendMessage(sheet, MSG_PS_GET_PAGE_COUNT, 0, 0)) : 0;
  for (int i = 0; i < pages; ++i) {
    const HWND tab = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, static_cast<WPARAM>(i), 0));
    if (!tab || tab == HWND_INVALID) continue;
    for (const int timer : {TIMER_SMART_REFRESH, TIMER_BADTRACK_SCAN}) {
      // The lock is raised only where a timer was really running. This has to happen before the
      // page is destroyed, because the timers are found through its tabs.
      if (!IsTimerInstalled(tab, timer)) continue;
      KillTimer(tab, timer);
      disk_idle_lock() = 1;
    }
  }
  destroy_maintenance_page(page);
}

void create_smartinfo_sheet(HWND page) {
  const HWND sheet = create_item_sheet(page, kSmartSection, "tab_disk_smartinfo");
  if (sheet == HWND_INVALID) return;
  // Either tab can be missing, so a tab's index is not fixed: without the SMART tab the scan tab
  // stands at index 0.
  if (smart_available()) add_item_tab(sheet, kSmartSection, "tab_disk_smartinfo_smart", disk_smartinfo_smart_proc);
  if (badtrack_available()) add_item_tab(sheet, kSmartSection, "tab_disk_detect_badtrack", disk_detect_badtrack_proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

LRESULT disk_smartinfo_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  static const menu_page_kind kSmartPage{&maintenancemenu_page, maintenance_page_tab_key, close_smartinfo_page};
  // The low 16 bits of wParam hold the control id and the upper bits the notification code. After
  // the scan blocks are reset the message still goes on to menu_page_proc.
  if (message == MSG_ITEM_COMMAND && (wParam & 0xFFFF) == PAGE_PROPSHEET_ID && (wParam >> 16) == NOTIFY_PS_PAGE_CHANGED)
    reset_badtrack_blocks(PAGE_PROPSHEET_ID, page);
  return menu_page_proc(page, message, wParam, lParam, create_smartinfo_sheet, kSmartPage);
}

}  // namespace

LRESULT disk_smartinfo_smart_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_TIMER_FIRED && static_cast<int>(wParam) == TIMER_SMART_REFRESH) refresh_selftest_status(tab);
  return record_tab_proc(tab, message, wParam, lParam, smart_created, smart_command, nullptr);
}

int open_disk_smartinfo(HWND menu) {
  create_menu_page(menu, kSmartSection, "win_disk_smartinfo", 107, disk_smartinfo_proc, maintenancemenu_content_rect);
  return 0;
}
