// The list view's private records and what its message, painting, input and
// sorting files share.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "lumgui/listview.h"

// Holds the records that the list view's painting, input and sorting code work on. A ListViewData
// serves one window and owns the columns. A ListViewRow owns its cells by value and is tied into
// the tree by plain pointers to its parent, children and next sibling. A cell is matched to its
// column by its place in the vector, and a row may hold fewer cells than there are columns, so an
// index needs checking against both.
struct ListViewCell {
  uint32_t flags = 0;
  int32_t column = 0;
  bool has_text = false;
  std::string text;
  DWORD bar_colour = 0;
  int32_t bar_start = 0, bar_end = 0;
  DWORD text_colour = 0;
  const void* image = nullptr;
  HWND editor = 0;  // the combo box laid over the cell, 0 none
};

struct ListViewRow {
  std::vector<ListViewCell> cells;
  uint32_t flags = 0;
  int32_t height = 0;
  int32_t level = 0;
  int32_t checked = 0;
  int32_t checkable = 1;
  int32_t position = 0;
  ListViewRow* next_sibling = nullptr;
  ListViewRow* first_child = nullptr;
  ListViewRow* parent = nullptr;
  ListViewRow* last_child = nullptr;  // so appending a child does not walk the siblings
  int32_t children = 0;
  // FoldRow takes this many list items after the row's own as its subtree, so a stale count would
  // hide or show the wrong rows.
  int32_t descendants = 0;
  LPARAM add_data = 0;
  ListItem* item = nullptr;
};

struct ListViewColumn {
  int32_t x = 0;
  int32_t width = 0;
  // Starts as LV_SORT_ASCENDING, and a heading click flips it before sorting, so the first click
  // sorts descending.
  int32_t sort_order = 2;
  std::string heading;
  ListViewRowCompare compare = nullptr;
  // 1 is checked and 0 unchecked; 2 is set when a single row is pressed, is drawn as unchecked,
  // and lets the next heading press check the rows.
  int32_t check_state = 2;
  int32_t word_a = 0;
  uint32_t flags = 0;
};

// Pointer state bits.
#define LV_POINTER_CAPTURE 0x10
#define LV_POINTER_RESIZE 0x1
#define LV_POINTER_HEAD_PRESSED 0x2
#define LV_POINTER_IN_HEAD 0x4
#define LV_POINTER_ROW_PRESSED 0x8

#define LV_SORT_ASCENDING 2
#define LV_SORT_DESCENDING 1

struct ListViewData {
  ScrollViewData sv;  // first: the scroll view reads the record as its own
  int32_t head_height = 0;
  int32_t total_width = 0;
  DWORD hilight_colour = 0;
  // Counted from 1 in the column key mode, so column index 0 is 1 here; 0 and -1 both mean that no
  // column is chosen.
  int32_t key_column = -1;
  int32_t resize_column = -1;
  int32_t pressed_column = -1;
  uint32_t pointer = 0;
  std::vector<ListViewColumn> columns;
  HWND window = 0;
  ListViewTextCompare text_compare = nullptr;
  ListViewRowCompare row_compare = nullptr;
  int32_t sort_order = 0;
  int32_t sort_column = 0;
  ListViewRow root;
  ListViewHeaderDraw head_draw{};
  // Either one being nonzero stops the heading from checking the rows; lock2 also stops a press
  // from checking one row. Unchecking by these ways stays allowed.
  int32_t lock1 = 0, lock2 = 0;
  int32_t edit_column = 0, caret_x = 0, edit_flag = 0;

  int column_count() const { return int(columns.size()); }
};

ListViewData* ListViewRecord(HWND window);

// Rows.
ListViewRow* RowOfItem(const ListItem* item);
ListViewRow* RowAt(ListViewData* d, int index);
int RowIndex(ListViewData* d, const ListViewRow* row);
int RowCount(const ListViewData* d);
void SetRowChecked(HWND window, ListViewData* d, ListViewRow* row, int checked);
void RefreshRow(ListViewData* d, ListViewRow* row);
int DefaultRowHeight(HWND window);

// Geometry and painting.
int CheckBoxHeight();
int FoldBoxWidth();
int HeadingStripHeight(HWND window, const ListViewData* d);
void PaintListView(HWND window, HDC dc, ListViewData* d);
void DrawListViewRow(HWND window, ListItem* item, HDC dc, Rect* rect);
void SetContentWidth(HWND window, ListViewData* d);
void ChooseHilightColour(HWND window, ListViewData* d);

// Input.
LRESULT ListViewInput(HWND window, ListViewData* d, int message, WPARAM wParam, LPARAM lParam, bool* handled);
int FoldRow(HWND window, ListViewData* d, ListViewRow* row, int fold);
void SetColumnWidth(HWND window, ListViewData* d, int index, int width);

// Sorting and editing.
int SortListViewRows(HWND window, ListViewData* d, ListViewRowCompare compare, int column, int order);
int CompareListViewCells(const ListViewData* d, const ListViewRow* a, const ListViewRow* b, int column);
void PlaceComboEditor(HWND window, ListViewData* d, ListViewRow* row, int row_index, int column);
void DestroyCellEditor(ListViewCell& cell);
void SetEditCell(HWND window, ListViewData* d, int column, int caret_x);
LRESULT GetEditCell(ListViewData* d, WPARAM wParam, LPARAM lParam);
