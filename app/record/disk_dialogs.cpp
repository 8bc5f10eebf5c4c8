/*
 * Runs three modal dialogs that share one pattern: an open function records which disk is meant,
 * then run() shows the dialog and returns when it has closed. While it is up, record_dialog_proc
 * is given a start function that builds and fills the controls and a command function that reacts
 * to clicks and edits. The two settings dialogs work on a copy of the disk's record taken before
 * run(), because their start functions read that copy. Network directories live in
 * net_disk_config, which the add dialog writes and the network settings dialog reads and updates.
 * On the way out the opener's list is refreshed while the dialog still exists.
 */
#include "record/disk_dialogs.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/device/disk_list.h"
#include "core/device/outputs.h"
#include "core/pages/dialog_items.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "lumgui/skin.h"
#include "record/disk_advance_page.h"
#include "record/disk_base_page.h"

int32_t localhdset_disk = 0;
int32_t nethdset_disk = 0;
int32_t nethd_added = 0;

namespace {

constexpr char kLocal[] = "disk_localhdset";
constexpr char kAdd[] = "disk_nethdadd";
constexpr char kSet[] = "disk_nethdset";
// Control ids are unique only within one dialog: kAttrRw and kAddIpId are both 19762. That works
// because lookups go through the dialog's own handle and each command function tests only its own
// dialog's ids.
constexpr int kAttrRw = 19762;
constexpr int kAttrReadOnly = 19763;
constexpr int kAttrRedundant = 19764;
// Group n has the id kFirstGroup + n - 1, so group 1 is 19776 and group 3 is 19778.
constexpr int kFirstGroup = 19776;
constexpr int kCapacityId = 19766;
constexpr int kAddNumberId = 19760;
constexpr int kAddTypeId = 19761;
constexpr int kAddIpId = 19762;
constexpr int kAddDirId = 19763;
constexpr int kAddSearchId = 19764;
constexpr int kIscsiListId = 19765;
constexpr int kSetNumberId = 20016;
constexpr int kSetTypeId = 20017;
constexpr int kSetIpId = 20018;
constexpr int kSetDirId = 20019;
constexpr int kDirectoryLimit = 128;
constexpr int kAddressLimit = 255;
constexpr int kNetDiskEntries = 8;

const value_key_item kNetTypes[] = {{"NAS", DISK_TYPE_NAS}, {"IP SAN", DISK_TYPE_IPSAN}};
// Maps answers to text keys. add_network_disk passes the row count 6 by hand, so a new row needs
// that number changed too.
const value_key_item kNetErrors[] = {{"NethdIpErr", NETHD_IP_ERROR}, {"NethdDirErr", NETHD_DIR_ERROR},
                                     {"NethdExistErr", 0x200007},    {"NethdIscsiErr", 0x200124},
                                     {"NethdAddFail", -1},           {"NethdNoSupport", -2}};

// The network disk configuration the dialogs edit: gone with the dialog.
struct net_disk_entry {
  int32_t type;
  // The extra byte holds the terminating NUL; the limits themselves count characters only.
  char address[kAddressLimit + 1];
  char directory[kDirectoryLimit + 1];
};
// Indexed by slot, 0 to 7. It has static storage, so it starts as all zeros and a directory
// entered in one dialog is still there when another one opens.
net_disk_entry net_disk_config[kNetDiskEntries];

// Reads the list afresh and copies one record. The bound is the smaller of the reported count and
// DISK_LIST_MAX, so a larger count can't lead past the array. On false, out is left untouched,
// which is why callers clear it first.
bool device_disk_at(int index, disk_info* out) {
  disk_list_record list{};
  disk_device.get_disk_list(&list);
  if (index < 0 || index >= std::min(list.count, DISK_LIST_MAX)) return false;
  *out = list.disks[index];
  return true;
}

std::string text_of(HWND dialog, int id, int limit) {
  std::string text(static_cast<size_t>(limit) + 1, '\0');
  const HWND control = GetDlgItem(dialog, id);
  if (control) GetWindowText(control, text.data(), limit + 1);
  text.resize(std::strlen(text.c_str()));
  return text;
}

// The active tab of the opener's sheet, or the opener itself, gets its list refilled.
void refresh_owner(HWND dialog) {
  HWND host = GetHosting(dialog);
  if (!host || host == HWND_INVALID) host = __gui_hwnd_desktop;
  HWND target = host;
  // With a property sheet in the host, the list belongs to the active page and not to the host
  // itself, so the target moves there. Without an active page nothing is refreshed.
  if (const HWND sheet = GetDlgItem(host, PAGE_PROPSHEET_ID))
    target = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_ACTIVE_PAGE, 0, 0));
  if (target && target != HWND_INVALID) show_disk_capacity(target);
}

