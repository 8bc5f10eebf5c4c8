// The S.M.A.R.T. page of the maintenance menu: a disk's self-test state,
// temperature, evaluations and attribute list, refreshed while a self-test
// runs, and the bad-sector scan tab. GUI thread of the menu.
#pragma once
#include "lumgui.h"

struct smart_info;

constexpr int SMART_DISK_ID = 19809;
constexpr int SMART_STATUS_ID = 19810;
constexpr int SMART_TYPE_ID = 19811;
constexpr int SMART_SELFTEST_ID = 19812;
constexpr int SMART_LIST_ID = 19818;

// Creates the page in the maintenance menu's content area; the window.
int open_disk_smartinfo(HWND menu);
LRESULT disk_smartinfo_smart_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
