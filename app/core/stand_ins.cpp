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

int open_startdiskmode(HWND) {
  end_startup_wizard();
  return 0;
}

int open_startdisk(HWND) {
  end_startup_wizard();
  return 0;
}

void open_string_check() {}

void clear_playback_search_kind(int) {}

void load_playback_bitmaps_aux() {}

void clear_playback_file_window(int) {}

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
