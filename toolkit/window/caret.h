// The caret record of a window and what the window system does with it.
#pragma once
#include <cstdint>
#include <vector>

#include "lumgui/bitmap.h"
#include "lumgui/caret.h"

struct Caret {
  int x = 2, y = 0;
  std::vector<uint8_t> saved;  // the screen under the caret
  std::vector<uint8_t> image;  // what shows while the caret is on
  const Bitmap* picture = nullptr;
  int created_width = 0, created_height = 0;
  int size = 0;  // pitch x current height
  Bitmap drawing{};
  std::vector<uint8_t> yuv;
  int shown = 0;
  int drawn = 0;
  HWND owner = 0;
  int blink_time = 500;
};

// While a window paints its caret is off the screen; afterwards the screen
// under it is saved again and, when shown, it is drawn through the paint DC.
void TakeCaretOffForPaint(HWND window);
void PutCaretBackAfterPaint(HWND window, HDC dc);
// Draws the other of the caret's two images: 0 without a shown caret.
int FlipCaret(HWND window);
// Frees a caret without telling the desktop, for a window going away.
void FreeCaret(HWND window);
