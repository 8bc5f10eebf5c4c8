// The "sledit" class: a skinned single-line text field with a caret, a
// selection, horizontal scrolling and the soft-keyboard hand-off on Enter.
#include <algorithm>
#include <cstring>
#include <new>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "controls/control_record.h"
#include "controls/sledit_data.h"
#include "lumgui/appservices.h"
#include "lumgui/bitmap.h"
#include "lumgui/caret.h"
#include "lumgui/controls.h"
#include "lumgui/cursor.h"
#include "lumgui/desktop.h"
#include "lumgui/dialog.h"
#include "lumgui/font.h"
#include "lumgui/heap.h"
#include "lumgui/ime.h"
#include "lumgui/input.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/sysres.h"
#include "lumgui/window.h"
#include "window/window_snapshot.h"

namespace {

// Runs a single-line text field: SleditCtrlProc finds the field's SleditData and hands each
// message to WindowMessage, which passes what it does not know to ControlMessage; what neither
// answers goes to the default procedure. Caret and selection are byte offsets into the text, and
// two equal selection ends mean no selection. While a selection grows or shrinks the caret stays
// put as its anchor, and its image is normally hidden. Text changes go through SleditEdit or
// SleditReplaceText. SleditKeyHandling and the skin pictures are shared by all these fields, so a
// change made for one shows in the others.
constexpr int kTextCursor = 1, kSleditArrowCursor = 0;
constexpr int kKeyA = 30, kSleditHome = 102, kSleditEnd = 107, kInsert = 110, kDelete = 111, kAltEnter = 147;
constexpr int kPassOnA = 127, kPassOnB = 154;
constexpr DWORD kShift = KS_LEFT_SHIFT | KS_RIGHT_SHIFT, kCtrl = KS_LEFT_CTRL | KS_RIGHT_CTRL;

Bitmap* Fetch(const char* name) {
  const Bitmap* picture = GetStockBitmap(name, -1, -1);
  // A picture without width or height counts as missing, so users of the slots need to test for
  // null only.
  return picture && picture->width && picture->height ? const_cast<Bitmap*>(picture) : nullptr;
}

void SleditNotify(HWND edit, int code) { NotifyParentEx(edit, GetDlgCtrlID(edit), code, 0); }
bool ReadOnly(HWND edit) { return GetWindowStyle(edit) & EDIT_STYLE_READONLY; }
bool SleditHosted(HWND edit) { return GetEditHostKind(edit) != EDIT_HOST_NONE; }
bool InCombo(HWND edit) {
  const int host = GetEditHostKind(edit);
  return host == EDIT_HOST_COMBOBOX_KIND1 || host == EDIT_HOST_COMBOBOX;
}
bool OnAuxOutput() {
  const AppServices& app = GetAppServices();
  // Both pointers are tested before the outputs they point to are compared.
  return app.current_output && app.aux_output && *app.current_output == *app.aux_output;
}
void Repaint(HWND edit) { InvalidateRect(edit, nullptr, 1); }
bool KeyboardShown() {
  HWND keyboard = SoftKeyboardIfAny();
  return keyboard && IsWindowVisible(keyboard);
}

// Leaves d.caret where it was. Callers check text_length first, because on an empty field this
// would hide the caret with nothing selected.
void SelectAll(HWND edit, SleditData& d) {
  d.selection_start = 0;
  d.selection_end = d.text_length;
  HideCaret(edit);
  Repaint(edit);
}

// One pixel wide and four less than the default font size high: size 16 gives 12.
void MakeCaret(HWND edit) { CreateCaret(edit, nullptr, 1, SleditDefaultFontSize() - 4); }

// ---- creation and destruction ----

LRESULT SleditCreated(HWND edit) {
  LoadEditSkinPictures();
  // Shared state: creating one field puts key handling back to normal for all of them.
  SleditKeyHandling = EDIT_KEYS_NORMAL;
  auto* d = new (std::nothrow) SleditData{};
  // A failure here ends creation before any text, hint or caret exists, and SleditCtrlProc answers
  // -1.
  if (AttachControlRecord(edit, d) < 0) return -1;
  const DWORD style = GetWindowStyle(edit);
  if (style & EDIT_STYLE_FLAT) d->left_margin = 1;
  if (style & EDIT_STYLE_HINT) {
    // Asks for 63 characters, the 64 bytes of the hint less its closing zero. If this fails
    // creation goes on; SetHint then answers -1 and CopyHint gives an empty string.
    d->hint_text = FixStrAlloc(kSleditHintSize - 1);
    if (d->hint_text) d->hint_text[0] = 0;
  }
  const char* caption = GetWindowCaption(edit);
  if (!caption) caption = "";
  SleditStoreText(*d, caption, int(std::strlen(caption)));
  SleditLayOut(edit, *d, true);
  // The password style is tested first, so a read-only password field takes the stock font and not
  // its parent's.
  if (style & EDIT_STYLE_PASSWORD)
    SetWindowFont(edit, g_SysLogFont[0]);
  else if ((style & EDIT_STYLE_READONLY) && GetParent(edit))
    SetWindowFont(edit, GetWindowFont(GetParent(edit)));
  MakeCaret(edit);
  return 0;
}

void SleditDestroying(HWND edit, SleditData* d) {
  DestroyCaret(edit);
  // The record holds a bare pointer to the hint, so the hint has to go back to the pool while the
  // record still exists. d is null when no record was attached.
  if (d && d->hint_text) FreeFixStr(d->hint_text);
  DeleteControlRecord(edit, d);
}

// ---- pointer ----

void SleditPress(HWND edit, SleditData& d, LPARAM position) {
  PointerDragFlag = 1;
  const int x = PositionX(position), y = PositionY(position);
  // A press above or below the text leaves caret and selection alone but still takes the capture.
  if (y >= d.text_area.top && y <= d.text_area.bottom) {
    d.caret = SleditHitTest(edit, d, x);
    // Any two equal ends mean no selection, so 0 and 0 will do although the caret is elsewhere;
    // AnchorSelection and ExtendTo bring them back to the caret.
    d.selection_start = d.selection_end = 0;
    if (!ReadOnly(edit)) SleditBringIntoView(edit, d, d.caret, true);
  }
  // Inside a combo box the press takes no capture, and without capture WindowMessage does not call
  // Drag.
  if (!InCombo(edit)) {
    ActiveCaret(edit);
    ShowCaret(edit);
    SetCapture(edit);
  }
  Repaint(edit);
}

void SleditRelease(HWND edit, SleditData& d) {
  // Released before the notifications, so the parent's handler runs with the capture already free.
  if (GetCapture() == edit) ReleaseCapture();
  SleditNotify(edit, NOTIFY_EDIT_CLICKED);
  if (d.has_selection()) SleditNotify(edit, NOTIFY_EDIT_SEL_CHANGED);
}

void DoubleClick(HWND edit, SleditData& d) {
  SetFocusChild(edit);
  // Does nothing here when the field already has the focus, since the handler tests
  // kSleditFocused.
  SendMessage(edit, MSG_FOCUS_GAINED, 0, 0);
  if (d.text_length) SelectAll(edit, d);
  SleditNotify(edit, NOTIFY_EDIT_DBLCLK);
}

// The caret is the fixed end: with caret 5, pos 2 gives 2..5, pos 8 gives 5..8 and pos 5 gives no
// selection.
void ExtendTo(SleditData& d, int pos) {
  d.selection_start = std::min(d.caret, pos);
  d.selection_end = std::max(d.caret, pos);
}

// The end that moves while the caret stays: with caret 5 it is 2 for 2..5 and 8 for 5..8.
int FarEnd(const SleditData& d) { return d.selection_start == d.caret ? d.selection_end : d.selection_start; }

void Drag(HWND edit, SleditData& d, LPARAM position) {
  int x = PositionX(position), y = PositionY(position);
  // The position arrives in screen coordinates, while the hit test and the client rectangle use
  // the window's own.
  ScreenToClient(edit, &x, &y);
  Rect client{};
  GetClientRect(edit, &client);
  const int before_start = d.selection_start, before_end = d.selection_end;
  const bool inside_x = x >= 0 && x < client.right;
  // Above the field everything before the caret is selected, and below it everything after.
  if (inside_x && y < 0) {
    d.selection_start = 0;
    d.selection_end = d.caret;
    d.scroll = 0;
  } else if (inside_x && y < client.bottom) {
    ExtendTo(d, SleditHitTest(edit, d, x));
    SleditBringIntoView(edit, d, FarEnd(d), false);
  } else if (inside_x) {
    d.selection_start = d.caret;
    d.selection_end = d.text_length;
    // text_width is at least visible_width, so this never goes below 0.
    d.scroll = d.text_width - d.visible_width;
  } else if (x < 0) {
    // Left of the field each move message takes in one more character, which scrolls the text step
    // by step. A selection that still reaches the text's end is first laid anew from the caret to
    // the character at the left edge.
    if (d.selection_end == d.text_length)
      ExtendTo(d, SleditHitTest(edit, d, 0));
    else if (d.selection_start > 0)
      d.selection_start -= SleditPreviousCharLen(d, d.selection_start);
    SleditBringIntoView(edit, d, d.selection_start, false);
  } else {
    // The mirror image: a selection that starts at 0 is rebuilt from the caret, any other grows by
    // one character.
    if (d.selection_start == 0)
      ExtendTo(d, SleditHitTest(edit, d, client.right - 1));
    else if (d.selection_end < d.text_length)
      d.selection_end += SleditNextCharLen(d, d.selection_end);
    SleditBringIntoView(edit, d, d.selection_end, false);
  }
  if (d.has_selection())
    HideCaret(edit);
  else
    ShowCaret(edit);
  // Moves within one character change nothing and cause no repaint.
  if (d.selection_start != before_start || d.selection_end != before_end) {
    Rect area = d.text_area;
    InvalidateRect(edit, &area, 1);
  }
}

// ---- keys ----

// Collapses the selection onto the caret after a plain move.
void AfterPlainMove(HWND edit, SleditData& d, bool had_selection) {
  // The caret image was hidden while the selection showed, so it has to come back. Callers note
  // had_selection before they move the caret.
  if (had_selection && !ReadOnly(edit)) {
    ShowCaret(edit);
    ActiveCaret(edit);
  }
  d.selection_start = d.selection_end = d.caret;
  const bool scrolled = SleditBringIntoView(edit, d, d.caret, true);
  // A changed scroll already repaints, so this covers the old highlight when the text stayed in
  // place. On the auxiliary output a plain move repaints too.
  if (!scrolled && (had_selection || OnAuxOutput())) Repaint(edit);
}

void ShowCaretBySelection(HWND edit, const SleditData& d) {
  if (ReadOnly(edit)) return;
  if (d.has_selection())
    HideCaret(edit);
  else
    ShowCaret(edit);
}

// An empty selection may rest away from the caret, as 0..0 does after a press at byte 5. Without
// this, Shift+Left would start from 0 and not from 5.
void AnchorSelection(SleditData& d) {
  if (!d.has_selection()) d.selection_start = d.selection_end = d.caret;
}

void SelectionChanged(HWND edit) {
  Repaint(edit);
  SleditNotify(edit, NOTIFY_EDIT_SEL_CHANGED);
}

LRESULT Left(HWND edit, SleditData& d, bool shift) {
  if (shift) {
    AnchorSelection(d);
    // A selection to the right of the caret shrinks from its far end: with caret 3, 3..5 becomes
    // 3..4 for a one-byte character. Otherwise the start moves left, so 3..3 becomes 2..3.
    if (d.selection_start >= d.caret && d.has_selection())
      d.selection_end -= SleditPreviousCharLen(d, d.selection_end);
    else if (d.selection_start > 0)
      d.selection_start -= SleditPreviousCharLen(d, d.selection_start);
    ShowCaretBySelection(edit, d);
    SleditBringIntoView(edit, d, d.selection_start, false);
    SelectionChanged(edit);
    return 0;
  }
  // At the start of the text a plain Left answers -1 and changes nothing.
  if (d.caret <= 0) return -1;
  const bool had_selection = d.has_selection();
  d.caret -= SleditPreviousCharLen(d, d.caret);
  AfterPlainMove(edit, d, had_selection);
  return 0;
}

LRESULT Right(HWND edit, SleditData& d, bool shift) {
  if (shift) {
    AnchorSelection(d);
    // With nothing selected, or a selection to the right of the caret, the end moves out. A
    // selection to its left shrinks instead: with caret 3, 1..3 becomes 2..3.
    if (!d.has_selection() || d.caret < d.selection_end) {
      if (d.selection_end < d.text_length) d.selection_end += SleditNextCharLen(d, d.selection_end);
    } else {
      d.selection_start += SleditNextCharLen(d, d.selection_start);
    }
    ShowCaretBySelection(edit, d);
    SleditBringIntoView(edit, d, d.caret, true);
    SelectionChanged(edit);
    return 0;
  }
  if (d.caret >= d.text_length) return -1;
  const bool had_selection = d.has_selection();
  d.caret += SleditNextCharLen(d, d.caret);
  AfterPlainMove(edit, d, had_selection);
  return 0;
}

void Home(HWND edit, SleditData& d, bool shift) {
  if (shift) {
    // Scrolls just far enough to bring the start of the text into view; a text_start of 0 with
    // scroll 40 gives scroll 0.
    if (d.text_start > d.scroll + d.visible_width)
      d.scroll = d.text_start - d.visible_width;
    else if (d.text_start < d.scroll)
      d.scroll = d.text_start;
    // Replaces the old selection: with caret 4 and 4..9 selected, Shift+Home leaves 0..4.
    d.selection_start = 0;
    d.selection_end = d.caret;
    if (d.caret != 0) HideCaret(edit);
    Rect area = d.text_area;
    InvalidateRect(edit, &area, 1);
    SleditNotify(edit, NOTIFY_EDIT_SEL_CHANGED);
    return;
  }
  const bool had_selection = d.has_selection();
  d.caret = d.selection_start = d.selection_end = 0;
  if (had_selection && !ReadOnly(edit)) ShowCaret(edit);
  // When the scroll changed the repaint is already under way; otherwise the old highlight still
  // has to be cleared.
  if (!SleditBringIntoView(edit, d, 0, true) && had_selection) {
    Rect area = d.text_area;
    InvalidateRect(edit, &area, 1);
  }
}

void End(HWND edit, SleditData& d, bool shift) {
  if (shift) {
    d.selection_start = d.caret;
    d.selection_end = d.text_length;
    // With the caret already at the end nothing gets selected, so its image stays visible.
    if (d.caret == d.text_length)
      ShowCaret(edit);
    else
      HideCaret(edit);
    SleditBringIntoView(edit, d, d.text_length, false);
    SelectionChanged(edit);
    return;
  }
  const bool had_selection = d.has_selection();
  d.caret = d.text_length;
  if (!ReadOnly(edit)) {
    d.selection_start = d.selection_end = d.caret;
    if (had_selection) ShowCaret(edit);
  }
  if (!SleditBringIntoView(edit, d, d.caret, true) && had_selection) Repaint(edit);
}

void Delete(HWND edit, SleditData& d) {
  if (ReadOnly(edit)) return;
  if (d.has_selection()) {
    SleditEdit(edit, d, nullptr, 0);
    return;
  }
  if (d.caret >= d.text_length) return;
  const int n = SleditNextCharLen(d, d.caret);
  // SleditEdit deletes before the caret, so the caret first steps over the character to be
  // removed. With caret 2 and a one-byte character it goes to 3, byte 2 is deleted and the caret
  // comes back to 2.
  d.caret += n;
  SleditEdit(edit, d, nullptr, -n);
}

void SleditEscape(HWND edit, SleditData& d) {
  // Resets the handling for every single-line edit, not just this one.
  SleditKeyHandling = EDIT_KEYS_NORMAL;
  if (d.has_selection()) {
    d.selection_start = d.selection_end = d.caret;
    if (d.text_length) {
      HideCaret(edit);
      Repaint(edit);
    }
  }
  ShowCaret(edit);
  HideImeWindow();
}

// The answer; 2 hands the key to the default procedure.
LRESULT SleditKey(HWND edit, SleditData& d, int key, DWORD status) {
  const bool shift = status & kShift;
  if ((key == KEY_CODE_ENTER || key == kAltEnter) && !(SleditKeyHandling & KEY_HANDLING_ALL_KEYS)) {
    // The soft keyboard gets Enter first, and 0 means it took the key. Otherwise plain Enter goes
    // on to notify the parent, while kAltEnter ends in the default case with 0.
    if (SleditEnter(edit, d) == 0) return 0;
  }
  if (key == kPassOnA || key == kPassOnB) return 2;
  switch (key) {
    case KEY_CODE_ESCAPE: SleditEscape(edit, d); return 0;
    case KEY_CODE_ENTER:
      // Done before the notification, so the parent finds the caret at the end of the text.
      if (InCombo(edit) && d.has_selection()) End(edit, d, false);
      SleditNotify(edit, NOTIFY_EDIT_ENTER);
      return 0;
    case kKeyA:
      if ((status & kCtrl) && d.text_length) SelectAll(edit, d);
      // A plain A is answered here as well; its text arrives separately as MSG_CHARACTER.
      return 0;
    case kSleditHome: Home(edit, d, shift); return 0;
    case KEY_CODE_LEFT: return Left(edit, d, shift);
    case KEY_CODE_RIGHT: return Right(edit, d, shift);
    case kSleditEnd: End(edit, d, shift); return 0;
    // FitToLimit and InsertBytes read this bit to choose between overwriting and inserting.
    case kInsert: d.status ^= kSleditOverwrite; return 0;
    case kDelete: Delete(edit, d); return 0;
    default: return 0;
  }
}

// ---- focus ----

void SleditFocusGained(HWND edit, SleditData& d) {
  // Set before anything is sent, so a further MSG_FOCUS_GAINED arriving meanwhile is not handled
  // twice.
  d.status |= kSleditFocused;
  const DWORD style = GetWindowStyle(edit);
  ActiveCaret(edit);
  if (!(style & EDIT_STYLE_READONLY)) ShowCaret(edit);
  // In this case the selection is left as it is; otherwise gaining the focus selects the whole
  // text.
  if ((style & EDIT_STYLE_NO_AUTO_SELECT) || KeyboardShown()) {
    if (style & EDIT_STYLE_NO_AUTO_SELECT) ShowCaret(edit);
    SendMessage(edit, MSG_KEY_FOCUS_MARK, 1, 0);
  } else if (d.text_length) {
    SelectAll(edit, d);
    SendMessage(edit, MSG_KEY_FOCUS_MARK, 1, 0);
  } else if (style & EDIT_STYLE_HINT) {
    Repaint(edit);
  } else {
    SendMessage(edit, MSG_KEY_FOCUS_MARK, 1, 0);
  }
  SleditNotify(edit, NOTIFY_EDIT_FOCUS_IN);
}

void SleditFocusLost(HWND edit, SleditData& d) {
  const DWORD style = GetWindowStyle(edit);
  d.status &= ~kSleditFocused;
  HideCaret(edit);
  // Read before the selection collapses onto the caret, because the repaint decision below depends
  // on it.
  const bool had_selection = d.has_selection();
  d.selection_start = d.selection_end = d.caret;
  if (KeyboardShown()) {
    SleditLayOut(edit, d, false);
    if ((style & EDIT_STYLE_IPEDIT_FIELD) && GetEditHostKind(edit) != EDIT_HOST_IPEDIT)
      for (int32_t& word : SoftKeyboardState) word = 0;
  }
  // The handling is shared, so leaving it set would carry the all-keys mode over to the next
  // field.
  if (SleditKeyHandling & KEY_HANDLING_ALL_KEYS) SleditKeyHandling = EDIT_KEYS_NORMAL;
  const bool empty_hint = (style & EDIT_STYLE_HINT) && d.text_length == 0;
  // A flat field without selection or empty hint looks the same unfocused, so off the auxiliary
  // output it just gets the focus mark message at the end.
  const bool repaint = !(style & EDIT_STYLE_FLAT) || had_selection || empty_hint || OnAuxOutput();
  if (repaint) Repaint(edit);
  SleditNotify(edit, NOTIFY_EDIT_FOCUS_OUT);
  if (d.modified) {
    // Cleared before the notification: if the parent's handler sets new text, SleditReplaceText
    // marks the field modified again and that mark survives.
    d.modified = 0;
    SleditNotify(edit, NOTIFY_EDIT_CHANGE_DONE);
  }
  if (!repaint) SendMessage(edit, MSG_KEY_FOCUS_MARK, 0, 0);
}

// ---- control messages ----

LRESULT CopyHint(const SleditData& d, WPARAM size, char* out) {
  // out needs room for size + 1 bytes, at most 64. The answer is the full hint length even after a
  // cut: "abcdef" with size 3 stores "abc" and answers 6.
  const size_t n = std::min<size_t>(size_t(size), kSleditHintSize - 1);
  std::strncpy(out, d.hint_text ? d.hint_text : "", n);
  out[n] = 0;
  return LRESULT(std::strlen(d.hint_text ? d.hint_text : ""));
}

LRESULT SetHint(HWND edit, SleditData& d, WPARAM size, const char* text) {
  if (!(GetWindowStyle(edit) & EDIT_STYLE_HINT) || !text || !d.hint_text) return -1;
  // The scan stops at n, so text needs no closing zero if it has at least size bytes. Longer hints
  // are cut to 63 bytes, and the answer is the number stored.
  const size_t n = std::min<size_t>(size_t(size), kSleditHintSize - 1);
  size_t copied = 0;
  while (copied < n && text[copied]) ++copied;
  std::memcpy(d.hint_text, text, copied);
  d.hint_text[copied] = 0;
  if (d.text_length == 0) Repaint(edit);
  return LRESULT(copied);
}

// index counts characters and may equal the count, which stands for the text's end, while the
// answer is the selection's size in bytes.
LRESULT SelectTo(HWND edit, SleditData& d, long index) {
  if (index < 0 || index > SleditCharCount(d)) return -1;
  if (d.text_length == 0) return -1;
  const int p = SleditBytePosOfChar(d, int(index));
  d.selection_start = std::min(d.caret, p);
  d.selection_end = std::max(d.caret, p);
  HideCaret(edit);
  Repaint(edit);
  return d.selection_end - d.selection_start;
}

// Answers the byte position and stores the character index: after one three-byte character these
// are 3 and 1. The line is 0 because there is just one, and either pointer may be null.
LRESULT ReportPosition(const SleditData& d, int pos, WPARAM line, LPARAM index) {
  if (line) *reinterpret_cast<int*>(line) = 0;
  if (index) *reinterpret_cast<int*>(index) = SleditCharIndexOf(d, pos);
  return pos;
}

LRESULT SetCaretPosition(HWND edit, SleditData& d, long index) {
  if (index < 0 || index > SleditCharCount(d)) return -1;
  d.caret = SleditBytePosOfChar(d, int(index));
  d.selection_start = d.selection_end = 0;
  SleditBringIntoView(edit, d, d.caret, true);
  return d.caret;
}

LRESULT SetLimit(HWND edit, SleditData& d, WPARAM w) {
  const long limit = SignedWord(w);
  // A negative limit is ignored, so the initial -1, meaning no limit, cannot be set again by this
  // message. The limit counts bytes, as text_length does.
  if (limit < 0 || limit > INT32_MAX) return 0;
  d.text_limit = int(limit);
  if (SleditCutToLimit(edit, d, d.text_limit)) {
    SleditBringIntoView(edit, d, d.caret, true);
    Repaint(edit);
    SleditNotify(edit, NOTIFY_EDIT_MAX_TEXT);
  }
  return 0;
}

LRESULT QueryText(const SleditData& d, WPARAM size, char* out) {
  if (!out) return 0;
  const size_t n = std::min<size_t>(size_t(size), size_t(d.text_length));
  std::memcpy(out, d.text.get(), n);
  // The zero is added only where there is room: five bytes of text with size 5 fill out without
  // one.
  if (n < size_t(size)) out[n] = 0;
  return LRESULT(n);
}

LRESULT SetEnabled(HWND edit, WPARAM enable) {
  const bool disabled = GetWindowStyle(edit) & STYLE_DISABLED;
  // Acts only on a real change, so repeating the same state causes no repaint.
  if (!disabled && !enable) {
    IncludeWindowStyle(edit, STYLE_DISABLED);
    HideImeWindow();
    Repaint(edit);
  } else if (disabled && enable) {
    ExcludeWindowStyle(edit, STYLE_DISABLED);
    Repaint(edit);
  }
  return 0;
}

void FontReplaced(HWND edit, SleditData& d) {
  // The layout comes first because the caret position below is computed from its text_start,
  // scroll and text_y.
  SleditLayOut(edit, d, false);
  d.caret = 0;
  // The caret's height is fixed when it is made, so it is destroyed and made again.
  DestroyCaret(edit);
  MakeCaret(edit);
  SetCaretPos(edit, d.left_margin + d.text_start - d.scroll, d.text_y);
  Repaint(edit);
}

// Class messages; true when answered.
bool ControlMessage(HWND edit, SleditData& d, DWORD style, int message, WPARAM w, LPARAM l, LRESULT* answer) {
  switch (message) {
    case MSG_EDIT_GET_SEL_TEXT: {
      if (!l || !d.has_selection()) return *answer = 0, true;
      const int n = std::min<int>(d.selection_end - d.selection_start, int(w));
      // No closing zero is written; the caller goes by the count. The max keeps a negative size
      // from turning into a huge size_t.
      std::memcpy(reinterpret_cast<char*>(l), d.text.get() + d.selection_start, size_t(std::max(n, 0)));
      return *answer = std::max(n, 0), true;
    }
    case MSG_EDIT_SELECT_TO: return *answer = SelectTo(edit, d, SignedWord(l)), true;
    case MSG_EDIT_GET_SEL_END: return *answer = ReportPosition(d, FarEnd(d), w, l), true;
    // Answered with 0 here, so these do not reach the default procedure.
    case 0xF0B4:
    case 0xF0B5:
    case 0xF0B6: return *answer = 0, true;
    case MSG_EDIT_GET_CARET_POS: return *answer = ReportPosition(d, d.caret, w, l), true;
    case MSG_EDIT_SET_CARET_POS: return *answer = SetCaretPosition(edit, d, SignedWord(l)), true;
    case MSG_EDIT_GET_LIMIT: return *answer = d.text_limit, true;
    case MSG_EDIT_SET_LIMIT: return *answer = SetLimit(edit, d, w), true;
    case MSG_EDIT_SET_PASSWORD_CHAR:
      if (w != d.password_char) {
        d.password_char = uint32_t(w);
        if (style & EDIT_STYLE_PASSWORD) Repaint(edit);
      }
      return *answer = 0, true;
    case MSG_EDIT_SET_RANGE:
      // Needs a digits field and 0 <= minimum < maximum. Anything else leaves the old range in
      // place, though the answer is 0 either way.
      if ((style & EDIT_STYLE_DIGITS) && SignedWord(w) >= 0 && SignedWord(l) >= 0 && SignedWord(w) < SignedWord(l)) {
        d.range_minimum = int(w);
        d.range_maximum = int(l);
      }
      return *answer = 0, true;
    case MSG_EDIT_SET_READONLY:
      w ? IncludeWindowStyle(edit, EDIT_STYLE_READONLY) : ExcludeWindowStyle(edit, EDIT_STYLE_READONLY);
      return *answer = 0, true;
    case MSG_EDIT_GET_PASSWORD_CHAR:
      if (l) *reinterpret_cast<uint32_t*>(l) = d.password_char;
      return *answer = 0, true;
    case MSG_EDIT_SET_TIP_TEXT: return *answer = SetHint(edit, d, w, reinterpret_cast<const char*>(l)), true;
    case MSG_EDIT_GET_TIP_TEXT:
      if (!(style & EDIT_STYLE_HINT)) return *answer = -1, true;
      *answer = l ? CopyHint(d, w, reinterpret_cast<char*>(l)) : LRESULT(std::strlen(d.hint_text ? d.hint_text : ""));
      return true;
    case MSG_SLEDIT_RANGE_ERROR: SleditShowRangeError(edit, d); return *answer = 0, true;
    default: return false;
  }
}

// Window messages; true when answered without the default procedure.
// style: as read with the record when the message came.
bool WindowMessage(HWND edit, SleditData& d, DWORD style, int message, WPARAM w, LPARAM l, LRESULT* answer) {
  *answer = 0;
  switch (message) {
    // The false lets the default procedure see the press as well, after the field has dealt with
    // it.
    case MSG_LEFT_BUTTON_PRESSED: SleditPress(edit, d, l); return false;
    case MSG_LEFT_BUTTON_RELEASED:
    case MSG_FRAME_LEFT_RELEASED: SleditRelease(edit, d); return false;
    // Its own meaning: no further press that would undo the selection.
    case MSG_LEFT_BUTTON_DOUBLE_CLICK: DoubleClick(edit, d); return true;
    case MSG_POINTER_MOVED:
      if (GetCapture() == edit) Drag(edit, d, l);
      // Moves without the capture are swallowed too.
      return true;
    case MSG_RIGHT_BUTTON_RELEASED:
      if (GetCapture() == edit) ReleaseCapture();
      return false;
    case MSG_KEY_PRESSED: {
      const LRESULT r = SleditKey(edit, d, int(w), DWORD(l));
      if (r == 2) return false;
      return *answer = r, true;
    }
    case MSG_CHARACTER: return *answer = SleditCharacter(edit, d, w), true;
    case MSG_SET_POINTER_SHAPE:
      if (!(style & (STYLE_DISABLED | EDIT_STYLE_READONLY))) return false;
      SetCursorEx(GetSystemCursor(kSleditArrowCursor), 0);
      return true;
    case MSG_ADJUST_CLIENT_RECT: SleditLayOut(edit, d, true); return true;
    case MSG_FOCUS_GAINED:
      // DoubleClick and the pointer messages also send focus messages, so the flag lets each gain
      // or loss through once.
      if (!(d.status & kSleditFocused)) SleditFocusGained(edit, d);
      return false;
    case MSG_FOCUS_LOST:
      if (d.status & kSleditFocused) SleditFocusLost(edit, d);
      return false;
    case MSG_POINTER_ENTER_LEAVE:
      if (style & STYLE_DISABLED) return false;
      // The pointer entering gives the field the focus, and leaving sends it the loss.
      if (w) {
        SetFocusChild(edit);
        SendMessage(edit, MSG_FOCUS_GAINED, 0, 0);
      } else {
        SendMessage(edit, MSG_FOCUS_LOST, 0, 0);
      }
      return false;
    case MSG_ERASE_BACKGROUND: return *answer = SleditErase(edit, d, w, l), true;
    case MSG_DRAW_CLIENT: SleditPaint(edit, d); return true;
    case MSG_QUERY_KEY_HANDLING: return *answer = SleditKeyHandling, true;
    case MSG_SET_KEY_HANDLING: SleditKeyHandling = LRESULT(w); return false;
    // A password field answers -1, the others 0.
    case MSG_FONT_ABOUT_TO_CHANGE: return *answer = (style & EDIT_STYLE_PASSWORD) ? -1 : 0, true;
    case MSG_FONT_REPLACED: FontReplaced(edit, d); return true;
    case MSG_QUERY_TEXT_LENGTH: return *answer = d.text_length, true;
    case MSG_QUERY_TEXT: return *answer = QueryText(d, w, reinterpret_cast<char*>(l)), true;
    case MSG_REPLACE_TEXT:
      // The wanted text must not be null. A w of 1 asks for the caret at the end, any other value
      // for the start.
      if (!l) return *answer = -1, true;
      SleditReplaceText(edit, d, reinterpret_cast<const char*>(l), w == 1);
      return true;
    case MSG_SET_ENABLED: return *answer = SetEnabled(edit, w), true;
    case MSG_QUERY_SOFT_KEYBOARD:
      // The read-only style is tested first, so a read-only password field answers 2.
      return *answer = (style & EDIT_STYLE_READONLY) ? 2 : (style & EDIT_STYLE_PASSWORD) ? 3 : 1, true;
    case MSG_KEY_FOCUS_MARK:
      if (!(style & EDIT_STYLE_FLAT) && !SleditHosted(edit)) Repaint(edit);
      return false;
    default: return ControlMessage(edit, d, style, message, w, l, answer);
  }
}

LRESULT SleditCtrlProc(HWND edit, int message, WPARAM wParam, LPARAM lParam) {
  // Handled before the lookup because the record does not exist until SleditCreated attaches it.
  if (message == MSG_WINDOW_CREATED) {
    if (SleditCreated(edit) < 0) return -1;
    return DefaultControlProc(edit, message, wParam, lParam);
  }
  if (LeftToDefault(message)) return DefaultControlProc(edit, message, wParam, lParam);
  DWORD style = 0;
  SleditData* d = ControlRecord<SleditData>(edit, &style);
  if (message == MSG_WINDOW_DESTROYING) {
    // Frees the record, so d must not be used after this call.
    SleditDestroying(edit, d);
    return DefaultControlProc(edit, message, wParam, lParam);
  }
  LRESULT answer = 0;
  // Without a record every message goes to the default procedure.
  if (d && WindowMessage(edit, *d, style, message, wParam, lParam, &answer)) return answer;
  return DefaultControlProc(edit, message, wParam, lParam);
}

}  // namespace

int LoadEditSkinPictures() {
  // Paired with slots by index, so both lists must keep the same order and length.
  const char* const names[] = {"editcorner", "editcorner_dis", "edit_bk", "edit_bk_dis"};
  Bitmap** slots[] = {&skin_pictures.edit_corner, &skin_pictures.edit_corner_disabled, &skin_pictures.edit_background,
                      &skin_pictures.edit_background_disabled};
  for (int i = 0; i < 4; ++i) {
    *slots[i] = Fetch(names[i]);
    // The missing picture's slot is now null, and the slots after it keep what they held.
    if (!*slots[i]) return 0;
  }
  return 1;
}

int RegisterSleditClass() {
  // The result is not needed: registration goes on without pictures, and SleditCreated loads them
  // again.
  LoadEditSkinPictures();
  return RegisterControlClass("sledit", kTextCursor, WinElementColors[WE_bkc_control_normal], SleditCtrlProc);
}
