// Measuring text: the device font of each character, the width cache of the
// system fonts' single-byte characters, and the extent operations.
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <shared_mutex>

#include "gfx/font/text_internal.h"
#include "gfx/gdi/dc_internal.h"
#include "lumgui/appservices.h"
#include "lumgui/charset.h"

namespace {

// Walks a string character by character, finds the device font for each one, and adds the widths
// into extents, fitting counts or ink rows. NextTextChar drives the loops, and a width comes
// either from the CharWidthCache table or from the font's engine. BuildCharWidthCache fills that
// table from the system font slots, and a miss falls back to the engine. Where both locks are
// held, TextOutLock is taken before CharWidthCacheLock; taking them the other way round could
// deadlock against a rebuild. The exported calls check their arguments and then run the internal
// loops under TextOutLock.
struct CachedWidth {
  uint8_t code;
  int32_t width;
};
std::array<std::array<CachedWidth, 256>, 10> CharWidthCache{};
// A rebuild on a language switch must not overlap a look-up on another thread.
std::shared_mutex CharWidthCacheLock;

// A bold logical font on a device font that is not itself bold measures one column wider per
// character.
bool NeedsBoldColumn(const LogFont* font, const DevFont* dev) {
  return (font->style & FONTSTYLE_WEIGHT_BOLD) && !(dev->style & FONTSTYLE_WEIGHT_BOLD);
}

int MeasuredCharWidth(const uint8_t* character, LogFont* font, DevFont* dev, int length) {
  TextOutGuard lock;
  const DevFontOps* ops = dev->operations;
  int width = 0;
  if (ops->CharBox) {
    // Called only for its effect on the font's glyph state: CharAdvance takes no character, so it
    // answers for the glyph selected here. Another thread's call in between would change that
    // glyph, hence the lock around both.
    ops->CharBox(font, dev, character, length, nullptr, nullptr, nullptr, nullptr);
    int x = 0, y = 0;
    if (ops->CharAdvance) ops->CharAdvance(font, dev, &x, &y);
    width = x;
  } else {
    width = ops->CharWidth(font, dev, character, length);
  }
  return width + (NeedsBoldColumn(font, dev) ? 1 : 0);
}

// With CharWidthCacheLock held.
bool HeldCachedWidthOf(uint8_t code, const LogFont* font, int* width) {
  for (int slot = 0; slot < 10; ++slot) {
    const LogFont* sys = g_SysLogFont[slot];
    if (!sys || sys->size != font->size) continue;
    const CachedWidth& entry = CharWidthCache[slot][code];
    // A cleared entry holds code 0, so a look-up of byte 200 in it fails here and goes on to the
    // next slot.
    if (entry.code != code) continue;
    *width = entry.width;
    return true;
  }
  return false;
}

bool CachedWidthOf(uint8_t code, const LogFont* font, int* width) {
  std::shared_lock lock(CharWidthCacheLock);
  return HeldCachedWidthOf(code, font, width);
}

// A whole text measured under TextOutLock takes the cache's lock once, not
// per character; the order, TextOutLock first, is the cache rebuild's.
int WidthWithCacheHeld(const uint8_t* character, LogFont* font, DevFont* dev, int length) {
  int width = 0;
  // Uses the look-up that takes no lock, because the caller already holds the cache's lock and a
  // shared_mutex must not be locked twice by one thread.
  if (dev->operations->CharBox && length == 1 && HeldCachedWidthOf(character[0], font, &width)) return width;
  return MeasuredCharWidth(character, font, dev, length);
}

}  // namespace

// Any negative length means "up to the NUL byte", not just -1. A null text counts as 0 whatever
// length was passed.
int TextLength(const char* text, int length) {
  if (!text) return 0;
  return length < 0 ? int(std::strlen(text)) : length;
}

// The multi-byte font is asked first; if it answers 2, the character is its own and two bytes
// long. At 0 or less, the single-byte font takes the character. With length below 1, *dev is left
// unset, so callers must test the result before using it.
int NextTextChar(LogFont* font, const uint8_t* text, int length, DevFont** dev) {
  if (length < 1) return 0;
  if (DevFont* multi = font->multi_byte_dev_font) {
    const int n = multi->charset->CharLength(text, length);
    if (n > 0) {
      *dev = multi;
      return n;
    }
  }
  *dev = font->single_byte_dev_font;
  return font->single_byte_dev_font->charset->CharLength(text, length);
}

// With size 16 and extras of 2 above and 3 below, the step is 21. The DC must have a font.
int TextLineStep(const DeviceContext* dc) {
  return dc->font->size + dc->attributes[DCA_ABOVE_LINE_EXTRA] + dc->attributes[DCA_BELOW_LINE_EXTRA];
}

