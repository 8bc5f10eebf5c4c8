// The single-line edit's text buffer, its measuring in pixels and the
// horizontal layout that keeps the caret in view.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "controls/control_record.h"
#include "controls/sledit_data.h"
#include "lumgui/appservices.h"
#include "lumgui/caret.h"
#include "lumgui/charset.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "lumgui/paint.h"
#include "lumgui/text.h"
#include "lumgui/window.h"

// Keeps the text in a block-sized buffer that is wiped before it is freed, and turns byte offsets
// into pixels and back. SleditLayOut sets the text area and visible width, SleditMeasure derives
// text width, start and scroll from them, and SleditBringIntoView then adjusts the scroll for one
// position. Code that changes the text has to measure again, since those results are stored in
// SleditData. Positions are byte offsets; the character helpers at the end convert them to
// character indexes.
LRESULT SleditKeyHandling = EDIT_KEYS_NORMAL;

SleditData* SleditOf(HWND edit) { return ControlRecord<SleditData>(edit); }

// size must equal the allocated length, as it sets how much is wiped. explicit_bzero is used
// because a plain memset before a delete may be optimised away.
void SleditWipedDelete::operator()(char* text) const {
  explicit_bzero(text, size);
  delete[] text;
}

// Clears from text_length to the end of the buffer, which also leaves a terminator. Lower
// text_length first, or the removed bytes stay.
void SleditWipeTail(SleditData& d) {
  if (d.text && d.buffer_size > uint32_t(d.text_length))
    explicit_bzero(d.text.get() + d.text_length, d.buffer_size - uint32_t(d.text_length));
}

// Rounds up to whole blocks with room for the terminator. With blocks of 32, n = 30 gives 32,
// while n = 31 already gives 64.
uint32_t SleditBufferSizeFor(const SleditData& d, int n) {
  const uint32_t block = d.block_size ? d.block_size : 32;
  return (uint32_t(n + 1) / block + 1) * block;
}

// Keeps as much old text as fits and leaves text_length to the caller. If allocation fails, the
// old buffer stays in place and the answer is false.
bool SleditResizeBuffer(SleditData& d, int n) {
  const uint32_t size = SleditBufferSizeFor(d, n);
  if (size == d.buffer_size && d.text) return true;
  SleditBuffer fresh(new (std::nothrow) char[size], SleditWipedDelete{size});
  if (!fresh) return false;
  const int kept = d.text ? std::min<int>(d.text_length, int(size) - 1) : 0;
  if (kept > 0) std::memcpy(fresh.get(), d.text.get(), size_t(kept));
  fresh[kept] = 0;
  d.text = std::move(fresh);
  d.buffer_size = size;
  return true;
}

// Replaces the whole text; a negative text_limit means no limit. The old buffer is released before
// the copy, so text must not point into it. On failure the field is left empty. Caret, selection
// and measurements are the caller's task.
bool SleditStoreText(SleditData& d, const char* text, int n) {
  if (d.text_limit >= 0) n = std::min(n, d.text_limit);
  d.text.reset();
  d.text_length = 0;
  d.buffer_size = 0;
  if (!SleditResizeBuffer(d, n)) return false;
  const int copied = std::min<int>(n, int(d.buffer_size) - 1);
  if (copied > 0) std::memcpy(d.text.get(), text, size_t(copied));
  d.text[copied] = 0;
  d.text_length = copied;
  return true;
}

namespace {

// The last character boundary at or before n.
int BoundaryAtOrBefore(const SleditData& d, int n) {
  // With characters of 1, 2 and 2 bytes, n = 4 gives 3, so the last one is not split.
  int pos = 0;
  for (int next = SleditNextCharLen(d, pos); next > 0 && pos + next <= n; next = SleditNextCharLen(d, pos)) pos += next;
  return pos;
}

}  // namespace

// Answers true only if something was cut. The cut falls on a character boundary, so the result may
// be shorter than limit.
bool SleditCutToLimit(HWND edit, SleditData& d, int limit) {
  if (d.text_length <= limit) return false;
  const int cut = BoundaryAtOrBefore(d, limit);
  d.text_length = cut;
  // Needed even though a resize follows: if the block size stays the same, SleditResizeBuffer
  // returns at once and writes no terminator.
  SleditWipeTail(d);
  SleditResizeBuffer(d, cut);
  d.caret = std::min(d.caret, cut);
  d.selection_start = std::min(d.selection_start, cut);
  d.selection_end = std::min(d.selection_end, cut);
  SleditMeasure(edit, d);
  return true;
}

