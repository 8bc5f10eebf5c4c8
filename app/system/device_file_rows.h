// The removable-device block the configuration and upgrade tabs share: the
// device list with its label, the refresh button and the file list. Nothing
// fills them here: the simulated device has no removable storage.
#pragma once
#include "lumgui.h"

constexpr int DEVICE_FILES_LIST_ID = 4128;
constexpr int DEVICE_FILES_REFRESH_ID = 4129;
constexpr int DEVICE_FILES_DEVICE_ID = 4130;

// Creates the rows from the items "device", "refresh" and "devlist" of
// section (column titles and widths from the same section); missing items
// leave their controls out.
void create_device_file_rows(HWND tab, const char* section);
// The device list's own selection follows its edit text.
void select_device_entry(HWND tab);
