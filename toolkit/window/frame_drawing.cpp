// Drawing the frame: border, scroll bars, caption with its boxes and text,
// and the two outline helpers pages use.
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/app_services.h"
#include "lumgui/draw.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "lumgui/icon.h"
#include "lumgui/metrics.h"
#include "lumgui/nonclient.h"
#include "lumgui/sysres.h"
#include "lumgui/text.h"
#include "window/desktop.h"
#include "window/frame_geometry.h"
#include "window/menu_drawing.h"
#include "window/menu_records.h"
#include "window/window_frame.h"

namespace {

DWORD element_color(const Frame& f, int index) { return f.colors[index]; }

// Picks both the picture set in system_bitmap and the font in caption_font, so the two stay
// matched for a window on another output.
bool on_main_output(HWND window) { return window_output(window) == MainOutput(); }

// Index 0 holds the caption boxes and index 1 the scroll arrows. The callers derive cell sizes
// from the returned picture, so the two sets may differ in size.
const Bitmap& system_bitmap(HWND window, int index) {
  return on_main_output(window) ? SystemBitmap[index] : SystemAuxBitmap[index];
}

// Frame rectangles share the coordinates of window_rect, while the drawing here counts from the
// window's top left corner. A rectangle has to pass through this before it is drawn or tested for
// visibility.
Rect in_window(const Frame& f, const Rect& r) { return OffsetCopy(r, -f.window_rect.left, -f.window_rect.top); }

int width_of(const Frame& f) { return f.window_rect.right - f.window_rect.left; }
int height_of(const Frame& f) { return f.window_rect.bottom - f.window_rect.top; }

void line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveTo(dc, x0, y0);
  LineTo(dc, x1, y1);
}

// Compares without regard to case; a window with no class name matches nothing.
bool is_class(HWND window, const char* name) {
  const char* own = GetClassName(window);
  return own && strcasecmp(own, name) == 0;
}

// ---- Border --------------------------------------------------------------------

void draw_corners(HDC dc, int w, int h, int n) {
  const Bitmap* corners = GetStockBitmap("corners", -1, -1);
  if (!corners || !corners->width) return;
  // The picture holds the four corners as a two by two grid. The right and bottom pieces are
  // placed by the border width n but sized by the picture, so they end flush with the window edge
  // when half the picture is n pixels.
  const int cw = corners->width / 2, ch = corners->height / 2;
  FillBoxWithBitmapPiece(dc, 0, 0, cw, ch, 0, 0, FALSE, corners);
  FillBoxWithBitmapPiece(dc, 0, h - n, cw, ch, 0, ch, FALSE, corners);
  FillBoxWithBitmapPiece(dc, w - n, 0, cw, ch, cw, 0, FALSE, corners);
  FillBoxWithBitmapPiece(dc, w - n, h - n, cw, ch, cw, ch, FALSE, corners);
}

// Outer lines in the border colour, the innermost in the outer-border
// colour once there is room for it, the rest in the inner colour.
void draw_main_window_border(const Frame& f, HDC dc, int w, int h) {
  const int n = f.m.border;
  draw_corners(dc, w, h, n);
  for (int i = 0; i < n; ++i) {
    const int color = i <= 1                  ? WE_wec_frame_border
                      : (i == n - 1 && n > 2) ? WE_wec_frame_border_outer
                                              : WE_wec_frame_border_inner;
    SetPenColor(dc, element_color(f, color));
    // Each line stops n pixels short of the window's corners, which keeps the corner pictures
    // drawn before the loop from being painted over.
    line(dc, n, i, w - n - 1, i);
    line(dc, w - i - 1, n, w - i - 1, h - n);
    line(dc, i, n, i, h - n);
    line(dc, n, h - i - 1, w - n - 1, h - i - 1);
  }
}

