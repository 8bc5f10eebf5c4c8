// The live view's message handlers, as its window procedure dispatches them.
// Main thread.
#pragma once
#include "lumgui.h"

void on_preview_lbutton_down(HWND window, LPARAM position);
void on_preview_lbutton_up(HWND window, LPARAM position);
void on_preview_double_click(HWND window, LPARAM position);
void on_preview_rbutton_up(HWND window, LPARAM position);
void on_preview_wheel_up(HWND window);
void on_power_key(HWND window);
void on_preview_timer(HWND window, int id);
void on_preview_command(HWND window, int id);
// A panel or keypad key: the number, once complete, is acted on as at the
// pause's end.
void on_preview_digit_key(HWND window, int key);
// MSG_STARTUP_IDLE, also called by the quick toolbar.
void auto_lock_output(int output);

void on_startup_step(HWND window);
void on_disk_check_question(HWND window);
void start_disk_check(HWND window);

// 1 when the channel may be used on the output; otherwise a box says why, 0.
int check_channel_exists(HWND window, int channel, int output);
void show_chan_not_supported(HWND window, int channel);
void reopen_ptz_control(int output, HWND window);
// Repaints the zoom overview, view mode 0, idle lock on, the menu-alpha slot
// freed and the normal cursor.
void leave_digital_zoom(HWND window);
