// What the live view, the quick toolbar, the main menu and the shutdown hint
// answer until they are built: nothing shown, nothing playing.
#pragma once
#include <cstdint>

#include "lumgui.h"
#include "network/handleset_dialog.h"

// The main menu window of the output; -1 while none is open.
HWND get_mainmenu_window(int output);

// Pages and dialogs of other subsystems that the live view opens; each
// returns at once until its page exists.
void open_string_check();
void open_alarmexception(HWND parent);
// The output's search kind; the all-day playback item clears it.
void clear_playback_search_kind(int output);
void load_playback_bitmaps_aux();
// The output's slot of the playback file management window.
void clear_playback_file_window(int output);

// The PTZ settings' patrol store: camera n in slot n - 1, each a heap buffer
// (malloc) or null.
constexpr int PTZ_PATROL_SLOTS = 18;
extern void* ptz_patrol_store[PTZ_PATROL_SLOTS];

// Openers of the main menu's items that other screens provide: each
// returns at once.
int open_shutdown(HWND host);
// The log detail dialog over the log result dialog; ends at once.
int open_logdetail(HWND host);

// Pages of the maintenance, manual and export menus: an empty captioned
// page in the menu's content rectangle that keeps the menu's page slot.
int open_configuration(HWND menu);
int open_upgrade(HWND menu);
int open_defaultset(HWND menu);
int open_netda(HWND menu);
int open_manualalarm(HWND menu);
int open_manualdiagnosis(HWND menu);

// Instant playback until the playback screens provide it: the search and the
// start answer the code a test sets (0: found, started); the window is an
// empty one that ends on Escape, a right click or a close with view mode 0
// and play mode 0.
extern int instant_search_stand_in_code;
extern int instant_start_stand_in_code;
int search_instant_playback(int output, int window);
int start_instant_playback();
LRESULT playback_instant_proc(HWND window, int message, WPARAM wParam, LPARAM lParam);

// The PTZ settings page as the PTZ control runs it: returns at once. Its
// speed (1..7) and, per output 0..3, whether the camera menu opened it.
int open_ptzset_from_ptzplay(HWND live_view);
extern int32_t ptzset_speed;
extern int32_t ptzset_from_cameramenu[4];

