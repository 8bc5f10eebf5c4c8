// Timers and the tick counter. Up to 32 timers exist across all windows;
// intervals count tick periods of 100 ms.
#pragma once
#include "lumgui/types.h"

// 1 when installed; 0 for the desktop or an invalid window, a duplicate
// (window, id) or a full table. Any thread.
int SetTimer(HWND window, int id, DWORD interval);
// Removes (window, id), or every timer of the window when id <= 0; 1 when a
// timer was removed. No message of a removed timer is taken afterwards.
int KillTimer(HWND window, int id);
// New interval, count restarted, pending expiry dropped; 1 when found.
int ResetTimer(HWND window, int id, DWORD interval);
int IsTimerInstalled(HWND window, int id);
int HaveFreeTimer();
// Units of 10 ms since the tick thread started; back to 0 after 10,000,000.
DWORD GetTickCount();
// Starts the tick thread and returns when it runs; 0.
int StartTimerThread();
// Stops and joins the tick thread (it is woken, not waited out) and frees
// every timer.
void StopTimerThread();
// The timer check, run by the desktop thread once per MSG_TIMER_FIRED.
void CheckTimers();
