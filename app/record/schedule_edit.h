// The schedule edit dialogs: the shown channel's schedule typed day by day
// (all-day type or eight segments), copied to other days, applied, kept or
// cancelled back to the last applied state. Modal; GUI thread of the page.
#pragma once
#include "core/device/schedule_types.h"
#include "lumgui.h"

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
