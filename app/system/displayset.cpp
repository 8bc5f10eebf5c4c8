// The display settings page and its general, daylight-saving and more tabs.
#include "system/displayset.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/device/capabilities.h"
#include "core/device/device.h"
#include "core/device/device_options.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/device/settings_getters.h"
#include "core/pages/formatting.h"
#include "core/pages/language.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "core/pages/page_visits.h"
#include "system/control_styles.h"
#include "system/page_helpers.h"
#include "system/system_pages.h"
#include "system/time_settings.h"

// Raised by set_live_speed for a preview, an apply and the undo on close alike; this page does not
// lower it.
int32_t mouse_speed_changed = 0;

namespace {

constexpr char kDisplaysetSection[] = "displayset";
constexpr int kDisplaysetVisit = 86;
constexpr DWORD kSpin = 0x48000009, kTrackbar = 0x48000001, kEdit = 0x48000000;
constexpr DWORD kDigits = 0x200;
// The rule rows' titles are label boxes like the other rows'; the fixed
// minutes stand centred in their box.
constexpr DWORD kRowLabel = 0x48000105, kMinutesText = 0x48000401;
constexpr int kSystemDate = 20245, kSystemTime = 20246, kEnableWizard = 20248, kOperationPasswd = 20249;
// The rule controls use consecutive ids: 20274 is the start title, 20275 to 20278 are month, week
// of the month, weekday and hour, and 20279 is the minutes; 20280 to 20285 repeat this for the
// end. Other code here computes ids as a base plus 1 to 5 and loops over the range, so the numbers
// must move together.
constexpr int kDstStart = 20274, kStartTurn = 20276, kStartHour = 20278, kDstLast = 20285;
constexpr int kEndMonth = 20281, kEndTurn = 20282, kEndWeek = 20283, kEndHour = 20284;
constexpr int kMainOut = 20264, kVideoOut = 20265;
constexpr int kNameLimit = 32, kNumberLimit = 4;

// The device record as read when the general tab was created or at the end of its last apply. An
// apply compares the newly read record with it to find what really changed.
DeviceInfo displayset_snapshot{};
// What the general tab's video standard and resolution lists showed when last
// filled or applied. Only a different choice is stored: a stored value that
// the lists do not offer stays, so that an apply of other fields does not
// turn the entry shown in its place into a resolution change.
struct ShownOutputs {
  int standard = -1, first_resolution = -1, hdmi_resolution = -1;
};
ShownOutputs general_shown;
// Whether an output mode was chosen since the more tab was filled; a stored
// mode the list does not offer stays until one is.
bool output_mode_chosen = false;
// Scale and threshold to return to when the page closes without an apply. The start values are the
// same pair that live_speed falls back to.
int displayset_mouse_speed[2] = {2, 3};

const Vocabulary kMonths[] = {{"Jan", 1},  {"Feb", 2}, {"Mar", 3}, {"Apr", 4},  {"May", 5},  {"June", 6},
                              {"July", 7}, {"Aug", 8}, {"Sep", 9}, {"Oct", 10}, {"Nov", 11}, {"Dec", 12}};
const Vocabulary kWeeks[] = {{"1st", 1}, {"2nd", 2}, {"3rd", 3}, {"4th", 4}, {"last", 5}};
const Vocabulary kWeekdays[] = {{"mon", 1}, {"tue", 2}, {"wed", 3}, {"thu", 4}, {"fri", 5}, {"sat", 6}, {"sun", 7}};
// A value n stands for (n + 1) * 30 minutes, so 1 is 60 and 3 is 120; show_rule and apply_dst
// convert with this formula.
const Vocabulary kBiases[] = {{"bias_30", 0}, {"bias_60", 1}, {"bias_90", 2}, {"bias_120", 3}};
const Vocabulary kTransparency[] = {
    {"transparent_11", 0}, {"transparent_31", 1}, {"transparent_13", 2}, {"transparent_no", 7}};
// The device record keeps 0 for never; create_more and apply_more translate between that 0 and the
// 65535 used here.
const Vocabulary kIdleTimes[] = {{"idletime_1", 1},  {"idletime_2", 2},  {"idletime_5", 3},        {"idletime_10", 4},
                                 {"idletime_20", 5}, {"idletime_30", 6}, {"idletime_never", 65535}};
constexpr int kIdleNever = 65535;

template <size_t N>
void fill_display_keys(HWND tab, int id, const char* section, const Vocabulary (&items)[N]) {
  // The list is emptied first, so a second call does not double the entries. A key whose caption
  // is missing or empty gets no entry, which lets a layout leave choices out.
  SendDlgItemMessage(tab, id, MSG_CB_RESET_CONTENT, 0, 0);
  for (const Vocabulary& item : items)
    if (const char* text = layout_caption(section, item.key); text && *text)
      SendDlgItemMessage(tab, id, MSG_CB_ADD_STRING, static_cast<WPARAM>(item.value), reinterpret_cast<LPARAM>(text));
}

void select_value(HWND tab, int id, int value) {
  // Selects by the value given with MSG_CB_ADD_STRING, not by row, so left-out entries do not
  // shift the choice.
  SendDlgItemMessage(tab, id, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(value), 0);
}

// A labelled row at the item's y plus dy; false when the item is missing.
bool row(HWND tab, const char* key, const char* cls, DWORD style, int id, int dy) {
  const ControlLayout* item = layout_item(kDisplaysetSection, key);
  if (!item) return false;
  create_labelled_control(item->w, 0, cls, item->caption ? item->caption : "", style, id, item->x, item->y + dy,
                          item->h, tab, 0);
  return true;
}

int item_height(const char* key) {
  const ControlLayout* item = layout_item(kDisplaysetSection, key);
  return item ? item->h : 0;
}

// The HDMI row goes one row below the VGA row: its own height plus the space
// the layout leaves between the rows.
int hdmi_row_step() {
  const ControlLayout* vga = layout_item(kDisplaysetSection, "resolution_vga");
  const ControlLayout* below = layout_item(kDisplaysetSection, "timezone");
  const int height = item_height("resolution_hdmi");
  if (!vga || !below) return height;
  // With the VGA row at y 100 and 24 high, the time zone row at 134 and an HDMI height of 24, the
  // space is 134 - 124 = 10 and the step 34. Overlapping rows count as no space.
  return height + std::max(0, below->y - (vga->y + vga->h));
}

void display_bottom_buttons(HWND tab, const char* apply_key, const char* close_key) {
  // Apply starts disabled; the tab procedures enable it on a change and a completed apply disables
  // it again.
  create_bottom_button(tab, kDisplaysetSection, apply_key, PAGE_ID_APPLY, kPushButton | STYLE_DISABLED);
  create_bottom_button(tab, kDisplaysetSection, close_key, PAGE_ID_CLOSE, kPushButton);
}

bool display_tab_common(HWND tab, int message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // True means that the message is dealt with and *result is to be returned; on false the tab
  // procedures go on to DefaultPageProc. Erasing is taken out here, and the other messages are
  // left to settings_tab_message.
  if (message != MSG_ERASE_BACKGROUND) return settings_tab_message(tab, message, result);
  erase_tab_background(tab, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
  *result = 0;
  return true;
}

void close_menu_from(int id) {
  if (id == PAGE_ID_CLOSE && systemmenu_window != HWND_INVALID) SendMessage(systemmenu_window, MSG_CLOSE_REQUEST, 0, 0);
}

// ---- Mouse speed

const int kSpeedPairs[4][2] = {{1, 0}, {3, 5}, {4, 7}, {6, 10}};

void live_speed(int* scale, int* threshold) {
  *scale = MouseSpeedScale;
  *threshold = MouseSpeedThreshold;
  // The fallback changes the caller's copies and leaves the live variables as they are.
  if (!IsValidMouseSpeed(*scale, *threshold)) *scale = 2, *threshold = 3;
}

void set_live_speed(int scale, int threshold) {
  // Writes without checking: each caller tests the pair with IsValidMouseSpeed first.
  MouseSpeedScale = scale;
  MouseSpeedThreshold = threshold;
  mouse_speed_changed = 1;
}

int speed_position(int scale) {
  // Matches on the scale alone. A scale outside the table, such as the fallback 2, shows as
  // position 0; the trackbar then differs from the pair in use until the user moves it.
  for (int i = 0; i < 4; ++i)
    if (kSpeedPairs[i][0] == scale) return i;
  return 0;
}

// ---- General tab

bool main_output_is_vga() { return main_output == 3; }

void fill_resolutions(HWND tab, int id, bool vga, int selected) {
  cap_item list[16];
  // The preset -1 marks a slot as unused, so slots the getter leaves untouched are skipped below,
  // wherever they lie.
  for (cap_item& entry : list) entry.id = -1;
  const bool ext = device_caps.device_class == 3 || device_caps.device_class == 7;
  const int rc = vga ? (ext ? list_vga_resolutions_ext(list) : list_vga_resolutions(list))
                     : (ext ? list_hdmi_resolutions_ext(list) : list_hdmi_resolutions(list));
  // On failure the list stays without entries and nothing is selected.
  if (rc == -1) return;
  for (const cap_item& entry : list) {
    if (entry.id == -1) continue;
    // The device names a mode with its refresh rate in hertz; the page
    // writes that in the language's unit.
    char name[sizeof entry.name];
    format_frequency_text(name, sizeof name, entry.name);
    SendDlgItemMessage(tab, id, MSG_CB_ADD_STRING, static_cast<WPARAM>(entry.id), reinterpret_cast<LPARAM>(name));
  }
  show_list_value(GetDlgItem(tab, id), selected);
}

// A list that was not created reports -1, which apply_display_general takes as no choice.
int list_value(HWND tab, int id) { return GetDlgItem(tab, id) ? item_value(tab, id) : -1; }

ShownOutputs shown_outputs(HWND tab) {
  return {list_value(tab, DISPLAYSET_OUTTYPE), list_value(tab, DISPLAYSET_RESOLUTION_VGA),
          list_value(tab, DISPLAYSET_RESOLUTION_HDMI)};
}

// Fills the tab in three passes: the device record and the clock are read first, then the rows are
// created with their vertical offsets, and then the lists are filled and set from the record.
void create_display_general(HWND tab) {
  get_output_session(main_output);
  get_device_info(&displayset_snapshot);
  const DeviceInfo& info = displayset_snapshot;
  current_date_format = info.date_format;
  local_time now{};
  get_local_time(&now);
  select_timezone_by_offset(now);
  if (supports_mouse_speed()) {
    displayset_mouse_speed[0] = info.pointer_scale;
    displayset_mouse_speed[1] = info.pointer_threshold;
    // A record without a valid pair shows the pair in use, so that a preview
    // can be undone.
    if (!IsValidMouseSpeed(info.pointer_scale, info.pointer_threshold))
      live_speed(&displayset_mouse_speed[0], &displayset_mouse_speed[1]);
  }
  resolution_change_pending = 0;

  display_bottom_buttons(tab, "base_apply", "base_close");
  row(tab, "language", "combobox", kLanguageList, DISPLAYSET_LANGUAGE, 0);
  // Vertical corrections for rows that vary by device: shift closes the hole of a missing video
  // standard row, extra makes room for a second resolution row, and gap closes the hole of a
  // missing mouse speed row. With 30, 34 and 30 the date rows move by 34 - 30 = 4 and the check
  // boxes by 34 - 30 - 30 = -26.
  int shift = 0, extra = 0, gap = 0;
  if (cvbs_output_count() > 0)
    row(tab, "outtype", "combobox", kDropList, DISPLAYSET_OUTTYPE, 0);
  else
    shift = item_height("outtype");
  // Three layouts follow: one VGA list without separate outputs, one list for whichever output is
  // the main one when option 0x1 is set, and two lists otherwise.
  const bool two_rows = has_separate_vga_hdmi() && !has_display_option(0x1);
  if (!has_separate_vga_hdmi()) {
    row(tab, "resolution_vga", "combobox", kDropList, DISPLAYSET_RESOLUTION_VGA, -shift);
  } else if (!two_rows) {
    // The single list uses the VGA id even when it holds HDMI modes; apply_display_general repeats
    // the same tests to know which field its value belongs to.
    row(tab, "resolution", "combobox", kDropList, DISPLAYSET_RESOLUTION_VGA, -shift);
  } else {
    row(tab, "resolution_vga", "combobox", kDropList, DISPLAYSET_RESOLUTION_VGA, -shift);
    extra = hdmi_row_step();
    row(tab, "resolution_hdmi", "combobox", kDropList, DISPLAYSET_RESOLUTION_HDMI, -shift + extra);
  }
  row(tab, "timezone", "combobox", kDropList, DISPLAYSET_TIMEZONE, extra - shift);
  row(tab, "dateformat", "combobox", kDropList, DISPLAYSET_DATEFORMAT, extra - shift);
  row(tab, "systemdate", "combobox", kDateBox, kSystemDate, extra - shift);
  row(tab, "systemtime", "combobox", kTimeBox, kSystemTime, extra - shift);
  if (supports_mouse_speed())
    row(tab, "mousespeed", "trackbar", kTrackbar, DISPLAYSET_MOUSESPEED, extra - shift);
  else
    gap = item_height("mousespeed");
  row(tab, "enablewizard", "button", kCheckBox, kEnableWizard, extra - gap - shift);
  row(tab, "operationpasswd", "button", kCheckBox, kOperationPasswd, extra - gap - shift);

  fill_language_combobox(tab, DISPLAYSET_LANGUAGE);
  // The values 1 and 2 are what video_standard stores, so the list can be set straight from the
  // record.
  SendDlgItemMessage(tab, DISPLAYSET_OUTTYPE, MSG_CB_ADD_STRING, 1, LPARAM("NTSC"));
  SendDlgItemMessage(tab, DISPLAYSET_OUTTYPE, MSG_CB_ADD_STRING, 2, LPARAM("PAL"));
  show_list_value(GetDlgItem(tab, DISPLAYSET_OUTTYPE), info.outputs[0].video_standard);
  if (!has_separate_vga_hdmi()) {
    fill_resolutions(tab, DISPLAYSET_RESOLUTION_VGA, true, info.vga_resolution);
  } else if (!two_rows) {
    const bool vga = main_output_is_vga();
    fill_resolutions(tab, DISPLAYSET_RESOLUTION_VGA, vga, vga ? info.vga_resolution : info.hdmi_resolution);
  } else {
    fill_resolutions(tab, DISPLAYSET_RESOLUTION_VGA, true, info.vga_resolution);
    fill_resolutions(tab, DISPLAYSET_RESOLUTION_HDMI, false, info.hdmi_resolution);
  }
  // Taken after the lists have been set, because it must hold what they show, not what the record
  // says.
  general_shown = shown_outputs(tab);
  fill_timezone_list(tab, DISPLAYSET_TIMEZONE);
  select_value(tab, DISPLAYSET_TIMEZONE, current_timezone_index);
  fill_date_format_list(tab, DISPLAYSET_DATEFORMAT);
  select_value(tab, DISPLAYSET_DATEFORMAT, info.date_format);
  char date[16];
  format_date_text(date, info.date_format, now.year, now.month, now.day);
  SendDlgItemMessage(tab, kSystemDate, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(date));
  // Three fields, numbered from 1 when set: hour, minute, second.
  SendDlgItemMessage(tab, kSystemTime, MSG_CB_TIME_SET_FIELDS, 3, 0);
  SendDlgItemMessage(tab, kSystemTime, MSG_CB_TIME_SET_FIELD0_RANGE, 0, 23);
  SendDlgItemMessage(tab, kSystemTime, MSG_CB_TIME_SET_FIELD1_RANGE, 0, 59);
  SendDlgItemMessage(tab, kSystemTime, MSG_CB_TIME_SET_FIELD2_RANGE, 0, 59);
  SendDlgItemMessage(tab, kSystemTime, MSG_CB_TIME_SET_FIELD, 1, now.hour);
  SendDlgItemMessage(tab, kSystemTime, MSG_CB_TIME_SET_FIELD, 2, now.minute);
  SendDlgItemMessage(tab, kSystemTime, MSG_CB_TIME_SET_FIELD, 3, now.second);
  SendDlgItemMessage(tab, DISPLAYSET_MOUSESPEED, MSG_TB_SET_RANGE, 0, 3);
  SendDlgItemMessage(tab, DISPLAYSET_MOUSESPEED, MSG_TB_SET_POS, speed_position(displayset_mouse_speed[0]), 0);
  set_item_check(tab, kEnableWizard, 1);
  set_item_check(tab, kOperationPasswd, info.status != 0);
  enable_labelled_control(tab, get_output_user_index(current_output) == 0 ? 1 : 0, kOperationPasswd);
}

void begin_switch_once(bool& begun) {
  // An apply can ask for the switch twice, once after writing and once after reading back; the
  // flag, which the caller owns for one apply, lets just the first request through.
  if (begun) return;
  begun = true;
  begin_language_switch();
}

// Turns a previewed speed into the accepted one, writes the tab's choices, reads the record back
// and reacts to what the device now holds: language, resolution of the main output and video
// standard. The reactions compare with displayset_snapshot, so the snapshot must not be replaced
// before the end.
void apply_display_general(HWND tab) {
  if (supports_mouse_speed()) {
    SetCursor(GetSystemCursor(kBusyCursor));
    int scale, threshold;
    live_speed(&scale, &threshold);
    if (scale != displayset_mouse_speed[0] || threshold != displayset_mouse_speed[1]) {
      // The live pair becomes the one to return to, so close_page finds no difference and leaves
      // it in use.
      displayset_mouse_speed[0] = scale;
      displayset_mouse_speed[1] = threshold;
      if (IsValidMouseSpeed(scale, threshold)) set_live_speed(scale, threshold);
    }
    SetCursor(GetSystemCursor(0));
  }
  DeviceInfo stored{};
  get_device_info(&stored);
  // Starts as a copy of the stored record and takes the tab's choices, so the comparison below
  // tells whether a write is needed.
  DeviceInfo work = stored;
  // Starts from the language the program uses, not the stored one; if the two differ, this alone
  // makes the records unequal and causes a write.
  work.language = app_device_info.language;
  const int chosen = item_value(tab, DISPLAYSET_LANGUAGE);
  // No entry chosen keeps the language in use.
  if (chosen >= 1 && chosen <= LANGUAGE_NAME_COUNT) work.language = LangIndexToCode(chosen - 1);
  const ShownOutputs now_shown = shown_outputs(tab);
  if (now_shown.standard > 0 && now_shown.standard != general_shown.standard)
    work.outputs[0].video_standard = static_cast<uint8_t>(now_shown.standard);
  const bool two_rows = has_separate_vga_hdmi() && !has_display_option(0x1);
  const int first = now_shown.first_resolution;
  if (first >= 0 && first != general_shown.first_resolution) {
    // The first list means HDMI in just one case: separate outputs, one row, and a main output
    // other than VGA. Otherwise its value goes to the VGA field.
    if (!has_separate_vga_hdmi() || two_rows || main_output_is_vga())
      work.vga_resolution = static_cast<uint8_t>(first);
    else
      work.hdmi_resolution = static_cast<uint8_t>(first);
  }
  if (two_rows && now_shown.hdmi_resolution >= 0 && now_shown.hdmi_resolution != general_shown.hdmi_resolution)
    work.hdmi_resolution = static_cast<uint8_t>(now_shown.hdmi_resolution);
  // A second apply with the same entries then finds no new choice and leaves the output fields
  // alone.
  general_shown = now_shown;
  if (item_value(tab, DISPLAYSET_DATEFORMAT) >= 0)
    work.date_format = static_cast<uint8_t>(item_value(tab, DISPLAYSET_DATEFORMAT));
  bool switched = false;
  if (std::memcmp(&work, &stored, sizeof work) != 0) {
    // Reached only when something differs; an apply without a change writes nothing to the device.
    get_output_session(main_output);
    set_device_info(&work);
    app_device_info.outputs[0].video_standard = work.outputs[0].video_standard;
    app_device_info.vga_resolution = work.vga_resolution;
    app_device_info.hdmi_resolution = work.hdmi_resolution;
    app_device_info.date_format = work.date_format;
    if (work.language != app_device_info.language) {
      app_device_info.language = work.language;
      begin_switch_once(switched);
    }
  }
  enable_item(tab, PAGE_ID_APPLY, 0);
  get_output_session(main_output);
  // Read back rather than taken from work, so the reactions below follow the values the device
  // holds.
  DeviceInfo now{};
  get_device_info(&now);
  current_date_format = now.date_format;
  // Catches a language that differs from the one in the last snapshot even if the branch above did
  // not run; begin_switch_once keeps the two places from starting two switches.
  if (now.language != displayset_snapshot.language) {
    app_device_info.language = now.language;
    begin_switch_once(switched);
  }
  // A new resolution matters to the desktop only for the output it is shown on: main output 3 with
  // the VGA field, main output 2 with the HDMI field. A change to the other field is stored
  // without a refresh.
  const bool vga_changed = main_output_is_vga() && now.vga_resolution != displayset_snapshot.vga_resolution;
  const bool hdmi_changed =
      has_separate_vga_hdmi() && main_output == 2 && now.hdmi_resolution != displayset_snapshot.hdmi_resolution;
  if (vga_changed || hdmi_changed) {
    resolution_change_pending = 1;
    refresh_output_desktop();
  }
  // Needs option 0x2 to be absent, a CVBS output and a changed standard. The preview is then
  // repainted, and on a main output that is neither VGA nor separate HDMI it is also activated and
  // the menus are asked to close.
  if (!has_display_option(0x2) && cvbs_output_count() > 0 &&
      now.outputs[0].video_standard != displayset_snapshot.outputs[0].video_standard) {
    SendMessage(__gui_hwnd_desktop, MSG_DESK_REPAINT_PREVIEW, 1, 0);
    const bool digital = main_output == 3 || (has_separate_vga_hdmi() && main_output == 2);
    if (!digital) {
      SetActiveWindow(GetPreviewWindow(current_output));
      SendMessage(__gui_hwnd_desktop, MSG_DESK_CLOSE_MENUS, 0, 0);
    }
  }
  displayset_snapshot = now;
}

LRESULT general_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_PAGE_CREATED) {
    create_display_general(tab);
    return 0;
  }
  if (message == MSG_ITEM_COMMAND) {
    // The low 16 bits of wParam carry the control's id and the high 16 bits its notification:
    // 0x00021003 would be notification 2 from id 0x1003.
    const int id = static_cast<int>(wParam & 0xFFFF);
    const int code = static_cast<int>(wParam >> 16);
    switch (id) {
      case DISPLAYSET_LANGUAGE:
      case DISPLAYSET_OUTTYPE:
      case DISPLAYSET_RESOLUTION_VGA:
      case DISPLAYSET_RESOLUTION_HDMI:
      case DISPLAYSET_TIMEZONE:
      case DISPLAYSET_DATEFORMAT:
      case kSystemDate:
      case kSystemTime:
        if (code == NOTIFY_CB_SEL_CHANGED) set_apply_enabled(tab, true);
        break;
      case kEnableWizard:
      case kOperationPasswd:
        // Focus passing over a box is no change.
        if (code == NOTIFY_BTN_CLICKED) set_apply_enabled(tab, true);
        break;
      case DISPLAYSET_MOUSESPEED:
        if (code == NOTIFY_TB_DRAGGING || code == NOTIFY_TB_KEY_MOVE) set_apply_enabled(tab, true);
        // A preview: the chosen pair takes effect at once, while the device record is untouched.
        // The position is checked before it indexes the table.
        if (code == NOTIFY_TB_CHANGED && supports_mouse_speed()) {
          const int position = static_cast<int>(SendDlgItemMessage(tab, id, MSG_TB_GET_POS, 0, 0));
          if (position >= 0 && position < 4 && IsValidMouseSpeed(kSpeedPairs[position][0], kSpeedPairs[position][1]))
            set_live_speed(kSpeedPairs[position][0], kSpeedPairs[position][1]);
        }
        break;
      case PAGE_ID_APPLY: apply_display_general(tab); break;
      default: close_menu_from(id);
    }
  }
  LRESULT result = 0;
  if (display_tab_common(tab, message, wParam, lParam, &result)) return result;
  return DefaultPageProc(tab, message, wParam, lParam);
}

