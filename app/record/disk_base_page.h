// The disk information page: the disk list with its totals, and the actions
// on disks (initialise the checked ones, add a network disk, a network
// disk's settings, remove, load or unload). A disk menu page; GUI thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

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

struct disk_info;
// A disk row's cell in white; image for a picture cell (flags LVCF_BITMAP).
void set_disk_cell(HWND list, LRESULT row, int column, const char* text, uint32_t flags = 0,
                   const Bitmap* image = nullptr);
// Capacity, status, attribute and free (columns 1, 2, 3, 5) and the row's
// check box, which a disk being formatted or cloned does not get.
void set_disk_state_cells(HWND list, LRESULT row, const disk_info& disk);
// Key 154 on a check list: checks or unchecks the highlighted row (only_one:
// the others are unchecked first); "itemselect" when none is highlighted.
void toggle_selected_row_check(HWND tab, HWND list, bool only_one);
