// The rows of the disk lists that the disk pages, the wizard's disk step and
// the log details share: cells, check boxes and S.M.A.R.T. attributes. GUI
// thread of the list.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/device/disk_list.h"
#include "core/pages/page_framework.h"
#include "lumgui.h"

// A disk's attribute and type as text, "-" for an unknown type.
int disk_attribute_text(char* out, const disk_info& disk, int length);
int disk_type_text(char* out, const disk_info& disk, int length);
// The attribute and type words those texts are taken from (section "disk_base").
std::span<const value_key_item> disk_attribute_items();
std::span<const value_key_item> disk_type_items();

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
// Every text a disk row's cells can show in the current language, column by
// column in the disk lists' order: number, capacity, state, attribute, type,
// free space, group.
std::vector<std::vector<std::string>> disk_cell_texts();
// The disk list's columns (the order above, then any picture columns),
// redivided so that every title and every cell text stands whole where the
// list's width allows; it scrolls sideways for the rest.
void fill_disk_list_columns(std::span<const list_column_def> columns, HWND parent, LPARAM list_id, const char* section);
