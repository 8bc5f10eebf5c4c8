// The live view, quick toolbar, main menu and shutdown-hint answers that hold
// until those screens exist.
#include "core/stand_ins.h"

#include "core/message_boxes.h"
#include "core/outputs.h"


void leftmenu_reload_texts(int) {}


void open_shutdownhint(HWND, int) {}

HWND get_mainmenu_window(int) { return HWND_INVALID; }

void restore_mainmenu(HWND, int) {}

uint64_t copychan_channel_mask = 0;
uint64_t copychan_stand_in_choice = 0;

int open_copychan(int, int, HWND) {
  copychan_channel_mask = copychan_stand_in_choice;
  return 0;
}


void open_shutdownhint(HWND, int) {}

int open_langsel(HWND) { return 0; }

int open_startguide(HWND) {
  set_output_view_mode(current_output, VIEW_MODE_LIVE);
  output_copy(output_idle_lock_enabled, current_output) = 1;
  return 0;
}

int open_mainmenu(HWND) { return 0; }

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