// ---- Daylight-saving tab

void dst_enabling(HWND tab) {
  // Automatic mode locks the other settings on the tab. Otherwise the enable box is open and the
  // rule follows it: with both boxes clear the rule is grey, with just the enable box set it can
  // be edited.
  const int automatic = item_checked(tab, DISPLAYSET_AUTOMODE);
  const int enabled = item_checked(tab, DISPLAYSET_DSTENABLE);
  enable_labelled_control(tab, automatic ? 0 : 1, DISPLAYSET_DSTENABLE);
  const int rule = !automatic && enabled;
  // Covers the titles and minutes too, since they lie in the same id range.
  for (int id = kDstStart; id <= kDstLast; ++id) enable_item(tab, id, rule);
  enable_labelled_control(tab, rule, DISPLAYSET_DSTBIAS);
}

void show_rule(HWND tab, const dst_block& dst) {
  // Row r holds the ids of one rule in the order of its bytes: month, week of the month, weekday,
  // hour.
  const int ids[2][4] = {{DISPLAYSET_START_MONTH, kStartTurn, DISPLAYSET_START_WEEK, kStartHour},
                         {kEndMonth, kEndTurn, kEndWeek, kEndHour}};
  const uint8_t* rules[2] = {dst.start, dst.end};
  for (int r = 0; r < 2; ++r) {
    select_value(tab, ids[r][0], rules[r][0]);
    select_value(tab, ids[r][1], rules[r][1]);
    // The record stores Sunday as 0, while the list gives it the value 7; read_rule converts back.
    select_value(tab, ids[r][2], rules[r][2] == 0 ? 7 : rules[r][2]);
    SendDlgItemMessage(tab, ids[r][3], MSG_CB_SPIN_SET_VALUE, rules[r][3], 0);
  }
  // 60 minutes give 60 / 30 - 1 = 1, the second entry. Below 30 the quotient is 0 and the
  // subtraction would leave the list's range, so the first entry is selected.
  select_value(tab, DISPLAYSET_DSTBIAS, dst.bias < 30 ? 0 : static_cast<int>(dst.bias / 30 - 1));
}

