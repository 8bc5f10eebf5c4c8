// The hot spare page: work mode radios, the spare's address and password,
// and a status line refreshed by a timer while the tab lives.
#include "system/spareset_page.h"

#include <arpa/inet.h>

#include <cstring>

#include "core/device/outputs.h"
#include "core/pages/address_check.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "system/control_styles.h"
#include "system/page_helpers.h"
#include "system/system_pages.h"

// The applied state, not the checkbox: apply_spare sets it to 1, while creating the tab or
// applying with the box cleared sets it to 0. write_status reads it.
int32_t spare_enabled = 0;

namespace {

constexpr char kSpareSection[] = "clientspareset";
constexpr DWORD kRadio = 0x48000000 | BUTTON_STYLE_NOTIFY | BUTTON_STYLE_RADIO;
constexpr DWORD kIpEdit = 0x48000000 | IPEDIT_STYLE_IPV4 | IPEDIT_STYLE_NOTIFY;
constexpr int kStatusPeriod = 100;
// The labelled rows that belong to normal mode; show_mode shows or hides them together.
constexpr int kSpareRows[] = {SPARESET_ENABLE, SPARESET_IP, SPARESET_PASSWORD, SPARESET_STATUS};

// For controls without a separate label. These are shown and hidden with ShowWindow, while those
// made by spare_labelled go through the labelled-control helpers.
void plain(HWND tab, const char* key, const char* cls, DWORD style, int id) {
  if (const ControlLayout* item = layout_item(kSpareSection, key))
    CreateWindowEx(cls, item->caption ? item->caption : "", style, 0, id, item->x, item->y, item->w, item->h, tab, 0);
}

void spare_labelled(HWND tab, const char* key, const char* cls, DWORD style, int id) {
  if (const ControlLayout* item = layout_item(kSpareSection, key))
    create_labelled_control(item->w, 0, cls, item->caption ? item->caption : "", style, id, item->x, item->y, item->h,
                            tab, 0);
}

void create_spare_controls(HWND tab) {
  create_bottom_button(tab, kSpareSection, "spareset_apply", PAGE_ID_APPLY, kPushButton);
  create_bottom_button(tab, kSpareSection, "spareset_close", PAGE_ID_CLOSE, kPushButton);
  plain(tab, "work_mode", "static", kStaticStyle, SPARESET_WORK_MODE);
  plain(tab, "normal_mode", "button", kRadio, SPARESET_NORMAL_MODE);
  plain(tab, "spare_mode", "button", kRadio, SPARESET_SPARE_MODE);
  spare_labelled(tab, "spare_enable", "button", kCheckBox, SPARESET_ENABLE);
  spare_labelled(tab, "spare_ip", "ipedit", kIpEdit, SPARESET_IP);
  spare_labelled(tab, "spare_password", "sledit", kPassword, SPARESET_PASSWORD);
  spare_labelled(tab, "work_status", "static", kValueStyle, SPARESET_STATUS);
  plain(tab, "spare_tip", "static", kValueStyle, SPARESET_TIP);
}

// The tip has no label, so it is handled apart from the rows, and it may be absent if the layout
// has no item for it.
void show_mode(HWND tab, bool normal) {
  for (int id : kSpareRows) show_labelled_control(normal ? 1 : 0, tab, id);
  if (const HWND tip = GetDlgItem(tab, SPARESET_TIP)) ShowWindow(tip, normal ? SHOW_CMD_SHOW : SHOW_CMD_HIDE);
}

// The address and password can be edited while the box is ticked. Call this again after setting
// the box from code, as create_base does.
void apply_enable_rule(HWND tab) {
  const int on = item_checked(tab, SPARESET_ENABLE) ? 1 : 0;
  enable_labelled_control(tab, on, SPARESET_IP);
  enable_labelled_control(tab, on, SPARESET_PASSWORD);
}

// No spare recorder is reached from here, so an enabled spare is never
// connected.
void write_status(HWND tab) {
  const char* text = spare_enabled == 1 ? layout_caption(kSpareSection, "client_status_nc") : nullptr;
  SetWindowText(GetDlgItem(tab, SPARESET_STATUS), text ? text : "");
}

// Builds the controls, then puts them into their starting state: normal mode, spare off, both
// fields empty. The enable rule and the status come after the values they read.
void create_base(HWND tab) {
  create_spare_controls(tab);
  SendDlgItemMessage(tab, SPARESET_PASSWORD, MSG_EDIT_SET_LIMIT, SPARESET_PASSWORD_LIMIT, 0);
  set_item_check(tab, SPARESET_NORMAL_MODE, true);
  show_mode(tab, true);
  spare_enabled = 0;
  set_item_check(tab, SPARESET_ENABLE, false);
  SendDlgItemMessage(tab, SPARESET_IP, MSG_REPLACE_TEXT, 0, LPARAM(""));
  SendDlgItemMessage(tab, SPARESET_PASSWORD, MSG_REPLACE_TEXT, 0, LPARAM(""));
  apply_enable_rule(tab);
  write_status(tab);
  // Done after the fields are filled, because a change notice from them would enable Apply through
  // spare_command.
  set_apply_enabled(tab, false);
  SetTimer(tab, SPARESET_STATUS_TIMER, kStatusPeriod);
}

// Sets both radios explicitly so that exactly one is checked, then matches the visible rows to it.
// Clicking the mode already chosen also enables Apply.
void choose_mode(HWND tab, bool normal) {
  set_item_check(tab, SPARESET_NORMAL_MODE, normal);
  set_item_check(tab, SPARESET_SPARE_MODE, !normal);
  show_mode(tab, normal);
  set_apply_enabled(tab, true);
}

// The password is read into a buffer that is wiped after the check and is
// never shown or logged.
bool password_given(HWND tab) {
  // One byte more than the limit, zeroed at the start, leaves room for the terminator after a
  // password of full length.
  char password[SPARESET_PASSWORD_LIMIT + 1] = {};
  SendDlgItemMessage(tab, SPARESET_PASSWORD, MSG_QUERY_TEXT, SPARESET_PASSWORD_LIMIT, LPARAM(password));
  const bool given = password[0] != '\0';
  std::memset(password, 0, sizeof password);
  return given;
}

// The focus moves after the hint call, so the user comes back to the field that needs correcting.
void refuse_spare_field(HWND tab, const char* key, int focus) {
  show_valid_wanted_hint(kSpareSection, key, tab);
  SetFocusChild(GetDlgItem(tab, focus));
}

// Checks the password first, then the address, so when both are wrong the password is the one
// reported. A refusal returns before spare_enabled changes and leaves Apply enabled for another
// try.
void apply_spare(HWND tab) {
  get_output_session(main_output);
  char address[20] = {};
  // The count leaves the last zero byte untouched. Dotted IPv4 text needs at most 15 characters,
  // so 19 are enough.
  SendDlgItemMessage(tab, SPARESET_IP, MSG_QUERY_TEXT, sizeof address - 1, LPARAM(address));
  if (!password_given(tab)) {
    refuse_spare_field(tab, "spare_password", SPARESET_PASSWORD);
    return;
  }
  // No address yet is allowed; one that is typed must name a host.
  if (!is_empty_address(address) && check_spare_address(address) != 0) {
    refuse_spare_field(tab, "spare_ip", SPARESET_IP);
    return;
  }
  spare_enabled = 1;
  set_apply_enabled(tab, false);
  write_status(tab);
}

// Three outcomes: spare mode asks for confirmation and then says it is unavailable, a ticked box
// goes to apply_spare, and a cleared box turns the spare off. The spare mode path changes no state
// and leaves Apply enabled, whatever the answer.
void on_spare_apply(HWND tab) {
  if (item_checked(tab, SPARESET_SPARE_MODE)) {
    if (ask_yes_no(kSpareSection, "normal_to_spare", tab) != DLG_ID_YES) return;
    get_output_session(main_output);
    show_hint_box(kSpareSection, "spare_mode_unavailable", tab, BOX_INFORMATION);
    return;
  }
  if (item_checked(tab, SPARESET_ENABLE)) {
    apply_spare(tab);
    return;
  }
  // Turning off is needed just when a spare was applied before; otherwise the apply only disables
  // its button.
  if (spare_enabled == 1) {
    get_output_session(main_output);
    spare_enabled = 0;
    write_status(tab);
  }
  set_apply_enabled(tab, false);
}

void stop_status_timer(HWND tab) {
  // The Close button and the destroying message can both lead here for one tab, so the check turns
  // the second call into a no-op.
  if (IsTimerInstalled(tab, SPARESET_STATUS_TIMER)) KillTimer(tab, SPARESET_STATUS_TIMER);
}

void spare_command(HWND tab, int id, int code) {
  switch (id) {
    case SPARESET_NORMAL_MODE:
    case SPARESET_SPARE_MODE:
      if (code == NOTIFY_BTN_CLICKED) choose_mode(tab, id == SPARESET_NORMAL_MODE);
      break;
    // The notification code is not looked at, so a command from this box re-reads its state
    // whatever the code.
    case SPARESET_ENABLE:
      apply_enable_rule(tab);
      set_apply_enabled(tab, true);
      break;
    case SPARESET_IP:
      if (code == NOTIFY_IPEDIT_FIELD_CHANGED) set_apply_enabled(tab, true);
      break;
    case SPARESET_PASSWORD:
      if (code == NOTIFY_EDIT_CHANGED_SLE) set_apply_enabled(tab, true);
      break;
    case PAGE_ID_APPLY: on_spare_apply(tab); break;
    case PAGE_ID_CLOSE:
      // The timer is stopped before the close request, so it is already gone when the page starts
      // to come down.
      stop_status_timer(tab);
      if (systemmenu_window != HWND_INVALID) SendMessage(systemmenu_window, MSG_CLOSE_REQUEST, 0, 0);
      break;
    default: break;
  }
}

// The background goes first, as the frame around the work mode is drawn over it; the last argument
// is the frame's bottom edge, y plus height.
void erase_base(HWND tab, HDC given, const Rect* update) {
  erase_tab_background(tab, given, update);
  if (const ControlLayout* frame = layout_item(kSpareSection, "work_mode_rect"))
    draw_item_frame(tab, given, update, *frame, frame->y + frame->h);
}

void build_spare_sheet(HWND page) {
  build_single_tab_sheet(page, kSpareSection, "tab_spareset", "tab_spareset_base", clientspareset_base_proc);
}

}  // namespace

