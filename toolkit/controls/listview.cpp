// The list view's records and messages: rows in a tree over the scroll
// view's items, columns, cells, checks and finding rows.
#include <algorithm>
#include <cstring>
#include <new>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "controls/control_record.h"
#include "controls/listview_data.h"
#include "lumgui/caret.h"
#include "lumgui/font.h"
#include "lumgui/gal.h"
#include "lumgui/ime.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/paint.h"
#include "lumgui/sysres.h"
#include "lumgui/trackbar.h"
#include "lumgui/window.h"

// Answers the messages of a list view control whose rows form a tree and whose drawing and
// scrolling rest on a scroll view. ListViewCtrlProc builds the record when the window is created,
// then offers each message first to messages(), next to ListViewInput and last to the scroll view.
// A row lives in two structures at once: the parent and sibling links, and the scroll view's flat
// item list, where it is added in depth-first order. Adding and deleting must change both
// together. Each row also holds one cell per column, so column changes walk all rows. The key
// handling mode, the soft keyboard state and the refresh switch are globals, not part of a
// window's record.
int32_t ListViewKeyHandling = LISTVIEW_KEYS_IDLE;

namespace {

constexpr int kDefaultColumnWidth = 62;
constexpr int kLeastColumnWidth = 10;

// A stock bitmap with zero width or height counts as absent, so callers need only one null test
// before using its size.
const Bitmap* listview_stock(const char* name) {
  const Bitmap* picture = GetStockBitmap(name, -1, -1);
  return picture && picture->width && picture->height ? picture : nullptr;
}

// Installed in listview_create as the list's destroy operation, so a row is freed along with its
// list item. Code that removes an item must not delete the row as well. Cell editors go first,
// because the cells that refer to them vanish with the row.
void destroy_row(HWND, ListItem* item) {
  ListViewRow* row = RowOfItem(item);
  if (!row) return;
  for (ListViewCell& cell : row->cells) DestroyCellEditor(cell);
  delete row;
}

// The row named by a non-zero l, else the row at index w.
ListViewRow* row_or_index(ListViewData* d, WPARAM wParam, LPARAM lParam) {
  return lParam ? reinterpret_cast<ListViewRow*>(lParam) : RowAt(d, int(wParam));
}

// The row named by a non-zero w, else the row at the info's index.
ListViewRow* row_of_subitem(ListViewData* d, WPARAM wParam, const ListViewSubItemInfo* info) {
  if (wParam) return reinterpret_cast<ListViewRow*>(wParam);
  return info ? RowAt(d, info->row) : nullptr;
}

// The bounds are those of the row's own cells, and a null row is accepted. Callers can thus pass a
// lookup result straight in and test just the cell.
ListViewCell* cell_of(ListViewRow* row, int column) {
  if (!row || column < 0 || column >= int(row->cells.size())) return nullptr;
  return &row->cells[size_t(column)];
}

// The top margin keeps the rows below the column head: a head height of 20 gives a top margin of
// 21. It has to be called again whenever head_height changes, as MSG_LV_SET_HEADER_HEIGHT does.
void set_margins(ListViewData* d) {
  Rect margins{1, d->head_height + 1, 1, 1};
  scrolled_set_margins(&d->sv.scroll, &margins);
}

LRESULT listview_create(HWND window) {
  auto* d = new (std::nothrow) ListViewData{};
  if (!d) return -1;
  // This is one value for the whole program, so creating any list view resets the mode for the
  // others too.
  ListViewKeyHandling = LISTVIEW_KEYS_IDLE;
  // Without the checkbox bitmap the control refuses to be created. The test comes before
  // scrollview_init, so deleting the record is all the cleanup needed here.
  if (!listview_stock("checkbox")) {
    delete d;
    return -1;
  }
  IncludeWindowStyle(window, LVS_TIPS);
  const Bitmap* head = listview_stock("listv_head");
  // The head takes the height of its bitmap, or that of a default row if there is none. This must
  // be settled before set_margins and the caret position below, which both use it.
  d->head_height = head ? int(head->height) : DefaultRowHeight(window);
  d->window = window;
  scrollview_init(window, &d->sv);
  set_margins(d);
  // The operations are set after scrollview_init and before any row can be added, so each item
  // meets the list view's own destroy and draw functions.
  d->sv.list.ops.destroy = destroy_row;
  d->sv.list.ops.draw = DrawListViewRow;
  d->text_compare = std::strncmp;
  // The root is a hidden row inside the record. With level -1, its children come out at level 0
  // through the parent->level + 1 rule in add_row.
  d->root.level = -1;
  ChooseHilightColour(window, d);
  if (GetWindowStyle(window) & LVS_CARET_EDIT) {
    Rect client{};
    GetClientRect(window, &client);
    CreateCaret(window, nullptr, 2, client.bottom - client.top - 2);
    SetCaretPos(window, 0, d->head_height + 1);
    HideCaret(window);
  }
  return 0;
}

// Ends the column key mode and puts the global input state back, so that nothing set for this
// window outlives it when destroy calls this.
void listview_leave_column_mode(ListViewData* d) {
  d->key_column = 0;
  InnerKeyModeIdle = 1;
  SoftKeyboardState[1] = 0;
}

// The scroll view part lives inside the record, so it is taken down first. The record is freed
// last, and d must not be used afterwards.
void destroy(HWND window, ListViewData* d) {
  listview_leave_column_mode(d);
  if (GetWindowStyle(window) & LVS_CARET_EDIT) DestroyCaret(window);
  scrollview_destroy(&d->sv);
  DeleteControlRecord(window, d);
}

// Goes to the last child again and again until a row has no children. For A with children B and C,
// where C has child D, the answer is D. A new sibling of A belongs after D in the flat list, not
// right after A.
ListViewRow* last_descendant(ListViewRow* row) {
  while (row->first_child) {
    ListViewRow* child = row->first_child;
    while (child->next_sibling) child = child->next_sibling;
    row = child;
  }
  return row;
}

// Testing the parent's item height as well as its fold flag carries hiding down the tree: a parent
// that is itself hidden has an item of height 0, so its new children are hidden even if it is not
// folded. The root has no item, hence the null test.
bool hidden_under(const ListViewRow* parent) {
  return (parent->flags & LVIF_FOLDED) || (parent->item && parent->item->height <= 0);
}

// Takes the row out of the tree links only; its list item and its own subtree stay as they are.
// The row must have a parent, which add_row ensures by using the root for top-level rows.
void unlink_from_tree(ListViewRow* row) {
  ListViewRow* parent = row->parent;
  ListViewRow* previous = nullptr;
  if (parent->first_child == row) {
    parent->first_child = row->next_sibling;
  } else {
    previous = parent->first_child;
    while (previous && previous->next_sibling != row) previous = previous->next_sibling;
    if (previous) previous->next_sibling = row->next_sibling;
  }
  // previous is still null when the row was the first child, so removing an only child leaves both
  // ends null.
  if (parent->last_child == row) parent->last_child = previous;
  --parent->children;
  // The whole subtree leaves with the row: removing a row with 2 descendants lowers the count of
  // every ancestor, up to the root, by 3. find_row relies on these counts to know where a subtree
  // ends.
  for (ListViewRow* up = parent; up; up = up->parent) up->descendants -= row->descendants + 1;
}

LRESULT add_row(HWND window, ListViewData* d, ListViewRow* parent, const ListViewItemInfo* info) {
  // A row needs at least one column, because its cells are sized from the columns. This matches
  // delete_column, which drops all rows once the last column goes.
  if (!info || d->columns.empty()) return -1;
  auto* row = new (std::nothrow) ListViewRow{};
  if (!row) return -1;
  row->cells.resize(d->columns.size());
  for (size_t i = 0; i < row->cells.size(); ++i) {
    row->cells[i].column = int(i);
    row->cells[i].text_colour = SysPixelIndex[SYSCOLOR_BLACK];
  }
  // The first row added under another row marks the window as a tree. From then on both sort
  // messages refuse, since sorting the flat list would tear children from their parents.
  if (parent)
    IncludeWindowStyle(window, LVS_TREE);
  else
    parent = &d->root;
  ListViewRow* previous = nullptr;
  // The new row goes after the child with this number, counted from one; 0 and negative values
  // count as 1. With 5 children and position 3 the loop stops at the third child, and the row
  // becomes the fourth. A number equal to or above the child count appends.
  const int number = std::max(info->position, 1);
  if (number >= parent->children) {
    previous = parent->last_child;
  } else {
    previous = parent->first_child;
    for (int n = number; n > 1 && previous->next_sibling; --n) previous = previous->next_sibling;
  }
  // The wanted height is kept in the row even while its item is hidden with height 0. It is at
  // least 1 from here on, so a zero in item_info below can only mean a hidden row.
  row->height = info->height < 1 ? DefaultRowHeight(window) : info->height;
  row->level = parent->level + 1;
  row->flags = info->flags;
  row->add_data = info->add_data;
  row->position = info->position;
  row->checkable = (info->flags & LVIF_NOT_CHECKABLE) ? 0 : 1;
  row->parent = parent;
  // previous is null only when the parent has no children yet, so the row then becomes both first
  // and last child.
  ListViewRow* next = previous ? previous->next_sibling : parent->first_child;
  row->next_sibling = previous ? next : nullptr;
  if (previous)
    previous->next_sibling = row;
  else
    parent->first_child = row;
  if (!row->next_sibling) parent->last_child = row;
  ++parent->children;
  for (ListViewRow* up = parent; up; up = up->parent) ++up->descendants;

  ScrollViewItemInfo item_info{info->position, hidden_under(parent) ? 0 : row->height, row};
  ListItem* item = nullptr;
  // Four cases keep the flat list in depth-first order. Between two siblings the next sibling's
  // item marks the place; after the last sibling the row follows that sibling's last descendant; a
  // first child follows its parent; the first row of all has no neighbour to name.
  if (previous && next)
    item = scrollview_add_item_ex(window, &d->sv, nullptr, next->item, &item_info, nullptr);
  else if (previous)
    item = scrollview_add_item(window, &d->sv, last_descendant(previous)->item, &item_info, nullptr);
  else if (parent != &d->root)
    item = scrollview_add_item(window, &d->sv, parent->item, &item_info, nullptr);
  else
    item = scrollview_add_item(window, &d->sv, nullptr, &item_info, nullptr);
  if (item && item_info.height == 0) {
    // The list took the height 0 as "default": hidden rows have none.
    d->sv.list.total_height -= item->height;
    item->height = 0;
    scrolled_set_cont_height(window, &d->sv.scroll, d->sv.list.total_height + 1);
  }
  // No item refers to the row yet, so the destroy operation will not free it. It is unlinked
  // first, which also takes back the counts added above, and then deleted here.
  if (!item) {
    unlink_from_tree(row);
    delete row;
    return -1;
  }
  row->item = item;
  return reinterpret_cast<LRESULT>(row);
}

// Children are put before their parent, so deleting in this order never leaves a row whose parent
// is already freed. The recursion goes as deep as the tree.
void collect_subtree(ListViewRow* row, std::vector<ListViewRow*>& out) {
  for (ListViewRow* child = row->first_child; child; child = child->next_sibling) collect_subtree(child, out);
  out.push_back(row);
}

// The row goes with all rows below it, so that none keeps a link to a freed
// row.
LRESULT delete_row(HWND window, ListViewData* d, ListViewRow* row) {
  // The root is part of the record and has no list item, so it must never be deleted through this
  // path.
  if (!row || row == &d->root || !row->item) return -1;
  unlink_from_tree(row);
  // The subtree is gathered in full before the first deletion, because each deletion frees a row
  // and its links could not be followed afterwards.
  std::vector<ListViewRow*> doomed;
  collect_subtree(row, doomed);
  for (ListViewRow* r : doomed) scrollview_del_item(window, &d->sv, -1, r->item);
  return 0;
}

void delete_all_rows(HWND window, ListViewData* d) {
  // The content width comes from the columns, which stay, so it is saved here and set again after
  // the reset.
  const int width = d->sv.scroll.content_width;
  scrollview_reset_content(window, &d->sv);
  // The rows are gone after the reset, so the root's links and counts must be cleared, or the next
  // add_row would follow freed rows.
  d->root.first_child = d->root.last_child = nullptr;
  d->root.children = d->root.descendants = 0;
  scrolled_set_cont_width(window, &d->sv.scroll, width);
}

// Walks the flat list, which is a ring closed by its head. The step to the next item is read after
// f returns, so f must not delete the row it is given.
template <class F>
void for_each_row(ListViewData* d, F f) {
  for (ListItem* x = d->sv.list.head.next; x != &d->sv.list.head; x = x->next) f(RowOfItem(x));
}

LRESULT add_column(HWND window, ListViewData* d, const ListViewColumnInfo* info) {
  if (!info) return -1;
  int x = 0, y = 0, width = info->width, h = 0;
  ScaleRectByExStyle(GetWindowExStyle(window), &x, &y, &width, &h);
  ListViewColumn column;
  // After scaling, a width of 0 or less gives the default of 62, and a small one is raised to the
  // least width: 5 becomes 10.
  column.width = width <= 0 ? kDefaultColumnWidth : std::max(width, kLeastColumnWidth);
  if (info->heading) column.heading = info->heading;
  column.word_a = info->word_a;
  column.compare = info->compare;
  column.flags = info->flags;
  // An index that is negative or past the end appends the column.
  const int index = info->index < 0 || info->index >= d->column_count() ? d->column_count() : info->index;
  // Each x is the sum of the widths before it. With columns of 30 and 40, inserting one of 20 at
  // index 1 places it at 30 and moves the old second column from 30 to 50.
  column.x = index == 0 ? 0 : d->columns[size_t(index - 1)].x + d->columns[size_t(index - 1)].width;
  d->columns.insert(d->columns.begin() + index, column);
  for (size_t i = size_t(index) + 1; i < d->columns.size(); ++i) d->columns[i].x += column.width;
  // Existing rows get an empty cell at the same index, so that cell numbers and column numbers
  // stay in step.
  for_each_row(d, [&](ListViewRow* row) {
    ListViewCell cell;
    cell.column = index;
    cell.text_colour = SysPixelIndex[SYSCOLOR_BLACK];
    row->cells.insert(row->cells.begin() + index, cell);
  });
  d->total_width += column.width;
  SetContentWidth(window, d);
  return 0;
}

LRESULT delete_column(HWND window, ListViewData* d, int index) {
  if (index < 0 || index >= d->column_count()) return -1;
  const int width = d->columns[size_t(index)].width;
  d->columns.erase(d->columns.begin() + index);
  for (size_t i = size_t(index); i < d->columns.size(); ++i) d->columns[i].x -= width;
  for_each_row(d, [&](ListViewRow* row) {
    if (index < int(row->cells.size())) {
      // The editor has to be destroyed while the cell still exists; erasing the cell would lose
      // the only reference held here.
      DestroyCellEditor(row->cells[size_t(index)]);
      row->cells.erase(row->cells.begin() + index);
    }
  });
  d->total_width -= width;
  if (d->columns.empty()) delete_all_rows(window, d);
  SetContentWidth(window, d);
  return 0;
}

// Compares position values instead of row pointers, so a different row with the same position also
// takes over the highlight. With nothing highlighted, the changed row is chosen.
void highlight_changed_row(ListViewData* d, ListViewRow* row) {
  ListItem* hilight = d->sv.list.hilight;
  if (!hilight || RowOfItem(hilight)->position == row->position) mglist_hilight_item(&d->sv.list, row->item);
}

LRESULT set_subitem(HWND window, ListViewData* d, WPARAM wParam, const ListViewSubItemInfo* info) {
  if (!info) return -1;
  ListViewRow* row = row_of_subitem(d, wParam, info);
  ListViewCell* cell = cell_of(row, info->column);
  if (!cell) return -1;
  cell->text = info->text ? info->text : "";
  // A null text is stored as an empty string but still counts as set, so the text messages answer
  // with length 0 and not with -1.
  cell->has_text = true;
  cell->column = info->column;
  cell->bar_colour = info->bar_colour;
  cell->bar_start = info->bar_start;
  cell->bar_end = info->bar_end;
  cell->text_colour = info->text_colour;
  cell->image = info->image;
  // Flags are added to those the cell has; bits outside this list are ignored.
  cell->flags |=
      info->flags & (LVCF_BITMAP | LVCF_ICON | LVCF_CHECKBOX | LVCF_BAR | LVCF_SELECT_DBLCLK | LVCF_COMBO_EDITOR);
  if (info->flags & LVCF_COMBO_EDITOR) PlaceComboEditor(window, d, row, info->row, info->column);
  RefreshRow(d, row);
  // Only a row named by its handle in wParam can move the highlight; one found by index leaves it
  // alone.
  if (wParam) highlight_changed_row(d, row);
  return 0;
}

LRESULT get_subitem_text(ListViewData* d, WPARAM wParam, ListViewSubItemInfo* info) {
  if (!info) return -1;
  ListViewCell* cell = cell_of(row_of_subitem(d, wParam, info), info->column);
  if (!cell || !cell->has_text || !info->text) return -1;
  size_t length = cell->text.size();
  // A positive text_length is the size of the caller's buffer with the terminator included: for 5,
  // at most 4 characters are copied and the zero goes to index 4 or earlier.
  if (info->text_length > 0) length = std::min(length, size_t(info->text_length - 1));
  std::memcpy(info->text, cell->text.data(), length);
  info->text[length] = 0;
  return 0;
}

LRESULT get_column(ListViewData* d, int index, ListViewColumnInfo* info) {
  if (index < 0 || index >= d->column_count() || !info) return -1;
  const ListViewColumn& c = d->columns[size_t(index)];
  info->width = c.width;
  if (info->heading && info->text_length >= 0) {
    const size_t n = std::min(c.heading.size(), size_t(info->text_length));
    std::memcpy(info->heading, c.heading.data(), n);
    info->heading[n] = 0;
  }
  info->word_a = c.word_a;
  info->compare = c.compare;
  info->flags = c.flags;
  return 0;
}

void invalidate_heading(HWND window, ListViewData* d) {
  Rect client{};
  GetClientRect(window, &client);
  client.bottom = client.top + d->head_height + 2;
  InvalidateRect(window, &client, 1);
}

LRESULT set_column(HWND window, ListViewData* d, const ListViewColumnInfo* info) {
  if (!info || info->index < 0 || info->index >= d->column_count()) return -1;
  ListViewColumn& c = d->columns[size_t(info->index)];
  // A null heading keeps the present text, while word_a, flags and width are taken from the info
  // in any case.
  if (info->heading) c.heading = info->heading;
  c.word_a = info->word_a;
  c.flags = info->flags;
  SetColumnWidth(window, d, info->index, info->width);
  InvalidateRect(window, nullptr, 1);
  return 0;
}

// The first row whose position value is `number`, else the row at that index.
ListViewRow* row_by_number(ListViewData* d, int number) {
  // Position values come from the callers of add_row and need not be unique or match the list
  // order; the first match in the list wins. The index is tried only if no row has that position
  // value.
  for (ListItem* x = d->sv.list.head.next; x != &d->sv.list.head; x = x->next)
    if (RowOfItem(x)->position == number) return RowOfItem(x);
  return RowAt(d, number);
}

bool texts_match(const ListViewData* d, const ListViewRow* row, const ListViewFindInfo* info) {
  if (!info->texts) return false;
  // last_text is the index of the last text, not a count: 1 compares columns 0 and 1. A row with
  // too few cells does not match, and a null entry stands for an empty text.
  for (int i = 0; i <= info->last_text; ++i) {
    if (i >= int(row->cells.size())) return false;
    const char* want = info->texts[i] ? info->texts[i] : "";
    const std::string& have = row->cells[size_t(i)].text;
    // The longer of the two lengths is passed, so with the default strncmp a prefix is no match:
    // "ab" against "abc" is compared over 3 characters and differs.
    const size_t length = std::max(have.size(), std::strlen(want));
    if (d->text_compare(have.c_str(), want, length) != 0) return false;
  }
  return true;
}

LRESULT find_row(ListViewData* d, ListViewRow* start, const ListViewFindInfo* info) {
  if (!info) return 0;
  ListItem* x = nullptr;
  int limit = -1;
  if (start) {
    x = start->item;
    // The flat list holds a row's descendants right after it, so the row itself plus that many
    // items is its subtree: 3 descendants give 4 rows to test. Without a start row the limit
    // begins at -1 and the search runs to the end of the list.
    limit = start->descendants + 1;
  } else {
    ListViewRow* first = RowAt(d, info->start);
    if (!first) first = d->root.first_child;
    x = first ? first->item : nullptr;
  }
  for (; x && x != &d->sv.list.head && limit != 0; x = x->next, --limit) {
    ListViewRow* row = RowOfItem(x);
    // With both flag bits set either test is enough, and the add_data test comes first for each
    // row.
    if ((info->flags & 2) && row->add_data == info->add_data) return reinterpret_cast<LRESULT>(row);
    if ((info->flags & 1) && texts_match(d, row, info)) return reinterpret_cast<LRESULT>(row);
  }
  return 0;
}

LRESULT related_row(ListViewData* d, int kind, ListViewRow* row) {
  if (!row) return 0;
  switch (kind) {
    case LV_RELATED_PARENT: return reinterpret_cast<LRESULT>(row->parent);
    case LV_RELATED_FIRST_CHILD: return reinterpret_cast<LRESULT>(row->first_child);
    case LV_RELATED_NEXT_SIBLING: return reinterpret_cast<LRESULT>(row->next_sibling);
    case LV_RELATED_PREV_SIBLING: {
      // Siblings are linked forwards only, so the previous one is found by walking from the first
      // child. A first child has none and gives 0.
      if (!row->parent || row->parent->first_child == row) return 0;
      ListViewRow* x = row->parent->first_child;
      while (x && x->next_sibling != row) x = x->next_sibling;
      return reinterpret_cast<LRESULT>(x);
    }
  }
  (void)d;
  return 0;
}

void set_all_checks(ListViewData* d, int checked) {
  // This writes the mark on rows without a checkbox as well; the messages that read a check still
  // answer 0 for those.
  for_each_row(d, [&](ListViewRow* row) { row->checked = checked; });
}

LRESULT toggle_header_check(HWND window, ListViewData* d) {
  if (d->columns.empty()) return -1;
  ListViewColumn& first = d->columns.front();
  // Any state other than 1 turns to 1, so the first toggle from an unusual value checks all rows.
  first.check_state = first.check_state == 1 ? 0 : 1;
  set_all_checks(d, first.check_state);
  InvalidateRect(window, nullptr, 1);
  return first.check_state;
}

LRESULT set_checkable(HWND window, ListViewRow* row, int checkable) {
  if (!row) return -1;
  if (row->checkable != checkable) {
    row->checkable = checkable;
    InvalidateRect(window, nullptr, 0);
  }
  return 0;
}

LRESULT messages(HWND window, ListViewData* d, int message, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  // lParam is viewed as both types before the message is known. These are mere casts; each case
  // must read only the one its message carries, and test it for null.
  auto* sub = reinterpret_cast<ListViewSubItemInfo*>(lParam);
  auto* column_info = reinterpret_cast<ListViewColumnInfo*>(lParam);
  switch (message) {
    case MSG_LV_ADD_ITEM:
      return add_row(window, d, reinterpret_cast<ListViewRow*>(wParam),
                     reinterpret_cast<const ListViewItemInfo*>(lParam));
    case MSG_LV_SET_ITEM:
    case MSG_LV_SET_SUBITEM: return set_subitem(window, d, wParam, sub);
    case MSG_LV_ADD_COLUMN: return add_column(window, d, column_info);
    // wParam counts from one here, unlike in the other row messages: 3 names the row at index 2,
    // and 0 turns into index -1. A non-zero lParam names the row directly and wins.
    case MSG_LV_DEL_ITEM: return delete_row(window, d, row_or_index(d, wParam ? wParam - 1 : WPARAM(-1), lParam));
    case MSG_LV_DEL_COLUMN: return delete_column(window, d, int(wParam));
    case MSG_LV_SORT_BY_COLUMN:
      if ((GetWindowStyle(window) & LVS_TREE) || int(wParam) < 0 || int(wParam) >= d->column_count()) return -1;
      return SortListViewRows(window, d, nullptr, int(wParam), LV_SORT_ASCENDING) < 0 ? -1 : 0;
    case MSG_LV_SORT_ITEMS:
      if (GetWindowStyle(window) & LVS_TREE) return -1;
      SortListViewRows(window, d, reinterpret_cast<ListViewRowCompare>(lParam), 0, LV_SORT_ASCENDING);
      return 0;
    case MSG_LV_SET_SUBITEM_COLOR: {
      if (!sub) return -1;
      ListViewRow* row = row_of_subitem(d, wParam, sub);
      ListViewCell* cell = cell_of(row, sub->column);
      if (!cell) return -1;
      cell->text_colour = sub->text_colour;
      RefreshRow(d, row);
      return 0;
    }
    case MSG_LV_FIND_ITEM:
      return find_row(d, reinterpret_cast<ListViewRow*>(wParam), reinterpret_cast<const ListViewFindInfo*>(lParam));
    case MSG_LV_GET_SUBITEM_TEXT: return get_subitem_text(d, wParam, sub);
    case MSG_LV_GET_SUBITEM_TEXT_LEN: {
      if (!sub) return -1;
      ListViewCell* cell = cell_of(row_of_subitem(d, wParam, sub), sub->column);
      return cell && cell->has_text ? LRESULT(cell->text.size()) : -1;
    }
    case MSG_LV_SET_SUBITEM_TEXT: {
      if (!sub || !sub->text) return -1;
      ListViewRow* row = row_of_subitem(d, wParam, sub);
      ListViewCell* cell = cell_of(row, sub->column);
      if (!cell) return -1;
      cell->text = sub->text;
      cell->has_text = true;
      RefreshRow(d, row);
      return 0;
    }
    case MSG_LV_GET_ITEM_COUNT: return d->sv.list.count;
    case MSG_LV_GET_COLUMN_COUNT: return d->column_count();
    case MSG_LV_GET_SELECTED_ITEM: {
      ListViewRow* row = RowOfItem(d->sv.list.hilight);
      // With no selected row the answer is 0 and the caller's integer is left untouched.
      if (row && lParam) *reinterpret_cast<int*>(lParam) = row->position;
      return reinterpret_cast<LRESULT>(row);
    }
    case MSG_LV_DEL_ALL_ITEMS: delete_all_rows(window, d); return 0;
    case MSG_LV_SET_COLUMN_TEXT:
      if (!column_info || !column_info->heading || column_info->index < 0 || column_info->index >= d->column_count())
        return -1;
      d->columns[size_t(column_info->index)].heading = column_info->heading;
      invalidate_heading(window, d);
      return 0;
    case MSG_LV_SELECT_ITEM:
    case MSG_LV_SHOW_ITEM:
    case MSG_LV_SELECT_AND_SHOW: {
      ListViewRow* row = row_or_index(d, wParam, lParam);
      if (!row) return -1;
      if (message != MSG_LV_SHOW_ITEM) mglist_hilight_item(&d->sv.list, row->item);
      if (message != MSG_LV_SELECT_ITEM) mglist_make_item_visible(&d->sv.list, &d->sv.scroll, row->item);
      return 0;
    }
    case MSG_LV_SET_COLUMN: return set_column(window, d, column_info);
    case MSG_LV_GET_COLUMN: return get_column(d, int(wParam), column_info);
    case MSG_LV_GET_COLUMN_WIDTH:
      return int(wParam) >= 0 && int(wParam) < d->column_count() ? d->columns[wParam].width : -1;
    case MSG_LV_GET_ITEM_INFO: {
      auto* info = reinterpret_cast<ListViewItemInfo*>(lParam);
      if (!info) return -1;
      ListViewRow* row = wParam ? reinterpret_cast<ListViewRow*>(wParam) : RowAt(d, info->position);
      if (!row) return -1;
      // The height comes from the item, not from the row, so a row added under a folded parent
      // reports 0 and not the height it was given.
      info->height = row->item->height;
      info->add_data = row->add_data;
      info->flags = row->flags;
      return 0;
    }
    case MSG_LV_GET_CHECK: {
      ListViewRow* row = row_or_index(d, wParam, lParam);
      return row && row->checkable ? row->checked : 0;
    }
    case MSG_LV_SET_CHECK:
    case MSG_LV_CLEAR_CHECK: {
      ListViewRow* row = row_or_index(d, wParam, lParam);
      if (!row) return -1;
      SetRowChecked(window, d, row, message == MSG_LV_SET_CHECK);
      return 0;
    }
    case MSG_LV_SET_EDIT_CELL: SetEditCell(window, d, int(wParam), int(lParam)); return 0;
    case MSG_LV_GET_EDIT_CELL: return GetEditCell(d, wParam, lParam);
    case MSG_LV_GET_ITEM_BY_INDEX: return reinterpret_cast<LRESULT>(RowAt(d, int(wParam)));
    case MSG_LV_REMOVE_CHECKBOX: return set_checkable(window, row_or_index(d, wParam, lParam), 0);
    case MSG_LV_ADD_CHECKBOX: return set_checkable(window, row_or_index(d, wParam, lParam), 1);
    case MSG_LV_SET_ITEM_HEIGHT: {
      auto* row = reinterpret_cast<ListViewRow*>(wParam);
      if (!row) return 0;
      row->height = int(lParam);
      scrollview_set_item_height(window, row->item, int(lParam));
      return 1;
    }
    case MSG_LV_SET_HEADER_HEIGHT:
      d->head_height = std::max(int(wParam), 0);
      set_margins(d);
      return 1;
    case MSG_LV_GET_ITEM_DATA: {
      ListViewRow* row = row_or_index(d, wParam, lParam);
      return row ? row->add_data : 0;
    }
    case MSG_LV_SET_ITEM_DATA:
      if (!wParam) return -1;
      reinterpret_cast<ListViewRow*>(wParam)->add_data = lParam;
      return 0;
    case MSG_LV_GET_CHECK_BY_INDEX: {
      ListViewRow* row = row_by_number(d, int(wParam));
      if (!row) return -1;
      return row->checkable ? row->checked : 0;
    }
    case MSG_LV_SET_CHECK_BY_INDEX:
    case MSG_LV_CLEAR_CHECK_BY_INDEX: {
      ListViewRow* row = row_by_number(d, int(wParam));
      if (!row) return -1;
      SetRowChecked(window, d, row, message == MSG_LV_SET_CHECK_BY_INDEX);
      return 0;
    }
    case MSG_LV_SET_COMPARE:
      if (!lParam) return -1;
      d->text_compare = reinterpret_cast<ListViewTextCompare>(lParam);
      return 0;
    case MSG_LV_GET_RELATED_ITEM: return related_row(d, int(wParam), reinterpret_cast<ListViewRow*>(lParam));
    case MSG_LV_FOLD_ITEM:
      if (!lParam) return -1;
      FoldRow(window, d, reinterpret_cast<ListViewRow*>(lParam), int(wParam));
      return 0;
    case MSG_LV_SET_HEADER_DRAW:
      if (auto* draw = reinterpret_cast<const ListViewHeaderDraw*>(lParam)) d->head_draw = *draw;
      return 0;
    case MSG_LV_GET_ITEM_POSITION: {
      ListViewRow* row = RowAt(d, int(wParam));
      return row ? row->position : -1;
    }
    case MSG_LV_GET_HEADER_CHECK: return d->columns.empty() ? -1 : d->columns.front().check_state;
    case MSG_LV_TOGGLE_HEADER_CHECK: return toggle_header_check(window, d);
    case MSG_LV_SCROLL: return ScrollViewCtrlProc(window, MSG_VERT_SCROLL, wParam, lParam);
  }
  *handled = false;
  // Messages handled below do their part but leave handled false, so they also travel on to
  // ListViewInput and, if not taken there, to the scroll view.
  switch (message) {
    case MSG_LV_SUSPEND_REFRESH: ListRefreshEnabled = 0; break;
    // The switch is shared by all lists. Turning it on again repaints the area below the column
    // head, so that changes made while it was off become visible.
    case MSG_LV_RESUME_REFRESH: {
      ListRefreshEnabled = 1;
      Rect client{};
      GetClientRect(window, &client);
      client.top += d->head_height;
      InvalidateRect(window, &client, 0);
      break;
    }
    case MSG_LV_SET_HEADER_CHECK:
      if (d->columns.empty()) {
        *handled = true;
        return -1;
      }
      d->columns.front().check_state = int(wParam);
      break;
    case MSG_LV_SET_CHECK_LOCK: d->lock1 = int(wParam); break;
    case MSG_LV_SET_CHECK_LOCK2: d->lock2 = int(wParam); break;
  }
  return 0;
}

}  // namespace

