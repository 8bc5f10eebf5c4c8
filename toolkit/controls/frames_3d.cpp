// Raised, sunken and flat frames of controls and the embossed text of
// disabled ones, stroked in the 3D element colours.
#include <algorithm>
#include <initializer_list>

#include "lumgui/draw.h"
#include "lumgui/metrics.h"
#include "lumgui/skin.h"
#include "lumgui/text.h"
#include "lumgui/window.h"

namespace {

// Draws control frames as lines in light and dark element colours, so that a box looks raised,
// sunken or flat. The low bits of flags choose the shape, and kFillInside adds a filled inside.
// Later strokes cover earlier ones where they meet, so the order of the calls decides the pixels
// at the corners. Thick and flat frames read the global colour table; the other drawings ask for
// the window's own colours.
constexpr DWORD kFillInside = 0x10;
// Flags 0x11 thus mean kind 1 with the inside filled.
constexpr DWORD kKindMask = 0xF;

// A path in one colour: the pen starts at the first point.
void Stroke(HDC dc, DWORD colour, std::initializer_list<Point> path) {
  SetPenColor(dc, colour);
  // The path must hold at least one point, since the first is read without a test.
  const Point* p = path.begin();
  MoveTo(dc, p->x, p->y);
  for (++p; p != path.end(); ++p) LineTo(dc, p->x, p->y);
}

// A path in another colour carrying on from the pen position.
void StrokeOn(HDC dc, DWORD colour, std::initializer_list<Point> path) {
  SetPenColor(dc, colour);
  // Its first line begins where the last LineTo ended, so it must directly follow the stroke it
  // continues.
  for (const Point& p : path) LineTo(dc, p.x, p.y);
}

void Outline(HDC dc, DWORD colour, int l, int t, int r, int b) {
  SetPenColor(dc, colour);
  Rectangle(dc, l, t, r, b);
}

void FillInside(HDC dc, DWORD flags, DWORD fill, int x, int y, int w, int h) {
  if (!(flags & kFillInside)) return;
  SetBrushColor(dc, fill);
  FillBox(dc, x, y, w, h);
}

DWORD Global(int index) { return WinElementColors[index]; }
DWORD Own(HWND window, int index) { return GetWindowElementColorEx(window, index); }

struct Box {
  int l, t, r, b;
};
// Lets callers give the corners in any order: (10, 2) and (4, 8) become left 4, top 2, right 10,
// bottom 8.
Box Sorted(int x0, int y0, int x1, int y1) {
  return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

}  // namespace

void Draw3DThickFrameEx(HDC dc, HWND, int l, int t, int r, int b, DWORD flags, DWORD fill) {
  if ((flags & kKindMask) == 0) {
    // The two outlines overlap on the left and top, where the dark one wins; the strokes after
    // them repaint the outer right and bottom edges and the inner upper left.
    Outline(dc, Global(WE_wec_3dbox_normal), l, t, r - 1, b - 1);
    Outline(dc, Global(WE_wec_3dbox_dark), l, t, r - 2, b - 2);
    Stroke(dc, Global(WE_wec_3dbox_reverse), {{l, b - 1}, {r - 1, b - 1}, {r - 1, t}});
    Stroke(dc, Global(WE_wec_3dbox_light), {{l + 1, b - 2}, {l + 1, t + 1}, {r - 2, t + 1}});
    FillInside(dc, flags, fill, l + 2, t + 2, r - l - 4, b - t - 4);
    return;
  }
  Stroke(dc, Global(WE_wec_3dbox_dark), {{l, b}, {l, t}, {r, t}});
  Stroke(dc, Global(WE_wec_3dbox_normal), {{l + 1, b - 1}, {l + 1, t + 1}, {r - 1, t + 1}});
  Stroke(dc, Global(WE_wec_3dbox_normal), {{l + 1, b - 1}, {r - 1, b - 1}, {r - 1, t + 1}});
  Stroke(dc, Global(WE_wec_3dbox_light), {{l, b}, {r, b}, {r, t}});
  // Here the rings reach r and b themselves. With l = 0 and r = 20 they take columns 0, 1, 19 and
  // 20, which leaves 2 to 18, 17 columns or r - l - 3.
  FillInside(dc, flags, fill, l + 2, t + 2, r - l - 3, b - t - 3);
}

void Draw3DThinFrameEx(HDC dc, HWND window, int l, int t, int r, int b, DWORD flags, DWORD fill) {
  // Raised and sunken differ only in which side gets the light colour and which the dark one.
  bool sunken = (flags & kKindMask) != 0;
  DWORD lower_right = Own(window, sunken ? WE_wec_3dbox_light : WE_wec_3dbox_dark);
  DWORD upper_left = Own(window, sunken ? WE_wec_3dbox_dark : WE_wec_3dbox_light);
  Stroke(dc, lower_right, {{l, b}, {r, b}, {r, t}});
  Stroke(dc, upper_left, {{l, b}, {l, t}, {r, t}});
  FillInside(dc, flags, fill, l + 1, t + 1, r - l - 2, b - t - 2);
}

void Draw3DBorderEx(HDC dc, HWND window, int l, int t, int r, int b) {
  // Two outlines one pixel apart make an etched line; the dark one comes second and wins where
  // they cross.
  Outline(dc, Own(window, WE_wec_3dbox_light), l + 1, t + 1, r - 1, b - 1);
  Outline(dc, Own(window, WE_wec_3dbox_dark), l, t, r - 2, b - 2);
}

void Draw3DControlFrameEx(HDC dc, HWND window, int x0, int y0, int x1, int y1, DWORD flags, DWORD fill) {
  auto [l, t, r, b] = Sorted(x0, y0, x1, y1);
  // Filled first, so that the inner lines drawn at l + 1 and r - 1 stay on top of the fill.
  FillInside(dc, flags, fill, l + 1, t + 1, r - l - 1, b - t - 1);
  if ((flags & kKindMask) == 1) {
    Stroke(dc, Own(window, WE_wec_3dbox_reverse), {{l, b}, {l, t}, {r, t}});
    Stroke(dc, Own(window, WE_wec_3dbox_light), {{l, b}, {r, b}, {r, t}});
    Stroke(dc, Own(window, WE_wec_3dbox_dark), {{l + 1, b - 1}, {l + 1, t + 1}, {r - 1, t + 1}});
    Stroke(dc, Own(window, WE_wec_3dbox_normal), {{l + 1, b - 1}, {r - 1, b - 1}, {r - 1, t + 1}});
    return;
  }
  Stroke(dc, Own(window, WE_wec_3dbox_light), {{l, b}, {l, t}, {r, t}});
  // Carries on from (r, t), where the light stroke ended, down the right side and back along the
  // bottom.
  StrokeOn(dc, Own(window, WE_wec_3dbox_reverse), {{r, b}, {l, b}});
  Stroke(dc, Own(window, WE_wec_3dbox_dark), {{l + 1, b - 1}, {r - 1, b - 1}, {r - 1, t + 1}});
}

void DrawFlatControlFrameEx(HDC dc, HWND, int x0, int y0, int x1, int y1, int corner, DWORD flags, DWORD fill) {
  auto [l, t, r, b] = Sorted(x0, y0, x1, y1);
  // The + 1 takes in the border's own pixels, 21 columns for 0 to 20, and the border is drawn over
  // them afterwards.
  FillInside(dc, flags, fill, l, t, r - l + 1, b - t + 1);
  DWORD pen = Global(WE_wec_frame_border);
  if (corner <= 0) {
    Outline(dc, pen, l, t, r, b);
    return;
  }
  int c = corner;
  int R = (flags & kKindMask) ? r : r - 1;
  int B = (flags & kKindMask) ? b : b - 1;
  // An eight-sided path with slanted corners. For a box 0 to 20 with corner 3 and a nonzero kind,
  // the top runs from 3 to 17 and then slants to (20, 3).
  Stroke(dc, pen,
         {{l + c, t}, {R - c, t}, {R, t + c}, {R, B - c}, {R - c, B}, {l + c, B}, {l, B - c}, {l, t + c}, {l + c, t}});
}

int DisabledTextOutEx(HDC dc, HWND window, int x, int y, const char* text) {
  SetBkMode(dc, BM_TRANSPARENT);
  SetBkColor(dc, GetWindowBkColor(window));  // 0 for an invalid window
  SetTextColor(dc, Own(window, WE_wec_3dbox_light));
  // The light copy, one pixel right and down, goes first so that the dark text covers it and
  // leaves just a bright edge. The answer is that of the dark text.
  TextOutLen(dc, x + 1, y + 1, text, -1);
  SetTextColor(dc, Own(window, WE_wec_3dbox_dark));
  return TextOutLen(dc, x, y, text, -1);
}
