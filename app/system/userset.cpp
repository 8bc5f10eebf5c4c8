// The user management page: the administrator's list of users with add,
// modify, rights and delete; everybody else's change-password tab.
#include <cstdio>
#include <cstring>

#include "core/device/credentials.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "core/pages/page_visits.h"
#include "lumgui/listview.h"
#include "system/control_styles.h"
#include "system/system_pages.h"
#include "system/user_fields.h"
#include "system/user_table.h"
#include "system/users.h"

namespace {

// Builds the user management page as a property sheet with one tab, chosen by the session's user
// index: index 0 gets the list of users, any other index the change-password form. The list side
// works on the shared user_table, reads it again before it fills or refreshes rows, and hands the
// chosen entry to the dialogs through selected_user_index. List notifications and keys lead to the
// same modify, rights and delete functions. The change tab takes its verdict from
// check_change_password and turns a code into a hint, cleared fields and a new focus.
constexpr char kUsersetSection[] = "userset";
constexpr int kManageVisit = 93, kChangeVisit = 97;
constexpr int kModifyKey = 147, kDeleteKey = 153, kRightsKey = 155;
// Set in a cell's flags when the cell shows an image; text cells leave the flags at 0.
constexpr int kPictureCell = 1;

// The order here fixes the column numbers used by the fill code: 0 is the running number, 1 to 3
// are name, level and MAC address, 4 to 6 the rights, modify and delete pictures. Moving a column
// means changing those numbers too.
const list_column_def kColumns[7] = {
    {"list_sequence", 0, nullptr}, {"list_username", 0, nullptr}, {"list_level", 0, nullptr},
    {"list_macaddr", 0, nullptr},  {"list_right", 0, nullptr},    {"list_mdfuser", 0, nullptr},
    {"list_deluser", 0, nullptr},
};
const value_key_item kLevels[3] = {{"low", 0}, {"middle", 1}, {"high", 2}};

struct CellPictures {
  Bitmap right, set, remove, unsupported;
};
// set_picture_cell hands the list the address of a member, which stays valid because this object
// has static storage.
CellPictures g_pictures{};

void load_userset_pictures() {
  GetLayoutBitmap("commons", "listv_bmp_right", &g_pictures.right);
  GetLayoutBitmap("commons", "listv_bmp_set", &g_pictures.set);
  GetLayoutBitmap("commons", "listv_bmp_delete", &g_pictures.remove);
  GetLayoutBitmap("commons", "listv_bmp_nonsupport", &g_pictures.unsupported);
}

HWND user_list(HWND tab) { return GetDlgItem(tab, USERSET_LIST); }

// row is the item handle that the list returned when the row was added or selected, not a position
// from 0.
void set_text_cell(HWND list, LRESULT row, int column, const char* text) {
  ListViewSubItemInfo cell{};
  cell.column = column;
  cell.text = const_cast<char*>(text);
  cell.text_colour = SysPixelIndex[SYSCOLOR_LIGHTWHITE];
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

void set_picture_cell(HWND list, LRESULT row, int column, const Bitmap& picture) {
  ListViewSubItemInfo cell{};
  cell.flags = kPictureCell;
  cell.column = column;
  cell.text = const_cast<char*>("");
  cell.image = &picture;
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

// Writes only the cells that come from the record, so it serves both a new row and one that is
// refreshed; the running number and the pictures belong to fill_user_list.
void set_user_cells(HWND list, LRESULT row, const UserRecord& user) {
  char name[sizeof user.name + 1];
  // The precision stops the read at the size of the field, so a name that fills it without a
  // terminator is still read correctly. The extra byte of the buffer then takes the terminator.
  std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof user.name), user.name);
  set_text_cell(list, row, 1, name);
  char level[64];
  value_to_layout_text(level, kLevels, 3, kUsersetSection, user.level, sizeof level);
  set_text_cell(list, row, 2, level);
  char mac[128];
  format_mac_address(mac, user.mac);
  set_text_cell(list, row, 3, mac);
}

// Rebuilds every row from a fresh read of the table. An empty name marks a free entry, which gets
// no row.
void fill_user_list(HWND tab) {
  get_output_session(current_output);
  get_user_table(user_table);
  const HWND list = user_list(tab);
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  int listed = 0;
  for (int entry = 0; entry < USER_COUNT; ++entry) {
    if (user_table[entry].name[0] == '\0') continue;
    ListViewItemInfo item{};
    item.position = entry;
    item.height = list_row_height(current_output);
    // The row remembers its table index, because free entries make row numbers and table indexes
    // drift apart. highlighted reads it back.
    item.add_data = entry;
    const LRESULT row = SendMessage(list, MSG_LV_ADD_ITEM, 0, reinterpret_cast<LPARAM>(&item));
    // Both 0 and -1 count as a failed insert. Skipping before the counter moves keeps the visible
    // numbers without a gap.
    if (row == 0 || row == -1) continue;
    char number[16];
    // With entries 0, 1 and 3 in use the rows show 1, 2 and 3, while their item data are 0, 1 and
    // 3.
    std::snprintf(number, sizeof number, "%d", ++listed);
    set_text_cell(list, row, 0, number);
    set_user_cells(list, row, user_table[entry]);
    // Entry 0 is the administrator. The unsupported picture here and in column 6 matches the entry
    // != 0 tests in user_list_notify and by_key; change them together.
    set_picture_cell(list, row, 4, entry == 0 ? g_pictures.unsupported : g_pictures.right);
    set_picture_cell(list, row, 5, g_pictures.set);
    set_picture_cell(list, row, 6, entry == 0 ? g_pictures.unsupported : g_pictures.remove);
  }
}

// Updates one row in place after a modify, without emptying the list as fill_user_list does.
void refresh_user_row(HWND tab, int entry, LRESULT row) {
  get_output_session(current_output);
  get_user_table(user_table);
  const HWND list = user_list(tab);
  // The range test has to come before the table access. An entry whose name is empty after the new
  // read leaves the row as it was.
  if (!list || entry < 0 || entry >= USER_COUNT || row == 0 || user_table[entry].name[0] == '\0') return;
  set_user_cells(list, row, user_table[entry]);
}

// Runs a dialog with the system menu disabled meanwhile.
void run_user_dialog(int (*open)(HWND), HWND tab) {
  EnableWindow(systemmenu_window, 0);
  open(tab);
  // The callers read the table again as soon as this returns, so open has to run its dialog to the
  // end before it comes back.
  EnableWindow(systemmenu_window, 1);
}

// Picks the lowest free entry before the dialog opens: with 0, 1 and 3 in use the new user is
// meant for entry 2. A full table ends in a hint and no dialog.
void add_user(HWND tab) {
  get_output_session(current_output);
  get_user_table(user_table);
  int free_entry = -1;
  for (int i = 0; i < USER_COUNT && free_entry < 0; ++i)
    if (user_table[i].name[0] == '\0') free_entry = i;
  if (free_entry < 0) {
    show_hint_box(kUsersetSection, "user_limit", tab, BOX_INFORMATION);
    return;
  }
  selected_user_index = free_entry;
  run_user_dialog(open_useradd, tab);
  // A new user can land between existing ones and shift the numbers after it, so the whole list is
  // filled again.
  fill_user_list(tab);
}

void modify_user(HWND tab, int entry, LRESULT row) {
  selected_user_index = entry;
  run_user_dialog(open_usermodify, tab);
  refresh_user_row(tab, entry, row);
}

// The list shows the same rights picture whatever the rights are, so no refresh is needed
// afterwards.
void edit_rights(HWND tab, int entry) {
  selected_user_index = entry;
  run_user_dialog(open_userright, tab);
}

void delete_user(HWND tab, int entry) {
  if (ask_yes_no(kUsersetSection, "deleteuser", tab) == DLG_ID_NO) return;
  std::memset(&user_table[entry], 0, sizeof user_table[entry]);
  get_output_session(current_output);
  fill_user_list(tab);
}

// The highlighted row and its entry; false when none is highlighted.
bool highlighted(HWND list, LRESULT* row, int* entry) {
  int position = -1;
  *row = SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position));
  // A handle of 0 means no selection; entry is then left untouched, and callers must not use it.
  if (*row == 0) return false;
  *entry = static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_DATA, 0, *row));
  return true;
}