// The refresh has to come first: it finds the opener through the dialog, which the close request
// may end.
void close_tab_and_dialog(HWND dialog) {
  refresh_owner(dialog);
  SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
}

void focus_cancel(HWND dialog) {
  if (const HWND cancel = GetDlgItem(dialog, PAGE_ID_CANCEL)) SetFocusChild(cancel);
}

void bottom_buttons(HWND dialog, const char* section, bool with_apply) {
  if (with_apply) create_bottom_button(dialog, section, "apply", PAGE_ID_APPLY, 0x4C008000, kBottomButtonExStyle);
  create_bottom_button(dialog, section, "ok", PAGE_ID_OK, 0x48008000, kBottomButtonExStyle);
  create_bottom_button(dialog, section, "cancel", PAGE_ID_CANCEL, 0x48008000, kBottomButtonExStyle);
}

// The record's capacity counts in units of DISK_MEGABYTE and is multiplied up before formatting.
void set_capacity(HWND dialog, const disk_info& disk) {
  char text[32];
  format_size_text(text, sizeof text, disk.capacity * DISK_MEGABYTE);
  SetWindowText(GetDlgItem(dialog, kCapacityId), text);
}

// Places a control with its caption from the layout, moved up by y_shift. HWND_INVALID means that
// the layout has no such item and nothing was created.
HWND labelled_at(HWND dialog, const char* section, const char* key, const char* class_name, DWORD style, int id,
                 int y_shift, int label_id = 0) {
  const ControlLayout* item = layout_item(section, key);
  if (!item) return HWND_INVALID;
  const HWND control = create_labelled_control(item->w, 0x500000, class_name, item->caption, style, id, item->x,
                                               item->y - y_shift, item->h, dialog, 0);
  if (label_id) {
    if (const HWND label = GetDlgItem(dialog, id + LABEL_ID_OFFSET))
      SetWindowText(label, item->caption ? item->caption : "");
  }
  return control;
}

// ---- local disk ----

disk_info local_disk{};
bool local_virtual() { return local_disk.type == DISK_TYPE_VIRTUAL; }

// A virtual disk gets no redundancy button, so what stands below moves up by that row's height to
// close the gap. If the row is 30 high, a line laid out at y 300 lands at 270. Other disks, or a
// layout without the row, give 0.
int virtual_shift() {
  if (!local_virtual()) return 0;
  const ControlLayout* item = layout_item(kLocal, "attr_redundant");
  return item ? item->h : 0;
}

