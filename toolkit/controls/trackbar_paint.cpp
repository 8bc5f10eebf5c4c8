// Painting of the slider forms of the track bar: block cells, the bar with
// ticks or with its selected part, the thumb and the focus outline.
#include "controls/control_conventions.h"
#include "controls/trackbar_data.h"
#include "lumgui/bitmap.h"
#include "lumgui/gdi.h"
#include "lumgui/metrics.h"
#include "lumgui/sysres.h"
#include "lumgui/window.h"

namespace {

void Fill(HDC dc, DWORD colour, int x, int y, int w, int h) {
  SetBrushColor(dc, colour);
  FillBox(dc, x, y, w, h);
}

void PaintBlocks(HWND window, HDC dc, const TrackbarData& d, const Rect& client) {
  const int range = d.max - d.min;
  if (range <= 0) return;
  const int cell = (client.right - client.left - 2) / range;
  if (cell <= 0) return;
  DWORD lit, unlit;
  if (GetWindowStyle(window) & STYLE_DISABLED) {
    lit = RGB2Pixel(dc, 109, 162, 100);
    unlit = RGB2Pixel(dc, 59, 85, 59);
  } else {
    lit = GetWindowElementColorEx(window, WE_bkc_recttrackbar_hilite);
    unlit = GetWindowElementColorEx(window, WE_bkc_recttrackbar_normal);
  }
  const int height = client.bottom - client.top;
  for (int i = 0; i < range; ++i) Fill(dc, i < d.position ? lit : unlit, 2 + i * cell, 0, cell - 2, height);
}

// Part of the bar, from `from` to `to` along it, in a three-part picture
// centred across the bar. A vertical bar takes the middle of the picture's
// length at the picture's thickness.
void Groove(HDC dc, const Bitmap* picture, bool vertical, const Rect& bar, int from, int to, BOOL first, BOOL last) {
  if (to <= from) return;
  const int thickness = HeightOf(picture);
  if (vertical) {
    const int x = (bar.left + bar.right - thickness) / 2;
    FillBoxWithBitampCombineEx(dc, x, from, thickness, to - from, picture, first, last, TRUE, FALSE);
  } else {
    const int y = (bar.top + bar.bottom - thickness) / 2;
    FillBoxWithBitampCombineEx(dc, from, y, to - from, 0, picture, first, last, FALSE, FALSE);
  }
}

void PaintTicks(HWND window, HDC dc, const TrackbarData& d, const TrackbarGeometry& g, bool vertical,
                const Rect& client) {
  const Bitmap* bar = TrackbarPicture("trackbar");
  if (bar) {
    if (vertical)
      Groove(dc, bar, true, g.bar, g.bar.top, g.bar.bottom, TRUE, TRUE);
    else
      Groove(dc, bar, false, g.bar, g.bar.left, g.bar.right, TRUE, TRUE);
  }
  const int range = d.max - d.min;
  if (range <= 0) return;
  const DWORD colour = GetWindowElementColorEx(window, WE_bkc_control_disabled);
  const int length = vertical ? g.bar.bottom - g.bar.top : g.bar.right - g.bar.left;
  for (int i = 0; i <= range; ++i) {
    const int at = int(double(i) * length / range + 0.5) - 1;
    if (vertical)
      Fill(dc, colour, client.right - 12, g.bar.top + at, 6, 2);
    else
      Fill(dc, colour, g.bar.left + at, client.bottom - 12, 2, 6);
  }
}

// The selected part runs from the bar's start (the top of a vertical bar)
// to the thumb's middle.
void PaintSelection(HWND window, HDC dc, const TrackbarGeometry& g, bool vertical) {
  const bool disabled = GetWindowStyle(window) & STYLE_DISABLED;
  const Bitmap* rest = TrackbarPicture("trackbar");
  const Bitmap* selected = TrackbarPicture(disabled ? "trackbarsel_dis" : "trackbarsel");
  if (!rest || !selected) return;
  if (vertical) {
    const int middle = Clamp((g.thumb.top + g.thumb.bottom) / 2, g.bar.top, g.bar.bottom);
    Groove(dc, selected, true, g.bar, g.bar.top, middle, TRUE, FALSE);
    Groove(dc, rest, true, g.bar, middle, g.bar.bottom, FALSE, TRUE);
  } else {
    const int middle = Clamp((g.thumb.left + g.thumb.right) / 2, g.bar.left, g.bar.right);
    Groove(dc, selected, false, g.bar, g.bar.left, middle, TRUE, FALSE);
    Groove(dc, rest, false, g.bar, middle, g.bar.right, FALSE, TRUE);
  }
}

void PaintThumb(HWND window, HDC dc, const TrackbarGeometry& g, bool vertical) {
  const bool disabled = GetWindowStyle(window) & STYLE_DISABLED;
  const char* name = vertical ? "trackbar_vslider" : disabled ? "trackbar_hslider_dis" : "trackbar_hslider";
  if (const Bitmap* thumb = TrackbarPicture(name)) FillBoxWithBitmap(dc, g.thumb.left, g.thumb.top, 0, 0, thumb);
}

void PaintOutline(HWND window, HDC dc, const Rect& c) {
  const DWORD colour = GetWindowElementColorEx(window, WE_wec_frame_control_hilite);
  const int w = c.right - c.left, h = c.bottom - c.top;
  Fill(dc, colour, c.left, c.top, w, 2);
  Fill(dc, colour, c.left, c.bottom - 2, w, 2);
  Fill(dc, colour, c.left, c.top + 2, 2, h - 4);
  Fill(dc, colour, c.right - 2, c.top + 2, 2, h - 4);
}

}  // namespace

void PaintSlider(HWND window, HDC dc, const TrackbarData& d) {
  const DWORD style = GetWindowStyle(window);
  Rect client{};
  GetClientRect(window, &client);
  if (style & TRACKBAR_STYLE_BLOCKS) {
    PaintBlocks(window, dc, d, client);
    return;
  }
  const bool vertical = style & TRACKBAR_STYLE_VERTICAL;
  const TrackbarGeometry g = GeometryOf(window, d, d.position);
  if (style & TRACKBAR_STYLE_TICKS)
    PaintTicks(window, dc, d, g, vertical, client);
  else
    PaintSelection(window, dc, g, vertical);
  PaintThumb(window, dc, g, vertical);
  // A framed slider also outlines the pointer's hover; any other one that
  // takes the keys shows its focus the same way.
  const bool takes_keys =
      !(style & (TRACKBAR_STYLE_NO_FOCUS_REPAINT | TRACKBAR_STYLE_TIMEBAR_BOTTOM | TRACKBAR_STYLE_TIMEBAR_TOP));
  if ((style & TRACKBAR_STYLE_FRAMED) ? (style & (kTrackbarFocused | kTrackbarHovered))
                                      : (takes_keys && (style & kTrackbarFocused)))
    PaintOutline(window, dc, client);
}
