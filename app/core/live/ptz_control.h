// The PTZ control panel over the live view: direction pad, zoom, focus and
// iris pairs, speed, toggles and the camera, preset, patrol and pattern
// tabs. The simulated device takes no PTZ commands, so the panel keeps its
// state and drives the live view's PTZ drawing states. Live view's thread.
#pragma once
#include <cstdint>

#include "core/device/outputs.h"
#include "core/pages/ptz_state.h"
#include "lumgui.h"

enum PtzControlId {
  PTZ_ID_LEFTTOP = 20992,
  PTZ_ID_AUTO = 20999,
  PTZ_ID_COMFIG = 21010,
  PTZ_ID_SPEED = 21011,
  PTZ_ID_ZOOMIN = 21012,
  PTZ_ID_WIPER = 21013,
  PTZ_ID_HOME = 21014,
  PTZ_ID_LIGHT = 21015,
  PTZ_ID_LOCK = 21016,
  PTZ_ID_CAMERA_LIST = 25152,
  PTZ_ID_PRESET_LIST = 25104,
  PTZ_ID_PATROL_LIST = 25120,
  PTZ_ID_PATTERN_LIST = 25136,
};

// Which toggle set a bit lives in.
enum PtzToggleSet { PTZ_TOGGLE_AUTO = 0, PTZ_TOGGLE_LIGHT = 1, PTZ_TOGGLE_WIPER = 2 };

extern HWND ptz_dialog_window;
// Bit n - 1 for camera n, cameras 1..32.
extern uint32_t ptz_toggle_bits[3];
extern int32_t ptz_settings_open;
// The tab indexes of the camera, preset, patrol and pattern pages.
extern int32_t ptz_tab_index[4];

// Runs the panel as a modal dialog over host; 0.
int open_ptzplay(HWND host);
// The panel run for the PTZ settings, which wait hidden: the output's quick
// toolbar made (hidden) when it has none, the status picture and the panel
// over the live view, which is enabled only meanwhile.
void run_ptz_panel_for_settings(int output);
// Makes camera the controlled one and refills the preset, patrol and
// pattern lists of an open panel.
void ptz_select_camera(int camera, int output);
// The direction of a drag from (x0, y0) to (x, y): 0 none, 1 up, 2 down,
// 3 left, 4 right, 5 up-left, 6 down-left, 7 up-right, 8 down-right; also
// kept as the live view's PTZ drag direction.
int ptz_drag_direction(int x0, int y0, int x, int y);
// Turns the camera's bit of the set over; a camera outside 1..32 has none.
void ptz_toggle_camera_bit(int set, int camera);

LRESULT ptzplay_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
LRESULT ptzplay_camera_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT ptzplay_preset_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT ptzplay_patrol_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT ptzplay_pattern_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
// Fills a tab's list again (the camera list from the user's PTZ channels).
void ptz_fill_tab_list(HWND tab, int which);