void plain_control(HWND tab, const char* key, const char* cls, DWORD style, int id, int dy = 0) {
  if (const ControlLayout* item = layout_item(kDisplaysetSection, key))
    CreateWindowEx(cls, item->caption ? item->caption : "", style, 0, id, item->x, item->y + dy, item->w, item->h, tab,
                   0);
}

void create_dst(HWND tab) {
  display_bottom_buttons(tab, "dst_apply", "dst_close");
  plain_control(tab, "automode", "button", kCheckBox, DISPLAYSET_AUTOMODE);
  row(tab, "dstenable", "button", kCheckBox, DISPLAYSET_DSTENABLE, 0);
  const char* prefixes[2] = {"start", "end"};
  // Ids and layout keys are derived from these: for the start rule, part 0 has the key start_month
  // and the id 20274 + 1.
  const int bases[2] = {kDstStart, 20280};
  for (int r = 0; r < 2; ++r) {
    const int base = bases[r];
    char key[32];
    plain_control(tab, r == 0 ? "dststart" : "dstend", "static", kRowLabel, base);
    const char* parts[] = {"month", "turn", "week"};
    for (int p = 0; p < 3; ++p) {
      std::snprintf(key, sizeof key, "%s_%s", prefixes[r], parts[p]);
      plain_control(tab, key, "combobox", kDropList, base + 1 + p);
    }
    std::snprintf(key, sizeof key, "%s_hour", prefixes[r]);
    plain_control(tab, key, "combobox", kSpin, base + 4);
    std::snprintf(key, sizeof key, "%s_minute", prefixes[r]);
    plain_control(tab, key, "static", kMinutesText, base + 5);
    // Runs once the rule's boxes exist, because it looks them up by id.
    for (int id = base + 1; id <= base + 4; ++id) line_up_with(GetDlgItem(tab, id), GetDlgItem(tab, base));
    fill_display_keys(tab, base + 1, "commons", kMonths);
    fill_display_keys(tab, base + 2, kDisplaysetSection, kWeeks);
    fill_display_keys(tab, base + 3, "commons", kWeekdays);
    SendDlgItemMessage(tab, base + 4, MSG_CB_SPIN_SET_RANGE, 0, 23);
  }
  row(tab, "dstbias", "combobox", kDropList, DISPLAYSET_DSTBIAS, 0);
  fill_display_keys(tab, DISPLAYSET_DSTBIAS, kDisplaysetSection, kBiases);
  const dst_block dst = read_dst(app_device_info);
  set_item_check(tab, DISPLAYSET_AUTOMODE, dst.automatic);
  set_item_check(tab, DISPLAYSET_DSTENABLE, dst.enabled);
  show_rule(tab, dst);
  // Comes last because it reads the two check boxes set above.
  dst_enabling(tab);
}