// STYLE_BORDER wins over the thick and thin frame styles. A thick frame gets just its plain base
// here; draw_caption later draws rings over it in the colour for active or inactive.
void DrawWindowBorder(const Frame& f, HDC dc) {
  const int w = width_of(f), h = height_of(f);
  if (f.style & STYLE_BORDER) {
    if (f.is_main()) {
      draw_main_window_border(f, dc, w, h);
    } else if (is_class(f.window, "ListView") || is_class(f.window, "MonthCalendar")) {
      SetPenColor(dc, element_color(f, WE_wec_frame_control_disabled));
      Rectangle2(dc, 0, 0, w, h);
    } else {
      SetPenColor(dc, element_color(f, WE_wec_frame_border));
      Rectangle(dc, 0, 0, w - 1, h - 1);
      SetPenColor(dc, element_color(f, WE_wec_frame_border_inner));
      Rectangle(dc, 1, 1, w - 2, h - 2);
    }
  } else if (f.style & (STYLE_THICK_FRAME | STYLE_THIN_FRAME)) {
    SetBrushColor(dc, element_color(f, WE_wec_frame_win_normal));
    FillBox(dc, 0, 0, w - 1, 2);
    FillBox(dc, 0, 0, 2, h - 1);
    FillBox(dc, w - 1, 0, 2, h - 1);
    FillBox(dc, 0, h - 2, w - 1, 2);
  }
}

// ---- Scroll bars ------------------------------------------------------------------

struct ThumbColors {
  DWORD frame, fill, highlight;
};

// The thumb: a framed box with three grip lines across its middle, each
// with a highlight one pixel below and to the right.
void draw_thumb(HDC dc, const Rect& box, const ThumbColors& c, bool horizontal) {
  FillRectWith(dc, box, c.fill);
  const int w = box.right - box.left, h = box.bottom - box.top;
  SetPenColor(dc, c.frame);
  Rectangle(dc, box.left + 1, box.top + 1, box.right - 2, box.bottom - 2);
  const int along = horizontal ? w : h, across = horizontal ? h : w;
  const int from = across / 4, to = 3 * across / 4;
  // For a horizontal thumb 90 long and 16 high the grips stand at 30, 40 and 50 and run from 4 to
  // 12 across it.
  const int grips[] = {along / 3, 4 * along / 9, 5 * along / 9};
  // All dark lines are drawn in the first pass and the highlights in the second, so a highlight is
  // not covered by the next grip's dark line when the thumb is short.
  for (int shift : {0, 1}) {
    SetPenColor(dc, shift ? c.highlight : c.frame);
    for (int g : grips) {
      if (horizontal)
        line(dc, box.left + g + shift, box.top + from + shift, box.left + g + shift, box.top + to + shift);
      else
        line(dc, box.left + from + shift, box.top + g + shift, box.left + to + shift, box.top + g + shift);
    }
  }
}

void DrawHThumb(HDC dc, const Rect& box, const ThumbColors& c) { draw_thumb(dc, box, c, true); }
void DrawVThumb(HDC dc, const Rect& box, const ThumbColors& c) { draw_thumb(dc, box, c, false); }

// The arrow pictures: up, down, left, right side by side; normal above,
// disabled below.
struct Arrows {
  const Bitmap& picture;
  int cell_w, cell_h;

  void draw(HDC dc, int x, int y, int w, int h, int cell, bool disabled) const {
    // A missing or too narrow picture gives a cell size of 0, and then no arrow is drawn.
    if (cell_w <= 0 || cell_h <= 0) return;
    // The size is capped at one cell, so a large arrow area doesn't pull in part of the
    // neighbouring picture. The column picks the direction and the lower row the disabled look.
    FillBoxWithBitmapPiece(dc, x, y, std::min(w, cell_w), std::min(h, cell_h), cell * cell_w, disabled ? cell_h : 0,
                           FALSE, &picture);
  }
};

// Both bars' thumbs look alike, in the window's scroll element colours.
ThumbColors thumb_colors(const Frame& f) {
  return ThumbColors{element_color(f, WE_bkc_scroll_spin1), element_color(f, WE_bkc_scroll_spin),
                     element_color(f, WE_bkc_scroll_spin2)};
}

