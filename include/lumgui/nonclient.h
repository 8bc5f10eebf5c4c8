// A window's frame: hit codes, scroll bars and the frame-size helpers, and
// the pointer look-up and auto-repeat message of the default procedures.
#pragma once
#include "lumgui/types.h"

// Hit codes answered to MSG_LOCATE_POINT and passed with frame messages.
#define HIT_OUTSIDE 1
#define HIT_MENU_BAR 2
#define HIT_NONE 4
#define HIT_CLIENT 12
#define HIT_ICON 20
#define HIT_CLOSE_BUTTON 21
#define HIT_MAXIMISE_BUTTON 22
#define HIT_MINIMISE_BUTTON 23
#define HIT_HORZ_SCROLL_BAR 24
#define HIT_VERT_SCROLL_BAR 25
#define HIT_CAPTION 33
#define HIT_BORDER_TOP 35
#define HIT_BORDER_BOTTOM 36
#define HIT_BORDER_LEFT 37
#define HIT_BORDER_RIGHT 38
#define HIT_CORNER_TOP_LEFT 39
#define HIT_CORNER_TOP_RIGHT 40
#define HIT_CORNER_BOTTOM_LEFT 41
#define HIT_CORNER_BOTTOM_RIGHT 42

// Scroll codes: wParam of MSG_HORZ_SCROLL and MSG_VERT_SCROLL.
#define SCROLL_LINE_UP 1
#define SCROLL_LINE_DOWN 2
#define SCROLL_LINE_LEFT 3
#define SCROLL_LINE_RIGHT 4
#define SCROLL_PAGE_UP 5
#define SCROLL_PAGE_DOWN 6
#define SCROLL_PAGE_LEFT 7
#define SCROLL_PAGE_RIGHT 8
#define SCROLL_THUMB_POSITION 9
#define SCROLL_THUMB_TRACK 10
#define SCROLL_END 11

// Bar numbers.
#define SCROLLBAR_HORZ 1
#define SCROLLBAR_VERT 2

#define SCROLLINFO_RANGE 1
#define SCROLLINFO_PAGE 2
#define SCROLLINFO_POS 4

struct ScrollInfo {
  int size;
  int mask;
  int min;
  int max;
  int page;
  int position;
};

// Each answers 0 for an invalid handle, the desktop or a bar the window
// does not have, else 1; EnableScrollBar and ShowScrollBar also answer 0 when
// nothing changes. Positions stay within min .. the last position (max - page
// + 1 for pages of 2 or more). Any thread; the redraws go straight to the
// window's procedure on the calling thread.
int GetScrollPos(HWND window, int bar, int* position);
int GetScrollRange(HWND window, int bar, int* min, int* max);
int SetScrollPos(HWND window, int bar, int position);
int SetScrollRange(HWND window, int bar, int min, int max);
int SetScrollInfo(HWND window, int bar, const ScrollInfo* info, int redraw);
int GetScrollInfo(HWND window, int bar, ScrollInfo* info);
int EnableScrollBar(HWND window, int bar, int enable);
int ShowScrollBar(HWND window, int bar, int show);

// Window sizes for a wanted client size.
int ClientWidthToWindowWidth(DWORD style, int client_width);
int ClientHeightToWindowHeight(DWORD style, int client_height, int has_menu);

// A 2-pixel outline in the pen colour, inside the rectangle (right and
// bottom exclusive); the brush colour is kept. Answers 0.
int Rectangle2(HDC dc, int left, int top, int right, int bottom);
// A rule with 10-pixel ticks at both ends and its twin 10 pixels away.
void DrawDoubleLine(HDC dc, int x0, int y0, int x1, int y1);

// The message repeated on every MSG_NO_INPUT_TICK while a scroll arrow is
// held: a null window clears it, HWND_INVALID changes nothing.
void SetAutoRepeatMessage(HWND window, int message, WPARAM wParam, LPARAM lParam);
// The control (or main window) under the pointer, 0 when none.
HWND GetWindowUnderCursor();