void read_rule(HWND tab, int base, uint8_t rule[4]) {
  // The inverse of show_rule. The caller has to rule out blank lists first, because a value of -1
  // would be stored as 255.
  rule[0] = static_cast<uint8_t>(item_value(tab, base + 1));
  rule[1] = static_cast<uint8_t>(item_value(tab, base + 2));
  const int weekday = item_value(tab, base + 3);
  rule[2] = static_cast<uint8_t>(weekday == 7 ? 0 : weekday);
  rule[3] = static_cast<uint8_t>(SendDlgItemMessage(tab, base + 4, MSG_CB_SPIN_GET_VALUE, 0, 0));
}

// The first month, week or weekday box of a manual rule that shows no
// choice, or 0.
int first_blank_rule_box(HWND tab) {
  for (const int base : {kDstStart, 20280})
    for (int id = base + 1; id <= base + 3; ++id)
      if (item_value(tab, id) < 0) return id;
  return 0;
}

void apply_dst(HWND tab) {
  // Works on a copy of the program's record, so leaving early on a blank box changes nothing. The
  // order is check, write, read back, then show.
  DeviceInfo work = app_device_info;
  dst_block dst = read_dst(work);
  const bool manual = !item_checked(tab, DISPLAYSET_AUTOMODE) && item_checked(tab, DISPLAYSET_DSTENABLE);
  // Checked just for a manual, enabled rule: in the other cases the rule boxes are not read, so
  // blank ones do not matter.
  if (const int blank = manual ? first_blank_rule_box(tab) : 0) {
    show_hint_box(kDisplaysetSection, "dst_incomplete", tab, BOX_INFORMATION);
    SetFocusChild(GetDlgItem(tab, blank));
    return;
  }
  if (item_checked(tab, DISPLAYSET_AUTOMODE)) {
    dst.automatic = 1;
    apply_automatic_dst(dst, current_timezone_index);
  } else {
    dst.automatic = 0;
    if (item_checked(tab, DISPLAYSET_DSTENABLE)) {
      dst.enabled = 1;
      read_rule(tab, kDstStart, dst.start);
      read_rule(tab, 20280, dst.end);
      dst.bias = static_cast<uint32_t>((item_value(tab, DISPLAYSET_DSTBIAS) + 1) * 30);
    } else {
      // Start, end and bias keep their stored values while the rule is off.
      dst.enabled = 0;
    }
  }
  write_dst(work, dst);
  get_output_session(main_output);
  set_device_info(&work);
  get_output_session(main_output);
  refresh_app_device_info();
  const dst_block stored = read_dst(app_device_info);
  // Automatic mode did not take its rule from the boxes, so the stored one is shown now; a manual
  // rule is already on screen.
  if (stored.automatic && stored.enabled) {
    set_item_check(tab, DISPLAYSET_DSTENABLE, 1);
    show_rule(tab, stored);
  }
  enable_item(tab, PAGE_ID_APPLY, 0);
}

