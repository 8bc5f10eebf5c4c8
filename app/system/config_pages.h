// The maintenance menu's configuration page (export, import, new folder on
// a removable device) and its restore-defaults page. The simulated device
// reads and writes no configuration file. GUI thread.
#pragma once
#include <cstdint>

#include "core/device/device.h"
#include "lumgui.h"

constexpr int CONFIG_IMPORT_ID = 20848;
constexpr int CONFIG_EXPORT_ID = 20849;
constexpr int CONFIG_NEW_ID = 4131;
constexpr int CONFIG_FREE_ID = 4134;
constexpr int DEFAULTS_CONTINUE_ID = 20992;
constexpr int DEFAULTS_OK_ID = 4097;

// Each creates its page in the maintenance menu's content area (or at its
// own layout item when the menu gives none); 0.
int open_configuration(HWND menu);
int open_defaultset(HWND menu);

// Set by the restore-defaults page while it restores info: the shutdown
// hint is then centred in that record's video image.
struct RestoreDefaultsRecord {
  int32_t flag;
  DeviceInfo info;
};
extern RestoreDefaultsRecord restore_defaults_record;
