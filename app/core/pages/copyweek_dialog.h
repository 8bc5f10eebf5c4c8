// The copy-to-days dialog of the day-by-day schedule editors: the user picks
// the days (0-6 Monday to Sunday, 7 the holiday) a day is copied to. It
// copies nothing itself. Modal; GUI thread of the owner.
#pragma once
#include <cstdint>

#include "lumgui.h"

constexpr int COPYWEEK_ALL_ID = 4176;
constexpr int COPYWEEK_DAY_ID = 4192;  // + day

// The caller's day, whose box is disabled.
extern int copyweek_source_day;
// The chosen days (bit d for day d); 0 after cancel or a close.
extern uint64_t copyweek_day_mask;
// The bottom of the day boxes, for the frame behind them.
extern int copyweek_grid_bottom;

// Runs the dialog over owner; 0. The caller reads copyweek_day_mask.
int open_copyweek(int day, HWND owner);
LRESULT copyweek_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