ListViewData* ListViewRecord(HWND window) {
  // The class is checked before the cast, because the record of another kind of control would be
  // read as a ListViewData.
  return IsControlOfClass(window, "ListView") ? ControlRecord<ListViewData>(window) : nullptr;
}

ListViewRow* RowOfItem(const ListItem* item) { return item ? static_cast<ListViewRow*>(item->add_data) : nullptr; }

ListViewRow* RowAt(ListViewData* d, int index) { return RowOfItem(mglist_getitem_byindex(&d->sv.list, index)); }

int RowIndex(ListViewData* d, const ListViewRow* row) {
  return row ? mglist_get_item_index(&d->sv.list, row->item) : -1;
}

int RowCount(const ListViewData* d) { return d->sv.list.count; }

void SetRowChecked(HWND window, ListViewData*, ListViewRow* row, int checked) {
  // A row without a checkbox is stored as unchecked whatever is asked, and any non-zero value is
  // stored as 1.
  row->checked = checked && row->checkable ? 1 : 0;
  InvalidateRect(window, nullptr, 0);
}

void RefreshRow(ListViewData* d, ListViewRow* row) { mglist_refresh_item(&d->sv.list, row->item); }

int DefaultRowHeight(HWND window) {
  const LogFont* font = GetWindowFont(window);
  // Six pixels are added to the font size: a font of 16 gives rows of 22, and a window without a
  // font gets 18.
  return (font ? font->size : 12) + 6;
}

LRESULT ListViewCtrlProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_WINDOW_CREATED) {
    if (listview_create(window) != 0) return -1;
    return DefaultControlProc(window, message, wParam, lParam);
  }
  ListViewData* d = ControlRecord<ListViewData>(window);
  // Messages can arrive while the window has no record, before creation or after destruction, and
  // then get default handling.
  if (!d) return DefaultControlProc(window, message, wParam, lParam);
  if (message == MSG_WINDOW_DESTROYING) {
    destroy(window, d);
    return DefaultControlProc(window, message, wParam, lParam);
  }
  bool handled = false;
  LRESULT answer = messages(window, d, message, wParam, lParam, &handled);
  if (handled) return answer;
  answer = ListViewInput(window, d, message, wParam, lParam, &handled);
  if (handled) return answer;
  return ScrollViewCtrlProc(window, message, wParam, lParam);
}

int RegisterListViewClass() {
  // The results are dropped, so missing fold pictures do not stop the registration, whereas a
  // missing checkbox picture makes each creation fail.
  listview_stock("lvfold");
  listview_stock("lvunfold");
  return RegisterControlClass("ListView", 0, szExtraColors[EC_bkc_control_normal_lv], ListViewCtrlProc);
}
