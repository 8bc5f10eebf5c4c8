// Vertical colour gradients and two-tone fills of control backgrounds.
#include <algorithm>
#include <cstdlib>

#include "gfx/gdi/fixed_convert.h"
#include "lumgui/gdi.h"
#include "lumgui/skin.h"

namespace {

// Fills background boxes in horizontal bands: FillGradientBox splits device pixels into 8-bit
// channels, has ComputeGradientStep work out a 16.16 step for each, and adds the steps up row by
// row from the bottom, while FillTwoToneBox paints two solid bands.
int Channel(DWORD colour, int i) { return int(colour >> (8 * i) & 0xFF); }

DWORD PixelToColour(HDC dc, DWORD pixel) {
  uint8_t r, g, b;
  Pixel2RGB(dc, pixel, &r, &g, &b);
  return DWORD(r) | DWORD(g) << 8 | DWORD(b) << 16;
}

}  // namespace

void ComputeGradientStep(int n, DWORD end_colour, DWORD start_colour, int steps[3]) {
  for (int i = 0; i < 3; ++i) {
    int start = Channel(start_colour, i);
    // A one-row box has no distance to spread the difference over; FillGradientBox draws that row
    // before adding the step, so it keeps the bottom colour.
    if (n == 0) {
      steps[i] = start << 16;
      continue;
    }
    // The quotient fixdivide gives for (difference << 16) / (|n| << 16),
    // without those operands overflowing on boxes taller than 32767 rows.
    steps[i] = DoubleToFixed(double(Channel(end_colour, i) - start) / std::abs(n));
  }
}

void FillGradientBox(HDC dc, DWORD bottom_colour, DWORD top_colour, int x0, int y0, int x1, int y1) {
  DWORD bottom = PixelToColour(dc, bottom_colour);
  int steps[3];
  ComputeGradientStep(y1 - y0 - 1, PixelToColour(dc, top_colour), bottom, steps);
  fixed value[3];
  for (int i = 0; i < 3; ++i) value[i] = Channel(bottom, i) << 16;
  for (int y = y1 - 1; y >= y0; --y) {
    // The clamp comes before the narrowing, which would wrap 256 to 0.
    auto c = [&](int i) { return uint8_t(std::clamp(value[i] >> 16, 0, 255)); };
    SetBrushColor(dc, RGB2Pixel(dc, c(0), c(1), c(2)));
    FillBox(dc, x0, y, x1 - x0, 1);
    for (int i = 0; i < 3; ++i) value[i] += steps[i];
  }
}

void FillTwoToneBox(HDC dc, DWORD upper_colour, DWORD lower_colour, int x0, int y0, int x1, int y1) {
  // Integer division rounds the upper band down: 12 rows give 24 / 5 = 4 above and 8 below.
  int upper_rows = (y1 - y0) * 2 / 5;
  SetBrushColor(dc, upper_colour);
  FillBox(dc, x0, y0, x1 - x0, upper_rows);
  SetBrushColor(dc, lower_colour);
  FillBox(dc, x0, y0 + upper_rows, x1 - x0, y1 - y0 - upper_rows);
}
