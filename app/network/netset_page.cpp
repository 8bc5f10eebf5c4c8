// The network settings page and its general tab.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "core/pages/page_visits.h"
#include "network/dialog_items.h"
#include "network/field_buffer.h"
#include "network/netset.h"
#include "network/network_pages.h"
#include "network/nic_fields.h"

namespace {

// One entry for each tab: the layout key, the procedure that runs the tab and the condition for
// offering it.
struct TabDef {
  const char* key;
  WNDPROC proc;
  uint32_t feature;  // non-zero: offered only with that network feature
};

// The order here is the order in which the tabs are added, and the first entry is the one opened
// at start. It has feature 0, so it is not subject to the feature test.
const TabDef kTabs[] = {
    {"tab_netset_base", netset_base_proc, 0},    {"tab_netset_pppoe", netset_pppoe_proc, 0},
    {"tab_netset_ddns", netset_ddns_proc, 0},    {"tab_netset_ntp", netset_ntp_proc, 0},
    {"tab_netset_email", netset_email_proc, 0},  {"tab_netset_ftp", netset_ftp_proc, 0x10},
    {"tab_netset_snmp", netset_snmp_proc, 0x02}, {"tab_netset_upnp", netset_upnp_proc, 0x80},
    {"tab_netset_host", netset_host_proc, 0},
};

// Runs when the page is built: creates a sheet as large as the page's client area and adds the
// tabs to it.
void add_netset_tabs(HWND page) {
  // A layout without the tab sheet leaves the page without tabs.
  if (!layout_item(kNetsetSection, "tab_netset")) return;
  Rect client{};
  GetClientRect(page, &client);
  const HWND sheet = CreateWindowEx("propsheet", "", STYLE_VISIBLE | 0x2, 0, PAGE_PROPSHEET_ID, 0, 0, client.right,
                                    client.bottom, page, 0);
  // Feature 0 passes without asking; any other value needs has_net_feature to agree, so positions
  // in the sheet can differ from positions in the table.
  for (const TabDef& tab : kTabs)
    if (!tab.feature || has_net_feature(tab.feature)) add_layout_tab(sheet, kNetsetSection, tab.key, tab.proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

// Leaves message handling to the shared system menu page and supplies just the two steps that
// differ, building and destroying.
LRESULT netset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return systemmenu_page_message(page, message, wParam, lParam, add_netset_tabs, destroy_systemmenu_page);
}

// ---- General tab

void init_netset_base(HWND tab, int output) {
  // State from an earlier visit has to go before the rows are created and loaded.
  reset_nic_state();
  create_netset_buttons(tab, "base_apply", "base_close");
  create_nic_rows(tab, nic_form{kNetsetSection, true});
  load_nic_form(tab, output);
  if (has_poe_rows()) {
    get_output_session(output);
    // Comes after load_nic_form so that the field ends up empty whatever was loaded.
    SendDlgItemMessage(tab, NIC_POE_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(""));
  }
}

void base_command(HWND tab, int id, int code) {
  // The shared address rows get the first look at a command; what they report as handled does not
  // reach the switch.
  if (nic_row_command(tab, id, code, main_output)) return;
  switch (id) {
    case PAGE_ID_APPLY: apply_nic_rows(tab); break;
    case PAGE_ID_CLOSE: close_netset_menu(); break;
    // These fields need no more than Apply enabled on an edit; the checking is left to
    // apply_nic_rows.
    case NIC_MTU_ID:
    case NIC_IPV6_ID:
    case NIC_PREFIX6_ID:
    case NIC_GATEWAY6_ID:
      if (code == NOTIFY_EDIT_CHANGED_SLE) enable_apply(tab);
      break;
    case NIC_POE_ID:
      if (code == NOTIFY_IPEDIT_FIELD_CHANGED) enable_apply(tab);
      break;
    default: break;
  }
}

}  // namespace

// The common tail of the tab procedures: draws the background itself, then offers the message to
// the settings tab code, and falls back to the default page procedure.
LRESULT netset_tab_default(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_ERASE_BACKGROUND) {
    // For this message wParam carries the device context and lParam a pointer to the rectangle to
    // erase.
    erase_tab_background(tab, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
    return 0;
  }
  LRESULT result = 0;
  // result is meaningful only when the call says it handled the message, so it is returned only
  // then.
  if (settings_tab_message(tab, message, &result)) return result;
  return DefaultPageProc(tab, message, wParam, lParam);
}

// Apply starts disabled and is enabled by the first edit, whereas Close can be used at once.
void create_netset_buttons(HWND tab, const char* apply_key, const char* close_key) {
  create_bottom_button(tab, kNetsetSection, apply_key, PAGE_ID_APPLY, kPushButton | STYLE_DISABLED);
  create_bottom_button(tab, kNetsetSection, close_key, PAGE_ID_CLOSE, kPushButton);
}

// Position, size and caption come from the layout; dy moves the row down, or up when negative.
// Returns 0 both for a key missing from the layout and for a failed creation, so callers have one
// value to test.
HWND create_netset_row(HWND tab, const char* key, const char* cls, DWORD style, int id, int dy) {
  const ControlLayout* item = layout_item(kNetsetSection, key);
  if (!item) return 0;
  const HWND control = create_labelled_control(item->w, 0, cls, item->caption ? item->caption : "", style, id, item->x,
                                               item->y + dy, item->h, tab, 0);
  return control == HWND_INVALID ? 0 : control;
}

// Makes a bare check box that carries its own caption, unlike create_netset_row, which goes
// through the labelled control helper.
HWND create_netset_check_row(HWND tab, const char* key, int id) {
  const ControlLayout* item = layout_item(kNetsetSection, key);
  if (!item) return 0;
  const HWND box = CreateWindowEx("button", item->caption ? item->caption : "", kCheckBox, 0, id, item->x, item->y,
                                  item->w, item->h, tab, 0);
  return box == HWND_INVALID ? 0 : box;
}

void fill_netset_choices(HWND tab, int id, std::span<const value_key_item> entries, const char* section) {
  // Emptying the list first lets it be filled again without duplicates. Entries without a caption
  // are left out, and the rest keep their own value rather than their position.
  SendDlgItemMessage(tab, id, MSG_CB_RESET_CONTENT, 0, 0);
  for (const value_key_item& entry : entries)
    if (const char* text = layout_caption(section, entry.key_or_name); text && *text)
      SendDlgItemMessage(tab, id, MSG_CB_ADD_STRING, static_cast<WPARAM>(entry.value), reinterpret_cast<LPARAM>(text));
}

void set_field_text(HWND tab, int id, const char* text) {
  SendDlgItemMessage(tab, id, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
}

void set_field_number(HWND tab, int id, long value) {
  // Large enough for a 64-bit long: the longest text is 20 characters with the sign, plus the
  // terminator.
  char text[24];
  std::snprintf(text, sizeof text, "%ld", value);
  set_field_text(tab, id, text);
}

// Returns -1 for an empty field or more than nine digits. Nine digits, at most 999999999, fit a
// 32-bit long, so strtol cannot overflow. Callers depend on -1 falling below their lower bounds.
long field_number(HWND tab, int id) {
  FieldBuffer<16> text(tab, id);
  if (text.empty() || std::strlen(text.text) > 9) return -1;
  return std::strtol(text.text, nullptr, 10);
}

void limit_field(HWND tab, int id, int limit) {
  SendDlgItemMessage(tab, id, MSG_EDIT_SET_LIMIT, static_cast<WPARAM>(limit), 0);
}

void focus_field(HWND tab, int id) {
  // A row missing from the layout has no control, in which case the focus stays where it is.
  if (const HWND field = GetDlgItem(tab, id)) SetFocusChild(field);
}

void disable_apply(HWND tab) { SendDlgItemMessage(tab, PAGE_ID_APPLY, MSG_SET_ENABLED, 0, 0); }

// Closes the whole system menu rather than the tab, and does nothing when that window is not open.
void close_netset_menu() {
  if (systemmenu_window != HWND_INVALID) SendMessage(systemmenu_window, MSG_CLOSE_REQUEST, 0, 0);
}

LRESULT netset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_PAGE_CREATED) {
    init_netset_base(tab, main_output);
    return 0;
  }
  if (message == MSG_ITEM_COMMAND) base_command(tab, command_id(wParam), command_code(wParam));
  return netset_tab_default(tab, message, wParam, lParam);
}

HWND open_netset(HWND menu) {
  // The right is checked before the visit is counted, so a refused attempt is not counted; the
  // caller then gets HWND_INVALID.
  if (!user_has_right(RIGHT_LOCAL_PARAM, -1)) {
    show_no_permission(menu);
    return HWND_INVALID;
  }
  count_page_visit(main_output, NETSET_VISIT);
  return open_systemmenu_page(kNetsetSection, "win_netset", menu, netset_proc);
}