const LogFont* SleditMeasureFont() {
  if (g_SysLogFont[3]) return g_SysLogFont[3];
  return g_SysLogFont[1] ? g_SysLogFont[1] : g_SysLogFont[0];
}

LogFont* SleditDefaultFont() {
  const AppServices& app = GetAppServices();
  // With either output pointer unset, the main output is assumed.
  const bool main_output = !app.current_output || !app.main_output || *app.current_output == *app.main_output;
  LogFont* font = main_output ? g_SysLogFont[0] : g_SysLogFont[6];
  return font ? font : g_SysLogFont[0];
}

int SleditDefaultFontSize() {
  const LogFont* font = SleditDefaultFont();
  return font ? font->size : 16;
}

namespace {

// A client DC of the field with a font selected, for measuring only.
class Measuring {
 public:
  // If no DC is available, both measuring methods answer 0 instead of failing.
  Measuring(HWND edit, const LogFont* font) : dc_(GetClientDC(edit)) {
    if (dc_) SelectFont(dc_, const_cast<LogFont*>(font));
  }
  ~Measuring() {
    if (dc_) ReleaseDC(dc_);
  }
  Measuring(const Measuring&) = delete;
  Measuring& operator=(const Measuring&) = delete;

  int width(const char* text, int n) const {
    if (!dc_ || n <= 0) return 0;
    Size size{};
    GetTextExtent(dc_, text, n, &size);
    return size.cx;
  }
  int fit(const char* text, int n, int max_extent) const {
    if (!dc_ || n <= 0) return 0;
    int fit = 0;
    Size size{};
    GetTextExtentPoint(dc_, text, n, max_extent, &fit, nullptr, nullptr, &size);
    return fit;
  }

 private:
  HDC dc_;
};

bool Password(HWND edit) { return GetWindowStyle(edit) & EDIT_STYLE_PASSWORD; }

int StarWidth(HWND edit, const LogFont* font) { return Measuring(edit, font).width("*", 1); }

// Used for the width of the whole text in SleditMeasure; offsets inside the text are measured with
// SleditMeasureFont.
const LogFont* AlignmentFont(HWND edit) {
  if (const LogFont* own = GetWindowFont(edit)) return own;
  return g_SysLogFont[1] ? g_SysLogFont[1] : g_SysLogFont[0];
}

bool FlatEditable(DWORD style) {
  return (style & EDIT_STYLE_FLAT) && !(style & (EDIT_STYLE_DIGITS | EDIT_STYLE_READONLY));
}

}  // namespace

int SleditWidthBefore(HWND edit, const SleditData& d, int n) {
  if (n <= 0) return 0;
  if (Password(edit)) return n * StarWidth(edit, SleditMeasureFont());
  return Measuring(edit, SleditMeasureFont()).width(d.text.get(), n);
}

// Derives the text area from the client rectangle and margins. With reset the scroll returns to 0
// and the text is measured again.
void SleditLayOut(HWND edit, SleditData& d, bool reset) {
  const DWORD style = GetWindowStyle(edit);
  Rect client{};
  GetClientRect(edit, &client);
  d.text_area = client;
  d.text_area.left += d.left_margin;
  d.text_area.top += d.top_margin;
  d.text_area.bottom -= d.bottom_margin;
  // Ordinary editable fields keep four right margins free, so a margin of 3 takes 12 pixels.
  d.text_area.right -= (style & (EDIT_STYLE_DIGITS | EDIT_STYLE_READONLY)) ? d.right_margin : 4 * d.right_margin;
  d.visible_width = d.text_area.right - d.text_area.left;
  if (reset || d.scroll <= d.left_margin + d.right_margin) d.scroll = 0;
  // SleditMeasure shifts the scroll by the change in text_width, so this sets its starting point
  // for the new width.
  d.text_width = d.visible_width;
  if (reset) SleditMeasure(edit, d);
  // For a client height of 30, margins of 2 and font size 16: 2 + (28 - 16 - 2 - 1) / 2 = 6.
  d.text_y = d.top_margin + (d.text_area.bottom - SleditDefaultFontSize() - d.text_area.top - 1) / 2;
}

