// The eight time rows of a day's schedule, which the record schedule's edit
// dialog and the linkage dialog's arming schedule both show: each a time
// control of start and stop. GUI thread of the dialog.
#pragma once
#include <cstdint>

#include "lumgui.h"

// An hour of 24 allows only minute 0 (start and stop of the time control).
void limit_end_minutes(LPARAM time_control_id, HWND dialog);
// Reads the eight rows (start hour, start minute, stop hour, stop minute;
// 255 for a missing control) of the dialog whose first row has the id, and
// checks them: 0, -3 or -2 (check_arming_segments).
int validate_schedule_rows(HWND dialog, int first_row_id, uint8_t rows[8][4]);
// The message of a failed check as an information box: -3 "settimefailed",
// -2 "settimeerr".
void show_schedule_rows_error(int code, HWND owner);
