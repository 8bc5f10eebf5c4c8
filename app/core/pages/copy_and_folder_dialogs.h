// Two small modal dialogs that pages borrow: the channel choice that image
// settings are copied to, and the name of a new folder. Each runs on the
// thread that opens it.
#pragma once
#include <cstdint>

#include "lumgui.h"

constexpr int NEWFOLDER_NAME_ID = 18272;
constexpr int NEWFOLDER_NAME_LIMIT = 32;

extern int32_t imagecopy_source_channel;
// The channels ticked at the last OK (bit n - 1 = channel n); 0 otherwise.
extern uint64_t copychan_result_mask;
// Where the copy dialog was when it went away.
extern Rect copychan_last_rect;
extern int32_t imagecopy_grid_bottom;
// The name typed before the last OK of the new-folder dialog.
extern char newfolder_name[NEWFOLDER_NAME_LIMIT + 1];

// Runs the channel choice exactly over host for the channel being edited; 0.
int open_imagecopychan(int channel, HWND host);
// Runs the new-folder dialog centred on the screen: 1 after OK (the name in
// newfolder_name), 0 after Cancel, Escape or a close request. OK refuses an
// empty name, and one folder_name_holdable refuses, keeping the dialog open.
int open_newfolder(HWND host);
// Whether a FAT or NTFS backup device can hold the name as one folder: none
// of / \ : * ? " < > | or control characters, no "..", no dot or space at
// the end, not a device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, alone or
// before a dot). The text is walked by characters of the font's charset, so
// a trail byte of a multi-byte character is never taken for a separator.
bool folder_name_holdable(const char* name, const LogFont* font);

// The background of the dialogs floating over the live picture: the menu
// colour over a dark band of 50 pixels along the bottom.
void fill_floating_dialog(HDC dc, HWND dialog);

LRESULT imagecopychan_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
LRESULT newfolder_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