int LargerAscent(LogFont* font) {
  TextOutGuard lock;
  DevFont* single = font->single_byte_dev_font;
  int ascent = single->operations->Ascent(font, single);
  if (DevFont* multi = font->multi_byte_dev_font) ascent = std::max(ascent, multi->operations->Ascent(font, multi));
  return ascent;
}

int LargerDescent(LogFont* font) {
  TextOutGuard lock;
  DevFont* single = font->single_byte_dev_font;
  int descent = single->operations->Descent(font, single);
  if (DevFont* multi = font->multi_byte_dev_font) descent = std::max(descent, multi->operations->Descent(font, multi));
  return descent;
}

// An average width of 8 with a tab stop of 4 gives 32.
int DefaultTabWidth(DeviceContext* dc, int tab_stop) {
  TextOutGuard lock;
  DevFont* single = dc->font->single_byte_dev_font;
  return single->operations->AverageWidth(dc->font, single) * tab_stop;
}

// The multi-byte font may be null and BeginOutput is optional, so both are tested. Callers run
// this before their first character.
void BeginFontOutput(LogFont* font) {
  for (DevFont* dev : {font->multi_byte_dev_font, font->single_byte_dev_font})
    if (dev && dev->operations->BeginOutput) dev->operations->BeginOutput(font, dev);
}

// The caller owns the returned lock, and a rebuild waits until it is released.
std::shared_lock<std::shared_mutex> ReadCharWidthCache() { return std::shared_lock(CharWidthCacheLock); }

int DrawnCharWidth(const uint8_t* character, LogFont* font, DevFont* dev, int length, const int* drawn_advance) {
  const DevFontOps* ops = dev->operations;
  int width = 0;
  if (ops->CharBox && length == 1 && HeldCachedWidthOf(character[0], font, &width)) return width;
  // Measuring a glyph-box engine's character is its pen advance.
  if (drawn_advance && ops->CharBox && ops->CharAdvance) return *drawn_advance;
  // Reached on a cache miss when no advance was passed, as for a character that was not drawn, or
  // when the engine lacks CharBox or CharAdvance.
  return MeasuredCharWidth(character, font, dev, length);
}

// Takes the cache's lock for the one look-up and drops it before measuring, so a thread that
// already holds that lock must not call this.
int GetCachedCharWidth(const uint8_t* character, LogFont* font, DevFont* dev, int length) {
  int width = 0;
  if (dev->operations->CharBox && length == 1 && CachedWidthOf(character[0], font, &width)) return width;
  return MeasuredCharWidth(character, font, dev, length);
}

void BuildCharWidthCache() {
  TextOutGuard measuring;  // taken before the cache lock, as when text measures
  std::unique_lock lock(CharWidthCacheLock);
  for (int slot = 0; slot < 10; ++slot) {
    LogFont* font = g_SysLogFont[slot];
    // A skipped slot keeps whatever its row held before.
    if (!font || !font->single_byte_dev_font) continue;
    DevFont* dev = font->single_byte_dev_font;
    // Only engines with glyph boxes are slow to measure; the others answer at once.
    if (!dev->operations->CharBox) continue;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int code = 0; code < 256; ++code) {
      const uint8_t byte = uint8_t(code);
      CharWidthCache[slot][code] = {byte, MeasuredCharWidth(&byte, font, dev, 1)};
    }
  }
}

// Clears only codes 128 to 255; the lower half keeps its widths. A cleared entry's code 0 matches
// none of the upper codes, so they are measured by the engine until the next rebuild.
void ResetCharWidthCache() {
  std::unique_lock lock(CharWidthCacheLock);
  for (auto& row : CharWidthCache)
    for (int code = 128; code < 256; ++code) row[code] = {};
}

// The height is one line whatever the text holds, even when it is empty. The character extra
// follows each character, the last included: three characters 8 wide with an extra of 1 give 27.
void MeasureTextExtent(const uint8_t* text, LogFont* font, DeviceContext* dc, int length, Size* size) {
  TextOutGuard lock;
  BeginFontOutput(font);
  size->cy = font->size + dc->attributes[DCA_ABOVE_LINE_EXTRA] + dc->attributes[DCA_BELOW_LINE_EXTRA];
  size->cx = 0;
  DevFont* dev = nullptr;
  std::shared_lock widths(CharWidthCacheLock);
  for (int n; (n = NextTextChar(font, text, length, &dev)) > 0; text += n, length -= n)
    size->cx += WidthWithCacheHeld(text, font, dev, n) + dc->attributes[DCA_CHAR_EXTRA];
}

