// The system menu: a column of picture buttons, one per system settings
// page, an exit button, and the content area right of the dividing strip
// where the chosen page opens. GUI thread.
#pragma once
#include "lumgui.h"

constexpr int SYSTEMMENU_FIRST_ITEM_ID = 20225;
constexpr int SYSTEMMENU_ITEM_COUNT = 10;
constexpr int SYSTEMMENU_PICTURE_COUNT = 22;

// Id of the button marked as the open item; 0 before the first is marked.
extern int systemmenu_current_item;
// Exit normal and selected, the items' normal, the items' selected.
extern Bitmap systemmenu_pictures[SYSTEMMENU_PICTURE_COUNT];

// Runs the menu modally over host; 0 once it has closed.
int open_systemmenu(HWND host);
LRESULT systemmenu_proc(HWND menu, int message, WPARAM wParam, LPARAM lParam);
