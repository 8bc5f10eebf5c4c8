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


void leftmenu_reload_texts(int) {}


void open_shutdownhint(HWND, int) {}

HWND get_mainmenu_window(int) { return mainmenu_window ? mainmenu_window : HWND_INVALID; }

uint64_t copychan_channel_mask = 0;
uint64_t copychan_stand_in_choice = 0;

int open_copychan(int, int, HWND) {
  copychan_channel_mask = copychan_stand_in_choice;
  return 0;
}

HWND open_leftmenu(HWND) { return HWND_INVALID; }

int open_outmodeset(HWND) { return 0; }

void open_string_check() {}

void open_alarmexception(HWND) {}

void open_ipcadding(HWND) {}

void open_ipcmanage(HWND) {}

int find_free_ip_channel(int) { return -1; }

void start_allday_timing_record(HWND, int output) { set_output_view_mode(output, VIEW_MODE_LIVE); }

void start_allday_motion_record(HWND, int output) { set_output_view_mode(output, VIEW_MODE_LIVE); }

void clear_playback_search_kind(int) {}

void load_playback_bitmaps_aux() {}

void load_result_pager_bitmaps() {}

void clear_playback_file_window(int) {}

void* ptz_patrol_store[PTZ_PATROL_SLOTS] = {};
uint8_t disk_init_request[268] = {};

int open_diskmenu(HWND) { return 0; }
int open_cameramenu(HWND) { return 0; }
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