// Acts on the highlighted row, not on the parameters of the notification. Codes 24, 25 and 26 lead
// to rights, modify and delete, and a double click also modifies.
LRESULT user_list_notify(HWND list, LPARAM, int code, DWORD) {
  LRESULT row = 0;
  int entry = 0;
  if (!highlighted(list, &row, &entry)) return 0;
  const HWND tab = GetParent(list);
  if (code == NOTIFY_LV_ITEM_DBLCLK || code == 25) modify_user(tab, entry, row);
  if (code == 24 && entry != 0) edit_rights(tab, entry);
  if (code == 26 && entry != 0) delete_user(tab, entry);
  return 0;
}

// Unlike the notification handler, this tells the user to select a row when none is highlighted.
void by_key(HWND tab, int key) {
  LRESULT row = 0;
  int entry = 0;
  if (!highlighted(user_list(tab), &row, &entry)) {
    show_hint_box("commons", "itemselect", tab, BOX_INFORMATION);
    return;
  }
  if (key == kModifyKey) modify_user(tab, entry, row);
  // Entry 0 can be modified, but its delete and rights keys do nothing.
  if (key == kDeleteKey && entry != 0) delete_user(tab, entry);
  if (key == kRightsKey && entry != 0) edit_rights(tab, entry);
}

