// The toolkit's own way to borrow a pooled DC. GetDC answers 0 when the pool
// is exhausted, and 0 is the screen DC to every drawing function, so toolkit
// code never hands the raw result on: it draws only inside
// `if (PooledDC dc = PooledDC::Client(window))` and the record goes back to
// the pool at the end of the scope.
#pragma once
#include <utility>

#include "lumgui/gdi.h"

class PooledDC {
 public:
  static PooledDC Window(HWND window) { return PooledDC(GetDC(window)); }
  static PooledDC Client(HWND window) { return PooledDC(GetClientDC(window)); }

  PooledDC(PooledDC&& other) noexcept : dc_(std::exchange(other.dc_, 0)) {}
  PooledDC& operator=(PooledDC&&) = delete;
  ~PooledDC() {
    if (dc_) ReleaseDC(dc_);
  }

  // False when no record could be had: draw nothing.
  explicit operator bool() const { return dc_ != 0; }
  HDC get() const { return dc_; }

 private:
  explicit PooledDC(HDC dc) : dc_(dc) {}
  HDC dc_;
};
