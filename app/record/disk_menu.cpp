/*
 * Builds the disk menu's picture buttons, runs the chosen disk page beside them and supplies the
 * helpers those pages share. On start diskmenu_proc loads the pictures, creates the buttons and
 * sends itself MSG_APP_OPEN_ITEM, which opens the disk information page. A later choice goes
 * through on_diskmenu_item, which closes the open page first, opens the next and then moves the
 * disabled state from the old button to the new one. Menu and pages find each other through the
 * shared handles diskmenu_window and diskmenu_page, which hold HWND_INVALID when there is no such
 * window.
 */
#include "record/disk_menu.h"

#include <array>
#include <string>

#include "core/device/device.h"
#include "core/device/disk_list.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/app_messages.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_layout.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "record/dialog_items.h"
#include "record/disk_advance_page.h"
#include "record/disk_base_page.h"
#include "record/record_menu.h"

int32_t diskmenu_current_item = 0;

namespace {

using record_dialog_items::kExitRowOffset;

constexpr char kDiskMenuSection[] = "diskmenu";
constexpr int kDiskMenuItems = 3;
// The order follows the control ids: index i belongs to DISKMENU_BASE + i. Each key names the
// layout item and, with a suffix, its pictures, so index 1 gives "disk_advance",
// "disk_advance_bmp" and "disk_advance_sel_bmp".
constexpr std::array<const char*, kDiskMenuItems> kKeys{"disk_base", "disk_advance", "disk_raid"};

// exit normal and selected, then the three items' normal and selected faces;
// the buttons point at them while the menu runs.
struct DiskMenuPictures {
  Bitmap home;
  Bitmap home_selected;
  std::array<Bitmap, kDiskMenuItems> normal;
  std::array<Bitmap, kDiskMenuItems> selected;
};
DiskMenuPictures diskmenu_pictures;

void load_diskmenu_pictures(HWND menu) {
  diskmenu_current_item = 0;
  diskmenu_window = menu;
  // Starts from empty bitmaps, so no picture from an earlier run of the menu is left in the
  // struct.
  diskmenu_pictures = DiskMenuPictures{};
  GetLayoutBitmap("systemmenu", "home_bmp", &diskmenu_pictures.home);
  GetLayoutBitmap("systemmenu", "home_sel_bmp", &diskmenu_pictures.home_selected);
  for (int i = 0; i < kDiskMenuItems; ++i)
    GetLayoutBitmap(kDiskMenuSection, (std::string(kKeys[i]) + "_bmp").c_str(), &diskmenu_pictures.normal[i]);
  for (int i = 0; i < kDiskMenuItems; ++i)
    GetLayoutBitmap(kDiskMenuSection, (std::string(kKeys[i]) + "_sel_bmp").c_str(), &diskmenu_pictures.selected[i]);
}

// Passes y apart from the layout item because the exit button is placed from the bottom of the
// window. The button receives pointers to the bitmaps, so they must outlive it; callers hand in
// members of the static diskmenu_pictures.
void picture_button(HWND menu, const ControlLayout* item, DWORD style, int id, int y, Bitmap* normal,
                    Bitmap* selected) {
  const HWND button = CreateWindowEx("button", item->caption ? item->caption : "", style, 0x500000, id, item->x, y,
                                     item->w, item->h, menu, reinterpret_cast<LPARAM>(normal));
  if (button == HWND_INVALID) return;
  SetWindowSkinBitmaps(button, normal, nullptr, 1);
  SetWindowSkinBitmaps(button, selected, nullptr, 2);
}

// The RAID item keeps its pictures but never gets a button.
void create_diskmenu_buttons(HWND menu) {
  for (int i = 0; i < kDiskMenuItems; ++i) {
    if (DISKMENU_BASE + i == DISKMENU_RAID) continue;
    if (const ControlLayout* item = layout_item(kDiskMenuSection, kKeys[i]))
      picture_button(menu, item, 0x48008008, DISKMENU_BASE + i, item->y, &diskmenu_pictures.normal[i],
                     &diskmenu_pictures.selected[i]);
  }
  if (const ControlLayout* exit = layout_item(kDiskMenuSection, "exit")) {
    Rect client{};
    GetClientRect(menu, &client);
    // Only x, width and height come from the layout here; y is counted up from the client area's
    // bottom edge.
    picture_button(menu, exit, 0x48008007, DISKMENU_EXIT, client.bottom - kExitRowOffset, &diskmenu_pictures.home,
                   &diskmenu_pictures.home_selected);
  }
}

// Leaves the same state as a click on the first item would: its button disabled and its id in
// diskmenu_current_item. The focus goes to exit, since the first button has just been disabled.
void select_first(HWND menu) {
  SendDlgItemMessage(menu, DISKMENU_BASE, MSG_SET_ENABLED, 0, 0);
  diskmenu_current_item = DISKMENU_BASE;
  if (const HWND exit = GetDlgItem(menu, DISKMENU_EXIT)) SetFocusChild(exit);
  SendNotifyMessage(menu, MSG_APP_OPEN_ITEM, 0, 0);
}

void on_diskmenu_item(HWND menu, int id) {
  // The advanced page needs either the EXTRA_DISK_MODE flag or an available channel 11. Otherwise
  // only the hint appears, and the open page and the button states stay as they were.
  if (id == DISKMENU_ADVANCE && !(disk_extra_flags() & EXTRA_DISK_MODE) && !disk_channel_available(11)) {
    show_no_channel_hint(diskmenu_page != HWND_INVALID ? diskmenu_page : menu);
    return;
  }
  // Must come before the next page opens: close_disk_page resets diskmenu_page and would wipe the
  // handle of a newer page.
  if (diskmenu_page != HWND_INVALID) SendMessage(diskmenu_page, MSG_CLOSE_REQUEST, 0, 0);
  if (id == DISKMENU_EXIT) {
    SendMessage(__gui_hwnd_desktop, MSG_DESK_CLOSE_MENUS, 0, 0);
    return;
  }
  if (id == DISKMENU_BASE) open_disk_base(menu);
  if (id == DISKMENU_ADVANCE) open_disk_advance(menu);
  // Going from the information page to the advanced one enables 0x4D00, disables 0x4D01 and stores
  // 0x4D01 as the current item.
  if (diskmenu_current_item) SendDlgItemMessage(menu, diskmenu_current_item, MSG_SET_ENABLED, 1, 0);
  SendDlgItemMessage(menu, id, MSG_SET_ENABLED, 0, 0);
  diskmenu_current_item = id;
}

}  // namespace

