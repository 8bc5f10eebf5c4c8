// Changing the single-line edit's text: typing, deleting and replacing,
// with the text limit and the moves between the fields of an address edit.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "controls/sledit_data.h"
#include "lumgui/caret.h"
#include "lumgui/controls.h"
#include "lumgui/dialog.h"
#include "lumgui/etc.h"
#include "lumgui/message.h"
#include "lumgui/msgnum.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/window.h"

namespace {

// Turns typed characters and replacement texts into changes of the field's buffer. SleditCharacter
// filters a character and hands it to SleditEdit, which removes the selection, checks the limit,
// inserts or deletes, and lets AfterChange measure, scroll, repaint and notify. SleditReplaceText
// swaps the whole text without that path. Lengths and positions count bytes, and a zero follows
// the text at text_length. Fields of an address edit also ask their parent to move on when they
// fill up, or back on Backspace at the start.
constexpr int kBackspace = 8;

void SleditEditingNotify(HWND edit, int code) { NotifyParentEx(edit, GetDlgCtrlID(edit), code, 0); }

bool SleditEditingReadOnly(HWND edit) { return GetWindowStyle(edit) & EDIT_STYLE_READONLY; }

// wParam 1: the field moves on because it filled up.
void MoveField(HWND edit, bool next, bool filled = false) {
  SendMessage(GetParent(edit), MSG_IPEDIT_FIELD_DONE, filled ? 1 : 0, next ? 1 : 0);
}

void RemoveSelection(HWND edit, SleditData& d) {
  const int start = d.selection_start, end = d.selection_end;
  // The + 1 takes the closing zero along: "hello" with 1..3 selected moves "lo" and its zero to 1,
  // leaving "hlo".
  std::memmove(d.text.get() + start, d.text.get() + end, size_t(d.text_length - end + 1));
  d.text_length -= end - start;
  // Needs the new text_length, since it wipes from there on.
  SleditWipeTail(d);
  d.caret = d.selection_start = d.selection_end = start;
  if (!SleditEditingReadOnly(edit)) ShowCaret(edit);
}

// How many of n bytes an insertion keeps under the limit; 0 refuses it.
// A cut never splits the character: it goes in whole or not at all.
int FitToLimit(HWND edit, SleditData& d, int n, bool cut_to_fit) {
  // Deletions and fields without a limit pass through unchanged.
  if (d.text_limit < 0 || n <= 0) return n;
  const bool overwrite = d.status & kSleditOverwrite;
  int room = n;
  // Refused without sound or notification: limit 10, length 9 and n 3 give 0.
  if (!cut_to_fit) return d.text_length + n > d.text_limit ? 0 : n;
  // Overwriting counts from the caret, inserting from the whole length. With limit 3, length 3 and
  // caret 1, one byte still fits when overwriting but not when inserting.
  if (overwrite && d.caret + n > d.text_limit)
    room = d.text_limit - d.caret;
  else if (!overwrite && d.text_length + n > d.text_limit)
    room = d.text_limit - d.text_length;
  if (room >= n) return n;
  Ping();
  SleditEditingNotify(edit, NOTIFY_EDIT_MAX_TEXT);
  return 0;
}

bool InsertBytes(SleditData& d, const char* bytes, int n) {
  const bool overwrite = d.status & kSleditOverwrite;
  // Overwriting lengthens the text only past its end: length 5 and n 1 stay 5 at caret 2 and
  // become 6 at caret 5.
  const int length = overwrite ? std::max(d.text_length, d.caret + n) : d.text_length + n;
  if (!SleditResizeBuffer(d, length)) return false;
  // Taken after the resize, which may have moved the buffer.
  char* text = d.text.get();
  if (!overwrite) std::memmove(text + d.caret + n, text + d.caret, size_t(d.text_length - d.caret));
  std::memcpy(text + d.caret, bytes, size_t(n));
  d.text_length = length;
  return true;
}

// Deletes n bytes before the caret; false when the host refuses it.
bool DeleteBytes(HWND edit, SleditData& d, int n) {
  char* text = d.text.get();
  const char last = text[d.caret - 1];
  // Keeps the separators in this kind of combo box: nothing is deleted while '-' or ':' stands
  // right before the caret.
  if (GetEditHostKind(edit) == EDIT_HOST_COMBOBOX_KIND1 && (last == '-' || last == ':')) return false;
  std::memmove(text + d.caret - n, text + d.caret, size_t(d.text_length - d.caret));
  d.text_length -= n;
  SleditWipeTail(d);
  SleditResizeBuffer(d, d.text_length);
  return true;
}

void AfterChange(HWND edit, SleditData& d) {
  SleditMeasure(edit, d);
  SleditBringIntoView(edit, d, d.caret, true);
  InvalidateRect(edit, nullptr, 1);
  d.modified = 1;
  // Sent last, so the parent's handler finds text, scroll and modified mark up to date.
  SleditEditingNotify(edit, NOTIFY_EDIT_CHANGED);
  SleditEditingNotify(edit, NOTIFY_EDIT_CHANGED_SLE);
}

}  // namespace

bool SleditIsIpField(HWND edit) {
  return (GetWindowStyle(edit) & EDIT_STYLE_IPEDIT_FIELD) && GetEditHostKind(edit) == EDIT_HOST_IPEDIT;
}

