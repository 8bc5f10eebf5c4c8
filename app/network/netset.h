// The network settings page: a property sheet of the general tab and the
// tabs of dial-up, dynamic DNS, time, mail, FTP, SNMP, UPnP and further
// settings. Each tab is a page procedure of its own file. GUI thread.
#pragma once
#include <span>

#include "core/pages/page_framework.h"
#include "lumgui.h"

constexpr int NETSET_VISIT = 87;
// The layout section of the page and of its general tab's rows.
inline constexpr char kNetsetSection[] = "netset";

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
// A check box across its row with its caption beside the box, for captions
// too long for a row's label; 0 when the layout lacks the item.
HWND create_netset_check_row(HWND tab, const char* key, int id);
// Empties the combobox and adds the entries whose key has a caption in
// the section.
void fill_netset_choices(HWND tab, int id, std::span<const value_key_item> entries, const char* section = "netset");
// Field helpers of the tabs.
void set_field_text(HWND tab, int id, const char* text);
void set_field_number(HWND tab, int id, long value);
// The field's decimal value; -1 for an empty or overlong text.
long field_number(HWND tab, int id);
void limit_field(HWND tab, int id, int limit);
void focus_field(HWND tab, int id);
void disable_apply(HWND tab);
// Close asks the system menu to close.
void close_netset_menu();
