/*
 * Builds a page window around a property sheet with the analog channel list and its tick boxes, a
 * tab served by ipcmanage_ipc_proc, and an import and export tab. The analog tab is added only
 * when there are analog channels, so the positions of the other tabs depend on analog_count(). The
 * two tabs built here hand their creation and command callbacks to record_tab_proc. Applying the
 * analog tab reads the ticks back as a mask, asks for consent and takes unticked channels out of
 * the records in cameraset_layouts. The preview, new folder and shutdown dialogs run between
 * disabling and enabling cameramenu_window.
 */
#include <cstdio>
#include <iterator>

#include "camera/camera_page_frame.h"
#include "camera/cameramenu.h"
#include "camera/dialog_items.h"
#include "camera/ipc_cameras.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/channel_grid.h"
#include "core/pages/copy_and_folder_dialogs.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "core/pages/page_procs.h"
#include "core/pages/preview_small.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"
#include "lumgui/skin.h"

// Returned by create_channel_grid and read by erase_analog_tab, which ends the frame 8 below it.
// It is 0 until the grid has been created.
int32_t cameraset_grid_bottom = 0;
// One record per output. Each confirmed apply fills all four afresh before editing them, so
// nothing carries over from an earlier apply.
preview_config cameraset_layouts[4] = {};

namespace {

using camera_dialog_items::analog_count;
using camera_dialog_items::kAllCorners;
using camera_dialog_items::kButtonStyle;
using camera_dialog_items::kEmptyWindow;
using camera_dialog_items::kLayoutGroup;
using camera_dialog_items::kScaled;

constexpr char kCameraSetSection[] = "cameraset";
constexpr int kKeyPreview = 150;
// Zero-based, so it names the fourth entry of kAnalogColumns. It is also added to
// NOTIFY_LV_CELL_CLICKED to recognise a click in that column, so moving the column means changing
// this too.
constexpr int kPreviewColumn = 3;

// The order has to match the cells that fill_analog_list writes: number, name, status, picture.
const list_column_def kAnalogColumns[] = {
    {"list_camno", 0, nullptr},
    {"list_camname", 0, nullptr},
    {"list_camstatus", 0, nullptr},
    {"list_camplay", 0, nullptr},
};
const list_column_def kDeviceColumns[] = {
    {"ipc_listv_filename", 0, nullptr}, {"ipc_listv_filesize", 0, nullptr}, {"ipc_listv_filetype", 0, nullptr},
    {"ipc_listv_modify", 0, nullptr},   {"ipc_listv_delete", 0, nullptr},   {"ipc_listv_play", 0, nullptr},
};

// Bit n - 1 stands for channel n: 4 channels give 0xF, none gives 0. Shifting a 64-bit value by 64
// is undefined in C++, so 64 channels and more take the branch with all bits set.
uint64_t all_analog_mask() { return analog_count() >= 64 ? ~uint64_t{0} : (uint64_t{1} << analog_count()) - 1; }

// The bitmap is static because callers keep using its address after the return. Every row gets the
// same address, and a failed lookup blanks the bitmap instead of leaving old contents in it.
Bitmap* preview_icon() {
  static Bitmap icon{};
  // Taken afresh each time: a copy kept from an earlier toolkit session
  // would point at the pixels that session's layout freed.
  if (!GetLayoutBitmap(kCameraSetSection, "listv_bmp_play", &icon)) icon = Bitmap{};
  return &icon;
}

// --- Analog tab ----------------------------------------------------------

void fill_analog_list(HWND tab) {
  const HWND list = GetDlgItem(tab, CAMERASET_ANALOG_LIST_ID);
  // Emptying the list first lets the fill run again without doubling the rows.
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  const char* status = layout_caption(kCameraSetSection, "analog_enable");
  // Channels count from 1 and rows from 0: channel 1 is shown as A1 in row 0. preview_channel adds
  // the 1 back.
  for (int n = 1; n <= analog_count(); ++n) {
    // Zeroed, so the fourth cell stays an empty text; its picture is set separately once the row
    // exists.
    char cells[4][128] = {};
    std::snprintf(cells[0], sizeof cells[0], "A%d", n);
    channel_config config{};
    get_channel_config(&config, n);
    // The name is read at byte 132 of the record. The precision stops the read after 32 characters
    // even if no terminator is found there.
    std::snprintf(cells[1], sizeof cells[1], "%.32s", reinterpret_cast<const char*>(config.bytes + 132));
    std::snprintf(cells[2], sizeof cells[2], "%s", status ? status : "");
    const LRESULT row = list_add_row(list, n - 1, 4, cells[0]);
    if (row == -1) continue;
    ListViewSubItemInfo cell{};
    cell.flags = LVCF_BITMAP;
    cell.column = kPreviewColumn;
    cell.image = preview_icon();
    SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
  }
}

// Takes a zero-based list position and opens channel position + 1, so row 0 previews channel 1.
void preview_channel(HWND tab, int position) {
  EnableWindow(cameramenu_window, FALSE);
  open_preview_small(position + 1, tab);
  EnableWindow(cameramenu_window, TRUE);
}

void preview_selected(HWND tab) {
  // Starts at -1 so that a position the list never filled in counts as no selection, just like a
  // reply of 0.
  int position = -1;
  const HWND list = GetDlgItem(tab, CAMERASET_ANALOG_LIST_ID);
  if (SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position)) == 0 || position < 0) {
    show_hint_box("commons", "itemselect", tab, BOX_INFORMATION);
    return;
  }
  preview_channel(tab, position);
}

