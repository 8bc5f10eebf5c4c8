// The hot spare page of the system menu: the recorder's work mode and, in
// normal mode, the spare recorder that takes over for it. Nothing reaches
// the device; only whether a spare was applied outlives the page. GUI thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

// 1 once a spare recorder has been applied; reset each time the tab is made.
extern int32_t spare_enabled;

enum SparesetIds {
  SPARESET_WORK_MODE = 24576,
  SPARESET_NORMAL_MODE = 24577,
  SPARESET_SPARE_MODE = 24578,
  SPARESET_ENABLE = 24579,
  SPARESET_IP = 24580,
  SPARESET_PASSWORD = 24581,
  SPARESET_STATUS = 24582,
  SPARESET_TIP = 24583,
};
constexpr int SPARESET_VISIT = 98;
// Refreshes the status line while the tab exists; 10 seconds.
constexpr int SPARESET_STATUS_TIMER = 8207;
constexpr int SPARESET_PASSWORD_LIMIT = 16;

// 0 for a usable host address; 0x2000D0 for an empty address, text that is
// no IPv4 address or one in 0.x, 0x2000D1 for a loopback address.
int check_spare_address(const char* text);

LRESULT clientspareset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT clientspareset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
