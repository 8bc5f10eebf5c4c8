// The manual menu's alarm page: the alarm outputs with their state, and
// buttons to trigger the selected one, trigger all and clear all by hand.
// GUI thread of the manual menu.
#pragma once
#include "lumgui.h"

constexpr int MANUALALARM_LIST_ID = 17984;
constexpr int MANUALALARM_TRIGGER_ID = 17985;
constexpr int MANUALALARM_TRIGGER_ALL_ID = 17986;
constexpr int MANUALALARM_CLEAR_ALL_ID = 17987;
constexpr int MANUALALARM_VISIT = 46;

// Needs the local advanced right; 0, -1 when refused or not made.
int open_manualalarm(HWND menu);
LRESULT manualalarm_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT manualalarm_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
