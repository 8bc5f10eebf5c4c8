// The maintenance, manual and export menus: a column of picture buttons
// left of a divider, an exit button, and the page of the chosen item as a
// main window in the content area right of the divider. Modal dialogs over
// the main menu; all of it runs on the live view's thread.
#pragma once
#include <cstdint>

#include "core/pages/app_messages.h"
#include "core/pages/menu_page_slots.h"
#include "lumgui.h"

// Each runs its menu over the host (the main menu); 0 once it has closed.
int open_maintenancemenu(HWND host);
int open_manualmenu(HWND host);
int open_exportmenu(HWND host);

LRESULT maintenancemenu_proc(HWND menu, int message, WPARAM wParam, LPARAM lParam);
LRESULT manualmenu_proc(HWND menu, int message, WPARAM wParam, LPARAM lParam);
LRESULT exportmenu_proc(HWND menu, int message, WPARAM wParam, LPARAM lParam);