// local_disk must be filled before this runs, since its type decides both the shift and whether
// the redundancy button exists.
void create_local_controls(HWND dialog) {
  const int d = virtual_shift();
  labelled_at(dialog, kLocal, "diskno", "static", 0x4800000D, 19760, 0);
  create_item_control(dialog, kLocal, "diskattr", "static", 0x48000000, 19761);
  create_item_control(dialog, kLocal, "attr_rw", "button", 0x48000003, kAttrRw);
  create_item_control(dialog, kLocal, "attr_readonly", "button", 0x48000003, kAttrReadOnly);
  if (!local_virtual()) create_item_control(dialog, kLocal, "attr_redundant", "button", 0x48000003, kAttrRedundant);
  if (const ControlLayout* group = layout_item(kLocal, "group"))
    CreateWindowEx("static", group->caption ? group->caption : "", 0x48000000, 0x500000, 19765, group->x, group->y - d,
                   group->w, group->h, dialog, 0);
  if (const ControlLayout* radio = layout_item(kLocal, "disk_group_radio")) {
    for (int i = 0; i < DISK_GROUPS; ++i) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", i + 1);
      // Eight buttons to a row: i = 9, which is group 10, goes to column 9 % 8 = 1 and row 9 / 8 =
      // 1, both counted from 0.
      CreateWindowEx("button", text, 0x48000003, 0x500000, kFirstGroup + i, radio->x + radio->w * (i % 8),
                     radio->y - d + radio->h * (i / 8), radio->w, radio->h, dialog, 0);
    }
  }
  labelled_at(dialog, kLocal, "capacity", "static", 0x4800000D, kCapacityId, d);
  bottom_buttons(dialog, kLocal, true);
}

// Fills the controls from local_disk, so they must exist by now. Attribute 2 ticks read-write, 1
// read-only and 0 redundant. A group outside 1 to DISK_GROUPS leaves every group button clear.
void fill_local(HWND dialog) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", disk_number_of(local_disk));
  SetWindowText(GetDlgItem(dialog, 19760), text);
  const int attribute = disk_attribute(local_disk);
  set_item_check(dialog, kAttrRw, attribute == 2);
  set_item_check(dialog, kAttrReadOnly, attribute == 1);
  set_item_check(dialog, kAttrRedundant, attribute == 0);
  for (int i = 0; i < DISK_GROUPS; ++i) set_item_check(dialog, kFirstGroup + i, false);
  if (local_disk.group >= 1 && local_disk.group <= DISK_GROUPS)
    set_item_check(dialog, kFirstGroup + local_disk.group - 1, true);
  set_capacity(dialog, local_disk);
}

void start_local(HWND dialog) {
  create_local_controls(dialog);
  focus_cancel(dialog);
  fill_local(dialog);
}

// Keeps the attribute buttons exclusive by hand. If the clicked button reads as clear, the click
// took its own tick away, so it is put back; otherwise the other buttons are cleared. Either way
// one choice stays ticked, and Apply becomes available.
void localhdset_radio_group(HWND dialog, int id) {
  if (!item_checked(dialog, id)) {
    set_item_check(dialog, id, true);
  } else if (id == kAttrRedundant) {
    set_item_check(dialog, kAttrRw, false);
    set_item_check(dialog, kAttrReadOnly, false);
  } else {
    set_item_check(dialog, id == kAttrRw ? kAttrReadOnly : kAttrRw, false);
    if (!local_virtual()) set_item_check(dialog, kAttrRedundant, false);
  }
  enable_child(dialog, PAGE_ID_APPLY, true);
}

// Works like the attribute buttons: a newly ticked group first clears them all, itself included,
// and the common line below ticks it again. A click on the group already chosen merely restores
// its tick.
void localhdset_group_select(HWND dialog, int id) {
  if (item_checked(dialog, id)) {
    for (int i = 0; i < DISK_GROUPS; ++i) set_item_check(dialog, kFirstGroup + i, false);
  }
  set_item_check(dialog, id, true);
  enable_child(dialog, PAGE_ID_APPLY, true);
}

// Looks for a disk that is neither read-only nor redundant, besides the one being edited. That one
// is skipped by position, so localhdset_disk has to be an index into this same list.
bool another_writable_disk() {
  disk_list_record list{};
  disk_device.get_disk_list(&list);
  for (int i = 0; i < std::min(list.count, DISK_LIST_MAX); ++i) {
    if (i == localhdset_disk) continue;
    if (!list.disks[i].read_only && !list.disks[i].redundancy) return true;
  }
  return false;
}

