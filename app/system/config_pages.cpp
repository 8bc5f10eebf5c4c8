/*
 * Builds the maintenance menu's configuration page and restore-defaults page, each a sheet with
 * one tab. An open function checks the user and hands a page procedure to create_menu_page; that
 * procedure gives menu_page_proc a build function, which adds the tab, and the tab's own procedure
 * gives record_tab_proc its create and command functions. Import and restore both end in the
 * shutdown hint, opened while the menu window is disabled. The hint reads restore_defaults_record,
 * so the record has to be filled before the hint opens.
 */
#include "system/config_pages.h"

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/copy_and_folder_dialogs.h"
#include "core/pages/disk_format.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "core/pages/page_procs.h"
#include "system/control_styles.h"
#include "system/device_file_rows.h"
#include "system/page_helpers.h"

RestoreDefaultsRecord restore_defaults_record{};

namespace {

constexpr char kConfig[] = "configuration";
constexpr char kDefaults[] = "defaultset";
constexpr int kConfigVisit = 102;
constexpr int kDefaultsVisit = 104;
constexpr DWORD kTransparent = 0x20;
constexpr int kRebootingHint = 1;

// Callers pass kBusyCursor before a step and 0 to go back to the normal cursor after it.
void set_cursor(int which) { SetCursorEx(GetSystemCursor(which), 0); }

// Runs a modal step over the tab with the menu disabled behind it.
template <typename Step>
void with_menu_disabled(Step step) {
  // The menu is enabled again only after the step returns, so a step must not leave in another
  // way, or the menu stays dead to input.
  EnableWindow(maintenancemenu_window, 0);
  step();
  EnableWindow(maintenancemenu_window, 1);
}

// ---- configuration ----------------------------------------------------------

// A disc takes no folders and no configuration file.
void apply_button_rule(HWND tab) {
  // The buttons are shown again when the device is not a disc, so the rule works in both
  // directions and can be applied after each change of device.
  const int show = backup_is_disc ? SHOW_CMD_HIDE : SHOW_CMD_SHOW;
  for (const int id : {CONFIG_NEW_ID, CONFIG_EXPORT_ID, CONFIG_IMPORT_ID}) ShowWindow(GetDlgItem(tab, id), show);
}

void config_created(HWND tab) {
  create_bottom_button(tab, kConfig, "export", CONFIG_EXPORT_ID, kPushButton);
  create_bottom_button(tab, kConfig, "close", PAGE_ID_CLOSE, kPushButton);
  create_device_file_rows(tab, kConfig);
  create_item_labelled(tab, kConfig, "free", "static", kStaticStyle, CONFIG_FREE_ID, 0);
  create_bottom_button(tab, kConfig, "new", CONFIG_NEW_ID, kPushButton);
  create_bottom_button(tab, kConfig, "import", CONFIG_IMPORT_ID, kPushButton);
  // Runs last because it looks the buttons up by id, so they must exist by then.
  apply_button_rule(tab);
}

// A removable device is listed; else says there is none.
bool device_listed_or_tell(HWND tab) {
  const HWND devices = GetDlgItem(tab, DEVICE_FILES_DEVICE_ID);
  // A missing list counts as an empty one: both lead to the hint and to a false result, on which
  // import and export stop.
  if (devices && SendMessage(devices, MSG_CB_GET_COUNT, 0, 0) > 0) return true;
  show_hint_box(kConfig, "nodevice", tab, BOX_INFORMATION);
  return false;
}

void import_configuration(HWND tab) {
  if (!device_listed_or_tell(tab)) return;
  if (ask_yes_no(kConfig, "importok", tab) == kAnswerNo) return;
  SetPowerKeyDownFlag(1);
  // No file is read: after the confirmation the import goes straight to the restart hint.
  with_menu_disabled([&] { open_shutdownhint(tab, kRebootingHint); });
}

// The simulated device has no removable storage, so nothing is written.
void export_configuration(HWND tab) {
  if (!device_listed_or_tell(tab)) return;
  set_cursor(kBusyCursor);
  show_hint_box(kConfig, "exportsuccess", tab, BOX_INFORMATION);
  set_cursor(0);
}

void config_command(HWND tab, int id, int code) {
  switch (id) {
    case DEVICE_FILES_REFRESH_ID: apply_button_rule(tab); break;
    case DEVICE_FILES_DEVICE_ID:
      // The code is tested so that other notifications of the list leave the selection and the
      // buttons alone.
      if (code != NOTIFY_CB_SEL_CHANGED) break;
      select_device_entry(tab);
      apply_button_rule(tab);
      break;
    case CONFIG_NEW_ID: with_menu_disabled([&] { open_newfolder(tab); }); break;
    case CONFIG_IMPORT_ID: import_configuration(tab); break;
    case CONFIG_EXPORT_ID: export_configuration(tab); break;
    case PAGE_ID_CLOSE: close_maintenance_menu(); break;
    default: break;
  }
}

LRESULT configuration_config_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return record_tab_proc(tab, message, wParam, lParam, config_created, config_command, nullptr);
}

