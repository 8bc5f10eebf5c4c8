// What the live view, the quick toolbar, the main menu and the shutdown hint
// answer until they are built: nothing shown, nothing playing.
#pragma once
#include <cstdint>

#include "lumgui.h"

// Reloads the button captions of the output's quick toolbar.
void leftmenu_reload_texts(int output);
// The main menu window of the output; -1 while none is open.
HWND get_mainmenu_window(int output);

// The copy-to-channels dialog of the camera pages: until it exists it
// answers at once with copychan_stand_in_choice (0: cancelled) and leaves the
// choice in copychan_channel_mask (bit n - 1 for channel n). Returns 0.
int open_copychan(int source_channel, int hide_ip, HWND host);
extern uint64_t copychan_channel_mask;
extern uint64_t copychan_stand_in_choice;


// Pages and dialogs of other subsystems that the live view opens; each
// returns at once until its page exists.
// The modal language selection of the start-up.
int open_langsel(HWND parent);
// The start-up wizard; it leaves the output in view mode 0 with the idle lock on.
int open_startguide(HWND parent);
// The quick toolbar of the current output's live view; -1 when none was made.
HWND open_leftmenu(HWND live_view);
int open_outmodeset(HWND parent);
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
// The disk initialisation request that the disk pages share.
extern uint8_t disk_init_request[268];

// Openers of the main menu's items that other screens provide: each
// returns at once.
int open_diskmenu(HWND host);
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

// Parts of the playback side bar and smart search that the searching
// dialog leads to; each returns at once until they exist.
void show_sidebar_event_results(int output);
void show_sidebar_picture_results(int output);
void open_smartsearch_result(HWND parent);
// The new-folder dialog of the export dialog: returns at once.
int open_newfolder(HWND parent);
// The format dialog for a backup device: the caller sets the owner and the
// kind (2) first; it returns at once until the format dialog exists.
extern HWND format_owner_window;
extern int32_t format_kind;
int open_format(HWND parent);