void create_manage(HWND tab) {
  // Has to come before fill_user_list, which puts these pictures into the cells.
  load_userset_pictures();
  create_bottom_button(tab, kUsersetSection, "adduser", USERSET_ADD, kPushButton, kScaleX);
  create_bottom_button(tab, kUsersetSection, "manage_close", PAGE_ID_CLOSE, kPushButton, kScaleX);
  if (const ControlLayout* item = layout_item(kUsersetSection, "userlist")) {
    const HWND list = CreateWindowEx("ListView", "List View", kTreeListStyle, kScaleX, USERSET_LIST, item->x, item->y,
                                     item->w, item->h, tab, 0);
    SetNotificationCallback(list, user_list_notify);
    fill_list_columns(kColumns, 7, tab, USERSET_LIST, kUsersetSection);
  }
  fill_user_list(tab);
}

// True means the message is finished and result holds the value to return; on false the caller
// goes on to DefaultPageProc.
bool userset_tab_common(HWND tab, int message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != MSG_ERASE_BACKGROUND) return settings_tab_message(tab, message, result);
  erase_page_background(tab, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
  *result = 0;
  return true;
}

void close_system_menu() {
  if (systemmenu_window != HWND_INVALID) SendMessage(systemmenu_window, MSG_CLOSE_REQUEST, 0, 0);
}

LRESULT manage_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_PAGE_CREATED: create_manage(tab); return 0;
    case MSG_ITEM_COMMAND: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      if (id == PAGE_ID_CLOSE) close_system_menu();
      if (id == USERSET_ADD) add_user(tab);
      break;
    }
    case MSG_KEY_PRESSED:
      // The three keys count only while the list has the focus; elsewhere they go straight to the
      // default procedure.
      if (GetFocusChild(tab) == user_list(tab) &&
          (wParam == kModifyKey || wParam == kDeleteKey || wParam == kRightsKey))
        by_key(tab, static_cast<int>(wParam));
      break;
    default: {
      LRESULT result = 0;
      if (userset_tab_common(tab, message, wParam, lParam, &result)) return result;
    }
  }
  return DefaultPageProc(tab, message, wParam, lParam);
}

// ---- Change password

void create_change(HWND tab) {
  const struct {
    const char* key;
    const char* cls;
    int id;
    DWORD style, label_ex, value_ex;
  } rows[] = {
      {"curusername", "static", USERSET_CURRENT_NAME, 0x4800000D, 0x500001, 0x510000},
      {"oldpasswd", "sledit", USERSET_OLD, 0x48000020, 0x500000, 0x500000},
      {"newpasswd", "sledit", USERSET_NEW, 0x48000020, 0x500000, 0x500000},
      {"newconfirm", "sledit", USERSET_CONFIRM, 0x48000020, 0x500010, 0x580000},
  };
  for (const auto& r : rows) {
    const ControlLayout* item = layout_item(kUsersetSection, r.key);
    if (!item) continue;
    // The label gets its share in tenths and the field the rest. With a width of 400 and a share
    // of 4, the label is 160 wide and the field 240, starting at x + 160. Multiplying first avoids
    // losing the fraction early.
    const int label_width = item->w * label_width_tenths / 10;
    CreateWindowEx("static", item->caption ? item->caption : "", 0x48000105, r.label_ex, r.id + LABEL_ID_OFFSET,
                   item->x, item->y, label_width, item->h, tab, 0);
    CreateWindowEx(r.cls, "", r.style, r.value_ex, r.id, item->x + label_width, item->y, item->w - label_width, item->h,
                   tab, 0);
  }
  create_bottom_button(tab, kUsersetSection, "change_save", PAGE_ID_APPLY, 0x4C008000, kScaleX);
  create_bottom_button(tab, kUsersetSection, "change_close", PAGE_ID_CLOSE, kPushButton, kScaleX);
  // The table may not have been read since the program started.
  get_user_table(user_table);
  // An index outside the table leaves the name field blank.
  const int user = get_output_user_index(current_output);
  if (user >= 0 && user < USER_COUNT) {
    char name[sizeof user_table[0].name + 1];
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof user_table[0].name), user_table[user].name);
    SetDlgItemText(tab, USERSET_CURRENT_NAME, name);
  }
  // The same limit bounds the comparison in check_change_password, so the comparison covers all
  // that can be typed.
  for (int id : {USERSET_OLD, USERSET_NEW, USERSET_CONFIRM})
    SendDlgItemMessage(tab, id, MSG_EDIT_SET_LIMIT, TYPED_PASSWORD_LIMIT, 0);
}

