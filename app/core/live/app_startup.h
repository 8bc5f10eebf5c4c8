// The application's start from the simulated device.
#pragma once
#include "core/device/device.h"
#include "core/pages/worker_thread.h"

// The application's copies of the device configuration and of the user
// table, read once at start; the pages that read the device again refresh them.
extern DeviceConfig app_device_config;
extern UserRecord app_user_table[USER_COUNT];

// Brings the application state up from the simulated device: the copies
// above and app_device_info, the login state of the main and auxiliary
// output, the pointer speed, the time zone and the date format. 1 when ready,
// 0 when not. Main thread, after InitGUI.
int app_startup();
