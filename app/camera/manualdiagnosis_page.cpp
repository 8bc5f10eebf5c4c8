/*
 * Builds the manual menu's diagnosis page, whose one tab holds a channel grid, its buttons and a
 * result list. open_manualdiagnosis creates the page, start_page gives it a sheet, and the sheet's
 * tab is run by manualdiagnosis_base_proc. That procedure handles device notices and background
 * painting itself, and hands creation and commands to the on_diagnosis functions through
 * record_tab_proc. The grid has to be created first, because the result list and the painted frame
 * are both placed from its bottom edge.
 */
#include "camera/manualdiagnosis_page.h"

#include <algorithm>

#include "camera/dialog_items.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/app_messages.h"
#include "core/pages/channel_grid.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_open.h"
#include "core/pages/page_procs.h"
#include "lumgui/listview.h"
#include "lumgui/skin.h"

HWND manualdiagnosis_result_page = HWND_INVALID;
int32_t manualdiagnosis_grid_bottom = 0;
uint64_t manualdiagnosis_last_mask = 0;

namespace {

using camera_dialog_items::kAllCorners;
using camera_dialog_items::kButtonStyle;
using camera_dialog_items::kStatic;

constexpr char kDiagnosisSection[] = "manualdiagnosis";
constexpr DWORD kGridButtonStyle = 0x48000003;
constexpr DWORD kListStyle = 0x480C0000;
constexpr int kGridPerRow = 8;
constexpr int kGridKindNone = 4;  // this device offers no camera for a manual check
constexpr int kCaptionGap = 20;
// Height left free between the result list and the bottom of the tab.
constexpr int kListBottomBand = 60;
constexpr int kMinListHeight = 20;
constexpr int kFrameBelowGrid = 8;

const list_column_def kDiagnosisColumns[] = {
    {"list_camno", 0, nullptr}, {"list_type", 0, nullptr}, {"list_time", 0, nullptr}};

// Stacks the caption and the list under the grid. With a grid bottom of 300 and a caption 24 high,
// the caption is at 320 and the list at 344; without a caption item the list itself starts at 320.
void create_result_list(HWND tab, int grid_bottom) {
  const ControlLayout* caption = layout_item(kDiagnosisSection, "diagnosis_result");
  const int caption_y = grid_bottom + kCaptionGap;
  int list_top = caption_y;
  if (caption) {
    CreateWindowEx("static", caption->caption ? caption->caption : "", kStatic, kBottomButtonExStyle,
                   MANUALDIAGNOSIS_RESULT_ID, caption->x, caption_y, caption->w, caption->h, tab, 0);
    list_top += caption->h;
  }
  const ControlLayout* item = layout_item(kDiagnosisSection, "diagnosis_list");
  if (!item) return;
  Rect client{};
  GetClientRect(tab, &client);
  // In a tab 600 high, a list starting at 344 gets 600 - 344 - 60 = 196. The minimum keeps the
  // height positive when a tall grid leaves too little room.
  const int height = std::max(kMinListHeight, client.bottom - list_top - kListBottomBand);
  const HWND list = CreateWindowEx("ListView", "List View", kListStyle, kBottomButtonExStyle, MANUALDIAGNOSIS_LIST_ID,
                                   item->x, list_top, item->w, height, tab, 0);
  if (list == HWND_INVALID) return;
  fill_list_columns(kDiagnosisColumns, static_cast<int>(std::size(kDiagnosisColumns)), tab, MANUALDIAGNOSIS_LIST_ID,
                    kDiagnosisSection);
  SetNotificationCallback(list, ignore_notification);
}

void create_diagnosis_controls(HWND tab) {
  create_bottom_button(tab, kDiagnosisSection, "diagnosis", MANUALDIAGNOSIS_START_ID, kButtonStyle,
                       kBottomButtonExStyle);
  create_bottom_button(tab, kDiagnosisSection, "close", PAGE_ID_CLOSE, kButtonStyle, kBottomButtonExStyle);
  // The values are given by position, so their order must follow the members of channel_grid_desc.
  const channel_grid_desc grid{kDiagnosisSection,
                               "manualdiagnosis_all_ipc",
                               tab,
                               "manualdiagnosis_all_analog",
                               "manualdiagnosis_camera",
                               kGridButtonStyle,
                               kBottomButtonExStyle,
                               RIGHT_LOCAL_RECORD,
                               kGridPerRow,
                               kGridKindNone,
                               0};
  // Kept beyond this call because erase_background needs it at each repaint to end the frame below
  // the grid.
  manualdiagnosis_grid_bottom = create_channel_grid(&grid);
  create_result_list(tab, manualdiagnosis_grid_bottom);
}

// The controls must exist before the grid is enabled and its mask set. Mask 0 starts the page with
// no camera chosen.
void on_diagnosis_created(HWND tab) {
  manualdiagnosis_result_page = tab;
  create_diagnosis_controls(tab);
  channel_grid_enable(tab);
  channel_grid_set_mask(tab, 0);
  clear_diagnosis_result_list(tab);
}

// The analog cameras have 16 consecutive ids, while the IP side is matched by a single id.
bool is_channel_button(int id) { return (id >= GRID_ANALOG_ID && id < GRID_ANALOG_ID + 16) || id == GRID_IP_ID; }

void on_diagnosis_command(HWND tab, int id, int code) {
  if (id == PAGE_ID_CLOSE) {
    // The request goes to the manual menu's window, not to this tab or its page.
    SendMessage(manualmenu_window, MSG_CLOSE_REQUEST, 0, 0);
  } else if (id == GRID_ALL_ANALOG_ID || id == GRID_ALL_IP_ID) {
    // Packs id and code back into one word, id in the low 16 bits and code above it: id 0x1234
    // with code 1 gives 0x11234.
    channel_grid_set_all(static_cast<uint32_t>(id) | static_cast<uint32_t>(code) << 16, tab, 0);
  } else if (is_channel_button(id) && code == 0) {
    channel_grid_on_click(0, tab, id);
  } else if (id == MANUALDIAGNOSIS_START_ID) {
    start_manual_diagnosis(tab);
  }
}

void erase_background(HWND tab, HDC given, const Rect* update) {
  // A device context obtained here is released at the end; one that came with the message belongs
  // to the caller and is left alone.
  const HDC dc = given ? given : GetClientDC(tab);
  if (!dc) return;
  erase_page_background(tab, dc, update);
  if (const ControlLayout* frame = layout_item(kDiagnosisSection, "manualdiagnosis_chkbox_rect")) {
    int x = frame->x, w = frame->w;
    // Only the horizontal values are scaled. The top is used as the layout gives it, and the
    // bottom follows the real grid instead of the layout's height.
    ScaleHorzToScreen(&x, &w);
    const Rect box{x, frame->y, x + w, manualdiagnosis_grid_bottom + kFrameBelowGrid};
    DrawSkinFrame(GetWindowElementColorEx(tab, WE_bkc_control_normal), &box, dc, 0, kAllCorners, TRUE);
  }
  if (!given) ReleaseDC(dc);
}

// The shared handle is reset before the window is destroyed, so it does not outlive the tab it
// names.
void close_manualdiagnosis(HWND page) {
  manualdiagnosis_result_page = HWND_INVALID;
  destroy_manual_page(page);
}

void start_page(HWND page) {
  const HWND sheet = create_item_sheet(page, kDiagnosisSection, "tab_manualdiagnosis");
  // Without a sheet there is nothing to hold the tab, so the page stays empty.
  if (sheet == HWND_INVALID) return;
  add_item_tab(sheet, kDiagnosisSection, "tab_manualdiagnosis_base", manualdiagnosis_base_proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

const menu_page_kind kManualMenuPage{&manualmenu_page, manual_page_tab_key, close_manualdiagnosis};

}  // namespace

int open_manualdiagnosis(HWND menu) {
  const HWND page =
      open_manual_page(menu, kDiagnosisSection, "win_manualdiagnosis", MANUALDIAGNOSIS_VISIT, manualdiagnosis_proc);
  return page != HWND_INVALID ? 0 : -1;
}

LRESULT manualdiagnosis_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return menu_page_proc(page, message, wParam, lParam, start_page, kManualMenuPage);
}

// A device notice empties the result list and still goes on to record_tab_proc, whereas background
// erasing is finished here and returns at once.
LRESULT manualdiagnosis_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_APP_DEVICE_NOTIFY: clear_diagnosis_result_list(tab); break;
    case MSG_ERASE_BACKGROUND:
      erase_background(tab, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    default: break;
  }
  return record_tab_proc(tab, message, wParam, lParam, on_diagnosis_created, on_diagnosis_command, nullptr);
}

void start_manual_diagnosis(HWND tab) {
  manualdiagnosis_last_mask = get_channel_grid_mask(tab, 0);
  get_output_session(main_output);
}

void clear_diagnosis_result_list(HWND tab) {
  const HWND list = GetDlgItem(tab, MANUALDIAGNOSIS_LIST_ID);
  // create_result_list can end without making a list, so a missing one is accepted here.
  if (!list || list == HWND_INVALID) return;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  SendMessage(list, MSG_LV_SUSPEND_REFRESH, 0, 0);
  SendMessage(list, MSG_LV_RESUME_REFRESH, 0, 0);
  SendMessage(list, MSG_LV_SELECT_ITEM, 0, 0);
}
