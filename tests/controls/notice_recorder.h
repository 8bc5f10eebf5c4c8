// Notifications of a control recorded through its notification callback,
// which, unlike the parent's commands, carries the data value.
#pragma once
#include <vector>

#include "lumgui.h"

struct Notice {
  int code;
  DWORD data;
};

inline std::vector<Notice> notices;

inline LRESULT record_notice(HWND, LPARAM, int code, DWORD data) {
  notices.push_back({code, data});
  return 0;
}
