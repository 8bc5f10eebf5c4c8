// How a button looks: the layout of glyph and caption, one state painter
// per paint (pushed, focused, checked, indeterminate or normal), then the
// caption or image.
#include <algorithm>
#include <array>

#include "controls/button_control.h"
#include "controls/control_conventions.h"
#include "lumgui/bitmap.h"
#include "lumgui/draw.h"
#include "lumgui/font.h"
#include "lumgui/gal.h"
#include "lumgui/gdi.h"
#include "lumgui/metrics.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/sysres.h"
#include "lumgui/text.h"
#include "lumgui/window.h"
#include "window/window_record.h"

namespace button {
namespace {

// Besides insetting glyphs from the left edge, this is the gap between backdrop and caption and
// the caption margin in lay_out_skinned. lay_out_picture_push has the same six pixels on both
// sides of the picture inside its literal 12, so the two have to change together.
constexpr int kFramedInset = 6;
// Layout and painting share this width: LayOut ends captions this far from the right edge, and
// draw_check_mark starts the mark exactly there. Changing it in one place alone would let caption
// and mark overlap.
constexpr int kMarkRoom = 18;

int width_of(const Rect& r) { return r.right - r.left; }
int height_of(const Rect& r) { return r.bottom - r.top; }

const Bitmap* stock(const char* name, bool keyed) { return GetStockBitmap(name, keyed ? 0 : -1, keyed ? 0 : -1); }

// A missing picture counts as zero pixels, so the layout arithmetic runs without null tests and
// yields an empty rectangle that draw_picture later skips.
int bitmap_width(const Bitmap* b) { return b ? int(b->width) : 0; }
int bitmap_height(const Bitmap* b) { return b ? int(b->height) : 0; }

int font_size_of(HWND button) {
  LogFont* font = GetWindowFont(button);
  return font ? font->size : 0;
}

// The strip of the picture kinds: "pushbutton" or "framebutton" and their
// highlighted and disabled forms.
const Bitmap* strip_of(int kind, bool hilite, bool disabled) {
  // The highlight is tested before the disabled state and wins when both are set. The push strip
  // has no disabled form, so disabled is ignored for it. Callers test the result for null.
  if (kind == BUTTON_STYLE_PICTURE_FRAME) {
    if (hilite) return stock("framebutton_hilite", true);
    return stock(disabled ? "framebutton_disable" : "framebutton", true);
  }
  return stock(hilite ? "pushbutton_hilite" : "pushbutton", true);
}

Rect centred_vertically(int left, const Rect& client, int w, int h) {
  // Something taller than the client is pinned to the top and runs over the bottom edge, rather
  // than getting a negative offset. With a client 30 high, a 16 high cell starts 7 below the top;
  // a 40 high one starts at the top itself.
  const int top = height_of(client) < h ? client.top : client.top + (height_of(client) - h) / 2;
  return Rect{left, top, left + w, top + h};
}

void lay_out_cell_kind(HWND button, DWORD style, const Rect& c, Layout& l) {
  const Cells cells = CellsOf(KindOf(style));
  const int cw = cells.width(), ch = cells.height();
  // In this alignment the glyph sits one font size plus 4 pixels below the top, so a size 16 font
  // puts it at 20. The caption keeps nearly the whole client, and only this offset holds the glyph
  // below a first line of text.
  if ((style & kAlignMask) == kAlignTopGlyph) {
    l.caption = Rect{c.left + 2, c.top + 2, c.right - 1, c.bottom - 1};
    const int top = c.top + font_size_of(button) + 4;
    l.glyph = Rect{c.left + 2, top, c.left + 2 + cw, top + ch};
    return;
  }
  const bool framed = style & BUTTON_STYLE_FRAMED;
  const int left = framed ? c.left + kFramedInset : c.left;
  l.glyph = centred_vertically(left, c, cw, ch);
  // Both branches leave 2 pixels between cell and caption. For a 16 wide cell the caption starts
  // at 18 unframed and at 24 framed.
  l.caption = Rect{framed ? left + cw + 2 : c.left + 2 + cw, c.top, c.right, c.bottom};
}

void lay_out_picture_push(HWND button, DWORD style, const Rect& c, Layout& l) {
  const int kind = KindOf(style);
  // The normal strip supplies the measurements whatever the state, so the glyph does not move when
  // the painter switches to the highlighted or disabled strip. Without a strip the caption set by
  // LayOut stands and the glyph stays empty.
  const Bitmap* strip = strip_of(kind, false, false);
  if (!strip) return;
  const int sh = bitmap_height(strip);
  l.backdrop = Rect{c.left, c.top + (height_of(c) - sh) / 2, c.right, c.top + (height_of(c) - sh) / 2 + sh};
  auto* picture = reinterpret_cast<const Bitmap*>(GetWindowAdditionalData(button));
  const int pw = bitmap_width(picture), ph = bitmap_height(picture);
  // The picture is centred within the strip, not directly in the client. For a client 40 high, a
  // strip of 30 and a picture of 20, the backdrop starts at 5 and the glyph at 10.
  const int top = l.backdrop.top + (sh - ph) / 2;
  l.glyph = Rect{c.left + kFramedInset, top, c.left + kFramedInset + pw, top + ph};
  l.caption =
      Rect{c.left + pw + 12, c.top, kind == BUTTON_STYLE_PICTURE_FRAME ? c.right - kMarkRoom : c.right, c.bottom};
}

void lay_out_skinned(HWND button, DWORD style, const Rect& c, Layout& l) {
  auto* picture = reinterpret_cast<const Bitmap*>(GetWindowAdditionalData(button));
  // Sizes come from the state 1 background and the button's own picture. paint_skinned draws the
  // focused and disabled pictures into these same rectangles, so a change of state does not shift
  // anything.
  const Bitmap* back = SkinPairOf(button, 1).background;
  const int pw = bitmap_width(picture), ph = bitmap_height(picture);
  // Taking the larger of the two sizes keeps the backdrop at least as big as the glyph, and gives
  // it a size even when the skin has no background.
  const int bw = std::max(pw, bitmap_width(back)), bh = std::max(ph, bitmap_height(back));
  const DWORD align = style & kAlignMask;
  const bool framed = style & BUTTON_STYLE_FRAMED;
  // Side by side: the framed style leads here whatever the alignment bits say. With a 20 wide
  // picture and a 30 wide background, unframed at left 0, the backdrop spans 0 to 30, the glyph
  // starts at 5 and the caption at 36.
  if (framed || (style & kContentMask) == kContentPlainCaption || align == kAlignBeside) {
    const int left = framed ? c.left + kFramedInset : c.left;
    l.backdrop = centred_vertically(left, c, bw, bh);
    l.glyph = centred_vertically(left + (bw - pw) / 2, c, pw, ph);
    l.caption = Rect{l.backdrop.right + kFramedInset, c.top, c.right, c.bottom};
    return;
  }
  // Here the caption lies over the picture. Both pictures are centred on the client, and the
  // caption rectangle covers all of it, or all but a 6 pixel margin for the bottom variant.
  if (align == kAlignOverBottom || align == kAlignOver) {
    const int left = c.left + (width_of(c) - bw) / 2;
    l.backdrop = centred_vertically(left, c, bw, bh);
    l.glyph = centred_vertically(c.left + (width_of(c) - pw) / 2, c, pw, ph);
    const int inset = align == kAlignOverBottom ? kFramedInset : 0;
    l.caption = Rect{c.left + inset, c.top + inset, c.right - inset, c.bottom - inset};
    return;
  }
  // In the remaining alignments the pictures are stacked above the caption. Both start at the
  // client top, so a glyph shorter than the backdrop is centred across it but not down it; the
  // caption begins 2 pixels under the taller one.
  l.backdrop = Rect{c.left + (width_of(c) - bw) / 2, c.top, c.left + (width_of(c) + bw) / 2, c.top + bh};
  l.glyph = Rect{c.left + (width_of(c) - pw) / 2, c.top, c.left + (width_of(c) - pw) / 2 + pw, c.top + ph};
  l.caption = Rect{c.left, c.top + bh + 2, c.right, c.bottom};
}

// ---- state painters ---------------------------------------------------------

struct PaintState {
  HWND button;
  HDC dc;
  DWORD style;
  uint32_t status;
  int kind;
  bool disabled;
  Rect client;
  // This is not constant during a paint: paint_flat moves the caption rectangle here, and
  // paint_caption reads it afterwards.
  Layout layout;
};

enum class Painter { kPushed, kFocused, kChecked, kIndeterminate, kNormal };

// The order of the tests is the priority. A checked button that also has the focus yields
// kFocused, so painters that must still show the check read it from the status bits. The disabled
// state is no painter of its own; each paint function weighs it separately.
Painter choose_painter(const PaintState& s) {
  if (s.status & BUTTON_STATUS_PUSHED) return Painter::kPushed;
  if (s.status & BUTTON_STATUS_FOCUSED) return Painter::kFocused;
  if ((s.status & 1) && s.kind >= 2 && s.kind <= 12) return Painter::kChecked;
  if ((s.status & 2) && s.kind >= 5) return Painter::kIndeterminate;
  return Painter::kNormal;
}

void draw_cell(HDC dc, const Cells& cells, int column, int row, int x, int y) {
  if (!cells.picture) return;
  // Column and row become pixel offsets into the picture. For a 32 by 48 picture cut 2 by 3,
  // column 1 and row 2 start at 16, 32.
  FillBoxWithBitmapPiece(dc, x, y, cells.width(), cells.height(), column * cells.width(), row * cells.height(), FALSE,
                         cells.picture);
}

// The four bars lie inside the box, with x1 and y1 exclusive: a box from 0 to 20 with thickness 2
// has its bottom bar at 18 and 19. The brush colour stays changed afterwards.
void outline(HDC dc, DWORD colour, int x0, int y0, int x1, int y1, int thickness) {
  SetBrushColor(dc, colour);
  FillBox(dc, x0, y0, x1 - x0, thickness);
  FillBox(dc, x0, y1 - thickness, x1 - x0, thickness);
  FillBox(dc, x0, y0, thickness, y1 - y0);
  FillBox(dc, x1 - thickness, y0, thickness, y1 - y0);
}

struct CellChoice {
  int column, row;
  const Bitmap* other = nullptr;  // a picture in place of the kind's cells
};

// Which cell a check, radio or switch kind shows for the painter.
CellChoice cell_for(const PaintState& s, Painter p) {
  // This is the low bit alone, so an indeterminate value of 2 gives 0 here. The next line keeps
  // the whole masked value, which lets the three-state switch reach its third column.
  const int check = int(s.status & 1);
  const int state = int(s.status & BUTTON_STATUS_CHECK_MASK);
  const bool d = s.disabled;
  const bool framed = s.style & BUTTON_STYLE_FRAMED;
  switch (s.kind) {
    case BUTTON_STYLE_RADIO:
    case BUTTON_STYLE_AUTO_RADIO:
      // Rows of the radio picture: a focused unframed button takes row 0, the plain look row 1 and
      // the disabled look row 2. A framed one stays in row 1 on focus, since Paint draws a ring
      // round the whole button instead.
      if (p == Painter::kFocused) return {check, framed ? 1 : 0};
      if (p == Painter::kPushed) return {check, 1};
      return {p == Painter::kChecked ? 1 : 0, d ? 2 : 1};
    case BUTTON_STYLE_ONOFF_THREE_STATE:
      if (p == Painter::kFocused) return {state, 1};
      if (p == Painter::kPushed) return {check, 0};
      return {p == Painter::kChecked ? 1 : p == Painter::kIndeterminate ? 2 : 0, d ? 2 : 0};
    case BUTTON_STYLE_ONOFF:
      // If the focused picture is missing, other stays null and paint_cell_kind falls back to the
      // same column in row 0 of the ordinary switch picture.
      if (p == Painter::kFocused) return {check, 0, stock("onoffSel", false)};
      if (p == Painter::kPushed) return {check, 0};
      return {p == Painter::kChecked ? 1 : 0, d ? 1 : 0};
    default:  // check boxes and three-state boxes
      // Focused and pushed share one cell; for an unframed box the ring added in paint_cell_kind
      // tells them apart.
      if (p == Painter::kFocused || p == Painter::kPushed) return {check, 0};
      return {p == Painter::kChecked ? 1 : 0, d ? 1 : 0};
  }
}

void paint_cell_kind(PaintState& s, Painter p) {
  const Cells cells = CellsOf(s.kind);
  // The two switch kinds are drawn at the client origin and ignore the glyph rectangle, although
  // their caption was still laid out to leave room for the cell.
  const bool at_origin = s.kind == BUTTON_STYLE_ONOFF_THREE_STATE || s.kind == BUTTON_STYLE_ONOFF;
  const int x = at_origin ? 0 : s.layout.glyph.left, y = at_origin ? 0 : s.layout.glyph.top;
  // The indeterminate box has no cell in the check box picture, whose two columns are unchecked
  // and checked, so it comes from a separate stock picture. The return applies even when that
  // picture is missing, leaving the box undrawn.
  if (p == Painter::kIndeterminate && s.kind <= BUTTON_STYLE_AUTO_THREE_STATE) {
    if (const Bitmap* boxes = stock("button", true)) FillBoxWithBitmapPiece(s.dc, x, y, 16, 16, 32, 0, FALSE, boxes);
    return;
  }
  const CellChoice choice = cell_for(s, p);
  if (choice.other) {
    // The replacement picture has its own grid of two columns and one row, so it must not be cut
    // with the 2 by 2 grid of the ordinary switch.
    draw_cell(s.dc, Cells{choice.other, 2, 1}, choice.column, choice.row, x, y);
    return;
  }
  draw_cell(s.dc, cells, choice.column, choice.row, x, y);
  const bool check_box = s.kind == BUTTON_STYLE_CHECKBOX || s.kind == BUTTON_STYLE_AUTO_CHECKBOX ||
                         s.kind == BUTTON_STYLE_THREE_STATE || s.kind == BUTTON_STYLE_AUTO_THREE_STATE;
  // The ring lies 2 pixels outside the cell. Framed boxes are left out because Paint outlines
  // their whole client on focus.
  if (check_box && p == Painter::kFocused && !(s.style & BUTTON_STYLE_FRAMED) && cells.picture)
    outline(s.dc, GetWindowElementColorEx(s.button, WE_wec_frame_control_hilite), x - 2, y - 2, x + cells.width() + 2,
            y + cells.height() + 2, 2);
}

void paint_arrow(PaintState& s, Painter p) {
  const Cells cells = CellsOf(BUTTON_STYLE_ARROW);
  const bool second = (s.style & kAlignMask) == kAlignSecondColumn;
  int column = second ? 1 : 0, row = 0;
  // Disabled is tested before focus and wins. Its two looks share column 2, and the row tells them
  // apart: row 0 for the second-column arrow, row 1 for the other. A pushed arrow looks like a
  // normal one.
  if (s.disabled) {
    column = 2;
    row = second ? 0 : 1;
  } else if (p == Painter::kFocused) {
    row = 1;
  }
  draw_cell(s.dc, cells, column, row, 0, 0);
}

void paint_push(PaintState& s, Painter p) {
  // The two push kinds differ only in the pushed state: the highlighting kind keeps the
  // highlighted strip while pressed, and the plain one returns to the normal strip.
  const bool hilite = p == Painter::kFocused || (p == Painter::kPushed && s.kind == BUTTON_STYLE_PUSH_HILITE);
  if (const Bitmap* strip = strip_of(s.kind, hilite, false))
    FillBoxWithBitampCombineEx(s.dc, 0, 0, width_of(s.client), height_of(s.client), strip, TRUE, TRUE, FALSE, FALSE);
}

void paint_default_push(PaintState& s, Painter p) {
  const bool outlined = (s.style & kAlignMask) != kAlignNoOutline;
  const int w = width_of(s.client), h = height_of(s.client);
  if (p == Painter::kFocused) {
    SetBrushColor(s.dc, GetWindowElementColorEx(s.button, WE_wec_frame_control_hilite));
    FillBox(s.dc, 0, 0, w, h);
    SetPenColor(s.dc, SysPixelIndex[SYSCOLOR_DARKGRAY]);
  } else {
    SetBrushColor(s.dc, GetWindowBkColor(s.button));
    FillBox(s.dc, 0, 0, w, h);
    if (p != Painter::kPushed) SetPenColor(s.dc, SysPixelIndex[SYSCOLOR_LIGHTWHITE]);
  }
  if (outlined) Rectangle(s.dc, 0, 0, w - 1, h - 1);
}

void draw_picture(HDC dc, const Bitmap* picture, const Rect& at, bool keyed) {
  // The empty test matters as much as the null test, because layouts without a picture leave zero
  // rectangles. The rectangle is sized from the button's own picture, so without one a skin
  // foreground is not drawn either.
  if (picture && width_of(at) > 0 && height_of(at) > 0)
    FillBoxWithBitmapEx(dc, at.left, at.top, width_of(at), height_of(at), picture, keyed);
}

void draw_check_mark(PaintState& s) {
  const Bitmap* mark = CheckMark();
  if (!mark) return;
  const int y = s.client.top + (height_of(s.client) - int(mark->height)) / 2;
  FillBoxWithBitmapEx(s.dc, s.client.right - kMarkRoom, y, int(mark->width), int(mark->height), mark, TRUE);
}

void paint_picture_push(PaintState& s, Painter p) {
  const bool focused = p == Painter::kFocused;
  // Pushing or focusing a disabled button suppresses its disabled look, so the strip, the skin
  // pair and the check mark below all follow this one flag.
  const bool disabled_look = s.disabled && p != Painter::kPushed && !focused;
  if (const Bitmap* strip = strip_of(s.kind, focused, disabled_look))
    FillBoxWithBitampCombineEx(s.dc, 0, 0, width_of(s.client), height_of(s.client), strip, TRUE, TRUE, FALSE, FALSE);
  auto* own = reinterpret_cast<const Bitmap*>(GetWindowAdditionalData(s.button));
  SkinPair pair = SkinPairOf(s.button, focused ? 2 : 1);
  // The skin's foreground replaces the button's own picture on focus alone; if the skin has none,
  // the own picture stays.
  const Bitmap* foreground = focused && pair.foreground ? pair.foreground : own;
  if (disabled_look) {
    const SkinPair off = SkinPairOf(s.button, 3);
    // Each half is replaced separately, so a skin with just a disabled foreground keeps the
    // background already chosen.
    if (off.background) pair.background = off.background;
    if (off.foreground) foreground = off.foreground;
  }
  // The background is sized from the button's own picture, so without that picture there is no
  // size to draw it at.
  if (pair.background && own) {
    const int w = bitmap_width(own), h = bitmap_height(own);
    // The inset is given up when the picture would not fit beside it: a 40 wide picture in a 44
    // wide client needs 46 and starts at 0.
    const int x = w + kFramedInset <= width_of(s.client) ? kFramedInset : 0;
    draw_picture(s.dc, pair.background, centred_vertically(x, s.client, w, h), true);
  }
  draw_picture(s.dc, foreground, s.layout.glyph, true);
  if (s.kind == BUTTON_STYLE_PICTURE_FRAME && (focused || disabled_look)) draw_check_mark(s);
}

void paint_skinned(PaintState& s, Painter p) {
  SkinPair pair = SkinPairOf(s.button, 1);
  // The state 1 foreground of the skin is discarded here; in the normal and pushed looks the
  // picture comes from the window's additional data.
  pair.foreground = reinterpret_cast<const Bitmap*>(GetWindowAdditionalData(s.button));
  if (p == Painter::kFocused) {
    const SkinPair hover = SkinPairOf(s.button, 2);
    if (hover.foreground) pair.foreground = hover.foreground;
    if (hover.background) pair.background = hover.background;
  } else if (s.disabled && p != Painter::kPushed) {
    const SkinPair off = SkinPairOf(s.button, 3);
    if (off.foreground) pair.foreground = off.foreground;
    if (off.background) pair.background = off.background;
  }
  const bool keyed = (s.style & kContentMask) == kContentKeyed;
  draw_picture(s.dc, pair.background, s.layout.backdrop, keyed);
  draw_picture(s.dc, pair.foreground, s.layout.glyph, keyed);
}

DWORD rgb_of(HDC dc, DWORD pixel) {
  uint8_t r, g, b;
  Pixel2RGB(dc, pixel, &r, &g, &b);
  // Red goes into the lowest byte. flat_half unpacks channel i by shifting 8 * i and passes the
  // channels to RGB2Pixel as red, green, blue, so both places depend on this order.
  return DWORD(r) | DWORD(g) << 8 | DWORD(b) << 16;
}

// One half of the flat face: lines from the middle towards an edge, the
// colour stepping from start to end.
void flat_half(HDC dc, const Rect& c, int from, int to, int direction, DWORD start, DWORD end, int steps_over) {
  int step[3];
  ComputeGradientStep(steps_over, end, start, step);
  int value[3];
  // Each channel is kept as 16.16 fixed point so that steps smaller than one colour level add up:
  // level 200 is held as 200 << 16 and read back by shifting right 16.
  for (int i = 0; i < 3; ++i) value[i] = int(start >> (8 * i) & 0xFF) << 16;
  // The line at to is drawn as well. The loop ends on equality with the line after it, so from
  // must not already lie beyond that line in the given direction.
  for (int y = from; y != to + direction; y += direction) {
    const int from_edge = std::min(y - c.top, c.bottom - 1 - y);
    const int shorter = from_edge <= 2 ? 3 - from_edge : 0;
    auto channel = [&](int i) { return uint8_t(std::clamp(value[i] >> 16, 0, 255)); };
    SetBrushColor(dc, RGB2Pixel(dc, channel(0), channel(1), channel(2)));
    FillBox(dc, c.left + shorter, y, width_of(c) - 2 * shorter, 1);
    for (int i = 0; i < 3; ++i) value[i] += step[i];
  }
}

void paint_flat(PaintState& s, Painter p) {
  // Everything but the normal painter takes the pushed colours, so focused, checked and
  // indeterminate flat buttons have the same face as a pressed one.
  const bool pushed_colours = p != Painter::kNormal;
  const DWORD start = rgb_of(s.dc, GetWindowElementColorEx(s.button, pushed_colours ? WE_bkc_pushbutton_start_pushed
                                                                                    : WE_bkc_pushbutton_start_normal));
  const DWORD end = rgb_of(s.dc, GetWindowElementColorEx(s.button, pushed_colours ? WE_bkc_pushbutton_end_pushed
                                                                                  : WE_bkc_pushbutton_end_normal));
  const Rect& c = s.client;
  const int middle = c.top + height_of(c) / 2;
  // Each half covers about half the height. With the pushed colours the gradient is therefore
  // spread over roughly the lines drawn, while the normal face spreads it over twice as many and
  // each half stops near the midpoint. For a height of 40 that is 20 steps against 40.
  const int steps = pushed_colours ? height_of(c) / 2 : height_of(c);
  flat_half(s.dc, c, middle, c.top + 2, -1, start, end, steps);
  flat_half(s.dc, c, middle + 1, c.bottom - 3, 1, start, end, steps);
  SetBrushColor(s.dc, GetWindowElementColorEx(s.button, WE_wec_frame_control_normal));
  // The border sides stop 2 pixels short of the corners, and the four single pixels below join
  // them diagonally. Those pixels take their colour from the current brush, so the brush must not
  // change in between.
  FillBox(s.dc, c.left + 2, c.top, width_of(c) - 4, 1);
  FillBox(s.dc, c.left + 2, c.bottom - 1, width_of(c) - 4, 1);
  FillBox(s.dc, c.left, c.top + 2, 1, height_of(c) - 4);
  FillBox(s.dc, c.right - 1, c.top + 2, 1, height_of(c) - 4);
  SetPixel(s.dc, c.left + 1, c.top + 1, GetBrushColor(s.dc));
  SetPixel(s.dc, c.right - 2, c.top + 1, GetBrushColor(s.dc));
  SetPixel(s.dc, c.left + 1, c.bottom - 2, GetBrushColor(s.dc));
  SetPixel(s.dc, c.right - 2, c.bottom - 2, GetBrushColor(s.dc));
  // The caption moves one pixel right and down to look pressed. This works because paint_state
  // runs before paint_caption on the same PaintState; checked and indeterminate buttons do not
  // move.
  if (p == Painter::kPushed || p == Painter::kFocused) {
    s.layout.caption.left += 1;
    s.layout.caption.right += 1;
    s.layout.caption.top += 1;
    s.layout.caption.bottom += 1;
  }
}

bool is_flat(const PaintState& s) {
  // The style bit alone is not enough: a push button carrying it keeps its normal painter.
  // Three-state boxes are named here because IsCellKind answers false for them.
  return (s.style & BUTTON_STYLE_FLAT) &&
         (IsCellKind(s.kind) || s.kind == BUTTON_STYLE_THREE_STATE || s.kind == BUTTON_STYLE_AUTO_THREE_STATE);
}

void paint_state(PaintState& s) {
  const Painter p = choose_painter(s);
  // The flat test comes before the switch because flat buttons share their kinds with the cell
  // painters, which would otherwise draw them.
  if (is_flat(s)) return paint_flat(s, p);
  switch (s.kind) {
    case BUTTON_STYLE_PUSH:
    case BUTTON_STYLE_PUSH_HILITE: return paint_push(s, p);
    case BUTTON_STYLE_DEFAULT_PUSH: return paint_default_push(s, p);
    case BUTTON_STYLE_PICTURE_PUSH:
    case BUTTON_STYLE_PICTURE_FRAME: return paint_picture_push(s, p);
    case BUTTON_STYLE_SKINNED: return paint_skinned(s, p);
    case BUTTON_STYLE_ARROW: return paint_arrow(s, p);
    default:
      if (s.kind <= BUTTON_STYLE_ONOFF) paint_cell_kind(s, p);
      return;
  }
}

// ---- caption ----------------------------------------------------------------

uint32_t caption_alignment(const PaintState& s) {
  // The alignment bits have two uses. For the default push and skinned kinds they choose a look,
  // so each has its own mapping; the other push, picture and flat buttons ignore them. The switch
  // below serves what is left: the cell kinds, three-state boxes and the arrow.
  const DWORD align = s.style & kAlignMask;
  if (s.kind == BUTTON_STYLE_PUSH || s.kind == BUTTON_STYLE_PUSH_HILITE || is_flat(s)) return 0x5;
  if (s.kind == BUTTON_STYLE_DEFAULT_PUSH) return align == kAlignNoOutline ? 0x4 : 0x5;
  if (s.kind == BUTTON_STYLE_SKINNED) return align == kAlignBeside ? 0x4 : align == kAlignOverBottom ? 0x9 : 0x5;
  if (s.kind == BUTTON_STYLE_PICTURE_PUSH || s.kind == BUTTON_STYLE_PICTURE_FRAME) return 0x4;
  switch (align) {
    case 0x200: return 0x6;
    case 0x300: return 0x5;
    case 0x400: return 0x1;
    case 0x800: return 0x8;
    default: return 0x4;
  }
}

DWORD caption_colour(const PaintState& s) {
  const HWND b = s.button;
  const bool beside = s.kind == BUTTON_STYLE_SKINNED && (s.style & kAlignMask) == kAlignBeside;
  const bool focused = s.status & BUTTON_STATUS_FOCUSED;
  // Disabled returns before the focus tests in this function, so a disabled button that has the
  // focus still gets a disabled caption colour.
  if (s.disabled) {
    if (s.kind == BUTTON_STYLE_PICTURE_FRAME) return GetWindowElementColorEx(b, WE_fc_control_selected);
    if (beside) return SysPixelIndex[SYSCOLOR_LIGHTWHITE];
    return GetWindowElementColorEx(b, WE_fc_control_disabled);
  }
  if (beside) return SysPixelIndex[focused ? SYSCOLOR_BLACK : SYSCOLOR_LIGHTWHITE];
  const bool picture_kind = s.kind == BUTTON_STYLE_PICTURE_PUSH || s.kind == BUTTON_STYLE_PICTURE_FRAME;
  if (picture_kind && focused) return GetWindowElementColorEx(b, WE_fc_control_hilite);
  const bool plain_push = s.kind == BUTTON_STYLE_PUSH || s.kind == BUTTON_STYLE_DEFAULT_PUSH ||
                          s.kind == BUTTON_STYLE_PUSH_HILITE || is_flat(s);
  // A pushed or checked button skips this highlight even when focused, and falls through to the
  // additional data test and the normal colour.
  if (plain_push && focused && !(s.status & (BUTTON_STATUS_PUSHED | 1)))
    return GetWindowElementColorEx(b, WE_fc_control_hilite);
  // For picture and skinned kinds the additional data is a bitmap pointer, so it is compared with
  // the marker value only for the other kinds.
  if (!picture_kind && s.kind != BUTTON_STYLE_SKINNED && GetWindowAdditionalData(b) == kHiliteCaptionData)
    return GetWindowElementColorEx(b, WE_fc_control_hilite);
  return GetWindowElementColorEx(b, WE_fc_control_normal);
}

void paint_image(PaintState& s) {
  auto* image = reinterpret_cast<const Bitmap*>(DataOf(s.button)->image);
  if (!image) return;
  const int cw = width_of(s.client), ch = height_of(s.client);
  if (s.style & BUTTON_STYLE_AUTO_SIZE) {
    const int w = int(image->width), h = int(image->height);
    // The client leaves 2 pixels at the left and top and 3 at the right and bottom. In a 60 by 30
    // client a 40 by 20 image fits and is centred at 10, 5; a 40 by 28 one exceeds the 25
    // available, so it is pinned to 2, 2 and clipped.
    if (w > cw - 5 || h > ch - 5) {
      const Rect clip{2, 2, cw - 3, ch - 3};
      ClipRectIntersect(s.dc, &clip);
      FillBoxWithBitmapEx(s.dc, 2, 2, w, h, image, TRUE);
    } else {
      FillBoxWithBitmapEx(s.dc, (cw - w) / 2, (ch - h) / 2, w, h, image, TRUE);
    }
    return;
  }
  // Without the auto-size style the image is drawn at the client's size less the margins, whatever
  // its own proportions.
  FillBoxWithBitmapEx(s.dc, 2, 2, cw - 5, ch - 5, image, TRUE);
}

void paint_caption(PaintState& s) {
  const DWORD content = s.style & kContentMask;
  // The picture-only alignment suppresses the caption, but image content is let through because it
  // is drawn by this function too.
  if ((s.style & kAlignMask) == kAlignPictureOnly && content != BUTTON_STYLE_IMAGE) return;
  SelectControlFont(s.button, s.dc);
  if (content == BUTTON_STYLE_IMAGE) return paint_image(s);
  const char* caption = GetWindowCaption(s.button);
  if (!caption || !*caption) return;
  const uint32_t line = (s.style & BUTTON_STYLE_MULTILINE) ? TEXTFMT_WORDBREAK : TEXTFMT_SINGLELINE;
  Rect r = s.layout.caption;
  // The text lies over a face that is already painted, so its background must stay transparent or
  // it would cover strip and pictures.
  SetBkMode(s.dc, BM_TRANSPARENT);
  // This content bypasses caption_colour and caption_alignment, so focus highlighting and the
  // alignment bits have no effect on it.
  if (content == kContentPlainCaption) {
    SetTextColor(s.dc, GetWindowElementColorEx(s.button, s.disabled ? WE_fc_control_disabled : WE_fc_control_normal));
    DrawTextOmitted(s.dc, caption, -1, &r, line | TEXTFMT_VCENTER, width_of(r));
    return;
  }
  // Any remaining content value, such as the keyed one of skinned buttons, shows no caption.
  if (content != 0 && content != kContentReserveRight && content != kContentCaption) return;
  SetBkColor(s.dc, GetWindowBkColor(s.button));
  SetTextColor(s.dc, caption_colour(s));
  const bool picture_kind =
      s.kind == BUTTON_STYLE_PICTURE_PUSH || s.kind == BUTTON_STYLE_PICTURE_FRAME || s.kind == BUTTON_STYLE_SKINNED;
  if (!s.disabled && !picture_kind && GetWindowAdditionalData(s.button) == kHiliteCaptionData)
    SetBkColor(s.dc, GetWindowElementColorEx(s.button, WE_bkc_control_selected));
  DrawTextOmitted(s.dc, caption, -1, &r, line | caption_alignment(s), width_of(r));
}

}  // namespace

bool IsCellKind(int kind) {
  // Three-state boxes and the arrow also have cells in CellsOf but are not listed here, as LayOut
  // places them in its last branch. Adding one here would send it through lay_out_cell_kind and
  // move its glyph to the left.
  switch (kind) {
    case BUTTON_STYLE_CHECKBOX:
    case BUTTON_STYLE_AUTO_CHECKBOX:
    case BUTTON_STYLE_RADIO:
    case BUTTON_STYLE_AUTO_RADIO:
    case BUTTON_STYLE_ONOFF_THREE_STATE:
    case BUTTON_STYLE_ONOFF: return true;
    default: return false;
  }
}

// The division drops any remainder, so a 50 wide picture in 3 columns has 16 wide cells. A grid
// with zero columns or rows must not be built.
int Cells::width() const { return picture ? int(picture->width) / columns : 0; }
int Cells::height() const { return picture ? int(picture->height) / rows : 0; }

Cells CellsOf(int kind) {
  // The grids must match the indexes used by cell_for and paint_arrow: the radio picture needs its
  // third row for disabled, the arrow its third column. The picture is looked up again on each
  // call.
  switch (kind) {
    case BUTTON_STYLE_CHECKBOX:
    case BUTTON_STYLE_AUTO_CHECKBOX:
    case BUTTON_STYLE_THREE_STATE:
    case BUTTON_STYLE_AUTO_THREE_STATE: return Cells{stock("checkbox", false), 2, 2};
    case BUTTON_STYLE_RADIO:
    case BUTTON_STYLE_AUTO_RADIO: return Cells{stock("radiobutton", false), 2, 3};
    case BUTTON_STYLE_ONOFF_THREE_STATE: return Cells{stock("onoff3state", false), 3, 3};
    case BUTTON_STYLE_ONOFF: return Cells{stock("onoff", false), 2, 2};
    case BUTTON_STYLE_ARROW: return Cells{stock("button_arrow", true), 3, 2};
    default: return Cells{nullptr, 1, 1};
  }
}

Layout LayOut(HWND button, const Rect& c) {
  const DWORD style = GetWindowStyle(button);
  const int kind = KindOf(style);
  // This caption rectangle is the default, and the glyph and backdrop start empty. Branches that
  // return early leave them so, which keeps draw_picture from drawing into them.
  Layout l{Rect{c.left + 2, c.top + 2, c.right - 1, c.bottom - 1}, Rect{}, Rect{}};
  if (kind == BUTTON_STYLE_PUSH || kind == BUTTON_STYLE_DEFAULT_PUSH || kind == BUTTON_STYLE_PUSH_HILITE ||
      (style & BUTTON_STYLE_FLAT))
    return l;
  // This content is tested before the kind, so it overrides the layouts below, including those of
  // picture and skinned buttons.
  if ((style & kContentMask) == kContentReserveRight) {
    l.caption = Rect{c.left + 1, c.top + 1, c.right - kMarkRoom, c.bottom - 1};
    return l;
  }
  if (IsCellKind(kind)) {
    lay_out_cell_kind(button, style, c, l);
  } else if (kind == BUTTON_STYLE_PICTURE_PUSH || kind == BUTTON_STYLE_PICTURE_FRAME) {
    lay_out_picture_push(button, style, c, l);
  } else if (kind == BUTTON_STYLE_SKINNED) {
    lay_out_skinned(button, style, c, l);
  } else {
    // Three-state boxes keep their glyph in the room at the right of the
    // caption; the arrow draws at the client origin.
    l.caption = Rect{c.left + 1, c.top + 1, c.right - kMarkRoom, c.bottom - 1};
    const Cells cells = CellsOf(kind);
    if (kind != BUTTON_STYLE_ARROW)
      l.glyph = centred_vertically(c.right - kMarkRoom + 1, c, cells.width(), cells.height());
  }
  return l;
}

SkinPair SkinPairOf(HWND button, int state) {
  // The lock covers both the lookup and the copying of the two pointers. It ends on return, so the
  // bitmaps themselves must stay alive until the caller has drawn them.
  WindowsWriteLock guard;
  auto* w = static_cast<WindowFields*>(live_locked(button));
  // A window that is no longer live or a state outside 1 to 3 gives an empty pair, which the
  // painters treat as a skin without pictures. State 1 maps to index 0.
  if (!w || state < 1 || state > 3) return SkinPair{};
  const SkinBitmaps& pair = w->skin_bitmaps[state - 1];
  return SkinPair{pair.foreground, pair.background};
}

void Paint(HWND button) {
  HDC dc = BeginPaint(button);
  // The initialiser is positional, so it must follow the member order of PaintState. The kind,
  // disabled flag, client and layout are placeholders until the next lines fill them from the
  // style. DataOf is dereferenced untested, so the button needs its record by now.
  PaintState s{button, dc, GetWindowStyle(button), DataOf(button)->status, 0, false, Rect{}, Layout{}};
  s.kind = KindOf(s.style);
  s.disabled = s.style & STYLE_DISABLED;
  GetClientRect(button, &s.client);
  // The layout needs the client rectangle, and both paint steps need the layout. The face comes
  // before the caption, which is drawn over it.
  s.layout = LayOut(button, s.client);
  paint_state(s);
  paint_caption(s);
  // The ring goes on last so that neither face nor caption covers it.
  if ((s.status & BUTTON_STATUS_FOCUSED) && (s.style & BUTTON_STYLE_FRAMED))
    outline(dc, GetWindowElementColorEx(button, WE_wec_frame_control_hilite), 0, 0, width_of(s.client),
            height_of(s.client), 2);
  EndPaint(button, dc);
}

}  // namespace button