LRESULT dst_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_PAGE_CREATED) {
    create_dst(tab);
    return 0;
  }
  if (message == MSG_ITEM_COMMAND) {
    const int id = static_cast<int>(wParam & 0xFFFF);
    const int code = static_cast<int>(wParam >> 16);
    if (id == DISPLAYSET_AUTOMODE || id == DISPLAYSET_DSTENABLE) {
      dst_enabling(tab);
      set_apply_enabled(tab, true);
    } else if (id == kStartHour || id == kEndHour) {
      // The hour boxes accept NOTIFY_CB_CHANGED besides a selection change. Their ids also lie in
      // the range of the next branch, which would miss it, so this test comes first.
      if (code == NOTIFY_CB_SEL_CHANGED || code == NOTIFY_CB_CHANGED) set_apply_enabled(tab, true);
    } else if ((id > kDstStart && id < kDstLast) || id == DISPLAYSET_DSTBIAS) {
      if (code == NOTIFY_CB_SEL_CHANGED) set_apply_enabled(tab, true);
    } else if (id == PAGE_ID_APPLY) {
      apply_dst(tab);
    } else {
      close_menu_from(id);
    }
  }
  LRESULT result = 0;
  if (display_tab_common(tab, message, wParam, lParam, &result)) return result;
  return DefaultPageProc(tab, message, wParam, lParam);
}

