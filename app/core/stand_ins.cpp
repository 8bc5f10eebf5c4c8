// The live view, quick toolbar, main menu and shutdown-hint answers that hold
// until those screens exist.
#include "core/stand_ins.h"

#include "core/mainmenu.h"
#include "core/menu_page_placeholder.h"
#include "core/menu_page_slots.h"
#include "core/message_boxes.h"
#include "core/outputs.h"
#include "core/rights.h"
#include "core/submenus.h"
#include "core/layout_text.h"
#include "playback/playback_state.h"
#include "record/record_page_common.h"

HWND get_mainmenu_window(int) { return mainmenu_window ? mainmenu_window : HWND_INVALID; }



void open_string_check() {}

void open_alarmexception(HWND) {}

void open_ipcadding(HWND) {}

void open_ipcmanage(HWND) {}

int find_free_ip_channel(int) { return -1; }

void start_allday_timing_record(HWND, int output) { set_output_view_mode(output, VIEW_MODE_LIVE); }

void start_allday_motion_record(HWND, int output) { set_output_view_mode(output, VIEW_MODE_LIVE); }

void clear_playback_search_kind(int) {}

void load_playback_bitmaps_aux() {}

void clear_playback_file_window(int) {}

void* ptz_patrol_store[PTZ_PATROL_SLOTS] = {};

int open_shutdown(HWND) { return 0; }


namespace {

int maintenance_page(HWND menu, const char* item) {
  open_menu_page_placeholder(menu, "maintenancemenu", item, &maintenancemenu_page, maintenancemenu_content_rect);
  return 0;
}

int manual_page(HWND menu, const char* item) {
  open_menu_page_placeholder(menu, "manualmenu", item, &manualmenu_page, manualmenu_content_rect);
  return 0;
}

}  // namespace

int open_logdetail(HWND) { return 0; }
int open_configuration(HWND menu) { return maintenance_page(menu, "config"); }
int open_upgrade(HWND menu) { return maintenance_page(menu, "upgrade"); }
int open_defaultset(HWND menu) { return maintenance_page(menu, "default"); }
int open_netda(HWND menu) { return maintenance_page(menu, "netda"); }
int open_manualrecord(HWND menu) { return manual_page(menu, "manual_rec"); }
int open_manualsnapshot(HWND menu) { return manual_page(menu, "manual_pic"); }
int open_manualalarm(HWND menu) { return manual_page(menu, "manual_alarm"); }
int open_manualdiagnosis(HWND menu) { return manual_page(menu, "manual_diagnosis"); }

int instant_search_stand_in_code = 0;
int instant_start_stand_in_code = 0;

int search_instant_playback(int, int) { return instant_search_stand_in_code; }
int start_instant_playback() { return instant_start_stand_in_code; }

LRESULT playback_instant_proc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  const bool ends = (message == MSG_KEY_PRESSED && wParam == KEY_CODE_ESCAPE) ||
                    message == MSG_RIGHT_BUTTON_RELEASED || message == MSG_CLOSE_REQUEST;
  if (!ends) return BaseDialogProc(window, message, wParam, lParam);
  set_output_view_mode(current_output, VIEW_MODE_LIVE);
  set_playback_mode(0, current_output);
  EndDialog(window, 0);
  return 0;
}

OutputPair ptz_opened_from{};

int open_ptzplay(HWND) {
  const int output = current_output;
  if (HWND status = get_ptz_status_window(output); status != HWND_INVALID && IsWindow(status))
    SendMessage(status, MSG_CLOSE_REQUEST, 0, 0);
  set_output_view_mode(output, VIEW_MODE_LIVE);
  output_copy(ptz_opened_from, output) = 0;
  return 0;
}

int open_leftcolorset(HWND) {
  set_output_view_mode(current_output, VIEW_MODE_LIVE);
  return 0;
}

void ptz_drag_direction(Point, Point) {}

uint8_t handleset_holiday_schedule[32] = {};
int32_t handleset_source = 0;

namespace {

LRESULT handleset_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_ERASE_BACKGROUND:
      erase_dialog_background(dialog, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_CLOSE_REQUEST:
      EndDialog(dialog, 0);
      return 0;
    default:
      return BaseDialogProc(dialog, message, wParam, lParam);
  }
}

}  // namespace

int open_handleset(int source, HWND owner) {
  handleset_source = source;
  DialogTemplate dialog = centred_dialog_template("handleset", "win_handleset");
  DialogBoxIndirectParam(&dialog, owner, handleset_proc, 0);
  return 0;
}

void enable_apply_button(HWND page) { SendMessage(GetDlgItem(page, 4098), MSG_SET_ENABLED, 1, 0); }

void show_sidebar_event_results(int) {}
void show_sidebar_picture_results(int) {}
void open_smartsearch_result(HWND) {}
int open_newfolder(HWND) { return 0; }
