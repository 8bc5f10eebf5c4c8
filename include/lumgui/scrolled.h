// Scrolled windows: a content area larger than the control, of which a
// visible part is shown inside the client area between four margins, held in
// step with the window's two scroll bars. The scroll view, the list view and
// the scroll window keep a ScrollData at the start of their private record
// (second additional data word) and pass what they leave to
// DefaultScrolledProc.
#pragma once
#include <cstdint>

#include "lumgui/types.h"

// Keys the scrolled controls read beside those of lumgui/input.h.
#define KEY_CODE_HOME 102
#define KEY_CODE_PAGE_UP 104
#define KEY_CODE_END 107
#define KEY_CODE_PAGE_DOWN 109
#define KEY_CODE_SELECT 127

// Horizontal scroll codes beside those of lumgui/nonclient.h: by a given
// distance (lParam) to the left or to the right.
#define SCROLL_BY_LEFT 12
#define SCROLL_BY_RIGHT 13

// Scroll-bar modes.
#define SCROLLED_BARS_ALWAYS 0
#define SCROLLED_BARS_AUTO 1
#define SCROLLED_BARS_NEVER 2

struct ScrollData;
// Called after the content moved (flag 0) or a size changed (flag 1: the
// whole window wants repainting).
typedef void (*ScrollContentMoved)(HWND window, ScrollData* data, int flag);

struct ScrollData {
  uint16_t h_line, v_line;  // arrow steps
  uint16_t h_page, v_page;  // page steps
  int32_t content_x, content_y;
  int32_t content_width, content_height;
  uint16_t visible_width, visible_height;
  uint16_t left_margin, top_margin, right_margin, bottom_margin;
  HWND window;
  int32_t bar_mode;
  ScrollContentMoved moved;
};

void scrolled_init(HWND window, ScrollData* data, int visible_width, int visible_height);
void scrolled_init_contsize(HWND window, ScrollData* data);
void scrolled_init_margins(ScrollData* data, int left, int top, int right, int bottom);
void scrolled_set_margins(ScrollData* data, const Rect* margins);
void scrolled_recalc_areas(HWND window, ScrollData* data, int visible_width, int visible_height);
void scrolled_set_visible(HWND window, ScrollData* data);
// The new size when it changed, else 0.
int scrolled_set_cont_width(HWND window, ScrollData* data, int width);
int scrolled_set_cont_height(HWND window, ScrollData* data, int height);
// -1 keeps a coordinate; 1 when one was set.
int scrolled_set_cont_pos(HWND window, ScrollData* data, int x, int y);
void scrolled_make_pos_visible(HWND window, ScrollData* data, int x, int y);
void scrolled_visible_to_content(const ScrollData* data, int* x, int* y);
// With both pointers: 0 when the point lies in the visible area, else -1.
int scrolled_content_to_visible(const ScrollData* data, int* x, int* y);
void scrolled_hscroll(HWND window, ScrollData* data, int code, int value);
void scrolled_vscroll(HWND window, ScrollData* data, int code, int value);
void scrolled_set_scrollval(ScrollData* data, int horizontal, int vertical);
void scrolled_set_scrollpageval(ScrollData* data, int horizontal, int vertical);
void scrolled_set_hscrollinfo(HWND window, ScrollData* data);
void scrolled_set_vscrollinfo(HWND window, ScrollData* data);
// Invalidates a rectangle whose y coordinates are content coordinates; a
// right edge of 0 stands for the whole row.
void scrolled_refresh_rect(ScrollData* data, const Rect* rect);

LRESULT DefaultScrolledProc(HWND window, int message, WPARAM wParam, LPARAM lParam);

// Messages of every scrolled control.
#define MSG_SCROLLED_SET_CONT_WIDTH 0xF306
#define MSG_SCROLLED_SET_CONT_HEIGHT 0xF307
#define MSG_SCROLLED_GET_MARGINS 0xF30B
#define MSG_SCROLLED_SET_MARGINS 0xF311
#define MSG_SCROLLED_GET_LEFT_MARGIN 0xF312
#define MSG_SCROLLED_GET_TOP_MARGIN 0xF313
#define MSG_SCROLLED_GET_RIGHT_MARGIN 0xF314
#define MSG_SCROLLED_GET_BOTTOM_MARGIN 0xF315
#define MSG_SCROLLED_GET_VISIBLE_WIDTH 0xF316
#define MSG_SCROLLED_GET_VISIBLE_HEIGHT 0xF317
#define MSG_SCROLLED_GET_CONT_WIDTH 0xF318
#define MSG_SCROLLED_GET_CONT_HEIGHT 0xF319
#define MSG_SCROLLED_SET_CONT_SIZE 0xF31A
#define MSG_SCROLLED_GET_CONT_X 0xF31B
#define MSG_SCROLLED_GET_CONT_Y 0xF31C
#define MSG_SCROLLED_SET_CONT_POS 0xF31D
#define MSG_SCROLLED_MAKE_POS_VISIBLE 0xF328
#define MSG_SCROLLED_GET_HLINE 0xF32B
#define MSG_SCROLLED_GET_VLINE 0xF32C
#define MSG_SCROLLED_GET_HPAGE 0xF32D
#define MSG_SCROLLED_GET_VPAGE 0xF32E
#define MSG_SCROLLED_SET_LINE 0xF32F
#define MSG_SCROLLED_SET_PAGE 0xF330
