// The interface rows the network page's general tab, the wizard's network
// step and the detection dialog share: the kept interface records, the
// rows' filling and enabling, and the messages of the result codes. Only
// one of those windows is open at a time. GUI thread. The system menu's
// wizard includes this header for its network step; the network folder
// includes nothing of the system menu.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/pages/address_check.h"
#include "lumgui.h"
#include "network/network_record.h"

struct nic_config {
  interface_block block;
  uint8_t dhcp;
  address_record gateway;
  uint32_t stored;  // the wizard's network step kept its rows here
};

struct nic_page_state_words {
  int32_t work_mode;     // 0 failover, 1 balance, 2 independent
  int32_t selected_nic;  // the shown NIC; 0 while the bond is shown
  int32_t route_nic;
  int32_t main_nic;
  int32_t pppoe_on;
};

extern nic_config nic_config_table[2];
extern nic_config bond_nic_config;
extern int32_t nic_edit_flags[2];
extern nic_page_state_words nic_page_state;

constexpr int NIC_MODE_ID = 20272, NIC_SELECT_ID = 20273, NIC_TYPE_ID = 20274, NIC_DHCP_ID = 20275;
constexpr int NIC_IPV4_ID = 20276, NIC_MASK_ID = 20277, NIC_GATEWAY_ID = 20278;
constexpr int NIC_IPV6_ID = 20279, NIC_PREFIX6_ID = 20280, NIC_GATEWAY6_ID = 20281;
constexpr int NIC_MAC_ID = 20282, NIC_MTU_ID = 20283, NIC_DNS1_ID = 20284, NIC_DNS2_ID = 20285;
constexpr int NIC_ROUTE_ID = 20286, NIC_POE_ID = 20287;
constexpr int NIC_DNS_LIMIT = 64, NIC_MTU_LIMIT = 4;

// Which rows a window has beyond those every NIC form shows.
struct nic_form {
  const char* section;
  bool ipv6_mac_mtu;  // the network page's general tab
};
// The labelled rows of the form from the section's items; rows the device
// lacks are left out and the rows under them move up.
void create_nic_rows(HWND window, const nic_form& form);

// Clears the module state, then keeps the record's interfaces and modes.
void reset_nic_state();
void keep_nic_records(const network_fields& record);
// The window's rows filled from the record and the modes' lists.
void load_nic_rows(HWND window, int output, const network_fields& record);
// The device's record kept and shown in the window's rows.
void load_nic_form(HWND window, int output);

void fill_nic_fields(HWND window, const network_fields& record);
void nic_fields_changed(int output, HWND window);
void update_nic_mode_fields(HWND window, int output);
void update_dns_fields(HWND window, int output);
void on_nic_dhcp_toggle(int id, HWND window);
void fill_nic_mode_list(HWND window);
void fill_nic_select_list(HWND window, int id);
void fill_nic_bond_list(HWND window);
void fill_nic_type_list(HWND window);
void on_nic_mode_changed(int id, HWND window, int output);
void on_nic_select_changed(int id, HWND window, int output);
void on_route_nic_changed(HWND window, int id, int output);
// Apply of the interface rows: checked rows stay shown and are kept for the
// window's life (the device stores none); a refusal shows its message.
void apply_nic_rows(HWND window);
// The commands of the rows the general tab and the detection dialog share
// (mode, NIC, type, DHCP, IPv4 rows, DNS, route); false for other ids.
bool nic_row_command(HWND window, int id, int code, int output);
// The message of a result code, and the focus on its field; 0.
int show_netset_error(int code, HWND window);
// A result code's message of section "netset": a box of the style, or the
// field's valid-wanted hint for style 0; focus 0 moves no focus.
struct netset_message {
  int code;
  const char* key;
  int style;
  int focus;
};
// Shows the row of the code; false when the table has none.
bool show_netset_message(std::span<const netset_message> messages, int code, HWND window);

// The dotted text of an address record; the unset address reads empty.
std::string address_to_text(const address_record& address);
// The rows' texts as the checker takes them.
nic_field_texts read_nic_field_texts(HWND window);
// The text of a field ("" when the window has no such control).
std::string nic_field_text(HWND window, int id);
int combo_value(HWND window, int id);
bool box_checked(HWND window, int id);
void enable_apply(HWND window);
