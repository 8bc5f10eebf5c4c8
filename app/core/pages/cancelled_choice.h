// A drop-down list whose choice is cancelled gives its old entry back, and
// the page follows it back: the page's Apply button then stands as it did
// when the list opened. GUI thread of the page.
#pragma once
#include "lumgui.h"

// Takes every control notification a page or dialog left to its default
// procedure (the toolkit's item_command_passed service).
void follow_cancelled_choice(HWND window, WPARAM command, LPARAM control);