// A double-click needs a selection and otherwise brings the hint box. A click on the play picture
// falls back to the row passed in data when the list reports no selection, and does nothing if
// that is negative.
LRESULT on_analog_list(HWND list, LPARAM, int code, DWORD data) {
  const HWND tab = GetParent(list);
  if (code == NOTIFY_LV_ITEM_DBLCLK) {
    preview_selected(tab);
  } else if (code == NOTIFY_LV_CELL_CLICKED + kPreviewColumn) {
    InvalidateRect(tab, nullptr, TRUE);
    int position = -1;
    if (SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position)) == 0)
      position = static_cast<int>(data);
    if (position >= 0) preview_channel(tab, position);
  }
  return 0;
}

void create_analog_controls(HWND tab) {
  create_bottom_button(tab, kCameraSetSection, "analog_apply", PAGE_ID_APPLY, 0x4c008000, kScaled);
  create_bottom_button(tab, kCameraSetSection, "analog_close", PAGE_ID_CLOSE, kButtonStyle, kScaled);
  if (create_item_control(tab, kCameraSetSection, "analoglist", "ListView", 0x484c0000, CAMERASET_ANALOG_LIST_ID) !=
      HWND_INVALID) {
    SetWindowText(GetDlgItem(tab, CAMERASET_ANALOG_LIST_ID), "List View");
    SetNotificationCallback(GetDlgItem(tab, CAMERASET_ANALOG_LIST_ID), on_analog_list);
    fill_list_columns(kAnalogColumns, static_cast<int>(std::size(kAnalogColumns)), tab, CAMERASET_ANALOG_LIST_ID,
                      kCameraSetSection);
  }
  if (const ControlLayout* item = layout_item(kCameraSetSection, "analogstatus"))
    CreateWindowEx("static", item->caption ? item->caption : "", 0x48000000, 0x500020, CAMERASET_ANALOG_STATUS_ID,
                   item->x, item->y, item->w, item->h, tab, 0);
  const channel_grid_desc grid{kCameraSetSection,
                               nullptr,
                               tab,
                               "analog_all_analog",
                               "analog_camera",
                               0x48000003,
                               kScaled,
                               0xFFFFFFFFu,
                               8,
                               get_output_user_index(current_output) != 0 ? 1 : 0,
                               0};
  // Kept for erase_analog_tab, since the height of the grid is known only after its boxes have
  // been laid out.
  cameraset_grid_bottom = create_channel_grid(&grid);
}

