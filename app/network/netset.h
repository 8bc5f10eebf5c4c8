// The network settings page: a property sheet of the general tab and the
// tabs of dial-up, dynamic DNS, time, mail, FTP, SNMP, UPnP and further
// settings. Each tab is a page procedure of its own file. GUI thread.
#pragma once
#include "lumgui.h"

constexpr int NETSET_VISIT = 87;

LRESULT netset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT netset_pppoe_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT netset_ddns_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT netset_ntp_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT netset_email_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT netset_ftp_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT netset_snmp_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT netset_upnp_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT netset_host_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);

// What every tab of the page does alike: its erase, paint and visibility
// messages, then the default page procedure.
LRESULT netset_tab_default(HWND tab, int message, WPARAM wParam, LPARAM lParam);
// The tab's apply (created disabled) and close buttons from the items.
void create_netset_buttons(HWND tab, const char* apply_key, const char* close_key);
// A labelled row of section "netset"; the control or 0 when the item is
// missing.
HWND create_netset_row(HWND tab, const char* key, const char* cls, DWORD style, int id, int dy = 0);
// Close asks the system menu to close.
void close_netset_menu();
// Message and command split of MSG_ITEM_COMMAND.
inline int command_id(WPARAM wParam) { return static_cast<int>(wParam & 0xFFFF); }
inline int command_code(WPARAM wParam) { return static_cast<int>(wParam >> 16); }