void draw_hbar(const Frame& f, HDC dc, Rect bar, const Arrows& arrows) {
  const int arrow = f.m.cxhscroll;
  const bool disabled = f.hscroll.status & kBarDisabled;
  if (arrow != 0) {
    arrows.draw(dc, bar.left, bar.top, arrow, bar.bottom - bar.top, 2, disabled);
    arrows.draw(dc, bar.right - arrow, bar.top, arrow, bar.bottom - bar.top, 3, disabled);
  }
  // An empty box means there is no thumb to draw; the fill below then covers the whole track
  // between the arrows.
  Rect thumb = thumb_box(bar, f.hscroll, true, f.m);
  if (!IsRectEmpty(&thumb)) {
    thumb.bottom = bar.bottom - 1;
    DrawHThumb(dc, thumb, thumb_colors(f));
    // Taking the thumb out of the clip lets the track be filled in one piece afterwards without
    // painting over it. The fill must therefore stay last.
    ExcludeClipRect(dc, &thumb);
  }
  FillRectWith(dc, Rect{bar.left + arrow, bar.top, bar.right - arrow, bar.bottom},
               element_color(f, WE_bkc_scroll_hilite));
}

// The same steps as draw_hbar turned upright: arrow cells 0 and 1, arrow length from cyvscroll,
// and the thumb widened to one pixel short of the bar's right edge before it is excluded from the
// clip.
void draw_vbar(const Frame& f, HDC dc, Rect bar, const Arrows& arrows) {
  const int arrow = f.m.cyvscroll;
  const bool disabled = f.vscroll.status & kBarDisabled;
  if (arrow != 0) {
    arrows.draw(dc, bar.left, bar.top, bar.right - bar.left, arrow, 0, disabled);
    arrows.draw(dc, bar.left, bar.bottom - arrow, bar.right - bar.left, arrow, 1, disabled);
  }
  Rect thumb = thumb_box(bar, f.vscroll, false, f.m);
  if (!IsRectEmpty(&thumb)) {
    thumb.right = bar.right - 1;
    DrawVThumb(dc, thumb, thumb_colors(f));
    ExcludeClipRect(dc, &thumb);
  }
  FillRectWith(dc, Rect{bar.left, bar.top + arrow, bar.right, bar.bottom - arrow},
               element_color(f, WE_bkc_scroll_hilite));
}

void DrawScrollBars(const Frame& f, HDC dc) {
  Rect hbar = in_window(f, f.hbar_rect());
  // An odd bottom edge is rounded down, so 241 becomes 240. This is done after the change to
  // window coordinates, so the result doesn't depend on where the window stands on the screen.
  if (hbar.bottom % 2) hbar.bottom -= 1;
  const Rect vbar = in_window(f, f.vbar_rect());
  const Bitmap& picture = system_bitmap(f.window, 1);
  // Four arrows across and two states down: a 64 by 32 picture gives cells of 16 by 16.
  const Arrows arrows{picture, static_cast<int>(picture.width) / 4, static_cast<int>(picture.height) / 2};
  // Fills the corner square inside the border where the two bars meet. One shown bar is enough,
  // provided the window has both.
  if (f.has_hbar() && f.has_vbar() && (f.hbar_shown() || f.vbar_shown())) {
    const int w = width_of(f), h = height_of(f), B = f.border;
    FillRectWith(dc, Rect{w - B - f.m.cxvscroll, h - B - f.m.cyhscroll, w - B, h - B},
                 element_color(f, WE_bkc_scroll_hilite));
  }
  if (f.hbar_shown() && RectVisible(dc, &hbar)) draw_hbar(f, dc, hbar, arrows);
  if (f.vbar_shown() && RectVisible(dc, &vbar)) draw_vbar(f, dc, vbar, arrows);
}

// ---- Caption -------------------------------------------------------------------

LogFont* caption_font(HWND window) {
  // On the main output the fonts are tried in the order 3, 1, 0. The result can still be null, in
  // which case select_caption_font leaves the DC's current font in place.
  if (!on_main_output(window)) return g_SysLogFont[6];
  if (g_SysLogFont[3]) return g_SysLogFont[3];
  return g_SysLogFont[1] ? g_SysLogFont[1] : g_SysLogFont[0];
}

void select_caption_font(HWND window, HDC dc) {
  if (LogFont* font = caption_font(window)) SelectFont(dc, font);
}

// Returns a copy, so the text stays valid after the LiveWindow is gone. A window that no longer
// exists and one without a caption both give an empty string.
std::string caption_text(HWND window) {
  LiveWindow live(window);
  const char* caption = live ? static_cast<WindowFields*>(live.get())->caption : nullptr;
  return caption ? caption : "";
}