// Checks the choices and returns 0 to go on, -1 when redundancy is refused because no other
// writable disk would remain, or -2 when the user declines the change of group. The redundancy
// test comes first, so a refused choice raises no question.
int save_localhdset(HWND dialog) {
  if (!local_virtual() && item_checked(dialog, kAttrRedundant) && !another_writable_disk()) return -1;
  // Takes the first ticked group; the loop ends as soon as group is non-zero. It stays 0 when none
  // is ticked, which matches a disk whose stored group is 0.
  int group = 0;
  for (int i = 0; i < DISK_GROUPS && group == 0; ++i) {
    if (item_checked(dialog, kFirstGroup + i)) group = i + 1;
  }
  // Asks only if the group differs from the one read on opening: a disk in group 3 with button 5
  // ticked brings up the question, with button 3 it doesn't.
  if (group != local_disk.group && ask_yes_no(kLocal, "hdgroupset", dialog) == DLG_ID_NO) return -2;
  return 0;
}

void redundancy_error(HWND dialog) {
  static const value_key_item kTable[] = {{"redunderror", -1}};
  show_list_value_box(kTable, kLocal, 1, dialog, -1, BOX_INFORMATION);
}

void local_command(HWND dialog, int id, int) {
  // The range test relies on the three attribute ids being consecutive, 19762 to 19764.
  if (id >= kAttrRw && id <= kAttrRedundant) localhdset_radio_group(dialog, id);
  if (id >= kFirstGroup && id < kFirstGroup + DISK_GROUPS) localhdset_group_select(dialog, id);
  if (id == PAGE_ID_OK) {
    const int result = save_localhdset(dialog);
    if (result == -1) redundancy_error(dialog);
    // Both refusals, -1 and -2, keep the dialog open so that the choice can be changed.
    if (result != 0) return;
    refresh_owner(dialog);
    enable_child(dialog, PAGE_ID_APPLY, false);
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  }
  if (id == PAGE_ID_APPLY) {
    if (save_localhdset(dialog) == -1)
      redundancy_error(dialog);
    else
      enable_child(dialog, PAGE_ID_APPLY, false);
  }
  if (id == PAGE_ID_CANCEL) close_tab_and_dialog(dialog);
}

void erase_local_background(HWND dialog, HDC given, const Rect* update) {
  erase_dialog_background(dialog, given, update);
  // The caller may pass no device context. One is then obtained here, and only that one is
  // released at the end.
  const HDC dc = given ? given : GetClientDC(dialog);
  Rect frame{};
  if (const ControlLayout* item = layout_item(kLocal, "disk_group_rect")) {
    // The frame moves by the same shift as the group buttons, so it still surrounds them for a
    // virtual disk. The shift is applied in layout units, before scaling to the screen.
    int x = item->x, y = item->y - virtual_shift(), w = item->w, h = item->h;
    ScaleHorzToScreen(&x, &w);
    ScaleVertToScreen(&y, &h);
    frame = Rect{x, y, x + w, y + h};
  } else {
    // Without a layout entry the frame goes round the whole client area.
    GetClientRect(dialog, &frame);
  }
  DrawSkinFrame(GetWindowElementColorEx(dialog, WE_bkc_control_normal), &frame, dc, 0, 0x90011, TRUE);
  if (!given) ReleaseDC(dc);
}

LRESULT localhdset_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  // Erasing is finished here and must not reach record_dialog_proc, which could paint over the
  // frame.
  if (message == MSG_ERASE_BACKGROUND) {
    erase_local_background(dialog, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
    return 0;
  }
  return record_dialog_proc(dialog, message, wParam, lParam, start_local, local_command);
}

// ---- network disks ----

