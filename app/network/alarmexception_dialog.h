// The live view's list of current alarms and exceptions (the device reports
// none, so it starts empty), with the way to the event list settings on the
// main output. Modal; GUI thread of the live view.
#pragma once
#include "lumgui.h"

constexpr int ALARMEXCEPTION_LIST_ID = 20736;
constexpr int ALARMEXCEPTION_SET_ID = 20737;
constexpr int ALARMEXCEPTION_VISIT = 10;

// On the current output's layout; 0.
int open_alarmexception(HWND owner);
LRESULT alarmexception_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