// Height counts line feeds only, so text without one has height 0. With characters 8 wide, no
// extra and a line of 20, "abc\nd" gives 24 by 20, and position moves by 8 and 20, to the end of
// the last line.
void MeasureTabbedTextExtent(DeviceContext* dc, LogFont* font, int tab_width, const uint8_t* text, int length,
                             Size* size, Point* position) {
  const int line = font->size + dc->attributes[DCA_ABOVE_LINE_EXTRA] + dc->attributes[DCA_BELOW_LINE_EXTRA];
  int width = 0, height = 0, current = 0;
  TextOutGuard lock;
  BeginFontOutput(font);
  DevFont* dev = nullptr;
  for (int n; (n = NextTextChar(font, text, length, &dev)) > 0; text += n, length -= n) {
    const bool single = dev == font->single_byte_dev_font && n == 1;
    if (single && *text == '\t') {
      // A tab adds a fixed width wherever the pen is, without the character extra.
      current += tab_width;
    } else if (single && (*text == '\n' || *text == '\r')) {
      width = std::max(width, current);
      current = 0;
      // A carriage return ends the line without adding height, so "\r\n" counts as one line.
      if (*text == '\n') height += line;
    } else {
      current += GetCachedCharWidth(text, font, dev, n) + dc->attributes[DCA_CHAR_EXTRA];
    }
  }
  size->cx = std::max(width, current);
  size->cy = height;
  if (position) {
    position->x += current;
    position->y += height;
  }
}

// ---- Exported ---------------------------------------------------------------------

// Every exported call reads the DC's font under TextOutLock: destroying a
// font replaces it in every DC, other threads' too, under that lock.

int GetFontHeight(HDC handle) {
  DeviceContext* dc = DCOrScreen(handle);
  TextOutGuard lock;
  return dc && dc->font ? dc->font->size : 0;
}

int GetFontMaxHeight(HDC handle) {
  DeviceContext* dc = DCOrScreen(handle);
  TextOutGuard lock;
  // The above- and below-line extras are not part of this height.
  return dc && dc->font ? dc->font->size + LargerDescent(dc->font) : 0;
}

int GetMaxFontWidth(HDC handle) {
  DeviceContext* dc = DCOrScreen(handle);
  TextOutGuard lock;
  if (!dc || !dc->font) return 0;
  LogFont* font = dc->font;
  DevFont* single = font->single_byte_dev_font;
  int width = single->operations->MaxWidth(font, single);
  if (DevFont* multi = font->multi_byte_dev_font) width = std::max(width, multi->operations->MaxWidth(font, multi));
  return width;
}

void GetTextExtent(HDC handle, const char* text, int length, Size* size) {
  DeviceContext* dc = DCOrScreen(handle);
  if (!size) return;
  *size = {};
  TextOutGuard lock;
  if (!dc || !dc->font || !text) return;
  MeasureTextExtent(reinterpret_cast<const uint8_t*>(text), dc->font, dc, TextLength(text, length), size);
}

// Answers 1 with the rows set, 0 when no character has any height, and -1 for a missing argument
// or font; top and bottom are written only with 1. Rows count from the y the text would be drawn
// at, and bottom is one past the last row.
int GetTextInkRows(HDC handle, const char* text, int length, int* top, int* bottom) {
  DeviceContext* dc = DCOrScreen(handle);
  TextOutGuard lock;
  if (!dc || !dc->font || !text || !top || !bottom) return -1;
  LogFont* font = dc->font;
  length = TextLength(text, length);
  BeginFontOutput(font);
  const int line_ascent = LargerAscent(font);
  const int baseline = dc->attributes[DCA_ABOVE_LINE_EXTRA] + line_ascent - GlyphLift();
  int first = INT_MAX, last = INT_MIN;
  DevFont* dev = nullptr;
  const auto* at = reinterpret_cast<const uint8_t*>(text);
  for (int n; (n = NextTextChar(font, at, length, &dev)) > 0; at += n, length -= n) {
    const DevFontOps* ops = dev->operations;
    int x = 0, y = baseline, height = 0;
    if (ops->CharBox) {
      // y goes in as the baseline and comes back as the top of the glyph's box.
      ops->CharBox(font, dev, at, n, &x, &y, nullptr, &height);
    } else {
      // Cell fonts: the whole cell, as drawn.
      y -= line_ascent;
      height = ops->FontHeight(font, dev);
    }
    if (height <= 0) continue;
    first = std::min(first, y);
    last = std::max(last, y + height);
  }
  // Still crossed from their starting values, so no character had rows.
  if (first > last) return 0;
  *top = first;
  *bottom = last;
  return 1;
}

void GetTabbedTextExtent(HDC handle, const char* text, int length, Size* size) {
  DeviceContext* dc = DCOrScreen(handle);
  if (!size) return;
  *size = {};
  TextOutGuard lock;
  if (!dc || !dc->font || !text) return;
  MeasureTabbedTextExtent(dc, dc->font, DefaultTabWidth(dc, dc->attributes[DCA_TAB_STOP]),
                          reinterpret_cast<const uint8_t*>(text), TextLength(text, length), size, nullptr);
}