// Draws the caption boxes right to left; the x of the leftmost one (where
// the first would stand when there is none).
int draw_caption_boxes(const Frame& f, HDC dc) {
  const FrameMetrics& m = f.m;
  const Bitmap& boxes = system_bitmap(f.window, 0);
  const int c = static_cast<int>(boxes.width) / 4, picture_h = static_cast<int>(boxes.height);
  const int B = f.border, H = f.caption;
  const bool no_close = f.ex_style & EXSTYLE_NO_CLOSE_BOX;
  // Traced with width 200, cells of 16 and sb_interx 2: the close box stands at 200 - 4 - 16 =
  // 180, the next at 160 and the third at 140, which is returned. Without a close box sb_width
  // takes the place of the cell width in the starting point.
  int x = width_of(f) - 2 * m.sb_interx - (no_close ? m.sb_width : c);
  int y;
  if (no_close)
    y = m.sb_height >= H ? B : B + (H - m.sb_height) / 2;
  else
    y = picture_h > B + H ? 0 : (B + H - picture_h) / 2;
  int leftmost = x;
  // The position moves on even when there is no picture to draw, so the text still keeps clear of
  // the boxes' places.
  auto draw_box = [&](int cell) {
    if (c > 0) FillBoxWithBitmapPiece(dc, x, y, c, picture_h, cell * c, 0, FALSE, &boxes);
    leftmost = x;
    x -= c + 2 * m.sb_interx;
  };
  if (!no_close) draw_box(3);
  if (f.style & STYLE_MAXIMISE_BOX) draw_box(f.style & STYLE_MAXIMISED ? 2 : 0);
  if (f.style & STYLE_MINIMISE_BOX) draw_box(1);
  return leftmost;
}

// Centred over the window past the icon, pulled left off the boxes, or cut
// with "..." when it does not fit beside them.
void draw_caption_text(const Frame& f, HDC dc, bool active, int boxes_x) {
  const FrameMetrics& m = f.m;
  SetTextColor(dc, element_color(f, WE_fc_caption_normal));
  SetBkColor(dc, element_color(f, active ? WE_bkc_caption_hilite : WE_bkc_caption_normal));
  SetBkMode(dc, BM_TRANSPARENT);
  select_caption_font(f.window, dc);
  const std::string text = caption_text(f.window);
  const int length = static_cast<int>(text.size());
  Size size{};
  GetTextExtent(dc, text.c_str(), length, &size);
  const int y = f.border - 1 + std::abs(f.caption - size.cy) / 2;
  const int icon_w = f.icon ? m.iconx : 0;
  // The text must end two gaps left of the leftmost box. With boxes_x 140, sb_interx 2 and an icon
  // 16 wide, room_end is 136 and room is 120.
  const int room_end = boxes_x - 2 * m.sb_interx, room = room_end - icon_w;
  if (size.cx < room) {
    int x = (width_of(f) - size.cx) / 2 + icon_w;
    // In a window 200 wide, text of 100 is first centred at 50 + 16 = 66 and would end at 166,
    // past 136, so it moves to 36. As the text is narrower than room, the shift can't bring it
    // left of icon_w.
    if (x + size.cx > room_end) x = room_end - size.cx;
    TextOutLen(dc, x, y, text.c_str(), length);
  } else {
    TextOutOmitted(dc, 2 * m.sb_interx, y, text.c_str(), length, room);
  }
}

