// The manual menu's record and snapshot pages: one on/off button per camera
// with its legend, and on the record page the two all-day buttons. The
// all-day operations are also run by the live view's menu and the wizard.
// GUI thread of the manual menu.
#pragma once
#include <cstddef>
#include <cstdint>

#include "lumgui.h"

// Controls of the pages beyond the channel grid.
constexpr int MANUALREC_SCHEDULE_LEGEND_ID = 20096;
constexpr int MANUALREC_MANUAL_LEGEND_ID = 20097;
constexpr int MANUALREC_TIMING_ID = 20098;
constexpr int MANUALREC_MOTION_ID = 20099;
constexpr int MANUALSNAP_SCHEDULE_LEGEND_ID = 20144;
constexpr int MANUALSNAP_MANUAL_LEGEND_ID = 20145;
// The hidden twin of the close button.
constexpr int MANUAL_HIDDEN_CLOSE_ID = 2;
// Camera buttons in a row of the grid: with the layout's button width, each
// caption keeps a clear gap before the next button's switch.
constexpr int MANUAL_GRID_PER_ROW = 6;

extern Bitmap manualrecord_pictures[4];
extern Bitmap manualsnapshot_pictures[2];
extern int32_t manualrecord_grid_bottom[2];
extern int32_t manualsnapshot_grid_bottom[2];

int open_manualrecord(HWND menu);
int open_manualsnapshot(HWND menu);
LRESULT manualrecord_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT manualsnapshot_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT manualrecord_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT manualsnapshot_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);

// "A1 A2 D1 " of the channels in the mask (low, high 32 bits), or the
// "none" text for an empty mask; cut to size bytes.
void format_channel_mask(size_t size, uint32_t low, uint32_t high, char* out);
// Tells which channels failed when switching recording on; nothing when
// none did.
void report_manualrecord_failures(HWND owner, uint64_t switched_on, uint64_t failed);
