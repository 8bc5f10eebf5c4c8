// The window of each sub-menu while it runs and the page it has open in its
// content area; HWND_INVALID when none. GUI thread.
#pragma once
#include "lumgui.h"

extern HWND systemmenu_window;
extern HWND systemmenu_page;
extern HWND recordmenu_window;
extern HWND recordmenu_page;
extern HWND manualmenu_window;
extern HWND manualmenu_page;
extern HWND maintenancemenu_window;
extern HWND maintenancemenu_page;
