// The RS-232 page: six lists on one tab, filled from an all-zero record each
// time, and a restart question when the usage changes.
#include "system/rs232set_page.h"

#include <cstdio>
#include <cstring>

#include "core/device/capabilities.h"
#include "core/device/outputs.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "system/control_styles.h"
#include "system/page_helpers.h"
#include "system/system_pages.h"

rs232_settings_record rs232_settings{};
uint8_t rs232_previous_usage = 0;

namespace {

constexpr char kRs232Section[] = "rs232set";
// The port number handed to list_baud_rates when the speed list is filled.
constexpr int kRatePort = 1;
constexpr int kNoSelection = -3;

const Vocabulary kParity[] = {{"noset", 0}, {"odd", 1}, {"even", 2}};
const Vocabulary kFlowControl[] = {{"noset", 0}, {"softcontrol", 1}, {"hardcontrol", 2}};
const Vocabulary kUsage[] = {{"232forparam", 1}, {"transparent", 2}};
const char* const kRates[] = {"50",   "75",   "110",   "150",   "300",   "600",   "1200",  "2400",
                              "4800", "9600", "19200", "38400", "57600", "76800", "115200"};

struct Row {
  const char* key;
  int id;
};
// Row order is a contract: row i is stored in byte i of the settings record, so "speed" goes to
// baud_rate (byte 0) and "used" to usage (byte 5). Reordering rows or fields alone would mix up
// the values.
const Row kRows[] = {{"speed", RS232SET_SPEED}, {"data", RS232SET_DATA},       {"stop", RS232SET_STOP},
                     {"check", RS232SET_CHECK}, {"control", RS232SET_CONTROL}, {"used", RS232SET_USED}};

// Lets fill_lists and read_lists reach a field by its row index; it relies on the chosen values
// being single bytes at the start of the record.
uint8_t* settings_bytes() { return reinterpret_cast<uint8_t*>(&rs232_settings); }

void add_entry(HWND tab, int id, int value, const char* text) {
  SendDlgItemMessage(tab, id, MSG_CB_ADD_STRING, static_cast<WPARAM>(value), reinterpret_cast<LPARAM>(text));
}

// An entry whose caption is missing or empty is left out of the list. The values are fixed in the
// table, so a dropped entry doesn't renumber the others.
template <size_t N>
void fill_rs232_keys(HWND tab, int id, const Vocabulary (&items)[N]) {
  for (const Vocabulary& item : items)
    if (const char* text = layout_caption(kRs232Section, item.key); text && *text) add_entry(tab, id, item.value, text);
}

// Offers the rates the device reports. If that query fails, the built-in table is used and the
// table index becomes the stored value, so "9600" gives 9.
void fill_rates(HWND tab) {
  cap_item rates[32];
  if (list_baud_rates(kRatePort, rates) != 0) {
    for (int value = 0; value < static_cast<int>(std::size(kRates)); ++value)
      add_entry(tab, RS232SET_SPEED, value, kRates[value]);
    return;
  }
  // An id of -1 marks an array slot that holds no rate.
  for (const cap_item& rate : rates)
    if (rate.id != -1) add_entry(tab, RS232SET_SPEED, rate.id, rate.name);
}

// The stored value is the offset from first, not the number shown. Data bits use first 5 and count
// 4, so the list shows 5 to 8 and choosing "8" stores 3.
void fill_numbers(HWND tab, int id, int first, int count) {
  for (int value = 0; value < count; ++value) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", first + value);
    add_entry(tab, id, value, text);
  }
}

void fill_lists(HWND tab) {
  fill_rates(tab);
  fill_numbers(tab, RS232SET_DATA, 5, 4);
  fill_numbers(tab, RS232SET_STOP, 1, 2);
  fill_rs232_keys(tab, RS232SET_CHECK, kParity);
  fill_rs232_keys(tab, RS232SET_CONTROL, kFlowControl);
  fill_rs232_keys(tab, RS232SET_USED, kUsage);
  // The selections come last because each list needs its entries before a value can be picked
  // among them.
  for (size_t i = 0; i < std::size(kRows); ++i)
    SendDlgItemMessage(tab, kRows[i].id, MSG_CB_SET_CUR_VALUE, settings_bytes()[i], 0);
}

void create_rs232_controls(HWND tab) {
  create_bottom_button(tab, kRs232Section, "base_apply", PAGE_ID_APPLY, kPushButton | STYLE_DISABLED);
  create_bottom_button(tab, kRs232Section, "base_close", PAGE_ID_CLOSE, kPushButton);
  // A row without a layout item gets no control; read_lists later skips it, and its byte stays as
  // it was.
  for (const Row& row : kRows)
    if (const ControlLayout* item = layout_item(kRs232Section, row.key))
      create_labelled_control(item->w, 0, "combobox", item->caption ? item->caption : "", kDropList, row.id, item->x,
                              item->y, item->h, tab, 0);
}

