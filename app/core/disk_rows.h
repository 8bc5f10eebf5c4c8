// The rows of the disk lists that the disk pages, the wizard's disk step and
// the log details share: cells, check boxes and S.M.A.R.T. attributes. GUI
// thread of the list.
#pragma once
#include <cstdint>

#include "core/disk_list.h"
#include "lumgui.h"

// A disk row's cell in white; image for a picture cell (flags LVCF_BITMAP).
void set_disk_cell(HWND list, LRESULT row, int column, const char* text, uint32_t flags = 0,
                   const Bitmap* image = nullptr);
// A size cell of megabytes, in the size format.
void set_disk_size_cell(HWND list, LRESULT row, int column, uint32_t megabytes);
// Capacity, status, attribute and free (columns 1, 2, 3, 5) and the row's
// check box, which a disk being formatted or cloned does not get.
void set_disk_state_cells(HWND list, LRESULT row, const disk_info& disk);
// Key 154 on a check list: checks or unchecks the highlighted row (only_one:
// the others are unchecked first); "itemselect" when none is highlighted.
void toggle_selected_row_check(HWND tab, HWND list, bool only_one);
// One row per used attribute: white "OK" above the threshold, else red "ILL".
void fill_smart_attribute_list(HWND list, const smart_info& info);
