// A part of the off-screen frame as a picture, read under the main output's
// screen lock so that a drawing thread is not caught halfway.
#pragma once
#include <functional>

#include "lumgui.h"
#include "support/png_read.h"

namespace testsupport {

// The area in screen coordinates; it must lie inside the frame.
RgbPicture screen_area(const Rect& r);
// The same area as the display shows it, the video layer under key colour.
RgbPicture shown_screen_area(const Rect& r);

// The area once two reads, each after serve (which lets what waits be
// served and painted), agree; the last read after a hundred tries.
RgbPicture steady_screen_area(const Rect& r, const std::function<void()>& serve);

// The control painted now, and the first and last columns of its box that
// hold ink (a pixel inside the frame rows differs from the row under the top
// frame); {-1, -1} for none. Text that touches the box's edges has them at 0
// or at the width less one.
struct InkedColumns {
  int first = -1, last = -1, width = 0;
};
// The control's client area from the screen, painted afresh first.
RgbPicture repainted_client_area(HWND control);
InkedColumns inked_columns(HWND control);

}  // namespace testsupport
