// Drawing the single-line edit: its background, hint, text and selection,
// and the range check of digits fields, which corrects the text before it
// is drawn and shows its box once the paint is over.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "controls/control_record.h"
#include "controls/sledit_data.h"
#include "lumgui/appservices.h"
#include "lumgui/caret.h"
#include "lumgui/controls.h"
#include "lumgui/dialog.h"
#include "lumgui/gdi.h"
#include "lumgui/layout.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/nonclient.h"
#include "lumgui/skin.h"
#include "lumgui/text.h"
#include "lumgui/window.h"

namespace {

// Paints through SleditPaint into PaintInto, which picks the font, then draws either the hint or
// the text. For digits fields the paint also runs CheckRange, which may rewrite the buffer,
// records the rejected value with its bounds in the SleditData and posts MSG_SLEDIT_RANGE_ERROR.
// SleditShowRangeError later consumes that record and opens the box. The range_error_pending flag
// ties the two halves together and limits them to one outstanding report.
constexpr int kRangeErrorBoxStyle = 0x30;
constexpr int kRangeTextMax = 63;

bool Hosted(HWND edit) { return GetEditHostKind(edit) != EDIT_HOST_NONE; }

// Editable fields use the font that caret placement and hit testing measure with, so drawn glyphs
// and caret agree. Read-only ones prefer the parent's font when hosted, then their own, then the
// same measuring font.
LogFont* DrawingFont(HWND edit, DWORD style) {
  if (style & EDIT_STYLE_READONLY) {
    if (Hosted(edit))
      if (LogFont* parent = GetWindowFont(GetParent(edit))) return parent;
    if (LogFont* own = GetWindowFont(edit)) return own;
  }
  return const_cast<LogFont*>(SleditMeasureFont());
}

bool IsFocusedChild(HWND edit) { return GetFocusChild(GetParent(edit)) == edit; }

// A password gives one mask character per byte of text, so byte offsets such as the selection ends
// stay valid in the shown string.
std::string ShownText(const SleditData& d, DWORD style) {
  if (style & EDIT_STYLE_PASSWORD) return std::string(size_t(d.text_length), char(d.password_char));
  return std::string(d.text.get(), size_t(d.text_length));
}

int PartWidth(HDC dc, const std::string& text, int from, int to) {
  if (to <= from) return 0;
  Size size{};
  GetTextExtent(dc, text.data() + from, to - from, &size);
  return size.cx;
}

// The first 63 bytes' leading decimal value; an empty text is 0.
int LeadingValue(const SleditData& d) {
  // Zero-filled and one byte longer than the copy limit, so strtol finds a terminator even after
  // 63 copied bytes.
  char head[kRangeTextMax + 1] = {};
  std::memcpy(head, d.text.get(), size_t(std::min(d.text_length, kRangeTextMax)));
  return int(std::strtol(head, nullptr, 10));
}

// Corrects a value outside the range in place; the box waits for a posted
// message so that no modal loop runs inside the paint.
void CheckRange(HWND edit, SleditData& d) {
  // A negative bound switches the check off. Empty text is left alone, although it would read as 0
  // and might fall below the minimum.
  if (d.has_selection() || d.range_minimum < 0 || d.range_maximum < 0 || d.text_length == 0) return;
  const int v = LeadingValue(d);
  int corrected = v;
  if (v < d.range_minimum)
    corrected = d.range_minimum;
  else if (v > d.range_maximum)
    corrected = d.range_maximum;
  else
    return;
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%d", corrected);
  // With a range of 0 to 255, "300" becomes "255" here. Storing does not touch the caret or
  // selection, so both are pulled back inside the new length before the text is measured again.
  SleditStoreText(d, digits, n);
  d.caret = std::min(d.caret, d.text_length);
  d.selection_start = d.selection_end = d.caret;
  SleditMeasure(edit, d);
  // The text is corrected either way, but while a report is waiting the first rejected value and
  // its bounds are kept and no second message is posted.
  if (d.range_error_pending) return;
  d.range_error_pending = true;
  d.range_error_value = v;
  d.range_error_minimum = d.range_minimum;
  d.range_error_maximum = d.range_maximum;
  PostMessage(edit, MSG_SLEDIT_RANGE_ERROR, 0, 0);
}

void DrawFocusFrame(HWND edit, HDC dc) {
  Rect client{};
  GetClientRect(edit, &client);
  SetPenColor(dc, GetWindowElementColorEx(edit, WE_wec_frame_control_hilite));
  Rectangle2(dc, client.left, client.top, client.right - 1, client.bottom - 1);
}

// The layout centres a line of the default font. A read-only field may draw
// with a font of its own (a language box shows each name in its script's
// font): that line is centred by its own height, as the list does.
int TextTop(const SleditData& d, HDC dc, DWORD style) {
  if (!(style & EDIT_STYLE_READONLY)) return d.text_y;
  // With a default size of 16 and a font 24 high, the line moves up by 4 pixels.
  return d.text_y + (SleditDefaultFontSize() - GetFontHeight(dc)) / 2;
}

void DrawShownText(HWND edit, const SleditData& d, HDC dc, DWORD style, const std::string& shown) {
  const bool disabled = style & STYLE_DISABLED;
  const DWORD normal = GetWindowElementColorEx(edit, disabled ? WE_fc_control_disabled : WE_fc_control_normal);
  SetBkMode(dc, BM_TRANSPARENT);
  SetTextColor(dc, normal);
  // Same origin as in SleditBringIntoView and SleditHitTest; changing one formula alone would part
  // the caret from the glyphs.
  int x = d.left_margin + d.text_start - d.scroll;
  const int y = TextTop(d, dc, style);
  const int length = int(shown.size());
  if (!d.has_selection()) {
    TextOutLen(dc, x, y, shown.data(), length);
    return;
  }
  // The line is drawn in three runs: before, inside and after the selection. The end is held to
  // the shown length so that the last run cannot get a negative count.
  const int s = d.selection_start, e = std::min(d.selection_end, length);
  TextOutLen(dc, x, y, shown.data(), s);
  x += PartWidth(dc, shown, 0, s);
  const int w = PartWidth(dc, shown, s, e);
  SetBrushColor(dc, GetWindowElementColorEx(edit, WE_bkc_defcontrol_selected));
  FillBox(dc, x, y, w, GetFontHeight(dc));
  SetTextColor(dc, disabled ? GetExtraColorEx(0) : GetWindowElementColorEx(edit, WE_fc_control_selected));
  TextOutLen(dc, x, y, shown.data() + s, e - s);
  SetTextColor(dc, normal);
  // x already stands at the selection's start, so adding its width gives the place where the rest
  // begins.
  TextOutLen(dc, x + w, y, shown.data() + e, length - e);
}

void PaintInto(HWND edit, SleditData& d, HDC dc) {
  const DWORD style = GetWindowStyle(edit);
  SelectFont(dc, DrawingFont(edit, style));
  // The hint shows only while the field is empty and unfocused, and this path ends before the
  // range check.
  if ((style & EDIT_STYLE_HINT) && d.text_length == 0 && !IsFocusedChild(edit)) {
    if (d.hint_text && *d.hint_text) {
      SetBkMode(dc, BM_TRANSPARENT);
      SetTextColor(dc, GetWindowElementColorEx(edit, WE_fc_control_disabled));
      TextOutLen(dc, d.left_margin, d.text_y, d.hint_text, -1);
    }
    return;
  }
  // Drawn before clipping, because the frame runs along the client edge, which the margins keep
  // outside text_area.
  if (!(style & (EDIT_STYLE_FLAT | EDIT_STYLE_READONLY)) && !Hosted(edit) && (d.status & kSleditFocused))
    DrawFocusFrame(edit, dc);
  ClipRectIntersect(dc, &d.text_area);
  // Has to precede the drawing: a correction changes the text, its start and the scroll offset
  // that DrawShownText reads.
  if ((style & EDIT_STYLE_DIGITS) && !d.has_selection()) CheckRange(edit, d);
  if (d.text_length) DrawShownText(edit, d, dc, style, ShownText(d, style));
}

}  // namespace

