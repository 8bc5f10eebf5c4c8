// What the live view, the quick toolbar, playback and the shutdown hint
// answer until they are built: nothing shown, nothing playing.
#pragma once
#include "lumgui.h"

// Reloads the button captions of the output's quick toolbar.
void leftmenu_reload_texts(int output);
// Whether the live view's add-camera button of the output is shown.
int preview_region_visible(int output);
// The output's playback mode: 0 normal, 1 instant.
int get_playback_mode(int output);

// Openers of the main menu's items that other screens provide: each
// returns at once. Playback returns after the playback page's close duties.
int open_playback(HWND host);
void play_today(int channel, int output);
int open_diskmenu(HWND host);
int open_recordmenu(HWND host);
int open_cameramenu(HWND host);
int open_systemmenu(HWND host);
int open_shutdown(HWND host);
// The resolution confirmation: 0 at once.
int open_resolution(HWND parent);

// Whether a disk can be tested: none on the simulated device.
int smart_available();
int badtrack_available();

// Pages of the maintenance, manual and export menus: an empty captioned
// page in the menu's content rectangle that keeps the menu's page slot.
int open_systeminfo(HWND menu);
int open_logsearch(HWND menu);
int open_configuration(HWND menu);
int open_upgrade(HWND menu);
int open_defaultset(HWND menu);
int open_netda(HWND menu);
int open_disk_smartinfo(HWND menu);
int open_manualrecord(HWND menu);
int open_manualsnapshot(HWND menu);
int open_manualalarm(HWND menu);
int open_manualdiagnosis(HWND menu);
int open_search_gen(HWND menu);
int open_search_event(HWND menu);
int open_search_pic(HWND menu);
