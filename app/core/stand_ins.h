// What the live view, the quick toolbar, the main menu and the shutdown hint
// answer until they are built: nothing shown, nothing playing.
#pragma once
#include <cstdint>

#include "lumgui.h"

// Reloads the button captions of the output's quick toolbar.
void leftmenu_reload_texts(int output);
// Whether the live view's add-camera button of the output is shown.
int preview_region_visible(int output);
// The main menu window of the output; -1 while none is open.
HWND get_mainmenu_window(int output);
// Shows the main menu again after playback closes.
void restore_mainmenu(HWND menu, int output);
// The live view's channel-number entry: keys 131-146 (1-16) and 194-203
// (1-9, 0); two digits or one key of 11-16 complete it, TIMER_DIGIT_ENTRY
// (8192, one second) on the window ends a shorter one. The number so far.
int digit_key_input(HWND window, int key);
int digit_key_complete();
int digit_key_in_progress();
int digit_key_value();
// Ends the entry and its timer.
void digit_key_reset(HWND window);

// The copy-to-channels dialog of the camera pages: until it exists it
// answers at once with copychan_stand_in_choice (0: cancelled) and leaves the
// choice in copychan_channel_mask (bit n - 1 for channel n). Returns 0.
int open_copychan(int source_channel, int hide_ip, HWND host);
extern uint64_t copychan_channel_mask;
extern uint64_t copychan_stand_in_choice;