void start_add(HWND dialog) {
  // Cleared on each opening; a 1 left from an earlier add would make nethdadd_proc refresh the
  // list on a plain cancel.
  nethd_added = 0;
  if (const ControlLayout* item = layout_item(kAdd, "nethdno")) {
    create_labelled_control(item->w, 0x500000, "combobox", item->caption, 0x4800000B, kAddNumberId, item->x, item->y,
                            item->h, dialog, 0);
    for (int n = 1; n <= kNetDiskEntries; ++n) {
      char text[96];
      std::snprintf(text, sizeof text, "%s %d", item->caption ? item->caption : "", n);
      // The text counts from 1, but n - 1 goes along as the value, so the first entry stands for
      // slot 0, matching the range 0 to 7 that add_network_disk accepts.
      SendDlgItemMessage(dialog, kAddNumberId, MSG_CB_ADD_STRING, static_cast<WPARAM>(n - 1),
                         reinterpret_cast<LPARAM>(text));
    }
    SendDlgItemMessage(dialog, kAddNumberId, MSG_CB_SET_CUR_SEL, 0, 0);
  }
  if (create_item_labelled(dialog, kAdd, "nethdtype", "combobox", 0x4800000B, kAddTypeId, 0x500000) != HWND_INVALID) {
    fill_value_combobox(2, kNetTypes, dialog, kAddTypeId, nullptr, 0);
    SendDlgItemMessage(dialog, kAddTypeId, MSG_CB_SET_CUR_VALUE, DISK_TYPE_NAS, 0);
  }
  create_item_labelled(dialog, kAdd, "nethdip", "ipedit", 0x48000009, kAddIpId, 0x500000);
  if (create_item_labelled(dialog, kAdd, "nethddir", "sledit", 0x48000000, kAddDirId, 0x500000) != HWND_INVALID)
    SendDlgItemMessage(dialog, kAddDirId, MSG_EDIT_SET_LIMIT, kDirectoryLimit, 0);
  if (create_item_control(dialog, kAdd, "iscsi_listv", "ListView", 0x48000001, kIscsiListId) != HWND_INVALID) {
    static const list_column_def kColumns[] = {{"iscsi_list_no", 0, nullptr}, {"iscsi_list_dirct", 0, nullptr}};
    fill_list_columns(kColumns, 2, dialog, kIscsiListId, kAdd);
  }
  create_bottom_button(dialog, kAdd, "nethdsearch", kAddSearchId, 0x48008000, kBottomButtonExStyle);
  bottom_buttons(dialog, kAdd, false);
  SetWindowText(GetDlgItem(dialog, kAddIpId), "");
  SetWindowText(GetDlgItem(dialog, kAddDirId), "");
  focus_cancel(dialog);
  ShowWindow(GetDlgItem(dialog, kIscsiListId), SHOW_CMD_HIDE);
}

// inet_pton returns 1 only for a well-formed dotted address; 0 and -1 both count as failure.
bool parse_ipv4(const char* address, in_addr* out) { return inet_pton(AF_INET, address, out) == 1; }

// Reads the fields into the chosen slot, checks the target and only then asks the device. Both
// steps share one answer, so a single table turns either failure into a message, and the dialog
// stays open for another try.
void add_network_disk(HWND dialog) {
  const int number = static_cast<int>(SendDlgItemMessage(dialog, kAddNumberId, MSG_CB_GET_CUR_VALUE, 0, 0));
  // The number indexes net_disk_config, so a missing selection or a value out of range must stop
  // here.
  if (number < 0 || number >= kNetDiskEntries) return;
  net_disk_entry& entry = net_disk_config[number];
  entry.type = static_cast<int32_t>(SendDlgItemMessage(dialog, kAddTypeId, MSG_CB_GET_CUR_VALUE, 0, 0));
  std::snprintf(entry.address, sizeof entry.address, "%s", text_of(dialog, kAddIpId, kAddressLimit).c_str());
  std::snprintf(entry.directory, sizeof entry.directory, "%s", text_of(dialog, kAddDirId, kDirectoryLimit).c_str());
  int answer = check_network_disk_target(entry.address, entry.directory);
  if (answer == 0) answer = disk_device.add_net_disk(number, entry.type, entry.address, entry.directory);
  if (answer == 0) {
    // Set before the close request, because nethdadd_proc reads it when that message arrives.
    nethd_added = 1;
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
    return;
  }
  show_list_value_box(kNetErrors, kAdd, 6, dialog, answer, BOX_STOP);
}