// ---- More tab

void fill_output_modes(HWND tab, bool homologous) {
  // Builds the list anew when the homologous box changes. With the box set, the separate HDMI and
  // VGA entries give way to one joint entry with the value -1; auto, 255, is offered in both
  // forms.
  const int id = DISPLAYSET_OUTPUTMODE;
  SendDlgItemMessage(tab, id, MSG_CB_RESET_CONTENT, 0, 0);
  auto add = [&](const char* key, int value) {
    if (const char* text = layout_caption(kDisplaysetSection, key); text && *text)
      SendDlgItemMessage(tab, id, MSG_CB_ADD_STRING, static_cast<WPARAM>(value), reinterpret_cast<LPARAM>(text));
  };
  add("output_mode_auto", 255);
  if (homologous) {
    add("output_mode_hdmi_vga", -1);
  } else {
    if (has_hdmi_output()) add("output_mode_hdmi", 2);
    if (has_vga_output()) add("output_mode_vga", 3);
  }
  if (cvbs_output_count() > 0) add("output_mode_cvbs", 1);
}

uint16_t brightness_of(const DeviceInfo& info) {
  // Brightness takes the first two bytes of settings_4 and the main output switch the third.
  // Copying by bytes needs no alignment and leaves the third byte alone.
  uint16_t value;
  std::memcpy(&value, info.outputs[0].settings_4, sizeof value);
  return value;
}

void set_brightness(DeviceInfo& info, uint16_t value) { std::memcpy(info.outputs[0].settings_4, &value, sizeof value); }
uint8_t& main_out_switch(DeviceInfo& info) { return info.outputs[0].settings_4[2]; }
// The second output block's first byte is its video-output switch.
uint8_t& video_out_switch(DeviceInfo& info) { return info.outputs[1].video_standard; }

