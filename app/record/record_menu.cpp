/*
 * Runs the record menu as a modal dialog and keeps one settings page at a time in its content
 * area. open_recordmenu checks the right and starts the dialog. The start message builds the
 * buttons, marks a first item and posts MSG_APP_OPEN_ITEM, which opens that item's page. Later
 * clicks go through on_recordmenu_item, which closes the running page before it opens the next one
 * and moves the mark.
 */
#include "record/record_menu.h"

#include <array>

#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_layout.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "record/advrecord_page.h"
#include "record/dialog_items.h"
#include "record/encode_page.h"
#include "record/holiday_page.h"
#include "record/schedule_page.h"

// Holds a control id, not an index, so 0 can stand for no item: item ids start at 0x4800.
int recordmenu_current_item = 0;

namespace {

using record_dialog_items::kExitRowOffset;

constexpr char kRecordMenuSection[] = "recordmenu";

struct MenuItem {
  const char* key;
  const char* picture;
  const char* selected_picture;
  int feature;  // has_channel_for_feature's argument; 0: no check
  HWND (*open)(HWND menu);
};

// The order is tied to the control ids: a button's id is RECORDMENU_FIRST_ITEM plus its index
// here, so 0x4802 is advanceset. Encoding's -1 is not 0, so that item is checked for a channel
// too. MenuPictures has room for four faces and must grow with this table.
constexpr std::array<MenuItem, 4> kRecordMenuItems{{
    {"scheduleset", "schedule_bmp", "schedule_sel_bmp", 11, open_scheduleset},
    {"encodeset", "encode_bmp", "encode_sel_bmp", -1, open_encodeset},
    {"advanceset", "advance_bmp", "advance_sel_bmp", 0, open_advrecordset},
    {"holidayset", "holiday_bmp", "holiday_sel_bmp", 0, open_holidayset},
}};

// Normal and selected faces of the items and of the exit button; they live
// as long as the menu's buttons use them.
struct MenuPictures {
  Bitmap normal[4];
  Bitmap selected[4];
  Bitmap home;
  Bitmap home_selected;
};
MenuPictures recordmenu_pictures;

// Starts from zeroed bitmaps, so nothing from an earlier run of the menu stays behind in a slot
// that is not loaded now.
void load_recordmenu_pictures() {
  recordmenu_pictures = MenuPictures{};
  GetLayoutBitmap("systemmenu", "home_bmp", &recordmenu_pictures.home);
  GetLayoutBitmap("systemmenu", "home_sel_bmp", &recordmenu_pictures.home_selected);
  for (size_t i = 0; i < kRecordMenuItems.size(); ++i)
    GetLayoutBitmap(kRecordMenuSection, kRecordMenuItems[i].picture, &recordmenu_pictures.normal[i]);
  for (size_t i = 0; i < kRecordMenuItems.size(); ++i)
    GetLayoutBitmap(kRecordMenuSection, kRecordMenuItems[i].selected_picture, &recordmenu_pictures.selected[i]);
}

// Needs the pictures loaded, as it hands out their addresses. An item absent from the layout only
// loses its own button; ids come from the index, so the others keep theirs.
void create_recordmenu_buttons(HWND menu) {
  for (size_t i = 0; i < kRecordMenuItems.size(); ++i) {
    const ControlLayout* item = layout_item(kRecordMenuSection, kRecordMenuItems[i].key);
    if (!item) continue;
    const HWND button = CreateWindowEx("button", item->caption ? item->caption : "", 0x48008008, 0x500000,
                                       RECORDMENU_FIRST_ITEM + static_cast<int>(i), item->x, item->y, item->w, item->h,
                                       menu, reinterpret_cast<LPARAM>(&recordmenu_pictures.normal[i]));
    SetWindowSkinBitmaps(button, &recordmenu_pictures.normal[i], nullptr, 1);
    SetWindowSkinBitmaps(button, &recordmenu_pictures.selected[i], nullptr, 2);
  }
  if (const ControlLayout* exit = layout_item(kRecordMenuSection, "exit")) {
    // The exit button takes its y from the bottom of the client area, not from the layout, so it
    // follows the menu's real height.
    Rect client{};
    GetClientRect(menu, &client);
    const HWND button = CreateWindowEx("button", exit->caption ? exit->caption : "", 0x48008007, 0x500000,
                                       RECORDMENU_EXIT, exit->x, client.bottom - kExitRowOffset, exit->w, exit->h, menu,
                                       reinterpret_cast<LPARAM>(&recordmenu_pictures.home));
    SetWindowSkinBitmaps(button, &recordmenu_pictures.home, nullptr, 1);
    SetWindowSkinBitmaps(button, &recordmenu_pictures.home_selected, nullptr, 2);
  }
}

// The current item is the disabled one. The old item is enabled first, so marking the same id
// twice still leaves it disabled.
void mark_item(HWND menu, int id) {
  if (recordmenu_current_item) SendMessage(GetDlgItem(menu, recordmenu_current_item), MSG_SET_ENABLED, 1, 0);
  SendMessage(GetDlgItem(menu, id), MSG_SET_ENABLED, 0, 0);
  recordmenu_current_item = id;
}

void start_menu(HWND menu) {
  recordmenu_current_item = 0;
  recordmenu_window = menu;
  load_recordmenu_pictures();
  create_recordmenu_buttons(menu);
  // Without a channel for feature 11, which the schedule item asks for, the menu starts on
  // advanced record, an item with no check. The posted number is the table index, 0 or 2.
  const bool schedule = has_channel_for_feature(11) != 0;
  mark_item(menu, schedule ? RECORDMENU_SCHEDULE : RECORDMENU_ADVANCED);
  SendNotifyMessage(menu, MSG_APP_OPEN_ITEM, schedule ? 0 : 2, 0);
  const HWND exit = GetDlgItem(menu, RECORDMENU_EXIT);
  SetFocusChild(exit ? exit : 0);
}

void on_recordmenu_item(HWND menu, int id) {
  if (id == RECORDMENU_EXIT) {
    SendMessage(__gui_hwnd_desktop, MSG_DESK_CLOSE_MENUS, 0, 0);
    return;
  }
  // Valid only for the four item ids, which recordmenu_proc ensures: 0x4801 gives index 1,
  // encodeset. The check comes before the close, so a refused click leaves the running page and
  // the mark alone.
  const MenuItem& item = kRecordMenuItems[static_cast<size_t>(id - RECORDMENU_FIRST_ITEM)];
  if (item.feature != 0 && !has_channel_for_feature(item.feature)) {
    show_no_channel_hint(recordmenu_page != HWND_INVALID ? recordmenu_page : menu);
    return;
  }
  // Sent, not posted, so the old page has handled its close request before the next one is
  // created.
  if (recordmenu_page != HWND_INVALID) SendMessage(recordmenu_page, MSG_CLOSE_REQUEST, 0, 0);
  item.open(menu);
  mark_item(menu, id);
}

}  // namespace

