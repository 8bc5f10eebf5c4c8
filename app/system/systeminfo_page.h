// The system information page of the maintenance menu: read-only tabs of
// the device's identity and of the channel, record, alarm, network and disk
// status. The record status tab rewrites its rows once a second. GUI thread.
#pragma once
#include "lumgui.h"

constexpr int SYSINFO_DEVNAME_ID = 20736;
constexpr int SYSINFO_MODEL_ID = 20737;
constexpr int SYSINFO_SERIAL_ID = 20738;
constexpr int SYSINFO_MAINVER_ID = 20739;
constexpr int SYSINFO_ENCODEVER_ID = 20740;
constexpr int SYSINFO_CHANLIST_ID = 20752;
constexpr int SYSINFO_RECORDLIST_ID = 20768;
constexpr int SYSINFO_ALARMLIST_ID = 20784;
constexpr int SYSINFO_NETLIST_ID = 20800;
constexpr int SYSINFO_HDDLIST_ID = 20816;
constexpr int SYSINFO_HDDTOTAL_ID = 20817;
constexpr int SYSINFO_HDDFREE_ID = 20818;

// Creates the page in the maintenance menu's content area; 0.
int open_systeminfo(HWND menu);
