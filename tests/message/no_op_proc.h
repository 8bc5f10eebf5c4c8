// The procedure of the tests' windows whose own messages do not matter.
#pragma once
#include "lumgui.h"

inline LRESULT no_op(HWND, int, WPARAM, LPARAM) { return 0; }
