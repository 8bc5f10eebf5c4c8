// The timer table as the message layer reads it, and the tick thread's
// controls for tests and start-up.
#pragma once
#include <chrono>

#include "lumgui/timer.h"

inline constexpr int kTimerSlots = 32;

// A slot's window and timer id; 0 and 0 for a free slot. Read under the
// owning queue's lock while the slot's bit is set.
HWND TimerSlotWindow(int slot);
int TimerSlotId(int slot);

// One period of the tick thread: advance the counter, run the refresh
// handler and raise the desktop's timer flag.
void RunTickPeriod();
// The tick thread's period (100 ms unless a test sets another).
void SetTickPeriod(std::chrono::nanoseconds period);
void SetTickCount(DWORD ticks);
