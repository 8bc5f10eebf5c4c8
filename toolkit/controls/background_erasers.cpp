// The background erasers of the control classes: flat, split, framed and
// pictured backgrounds, in the disabled colours when the window is disabled.
#include <optional>
#include <utility>

#include "controls/painter_dc.h"
#include "lumgui/bitmap.h"
#include "lumgui/gdi.h"
#include "lumgui/metrics.h"
#include "lumgui/skin.h"
#include "lumgui/window.h"
#include "window/window_snapshot.h"

namespace {

// What every eraser draws with: the window's styles and client area, and
// the DC it draws through with the clip rectangle laid over its clipping.
class Erasing {
 public:
  Erasing(HWND window, HDC dc, const Rect* clip) {
    // The styles and the client size as they were at one moment.
    const WindowSnapshot now = SnapshotOf(window);
    // Leaves dc_ empty, which makes can_draw() false; the erasers test that before they touch
    // anything else.
    if (!now.live) return;
    style_ = now.style;
    ex_style_ = now.ex_style;
    // Moves the client area to the origin, since drawing uses client coordinates: {10, 20, 110,
    // 60} becomes {0, 0, 100, 40}.
    client_ = Rect{0, 0, now.client_rect.right - now.client_rect.left, now.client_rect.bottom - now.client_rect.top};
    dc_.emplace(window, dc);
    if (*dc_ && clip) ClipRectIntersect(dc_->get(), clip);
  }

  // Nothing for a handle that is no window or when no DC could be had.
  bool can_draw() const { return dc_ && bool(*dc_); }
  bool disabled() const { return style_ & STYLE_DISABLED; }
  DWORD style() const { return style_; }
  DWORD ex_style() const { return ex_style_; }
  // Valid only after can_draw() has returned true, because it dereferences the optional.
  HDC dc() const { return dc_->get(); }
  const Rect& client() const { return client_; }

  void fill(DWORD colour, int x, int y, int w, int h) const {
    SetBrushColor(dc(), colour);
    FillBox(dc(), x, y, w, h);
  }
  void fill(DWORD colour, const Rect& r) const { fill(colour, r.left, r.top, r.right - r.left, r.bottom - r.top); }

 private:
  DWORD style_ = 0;
  DWORD ex_style_ = 0;
  Rect client_{};
  std::optional<PainterDC> dc_;
};

// The table holds values already mapped by rgb_to_pixel when the colours were loaded, so they go
// to the brush unchanged.
DWORD Element(int index) { return WinElementColors[index]; }

// The two colours are indexes into WinElementColors and not pixel values. The result is 0 whether
// or not anything was drawn.
int FillClient(HWND window, HDC dc, const Rect* clip, int disabled_colour, int enabled_colour) {
  Erasing e(window, dc, clip);
  if (!e.can_draw()) return 0;
  e.fill(Element(e.disabled() ? disabled_colour : enabled_colour), e.client());
  return 0;
}

int SplitClient(HWND window, HDC dc, const Rect* clip, int disabled_colour) {
  Erasing e(window, dc, clip);
  if (!e.can_draw()) return 0;
  const Rect& c = e.client();
  if (e.disabled()) {
    e.fill(Element(disabled_colour), c);
    return 0;
  }
  // The lower part takes the remainder, so an odd height leaves no row unpainted: 41 rows split
  // into 20 and 21.
  int half = (c.bottom - c.top) >> 1;
  e.fill(Element(WE_bkc_onerase_top), c.left, c.top, c.right - c.left, half);
  e.fill(Element(WE_bkc_onerase_bottom), c.left, c.top + half, c.right - c.left, c.bottom - c.top - half);
  return 0;
}

// Takes the enabled colour as a pixel value, unlike FillClient, because one caller gets it from
// szExtraColors and the other from WinElementColors.
int FramedClient(HWND window, HDC dc, const Rect* clip, DWORD enabled_colour, BOOL right_edge) {
  Erasing e(window, dc, clip);
  if (!e.can_draw()) return 0;
  DWORD colour = e.disabled() ? Element(WE_bkc_caption_disabled) : enabled_colour;
  DrawSkinFrame(colour, &e.client(), e.dc(), e.style(), e.ex_style(), right_edge);
  return 0;
}

// The erasers ask this first and draw nothing for such a window, so what lies under it stays
// visible.
bool IsTransparent(HWND window) { return GetWindowExStyle(window) & EXSTYLE_TRANSPARENT; }

// Which ends of the edit background a style draws: first, last.
std::pair<BOOL, BOOL> StyledEnds(DWORD style) {
  // The tests run in order of precedence: 0x80 wins over 0x2000, and 0x4000 counts only when
  // neither is set. With none of the three, both ends are drawn.
  if (style & 0x80) return {TRUE, FALSE};
  if (style & 0x2000) return {FALSE, TRUE};
  BOOL both = (style & 0x4000) ? FALSE : TRUE;
  return {both, both};
}

}  // namespace

