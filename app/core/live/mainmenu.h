// The main menu: nine picture buttons that lead to the sub-menus and pages,
// an exit button and a hint line. A modal dialog over the live view; all of
// it runs on the live view's thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

// Ids of the nine item buttons, in item order.
constexpr LPARAM MAINMENU_FIRST_ID = 0x4000;
constexpr int MAINMENU_ITEM_COUNT = 9;

// Runs the main menu over the host (the current output's live view);
// returns 0 once it has closed.
int open_mainmenu(HWND host);
LRESULT mainmenu_proc(HWND menu, int message, WPARAM wParam, LPARAM lParam);
// A notification of an item button: its hint, or its launcher on a click.
void mainmenu_command(WPARAM wParam, int output, HWND menu);
// Up and Down move between the rows (0); any other key -1.
int mainmenu_move_focus(int key, HWND menu);
// Ends the menu, then runs a pending language switch and the resolution
// confirmation of a pending resolution change.
void close_mainmenu(int output, HWND menu);
// 1 when some camera feature has a configurable channel.
int has_camera_feature_channel();
