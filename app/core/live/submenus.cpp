/*
 * Runs the three sub-menus from one set of functions, each menu being described by a constant
 * SubmenuKind with its item table, ids, window slots and start rules. open_submenu shows the
 * dialog, and the menu's own procedure passes each message with its kind to submenu_proc. The
 * dialog start loads the pictures, creates the buttons and asks for a first page; a click goes
 * through submenu_command, which checks the item, closes the open page and opens the new one. A
 * SubmenuState per menu holds the pictures and the id of the disabled button between messages.
 */
#include "core/live/submenus.h"

#include <array>
#include <span>

#include "camera/manualdiagnosis_page.h"
#include "core/device/device.h"
#include "core/device/disk_list.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/menu_layout.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "network/manualalarm_page.h"
#include "network/netda_page.h"
#include "playback/search_pages.h"
#include "record/disk_smart_page.h"
#include "record/manual_record_page.h"
#include "system/config_pages.h"
#include "system/logsearch_page.h"
#include "system/systeminfo_page.h"
#include "system/upgrade_page.h"

namespace {

constexpr DWORD kSubmenuStyle = STYLE_CAPTION | STYLE_VISIBLE | STYLE_BORDER;
// Besides the scaling bits: no close box, and a sub-menu of its host.
constexpr DWORD kSubmenuExStyle =
    EXSTYLE_NO_CLOSE_BOX | EXSTYLE_SUBMENU | EXSTYLE_SCALE_X | EXSTYLE_SCALE_Y | EXSTYLE_SCALE_W | EXSTYLE_SCALE_H;
constexpr DWORD kSubmenuItemStyle = STYLE_CHILD | STYLE_VISIBLE | BUTTON_STYLE_AUTO_SIZE | BUTTON_STYLE_PICTURE_FRAME;
constexpr DWORD kSubmenuExitStyle = STYLE_CHILD | STYLE_VISIBLE | BUTTON_STYLE_AUTO_SIZE | BUTTON_STYLE_PICTURE_PUSH;
constexpr DWORD kButtonExStyle = EXSTYLE_SCALE_X | EXSTYLE_SCALE_W;
constexpr int kExitFromBottom = 40;
constexpr uint32_t kSubmenuFeaturePictures = 0x80;
// Sizes the picture arrays in SubmenuState. The maintenance menu fills all seven places, so a
// longer item table needs this raised first, because load_submenu_pictures does not check the
// bound.
constexpr int kMaxItems = 7;

bool pictures_offered() { return device_caps.features & kSubmenuFeaturePictures; }

// One button and the page behind it. permitted is called without a null test, so an item open to
// everyone uses always(); an item with a ready test must also have a refuse function, which is
// called as soon as ready fails.
struct SubmenuItem {
  const char* entry;
  const char* picture;
  const char* selected_picture;
  bool (*permitted)();
  bool (*ready)();         // null: nothing to test
  void (*refuse)(HWND);    // tells why ready() failed
  int (*open)(HWND menu);  // places the page and returns at once
  bool needs_pictures;     // only with the device's picture feature
};

// An item's position in the table is its identity: its button id is first_id plus the index, and
// first_item and open_by_index use the same index. Reordering a table means changing those two
// functions with it.
struct SubmenuKind {
  const char* section;
  const char* window_entry;
  LPARAM first_id;
  LPARAM exit_id;
  std::span<const SubmenuItem> items;
  HWND* window_slot;
  HWND* page_slot;
  WNDPROC proc;
  int (*first_item)();                       // index of the item opened at the start, -1 none
  void (*open_by_index)(WPARAM, HWND menu);  // opens without checks
  bool closes_picture_gap;                   // later buttons move up when a picture item is left out
};

// What one menu read at its start: the exit and item pictures the buttons
// point at, and the item whose page is open (0 none).
struct SubmenuState {
  // A control id, not an index. Its button is kept disabled while it is current.
  LPARAM current;
  Bitmap home;
  Bitmap home_selected;
  std::array<Bitmap, kMaxItems> normal;
  std::array<Bitmap, kMaxItems> selected;
};

bool has(uint32_t right) { return user_has_right(right, -1) != 0; }
bool any_channel() { return has_channel_for_feature(0) != 0; }
bool diagnosis_channel() { return has_channel_for_feature(12) != 0; }
bool always() { return true; }
bool record_or_param() { return has(RIGHT_LOCAL_RECORD) || has(RIGHT_LOCAL_PARAM); }
// The administrator is the user at index 0 on the current output.
bool is_administrator() { return output_copy(output_user_index, current_output) == 0; }
void no_channel(HWND host) { show_no_channel_hint(host); }
void no_disk(HWND host) { show_hint_box("diskmenu", "noavaliabledisk", host, BOX_INFORMATION); }
bool disk_to_test() { return smart_available() || badtrack_available(); }

// Clears the flag that export_open_by_index sets, so a page opened by a click does not inherit the
// setting from the menu's start.
int open_search_gen_by_click(HWND menu) {
  search_gen_auto_open = 0;
  return open_search_gen(menu);
}

// maintenance_first_item and maintenance_open_by_index refer to positions 0, 2 and 3 of this
// table.
const SubmenuItem kMaintenanceItems[] = {
    {"sysinfo", "sysinfo_bmp", "sysinfo_sel_bmp", [] { return has(RIGHT_LOCAL_LOG); }, nullptr, nullptr,
     open_systeminfo, false},
    {"log", "log_bmp", "log_sel_bmp", [] { return has(RIGHT_LOCAL_LOG); }, nullptr, nullptr, open_logsearch, false},
    {"config", "config_bmp", "config_sel_bmp", [] { return has(RIGHT_LOCAL_PARAM); }, nullptr, nullptr,
     open_configuration, false},
    {"upgrade", "upgrade_bmp", "upgrade_sel_bmp", [] { return has(RIGHT_LOCAL_ADVANCE); }, nullptr, nullptr,
     open_upgrade, false},
    {"default", "default_bmp", "default_sel_bmp", is_administrator, nullptr, nullptr, open_defaultset, false},
    {"netda", "netda_bmp", "netda_sel_bmp", [] { return has(RIGHT_LOCAL_LOG); }, nullptr, nullptr, open_netda, false},
    {"disk_smart", "disk_smart_bmp", "disk_smart_sel_bmp", [] { return has(RIGHT_LOCAL_ADVANCE); }, disk_to_test,
     no_disk, open_disk_smartinfo, false},
};

// The picture item sits at position 1, and the items after it keep their ids even when it is not
// shown. The alarm item is therefore always first_id + 2.
const SubmenuItem kManualItems[] = {
    {"manual_rec", "manualrec_bmp", "manualrec_sel_bmp", record_or_param, any_channel, no_channel, open_manualrecord,
     false},
    {"manual_pic", "manualpic_bmp", "manualpic_sel_bmp", [] { return has(RIGHT_LOCAL_RECORD); }, any_channel,
     no_channel, open_manualsnapshot, true},
    {"manual_alarm", "manualalarm_bmp", "manualalarm_sel_bmp", [] { return has(RIGHT_LOCAL_ADVANCE); }, nullptr,
     nullptr, open_manualalarm, false},
    {"manual_diagnosis", "manualdiagnosis_bmp", "manualdiagnosis_sel_bmp", [] { return has(RIGHT_LOCAL_RECORD); },
     diagnosis_channel, no_channel, open_manualdiagnosis, false},
};

const SubmenuItem kExportItems[] = {
    {"export_gen", "genexport_bmp", "genexport_sel_bmp", always, nullptr, nullptr, open_search_gen_by_click, false},
    {"export_event", "eventexport_bmp", "eventexport_sel_bmp", always, nullptr, nullptr, open_search_event, false},
    {"export_pic", "picexport_bmp", "picexport_sel_bmp", always, nullptr, nullptr, open_search_pic, true},
};

// Picks the first page by right. A user with only the parameter right gets 2, the configuration
// page. The log item at 1 is not a candidate because it needs the same right as the system
// information at 0.
int maintenance_first_item() {
  if (has(RIGHT_LOCAL_LOG)) return 0;
  if (has(RIGHT_LOCAL_PARAM)) return 2;
  if (has(RIGHT_LOCAL_ADVANCE)) return 3;
  return -1;
}

// Applies the same tests that a click on manual recording would, since the start path opens
// without checks. With no channel present, a user with the advanced right starts on the alarm page
// at 2 instead.
int manual_first_item() {
  if (record_or_param() && any_channel()) return 0;
  if (has(RIGHT_LOCAL_ADVANCE)) return 2;
  return -1;
}

int export_first_item() { return 0; }

// Covers just the indexes maintenance_first_item can return; another starting item has to be added
// in both places, or its button would be disabled with no page opened.
void maintenance_open_by_index(WPARAM index, HWND menu) {
  if (index == 0) open_systeminfo(menu);
  if (index == 2) open_configuration(menu);
  if (index == 3) open_upgrade(menu);
}

void manual_open_by_index(WPARAM index, HWND menu) {
  if (index == 0) open_manualrecord(menu);
  if (index == 2) open_manualalarm(menu);
}

// The index is not needed because this menu always starts on item 0. The flag has to be set before
// the page opens.
void export_open_by_index(WPARAM, HWND menu) {
  search_gen_auto_open = 1;
  open_search_gen(menu);
}

const SubmenuKind kMaintenance = {"maintenancemenu",
                                  "maintenance_rect",
                                  MAINTENANCEMENU_FIRST_ID,
                                  MAINTENANCEMENU_EXIT_ID,
                                  kMaintenanceItems,
                                  &maintenancemenu_window,
                                  &maintenancemenu_page,
                                  maintenancemenu_proc,
                                  maintenance_first_item,
                                  maintenance_open_by_index,
                                  false};
const SubmenuKind kManual = {
    "manualmenu",     "manual_rect",   MANUALMENU_FIRST_ID, MANUALMENU_EXIT_ID,   kManualItems, &manualmenu_window,
    &manualmenu_page, manualmenu_proc, manual_first_item,   manual_open_by_index, true};
const SubmenuKind kExport = {
    "exportmenu",     "export_rect",   EXPORTMENU_FIRST_ID, EXPORTMENU_EXIT_ID,   kExportItems, &exportmenu_window,
    &exportmenu_page, exportmenu_proc, export_first_item,   export_open_by_index, false};

// Static storage, because the buttons are given the addresses of these bitmaps and outlive the
// function that creates them.
SubmenuState maintenance_state, manual_state, export_state;

// Compares addresses, so callers must pass the kind constants themselves; a copy of one would end
// up with the export menu's state.
SubmenuState& submenu_state_of(const SubmenuKind& kind) {
  if (&kind == &kMaintenance) return maintenance_state;
  if (&kind == &kManual) return manual_state;
  return export_state;
}

// A slot can still hold the handle of a window that is gone, hence the IsWindow test after the two
// empty values.
bool valid(HWND window) { return window != 0 && window != HWND_INVALID && IsWindow(window); }
bool page_open(const SubmenuKind& kind) { return valid(*kind.page_slot); }
bool offered(const SubmenuItem& item) { return !item.needs_pictures || pictures_offered(); }

// Loads pictures for items that are not offered too, which keeps the array index equal to the item
// index.
void load_submenu_pictures(const SubmenuKind& kind, SubmenuState& state) {
  state.home = menu_picture("systemmenu", "home_bmp");
  state.home_selected = menu_picture("systemmenu", "home_sel_bmp");
  for (size_t i = 0; i < kind.items.size(); ++i) state.normal[i] = menu_picture(kind.section, kind.items[i].picture);
  for (size_t i = 0; i < kind.items.size(); ++i)
    state.selected[i] = menu_picture(kind.section, kind.items[i].selected_picture);
}

void create_item_buttons(const SubmenuKind& kind, SubmenuState& state, HWND menu) {
  // Sum of the heights of the items left out so far. If the snapshot item is 40 high and missing,
  // a manual alarm button laid out at y = 120 is created at y = 80. The export menu needs no
  // shift, as its picture item is the last.
  int shift = 0;
  for (size_t i = 0; i < kind.items.size(); ++i) {
    const SubmenuItem& item = kind.items[i];
    const ControlLayout* entry = menu_entry(kind.section, item.entry);
    if (!offered(item)) {
      if (kind.closes_picture_gap && entry) shift += entry->h;
      continue;
    }
    if (!entry) continue;
    const HWND button =
        CreateWindowEx("button", entry->caption, kSubmenuItemStyle, kButtonExStyle, kind.first_id + LPARAM(i), entry->x,
                       entry->y - shift, entry->w, entry->h, menu, reinterpret_cast<LPARAM>(&state.normal[i]));
    // An item whose button could not be created is skipped and the rest still appear.
    if (button == HWND_INVALID) continue;
    SetWindowSkinBitmaps(button, &state.normal[i], nullptr, 1);
    SetWindowSkinBitmaps(button, &state.selected[i], nullptr, 2);
  }
}

// Takes x and size from the layout but y from the client area: in a menu 500 high the button
// starts at 460. HWND_INVALID tells the caller that there is nothing to focus.
HWND create_exit_button(const SubmenuKind& kind, SubmenuState& state, HWND menu) {
  const ControlLayout* exit = menu_entry(kind.section, "exit");
  Rect client{};
  if (!exit || !GetClientRect(menu, &client)) return HWND_INVALID;
  const HWND button =
      CreateWindowEx("button", exit->caption, kSubmenuExitStyle, kButtonExStyle, kind.exit_id, exit->x,
                     client.bottom - kExitFromBottom, exit->w, exit->h, menu, reinterpret_cast<LPARAM>(&state.home));
  if (button == HWND_INVALID) return HWND_INVALID;
  SetWindowSkinBitmaps(button, &state.home, nullptr, 1);
  SetWindowSkinBitmaps(button, &state.home_selected, nullptr, 2);
  return button;
}

void set_up_submenu(const SubmenuKind& kind, HWND menu) {
  SubmenuState& state = submenu_state_of(kind);
  // The state outlives the dialog, so the id left from an earlier run is cleared; otherwise it
  // would stand as current even when no first page is opened.
  state.current = 0;
  *kind.window_slot = menu;
  // Has to come before the buttons, which are created with pointers to these bitmaps.
  load_submenu_pictures(kind, state);
  create_item_buttons(kind, state, menu);
  const HWND exit = create_exit_button(kind, state, menu);
  // first_item has already checked the rights, so the page is opened by message through
  // open_by_index without asking again. Its button is disabled here and its id recorded, which
  // lets the next click enable it again.
  if (const int first = kind.first_item(); first >= 0) {
    const LPARAM id = kind.first_id + first;
    SendDlgItemMessage(menu, id, MSG_SET_ENABLED, 0, 0);
    state.current = id;
    SendNotifyMessage(menu, MSG_APP_OPEN_ITEM, static_cast<WPARAM>(first), 0);
  }
  if (valid(exit)) SetFocusChild(exit);
}

void submenu_command(const SubmenuKind& kind, LPARAM id, HWND menu) {
  if (id == kind.exit_id) {
    // Leaving goes through the desktop, which is asked to close the menus; the dialog does not end
    // itself here.
    SendMessage(__gui_hwnd_desktop, MSG_DESK_CLOSE_MENUS, 0, 0);
    return;
  }
  const SubmenuItem& item = kind.items[static_cast<size_t>(id - kind.first_id)];
  // Refusals are shown over the open page if there is one, else over the menu.
  const HWND host = page_open(kind) ? *kind.page_slot : menu;
  // Both checks come before anything is closed, so a refused click leaves the current page and its
  // disabled button as they were.
  if (!item.permitted()) {
    show_no_permission(host);
    return;
  }
  if (item.ready && !item.ready()) {
    item.refuse(host);
    return;
  }
  // The menu has one page slot, so the old page is asked to close before the next is opened.
  if (page_open(kind)) SendMessage(*kind.page_slot, MSG_CLOSE_REQUEST, 0, 0);
  item.open(menu);
  SubmenuState& state = submenu_state_of(kind);
  if (state.current) SendDlgItemMessage(menu, state.current, MSG_SET_ENABLED, 1, 0);
  SendDlgItemMessage(menu, id, MSG_SET_ENABLED, 0, 0);
  state.current = id;
}

// Guards the table lookup in submenu_command. With four items the ids from first_id to first_id +
// 3 pass, along with the exit id; other commands go on to the base procedure.
bool is_own_id(const SubmenuKind& kind, LPARAM id) {
  return id == kind.exit_id || (id >= kind.first_id && id < kind.first_id + LPARAM(kind.items.size()));
}

// The start, open and command messages are handled here and then still reach BaseDialogProc. For
// the rest, a nonzero answer from submenu_common_message means it has supplied the result, and the
// base procedure is not called.
LRESULT submenu_proc(const SubmenuKind& kind, HWND menu, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: set_up_submenu(kind, menu); break;
    case MSG_APP_OPEN_ITEM: kind.open_by_index(wParam, menu); break;
    case MSG_ITEM_COMMAND:
      if (const LPARAM id = static_cast<LPARAM>(wParam & 0xFFFF); is_own_id(kind, id)) submenu_command(kind, id, menu);
      break;
    default: {
      LRESULT result = 0;
      if (submenu_common_message(menu, message, wParam, lParam, kind.section, kind.window_slot, kind.page_slot,
                                 &result))
        return result;
      break;
    }
  }
  return BaseDialogProc(menu, message, wParam, lParam);
}

