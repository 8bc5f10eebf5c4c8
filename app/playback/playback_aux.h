// The playback window of the auxiliary output: a main window of that output
// (not a modal dialog) with normal day playback only, laid out from the
// auxiliary layout and wearing the auxiliary pictures. GUI thread.
#pragma once
#include "lumgui.h"

// Opens the window over the host; HWND_INVALID when it cannot be made.
HWND open_playback_aux(HWND host);
LRESULT playback_aux_proc(HWND window, int message, WPARAM wParam, LPARAM lParam);
// The template open_playback_aux builds from the auxiliary layout and the screen.
DialogTemplate playback_aux_template();

void create_aux_playback_controls(HWND window);
void create_aux_tool_buttons(HWND window, int left, int right, int bottom);
void erase_aux_playback_window(const Rect* update, HWND window, HDC dc);
void paint_aux_playback_window(HWND window);
