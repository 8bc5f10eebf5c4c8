// What the live view, the quick toolbar, playback and the shutdown hint
// answer until they are built: nothing shown, nothing playing.
#pragma once
#include <cstdint>

#include "lumgui.h"

// Reloads the button captions of the output's quick toolbar.
void leftmenu_reload_texts(int output);
// Whether the live view's add-camera button of the output is shown.
int preview_region_visible(int output);
// The output's playback mode: 0 normal, 1 instant.
int get_playback_mode(int output);

// The copy-to-channels dialog of the camera pages: until it exists it
// answers at once with copychan_stand_in_choice (0: cancelled) and leaves the
// choice in copychan_channel_mask (bit n - 1 for channel n). Returns 0.
int open_copychan(int source_channel, int hide_ip, HWND host);
extern uint64_t copychan_channel_mask;
extern uint64_t copychan_stand_in_choice;