void GetLastTextOutPos(HDC handle, Point* point) {
  DeviceContext* dc = DCOrScreen(handle);
  if (dc && point) *point = dc->last_text_position;
}

namespace {

// Under TextOutLock.
int ExtentPoint(DeviceContext* dc, const uint8_t* text, int length, int max_extent, int* fit, int* offsets,
                int* x_positions, Size* size, bool tabbed) {
  LogFont* font = dc->font;
  const int line = TextLineStep(dc);
  const int tab_width = tabbed ? DefaultTabWidth(dc, dc->attributes[DCA_TAB_STOP]) : 0;
  BeginFontOutput(font);
  // Tabbed text starts at height 0 and grows per line feed, while plain text is always one line
  // high.
  int count = 0, used = 0, widest = 0, current = 0, height = tabbed ? 0 : line;
  DevFont* dev = nullptr;
  for (int n; (n = NextTextChar(font, text + used, length - used, &dev)) > 0; used += n, ++count) {
    const uint8_t* at = text + used;
    // Written before the width test, so the first character that does not fit gets an entry too.
    // The arrays need room for that one, at most length entries in all.
    if (offsets) offsets[count] = used;
    if (x_positions) x_positions[count] = current;
    const bool single = dev == font->single_byte_dev_font && n == 1;
    if (tabbed && single && (*at == '\n' || *at == '\r')) {
      widest = std::max(widest, current);
      current = 0;
      if (*at == '\n') height += line;
      continue;
    }
    const int width = tabbed && single && *at == '\t'
                          ? tab_width
                          : GetCachedCharWidth(at, font, dev, n) + dc->attributes[DCA_CHAR_EXTRA];
    // A limit of 0 or less means none. With a limit of 20 and characters 8 wide, the third would
    // reach 24, so two fit. In tabbed text the limit applies to each line, as current restarts at
    // a break.
    if (max_extent > 0 && current + width > max_extent) break;
    current += width;
  }
  if (fit) *fit = count;
  if (size) *size = {std::max(widest, current), height};
  // Bytes, whereas fit counts characters; they differ once a multi-byte character fits.
  return used;
}

int ExtentPointCall(HDC handle, const char* text, int length, int max_extent, int* fit, int* offsets, int* x_positions,
                    Size* size, bool tabbed) {
  DeviceContext* dc = DCOrScreen(handle);
  // Cleared before the checks, so a failed call leaves zeros here; offsets and x_positions are not
  // touched.
  if (fit) *fit = 0;
  if (size) *size = {};
  TextOutGuard lock;
  if (!dc || !dc->font || !text) return 0;
  return ExtentPoint(dc, reinterpret_cast<const uint8_t*>(text), TextLength(text, length), max_extent, fit, offsets,
                     x_positions, size, tabbed);
}

}  // namespace

int GetTextExtentPoint(HDC dc, const char* text, int length, int max_extent, int* fit, int* offsets, int* x_positions,
                       Size* size) {
  return ExtentPointCall(dc, text, length, max_extent, fit, offsets, x_positions, size, false);
}

int GetTabbedTextExtentPoint(HDC dc, const char* text, int length, int max_extent, int* fit, int* offsets,
                             int* x_positions, Size* size) {
  return ExtentPointCall(dc, text, length, max_extent, fit, offsets, x_positions, size, true);
}

// ---- Language and coordinates -------------------------------------------------------

int CurrentLanguageId() {
  const DeviceInfo* info = GetAppServices().device_info;
  return info ? info->language : 0;
}

bool IsRtlLanguage() {
  auto rtl = GetAppServices().is_rtl_language;
  return rtl && rtl();
}

// Takes off the device origin first and then undoes the mapping, as the view origin is relative to
// the device rectangle. Screen DCs stay unchanged, and map mode 0 needs only the first step.
void ScreenToLogical(const DeviceContext* dc, int* x, int* y) {
  if (dc->dc_kind == DC_KIND_SCREEN) return;
  *x -= dc->device_rect.left;
  *y -= dc->device_rect.top;
  if (dc->attributes[DCA_MAP_MODE] == 0) return;
  auto unmap = [](int v, int worg, int wext, int vext, int vorg) {
    // Multiplies before dividing to keep precision: v 110, view origin 10, extents 200 over 100
    // and window origin 5 give 205. A zero view extent yields the window origin instead of
    // dividing by zero.
    return (vext ? (v - vorg) * wext / vext : 0) + worg;
  };
  *x = unmap(*x, dc->window_origin.x, dc->window_extent.x, dc->view_extent.x, dc->view_origin.x);
  *y = unmap(*y, dc->window_origin.y, dc->window_extent.y, dc->view_extent.y, dc->view_origin.y);
}
