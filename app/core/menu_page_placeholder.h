// What a sub-menu shows for a page that is not built yet: an empty main
// window captioned with the item's caption, standing in the menu's content
// rectangle and keeping its page slot like a page does.
#pragma once
#include "lumgui.h"

using ContentRectFn = int (*)(HWND menu, Rect* rect);

// The window, or HWND_INVALID when the menu has no content rectangle or the
// window could not be made. The slot holds the window until it closes.
HWND open_menu_page_placeholder(HWND menu, const char* section, const char* item_key, HWND* page_slot,
                                ContentRectFn content_rect);