void create_more(HWND tab) {
  display_bottom_buttons(tab, "more_apply", "more_close");
  row(tab, "devicename", "sledit", kEdit, DISPLAYSET_DEVICENAME, 0);
  row(tab, "devicenum", "sledit", kEdit | kDigits, DISPLAYSET_DEVICENUM, 0);
  // Grows with each row the device lacks, and the rows below move up by the sum: with brightness
  // and contrast each 30 high and both missing, the output mode row stands 60 higher.
  int shift = 0;
  if (cvbs_output_count() > 0)
    row(tab, "brightness", "trackbar", kTrackbar, DISPLAYSET_BRIGHTNESS, 0);
  else
    shift += item_height("brightness");
  row(tab, "locktime", "combobox", kDropList, DISPLAYSET_LOCKTIME, -shift);
  if (supports_menu_transparency())
    row(tab, "contrast", "combobox", kDropList, DISPLAYSET_CONTRAST, -shift);
  else
    shift += item_height("contrast");
  // Its caption is too long for a row's label: it stands beside the box.
  plain_control(tab, "homologous_output", "button", kCheckBox, DISPLAYSET_HOMOLOGOUS, -shift);
  row(tab, "outputmode", "combobox", kDropList, DISPLAYSET_OUTPUTMODE, -shift);
  // Affects just the two switches below, since the output mode row is already placed.
  if (!has_event_hint_option()) shift += item_height("outputhint");
  if (has_display_option(0x4)) {
    row(tab, "mainout", "button", kCheckBox, kMainOut, -shift);
    if (cvbs_output_count() >= 2) row(tab, "videoout", "button", kCheckBox, kVideoOut, -shift);
  }

  DeviceInfo info{};
  get_device_info(&info);
  SendDlgItemMessage(tab, DISPLAYSET_DEVICENAME, MSG_EDIT_SET_LIMIT, kNameLimit, 0);
  char name[kNameLimit + 1];
  SetDlgItemText(tab, DISPLAYSET_DEVICENAME, device_name_text(&info, name, sizeof name));
  SendDlgItemMessage(tab, DISPLAYSET_DEVICENUM, MSG_EDIT_SET_LIMIT, kNumberLimit, 0);
  char number[16];
  std::snprintf(number, sizeof number, "%d", info.device_number);
  SetDlgItemText(tab, DISPLAYSET_DEVICENUM, number);
  SendDlgItemMessage(tab, DISPLAYSET_BRIGHTNESS, MSG_TB_SET_RANGE, 0, 9);
  SendDlgItemMessage(tab, DISPLAYSET_BRIGHTNESS, MSG_TB_SET_POS, brightness_of(info), 0);
  fill_display_keys(tab, DISPLAYSET_CONTRAST, kDisplaysetSection, kTransparency);
  select_value(tab, DISPLAYSET_CONTRAST, info.outputs[0].menu_alpha);
  fill_display_keys(tab, DISPLAYSET_LOCKTIME, kDisplaysetSection, kIdleTimes);
  select_value(tab, DISPLAYSET_LOCKTIME,
               info.outputs[0].idle_lock_time == 0 ? kIdleNever : info.outputs[0].idle_lock_time);
  set_item_check(tab, DISPLAYSET_HOMOLOGOUS, 0);
  fill_output_modes(tab, false);
  select_value(tab, DISPLAYSET_OUTPUTMODE, info.display_option);
  output_mode_chosen = false;
  set_item_check(tab, kMainOut, main_out_switch(info));
  set_item_check(tab, kVideoOut, video_out_switch(info));
}

// The name and number as typed, refused with their hints: an empty name,
// a name with a character file names and the network cannot take, a number
// outside 1-255.
bool more_fields_valid(HWND tab, char (&name)[kNameLimit + 1], int* number) {
  // Cleared first so that a name of the full 32 characters still ends in a zero byte.
  std::memset(name, 0, sizeof name);
  SendDlgItemMessage(tab, DISPLAYSET_DEVICENAME, MSG_QUERY_TEXT, kNameLimit, reinterpret_cast<LPARAM>(name));
  const bool empty = name[0] == '\0';
  if (empty || has_invalid_name_char(static_cast<int>(std::strlen(name)), name)) {
    if (empty)
      show_valid_wanted_hint(kDisplaysetSection, "devicename", tab);
    else
      show_name_hint(kDisplaysetSection, "devicename", tab);
    SetFocusChild(GetDlgItem(tab, DISPLAYSET_DEVICENAME));
    return false;
  }
  char digits[kNumberLimit + 1] = {};
  SendDlgItemMessage(tab, DISPLAYSET_DEVICENUM, MSG_QUERY_TEXT, kNumberLimit, reinterpret_cast<LPARAM>(digits));
  // Text that is empty or not all digits becomes 0, which the range test refuses. Four digits fit,
  // so 0255 passes as 255 and 1000 is refused.
  const bool numeric = digits[0] != '\0' && is_digits(digits);
  *number = numeric ? std::atoi(digits) : 0;
  if (*number < 1 || *number > 255) {
    show_range_hint(kDisplaysetSection, "devicenum", tab, 1, 255);
    SetFocusChild(GetDlgItem(tab, DISPLAYSET_DEVICENUM));
    return false;
  }
  return true;
}

// Collects the values in work and writes once. Both ways out before the write, a refused field and
// a declined restart, leave the device record as it was.
void apply_more(HWND tab) {
  DeviceInfo work{};
  get_device_info(&work);
  char name[kNameLimit + 1];
  int number = 0;
  if (!more_fields_valid(tab, name, &number)) return;
  std::memcpy(work.name, name, sizeof work.name);
  work.device_number = number;
  if (cvbs_output_count() > 0)
    set_brightness(work, static_cast<uint16_t>(SendDlgItemMessage(tab, DISPLAYSET_BRIGHTNESS, MSG_TB_GET_POS, 0, 0)));
  bool alpha_changed = false;
  if (supports_menu_transparency()) {
    const int alpha = item_value(tab, DISPLAYSET_CONTRAST);
    // Compared before the new value overwrites the stored one; the result decides below whether
    // the menu's transparency is refreshed.
    alpha_changed = alpha != work.outputs[0].menu_alpha;
    work.outputs[0].menu_alpha = static_cast<uint8_t>(alpha);
  }
  const int lock = item_value(tab, DISPLAYSET_LOCKTIME);
  work.outputs[0].idle_lock_time = static_cast<uint16_t>(lock == kIdleNever ? 0 : lock);
  const int mode = output_mode_chosen ? item_value(tab, DISPLAYSET_OUTPUTMODE) : work.display_option;
  // The homologous box asks for a restart even when the mode itself is unchanged.
  const bool restart = mode != work.display_option || item_checked(tab, DISPLAYSET_HOMOLOGOUS);
  if (restart) {
    SetPowerKeyDownFlag(1);
    const int answer = ask_yes_no(kDisplaysetSection, "param_reboot", tab);
    SetPowerKeyDownFlag(0);
    // 6 is kAnswerYes; another answer returns with the entries still on the tab and the apply
    // button still enabled.
    if (answer != 6) return;
  }
  work.display_option = static_cast<uint8_t>(mode);
  if (has_display_option(0x4)) {
    main_out_switch(work) = static_cast<uint8_t>(item_checked(tab, kMainOut));
    if (cvbs_output_count() >= 2) video_out_switch(work) = static_cast<uint8_t>(item_checked(tab, kVideoOut));
  }
  get_output_session(main_output);
  set_device_info(&work);
  if (restart) {
    EnableWindow(systemmenu_window, 0);
    open_shutdownhint(tab, 1);
    EnableWindow(systemmenu_window, 1);
  } else if (supports_menu_transparency() && alpha_changed) {
    RefreshMenuAlpha(work.outputs[0].menu_alpha);
  }
  get_output_session(main_output);
  refresh_app_device_info();
  enable_item(tab, PAGE_ID_APPLY, 0);
}

