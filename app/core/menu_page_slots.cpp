/*
 * Defines the window slots that menus and their pages share, each starting as HWND_INVALID, and
 * ties the divided-menu rectangle lookup to the "systemmenu" layout section.
 */
#include "core/menu_page_slots.h"

#include "core/menu_layout.h"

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

// The parameters run in the opposite order to ContentRectFn, so this function cannot be passed as
// one.
int systemmenu_content_rect(Rect* rect, HWND menu) { return divided_menu_content_rect("systemmenu", menu, rect); }