void SleditMeasure(HWND edit, SleditData& d) {
  const DWORD style = GetWindowStyle(edit);
  const int w = (style & EDIT_STYLE_PASSWORD) ? d.text_length * StarWidth(edit, AlignmentFont(edit))
                                              : Measuring(edit, AlignmentFont(edit)).width(d.text.get(), d.text_length);
  const int old = d.text_width;
  d.text_width = std::max(d.visible_width, w);
  // Right alignment scrolls by all of the growth, centring by half. Right-aligned text growing
  // from 120 to 130 in a view of 100 moves the scroll from 20 to 30.
  if (style & EDIT_STYLE_RIGHT)
    d.scroll += d.text_width - old;
  else if (style & EDIT_STYLE_CENTER)
    d.scroll += (d.text_width - old) >> 1;
  if (d.scroll + d.visible_width > d.text_width) d.scroll = d.text_width - d.visible_width;
  if (d.scroll < 0) d.scroll = 0;
  const int flat_offset = FlatEditable(style) ? d.left_margin + 2 : 0;
  // Text wider than the view ignores alignment and relies on scroll. Otherwise a centred width of
  // 40 in 100 starts at 30.
  if (w > d.visible_width)
    d.text_start = flat_offset;
  else if (style & EDIT_STYLE_RIGHT)
    d.text_start = d.visible_width - w;
  else if (style & EDIT_STYLE_CENTER)
    d.text_start = (d.visible_width - w) / 2;
  else
    d.text_start = FlatEditable(style) ? d.left_margin : 0;
}

// Scrolls by the least amount needed: in a view of 100, x = 130 moves scroll from 0 to 30. True
// means the offset changed and a repaint was requested.
bool SleditBringIntoView(HWND edit, SleditData& d, int pos, bool caret) {
  const int x = SleditWidthBefore(edit, d, pos) + d.text_start;
  const int old = d.scroll;
  if (x - d.scroll > d.visible_width)
    d.scroll = x - d.visible_width;
  else if (x < d.scroll)
    d.scroll = x;
  if (caret && !(GetWindowStyle(edit) & EDIT_STYLE_READONLY)) SetCaretPos(edit, x + d.left_margin - d.scroll, d.text_y);
  if (d.scroll == old) return false;
  InvalidateRect(edit, nullptr, 1);
  return true;
}

int SleditHitTest(HWND edit, const SleditData& d, int x) {
  // Undoes the drawing origin: x = 50 with scroll 20, margin 4 and start 0 is 66 pixels into the
  // text.
  const int r = x + d.scroll - d.left_margin - d.text_start;
  if (r <= 0) return 0;
  if (Password(edit)) {
    const std::string stars(size_t(d.text_length), '*');
    return Measuring(edit, SleditMeasureFont()).fit(stars.data(), d.text_length, r);
  }
  return Measuring(edit, SleditMeasureFont()).fit(d.text.get(), d.text_length, r);
}

// 0 means the start of the text. Otherwise at least 1 is returned, so a caller stepping back makes
// progress even where the font recognises no character.
int SleditPreviousCharLen(const SleditData& d, int pos) {
  if (pos <= 0) return 0;
  const int n = GetLastMCharLen(SleditMeasureFont(), d.text.get(), pos);
  return n > 0 ? n : 1;
}

int SleditNextCharLen(const SleditData& d, int pos) {
  if (pos >= d.text_length) return 0;
  const int n = GetFirstMCharLen(SleditMeasureFont(), d.text.get() + pos, d.text_length - pos);
  return n > 0 ? n : 1;
}

int SleditCharCount(const SleditData& d) { return SleditCharIndexOf(d, d.text_length); }

// An index equal to the character count gives text_length; a negative or larger one gives -1.
int SleditBytePosOfChar(const SleditData& d, int index) {
  if (index < 0) return -1;
  int pos = 0;
  for (int i = 0; i < index; ++i) {
    const int n = SleditNextCharLen(d, pos);
    if (n == 0) return -1;
    pos += n;
  }
  return pos;
}

int SleditCharIndexOf(const SleditData& d, int pos) {
  int index = 0;
  // A position inside a character counts that character too: with lengths 1 and 2, position 2
  // gives index 2.
  for (int at = 0; at < pos && at < d.text_length; at += SleditNextCharLen(d, at)) ++index;
  return index;
}