// The controls come first because the list and the boxes must exist before they can be filled. The
// last call sets the mask of all analog channels, the state that cameraset_apply_analog treats as
// nothing to do.
void on_analog_created(HWND tab) {
  create_analog_controls(tab);
  channel_grid_set_checks(tab, 1, 0);
  fill_analog_list(tab);
  channel_grid_set_mask(tab, all_analog_mask());
}

void on_channel_box(HWND tab, int id) {
  // The box's group takes its state; the simulated device's groups hold one
  // channel, so the box alone.
  channel_grid_on_click(0, tab, id);
  // Any click enables Apply, even one that brings the boxes back to all ticked;
  // cameraset_apply_analog then just disables it again.
  enable_child(tab, PAGE_ID_APPLY, true);
}

void on_analog_command(HWND tab, int id, int code) {
  const bool grid_box = (id >= GRID_ANALOG_ID && id < GRID_ANALOG_ID + 32) || id == GRID_ALL_ANALOG_ID;
  // The boxes also tell of the focus coming and going, which changes nothing.
  if (grid_box && code != NOTIFY_BTN_CLICKED) return;
  if (id >= GRID_ANALOG_ID && id < GRID_ANALOG_ID + 32) {
    on_channel_box(tab, id);
  } else if (id == GRID_ALL_ANALOG_ID) {
    // Packs the id into the low 16 bits and the notification code into the high 16, the layout in
    // which cameraset_proc receives item commands.
    channel_grid_set_all(static_cast<uint32_t>(id) | static_cast<uint32_t>(code) << 16, tab, 0);
    enable_child(tab, PAGE_ID_APPLY, true);
  } else if (id == PAGE_ID_CLOSE) {
    close_camera_menu();
  } else if (id == PAGE_ID_APPLY) {
    cameraset_apply_analog(tab);
  }
}

// A dc of 0 means the caller brought none: one is fetched here and released at the end. A dc that
// was passed in stays the caller's.
void erase_analog_tab(HWND tab, HDC dc, const Rect* update) {
  const bool own = dc == 0;
  if (own) dc = GetClientDC(tab);
  erase_page_background(tab, dc, update);
  Rect frame{};
  // Left, right and top come from the layout item, but the bottom follows the grid: a grid ending
  // at 200 gives a frame ending at 208. Without the item the update rectangle is framed instead.
  if (const ControlLayout* item = layout_item(kCameraSetSection, "analog_chkbox_rect")) {
    int x = item->x, w = item->w;
    ScaleHorzToScreen(&x, &w);
    frame = Rect{x, item->y, x + w, cameraset_grid_bottom + 8};
  } else if (update) {
    frame = *update;
  }
  DrawSkinFrame(GetWindowElementColorEx(tab, WE_bkc_control_normal), &frame, dc, 0, kAllCorners, TRUE);
  if (own) ReleaseDC(dc);
}

// The preview key is taken only while the list has the focus; elsewhere it goes on to
// record_tab_proc. Erasing is finished here, so record_tab_proc never sees that message.
LRESULT analog_tab_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_KEY_PRESSED && static_cast<int>(wParam) == kKeyPreview &&
      GetFocusChild(tab) == GetDlgItem(tab, CAMERASET_ANALOG_LIST_ID)) {
    preview_selected(tab);
    return 0;
  }
  if (message == MSG_ERASE_BACKGROUND) {
    erase_analog_tab(tab, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
    return 0;
  }
  return record_tab_proc(tab, message, wParam, lParam, on_analog_created, on_analog_command, nullptr);
}

// --- Import/export tab ---------------------------------------------------

void show_file_buttons(HWND tab) {
  // Runs on refresh, on a new device choice and when the tab is opened, so the three buttons are
  // visible after each of these.
  for (int id : {CAMERASET_NEWFOLDER_ID, CAMERASET_EXPORT_ID, CAMERASET_IMPORT_ID})
    ShowWindow(GetDlgItem(tab, id), SHOW_CMD_SHOW);
}

