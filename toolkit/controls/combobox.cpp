// The combo box: a read-only edit showing the current value, with a list
// that is always shown or drops down, spin arrows, a calendar or a time
// spinner by kind. This file holds what all kinds share and the list kinds.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "controls/builtin_controls.h"
#include "controls/combobox_data.h"
#include "controls/control_conventions.h"
#include "controls/control_record.h"
#include "lumgui/cursor.h"
#include "lumgui/dialog.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "lumgui/ime.h"
#include "lumgui/input.h"
#include "lumgui/layout.h"
#include "lumgui/listbox.h"
#include "lumgui/metrics.h"
#include "lumgui/monthcalendar.h"
#include "lumgui/msgnum.h"
#include "lumgui/nonclient.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/spintime.h"
#include "lumgui/sysres.h"
#include "lumgui/text.h"
#include "lumgui/window.h"
#include "window/desktop.h"

namespace {

// Implements the combo box window: ComboboxCtrlProc handles creation, input, focus, layout and
// painting, and hands what remains to kind_proc, which picks a handler by the low three style
// bits. The record holds the child windows, an edit for every kind and a list, calendar or time
// spinner for some. Appending to a drop-down queues a size change instead of making it;
// settle_drop_down applies the queue before the list is shown or its rectangle reported. Moving
// the highlight changes the box's value at once, so the entry current at opening is remembered for
// a cancel. The key handling answer is one static value that all boxes share.
constexpr int kKeyPageUp = 104, kKeyPageDown = 109, kComboboxKeyEnterAlt = 180;

// One set shared by all boxes. A null entry means that picture is not available, and the code that
// uses it leaves out its drawing or takes a width of 0.
struct ClassPictures {
  const Bitmap* date;
  const Bitmap* time;
  const Bitmap* downarrow;
  const Bitmap* spin;
  const Bitmap* leftright;
};
ClassPictures g_pictures{};

// A picture with a zero side counts as missing, like one that was not found.
const Bitmap* combobox_stock(const char* name) {
  const Bitmap* picture = GetStockBitmap(name, -1, -1);
  return picture && picture->width && picture->height ? picture : nullptr;
}

// Loading stops at the first missing picture and the ones after it stay null: without "time" there
// is no down arrow either, and layout() then gives the arrow column no width.
int LoadComboboxPictures() {
  g_pictures = {};
  if (!(g_pictures.date = combobox_stock("date"))) return 0;
  if (!(g_pictures.time = combobox_stock("time"))) return 0;
  if (!(g_pictures.downarrow = combobox_stock("downarrow"))) return 0;
  if (!(g_pictures.spin = combobox_stock("spin_updown_arrow"))) return 0;
  if (!(g_pictures.leftright = combobox_stock("leftrightarrow"))) return 0;
  return 1;
}

int row_height() { return GetFontMaxHeight(0) + 2; }

// Without a list the answer is 0, which reads like success or entry 0; callers for whom that
// matters test d.list first.
LRESULT to_list(const ComboBoxData& d, int message, WPARAM w = 0, LPARAM l = 0) {
  return d.list ? SendMessage(d.list, message, w, l) : 0;
}

Size client_size(HWND window) {
  Rect r{};
  GetClientRect(window, &r);
  return Size{r.right - r.left, r.bottom - r.top};
}

// The main window's client area in the combo box's client coordinates.
Rect main_client_in(HWND cb) {
  HWND main = GetMainWindowHandle(cb);
  Size size = client_size(main);
  int x = 0, y = 0;
  // The main window's origin goes to the screen and back into the box. For a box at (30, 200) in
  // the main window the result starts at (-30, -200), so negative values are the room to the left
  // and above.
  ClientToScreen(main, &x, &y);
  ScreenToClient(cb, &x, &y);
  return Rect{x, y, x + size.cx, y + size.cy};
}

void place_list(const ComboBoxData& d) {
  if (!d.list) return;
  const Rect& r = d.drop_down;
  MoveWindow(d.list, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
}

void one_row(HWND cb, ComboBoxData& d) {
  // Appends still queued speak of entries that are gone; replayed later, they would size the
  // drop-down for them.
  d.unsized_appends.clear();
  const int h = client_size(cb).cy;
  d.list_height = row_height();
  // The list starts 2 below the box and is 4 taller than its row: a box 20 high and a row of 18
  // give 22 to 44.
  d.drop_down = Rect{0, h + 2, client_size(cb).cx, h + 2 + d.list_height + 4};
  place_list(d);
}

// Where a kind 3 drop-down may go: the box's client size and its main
// window's client area in the box's coordinates.
struct DropDownRoom {
  Size size;
  Rect main;
  int row_height;  // the list's, which a taller font makes taller
};

// Kind 3 after every append: the drop-down grows by rows while there is room
// above or below, opens above when it cannot fit below, and widens to the
// new text.
void grow_drop_down(ComboBoxData& d, DWORD style, const DropDownRoom& where, int count, int needed) {
  const Size size = where.size;
  const Rect& main = where.main;
  // The first entry starts afresh from a drop-down as wide as the box and 1 high, dropping any
  // size left from earlier contents.
  if (count <= 1) {
    d.drop_down = Rect{0, size.cy + 2, size.cx, size.cy + 3};
    d.list_height = 1;
  }
  // The larger of the room above and below, less the gap of 2: with main.top = -200, main.bottom =
  // 180 and a box 20 high it is max(200, 160) - 2 = 198.
  const int room = std::max(0 - main.top, main.bottom - size.cy) - 2;
  const int rh = where.row_height, c = std::max(count, 1);
  Rect r = d.drop_down;
  // Each append starts again from below the box, so the choice between below and above is made
  // anew for the new height.
  r.top = size.cy + 2;
  int height = 0, extent = 0;
  if (style & COMBOBOX_STYLE_GRID) {
    // Six entries share a grid row, rounded up, with one row to spare: 7 entries give (7 + 5) / 6
    // + 1 = 3 rows.
    height = rh * ((c + 5) / 6 + 1);
    extent = height + 8;
  } else {
    height = c * rh;
    extent = height + 4;
  }
  if (extent <= room) {
    d.list_height = height;
    r.bottom = r.top + extent;
    if ((style & COMBOBOX_STYLE_GRID) && !(style & COMBOBOX_STYLE_FLAT)) r.right = r.left + 360;
  } else {
    // With no room for another row the drop-down keeps the height the previous append left it, and
    // list_height stays as it was.
    r.bottom = r.top + (d.drop_down.bottom - d.drop_down.top);
  }
  // Opening above keeps the height and ends 2 above the box: a drop-down 58 high goes to -60 to
  // -2.
  if (r.bottom > main.bottom) {
    const int h = r.bottom - r.top;
    r.bottom = -2;
    r.top = r.bottom - h;
  }
  // The drop-down widens and does not shrink here. It grows to the right first, then to the left
  // from the box's right edge, then from the main window's left edge. For a box 100 wide needing
  // 150, main.right = 120 gives -50 to 100, and main.left = -30 moves that to -30 to 120.
  if (r.right - r.left < needed) {
    r.left = 0;
    r.right = needed;
    if (r.right > main.right) {
      r.right = size.cx;
      r.left = r.right - needed;
      if (r.left < main.left) {
        r.left = main.left;
        r.right = r.left + needed;
      }
    }
  }
  d.drop_down = r;
}

// The appends since the drop-down was last sized, replayed in order: a list
// filled while closed is measured and moved once, not once per entry.
void settle_drop_down(HWND cb, ComboBoxData& d) {
  if (d.unsized_appends.empty()) return;
  const DWORD style = GetWindowStyle(cb);
  // The list's own row height is preferred; a list that reports none falls back on the font.
  const int list_rows = int(to_list(d, MSG_LB_GET_ITEM_HEIGHT));
  const DropDownRoom where{client_size(cb), main_client_in(cb), list_rows > 0 ? list_rows : row_height()};
  // The order matters, because an append that does not fit keeps the height of the one before it
  // and a width once reached is kept. Replaying just the last append would lose both.
  for (const auto& append : d.unsized_appends) grow_drop_down(d, style, where, append.count, append.needed);
  d.unsized_appends.clear();
  place_list(d);
}

// The list's rows grew with a taller font: the drop-down is sized again for
// them, as wide as it was, so that it still shows whole rows.
void size_drop_down_again(HWND cb, ComboBoxData& d) {
  if (ComboKind(cb) != COMBOBOX_KIND_DROPDOWN || !d.list) return;
  const Rect was = d.drop_down;
  const int count = int(to_list(d, MSG_LB_GET_COUNT));
  d.unsized_appends.clear();
  // Queues one append per existing entry, as if the list were filled again; a needed width of 0
  // never widens anything.
  for (int i = 1; i <= count; ++i) d.unsized_appends.push_back({i, 0});
  settle_drop_down(cb, d);
  // Replaying the first entry set the width back to the box's, so the former edges are put back
  // before the list is moved.
  d.drop_down.left = was.left;
  d.drop_down.right = was.right;
  place_list(d);
}

// The text's width plus a vertical scroll bar and 8 spare. Null text needs nothing.
int needed_width(const char* text) {
  if (!text) return 0;
  Size extent{};
  GetTextExtent(0, text, -1, &extent);
  return extent.cx + WinMainMetrics[MWM_cxvscroll] + 8;
}

// ---- creation ---------------------------------------------------------------------------

DWORD edit_style(HWND cb) {
  const DWORD style = GetWindowStyle(cb);
  DWORD edit = STYLE_CHILD | STYLE_VISIBLE | EDIT_STYLE_READONLY | (style & STYLE_DISABLED);
  if (style & COMBOBOX_STYLE_FLAT) edit |= 0x1080;
  if (style & COMBOBOX_STYLE_UPPERCASE) edit |= EDIT_STYLE_UPPERCASE;
  if (style & COMBOBOX_STYLE_LOWERCASE) edit |= EDIT_STYLE_LOWERCASE;
  const int kind = ComboKind(cb);
  if (kind == COMBOBOX_KIND_DATE || kind == COMBOBOX_KIND_TIME) edit |= EDIT_STYLE_DIGITS;
  return edit;
}

DWORD list_style(HWND cb) {
  const DWORD style = GetWindowStyle(cb);
  DWORD list = (style & COMBOBOX_STYLE_GRID) ? (0x100001 | LISTBOX_STYLE_GRID) : 0x180001;
  if (style & COMBOBOX_STYLE_FLAT) list |= LISTBOX_STYLE_GRADIENT;
  if (style & COMBOBOX_STYLE_SORTED) list |= LISTBOX_STYLE_SORTED;
  if (style & COMBOBOX_STYLE_LANGUAGES) list |= LISTBOX_STYLE_LANGUAGES;
  if (ComboKind(cb) == COMBOBOX_KIND_SPIN_LIST) list |= LISTBOX_STYLE_GRADIENT;
  return list;
}

// Spin kind: the edit takes digits (and 127) only.
LRESULT DigitFilterProc(HWND edit, int message, WPARAM w, LPARAM l) {
  // combobox_create keeps the edit's former procedure in this slot after swapping this one in;
  // while the slot is empty, messages go to DefaultControlProc.
  auto own = reinterpret_cast<WNDPROC>(GetWindowAdditionalData(edit));
  if (message == MSG_CHARACTER && !((w >= '0' && w <= '9') || w == 127)) return 0;
  return own ? own(edit, message, w, l) : DefaultControlProc(edit, message, w, l);
}

// A height of 0 or the present one moves nothing, so a matching box is spared a needless layout.
void set_height(HWND cb, int height) {
  Rect r{};
  GetWindowRect(cb, &r);
  if (height > 0 && r.bottom - r.top != height) MoveWindow(cb, r.left, r.top, r.right - r.left, height, FALSE);
}

// Builds the record first, then the children the kind calls for. The children start at 10 by 10,
// and layout() gives them their places when MSG_ADJUST_CLIENT_RECT comes. A child that fails to be
// created is kept as 0, and the box goes on without it.
LRESULT combobox_create(HWND cb, LPARAM data) {
  auto* d = new (std::nothrow) ComboBoxData;
  if (AttachControlRecord(cb, d) != 0) return -1;
  ComboKeyHandling() = kComboIdle;
  LoadComboboxPictures();
  const int kind = ComboKind(cb);
  if (kind == COMBOBOX_KIND_SPIN || kind == COMBOBOX_KIND_SPIN_LIST) {
    IncludeWindowStyle(cb, COMBOBOX_STYLE_WRAP);
    if (g_pictures.spin) set_height(cb, int(g_pictures.spin->height) / 2);
  } else if (kind == COMBOBOX_KIND_DROPDOWN || kind == COMBOBOX_KIND_DATE || kind == COMBOBOX_KIND_FIXED_DROPDOWN) {
    if (g_pictures.downarrow) set_height(cb, int(g_pictures.downarrow->height));
  }
  // list_height also decides whether there is a list: 0 or more creates one below, -1 does not.
  // The list and drop-down kinds take it from the creation data, so a negative number passed there
  // leaves them without a list.
  switch (kind) {
    case COMBOBOX_KIND_LIST:
    case COMBOBOX_KIND_DROPDOWN:
    case COMBOBOX_KIND_FIXED_DROPDOWN: d->list_height = int32_t(data); break;
    case COMBOBOX_KIND_SPIN_LIST: d->list_height = 0; break;
    default: d->list_height = -1;
  }
  if (kind == COMBOBOX_KIND_TIME) d->popup_height = 36;
  d->spin_format = "%d";
  const DWORD ex = GetWindowExStyle(cb) & (0x1 | 0x10 | 0x10000 | 0x80000);
  const std::string caption =
      kind == COMBOBOX_KIND_DATE ? ComboTodayText() : (GetWindowCaption(cb) ? GetWindowCaption(cb) : "");
  d->edit = CreateWindowEx("sledit", caption.c_str(), edit_style(cb), ex, COMBOBOX_EDIT_ID, 0, 0, 10, 10, cb, 0);
  if (d->edit == HWND_INVALID) d->edit = 0;
  if (d->edit && kind == COMBOBOX_KIND_SPIN) {
    WNDPROC own = SetWindowCallbackProc(d->edit, DigitFilterProc);
    SetWindowAdditionalData(d->edit, reinterpret_cast<LPARAM>(own));
  }
  if (d->list_height >= 0) {
    // The plain list kind has its list inside the box; the others float theirs over the
    // neighbouring windows.
    const bool floating = kind != COMBOBOX_KIND_LIST;
    const DWORD style = list_style(cb) | (floating ? STYLE_CHILD : STYLE_CHILD | 0x08400000);
    d->list =
        CreateWindowEx("listbox", "", style, floating ? EXSTYLE_FLOATING : 0, COMBOBOX_LIST_ID, 0, 0, 10, 10, cb, 0);
    if (d->list == HWND_INVALID) d->list = 0;
  }
  if (kind == COMBOBOX_KIND_DATE) ComboDateCreated(cb, *d);
  if (kind == COMBOBOX_KIND_TIME) {
    d->spinner =
        CreateWindowEx("spintime", "", STYLE_CHILD, EXSTYLE_FLOATING, COMBOBOX_SPINNER_ID, 0, 0, 10, 10, cb, 0);
    if (d->spinner == HWND_INVALID) d->spinner = 0;
  }
  return 0;
}

// ---- layout ------------------------------------------------------------------------------

// client: the client rectangle the box was just given.
void layout(HWND cb, ComboBoxData& d, int kind, const Rect* client) {
  // Without a rectangle from the caller the box measures itself.
  const Size s = client ? Size{client->right - client->left, client->bottom - client->top} : client_size(cb);
  if (kind == COMBOBOX_KIND_SPIN || kind == COMBOBOX_KIND_SPIN_LIST) {
    ComboSpinLayout(cb, d);
    return;
  }
  if (kind == COMBOBOX_KIND_LIST) {
    const int f = g_SysLogFont[5] ? g_SysLogFont[5]->size : 0;
    const int x0 = WinMainMetrics[MWM_iconx];
    if (d.edit) MoveWindow(d.edit, 0, 0, s.cx, f + 6, FALSE);
    // The list goes under the edit: with a font of 16 and list_height = 100 the edit is 22 high
    // and the list runs from 24 to 124.
    d.drop_down = Rect{x0, f + 8, s.cx - 2, f + 8 + d.list_height};
    if (d.list) MoveWindow(d.list, x0, f + 8, s.cx - x0, d.list_height, FALSE);
    return;
  }
  // Applied first, since the queued appends can change list_height, which the rectangles below are
  // made from.
  settle_drop_down(cb, d);
  const int a = g_pictures.downarrow ? int(g_pictures.downarrow->width) : 0;
  if (d.edit) MoveWindow(d.edit, 0, 0, s.cx - a, s.cy, FALSE);
  // These kinds have one arrow, stored as both. A press finds the first one before it looks at the
  // second, and without a picture the column is empty and takes no press.
  d.first_arrow = d.second_arrow = Rect{s.cx - a, 0, s.cx, s.cy};
  d.drop_down = Rect{0, s.cy + 2, s.cx, s.cy + 2 + std::max(d.list_height, 0)};
  d.popup = Rect{0, s.cy + 2, s.cx, s.cy + 2 + d.popup_height};
  if (kind == COMBOBOX_KIND_TIME) {
    const int width = d.popup.right - d.popup.left;
    // The time popup is kept between 200 and 360 wide. A box of 120 gets 200, normally 0 to 200;
    // if that passes the main window's right edge, it grows to the left instead, from -80 to 120.
    if (width < 200 || width > 360) {
      const int wanted = width < 200 ? 200 : 360;
      const Rect parent = main_client_in(cb);
      if (d.popup.left + wanted > parent.right) {
        d.popup.left = d.popup.right - wanted;
      } else {
        d.popup.right = d.popup.left + wanted;
      }
    }
  }
  int x = 0, y = d.drop_down.bottom;
  ClientToScreen(cb, &x, &y);
  // Past the bottom of the screen both rectangles move above the box and end at its top: a list 90
  // high goes to -90 to 0.
  if (y > g_rcScr.bottom) {
    d.drop_down = Rect{0, -std::max(d.list_height, 0), s.cx, 0};
    d.popup = Rect{d.popup.left, -d.popup_height, d.popup.right, 0};
  }
  if (d.list) place_list(d);
  if (d.spinner) {
    MoveWindow(d.spinner, d.popup.left, d.popup.top, d.popup.right - d.popup.left, d.popup.bottom - d.popup.top, FALSE);
    SendMessage(d.spinner, MSG_ADJUST_CLIENT_RECT, 0, 0);
  }
  if (d.calendar) {
    const int avg = g_SysLogFont[0] ? GetSysCharWidth() : 8;
    // At least fourteen character cells wide, but never over 360: an average of 8 gives 14 * 11 =
    // 154, so a box of 120 gets 154 and a box of 500 gets 360.
    const int width = std::min(std::max(s.cx, 14 * (avg + 3)), 360);
    const int height = 8 * (g_SysLogFont[0] ? g_SysLogFont[0]->size : 16) + 48;
    const Rect main = main_client_in(cb);
    int top = d.drop_down.top, left = 0;
    // Checked against the main window rather than the screen. Above the box the calendar leaves a
    // gap of 2; too wide on the right, it lines up with the box's right edge.
    if (top + height > main.bottom) top = -height - 2;
    if (left + width > main.right) left = s.cx - width;
    MoveWindow(d.calendar, left, top, width, height, FALSE);
  }
}

// ---- opening and closing -----------------------------------------------------------------

// The drop-down's arrow is lit only while its list is open; a lit arrow on a
// closed box looks like a second focus.
void set_arrow_hot(HWND cb, ComboBoxData& d, bool hot) {
  // Besides sparing a repaint, this test makes the toggle below correct, as the bit is then known
  // to differ from what is wanted.
  if (bool(d.state & CB_STATE_ARROW_HOT) == hot) return;
  d.state ^= CB_STATE_ARROW_HOT;
  InvalidateRect(cb, &d.first_arrow, TRUE);
}

LRESULT set_cur_sel(HWND cb, ComboBoxData& d, WPARAM index);

// The highlight the keys moved in the open list already became the box's
// value (and its parent was told): a cancel makes the entry it opened with
// current again.
void restore_opened_entry(HWND cb, ComboBoxData& d) {
  const int opened = d.opened_entry;
  // Cleared before the list or the parent is called, so that nothing they set off can restore a
  // second time. -1 means there is nothing to go back to.
  d.opened_entry = -1;
  if (opened < 0 || !d.list || to_list(d, MSG_LB_GET_CUR_SEL) == opened) return;
  // An entry that can no longer be selected, or has no text, is not announced to the parent as a
  // new selection.
  if (set_cur_sel(cb, d, WPARAM(opened)) < 0) return;
  if (ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_SEL_CHANGED);
}

void note_opened_entry(ComboBoxData& d) { d.opened_entry = int32_t(to_list(d, MSG_LB_GET_CUR_SEL)); }

// A cancel puts the opening entry back, any other outcome keeps the highlighted one. The parent is
// told last, when the state bit, the arrow and the key answer already say closed, so its handler
// sees a closed box.
void close_list(HWND cb, ComboBoxData& d, int outcome) {
  if (outcome == NOTIFY_CB_SELECT_CANCEL)
    restore_opened_entry(cb, d);
  else
    d.opened_entry = -1;
  if (d.list) ShowWindow(d.list, SHOW_CMD_HIDE);
  d.state &= ~CB_STATE_OPEN;
  set_arrow_hot(cb, d, false);
  ComboKeyHandling() = kComboIdle;
  ComboNotifyClosed(cb, outcome);
}

// With empty text, or text no entry matches, the list keeps the selection it has.
void select_edit_prefix(const ComboBoxData& d, const std::string& text) {
  if (text.empty()) return;
  LRESULT found = to_list(d, MSG_LB_FIND_STRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (found >= 0) to_list(d, MSG_LB_SET_CUR_SEL, WPARAM(found));
}

void open_list(HWND cb, ComboBoxData& d) {
  if (!d.list) return;
  settle_drop_down(cb, d);
  // settle_drop_down moves nothing when no append is queued, so the list is placed here in any
  // case.
  place_list(d);
  ShowWindow(d.list, SHOW_CMD_SHOW);
  select_edit_prefix(d, ComboEditText(cb, d, 51));
  // Noted after the list has been matched to the edit, so a cancel returns to the entry the box
  // was showing. A size of 51 limits that match to 50 bytes.
  note_opened_entry(d);
  d.state |= CB_STATE_OPEN;
  if (ComboKind(cb) == COMBOBOX_KIND_DROPDOWN) set_arrow_hot(cb, d, true);
  // However it opened, the open list takes Escape and Enter before the dialog.
  ComboKeyHandling() = kComboListOpen;
  if (ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_DROPDOWN);
}

// ---- list messages -------------------------------------------------------------------

std::string entry_text(const ComboBoxData& d, int index) {
  // A failed query gives an empty string, which callers cannot tell from an entry without text.
  LRESULT length = to_list(d, MSG_LB_GET_TEXT_LEN, WPARAM(index));
  if (length < 0) return {};
  // The extra byte leaves room for a terminator and is cut off again below.
  std::string text(size_t(length) + 1, '\0');
  if (to_list(d, MSG_LB_GET_TEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data())) != 0) return {};
  text.resize(size_t(length));
  return text;
}

// Finds the entry the edit shows and makes it current, comparing the first 127 bytes of both. The
// first of several equal entries wins. With no match the answer is -1 and the list's selection
// stays.
LRESULT select_edit_text(HWND cb, ComboBoxData& d) {
  const std::string shown = ComboEditText(cb, d).substr(0, 127);
  const LRESULT count = to_list(d, MSG_LB_GET_COUNT);
  for (int i = 0; i < count; ++i) {
    if (entry_text(d, i).substr(0, 127) != shown) continue;
    // Made current again, the entry would pull an open list scrolled away
    // from it back into view under the pointer.
    const bool open_on_it = (d.state & CB_STATE_OPEN) && to_list(d, MSG_LB_GET_CUR_SEL) == i;
    if (!open_on_it) to_list(d, MSG_LB_SET_CUR_SEL, WPARAM(i));
    return i;
  }
  return -1;
}

// The edit shows the selected entry's text; -3 (edit emptied) without one.
LRESULT show_selected(HWND cb, ComboBoxData& d) {
  const LRESULT selected = to_list(d, MSG_LB_GET_CUR_SEL);
  const std::string text = selected >= 0 ? entry_text(d, int(selected)) : std::string();
  ComboSetEditText(cb, d, text);
  // An entry whose text is empty answers -3 as well, just like no selection.
  return text.empty() ? -3 : 0;
}

// The list's -4 leaves the edit as it was, and wheel() uses that answer to step over such entries.
// Its -3 empties the edit. Otherwise the edit takes over the text of the entry now current.
LRESULT set_cur_sel(HWND cb, ComboBoxData& d, WPARAM index) {
  const LRESULT result = to_list(d, MSG_LB_SET_CUR_SEL, index);
  if (result == -4) return -4;
  if (result == -3) {
    ComboSetEditText(cb, d, "");
    return -3;
  }
  return show_selected(cb, d);
}

LRESULT add(HWND cb, ComboBoxData& d, DWORD style, int list_message, WPARAM w, LPARAM l) {
  const LRESULT result = to_list(d, list_message, w, l);
  if (!d.list) return result;
  // Counted before the append is queued, because grow_drop_down reads 1 as the start of a new
  // list.
  if (result >= 0) ++d.entry_count;
  if (int(style & 7) != COMBOBOX_KIND_DROPDOWN) return result;
  d.unsized_appends.push_back({d.entry_count, needed_width(reinterpret_cast<const char*>(l))});
  // An open list is on the screen, so its size cannot wait for the next opening.
  if (d.state & CB_STATE_OPEN) settle_drop_down(cb, d);
  return result;
}

LRESULT delete_index(HWND cb, ComboBoxData& d, WPARAM index) {
  const LRESULT result = to_list(d, MSG_LB_DELETE_STRING, index);
  if (result != 0) return result;
  --d.entry_count;
  const LRESULT count = to_list(d, MSG_LB_GET_COUNT);
  // The entry that moved into the gap becomes current, or the last one if the end was deleted:
  // with 3 entries left, index 3 becomes 2.
  set_cur_sel(cb, d, WPARAM(std::min<LRESULT>(LRESULT(index), count - 1)));
  // The last entry is gone: the edit is emptied and the drop-down goes back to a single row.
  if (count == 0) {
    ComboSetEditText(cb, d, "");
    one_row(cb, d);
  }
  return 0;
}

// style: the box's style as read with its record.
LRESULT list_proc(HWND cb, ComboBoxData& d, DWORD style, int message, WPARAM w, LPARAM l, bool* handled) {
  *handled = true;
  switch (message) {
    case MSG_QUERY_TEXT_LENGTH:
    case MSG_QUERY_TEXT:
    case MSG_REPLACE_TEXT: return d.edit ? SendMessage(d.edit, message, w, l) : 0;
    case MSG_CB_GET_EDIT_SEL_TEXT: return d.edit ? SendMessage(d.edit, MSG_EDIT_GET_SEL_TEXT, w, l) : 0;
    case MSG_CB_SET_EDIT_LIMIT: return d.edit ? SendMessage(d.edit, MSG_EDIT_SET_LIMIT, w, l) : 0;
    case MSG_CB_EDIT_SELECT_TO: return d.edit ? SendMessage(d.edit, MSG_EDIT_SELECT_TO, w, l) : 0;
    case MSG_CB_ADD_STRING: return add(cb, d, style, MSG_LB_ADD_STRING, w, l);
    case MSG_CB_ADD_STRING_ALL: return add(cb, d, style, MSG_LB_ADD_STRING_ALL, w, l);
    case MSG_CB_ADD_STRING_STATE8: return add(cb, d, style, MSG_LB_ADD_STRING_STATE8, w, l);
    case MSG_CB_ADD_STRING_STATE80: return add(cb, d, style, MSG_LB_ADD_STRING_STATE80, w, l);
    case MSG_CB_ADD_STRING_STATE200: return add(cb, d, style, MSG_LB_ADD_STRING_STATE200, w, l);
    case MSG_CB_ADD_STRING_DISABLED: return add(cb, d, style, MSG_LB_ADD_STRING_DISABLED, w, l);
    case MSG_CB_DELETE_STRING: return d.list ? delete_index(cb, d, w) : 0;
    case MSG_CB_UNSUPPORTED_F145:
    case MSG_CB_UNSUPPORTED_F14D:
    case MSG_CB_UNSUPPORTED_F18A: return -1;
    case MSG_CB_GET_COUNT: return to_list(d, MSG_LB_GET_COUNT);
    case MSG_CB_SELECT_EDIT_TEXT: return d.list ? select_edit_text(cb, d) : -1;
    case MSG_CB_GET_TEXT: return to_list(d, MSG_LB_GET_TEXT, w, l);
    case MSG_CB_GET_TEXT_LEN: return to_list(d, MSG_LB_GET_TEXT_LEN, w, l);
    case MSG_CB_INSERT_STRING: {
      const LRESULT result = to_list(d, MSG_LB_INSERT_STRING, w, l);
      if (d.list && result >= 0) ++d.entry_count;
      return result;
    }
    case MSG_CB_RESET:
      to_list(d, MSG_LB_RESET);
      ComboSetEditText(cb, d, "");
      return 0;
    case MSG_CB_FIND_STRING: return to_list(d, MSG_LB_FIND_STRING, w, l);
    case MSG_CB_SET_CUR_SEL: return d.list ? set_cur_sel(cb, d, w) : 0;
    case MSG_CB_GET_ITEM_DATA: return to_list(d, MSG_LB_GET_ITEM_DATA, w, l);
    case MSG_CB_SET_ITEM_DATA: return to_list(d, MSG_LB_SET_ITEM_DATA, w, l);
    case MSG_CB_GET_DROP_RECT:
      if (!d.list) return -3;
      // The caller must see the size with the queued appends in it, not the one from the last
      // opening.
      settle_drop_down(cb, d);
      if (auto* r = reinterpret_cast<Rect*>(l)) *r = d.drop_down;
      return 0;
    case MSG_CB_SET_ITEM_HEIGHT: return to_list(d, MSG_LB_SET_ITEM_HEIGHT, w, l);
    case MSG_CB_GET_ITEM_HEIGHT: return to_list(d, MSG_LB_GET_ITEM_HEIGHT, w, l);
    // drop_down is in the box's coordinates, so the pointer's screen position is converted before
    // the test. A closed list answers 0 wherever the pointer is.
    case MSG_CB_IS_POINTER_IN_DROP: {
      if (!(d.state & CB_STATE_OPEN)) return 0;
      Point p{};
      GetCursorPos(&p);
      int x = p.x, y = p.y;
      ScreenToClient(cb, &x, &y);
      return PointIn(d.drop_down, x, y) ? 1 : 0;
    }
    case MSG_CB_FIND_STRING_EXACT: return to_list(d, MSG_LB_FIND_STRING_EXACT, w, l);
    case MSG_CB_SET_LB_COMPARE: return to_list(d, MSG_LB_SET_COMPARE, w, l);
    case MSG_CB_GET_CUR_VALUE:
      if (!d.list) return 0;
      // The edit's text decides: its entry is made current first, so the value returned belongs to
      // what the box shows.
      select_edit_text(cb, d);
      return to_list(d, MSG_LB_GET_CUR_VALUE, w, l);
    case MSG_CB_SET_CUR_VALUE: {
      if (!d.list) return 0;
      // Unlike a selection by index, a -4 here empties the edit.
      if (to_list(d, MSG_LB_SET_CUR_VALUE, w) == -4) {
        ComboSetEditText(cb, d, "");
        return -4;
      }
      return show_selected(cb, d);
    }
    case MSG_CB_RESET_CONTENT: {
      if (!d.list) return 0;
      const LRESULT result = to_list(d, MSG_LB_RESET_ALL);
      if (result != 0) return result;
      d.entry_count = 0;
      set_cur_sel(cb, d, 0);
      one_row(cb, d);
      return 0;
    }
    case MSG_CB_DELETE_VALUE: {
      if (!d.list) return 0;
      // A value no entry holds deletes nothing.
      if (to_list(d, MSG_LB_SET_CUR_VALUE, w) == -3) return -3;
      // The test above has just made the wanted entry current, so the current index is the one to
      // delete.
      const LRESULT selected = to_list(d, MSG_LB_GET_CUR_SEL);
      return selected < 0 ? -3 : delete_index(cb, d, WPARAM(selected));
    }
  }
  *handled = false;
  return 0;
}

// ---- input --------------------------------------------------------------------------------

int combobox_x_of(LPARAM l) { return int(int16_t(l & 0xFFFF)); }
// Signed like the x half, so a point above the box stays negative: 0xFFFE reads as -2.
int combobox_y_of(LPARAM l) { return int(int16_t((l >> 16) & 0xFFFF)); }

// Without an edit the rectangle is empty, and PointIn finds nothing in it.
Rect edit_rect(const ComboBoxData& d) {
  Rect r{};
  if (d.edit) GetWindowRect(d.edit, &r);
  return r;
}

// Sorts a press into first arrow (1), second arrow (0) or neither (-1). For the drop-down, date
// and time kinds a press on the edit does the same as one on the arrow, after taking the focus;
// for the other kinds it just takes the focus.
LRESULT combobox_press(HWND cb, ComboBoxData& d, WPARAM w, LPARAM l) {
  ClearSoftKeyboardState();
  if (d.edit) IncludeWindowStyle(d.edit, EDIT_STYLE_READONLY);
  const int kind = ComboKind(cb);
  const int x = combobox_x_of(l), y = combobox_y_of(l);
  int direction = -1;
  if (PointIn(d.first_arrow, x, y))
    direction = 1;
  else if (PointIn(d.second_arrow, x, y))
    direction = 0;
  const bool acting_kind = kind == COMBOBOX_KIND_DROPDOWN || kind == COMBOBOX_KIND_DATE || kind == COMBOBOX_KIND_TIME;
  if (direction < 0) {
    if (!PointIn(edit_rect(d), x, y)) {
      if (acting_kind) return DefaultControlProc(cb, MSG_LEFT_BUTTON_PRESSED, w, l);
      return 0;
    }
    if (d.edit) SetFocusChild(d.edit);
    if (ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_FOCUS_IN);
    // For a drop-down the toggled bit is brought into line below, where opening or closing calls
    // set_arrow_hot with a definite value.
    d.state ^= CB_STATE_ARROW_HOT;
    InvalidateRect(cb, &d.first_arrow, TRUE);
    if (!acting_kind) return 0;
  }
  switch (kind) {
    case COMBOBOX_KIND_SPIN:
    case COMBOBOX_KIND_SPIN_LIST: {
      bool handled = false;
      return ComboSpinProc(cb, d, MSG_LEFT_BUTTON_PRESSED, WPARAM(direction), l, &handled);
    }
    case COMBOBOX_KIND_DROPDOWN:
      // The bit can come from floating_child_hidden, which sets it again when this same press has
      // already hidden the list. Clearing it is then all that closing needs.
      if (d.state & CB_STATE_OPEN) {
        d.state &= ~CB_STATE_OPEN;
        set_arrow_hot(cb, d, false);
      } else {
        open_list(cb, d);
      }
      return 0;
    case COMBOBOX_KIND_DATE: ComboDatePress(cb, d); return 0;
    case COMBOBOX_KIND_TIME: ComboTimePress(cb, d); return 0;
  }
  return 0;
}

// True when the wheel scrolled the open list itself, which then hears no
// more of it.
bool wheel(HWND cb, ComboBoxData& d, int message, LPARAM l) {
  const int kind = ComboKind(cb);
  const int x = combobox_x_of(l), y = combobox_y_of(l);
  const bool on_edit = PointIn(edit_rect(d), x, y);
  if (kind != COMBOBOX_KIND_DROPDOWN) return false;
  // With the focus on the edit the wheel steps the value itself, whether or not the list is open.
  if (on_edit && d.edit && GetFocusChild(cb) == d.edit) {
    HideImeWindow();
    const LRESULT start = select_edit_text(cb, d);
    if (start < 0) return false;
    const LRESULT count = to_list(d, MSG_LB_GET_COUNT);
    const int step = message == MSG_WHEEL_DOWN ? 1 : -1;
    LRESULT at = start;
    // Steps past entries the list refuses with -4 and stops after one full round, so a list of
    // nothing but such entries does not loop for ever.
    do {
      // Adding count keeps the remainder positive: in a list of 5, up from 0 gives (0 - 1 + 5) % 5
      // = 4, and down from 4 gives 10 % 5 = 0. count is at least 1, as the start entry was found.
      at = (at + step + count) % count;
      if (at == start) break;
    } while (set_cur_sel(cb, d, WPARAM(at)) == -4);
    ComboNotify(cb, NOTIFY_CB_SELECT_OK);
    if (count >= 2) ComboNotify(cb, NOTIFY_CB_SEL_CHANGED);
    return false;
  }
  if (!(d.state & CB_STATE_OPEN) || !PointIn(d.drop_down, x, y) || !d.list) return false;
  SendMessage(d.list, MSG_VERT_SCROLL, message == MSG_WHEEL_DOWN ? SCROLL_LINE_DOWN : SCROLL_LINE_UP, 0);
  return true;
}

// Enter ends here in both directions, opening a closed list or accepting in an open one. Escape
// cancels an open list and still goes on to DefaultControlProc, as do the movement keys except
// when they are handed straight to the list.
LRESULT dropdown_key(HWND cb, ComboBoxData& d, WPARAM w, LPARAM l) {
  const int key = int(w & 0xFFFF);
  const bool open = d.state & CB_STATE_OPEN;
  switch (key) {
    case KEY_CODE_ESCAPE:
      if (open) {
        close_list(cb, d, NOTIFY_CB_SELECT_CANCEL);
        if (d.edit) SetFocusChild(d.edit);
      }
      break;
    case KEY_CODE_ENTER:
      if (open) {
        close_list(cb, d, NOTIFY_CB_SELECT_OK);
        if (d.edit) SetFocusChild(d.edit);
        return 0;
      }
      open_list(cb, d);
      if (d.list) SetFocusChild(d.list);
      return 0;
    case KEY_CODE_UP:
    case KEY_CODE_DOWN:
    case kKeyPageUp:
    case kKeyPageDown:
      // A list opened with the pointer leaves the focus on the edit.
      if (open && d.list && GetFocusChild(cb) != d.list) return SendMessage(d.list, MSG_KEY_PRESSED, w, l);
      if (!open && d.list) {
        settle_drop_down(cb, d);
        ShowWindow(d.list, SHOW_CMD_SHOW);
        // Noted before the focus moves to the list, so that a later Escape can go back to the
        // entry current now.
        note_opened_entry(d);
        SetFocusChild(d.list);
        d.state |= CB_STATE_OPEN;
        if (ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_DROPDOWN);
      }
      break;
  }
  return DefaultControlProc(cb, MSG_KEY_PRESSED, w, l);
}

LRESULT spin_list_key(HWND cb, WPARAM w, LPARAM l) {
  // Escape and Enter switch the key answer and stop here.
  if (ComboAnswerKey(int(w & 0xFFFF))) return 0;
  switch (int(w & 0xFFFF)) {
    // Sends 1, which the MSG_CB_SPIN_LINE case turns into KEY_CODE_DOWN for the list, so Up moves
    // on to the following entry.
    case KEY_CODE_UP: SendMessage(cb, MSG_CB_SPIN_LINE, 1, 0); break;
    case KEY_CODE_DOWN: SendMessage(cb, MSG_CB_SPIN_LINE, 0, 0); break;
    case kKeyPageDown: SendMessage(cb, MSG_CB_SPIN_PAGE, 1, 0); break;
    case kKeyPageUp: SendMessage(cb, MSG_CB_SPIN_PAGE, 0, 0); break;
  }
  return DefaultControlProc(cb, MSG_KEY_PRESSED, w, l);
}

LRESULT key(HWND cb, ComboBoxData& d, WPARAM w, LPARAM l) {
  switch (ComboKind(cb)) {
    case COMBOBOX_KIND_SPIN_LIST: return spin_list_key(cb, w, l);
    case COMBOBOX_KIND_DROPDOWN: return dropdown_key(cb, d, w, l);
    case COMBOBOX_KIND_SPIN: {
      bool handled = false;
      return ComboSpinProc(cb, d, MSG_KEY_PRESSED, w, l, &handled);
    }
    case COMBOBOX_KIND_DATE: return ComboDateKey(cb, d, w, l);
    case COMBOBOX_KIND_TIME: return ComboTimeKey(cb, d, w, l);
  }
  return DefaultControlProc(cb, MSG_KEY_PRESSED, w, l);
}

// w holds the child's id in its low half and its code in the high half. Selections made in the
// list reach the edit here, and text changed in the edit reaches the list.
void child_command(HWND cb, ComboBoxData& d, WPARAM w) {
  const int id = int(w & 0xFFFF), code = int(w >> 16);
  const int kind = ComboKind(cb);
  if (id == COMBOBOX_EDIT_ID) {
    if (code == 1 && kind != COMBOBOX_KIND_SPIN) ComboNotify(cb, NOTIFY_CB_BUTTON_UP);
    if (code == 2 && ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_EDIT_NOTIFY);
    // As the edit's text changes, the first entry beginning with it is highlighted; rfind from
    // position 0 is a prefix test. The list is addressed directly, because set_cur_sel would
    // overwrite the edit with the full entry.
    if ((code == 3 || code == 0x300) && d.list && GetFocusChild(cb) == d.edit) {
      const std::string text = ComboEditText(cb, d);
      const LRESULT count = to_list(d, MSG_LB_GET_COUNT);
      for (int i = 0; !text.empty() && i < count; ++i)
        if (entry_text(d, i).rfind(text, 0) == 0) {
          to_list(d, MSG_LB_SET_CUR_SEL, WPARAM(i));
          break;
        }
      if (code == 3 && ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_CHANGED);
    }
  } else if (id == COMBOBOX_LIST_ID) {
    if (kind == COMBOBOX_KIND_DROPDOWN && (code == NOTIFY_LB_CLICKED || code == NOTIFY_LB_FOCUS_OUT)) {
      // A click and the loss of focus can both arrive for one choice. The first clears the bit, so
      // the second does not close and notify again.
      if (d.state & CB_STATE_OPEN) close_list(cb, d, NOTIFY_CB_SELECT_OK);
    } else if (code == NOTIFY_LB_DBLCLK) {
      if (ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_EDIT_NOTIFY);
    } else if (code == NOTIFY_LB_SEL_CHANGED) {
      // The edit follows the highlight while the list is still open, which is why a cancel has to
      // restore the opening entry.
      show_selected(cb, d);
      if (ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_SEL_CHANGED);
    }
  } else if (id == COMBOBOX_CALENDAR_ID) {
    ComboDateCommand(cb, d, code);
  }
}

void focus_gained(HWND cb, ComboBoxData& d) {
  // The pointer and the keyboard can both bring this message; a box that already has the focus
  // sends no second notification.
  if (d.state & CB_STATE_FOCUSED) return;
  d.state |= CB_STATE_FOCUSED;
  if (d.edit) SetFocusChild(d.edit);
  SendMessage(cb, MSG_KEY_FOCUS_MARK, 1, 0);
  if (ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_FOCUS_IN);
}

// Leaving the box counts as a cancel for an open drop-down. Each kind finishes its own business
// before NOTIFY_CB_FOCUS_OUT goes out, so the parent hears that the list closed before it hears
// that the focus left.
void focus_lost(HWND cb, ComboBoxData& d) {
  if (!(d.state & CB_STATE_FOCUSED)) return;
  d.state &= ~CB_STATE_FOCUSED;
  ComboKeyHandling() = kComboIdle;
  const int kind = ComboKind(cb);
  if (kind == COMBOBOX_KIND_DROPDOWN && (d.state & CB_STATE_OPEN)) close_list(cb, d, NOTIFY_CB_SELECT_CANCEL);
  if (kind == COMBOBOX_KIND_DATE) ComboDateFocusLost(cb, d);
  if (kind == COMBOBOX_KIND_TIME) ComboTimeFocusLost(cb, d);
  if (kind == COMBOBOX_KIND_SPIN) ComboSpinSettle(cb, d);
  ClearSoftKeyboardState();
  if (d.edit) IncludeWindowStyle(d.edit, EDIT_STYLE_READONLY);
  SendMessage(cb, MSG_KEY_FOCUS_MARK, 0, 0);
  if (ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_FOCUS_OUT);
}

void floating_child_hidden(HWND cb, ComboBoxData& d, WPARAM w, LPARAM l) {
  // A floating child was hidden from outside. For a box still marked open this does what
  // close_list would have done, except for hiding the window.
  if (d.state & CB_STATE_OPEN) {
    if (ComboKind(cb) == COMBOBOX_KIND_DROPDOWN) restore_opened_entry(cb, d);
    d.state &= ~CB_STATE_OPEN;
    if (ComboKind(cb) == COMBOBOX_KIND_DROPDOWN) set_arrow_hot(cb, d, false);
    // A box without a list gives up the key answer only if it is the open-list one, so another
    // state of the shared value survives.
    if (d.list || ComboKeyHandling() == kComboListOpen) ComboKeyHandling() = kComboIdle;
    ComboNotify(cb, NOTIFY_CB_SELECT_CANCEL);
    ComboNotify(cb, NOTIFY_CB_CLOSED);
    if (d.spinner) SendMessage(d.spinner, MSG_SPINTIME_REFRESH, 0, 0);
  }
  if (w != 1) return;
  // l is taken as the screen position of the press that hid the child, and converted to compare it
  // with the box's own rectangles.
  int x = combobox_x_of(l), y = combobox_y_of(l);
  ScreenToClient(cb, &x, &y);
  const int kind = ComboKind(cb);
  const bool on_arrow = kind >= COMBOBOX_KIND_SPIN_LIST && PointIn(d.first_arrow, x, y);
  const bool on_edit = (kind == COMBOBOX_KIND_DROPDOWN || kind == COMBOBOX_KIND_DATE || kind == COMBOBOX_KIND_TIME) &&
                       PointIn(edit_rect(d), x, y);
  // The press that follows closes instead of opening again.
  if (on_arrow || on_edit) d.state |= CB_STATE_OPEN;
}

// The arrow column is cleared first, since its pictures have clear pixels
// and a repaint without an erase would lay one over the last. A disabled
// box clears it as the background erase drew it, so that it keeps its
// disabled colour and edges there.
void clear_arrow_column(HWND cb, HDC dc, const Rect& a) {
  const DWORD style = GetWindowStyle(cb);
  if ((style & COMBOBOX_STYLE_FLAT) || !(style & STYLE_DISABLED)) {
    SetBrushColor(dc, GetWindowBkColor(cb));
    FillBox(dc, a.left, a.top, a.right - a.left, a.bottom - a.top);
    return;
  }
  // A DC of its own: the erase narrows its clipping to the column. It clears
  // only what this paint redraws, or an arrow outside the paint's clipping
  // would be cleared and never drawn again.
  Rect painted{}, column{};
  GetBoundsRect(dc, &painted);
  // If the column lies outside what is being painted, nothing is cleared.
  if (!IntersectRect(&column, &a, &painted)) return;
  if (style & COMBOBOX_STYLE_FLAT_ERASE)
    EraseFlatBackground(cb, 0, &column);
  else
    EraseFramedBackground(cb, 0, &column);
}

void combobox_paint(HWND cb, HDC dc, const ComboBoxData& d) {
  const int kind = ComboKind(cb);
  const DWORD style = GetWindowStyle(cb);
  const Rect& a = d.first_arrow;
  // Centres a picture in the arrow column: rows 0 to 30 and a height of 20 give y = 5.
  auto centred_y = [&](int height) { return a.top + (a.bottom - a.top - height) / 2; };
  if (kind >= COMBOBOX_KIND_DROPDOWN && a.right > a.left) clear_arrow_column(cb, dc, a);
  switch (kind) {
    case COMBOBOX_KIND_SPIN:
    case COMBOBOX_KIND_SPIN_LIST: ComboSpinPaint(cb, dc, d); break;
    case COMBOBOX_KIND_TIME:
      if (const Bitmap* p = g_pictures.time)
        FillBoxWithBitmapEx(dc, a.left, centred_y(int(p->height)), int(p->width), int(p->height), p, TRUE);
      break;
    case COMBOBOX_KIND_DATE:
      if (const Bitmap* p = g_pictures.date; p && !(style & STYLE_DISABLED))
        FillBoxWithBitmapEx(dc, a.left, centred_y(int(p->height)), int(p->width), int(p->height), p, TRUE);
      break;
    case COMBOBOX_KIND_DROPDOWN:
    case COMBOBOX_KIND_FIXED_DROPDOWN:
      if (const Bitmap* p = g_pictures.downarrow) {
        // The picture holds the normal arrow above the lit one. At a height of 40, rows 0 to 19
        // are drawn normally and rows 20 to 39 while the arrow is hot.
        const int half = int(p->height) / 2;
        const bool hot = kind == COMBOBOX_KIND_DROPDOWN && (d.state & CB_STATE_ARROW_HOT);
        const int y = kind == COMBOBOX_KIND_DROPDOWN ? centred_y(half) : a.top;
        FillBoxWithBitmapPiece(dc, a.left, y, int(p->width), half, 0, hot ? half : 0, TRUE, p);
      }
      break;
  }
  // MSG_KEY_FOCUS_MARK repaints under the same style and kind conditions; changing one without the
  // other would leave a stale frame or repaint for nothing.
  if ((d.state & CB_STATE_FOCUSED) && !(style & COMBOBOX_STYLE_FLAT) && kind != COMBOBOX_KIND_SPIN_LIST) {
    const Size s = client_size(cb);
    SetPenColor(dc, GetWindowElementColorEx(cb, WE_wec_frame_control_hilite));
    Rectangle2(dc, 0, 0, s.cx, s.cy);
  }
}

// The spin and date kinds answer through their own handler alone. The spin list and time kinds try
// theirs first and share list_proc for what it leaves, and the other kinds go straight to
// list_proc. What nobody handles goes to DefaultControlProc.
LRESULT kind_proc(HWND cb, ComboBoxData& d, DWORD style, int message, WPARAM w, LPARAM l) {
  const int kind = int(style & 7);
  bool handled = false;
  LRESULT result = 0;
  switch (kind) {
    case COMBOBOX_KIND_SPIN: result = ComboSpinProc(cb, d, message, w, l, &handled); break;
    case COMBOBOX_KIND_DATE: result = ComboDateProc(cb, d, message, w, l, &handled); break;
    default:
      if (kind == COMBOBOX_KIND_SPIN_LIST) {
        result = ComboSpinProc(cb, d, message, w, l, &handled);
        if (handled) return result;
      }
      if (kind == COMBOBOX_KIND_TIME) {
        result = ComboTimeProc(cb, d, message, w, l, &handled);
        if (handled) return result;
      }
      result = list_proc(cb, d, style, message, w, l, &handled);
  }
  return handled ? result : DefaultControlProc(cb, message, w, l);
}

}  // namespace

// One answer for all boxes, returned for MSG_QUERY_KEY_HANDLING. A box that loses the focus or
// closes its list sets it back to idle, so it does not linger for the next one.
LRESULT& ComboKeyHandling() {
  static LRESULT answer = kComboIdle;
  return answer;
}

int ComboKind(HWND cb) { return int(GetWindowStyle(cb) & 7); }
bool ComboNotifies(HWND cb) { return GetWindowStyle(cb) & COMBOBOX_STYLE_NOTIFY; }
void ComboNotify(HWND cb, int code) { NotifyParentEx(cb, GetDlgCtrlID(cb), code, 0); }

// The outcome comes first and NOTIFY_CB_CLOSED second, so the parent knows how the list ended
// before it hears that it did.
void ComboNotifyClosed(HWND cb, int outcome) {
  if (!ComboNotifies(cb)) return;
  ComboNotify(cb, outcome);
  ComboNotify(cb, NOTIFY_CB_CLOSED);
}

// True means the key was used up. Escape is used up even when there is no editing to end; Enter
// goes from idle to editing and back, told apart by bit 0x4.
bool ComboAnswerKey(int key) {
  LRESULT& answer = ComboKeyHandling();
  if (key == KEY_CODE_ESCAPE) {
    if (answer & 0x4) answer = kComboIdle;
    return true;
  }
  if (key == KEY_CODE_ENTER || key == kComboboxKeyEnterAlt) {
    answer = (answer & 0x4) ? kComboIdle : kComboEditing;
    return true;
  }
  return false;
}

// size includes the terminator, so 51 reads at most 50 bytes and 1 or less leaves no room for
// text.
std::string ComboEditText(HWND, const ComboBoxData& d, int size) {
  if (!d.edit || size <= 1) return {};
  std::string text(size_t(size), '\0');
  SendMessage(d.edit, MSG_QUERY_TEXT, WPARAM(size), reinterpret_cast<LPARAM>(text.data()));
  // Cuts the buffer at the first zero, dropping the unused rest.
  text.resize(std::strlen(text.c_str()));
  return text;
}

void ComboSetEditText(HWND, const ComboBoxData& d, const std::string& text) {
  if (d.edit) SendMessage(d.edit, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void ClearSoftKeyboardState() {
  // Each word is cleared atomically, but not the array as a whole: a reader on another thread can
  // find some words cleared and others not.
  for (int32_t& word : SoftKeyboardState) std::atomic_ref<int32_t>(word).store(0);
}

// Right and bottom edges are outside, so neighbouring rectangles never share a point and an empty
// one contains none.
bool PointIn(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// A case that returns ends the message here; one that breaks still passes it to kind_proc, so the
// kind's handler and DefaultControlProc can act on it as well. Messages that LeftToDefault picks
// out, and those for a box without a record, go straight to DefaultControlProc.
LRESULT ComboboxCtrlProc(HWND cb, int message, WPARAM w, LPARAM l) {
  if (message == MSG_WINDOW_CREATED) {
    if (combobox_create(cb, l) != 0) return -1;
    return DefaultControlProc(cb, message, w, l);
  }
  if (LeftToDefault(message)) return DefaultControlProc(cb, message, w, l);
  DWORD style = 0;
  ComboBoxData* d = ControlRecord<ComboBoxData>(cb, &style);
  if (!d) return DefaultControlProc(cb, message, w, l);
  const int kind = int(style & 7);
  switch (message) {
    case MSG_WINDOW_DESTROYING:
      // The children are destroyed while the record still exists, as messages from them to the box
      // would use it. After DeleteControlRecord d must not be touched.
      DestroyAllControls(cb);
      DeleteControlRecord(cb, d);
      return 0;
    case MSG_LEFT_BUTTON_PRESSED: return combobox_press(cb, *d, w, l);
    case MSG_LEFT_BUTTON_RELEASED:
      if (kind == COMBOBOX_KIND_SPIN || kind == COMBOBOX_KIND_SPIN_LIST) {
        SetAutoRepeatMessage(0, 0, 0, 0);
        if (kind == COMBOBOX_KIND_SPIN_LIST && ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_CHANGED);
        ReleaseCapture();
      }
      ComboNotify(cb, NOTIFY_CB_BUTTON_UP);
      break;
    case MSG_POINTER_MOVED:
    case MSG_POINTER_ENTER_LEAVE:
      if (kind == COMBOBOX_KIND_SPIN || kind == COMBOBOX_KIND_SPIN_LIST) {
        bool handled = false;
        ComboSpinProc(cb, *d, message, w, l, &handled);
      } else if (message == MSG_POINTER_ENTER_LEAVE && (kind == COMBOBOX_KIND_DROPDOWN || kind == COMBOBOX_KIND_DATE) &&
                 (GetWindowStyle(cb) & COMBOBOX_STYLE_FLAT)) {
        // For the flat style hovering stands in for focus: the arrow lights up and the box sends
        // itself the focus message, and leaving undoes both.
        d->state = uint16_t(w ? (d->state | CB_STATE_ARROW_HOT) : (d->state & ~CB_STATE_ARROW_HOT));
        InvalidateRect(cb, &d->first_arrow, TRUE);
        if (w) {
          SetFocusChild(cb);
          SendMessage(cb, MSG_FOCUS_GAINED, 0, 0);
        } else {
          SendMessage(cb, MSG_FOCUS_LOST, 0, 0);
        }
      }
      break;
    case MSG_WHEEL_DOWN:
    case MSG_WHEEL_UP:
      if (kind == COMBOBOX_KIND_SPIN || kind == COMBOBOX_KIND_SPIN_LIST) {
        bool handled = false;
        ComboSpinProc(cb, *d, message, w, l, &handled);
      } else if (wheel(cb, *d, message, l)) {
        return 0;
      }
      break;
    case MSG_KEY_PRESSED: return key(cb, *d, w, l);
    case MSG_RESIZE_PROPOSED:
      // w points to the proposed rectangle and l to the accepted one. The height is fixed by the
      // contents whatever was proposed: a font of 16 and list_height = 100 give 16 + 6 + 100 + 4 =
      // 126.
      if (kind == COMBOBOX_KIND_LIST && w && l) {
        Rect* accepted = reinterpret_cast<Rect*>(l);
        *accepted = *reinterpret_cast<const Rect*>(w);
        const int f = g_SysLogFont[5] ? g_SysLogFont[5]->size : 0;
        accepted->bottom = accepted->top + f + 6 + d->list_height + 4;
        return 0;
      }
      break;
    case MSG_ADJUST_CLIENT_RECT: layout(cb, *d, kind, reinterpret_cast<const Rect*>(l)); return 0;
    case MSG_FOCUS_GAINED: focus_gained(cb, *d); break;
    case MSG_FOCUS_LOST: focus_lost(cb, *d); break;
    case MSG_FLOATING_CHILD_HIDDEN: floating_child_hidden(cb, *d, w, l); break;
    case MSG_ERASE_BACKGROUND: {
      const DWORD style = GetWindowStyle(cb);
      if (style & COMBOBOX_STYLE_FLAT) return 0;
      if (style & COMBOBOX_STYLE_FLAT_ERASE)
        EraseFlatBackground(cb, HDC(w), reinterpret_cast<const Rect*>(l));
      else
        EraseFramedBackground(cb, HDC(w), reinterpret_cast<const Rect*>(l));
      return 0;
    }
    case MSG_DRAW_CLIENT:
      // Looked up again for each paint, so drawing does not depend on pointers kept from an
      // earlier one.
      LoadComboboxPictures();
      PaintControl(cb, [&](HDC dc) { combobox_paint(cb, dc, *d); });
      return 0;
    case MSG_ITEM_COMMAND: child_command(cb, *d, w); break;
    case MSG_QUERY_KEY_HANDLING: return ComboKeyHandling();
    case MSG_FONT_REPLACED: {
      for (HWND child : {d->edit, d->list, d->calendar})
        if (child) SetWindowFont(child, GetWindowFont(cb));
      // The list hears of its font later; its rows grow to it now, so that
      // the drop-down is sized for them before it paints.
      const LRESULT rows = to_list(*d, MSG_LB_GET_ITEM_HEIGHT);
      // Sets the rows to the height they already have and compares the answer; a different one
      // means the list has raised them for the new font, and the drop-down is sized again.
      if (d->list && to_list(*d, MSG_LB_SET_ITEM_HEIGHT, WPARAM(rows)) != rows) size_drop_down_again(cb, *d);
      return 0;
    }
    case MSG_SET_ENABLED: {
      if (d->edit) SendMessage(d->edit, MSG_SET_ENABLED, w, l);
      const bool disabled = GetWindowStyle(cb) & STYLE_DISABLED;
      // The box is already in the state asked for, so its style stays and no repaint is needed.
      if (disabled == (w == 0)) break;
      if (w)
        ExcludeWindowStyle(cb, STYLE_DISABLED);
      else
        IncludeWindowStyle(cb, STYLE_DISABLED);
      InvalidateRect(cb, nullptr, TRUE);
      break;
    }
    case MSG_KEY_FOCUS_MARK:
      if (!(GetWindowStyle(cb) & COMBOBOX_STYLE_FLAT) && kind != COMBOBOX_KIND_SPIN_LIST)
        InvalidateRect(cb, nullptr, TRUE);
      break;
    case MSG_CB_SPIN_LINE:
    case MSG_CB_SPIN_PAGE:
      if (kind == COMBOBOX_KIND_SPIN_LIST) {
        // A nonzero w moves the list down and zero moves it up, by way of an ordinary key press to
        // the list.
        to_list(*d, MSG_KEY_PRESSED, w ? KEY_CODE_DOWN : KEY_CODE_UP);
        if (message == MSG_CB_SPIN_LINE && ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_CHANGED);
      }
      break;
    case MSG_CB_GET_CHILDREN:
      // The caller may look at the list it gets, so the queued appends are applied first. A null
      // pointer for either answer is skipped, and a time spinner takes precedence over a list.
      settle_drop_down(cb, *d);
      if (auto* edit = reinterpret_cast<HWND*>(w)) *edit = d->edit;
      if (auto* second = reinterpret_cast<HWND*>(l)) *second = d->spinner ? d->spinner : d->list;
      return 0;
  }
  return kind_proc(cb, *d, style, message, w, l);
}

int RegisterComboboxClass() {
  LoadComboboxPictures();
  return RegisterControlClass("combobox", 0, WinElementColors[WE_bkc_control_normal], ComboboxCtrlProc);
}
