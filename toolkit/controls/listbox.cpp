// The list box: text entries with values and states, a current entry that
// the pointer and keys move, check marks, pictures and a grid of numbered
// cells six to a row.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "controls/control_record.h"
#include "controls/listbox_data.h"
#include "lumgui/bitmap.h"
#include "lumgui/dialog.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "lumgui/icon.h"
#include "lumgui/input.h"
#include "lumgui/layout.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/nonclient.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/sysres.h"
#include "lumgui/text.h"
#include "lumgui/window.h"

namespace {

constexpr int kKeyHome = 102, kListboxKeyPageUp = 104, kKeyEnd = 107, kListboxKeyPageDown = 109;
constexpr LRESULT kListboxKeyHandling = 29;
// Entries fill the grid row by row, so entry 14 sits in row 14 / 6 = 2 and column 14 % 6 = 2. In
// grid mode d.top counts these rows, not entries.
constexpr int kGridColumns = 6;
constexpr int kCheckSize = 11;
constexpr int kLanguageFonts = 30;

// A language entry holds its language index + 1, which is also where the
// language fonts keep that language's font.
LogFont* language_font(int value) { return value >= 1 && value <= kLanguageFonts ? langbox_font[value] : nullptr; }

// Gives null for a picture with no width or height as well as for a missing one.
// RegisterListboxClass then does not register the class, and paint_row leaves the mark out.
const Bitmap* check_picture() {
  const Bitmap* picture = GetStockBitmap("checkmark", -1, -1);
  return picture && picture->width && picture->height ? picture : nullptr;
}

DWORD style_of(HWND lb) { return GetWindowStyle(lb); }
bool grid(HWND lb) { return style_of(lb) & LISTBOX_STYLE_GRID; }
bool multiple(HWND lb) { return style_of(lb) & LISTBOX_STYLE_MULTIPLE; }
bool with_info(HWND lb) { return style_of(lb) & (LISTBOX_STYLE_CHECKS | LISTBOX_STYLE_PICTURES); }

// Silent unless the list box was made with the notify style, so callers need not test the style
// themselves.
void listbox_notify(HWND lb, int code) {
  if (style_of(lb) & LISTBOX_STYLE_NOTIFY) NotifyParentEx(lb, GetDlgCtrlID(lb), code, 0);
}

Rect listbox_client_of(HWND lb) {
  Rect r{};
  GetClientRect(lb, &r);
  return r;
}

int client_width(HWND lb) {
  Rect r = listbox_client_of(lb);
  return r.right - r.left;
}

// Gives 0 without a font, which lets callers pass the result straight to std::max and have the
// other height win.
int window_font_size(HWND lb) {
  LogFont* font = GetWindowFont(lb);
  return font ? font->size : 0;
}

// A language list is as tall per row as its tallest language font, so that
// its rows keep their height whichever entry gives the box its font.
int default_entry_height(HWND lb) {
  int height = std::max(GetFontMaxHeight(0) + 2, window_font_size(lb));
  if (style_of(lb) & LISTBOX_STYLE_LANGUAGES)
    for (int value = 1; value <= kLanguageFonts; ++value)
      if (const LogFont* font = language_font(value)) height = std::max(height, font->size);
  return height;
}

// e.picture is an untyped pointer and LBE_BITMAP is what tells its type: set, it is read as a
// Bitmap; clear, it is taken for an icon 16 wide. The flag and the pointer must therefore change
// together, or the cast here and in paint_row reads the wrong type.
int picture_width(const ListBoxEntry& e) {
  if (!e.picture) return 0;
  if (e.state & LBE_BITMAP) return int(static_cast<const Bitmap*>(e.picture)->width);
  return 16;
}

// Measures entries in the list box's font, one DC for any number of them.
class EntryMeasure {
 public:
  explicit EntryMeasure(HWND lb) : style_(style_of(lb)), dc_(GetClientDC(lb)) {
    if (dc_) SelectControlFont(lb, dc_);
  }
  ~EntryMeasure() {
    if (dc_) ReleaseDC(dc_);
  }
  // The destructor releases the DC, so a copy would release the same one a second time.
  EntryMeasure(const EntryMeasure&) = delete;
  EntryMeasure& operator=(const EntryMeasure&) = delete;

  // Follows the steps of paint_row, and the two must change together or the horizontal range no
  // longer fits what is drawn. With check marks, a 16 wide icon and text 40 wide: 15 + (16 + 2) +
  // (40 + 2) = 75, and paint_row starts that text at 2 + 13 + 18 + 2 = 35, ending at 75.
  int width(const ListBoxEntry& e) const {
    int width = (style_ & LISTBOX_STYLE_CHECKS) ? 15 : 2;
    if ((style_ & LISTBOX_STYLE_PICTURES) && e.picture) width += picture_width(e) + 2;
    if (!e.text.empty()) width += text_width(e.text) + 2;
    return width;
  }
  int widest(const std::vector<ListBoxEntry>& entries) const {
    int most = 0;
    for (const ListBoxEntry& e : entries) most = std::max(most, width(e));
    return most;
  }

 private:
  int text_width(const std::string& text) const {
    // Without a DC the text counts as 0 wide, leaving just the fixed parts of the entry in the
    // sum.
    if (!dc_) return 0;
    Size size{};
    GetTextExtent(dc_, text.c_str(), int(text.size()), &size);
    return size.cx;
  }

