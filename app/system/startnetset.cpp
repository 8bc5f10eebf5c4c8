/*
 * Builds the wizard's network step, checks its rows and keeps them in memory while the user moves
 * between work modes and interfaces. Each check reads the output's record into a local copy and
 * overlays the rows on screen. On a switch the result goes into the kept record of the shown
 * interface; on next it is first compared with a fresh read, to see whether a restart must be
 * asked for. nic_page_state says whose rows are on screen, so it must hold the old mode and
 * selection until those rows are kept.
 */
#include "system/startnetset.h"

#include "core/device/outputs.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_open.h"
#include "network/nic_fields.h"
#include "system/control_styles.h"
#include "system/startup_wizard.h"
#include "system/wizard_last_steps.h"
#include "system/wizard_steps.h"

int32_t startnetset_changed = 0;

namespace {

constexpr char kStartnetSection[] = "startnetset";
constexpr int kQuestionYes = 6;

// Mode 2 shows each NIC on its own; with two NICs the other modes show one bond block instead.
// With a single NIC this is false in every mode.
bool bond_shown() { return two_nics() && nic_page_state.work_mode != 2; }
// The mask holds the index at 0 or 1, and the bond counts as 0.
int shown_nic() { return bond_shown() ? 0 : nic_page_state.selected_nic & 1; }

struct ShownInterface {
  interface_block* block;
  uint8_t* dhcp;
  address_record* gateway;
};

// The pointers lead into r: a write through them changes r, and the result must not outlive it.
// The choice follows the same tests as kept_shown, so rows and kept record belong to the same
// interface.
ShownInterface shown_in(network_fields& r) {
  if (bond_shown()) return {&r.bond_block, &r.dhcp_bond, &r.gateway_bond};
  if (shown_nic() == 1) return {&r.nic2_block, &r.dhcp_nic2, &r.gateway_nic2};
  return {&r.nic1_block, &r.dhcp_nic1, &r.gateway_nic1};
}

nic_config& kept_shown() { return bond_shown() ? bond_nic_config : nic_config_table[shown_nic()]; }

// Text that does not parse becomes 0, the same value as 0.0.0.0.
uint32_t address_of(const std::string& text) { return parse_ipv4(text).value_or(0); }

// Whether DHCP serves the DNS rows: the route NIC's in independent mode,
// the shown interface's otherwise.
bool dns_served(HWND step, const network_fields& working) {
  const bool box = box_checked(step, NIC_DHCP_ID);
  if (!two_nics() || nic_page_state.work_mode != 2) return box;
  const int route = combo_value(step, NIC_ROUTE_ID) == 1 ? 1 : 0;
  // The box on screen is newer than any record, so it counts when the route NIC is the shown one.
  // Otherwise the kept record goes before the output's: with NIC 0 shown and route 1,
  // nic_config_table[1] is asked first, then working.dhcp_nic2.
  if (route == shown_nic()) return box;
  if (nic_config_table[route].stored) return nic_config_table[route].dhcp != 0;
  return (route == 1 ? working.dhcp_nic2 : working.dhcp_nic1) != 0;
}

// Link type, DHCP and route are written before the check, so on failure working is left half
// changed and the caller must drop it.
int check_step_fields(HWND step, network_fields& working) {
  const ShownInterface shown = shown_in(working);
  if (const int type = combo_value(step, NIC_TYPE_ID); type > 0) shown.block->link_type = static_cast<uint8_t>(type);
  *shown.dhcp = box_checked(step, NIC_DHCP_ID) ? 1 : 0;
  const int route = combo_value(step, NIC_ROUTE_ID);
  // One combo box serves as route NIC in mode 2 and as main NIC in mode 0; a negative value leaves
  // the loaded one in place.
  if (two_nics() && nic_page_state.work_mode == 2 && route >= 0) working.route_nic = static_cast<uint8_t>(route);
  if (two_nics() && nic_page_state.work_mode == 0 && route >= 0) working.main_nic = static_cast<uint8_t>(route);
  working.nic_work_mode = static_cast<uint8_t>(nic_page_state.work_mode);

  nic_field_texts fields = read_nic_field_texts(step);
  fields.pppoe = working.pppoe_enabled != 0;
  fields.check_dns = !dns_served(step, working);
  if (const int code = check_nic_fields(fields)) return code;
  // With DHCP on, the loaded addresses stay in working whatever the rows show; with PPPoE on, the
  // loaded gateway stays too. The DNS addresses below are taken in either case.
  if (!fields.dhcp) {
    shown.block->ipv4.ipv4 = address_of(fields.ipv4);
    shown.block->mask.ipv4 = address_of(fields.mask);
    if (!fields.pppoe) shown.gateway->ipv4 = address_of(fields.gateway);
  }
  working.dns1.ipv4 = address_of(fields.dns1);
  working.dns2.ipv4 = address_of(fields.dns2);
  return 0;
}

// The shown interface's rows into its kept record; on a switch an empty
// gateway field keeps the kept gateway.
void keep_shown(network_fields& working, HWND step, bool empty_keeps_gateway) {
  const ShownInterface shown = shown_in(working);
  nic_config& kept = kept_shown();
  kept.stored = 1;
  kept.dhcp = box_checked(step, NIC_DHCP_ID) ? 1 : 0;
  if (!empty_keeps_gateway || !is_empty_address(nic_field_text(step, NIC_GATEWAY_ID))) kept.gateway = *shown.gateway;
  kept.block = *shown.block;
}

// In mode 2 only one NIC is on screen, so the other one's values come from the record kept when
// the user switched away from it. Without such a record working keeps what was loaded.
void take_other_kept_nics(network_fields& working) {
  if (!two_nics() || nic_page_state.work_mode != 2) return;
  for (int nic = 0; nic < 2; ++nic) {
    if (nic == shown_nic() || !nic_config_table[nic].stored) continue;
    const nic_config& kept = nic_config_table[nic];
    (nic == 0 ? working.dhcp_nic1 : working.dhcp_nic2) = kept.dhcp;
    (nic == 0 ? working.gateway_nic1 : working.gateway_nic2) = kept.gateway;
    (nic == 0 ? working.nic1_block : working.nic2_block) = kept.block;
  }
}

void refresh_login(int output) {
  get_output_session(output);
  if (has_poe_rows()) get_output_session(output);
}

int apply_changes(int output, HWND step, network_fields& working) {
  take_other_kept_nics(working);
  get_output_session(output);
  // Read a second time because working already carries the rows and can no longer show what the
  // output had.
  const network_fields loaded = read_network_fields(output);
  const bool restart = nic_page_state.work_mode != loaded.nic_work_mode ||
                       (nic_page_state.work_mode == 0 && working.main_nic != loaded.main_nic) ||
                       (working.pppoe_enabled && working.route_nic != loaded.route_nic);
  if (restart) {
    SetPowerKeyDownFlag(1);
    const int answer = ask_yes_no("netset", "param_reboot", step);
    // Cleared before the answer is looked at, so that a refusal does not leave the flag set. A
    // refusal also returns before keep_shown, and the kept records stay as they were.
    SetPowerKeyDownFlag(0);
    if (answer != kQuestionYes) return NETSET_DONE;
    refresh_login(output);
    open_shutdownhint(step, 1);
    return 0;
  }
  refresh_login(output);
  keep_shown(working, step, false);
  return 0;
}

// The page state is reset before the rows are created and loaded, so that nothing of an earlier
// run decides what is shown. Only here is startnetset_changed cleared: once set, each later next
// checks the rows again.
void start_startnetset(HWND step) {
  reset_nic_state();
  startnetset_changed = 0;
  create_nic_rows(step, nic_form{kStartnetSection, false});
  create_bottom_button(step, kStartnetSection, "previous", WIZARD_PREVIOUS_ID, kPushButton);
  create_bottom_button(step, kStartnetSection, "next", WIZARD_NEXT_ID, kPushButton);
  create_bottom_button(step, kStartnetSection, "cancel", DLG_ID_CANCEL, kPushButton);
  load_nic_form(step, main_output);
  if (has_poe_rows()) {
    get_output_session(main_output);
    SendDlgItemMessage(step, NIC_POE_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(""));
  }
  SetFocusChild(GetDlgItem(step, WIZARD_NEXT_ID));
}

// The old mode's rows are kept first, since nic_page_state.work_mode moves on only after
// apply_startnetset has passed. On a failed check the combo box goes back to that old mode and the
// rows stay up to be corrected.
void on_mode_changed(HWND step) {
  startnetset_changed = 1;
  if (const int code = apply_startnetset(main_output, step, 1)) {
    show_netset_error(code, step);
    SendDlgItemMessage(step, NIC_MODE_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(nic_page_state.work_mode), 0);
    return;
  }
  nic_page_state.work_mode = combo_value(step, NIC_MODE_ID);
  nic_page_state.selected_nic = 0;
  update_nic_mode_fields(step, main_output);
  nic_fields_changed(main_output, step);
}

void on_select_changed(HWND step) {
  startnetset_changed = 1;
  if (const int code = apply_startnetset(main_output, step, 1)) {
    show_netset_error(code, step);
    SendDlgItemMessage(step, NIC_SELECT_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(nic_page_state.selected_nic), 0);
    return;
  }
  // Up to this line the state still names the NIC whose rows were just kept. Any value but 1
  // selects NIC 0.
  nic_page_state.selected_nic = combo_value(step, NIC_SELECT_ID) == 1 ? 1 : 0;
  nic_fields_changed(main_output, step);
}

void on_route_changed(HWND step) {
  startnetset_changed = 1;
  const int mode = combo_value(step, NIC_MODE_ID);
  if (mode == 2) nic_page_state.route_nic = combo_value(step, NIC_ROUTE_ID);
  if (mode == 0) nic_page_state.main_nic = combo_value(step, NIC_ROUTE_ID);
  // In mode 2 the route NIC decides whether DHCP serves the DNS rows, so they are refreshed after
  // the choice.
  update_dns_fields(step, main_output);
}

void startnetset_next(HWND step) {
  if (startnetset_changed) {
    if (const int code = apply_startnetset(main_output, step, 0)) {
      show_netset_error(code, step);
      return;
    }
  }
  // Back on this step the rows show what was kept, not the device's record.
  nic_edit_flags[0] = nic_edit_flags[1] = 0;
  nic_fields_changed(main_output, step);
  enter_wizard_mode(main_output);
  if (device_caps.storage_flags & 0x08)
    open_startdiskmode(step);
  else
    open_startdisk(step);
}

// The link type and NIC_POE_ID rows mark only the step as changed; address, DNS and DHCP edits
// flag the selected NIC as well.
void mark_changed(bool edited) {
  startnetset_changed = 1;
  if (edited) nic_edit_flags[nic_page_state.selected_nic & 1] = 1;
}

void step_command(HWND step, int id, int code) {
  const bool selected = code == NOTIFY_CB_SEL_CHANGED;
  switch (id) {
    case NIC_MODE_ID:
      if (selected) on_mode_changed(step);
      break;
    case NIC_SELECT_ID:
      if (selected) on_select_changed(step);
      break;
    case NIC_TYPE_ID:
      if (selected) mark_changed(false);
      break;
    case NIC_DHCP_ID:
      on_nic_dhcp_toggle(id, step);
      mark_changed(true);
      break;
    case NIC_IPV4_ID:
    case NIC_MASK_ID:
    case NIC_GATEWAY_ID:
      if (code == NOTIFY_IPEDIT_FIELD_CHANGED) mark_changed(true);
      break;
    case NIC_DNS1_ID:
    case NIC_DNS2_ID:
      if (code == NOTIFY_EDIT_CHANGED_SLE) mark_changed(true);
      break;
    case NIC_ROUTE_ID:
      if (selected) on_route_changed(step);
      break;
    case NIC_POE_ID:
      if (code == NOTIFY_IPEDIT_FIELD_CHANGED) mark_changed(false);
      break;
    case WIZARD_NEXT_ID: startnetset_next(step); break;
    // 3 is the visit number of the step below, one less than STARTNETSET_VISIT.
    case WIZARD_PREVIOUS_ID: wizard_previous(step, 3); break;
    case DLG_ID_CANCEL:
      if (ask_leave_wizard(step)) end_startup_wizard();
      break;
    default: break;
  }
}

LRESULT startnetset_proc(HWND step, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: start_startnetset(step); break;
    case MSG_ITEM_COMMAND: step_command(step, command_id(wParam), command_code(wParam)); break;
    default: return wizard_default(step, message, wParam, lParam);
  }
  return DefaultWindowProc(step, message, wParam, lParam);
}

}  // namespace

int apply_startnetset(int output, HWND step, int keep) {
  get_output_session(output);
  network_fields working = read_network_fields(output);
  // working is a local copy, so leaving here changes neither the kept records nor the output's.
  if (const int code = check_step_fields(step, working)) return code;
  if (!keep) return apply_changes(output, step, working);
  keep_shown(working, step, true);
  return 0;
}

int open_startnetset(HWND host) {
  return run_wizard_step(kStartnetSection, "win_startnetset", host, startnetset_proc, STARTNETSET_VISIT);
}
