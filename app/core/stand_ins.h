// What the live view, the quick toolbar, the main menu and the shutdown hint
// answer until they are built: nothing shown, nothing playing.
#pragma once
#include <cstdint>

#include "lumgui.h"

// The main menu window of the output; -1 while none is open.
HWND get_mainmenu_window(int output);

// The output's search kind; the all-day playback item clears it.
void clear_playback_search_kind(int output);
// The output's slot of the playback file management window.
void clear_playback_file_window(int output);

