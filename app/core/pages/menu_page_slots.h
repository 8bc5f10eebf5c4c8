// Window slots of the main menu and of its sub-menus, with the page each
// sub-menu has open in its content area; HWND_INVALID when none. A menu
// writes its own slot while it runs; a page writes its menu's page slot when
// it starts and clears it when it closes. GUI thread only.
#pragma once
#include <cstdint>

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

// The item and exit ids of the maintenance, manual and export menus.
constexpr LPARAM MAINTENANCEMENU_FIRST_ID = 0x5100;
constexpr LPARAM MAINTENANCEMENU_EXIT_ID = 0x510F;
constexpr LPARAM MANUALMENU_FIRST_ID = 0x4600;
constexpr LPARAM MANUALMENU_EXIT_ID = 0x460F;
constexpr LPARAM EXPORTMENU_FIRST_ID = 0x4700;
constexpr LPARAM EXPORTMENU_EXIT_ID = 0x470F;

// 1 tells the record search page, as it starts, to select its channels at
// once; the export menu sets it when it opens that page by itself.
extern int32_t search_gen_auto_open;

// The screen rectangle where the menu's pages stand: right of the divider,
// below the client top. 0; -1 (rect untouched) for menu -1, a null rect or
// a layout without the divider.
int maintenancemenu_content_rect(HWND menu, Rect* rect);
int manualmenu_content_rect(HWND menu, Rect* rect);
int exportmenu_content_rect(HWND menu, Rect* rect);

// The main menu window; -1 while none is open. One main menu runs at a
// time, whichever output it is on.
HWND get_mainmenu_window(int output);
// Shows and activates the menu again after an item's page returned; a
// non-window or a live view is left alone.
void restore_mainmenu(HWND menu, int output);

// Per output 0-3: 1 while playback runs that the main menu opened, so that
// the playback page shows the menu again when it closes.
extern int32_t playback_opened_from_menu[4];
