// The schedule edit dialogs: the shown channel's schedule typed day by day
// (all-day type or eight segments), copied to other days, applied, kept or
// cancelled back to the last applied state. Modal; GUI thread of the page.
#pragma once
#include "lumgui.h"
#include "core/schedule_types.h"

// The day shown (0-7).
extern int schedule_edit_day;

// Control ids of the record dialog; the snapshot dialog's fields and labels
// are these + 32 (the buttons keep theirs).
constexpr int SCHEDULE_EDIT_DAY_ID = 18960;
constexpr int SCHEDULE_EDIT_ALLDAY_ID = 18961;
constexpr int SCHEDULE_EDIT_TYPE_ID = 18962;
constexpr int SCHEDULE_EDIT_ROW_ID = 18963;  // + 2 (k - 1): time of row k; + 1: its type
constexpr int SCHEDULE_EDIT_COPY_ID = 4100;
constexpr int SNAPSHOT_EDIT_ID_OFFSET = 32;

int open_scheduleedit(HWND host);
int open_scheduleedit_for_snap(HWND host);
LRESULT scheduleedit_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
LRESULT scheduleedit_for_snap_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);

// An hour of 24 allows only minute 0 (start and stop of the time control).
void limit_end_minutes(LPARAM time_control_id, HWND dialog);
// Reads the eight rows (start hour, start minute, stop hour, stop minute;
// 255 for a missing control) of the dialog whose first row has the id, and
// checks them: 0, -3 or -2 (check_arming_segments).
int validate_schedule_rows(HWND dialog, int first_row_id, uint8_t rows[8][4]);
// The message of a failed check as an information box: -3 "settimefailed",
// -2 "settimeerr".
void show_schedule_rows_error(int code, HWND owner);
