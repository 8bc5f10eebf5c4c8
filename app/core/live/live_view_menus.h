// Where the live view opens the menus above it: the start-up prompts, the
// alarm dialog of its event hint, the string check tool, playback and
// all-day recording from its right-click menu, the PTZ settings over its PTZ
// panel, and the playback screens' share of its pictures and painting. Main
// thread.
#pragma once
#include "lumgui.h"

// The start-up prompts, modal over the live view.
void open_startup_language(HWND live_view);
void open_startup_wizard(HWND live_view);

// A click on the event hint.
void open_alarm_exception_dialog(HWND live_view);
// MSG_APP_STRING_CHECK.
void open_string_check_tool();

// Channel item of the right-click menu; in playback (normal play, no
// digital zoom) the channel plays.
void preview_select_channel(HWND window, int channel);
// Today's playback of the channel, when the user may play it back.
void preview_play_all_day(HWND window, int channel);
// All-day timing (motion 0) or motion recording.
void preview_record_all_day(HWND window, int output, int motion);

// The PTZ settings, modal over the live view while the PTZ panel waits.
void open_ptzset_over_live_view(HWND live_view);
// The cameras' PTZ patrols are emptied as the live view starts and ends.
void clear_ptz_patrols();

// The playback pictures the live view loads as it starts, the auxiliary
// output's set too on a device with more than one output, and forgets as it
// closes.
void load_playback_pictures();
void forget_playback_pictures();
// The selected playback window's frame over the live view.
void draw_playback_selection_frame(int output, HDC dc, HWND live_view);
// Stops the playback of the output before a language change.
void stop_playback_on_language_change(int output);
