// The network folder's pages that the system menu lists: the network, alarm
// and exception pages. Each takes the menu window and answers the page window
// (HWND_INVALID when none was made). The system menu includes this header;
// the network folder includes nothing of the system menu.
#pragma once
#include "lumgui.h"

HWND open_netset(HWND menu);
HWND open_alarmset(HWND menu);
HWND open_exceptionset(HWND menu);
