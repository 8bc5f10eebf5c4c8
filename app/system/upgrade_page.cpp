/*
 * Lets the user start a device upgrade from a local file or from a server address, and reports how
 * it ended. Each tab checks its own input and passes a source text to confirm_and_upgrade, which
 * asks for confirmation and runs a modal progress dialog. That dialog posts itself an answer
 * chosen from the source, and a failure travels back through the global device_request_result,
 * because open_upgrading returns 0 regardless. The tab then turns the code into a hint.
 */
#include "system/upgrade_page.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "core/device/disk_list.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/app_messages.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/disk_format.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "core/pages/page_procs.h"
#include "lumgui/listview.h"
#include "system/control_styles.h"
#include "system/device_file_rows.h"
#include "system/page_helpers.h"

int32_t upgrade_in_progress = 0;

namespace {

constexpr char kUpgradeSection[] = "upgrade";
constexpr char kProgress[] = "upgrading";
constexpr int kUpgradeVisit = 103;
constexpr DWORD kProgressStyle = 0x48000000;
constexpr DWORD kIpEditStyle = 0x48000009;
constexpr int kUpgradeHint = 2;
constexpr int kAddressBytes = 64;
constexpr int kUpgradeDone = 0;
constexpr int kNoDevice = 1;
constexpr int kNoServer = 14;

// Pairs each result code with the caption key of its hint in the "upgrade" section. A code added
// here needs a matching caption there.
const value_key_item kUpgradeResults[] = {
    {"success_update", 0},   {"error_nodevice", 1}, {"error_nofile", 2},          {"error_dataerror", 3},
    {"error_processing", 4}, {"error_nomemory", 5}, {"error_disconnect", 6},      {"error_language", 7},
    {"error_devclass", 8},   {"error_oemcode", 9},  {"error_version", 10},        {"error_flash", 11},
    {"error_ram", 12},       {"error_dsp_ram", 13}, {"error_noserver", kNoServer}};

// What this device answers an upgrade: it has no removable storage and
// reaches no server.
int simulated_answer = kNoDevice;

// ---- progress dialog --------------------------------------------------------

void start_upgrading(HWND dialog) {
  // While this is set, the dialog ignores close requests, so it cannot be closed while its
  // controls are being built.
  upgrade_in_progress = 1;
  // Idle handling and the power key flag stay changed for the life of the dialog; the
  // MSG_CLOSE_REQUEST handler restores both.
  suspend_idle(true);
  SetPowerKeyDownFlag(1);
  create_item_control(dialog, kProgress, "updating_static", "static", kStaticStyle, UPGRADING_TEXT_ID);
  const HWND bar = create_item_control(dialog, kProgress, "updating_progressbar", "progressbar", kProgressStyle,
                                       UPGRADING_PROGRESS_ID);
  if (bar != HWND_INVALID) {
    SendMessage(bar, MSG_PB_SET_RANGE, 0, 100);
    SendMessage(bar, MSG_PB_SET_POS, 0, 0);
  }
  // Must be cleared before the answer arrives: upgrade_answered closes the dialog through
  // MSG_CLOSE_REQUEST, which does nothing while the flag is set.
  upgrade_in_progress = 0;
  // The answer is posted, not sent, so that the dialog finishes its start handling before it is
  // told to close.
  PostMessage(dialog, MSG_APP_DEVICE_NOTIFY, static_cast<WPARAM>(simulated_answer), 0);
}

// Success keeps the dialog up and opens the shutdown hint over it, with the maintenance menu
// disabled meanwhile. A failure stores its code before closing, because EndDialog passes back 0
// and confirm_and_upgrade reads the global.
void upgrade_answered(HWND dialog, WPARAM result) {
  if (static_cast<int>(result) == kUpgradeDone) {
    SetPowerKeyDownFlag(1);
    EnableWindow(maintenancemenu_window, 0);
    open_shutdownhint(dialog, kUpgradeHint);
    EnableWindow(maintenancemenu_window, 1);
    return;
  }
  device_request_result = static_cast<int32_t>(result);
  SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
}

LRESULT upgrading_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: start_upgrading(dialog); break;
    case MSG_APP_DEVICE_NOTIFY: upgrade_answered(dialog, wParam); return 0;
    case MSG_CLOSE_REQUEST:
      if (upgrade_in_progress) return 0;
      SetPowerKeyDownFlag(0);
      suspend_idle(false);
      EndDialog(dialog, 0);
      return 0;
    case MSG_ERASE_BACKGROUND:
      erase_dialog_background_band(reinterpret_cast<const Rect*>(lParam), dialog, static_cast<HDC>(wParam));
      return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    case MSG_FRAME_LEFT_DOUBLE_CLICK: return 0;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

// ---- tabs -------------------------------------------------------------------

// Runs the upgrade from source when confirmed and reports a known failure.
void confirm_and_upgrade(HWND tab, const char* source) {
  if (ask_yes_no(kUpgradeSection, "reboot_confirm_hint", tab) == kAnswerNo) return;
  // The maintenance menu takes no input while the progress dialog runs. It is enabled again before
  // the result is looked at, so the early return below cannot leave it disabled.
  EnableWindow(maintenancemenu_window, 0);
  open_upgrading(source, tab);
  EnableWindow(maintenancemenu_window, 1);
  if (device_request_result == 0) return;
  char key[64];
  // The code becomes a caption key, for example 14 gives "error_noserver", and show_hint_box looks
  // that key up in the section.
  value_to_text(kUpgradeResults, static_cast<int>(std::size(kUpgradeResults)), device_request_result, key, sizeof key);
  show_hint_box(kUpgradeSection, key, tab, BOX_INFORMATION);
}

// Hides the upgrade button while the chosen backup device is a disc. It runs after creation, after
// a refresh and after a device change, the points where that state may differ.
void apply_local_rule(HWND tab) {
  ShowWindow(GetDlgItem(tab, UPGRADE_LOCAL_ID), backup_is_disc ? SHOW_CMD_HIDE : SHOW_CMD_SHOW);
}

void local_created(HWND tab) {
  create_bottom_button(tab, kUpgradeSection, "local_upgrade", UPGRADE_LOCAL_ID, kPushButton);
  create_bottom_button(tab, kUpgradeSection, "local_close", PAGE_ID_CLOSE, kPushButton);
  create_device_file_rows(tab, kUpgradeSection);
  apply_local_rule(tab);
}

void upgrade_from_file(HWND tab) {
  const HWND list = GetDlgItem(tab, DEVICE_FILES_LIST_ID);
  // A missing list and a list without a selection both give 0 and end in the same hint.
  const LRESULT row = list ? SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, 0) : 0;
  if (!row) {
    show_hint_box(kUpgradeSection, "itemselect", tab, BOX_INFORMATION);
    return;
  }
  // The empty source makes open_upgrading choose answer 1, so the user ends at the
  // "error_nodevice" hint.
  confirm_and_upgrade(tab, "");  // nothing fills the rows with file names here
}