void add_command(HWND dialog, int id, int code) {
  if ((id == kAddNumberId && code == NOTIFY_CB_SEL_CHANGED) ||
      (id == kAddIpId && code == NOTIFY_IPEDIT_FIELD_CHANGED) || (id == kAddDirId && code == NOTIFY_EDIT_CHANGED_SLE))
    enable_child(dialog, PAGE_ID_OK, true);
  // A new type empties the directory, so a path typed for the former type isn't carried over.
  if (id == kAddTypeId && code == NOTIFY_CB_SEL_CHANGED) {
    SetWindowText(GetDlgItem(dialog, kAddDirId), "");
    ShowWindow(GetDlgItem(dialog, kIscsiListId), SHOW_CMD_HIDE);
    enable_child(dialog, PAGE_ID_OK, true);
  }
  if (id == PAGE_ID_OK) add_network_disk(dialog);
  if (id == PAGE_ID_CANCEL) close_tab_and_dialog(dialog);
}

LRESULT nethdadd_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  // Refreshes after a successful add, before the close is passed on, while the opener can still be
  // found through the dialog.
  if (message == MSG_CLOSE_REQUEST && nethd_added == 1) refresh_owner(dialog);
  return record_dialog_proc(dialog, message, wParam, lParam, start_add, add_command);
}

disk_info set_disk{};
// Network disks are numbered from first_net_disk_number() upwards, after the local ones.
bool set_disk_is_network() { return disk_number_of(set_disk) >= first_net_disk_number(); }

void start_set(HWND dialog) {
  labelled_at(dialog, kSet, "diskno", "static", 0x4800000D, kSetNumberId, 0);
  labelled_at(dialog, kSet, "nethdtype", "static", 0x4800000D, kSetTypeId, 0);
  create_item_labelled(dialog, kSet, "nethdip", "ipedit", 0x48000009, kSetIpId, 0x500000);
  if (create_item_labelled(dialog, kSet, "nethddir", "sledit", 0x48000000, kSetDirId, 0x500000) != HWND_INVALID)
    SendDlgItemMessage(dialog, kSetDirId, MSG_EDIT_SET_LIMIT, kDirectoryLimit, 0);
  if (const ControlLayout* item = layout_item(kSet, "capacity")) {
    // The capacity line takes its height on the page from the "diskattr" row, or 0 if the layout
    // lacks that row.
    const ControlLayout* row = layout_item(kSet, "diskattr");
    create_labelled_control(item->w, 0x500000, "static", item->caption, 0x4800000D, kCapacityId, item->x,
                            row ? row->y : 0, item->h, dialog, 0);
  }
  bottom_buttons(dialog, kSet, true);
  focus_cancel(dialog);
  // For any other disk the controls stay as created, without values.
  if (!set_disk_is_network()) return;
  get_output_session(main_output);
  char text[300];
  std::snprintf(text, sizeof text, "%d", disk_number_of(set_disk));
  SetWindowText(GetDlgItem(dialog, kSetNumberId), text);
  value_to_text(kNetTypes, 2, static_cast<int>(set_disk.type), text, sizeof text);
  SetWindowText(GetDlgItem(dialog, kSetTypeId), text);
  get_default_ip(text);
  SetWindowText(GetDlgItem(dialog, kSetIpId), text);
  // Turns a disk number into a slot: if network disks began at 9, disk 11 would use slot 2. The
  // clamp keeps numbers beyond the table on the last slot, 7. save_nethdset must use the same
  // formula to reach the same entry.
  const int entry = std::clamp(disk_number_of(set_disk) - first_net_disk_number(), 0, kNetDiskEntries - 1);
  SetWindowText(GetDlgItem(dialog, kSetDirId), net_disk_config[entry].directory);
  set_capacity(dialog, set_disk);
}

