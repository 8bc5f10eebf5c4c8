// The page the application core's pixel tests show: two labelled fields and
// a channel grid, all made with the common page functions from the layout
// page "coresample".
#pragma once
#include "lumgui.h"

constexpr LPARAM SAMPLE_NAME_ID = 300;
constexpr LPARAM SAMPLE_NUMBER_ID = 301;
constexpr DWORD SAMPLE_GRID_STYLE = STYLE_CHILD | STYLE_VISIBLE | BUTTON_STYLE_AUTO_CHECKBOX;

// Builds the page's controls into window; the bottom of the grid.
int build_sample_page(HWND window, int kind = 0);
// The grid's answer to a command of the page (wParam of MSG_ITEM_COMMAND).
void sample_page_command(HWND window, WPARAM wParam);