// Returns 0 for a usable host address, otherwise a NETSET code. Null and empty text count as bad
// here, so a caller that allows an empty field, like apply_spare, must test for that first.
int check_spare_address(const char* text) {
  if (!text || is_empty_address(text)) return NETSET_BAD_IPV4;
  in_addr address{};
  // inet_pton gives 1 just for a complete dotted address, so "10.0.0" is refused.
  if (inet_pton(AF_INET, text, &address) != 1) return NETSET_BAD_IPV4;
  const uint32_t host = ntohl(address.s_addr);
  if (host >> 24 == 0) return NETSET_BAD_IPV4;
  if (is_loopback(host)) return NETSET_IPV4_LOOPBACK;
  return 0;
}

LRESULT clientspareset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_PAGE_CREATED: create_base(tab); break;
    case MSG_ITEM_COMMAND: spare_command(tab, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16)); break;
    // Each tick rewrites the line from spare_enabled and goes no further.
    case MSG_TIMER_FIRED: write_status(tab); return 0;
    case MSG_ERASE_BACKGROUND:
      erase_base(tab, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_WINDOW_DESTROYING:
      // The timer dies with the tab whichever way the page closes.
      stop_status_timer(tab);
      break;
    default: {
      LRESULT result = 0;
      if (settings_tab_message(tab, message, &result)) return result;
    }
  }
  return DefaultPageProc(tab, message, wParam, lParam);
}

LRESULT clientspareset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return systemmenu_page_message(page, message, wParam, lParam, build_spare_sheet, destroy_systemmenu_page);
}

HWND open_clientspareset(HWND menu) {
  return open_param_systemmenu_page(kSpareSection, "win_spareset", menu, clientspareset_proc, SPARESET_VISIT);
}
