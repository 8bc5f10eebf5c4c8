/*
 * Runs the alarm settings page, a property sheet with a status tab and one editing tab each for
 * alarm inputs and alarm outputs. Each editing tab works on one global record, the one shown;
 * choosing another number first keeps the shown record in a cache and then loads the new one. Both
 * tabs go through the same command code, which an EditTab table of ids and functions adapts to
 * inputs or outputs. Numbers on screen count from 1, while cache and device indexes count from 0.
 * Apply empties the tab's cache and refills the matching status list.
 */
#include "network/alarmset_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "lumgui/listview.h"
#include "network/copyalarm_dialogs.h"
#include "network/dialog_items.h"
#include "network/handle_button.h"
#include "network/handleset_dialog.h"
#include "network/network_pages.h"

// The input on screen. Name, type and the handled flag are brought in from the controls by
// read_input_controls, while the linkage dialog is given pointers into this record.
alarm_in_record alarmset_input_record{};
arming_day alarmset_input_holiday{};
// The number shown in the combobox, from 1, or -1 when the device has no inputs. The cache and
// read_alarm_in take this number minus one.
int32_t alarmset_current_input = -1;
// Edited inputs other than the one on screen, and copy targets, wait here until apply or a new
// start of the tab empties the cache.
alarm_in_cache_entry alarmset_input_cache[ALARMSET_INPUT_CACHE_SIZE] = {};
alarm_out_config alarmset_output_record{};
arming_day alarmset_output_holiday{};
int32_t alarmset_current_output = -1;
alarm_out_cache_entry alarmset_output_cache[ALARMSET_OUTPUT_CACHE_SIZE] = {};
// Lets the apply functions of the other tabs refresh the status lists. It must go back to
// HWND_INVALID with the page, or it would name a destroyed window.
HWND alarmset_status_tab = HWND_INVALID;