void SleditPaint(HWND edit, SleditData& d) {
  PaintControl(edit, [&](HDC dc) { PaintInto(edit, d, dc); });
}

LRESULT SleditErase(HWND edit, SleditData& d, WPARAM dc, LPARAM clip) {
  const auto* area = reinterpret_cast<const Rect*>(clip);
  if (!(GetWindowStyle(edit) & EDIT_STYLE_FLAT) && !Hosted(edit))
    EraseFramedBackgroundNoCaret(edit, HDC(dc), area);
  else
    EraseStyledBackground(edit, HDC(dc), area, &d.text_area);
  return 0;
}

// Expands a format known only at run time without handing it whole to snprintf. It accepts exactly
// three %d or %i conversions, plus %%; anything else makes the raw format the output. "%d: %d-%d"
// with 300, 0, 255 gives "300: 0-255".
void FormatThreeIntegers(char* out, int size, const char* format, int a, int b, int c) {
  if (size <= 0) return;
  const int values[3] = {a, b, c};
  std::string result;
  int used = 0;
  bool well_formed = true;
  for (const char* p = format; *p && well_formed; ++p) {
    if (*p != '%') {
      result += *p;
      continue;
    }
    const char* spec = p + 1;
    if (*spec == '%') {
      result += '%';
      p = spec;
      continue;
    }
    // Rebuilt from checked flags and at most seven width digits. A precision, length modifier or
    // longer width leaves a character other than d or i next and counts as malformed.
    std::string conversion = "%";
    while (*spec && std::strchr("-+ 0#", *spec)) conversion += *spec++;
    while (*spec >= '0' && *spec <= '9' && conversion.size() < 8) conversion += *spec++;
    if ((*spec != 'd' && *spec != 'i') || used == 3) {
      well_formed = false;
      break;
    }
    conversion += 'd';
    char number[48];
    std::snprintf(number, sizeof number, conversion.c_str(), values[used++]);
    result += number;
    p = spec;
  }
  // Too few conversions also fall back to the unexpanded format.
  if (!well_formed || used != 3) result = format;
  std::snprintf(out, size_t(size), "%s", result.c_str());
}

