// Plain and tabbed string output: the character loop under TextOutLock and
// the exported operations that lock the DC, map and clip around it.
#include <algorithm>
#include <mutex>

#include "gfx/font/text_internal.h"
#include "gfx/gdi/dc_internal.h"
#include "lumgui/layout.h"
#include "lumgui/startup.h"

namespace {

struct StringMetrics {
  int baseline;
  int font_height;
  int ascent;
};

StringMetrics BeginString(DeviceContext* dc, int y) {
  LogFont* font = dc->font;
  StringMetrics m{};
  m.ascent = LargerAscent(font);
  m.baseline = y + dc->attributes[DCA_ABOVE_LINE_EXTRA] + m.ascent;
  m.font_height = font->size;
  BeginFontOutput(font);
  return m;
}

bool SkipsLineFeed(const LogFont* font, const DevFont* dev, const uint8_t* character, int length) {
  return dev == font->multi_byte_dev_font && length == 1 && *character == '\n' &&
         (SystemInfo.language == 8 || SystemInfo.language == 50);
}

// With measured, adds the character's measured width.
void DrawOneChar(HeldScreenDraw& hold, DeviceContext* dc, DevFont* dev, int* pen_x, StringMetrics& m, const uint8_t* at,
                 int n, int* measured = nullptr) {
  const int start = *pen_x;
  bool advanced = false;
  if (!SkipsLineFeed(dc->font, dev, at, n))
    advanced = DrawTextChar(hold, pen_x, dev, dc, dc->font, &m.baseline, dev->operations->FontHeight(dc->font, dev),
                            m.ascent, at, n);
  if (measured) {
    const int advance = *pen_x - start;
    *measured += DrawnCharWidth(at, dc->font, dev, n, advanced ? &advance : nullptr) + dc->attributes[DCA_CHAR_EXTRA];
  }
  *pen_x += dc->attributes[DCA_CHAR_EXTRA];
}

// Locks a window DC and points the operation rectangle at its clip bounds;
// null when it is not drawn on (the DC's lock is then not held).
DeviceContext* BeginTextDrawing(DeviceContext* dc) {
  DeviceContext* locked = LockWindowDC(dc);
  if (!locked) return nullptr;
  locked->operation_rect = locked->effective_clip.bounding_box;
  return locked;
}

}  // namespace

int DrawTextString(const uint8_t* text, DeviceContext* dc, int x, int y, int length, int* measured) {
  TextOutGuard guard;
  LogFont* font = dc->font;
  std::shared_lock<std::shared_mutex> widths;
  if (measured) {
    widths = ReadCharWidthCache();
    *measured = 0;
  }
  StringMetrics m = BeginString(dc, y);
  const int start_baseline = m.baseline;
  int pen_x = x;
  DevFont* dev = nullptr;
  // One bracket for the glyphs; the decorations take their own.
  HeldScreenDraw hold(dc);
  for (int n; (n = NextTextChar(font, text, length, &dev)) > 0; text += n, length -= n)
    DrawOneChar(hold, dc, dev, &pen_x, m, text, n, measured);
  hold.Release();
  DrawTextDecorations(dc, font, x, start_baseline, pen_x, m.baseline);
  return pen_x - x;
}

int DrawTabbedTextString(DeviceContext* dc, int x, int y, const uint8_t* text, int length) {
  TextOutGuard guard;
  LogFont* font = dc->font;
  StringMetrics m = BeginString(dc, y);
  const int tab_width = DefaultTabWidth(dc, dc->attributes[DCA_TAB_STOP]);
  const int line_step = TextLineStep(dc);
  int pen_x = x, line_start_x = x, line_baseline = m.baseline, widest = 0;
  HeldScreenDraw hold(dc);
  auto end_line = [&] {
    hold.Release();
    DrawTextDecorations(dc, font, line_start_x, line_baseline, pen_x, m.baseline);
    widest = std::max(widest, pen_x - x);
  };
  DevFont* dev = nullptr;
  for (int n; (n = NextTextChar(font, text, length, &dev)) > 0; text += n, length -= n) {
    const bool single = dev == font->single_byte_dev_font && n == 1;
    if (!single || (*text != '\t' && *text != '\n' && *text != '\r')) {
      DrawOneChar(hold, dc, dev, &pen_x, m, text, n);
      continue;
    }
    if (*text == '\t') {
      pen_x += tab_width;
    } else {
      end_line();
      if (*text == '\n') m.baseline += line_step;
      pen_x = x;
    }
    line_start_x = pen_x;
    line_baseline = m.baseline;
    BeginFontOutput(font);
  }
  // Decorations of a line run from its start or its last tab to its end.
  end_line();
  return widest;
}

namespace {

// The DC and the text's length in bytes; null when there is nothing to draw.
// Under TextOutLock, which guards the DC's font: destroying a font replaces
// it in every DC, other threads' too.
DeviceContext* TextOutTarget(HDC handle, const char* text, int* length) {
  DeviceContext* dc = DCOrScreen(handle);
  if (!dc || !dc->font || !text) return nullptr;
  *length = TextLength(text, *length);
  return *length == 0 ? nullptr : dc;
}

}  // namespace

int TextOutLen(HDC handle, int x, int y, const char* text, int length) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
  DeviceContext* dc = nullptr;
  {
    TextOutGuard guard;
    dc = TextOutTarget(handle, text, &length);
    if (!dc) return 0;
  }
  // Drawn, the string is measured from the drawing's own look-ups.
  int width = -1;
  if (BeginTextDrawing(dc)) {
    int sx = x, sy = y;
    LogicalToScreen(dc, &sx, &sy);
    // Text that starts that far out shows nowhere; its pen would leave the
    // int range.
    if (sx == ClampFar(sx) && sy == ClampFar(sy)) DrawTextString(bytes, dc, sx, sy, length, &width);
    UnlockWindowDC(dc);
  }
  if (width < 0) {
    TextOutGuard guard;
    Size size{};
    MeasureTextExtent(bytes, dc->font, dc, length, &size);
    width = size.cx;
  }
  if (dc->attributes[DCA_MAP_MODE] != 0 && dc != &ScreenDC && dc->view_extent.x != 0)
    width = width * dc->window_extent.x / dc->view_extent.x;
  dc->last_text_position = {ClampToInt(int64_t(x) + width), y};
  return width;
}

int TabbedTextOutLen(HDC handle, int x, int y, const char* text, int length) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
  Size size{};
  DeviceContext* dc = nullptr;
  {
    TextOutGuard guard;
    dc = TextOutTarget(handle, text, &length);
    if (!dc) return 0;
    dc->last_text_position = {x, y};
    MeasureTabbedTextExtent(dc, dc->font, DefaultTabWidth(dc, dc->attributes[DCA_TAB_STOP]), bytes, length, &size,
                            &dc->last_text_position);
  }
  DeviceContext* locked = BeginTextDrawing(dc);
  if (!locked) return size.cx;
  LogicalToScreen(dc, &x, &y);
  if (x == ClampFar(x) && y == ClampFar(y)) DrawTabbedTextString(dc, x, y, bytes, length);
  UnlockWindowDC(dc);
  return size.cx;
}
