// What the live view, the quick toolbar, the main menu and the shutdown hint
// answer until they are built: nothing shown, nothing playing.
#pragma once
#include <cstdint>

#include "lumgui.h"

// The main menu window of the output; -1 while none is open.
HWND get_mainmenu_window(int output);



// Pages and dialogs of other subsystems that the live view opens; each
// returns at once until its page exists.
void open_string_check();
void open_alarmexception(HWND parent);
void open_ipcadding(HWND parent);
void open_ipcmanage(HWND parent);
// The first free IP channel; -1 when none.
int find_free_ip_channel(int unused);
void start_allday_timing_record(HWND window, int output);
void start_allday_motion_record(HWND window, int output);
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
int open_manualrecord(HWND menu);
int open_manualsnapshot(HWND menu);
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

// The PTZ control and the image settings dialogs until they exist: only
// their closing duties (view mode 0, the PTZ status window closed).
int open_ptzplay(HWND host);
int open_leftcolorset(HWND live_view);
// 1 when the output's PTZ control was opened from the quick toolbar.
extern OutputPair ptz_opened_from;
// The PTZ drag direction for a drag from start to pointer; none yet.
void ptz_drag_direction(Point pointer, Point start);

// The alarm linkage dialog of the network pages: until it exists a modal
// dialog showing its caption that edits nothing and ends on Escape or close.
// The holiday day travels through handleset_holiday_schedule (8 segments of
// 4 bytes). Returns 0.
constexpr int HANDLE_SRC_TAMPER = 0;
constexpr int HANDLE_SRC_MOTION = 1;
int open_handleset(int source, HWND owner);
extern uint8_t handleset_holiday_schedule[32];
extern int32_t handleset_source;
// Enables the page's Apply button (4098).
void enable_apply_button(HWND page);

// Parts of the playback side bar and smart search that the searching
// dialog leads to; each returns at once until they exist.
void show_sidebar_event_results(int output);
void show_sidebar_picture_results(int output);
void open_smartsearch_result(HWND parent);
// The new-folder dialog of the export dialog: returns at once.
int open_newfolder(HWND parent);