void create_imex_controls(HWND tab) {
  create_bottom_button(tab, kCameraSetSection, "ipc_export", CAMERASET_EXPORT_ID, kButtonStyle, kScaled);
  create_bottom_button(tab, kCameraSetSection, "ipc_imex_close", PAGE_ID_CLOSE, kButtonStyle, kScaled);
  create_item_labelled(tab, kCameraSetSection, "ipc_device", "combobox", 0x4800000b, CAMERASET_DEVICE_ID);
  create_item_control(tab, kCameraSetSection, "ipc_refresh", "button", kButtonStyle, CAMERASET_REFRESH_ID);
  // The title and columns are set only if the list was created; a missing layout item leaves the
  // tab without it.
  if (create_item_control(tab, kCameraSetSection, "ipc_devlist", "ListView", 0x484c0000, CAMERASET_DEVLIST_ID) !=
      HWND_INVALID) {
    SetWindowText(GetDlgItem(tab, CAMERASET_DEVLIST_ID), "List View");
    fill_list_columns(kDeviceColumns, static_cast<int>(std::size(kDeviceColumns)), tab, CAMERASET_DEVLIST_ID,
                      kCameraSetSection);
  }
  if (create_item_labelled(tab, kCameraSetSection, "ipc_free", "static", 0x4800000d, CAMERASET_FREE_ID) != HWND_INVALID)
    SetWindowText(GetDlgItem(tab, CAMERASET_FREE_ID), "");
  create_bottom_button(tab, kCameraSetSection, "ipc_new", CAMERASET_NEWFOLDER_ID, kButtonStyle, kScaled);
  create_bottom_button(tab, kCameraSetSection, "ipc_import", CAMERASET_IMPORT_ID, kButtonStyle, kScaled);
}

void on_imex_command(HWND tab, int id, int code) {
  switch (id) {
    case CAMERASET_REFRESH_ID: show_file_buttons(tab); break;
    case CAMERASET_DEVICE_ID:
      if (code == NOTIFY_CB_SEL_CHANGED) {
        SendMessage(GetDlgItem(tab, CAMERASET_DEVICE_ID), MSG_CB_SELECT_EDIT_TEXT, 0, 0);
        show_file_buttons(tab);
      }
      break;
    case CAMERASET_NEWFOLDER_ID:
      EnableWindow(cameramenu_window, FALSE);
      open_newfolder(tab);
      EnableWindow(cameramenu_window, TRUE);
      break;
    // The simulated device has no removable device to read a settings file
    // from or write one to: say so rather than claim a transfer.
    case CAMERASET_IMPORT_ID:
      get_output_session(current_output);
      show_hint_box(kCameraSetSection, "import_nodevice", tab, BOX_INFORMATION);
      break;
    case CAMERASET_EXPORT_ID:
      set_busy_cursor(true);
      get_output_session(current_output);
      show_hint_box(kCameraSetSection, "export_nodevice", tab, BOX_INFORMATION);
      set_busy_cursor(false);
      break;
    case PAGE_ID_CLOSE: close_camera_menu(); break;
    default: break;
  }
}

LRESULT imex_tab_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return record_tab_proc(tab, message, wParam, lParam, create_imex_controls, on_imex_command, nullptr);
}

// --- The page ------------------------------------------------------------

void build_sheet(HWND page) {
  const HWND sheet = create_item_sheet(page, kCameraSetSection, "tab_cameraset");
  if (sheet == HWND_INVALID) return;
  // The order of these calls fixes the indexes on_tab_changed relies on: with analog channels 0, 1
  // and 2, without them 0 and 1 for the last two tabs.
  if (analog_count() > 0) add_item_tab(sheet, kCameraSetSection, "tab_cameraset_analog", analog_tab_proc);
  add_item_tab(sheet, "ipcmanage", "tab_ipcmanage_ipc", ipcmanage_ipc_proc);
  add_item_tab(sheet, kCameraSetSection, "tab_cameraset_ipc_imex", imex_tab_proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

void on_tab_changed(HWND page) {
  const HWND sheet = GetDlgItem(page, PAGE_PROPSHEET_ID);
  const int index = static_cast<int>(SendMessage(sheet, MSG_PS_GET_ACTIVE_INDEX, 0, 0));
  // With analog channels the IP tab is 1 and import and export 2; without them they are 0 and 1.
  // The analog tab needs no work when it is opened.
  const int ip_index = analog_count() > 0 ? 1 : 0;
  const HWND tab = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, static_cast<WPARAM>(index), 0));
  if (!tab || tab == HWND_INVALID) return;
  if (index == ip_index + 1) {
    show_file_buttons(tab);
  } else if (index == ip_index) {
    set_busy_cursor(true);
    ipcmanage_show_free_bandwidth(tab);
    set_busy_cursor(false);
  }
}

