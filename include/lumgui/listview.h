// The list view ("ListView"): a heading row of columns over rows of cells,
// with check boxes, tree rows that fold, pictures and bars in cells, sorting
// by column and editors over cells. It is a scroll view whose items carry
// the rows; rows are addressed by their handle (ListViewRow*) or by their
// 0-based index in list order (hidden rows count).
#pragma once
#include <cstddef>
#include <cstdint>

#include "lumgui/scrollview.h"

struct Bitmap;
struct ListViewRow;  // a row handle

// Style bits.
#define LVS_EDIT_CLICK 0x1
#define LVS_CARET_EDIT 0x4
#define LVS_TIPS 0x8
#define LVS_STRIPED 0x10
#define LVS_TREE 0x4000
#define LVS_PLAIN_HILIGHT 0x8000

// Row flags (ListViewItemInfo::flags).
#define LVIF_FOLDED 0x1
#define LVIF_CHECK_BY_PRESS 0x4
#define LVIF_NOT_CHECKABLE 0x20

// Cell flags (ListViewSubItemInfo::flags).
#define LVCF_BITMAP 0x1
#define LVCF_ICON 0x2
#define LVCF_CHECKBOX 0x4
#define LVCF_COMBO_EDITOR 0x8
#define LVCF_BAR 0x10
#define LVCF_SELECT_DBLCLK 0x40

// Column flags.
#define LVCOL_RIGHT 0x1
#define LVCOL_CENTER 0x2
#define LVCOL_HEAD_RIGHT 0x4
#define LVCOL_HEAD_CENTER 0x8
#define LVCOL_HEAD_CHECKBOX 0x10
#define LVCOL_HEAD_FIXED 0x20

typedef int (*ListViewTextCompare)(const char* a, const char* b, size_t length);

struct ListViewSortInfo {
  int32_t column;
  int32_t reserved;
  HWND window;
};
typedef int (*ListViewRowCompare)(HWND window, ListViewRow* a, ListViewRow* b, ListViewSortInfo* info);

struct ListViewItemInfo {
  int32_t position;
  int32_t height;  // < 1: the window font size + 6
  LPARAM add_data;
  uint32_t flags;
};

struct ListViewColumnInfo {
  int32_t index;  // < 0 or >= count appends
  int32_t width;  // <= 0: 62; else at least 10
  char* heading;
  int32_t text_length;  // buffer length for MSG_LV_GET_COLUMN
  int32_t word_a;
  ListViewRowCompare compare;
  uint32_t flags;
};

struct ListViewSubItemInfo {
  uint32_t flags;
  int32_t row;
  int32_t column;
  char* text;
  int32_t text_length;  // MSG_LV_GET_SUBITEM_TEXT: the buffer's length when non-zero
  DWORD bar_colour;
  int32_t bar_start, bar_end;
  DWORD text_colour;
  const void* image;  // Bitmap* or Icon*
};

struct ListViewFindInfo {
  uint32_t flags;  // 1 texts, 2 add data
  int32_t start;
  int32_t last_text;
  char** texts;
  LPARAM add_data;
};

typedef void (*ListViewHeadDraw)(HWND window, int column, HDC dc, const Rect* rect);
struct ListViewHeaderDraw {
  ListViewHeadDraw background;
  ListViewHeadDraw column;
};

// Shared by all list views: the answer to MSG_QUERY_KEY_HANDLING (25, 29 in
// the column mode).
#define LISTVIEW_KEYS_IDLE 25
#define LISTVIEW_KEYS_COLUMNS 29
extern int32_t ListViewKeyHandling;

LRESULT ListViewCtrlProc(HWND window, int message, WPARAM wParam, LPARAM lParam);
// The width of a row's or a heading's check box; what a check-box column
// gives it before its text is this and a 2-pixel gap.
int CheckBoxWidth();