int save_nethdset(HWND dialog) {
  if (!set_disk_is_network()) return -1;
  const std::string address = text_of(dialog, kSetIpId, kAddressLimit);
  const std::string directory = text_of(dialog, kSetDirId, kDirectoryLimit);
  net_disk_entry& entry =
      net_disk_config[std::clamp(disk_number_of(set_disk) - first_net_disk_number(), 0, kNetDiskEntries - 1)];
  if (address == "0.0.0.0" && directory == entry.directory) return -1;
  std::snprintf(entry.directory, sizeof entry.directory, "%s", directory.c_str());
  return 0;
}

void set_command(HWND dialog, int id, int code) {
  if ((id == kSetIpId && code == NOTIFY_IPEDIT_FIELD_CHANGED) || (id == kSetDirId && code == NOTIFY_EDIT_CHANGED_SLE)) {
    enable_child(dialog, PAGE_ID_OK, true);
    enable_child(dialog, PAGE_ID_APPLY, true);
  }
  // OK and Apply share the saving and the refresh; OK then closes the dialog too.
  if (id == PAGE_ID_OK || id == PAGE_ID_APPLY) {
    save_nethdset(dialog);
    refresh_owner(dialog);
    enable_child(dialog, PAGE_ID_APPLY, false);
    if (id == PAGE_ID_OK) SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  }
  if (id == PAGE_ID_CANCEL) close_tab_and_dialog(dialog);
}

LRESULT nethdset_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  return record_dialog_proc(dialog, message, wParam, lParam, start_set, set_command);
}

// Blocks until the dialog has closed. The dialog's own result is dropped, so callers learn nothing
// from the 0 about OK or cancel.
int run(const char* section, const char* window_key, HWND owner, WNDPROC proc, LPARAM parameter) {
  const DialogTemplate dialog = centred_dialog_template(section, window_key);
  DialogBoxIndirectParam(&dialog, owner, proc, parameter);
  return 0;
}

}  // namespace

int check_network_disk_target(const char* address, const char* directory) {
  in_addr parsed{};
  if (!address || !parse_ipv4(address, &parsed)) return NETHD_IP_ERROR;
  const uint32_t host_order = ntohl(parsed.s_addr);
  if (host_order == 0 || (host_order >> 24) == 127) return NETHD_IP_ERROR;
  if (!directory || !*directory) return NETHD_DIR_ERROR;
  const std::string path = directory;
  size_t start = 0;
  // Walks the parts between slashes. "/a/../b" splits into an empty part, "a", ".." and "b", and
  // is refused at the third; "a..b" passes, because a part must be exactly "..".
  while (start <= path.size()) {
    // With no slash left, find returns npos and min turns it into the path's length. The next
    // start then lies one past the length and ends the loop.
    const size_t end = std::min(path.find('/', start), path.size());
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return NETHD_DIR_ERROR;
    start = end + 1;
  }
  return 0;
}

int open_disk_localhdset(HWND owner, int disk_index) {
  localhdset_disk = disk_index;
  // Cleared first, so a failed lookup leaves an empty record and not the disk of the previous
  // opening.
  local_disk = disk_info{};
  device_disk_at(disk_index, &local_disk);
  return run(kLocal, "win_localhdset", owner, localhdset_proc, disk_index);
}

int open_disk_nethdadd(HWND owner) {
  count_page_visit(main_output, 51);
  return run(kAdd, "win_nethdadd", owner, nethdadd_proc, -1);
}

int open_disk_nethdset(HWND owner, int disk_index) {
  nethdset_disk = disk_index;
  // Must be complete before run(), as start_set reads the copy while the dialog is being built.
  set_disk = disk_info{};
  device_disk_at(disk_index, &set_disk);
  return run(kSet, "win_nethdset", owner, nethdset_proc, disk_index);
}