// Blocks until the dialog ends, and answers 0 whatever happened in it. Without a layout entry the
// template keeps its zero position and size and an empty caption.
int open_submenu(const SubmenuKind& kind, HWND host) {
  DialogTemplate dialog{};
  dialog.style = kSubmenuStyle;
  dialog.ex_style = kSubmenuExStyle;
  dialog.caption = "";
  if (const ControlLayout* window = menu_entry(kind.section, kind.window_entry)) {
    dialog.caption = window->caption ? window->caption : "";
    dialog.x = window->x;
    dialog.y = window->y;
    dialog.w = window->w;
    dialog.h = window->h;
  }
  DialogBoxIndirectParam(&dialog, host, kind.proc, 0);
  return 0;
}

}  // namespace

int open_maintenancemenu(HWND host) { return open_submenu(kMaintenance, host); }
int open_manualmenu(HWND host) { return open_submenu(kManual, host); }
int open_exportmenu(HWND host) { return open_submenu(kExport, host); }

LRESULT maintenancemenu_proc(HWND menu, int message, WPARAM wParam, LPARAM lParam) {
  return submenu_proc(kMaintenance, menu, message, wParam, lParam);
}
LRESULT manualmenu_proc(HWND menu, int message, WPARAM wParam, LPARAM lParam) {
  return submenu_proc(kManual, menu, message, wParam, lParam);
}
LRESULT exportmenu_proc(HWND menu, int message, WPARAM wParam, LPARAM lParam) {
  return submenu_proc(kExport, menu, message, wParam, lParam);
}
