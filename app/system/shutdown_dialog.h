// The shutdown dialog behind the main menu's last item: lock, shutdown and
// reboot picture buttons, which show their pictures and hover state and do
// nothing here, and a cancel button. Modal; GUI thread.
#pragma once
#include "lumgui.h"

constexpr int SHUTDOWN_LOCK_ID = 0x5300;
constexpr int SHUTDOWN_POWER_ID = 0x5301;
constexpr int SHUTDOWN_REBOOT_ID = 0x5302;

// Runs the dialog over host; 0 once it closes.
int open_shutdown(HWND host);
