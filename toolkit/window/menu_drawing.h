// Small helpers the frame, menu bar and popup painters share.
#pragma once
#include "lumgui/bitmap.h"
#include "lumgui/gdi.h"
#include "lumgui/metrics.h"

inline int MainMetric(int index) { return WinMainMetrics[index]; }
inline int BitmapWidth(const Bitmap* b) { return b ? static_cast<int>(b->width) : 0; }
inline int BitmapHeight(const Bitmap* b) { return b ? static_cast<int>(b->height) : 0; }

inline void FillRectWith(HDC dc, const Rect& r, DWORD pixel) {
  SetBrushColor(dc, pixel);
  FillBox(dc, r.left, r.top, r.right - r.left, r.bottom - r.top);
}
