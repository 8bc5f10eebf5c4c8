// Playback's control-key mode, where the keys move between the controls.
// GUI thread.
#pragma once
#include "lumgui.h"

// A key the playback window had no use for in control-key mode: Tab and
// Shift+Tab walk every control it shows, those of its side bar's shown page
// included; Escape leaves the mode unless the focused control takes it.
// True when the key ends here.
bool control_mode_key(HWND window, int output, int key, LPARAM status);

// The time bar and the device files' progress bar show no focus of their
// own: the window outlines the one that has it. Told of their focus
// notifications; drawn with the window's client.
void note_bar_focus(HWND window, int output, int id, int code);
void draw_bar_focus(HWND window, int output, HDC dc);