int diskmenu_content_rect(HWND menu, Rect* rect) { return divided_menu_content_rect(kDiskMenuSection, menu, rect); }

HWND open_disk_page(HWND menu, const char* section, const char* window_key, int visit_id, WNDPROC proc) {
  return create_menu_page(menu, section, window_key, visit_id, proc, diskmenu_content_rect);
}

int disk_page_key(int key, HWND page) {
  if (key == KEY_CODE_LEFT) return propsheet_prev_tab(page, diskmenu_window, DISKMENU_EXIT);
  if (key == KEY_CODE_RIGHT) return propsheet_next_tab(page);
  return -1;
}

int close_disk_page(HWND page) {
  // Both shared handles are cleared before the window goes, so code that runs during the
  // destruction no longer finds the page through them.
  diskmenu_page = HWND_INVALID;
  device_notice_window = HWND_INVALID;
  DestroyMainWindow(page);
  MainWindowThreadCleanup(page);
  return 0;
}

void close_disk_menu() {
  if (diskmenu_window != HWND_INVALID) SendMessage(diskmenu_window, MSG_CLOSE_REQUEST, 0, 0);
}

LRESULT disk_page_proc(HWND page, int message, WPARAM wParam, LPARAM lParam, void (*start)(HWND page)) {
  // One static description serves both disk pages; the lambda only drops the int result to fit the
  // callback type.
  static const menu_page_kind kDiskPage{&diskmenu_page, disk_page_key, [](HWND closing) { close_disk_page(closing); }};
  return menu_page_proc(page, message, wParam, lParam, start, kDiskPage);
}

LRESULT diskmenu_proc(HWND menu, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START:
      // The pictures come first because the buttons are given pointers to them, and select_first
      // needs the finished buttons.
      load_diskmenu_pictures(menu);
      create_diskmenu_buttons(menu);
      select_first(menu);
      break;
    case MSG_APP_OPEN_ITEM: open_disk_base(menu); break;
    case MSG_ITEM_COMMAND: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      if ((id >= DISKMENU_BASE && id <= DISKMENU_RAID) || id == DISKMENU_EXIT) on_diskmenu_item(menu, id);
      break;
    }
    default: {
      LRESULT result = 0;
      // A true return means the message is dealt with and result is the answer; everything else
      // ends in BaseDialogProc, as do the cases above after their own work.
      if (submenu_common_message(menu, message, wParam, lParam, kDiskMenuSection, &diskmenu_window, &diskmenu_page,
                                 &result))
        return result;
      break;
    }
  }
  return BaseDialogProc(menu, message, wParam, lParam);
}

int open_diskmenu(HWND host) {
  return run_submenu(host, RIGHT_LOCAL_ADVANCE, kDiskMenuSection, "diskmenu_rect", diskmenu_proc);
}