LRESULT cameraset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START:
      // Set before the tabs are built, so code that runs during their creation already finds the
      // page.
      cameramenu_page = page;
      build_sheet(page);
      break;
    case MSG_KEY_PRESSED:
      if (cameramenu_page_tab_key(static_cast<int>(wParam), page) == 0) return 0;
      break;
    case MSG_ERASE_BACKGROUND: return 0;
    // Nothing is drawn, but the BeginPaint and EndPaint pair marks the area as painted; without it
    // the paint request would stay pending.
    case MSG_DRAW_CLIENT: EndPaint(page, BeginPaint(page)); break;
    case MSG_ITEM_COMMAND:
      if ((wParam & 0xFFFF) == PAGE_PROPSHEET_ID && (wParam >> 16) == NOTIFY_PS_PAGE_CHANGED) on_tab_changed(page);
      break;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(page); return 0;
    case MSG_CLOSE_REQUEST:
      // Reset before close_camera_subpage destroys the page.
      ipc_notify_window = HWND_INVALID;
      close_camera_subpage(page);
      return 0;
    default: break;
  }
  return DefaultWindowProc(page, message, wParam, lParam);
}

}  // namespace

// With every box ticked there is nothing to remove, so Apply is disabled without a question. Any
// answer but 6, the yes button, leaves the boxes and Apply as they are.
void cameraset_apply_analog(HWND tab) {
  const uint64_t all = all_analog_mask();
  const uint64_t chosen = get_channel_grid_mask(tab, 0) & all;
  if (chosen == all) {
    enable_child(tab, PAGE_ID_APPLY, false);
    return;
  }
  if (ask_yes_no(kCameraSetSection, "continue", tab) != 6) return;
  set_busy_cursor(true);
  // Idle handling and the busy cursor are restored after the loops. No path returns in between;
  // one added later would have to restore both.
  idle_handling_enabled = 0;
  for (int output = 0; output < 4; ++output) get_preview_config(output, &cameraset_layouts[output]);
  // The number of windows searched in each record: 64 if the device can show 32 live tiles, else
  // 32.
  const int searched = device_caps.max_live_tiles == 32 ? 64 : 32;
  for (int channel = 0; channel < analog_count(); ++channel) {
    // A set bit keeps the channel. With 4 channels and only A1 and A3 ticked, chosen is 0b0101, so
    // channels 1 and 3, shown as A2 and A4, are taken out.
    if (chosen >> channel & 1) continue;
    for (preview_config& layout : cameraset_layouts) {
      uint8_t* windows = layout.windows[kLayoutGroup];
      for (int i = 0; i < searched; ++i) {
        // Windows hold zero-based channel numbers, unlike the list and the preview. The search
        // stops at the first match, so each record loses at most one window per channel.
        if (windows[i] == channel) {
          windows[i] = kEmptyWindow;
          break;
        }
      }
    }
  }
  set_busy_cursor(false);
  idle_handling_enabled = 1;
  EnableWindow(cameramenu_window, FALSE);
  open_shutdownhint(tab, 1);
  EnableWindow(cameramenu_window, TRUE);
  enable_child(tab, PAGE_ID_APPLY, false);
}

HWND open_cameraset(HWND menu) {
  // Cleared before the page is created, so its tabs start with this value.
  ipc_list_standalone = 0;
  return open_camera_subpage(menu, kCameraSetSection, "win_cameraset", CAMERASET_PAGE_VISIT, cameraset_proc);
}
