// Formatted text in a rectangle: lines broken by words or characters,
// aligned, optionally only measured. Right-to-left languages take centred
// and right-aligned lines from the end of the text.
#include <algorithm>
#include <vector>

#include "gfx/font/text_internal.h"
#include "gfx/gdi/dc_internal.h"
#include "lumgui/charset.h"
#include "lumgui/region.h"

namespace {

// Lays text out in a rectangle line by line, and draws it, measures it or reports where its first
// line falls. DrawTextEx2 asks BreakLineForward or BreakLineBackward for the bytes and width of
// the next line, places that line and hands it to DrawTextLine. Unless TEXTFMT_CHARBREAK is set,
// the breakers add a whole word, then the delimiter after it. They must take at least 1 byte for
// the loop to go on, and the loop runs under the text lock.
struct Layout {
  DeviceContext* dc;
  uint32_t format;
  int tab_width;
  bool backward;  // lines taken from the end of the text
};

bool IsLineEnd(uint8_t c) { return c == '\n' || c == '\r'; }
bool IsDelimiter(uint8_t c) { return c == ' ' || c == '\t' || IsLineEnd(c); }

int TextWidth(DeviceContext* dc, const uint8_t* text, int length) {
  Size size{};
  MeasureTextExtent(text, dc->font, dc, length, &size);
  return size.cx;
}

// Word bytes before `end`, back to the first delimiter.
int ScanWordBackward(const uint8_t* text, int end) {
  int n = 0;
  while (n < end && !IsDelimiter(text[end - 1 - n])) ++n;
  return n;
}

// The next word of the text (delimiters excluded): its byte length in *word.
int NextWordExtent(int length, const uint8_t* text, DeviceContext* dc, int* word) {
  // A multi-byte character at the very start hands the word to the multi-byte charset, within its
  // first run. With a UTF-8 device font FirstCharPos gives 0 throughout, so the single-byte walk
  // below is not reached.
  LogFont* font = dc->font;
  int limit = length;
  if (DevFont* multi = font->multi_byte_dev_font) {
    const Charset* charset = multi->charset;
    const int position = charset->FirstCharPos(text, length);
    if (position == 0) {
      WordInfo info{};
      charset->NextWord(text, charset->FirstRunLength(text, length), &info);
      *word = std::max(info.length, 0);
      return *word ? TextWidth(dc, text, *word) : 0;
    }
    // Single-byte text stops where the first multi-byte character begins, so a word mixing both
    // comes back in pieces.
    if (position > 0) limit = position;
  }
  WordInfo info{};
  font->single_byte_dev_font->charset->NextWord(text, limit, &info);
  *word = std::clamp(info.length, 0, limit);
  return *word ? TextWidth(dc, text, *word) : 0;
}

int CharStep(DeviceContext* dc, const uint8_t* at, int left, int* bytes) {
  DevFont* dev = nullptr;
  *bytes = NextTextChar(dc->font, at, left, &dev);
  // Bytes that make no character still count as one byte of no width, so that loops over the text
  // move on.
  if (*bytes < 1) {
    *bytes = 1;
    return 0;
  }
  return GetCachedCharWidth(at, dc->font, dev, *bytes) + dc->attributes[DCA_CHAR_EXTRA];
}

// Bytes of the word that fit in the free width, at least one character.
int FittingPart(DeviceContext* dc, const uint8_t* word, int length, int free_width, int* width) {
  int fit = 0;
  int bytes = GetTextExtentPoint(HandleOf(dc), reinterpret_cast<const char*>(word), length, std::max(free_width, 1),
                                 &fit, nullptr, nullptr, nullptr);
  // A first character wider than the free width is taken all the same; a line of 0 bytes would end
  // DrawTextEx2's loop with text left.
  if (bytes < 1) bytes = std::max(GetFirstMCharLen(dc->font, reinterpret_cast<const char*>(word), length), 1);
  *width = TextWidth(dc, word, bytes);
  return bytes;
}

int DelimiterWidth(const Layout& l, const uint8_t* at, int left, int* bytes) {
  if (*at == '\t' && (l.format & TEXTFMT_EXPANDTABS)) {
    BeginFontOutput(l.dc->font);
    *bytes = 1;
    return l.tab_width;
  }
  return CharStep(l.dc, at, left, bytes);
}

// Marks that close what stands before them never start a line; opening ones
// never end one.
bool ClosesText(uint16_t code) {
  static constexpr uint16_t kClosing[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF1F, 0xFF01, 0xFF1A, 0xFF1B, 0x3009,
                                          0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0xFF09, 0xFF3D, 0xFF5D,
                                          ')',    ']',    '}',    '?',    '!',    ',',    '.',    ':',    ';'};
  return std::ranges::find(kClosing, code) != std::end(kClosing);
}
bool OpensText(uint16_t code) {
  static constexpr uint16_t kOpening[] = {0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016,
                                          0xFF08, 0xFF3B, 0xFF5B, '(',    '[',    '{'};
  return std::ranges::find(kOpening, code) != std::end(kOpening);
}

uint16_t CodeAt(DeviceContext* dc, const uint8_t* at, int left) {
  uint16_t code = 0;
  return MB2WC(dc->font, &code, reinterpret_cast<const char*>(at), left) > 0 ? code : 0;
}

// Text without spaces (Chinese, Japanese) breaks between any two characters:
// where the next line would start with a closing mark or this one end with
// an opening mark, the break moves back a character at a time, keeping at
// least one character on the line.
int KeepMarksWithText(DeviceContext* dc, const uint8_t* text, int length, int count) {
  if (!dc->font->multi_byte_dev_font || count >= length || count < 1 || IsDelimiter(text[count - 1])) return count;
  std::vector<int> starts;
  for (int at = 0; at < count;) {
    starts.push_back(at);
    int bytes = 1;
    CharStep(dc, text + at, length - at, &bytes);
    at += bytes;
  }
  int end = count;
  size_t last = starts.size() - 1;  // the line's last character
  // With characters A, B and C on the line and a closing mark next, end moves back to C: the line
  // keeps A and B, and C starts the next one with its mark.
  while (last > 0 && (ClosesText(CodeAt(dc, text + end, length - end)) ||
                      OpensText(CodeAt(dc, text + starts[last], length - starts[last])))) {
    end = starts[last];
    --last;
  }
  return end;
}

int BreakLineForward(const uint8_t* text, int length, const Layout& l, int available, int* count) {
  DeviceContext* dc = l.dc;
  if (l.format & TEXTFMT_SINGLELINE) {
    *count = length;
    if (!(l.format & TEXTFMT_EXPANDTABS)) return TextWidth(dc, text, length);
    Size size{};
    MeasureTabbedTextExtent(dc, dc->font, l.tab_width, text, length, &size, nullptr);
    return size.cx;
  }
  int n = 0, w = 0;
  for (;;) {
    int word = 0;
    if (!(l.format & TEXTFMT_CHARBREAK)) {
      const int word_width = NextWordExtent(length - n, text + n, dc, &word);
      if (l.format & TEXTFMT_WORDBREAK) {
        // Only a word wider than a whole line is split, starting in what is left of this one. With
        // 100 available and w at 60, a word of 120 fills the last 40, while one of 80 goes to the
        // next line whole.
        if (word > 0 && word_width > available) {
          int part_width = 0;
          n += FittingPart(dc, text + n, word, available - w, &part_width);
          *count = n;
          return w + part_width;
        }
        if (word > 0 && w + word_width > available) break;
      }
      n += word;
      w += word_width;
    }
    if (n >= length) break;
    const uint8_t c = text[n];
    if (IsLineEnd(c)) {
      ++n;
      break;
    }
    // The word stopped short of a delimiter, as where single-byte text meets multi-byte; the next
    // round goes on from there. With no word, the character itself is stepped over, so n still
    // grows.
    if (word > 0 && !IsDelimiter(c)) continue;
    int bytes = 1;
    w += IsDelimiter(c) ? DelimiterWidth(l, text + n, length - n, &bytes) : CharStep(dc, text + n, length - n, &bytes);
    n += bytes;
    // The step that passes the limit stays on the line, so w may exceed available: 95 plus a space
    // of 10 ends a line of 100 at 105.
    if (w > available) break;
  }
  if (l.format & TEXTFMT_WORDBREAK) {
    const int kept = KeepMarksWithText(dc, text, length, n);
    if (kept != n) w = TextWidth(dc, text, kept);
    n = kept;
  }
  *count = n;
  return w;
}

// Works from the tail: n counts the bytes already taken from the end, and text + length - n is
// where the next word stops. The line is the last *count bytes, still in their stored order.
int BreakLineBackward(const uint8_t* text, int length, const Layout& l, int available, int* count) {
  DeviceContext* dc = l.dc;
  if (l.format & TEXTFMT_SINGLELINE) return BreakLineForward(text, length, l, available, count);
  int n = 0, w = 0;
  for (;;) {
    int word = 0;
    if (!(l.format & TEXTFMT_CHARBREAK)) {
      word = ScanWordBackward(text, length - n);
      const uint8_t* start = text + length - n - word;
      const int word_width = word ? TextWidth(dc, start, word) : 0;
      if (l.format & TEXTFMT_WORDBREAK) {
        if (word > 0 && word_width > available) {
          // The end of the word that fits, at least one byte.
          int part = 0, part_width = 0;
          while (part < word) {
            const int next = TextWidth(dc, start + word - part - 1, part + 1);
            if (part > 0 && w + next > available) break;
            ++part;
            part_width = next;
          }
          *count = n + part;
          return w + part_width;
        }
        if (word > 0 && w + word_width > available) break;
      }
      n += word;
      w += word_width;
    }
    if (n >= length) break;
    const uint8_t* at = text + length - n - 1;
    if (IsLineEnd(*at)) {
      // Met from behind, the line end goes to the front of its line: "ab\ncd" gives the 3 bytes
      // "\ncd" first, then "ab".
      ++n;
      break;
    }
    if (word > 0 && !IsDelimiter(*at)) continue;
    int bytes = 1;
    w += *at == '\t' && (l.format & TEXTFMT_EXPANDTABS) ? DelimiterWidth(l, at, 1, &bytes) : TextWidth(dc, at, 1);
    n += 1;
    if (w > available) break;
  }
  *count = n;
  return w;
}

void DrawTextLine(const Layout& l, const uint8_t* line, int count, const Rect& clip, int x, int y) {
  DeviceContext* dc = l.dc;
  const Rect saved = dc->operation_rect;
  dc->operation_rect = clip;
  if (!(l.format & TEXTFMT_EXPANDTABS)) {
    DrawTextString(line, dc, x, y, count);
  } else {
    int start = 0;
    // i runs up to count itself so that the piece after the last tab is drawn too: "a\tb" draws
    // "a" at i = 1, adds a tab width, and draws "b" at i = 3.
    for (int i = 0; i <= count; ++i) {
      if (i < count && line[i] != '\t') continue;
      x += DrawTextString(line + start, dc, x, y, i - start);
      if (i < count) x += l.tab_width;
      start = i + 1;
    }
  }
  dc->operation_rect = saved;
}

void DrawTextLineRtl(const Layout& l, const uint8_t* line, int count, const Rect& clip, int x, int y) {
  const int language = CurrentLanguageId();
  // A line taken from the end can have a line end in front; for these two languages it is left out
  // of the drawing, while the caller still counts it.
  if ((language == 31 || language == 56) && count > 0 && IsLineEnd(line[0])) {
    ++line;
    --count;
  }
  DrawTextLine(l, line, count, clip, x, y);
}

int LineHeight(DeviceContext* dc) { return TextLineStep(dc) + LargerDescent(dc->font); }

}  // namespace