// Both pages hold one tab on a sheet over the client area.
void build_one_tab(HWND page, const char* section, const char* sheet_key, const char* tab_key, WNDPROC proc) {
  const HWND sheet = create_item_sheet(page, section, sheet_key);
  // Without a sheet there is nothing to hold the tab, so the page stays empty.
  if (sheet == HWND_INVALID) return;
  add_item_tab(sheet, section, tab_key, proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

void build_configuration(HWND page) {
  build_one_tab(page, kConfig, "tab_configuration", "tab_configuration_config", configuration_config_proc);
}

// ---- defaults ---------------------------------------------------------------

void defaults_created(HWND tab) {
  // Drops the flag and the info of an earlier visit, so that a hint opened before the next restore
  // does not find them.
  restore_defaults_record = RestoreDefaultsRecord{};
  if (const ControlLayout* item = layout_item(kDefaults, "continue"))
    CreateWindowEx("static", item->caption ? item->caption : "", kStaticStyle, kTransparent, DEFAULTS_CONTINUE_ID,
                   item->x, item->y, item->w, item->h, tab, 0);
  // Close comes first and takes the focus: a stray Enter must not start a
  // restore, which asks nothing more.
  const HWND close = create_bottom_button(tab, kDefaults, "close", PAGE_ID_CLOSE, kPushButton);
  create_bottom_button(tab, kDefaults, "ok", DEFAULTS_OK_ID, kPushButton);
  if (close != HWND_INVALID) SetFocusChild(close);
}

void restore_defaults(HWND tab) {
  set_cursor(kBusyCursor);
  SetPowerKeyDownFlag(1);
  // The flag is set and the info read before the hint opens, because the hint takes its position
  // from this record.
  restore_defaults_record.flag = 1;
  get_output_session(main_output);
  get_device_info(&restore_defaults_record.info);
  get_output_session(main_output);
  with_menu_disabled([&] { open_shutdownhint(tab, kRebootingHint); });
  set_cursor(0);
}

void defaults_command(HWND tab, int id, int) {
  if (id == DEFAULTS_OK_ID) restore_defaults(tab);
  if (id == PAGE_ID_CLOSE) close_maintenance_menu();
}

LRESULT defaultset_default_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return record_tab_proc(tab, message, wParam, lParam, defaults_created, defaults_command, nullptr);
}

void build_defaultset(HWND page) {
  build_one_tab(page, kDefaults, "tab_defaultset", "tab_defaultset_default", defaultset_default_proc);
}

// Shared by both page procedures, so either page uses the same slot, tab key and destroy function
// of the maintenance menu.
const menu_page_kind kMaintenancePage{&maintenancemenu_page, maintenance_page_tab_key, destroy_maintenance_page};

LRESULT configuration_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return menu_page_proc(page, message, wParam, lParam, build_configuration, kMaintenancePage);
}

LRESULT defaultset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return menu_page_proc(page, message, wParam, lParam, build_defaultset, kMaintenancePage);
}

}  // namespace

int open_configuration(HWND menu) {
  // The comma expression shows the refusal and then yields 0, so the caller gets the same result
  // whether the page opened or not.
  if (!user_has_right(RIGHT_LOCAL_PARAM, -1)) return show_no_permission(menu), 0;
  create_menu_page(menu, kConfig, "win_configuration", kConfigVisit, configuration_proc, maintenancemenu_content_rect);
  return 0;
}

int open_defaultset(HWND menu) {
  // Here the user index decides and no right is consulted: a user other than index 0 of the
  // current output is refused.
  if (get_output_user_index(current_output) != 0) return show_no_permission(menu), 0;
  create_menu_page(menu, kDefaults, "win_defaultset", kDefaultsVisit, defaultset_proc, maintenancemenu_content_rect);
  return 0;
}
