// The maintenance, manual and export menus: a column of picture buttons
// left of a divider, an exit button, and the page of the chosen item as a
// main window in the content area right of the divider. Modal dialogs over
// the main menu; all of it runs on the live view's thread.
#pragma once
#include <cstdint>

#include "core/app_messages.h"
#include "lumgui.h"

constexpr LPARAM MAINTENANCEMENU_FIRST_ID = 0x5100;
constexpr LPARAM MAINTENANCEMENU_EXIT_ID = 0x510F;
constexpr LPARAM MANUALMENU_FIRST_ID = 0x4600;
constexpr LPARAM MANUALMENU_EXIT_ID = 0x460F;
constexpr LPARAM EXPORTMENU_FIRST_ID = 0x4700;
constexpr LPARAM EXPORTMENU_EXIT_ID = 0x470F;

// 1 tells the record search page, as it starts, to select its channels at
// once; the export menu sets it when it opens that page by itself.
extern int32_t search_gen_auto_open;

// Each runs its menu over the host (the main menu); 0 once it has closed.
int open_maintenancemenu(HWND host);
int open_manualmenu(HWND host);
int open_exportmenu(HWND host);

LRESULT maintenancemenu_proc(HWND menu, int message, WPARAM wParam, LPARAM lParam);
LRESULT manualmenu_proc(HWND menu, int message, WPARAM wParam, LPARAM lParam);
LRESULT exportmenu_proc(HWND menu, int message, WPARAM wParam, LPARAM lParam);

// The screen rectangle where the menu's pages stand: right of the divider,
// below the client top. 0; -1 (rect untouched) for menu -1, a null rect or
// a layout without the divider.
int maintenancemenu_content_rect(HWND menu, Rect* rect);
int manualmenu_content_rect(HWND menu, Rect* rect);
int exportmenu_content_rect(HWND menu, Rect* rect);