void show_change_password_error(HWND tab, int code) {
  switch (code) {
    case USER_PASSWORDS_DIFFER:
      // Either of the two entries may be the mistyped one, so both are cleared; the old password
      // stays.
      show_hint_box(kUsersetSection, "passwdmismatch", tab, BOX_STOP);
      clear_text(tab, USERSET_NEW);
      clear_text(tab, USERSET_CONFIRM);
      focus(tab, USERSET_NEW);
      break;
    case USER_OLD_PASSWORD_WRONG:
      show_hint_box(kUsersetSection, "oldpasswderror", tab, BOX_STOP);
      clear_text(tab, USERSET_OLD);
      focus(tab, USERSET_OLD);
      break;
    case USER_PASSWORD_EMPTY:
      show_hint_box(kUsersetSection, "passwdnull", tab, BOX_STOP);
      focus(tab, USERSET_NEW);
      break;
    default: {
      show_code_hint("commons", "savefailed_code", tab, code);
    }
  }
}

LRESULT change_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_PAGE_CREATED: create_change(tab); return 0;
    case MSG_ITEM_COMMAND: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      const int code = static_cast<int>(wParam >> 16);
      if (id == PAGE_ID_APPLY) {
        const int result = check_change_password(tab);
        if (result == 0)
          SendDlgItemMessage(tab, PAGE_ID_APPLY, MSG_SET_ENABLED, 0, 0);
        else
          show_change_password_error(tab, result);
      }
      if (id == PAGE_ID_CLOSE) close_system_menu();
      // Only an edit turns the apply button on again after a check that returned 0 has disabled
      // it. The notification code is in the upper half of wParam.
      if ((id == USERSET_OLD || id == USERSET_NEW || id == USERSET_CONFIRM) && code == NOTIFY_EDIT_CHANGED_SLE)
        SendDlgItemMessage(tab, PAGE_ID_APPLY, MSG_SET_ENABLED, 1, 0);
      break;
    }
    default: {
      LRESULT result = 0;
      if (userset_tab_common(tab, message, wParam, lParam, &result)) return result;
    }
  }
  return DefaultPageProc(tab, message, wParam, lParam);
}

// ---- The page

void create_userset_tabs(HWND page) {
  if (!layout_item(kUsersetSection, "tab_userset")) return;
  Rect client{};
  GetClientRect(page, &client);
  const HWND sheet =
      CreateWindowEx("propsheet", "", 0x08000002, 0, PAGE_PROPSHEET_ID, 0, 0, client.right, client.bottom, page, 0);
  // Decides the visit count, the caption and the procedure together. An index outside the table
  // also gets the change tab, where the check answers USER_OLD_PASSWORD_WRONG.
  const bool administrator = get_output_user_index(current_output) == 0;
  count_page_visit(main_output, administrator ? kManageVisit : kChangeVisit);
  const char* key = administrator ? "tab_userset_manage" : "tab_userset_change";
  add_layout_tab(sheet, kUsersetSection, key, administrator ? manage_proc : change_proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

LRESULT userset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return systemmenu_page_message(page, message, wParam, lParam, create_userset_tabs, destroy_systemmenu_page);
}

}  // namespace

// Works on a local copy of the table and leaves user_table alone. The old password is tested
// first, so the new fields are not read until it matches.
int check_change_password(HWND tab) {
  UserRecord table[USER_COUNT];
  get_user_table(table);
  const int user = get_output_user_index(current_output);
  if (user < 0 || user >= USER_COUNT) return USER_OLD_PASSWORD_WRONG;
  TypedSecret old;
  read_typed(tab, USERSET_OLD, old);
  if (!credential_matches(table[user].password, old.text)) return USER_OLD_PASSWORD_WRONG;
  TypedSecret typed, confirm;
  read_typed(tab, USERSET_NEW, typed);
  read_typed(tab, USERSET_CONFIRM, confirm);
  // Tested before the comparison, so an empty new password with a filled confirmation is reported
  // as empty, not as different.
  if (typed.empty()) return USER_PASSWORD_EMPTY;
  if (std::strncmp(typed.text, confirm.text, TYPED_PASSWORD_LIMIT) != 0) return USER_PASSWORDS_DIFFER;
  get_output_session(current_output);
  return 0;
}

HWND open_userset(HWND menu) { return open_systemmenu_page(kUsersetSection, "win_userset", menu, userset_proc); }
