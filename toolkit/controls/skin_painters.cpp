// Skinned frames and strips cut from pictures, and the font a control's
// extended style picks.
#include "lumgui/bitmap.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "lumgui/metrics.h"
#include "lumgui/skin.h"
#include "window/window_record.h"

// Paints strips and frames from pieces of pictures, and gives a control one of four stock fonts by
// its extended style. The edit slots in skin_pictures start empty and LoadEditSkinPictures fills
// them; until the wanted corner picture is there, DrawSkinFrame answers -1 and draws nothing.
// Callers pass the device context and rectangle, and only the font choice touches a window record.
SkinPictures skin_pictures{};

namespace {

constexpr DWORD kTopLeftCorner = 0x1;
constexpr DWORD kBottomLeftCorner = 0x10;
constexpr DWORD kTopRightCorner = 0x10000;
constexpr DWORD kBottomRightCorner = 0x80000;

void SkinFill(HDC dc, DWORD colour, int x, int y, int w, int h) {
  SetBrushColor(dc, colour);
  FillBox(dc, x, y, w, h);
}

void Piece(HDC dc, const Bitmap* bitmap, int x, int y, int w, int h, int sx, int sy) {
  FillBoxWithBitmapPiece(dc, x, y, w, h, sx, sy, FALSE, bitmap);
}

// The three parts along one direction from start to end: the first, the
// middle repeated up to the last, and the last over whatever the middle
// left there. part(at, source offset) draws one.
template <class DrawPart>
void DrawThreeParts(int start, int end, int third, DrawPart part) {
  part(start, 0);
  // With start 0, end 95 and third 10 the middle lands at 10, 20 and so on to 80; the last, at 85,
  // then covers its overhang up to 90.
  for (int at = start + third; at < end - third; at += third) part(at, third);
  part(end - third, 2 * third);
}

LogFont* FontForExStyle(DWORD ex_style) {
  // The first matching bit wins: 0x8200 gives slot 7, not 8.
  if (ex_style & 0x200) return g_SysLogFont[7];
  if (ex_style & 0x8000) return g_SysLogFont[8];
  if (ex_style & 0x2000000) return g_SysLogFont[9];
  return g_SysLogFont[5];
}

}  // namespace

void DrawBoxFromBitmap(HDC dc, const Rect* rect, const Bitmap* bitmap, BOOL horizontal, BOOL clip) {
  if (!rect || !bitmap) return;
  int length = int(horizontal ? bitmap->width : bitmap->height);
  // A part shorter than a pixel would never move the middle on.
  if (length < 3) return;
  // The narrowed clip is still set on dc when this returns.
  if (clip) ClipRectIntersect(dc, rect);
  // Rounded down: a length of 10 gives parts of 3 at offsets 0, 3 and 6, and the tenth pixel is
  // never drawn.
  int third = length / 3;
  if (horizontal) {
    int h = int(bitmap->height);
    int y = (rect->top + rect->bottom - h) >> 1;
    DrawThreeParts(rect->left, rect->right, third, [&](int x, int sx) { Piece(dc, bitmap, x, y, third, h, sx, 0); });
  } else {
    int w = int(bitmap->width);
    int x = (rect->left + rect->right - w) >> 1;
    DrawThreeParts(rect->top, rect->bottom, third, [&](int y, int sy) { Piece(dc, bitmap, x, y, w, third, 0, sy); });
  }
}

int DrawSkinFrame(DWORD colour, const Rect* rect, HDC dc, DWORD style, DWORD ex_style, BOOL right_edge) {
  const Bitmap* corner = (style & STYLE_DISABLED) ? skin_pictures.edit_corner_disabled : skin_pictures.edit_corner;
  if (!rect || !corner) return -1;
  const int l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
  const int w = r - l, h = b - t;
  SkinFill(dc, colour, l, t, w, h);

  const DWORD edge = WinElementColors[WE_wec_frame_control_disabled];
  SkinFill(dc, edge, l, t, 2, h);
  SkinFill(dc, edge, l, t, w, (ex_style & (kTopLeftCorner | kTopRightCorner)) ? 2 : 1);
  if (right_edge) SkinFill(dc, edge, r - 2, t, 2, h);
  if (ex_style & (kBottomLeftCorner | kBottomRightCorner))
    SkinFill(dc, edge, l, b - 2, w, 2);
  else
    SkinFill(dc, edge, l, b - 1, w, 1);

  // The picture holds its four corners as quarters: at 20 by 20, the bottom right one is 10 by 10
  // from offset (10, 10). They are drawn last so that they cover the straight edges.
  const int qw = int(corner->width / 2), qh = int(corner->height / 2);
  if (ex_style & kBottomLeftCorner) Piece(dc, corner, l, b - qh, qw, qh, 0, qh);
  if (ex_style & kTopLeftCorner) Piece(dc, corner, l, t, qw, qh, 0, 0);
  if (ex_style & kBottomRightCorner) Piece(dc, corner, r - qw, b - qh, qw, qh, qw, qh);
  if (ex_style & kTopRightCorner) Piece(dc, corner, r - qw, t, qw, qh, qw, 0);
  return 0;
}

int FillRectWithBitmapStrip(const Rect* rect, const Bitmap* bitmap, HDC dc) {
  if (!rect || !bitmap) return -1;
  // The height goes in as 0 and rect->bottom is not read.
  FillBoxWithBitampCombineEx(dc, rect->left, rect->top, rect->right - rect->left, 0, bitmap, TRUE, TRUE, FALSE, FALSE);
  return 0;
}

void SelectControlFontByExStyle(HWND control) {
  // Held to the return, so the lookup and the font change happen under one lock.
  WindowsWriteLock guard;
  auto* w = static_cast<WindowFields*>(live_locked(control));
  if (!w || w->kind != kKindControl) return;
  w->font = FontForExStyle(w->ex_style);
}