void local_command(HWND tab, int id, int code) {
  if (id == DEVICE_FILES_REFRESH_ID) apply_local_rule(tab);
  if (id == DEVICE_FILES_DEVICE_ID && code == NOTIFY_CB_SEL_CHANGED) {
    // The new device has to be selected before the rule is applied, so that the button follows the
    // new choice and not the previous one.
    select_device_entry(tab);
    apply_local_rule(tab);
  }
  if (id == UPGRADE_LOCAL_ID) upgrade_from_file(tab);
  if (id == PAGE_ID_CLOSE) close_maintenance_menu();
}

void ftp_created(HWND tab) {
  create_bottom_button(tab, kUpgradeSection, "ftp_upgrade", UPGRADE_FTP_ID, kPushButton);
  create_bottom_button(tab, kUpgradeSection, "ftp_close", PAGE_ID_CLOSE, kPushButton);
  create_item_labelled(tab, kUpgradeSection, "ftpserver", "ipedit", kIpEditStyle, UPGRADE_FTP_ADDRESS_ID, 0);
}

void upgrade_from_server(HWND tab) {
  // Starts empty so that a missing field fails the address check just as a blank one does, and
  // gets the same hint.
  char address[kAddressBytes] = "";
  const HWND field = GetDlgItem(tab, UPGRADE_FTP_ADDRESS_ID);
  if (field) GetWindowText(field, address, sizeof address);
  if (std::strcmp(address, "...") == 0 || !is_dotted_address(address)) {
    show_valid_wanted_hint(kUpgradeSection, "ftp_static", tab);
    if (field) SetFocusChild(field);
    return;
  }
  confirm_and_upgrade(tab, address);
}

