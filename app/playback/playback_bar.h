// Where the playback window's video area lies and which of its bars and
// buttons are shown, hidden, enabled or disabled for the play mode and state.
// GUI thread; operations on a control the window lacks do nothing.
#pragma once
#include <cstdint>

#include "lumgui.h"

// Control ids of the playback page.
enum PlaybackControlId {
  ID_VOICE_OFF = 0x4400,
  ID_CLIP_START = 0x4401,
  ID_SNAPSHOT = 0x4402,
  ID_LOCK = 0x4403,
  ID_TAG_DEFAULT = 0x4404,
  ID_TAG_CUSTOM = 0x4405,
  ID_TAG_MANAGE = 0x4406,
  ID_DIGITAL_ZOOM = 0x4407,
  ID_VOICE_ON = 0x4408,
  ID_CLIP_STOP = 0x4409,
  ID_VOLUME = 0x440F,
  ID_PLAY_BACKWARD = 17424,
  ID_STOP = 17425,
  ID_PLAY = 17426,
  ID_JUMP_BACKWARD = 17427,
  ID_JUMP_FORWARD = 17428,
  ID_SPEED_DOWN = 17429,
  ID_SPEED_UP = 17430,
  ID_PREV = 17431,
  ID_NEXT = 17432,
  ID_PAUSE_BACKWARD = 17433,
  ID_PAUSE = 17434,
  ID_HIDE_CONTROLS = 17440,
  ID_SPEED_TEXT = 17466,
  ID_DRAW_FRAME = 17472,
  ID_MODE_NORMAL = 17488,
  ID_MODE_PICTURE = 17493,
  ID_MENU_NORMAL = 17504,
  ID_MENU_EVENT = 17505,
  ID_MENU_TAG = 17506,
  ID_MENU_SMART = 17507,
  ID_MENU_DEVICE = 17508,
  ID_MENU_PICTURE = 17509,
  ID_PIC_FIRST = 17520,
  ID_PIC_LAST = 17525,
  ID_DEV_PROGRESS = 17536,
  ID_DEV_PAUSE = 17537,
  ID_DEV_PLAY = 17538,
  ID_DEV_STOP = 17539,
  ID_DEV_SPEED_DOWN = 17540,
  ID_DEV_SPEED_UP = 17541,
  ID_DEV_SPEED_TEXT = 17542,
  ID_SMART_SEARCH = 17552,
  ID_SMART_STOP = 17553,
  ID_SMART_PLAY = 17554,
  ID_SMART_PAUSE = 17555,
  ID_SMART_LEGEND = 17568,
  ID_LEGEND_NORMAL = 17376,
  ID_LEGEND_EVENT = 17377,
};

void layout_playback_areas(int output, HWND window, int mode);
void refresh_playback_bar(HWND window, int output);
void refresh_device_file_bar(int output, HWND window);
void refresh_smart_bar(HWND window, int output);
void update_play_buttons(HWND window, int output);
void update_device_play_buttons(HWND window, int output);
void update_smart_play_buttons(HWND window, int output);
void update_play_buttons_for_mode(HWND window, int output, int mode);
void update_voice_buttons(int output, HWND window, int backward);
void update_clip_buttons(int output, HWND window);
void update_tag_buttons(int output, HWND window);
void update_lock_button(int output, HWND window);
void update_snapshot_button(int output, HWND window);
void update_zoom_button(int output, HWND window);
void update_prev_next_buttons(int output, int position, HWND window);
void update_prev_next_labels(int output, HWND window, int mode);
void update_speed_labels(int index, int output, HWND window);
// The label of a speed index into 32 bytes.
void format_speed_label(int index, char* buffer);
void refresh_speed_label(int output, HWND window);
void show_mode_tool_buttons(HWND window, int mode);
void show_normal_controls(int show, HWND window);
void show_picture_mode_controls(int show, HWND window);
void show_device_file_controls(int show, HWND window);
void show_smart_controls(int show, HWND window);
// The mode popup menu; its items name the mode pictures loaded for the page.
HMENU create_mode_popup_menu();
void redraw_time_bar(int output, HWND window);
int64_t time_bar_cursor_time(int output, HWND window);
int64_t current_play_time(int output, HWND window);
void select_result_item(int position, int slot, int output);
int get_search_result_count(int output);

// Shows a control as the bars do: main windows through the desktop, others
// with a frame repaint; both are told their new show state.
void show_control(HWND control);
