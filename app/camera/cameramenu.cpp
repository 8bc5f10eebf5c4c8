/*
 * Runs the camera menu: a column of item buttons, an exit button and one open page beside them.
 * kItems ties each button to its pictures, the right and channel feature it needs, and the
 * function that opens its page. A button press goes through cameramenu_on_command, which checks
 * access, closes the current page and opens the next, while the first page is opened by a message
 * the menu sends itself. cameramenu_page holds the open page and cameramenu_current_item the
 * command id whose button is disabled.
 */
#include "camera/cameramenu.h"

#include <array>

#include "camera/area_pages.h"
#include "camera/camera_event_pages.h"
#include "camera/camera_page_frame.h"
#include "camera/colorset_page.h"
#include "camera/ipc_cameras.h"
#include "camera/osdset_page.h"
#include "camera/ptzset_page.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/app_messages.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_layout.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "core/pages/ptz_state.h"

// Command id of the selected item, CAMERAMENU_CAMERASET plus its index in kItems; 0 while nothing
// is selected.
int32_t cameramenu_current_item = 0;

namespace {

constexpr char kCameraMenuSection[] = "cameramenu";
constexpr int kItemCount = 10;
constexpr int kExitRowOffset = 40;
constexpr int kNoFeature = 0;

// These wrappers turn a page window into 0 or -1, which gives every item the same function type
// for the table.
int open_osdset_item(HWND menu) { return open_osdset(menu) == HWND_INVALID ? -1 : 0; }
int open_ptzset_item(HWND menu) { return open_ptzset(menu) == HWND_INVALID ? -1 : 0; }
int open_cameraset_item(HWND menu) { return open_cameraset(menu) == HWND_INVALID ? -1 : 0; }
int open_colorset_item(HWND menu) { return open_colorset(menu) == HWND_INVALID ? -1 : 0; }
int open_motionset_item(HWND menu) { return open_motionset(menu) == HWND_INVALID ? -1 : 0; }
int open_privacyset_item(HWND menu) { return open_privacyset(menu) == HWND_INVALID ? -1 : 0; }
int open_videotamperset_item(HWND menu) { return open_videotamperset(menu) == HWND_INVALID ? -1 : 0; }
int open_videolossset_item(HWND menu) { return open_videolossset(menu) == HWND_INVALID ? -1 : 0; }
int open_vcadetectionset_item(HWND menu) { return open_vcadetectionset(menu) == HWND_INVALID ? -1 : 0; }
int open_videodiagnosisset_item(HWND menu) { return open_videodiagnosisset(menu) == HWND_INVALID ? -1 : 0; }

struct CameraMenuItem {
  const char* key;
  const char* picture;
  const char* selected_picture;
  uint32_t right;
  int feature;  // has_channel_for_feature's argument; kNoFeature: none
  int (*open)(HWND menu);
};

// The position of a row is its identity: it gives the button id, the picture slots and the numbers
// used in kButtonlessIndex, kPtzIndex, open_first_item and open_item_page. Moving or inserting a
// row means changing all of these together. Row 3, for example, has id CAMERAMENU_CAMERASET + 3,
// its normal face in slot 3 and its selected face in slot 13.
constexpr std::array<CameraMenuItem, kItemCount> kItems{{
    {"cameraset", "cameraconfig_bmp", "cameraconfig_sel_bmp", RIGHT_LOCAL_CAMERA, kNoFeature, open_cameraset_item},
    {"osdset", "osdconfig_bmp", "osdconfig_sel_bmp", RIGHT_LOCAL_PARAM, 1, open_osdset_item},
    {"colorset", "colorconfig_bmp", "colorconfig_sel_bmp", RIGHT_LOCAL_PARAM, 2, open_colorset_item},
    {"ptzset", "ptzconfig_bmp", "ptzconfig_sel_bmp", RIGHT_LOCAL_PARAM, 3, open_ptzset_item},
    {"motionset", "motionconfig_bmp", "motionconfig_sel_bmp", RIGHT_LOCAL_PARAM, 4, open_motionset_item},
    {"privacyset", "privacyconfig_bmp", "privacyconfig_sel_bmp", RIGHT_LOCAL_PARAM, 5, open_privacyset_item},
    {"tamperset", "temperconfig_bmp", "temperconfig_sel_bmp", RIGHT_LOCAL_PARAM, 6, open_videotamperset_item},
    {"lossset", "lossconfig_bmp", "lossconfig_sel_bmp", RIGHT_LOCAL_PARAM, -1, open_videolossset_item},
    {"vcadetectionset", "vcadetectionconfig_bmp", "vcadetectionconfig_sel_bmp", RIGHT_LOCAL_PARAM, 13,
     open_vcadetectionset_item},
    {"diagnosisset", "diagnosisconfig_bmp", "diagnosisconfig_sel_bmp", RIGHT_LOCAL_PARAM, 12,
     open_videodiagnosisset_item},
}};
// The item that only opens as the first page: it has no button.
constexpr int kButtonlessIndex = 9;
constexpr int kPtzIndex = 3;

// Faces of the items (normal 0..9, selected 10..19) and of the exit button;
// the buttons point at them while the menu runs.
std::array<Bitmap, 2 * kItemCount> item_pictures;
std::array<Bitmap, 2> exit_pictures;

void load_cameramenu_pictures() {
  // Cleared first, so a picture the loader does not fill stays blank instead of keeping the face
  // from an earlier opening of the menu.
  exit_pictures = {};
  item_pictures = {};
  GetLayoutBitmap("systemmenu", "home_bmp", &exit_pictures[0]);
  GetLayoutBitmap("systemmenu", "home_sel_bmp", &exit_pictures[1]);
  for (int i = 0; i < kItemCount; ++i) {
    GetLayoutBitmap(kCameraMenuSection, kItems[i].picture, &item_pictures[i]);
    GetLayoutBitmap(kCameraMenuSection, kItems[i].selected_picture, &item_pictures[i + kItemCount]);
  }
}

// Needs the pictures loaded beforehand, since each button is handed pointers into the static
// arrays. An item without a layout entry simply gets no button.
void create_buttons(HWND menu) {
  for (int i = 0; i < kItemCount; ++i) {
    if (i == kButtonlessIndex) continue;
    const ControlLayout* item = layout_item(kCameraMenuSection, kItems[i].key);
    if (!item) continue;
    const HWND button =
        CreateWindowEx("button", item->caption ? item->caption : "", 0x48008008, 0x500000, CAMERAMENU_CAMERASET + i,
                       item->x, item->y, item->w, item->h, menu, reinterpret_cast<LPARAM>(&item_pictures[i]));
    SetWindowSkinBitmaps(button, &item_pictures[i], nullptr, 1);
    SetWindowSkinBitmaps(button, &item_pictures[i + kItemCount], nullptr, 2);
  }
  if (const ControlLayout* exit = layout_item(kCameraMenuSection, "exit")) {
    Rect client{};
    GetClientRect(menu, &client);
    // The exit button hangs from the bottom edge, not from its layout y: with a client bottom of
    // 600 it starts at 560.
    const HWND button = CreateWindowEx("button", exit->caption ? exit->caption : "", 0x48008007, 0x500000,
                                       CAMERAMENU_EXIT, exit->x, client.bottom - kExitRowOffset, exit->w, exit->h, menu,
                                       reinterpret_cast<LPARAM>(&exit_pictures[0]));
    SetWindowSkinBitmaps(button, &exit_pictures[0], nullptr, 1);
    SetWindowSkinBitmaps(button, &exit_pictures[1], nullptr, 2);
  }
}

void set_button_enabled(HWND menu, int id, bool enabled) {
  // Id 0 stands for no selection, so the first select_item of a menu has no old button to enable.
  if (id) SendMessage(GetDlgItem(menu, id), MSG_SET_ENABLED, enabled ? 1 : 0, 0);
}

// The selected item's button is disabled, so it cannot be pressed again while its page is shown.
// The old button is enabled first; in the reverse order, selecting the same id twice would leave
// it enabled.
void select_item(HWND menu, int id) {
  set_button_enabled(menu, cameramenu_current_item, true);
  set_button_enabled(menu, id, false);
  cameramenu_current_item = id;
}

// Chooses the page shown when the menu appears. The camera right leads straight to item 0;
// otherwise the parameter right allows the first candidate that has a channel for its feature.
// With neither, index stays -1 and the menu opens without a page.
void open_first_item(HWND menu) {
  int index = -1;
  if (user_has_right(RIGHT_LOCAL_CAMERA, -1)) {
    index = 0;
  } else if (user_has_right(RIGHT_LOCAL_PARAM, -1)) {
    for (int candidate : {1, 2, 3, 4, 5, 6, 7, 9}) {
      if (has_channel_for_feature(kItems[candidate].feature)) {
        index = candidate;
        break;
      }
    }
  }
  if (index >= 0) {
    set_button_enabled(menu, CAMERAMENU_CAMERASET + index, false);
    cameramenu_current_item = CAMERAMENU_CAMERASET + index;
    // Sent as a notification, so the page is opened from the message loop after the menu's start
    // handling has finished, not in the middle of it.
    SendNotifyMessage(menu, MSG_APP_OPEN_ITEM, static_cast<WPARAM>(index), 0);
  }
  const HWND exit = GetDlgItem(menu, CAMERAMENU_EXIT);
  if (exit && exit != HWND_INVALID) SetFocusChild(exit);
}

void open_item_page(HWND menu, int index) {
  // Index 8 is refused here, matching its absence from the candidates in open_first_item; its page
  // opens through its button instead.
  if (index < 0 || index >= kItemCount || index == 8) return;
  if (index == kPtzIndex && main_output >= 0 && main_output <= 3) ptz_opened_from_menu[main_output] = 1;
  kItems[static_cast<size_t>(index)].open(menu);
}

// Shows why an item cannot be opened, owned by the open page if there is one and by the menu
// otherwise. The current page and selection stay as they are.
void refuse(int id, bool no_right) {
  const HWND owner = cameramenu_page != HWND_INVALID ? cameramenu_page : cameramenu_window;
  const bool page_open = cameramenu_page != HWND_INVALID;
  if (no_right)
    show_no_permission(owner);
  else
    show_no_channel_hint(owner);
  // The box may have covered the motion grid, so the grid is drawn again once the box call
  // returns.
  if (page_open && id != CAMERAMENU_MOTIONSET) cameramenu_redraw_motion_grid();
}

}  // namespace

