// What every button of the playback page's bars and every playback key
// does to the play state, followed by the bar refresh. GUI thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

// The arguments name the output and the window but carry no control id, so a handler that serves
// more than one button has to learn which one was pressed from somewhere other than its
// parameters.
void on_mode_button(int output, HWND window);
void on_drawframe_toggle(int output, HWND window);
void on_voice_off_button(int output, HWND window);
void on_voice_on_button(int output, HWND window);
void on_clip_start_button(int output, HWND window);
void on_clip_stop_button(int output, HWND window);
void on_snapshot_button(int output, HWND window);
void on_lock_button(int output, HWND window);
void add_default_tag(int output, HWND window);
void on_custom_tag_button(int output, HWND window);
void on_tag_manage_button(int output, HWND window);
void on_digital_zoom_button(int output, HWND window);
void on_smart_search_button(int output, HWND window);
void on_play_backward_button(int output, HWND window);
void on_pause_backward_button(int output, HWND window);
void on_stop_button(int output, HWND window);
void on_device_stop_button(int output, HWND window);
void on_play_button(int output, HWND window);
void on_pause_button(int output, HWND window);
void on_jump_button(int output, HWND window);
void on_speed_button(int output, HWND window);
void on_hide_controls_button(int output, HWND window);
void close_playback_window(int output);
void on_time_bar_notify(WPARAM notification, int output, HWND window);

void on_escape_key(int output, HWND window);
void on_enter_key(int output, HWND window);
void on_up_down_key(int output, HWND window);
void on_left_key(int output, HWND window);
void on_right_key(int output, HWND window);
void on_hide_controls_key(int output, HWND window);
void on_jump_key(int output, HWND window);
// The key code is passed in here, unlike in the other key handlers, because one function covers a
// range of keys and the output and window alone could not tell them apart.
void on_number_key(int output, HWND window, int key);
void on_clip_key(int output, HWND window);
void toggle_control_key_mode(int output);
void on_voice_key(int output, HWND window);
void on_tag_key(int output, HWND window);
// The window comes first here, as it does in set_clip_recording, set_play_direction, play_backward
// and play_forward, while most handlers take the output first. The page code casts HWND to LPARAM
// with static_cast, so it is no pointer type, and the compiler may accept swapped arguments
// without a word. Check the order at each call.
void on_direction_key(HWND window, int output);
void on_enlarge_key(int output, HWND window);
void on_speed_key(int output, HWND window);
void on_next_window_key(int output, HWND window);

void toggle_voice(int output, HWND window);
void set_clip_recording(HWND window, int output, int start);
void show_clip_error(HWND window, int code);
void set_play_direction(HWND window, int output, int backward);
void play_backward(HWND window, int output);
void play_forward(HWND window, int output);
void pause_playback(int output, HWND window);
int jump_by_key(int output);

// The tag name the default tag button builds ("TAG").
const char* last_default_tag_name();
