// The "edit" class: a plain single-line field in the fixed system font,
// counting positions in bytes, with two bytes of 0xA1 and above taken as one
// double-width character.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "controls/control_record.h"
#include "lumgui/caret.h"
#include "lumgui/cursor.h"
#include "lumgui/dialog.h"
#include "lumgui/edit.h"
#include "lumgui/etc.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "lumgui/input.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/text.h"
#include "lumgui/window.h"
#include "window/window_snapshot.h"

namespace {

// Edits one line of text held in a 512-byte buffer that has a length but no terminator.
// EditCtrlProc creates the record, looks it up for later messages and passes it to
// EditWindowMessage, which hands what it does not know to EditControlMessage; a false answer sends
// the message on to the default procedure. Keys, characters and presses work on the caret, its
// column and first_shown, which have to change together. Positions must stay on character starts,
// because a character's size is judged from the bytes beside a position.
constexpr int kBufferSize = 512;
constexpr int kFixedFont = 2;
constexpr int kEditTextCursor = 1;
constexpr uint32_t kEditFocused = 0x1, kOverwrite = 0x8;
constexpr DWORD kUpper = 0x8, kLower = 0x10, kPassword = 0x20, kReadOnly = 0x800;
constexpr int kEditBackspace = 14, kEditHome = 102, kEditEnd = 107, kEditInsert = 110, kEditDelete = 111;

struct EditData {
  uint32_t status = 0;
  int buffer_size = kBufferSize;
  std::unique_ptr<char[]> buffer;
  int length = 0;
  int caret = 0;
  // Bytes from first_shown to the caret. PlaceCaret multiplies this by char_width, so a two-byte
  // character takes two columns.
  int column = 0;
  int first_shown = 0;
  int char_width = 8;
  uint8_t password_char = '*';
  int left_margin = 1, top_margin = 1, right_margin = 2, bottom_margin = 1;
  // -1 means no limit beyond the buffer; 0 is a real limit that lets no text in.
  int text_limit = -1;
};

// The cast matters where char is signed: 0xA1 would otherwise be negative and fail the comparison.
bool HighByte(char c) { return static_cast<unsigned char>(c) >= 0xA1; }
DWORD Style(HWND edit) { return GetWindowStyle(edit); }
void EditNotify(HWND edit, int code) { NotifyParentEx(edit, GetDlgCtrlID(edit), code, 0); }

// Size of the character that starts at pos, and of the one that ends there.
int SizeAt(const EditData& d, int pos) {
  // Answers 0 at the end of the text, which lets Character treat overwriting there as plain
  // insertion. A high byte followed by a low one, or standing last, counts as a single-byte
  // character.
  if (pos >= d.length) return 0;
  return pos + 1 < d.length && HighByte(d.buffer[pos]) && HighByte(d.buffer[pos + 1]) ? 2 : 1;
}
int SizeBefore(const EditData& d, int pos) {
  if (pos <= 0) return 0;
  // Looks back at two bytes, so pos must be at least 2 for a pair; at position 1 the character
  // before can only be one byte long.
  return pos >= 2 && HighByte(d.buffer[pos - 1]) && HighByte(d.buffer[pos - 2]) ? 2 : 1;
}

int VisibleWidth(HWND edit, const EditData& d) {
  Rect client{};
  GetClientRect(edit, &client);
  return client.right - client.left - d.left_margin - d.right_margin;
}

Rect TextArea(HWND edit, const EditData& d) {
  Rect r{};
  GetClientRect(edit, &r);
  return Rect{r.left + d.left_margin, r.top + d.top_margin, r.right - d.right_margin, r.bottom - d.bottom_margin};
}

void PlaceCaret(HWND edit, const EditData& d) {
  SetCaretPos(edit, d.column * d.char_width + d.left_margin, d.top_margin);
}

void RepaintFromCaret(HWND edit, const EditData& d) {
  Rect area = TextArea(edit, d);
  // Starts one column before the caret to take in a single-byte character just typed: column 4,
  // width 8 and margin 1 give x = 25. At column 0 the max holds the edge at the text area.
  area.left = std::max(area.left, d.left_margin + (d.column - 1) * d.char_width);
  InvalidateRect(edit, &area, 1);
}

// Moves the first shown byte on until the caret's column fits.
bool ScrollCaretIntoView(HWND edit, EditData& d) {
  bool moved = false;
  // Drops whole characters from the left, so first_shown stays on a character start. With width 8
  // and 80 visible pixels, column 11 needs 88, and dropping one single-byte character brings it to
  // 80, which fits. The test against the caret ends the loop even when the field is too narrow for
  // one column.
  while (d.column * d.char_width > VisibleWidth(edit, d) && d.first_shown < d.caret) {
    const int step = SizeAt(d, d.first_shown);
    d.first_shown += step;
    d.column -= step;
    moved = true;
  }
  return moved;
}

// ---- creation ----

LRESULT EditCreated(HWND edit) {
  // The unique_ptr frees the record and its buffer on each early -1 below, which makes the
  // window's creation fail.
  auto d = std::unique_ptr<EditData>(new (std::nothrow) EditData{});
  if (!d) return -1;
  d->buffer.reset(new (std::nothrow) char[kBufferSize]);
  if (!d->buffer) return -1;
  if (!CreateCaret(edit, nullptr, 1, GetSysFontHeight(kFixedFont))) return -1;
  d->char_width = std::max(1, GetSysFontMaxWidth(kFixedFont));
  const char* caption = GetWindowCaption(edit);
  // A longer caption is cut to the 512 bytes of the buffer. No terminator is stored, so readers of
  // the buffer must go by length.
  d->length = caption ? int(std::min<size_t>(std::strlen(caption), kBufferSize)) : 0;
  if (d->length) std::memcpy(d->buffer.get(), caption, size_t(d->length));
  if (g_SysLogFont[kFixedFont]) SetWindowFont(edit, g_SysLogFont[kFixedFont]);
  // The window owns the record from here on, and DeleteControlRecord frees it. Until this call a
  // message reaching EditCtrlProc finds no record and takes the default path.
  return AttachControlRecord(edit, d.release());
}

// ---- keys ----

void DeleteAt(HWND edit, EditData& d, int pos, int n) {
  // Needs pos + n within length. With length 5, pos 1 and n 2, the two bytes from 3 move to 1 and
  // length becomes 3; the ranges may overlap, hence memmove.
  std::memmove(&d.buffer[pos], &d.buffer[pos + n], size_t(d.length - pos - n));
  d.length -= n;
  RepaintFromCaret(edit, d);
  EditNotify(edit, NOTIFY_EDIT_CHANGED);
}

void Backspace(HWND edit, EditData& d) {
  if ((Style(edit) & kReadOnly) || d.caret <= 0) return;
  // Measured before the caret moves, since the size belongs to the character that ends at the old
  // position. DeleteAt then gets the new caret as the start of the bytes to remove.
  const int n = SizeBefore(d, d.caret);
  d.caret -= n;
  d.column -= n;
  if (d.caret <= d.first_shown && d.first_shown > 0) {
    const int step = SizeBefore(d, d.first_shown);
    d.first_shown -= step;
    d.column = step;
    InvalidateRect(edit, nullptr, 1);
  }
  DeleteAt(edit, d, d.caret, n);
  PlaceCaret(edit, d);
}

void EditLeft(HWND edit, EditData& d) {
  if (d.caret <= 0) return;
  const int n = SizeBefore(d, d.caret);
  d.caret -= n;
  d.column -= n;
  // A negative column means the caret passed the left edge. With first_shown and caret both 6 and
  // a single-byte character before them, the caret goes to 5, the column to -1, and the view then
  // starts at 5 with column 0.
  if (d.column < 0) {
    d.first_shown = d.caret;
    d.column = 0;
    InvalidateRect(edit, nullptr, 1);
  }
  PlaceCaret(edit, d);
}

void EditRight(HWND edit, EditData& d) {
  if (d.caret >= d.length) return;
  const int n = SizeAt(d, d.caret);
  d.caret += n;
  d.column += n;
  // The text itself is unchanged, so a repaint is needed only when the view scrolled.
  if (ScrollCaretIntoView(edit, d)) InvalidateRect(edit, nullptr, 1);
  PlaceCaret(edit, d);
}

void EditHome(HWND edit, EditData& d) {
  if (d.caret <= 0) return;
  d.caret = d.column = 0;
  // Tested before first_shown is cleared below, otherwise a scrolled view would not be redrawn.
  if (d.first_shown > 0) InvalidateRect(edit, nullptr, 1);
  d.first_shown = 0;
  PlaceCaret(edit, d);
}

void EditEnd(HWND edit, EditData& d) {
  // Looks for the earliest start from which the rest of the text fits: 30 single-byte characters
  // in 10 columns start at 20. The search runs from 0 because SizeAt is right only when it begins
  // on a character start.
  const int columns = VisibleWidth(edit, d) / d.char_width;
  int first = 0;
  while (d.length - first > columns && first < d.length) first += SizeAt(d, first);
  d.caret = d.length;
  if (first != d.first_shown) InvalidateRect(edit, nullptr, 1);
  d.first_shown = first;
  d.column = d.caret - first;
  PlaceCaret(edit, d);
}

void EditDelete(HWND edit, EditData& d) {
  if ((Style(edit) & kReadOnly) || d.caret >= d.length) return;
  DeleteAt(edit, d, d.caret, SizeAt(d, d.caret));
}

// Keys that are not listed change nothing but still count as answered, so they do not reach the
// default procedure. Enter leaves the text alone and is only reported to the parent.
LRESULT EditKey(HWND edit, EditData& d, int key) {
  switch (key) {
    case kEditBackspace: Backspace(edit, d); break;
    case KEY_CODE_ENTER: EditNotify(edit, NOTIFY_EDIT_ENTER); break;
    case kEditHome: EditHome(edit, d); break;
    case KEY_CODE_LEFT: EditLeft(edit, d); break;
    case KEY_CODE_RIGHT: EditRight(edit, d); break;
    case kEditEnd: EditEnd(edit, d); break;
    case kEditInsert: d.status ^= kOverwrite; break;
    case kEditDelete: EditDelete(edit, d); break;
    default: break;
  }
  return 0;
}

// ---- typing ----

LRESULT Character(HWND edit, EditData& d, WPARAM wParam) {
  const DWORD style = Style(edit);
  if (style & kReadOnly) return 0;
  // The first byte of a character sits in the low 8 bits, the second above it: 0xA1B0 gives B0
  // then A1. A zero second byte marks a single-byte character.
  char bytes[2] = {char(wParam & 0xFF), char((wParam >> 8) & 0xFF)};
  const int size = bytes[1] ? 2 : 1;
  if (size == 1) {
    // toupper and tolower need a value in unsigned char range; a negative char would be undefined
    // for them.
    auto c = static_cast<unsigned char>(bytes[0]);
    if (style & kUpper)
      c = static_cast<unsigned char>(std::toupper(c));
    else if (style & kLower)
      c = static_cast<unsigned char>(std::tolower(c));
    if (c < 32 || c == 127) return 0;
    bytes[0] = char(c);
  }
  int growth = size;
  // Growth is the change in length, not the size typed. Overwriting a two-byte character with one
  // byte gives -1, and replacing like with like gives 0, so a full field can still be overwritten.
  if ((d.status & kOverwrite) && d.caret < d.length) growth = size - SizeAt(d, d.caret);
  // Both limits are tested before anything is touched, so a refused character leaves text and
  // caret as they were.
  if (d.length + growth > d.buffer_size || (d.text_limit >= 0 && d.length + growth > d.text_limit)) {
    Ping();
    EditNotify(edit, NOTIFY_EDIT_MAX_TEXT);
    return 0;
  }
  const int replaced = (d.status & kOverwrite) ? SizeAt(d, d.caret) : 0;
  // The tail moves first, because copying the new bytes would destroy its start. Inserting into
  // "abcd" at caret 1 moves three bytes from 1 to 2; overwriting one byte with one moves the last
  // two onto themselves.
  std::memmove(&d.buffer[d.caret + size], &d.buffer[d.caret + replaced], size_t(d.length - d.caret - replaced));
  std::memcpy(&d.buffer[d.caret], bytes, size_t(size));
  d.length += growth;
  d.caret += size;
  d.column += size;
  // A scroll shifts the shown characters, so the whole text area is redrawn rather than the part
  // near the caret.
  if (ScrollCaretIntoView(edit, d)) {
    Rect area = TextArea(edit, d);
    InvalidateRect(edit, &area, 1);
  } else {
    RepaintFromCaret(edit, d);
  }
  PlaceCaret(edit, d);
  EditNotify(edit, NOTIFY_EDIT_CHANGED);
  return 0;
}

// ---- painting ----

void EditPaint(HWND edit, const EditData& d) {
  PaintControl(edit, [&](HDC dc) {
    if (d.length <= d.first_shown) return;
    const DWORD style = Style(edit);
    const Rect area = TextArea(edit, d);
    // The text is drawn from first_shown to its very end, so the clip is what keeps it off the
    // right margin.
    ClipRectIntersect(dc, &area);
    SetBkMode(dc, BM_TRANSPARENT);
    SetTextColor(
        dc, GetWindowElementColorEx(edit, (style & STYLE_DISABLED) ? WE_fc_control_disabled : WE_fc_control_normal));
    const int n = d.length - d.first_shown;
    // One mark stands for one byte, not one character, which keeps the caret's byte columns in
    // step with the marks.
    const std::string shown = (style & kPassword) ? std::string(size_t(n), char(d.password_char))
                                                  : std::string(&d.buffer[d.first_shown], size_t(n));
    TextOutLen(dc, d.left_margin, d.top_margin, shown.data(), n);
  });
}

// ---- messages ----

LRESULT EditQueryText(const EditData& d, WPARAM size, char* out) {
  if (!out) return 0;
  const size_t n = std::min<size_t>(size_t(size), size_t(d.length));
  std::memcpy(out, d.buffer.get(), n);
  // The terminator is written only when there is room: size 4 with the text "abcd" returns four
  // bytes and no 0, so the caller must use the returned count.
  if (n < size_t(size)) out[n] = 0;
  return LRESULT(n);
}

LRESULT ReplaceText(HWND edit, EditData& d, const char* text) {
  int n = int(std::min<size_t>(std::strlen(text), kBufferSize));
  if (d.text_limit >= 0) n = std::min(n, d.text_limit);
  std::memcpy(d.buffer.get(), text, size_t(n));
  d.length = n;
  // A caret that still lies within the new text is kept; otherwise caret and view go back to the
  // start. No change notice goes to the parent from here.
  if (n < d.caret) {
    d.caret = d.column = d.first_shown = 0;
    if (d.status & kEditFocused) PlaceCaret(edit, d);
  }
  InvalidateRect(edit, nullptr, 1);
  return 0;
}

int ColumnUnder(const EditData& d, int x, int left_margin) {
  int column = 0, width = 0;
  for (int pos = d.first_shown; pos < d.length;) {
    const int n = SizeAt(d, pos);
    // A press on the left half of a column falls before the character. With width 8, offset 3
    // gives column 0 and offset 5 gives column 1. For a two-byte character the limit is still half
    // of one column.
    if (d.char_width / 2 + width >= x - left_margin) break;
    column += n;
    width += n * d.char_width;
    pos += n;
  }
  return column;
}

void EditPress(HWND edit, EditData& d, LPARAM position) {
  const int column = ColumnUnder(d, PositionX(position), d.left_margin);
  if (column == d.column) return;
  // Column and caret move by the same difference, so first_shown is not changed by a press.
  d.caret += column - d.column;
  d.column = column;
  PlaceCaret(edit, d);
}

LRESULT EditSetEnabled(HWND edit, WPARAM enable) {
  const bool disabled = Style(edit) & STYLE_DISABLED;
  if (!disabled && !enable)
    IncludeWindowStyle(edit, STYLE_DISABLED);
  else if (disabled && enable)
    ExcludeWindowStyle(edit, STYLE_DISABLED);
  else
    return 0;
  InvalidateRect(edit, nullptr, 1);
  return 0;
}

bool EditControlMessage(HWND edit, EditData& d, int message, WPARAM w, LPARAM l, LRESULT* answer) {
  const DWORD style = Style(edit);
  switch (message) {
    case MSG_EDIT_GET_CARET_POS:
      // A single line makes the first value 0. Either pointer may be null, and the caret is the
      // answer in any case.
      if (w) *reinterpret_cast<int*>(w) = 0;
      if (l) *reinterpret_cast<int*>(l) = d.caret;
      return *answer = d.caret, true;
    case MSG_EDIT_SET_CARET_POS:
      // The length itself is a valid position, after the last character; beyond it the answer is
      // -1 and nothing changes.
      if (long(l) < 0 || long(l) > d.length) return *answer = -1, true;
      d.caret = int(l);
      d.column = d.caret - d.first_shown;
      if (d.status & kEditFocused) PlaceCaret(edit, d);
      return *answer = 0, true;
    case MSG_EDIT_SET_LIMIT:
      // A negative value leaves the limit alone, and one above the buffer size removes it: 512 is
      // kept, 513 becomes -1.
      if (long(w) >= 0) d.text_limit = long(w) > d.buffer_size ? -1 : int(w);
      return *answer = 0, true;
    case MSG_EDIT_GET_LIMIT: return *answer = d.text_limit, true;
    case MSG_EDIT_SET_PASSWORD_CHAR:
      if ((style & kPassword) && uint8_t(w) != d.password_char) {
        d.password_char = uint8_t(w);
        InvalidateRect(edit, nullptr, 1);
      }
      return *answer = 0, true;
    case MSG_EDIT_SET_READONLY:
      w ? IncludeWindowStyle(edit, kReadOnly) : ExcludeWindowStyle(edit, kReadOnly);
      return *answer = 0, true;
    case MSG_EDIT_GET_PASSWORD_CHAR: return *answer = int8_t(d.password_char), true;
    default: return false;
  }
}

// True when answered without the default procedure.
bool EditWindowMessage(HWND edit, EditData& d, int message, WPARAM w, LPARAM l, LRESULT* answer) {
  *answer = 0;
  switch (message) {
    case MSG_LEFT_BUTTON_PRESSED: EditPress(edit, d, l); return false;
    case MSG_LEFT_BUTTON_RELEASED: EditNotify(edit, NOTIFY_EDIT_CLICKED); return false;
    case MSG_LEFT_BUTTON_DOUBLE_CLICK: EditNotify(edit, NOTIFY_EDIT_DBLCLK); return true;
    case MSG_KEY_PRESSED: return *answer = EditKey(edit, d, int(w)), true;
    case MSG_CHARACTER: return *answer = Character(edit, d, w), true;
    case MSG_SET_POINTER_SHAPE:
      if (!(Style(edit) & STYLE_DISABLED)) return false;
      SetCursorEx(GetSystemCursor(0), 0);
      return true;
    case MSG_FOCUS_GAINED:
      // The flag keeps a repeated gain from showing the caret and telling the parent twice;
      // MSG_FOCUS_LOST pairs with it in the same way.
      if (!(d.status & kEditFocused)) {
        d.status |= kEditFocused;
        PlaceCaret(edit, d);
        ShowCaret(edit);
        ActiveCaret(edit);
        EditNotify(edit, NOTIFY_EDIT_FOCUS_IN);
      }
      return false;
    case MSG_FOCUS_LOST:
      if (d.status & kEditFocused) {
        d.status &= ~kEditFocused;
        HideCaret(edit);
        EditNotify(edit, NOTIFY_EDIT_FOCUS_OUT);
      }
      return false;
    case MSG_ERASE_BACKGROUND: EraseSplitBackgroundNoCaret(edit, HDC(w), reinterpret_cast<const Rect*>(l)); return true;
    case MSG_DRAW_CLIENT: EditPaint(edit, d); return true;
    case MSG_QUERY_KEY_HANDLING: return *answer = EDIT_KEYS_NORMAL, true;
    // Answered here instead of by the default procedure: the column arithmetic rests on
    // char_width, which is measured from the fixed font once, at creation.
    case MSG_FONT_ABOUT_TO_CHANGE: return *answer = -1, true;
    case MSG_QUERY_TEXT_LENGTH: return *answer = d.length, true;
    case MSG_QUERY_TEXT: return *answer = EditQueryText(d, w, reinterpret_cast<char*>(l)), true;
    case MSG_REPLACE_TEXT:
      if (!l) return *answer = -1, true;
      return *answer = ReplaceText(edit, d, reinterpret_cast<const char*>(l)), true;
    case MSG_SET_ENABLED: return *answer = EditSetEnabled(edit, w), true;
    case MSG_QUERY_SOFT_KEYBOARD:
      // Read-only is tested first, so a read-only password field answers 2, not 3.
      return *answer = (Style(edit) & kReadOnly) ? 2 : (Style(edit) & kPassword) ? 3 : 1, true;
    default: return EditControlMessage(edit, d, message, w, l, answer);
  }
}

LRESULT EditCtrlProc(HWND edit, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_WINDOW_CREATED) {
    if (EditCreated(edit) < 0) return -1;
    return DefaultControlProc(edit, message, wParam, lParam);
  }
  auto* d = ControlRecord<EditData>(edit);
  if (message == MSG_WINDOW_DESTROYING) {
    DestroyCaret(edit);
    DeleteControlRecord(edit, d);
    return DefaultControlProc(edit, message, wParam, lParam);
  }
  LRESULT answer = 0;
  // The null test covers messages that come before the record is attached or after it was deleted.
  if (d && EditWindowMessage(edit, *d, message, wParam, lParam, &answer)) return answer;
  return DefaultControlProc(edit, message, wParam, lParam);
}

}  // namespace

// The background colour is read from the table at this moment and passed by value, so the table
// must be filled before registration.
int RegisterEditClass() {
  return RegisterControlClass("edit", kEditTextCursor, WinElementColors[WE_bkc_control_normal], EditCtrlProc);
}
