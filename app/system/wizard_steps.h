// The wizard's password and time steps, and the step after them. GUI thread.
#pragma once
#include "lumgui.h"

// Wrong old passwords typed since the password step opened; at 3 the
// wizard stops.
extern int32_t startpasswd_failures;

int open_startpasswd(int output, HWND host);
int open_starttime(HWND host);
// The network step, after the time step.
int open_startnetset(HWND host);
