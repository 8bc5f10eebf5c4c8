/*
 * Gives the camera pages one shared window procedure and the drawing of their live box.
 * camera_page_proc builds the property sheet with its single tab and leaves the rest to the
 * descriptor's callbacks, while the tab procedures call the box and background helpers themselves.
 * Pages share the cameramenu_page slot and the one live-video area, so a page has to give both up
 * before the next one starts.
 */
#include "camera/camera_page_frame.h"

#include <string>

#include "camera/cameramenu.h"
#include "camera/dialog_items.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/video_output.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "lumgui/skin.h"

namespace {

using camera_dialog_items::kAllCorners;

}  // namespace

uint32_t camera_option_flags() { return device_caps.field_688; }

int scale_design_height(int value) {
  // The scaler works on a position and height pair; the zero position is only there to fill its
  // first argument.
  int y = 0, height = value;
  ScaleVertToScreen(&y, &height);
  return height;
}

bool camera_live_box(HWND tab, const char* section, int output, Rect* box) {
  const ControlLayout* item = layout_item(section, "viewpos");
  if (!item || !box) return false;
  int x = scale_design_x(item->x), y = item->y, w = 0, h = 0;
  // The size call takes the height first and the width last. Alignment gets pointers to all four
  // values, so the rectangle is built only after it.
  get_view_box_size(&h, output, &w);
  align_video_rect(&x, tab, &y, &w, &h, 0);
  *box = Rect{x, y, x + w, y + h};
  return true;
}

void paint_live_box(HWND tab, HDC dc, const Rect& box, int channel) {
  PaintPreviewArea(box.left, box.top, box.right - box.left, box.bottom - box.top, dc);
  Rect on_screen = box;
  ClientToScreen(tab, &on_screen.left, &on_screen.top);
  ClientToScreen(tab, &on_screen.right, &on_screen.bottom);
  show_channel_in_box(channel, on_screen);
  if ((camera_option_flags() & CAMERA_OPTION_LIVE_BOX) && MsgBoxState.load() != 0) {
    const auto active = static_cast<HWND>(SendMessage(__gui_hwnd_desktop, MSG_DESK_GET_ACTIVE_WINDOW, 0, 0));
    if (active && active != HWND_INVALID) InvalidateRect(active, nullptr, TRUE);
  }
}

void erase_camera_tab(HWND tab, HDC dc, const Rect* update, const char* section) {
  // A zero dc means the call comes from outside a paint, so a client DC is borrowed here and only
  // that one is released at the end.
  const bool own = dc == 0;
  if (own) dc = GetClientDC(tab);
  erase_page_background(tab, dc, update);
  if (const ControlLayout* frame = layout_item(section, "viewbg")) {
    int x = frame->x, w = frame->w;
    ScaleHorzToScreen(&x, &w);
    const Rect box{x, frame->y, x + w, frame->y + scale_design_height(frame->h)};
    DrawSkinFrame(GetWindowElementColorEx(tab, WE_bkc_control_normal), &box, dc, 0, kAllCorners, TRUE);
  }
  if (own) ReleaseDC(dc);
}

void release_live_box(HWND page) {
  ResetPreviewArea(page, 0);
  close_channel_box();
}

void close_camera_menu() { SendMessage(cameramenu_window, MSG_CLOSE_REQUEST, 0, 0); }

HWND camera_active_tab(HWND page) {
  const HWND sheet = GetDlgItem(page, PAGE_PROPSHEET_ID);
  if (!sheet || sheet == HWND_INVALID) return HWND_INVALID;
  const auto tab = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_ACTIVE_PAGE, 0, 0));
  return tab && tab != HWND_INVALID ? tab : HWND_INVALID;
}

LRESULT camera_page_proc(HWND page, int message, WPARAM wParam, LPARAM lParam, const camera_page_desc& desc) {
  switch (message) {
    case MSG_DIALOG_START: {
      // The slot is filled before the tab is created, so code run during that creation already
      // finds the page.
      cameramenu_page = page;
      ResetPreviewArea(page, 1);
      const std::string tab_key = std::string("tab_") + desc.section;
      const std::string base_key = tab_key + "_base";
      if (const HWND sheet = create_item_sheet(page, desc.section, tab_key.c_str()); sheet != HWND_INVALID) {
        add_item_tab(sheet, desc.section, base_key.c_str(), desc.tab_proc);
        SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
      }
      break;
    }
    case MSG_KEY_PRESSED:
      // Zero means the key moved between tabs and is used up; any other result, such as -1, lets
      // default handling see the key.
      if (cameramenu_page_tab_key(static_cast<int>(wParam), page) == 0) return 0;
      break;
    case MSG_ERASE_BACKGROUND: return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(page); return 0;
    // Returns without default handling, because the close callback may already have destroyed the
    // window.
    case MSG_CLOSE_REQUEST: desc.close(page); return 0;
    case MSG_DRAW_CLIENT: EndPaint(page, BeginPaint(page)); break;
    case MSG_FRAME_LEFT_RELEASED:
      if (desc.frame_release) {
        if (const HWND tab = camera_active_tab(page); tab != HWND_INVALID) desc.frame_release(tab);
      }
      break;
    default: break;
  }
  return DefaultWindowProc(page, message, wParam, lParam);
}

bool read_shown_value(HWND list, int* field) {
  // An empty list or a negative current value leaves the caller's field as it was.
  if (SendMessage(list, MSG_CB_GET_COUNT, 0, 0) <= 0) return false;
  const LRESULT value = SendMessage(list, MSG_CB_GET_CUR_VALUE, 0, 0);
  if (value < 0) return false;
  *field = static_cast<int>(value);
  return true;
}
