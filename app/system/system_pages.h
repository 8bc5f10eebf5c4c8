// The creators of the system menu's pages; each takes the menu window and
// answers the page window (HWND_INVALID when none was made).
#pragma once
#include "lumgui.h"

HWND open_displayset(HWND menu);
HWND open_rs232set(HWND menu);
HWND open_previewset(HWND menu);
HWND open_userset(HWND menu);
HWND open_clientspareset(HWND menu);
