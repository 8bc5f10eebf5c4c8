// A window's caret: a block or picture that blinks by exclusive-or at a
// position of its client area. Calls on a window without a caret answer 0.
#pragma once
#include "lumgui/types.h"

struct Bitmap;

// Creates the caret when the window has none, then makes it the blinking
// one. picture null: a block width x height (height made even).
int CreateCaret(HWND window, const Bitmap* picture, int width, int height);
int ActiveCaret(HWND window);
int DestroyCaret(HWND window);
int ShowCaret(HWND window);
int HideCaret(HWND window);
// Kept on even screen coordinates, 2 pixels below the requested y.
int SetCaretPos(HWND window, int x, int y);
int GetCaretPos(HWND window, Point* position);
int ChangeCaretSize(HWND window, int width, int height);
int GetCaretBlinkTime(HWND window);
int SetCaretBlinkTime(HWND window, int milliseconds);
