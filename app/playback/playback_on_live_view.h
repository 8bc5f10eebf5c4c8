// Playback's share of the live view's pointer and keys while the playback
// page stands aside (full screen, digital zoom); the live view's calls are
// declared in core/live_view_menus.h. GUI thread.
#pragma once
#include "core/live_view_menus.h"

// Ends the output's digital zoom: normal pointer, the page and its video
// rectangle back.
void leave_playback_zoom(int output);
