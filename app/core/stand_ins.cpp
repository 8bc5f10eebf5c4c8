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
#include "system/startup_wizard.h"

HWND get_mainmenu_window(int) { return mainmenu_window ? mainmenu_window : HWND_INVALID; }

void open_string_check() {}

void open_alarmexception(HWND) {}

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

int open_ptzset_from_ptzplay(HWND) { return 0; }
int32_t ptzset_speed = 4;
int32_t ptzset_from_cameramenu[4] = {};

