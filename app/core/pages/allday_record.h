// Switching every analog camera to all-day recording, which the live view's
// menu, the start-up wizard and the manual record page offer. GUI thread.
#pragma once
#include "lumgui.h"

// Switch every analog camera to all-day recording after asking the user;
// the output's view mode is 0 afterwards whatever the answer.
void start_allday_timing_record(HWND owner, int output);
void start_allday_motion_record(HWND owner, int output);
// Tells the device the all-day schedule of kind (0 timing, 1 motion) for
// every analog channel; 1. The operations call it through the pointer.
int set_allday_record(int output, int kind);
extern int (*allday_record_setter)(int output, int kind);
