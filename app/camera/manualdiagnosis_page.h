// The manual menu's video diagnosis page: cameras chosen on a channel grid,
// a button that starts a check of them now and the list of its results.
// GUI thread of the manual menu.
#pragma once
#include <cstdint>

#include "lumgui.h"

constexpr int MANUALDIAGNOSIS_RESULT_ID = 20112;
constexpr int MANUALDIAGNOSIS_LIST_ID = 20113;
constexpr int MANUALDIAGNOSIS_START_ID = 20114;
constexpr int MANUALDIAGNOSIS_VISIT = 47;

// The page's tab while it exists, HWND_INVALID otherwise; device notices
// for the page go to it.
extern HWND manualdiagnosis_result_page;
// The bottom of the channel grid, where the frame around it ends.
extern int32_t manualdiagnosis_grid_bottom;
// The cameras the last "diagnosis" press read from the grid.
extern uint64_t manualdiagnosis_last_mask;

// The page in the manual menu's content rectangle; 0, -1 when it could not be made.
int open_manualdiagnosis(HWND menu);
LRESULT manualdiagnosis_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT manualdiagnosis_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
// Reads the chosen cameras; this device runs no check, so nothing shows.
void start_manual_diagnosis(HWND tab);
void clear_diagnosis_result_list(HWND tab);