namespace {

constexpr char kAlarmsetSection[] = "alarmset";
constexpr DWORD kListCombo = 0x4800000B;
constexpr DWORD kFirstRow = 0x510001;
constexpr DWORD kLastRow = 0x580010;
constexpr int kNameSize = 32;

const value_key_item kInputTypes[] = {{"normallyopen", 0}, {"normallyclose", 1}};
// The stored delay is the position number, not the seconds: "delay_value_30" is kept as 2.
const value_key_item kOutputDelays[] = {{"delay_value_5", 0},   {"delay_value_10", 1},    {"delay_value_30", 2},
                                        {"delay_value_60", 3},  {"delay_value_120", 4},   {"delay_value_300", 5},
                                        {"delay_value_600", 6}, {"delay_value_manual", 7}};

handle_button_pictures input_pictures, output_pictures;

// The counts are functions, not constants, so that the EditTab tables can hold them and read
// device_caps at the time of use.
int input_count() { return device_caps.alarm_inputs; }
int output_count() { return device_caps.alarm_outputs; }

// A fixed-size name field as a terminated text.
void name_text(const char (&name)[kNameSize], char (&out)[kNameSize + 1]) {
  // A name of 32 characters fills its field and has no terminator. Copying at most 32 bytes into
  // 33 zeroed ones leaves a final 0 in every case.
  std::memset(out, 0, sizeof out);
  std::memcpy(out, name, strnlen(name, kNameSize));
}
void set_name(HWND tab, int id, const char (&name)[kNameSize]) {
  char text[kNameSize + 1];
  name_text(name, text);
  SetWindowText(GetDlgItem(tab, id), text);
}
// The edit's text into the field; any text, an empty one too, is a name.
void read_name(HWND tab, int id, char (&name)[kNameSize]) {
  char text[kNameSize + 1] = {};
  send_item(tab, id, MSG_QUERY_TEXT, kNameSize + 1, reinterpret_cast<LPARAM>(text));
  // Clearing the field first removes the tail of a longer earlier name: "Gate" over "Warehouse"
  // must not leave "house" behind.
  std::memset(name, 0, kNameSize);
  std::memcpy(name, text, strnlen(text, kNameSize));
}

void create_close(HWND tab, const char* key) {
  create_bottom_button(tab, kAlarmsetSection, key, PAGE_ID_CLOSE, kPushButton, kScaled);
}

// The request goes to the system menu's window, not to the tab.
void close_page_from_tab() { SendMessage(systemmenu_window, MSG_CLOSE_REQUEST, 0, 0); }

// ---- status tab ------------------------------------------------------------

void fill_alarmin_status_list(HWND tab) {
  const HWND list = GetDlgItem(tab, ALARMSET_INPUT_LIST_ID);
  if (!list) return;
  // Emptied first because the list is filled again after each apply, which would otherwise double
  // the rows.
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  for (int i = 0; i < input_count(); ++i) {
    alarm_in_record record{};
    // An input whose settings can't be read gets no row, so a row's position may differ from its
    // input number. The number is passed along with the row for that reason.
    if (read_alarm_in(i, &record) != 0) continue;
    char cells[3][128] = {};
    format_local_alarm_name(cells[0], 80, 0, i + 1);
    // The record's name may lack a terminator, so it goes through name_text before "%s" reads it.
    char name[kNameSize + 1];
    name_text(record.name, name);
    std::snprintf(cells[1], sizeof cells[1], "%s", name);
    value_to_layout_text(cells[2], kInputTypes, 2, kAlarmsetSection, record.type, sizeof cells[2]);
    // The three cells lie one after another, 128 bytes each, and the pointer to the first stands
    // for the whole row.
    list_add_row(list, i + 1, 3, cells[0]);
  }
}

void fill_alarmout_status_list(HWND tab) {
  const HWND list = GetDlgItem(tab, ALARMSET_OUTPUT_LIST_ID);
  if (!list) return;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  // The device keeps no output settings: an empty name and the first delay.
  const alarm_out_config record{};
  for (int n = 0; n < output_count(); ++n) {
    char cells[3][128] = {};
    // The third argument is 1 for an output's name; the input list passes 0.
    format_local_alarm_name(cells[0], 80, 1, n + 1);
    char name[kNameSize + 1];
    name_text(record.name, name);
    std::snprintf(cells[1], sizeof cells[1], "%s", name);
    value_to_layout_text(cells[2], kOutputDelays, 8, "typecfg", static_cast<int>(record.delay), sizeof cells[2]);
    list_add_row(list, n + 1, 3, cells[0]);
  }
}

// Taking the columns as a reference to an array of exactly three lets the compiler refuse any
// other count, which the literal 3 below relies on.
void create_status_list(HWND tab, const char* key, int id, const list_column_def (&columns)[3]) {
  if (create_item_control(tab, kAlarmsetSection, key, "ListView", kListStyle, id) == HWND_INVALID) return;
  SetWindowText(GetDlgItem(tab, id), "List View");
  SetNotificationCallback(GetDlgItem(tab, id), ignore_notification);
  fill_list_columns(columns, 3, tab, id, kAlarmsetSection);
}

// Both lists have to exist before they are filled at the end, as the fill functions find them by
// id and return quietly when there is none.
void create_status_tab(HWND tab) {
  alarmset_status_tab = tab;
  const list_column_def outputs[] = {
      {"list_alarmout", 0, nullptr}, {"list_alarmname", 0, nullptr}, {"list_delay", 0, nullptr}};
  const list_column_def inputs[] = {
      {"list_alarmin", 0, nullptr}, {"list_alarmname", 0, nullptr}, {"list_alarmtype", 0, nullptr}};
  create_status_list(tab, "alarmoutput", ALARMSET_OUTPUT_LIST_ID, outputs);
  create_close(tab, "close");
  if (const ControlLayout* item = layout_item(kAlarmsetSection, "inputlist"))
    CreateWindowEx("static", item->caption ? item->caption : "", 0x48000000, 0x500020, 20224, item->x, item->y, item->w,
                   item->h, tab, 0);
  create_status_list(tab, "alarminput", ALARMSET_INPUT_LIST_ID, inputs);
  if (const ControlLayout* item = layout_item(kAlarmsetSection, "outputlist"))
    CreateWindowEx("static", item->caption ? item->caption : "", 0x48000000, 0x500020, 20226, item->x, item->y, item->w,
                   item->h, tab, 0);
  fill_alarmin_status_list(tab);
  fill_alarmout_status_list(tab);
}

void status_command(HWND, int id, int) {
  if (id == PAGE_ID_CLOSE) close_page_from_tab();
}

// ---- caches ----------------------------------------------------------------

template <typename Entry, size_t N>
Entry* cached(Entry (&cache)[N], int index) {
  // in_use is tested as well as the index, because the index of a free slot means nothing.
  for (Entry& e : cache)
    if (e.in_use && e.index == index) return &e;
  return nullptr;
}

// The entry of index, a new one when it has none; null when all are in use.
template <typename Entry, size_t N>
Entry* cache_slot(Entry (&cache)[N], int index) {
  // An existing entry is looked for first, so an index never takes up two slots. Callers must
  // handle null, which comes back when the cache is full.
  if (Entry* e = cached(cache, index)) return e;
  for (Entry& e : cache) {
    if (e.in_use) continue;
    // The slot is wiped before it is claimed, so nothing of an earlier entry shows through.
    e = Entry{};
    e.in_use = 1;
    e.index = index;
    return &e;
  }
  return nullptr;
}

// After this each lookup misses, so inputs are read from the device again and outputs start from a
// default record.
template <typename Entry, size_t N>
void empty_cache(Entry (&cache)[N]) {
  for (Entry& e : cache) e = Entry{};
}

// ---- input tab -------------------------------------------------------------

void labelled(HWND tab, const char* key, const char* class_name, DWORD style, int id, DWORD ex) {
  create_item_labelled(tab, kAlarmsetSection, key, class_name, style, id, ex);
}

// number counts from 1. The type control is enabled only for a number the device has: with 16
// inputs, 1 to 16 enable it, while -1 disables it.
void show_input_fields(HWND tab, int number) {
  set_name(tab, ALARMSET_INPUT_NAME_ID, alarmset_input_record.name);
  send_item(tab, ALARMSET_INPUT_TYPE_ID, MSG_CB_SET_CUR_VALUE, alarmset_input_record.type);
  send_item(tab, ALARMSET_INPUT_HANDLED_ID, MSG_BTN_SET_CHECK, alarmset_input_record.handle ? 1 : 0);
  enable_labelled_control(tab, number >= 1 && number - 1 < input_count() ? 1 : 0, ALARMSET_INPUT_TYPE_ID);
}

// Each entry carries its input number as its value, which number_changed reads back. This also
// sets alarmset_current_input, so it must run before anything that depends on the shown number.
void fill_alarmin_combobox(HWND tab) {
  send_item(tab, ALARMSET_INPUT_NUMBER_ID, MSG_CB_RESET_CONTENT);
  for (int i = 1; i <= input_count(); ++i) {
    char text[80];
    format_local_alarm_name(text, sizeof text, 0, i);
    send_item(tab, ALARMSET_INPUT_NUMBER_ID, MSG_CB_ADD_STRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
  }
  alarmset_current_input = input_count() > 0 ? 1 : -1;
  send_item(tab, ALARMSET_INPUT_NUMBER_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(alarmset_current_input));
}

// The order matters: filling the number box decides which input is read, and the type box needs
// its entries before show_input_fields can select one. If the device can't be read, the record
// stays at its defaults, since read_alarm_in writes only on success.
void alarmset_input_init(HWND tab) {
  empty_cache(alarmset_input_cache);
  std::memset(alarmset_input_holiday, 0, sizeof alarmset_input_holiday);
  fill_alarmin_combobox(tab);
  alarmset_input_record = alarm_in_record{};
  if (alarmset_current_input >= 1) read_alarm_in(alarmset_current_input - 1, &alarmset_input_record);
  send_item(tab, ALARMSET_INPUT_NAME_ID, MSG_EDIT_SET_LIMIT, kNameSize);
  send_item(tab, ALARMSET_INPUT_TYPE_ID, MSG_CB_RESET_CONTENT);
  fill_value_combobox(2, kInputTypes, tab, ALARMSET_INPUT_TYPE_ID, kAlarmsetSection, 1);
  show_input_fields(tab, alarmset_current_input);
}

// The pictures are loaded before the handle button that is given their address, and the controls
// are created before alarmset_input_init sends them messages.
void create_input_tab(HWND tab) {
  load_handle_pictures(kAlarmsetSection, &input_pictures);
  create_bottom_button(tab, kAlarmsetSection, "input_apply", PAGE_ID_APPLY, kApplyButton, kScaled);
  create_close(tab, "input_close");
  labelled(tab, "inputnum", "combobox", kListCombo, ALARMSET_INPUT_NUMBER_ID, kFirstRow);
  labelled(tab, "inputname", "sledit", kEdit, ALARMSET_INPUT_NAME_ID, kScaled);
  labelled(tab, "inputtype", "combobox", kListCombo, ALARMSET_INPUT_TYPE_ID, kScaled);
  labelled(tab, "inputhandle", "button", kCheckBox, ALARMSET_INPUT_HANDLED_ID, kScaled);
  create_handle_button(tab, kAlarmsetSection, "handle", ALARMSET_INPUT_LINKAGE_ID, &input_pictures, kLastRow);
  create_bottom_button(tab, kAlarmsetSection, "input_copy", ALARMSET_COPY_ID, kPushButton, kScaled);
  alarmset_input_init(tab);
}

// Shows input n from the cache or the device; the getter's failure.
int alarmset_load_input(HWND tab, int n) {
  alarmset_input_record = alarm_in_record{};
  // The cache comes before the device, so that edits made before the user moved to another number
  // appear again.
  if (const alarm_in_cache_entry* e = cached(alarmset_input_cache, n - 1)) {
    alarmset_input_record = e->record;
    std::copy_n(e->holiday, 8, alarmset_input_holiday);
  } else {
    // An input read from the device has no holiday arming of its own yet.
    std::memset(alarmset_input_holiday, 0, sizeof alarmset_input_holiday);
    const int result = read_alarm_in(n - 1, &alarmset_input_record);
    if (result != 0) return result;
  }
  show_input_fields(tab, n);
  return 0;
}

// Only the name, type and handled flag come from controls. The linkage, schedule and PTZ parts of
// the record are left as they are.
void read_input_controls(HWND tab) {
  read_name(tab, ALARMSET_INPUT_NAME_ID, alarmset_input_record.name);
  const HWND type = GetDlgItem(tab, ALARMSET_INPUT_TYPE_ID);
  // Without the control the type becomes 255, which is -1 cut to eight bits and matches neither
  // value of kInputTypes.
  alarmset_input_record.type = static_cast<uint8_t>(type ? SendMessage(type, MSG_CB_GET_CUR_VALUE, 0, 0) : -1);
  alarmset_input_record.handle = send_item(tab, ALARMSET_INPUT_HANDLED_ID, MSG_BTN_GET_CHECK) == 1 ? 1 : 0;
}

// Reads the controls first, so the cached copy has what the user sees. Input 3 is kept under index
// 2, together with its holiday schedule.
int keep_shown_input(HWND tab) {
  read_input_controls(tab);
  if (alarmset_current_input != 0)
    if (alarm_in_cache_entry* e = cache_slot(alarmset_input_cache, alarmset_current_input - 1)) {
      e->record = alarmset_input_record;
      std::copy_n(alarmset_input_holiday, 8, e->holiday);
    }
  return 0;
}

// An index beyond the inputs or a failed read counts as unchanged, so neither can lead to a
// restart question by itself.
bool type_changed(int index, uint8_t edited) {
  alarm_in_record device{};
  return index < input_count() && read_alarm_in(index, &device) == 0 && device.type != edited;
}

// Decides whether a restart is to be asked for: one type that differs from the device's is enough.
// If the device has type 0 for input 2 and the user chose 1, the result is ALARMSET_REBOOT_INPUT.
// The comparison has to finish before the cache is emptied.
int apply_inputs(HWND tab) {
  read_input_controls(tab);
  bool reboot = alarmset_current_input >= 1 && type_changed(alarmset_current_input - 1, alarmset_input_record.type);
  // The shown input is left out here because its cache entry may be older than the controls; the
  // line above has already judged it by the fresh record.
  for (const alarm_in_cache_entry& e : alarmset_input_cache)
    if (e.in_use && e.index != alarmset_current_input - 1 && type_changed(e.index, e.record.type)) reboot = true;
  empty_cache(alarmset_input_cache);
  return reboot ? ALARMSET_REBOOT_INPUT : 0;
}

// The power key flag is set only while the question is open and must be cleared on both answers.
// The system menu is disabled while the shutdown hint runs, so it takes no input beneath it.
void ask_restart(HWND tab) {
  SetPowerKeyDownFlag(1);
  const int answer = ask_yes_no(kAlarmsetSection, "reboothint", tab);
  SetPowerKeyDownFlag(0);
  if (answer == 6) {
    EnableWindow(systemmenu_window, 0);
    open_shutdownhint(tab, 1);
    EnableWindow(systemmenu_window, 1);
  } else {
    enable_child(tab, PAGE_ID_APPLY, false);
  }
}

// Code 0 shows nothing. reboot_code is the tab's own restart code, so the restart question appears
// for that one, and other failures show their number in a general hint.
void result_hint(HWND tab, int code, const char* name_key, int name_id, int reboot_code) {
  if (code == ALARMSET_BAD_NAME) {
    show_valid_wanted_hint(kAlarmsetSection, name_key, tab);
    SetFocusChild(GetDlgItem(tab, name_id));
  } else if (code == reboot_code) {
    ask_restart(tab);
  } else if (code != 0) {
    show_code_hint("commons", "savefailed_code", tab, code);
  }
}

void input_result_hint(HWND tab, int code) {
  result_hint(tab, code, "inputname", ALARMSET_INPUT_NAME_ID, ALARMSET_REBOOT_INPUT);
}

// The holiday schedule travels through a global: copied in before the dialog opens and copied back
// once it has closed. Callers must fill handleset_caller first; it is cleared afterwards so that
// no pointers into the record linger.
void open_linkage(HWND tab, arming_day& holiday, int source) {
  // holiday is a reference to the array, so sizeof gives the full schedule. As a pointer parameter
  // it would give the size of a pointer.
  std::memcpy(handleset_holiday_schedule, holiday, sizeof holiday);
  EnableWindow(systemmenu_window, 0);
  open_handleset(source, tab);
  EnableWindow(systemmenu_window, 1);
  std::memcpy(holiday, handleset_holiday_schedule, sizeof holiday);
  handleset_caller = handleset_target{};
  enable_apply_button(tab);
}

// The target points into alarmset_input_record instead of holding a copy, so the record must stay
// in place while the dialog is open.
void input_linkage(HWND tab) {
  alarm_in_record& r = alarmset_input_record;
  handleset_target target;
  target.linkage = &r.linkage;
  target.week = r.week;
  target.camera_mask = r.record_channels;
  // The order is fixed: the on flags and then the numbers, for preset, patrol and pattern in turn.
  uint8_t* ptz[6] = {r.preset_on, r.preset, r.patrol_on, r.patrol, r.pattern_on, r.pattern};
  std::copy_n(ptz, 6, target.ptz);
  handleset_caller = target;
  open_linkage(tab, alarmset_input_holiday, HANDLE_SRC_ALARMIN);
}

void input_copy(HWND tab) {
  EnableWindow(systemmenu_window, 0);
  open_copyalarmin(tab);
  EnableWindow(systemmenu_window, 1);
  const uint64_t mask = copyalarmin_mask;
  // All masks empty means that no target was chosen, so nothing is copied.
  if (mask == 0 && copyalarmin_extra_masks[0] == 0 && copyalarmin_extra_masks[1] == 0) {
    enable_apply_button(tab);
    return;
  }
  // The controls are read into the record before copying, otherwise the targets would get the
  // values from before the latest edits.
  if (const int code = keep_shown_input(tab)) {
    input_result_hint(tab, code);
    return;
  }
  // Bit 0 is input 1, so mask 0x6 copies to inputs 2 and 3. The limit of 64 keeps the shift within
  // the width of the mask.
  for (int i = 0; i < input_count() && i < 64; ++i) {
    if (!(mask >> i & 1)) continue;
    // Each target receives the shown record except for its own name and record channels, which
    // come from its cache entry or, without one, from the device.
    alarm_in_record copy = alarmset_input_record;
    alarm_in_cache_entry* e = cached(alarmset_input_cache, i);
    if (e) {
      std::memcpy(copy.name, e->record.name, kNameSize);
      std::memcpy(copy.record_channels, e->record.record_channels, sizeof copy.record_channels);
    } else {
      e = cache_slot(alarmset_input_cache, i);
      alarm_in_record own{};
      if (read_alarm_in(i, &own) == 0) {
        std::memcpy(copy.name, own.name, kNameSize);
        std::memcpy(copy.record_channels, own.record_channels, sizeof copy.record_channels);
      }
    }
    // No slot was left for this target, so it is passed over.
    if (!e) continue;
    e->record = copy;
    std::copy_n(alarmset_input_holiday, 8, e->holiday);
  }
  enable_apply_button(tab);
}

// A restart code leaves the Apply button to ask_restart, which greys it if the user declines. The
// status list is refreshed whatever the code, but only if its tab still exists.
void input_apply(HWND tab) {
  const int code = apply_inputs(tab);
  if (code == 0)
    enable_child(tab, PAGE_ID_APPLY, false);
  else
    input_result_hint(tab, code);
  if (IsWindow(alarmset_status_tab)) fill_alarmin_status_list(alarmset_status_tab);
}

// ---- output tab ------------------------------------------------------------

void show_output_fields(HWND tab) {
  set_name(tab, ALARMSET_OUTPUT_NAME_ID, alarmset_output_record.name);
  send_item(tab, ALARMSET_OUTPUT_DELAY_ID, MSG_CB_SET_CUR_VALUE, alarmset_output_record.delay);
}

// The delay box is filled before show_output_fields selects an entry in it. No device read takes
// place: the first output starts from a default record.
void alarmset_output_init(HWND tab) {
  empty_cache(alarmset_output_cache);
  std::memset(alarmset_output_holiday, 0, sizeof alarmset_output_holiday);
  send_item(tab, ALARMSET_OUTPUT_NUMBER_ID, MSG_CB_RESET_CONTENT);
  for (int n = 1; n <= output_count(); ++n) {
    char text[80];
    format_local_alarm_name(text, sizeof text, 1, n);
    send_item(tab, ALARMSET_OUTPUT_NUMBER_ID, MSG_CB_ADD_STRING, static_cast<WPARAM>(n),
              reinterpret_cast<LPARAM>(text));
  }
  alarmset_current_output = output_count() > 0 ? 1 : -1;
  send_item(tab, ALARMSET_OUTPUT_NUMBER_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(alarmset_current_output));
  alarmset_output_record = alarm_out_config{};
  send_item(tab, ALARMSET_OUTPUT_NAME_ID, MSG_EDIT_SET_LIMIT, kNameSize);
  send_item(tab, ALARMSET_OUTPUT_DELAY_ID, MSG_CB_RESET_CONTENT);
  fill_value_combobox(8, kOutputDelays, tab, ALARMSET_OUTPUT_DELAY_ID, "typecfg", 1);
  show_output_fields(tab);
}

void create_output_tab(HWND tab) {
  load_handle_pictures(kAlarmsetSection, &output_pictures);
  create_bottom_button(tab, kAlarmsetSection, "output_apply", PAGE_ID_APPLY, kApplyButton, kScaled);
  create_close(tab, "output_close");
  labelled(tab, "outputnum", "combobox", kListCombo, ALARMSET_OUTPUT_NUMBER_ID, kFirstRow);
  labelled(tab, "outputname", "sledit", kEdit, ALARMSET_OUTPUT_NAME_ID, kScaled);
  labelled(tab, "delay", "combobox", kListCombo, ALARMSET_OUTPUT_DELAY_ID, kScaled);
  create_handle_button(tab, kAlarmsetSection, "laytime", ALARMSET_OUTPUT_SCHEDULE_ID, &output_pictures, kLastRow);
  create_bottom_button(tab, kAlarmsetSection, "output_copy", ALARMSET_COPY_ID, kPushButton, kScaled);
  alarmset_output_init(tab);
}

// An output without a cache entry shows the default record. The result is 0 in both cases, so
// number_changed shows no load failure for outputs.
int alarmset_load_output(HWND tab, int n) {
  alarmset_output_record = alarm_out_config{};
  std::memset(alarmset_output_holiday, 0, sizeof alarmset_output_holiday);
  if (const alarm_out_cache_entry* e = cached(alarmset_output_cache, n - 1)) {
    alarmset_output_record = e->record;
    std::copy_n(e->holiday, 8, alarmset_output_holiday);
  }
  show_output_fields(tab);
  return 0;
}

// The device names no output, so an empty name is a valid one.
void read_output_controls(HWND tab) {
  read_name(tab, ALARMSET_OUTPUT_NAME_ID, alarmset_output_record.name);
  alarmset_output_record.delay = static_cast<uint32_t>(send_item(tab, ALARMSET_OUTPUT_DELAY_ID, MSG_CB_GET_CUR_VALUE));
}

// The counterpart of keep_shown_input: controls into the record, then record and holiday schedule
// into the slot of the number minus one.
int keep_shown_output(HWND tab) {
  read_output_controls(tab);
  if (alarmset_current_output != 0)
    if (alarm_out_cache_entry* e = cache_slot(alarmset_output_cache, alarmset_current_output - 1)) {
      e->record = alarmset_output_record;
      std::copy_n(alarmset_output_holiday, 8, e->holiday);
    }
  return 0;
}

void output_result_hint(HWND tab, int code) {
  result_hint(tab, code, "outputname", ALARMSET_OUTPUT_NAME_ID, ALARMSET_REBOOT_OUTPUT);
}

// An output has only a schedule to edit, so the target's other members keep their defaults.
void output_schedule(HWND tab) {
  handleset_target target;
  target.week = alarmset_output_record.week;
  handleset_caller = target;
  open_linkage(tab, alarmset_output_holiday, HANDLE_SRC_ALARMOUT);
}

// Works like input_copy, but a target keeps only its name; the delay and the weekly and holiday
// schedules come from the shown output.
void copy_output_settings(HWND tab) {
  EnableWindow(systemmenu_window, 0);
  open_copyalarmout(tab);
  EnableWindow(systemmenu_window, 1);
  const uint64_t mask = copyalarmout_mask;
  if (mask == 0 && copyalarmout_extra_mask.mask == 0 && copyalarmout_extra_mask.flag == 0) {
    enable_apply_button(tab);
    return;
  }
  if (const int code = keep_shown_output(tab)) {
    output_result_hint(tab, code);
    return;
  }
  for (int n = 0; n < output_count() && n < 64; ++n) {
    if (!(mask >> n & 1)) continue;
    alarm_out_config copy = alarmset_output_record;
    // The plain lookup comes before a slot is claimed. Once claimed, a new slot could not be told
    // from one that already had a name.
    alarm_out_cache_entry* e = cached(alarmset_output_cache, n);
    // An uncached target has no name of its own: the device keeps none.
    if (e)
      std::memcpy(copy.name, e->record.name, kNameSize);
    else
      std::memset(copy.name, 0, kNameSize);
    if (!e) e = cache_slot(alarmset_output_cache, n);
    if (!e) continue;
    e->record = copy;
    std::copy_n(alarmset_output_holiday, 8, e->holiday);
  }
  enable_apply_button(tab);
}

// Outputs have no restart code to judge, so Apply is greyed at once, without a result hint.
void output_apply(HWND tab) {
  read_output_controls(tab);
  empty_cache(alarmset_output_cache);
  enable_child(tab, PAGE_ID_APPLY, false);
  if (IsWindow(alarmset_status_tab)) fill_alarmout_status_list(alarmset_status_tab);
}

// ---- what the input and output tabs share ----------------------------------

// The differences between the input and the output tab.
struct EditTab {
  // field_id is the type box on the input tab and the delay box on the output tab. A control the
  // tab lacks has id -1.
  int number_id, name_id, field_id, handled_id, linkage_id;
  // Points at the tab's global number, so the shared code changes the same value that the keep and
  // copy functions read.
  int32_t* current;
  int (*count)();
  const char* not_sup_key;
  // A non-zero result stops the change of number and is passed to hint.
  int (*keep)(HWND tab);
  int (*load)(HWND tab, int n);
  void (*hint)(HWND tab, int code);
  void (*linkage)(HWND tab);
  void (*copy)(HWND tab);
  void (*apply)(HWND tab);
};

// Moving from 1 to 3 keeps the controls under index 0, sets the number to 3 and loads index 2.
// Keeping must come before the number changes, or input 1's values would be stored as input 3's.
void number_changed(HWND tab, const EditTab& kind) {
  const int n = static_cast<int>(send_item(tab, kind.number_id, MSG_CB_GET_CUR_VALUE));
  // Puts the combobox back on the number still being edited, so that the box and the record agree
  // after a refusal.
  const auto back = [&] { send_item(tab, kind.number_id, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(*kind.current)); };
  if (n < 1 || n > kind.count()) {
    show_hint_box("commons", kind.not_sup_key, tab, BOX_INFORMATION);
    back();
    return;
  }
  if (n != *kind.current) {
    if (const int code = kind.keep(tab)) {
      kind.hint(tab, code);
      back();
      return;
    }
    *kind.current = n;
    if (kind.load(tab, n) != 0) show_hint_box("commons", "getalarmhint", tab, BOX_STOP);
  }
  enable_apply_button(tab);
}

// Comboboxes and the name edit react only to their change notification, while the remaining
// controls react to any code. The shared ids for copy, apply and close can serve both tabs because
// each tab handles its own commands.
void edit_tab_command(HWND tab, const EditTab& kind, int id, int code) {
  if (id == kind.number_id) {
    if (code == NOTIFY_CB_SEL_CHANGED) number_changed(tab, kind);
  } else if (id == kind.name_id) {
    if (code == NOTIFY_EDIT_CHANGED_SLE) enable_apply_button(tab);
  } else if (id == kind.field_id) {
    if (code == NOTIFY_CB_SEL_CHANGED) enable_apply_button(tab);
  } else if (id == kind.handled_id) {
    enable_apply_button(tab);
  } else if (id == kind.linkage_id) {
    kind.linkage(tab);
  } else if (id == ALARMSET_COPY_ID) {
    kind.copy(tab);
  } else if (id == PAGE_ID_APPLY) {
    kind.apply(tab);
  } else if (id == PAGE_ID_CLOSE) {
    close_page_from_tab();
  }
}

// The values are matched to EditTab by position, so a new or moved member there must be followed
// here and in kOutputTab. Two swapped ids would still compile.
const EditTab kInputTab{ALARMSET_INPUT_NUMBER_ID,
                        ALARMSET_INPUT_NAME_ID,
                        ALARMSET_INPUT_TYPE_ID,
                        ALARMSET_INPUT_HANDLED_ID,
                        ALARMSET_INPUT_LINKAGE_ID,
                        &alarmset_current_input,
                        input_count,
                        "alarmin_not_sup",
                        keep_shown_input,
                        alarmset_load_input,
                        input_result_hint,
                        input_linkage,
                        input_copy,
                        input_apply};
const EditTab kOutputTab{ALARMSET_OUTPUT_NUMBER_ID,
                         ALARMSET_OUTPUT_NAME_ID,
                         ALARMSET_OUTPUT_DELAY_ID,
                         -1,
                         ALARMSET_OUTPUT_SCHEDULE_ID,
                         &alarmset_current_output,
                         output_count,
                         "alarmout_not_sup",
                         keep_shown_output,
                         alarmset_load_output,
                         output_result_hint,
                         output_schedule,
                         copy_output_settings,
                         output_apply};

// ---- page ------------------------------------------------------------------

void build_tabs(HWND page) {
  // Without the layout item or the sheet the page stays without tabs.
  const ControlLayout* item = layout_item(kAlarmsetSection, "tab_alarmset");
  if (!item) return;
  const HWND sheet =
      CreateWindowEx("propsheet", "", 0x08000002, 0, PAGE_PROPSHEET_ID, item->x, item->y, item->w, item->h, page, 0);
  if (sheet == HWND_INVALID) return;
  add_layout_tab(sheet, kAlarmsetSection, "tab_alarmset_status", alarmset_status_proc);
  add_layout_tab(sheet, kAlarmsetSection, "tab_alarmset_input", alarmset_input_proc);
  add_layout_tab(sheet, kAlarmsetSection, "tab_alarmset_output", alarmset_output_proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
  // Pages 1 and 2 are the input and output tabs by the order in which they were added above, so a
  // tab inserted before them shifts these numbers.
  if (input_count() == 0) SendMessage(sheet, MSG_PS_SHOW_PAGE, 1, 0);
  if (output_count() == 0) SendMessage(sheet, MSG_PS_SHOW_PAGE, 2, 0);
}

// The handle is dropped before the page goes, so nothing fills the status lists of a window being
// destroyed.
void destroy_alarmset_page(HWND page) {
  alarmset_status_tab = HWND_INVALID;
  destroy_systemmenu_page(page);
}

const menu_page_kind kAlarmsetSystemPage{&systemmenu_page, systemmenu_page_tab_key, destroy_alarmset_page};

}  // namespace

// index counts from 0 and out must not be null. It is written only when the result is 0, which
// lets callers prepare defaults and keep them after a failure.
int read_alarm_in(int index, alarm_in_record* out) {
  alarm_in_config config{};
  const int result = get_alarm_in_config(&config, 0, 0, 0, index);
  // The configuration arrives as raw bytes and is laid over the record, so alarm_in_record's
  // layout must match those bytes exactly.
  if (result == 0) std::memcpy(out, config.bytes, sizeof *out);
  return result;
}

HWND open_alarmset(HWND menu) {
  return open_param_systemmenu_page(kAlarmsetSection, "win_alarmset", menu, alarmset_proc, ALARMSET_VISIT);
}

LRESULT alarmset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return menu_page_proc(page, message, wParam, lParam, build_tabs, kAlarmsetSystemPage);
}

LRESULT alarmset_status_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return record_tab_proc(tab, message, wParam, lParam, create_status_tab, status_command, nullptr);
}

// The lambda adds the tab's table to the plain command signature. It can do so without a capture
// because kInputTab has static storage.
LRESULT alarmset_input_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return record_tab_proc(
      tab, message, wParam, lParam, create_input_tab,
      [](HWND t, int id, int code) { edit_tab_command(t, kInputTab, id, code); }, nullptr);
}

LRESULT alarmset_output_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return record_tab_proc(
      tab, message, wParam, lParam, create_output_tab,
      [](HWND t, int id, int code) { edit_tab_command(t, kOutputTab, id, code); }, nullptr);
}
