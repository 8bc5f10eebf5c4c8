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
#include "record/record_page_common.h"


void leftmenu_reload_texts(int) {}


void open_shutdownhint(HWND, int) {}

HWND get_mainmenu_window(int) { return mainmenu_window ? mainmenu_window : HWND_INVALID; }




int open_langsel(HWND) { return 0; }

int open_startguide(HWND) {
  set_output_view_mode(current_output, VIEW_MODE_LIVE);
  output_copy(output_idle_lock_enabled, current_output) = 1;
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

// Fills the client with the page background, then the band when band_height is set.
int erase_with_band(HWND page, WPARAM dc_word, LPARAM update, int band_height) {
  HDC dc = reinterpret_cast<HDC>(dc_word);
  const bool own = dc == 0;
  if (own) dc = GetClientDC(page);
  if (const auto* rect = reinterpret_cast<const Rect*>(update)) {
    Rect clip = *rect;
    ScreenToClient(page, &clip.left, &clip.top);
    ScreenToClient(page, &clip.right, &clip.bottom);
    IncludeClipRect(dc, &clip);
  }
  Rect client{};
  GetClientRect(page, &client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  SetBrushColor(dc, SystemInfo.background_pixel);
  FillBox(dc, 0, 0, w, h);
  if (band_height) {
    SetBrushColor(dc, RGB2Pixel(dc, 34, 34, 34));
    FillBox(dc, 0, h - band_height, w, band_height);
  }
  if (own) ReleaseDC(dc);
  return 0;
}

}  // namespace

int open_handleset(int source, HWND owner) {
  handleset_source = source;
  DialogTemplate dialog = centred_dialog_template("handleset", "win_handleset");
  DialogBoxIndirectParam(&dialog, owner, handleset_proc, 0);
  return 0;
}

int erase_page_background(WPARAM dc, LPARAM update, HWND page) { return erase_with_band(page, dc, update, 0); }

int erase_tab_background_band(LPARAM update, HWND page, WPARAM dc) { return erase_with_band(page, dc, update, 50); }

void enable_apply_button(HWND page) { SendMessage(GetDlgItem(page, 4098), MSG_SET_ENABLED, 1, 0); }