// Both checks come before anything is closed, so a refused item leaves the old page in place.
// Pressing item 3 with the parameter right but no channel for feature 3, for example, only shows
// the hint.
void cameramenu_on_command(int output, int id) {
  if (id == CAMERAMENU_EXIT) {
    SendMessage(__gui_hwnd_desktop, MSG_DESK_CLOSE_MENUS, 0, 0);
    return;
  }
  const int index = id - CAMERAMENU_CAMERASET;
  if (index < 0 || index >= kItemCount) return;
  const CameraMenuItem& item = kItems[static_cast<size_t>(index)];
  if (!user_has_right(item.right, -1)) {
    refuse(id, true);
    return;
  }
  if (item.feature != kNoFeature && !has_channel_for_feature(item.feature)) {
    refuse(id, false);
    return;
  }
  // SendMessage waits for the old page to finish closing. Opening the new page first would let the
  // old page's cleanup clear the shared page slot and release the live box under it.
  if (cameramenu_page != HWND_INVALID) SendMessage(cameramenu_page, MSG_CLOSE_REQUEST, 0, 0);
  // The flag array is indexed by output, hence the range check, and the flag is set before the
  // page opens.
  if (index == kPtzIndex && output >= 0 && output <= 3) ptz_opened_from_menu[output] = 1;
  const HWND menu = cameramenu_window;
  item.open(menu);
  select_item(menu, id);
}

