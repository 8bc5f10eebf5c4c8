/*
 * Builds, fills and reads the interface rows of the network pages and reports what is wrong with
 * their input. The device record is first copied into shared settings for two interfaces and their
 * bond; the rows are filled from those copies, and the DNS rows from the record itself. User
 * changes arrive through the row command handler, which updates the mode and selection words,
 * refills or greys rows and enables Apply. Apply checks the texts before it writes into the same
 * copies. The copies must be loaded before the rows, because the mode and selection words decide
 * which copy is on show.
 */
#include "network/nic_fields.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "core/device/capabilities.h"
#include "core/device/outputs.h"
#include "core/pages/caption_format.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "network/dialog_items.h"
#include "network/netset.h"

nic_config nic_config_table[2] = {};
nic_config bond_nic_config = {};
int32_t nic_edit_flags[2] = {};
nic_page_state_words nic_page_state = {};

namespace {

constexpr DWORD kIpEdit = 0x48000009;
constexpr int kBoxWarning = 48;

enum class RowNeeds { always, two_nics, ipv6, poe };

// One row of the form. The key finds the row's place and caption in the layout section; needs
// names the device capability without which the row is left out, and general_only ties it to forms
// that set ipv6_mac_mtu.
struct RowDef {
  const char* key;
  const char* cls;
  DWORD style;
  int id;
  RowNeeds needs;
  bool general_only;
};

const RowDef kRows[] = {
    {"nicmode", "combobox", kDropList, NIC_MODE_ID, RowNeeds::two_nics, false},
    {"nicselect", "combobox", kDropList, NIC_SELECT_ID, RowNeeds::two_nics, false},
    {"nictype", "combobox", kDropList, NIC_TYPE_ID, RowNeeds::always, false},
    {"nicdhcp", "button", kCheckBox, NIC_DHCP_ID, RowNeeds::always, false},
    {"ipv4", "ipedit", kIpEdit, NIC_IPV4_ID, RowNeeds::always, false},
    {"maskv4", "ipedit", kIpEdit, NIC_MASK_ID, RowNeeds::always, false},
    {"gatewayv4", "ipedit", kIpEdit, NIC_GATEWAY_ID, RowNeeds::always, false},
    {"ipv6", "sledit", kEdit, NIC_IPV6_ID, RowNeeds::ipv6, true},
    {"maskv6", "sledit", kEdit, NIC_PREFIX6_ID, RowNeeds::ipv6, true},
    {"gatewayv6", "sledit", kEdit, NIC_GATEWAY6_ID, RowNeeds::ipv6, true},
    {"macaddr", "static", kStatic | STATIC_STYLE_FRAMED, NIC_MAC_ID, RowNeeds::always, true},
    {"mtu", "sledit", kEdit | kDigits, NIC_MTU_ID, RowNeeds::always, true},
    {"predns", "sledit", kEdit, NIC_DNS1_ID, RowNeeds::always, false},
    {"altdns", "sledit", kEdit, NIC_DNS2_ID, RowNeeds::always, false},
    {"route", "combobox", kDropList, NIC_ROUTE_ID, RowNeeds::two_nics, false},
    {"poe_ipv4", "ipedit", kIpEdit, NIC_POE_ID, RowNeeds::poe, false},
};

// The values are the ones work_mode holds. Tests against 2 separate the mode with independent
// interfaces from 0 and 1, where both share the bond settings.
const value_key_item kWorkModes[] = {{"mode_failover", 0}, {"mode_balance", 1}, {"mode_alone", 2}};
const value_key_item kLinkTypes[] = {{"nettype10MB", 1},    {"nettype10MBALL", 2},  {"nettype100MT", 3},
                                     {"nettype100MALL", 4}, {"nettype1000MALL", 5}, {"nettypeadapt", 6}};

// The room hidden rows leave: from the first of them to the row after them,
// which takes in the gaps between the rows.
int rows_room(const char* section, const char* first, const char* next) {
  // A key missing from the layout gives 0, so the rows below stay where the layout puts them.
  const ControlLayout* top = layout_item(section, first);
  const ControlLayout* below = layout_item(section, next);
  return top && below ? below->y - top->y : 0;
}

bool row_offered(RowNeeds needs) {
  switch (needs) {
    case RowNeeds::two_nics: return two_nics();
    case RowNeeds::ipv6: return has_net_feature(0x04);
    case RowNeeds::poe: return has_poe_rows();
    default: return true;
  }
}

// Tells how far a row moves up to close the gaps of rows left out above it. The >= tests need row
// ids that rise down the page. With nicmode at y 40 and nictype at y 110, a device with one
// interface moves nictype and the rows after it up by 70. The PoE row also takes up the room of
// the route row.
int row_shift(const nic_form& form, int id) {
  int shift = 0;
  if (!two_nics() && id >= NIC_TYPE_ID) shift += rows_room(form.section, "nicmode", "nictype");
  if (form.ipv6_mac_mtu && !has_net_feature(0x04) && id >= NIC_MAC_ID)
    shift += rows_room(form.section, "ipv6", "macaddr");
  if (!two_nics() && id == NIC_POE_ID) shift += rows_room(form.section, "route", "poe_ipv4");
  return shift;
}

// Adds a list entry that carries its own value, so later code selects and reads entries by value
// and not by position. A caption that is missing or empty adds no entry.
void add_caption(HWND window, int id, const char* key, int value) {
  if (const char* text = layout_caption(kNetsetSection, key); text && *text)
    SendDlgItemMessage(window, id, MSG_CB_ADD_STRING, static_cast<WPARAM>(value), reinterpret_cast<LPARAM>(text));
}

void select_value(HWND window, int id, int value) {
  SendDlgItemMessage(window, id, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(value), 0);
}

void set_row_text(HWND window, int id, const std::string& text) {
  SendDlgItemMessage(window, id, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void enable_row(HWND window, int id, bool on) { enable_labelled_control(window, on ? 1 : 0, id); }

// One interface never has a bond, whatever work_mode the record holds; that is why the count is
// tested first.
bool bond_shown() { return two_nics() && nic_page_state.work_mode != 2; }

// Answers a reference into the shared settings, not a copy, so Apply changes the stored record
// through it. The mask keeps the index within the two table entries.
nic_config& shown_config() {
  return bond_shown() ? bond_nic_config : nic_config_table[nic_page_state.selected_nic & 1];
}

// DHCP shows the interface's current addresses: the simulated device has
// none, so the rows empty. The DHCP box says why they are greyed.
void fill_address_rows(HWND window, bool dhcp, const nic_config& config) {
  enable_row(window, NIC_IPV4_ID, true);
  enable_row(window, NIC_MASK_ID, true);
  // Either source of the flag is enough: the caller's view of DHCP or the one stored with the
  // interface.
  const bool served = dhcp || config.dhcp;
  SendDlgItemMessage(window, NIC_DHCP_ID, MSG_BTN_SET_CHECK, served ? 1 : 0, 0);
  set_row_text(window, NIC_IPV4_ID, served ? "" : address_to_text(config.block.ipv4));
  set_row_text(window, NIC_MASK_ID, served ? "" : address_to_text(config.block.mask));
  enable_row(window, NIC_IPV4_ID, !served);
  enable_row(window, NIC_MASK_ID, !served);
}

// Kept apart from the address rows because PPPoE also supplies the gateway: callers pass served as
// true for it, while the address and mask stay editable unless DHCP is on.
void fill_gateway_row(HWND window, bool served, const nic_config& config) {
  enable_row(window, NIC_GATEWAY_ID, true);
  served = served || config.dhcp;
  set_row_text(window, NIC_GATEWAY_ID, served ? "" : address_to_text(config.gateway));
  enable_row(window, NIC_GATEWAY_ID, !served);
}

// The interface's own MAC address as the device reports it; a dash for none.
void fill_mac_row(HWND window, const nic_config& config) {
  if (!GetDlgItem(window, NIC_MAC_ID)) return;
  const uint8_t(&mac)[6] = config.block.mac;
  char text[24] = "-";
  if (std::any_of(std::begin(mac), std::end(mac), [](uint8_t byte) { return byte != 0; }))
    format_mac_address(text, mac);
  set_row_text(window, NIC_MAC_ID, text);
}

void fill_dns_rows(HWND window, bool served, const network_fields& record) {
  enable_row(window, NIC_DNS1_ID, true);
  enable_row(window, NIC_DNS2_ID, true);
  set_row_text(window, NIC_DNS1_ID, served ? "" : address_to_text(record.dns1));
  set_row_text(window, NIC_DNS2_ID, served ? "" : address_to_text(record.dns2));
  enable_row(window, NIC_DNS1_ID, !served);
  enable_row(window, NIC_DNS2_ID, !served);
}

// Decides whose DHCP flag governs the DNS rows. PPPoE overrules the rest, a single interface uses
// its own flag, and the bonded modes use the bond's. With separate interfaces it is the one chosen
// as route: value 1 picks the second, and anything else, including the -1 of a missing list, picks
// the first.
bool dns_served_by_dhcp(HWND window, const network_fields& record) {
  if (nic_page_state.pppoe_on) return true;
  if (!two_nics()) return record.dhcp_nic1 != 0;
  if (nic_page_state.work_mode != 2) return record.dhcp_bond != 0;
  return nic_config_table[combo_value(window, NIC_ROUTE_ID) == 1 ? 1 : 0].dhcp != 0;
}

void copy_config(nic_config& config, const interface_block& block, uint8_t dhcp, const address_record& gateway) {
  // Clearing first keeps no value of an earlier load in members the record does not supply.
  config = nic_config{};
  config.block = block;
  config.dhcp = dhcp;
  config.gateway = gateway;
}

void show_nic_save_failed(int code, HWND window) {
  char text[256];
  format_caption(text, sizeof text, layout_caption("commons", "savefailed_code"), "d", code);
  show_text_box(text, window, BOX_STOP);
}

void focus_nic_field(HWND window, int id) {
  if (const HWND field = GetDlgItem(window, id)) SetFocusChild(field);
}

}  // namespace

// The highest byte is the first number: 0xC0A8010A gives 192.168.1.10. Zero means no address and
// gives an empty text, not 0.0.0.0. The buffer just holds the longest result, 15 characters and
// the terminator.
std::string address_to_text(const address_record& address) {
  if (address.ipv4 == 0) return "";
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", address.ipv4 >> 24, address.ipv4 >> 16 & 0xFF,
                address.ipv4 >> 8 & 0xFF, address.ipv4 & 0xFF);
  return text;
}

// A row that was not created reads as empty text, so callers need not know which rows the device
// has.
std::string nic_field_text(HWND window, int id) {
  const HWND field = GetDlgItem(window, id);
  if (!field || field == HWND_INVALID) return "";
  char text[NIC_DNS_LIMIT + 2] = {};
  // The length passed is one less than the zeroed buffer, which leaves a zero byte at the end to
  // terminate the text.
  SendMessage(field, MSG_QUERY_TEXT, sizeof text - 1, reinterpret_cast<LPARAM>(text));
  return text;
}

// Answers -1 for a list that does not exist, as with the mode, selection and route lists on a
// device with one interface. This keeps a missing list apart from the valid value 0.
int combo_value(HWND window, int id) {
  if (!GetDlgItem(window, id)) return -1;
  return static_cast<int>(SendDlgItemMessage(window, id, MSG_CB_GET_CUR_VALUE, 0, 0));
}

bool box_checked(HWND window, int id) { return SendDlgItemMessage(window, id, MSG_BTN_GET_CHECK, 0, 0) == 1; }

void enable_apply(HWND window) { SendDlgItemMessage(window, PAGE_ID_APPLY, MSG_SET_ENABLED, 1, 0); }

void create_nic_rows(HWND window, const nic_form& form) {
  for (const RowDef& row : kRows) {
    if (row.general_only && !form.ipv6_mac_mtu) continue;
    // Rows the device lacks are not created at all, not merely hidden, so other methods test
    // GetDlgItem before they rely on an optional row.
    if (!row_offered(row.needs)) continue;
    const ControlLayout* item = layout_item(form.section, row.key);
    if (!item) continue;
    create_labelled_control(item->w, 0, row.cls, item->caption ? item->caption : "", row.style, row.id, item->x,
                            item->y - row_shift(form, row.id), item->h, window, 0);
  }
}

void reset_nic_state() {
  nic_edit_flags[0] = nic_edit_flags[1] = 0;
  nic_config_table[0] = nic_config_table[1] = nic_config{};
  bond_nic_config = nic_config{};
  nic_page_state = nic_page_state_words{};
}

// Fills the shared settings that shown_config and the row fillers read, so it has to run before
// load_nic_rows. The selection starts at the first interface, and a nonzero PPPoE word counts as
// on.
void keep_nic_records(const network_fields& r) {
  copy_config(nic_config_table[0], r.nic1_block, r.dhcp_nic1, r.gateway_nic1);
  copy_config(nic_config_table[1], r.nic2_block, r.dhcp_nic2, r.gateway_nic2);
  copy_config(bond_nic_config, r.bond_block, r.dhcp_bond, r.gateway_bond);
  nic_page_state.work_mode = r.nic_work_mode;
  nic_page_state.selected_nic = 0;
  nic_page_state.route_nic = r.route_nic;
  nic_page_state.main_nic = r.main_nic;
  nic_page_state.pppoe_on = r.pppoe_enabled != 0;
}

void load_nic_form(HWND window, int output) {
  const network_fields record = read_network_fields(output);
  keep_nic_records(record);
  load_nic_rows(window, output, record);
}

void load_nic_rows(HWND window, int output, const network_fields& record) {
  SendDlgItemMessage(window, NIC_MTU_ID, MSG_EDIT_SET_LIMIT, NIC_MTU_LIMIT, 0);
  SendDlgItemMessage(window, NIC_DNS1_ID, MSG_EDIT_SET_LIMIT, NIC_DNS_LIMIT, 0);
  SendDlgItemMessage(window, NIC_DNS2_ID, MSG_EDIT_SET_LIMIT, NIC_DNS_LIMIT, 0);
  if (two_nics()) {
    fill_nic_mode_list(window);
    select_value(window, NIC_MODE_ID, nic_page_state.work_mode);
    fill_nic_select_list(window, NIC_ROUTE_ID);
  }
  fill_nic_type_list(window);
  // A link type never chosen is the self-adaptive one the interface runs.
  const uint8_t type = shown_config().block.link_type;
  // A stored type the device does not support has no entry in the list, so it too is shown as 6.
  // For example, a stored 5 becomes 6 where 5 is unsupported.
  select_value(window, NIC_TYPE_ID, is_nettype_supported(type) ? type : 6);
  fill_nic_fields(window, record);
  // The MTU the interface runs with; Apply keeps what the user typed.
  if (GetDlgItem(window, NIC_MTU_ID) && shown_config().block.mtu)
    set_row_text(window, NIC_MTU_ID, std::to_string(shown_config().block.mtu));
  // Comes last because it refills the selection and route lists, picks their entries and then
  // settles which DNS rows are enabled.
  update_nic_mode_fields(window, output);
}

void fill_nic_fields(HWND window, const network_fields& record) {
  // The flag is chosen by the same rule as shown_config: the bond first, then the selected
  // interface. Change both together, or the DHCP state of one interface would appear beside the
  // addresses of another.
  uint8_t dhcp = record.dhcp_nic1;
  if (bond_shown())
    dhcp = record.dhcp_bond;
  else if (nic_page_state.selected_nic == 1)
    dhcp = record.dhcp_nic2;
  const nic_config& config = shown_config();
  fill_address_rows(window, dhcp != 0, config);
  fill_gateway_row(window, nic_page_state.pppoe_on ? true : dhcp != 0, config);
  fill_dns_rows(window, dns_served_by_dhcp(window, record), record);
  fill_mac_row(window, config);
}

// Refills the rows from the stored settings after the mode or selection changes, so typed text
// that was not applied is replaced. The address rows go first because they set the DHCP box, which
// update_dns_fields then reads.
void nic_fields_changed(int output, HWND window) {
  const nic_config& config = shown_config();
  const int shown = bond_shown() ? 0 : nic_page_state.selected_nic & 1;
  const bool dhcp = !nic_edit_flags[shown] && config.dhcp;
  fill_address_rows(window, dhcp, config);
  fill_gateway_row(window, nic_page_state.pppoe_on || dhcp, config);
  update_dns_fields(window, output);
}

// Brings the selection and route lists in line with work_mode. Mode 2 offers both interfaces for
// selection; modes 0 and 1 show the single bond entry, greyed.
void update_nic_mode_fields(HWND window, int output) {
  if (two_nics()) {
    const int mode = nic_page_state.work_mode;
    if (mode == 2)
      fill_nic_select_list(window, NIC_SELECT_ID);
    else
      fill_nic_bond_list(window);
    // Refilling the list drops its selection. Entry 0 agrees with selected_nic, which
    // keep_nic_records and on_nic_mode_changed both set to 0.
    select_value(window, NIC_SELECT_ID, 0);
    enable_row(window, NIC_SELECT_ID, mode == 2);
    fill_nic_select_list(window, NIC_ROUTE_ID);
    // The route row serves two purposes: in mode 2 it picks the route interface, in mode 0 the
    // main one, with the label changed to match. Mode 1 needs neither, so the row is hidden.
    if (mode == 1) {
      show_labelled_control(0, window, NIC_ROUTE_ID);
    } else {
      show_labelled_control(1, window, NIC_ROUTE_ID);
      const char* label = layout_caption(kNetsetSection, mode == 2 ? "route" : "nic_main");
      SendDlgItemMessage(window, NIC_ROUTE_ID + LABEL_ID_OFFSET, MSG_REPLACE_TEXT, 0,
                         reinterpret_cast<LPARAM>(label ? label : ""));
      select_value(window, NIC_ROUTE_ID, mode == 2 ? nic_page_state.route_nic : nic_page_state.main_nic);
    }
  }
  update_dns_fields(window, output);
}

// Only enables or greys the DNS rows; their text stays as it is. PPPoE is taken from a fresh
// record, DHCP from the box on the page, so a tick that was not applied already counts.
void update_dns_fields(HWND window, int output) {
  get_output_session(output);
  const network_fields record = read_network_fields(output);
  bool dhcp = box_checked(window, NIC_DHCP_ID);
  if (two_nics() && combo_value(window, NIC_MODE_ID) == 2) {
    const int route = combo_value(window, NIC_ROUTE_ID);
    // The DHCP box belongs to the interface on show, while DNS follows the route interface. With
    // interface 0 selected and route 1, the stored flag of interface 1 decides instead of the box.
    if (combo_value(window, NIC_SELECT_ID) != route) dhcp = nic_config_table[route == 1 ? 1 : 0].dhcp != 0;
  }
  const bool on = record.pppoe_enabled == 0 && !dhcp;
  enable_row(window, NIC_DNS1_ID, on);
  enable_row(window, NIC_DNS2_ID, on);
}

// Under PPPoE the box cannot be ticked: the user gets a hint and the tick is taken back. Otherwise
// ticking empties and greys the address rows, and unticking enables them without bringing the old
// text back. The stored settings do not change until Apply.
void on_nic_dhcp_toggle(int id, HWND window) {
  if (nic_page_state.pppoe_on) {
    show_hint_box(kNetsetSection, "pppoe_dhcp_dis", window, kBoxWarning);
    SendDlgItemMessage(window, id, MSG_BTN_SET_CHECK, 0, 0);
    return;
  }
  const int route = combo_value(window, NIC_ROUTE_ID);
  const bool on = box_checked(window, id);
  for (int field : {NIC_IPV4_ID, NIC_MASK_ID, NIC_GATEWAY_ID}) {
    if (on) set_row_text(window, field, "");
    enable_row(window, field, !on);
  }
  // With separate interfaces the DNS rows belong to the route interface, so toggling DHCP on the
  // other one must leave them alone.
  if (two_nics() && nic_page_state.work_mode == 2 && route != nic_page_state.selected_nic) return;
  for (int field : {NIC_DNS1_ID, NIC_DNS2_ID}) {
    if (on) set_row_text(window, field, "");
    enable_row(window, field, !on);
  }
}

void fill_nic_mode_list(HWND window) {
  SendDlgItemMessage(window, NIC_MODE_ID, MSG_CB_RESET_CONTENT, 0, 0);
  for (const value_key_item& mode : kWorkModes)
    if (two_nics() || mode.value == 2) add_caption(window, NIC_MODE_ID, mode.key_or_name, mode.value);
}

void fill_nic_select_list(HWND window, int id) {
  SendDlgItemMessage(window, id, MSG_CB_RESET_CONTENT, 0, 0);
  add_caption(window, id, "nic_eth0", 0);
  add_caption(window, id, "nic_eth1", 1);
}

void fill_nic_bond_list(HWND window) {
  SendDlgItemMessage(window, NIC_SELECT_ID, MSG_CB_RESET_CONTENT, 0, 0);
  add_caption(window, NIC_SELECT_ID, "nic_bond0", 0);
}

void fill_nic_type_list(HWND window) {
  SendDlgItemMessage(window, NIC_TYPE_ID, MSG_CB_RESET_CONTENT, 0, 0);
  for (const value_key_item& type : kLinkTypes) {
    if (!is_nettype_supported(type.value)) continue;
    // Without type 5 the self-adaptive entry keeps the value 6 but takes a different caption.
    const bool adapt_without_1000m = type.value == 6 && !is_nettype_supported(5);
    add_caption(window, NIC_TYPE_ID, adapt_without_1000m ? "nettypeadapt_no_1000m" : type.key_or_name, type.value);
  }
}

// The words are set first because the calls below read them. nic_fields_changed follows
// update_nic_mode_fields since it resets the DHCP box for the settings now on show and then
// settles the DNS rows again from that box.
void on_nic_mode_changed(int id, HWND window, int output) {
  nic_page_state.work_mode = combo_value(window, id);
  nic_page_state.selected_nic = 0;
  update_nic_mode_fields(window, output);
  nic_fields_changed(output, window);
  enable_apply(window);
}

void on_nic_select_changed(int id, HWND window, int output) {
  nic_page_state.selected_nic = combo_value(window, id) == 1 ? 1 : 0;
  nic_fields_changed(output, window);
  enable_apply(window);
}

// Stores the choice under the meaning the row has in the current mode. In mode 1 the row is hidden
// and neither word changes.
void on_route_nic_changed(HWND window, int id, int output) {
  const int mode = combo_value(window, NIC_MODE_ID);
  if (mode == 2) nic_page_state.route_nic = combo_value(window, id);
  if (mode == 0) nic_page_state.main_nic = combo_value(window, id);
  update_dns_fields(window, output);
  enable_apply(window);
}

// The device takes no network settings, so the window keeps what was
// applied in its records and goes on showing it.
void apply_nic_rows(HWND window) {
  const nic_field_texts fields = read_nic_field_texts(window);
  // Checking comes before any write, so a refused form leaves the stored settings untouched and
  // Apply enabled for another try.
  if (const int code = check_nic_fields(fields)) {
    show_netset_error(code, window);
    return;
  }
  nic_config& config = shown_config();
  config.dhcp = fields.dhcp ? 1 : 0;
  // Under DHCP the address rows are empty, so the stored addresses are kept instead of being
  // overwritten with 0. The gateway is likewise kept under PPPoE.
  if (!fields.dhcp) {
    config.block.ipv4.ipv4 = parse_ipv4(fields.ipv4).value_or(0);
    config.block.mask.ipv4 = parse_ipv4(fields.mask).value_or(0);
    if (!fields.pppoe) config.gateway.ipv4 = parse_ipv4(fields.gateway).value_or(0);
  }
  nic_edit_flags[0] = nic_edit_flags[1] = 0;
  SendDlgItemMessage(window, PAGE_ID_APPLY, MSG_SET_ENABLED, 0, 0);
}

// Answers true for the rows it owns even when the notification needs no action, and false for
// other ids so that the caller can handle them.
bool nic_row_command(HWND window, int id, int code, int output) {
  const bool selected = code == NOTIFY_CB_SEL_CHANGED;
  const auto mark_edited = [&] {
    // In the bonded modes selected_nic is 0, so the bond shares the first flag, as
    // nic_fields_changed expects.
    nic_edit_flags[nic_page_state.selected_nic & 1] = 1;
    enable_apply(window);
  };
  switch (id) {
    case NIC_MODE_ID:
      if (selected) on_nic_mode_changed(id, window, output);
      return true;
    case NIC_SELECT_ID:
      if (selected) on_nic_select_changed(id, window, output);
      return true;
    case NIC_TYPE_ID:
      if (selected) enable_apply(window);
      return true;
    case NIC_DHCP_ID:
      on_nic_dhcp_toggle(id, window);
      mark_edited();
      return true;
    case NIC_IPV4_ID:
    case NIC_MASK_ID:
    case NIC_GATEWAY_ID:
      if (code == NOTIFY_IPEDIT_FIELD_CHANGED) mark_edited();
      return true;
    case NIC_DNS1_ID:
    case NIC_DNS2_ID:
      if (code == NOTIFY_EDIT_CHANGED_SLE) mark_edited();
      return true;
    case NIC_ROUTE_ID:
      if (selected) on_route_nic_changed(window, id, output);
      return true;
    default: return false;
  }
}

nic_field_texts read_nic_field_texts(HWND window) {
  nic_field_texts f;
  f.dhcp = box_checked(window, NIC_DHCP_ID);
  f.pppoe = nic_page_state.pppoe_on != 0;
  // Greyed DNS rows are filled by DHCP or PPPoE, so they are marked as not to be checked.
  f.check_dns = GetDlgItem(window, NIC_DNS1_ID) && IsWindowEnabled(GetDlgItem(window, NIC_DNS1_ID));
  f.ipv4 = nic_field_text(window, NIC_IPV4_ID);
  f.mask = nic_field_text(window, NIC_MASK_ID);
  f.gateway = nic_field_text(window, NIC_GATEWAY_ID);
  f.dns1 = nic_field_text(window, NIC_DNS1_ID);
  f.dns2 = nic_field_text(window, NIC_DNS2_ID);
  if (GetDlgItem(window, NIC_MTU_ID)) f.mtu = nic_field_text(window, NIC_MTU_ID);
  if (GetDlgItem(window, NIC_POE_ID)) f.poe = nic_field_text(window, NIC_POE_ID);
  // The three IPv6 rows are offered under the same conditions, so the address row stands for all
  // of them.
  if (GetDlgItem(window, NIC_IPV6_ID)) {
    f.ipv6 = nic_field_text(window, NIC_IPV6_ID);
    f.ipv6_prefix = nic_field_text(window, NIC_PREFIX6_ID);
    f.ipv6_gateway = nic_field_text(window, NIC_GATEWAY6_ID);
  }
  return f;
}

namespace {

// Links an error code to its message and the row to focus. With style 0 the key is a row's caption
// and the hint asks for a valid value; otherwise the key is the message itself and the style goes
// to the box. One message can serve several codes, as ip_err_127 does for the address, gateway and
// PoE rows.
const netset_message kNicErrors[] = {
    {0x20000C, "deviceip_conflict", 64, NIC_IPV4_ID},
    {NETSET_BAD_IPV4, "ipv4", 0, NIC_IPV4_ID},
    {NETSET_IPV4_LOOPBACK, "ip_err_127", 48, NIC_IPV4_ID},
    {NETSET_HOST_ZERO, "host_err_0", 48, NIC_IPV4_ID},
    {NETSET_HOST_BROADCAST, "host_err_255", 48, NIC_IPV4_ID},
    {NETSET_BAD_MASK, "maskv4", 0, NIC_MASK_ID},
    {NETSET_MASK_VALUE, "err_value_mask", 64, NIC_MASK_ID},
    {NETSET_BAD_GATEWAY, "gatewayv4", 0, NIC_GATEWAY_ID},
    {NETSET_GATEWAY_LOOPBACK, "ip_err_127", 48, NIC_GATEWAY_ID},
    {NETSET_BAD_DNS1, "predns", 0, NIC_DNS1_ID},
    {NETSET_BAD_DNS2, "altdns", 0, NIC_DNS2_ID},
    {0x2000E6, "ethx_ip_conflict", 64, NIC_IPV4_ID},
    {0x200104, "eth0_poe_ip_conflict", 64, NIC_IPV4_ID},
    {NETSET_BAD_POE, "poe_ipv4", 0, NIC_POE_ID},
    {-3, "ip_err_127", 48, NIC_POE_ID},
    {-4, "eth0_poe_ip_conflict", 64, NIC_POE_ID},
    {-5, "poe_ipc_ip_conflict", 64, NIC_POE_ID},
    {NETSET_BAD_IPV6, "ipv6", 0, NIC_IPV6_ID},
    {NETSET_BAD_IPV6_PREFIX, "maskv6", 0, NIC_PREFIX6_ID},
    {NETSET_BAD_IPV6_GATEWAY, "gatewayv6", 0, NIC_GATEWAY6_ID},
};

}  // namespace

// Shows the first entry with this code and then moves the focus to its row, if it names one. False
// means the table has no such code, which lets the caller fall back to another message.
bool show_netset_message(std::span<const netset_message> messages, int code, HWND window) {
  for (const netset_message& row : messages) {
    if (row.code != code) continue;
    if (row.style)
      show_hint_box(kNetsetSection, row.key, window, row.style);
    else
      show_valid_wanted_hint(kNetsetSection, row.key, window);
    if (row.focus) focus_nic_field(window, row.focus);
    return true;
  }
  return false;
}

int show_netset_error(int code, HWND window) {
  if (code == NETSET_DONE) return 0;
  // The MTU is handled outside the table because its hint also needs the lowest and highest value
  // allowed.
  if (code == NETSET_MTU_RANGE) {
    show_range_hint(kNetsetSection, "mtu", window, MTU_MIN, MTU_MAX);
    focus_nic_field(window, NIC_MTU_ID);
    return 0;
  }
  if (show_netset_message(kNicErrors, code, window)) return 0;
  // A code without a message of its own is shown as a number in the general save-failed text.
  show_nic_save_failed(code, window);
  return 0;
}
