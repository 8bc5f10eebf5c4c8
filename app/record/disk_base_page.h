// The disk information page: the disk list with its totals, and the actions
// on disks (initialise the checked ones, add a network disk, a network
// disk's settings, remove, load or unload). A disk menu page; GUI thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

// The key toggling the check of a disk list's selected row.
constexpr int DISK_KEY_TOGGLE = 154;
constexpr int64_t DISK_MEGABYTE = int64_t{1} << 20;

constexpr int DISK_LIST_ID = 19728;
constexpr int DISK_TOTAL_ID = 19729;
constexpr int DISK_FREE_ID = 19730;
constexpr int DISK_INIT_ID = 19732;
constexpr int DISK_ADD_NET_ID = 19734;

// Creates the page in the disk menu's content area; the window.
HWND open_disk_base(HWND menu);
// Refills the disk list of the window and its total and free texts.
void show_disk_capacity(HWND window);
LRESULT disk_base_info_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
