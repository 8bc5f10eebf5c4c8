// What every settings page, tab page and dialog of the menus handles alike:
// background erasers, the tab keys of each sub-menu, the page destroyers and
// an empty list notification callback. GUI thread.
#pragma once
#include "core/pages/menu_page_slots.h"
#include "lumgui.h"

// Erase handlers (wParam DC or 0, lParam update rectangle or null). The
// dialog eraser takes the rectangle in screen coordinates and leaves a grey
// band of 50 pixels along the bottom; the page and tab erasers take client
// coordinates and fill the whole client area in the window colour.
void erase_dialog_background(HWND window, HDC dc, const Rect* update);
void erase_page_background(HWND window, HDC dc, const Rect* update);
void erase_tab_background(HWND window, HDC dc, const Rect* update);
// The linkage and rights tabs: the window colour with the dialog's bottom
// band, the rectangle in client coordinates.
void erase_handleset_tab_background(HWND window, HDC dc, const Rect* update);

// Left and Right of a menu page: 0 when the key was used, -1 otherwise (and
// while the soft keyboard is up).
int systemmenu_page_tab_key(int key, HWND page);
int recordmenu_page_tab_key(int key, HWND page);
int manual_page_tab_key(int key, HWND page);
int maintenance_page_tab_key(int key, HWND page);

// Close a menu's page: its slot back to HWND_INVALID, the window destroyed
// and its record released.
void destroy_systemmenu_page(HWND page);
void destroy_recordmenu_page(HWND page);
void destroy_manual_page(HWND page);
void destroy_maintenance_page(HWND page);

// Lists whose owners read the state themselves take this; always 0.
LRESULT ignore_notification(HWND control, LPARAM id, int code, DWORD additional_data);
