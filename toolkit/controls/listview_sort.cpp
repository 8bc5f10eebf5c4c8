// Sorting the list view's rows, and the editors and caret it places over
// cells for the page to edit with.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "controls/listview_data.h"
#include "lumgui/bitmap.h"
#include "lumgui/caret.h"
#include "lumgui/message.h"
#include "lumgui/msgnum.h"
#include "lumgui/nonclient.h"
#include "lumgui/sysres.h"
#include "lumgui/window.h"

namespace {

// Orders the rows of a list view and places the combo box editors and caret used to edit its
// cells. SortListViewRows stores the comparison, column and order in the record, then has the item
// list call compare_rows, which reads them back and falls to CompareListViewCells for plain text.
// PlaceComboEditor and DestroyCellEditor share the handle kept in each cell, and SetEditCell
// stores the position that GetEditCell reports.
constexpr DWORD kComboEditorKind = 3;

// The list view being sorted, so that each comparison need not look it up.
thread_local ListViewData* sorting = nullptr;

// Answers only -1 or 1, so equal rows come out as 1. Outside SortListViewRows the pointer is null
// and the record is found through the list's context.
int compare_rows(ItemList* list, ListItem* a, ListItem* b) {
  ListViewData* d = sorting ? sorting : ListViewRecord(list->context);
  if (!d) return 1;
  ListViewRow* ra = RowOfItem(a);
  ListViewRow* rb = RowOfItem(b);
  int r = 0;
  if (d->row_compare) {
    ListViewSortInfo info{d->sort_column, 0, d->window};
    r = d->row_compare(d->window, ra, rb, &info);
    // A tie in the row comparison is settled by the text of column 1.
    if (r == 0) r = CompareListViewCells(d, ra, rb, 1);
  } else {
    r = CompareListViewCells(d, ra, rb, d->sort_column);
  }
  if ((d->sort_order == LV_SORT_ASCENDING && r < 0) || (d->sort_order == LV_SORT_DESCENDING && r > 0)) return -1;
  return 1;
}

int heading_picture_height(HWND window) {
  const Bitmap* head = GetStockBitmap("listv_head", -1, -1);
  return head && head->height ? int(head->height) : DefaultRowHeight(window);
}

}  // namespace

int CompareListViewCells(const ListViewData* d, const ListViewRow* a, const ListViewRow* b, int column) {
  if (column < 0 || column >= int(a->cells.size()) || column >= int(b->cells.size())) return -1;
  const std::string& ta = a->cells[size_t(column)].text;
  const std::string& tb = b->cells[size_t(column)].text;
  // The longer length is passed so that a length-limited comparison can tell "ab" from "abc".
  if (d->text_compare) return d->text_compare(ta.c_str(), tb.c_str(), std::max(ta.size(), tb.size()));
  return strcasecmp(ta.c_str(), tb.c_str());
}

int SortListViewRows(HWND, ListViewData* d, ListViewRowCompare compare, int column, int order) {
  if (!compare) {
    if (column < 0 || column >= d->column_count()) return -1;
    // This may still be null, and compare_rows then compares cell text.
    compare = d->columns[size_t(column)].compare;
  }
  d->row_compare = compare;
  d->sort_order = order;
  d->sort_column = column;
  sorting = d;
  const int result = mglist_sort_items(&d->sv.list, reinterpret_cast<void*>(compare_rows), 1);
  // Cleared at once, or a later comparison for another list view would use this record.
  sorting = nullptr;
  return result;
}

void DestroyCellEditor(ListViewCell& cell) {
  if (cell.editor && IsWindow(cell.editor)) DestroyWindow(cell.editor);
  // With the handle cleared, PlaceComboEditor creates a new editor next time.
  cell.editor = 0;
}

// One editor per cell: a repeated request moves and retitles the one there.
void PlaceComboEditor(HWND window, ListViewData* d, ListViewRow* row, int row_index, int column) {
  ListViewCell& cell = row->cells[size_t(column)];
  int x = 0;
  // Widths of 50 and 80 put column 2 at x 130.
  for (int i = 0; i < column && i < d->column_count(); ++i) x += d->columns[size_t(i)].width;
  const int h = row->item ? row->item->height : row->height;
  const int y = h * row_index;
  const int w = column < d->column_count() ? d->columns[size_t(column)].width : 0;
  if (cell.editor && IsWindow(cell.editor)) {
    MoveWindow(cell.editor, x, y, w, h, 1);
    SetWindowText(cell.editor, cell.text.c_str());
    return;
  }
  HWND editor = CreateWindowEx("combobox", cell.text.c_str(), STYLE_CHILD | STYLE_VISIBLE | kComboEditorKind, 0,
                               LPARAM(row_index), x, y, w, h, window, 0);
  // Failure is stored as 0, which the test above reads as no editor.
  cell.editor = editor == HWND_INVALID ? 0 : editor;
}

void SetEditCell(HWND window, ListViewData* d, int column, int caret_x) {
  // Stored before the checks, so GetEditCell reports them even when no caret is shown.
  d->edit_column = column;
  d->caret_x = caret_x;
  if (!(GetWindowStyle(window) & LVS_CARET_EDIT)) return;
  if (column < 0 || column >= d->column_count()) return;
  // A column at 120 scrolled by 40 with caret_x 6 gives 86.
  const int position = d->columns[size_t(column)].x - d->sv.scroll.content_x + caret_x;
  Rect client{};
  GetClientRect(window, &client);
  HideCaret(window);
  if (position > client.right - client.left - 3) {
    SendMessage(window, MSG_HORZ_SCROLL, SCROLL_THUMB_TRACK, LPARAM(position));
    return;
  }
  SetCaretPos(window, position, heading_picture_height(window) + 1);
  ShowCaret(window);
}

LRESULT GetEditCell(ListViewData* d, WPARAM wParam, LPARAM lParam) {
  if (!d) return 0;
  // Either pointer may be null, and its value is then skipped.
  if (auto* column = reinterpret_cast<int*>(wParam)) *column = d->edit_column;
  if (auto* flag = reinterpret_cast<int*>(lParam)) *flag = d->edit_flag;
  return d->caret_x;
}