void SleditEdit(HWND edit, SleditData& d, const char* bytes, int n) {
  const DWORD style = GetWindowStyle(edit);
  char own[4] = {};
  if (n > 0) {
    // own takes three bytes at most, so n must not exceed 3; SleditCharacter passes 1 to 3. The
    // copy lets the password rule change bytes without touching the caller's.
    std::memcpy(own, bytes, size_t(std::min(n, 3)));
    if (style & EDIT_STYLE_PASSWORD)
      for (int i = 0; i < n; ++i)
        if (own[i] < 32 || own[i] > 126) own[i] = '*';
  }
  const bool had_selection = d.has_selection();
  if (had_selection) {
    RemoveSelection(edit, d);
    // Removing the selection already was the deletion, so no further character goes.
    if (n < 0) n = 0;
  }
  const bool cut_to_fit = SleditIsIpField(edit) || ((style & EDIT_STYLE_RIGHT) && !had_selection);
  n = FitToLimit(edit, d, n, cut_to_fit);
  bool changed = had_selection;
  if (n > 0 && InsertBytes(d, own, n))
    changed = true;
  else if (n < 0 && d.caret + n >= 0 && DeleteBytes(edit, d, -n))
    changed = true;
  else
    n = 0;
  if (!changed) return;
  d.caret += n;
  d.selection_start = d.selection_end = d.caret;
  // InsertBytes does not carry the closing zero along, so it is written here.
  d.text[d.text_length] = 0;
  AfterChange(edit, d);
}

LRESULT SleditCharacter(HWND edit, SleditData& d, WPARAM wParam) {
  const DWORD style = GetWindowStyle(edit);
  unsigned c = unsigned(wParam) & 0xFFFFFF;
  // Code 127 is treated as Backspace.
  if (c == 127) c = kBackspace;
  if (style & EDIT_STYLE_READONLY) return 0;
  if (style & EDIT_STYLE_DIGITS) {
    if (c == '.' || c == ' ') {
      // An empty field, or one with the caret at its start, is not left by '.' or a space.
      if (SleditIsIpField(edit) && d.caret > 0) MoveField(edit, true);
      return 0;
    }
    if (!((c >= '0' && c <= '9') || c == kBackspace)) return 0;
  }
  char bytes[3] = {char(c & 0xFF), char((c >> 8) & 0xFF), char((c >> 16) & 0xFF)};
  // The character comes packed with its first byte lowest: 0x414243 gives 0x43, 0x42, 0x41 and
  // size 3.
  const int size = bytes[2] ? 3 : bytes[1] ? 2 : 1;
  if (size == 1) {
    if (style & EDIT_STYLE_UPPERCASE)
      bytes[0] = char(std::toupper(static_cast<unsigned char>(bytes[0])));
    else if (style & EDIT_STYLE_LOWERCASE)
      bytes[0] = char(std::tolower(static_cast<unsigned char>(bytes[0])));
    // The cast keeps bytes from 128 up from counting as negative and being dropped as control
    // codes.
    if (static_cast<unsigned char>(bytes[0]) < 32 && bytes[0] != kBackspace) return 0;
  }
  if (size == 1 && bytes[0] == kBackspace) {
    if (d.caret == 0 && !d.has_selection()) {
      if (SleditIsIpField(edit)) MoveField(edit, false);
      return 0;
    }
    // With a selection, 0 removes just that; otherwise the whole character before the caret goes,
    // however many bytes it has.
    SleditEdit(edit, d, nullptr, d.has_selection() ? 0 : -SleditPreviousCharLen(d, d.caret));
    return 0;
  }
  SleditEdit(edit, d, bytes, size);
  // With a limit of 3, the third digit brings the caret to 3 and the parent is asked for the next
  // field.
  if (SleditIsIpField(edit) && d.text_limit >= 0 && d.caret >= d.text_limit) MoveField(edit, true, true);
  return 0;
}

void SleditReplaceText(HWND edit, SleditData& d, const char* text, bool caret_at_end) {
  const DWORD style = GetWindowStyle(edit);
  // May cut the text to the limit, so the code below goes by d.text_length and not by text.
  SleditStoreText(d, text, int(std::strlen(text)));
  if (style & EDIT_STYLE_PASSWORD)
    for (int i = 0; i < d.text_length; ++i)
      if (d.text[i] < 32 || d.text[i] > 126) d.text[i] = '*';
  d.selection_start = 0;
  d.selection_end = (style & EDIT_STYLE_SELECT_ON_SET) ? d.text_length : 0;
  // Overrides select-on-set: the caret goes to the end with nothing selected.
  if (caret_at_end && !(style & EDIT_STYLE_READONLY))
    d.caret = d.selection_start = d.selection_end = d.text_length;
  else
    d.caret = 0;
  SleditMeasure(edit, d);
  SleditBringIntoView(edit, d, d.caret, true);
  InvalidateRect(edit, nullptr, 1);
  // Text set by message counts as modified too, so losing the focus later sends
  // NOTIFY_EDIT_CHANGE_DONE.
  d.modified = 1;
  SleditEditingNotify(edit, NOTIFY_EDIT_CHANGED);
}
