// The full-screen playback page of the main output: the modal dialog, its
// procedure, start and teardown, mouse, keys and timers. GUI thread.
#pragma once
#include "lumgui.h"

// Runs the page over the host window; the value it ended with.
int open_playback(HWND host);
LRESULT playback_proc(HWND window, int message, WPARAM wParam, LPARAM lParam);
void on_playback_double_click(LPARAM position, int output, HWND window);
void on_playback_click(LPARAM position, int output, HWND window);
// The key's result for the procedure: 0 consumed, else also the default's.
int on_playback_key(HWND window, int output, int key);
void playback_key(int key, HWND window, int output);
void on_playback_timer(int id, HWND window, int output);
void init_playback_output(int output, HWND window);
void layout_playback_page(int output, HWND window, WPARAM wParam, LPARAM lParam);
void paint_playback_page(int output, HWND window);
void erase_playback_page(const Rect* update, HWND window, int output, HDC dc);
void close_playback_page(HWND window, int output);
// The template open_playback builds from the layout and the screen.
DialogTemplate playback_dialog_template();
// The template of a playback window: the layout's rectangle held as margins
// from the screen's edges; the default size stands in without a screen.
DialogTemplate playback_window_template(const ControlLayout* item, int default_width, int default_height);
// The messages both outputs' playback windows handle alike; true when the
// message ends there (the procedure returns 0), else it goes on to the default.
bool playback_shared_message(HWND window, int output, int message, WPARAM wParam, LPARAM lParam);
// The buttons both playback windows answer alike; false for any other.
bool playback_shared_command(HWND window, int output, WPARAM wParam);

// The three flags of the export dialogs the page clears at its start.
extern int32_t filemanage_from_playback;
extern int32_t export_busy;
extern int32_t export_cancelled;