void SleditShowRangeError(HWND edit, SleditData& d) {
  if (!d.range_error_pending) return;
  // Cleared before the box opens, so a correction made meanwhile can post its own report. A
  // missing caption therefore drops this one.
  d.range_error_pending = false;
  ControlLayout* caption = nullptr;
  ControlLayout* message = nullptr;
  if (!GetControlLayout("preview", "error", &caption) || !GetControlLayout("preview", "errorip", &message) ||
      !caption->caption || !message->caption)
    return;
  const bool rtl = GetAppServices().is_rtl_language && GetAppServices().is_rtl_language();
  const int v = d.range_error_value, lo = d.range_error_minimum, hi = d.range_error_maximum;
  char text[512];
  // Right-to-left languages get value and maximum exchanged: 300 in 0 to 255 is passed as 255, 0,
  // 300.
  FormatThreeIntegers(text, sizeof text, message->caption, rtl ? hi : v, lo, rtl ? v : hi);
  char title[256];
  std::snprintf(title, sizeof title, "%s", caption->caption);
  if (HWND keyboard = SoftKeyboardIfAny(); keyboard && IsWindowVisible(keyboard)) {
    ShowWindow(keyboard, SHOW_CMD_HIDE);
    PostMessage(keyboard, MSG_SOFT_KEYBOARD_HIDE, 0, 0);
  }
  // Set ahead of MessageBox, so code running while the box is open can already see it.
  RangeErrorShown = 1;
  HWND parent = GetParent(edit);
  // The box belongs to the main window, looked for at the parent and otherwise taken to be one
  // level higher.
  HWND owner = IsMainWindow(parent) ? parent : GetParent(parent);
  MessageBox(owner, text, title, kRangeErrorBoxStyle);
  SetFocusChild(edit);
}