void draw_caption(const Frame& f, HDC dc, bool active) {
  const int w = width_of(f), h = height_of(f), B = f.border, H = f.caption;
  if (f.style & STYLE_THICK_FRAME) {
    SetPenColor(dc, element_color(f, active ? WE_wec_frame_win_hilite : WE_wec_frame_win_normal));
    // Nested one-pixel rings from 1 to B - 1, drawn for a thick frame even when the window has no
    // caption.
    for (int i = 1; i < B; ++i) Rectangle(dc, i, i, w - i - 1, h - i - 1);
  }
  if (!(f.style & STYLE_CAPTION)) return;
  const Rect band{0, 0, w, B + H};
  // This clip stays on the DC after the return, so a caller that draws below the caption
  // afterwards has to widen it first.
  ClipRectIntersect(dc, &band);
  select_caption_font(f.window, dc);
  const bool framed = f.style & (STYLE_BORDER | STYLE_THICK_FRAME);
  if (const Bitmap* picture = GetStockBitmap(f.style & STYLE_ALT_CAPTION ? "winextra_caption" : "caption", -1, -1))
    FillBoxWithBitampCombineEx(dc, B, B, framed ? w - 2 * B : w - 3 * B, 0, picture, TRUE, TRUE, FALSE, FALSE);
  if (f.icon) DrawIcon(dc, B, B + (H - f.m.icony) / 2, f.m.iconx, f.m.icony, reinterpret_cast<const Icon*>(f.icon));
  // The boxes are drawn while the argument is evaluated, before the text, because their leftmost x
  // limits the room the text gets.
  draw_caption_text(f, dc, active, draw_caption_boxes(f, dc));
}

// Main windows look active while enabled; controls while enabled and
// focused in their parent.
bool looks_active(const Frame& f) {
  if (f.style & STYLE_DISABLED) return false;
  if (f.is_main()) return true;
  LiveWindow live(f.window);
  // A control that is gone or has no parent counts as inactive.
  if (!live || !live->parent) return false;
  return static_cast<const WindowFields*>(live->parent)->focused_child == live.get();
}

}  // namespace

void DrawCaption(WindowFields* w, HDC dc, bool active) {
  Frame f;
  if (!load_frame(handle_of(w), &f)) return;
  // own is nonzero just when the DC was fetched here, so a DC passed in by the caller is never
  // released.
  const HDC own = dc ? 0 : GetDC(f.window);
  if (!dc && !own) return;
  draw_caption(f, dc ? dc : own, active);
  if (own) ReleaseDC(own);
}

void DrawWindowFrame(HDC given, HWND window, const Rect* rect) {
  Frame f;
  if (!load_frame(window, &f)) return;
  // A hidden window's own DC draws nothing: it is not worth making.
  if (!given && !f.shown) return;
  const HDC dc = given ? given : GetDC(window);
  if (!dc) return;
  if (rect) ClipRectIntersect(dc, rect);
  DrawWindowBorder(f, dc);
  DrawScrollBars(f, dc);
  // Has to follow the border and the scroll bars: for a window with a caption it narrows the clip
  // to the caption band, and anything drawn below that would be lost.
  draw_caption(f, dc, looks_active(f));
  if (f.is_main()) {
    // The caption left the DC clipped to its band; the menu bar lies below.
    if (!given) SelectClipRect(dc, rect);
    DrawMenuBarItems(window, dc);
  }
  if (!given) ReleaseDC(dc);
}

// Draws a frame two pixels thick in the pen colour, lying wholly inside the rectangle: for 0, 0,
// 100, 50 the right strip covers columns 98 and 99. The strips are fills, so the brush is borrowed
// for the pen colour and put back at the end.
int Rectangle2(HDC dc, int left, int top, int right, int bottom) {
  const DWORD brush = GetBrushColor(dc);
  SetBrushColor(dc, GetPenColor(dc));
  FillBox(dc, left, top, 2, bottom - top);
  FillBox(dc, left, top, right - left, 2);
  FillBox(dc, right - 2, top, 2, bottom - top);
  FillBox(dc, left, bottom - 2, right - left, 2);
  SetBrushColor(dc, brush);
  return 0;
}

// Draws the line, a parallel copy 10 pixels away and the two short ends that join them. Two equal
// points draw nothing.
void DrawDoubleLine(HDC dc, int x0, int y0, int x1, int y1) {
  if (x0 == x1 && y0 == y1) return;
  line(dc, x0, y0, x1, y1);
  // A mostly horizontal line gets its copy below, other lines to the right: (0,0) to (100,20) is
  // repeated from (0,10) to (100,30). An exact diagonal counts as steep.
  const bool flat = std::abs(x1 - x0) > std::abs(y1 - y0);
  const int dx = flat ? 0 : 10, dy = flat ? 10 : 0;
  line(dc, x0, y0, x0 + dx, y0 + dy);
  line(dc, x1, y1, x1 + dx, y1 + dy);
  line(dc, x0 + dx, y0 + dy, x1 + dx, y1 + dy);
}
