/*
 * Runs the window of the PTZ settings page: a property sheet holding the serial tab and, for users
 * with PTZ channels, the PTZ tab. One window procedure serves the sub-page and the modal dialog,
 * so ptzset_from_menu() decides where the window handle is kept, how the page closes and which
 * default procedure gets the remaining messages. The window is registered first and the sheet
 * built after it; a change of tab then refreshes the tab that comes to the front. Close requests
 * from keys, mouse or the tabs end in close_ptzset for the dialog form.
 */
#include "camera/ptzset_page.h"

#include "camera/camera_page_frame.h"
#include "camera/cameramenu.h"
#include "core/device/rights.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "core/pages/ptz_state.h"

OutputWindowPair ptzset_window_slot{HWND_INVALID, HWND_INVALID};

namespace {

constexpr int kPtzSetVisitId = 78;
constexpr int kPtzTabIndex = 1;
constexpr DWORD kDialogStyle = 0x38400000;
constexpr DWORD kDialogExStyle = 0x20f00000;
constexpr DWORD kSheetStyle = 0x8000002;

// Returns a reference so that callers can store and reset the handle as well as read it.
HWND& settings_slot(int output) {
  return output == main_output ? ptzset_window_slot.main_copy : ptzset_window_slot.aux_copy;
}

void register_ptzset_window(HWND page) {
  if (ptzset_from_menu())
    cameramenu_page = page;
  else
    settings_slot(main_output) = page;
  ResetPreviewArea(page, 1);
}

// The index is tested against 0..31 before it is used, so an output without a valid user counts as
// having no PTZ channels.
bool user_has_ptz_channels() {
  const int user = get_output_user_index(main_output);
  return user >= 0 && user <= 31 && get_right_channel_mask(RIGHT_LOCAL_PTZ, user) != 0;
}

void create_ptzset_sheet(HWND page) {
  if (!layout_item(PTZSET_SECTION, "tab_ptzset")) return;
  Rect client{};
  GetClientRect(page, &client);
  const HWND sheet = CreateWindowEx("propsheet", "", kSheetStyle, 0, PAGE_PROPSHEET_ID, 0, 0,
                                    client.right - client.left, client.bottom - client.top, page, 0);
  if (!sheet || sheet == HWND_INVALID) return;
  add_item_tab(sheet, PTZSET_SECTION, "tab_ptzset_serial", ptzset_serial_proc);
  // Has to be added second: on_sheet_page_changed tells the tabs apart by index, with 1 as the PTZ
  // tab.
  if (user_has_ptz_channels()) add_item_tab(sheet, PTZSET_SECTION, "tab_ptzset_ptz", ptzset_ptz_proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

void close_settings_window() {
  const HWND window = settings_slot(main_output);
  if (window != HWND_INVALID) SendMessage(window, MSG_CLOSE_REQUEST, 0, 0);
}

void close_ptzset(HWND page) {
  get_output_session(main_output);
  if (ptzset_from_menu()) {
    close_camera_subpage(page);
    return;
  }
  release_live_box(page);
  // The slot is reset when it still holds this page, so the handle of another window registered
  // there is left alone.
  if (settings_slot(main_output) == page) settings_slot(main_output) = HWND_INVALID;
  EndDialog(page, 0);
}

void on_sheet_page_changed(HWND page) {
  const HWND sheet = GetDlgItem(page, PAGE_PROPSHEET_ID);
  const auto index = static_cast<int>(SendMessage(sheet, MSG_PS_GET_ACTIVE_INDEX, 0, 0));
  const auto tab = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, static_cast<WPARAM>(index), 0));
  if (!tab || tab == HWND_INVALID) return;
  if (index == kPtzTabIndex)
    refresh_ptz_tab(tab);
  else
    resync_ptz_protocol_box(tab);
}

bool ptzset_key(HWND page, int key) {
  switch (key) {
    case KEY_CODE_ESCAPE:
      // Returning false passes Escape on to the default procedure, which handles it for the
      // sub-page.
      if (ptzset_from_menu()) return false;
      close_settings_window();
      return true;
    case KEY_CODE_LEFT: return propsheet_prev_tab(page, cameramenu_window, CAMERAMENU_EXIT) == 0;
    case KEY_CODE_RIGHT: return propsheet_next_tab(page) == 0;
    default: return false;
  }
}

}  // namespace

int ptzset_opened_from_menu(int output) {
  // An output outside 0..3 falls back to current_output; if that is outside too, the answer is 0,
  // the dialog form. With current_output 2, output 7 reads entry 2.
  if (output < 0 || output > 3) output = current_output;
  if (output < 0 || output > 3) return 0;
  return ptz_opened_from_menu[output];
}

void close_ptz_dialog(int output) {
  if (ptzset_opened_from_menu(output))
    close_camera_menu();
  else
    close_settings_window();
}

LRESULT ptzset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START:
      register_ptzset_window(page);
      create_ptzset_sheet(page);
      break;
    case MSG_ITEM_COMMAND:
      // The low word carries the control id and the high word the notification code.
      if ((wParam & 0xFFFF) == PAGE_PROPSHEET_ID && (wParam >> 16) == NOTIFY_PS_PAGE_CHANGED)
        on_sheet_page_changed(page);
      break;
    case MSG_KEY_PRESSED:
      if (ptzset_key(page, static_cast<int>(wParam))) return 0;
      break;
    case MSG_RIGHT_BUTTON_RELEASED:
      if (ptzset_from_menu()) break;
      close_settings_window();
      return 0;
    case MSG_CLOSE_REQUEST: close_ptzset(page); return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(page); return 0;
    case MSG_ERASE_BACKGROUND: return 0;
    case MSG_DRAW_CLIENT: EndPaint(page, BeginPaint(page)); break;
    default: break;
  }
  return ptzset_from_menu() ? DefaultWindowProc(page, message, wParam, lParam)
                            : BaseDialogProc(page, message, wParam, lParam);
}

HWND open_ptzset(HWND menu) {
  return open_camera_subpage(menu, PTZSET_SECTION, "win_ptzset", kPtzSetVisitId, ptzset_proc);
}

int open_ptzset_from_ptzplay(HWND parent) {
  const DialogTemplate dialog =
      placed_dialog_template(PTZSET_SECTION, "win_ptzplay_ptzset", kDialogStyle, kDialogExStyle);
  count_page_visit(main_output, kPtzSetVisitId);
  // Modal: returns after close_ptzset has called EndDialog, so the template on the stack outlives
  // the dialog.
  DialogBoxIndirectParam(&dialog, parent, ptzset_proc, 0);
  return 0;
}
