// "static": labels, framed labels, group boxes, coloured and outlined
// rectangles, icons and bitmaps. It only paints, answers the tip questions
// and, with its notify style, reports clicks and the pointer crossing it.
#include <algorithm>
#include <cstring>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "lumgui/bitmap.h"
#include "lumgui/controls.h"
#include "lumgui/dialog.h"
#include "lumgui/draw.h"
#include "lumgui/font.h"
#include "lumgui/gal.h"
#include "lumgui/gdi.h"
#include "lumgui/icon.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/nonclient.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/text.h"
#include "lumgui/window.h"

namespace {

// Messages enter through StaticCtrlProc(), and the low four style bits choose how a control is
// treated. create() settles which controls notify their parent and which shorten their caption;
// painting, hit testing and the tip answers read those style bits later. paint() puts the font and
// text colour on the DC and then hands over to the painter for the kind. All state lives in the
// window itself: its styles, caption, background colour and, in the second additional data slot,
// the icon or bitmap, which must stay valid while it is set there.
constexpr DWORD kStaticKindMask = 0xF;
constexpr DWORD kLabelMarks = 0x4000 | STATIC_STYLE_DIM_TEXT;
constexpr DWORD kTabStop = 0x10000;
constexpr int kTextInset = 8;

int kind_of(HWND w) { return int(GetWindowStyle(w) & kStaticKindMask); }
bool has_style(HWND w, DWORD bits) { return (GetWindowStyle(w) & bits) != 0; }
bool has_ellipsis(HWND w) { return (GetWindowExStyle(w) & EXSTYLE_ELLIPSIS_TIP) != 0; }
// Turns a missing caption into an empty one, so that callers can measure it or read its first
// character without a null test.
const char* caption_of(HWND w) {
  const char* caption = GetWindowCaption(w);
  return caption ? caption : "";
}

// A window without a font counts as size 0, which makes the height test in create() pass for any
// height.
int font_size_of(HWND w) {
  LogFont* font = GetWindowFont(w);
  return font ? font->size : 0;
}

Rect client_of(HWND w) {
  Rect r{};
  GetClientRect(w, &r);
  return r;
}

Size text_size(HDC dc, const char* text) {
  Size size{};
  GetTextExtent(dc, text, -1, &size);
  return size;
}

// The caption's size in the control's own font, measured on a client DC.
Size measure_caption(HWND w) {
  // Used outside painting, where no paint DC exists, so the font has to be selected here before
  // measuring. The DC must be released on the way out.
  HDC dc = GetClientDC(w);
  SelectFont(dc, GetWindowFont(w));
  Size size = text_size(dc, caption_of(w));
  ReleaseDC(dc);
  return size;
}

void create(HWND w) {
  // The value given at creation is copied to the second slot because paint_icon(), paint_bitmap()
  // and the two image messages work on that one.
  SetWindowAdditionalData2(w, GetWindowAdditionalData(w));
  const int kind = kind_of(w);
  if (kind == STATIC_STYLE_MENU_FILL) SetWindowBkColor(w, GetWindowElementColorEx(w, WE_bkc_menuitem_normal));
  // These marks include the dim text style, so text_colour() gives a label the disabled colour
  // unless it is also highlighted.
  if (kind == STATIC_STYLE_LABEL) IncludeWindowStyle(w, kLabelMarks);
  if (kind == STATIC_STYLE_SELECTED_FILL) SetWindowBkColor(w, GetWindowElementColorEx(w, WE_bkc_control_selected));
  const Rect client = client_of(w);
  // Marks a control with room for two lines. With font size 16 a client height of 32 gets the mark
  // and 31 does not.
  if (kind != STATIC_STYLE_GROUP_BOX && client.bottom - client.top >= 2 * font_size_of(w))
    IncludeWindowStyle(w, kTabStop);
  // Controls without the mark, and labels of any height, report the pointer and shorten a long
  // caption. Controls that keep the mark can still wrap their text, because paint_text() forces a
  // single line wherever the ellipsis style is set.
  if (!has_style(w, kTabStop) || kind == STATIC_STYLE_LABEL) {
    IncludeWindowStyle(w, STATIC_STYLE_NOTIFY);
    IncludeWindowExStyle(w, EXSTYLE_ELLIPSIS_TIP);
  }
}

// The first match wins: disabled beats highlighted, and highlighted beats dim.
DWORD text_colour(HWND w) {
  const DWORD style = GetWindowStyle(w);
  if (style & STYLE_DISABLED) return GetWindowElementColorEx(w, WE_fc_control_disabled);
  if (style & STATIC_STYLE_HILITE_TEXT) return GetWindowElementColorEx(w, WE_fc_control_hilite);
  if (style & STATIC_STYLE_DIM_TEXT) return GetWindowElementColorEx(w, WE_fc_control_disabled);
  return GetWindowElementColorEx(w, WE_fc_control_normal);
}

void paint_text(HWND w, HDC dc, const Rect& client) {
  const int kind = kind_of(w);
  const char* caption = caption_of(w);
  Rect r = client;
  uint32_t format = TEXTFMT_WORDBREAK;
  if (kind == STATIC_STYLE_CENTER) format |= TEXTFMT_CENTER;
  if (kind == STATIC_STYLE_RIGHT) format |= TEXTFMT_RIGHT;
  // Replaces the flags instead of adding to them, since word breaking must go for this kind.
  if (kind == STATIC_STYLE_LEFT_NOWRAP) format = TEXTFMT_SINGLELINE | TEXTFMT_EXPANDTABS;
  bool vcenter = has_style(w, STATIC_STYLE_VCENTER);
  // Framed text keeps 8 pixels clear on both sides and is centred vertically whatever the style
  // says.
  if (kind == STATIC_STYLE_FRAMED) {
    r.left += kTextInset;
    r.right -= kTextInset;
    vcenter = true;
  }
  // A caption with a line end is two lines however short: as one line its
  // line end would be drawn as a glyph (an empty box in some faces).
  const bool one_line = caption && !std::strpbrk(caption, "\r\n");
  // Vertical centring is asked for together with the single-line flag, so a caption that has to
  // wrap starts at the top instead. In a framed control 100 wide the room is 84: a caption 84 wide
  // is centred on one line, one of 85 wraps.
  if (vcenter && one_line && text_size(dc, caption).cx <= r.right - r.left)
    format |= TEXTFMT_SINGLELINE | TEXTFMT_VCENTER;
  SetBkMode(dc, BM_TRANSPARENT);
  SetBkColor(dc, GetWindowBkColor(w));
  if (has_style(w, STATIC_STYLE_NO_PREFIX)) format |= 0x800;
  // Shortening works on one line, so this branch adds the single-line and centring flags even
  // where the test above did not.
  if (has_ellipsis(w))
    DrawTextOmitted(dc, caption, -1, &r, format | TEXTFMT_SINGLELINE | TEXTFMT_VCENTER, r.right - r.left);
  else
    DrawTextEx2(dc, caption, -1, &r, 0, format, nullptr);
}

// A label's frame edge is at most two rows; its text's ink keeps one more
// row clear of it.
constexpr int kFrameClearance = 3;

// The line's top y, moved only as far as its ink needs to keep clear of the
// frame (marks above some scripts' letters reach the line's very top); ink
// taller than the room left is centred.
int clear_of_frame(HDC dc, const char* caption, const Rect& client, int y) {
  // The ink rows count from the line's top. With a client of 0 to 24 and ink from 4 to 18, y may
  // lie between -1 and 3, so a y of 4 becomes 3. Without ink rows to go by, y is returned
  // unchanged.
  int top = 0, bottom = 0;
  if (GetTextInkRows(dc, caption, -1, &top, &bottom) != 1) return y;
  const int highest = client.top + kFrameClearance - top;
  const int lowest = client.bottom - kFrameClearance - bottom;
  // Ink from 0 to 20 in the same 24 rows gives a highest of 3 and a lowest of 1, so it is centred
  // at y 2. This return also keeps the bounds in order for std::clamp, which requires the low one
  // not to exceed the high one.
  if (highest > lowest) return client.top + (client.bottom - client.top - (bottom - top)) / 2 - top;
  return std::clamp(y, highest, lowest);
}

void paint_line(HWND w, HDC dc, const Rect& client) {
  SetBkMode(dc, BM_TRANSPARENT);
  SetBkColor(
      dc, kind_of(w) == STATIC_STYLE_LABEL ? GetWindowElementColorEx(w, WE_bkc_control_normal) : GetWindowBkColor(w));
  const char* caption = caption_of(w);
  const Size size = text_size(dc, caption);
  int y = client.top + (client.bottom - size.cy - client.top) / 2;
  if (kind_of(w) == STATIC_STYLE_LABEL) y = clear_of_frame(dc, caption, client, y);
  const int width = client.right - client.left;
  // The 12 pixels held back are the inset of 8 on the left and 4 on the right. caption_cut() uses
  // the same limit for labels, so change both together.
  if (has_ellipsis(w)) {
    TextOutOmitted(dc, kTextInset, y, caption, -1, width - 12);
  } else if (size.cx > width) {
    TextOutLen(dc, 0, 0, caption, -1);
  } else {
    // Text that fits, but not behind the full inset, is moved to the right edge. In a width of
    // 100, text 92 wide starts at 8 and text 95 wide starts at 5.
    const int x = size.cx + kTextInset > width ? client.right - size.cx - client.left : kTextInset;
    TextOutLen(dc, x, y, caption, -1);
  }
}

// Without the real-size style the icon is stretched over the whole client area, and the centring
// style has no effect.
void paint_icon(HWND w, HDC dc, const Rect& client) {
  auto* icon = reinterpret_cast<const Icon*>(GetWindowAdditionalData2(w));
  if (!icon) return;
  int x = 0, y = 0, width = client.right - client.left, height = client.bottom - client.top;
  if (has_style(w, STATIC_STYLE_REAL_SIZE_IMAGE)) {
    int iw = 0, ih = 0;
    GetIconSize(icon, &iw, &ih);
    // The offsets are taken while width and height still hold the client size. An icon larger than
    // the client gets negative offsets and is cropped on both sides: 32 in a width of 20 starts at
    // -6.
    if (has_style(w, STATIC_STYLE_CENTER_IMAGE)) {
      x = (width - iw) / 2;
      y = (height - ih) / 2;
    }
    width = iw;
    height = ih;
  }
  DrawIcon(dc, x, y, width, height, icon);
}

void paint_bitmap(HWND w, HDC dc, const Rect& client) {
  auto* bitmap = reinterpret_cast<const Bitmap*>(GetWindowAdditionalData2(w));
  if (!bitmap) return;
  int x = 0, y = 0, width = client.right - client.left, height = client.bottom - client.top;
  if (has_style(w, STATIC_STYLE_REAL_SIZE_IMAGE)) {
    if (has_style(w, STATIC_STYLE_CENTER_IMAGE)) {
      x = (width - int(bitmap->width)) / 2;
      y = (height - int(bitmap->height)) / 2;
    }
    // Set after the centring above, which needs the client's size and not the bitmap's.
    width = int(bitmap->width);
    height = int(bitmap->height);
  }
  FillBoxWithBitmapEx(dc, x, y, width, height, bitmap, FALSE);
  // The outline keeps to the client origin even for a centred bitmap.
  SetPenColor(dc, SysPixelIndex[SYSCOLOR_LIGHTWHITE]);
  Rectangle(dc, 0, 0, width - 1, height - 1);
}

void paint_outline(HWND w, HDC dc, const Rect& client) {
  // Indexed by the distance from the black frame kind, so the three frame kinds must keep
  // consecutive values in the order black, grey, white. paint() calls this for those kinds alone.
  static constexpr int kPens[] = {SYSCOLOR_BLACK, SYSCOLOR_LIGHTGRAY, SYSCOLOR_LIGHTWHITE};
  SetPenColor(dc, SysPixelIndex[kPens[kind_of(w) - STATIC_STYLE_BLACK_FRAME]]);
  Rectangle(dc, 0, 0, client.right - 1, client.bottom - 1);
}

// The group box caption's rectangle in client coordinates; empty without
// a caption.
Rect group_caption_rect(HWND w, HDC dc, const Rect& client) {
  const char* caption = caption_of(w);
  if (!*caption) return Rect{};
  const int f = font_size_of(w);
  const Size size = text_size(dc, caption);
  // One font size is kept free on either side. With font size 16 and a client 200 wide the room is
  // 168: a caption 50 wide gives a rectangle from 15 to 67, one too wide for the room ends at 185.
  // The DC must already hold the control's font, as the caption is measured on it.
  const int room = client.right - 2 * f - client.left;
  const int right = size.cx > room ? client.right - f - client.left + 1 : f + size.cx + 1;
  return Rect{f - 1, 0, right, size.cy};
}

void paint_group_box(HWND w, HDC dc, const Rect& client) {
  const int f = font_size_of(w);
  const char* caption = caption_of(w);
  if (*caption) {
    SetBkMode(dc, (GetWindowExStyle(w) & EXSTYLE_TRANSPARENT) ? BM_TRANSPARENT : BM_OPAQUE);
    SetBkColor(dc, GetWindowBkColor(w));
    if (has_ellipsis(w))
      TextOutOmitted(dc, f, 2, caption, -1, client.right - 2 * f - client.left);
    else
      TextOutLen(dc, f, 2, caption, -1);
    // The caption's area is clipped out after the text is drawn and before the border, so the
    // border line breaks around the caption instead of running through it.
    const Rect gap = group_caption_rect(w, dc, client);
    ExcludeClipRect(dc, &gap);
  }
  // The top line lies half a font size down, level with the middle of the caption: row 8 for size
  // 16.
  Draw3DBorderEx(dc, w, client.left, client.top + f / 2, client.right, client.bottom);
}

void paint(HWND w) {
  HDC dc = BeginPaint(w);
  SelectControlFont(w, dc);
  SetTextColor(dc, text_colour(w));
  const Rect client = client_of(w);
  switch (kind_of(w)) {
    case STATIC_STYLE_ICON: paint_icon(w, dc, client); break;
    // Nothing to draw: these kinds show just their background, in the colour create() gave them.
    case STATIC_STYLE_MENU_FILL:
    case STATIC_STYLE_SELECTED_FILL: break;
    case STATIC_STYLE_LABEL:
    case STATIC_STYLE_PLAIN_LINE: paint_line(w, dc, client); break;
    case STATIC_STYLE_BLACK_FRAME:
    case STATIC_STYLE_GREY_FRAME:
    case STATIC_STYLE_WHITE_FRAME: paint_outline(w, dc, client); break;
    case STATIC_STYLE_GROUP_BOX: paint_group_box(w, dc, client); break;
    case STATIC_STYLE_BITMAP: paint_bitmap(w, dc, client); break;
    default: paint_text(w, dc, client); break;
  }
  EndPaint(w, dc);
}

LRESULT locate_point(HWND w, int x, int y) {
  // Without the notify style the control reports itself as not hit; with it the whole area counts.
  if (kind_of(w) != STATIC_STYLE_GROUP_BOX) return has_style(w, STATIC_STYLE_NOTIFY) ? HIT_CLIENT : HIT_OUTSIDE;
  HDC dc = GetClientDC(w);
  SelectFont(dc, GetWindowFont(w));
  // A group box reacts on its caption alone. Without a caption the rectangle is empty, so no point
  // can fall inside it.
  Rect caption = group_caption_rect(w, dc, client_of(w));
  ReleaseDC(dc);
  Rect window{};
  GetWindowRect(w, &window);
  // The point comes in the same coordinates as the window rectangle and is made relative to its
  // corner to compare it with the caption.
  x -= window.left;
  y -= window.top;
  const bool on_caption = x >= caption.left && x < caption.right && y >= caption.top && y < caption.bottom;
  return on_caption ? HIT_CLIENT : 3;
}

// Answers 2 when the caption is too wide to be shown whole and 0 otherwise. A label 100 wide has
// room for 88, so a caption of 89 gives 2.
LRESULT caption_cut(HWND w) {
  const Rect client = client_of(w);
  const int width = client.right - client.left;
  const int kind = kind_of(w);
  if (kind == STATIC_STYLE_LABEL) return measure_caption(w).cx > width - 12 ? 2 : 0;
  if (!has_ellipsis(w)) return 0;
  // The 16 is the text inset on both sides, so it must follow kTextInset.
  const int room = kind == STATIC_STYLE_FRAMED ? width - 16 : width;
  return measure_caption(w).cx > room ? 2 : 0;
}

void static_notify(HWND w, int code) {
  if (has_style(w, STATIC_STYLE_NOTIFY)) NotifyParentEx(w, GetDlgCtrlID(w), code, 0);
}

LRESULT StaticCtrlProc(HWND w, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_LEFT_BUTTON_PRESSED: static_notify(w, NOTIFY_STATIC_CLICKED); break;
    case MSG_LEFT_BUTTON_DOUBLE_CLICK: static_notify(w, NOTIFY_STATIC_DBLCLK); return 0;
    case MSG_LOCATE_POINT: return locate_point(w, int(wParam), int(lParam));
    case MSG_POINTER_ENTER_LEAVE:
      static_notify(w, wParam ? NOTIFY_STATIC_POINTER_ENTER : NOTIFY_STATIC_POINTER_LEAVE);
      break;
    case MSG_WINDOW_CREATED: create(w); return 0;
    // Labels and framed labels draw their frame while the background is erased; the other kinds
    // get the default erasing.
    case MSG_ERASE_BACKGROUND:
      if (kind_of(w) == STATIC_STYLE_LABEL)
        return EraseFramedBackground2(w, HDC(wParam), reinterpret_cast<const Rect*>(lParam));
      if (kind_of(w) == STATIC_STYLE_FRAMED)
        return EraseFramedBackground(w, HDC(wParam), reinterpret_cast<const Rect*>(lParam));
      break;
    case MSG_DRAW_CLIENT: paint(w); return 0;
    case MSG_QUERY_KEY_HANDLING: return KEY_HANDLING_NOT_TARGET;
    case MSG_FONT_REPLACED: InvalidateRect(w, nullptr, 1); return 0;
    case MSG_REPLACE_TEXT:
      SetWindowCaption(w, reinterpret_cast<const char*>(lParam));
      InvalidateRect(w, nullptr, 1);
      break;
    case MSG_SET_ENABLED: return SetControlEnabled(w, wParam);
    case MSG_STATIC_SET_COLOR: SetWindowBkColor(w, DWORD(lParam)); break;
    case MSG_QUERY_TIP_AT: return caption_cut(w);
    case MSG_QUERY_TIP_TEXT: return AnswerTipText(GetWindowCaption(w), lParam, TipPlacement(lParam));
    // Hands the previous image back to the sender and frees nothing here. The background is erased
    // before the repaint for the icon kind alone.
    case MSG_STATIC_SET_IMAGE: {
      LPARAM old = SetWindowAdditionalData2(w, LPARAM(wParam));
      InvalidateRect(w, nullptr, kind_of(w) == STATIC_STYLE_ICON);
      return LRESULT(old);
    }
    case MSG_STATIC_GET_IMAGE: return LRESULT(GetWindowAdditionalData2(w));
    default: break;
  }
  return DefaultControlProc(w, message, wParam, lParam);
}

}  // namespace

// The class is registered with the normal control background, which create() replaces for the two
// filled kinds.
int RegisterStaticClass() {
  return RegisterControlClass("static", 0, WinElementColors[WE_bkc_control_normal], StaticCtrlProc);
}
