/*
 * Holds the window slots that the menus and their pages share, and finds each menu's content
 * rectangle by handing its section name to one common helper. The slots start as HWND_INVALID, not
 * 0, so a plain null test does not show that a menu is closed.
 */
#include "core/pages/menu_page_slots.h"

#include "core/pages/menu_layout.h"

HWND mainmenu_window = HWND_INVALID;
HWND systemmenu_window = HWND_INVALID;
HWND systemmenu_page = HWND_INVALID;
HWND recordmenu_window = HWND_INVALID;
HWND recordmenu_page = HWND_INVALID;
HWND maintenancemenu_window = HWND_INVALID;
HWND maintenancemenu_page = HWND_INVALID;
HWND manualmenu_window = HWND_INVALID;
HWND manualmenu_page = HWND_INVALID;
HWND exportmenu_window = HWND_INVALID;
HWND exportmenu_page = HWND_INVALID;
HWND cameramenu_window = HWND_INVALID;
HWND cameramenu_page = HWND_INVALID;
HWND diskmenu_window = HWND_INVALID;
HWND diskmenu_page = HWND_INVALID;

int32_t search_gen_auto_open = 0;
int32_t playback_opened_from_menu[4] = {};

// Takes the rectangle first, unlike its three siblings below, so it does not fit the callback of
// open_divided_menu_page() as it stands.
int systemmenu_content_rect(Rect* rect, HWND menu) { return divided_menu_content_rect("systemmenu", menu, rect); }

int maintenancemenu_content_rect(HWND menu, Rect* rect) {
  return divided_menu_content_rect("maintenancemenu", menu, rect);
}
int manualmenu_content_rect(HWND menu, Rect* rect) { return divided_menu_content_rect("manualmenu", menu, rect); }
int exportmenu_content_rect(HWND menu, Rect* rect) { return divided_menu_content_rect("exportmenu", menu, rect); }

// A slot holding 0 is also reported as HWND_INVALID, so callers have one value to test.
HWND get_mainmenu_window(int) { return mainmenu_window ? mainmenu_window : HWND_INVALID; }

void restore_mainmenu(HWND menu, int) {
  if (IsMainWindow(menu) && !(GetWindowExStyle(menu) & EXSTYLE_PREVIEW)) ShowWindow(menu, SHOW_CMD_SHOW_ACTIVE);
}
