// A part of the off-screen frame as a picture, read under the main output's
// screen lock so that a drawing thread is not caught halfway.
#pragma once
#include "lumgui.h"
#include "support/png_read.h"

namespace testsupport {

// The area in screen coordinates; it must lie inside the frame.
RgbPicture screen_area(const Rect& r);

}  // namespace testsupport
