// The list view's pointer and key input, folding of tree rows, the heading
// check box and the answers to the bubble tip.
#include <algorithm>
#include <cstring>

#include "base/app_services.h"
#include "controls/control_conventions.h"
#include "controls/control_record.h"
#include "controls/listview_data.h"
#include "controls/listview_steps.h"
#include "lumgui/appservices.h"
#include "lumgui/bubble_tip.h"
#include "lumgui/cursor.h"
#include "lumgui/dialog.h"
#include "lumgui/gdi.h"
#include "lumgui/ime.h"
#include "lumgui/input.h"
#include "lumgui/message.h"
#include "lumgui/msgnum.h"
#include "lumgui/nonclient.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/text.h"
#include "lumgui/trackbar.h"
#include "lumgui/window.h"
#include "window/desktop.h"

namespace {

// Turns the list view's messages into changes of its record and notifications to the parent.
// ListViewInput passes a message to its handler. A left press takes the capture and notes in
// d->pointer whether it hit a heading, a column border or an editable row; the moves that follow
// act on those bits, and the release clears them and finishes the sort, resize or click. Keys work
// in two modes kept in globals that the list views share, with Enter switching between them.
// FoldRow and SetColumnWidth change the layout, and the tip functions supply texts too wide for
// their place.
constexpr int kColumnCursor = 18;
constexpr int kLeastResize = 10;

// The cast through int16_t keeps the sign, since a captured pointer can lie left of or above the
// origin: a half of 0xFFFE gives -2, not 65534.
int signed_half(LPARAM value, int shift) { return int16_t(uint16_t(value >> shift)); }

void notify(HWND window, int code, uintptr_t data) { NotifyParentEx(window, GetDlgCtrlID(window), code, DWORD(data)); }

// The column whose heading holds x (more than one pixel inside), -1 none.
int heading_column(const ListViewData* d, int x, int y) {
  if (d->head_height <= 0 || y < 0 || y >= d->head_height) return -1;
  // Column positions are in content coordinates, so the scrolled distance is added and the left
  // margin taken off: x 10 with content_x 40 and a margin of 2 gives 48.
  const int cx = x + d->sv.scroll.content_x - d->sv.scroll.left_margin;
  for (int i = 0; i < d->column_count(); ++i) {
    const ListViewColumn& c = d->columns[size_t(i)];
    // A column at 100 with width 50 takes 102 to 148 here, which leaves 149 and 150 to
    // border_column for resizing.
    if (cx > c.x + 1 && cx < c.x + c.width - 1) return i;
  }
  return -1;
}

// The column whose right border lies under x (on it or the pixel left), -1 none.
int border_column(const ListViewData* d, int x, int y) {
  if (d->head_height <= 0 || y < 0 || y > d->head_height) return -1;
  const int cx = x + d->sv.scroll.content_x - d->sv.scroll.left_margin;
  for (int i = 0; i < d->column_count(); ++i) {
    const ListViewColumn& c = d->columns[size_t(i)];
    const int edge = c.x + c.width;
    if (cx == edge || cx == edge - 1) return i;
  }
  return -1;
}

// The row under a client point, null none.
ListViewRow* row_at_point(ListViewData* d, int x, int y, int* content_x) {
  const ScrollData& s = d->sv.scroll;
  *content_x = x + s.content_x - s.left_margin;
  // Points above the top margin or below the visible height hit no row, even if the scrolled
  // content would have one there. content_x has been set by then, so the caller gets it in either
  // case.
  if (y < s.top_margin || y >= s.top_margin + s.visible_height) return nullptr;
  ListItem* item = nullptr;
  if (scrollview_is_in_item(&d->sv, y + s.content_y - s.top_margin, &item, nullptr) < 0) return nullptr;
  return RowOfItem(item);
}

// The ranges are half open, so columns that abut share no pixel and leave no gap between them,
// unlike the headings in heading_column.
int column_at(const ListViewData* d, int content_x) {
  for (int i = 0; i < d->column_count(); ++i) {
    const ListViewColumn& c = d->columns[size_t(i)];
    if (content_x >= c.x && content_x < c.x + c.width) return i;
  }
  return -1;
}

// Toggles the whole list from the heading check box. Any state but 1 counts as not checked, so a
// mixed state of 2 leads to checking. Rows that are not checkable are passed over when checking,
// and the locks hold back checking but not unchecking. The parent is told once, after the rows
// have changed.
void check_all(HWND window, ListViewData* d, ListViewColumn& first) {
  if (first.check_state == 1) {
    first.check_state = 0;
    for (ListItem* x = d->sv.list.head.next; x != &d->sv.list.head; x = x->next) RowOfItem(x)->checked = 0;
    InvalidateRect(window, nullptr, 1);
    notify(window, NOTIFY_LV_ALL_UNCHECKED, 0);
  } else if (d->lock1 == 0 && d->lock2 == 0) {
    first.check_state = 1;
    for (ListItem* x = d->sv.list.head.next; x != &d->sv.list.head; x = x->next)
      if (RowOfItem(x)->checkable) RowOfItem(x)->checked = 1;
    InvalidateRect(window, nullptr, 1);
    notify(window, NOTIFY_LV_ALL_CHECKED, 0);
  }
}

// Runs up to four independent steps for one press: noting it for editing, folding, checking and
// picking up the caret. left_press calls it for checkable rows, so a press on another row does
// none of these.
void press_on_row(HWND window, ListViewData* d, ListViewRow* row, int content_x) {
  const DWORD style = GetWindowStyle(window);
  if (style & LVS_EDIT_CLICK) d->pointer |= LV_POINTER_ROW_PRESSED;
  const int fold = FoldBoxWidth();
  // The fold box sits deeper with the level: with a box 16 wide, a row at level 1 takes content
  // positions 33 to 67. Rows without children have nothing to fold.
  if (row->first_child && content_x > 2 * fold * row->level && content_x < 2 * fold * (row->level + 1) + 4) {
    // Read before FoldRow changes the flag, so that the notification below names the state the row
    // has just entered.
    const bool folding = !(row->flags & LVIF_FOLDED);
    FoldRow(window, d, row, folding);
    notify(window, folding ? NOTIFY_LV_FOLDED : NOTIFY_LV_UNFOLDED, reinterpret_cast<uintptr_t>(row));
  }
  if ((row->flags & LVIF_CHECK_BY_PRESS) && !d->columns.empty() && content_x > 0 && content_x < d->columns[0].width) {
    // One row no longer follows the heading, so its box becomes mixed. This happens even if lock2
    // then keeps the row unchecked.
    d->columns[0].check_state = 2;
    const int index = RowIndex(d, row);
    if (row->checked) {
      row->checked = 0;
      InvalidateRect(window, nullptr, 0);
      notify(window, NOTIFY_LV_ITEM_UNCHECKED, uintptr_t(index));
    } else if (d->lock2 == 0) {
      row->checked = 1;
      InvalidateRect(window, nullptr, 0);
      notify(window, NOTIFY_LV_ITEM_CHECKED, uintptr_t(index));
    }
  }
  if (style & LVS_PLAIN_HILIGHT) {
    const int column = d->edit_column;
    if (column >= 0 && column < d->column_count()) {
      const ListViewColumn& c = d->columns[size_t(column)];
      // The caret is caught within 3 pixels to either side: with the column at 100 and caret_x 20,
      // positions 117 to 123 set the flag.
      if (content_x >= c.x && content_x < c.x + c.width && std::abs(content_x - (c.x + d->caret_x)) <= 3)
        d->edit_flag = 1;
    }
  }
}

void left_press(HWND window, ListViewData* d, LPARAM lParam) {
  // A press that arrives while the capture is held is dropped, so it cannot replace the state of
  // the press in progress.
  if (GetCapture() == window) return;
  // Taken before the hit tests so that the release reaches this window even when the pointer has
  // left it; left_release gives it back for each of the outcomes below.
  SetCapture(window);
  d->pointer |= LV_POINTER_CAPTURE;
  const int x = signed_half(lParam, 0), y = signed_half(lParam, 16);
  const int head = heading_column(d, x, y);
  if (head >= 0) {
    d->pointer |= LV_POINTER_HEAD_PRESSED | LV_POINTER_IN_HEAD;
    d->pressed_column = head;
    // The heading box acts on the press, while sorting waits for the release in heading_released.
    if (d->columns[size_t(head)].flags & LVCOL_HEAD_CHECKBOX) check_all(window, d, d->columns[size_t(head)]);
    return;
  }
  const int border = border_column(d, x, y);
  if (border >= 0) {
    d->pointer |= LV_POINTER_RESIZE;
    d->resize_column = border;
    return;
  }
  int content_x = 0;
  ListViewRow* row = row_at_point(d, x, y, &content_x);
  if (!row) {
    notify(window, NOTIFY_LV_PRESS_OUTSIDE, 0);
    return;
  }
  if (row->checkable) press_on_row(window, d, row, content_x);
}

// Tells the parent which cell was clicked by adding the column index to the code, so column 2
// sends NOTIFY_LV_CELL_CLICKED + 2, with the row index as data.
void cell_click(HWND window, ListViewData* d, ListViewRow* row, int content_x) {
  const int column = column_at(d, content_x);
  if (column < 0 || column >= int(row->cells.size())) return;
  const ListViewCell& cell = row->cells[size_t(column)];
  const ListViewColumn& c = d->columns[size_t(column)];
  if (cell.flags & LVCF_BITMAP) {
    // Picture cells send no click in a column with a centred heading, nor in one with a
    // right-aligned heading unless the language runs right to left. A picture cell without a
    // picture sends none either.
    if (c.flags & LVCOL_HEAD_CENTER) return;
    if ((c.flags & LVCOL_HEAD_RIGHT) && !App().is_rtl_language()) return;
    if (!cell.image) return;
  }
  notify(window, NOTIFY_LV_CELL_CLICKED + column, uintptr_t(RowIndex(d, row)));
}

void heading_released(HWND window, ListViewData* d, int x, int y) {
  d->pointer &= ~uint32_t(LV_POINTER_HEAD_PRESSED | LV_POINTER_IN_HEAD);
  // Kept in a local because the field is reset at once, which leaves no pressed column behind on
  // the early returns below.
  const int column = d->pressed_column;
  d->pressed_column = -1;
  // The click counts only if it ends on the heading where it began, so dragging off it cancels the
  // sort.
  if (column < 0 || heading_column(d, x, y) != column) return;
  ListViewColumn& c = d->columns[size_t(column)];
  // Flipped before the test for a compare function, so the stored order changes even in a tree or
  // a column that cannot be sorted.
  c.sort_order = c.sort_order == LV_SORT_ASCENDING ? LV_SORT_DESCENDING : LV_SORT_ASCENDING;
  if ((GetWindowStyle(window) & LVS_TREE) || !c.compare) return;
  SortListViewRows(window, d, c.compare, column, c.sort_order);
  InvalidateRect(window, nullptr, 1);
}

void left_release(HWND window, ListViewData* d, LPARAM lParam) {
  // Without the bit the press was not taken by this list, and the release must not end somebody
  // else's capture.
  if (!(d->pointer & LV_POINTER_CAPTURE)) return;
  d->pointer &= ~uint32_t(LV_POINTER_CAPTURE);
  ReleaseCapture();
  int x = signed_half(lParam, 0), y = signed_half(lParam, 16);
  // The press came in client coordinates, but under capture the release is taken as screen
  // coordinates and has to be converted before any hit test.
  ScreenToClient(window, &x, &y);
  int content_x = 0;
  ListViewRow* row = row_at_point(d, x, y, &content_x);
  const bool on_checkable = row && row->checkable;
  if (d->pointer & LV_POINTER_HEAD_PRESSED) {
    heading_released(window, d, x, y);
  } else if (d->pointer & LV_POINTER_RESIZE) {
    d->pointer &= ~uint32_t(LV_POINTER_RESIZE);
    d->resize_column = -1;
    // The drag has already changed the widths; this brings the scroll range in line with the final
    // total once more.
    SetContentWidth(window, d);
  } else if ((d->pointer & LV_POINTER_ROW_PRESSED) && (GetWindowStyle(window) & LVS_EDIT_CLICK)) {
    d->pointer &= ~uint32_t(LV_POINTER_ROW_PRESSED);
    if (on_checkable) notify(window, NOTIFY_LV_EDIT_CELL_CLICKED, uintptr_t(d->edit_column));
  }
  // Follows whichever branch ran, so an edit press released on a checkable row sends the edit
  // notification first and then the cell click. The row is the one under the release, not the one
  // pressed.
  if (on_checkable) cell_click(window, d, row, content_x);
}

// Measures with the window's own font, which has to be selected first because the extent depends
// on the font the context holds.
int text_width(HWND window, const std::string& text) {
  HDC dc = GetClientDC(window);
  SelectFont(dc, GetWindowFont(window));
  Size size{};
  GetTextExtent(dc, text.c_str(), int(text.size()), &size);
  ReleaseDC(dc);
  return size.cx;
}

// Widens a column to its widest content, measuring the heading and the cell of each row that has
// one, hidden rows included. A text 60 wide beside a picture 16 wide asks for 60 + 4 + 16 + 4 =
// 84. The column is never narrowed.
void fit_column(HWND window, ListViewData* d, int index) {
  const ListViewColumn& c = d->columns[size_t(index)];
  int wanted = (c.flags & LVCOL_HEAD_CHECKBOX) ? CheckBoxWidth() + text_width(window, c.heading) + 6
                                               : text_width(window, c.heading) + 4;
  for (ListItem* x = d->sv.list.head.next; x != &d->sv.list.head; x = x->next) {
    const ListViewRow* row = RowOfItem(x);
    if (index >= int(row->cells.size())) continue;
    const ListViewCell& cell = row->cells[size_t(index)];
    int w = text_width(window, cell.text) + 4;
    if ((cell.flags & LVCF_BITMAP) && cell.image) w += int(static_cast<const Bitmap*>(cell.image)->width) + 4;
    wanted = std::max(wanted, w);
  }
  if (wanted > c.width) SetColumnWidth(window, d, index, wanted);
}

void double_click(HWND window, ListViewData* d, LPARAM lParam) {
  const int x = signed_half(lParam, 0), y = signed_half(lParam, 16);
  const int border = border_column(d, x, y);
  if (border >= 0) fit_column(window, d, border);
  int content_x = 0;
  ListViewRow* row = row_at_point(d, x, y, &content_x);
  // Tested apart from the border, and sent for checkable rows alone.
  if (row && row->checkable) notify(window, NOTIFY_LV_ITEM_DBLCLK, uintptr_t(RowIndex(d, row)));
}

// Turns content positions back into client ones, the reverse of the conversion in heading_column,
// and leaves a pixel free at each side.
Rect heading_rect(const ListViewData* d, int column) {
  const ListViewColumn& c = d->columns[size_t(column)];
  const int left = c.x - d->sv.scroll.content_x + d->sv.scroll.left_margin;
  return Rect{left + 1, 0, left + c.width - 1, d->head_height};
}

void pointer_moved(HWND window, ListViewData* d, LPARAM lParam) {
  int x = signed_half(lParam, 0), y = signed_half(lParam, 16);
  if ((d->pointer & LV_POINTER_HEAD_PRESSED) && (d->pointer & LV_POINTER_CAPTURE) && d->pressed_column >= 0) {
    ScreenToClient(window, &x, &y);
    const Rect r = heading_rect(d, d->pressed_column);
    const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    // The bit is flipped and the heading redrawn only when the pointer crosses its edge, so moving
    // about inside or outside costs no repaint.
    if (inside != bool(d->pointer & LV_POINTER_IN_HEAD)) {
      d->pointer ^= LV_POINTER_IN_HEAD;
      InvalidateRect(window, &r, 1);
    }
    return;
  }
  if ((d->pointer & LV_POINTER_RESIZE) && d->resize_column >= 0) {
    ScreenToClient(window, &x, &y);
    const ListViewColumn& c = d->columns[size_t(d->resize_column)];
    const int cx = d->sv.scroll.content_x;
    // Moves that would make the column too narrow are ignored, not clamped: with the column at 100
    // and no scrolling, x 110 does nothing and x 111 gives width 11.
    if (x - 1 < c.x - cx + kLeastResize) return;
    SetColumnWidth(window, d, d->resize_column, x + cx - c.x);
    if (HDC dc = GetClientDC(window)) {
      // Painted at once, without waiting for a draw message, so the columns follow the pointer
      // during the drag.
      PaintListView(window, dc, d);
      ReleaseDC(dc);
    }
  }
}

void right_button(HWND window, ListViewData* d, int message, WPARAM wParam, LPARAM lParam) {
  const int x = signed_half(lParam, 0), y = signed_half(lParam, 16);
  // The parent gets the address of this local array, so it has to read the two values before the
  // notification returns and must not keep the pointer.
  LPARAM pair[2] = {LPARAM(wParam), lParam};
  const bool pressed = message == MSG_RIGHT_BUTTON_PRESSED;
  if (heading_column(d, x, y) >= 0) {
    notify(window, pressed ? NOTIFY_LV_HEADER_RDOWN : NOTIFY_LV_HEADER_RUP, reinterpret_cast<uintptr_t>(pair));
    return;
  }
  int content_x = 0;
  ListViewRow* row = row_at_point(d, x, y, &content_x);
  if (row && row->checkable)
    notify(window, pressed ? NOTIFY_LV_ITEM_RDOWN : NOTIFY_LV_ITEM_RUP, reinterpret_cast<uintptr_t>(pair));
}

// Starts the column key mode at the first column. The three globals have to change together with
// key_column, since focus_changed and column_mode read the mode from them and the painting reads
// the column from the record.
void enter_column_mode(ListViewData* d) {
  d->key_column = 1;
  InnerKeyModeIdle = 0;
  SoftKeyboardState[1] = 1;
  ListViewKeyHandling = LISTVIEW_KEYS_COLUMNS;
}

void leave_column_mode(ListViewData* d) {
  d->key_column = 0;
  InnerKeyModeIdle = 1;
  SoftKeyboardState[1] = 0;
  ListViewKeyHandling = LISTVIEW_KEYS_IDLE;
}

// The mode is not a field of the record, so it holds for whichever list view asks, while
// key_column belongs to one list.
bool column_mode() { return ListViewKeyHandling & 4; }

// The Select key in the column mode; false when it notified nothing else.
bool select_cell(HWND window, ListViewData* d, bool* acted) {
  ListViewRow* row = RowOfItem(d->sv.list.hilight);
  const int k = d->key_column;
  // The shared mode can be on while this list has no chosen column, so 0 and -1 have to be turned
  // away before k - 1 is used as an index.
  if (!row || k <= 0) return false;
  *acted = true;
  // A row with too few cells gives null here and falls through to the plain cell click at the end.
  ListViewCell* cell = k - 1 < int(row->cells.size()) ? &row->cells[size_t(k - 1)] : nullptr;
  const uintptr_t position = uintptr_t(row->position);
  if (cell && (cell->flags & LVCF_CHECKBOX)) {
    if (row->checked) {
      row->checked = 0;
      InvalidateRect(window, nullptr, 0);
      notify(window, NOTIFY_LV_ITEM_UNCHECKED, position);
    } else if (row->checkable) {
      row->checked = 1;
      InvalidateRect(window, nullptr, 0);
      notify(window, NOTIFY_LV_ITEM_CHECKED, position);
    }
  } else if (cell && (cell->flags & LVCF_SELECT_DBLCLK)) {
    notify(window, NOTIFY_LV_ITEM_DBLCLK, position);
  } else {
    // k counts from 1, so taking 1 off gives the same code that cell_click sends: k 3 becomes
    // NOTIFY_LV_CELL_CLICKED + 2.
    notify(window, NOTIFY_LV_CELL_CLICKED - 1 + k, position);
  }
  return true;
}

// The recorder's previous and next item keys move the highlight one row, as
// Up and Down do in the scroll view beneath, kept in view; at either end it
// stays.
void step_row(HWND window, ListViewData* d, int key) {
  const bool next = key == KEY_CODE_NEXT_ITEM;
  const int count = RowCount(d);
  if (count <= 0) return;
  const int at = RowIndex(d, RowOfItem(d->sv.list.hilight));
  // Without a highlighted row the first one is chosen. Otherwise the target is clamped, so with 5
  // rows a step on from index 4 stays at 4 and returns below without a message.
  const int to = at < 0 ? 0 : std::clamp(at + (next ? 1 : -1), 0, count - 1);
  if (to == at) return;
  SendMessage(window, MSG_LV_SELECT_AND_SHOW, WPARAM(to), 0);
  InvalidateRect(window, nullptr, 1);
}

// Handles a key in stages: the item keys first, then what the current mode makes of the arrows and
// Select, then Enter and Escape, which may change the mode. The parent is told last, once the new
// state is in place.
void key_pressed(HWND window, ListViewData* d, WPARAM wParam, LPARAM lParam) {
  const int key = int(wParam & 0xFFFF);
  bool send_key = true;
  if (key == KEY_CODE_PREV_ITEM || key == KEY_CODE_NEXT_ITEM) step_row(window, d, key);
  if (column_mode()) {
    // Bounded by the column count, because key_column runs from 1 and its last value equals the
    // count.
    if (key == KEY_CODE_RIGHT) d->key_column = std::min(d->key_column + 1, d->column_count());
    if (key == KEY_CODE_LEFT) d->key_column = std::max(d->key_column - 1, 1);
    if (key == KEY_CODE_SELECT) {
      bool acted = false;
      select_cell(window, d, &acted);
      send_key = false;
    }
  } else if (key == KEY_CODE_SELECT) {
    // Select is kept from the parent's key notification whether or not there is a heading box to
    // act on.
    send_key = false;
    if (d->head_height > 0 && !d->columns.empty() && (d->columns[0].flags & LVCOL_HEAD_CHECKBOX)) {
      check_all(window, d, d->columns[0]);
    }
  } else if ((key == KEY_CODE_LEFT || key == KEY_CODE_RIGHT) &&
             d->sv.scroll.content_width > d->sv.scroll.visible_width) {
    // A quarter of the view a press: the cut columns come in a few steps.
    const ScrollData& s = d->sv.scroll;
    // In a view 320 wide with h_line 8 a press moves 80; h_line takes over when the view is so
    // narrow that a quarter would be less.
    const int step = std::max<int>(s.h_line, s.visible_width / 4);
    SendMessage(window, MSG_HORZ_SCROLL, key == KEY_CODE_LEFT ? SCROLL_BY_LEFT : SCROLL_BY_RIGHT, LPARAM(step));
  }
  if (key == KEY_CODE_ENTER) {
    if (column_mode())
      leave_column_mode(d);
    else
      enter_column_mode(d);
    // Scrolling left by the full offset brings the view back to the first column, where the column
    // mode starts, and does the same on leaving it.
    SendMessage(window, MSG_HORZ_SCROLL, SCROLL_BY_LEFT, LPARAM(d->sv.scroll.content_x));
    InvalidateRect(window, nullptr, 1);
  } else if (key == KEY_CODE_ESCAPE) {
    if (column_mode()) leave_column_mode(d);
    d->key_column = 0;
    InvalidateRect(window, nullptr, 1);
  } else if (column_mode() && (key == KEY_CODE_LEFT || key == KEY_CODE_RIGHT)) {
    InvalidateRect(window, nullptr, 1);
  }
  if (send_key) {
    int pair[2] = {key, int(lParam)};
    notify(window, NOTIFY_LV_KEY, reinterpret_cast<uintptr_t>(pair));
  }
}

// Picks the highlight colour before the repaint, which uses it. On losing the focus the key
// globals go back to idle but the mode itself is left on, so regaining the focus can restore them.
void focus_changed(HWND window, ListViewData* d, bool gained) {
  ChooseHilightColour(window, d);
  if (gained) {
    if (column_mode()) {
      InnerKeyModeIdle = 0;
      SoftKeyboardState[1] = 1;
    }
  } else {
    InnerKeyModeIdle = 1;
    SoftKeyboardState[1] = 0;
  }
  // The selected row's colour and the focus frame change with the focus.
  InvalidateRect(window, nullptr, 1);
}

bool tip_showing() {
  HWND tip = GetTipWindow();
  return tip != HWND_INVALID && IsWindow(tip) && IsWindowVisible(tip);
}

// The last place a tip was offered for, shared by all list views.
int tip_column = -1, tip_row = -1;

// Copies a text into the caller's tip record and returns the number of bytes copied, 0 when there
// is no record or no room. If the text or its place differs from the last offer, the tip on show
// is first asked to hide.
LRESULT offer_tip(HWND window, const std::string& text, int column, int row, LPARAM tip_record) {
  auto* record = reinterpret_cast<TipRecord*>(tip_record);
  if (!record || record->buffer_size <= 0) return 0;
  if (text != record->text || column != tip_column || row != tip_row) {
    if (HWND tip = GetTipWindow(); tip != HWND_INVALID) PostMessage(tip, MSG_TIP_HIDE, 0, 0);
  }
  tip_column = column;
  tip_row = row;
  // The size the caller states is limited by the real array, so an overlarge value cannot make the
  // copy run past the record.
  const size_t room = std::min<size_t>(size_t(record->buffer_size), sizeof record->text);
  std::memset(record->text, 0, room);
  // One byte is held back and the buffer was zeroed, so the text stays terminated: with room for
  // 256, a text of 300 bytes is cut to 255.
  const size_t copied = std::min(text.size(), room - 1);
  std::memcpy(record->text, text.data(), copied);
  record->placement = (record->placement & ~(1 | 2 | 8)) | 4;
  (void)window;
  return LRESULT(copied);
}

// Offers a tip only for a text wider than the space left to it; a text that fits, or a point on no
// cell, falls through to hiding the tip. Row -1 in the heading call sets a heading apart from the
// cells of its column.
LRESULT tip_text(HWND window, ListViewData* d, WPARAM point, LPARAM tip_record) {
  const int x = signed_half(LPARAM(point), 0), y = signed_half(LPARAM(point), 16);
  const int head = heading_column(d, x, y);
  if (head >= 0) {
    const ListViewColumn& c = d->columns[size_t(head)];
    const int room = (c.flags & LVCOL_HEAD_CHECKBOX) ? std::max(c.width - CheckBoxWidth() - 6, 0) : c.width - 4;
    if (text_width(window, c.heading) > room) return offer_tip(window, c.heading, head, -1, tip_record);
  } else {
    int content_x = 0;
    ListViewRow* row = row_at_point(d, x, y, &content_x);
    const int column = row ? column_at(d, content_x) : -1;
    if (row && column >= 0 && column < int(row->cells.size())) {
      const ListViewCell& cell = row->cells[size_t(column)];
      // What else the cell shows is taken off in turn: a column 120 wide with a picture of 16
      // leaves 120 - 6 - 18 = 96 for the text.
      int room = d->columns[size_t(column)].width - 6;
      if ((cell.flags & LVCF_BITMAP) && cell.image) room -= int(static_cast<const Bitmap*>(cell.image)->width) + 2;
      if (cell.flags & LVCF_CHECKBOX) room -= CheckBoxWidth() + 2;
      if (cell.has_text && text_width(window, cell.text) > room)
        return offer_tip(window, cell.text, column, RowIndex(d, row), tip_record);
    }
  }
  if (HWND tip = GetTipWindow(); tip != HWND_INVALID) PostMessage(tip, MSG_TIP_HIDE, 0, 0);
  return 0;
}

void set_pointer_shape(HWND window, ListViewData* d, LPARAM lParam, bool* handled) {
  int x = signed_half(lParam, 0), y = signed_half(lParam, 16);
  ScreenToClient(window, &x, &y);
  // During a resize the cursor is kept even where the pointer strays from the border. Elsewhere
  // handled stays false, so the caller can choose the shape.
  if (d->resize_column >= 0 || border_column(d, x, y) >= 0) {
    SetCursorEx(GetSystemCursor(kColumnCursor), 0);
    *handled = true;
  }
}

}  // namespace

