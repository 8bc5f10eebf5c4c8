// What the control painters share: the device context they draw through and
// the caret kept out of the way while a background is erased.
#pragma once
#include "lumgui/types.h"

// The caller's DC, or a client DC of the window fetched for the painting and
// released at its end. Without one from the pool the painter draws nothing:
// a null DC would reach the whole screen.
class PainterDC {
 public:
  PainterDC(HWND window, HDC given);
  ~PainterDC();
  PainterDC(const PainterDC&) = delete;
  PainterDC& operator=(const PainterDC&) = delete;

  explicit operator bool() const { return usable_; }
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  bool fetched_;
  bool usable_;
};

// Hides the window's caret for the lifetime of the guard; a caret that was
// hidden already stays hidden.
class CaretHidden {
 public:
  explicit CaretHidden(HWND window);
  ~CaretHidden();
  CaretHidden(const CaretHidden&) = delete;
  CaretHidden& operator=(const CaretHidden&) = delete;

 private:
  HWND window_;
  bool was_shown_;
};
