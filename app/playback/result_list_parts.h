// The pieces every paged list of checkable results is built from: the list
// with its pager strip, its rows and cells, the detail statics and the
// pager commands. GUI thread of the list's dialog.
#pragma once
#include "core/pages/result_pager.h"
#include "lumgui.h"

namespace result_lists {

// "listv_bmp_play", "listv_bmp_lock" or "listv_bmp_unlock" of 'commons'.
Bitmap* commons_picture(const char* key);
// "A<n>" for channels below 17, else "D<n - analog channels>"; out holds 128.
void channel_text(int channel, char* out);
// A row at position of the menu font's height x 3 / 2; the row handle, 0 or
// -1 on failure.
LRESULT add_row(HWND list, int position, bool checkable);
// Column 0 carries the row's check box.
void set_text(HWND list, LRESULT row, int column, const char* text);
void set_picture(HWND list, LRESULT row, int column, const Bitmap* picture);
// The highlighted row's position; -1 when none.
int selected_position(HWND list);
// A static at the item (bottom: at client height - 40); HWND_INVALID
// without the item.
HWND create_static(HWND dialog, const char* section, const char* key, int id, bool bottom);
// The list at the item with its pager strip under it; HWND_INVALID without
// the item.
HWND create_list(HWND dialog, const char* section, const char* key, int id, NOTIFPROC notify);
bool list_has_focus(HWND dialog, int list_id);
// Toggles the highlighted row's check box (clearing it clears the heading
// box); true when it is checked now.
bool toggle_highlighted(HWND list);
// First, previous, next, last and go of the strip: true when id was one of
// them (the page is filled again through fill when it changed).
bool pager_command(HWND dialog, int id, int code, WPARAM command, int slot, result_page_fill fill);

}  // namespace result_lists