int cameramenu_content_rect(HWND host, Rect* out) { return divided_menu_content_rect(kCameraMenuSection, host, out); }

// Returns the sheet helper's result for left and right, and -1 for other keys so that
// camera_page_proc passes them on.
int cameramenu_page_tab_key(int key, HWND page) {
  if (key == KEY_CODE_LEFT) return propsheet_prev_tab(page, cameramenu_window, CAMERAMENU_EXIT);
  if (key == KEY_CODE_RIGHT) return propsheet_next_tab(page);
  return -1;
}

void close_camera_subpage(HWND page) {
  // The slot is cleared before the window goes, so nothing reached during destruction uses the
  // dying page. The thread cleanup has to follow the destruction.
  cameramenu_page = HWND_INVALID;
  release_live_box(HWND_INVALID);
  DestroyMainWindow(page);
  // Pages share their host's queue; only a window created without a host owns one to free.
  MainWindowThreadCleanup(page);
}

HWND open_camera_subpage(HWND menu, const char* section, const char* window_key, int visit_id, WNDPROC proc) {
  return open_divided_menu_page(menu, cameramenu_content_rect, section, window_key, visit_id, proc);
}

void cameramenu_redraw_motion_grid() {
  // Does nothing unless the motion item is selected and a page is open, so callers need not check
  // which page is showing.
  if (cameramenu_current_item != CAMERAMENU_MOTIONSET || cameramenu_page == HWND_INVALID) return;
  const HWND tab =
      static_cast<HWND>(SendMessage(GetDlgItem(cameramenu_page, PAGE_PROPSHEET_ID), MSG_PS_GET_PAGE, 0, 0));
  if (tab == HWND_INVALID || !tab) return;
  motionset_redraw_after_box(tab);
}

LRESULT cameramenu_proc(HWND menu, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The order matters: the window slot and cleared selection first, then the pictures the
    // buttons point at, then the buttons, because open_first_item disables one of them.
    case MSG_DIALOG_START:
      cameramenu_window = menu;
      cameramenu_current_item = 0;
      load_cameramenu_pictures();
      create_buttons(menu);
      open_first_item(menu);
      break;
    case MSG_ITEM_COMMAND: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      if (id >= CAMERAMENU_EXIT && id <= CAMERAMENU_DIAGNOSISSET) cameramenu_on_command(main_output, id);
      break;
    }
    case MSG_APP_OPEN_ITEM: open_item_page(menu, static_cast<int>(wParam)); break;
    default: {
      LRESULT result = 0;
      // The shared handler gets both window slots by address and says whether it dealt with the
      // message; if not, the base dialog procedure takes it.
      if (submenu_common_message(menu, message, wParam, lParam, kCameraMenuSection, &cameramenu_window,
                                 &cameramenu_page, &result))
        return result;
      break;
    }
  }
  return BaseDialogProc(menu, message, wParam, lParam);
}

int open_cameramenu(HWND host) {
  DialogTemplate menu = divided_menu_template(kCameraMenuSection, "cameramg_rect");
  // The template is a local, which is enough because this modal call returns only after the menu
  // has closed.
  DialogBoxIndirectParam(&menu, host, cameramenu_proc, 0);
  return 0;
}