// Sets handled only where the message is finished here. The cases that break have done their part
// but leave it false, so the caller can still pass the message on.
LRESULT ListViewInput(HWND window, ListViewData* d, int message, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = false;
  switch (message) {
    case MSG_LEFT_BUTTON_PRESSED: left_press(window, d, lParam); break;
    case MSG_LEFT_BUTTON_RELEASED: left_release(window, d, lParam); break;
    case MSG_LEFT_BUTTON_DOUBLE_CLICK:
      double_click(window, d, lParam);
      *handled = true;
      return 0;
    case MSG_POINTER_MOVED: pointer_moved(window, d, lParam); break;
    case MSG_RIGHT_BUTTON_PRESSED:
    case MSG_RIGHT_BUTTON_RELEASED: right_button(window, d, message, wParam, lParam); break;
    case MSG_WHEEL_DOWN:
    case MSG_WHEEL_UP:
      // While a tip is on show, a list with LVS_TIPS does not scroll with the wheel.
      if (!((GetWindowStyle(window) & LVS_TIPS) && tip_showing()))
        SendMessage(window, MSG_VERT_SCROLL, message == MSG_WHEEL_DOWN ? SCROLL_LINE_DOWN : SCROLL_LINE_UP, 0);
      break;
    case MSG_KEY_PRESSED: key_pressed(window, d, wParam, lParam); break;
    case MSG_SET_POINTER_SHAPE: set_pointer_shape(window, d, lParam, handled); return 0;
    case MSG_FOCUS_GAINED:
    case MSG_FOCUS_LOST: focus_changed(window, d, message == MSG_FOCUS_GAINED); break;
    case MSG_HORZ_SCROLL:
      // The headings are drawn from the scroll offset, so their band has to be repainted when the
      // content moves sideways; SCROLL_END is left out.
      if (wParam != SCROLL_END) {
        Rect client{};
        GetClientRect(window, &client);
        client.bottom = client.top + d->head_height + 2;
        InvalidateRect(window, &client, 1);
      }
      break;
    case MSG_DRAW_CLIENT:
      d->sv.reserved = 0;  // the visible area is painted now
      PaintControl(window, [&](HDC dc) { PaintListView(window, dc, d); });
      *handled = true;
      return 0;
    case MSG_QUERY_KEY_HANDLING: *handled = true; return ListViewKeyHandling;
    case MSG_QUERY_TIP_AT: *handled = true; return (GetWindowStyle(window) & LVS_TIPS) ? 4 : 0;
    case MSG_QUERY_TIP_TEXT:
      *handled = true;
      return (GetWindowStyle(window) & LVS_TIPS) ? tip_text(window, d, wParam, lParam) : 0;
  }
  return 0;
}

