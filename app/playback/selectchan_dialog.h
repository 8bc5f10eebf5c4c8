// The channels of a side-bar event to play back together ('selectchan'):
// the event's channels that the user may play are enabled, the checked ones
// start event playback on the main output. GUI thread.
#pragma once
#include "lumgui.h"

constexpr int SELECTCHAN_PAGE_VISIT = 29;
constexpr int SELECTCHAN_OK_ID = 4097;

// Runs the dialog over window; 0.
int open_selectchan(HWND window);
LRESULT selectchan_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
