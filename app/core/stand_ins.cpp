// The live view, quick toolbar, playback and shutdown-hint answers that hold
// until those screens exist.
#include "core/stand_ins.h"

#include "core/mainmenu.h"
#include "core/menu_page_placeholder.h"
#include "core/menu_page_slots.h"
#include "core/message_boxes.h"
#include "core/outputs.h"
#include "core/rights.h"
#include "core/submenus.h"

void leftmenu_reload_texts(int) {}

int preview_region_visible(int) { return 0; }

int get_playback_mode(int) { return 0; }

void open_shutdownhint(HWND, int) {}

int open_playback(HWND) {
  const int output = main_output;
  output_copy(output_idle_lock_enabled, output) = 1;
  set_output_view_mode(output, VIEW_MODE_LIVE);
  const int entry = output >= 0 && output <= 3 ? output : current_output;
  const HWND live_view = GetPreviewWindow(current_output);
  const bool has_live_view = IsMainWindow(live_view);
  if (playback_opened_from_menu[entry] == 1) {
    if (has_live_view) EnableWindow(live_view, 0);
    restore_mainmenu(mainmenu_window, output);
  } else {
    logout_output_user(output, output_copy(output_login_id, output));
  }
  if (has_live_view) EnableWindow(live_view, 1);
  return 0;
}

void play_today(int, int) {}
int open_diskmenu(HWND) { return 0; }
int open_recordmenu(HWND) { return 0; }
int open_cameramenu(HWND) { return 0; }
int open_systemmenu(HWND) { return 0; }
int open_shutdown(HWND) { return 0; }
int open_resolution(HWND) { return 0; }

int smart_available() { return 0; }
int badtrack_available() { return 0; }

namespace {

int maintenance_page(HWND menu, const char* item) {
  open_menu_page_placeholder(menu, "maintenancemenu", item, &maintenancemenu_page, maintenancemenu_content_rect);
  return 0;
}

int manual_page(HWND menu, const char* item) {
  open_menu_page_placeholder(menu, "manualmenu", item, &manualmenu_page, manualmenu_content_rect);
  return 0;
}

int export_page(HWND menu, const char* item) {
  open_menu_page_placeholder(menu, "exportmenu", item, &exportmenu_page, exportmenu_content_rect);
  return 0;
}

}  // namespace

int open_systeminfo(HWND menu) { return maintenance_page(menu, "sysinfo"); }
int open_logsearch(HWND menu) { return maintenance_page(menu, "log"); }
int open_configuration(HWND menu) { return maintenance_page(menu, "config"); }
int open_upgrade(HWND menu) { return maintenance_page(menu, "upgrade"); }
int open_defaultset(HWND menu) { return maintenance_page(menu, "default"); }
int open_netda(HWND menu) { return maintenance_page(menu, "netda"); }
int open_disk_smartinfo(HWND menu) { return maintenance_page(menu, "disk_smart"); }
int open_manualrecord(HWND menu) { return manual_page(menu, "manual_rec"); }
int open_manualsnapshot(HWND menu) { return manual_page(menu, "manual_pic"); }
int open_manualalarm(HWND menu) { return manual_page(menu, "manual_alarm"); }
int open_manualdiagnosis(HWND menu) { return manual_page(menu, "manual_diagnosis"); }
int open_search_gen(HWND menu) { return export_page(menu, "export_gen"); }
int open_search_event(HWND menu) { return export_page(menu, "export_event"); }
int open_search_pic(HWND menu) { return export_page(menu, "export_pic"); }