// Hides or shows a row's subtree by item height alone, so folded rows keep their place in the
// list. It relies on the descendants following their row directly in list order. A call that asks
// for the present state changes nothing.
int FoldRow(HWND window, ListViewData* d, ListViewRow* row, int fold) {
  const bool folded = row->flags & LVIF_FOLDED;
  if (folded == (fold != 0)) return 0;
  if (fold)
    row->flags |= LVIF_FOLDED;
  else
    row->flags &= ~uint32_t(LVIF_FOLDED);
  ItemList* list = &d->sv.list;
  // The list is frozen while the heights change one by one, and has to be released at the end on
  // the same path.
  mglist_freeze(window, list, 1);
  ListItem* x = row->item->next;
  for (int left = row->descendants; left > 0 && x != &list->head; --left) {
    ListViewRow* r = RowOfItem(x);
    if (fold) {
      scrollview_set_item_height(window, x, 0);
      x = x->next;
      continue;
    }
    // The row remembers its own height, since the item's was set to 0 by folding.
    scrollview_set_item_height(window, x, r->height);
    x = x->next;
    // Of 5 descendants, if the first is folded with 2 below it, those 2 are stepped over and left
    // drops from 5 to 3, then to 2 for the rows still to show.
    if (r->flags & LVIF_FOLDED) {
      // What lies below a folded row stays hidden.
      for (int skip = r->descendants; skip > 0 && x != &list->head; --skip, --left) x = x->next;
    }
  }
  mglist_freeze(window, list, 0);
  return 0;
}

// Keeps the columns abutting: growing one from 80 to 100 moves those after it 20 to the right and
// adds 20 to the total. The width is held to at least 10, and an unchanged width returns before
// any scroll update.
void SetColumnWidth(HWND window, ListViewData* d, int index, int width) {
  ListViewColumn& c = d->columns[size_t(index)];
  width = std::max(width, 10);
  const int delta = width - c.width;
  if (delta == 0) return;
  c.width = width;
  for (size_t i = size_t(index) + 1; i < d->columns.size(); ++i) d->columns[i].x += delta;
  d->total_width += delta;
  SetContentWidth(window, d);
}

// Gives the width of the column next to the chosen one, the following with flag set and the
// preceding without. With key_column 2 these are indexes 2 and 0. At either end, or with no column
// chosen, the step is 0.
int GetListViewScrollStep(HWND window, int flag) {
  ListViewData* d = ListViewRecord(window);
  if (!d) return 0;
  const int k = d->key_column;
  if (flag) return k > 0 && k < d->column_count() ? d->columns[size_t(k)].width : 0;
  return k >= 2 && k <= d->column_count() ? d->columns[size_t(k - 2)].width : 0;
}
