// A part of the off-screen frame read as RGB, taken under the screen lock so
// that it lies between drawings of other threads.
#pragma once
#include "lumgui/types.h"
#include "support/png_read.h"

namespace testsupport {

// The pixels inside r (screen coordinates) of the active off-screen back end.
RgbPicture capture_screen(const Rect& r);

}  // namespace testsupport
