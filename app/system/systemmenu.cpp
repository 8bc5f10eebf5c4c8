// The system menu and its content area.
#include "system/systemmenu.h"

#include <string>

#include "core/device/device_options.h"
#include "core/device/rights.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_layout.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "network/network_pages.h"
#include "system/control_styles.h"
#include "system/system_pages.h"

int systemmenu_current_item = 0;
Bitmap systemmenu_pictures[SYSTEMMENU_PICTURE_COUNT] = {};

namespace {

constexpr char kSystemmenuSection[] = "systemmenu";
constexpr int kUserItem = 6;
constexpr int kRs232Item = 3;
constexpr int kExitFromBottom = 40;
constexpr DWORD kItemStyle = 0x48008008, kExitStyle = 0x48008007;

struct MenuItem {
  const char* key;
  const char* picture;
  bool needs_param_right;
  HWND (*open)(HWND menu);
  uint32_t option_bit;  // non-zero: offered only with that option
};

// A position in this table is an item's identity: it gives the button id, the two picture slots
// and the index that kUserItem, kRs232Item and the alarm check in item_command rely on. Moving a
// row means changing those too. A null open leaves the content area empty after the click.
const MenuItem kItems[SYSTEMMENU_ITEM_COUNT] = {
    {"display", "displayconfig", true, open_displayset, 0},
    {"netset", "networkconfig", true, open_netset, 0},
    {"alarmset", "alarmconfig", true, open_alarmset, 0},
    {"232set", "232config", true, open_rs232set, 0},
    {"previewset", "previewconfig", true, open_previewset, 0},
    {"exception", "exception", true, open_exceptionset, 0},
    {"userset", "userconfig", false, open_userset, 0},
    {"spareset", "hotspare", true, open_clientspareset, 0},
    {"posset", "posconfig", true, nullptr, 0x4},
    {"atmset", "atmconfig", true, nullptr, 0x8},
};

// The right is looked up on each call instead of being kept, so the first page, the page opened by
// message and each later click follow the rights held at that moment.
bool may_set_parameters() { return user_has_right(RIGHT_LOCAL_PARAM, -1) != 0; }

void load_systemmenu_pictures() {
  std::string names[SYSTEMMENU_PICTURE_COUNT];
  names[0] = "home_bmp";
  names[1] = "home_sel_bmp";
  // With ten items, the normal pictures take slots 2 to 11 and the selected ones 12 to 21. Item 3,
  // for example, uses slots 5 and 15.
  for (int i = 0; i < SYSTEMMENU_ITEM_COUNT; ++i) {
    names[2 + i] = std::string(kItems[i].picture) + "_bmp";
    names[2 + SYSTEMMENU_ITEM_COUNT + i] = std::string(kItems[i].picture) + "_sel_bmp";
  }
  for (int i = 0; i < SYSTEMMENU_PICTURE_COUNT; ++i) {
    // The slot is cleared first so that nothing from an earlier opening of the menu remains in it.
    systemmenu_pictures[i] = Bitmap{};
    GetLayoutBitmap(kSystemmenuSection, names[i].c_str(), &systemmenu_pictures[i]);
  }
}

// Decides whether an item gets a button at all. The serial port item depends on the port count,
// items with an option bit depend on that option, and the rest are offered unconditionally.
bool item_offered(int index) {
  if (index == kRs232Item) return rs232_port_count() > 0;
  if (kItems[index].option_bit) return has_systemmenu_option(kItems[index].option_bit);
  return true;
}

void create_buttons(HWND menu) {
  // Pixels by which later buttons move up. Only a missing serial port item adds to it: if its
  // layout height is 40, an item laid out at y 200 is created at 160. Other items that are not
  // offered leave their place empty.
  int shift = 0;
  for (int i = 0; i < SYSTEMMENU_ITEM_COUNT; ++i) {
    const ControlLayout* item = layout_item(kSystemmenuSection, kItems[i].key);
    if (!item_offered(i)) {
      if (i == kRs232Item && item) shift += item->h;
      continue;
    }
    if (!item) continue;
    Bitmap* normal = &systemmenu_pictures[2 + i];
    const HWND button =
        CreateWindowEx("button", item->caption ? item->caption : "", kItemStyle, kScaleX, SYSTEMMENU_FIRST_ITEM_ID + i,
                       item->x, item->y - shift, item->w, item->h, menu, reinterpret_cast<LPARAM>(normal));
    SetWindowSkinBitmaps(button, normal, nullptr, 1);
    SetWindowSkinBitmaps(button, &systemmenu_pictures[2 + SYSTEMMENU_ITEM_COUNT + i], nullptr, 2);
  }
  if (const ControlLayout* exit = layout_item(kSystemmenuSection, "exit")) {
    Rect client{};
    GetClientRect(menu, &client);
    // The exit button takes its x and size from the layout, but its y from the client area: with a
    // client bottom of 500 it sits at 460.
    const HWND button = CreateWindowEx("button", exit->caption ? exit->caption : "", kExitStyle, kScaleX,
                                       SYSTEMMENU_EXIT_ID, exit->x, client.bottom - kExitFromBottom, exit->w, exit->h,
                                       menu, reinterpret_cast<LPARAM>(&systemmenu_pictures[0]));
    SetWindowSkinBitmaps(button, &systemmenu_pictures[0], nullptr, 1);
    SetWindowSkinBitmaps(button, &systemmenu_pictures[1], nullptr, 2);
  }
}

void start_menu(HWND menu) {
  systemmenu_current_item = 0;
  systemmenu_window = menu;
  // The pictures have to be loaded before create_buttons, which hands pointers to their slots to
  // the buttons.
  load_systemmenu_pictures();
  create_buttons(menu);
  // Without the parameter right, the user item is the first choice, because it is the one row that
  // does not need that right. The id is then 20225 + 6 = 20231.
  systemmenu_current_item = SYSTEMMENU_FIRST_ITEM_ID + (may_set_parameters() ? 0 : kUserItem);
  SendDlgItemMessage(menu, systemmenu_current_item, MSG_SET_ENABLED, 0, 0);
  SetFocusChild(GetDlgItem(menu, SYSTEMMENU_EXIT_ID));
  // The first page is opened by the MSG_APP_OPEN_ITEM handler, which repeats the same right check
  // and so has to pick the page whose button was marked here.
  SendNotifyMessage(menu, MSG_APP_OPEN_ITEM, 0, 0);
}

// Message boxes belong to the open page when there is one, otherwise to the menu itself.
HWND open_page_owner(HWND menu) { return systemmenu_page != HWND_INVALID ? systemmenu_page : menu; }

// Refusals come first and return early, so a click that is not permitted leaves the open page and
// the marked button as they were.
void item_command(HWND menu, int id) {
  if (id == SYSTEMMENU_EXIT_ID) {
    SendMessage(__gui_hwnd_desktop, MSG_DESK_CLOSE_MENUS, 0, 0);
    return;
  }
  const int index = id - SYSTEMMENU_FIRST_ITEM_ID;
  if (index < 0 || index >= SYSTEMMENU_ITEM_COUNT) return;
  const MenuItem& item = kItems[index];
  if (item.needs_param_right && !may_set_parameters()) {
    show_no_permission(open_page_owner(menu));
    return;
  }
  if (index == 2 && device_caps.alarm_inputs == 0 && device_caps.alarm_outputs == 0) {
    show_hint_box(kSystemmenuSection, "no_alarmin_alarmout", open_page_owner(menu), BOX_INFORMATION);
    return;
  }
  // The old page is asked to close before the next one is opened, since the menu tracks its open
  // page in the single slot systemmenu_page.
  if (systemmenu_page != HWND_INVALID) SendMessage(systemmenu_page, MSG_CLOSE_REQUEST, 0, 0);
  if (item.open) item.open(menu);
  // The old button is enabled before the new one is disabled. When both are the same button, this
  // order leaves it marked as open.
  SendDlgItemMessage(menu, systemmenu_current_item, MSG_SET_ENABLED, 1, 0);
  SendDlgItemMessage(menu, id, MSG_SET_ENABLED, 0, 0);
  systemmenu_current_item = id;
}

}  // namespace

LRESULT systemmenu_proc(HWND menu, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: start_menu(menu); break;
    case MSG_APP_OPEN_ITEM:
      if (may_set_parameters())
        open_displayset(menu);
      else
        open_userset(menu);
      break;
    case MSG_ITEM_COMMAND: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      if (id >= SYSTEMMENU_EXIT_ID && id <= SYSTEMMENU_EXIT_ID + SYSTEMMENU_ITEM_COUNT) item_command(menu, id);
      break;
    }
    default: {
      // A message the shared submenu handler claims returns with that handler's result. Whatever
      // it declines goes on to BaseDialogProc, as do the cases above after their own work.
      LRESULT result = 0;
      if (submenu_common_message(menu, message, wParam, lParam, kSystemmenuSection, &systemmenu_window,
                                 &systemmenu_page, &result))
        return result;
      break;
    }
  }
  return BaseDialogProc(menu, message, wParam, lParam);
}

int open_systemmenu(HWND host) {
  const DialogTemplate dialog = placed_dialog_template(kSystemmenuSection, "systemset_rect", 0x28400000, 0x24F00000);
  DialogBoxIndirectParam(&dialog, host, systemmenu_proc, 0);
  return 0;
}
