// The application's copy of the user table and the entry the user dialogs
// work on. GUI thread.
#pragma once
#include "core/device/device.h"

// Refilled from the simulated device by get_user_table; pages and dialogs
// change it only until the next refill.
extern UserRecord user_table[USER_COUNT];
// The entry the next user dialog works on.
extern int32_t selected_user_index;