void ftp_command(HWND tab, int id, int) {
  if (id == UPGRADE_FTP_ID) upgrade_from_server(tab);
  if (id == PAGE_ID_CLOSE) close_maintenance_menu();
}

LRESULT upgrade_local_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return record_tab_proc(tab, message, wParam, lParam, local_created, local_command, nullptr);
}

LRESULT upgrade_ftp_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return record_tab_proc(tab, message, wParam, lParam, ftp_created, ftp_command, nullptr);
}

void build_upgrade(HWND page) {
  const HWND sheet = create_item_sheet(page, kUpgradeSection, "tab_upgrade");
  // Without a sheet there is nothing to hold the tabs, so the page stays empty.
  if (sheet == HWND_INVALID) return;
  add_item_tab(sheet, kUpgradeSection, "tab_upgrade_local", upgrade_local_proc);
  add_item_tab(sheet, kUpgradeSection, "tab_upgrade_ftp", upgrade_ftp_proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

LRESULT upgrade_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  static const menu_page_kind kKind{&maintenancemenu_page, maintenance_page_tab_key, destroy_maintenance_page};
  return menu_page_proc(page, message, wParam, lParam, build_upgrade, kKind);
}

// The groups between the dots: all non-empty, each within limit (0: any).
bool groups_fit(std::string_view text, unsigned long limit) {
  size_t start = 0;
  // The comparison includes the end of the text so that a trailing dot is caught: "1.2.3." reaches
  // start 6, equal to its size, and finds an empty group. After a normal last group, start is one
  // past the size and the loop ends.
  while (start <= text.size()) {
    const size_t dot = std::min(text.find('.', start), text.size());
    const std::string_view group = text.substr(start, dot - start);
    if (group.empty()) return false;
    // Groups are read as decimal, so "010" counts as 10. A number too long for the type becomes
    // the largest value and still exceeds the limit.
    if (limit != 0 && std::strtoul(std::string(group).c_str(), nullptr, 10) > limit) return false;
    start = dot + 1;
  }
  return true;
}

}  // namespace

int is_dotted_address(const char* text) {
  if (!text || !*text) return 0;
  const std::string_view address(text);
  int dots = 0;
  for (const char c : address) {
    if (c == '.')
      ++dots;
    else if (c < '0' || c > '9')
      return 0;
  }
  if (dots == 3) return groups_fit(address, 255) ? 1 : 0;
  if (dots == 5) return groups_fit(address, 0) ? 1 : 0;
  return 0;
}

int open_upgrading(const char* source, HWND owner) {
  // Must be set before the dialog runs, since start_upgrading reads it. A null or empty source
  // gives code 1, any other text 14.
  simulated_answer = source && *source ? kNoServer : kNoDevice;
  DialogTemplate dialog = centred_dialog_template(kProgress, "win_upgrading");
  DialogBoxIndirectParam(&dialog, owner, upgrading_proc, 0);
  return 0;
}

int open_upgrade(HWND menu) {
  // Returns 0 with or without the right, so a caller cannot tell from the result whether the page
  // was opened.
  if (!user_has_right(RIGHT_LOCAL_ADVANCE, -1)) return show_no_permission(menu), 0;
  create_menu_page(menu, kUpgradeSection, "win_upgrade", kUpgradeVisit, upgrade_proc, maintenancemenu_content_rect);
  return 0;
}