// The record is cleared before the lists are filled, since fill_lists selects from it. The
// remembered usage is therefore 0, while the usage list offers 1 and 2, so choosing either one
// counts as a change.
void create_rs232_general(HWND tab) {
  get_output_session(current_output);
  std::memset(&rs232_settings, 0, sizeof rs232_settings);
  rs232_previous_usage = rs232_settings.usage;
  create_rs232_controls(tab);
  fill_lists(tab);
}

// A list with nothing chosen keeps the byte it had: its "no selection"
// answer is not a value of the port.
void read_lists(HWND tab) {
  for (size_t i = 0; i < std::size(kRows); ++i) {
    if (!GetDlgItem(tab, kRows[i].id)) continue;
    const LRESULT value = SendDlgItemMessage(tab, kRows[i].id, MSG_CB_GET_CUR_VALUE, 0, 0);
    // Negative answers must be stopped before the cast: -3 would otherwise be stored as 253.
    if (value == kNoSelection || value < 0) continue;
    settings_bytes()[i] = static_cast<uint8_t>(value);
  }
}

// Copies the lists into the record, then compares the usage with the one found at creation. An
// unchanged usage ends with 0 and no question; a changed one needs a yes, and a refusal returns
// RS232SET_RESTART_REFUSED with the new choices already in the record.
int apply_rs232_general(HWND tab) {
  read_lists(tab);
  if (rs232_settings.usage == rs232_previous_usage) {
    get_output_session(current_output);
    return 0;
  }
  const int yes = ask_confirm(kRs232Section, "param_reboot", tab);
  // Cleared before the answer is looked at, so it happens for yes and no alike.
  SetPowerKeyDownFlag(0);
  if (!yes) return RS232SET_RESTART_REFUSED;
  get_output_session(current_output);
  // The system menu is disabled while open_shutdownhint runs and enabled again when it returns;
  // the two calls must stay paired.
  EnableWindow(systemmenu_window, 0);
  open_shutdownhint(tab, 1);
  EnableWindow(systemmenu_window, 1);
  return 0;
}

void apply_rs232(HWND tab) {
  const int result = apply_rs232_general(tab);
  if (result == 0) {
    SendDlgItemMessage(tab, PAGE_ID_APPLY, MSG_SET_ENABLED, 0, 0);
    return;
  }
  // A refused restart is the user's own choice, so it shows no error. Apply stays enabled and can
  // be pressed again.
  if (result != RS232SET_RESTART_REFUSED) show_code_hint("commons", "savefailed_code", tab, result);
}

void rs232_command(HWND tab, int id, int code) {
  // The range test needs the six list ids to stay consecutive, from RS232SET_SPEED to
  // RS232SET_USED.
  if (id >= RS232SET_SPEED && id <= RS232SET_USED && code == NOTIFY_CB_SEL_CHANGED)
    SendDlgItemMessage(tab, PAGE_ID_APPLY, MSG_SET_ENABLED, 1, 0);
  if (id == PAGE_ID_APPLY) apply_rs232(tab);
  if (id == PAGE_ID_CLOSE && systemmenu_window != HWND_INVALID) SendMessage(systemmenu_window, MSG_CLOSE_REQUEST, 0, 0);
}

void build_rs232_sheet(HWND page) {
  build_single_tab_sheet(page, kRs232Section, "tab_rs232set", "tab_rs232set_general", rs232set_general_proc);
}

}  // namespace

// Creation and commands are handled here and then still passed to DefaultPageProc. Erasing ends
// with 0, and other messages are first offered to settings_tab_message, which can answer them
// itself.
LRESULT rs232set_general_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_PAGE_CREATED: create_rs232_general(tab); break;
    case MSG_ITEM_COMMAND: rs232_command(tab, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16)); break;
    case MSG_ERASE_BACKGROUND:
      erase_tab_background(tab, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    default: {
      LRESULT result = 0;
      if (settings_tab_message(tab, message, &result)) return result;
    }
  }
  return DefaultPageProc(tab, message, wParam, lParam);
}

LRESULT rs232set_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return systemmenu_page_message(page, message, wParam, lParam, build_rs232_sheet, destroy_systemmenu_page);
}

HWND open_rs232set(HWND menu) {
  return open_param_systemmenu_page(kRs232Section, "win_rs232set", menu, rs232set_proc, RS232SET_VISIT);
}
