// The log search page of the maintenance menu: a time range, a major log
// type and the checked minor types to search for, and the export of all
// logs. The simulated device keeps no logs. GUI thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

constexpr int LOGSEARCH_MAJOR_ID = 20834;
constexpr int LOGSEARCH_MINOR_ID = 20835;
constexpr int LOGSEARCH_EXPORT_ALL_ID = 20836;
constexpr int LOGSEARCH_SEARCH_ID = 20837;

// Creates the page in the maintenance menu's content area; 0.
int open_logsearch(HWND menu);
// The outcome of a search with the tab's conditions: -3 when no minor type is
// ticked, 101 for an end before the start, else the number of entries found
// (0 here).
int check_log_search(HWND tab);
// What the last check asked the device for: per major (alarm, exception,
// operation, information) 65535 for all its minor types, 0 for none; the
// range in local seconds.
struct log_search_condition {
  int32_t minor[4];
  int64_t start;
  int64_t end;
};
extern log_search_condition log_condition;
