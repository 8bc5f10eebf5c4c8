// The SNMP and more-settings tabs. SNMP starts from an empty record; the
// more-settings tab shows the device's ports. Neither stores anything: apply
// checks the fields and, for a changed service port or multicast address,
// asks whether the device may restart.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "core/device/outputs.h"
#include "core/pages/address_check.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "network/dialog_items.h"
#include "network/field_buffer.h"
#include "network/netset.h"
#include "network/network_record.h"
#include "network/nic_fields.h"

namespace {

// Shared by both tabs for the messages that are shown with an information icon.
constexpr int kBoxInformation = 64;

// ---- SNMP

constexpr int kSnmpEnable = 20384, kVersion = 20385, kSnmpPort = 20386, kRead = 20387, kWrite = 20388;
constexpr int kTrapAddress = 20389, kTrapPort = 20390;
// Codes from apply_snmp that show_snmp_error turns into a hint on the matching field.
constexpr int kSnmpPortRange = 0x2001F5, kTrapPortRange = 0x2001F6, kBadTrapAddress = -22;

// Pairs each caption key with the value its list entry carries; the fill function below takes a
// part of this table by position, so the order matters.
const value_key_item kVersions[] = {{"snmp_v1", 1}, {"snmp_v2", 2}, {"snmp_v3", 3}};

void snmp_rows_follow(HWND tab) {
  const int on = box_checked(tab, kSnmpEnable) ? 1 : 0;
  // Walks the ids 20385 to 20390, version to trap port, so these six must stay consecutive and
  // belong to rows that depend on the box.
  for (int id = kVersion; id <= kTrapPort; ++id) enable_labelled_control(tab, on, id);
}

// Only the second version is offered on this device.
void fill_snmp_version_list(HWND tab) { fill_netset_choices(tab, kVersion, std::span(kVersions + 1, 1)); }

void create_snmp(HWND tab, int output) {
  create_netset_buttons(tab, "snmp_apply", "snmp_close");
  create_netset_row(tab, "snmp_enable", "button", kCheckBox, kSnmpEnable);
  create_netset_row(tab, "snmpver", "combobox", kDropList | STYLE_DISABLED, kVersion);
  create_netset_row(tab, "snmpport", "sledit", kEdit | kDigits | STYLE_DISABLED, kSnmpPort);
  create_netset_row(tab, "snmpread", "sledit", kEdit | STYLE_DISABLED, kRead);
  create_netset_row(tab, "snmpwrite", "sledit", kEdit | STYLE_DISABLED, kWrite);
  create_netset_row(tab, "trapip", "sledit", kEdit | STYLE_DISABLED, kTrapAddress);
  create_netset_row(tab, "trapport", "sledit", kEdit | kDigits | STYLE_DISABLED, kTrapPort);
  get_output_session(output);
  // Cleared before snmp_rows_follow reads it, so the rows start out disabled.
  SendDlgItemMessage(tab, kSnmpEnable, MSG_BTN_SET_CHECK, 0, 0);
  snmp_rows_follow(tab);
  fill_snmp_version_list(tab);
  SendDlgItemMessage(tab, kVersion, MSG_CB_SET_CUR_VALUE, 0, 0);
  // Pairs of control id and longest input. Five digits still allow 99999, which is why apply_snmp
  // checks the ports again.
  const int limits[][2] = {{kSnmpPort, 5}, {kRead, 32}, {kWrite, 32}, {kTrapAddress, 64}, {kTrapPort, 5}};
  for (const auto& l : limits) limit_field(tab, l[0], l[1]);
  // Port 0 is outside the accepted range, so enabling SNMP without typing a port is refused with
  // kSnmpPortRange.
  set_field_number(tab, kSnmpPort, 0);
  for (int id : {kRead, kWrite, kTrapAddress}) set_field_text(tab, id, "");
  set_field_number(tab, kTrapPort, 0);
}

int apply_snmp(int output, HWND tab) {
  get_output_session(output);
  // Nothing is checked while SNMP is off. When it is on, the first failure in the order port, trap
  // address, trap port is returned.
  if (box_checked(tab, kSnmpEnable)) {
    const long port = field_number(tab, kSnmpPort);
    // An empty port field reads as -1 and fails here like 0 does.
    if (port < 1 || port > kPortMax) return kSnmpPortRange;
    const FieldBuffer<64> trap(tab, kTrapAddress);
    if (!is_host_name_or_ipv4(trap.text)) return kBadTrapAddress;
    const long trap_port = field_number(tab, kTrapPort);
    if (trap_port < 1 || trap_port > kPortMax) return kTrapPortRange;
  }
  get_output_session(output);
  return 0;
}

int show_snmp_error(HWND tab, int code) {
  if (code == kSnmpPortRange || code == kTrapPortRange) {
    // Both port errors share one hint and one range; this picks the caption and the field to
    // focus.
    const bool trap = code == kTrapPortRange;
    show_range_hint("netset", trap ? "trapport" : "snmpport", tab, 1, kPortMax);
    focus_field(tab, trap ? kTrapPort : kSnmpPort);
    return 0;
  }
  static const netset_message kMessages[] = {{0x2000DD, "port_conflict", kBoxInformation, 0},
                                             {kBadTrapAddress, "trapip", 0, kTrapAddress}};
  // The table is tried first, and a code it does not contain goes to the general error display.
  if (!show_netset_message(kMessages, code, tab)) show_netset_error(code, tab);
  return 0;
}

void snmp_command(HWND tab, int id, int code) {
  if (id == kSnmpEnable) {
    snmp_rows_follow(tab);
    enable_apply(tab);
  } else if ((id == kVersion && code == NOTIFY_CB_SEL_CHANGED) ||
             (id >= kSnmpPort && id <= kTrapPort && code == NOTIFY_EDIT_CHANGED_SLE)) {
    enable_apply(tab);
  } else if (id == PAGE_ID_APPLY) {
    if (const int result = apply_snmp(main_output, tab))
      show_snmp_error(tab, result);
    else
      disable_apply(tab);
  } else if (id == PAGE_ID_CLOSE) {
    close_netset_menu();
  }
}

// ---- More settings

constexpr int kAlarmHost = 20400, kAlarmHostPort = 20401, kServicePort = 20402, kHttpPort = 20403;
constexpr int kMulticast = 20404, kRtspPort = 20405, kFastLoad = 20406;
// Results of apply_host; show_host_error maps each to a hint, some directly and others through its
// table.
constexpr int kBadAlarmHost = 0x2000D8, kAlarmPortRange = 0x2000D9, kBadMulticast = 0x2000DA;
constexpr int kServicePortRange = 0x2000DB, kBadHttpPort = 0x2000DC, kBadRtspPort = 0x2000E2;
// The service port has a higher lower bound than the other ports, and the RTSP default is accepted
// although it lies below the RTSP minimum.
constexpr int kServicePortMin = 2000, kRtspDefault = 554, kRtspMin = 1024;

void show_address(HWND tab, int id, const address_record& address) {
  set_field_text(tab, id, address_to_text(address).c_str());
}

// Builds the rows, then fills them from the device record; the RTSP row appears only on a device
// that has that port.
void create_host(HWND tab, int output) {
  create_netset_buttons(tab, "host_apply", "host_close");
  create_netset_row(tab, "alarmhostip", "sledit", kEdit, kAlarmHost);
  create_netset_row(tab, "alarmhostport", "sledit", kEdit | kDigits, kAlarmHostPort);
  create_netset_row(tab, "serviceport", "sledit", kEdit | kDigits, kServicePort);
  create_netset_row(tab, "httpport", "sledit", kEdit | kDigits, kHttpPort);
  create_netset_row(tab, "multicastip", "sledit", kEdit, kMulticast);
  int lift = 0;
  if (has_rtsp_port())
    create_netset_row(tab, "rtspport", "sledit", kEdit | kDigits, kRtspPort);
  else if (const ControlLayout* rtsp = layout_item("netset", "rtspport"),
           *next = layout_item("netset", "enable_fastload");
           rtsp && next)
    lift = next->y - rtsp->y;
  // Without an RTSP row, the check box moves up into its place. If the layout put RTSP at y 300
  // and the box at 340, lift would be 40 and the box would land at 300.
  create_netset_row(tab, "enable_fastload", "button", kCheckBox, kFastLoad, -lift);

  get_output_session(output);
  const network_fields record = read_network_fields(output);
  for (int id : {kAlarmHost, kMulticast}) limit_field(tab, id, 64);
  for (int id : {kAlarmHostPort, kServicePort, kHttpPort, kRtspPort}) limit_field(tab, id, 5);
  show_address(tab, kAlarmHost, record.alarm_host_address);
  set_field_number(tab, kAlarmHostPort, record.alarm_host_port);
  set_field_number(tab, kServicePort, record.nic1_block.service_port);
  set_field_number(tab, kHttpPort, record.http_port);
  show_address(tab, kMulticast, record.multicast_address);
  if (has_rtsp_port()) set_field_number(tab, kRtspPort, record.rtsp_port);
  SendDlgItemMessage(tab, kFastLoad, MSG_BTN_SET_CHECK, record.fast_load ? 1 : 0, 0);
}

// An address field as the working record takes it: empty is "0.0.0.0";
// anything else must be a dotted IPv4 address.
std::optional<uint32_t> typed_address(HWND tab, int id) {
  const FieldBuffer<64> text(tab, id);
  // An empty field gives address 0 and malformed text gives no value, so callers can tell a field
  // left blank from a mistake.
  return parse_ipv4(text.empty() ? "0.0.0.0" : text.text);
}

bool is_multicast(uint32_t address) { return (address >> 28) == 0xE; }

// Returns 0 once the restart hint has been shown and NETSET_DONE when the user declines;
// show_host_error accepts the latter without a message.
int restart_question(HWND tab, int output) {
  SetPowerKeyDownFlag(1);
  if (ask_confirm("netset", "param_reboot", tab) != 1) {
    // Both paths must lower the flag raised above, which is why it appears before this return and
    // again further down.
    SetPowerKeyDownFlag(0);
    return NETSET_DONE;
  }
  get_output_session(output);
  SetPowerKeyDownFlag(0);
  EnableWindow(systemmenu_window, 0);
  open_shutdownhint(tab, 1);
  EnableWindow(systemmenu_window, 1);
  return 0;
}

// Checks the fields from top to bottom into a working copy and stops at the first bad one. Only a
// new service port or multicast address leads to the restart question.
int apply_host(HWND tab, int output) {
  get_output_session(output);
  network_fields working = read_network_fields(output);
  // Kept now, because the working copy is overwritten with the typed values before the comparison
  // at the end.
  const uint16_t service_before = working.nic1_block.service_port;
  const uint32_t multicast_before = working.multicast_address.ipv4;

  const std::optional<uint32_t> alarm_host = typed_address(tab, kAlarmHost);
  if (!alarm_host) return kBadAlarmHost;
  working.alarm_host_address = address_record{*alarm_host, {}};
  const long alarm_port = field_number(tab, kAlarmHostPort);
  // Only the upper bound is checked, since this port may be left empty: field_number then gives
  // -1, which the next line turns into 0.
  if (alarm_port > kPortMax) return kAlarmPortRange;
  working.alarm_host_port = static_cast<uint16_t>(alarm_port < 0 ? 0 : alarm_port);
  const long service = field_number(tab, kServicePort);
  // 2000 passes and 1999 does not; an empty field reads as -1 and is refused as well.
  if (service < kServicePortMin || service > kPortMax) return kServicePortRange;
  working.nic1_block.service_port = static_cast<uint16_t>(service);
  const long http = field_number(tab, kHttpPort);
  // 21 and 23 are refused although they lie within the range; 22 or 80 would pass.
  if (http < 1 || http > kPortMax || http == 21 || http == 23) return kBadHttpPort;
  working.http_port = static_cast<uint16_t>(http);
  const std::optional<uint32_t> multicast = typed_address(tab, kMulticast);
  // Address 0, typed or from an empty field, means no multicast and is accepted; any other address
  // must be in the multicast range.
  if (!multicast || (*multicast != 0 && !is_multicast(*multicast))) return kBadMulticast;
  working.multicast_address = address_record{*multicast, {}};
  if (has_rtsp_port()) {
    const long rtsp = field_number(tab, kRtspPort);
    // 554 is let through as an exception, while 553 and 1023 are refused; from 1024 up to kPortMax
    // every port is accepted.
    if (rtsp != kRtspDefault && (rtsp < kRtspMin || rtsp > kPortMax)) return kBadRtspPort;
    working.rtsp_port = static_cast<uint16_t>(rtsp);
  }
  working.fast_load = box_checked(tab, kFastLoad) ? 1 : 0;
  get_output_session(output);

  // A change to the alarm host, HTTP port, RTSP port or fast load alone ends here with 0 and no
  // question.
  if (working.nic1_block.service_port == service_before && working.multicast_address.ipv4 == multicast_before) {
    get_output_session(output);
    return 0;
  }
  return restart_question(tab, output);
}

int show_host_error(int code, HWND tab) {
  // These results are not errors to report: in particular, a declined restart ends here quietly.
  if (code == NETSET_DONE || code == 0x2000E3) return 0;
  if (code == kAlarmPortRange) {
    // The hint starts at 0 because apply_host accepts 0 for the alarm port, unlike the other
    // ports.
    show_range_hint("netset", "alarmhostport", tab, 0, kPortMax);
    focus_field(tab, kAlarmHostPort);
  } else if (code == kServicePortRange) {
    show_range_hint("netset", "serviceport", tab, kServicePortMin, kPortMax);
    focus_field(tab, kServicePort);
  } else if (code == 0x2000F2) {
    show_range_hint("netset", "https_port", tab, 1, kPortMax);
  } else {
    static const netset_message kMessages[] = {{kBadAlarmHost, "alarmhostip", 0, kAlarmHost},
                                               {kBadMulticast, "multicastip", 0, kMulticast},
                                               {kBadHttpPort, "http_port_hint", kBoxInformation, kHttpPort},
                                               {0x2000DD, "port_conflict", kBoxInformation, 0},
                                               {kBadRtspPort, "rtsp_port_hint", kBoxInformation, kRtspPort}};
    // Range errors were handled above with their bounds; the table serves messages with fixed
    // text, and other codes fall through to the general display.
    if (!show_netset_message(kMessages, code, tab)) show_netset_error(code, tab);
  }
  return 0;
}

void host_command(HWND tab, int id, int code) {
  // Relies on the six edit fields having consecutive ids, 20400 to 20405; the fast load box comes
  // next and has its own branch.
  if (id >= kAlarmHost && id <= kRtspPort) {
    if (code == NOTIFY_EDIT_CHANGED_SLE) enable_apply(tab);
  } else if (id == kFastLoad) {
    // The hint appears when the box is ticked, not when it is cleared; either way Apply is
    // enabled.
    if (box_checked(tab, kFastLoad)) show_hint_box("netset", "enable_fastload_hint", tab, kBoxInformation);
    enable_apply(tab);
  } else if (id == PAGE_ID_APPLY) {
    // A non-zero result, which includes an input error, leaves Apply enabled, so the typed values
    // can be corrected and applied again.
    if (const int result = apply_host(tab, main_output))
      show_host_error(result, tab);
    else
      disable_apply(tab);
  } else if (id == PAGE_ID_CLOSE) {
    close_netset_menu();
  }
}

}  // namespace

// The rows are built once, on creation, and that message ends here; commands are acted on and then
// still passed to the shared default handler.
LRESULT netset_snmp_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_PAGE_CREATED) {
    create_snmp(tab, main_output);
    return 0;
  }
  if (message == MSG_ITEM_COMMAND) snmp_command(tab, command_id(wParam), command_code(wParam));
  return netset_tab_default(tab, message, wParam, lParam);
}

// Follows the same path as the SNMP tab, with main_output as the device output both for loading
// here and for applying in host_command.
LRESULT netset_host_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_PAGE_CREATED) {
    create_host(tab, main_output);
    return 0;
  }
  if (message == MSG_ITEM_COMMAND) host_command(tab, command_id(wParam), command_code(wParam));
  return netset_tab_default(tab, message, wParam, lParam);
}
