// The maintenance menu's firmware upgrade page (from a removable device or
// an FTP server) and its modal progress dialog. The simulated device answers
// an upgrade at once with a failure code and nothing is read. GUI thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

constexpr int UPGRADE_LOCAL_ID = 20864;
constexpr int UPGRADE_FTP_ADDRESS_ID = 20880;
constexpr int UPGRADE_FTP_ID = 20881;
constexpr int UPGRADING_TEXT_ID = 20896;
constexpr int UPGRADING_PROGRESS_ID = 20898;

// Set while the progress dialog starts; it refuses to close meanwhile.
extern int32_t upgrade_in_progress;

// Creates the page in the maintenance menu's content area; 0.
int open_upgrade(HWND menu);
// The progress dialog for an upgrade from source (file or server address);
// leaves the device's answer in device_request_result; 0.
int open_upgrading(const char* source, HWND owner);
// 1 for three dots between four numbers of at most 255, or five dots
// between six numbers of any size; 0 otherwise.
int is_dotted_address(const char* text);