int get_record_page_rect(Rect* rect, HWND menu) { return divided_menu_content_rect(kRecordMenuSection, menu, rect); }

HWND open_record_page(HWND menu, const char* section, const char* window_key, int visit_id, WNDPROC proc) {
  if (!user_has_right(RIGHT_LOCAL_PARAM, -1)) {
    show_no_permission(menu);
    return HWND_INVALID;
  }
  // The lambda only swaps the arguments, because get_record_page_rect takes the rectangle first.
  return open_divided_menu_page(
      menu, [](HWND m, Rect* r) { return get_record_page_rect(r, m); }, section, window_key, visit_id, proc);
}

void close_record_menu() { SendMessage(recordmenu_window, MSG_CLOSE_REQUEST, 0, 0); }

LRESULT recordmenu_proc(HWND menu, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: start_menu(menu); break;
    case MSG_APP_OPEN_ITEM:
      if (wParam == 0) open_scheduleset(menu);
      if (wParam == 2) open_advrecordset(menu);
      break;
    case MSG_ITEM_COMMAND: {
      // The low word is the control id. The range test keeps other controls' commands from
      // indexing outside the item table.
      const int id = static_cast<int>(wParam & 0xFFFF);
      if ((id >= RECORDMENU_SCHEDULE && id <= RECORDMENU_HOLIDAY) || id == RECORDMENU_EXIT)
        on_recordmenu_item(menu, id);
      break;
    }
    default: {
      LRESULT result = 0;
      if (submenu_common_message(menu, message, wParam, lParam, kRecordMenuSection, &recordmenu_window,
                                 &recordmenu_page, &result))
        return result;
      break;
    }
  }
  return BaseDialogProc(menu, message, wParam, lParam);
}

int run_submenu(HWND host, uint32_t right, const char* section, const char* rect_key, WNDPROC proc) {
  if (!user_has_right(right, -1)) {
    show_no_permission(host);
    return 0;
  }
  // The template can be a local, since the modal call returns only after the dialog has ended.
  DialogTemplate menu = divided_menu_template(section, rect_key);
  DialogBoxIndirectParam(&menu, host, proc, 0);
  return 0;
}

int open_recordmenu(HWND host) {
  return run_submenu(host, RIGHT_LOCAL_PARAM, kRecordMenuSection, "recordset_rect", recordmenu_proc);
}
