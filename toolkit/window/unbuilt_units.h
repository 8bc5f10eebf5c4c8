// Calls into units of the window system that are not built yet: menus and
// the soft keyboard. Each stands in with the answer of
// "nothing there" until its unit replaces it.
#pragma once
#include "lumgui/window.h"

// Menus.
int TrackMenuBar(HWND main_window, int position);
int GetMenuBarItemAtPoint(HWND main_window, int x, int y);
int HiliteMenuBarItem(HWND main_window, int position, int mode);
void DrawMenuBarItems(HWND main_window, HDC dc);
int TrackPopupMenu(HMENU menu, DWORD flags, int x, int y, HWND owner);
int IsMenuPopup(int output);

// Preview windows and their menu-alpha slots live in their own unit.
#include "window/menu_alpha_slots.h"

// The soft keyboard's own hiding.
void HideImeWindow();
