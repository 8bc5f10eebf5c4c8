// The disk menu: the disk information and advanced disk items beside a
// content area in which the chosen disk page runs, and an exit button.
// Everything runs on the menus' GUI thread.
#pragma once
#include <cstdint>

#include "core/pages/menu_page_slots.h"
#include "lumgui.h"

constexpr int DISKMENU_BASE = 0x4D00;
constexpr int DISKMENU_ADVANCE = 0x4D01;
constexpr int DISKMENU_RAID = 0x4D02;
constexpr int DISKMENU_EXIT = 0x4D0F;

// The item whose page is open (its button disabled); 0 before the first.
extern int32_t diskmenu_current_item;

// Runs the menu modally over host; 0. A user without the advanced right
// gets the no-permission hint instead.
int open_diskmenu(HWND host);
LRESULT diskmenu_proc(HWND menu, int message, WPARAM wParam, LPARAM lParam);
// The screen rectangle right of the divider for the disk pages. 0; -1
// (rect untouched) for menu -1, a null rect or no divider in the layout.
int diskmenu_content_rect(HWND menu, Rect* rect);

// A disk page's main window in the menu's content area (or at its own
// layout item, scaled); counts the visit. The window or HWND_INVALID.
HWND open_disk_page(HWND menu, const char* section, const char* window_key, int visit_id, WNDPROC proc);
// Left and Right over a disk page's tabs; 0 when used, -1 otherwise.
int disk_page_key(int key, HWND page);
// Clears diskmenu_page and destroys the page; 0.
int close_disk_page(HWND page);
// Sends the close request to the disk menu, which closes its page too.
void close_disk_menu();
// The window procedure both disk pages share; start builds the tabs.
LRESULT disk_page_proc(HWND page, int message, WPARAM wParam, LPARAM lParam, void (*start)(HWND page));
