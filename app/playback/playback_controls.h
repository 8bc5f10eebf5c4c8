// The skinned controls of the playback page, created once at its start
// from the 'playback' layout: top bar, side-bar sheets, bottom bars, time
// bar, legend and the thumbnail popup. GUI thread.
#pragma once
#include "lumgui.h"

// The x and text width of a record-type legend entry (0 normal, 1 event,
// 2 smart) for the page's painter.
struct legend_entry {
  int x;
  int text_width;  // -1 without a caption
};
const legend_entry& playback_legend(int kind);
// The side of a legend entry's colour box.
constexpr int kLegendBoxSize = 16;

void create_playback_controls(HWND window, int output);
// A bar button of the output's layout item and picture in the standard
// skin; HWND_INVALID without the item.
HWND make_bar_button(HWND window, int output, const char* key, int id, DWORD style, int x, int y, const char* picture);
// The top bar's draw-frame button, the first `modes` mode buttons and the
// hide and exit buttons, from the output's layout and pictures.
void create_top_bar_buttons(HWND window, int output, int right, int modes);
void create_output_labels(HWND window, int output, int bottom);
// The play buttons centred between left and right at y, after the tools
// that end at x.
void create_centre_buttons(HWND window, int output, int x, int left, int right, int y);
void create_playback_top_bar(HWND window, int right);
void create_playback_areas(int output, HWND window, const Rect& client);
void create_playback_pic_areas(int output, HWND window, const Rect& client);
void create_playback_labels(HWND window, int bottom);
void create_playback_tool_buttons(HWND window, int left, int right, int bottom);
void create_picture_bar(HWND window, int left, int right, int bottom);
void create_device_file_bar(HWND window, int left, int right, int bottom);
void create_smart_bar(HWND window, int left, int right, int bottom);
// The output's mode popup menu, 0 when none.
HMENU& playback_mode_menu(int output);