int EraseContainerBackground(HWND window, HDC dc, const Rect* clip) {
  if (IsTransparent(window)) return 0;
  // Lives until the return, so it outlasts the DC that FillClient opens and closes inside the
  // call.
  CaretHidden caret(window);
  return FillClient(window, dc, clip, WE_bkc_caption_disabled, WE_bkc_defcontrol_normal);
}

int EraseSplitBackground(HWND window, HDC dc, const Rect* clip) {
  if (IsTransparent(window)) return 0;
  return SplitClient(window, dc, clip, WE_bkc_control_selected);
}

// Differs from EraseSplitBackground in the caret guard and in the disabled colour, which is the
// caption's here and the selected control's there.
int EraseSplitBackgroundNoCaret(HWND window, HDC dc, const Rect* clip) {
  if (IsTransparent(window)) return 0;
  CaretHidden caret(window);
  return SplitClient(window, dc, clip, WE_bkc_caption_disabled);
}

int EraseFlatBackground(HWND window, HDC dc, const Rect* clip) {
  if (IsTransparent(window)) return 0;
  return FillClient(window, dc, clip, WE_bkc_caption_disabled, WE_bkc_control_normal);
}

int EraseFramedBackground(HWND window, HDC dc, const Rect* clip) {
  if (IsTransparent(window)) return 0;
  return FramedClient(window, dc, clip, Element(WE_bkc_control_normal), TRUE);
}

int EraseFramedBackground2(HWND window, HDC dc, const Rect* clip) {
  if (IsTransparent(window)) return 0;
  return FramedClient(window, dc, clip, szExtraColors[EC_bkc_static], FALSE);
}

int EraseFramedBackgroundNoCaret(HWND window, HDC dc, const Rect* clip) {
  // EraseFramedBackground repeats this test, but it has to come before the guard too, so that a
  // transparent window returns without touching the caret.
  if (IsTransparent(window)) return 0;
  CaretHidden caret(window);
  return EraseFramedBackground(window, dc, clip);
}

int EraseBitmapBackground(HWND window, HDC dc, const Rect* clip) {
  if (IsTransparent(window)) return 0;
  Erasing e(window, dc, clip);
  if (!e.can_draw()) return 0;
  // Without a clip rectangle the whole client area is erased. The reference stays good because
  // clip belongs to the caller and client() to e, and both outlive it.
  const Rect& area = clip ? *clip : e.client();
  if (const Bitmap* picture = skin_pictures.timebar_background) {
    // Once a picture is loaded the colour below is not used: a window with neither style bit
    // returns with nothing drawn. The picture takes its left and width from the area but its top
    // from the client.
    if (e.style() & (0x800 | 0x200))
      FillBoxWithBitampCombineEx(e.dc(), area.left, e.client().top, area.right - area.left, 0, picture, TRUE, TRUE,
                                 FALSE, FALSE);
    return 0;
  }
  e.fill(GetWindowElementColorEx(window, WE_bkc_timetagtrack_normal), area);
  return 0;
}

// inner limits only the plain colour fill; a background picture covers the whole client area
// whatever inner says.
int EraseStyledBackground(HWND window, HDC dc, const Rect* clip, const Rect* inner) {
  if (IsTransparent(window)) return 0;
  CaretHidden caret(window);
  Erasing e(window, dc, clip);
  if (!e.can_draw()) return 0;
  const Rect& c = e.client();
  const Bitmap* picture = e.disabled() ? skin_pictures.edit_background_disabled : skin_pictures.edit_background;
  if (picture) {
    auto [first, last] = StyledEnds(e.style());
    FillBoxWithBitampCombineEx(e.dc(), c.left, c.top, c.right - c.left, c.bottom - c.top, picture, first, last, FALSE,
                               FALSE);
    return 0;
  }
  DWORD colour = Element(e.disabled() ? WE_bkc_caption_disabled : WE_bkc_control_normal);
  // Leaves a border unpainted: one row above and below inside inner, or two pixels on every side
  // of the client, so a 100 by 30 client is filled with 96 by 26 at (2, 2).
  if (inner)
    e.fill(colour, inner->left, inner->top + 1, inner->right - inner->left, inner->bottom - inner->top - 2);
  else
    e.fill(colour, c.left + 2, c.top + 2, c.right - c.left - 4, c.bottom - c.top - 4);
  return 0;
}
