// The live view's right-click menus: the main output's and the auxiliary
// output's popup of pictures with captions, their sub-menus, and the item
// handlers that are more than a page opener. Main thread.
#pragma once
#include "lumgui.h"

// Item ids.
constexpr int RMENU_MAINMENU = 12304;
constexpr int RMENU_SINGLE = 12305;
constexpr int RMENU_MULTI = 12306;
constexpr int RMENU_PREV_SCREEN = 12307;
constexpr int RMENU_NEXT_SCREEN = 12308;
constexpr int RMENU_AUTO_SWITCH = 12309;
constexpr int RMENU_START_RECORD = 12310;
constexpr int RMENU_ADD_CAMERA = 12311;
constexpr int RMENU_PLAY_ALL_DAY = 12312;
constexpr int RMENU_OUTPUT_MODE = 12313;
constexpr int RMENU_OTHER_OUTPUT = 12314;
constexpr int RMENU_SPLIT_FIRST = 12320;  // 4 windows; 12327 36 windows
constexpr int RMENU_SPLIT_LAST = 12327;
constexpr int RMENU_CHANNEL_FIRST = 12336;  // channel 1
constexpr int RMENU_CHANNEL_LAST = 12351;
constexpr int RMENU_RECORD_TIMING = 12432;
constexpr int RMENU_RECORD_MOTION = 12433;
constexpr int RMENU_ADD_CAMERA_AUTO = 12560;
constexpr int RMENU_ADD_CAMERA_MANUAL = 12561;

// Reads the captions (current language) and pictures of section "rightmenu".
void load_right_menu_resources();
// Empties the items' pictures again. The layout owns their pixels and frees
// them when the toolkit ends, so the live view forgets them as it closes.
void forget_right_menu_pictures();
HMENU build_main_right_menu();
HMENU build_aux_right_menu();
// Item lists for use as sub-menus.
HMENU build_channel_submenu(int output);
HMENU build_split_submenu(int output);
HMENU build_record_submenu();
HMENU build_add_camera_submenu();

// Relabels item 12309 of the current output's menu as the start of the
// auto-switch.
void update_startturn_item();
void preview_add_camera_auto(HWND window);
void preview_add_camera_manual(HWND window);
