// The modal dialogs of the disk information page: a local disk's settings,
// adding a network disk and a network disk's settings. Their changes are
// checked and then dropped (the device keeps nothing); they refresh the
// opener's disk list. GUI thread of the opener.
#pragma once
#include <cstdint>

#include "lumgui.h"

constexpr int NETHD_IP_ERROR = 0x200122;
constexpr int NETHD_DIR_ERROR = 0x200123;

extern int32_t localhdset_disk;
extern int32_t nethdset_disk;
extern int32_t nethd_added;

// Each runs its dialog over owner; 0 once it has closed.
int open_disk_localhdset(HWND owner, int disk_index);
int open_disk_nethdadd(HWND owner);
int open_disk_nethdset(HWND owner, int disk_index);

// 0, or the error code of an address no network disk can have (unparsable,
// 0.0.0.0, loopback) or of an empty directory or one with a ".." part.
int check_network_disk_target(const char* address, const char* directory);