// Returns the height of the lines laid out, -1 for input it cannot lay out, or 0 after filling
// line_info for the first line. With TEXTFMT_CALCRECT the bounds replace *rect and nothing is
// drawn.
int DrawTextEx2(HDC handle, const char* text, int length, Rect* rect, int indent, uint32_t format,
                TextLineInfo* line_info) {
  DeviceContext* dc = DCFromHandle(handle);
  if (!dc || !text || !rect) return -1;
  length = TextLength(text, length);
  if (length < 1 || rect->left == rect->right || rect->top == rect->bottom) return -1;
  indent = std::max(indent, 0);
  const bool wants_drawing = !(format & TEXTFMT_CALCRECT) && !line_info;
  // If the window cannot be locked, layout goes on and only the drawing is left out. A return
  // below must unlock when drawing is set; the line_info one need not, since wants_drawing is
  // false there.
  const bool drawing = wants_drawing && LockWindowDC(dc) != nullptr;
  // The font's glyph state is shared by every thread's text, and the DC's
  // font is replaced under this lock when it is destroyed.
  TextOutGuard text_out;
  if (!dc->font) {
    if (drawing) UnlockWindowDC(dc);
    return -1;
  }
  const int line_height = LineHeight(dc);
  const int tab_stop = format & TEXTFMT_TABSTOP ? int(format >> 16) : dc->attributes[DCA_TAB_STOP];
  const bool rtl = IsRtlLanguage() && (format & (TEXTFMT_CENTER | TEXTFMT_RIGHT));
  const Layout layout{dc, format, DefaultTabWidth(dc, tab_stop), rtl};
  Rect box{rect->left, rect->top, rect->right, rect->bottom};
  LogicalToScreen(dc, &box.left, &box.top);
  LogicalToScreen(dc, &box.right, &box.bottom);
  // Cut to what can show, so that its size and the lines' positions stay
  // inside the int range.
  box = {ClampFar(box.left), ClampFar(box.top), ClampFar(box.right), ClampFar(box.bottom)};
  NormalizeRect(&box);

  const int size = dc->font->size;
  const int width = box.right - box.left;
  int y = box.top;
  if (format & TEXTFMT_SINGLELINE) {
    if (format & TEXTFMT_BOTTOM)
      y = box.bottom - size;
    else if (format & TEXTFMT_VCENTER)
      y = box.top + ((box.bottom - size - box.top) >> 1);
  }
  const uint8_t* rest = reinterpret_cast<const uint8_t*>(text);
  int remaining = length, lines = 0, last_x = box.left, last_width = 0, last_y = y;
  bool first = true, have_bounds = false;
  Rect bounds{};
  while (remaining > 0) {
    const int available = width - (first ? indent : 0);
    // An indent that leaves no room takes up a line of its own: width 50 and indent 60 start the
    // text one line lower, without the indent.
    if (first && available < 1) {
      first = false;
      ++lines;
      y += line_height;
      continue;
    }
    BeginFontOutput(dc->font);
    int count = 0;
    int line_width = layout.backward ? BreakLineBackward(rest, remaining, layout, available, &count)
                                     : BreakLineForward(rest, remaining, layout, available, &count);
    if (count < 1) break;
    count = std::min(count, remaining);
    const uint8_t* line = layout.backward ? rest + remaining - count : rest;
    // Word-broken text is centred in height only when its first line takes everything; with more
    // lines it starts at the top.
    if (first && (format & TEXTFMT_WORDBREAK) && (format & TEXTFMT_VCENTER) && count == remaining)
      y = box.top + ((box.bottom - size - box.top) >> 1);
    if ((format & TEXTFMT_SINGLELINE) && IsLineEnd(line[count - 1])) line_width += TextWidth(dc, line + count - 1, 1);
    // TEXTFMT_RIGHT wins over TEXTFMT_CENTER and leaves a gap of 2 at the edge. Centring a line of
    // 40 in a width of 100 starts it 30 in, before the indent.
    int x = format & TEXTFMT_RIGHT    ? box.right - line_width - 2
            : format & TEXTFMT_CENTER ? box.left + (width - line_width) / 2
                                      : box.left;
    if (first) x += indent;
    if (line_info) {
      *line_info = {count, x, y, line_width, line_height};
      ScreenToLogical(dc, &line_info->x, &line_info->y);
      return 0;
    }
    const Rect line_box{x, y, x + line_width, y + line_height};
    if (format & TEXTFMT_CALCRECT) {
      const Rect so_far = bounds;
      if (have_bounds)
        GetBoundRect(&bounds, &so_far, &line_box);
      else
        bounds = line_box;
      have_bounds = true;
    }
    Rect clip = line_box;
    // With TEXTFMT_NOCLIP the test stops before IntersectRect, so clip stays the whole line box;
    // otherwise it is cut to the rectangle, and a line wholly outside is passed over.
    if (drawing && line_width > 0 && ((format & TEXTFMT_NOCLIP) || IntersectRect(&clip, &line_box, &box))) {
      Rect visible;
      if (IntersectRect(&visible, &clip, &dc->effective_clip.bounding_box)) {
        if (layout.backward)
          DrawTextLineRtl(layout, line, count, visible, x, y);
        else
          DrawTextLine(layout, line, count, visible, x, y);
      }
    }
    if (!layout.backward) rest += count;
    remaining -= count;
    last_x = x;
    last_width = line_width;
    last_y = y;
    y += line_height;
    ++lines;
    first = false;
  }
  if (drawing) UnlockWindowDC(dc);
  if (format & TEXTFMT_CALCRECT) {
    if (have_bounds) {
      ScreenToLogical(dc, &bounds.left, &bounds.top);
      ScreenToLogical(dc, &bounds.right, &bounds.bottom);
      *rect = bounds;
    }
  } else {
    // Measuring leaves last_text_position alone; otherwise it becomes the end of the last line,
    // even if the window could not be locked.
    int end_x = last_x + last_width, end_y = last_y;
    ScreenToLogical(dc, &end_x, &end_y);
    dc->last_text_position = {end_x, end_y};
  }
  return line_height * lines;
}