#define MSG_LV_ADD_ITEM 0xF110
#define MSG_LV_SET_ITEM 0xF111
#define MSG_LV_ADD_COLUMN 0xF112
#define MSG_LV_DEL_ITEM 0xF113
#define MSG_LV_DEL_COLUMN 0xF115
#define MSG_LV_SORT_BY_COLUMN 0xF116
#define MSG_LV_SET_SUBITEM_COLOR 0xF117
#define MSG_LV_FIND_ITEM 0xF118
#define MSG_LV_GET_SUBITEM_TEXT 0xF119
#define MSG_LV_GET_ITEM_COUNT 0xF11A
#define MSG_LV_GET_COLUMN_COUNT 0xF11B
#define MSG_LV_GET_SELECTED_ITEM 0xF11C
#define MSG_LV_DEL_ALL_ITEMS 0xF11D
#define MSG_LV_SET_COLUMN_TEXT 0xF11E
#define MSG_LV_SELECT_ITEM 0xF11F
#define MSG_LV_SHOW_ITEM 0xF120
#define MSG_LV_GET_SUBITEM_TEXT_LEN 0xF121
#define MSG_LV_SET_COLUMN 0xF122
#define MSG_LV_SET_SUBITEM_TEXT 0xF123
#define MSG_LV_SET_SUBITEM 0xF124
#define MSG_LV_GET_COLUMN 0xF125
#define MSG_LV_GET_COLUMN_WIDTH 0xF126
#define MSG_LV_GET_ITEM_INFO 0xF127
#define MSG_LV_GET_CHECK 0xF12A
#define MSG_LV_SET_CHECK 0xF12B
#define MSG_LV_CLEAR_CHECK 0xF12C
#define MSG_LV_SET_EDIT_CELL 0xF12D
#define MSG_LV_GET_EDIT_CELL 0xF12E
#define MSG_LV_GET_ITEM_BY_INDEX 0xF12F
#define MSG_LV_REMOVE_CHECKBOX 0xF132
#define MSG_LV_ADD_CHECKBOX 0xF133
#define MSG_LV_SORT_ITEMS 0xF134
#define MSG_LV_SET_ITEM_HEIGHT 0xF135
#define MSG_LV_SET_HEADER_HEIGHT 0xF136
#define MSG_LV_GET_ITEM_DATA 0xF137
#define MSG_LV_SET_ITEM_DATA 0xF138
#define MSG_LV_SELECT_AND_SHOW 0xF139
#define MSG_LV_SUSPEND_REFRESH 0xF13A
#define MSG_LV_RESUME_REFRESH 0xF13B
#define MSG_LV_GET_CHECK_BY_INDEX 0xF13D
#define MSG_LV_SET_CHECK_BY_INDEX 0xF13E
#define MSG_LV_CLEAR_CHECK_BY_INDEX 0xF13F
#define MSG_LV_SET_COMPARE 0xF140
#define MSG_LV_GET_RELATED_ITEM 0xF141
#define MSG_LV_FOLD_ITEM 0xF142
#define MSG_LV_SET_HEADER_DRAW 0xF143
#define MSG_LV_GET_ITEM_POSITION 0xF144
#define MSG_LV_SET_HEADER_CHECK 0xF145
#define MSG_LV_GET_HEADER_CHECK 0xF146
#define MSG_LV_SET_CHECK_LOCK 0xFF43
#define MSG_LV_SCROLL 0xFF44
#define MSG_LV_TOGGLE_HEADER_CHECK 0xFF46
#define MSG_LV_SET_CHECK_LOCK2 0xFF47

// MSG_LV_GET_RELATED_ITEM kinds.
#define LV_RELATED_PARENT 1
#define LV_RELATED_FIRST_CHILD 2
#define LV_RELATED_NEXT_SIBLING 3
#define LV_RELATED_PREV_SIBLING 4

// Notification codes.
#define NOTIFY_LV_EDIT_CELL_CLICKED 1
#define NOTIFY_LV_PRESS_OUTSIDE 3
#define NOTIFY_LV_ITEM_RDOWN 4
#define NOTIFY_LV_ITEM_RUP 5
#define NOTIFY_LV_HEADER_RDOWN 6
#define NOTIFY_LV_HEADER_RUP 7
#define NOTIFY_LV_KEY 8
#define NOTIFY_LV_ITEM_DBLCLK 9
#define NOTIFY_LV_FOLDED 12
#define NOTIFY_LV_UNFOLDED 13
#define NOTIFY_LV_ITEM_CHECKED 14
#define NOTIFY_LV_ITEM_UNCHECKED 15
#define NOTIFY_LV_ALL_CHECKED 16
#define NOTIFY_LV_ALL_UNCHECKED 17
#define NOTIFY_LV_CELL_CLICKED 20  // + column index
