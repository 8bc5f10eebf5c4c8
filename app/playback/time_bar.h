// The time bar under the playback video: recordings as coloured runs in the
// record and result rows, smart-search marks, the cursor, the thumbnail
// popup and the day-level messages of the playback window. GUI thread; no
// allocation while painting.
#pragma once
#include <cstdint>

#include "core/device/playback_state.h"
#include "lumgui.h"

constexpr int SMART_MARK_MAX = 12000;

struct time_bar_segment {
  int32_t type;
  int32_t x;      // client column of the playback window
  int32_t width;  // 0: empty slot
};

struct smart_mark {
  int32_t x;
  int32_t width;
};

// The output's 4000 segments (outputs 0..3; above 3 the current output's).
const time_bar_segment* time_bar_segments(int output);

void create_time_bar_control(HWND window, int left, int right, int bottom);
// The same from the output's layout and pictures.
void create_output_time_bar(HWND window, int output, int left, int right, int bottom);
void get_time_bar_x_range(int output, int* left, int* right);
void build_time_bar_segments(int output, const record_span_list& list);
int build_smart_search_marks();
void paint_time_bar_segments(int output, HDC dc, int y_offset);
void paint_result_row_segments(int output, HDC dc);
void paint_smart_search_marks(int output, HDC dc);
void paint_record_row(int output, HDC dc);
void paint_result_row(int output, HDC dc);
void paint_smart_rule_overlay(int output, HWND window, HDC dc);
void paint_bottom_bar_background(int output, HDC dc, int left, int top, int right, int bottom);
void refresh_after_start(HWND window, int output);
void set_time_bar_cursor(int64_t time, int output, HWND window);
void update_thumbnail_popup(int output, HWND window);
void restart_day_playback(HWND window, int output);
void step_to_recorded_day(int output, HWND window);
void set_time_bar_day(int64_t time, HWND window, int output);

// The pointer-over-bar flag, its expiry count and the cursor-drag words the
// thumbnail timer reads; one set for all outputs.
struct time_bar_hover {
  int32_t hovering = 0;
  int32_t count = 0;
  int32_t thumbnail_drag = 0;
  int32_t cursor_drag[2]{};  // main, auxiliary
  int32_t drag_words[4][2]{};
};
time_bar_hover& time_bar_hover_state();
void reset_time_bar_store();