  DWORD style_;
  HDC dc_;
};

// The selection is a state bit in the entries and is separate from d.current: moving the pointer
// shifts the bit and leaves d.current alone. Gives -1 when no entry has the bit, which repaint_row
// accepts.
int first_selected(const ListBoxData& d) {
  for (int i = 0; i < d.count(); ++i)
    if (d.entries[size_t(i)].state & LBE_SELECTED) return i;
  return -1;
}

// An index that matches no entry clears the whole selection; callers pass -1 for that.
void select_only(ListBoxData& d, int index) {
  for (int i = 0; i < d.count(); ++i) {
    uint32_t& state = d.entries[size_t(i)].state;
    state = (i == index) ? (state | LBE_SELECTED) : (state & ~uint32_t(LBE_SELECTED));
  }
}

// ---- scroll bars and repainting ---------------------------------------------------

// A list box that is not shown leaves its scroll bars, its widest entry and
// its repainting until it is: filling a closed list costs no frame, bar or
// text work per entry, and showing it paints it whole anyway.
bool defer_while_hidden(DWORD style, ListBoxData& d) {
  // A true result tells the caller to stop; the flag set here makes ListboxCtrlProc run
  // apply_deferred_layout once the visible style is seen.
  if (style & STYLE_VISIBLE) return false;
  d.layout_pending = true;
  return true;
}
bool defer_while_hidden(HWND lb, ListBoxData& d) { return defer_while_hidden(style_of(lb), d); }

// Measures the whole list just when entries were added while it was hidden. Otherwise d.widest is
// already right, since add_entry and delete_entry keep it up as they go.
void settle_widths(HWND lb, ListBoxData& d) {
  if (!d.widths_pending) return;
  d.widest = EntryMeasure(lb).widest(d.entries);
  d.widths_pending = false;
}

void repaint_all(HWND lb, ListBoxData& d) {
  if (!defer_while_hidden(lb, d)) InvalidateRect(lb, nullptr, TRUE);
}

// style: the list box's style as the caller read it.
void update_bars(HWND lb, ListBoxData& d, DWORD style) {
  // A grid has no scroll bars, so it leaves here before its widths are settled.
  if ((style & LISTBOX_STYLE_GRID) || defer_while_hidden(style, d)) return;
  settle_widths(lb, d);
  // A bar that is not needed goes back to position 0 and is then hidden in mode 1, or kept in
  // place but disabled in mode 0, which listbox_create picks for the keep-bars style.
  auto set_bar = [&](int bar, bool needed, int max, int page, int position) {
    if (needed) {
      ScrollInfo info{sizeof(ScrollInfo), SCROLLINFO_RANGE | SCROLLINFO_PAGE | SCROLLINFO_POS, 0, max, page, position};
      SetScrollInfo(lb, bar, &info, 1);
      ShowScrollBar(lb, bar, 1);
      EnableScrollBar(lb, bar, 1);
      return;
    }
    SetScrollPos(lb, bar, 0);
    if (d.scroll_bar_mode == 1)
      ShowScrollBar(lb, bar, 0);
    else
      EnableScrollBar(lb, bar, 0);
  };
  // The range runs over entry indexes and the page is the number of whole rows. With 20 entries
  // and 8 rows the range is 0 to 19 with a page of 8, so the last position is 19 - 8 + 1 = 12, the
  // same as last_top.
  set_bar(SCROLLBAR_VERT, d.count() > d.visible_rows, d.count() - 1, d.visible_rows, d.top);
  set_bar(SCROLLBAR_HORZ, d.widest > d.visible_width, d.widest, d.visible_width, d.horizontal_position);
}

void update_bars(HWND lb, ListBoxData& d) { update_bars(lb, d, style_of(lb)); }

// What was left while the list box was hidden, once it shows.
void apply_deferred_layout(HWND lb, ListBoxData& d) {
  // Cleared before the work: ListboxCtrlProc calls this function as long as the flag is set, so a
  // message reaching the list box from the calls below would otherwise start it again.
  d.layout_pending = false;
  // update_bars settles the widths too, but not for a grid, where it returns first. This call
  // covers that case.
  settle_widths(lb, d);
  update_bars(lb, d);
  InvalidateRect(lb, nullptr, TRUE);
}

// The screen row of an entry: its grid row in grid mode.
int row_of(HWND lb, const ListBoxData& d, int index) { return (grid(lb) ? index / kGridColumns : index) - d.top; }

void repaint_row(HWND lb, ListBoxData& d, int index, bool erase = true) {
  // An index outside the list is quietly ignored, so callers can hand over the -1 that stands for
  // no selection or no current entry.
  if (!d.valid(index) || defer_while_hidden(lb, d)) return;
  int row = row_of(lb, d, index);
  // Row number visible_rows is let through because it is the row cut off by the bottom edge, which
  // paint_list draws as well.
  if (row < 0 || row > d.visible_rows) return;
  // These offsets are the ones the painting uses: list rows start 1 down, grid rows 2 down.
  // Changing one side alone would leave strips of old pixels.
  int top = grid(lb) ? row * d.entry_height + 2 : 1 + row * d.entry_height;
  Rect r{0, top, client_width(lb), top + d.entry_height};
  InvalidateRect(lb, &r, erase);
}

// For changes that shift what follows an entry, such as an insertion or a deletion. A change above
// the first shown entry moves the whole view, and in a grid it moves cells across rows, so both
// repaint everything.
void repaint_from(HWND lb, ListBoxData& d, int index) {
  if (defer_while_hidden(lb, d)) return;
  if (index < d.top || grid(lb)) {
    repaint_all(lb, d);
    return;
  }
  Rect r = listbox_client_of(lb);
  r.top = 1 + (index - d.top) * d.entry_height;
  InvalidateRect(lb, &r, TRUE);
}

// The largest top that still fills the page: 20 entries in 8 rows give 12, and 5 entries in 8 rows
// give 0.
int last_top(const ListBoxData& d) { return std::max(d.count() - d.visible_rows, 0); }

// The top index nearest the present one that shows `index`: the current
// entry may have been scrolled out of view, or a step may skip disabled ones.
int top_keeping(const ListBoxData& d, int index) {
  // With top 3 and 5 rows, entries 3 to 7 are in view. Index 6 keeps top 3, index 1 gives top 1,
  // and index 9 gives 9 - 5 + 1 = 5, which puts it in the last row.
  if (index < d.top) return index;
  if (d.visible_rows > 0 && index >= d.top + d.visible_rows) return index - d.visible_rows + 1;
  return d.top;
}

// client: the client rectangle when the caller has it (any origin). A list
// that now shows more or fewer rows keeps its current entry in view and
// shows no empty rows past its end.
void recompute_rows(HWND lb, ListBoxData& d, const Rect* client = nullptr) {
  const Rect r = client ? *client : listbox_client_of(lb);
  // Counts whole rows: 100 pixels at 16 per row give 6, and the 4 left over show part of a
  // seventh. A height of 0 gives 0 rows instead of a division by zero.
  d.visible_rows = d.entry_height > 0 ? (r.bottom - r.top) / d.entry_height : 0;
  d.visible_width = r.right - r.left;
  // d.top is in grid rows here, so the index arithmetic below does not apply to a grid. With no
  // whole row there is no page to fit the current entry into.
  if (grid(lb) || d.visible_rows <= 0) return;
  // The order matters: first the current entry is brought into view, then empty rows at the end
  // are taken away. With 10 entries, top 6 and current 7, growing from 4 to 8 rows keeps top 6 in
  // the first step and clamps it to 2 in the second, where 7 still shows.
  if (d.valid(d.current)) d.top = top_keeping(d, d.current);
  d.top = std::clamp(d.top, 0, last_top(d));
}

// Top index that shows `index` first, or the last page when fewer follow.
int top_showing(const ListBoxData& d, int index) { return d.count() - index < d.visible_rows ? last_top(d) : index; }

// ---- adding, deleting ---------------------------------------------------------------

int insertion_index(DWORD style, const ListBoxData& d, const std::string& text, long long position) {
  // A sorted list ignores the position asked for.
  if (style & LISTBOX_STYLE_SORTED) {
    auto below = [&](const ListBoxEntry& e) {
      // The longer of the two lengths is passed so that a bounded compare such as strncmp sees the
      // end of the shorter text. "ab" against "abc" is compared over 3 characters and comes out
      // smaller; over 2 they would count as equal.
      size_t length = std::max(text.size(), e.text.size());
      return d.compare(text.c_str(), e.text.c_str(), length) < 0;
    };
    if (d.entries.empty() || below(d.entries.front())) return 0;
    // The new entry goes before the first one that is not smaller, from the second entry on. A
    // text equal to the first entry goes behind it, since the test above asks for strictly
    // smaller. Adding "b" to a, b, c gives index 1.
    for (int i = 1; i < d.count(); ++i) {
      size_t length = std::max(text.size(), d.entries[size_t(i)].text.size());
      if (d.compare(text.c_str(), d.entries[size_t(i)].text.c_str(), length) <= 0) return i;
    }
    return d.count();
  }
  // A position below zero or past the end appends; the plain add messages pass -1 for this.
  if (position < 0 || position > d.count()) return d.count();
  return int(position);
}

LRESULT add_entry(HWND lb, ListBoxData& d, DWORD style, WPARAM w, LPARAM l, uint32_t state, long long position) {
  ListBoxEntry entry;
  // The list box's style decides what l points to: a ListBoxItemInfo for lists with check marks or
  // pictures, otherwise the text itself. An item may come without text, but a plain entry with
  // null or empty text is refused with -3.
  if (style & (LISTBOX_STYLE_CHECKS | LISTBOX_STYLE_PICTURES)) {
    auto* info = reinterpret_cast<const ListBoxItemInfo*>(l);
    if (!info) return -3;
    if (info->text) entry.text = info->text;
    if (info->check_flags & LBIF_CHECKED) state |= LBE_CHECKED;
    if (info->check_flags & LBIF_PARTLY) state |= LBE_PARTLY;
    if (info->check_flags & LBIF_BITMAP) state |= LBE_BITMAP;
    // The pointer alone is stored and painting reads through it later, so the picture has to
    // outlive its use by the entry.
    if (style & LISTBOX_STYLE_PICTURES) entry.picture = info->picture;
  } else {
    const char* text = reinterpret_cast<const char*>(l);
    if (!text || !*text) return -3;
    entry.text = text;
  }
  entry.value = std::max(int(w), 0);
  entry.state = state;
  const int index = insertion_index(style, d, entry.text, position);
  const bool shown = style & STYLE_VISIBLE;
  // Measured before the insertion, because the entry is moved into the vector and its text can't
  // be relied on afterwards. A hidden list skips the measuring and marks its widths as pending
  // below.
  const int width = shown ? EntryMeasure(lb).width(entry) : 0;
  // Growing the vector may throw. It is caught here so that the caller gets a notification and -2
  // instead of an exception passing through the window procedure.
  try {
    d.entries.insert(d.entries.begin() + index, std::move(entry));
  } catch (const std::bad_alloc&) {
    listbox_notify(lb, NOTIFY_LB_NO_MEMORY);
    return -2;
  }
  if (!shown) {
    d.layout_pending = d.widths_pending = true;
    return index;
  }
  // An added entry can only widen the list, so comparing it with the widest so far is enough.
  d.widest = std::max(d.widest, width);
  repaint_from(lb, d, index);
  update_bars(lb, d);
  return index;
}

LRESULT delete_entry(HWND lb, ListBoxData& d, long long index) {
  if (!d.valid(index)) return -3;
  // With widths still pending the list will be measured as a whole later, so the entry goes
  // without any text work.
  if (d.widths_pending) {
    d.entries.erase(d.entries.begin() + index);
  } else {
    const EntryMeasure measure(lb);
    // Taken before the entry is erased. The rest is measured again only if the entry was the
    // widest: with widest 120, deleting an 80 wide entry changes nothing, while deleting the 120
    // wide one looks for the new maximum.
    const int was_width = measure.width(d.entries[size_t(index)]);
    d.entries.erase(d.entries.begin() + index);
    if (was_width >= d.widest) d.widest = measure.widest(d.entries);
  }
  // When what is left fits in the rows, the list goes back to its start; otherwise it would show
  // empty rows below with entries hidden above.
  if (d.top != 0 && d.count() <= d.visible_rows) {
    d.top = 0;
    repaint_all(lb, d);
  } else {
    repaint_from(lb, d, int(index));
    // Entries behind the deleted one move up by one, so the top follows to keep the same ones in
    // view: after deleting entry 2 with top 5, the entry that was 5 is now 4, and so is top.
    if (d.top >= index && d.top > 0) --d.top;
  }
  if (d.count() == 0) {
    d.current = -1;
  } else {
    d.current = std::min(d.current, d.count() - 1);
    // Pulls the current entry into the shown page. The page may reach past the end of a short
    // list, hence the limit to the last entry once more on the next line. A list that had no
    // current entry gets the top one.
    d.current = std::clamp(d.current, d.top, std::max(d.top, d.top + d.visible_rows - 1));
    d.current = std::min(d.current, d.count() - 1);
  }
  update_bars(lb, d);
  return 0;
}

void reset(HWND lb, ListBoxData& d, bool all) {
  d.entries.clear();
  d.top = 0;
  d.current = -1;
  // With no entries left the widest is known to be 0, so a pending measurement is dropped too.
  d.widest = 0;
  d.widths_pending = false;
  if (!all) {
    d.horizontal_position = 0;
    d.visible_width = 0;
  }
  update_bars(lb, d);
  repaint_all(lb, d);
}

// ---- selection ------------------------------------------------------------------------

LRESULT set_current(HWND lb, ListBoxData& d, long long wanted) {
  // An empty list has nothing selected, so a single-selection list answers -1 here and a multiple
  // one -3.
  if (d.entries.empty()) {
    if (multiple(lb)) return -3;
    int was = first_selected(d);
    select_only(d, -1);
    return was;
  }
  // An index out of range means the first entry, so asking for -1 does not clear the selection.
  int index = d.valid(wanted) ? int(wanted) : 0;
  // A disabled entry cannot be made current.
  if (d.entries[size_t(index)].state & LBE_DISABLED) return -4;
  int previous = d.current;
  // The current entry scrolled out of view comes back into it as well.
  const bool hidden = index < d.top || index >= d.top + std::max(d.visible_rows, 1);
  // So do the rows past the end that a list sized since left empty.
  if (index != d.current || (hidden && !grid(lb)) || d.top > last_top(d)) {
    // top_showing puts the entry in the first row if enough entries follow. With 20 entries and 8
    // rows, index 5 gives top 5, but for index 15 just 5 entries remain and the last page, top 12,
    // is shown.
    d.top = grid(lb) ? 0 : top_showing(d, index);
    d.current = index;
    update_bars(lb, d);
  }
  if (!multiple(lb)) select_only(d, index);
  repaint_all(lb, d);
  return previous;
}

// Moves the selection mark to the first entry with this value and leaves d.current and the scroll
// position as they are; the result on success is d.current. An unknown value clears the selection
// and gives -3, while a disabled entry gives -4 and keeps the old selection.
LRESULT set_current_value(HWND lb, ListBoxData& d, int value) {
  if (multiple(lb)) return -3;
  // add_entry stores negative values as 0, so the value searched for is limited the same way.
  value = std::max(value, 0);
  auto found =
      std::find_if(d.entries.begin(), d.entries.end(), [&](const ListBoxEntry& e) { return e.value == value; });
  repaint_all(lb, d);
  if (found == d.entries.end()) {
    select_only(d, -1);
    return -3;
  }
  if (found->state & LBE_DISABLED) return -4;
  select_only(d, int(found - d.entries.begin()));
  return d.current;
}

LRESULT current_value(HWND lb, const ListBoxData& d) {
  if (multiple(lb)) return d.current;
  int index = first_selected(d);
  if (index < 0) return -3;
  int value = d.entries[size_t(index)].value;
  // An entry without a value of its own answers with its index: selected entry 4 gives 4 if its
  // value is 0, and 12 if its value is 12.
  return value < 1 ? index : value;
}

LRESULT find_text(const ListBoxData& d, long long start, const char* text, bool exact) {
  if (!text || !*text) return -3;
  // The search includes the start entry itself and ends at the last one without wrapping. To find
  // the next match, pass the index after the last hit.
  if (!d.valid(start)) start = 0;
  size_t length = std::strlen(text);
  for (int i = int(start); i < d.count(); ++i) {
    const std::string& t = d.entries[size_t(i)].text;
    if (exact && t.size() != length) continue;
    if (t == text) return i;
  }
  return -3;
}

// A partly checked entry becomes checked, then clear, then checked again; the partly state does
// not come back by toggling. The parent hears of the clearing alone. The index must be valid, as
// it is not tested here.
void toggle_check(HWND lb, ListBoxData& d, int index) {
  uint32_t& state = d.entries[size_t(index)].state;
  if (state & LBE_CHECKED) {
    state &= ~uint32_t(LBE_CHECKED);
    listbox_notify(lb, NOTIFY_LB_CHECK_CLEARED);
  } else {
    state = (state | LBE_CHECKED) & ~uint32_t(LBE_PARTLY);
  }
  repaint_row(lb, d, index);
}

// ---- pointer --------------------------------------------------------------------------

int hit_index(HWND lb, const ListBoxData& d, int x, int y) {
  // The test for a negative y is needed because integer division rounds towards zero: -5 / 16 is 0
  // and would hit the top row.
  if (d.entry_height <= 0 || y < 0) return -1;
  int row = y / d.entry_height + d.top;
  if (!grid(lb)) return d.valid(row) ? row : -1;
  // For a client width of 200 a column counts as 200 / 6 + 1 = 34 pixels, so x = 70 falls in
  // column 2. The column test below keeps a point further right from being taken for an entry of
  // the next row.
  int column = x / (client_width(lb) / kGridColumns + 1);
  int index = row * kGridColumns + column;
  return column < kGridColumns && d.valid(index) ? index : -1;
}

void press(HWND lb, ListBoxData& d, int x, int y) {
  int index = hit_index(lb, d, x, y);
  if (index < 0 || (d.entries[size_t(index)].state & LBE_DISABLED)) return;
  // The selection follows the pointer, so the change is judged against the
  // entry the last press or key made current.
  const int was_selected = first_selected(d);
  int previously_selected = multiple(lb) ? was_selected : d.current;
  int previous_current = d.current;
  if (multiple(lb))
    d.entries[size_t(index)].state ^= LBE_SELECTED;
  else
    select_only(d, index);
  DWORD style = style_of(lb);
  // Columns 1 to 10 are the check mark's zone, in which a press reports a check click instead of
  // an entry click and sends no selection change. The mark itself flips here only with the
  // auto-check style; otherwise that is left to the parent.
  if ((style & LISTBOX_STYLE_CHECKS) && x >= 1 && x <= 10) {
    listbox_notify(lb, NOTIFY_LB_CHECK_CLICKED);
    if (style & LISTBOX_STYLE_AUTO_CHECK) toggle_check(lb, d, index);
  } else {
    listbox_notify(lb, NOTIFY_LB_CLICKED);
    if (previously_selected != index) listbox_notify(lb, NOTIFY_LB_SEL_CHANGED);
  }
  // Up to three rows change their look: the one that lost the selection, the one that was current
  // and the one pressed. The first two may be -1, which repaint_row skips.
  repaint_row(lb, d, was_selected);
  repaint_row(lb, d, previous_current);
  repaint_row(lb, d, index);
  d.current = index;
  update_bars(lb, d);
}

void listbox_pointer_moved(HWND lb, ListBoxData& d, int x, int y) {
  int index = hit_index(lb, d, x, y);
  int was = first_selected(d);
  // Movement within the selected entry or outside the entries costs no repaint, and leaving the
  // entries keeps the last one marked.
  if (index < 0 || index == was) return;
  select_only(d, index);
  if (grid(lb)) {
    InvalidateRect(lb, nullptr, FALSE);
    return;
  }
  repaint_row(lb, d, was, false);
  repaint_row(lb, d, index, false);
}

// ---- keys -----------------------------------------------------------------------------

struct Move {
  int current;
  int top;
};

// The next enabled entry in the direction, wrapping; the old one when none.
int step_enabled(const ListBoxData& d, int from, int direction, bool* wrapped) {
  // Tries each other entry at most once. With 4 entries, entry 3 disabled and a step down from 2,
  // it skips 3, wraps to 0, sets *wrapped and returns 0. When no other entry is enabled it returns
  // from, which listbox_key_pressed treats as no move.
  int i = from;
  *wrapped = false;
  for (int n = 0; n < d.count(); ++n) {
    i += direction;
    if (i < 0) {
      i = d.count() - 1;
      *wrapped = true;
    } else if (i >= d.count()) {
      i = 0;
      *wrapped = true;
    }
    if (i == from) return from;
    if (!(d.entries[size_t(i)].state & LBE_DISABLED)) return i;
  }
  return from;
}

// Works out where a key leads without changing the list; listbox_key_pressed applies the result.
// False means the key is not one of the list's, or an arrow came while there was no current entry.
bool key_move(const ListBoxData& d, int key, Move* m) {
  m->current = d.current;
  m->top = d.top;
  bool wrapped = false;
  switch (key) {
    case kKeyHome: *m = {0, 0}; return true;
    case kKeyEnd: *m = {d.count() - 1, last_top(d)}; return true;
    case KEY_CODE_UP:
    case KEY_CODE_LEFT:
      if (d.current < 0) return false;
      m->current = step_enabled(d, d.current, -1, &wrapped);
      // Wrapping upwards lands near the end, so the last page is shown; any other step scrolls no
      // further than needed.
      m->top = wrapped ? last_top(d) : top_keeping(d, m->current);
      return true;
    case KEY_CODE_DOWN:
    case KEY_CODE_RIGHT:
      if (d.current < 0) return false;
      m->current = step_enabled(d, d.current, 1, &wrapped);
      m->top = wrapped ? 0 : top_keeping(d, m->current);
      return true;
    case kListboxKeyPageUp:
      // Current and top move by the same page, so the entry keeps its screen row until a limit is
      // met: current 10 and top 7 with 5 rows become 5 and 2.
      m->current = std::max(d.current - d.visible_rows, 0);
      m->top = std::max(d.top - d.visible_rows, 0);
      return true;
    case kListboxKeyPageDown:
      // With 20 entries and 8 rows, current 10 goes to 18 and the last page, top 12, is shown;
      // current 2 goes to 10, which then stands in the first row.
      m->current = std::min(d.current + d.visible_rows, d.count() - 1);
      m->top = top_showing(d, m->current);
      return true;
  }
  return false;
}

// In a multiple-selection list the keys move the current entry alone, and marking is left to the
// space key. Otherwise the selection follows, and the parent is told only if it really changed.
void select_after_move(HWND lb, ListBoxData& d, int index) {
  if (multiple(lb)) return;
  int was = first_selected(d);
  select_only(d, index);
  if (was != index) listbox_notify(lb, NOTIFY_LB_SEL_CHANGED);
}

LRESULT listbox_key_pressed(HWND lb, ListBoxData& d, WPARAM w, LPARAM l) {
  if (d.entries.empty()) return DefaultControlProc(lb, MSG_KEY_PRESSED, w, l);
  int key = int(w & 0xFFFF);
  if (key == KEY_CODE_ENTER) {
    listbox_notify(lb, NOTIFY_LB_ENTER);
    return 0;
  }
  Move m{};
  if (!key_move(d, key, &m)) return 0;
  if (m.current == d.current) return DefaultControlProc(lb, MSG_KEY_PRESSED, w, l);
  int old = d.current;
  if (grid(lb)) {
    d.current = m.current;
    select_after_move(lb, d, m.current);
    repaint_all(lb, d);
  } else {
    // The scroll message moves d.top by one row at once, through vertical_scroll, which repaints
    // and sets the bars. For a one-row step d.top then equals m.top, so top_changed must be worked
    // out after this call; a longer jump is finished by the assignment below.
    if (m.top != d.top) SendMessage(lb, MSG_VERT_SCROLL, m.top < d.top ? SCROLL_LINE_UP : SCROLL_LINE_DOWN, 0);
    bool top_changed = m.top != d.top;
    d.top = m.top;
    d.current = m.current;
    select_after_move(lb, d, m.current);
    if (top_changed) {
      repaint_all(lb, d);
    } else {
      repaint_row(lb, d, old);
      repaint_row(lb, d, m.current);
    }
  }
  update_bars(lb, d);
  return DefaultControlProc(lb, MSG_KEY_PRESSED, w, l);
}

void character(HWND lb, ListBoxData& d, WPARAM w) {
  // Codes with a high byte are not looked up, since the search below compares against a single
  // byte.
  if (d.entries.empty() || (w & 0xFF00)) return;
  char c = char(w & 0xFF);
  // Space stands in for the pointer: it flips the mark of the current entry in a multiple list,
  // and in a list with check marks does what a press on the mark does.
  if (c == ' ') {
    if (!d.valid(d.current)) return;
    if (multiple(lb)) {
      d.entries[size_t(d.current)].state ^= LBE_SELECTED;
      repaint_row(lb, d, d.current);
    } else if (style_of(lb) & LISTBOX_STYLE_CHECKS) {
      listbox_notify(lb, NOTIFY_LB_CHECK_CLICKED);
      if (style_of(lb) & LISTBOX_STYLE_AUTO_CHECK) toggle_check(lb, d, d.current);
    }
    return;
  }
  const char wanted[2] = {c, 0};
  auto matches = [&](int i) { return d.entries[size_t(i)].text == wanted; };
  int found = -1;
  // Looks behind the current entry first and then from the start, so repeating a key goes round
  // the matches: with matches at 2 and 7 and current 2 it goes to 7, and the next time back to 2.
  // With no current entry, -1 + 1 starts at 0.
  for (int i = d.current + 1; i < d.count() && found < 0; ++i)
    if (matches(i)) found = i;
  for (int i = 0; i < d.count() && found < 0; ++i)
    if (matches(i)) found = i;
  if (found < 0) return;
  d.top = top_showing(d, found);
  d.current = found;
  select_after_move(lb, d, found);
  update_bars(lb, d);
  repaint_all(lb, d);
}

// ---- scrolling ------------------------------------------------------------------------

LRESULT vertical_scroll(HWND lb, ListBoxData& d, WPARAM code, LPARAM l) {
  if (grid(lb)) return 0;
  int top = d.top;
  switch (int(code)) {
    case SCROLL_LINE_UP: top = std::max(top - 1, 0); break;
    case SCROLL_LINE_DOWN:
      // Stops once the last entry is in view: with 20 entries and 8 rows, top 12 gives 12 + 8 = 20
      // and stays.
      if (d.top + d.visible_rows < d.count()) ++top;
      break;
    case SCROLL_PAGE_UP: top = std::max(top - d.visible_rows, 0); break;
    case SCROLL_PAGE_DOWN: top = std::min(top + d.visible_rows, last_top(d)); break;
    case SCROLL_THUMB_POSITION:
    // For the thumb, l is the wanted top index; it is clamped because it comes from outside.
    case SCROLL_THUMB_TRACK: top = std::clamp(int(l), 0, last_top(d)); break;
  }
  if (top != d.top) {
    d.top = top;
    update_bars(lb, d);
    repaint_all(lb, d);
  }
  return 0;
}

LRESULT horizontal_scroll(HWND lb, ListBoxData& d, WPARAM code, LPARAM l) {
  // Positions are in pixels, as the widths are. The steps below may overshoot, and the one clamp
  // after the switch brings them back: widest 300 in a width of 200 allows 0 to 100, so a page
  // right from 50 goes to 250 and ends at 100.
  int most = std::max(d.widest - d.visible_width, 0);
  int at = d.horizontal_position;
  switch (int(code)) {
    case SCROLL_LINE_LEFT: at -= 1; break;
    case SCROLL_LINE_RIGHT: at += 1; break;
    case SCROLL_PAGE_LEFT: at -= d.visible_width; break;
    case SCROLL_PAGE_RIGHT: at += d.visible_width; break;
    case SCROLL_THUMB_POSITION:
    case SCROLL_THUMB_TRACK: at = int(l); break;
  }
  at = std::clamp(at, 0, most);
  if (at != d.horizontal_position) {
    d.horizontal_position = at;
    update_bars(lb, d);
    repaint_all(lb, d);
  }
  return 0;
}

// ---- painting -------------------------------------------------------------------------

DWORD element(HWND lb, int index) { return GetWindowElementColorEx(lb, index); }

void paint_row(HWND lb, HDC dc, const ListBoxData& d, const ListBoxEntry& e, int y, int width, int font_size) {
  const int h = d.entry_height;
  DWORD style = style_of(lb);
  if (e.state & LBE_SELECTED) {
    DWORD fill = element(lb, WE_bkc_defcontrol_selected);
    SetBrushColor(dc, fill);
    // The bar spans the full width whatever the horizontal position, and leaves a line free above
    // and below so that neighbouring rows stay apart.
    FillBox(dc, 0, y + 1, width, h - 2);
    SetBkMode(dc, BM_OPAQUE);
    SetBkColor(dc, fill);
    SetTextColor(dc, element(lb, WE_fc_control_selected));
  } else {
    SetBkMode(dc, BM_TRANSPARENT);
    SetTextColor(dc, element(lb, WE_fc_control_hilite));
  }
  // Scrolling to the right shifts the contents to the left, so the position is subtracted.
  int x = 2 - d.horizontal_position;
  if (style & LISTBOX_STYLE_CHECKS) {
    if (const Bitmap* marks = check_picture()) {
      // The marks lie side by side in one picture, 11 pixels apart: checked at 0, clear at 11,
      // partly checked at 22. Checked wins if both bits are set.
      int source = (e.state & LBE_CHECKED) ? 0 : (e.state & LBE_PARTLY) ? 22 : 11;
      FillBoxWithBitmapPiece(dc, x, y + (h - kCheckSize) / 2, kCheckSize, kCheckSize, source, 0, TRUE, marks);
    }
    // Added even when the picture is missing, so that the text stays lined up with the width
    // EntryMeasure works out.
    x += 13;
  }
  if ((style & LISTBOX_STYLE_PICTURES) && e.picture) {
    if (e.state & LBE_BITMAP) {
      auto* picture = static_cast<const Bitmap*>(e.picture);
      // A bitmap keeps its own width but is given the height of the row.
      FillBoxWithBitmapEx(dc, x, y, int(picture->width), h, picture, TRUE);
    } else {
      DrawIcon(dc, x, y, 0, 0, static_cast<const Icon*>(e.picture));
    }
    x += picture_width(e) + 2;
  }
  if (style & LISTBOX_STYLE_LANGUAGES) {
    // Centred by its own font, whose script may stand taller than the list's.
    LogFont* font = language_font(e.value);
    // The font stays selected in the DC for the rows that follow, so an entry without a language
    // font must select the window's font again and not inherit the previous row's.
    SelectFont(dc, font ? font : GetWindowFont(lb));
    font_size = GetFontHeight(dc);
  }
  TextOutLen(dc, x + 2, y + (h - font_size) / 2, e.text.c_str(), int(e.text.size()));
}

void paint_list(HWND lb, HDC dc, const ListBoxData& d) {
  const int width = client_width(lb);
  const int font_size = GetFontHeight(dc);
  // The condition is <= so that the row cut off at the bottom is drawn too; d.valid ends the loop
  // when the entries run out first.
  for (int k = 0; k <= d.visible_rows && d.valid(d.top + k); ++k)
    paint_row(lb, dc, d, d.entries[size_t(d.top + k)], 1 + k * d.entry_height, width, font_size);
}

// The colours of one grid cell. Start and end are the two colours of its fill; equal ones give a
// plain cell, as for the selected one.
struct CellLook {
  DWORD text;
  DWORD start;
  DWORD end;
};

CellLook cell_look(HWND lb, uint32_t state) {
  const DWORD fill0_start = szExtraColors[EC_listbox_matrix_fill0_start];
  const DWORD fill0_end = szExtraColors[EC_listbox_matrix_fill0_end];
  const DWORD fill1_start = szExtraColors[EC_listbox_matrix_fill1_start];
  const DWORD fill1_end = szExtraColors[EC_listbox_matrix_fill1_end];
  // The order of the tests is the precedence: a selected entry looks selected even if disabled,
  // and a disabled one looks disabled whatever style bits it has.
  if (state & LBE_SELECTED) {
    DWORD hilite = element(lb, WE_bkc_control_hilite);
    return {element(lb, WE_fc_control_hilite), hilite, hilite};
  }
  if (state & LBE_DISABLED) return {element(lb, WE_fc_control_normal), fill0_start, fill0_end};
  if (state & LBE_STYLE2) return {szExtraColors[EC_fc_lbif_style2], fill1_start, fill1_end};
  if (state & LBE_STYLE3) return {szExtraColors[EC_fc_lbif_style3], fill0_start, fill0_end};
  if (state & LBE_STYLE4) return {szExtraColors[EC_fc_lbif_style3], fill1_start, fill1_end};
  return {element(lb, WE_fc_control_hilite), fill0_start, fill0_end};
}

std::string all_caption() {
  // The caption is borrowed from a control in another dialog's layout. If that layout, control or
  // caption is missing the cell stays without text.
  ControlLayout* item = nullptr;
  if (GetControlLayout("manualrecord", "all_static", &item) && item && item->caption) return item->caption;
  return {};
}

void paint_grid(HWND lb, HDC dc, ListBoxData& d) {
  const int width = client_width(lb);
  // The 5 is for the one-pixel gaps between six cells. At width 200 a cell gets 195 / 6 = 32 and
  // cells start 33 apart from x = 2, so the last starts at 167 and its box ends at 197.
  const int cw = (width - 5) / kGridColumns;
  const int h = d.entry_height;
  const bool gradient = style_of(lb) & LISTBOX_STYLE_GRADIENT;
  SetBkMode(dc, BM_TRANSPARENT);
  int rows = 0;
  // Runs to the last entry without looking at the client height, so rows ends up as the number of
  // rows from the top down to the end of the list, which places the line of text below them.
  for (int index = d.top * kGridColumns; index < d.count(); ++index) {
    const ListBoxEntry& e = d.entries[size_t(index)];
    const int row = index / kGridColumns - d.top, column = index % kGridColumns;
    rows = row + 1;
    const int x = column * (cw + 1) + 2, y = row * h + 2;
    const CellLook look = cell_look(lb, e.state);
    if (gradient)
      FillGradientBox(dc, look.end, look.start, x, y, x + cw - 2, y + h - 4);
    else
      FillTwoToneBox(dc, look.start, look.end, x, y, x + cw - 2, y + h - 4);
    std::string caption;
    if (e.state & LBE_ALL) {
      caption = all_caption();
      d.flags |= kListBoxAllDrawn;
    } else {
      char number[16];
      // Cells are numbered from 1. Once the cell for everything has been drawn it takes no number,
      // so those after it count one less: with it at index 0, index 1 shows 1, and without it
      // index 0 shows 1.
      int n = (row + d.top) * kGridColumns + column + ((d.flags & kListBoxAllDrawn) ? 0 : 1);
      std::snprintf(number, sizeof number, "%d", n);
      caption = number;
    }
    SetTextColor(dc, look.text);
    Rect cell{x, y + 1, x + cw - 2, y + h - 4};
    DrawText(dc, caption.c_str(), -1, &cell, TEXTFMT_CENTER | TEXTFMT_SINGLELINE);
  }
  // The cells show numbers, not their entries' texts; the text of the selected entry is written
  // once, under the last row.
  int selected = first_selected(d);
  if (selected >= 0) {
    SetTextColor(dc, element(lb, WE_fc_caption_selected));
    const std::string& text = d.entries[size_t(selected)].text;
    TextOutLen(dc, 1, h * rows + 2, text.c_str(), int(text.size()));
  }
}

// ---- creation and the procedure ----------------------------------------------------

LRESULT listbox_create(HWND lb) {
  auto* d = new (std::nothrow) ListBoxData;
  // On a nonzero result creation ends here, before d is used.
  if (AttachControlRecord(lb, d) != 0) return -1;
  d->compare = [](const char* a, const char* b, size_t n) { return std::strncmp(a, b, n); };
  // The height has to be set before recompute_rows below, which divides by it to get the number of
  // rows.
  d->entry_height = default_entry_height(lb);
  d->scroll_bar_mode = (style_of(lb) & LISTBOX_STYLE_KEEP_BARS) ? 0 : 1;
  Rect r{};
  GetWindowRect(lb, &r);
  // Clearing the lowest bit rounds each edge down to an even number, so a left of 101 becomes 100
  // and a right of 205 becomes 204. The window is moved only if an edge changed, and the rows are
  // counted after that, from the final size.
  int left = r.left & ~1, top = r.top & ~1;
  int right = r.right & ~1, bottom = r.bottom & ~1;
  if (left != r.left || top != r.top || right != r.right || bottom != r.bottom)
    MoveWindow(lb, left, top, right - left, bottom - top, FALSE);
  recompute_rows(lb, *d);
  update_bars(lb, *d);
  if (grid(lb) && !(style_of(lb) & LISTBOX_STYLE_GRADIENT))
    SetWindowBkColor(lb, WinElementColors[WE_bkc_menuitem_normal]);
  return 0;
}

LRESULT item_info(HWND lb, ListBoxData& d, long long index, LPARAM l, bool set) {
  if (!with_info(lb) || !d.valid(index)) return -3;
  auto* info = reinterpret_cast<ListBoxItemInfo*>(l);
  if (!info) return -3;
  ListBoxEntry& e = d.entries[size_t(index)];
  if (!set) {
    // Reports one check state, checked before partly, then adds the bitmap flag and the picture.
    // The entry's text is not handed back; MSG_LB_GET_TEXT does that.
    info->check_flags = (e.state & LBE_CHECKED) ? LBIF_CHECKED : (e.state & LBE_PARTLY) ? LBIF_PARTLY : 0;
    if (e.state & LBE_BITMAP) info->check_flags |= LBIF_BITMAP;
    info->picture = e.picture;
    return 0;
  }
  // All three bits are cleared first, so the flags passed in replace the old state instead of
  // adding to it.
  e.state &= ~uint32_t(LBE_CHECKED | LBE_PARTLY | LBE_BITMAP);
  if (info->check_flags & LBIF_CHECKED)
    e.state |= LBE_CHECKED;
  else if (info->check_flags & LBIF_PARTLY)
    e.state |= LBE_PARTLY;
  if (info->check_flags & LBIF_BITMAP) e.state |= LBE_BITMAP;
  e.picture = (style_of(lb) & LISTBOX_STYLE_PICTURES) ? info->picture : nullptr;
  // Null or empty text keeps the text the entry has, which lets a caller change just the check
  // mark or picture.
  if (info->text && *info->text) e.text = info->text;
  repaint_row(lb, d, int(index));
  return 0;
}

// style: the list box's style as read with its record.
LRESULT list_message(HWND lb, ListBoxData& d, DWORD style, int message, WPARAM w, LPARAM l, bool* handled) {
  *handled = true;
  // The signed conversion lets a w of -1 arrive as -1, which d.valid and insertion_index handle,
  // and not as a huge positive index.
  const long long index = static_cast<long long>(static_cast<intptr_t>(w));
  switch (message) {
    // The add messages differ in nothing but the state bit they give the entry.
    case MSG_LB_ADD_STRING: return add_entry(lb, d, style, w, l, LBE_ADDED, -1);
    // w serves twice here: as the position and, through add_entry, as the entry's value.
    case MSG_LB_INSERT_STRING: return add_entry(lb, d, style, w, l, 0, index);
    case MSG_LB_ADD_STRING_DISABLED: return add_entry(lb, d, style, w, l, LBE_DISABLED, -1);
    case MSG_LB_ADD_STRING_ALL: return add_entry(lb, d, style, w, l, LBE_ALL, -1);
    case MSG_LB_ADD_STRING_STATE8: return add_entry(lb, d, style, w, l, LBE_STYLE2, -1);
    case MSG_LB_ADD_STRING_STATE80: return add_entry(lb, d, style, w, l, LBE_STYLE3, -1);
    case MSG_LB_ADD_STRING_STATE200: return add_entry(lb, d, style, w, l, LBE_STYLE4, -1);
    case MSG_LB_DELETE_STRING: return delete_entry(lb, d, index);
    case MSG_LB_RESET: reset(lb, d, false); return 0;
    case MSG_LB_RESET_ALL: reset(lb, d, true); return 0;
    case MSG_LB_SET_SEL: {
      long long at = static_cast<long long>(static_cast<intptr_t>(l));
      if (multiple(lb) && d.valid(at)) {
        uint32_t& state = d.entries[size_t(at)].state;
        int how = int(w);
        // 1 selects, 0 clears and any other number flips the mark.
        state = how == 1   ? (state | LBE_SELECTED)
                : how == 0 ? (state & ~uint32_t(LBE_SELECTED))
                           : (state ^ LBE_SELECTED);
        repaint_row(lb, d, int(at));
      }
      return -3;
    }
    case MSG_LB_SET_CUR_SEL:
    case MSG_LB_SET_CUR_SEL2: return set_current(lb, d, index);
    // The result is the state bit itself, so callers should test it for nonzero, not for 1.
    case MSG_LB_GET_SEL: return d.valid(index) ? LRESULT(d.entries[size_t(index)].state & LBE_SELECTED) : -3;
    case MSG_LB_GET_CUR_SEL: {
      if (multiple(lb)) return d.current;
      int selected = first_selected(d);
      return selected < 0 ? -3 : selected;
    }
    // Copies the text with its closing zero, so the buffer needs MSG_LB_GET_TEXT_LEN + 1 bytes. In
    // a language list, reading an entry also gives the parent window that entry's language font.
    case MSG_LB_GET_TEXT: {
      char* buffer = reinterpret_cast<char*>(l);
      if (!d.valid(index) || !buffer) return -3;
      const ListBoxEntry& e = d.entries[size_t(index)];
      std::memcpy(buffer, e.text.c_str(), e.text.size() + 1);
      if (style_of(lb) & LISTBOX_STYLE_LANGUAGES) {
        HWND parent = GetParent(lb);
        if (LogFont* font = language_font(e.value)) SetWindowFont(parent, font);
      }
      return 0;
    }
    case MSG_LB_GET_TEXT_LEN: return d.valid(index) ? LRESULT(d.entries[size_t(index)].text.size()) : -3;
    case MSG_LB_GET_COUNT: return d.count();
    case MSG_LB_GET_TOP_INDEX: return d.top;
    case MSG_LB_FIND_STRING: return find_text(d, index, reinterpret_cast<const char*>(l), false);
    case MSG_LB_FIND_STRING_EXACT: return find_text(d, index, reinterpret_cast<const char*>(l), true);
    case MSG_LB_GET_SEL_COUNT:
      return std::count_if(d.entries.begin(), d.entries.end(),
                           [](const ListBoxEntry& e) { return e.state & LBE_SELECTED; });
    // w is the room in the array. With entries 1, 4 and 6 selected and w = 2 it writes 1 and 4 and
    // returns 2. A null array just counts, up to w.
    case MSG_LB_GET_SEL_ITEMS: {
      int* out = reinterpret_cast<int*>(l);
      int n = 0;
      for (int i = 0; i < d.count() && n < int(w); ++i)
        if (d.entries[size_t(i)].state & LBE_SELECTED) {
          if (out) out[n] = i;
          ++n;
        }
      return n;
    }
    case MSG_LB_SET_TOP_INDEX:
      d.top = std::clamp(int(w), 0, last_top(d));
      // Scrolling this way takes the current entry along into the shown page; a list without one
      // stays without.
      if (d.current >= 0) d.current = std::clamp(d.current, d.top, std::max(d.top, d.top + d.visible_rows - 1));
      d.current = std::min(d.current, d.count() - 1);
      update_bars(lb, d);
      repaint_all(lb, d);
      return 0;
    case MSG_LB_GET_ITEM_RECT: {
      auto* r = reinterpret_cast<Rect*>(l);
      // An index equal to the count is accepted and gives the place just behind the last entry.
      // The rectangle is relative to the scroll position: index 5 with top 3 and height 16 gives
      // 32 to 48.
      if (d.entries.empty() || index > d.count() || index < 0 || !r) return -3;
      Rect c = listbox_client_of(lb);
      *r = Rect{c.left, int(index - d.top) * d.entry_height, c.right, int(index - d.top + 1) * d.entry_height};
      return 0;
    }
    case MSG_LB_GET_ITEM_INFO: return item_info(lb, d, index, l, false);
    case MSG_LB_SET_ITEM_INFO: return item_info(lb, d, index, l, true);
    case MSG_LB_GET_CARET_INDEX: return d.current;
    case MSG_LB_SET_ITEM_HEIGHT: {
      // A row can't be made lower than the window's font, so the result may be larger than the
      // height asked for.
      int height = std::max(int(w & 0xFFFF), window_font_size(lb));
      if (height != d.entry_height) {
        d.entry_height = height;
        recompute_rows(lb, d);
        update_bars(lb, d);
        repaint_all(lb, d);
      }
      return height;
    }
    case MSG_LB_GET_ITEM_HEIGHT: return d.entry_height;
    case MSG_LB_SET_TEXT: {
      const char* text = reinterpret_cast<const char*>(l);
      if (d.valid(index) && text) {
        d.entries[size_t(index)].text = text;
        repaint_row(lb, d, int(index));
      }
      return -3;
    }
    case MSG_LB_GET_CHECK: {
      if (!(style_of(lb) & LISTBOX_STYLE_CHECKS) || !d.valid(index)) return -3;
      uint32_t state = d.entries[size_t(index)].state;
      // 1 is checked, 2 partly checked and 0 clear. MSG_LB_SET_CHECK reads l by the same numbers
      // and clears the mark for others.
      return (state & LBE_CHECKED) ? 1 : (state & LBE_PARTLY) ? 2 : 0;
    }
    case MSG_LB_SET_CHECK: {
      if (!(style_of(lb) & LISTBOX_STYLE_CHECKS) || !d.valid(index)) return -3;
      uint32_t& state = d.entries[size_t(index)].state;
      state &= ~uint32_t(LBE_CHECKED | LBE_PARTLY);
      if (l == 1) state |= LBE_CHECKED;
      if (l == 2) state |= LBE_PARTLY;
      repaint_row(lb, d, int(index));
      return 0;
    }
    case MSG_LB_GET_ITEM_DATA: return d.valid(index) ? LRESULT(d.entries[size_t(index)].add_data) : -3;
    case MSG_LB_SET_ITEM_DATA:
      if (!d.valid(index)) return -3;
      d.entries[size_t(index)].add_data = DWORD(l);
      return 0;
    case MSG_LB_SET_COMPARE:
      // The compare function can be changed only while the list is empty, because insertion_index
      // relies on the entries already being in its order.
      if (!d.entries.empty() || !l) return -3;
      d.compare = reinterpret_cast<ListBoxCompare>(l);
      return 0;
    case MSG_LB_GET_CUR_VALUE: return current_value(lb, d);
    case MSG_LB_SET_CUR_VALUE: return set_current_value(lb, d, int(w));
  }
  *handled = false;
  return 0;
}

// The halves of l are signed, so a point left of or above the client area stays negative: 0xFFFB
// is -5, not 65531.
int listbox_x_of(LPARAM l) { return int(int16_t(l & 0xFFFF)); }
int listbox_y_of(LPARAM l) { return int(int16_t((l >> 16) & 0xFFFF)); }

}  // namespace