LRESULT more_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_PAGE_CREATED) {
    create_more(tab);
    return 0;
  }
  if (message == MSG_ITEM_COMMAND) {
    const int id = static_cast<int>(wParam & 0xFFFF);
    const int code = static_cast<int>(wParam >> 16);
    switch (id) {
      case DISPLAYSET_DEVICENAME:
      case DISPLAYSET_DEVICENUM:
        if (code == NOTIFY_EDIT_CHANGED_SLE) set_apply_enabled(tab, true);
        break;
      case DISPLAYSET_OUTPUTMODE:
        // Notes that the mode list was used, then joins the common handling, which enables apply.
        if (code == NOTIFY_CB_SEL_CHANGED) output_mode_chosen = true;
        [[fallthrough]];
      case DISPLAYSET_LOCKTIME:
      case DISPLAYSET_CONTRAST:
        if (code == NOTIFY_CB_SEL_CHANGED) set_apply_enabled(tab, true);
        break;
      case DISPLAYSET_BRIGHTNESS:
        if (code == NOTIFY_TB_DRAGGING || code == NOTIFY_TB_KEY_MOVE) set_apply_enabled(tab, true);
        break;
      case kMainOut:
      case kVideoOut: set_apply_enabled(tab, true); break;
      case DISPLAYSET_HOMOLOGOUS:
        fill_output_modes(tab, item_checked(tab, DISPLAYSET_HOMOLOGOUS));
        // Refilling dropped the selection, so auto, which both forms of the list offer, is
        // selected. It counts as a choice: otherwise apply_more would keep the stored mode.
        select_value(tab, DISPLAYSET_OUTPUTMODE, 255);
        output_mode_chosen = true;
        set_apply_enabled(tab, true);
        break;
      case PAGE_ID_APPLY: apply_more(tab); break;
      default: close_menu_from(id);
    }
  }
  LRESULT result = 0;
  if (display_tab_common(tab, message, wParam, lParam, &result)) return result;
  return DefaultPageProc(tab, message, wParam, lParam);
}

// ---- The page

void build_display_sheet(HWND page) {
  if (!layout_item(kDisplaysetSection, "tab_displayset")) return;
  Rect client{};
  GetClientRect(page, &client);
  const HWND sheet =
      CreateWindowEx("propsheet", "", 0x08000002, 0, PAGE_PROPSHEET_ID, 0, 0, client.right, client.bottom, page, 0);
  add_layout_tab(sheet, kDisplaysetSection, "tab_displayset_general", general_proc);
  // With system language 2 the daylight-saving tab is left out and the more tab follows the
  // general one directly.
  if (SystemInfo.language != 2) add_layout_tab(sheet, kDisplaysetSection, "tab_displayset_dst", dst_proc);
  add_layout_tab(sheet, kDisplaysetSection, "tab_displayset_more", more_proc);
  // Index 0 is the general tab, so the tabs must have been added by now.
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

void close_page(HWND page) {
  get_output_session(main_output);
  DeviceInfo info{};
  get_device_info(&info);
  if (supports_mouse_speed()) {
    int scale, threshold;
    live_speed(&scale, &threshold);
    const int* shown = displayset_mouse_speed;
    // Undoes a speed preview that was not applied. After an apply the pairs are equal and nothing
    // is set. An invalid kept pair is not written back.
    if ((scale != shown[0] || threshold != shown[1]) && IsValidMouseSpeed(shown[0], shown[1]))
      set_live_speed(shown[0], shown[1]);
  }
  // Brings the program's date format back to the one the device holds.
  current_date_format = info.date_format;
  destroy_systemmenu_page(page);
}

LRESULT displayset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return systemmenu_page_message(page, message, wParam, lParam, build_display_sheet, close_page);
}

}  // namespace

void fill_language_combobox(HWND window, int id) {
  SendDlgItemMessage(window, id, MSG_CB_RESET_CONTENT, 0, 0);
  // Bit i of LanguageMask offers language i, and its entry has the value i + 1, so bit 4 gives
  // value 5. A language without a name is left out even if its bit is set.
  for (int i = 0; i < LANGUAGE_NAME_COUNT; ++i)
    if ((LanguageMask >> i & 1) && LanguageNames[i])
      SendDlgItemMessage(window, id, MSG_CB_ADD_STRING, static_cast<WPARAM>(i + 1),
                         reinterpret_cast<LPARAM>(LanguageNames[i]));
  select_value(window, id, LangCodeToIndex(app_device_info.language) + 1);
}

HWND open_displayset(HWND menu) {
  if (!user_has_right(RIGHT_LOCAL_PARAM, -1)) {
    show_no_permission(menu);
    return HWND_INVALID;
  }
  const HWND page = open_systemmenu_page(kDisplaysetSection, "win_displayset", menu, displayset_proc);
  // Counted after the permission check, so refused attempts do not count as visits.
  count_page_visit(main_output, kDisplaysetVisit);
  return page;
}
