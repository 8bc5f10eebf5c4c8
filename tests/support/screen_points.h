// Where things stand on the screen, for tests that move the pointer to them.
#pragma once
#include "lumgui.h"

namespace testsupport {

// A control's centre on the screen.
Point centre_of(HWND control);

// The open popup menu as the desktop laid it out, read after a round trip
// to the desktop; false while no popup is tracked.
bool popup_rect(Rect& r);

}  // namespace testsupport