LRESULT ListboxCtrlProc(HWND lb, int message, WPARAM w, LPARAM l) {
  // Handled ahead of the rest because the record the other messages work on is made here.
  if (message == MSG_WINDOW_CREATED) {
    if (listbox_create(lb) != 0) return -1;
    return DefaultControlProc(lb, message, w, l);
  }
  if (LeftToDefault(message)) return DefaultControlProc(lb, message, w, l);
  DWORD style = 0;
  ListBoxData* d = ControlRecord<ListBoxData>(lb, &style);
  if (!d) return DefaultControlProc(lb, message, w, l);
  // Showing draws the frame first, which finds what was left done.
  if (d->layout_pending && (style & STYLE_VISIBLE) && message != MSG_WINDOW_DESTROYING) apply_deferred_layout(lb, *d);
  bool handled = false;
  // List messages are tried first, and those it handles do not reach the default procedure. Below,
  // a case that breaks goes on to the default procedure, and one that returns does not.
  LRESULT result = list_message(lb, *d, style, message, w, l, &handled);
  if (handled) return result;
  switch (message) {
    // d must not be used after this; the default procedure called at the end is given the window
    // alone.
    case MSG_WINDOW_DESTROYING: DeleteControlRecord(lb, d); break;
    case MSG_LEFT_BUTTON_PRESSED: press(lb, *d, listbox_x_of(l), listbox_y_of(l)); break;
    case MSG_LEFT_BUTTON_DOUBLE_CLICK: listbox_notify(lb, NOTIFY_LB_DBLCLK); return 0;
    case MSG_POINTER_MOVED: listbox_pointer_moved(lb, *d, listbox_x_of(l), listbox_y_of(l)); break;
    case MSG_WHEEL_DOWN:
    case MSG_WHEEL_UP:
      if (grid(lb)) return 0;
      vertical_scroll(lb, *d, message == MSG_WHEEL_DOWN ? SCROLL_LINE_DOWN : SCROLL_LINE_UP, 0);
      return 0;
    case MSG_KEY_PRESSED: return listbox_key_pressed(lb, *d, w, l);
    case MSG_CHARACTER: character(lb, *d, w); break;
    case MSG_ADJUST_CLIENT_RECT:
      // The message carries the client rectangle just stored.
      recompute_rows(lb, *d, reinterpret_cast<const Rect*>(l));
      update_bars(lb, *d, style);
      break;
    case MSG_FOCUS_GAINED:
      // The flag lets the repaint and the notification happen once per focus period, even if the
      // message comes again before the focus is lost.
      if (!(d->flags & kListBoxFocused)) {
        d->flags |= kListBoxFocused;
        repaint_row(lb, *d, d->current);
        listbox_notify(lb, NOTIFY_LB_FOCUS_IN);
      }
      break;
    case MSG_FOCUS_LOST:
      repaint_row(lb, *d, d->current);
      d->flags &= ~kListBoxFocused;
      listbox_notify(lb, NOTIFY_LB_CHECK_CLEARED);
      listbox_notify(lb, NOTIFY_LB_FOCUS_OUT);
      break;
    case MSG_VERT_SCROLL: return vertical_scroll(lb, *d, w, l);
    case MSG_HORZ_SCROLL: return horizontal_scroll(lb, *d, w, l);
    case MSG_DRAW_CLIENT:
      PaintControl(lb, [&](HDC dc) {
        // The font must be selected before painting, because paint_list takes the text height for
        // its centring from the DC.
        SelectControlFont(lb, dc);
        if (grid(lb))
          paint_grid(lb, dc, *d);
        else
          paint_list(lb, dc, *d);
      });
      return 0;
    case MSG_QUERY_KEY_HANDLING: return kListboxKeyHandling;
    case MSG_FONT_REPLACED:
      // A new font can raise the row height but not lower it: rows of 20 stay at 20 for a font of
      // 14 and grow to 26 for one of 26.
      d->entry_height = std::max(d->entry_height, window_font_size(lb));
      recompute_rows(lb, *d);
      update_bars(lb, *d);
      repaint_all(lb, *d);
      return 0;
    // The list box has no window text of its own; entry texts go through the list messages, so
    // these are refused without asking the default procedure.
    case MSG_QUERY_TEXT_LENGTH:
    case MSG_QUERY_TEXT:
    case MSG_REPLACE_TEXT: return -1;
  }
  return DefaultControlProc(lb, message, w, l);
}

int RegisterListboxClass() {
  // Without the check mark picture the class is not registered and the result is 0, so no list box
  // can be made from it.
  if (!check_picture()) return 0;
  return RegisterControlClass("listbox", 0, szExtraColors[EC_listbox_bkgnd_fill], ListboxCtrlProc);
}
