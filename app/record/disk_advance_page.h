// The advanced disk settings page: disk mode, storage mode (per-camera
// quota, disk groups, capacity ratio) and the eSATA clone tab. A disk menu
// page; nothing it edits is kept by the device. GUI thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

// The layout section of the page and of its clone tab.
constexpr char DISK_ADVANCE_SECTION[] = "disk_advance";
// The disk groups a disk can belong to.
constexpr int DISK_GROUPS = 16;

constexpr int DISKMODE_ENABLE_ID = 20048;
constexpr int STOR_MODE_ID = 19792;
constexpr int QUOTA_WARN_ID = 19803;
constexpr int GROUP_BOX_ID = 19824;
constexpr int RATIO_BAR_ID = 20128;
constexpr int RECORD_RATE_ID = 20133;
constexpr int DAYS_NOW_ID = 20134;
constexpr int DAYS_ADDED_ID = 20135;

// The storage tab's working state, reset whenever the tab is created.
extern int32_t quota_storage_mode;
extern int32_t device_storage_mode;

HWND open_disk_advance(HWND menu);
LRESULT disk_advance_diskmode_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT disk_advance_quota_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT disk_advance_clone_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
