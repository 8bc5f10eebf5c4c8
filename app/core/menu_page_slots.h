// Window slots of the main menu and of its sub-menus, with the page each
// sub-menu has open in its content area; HWND_INVALID when none. A menu
// writes its own slot while it runs; a page writes its menu's page slot when
// it starts and clears it when it closes. GUI thread only.
#pragma once
#include "lumgui.h"

extern HWND mainmenu_window;
extern HWND systemmenu_window;
extern HWND systemmenu_page;
extern HWND recordmenu_window;
extern HWND recordmenu_page;
extern HWND maintenancemenu_window;
extern HWND maintenancemenu_page;
extern HWND manualmenu_window;
extern HWND manualmenu_page;
extern HWND exportmenu_window;
extern HWND exportmenu_page;
extern HWND cameramenu_window;
extern HWND cameramenu_page;
extern HWND diskmenu_window;
extern HWND diskmenu_page;

// The exit buttons of the menus whose pages the tab keys walk back to.
constexpr int SYSTEMMENU_EXIT_ID = 0x4F00;
constexpr int RECORDMENU_EXIT = 0x480F;

// The screen rectangle right of the system menu's dividing strip, where its
// pages open: 0, or -1 for no menu, a null rectangle or a layout without
// "divline".
int systemmenu_content_rect(Rect* rect, HWND menu);
