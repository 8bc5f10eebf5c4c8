// The picture button that opens a linkage or list dialog from a settings
// tab: a face over a frame, greyed when disabled. GUI thread of the tab.
#pragma once
#include "lumgui.h"

struct handle_button_pictures {
  Bitmap background{}, face{}, disabled{};
};

// Loads the section's "handle_bg_bmp", "handle_bmp" and "handle_dis_bmp";
// a missing picture stays empty.
void load_handle_pictures(const char* section, handle_button_pictures* pictures);
// The labelled picture button of the item (label id + 256), moved up by
// shift; the pictures must outlive it. HWND_INVALID when the item is missing.
HWND create_handle_button(HWND tab, const char* section, const char* key, int id, handle_button_pictures* pictures,
                          DWORD ex_style, int shift = 0);
