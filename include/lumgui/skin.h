// The painters controls and pages share for their frames and backgrounds,
// the notification path from a control to its parent, and the default
// procedures of property-sheet pages and containers.
#pragma once
#include "lumgui/types.h"

struct Bitmap;

// Tells the parent (or the control's notification callback) about an event.
// The callback's answer, else 0; nothing is told from inside a disabled main
// window.
LRESULT NotifyParentEx(HWND control, LPARAM id, int code, DWORD additional_data);

// Frames; a null DC draws on the screen. Bit 0x10 of flags fills the inside.
void Draw3DThickFrameEx(HDC dc, HWND window, int l, int t, int r, int b, DWORD flags, DWORD fill);
void Draw3DThinFrameEx(HDC dc, HWND window, int l, int t, int r, int b, DWORD flags, DWORD fill);
void Draw3DBorderEx(HDC dc, HWND window, int l, int t, int r, int b);
void Draw3DControlFrameEx(HDC dc, HWND window, int x0, int y0, int x1, int y1, DWORD flags, DWORD fill);
void DrawFlatControlFrameEx(HDC dc, HWND window, int x0, int y0, int x1, int y1, int corner, DWORD flags, DWORD fill);
// Embossed text of a disabled control; the width of the text.
int DisabledTextOutEx(HDC dc, HWND window, int x, int y, const char* text);
// A box from a picture in three parts (ends and a repeated middle).
void DrawBoxFromBitmap(HDC dc, const Rect* rect, const Bitmap* bitmap, BOOL horizontal, BOOL clip);

// Colours are r, g, b in bytes 0, 1, 2; the steps are 16.16 per channel.
void ComputeGradientStep(int n, DWORD end_colour, DWORD start_colour, int steps[3]);
void FillGradientBox(HDC dc, DWORD bottom_colour, DWORD top_colour, int x0, int y0, int x1, int y1);
void FillTwoToneBox(HDC dc, DWORD upper_colour, DWORD lower_colour, int x0, int y0, int x1, int y1);

// Background erasers of the controls; a null DC takes a client DC, a clip
// rectangle limits the drawing. Each returns 0.
int EraseContainerBackground(HWND window, HDC dc, const Rect* clip);
int EraseSplitBackground(HWND window, HDC dc, const Rect* clip);
int EraseSplitBackgroundNoCaret(HWND window, HDC dc, const Rect* clip);
int EraseFlatBackground(HWND window, HDC dc, const Rect* clip);
int EraseFramedBackground(HWND window, HDC dc, const Rect* clip);
int EraseFramedBackground2(HWND window, HDC dc, const Rect* clip);
int EraseFramedBackgroundNoCaret(HWND window, HDC dc, const Rect* clip);
int EraseBitmapBackground(HWND window, HDC dc, const Rect* clip);
int EraseStyledBackground(HWND window, HDC dc, const Rect* clip, const Rect* inner);
// -1 without a rectangle or corner picture.
int DrawSkinFrame(DWORD colour, const Rect* rect, HDC dc, DWORD style, DWORD ex_style, BOOL right_edge);
int FillRectWithBitmapStrip(const Rect* rect, const Bitmap* bitmap, HDC dc);
void SelectControlFontByExStyle(HWND control);

// The skin pictures the painters read; the control classes load them when
// they register and leave null what is missing.
struct SkinPictures {
  Bitmap* edit_corner;
  Bitmap* edit_corner_disabled;
  Bitmap* edit_background;
  Bitmap* edit_background_disabled;
  Bitmap* timebar_background;
};
extern SkinPictures skin_pictures;

LRESULT DefaultPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT ContainerDialogKeys(HWND container, int message, WPARAM wParam, LPARAM lParam);
