// The record menu: four picture buttons (schedule, encoding, advanced record,
// holidays) and an exit button beside a content area in which the chosen
// settings page runs. Everything here runs on the menus' GUI thread.
#pragma once
#include <cstdint>

#include "core/pages/app_messages.h"
#include "core/pages/menu_page_slots.h"
#include "lumgui.h"

constexpr int RECORDMENU_FIRST_ITEM = 0x4800;
constexpr int RECORDMENU_SCHEDULE = 0x4800;
constexpr int RECORDMENU_ENCODE = 0x4801;
constexpr int RECORDMENU_ADVANCED = 0x4802;
constexpr int RECORDMENU_HOLIDAY = 0x4803;
// Posted by a menu to itself once its buttons exist: opens the first page

// The item button marked as current; 0 before the first is marked.
extern int recordmenu_current_item;

// Runs the menu modally over host; 0. A user without the parameter right
// gets the no-permission hint instead.
int open_recordmenu(HWND host);
LRESULT recordmenu_proc(HWND menu, int message, WPARAM wParam, LPARAM lParam);
// The screen rectangle right of the menu's divider in which its pages are
// created. 0; -1 for menu -1, a null rectangle or no divider in the layout.
int get_record_page_rect(Rect* rect, HWND menu);

// Creates a record page's main window in the menu's content area, or at its
// own layout item (scaled from the design size) when there is none; counts
// the visit. The window; HWND_INVALID on failure or, after the
// no-permission hint, for a user without the parameter right.
HWND open_record_page(HWND menu, const char* section, const char* window_key, int visit_id, WNDPROC proc);
// Runs a sub-menu modally over host at its section's rect_key item; a user
// without right gets the no-permission hint instead. 0.
int run_submenu(HWND host, uint32_t right, const char* section, const char* rect_key, WNDPROC proc);
// Sends the close request to the record menu, which closes its page too.
void close_record_menu();
