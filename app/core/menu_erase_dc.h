// The device context a menu draws its background with: the one the erase
// message brought, or the menu's own client DC for the time of the drawing;
// a screen rectangle the message brought limits the drawing.
#pragma once
#include "lumgui.h"

class MenuEraseDC {
 public:
  MenuEraseDC(HWND menu, WPARAM given_dc, LPARAM screen_rect);
  ~MenuEraseDC();
  MenuEraseDC(const MenuEraseDC&) = delete;
  MenuEraseDC& operator=(const MenuEraseDC&) = delete;

  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != 0; }

 private:
  HDC dc_;
  bool owned_;
};

// A colour in the screen's pixel format.
uint32_t screen_pixel(uint8_t r, uint8_t g, uint8_t b);
