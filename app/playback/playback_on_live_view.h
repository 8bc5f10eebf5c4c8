// Playback's share of the live view's pointer and keys while the playback
// page stands aside (full screen, digital zoom). GUI thread.
#pragma once
#include "lumgui.h"

// The live view's pointer and keys in playback (view mode 9) while the
// playback page stands aside for full screen or digital zoom. The press
// picks the window to zoom or selects one; the right click leaves the zoom
// or brings back hidden controls; the select key brings back hidden
// controls; Escape leaves the zoom, brings back hidden controls, or else
// ends an instant playback whose window lost the keys to a click on the
// picture. The keys answer true when they did something.
void playback_press_on_live_view(int output, HWND live_view, LPARAM position);
void playback_double_click_on_live_view(int output, HWND live_view, LPARAM position);
void playback_right_click_on_live_view(int output);
bool playback_select_on_live_view(int output);
bool playback_escape_on_live_view(int output);

// Ends the output's digital zoom: normal pointer, the page and its video
// rectangle back.
void leave_playback_zoom(int output);
