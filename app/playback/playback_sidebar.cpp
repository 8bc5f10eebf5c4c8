// The playback page's side bar.
#include "playback/playback_sidebar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/rights.h"
#include "core/device/search_state.h"
#include "core/device/settings_getters.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/result_slots.h"
#include "core/pages/search_fields.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"
#include "lumgui/monthcalendar.h"
#include "playback/picture_playback.h"
#include "playback/playback_bar.h"
#include "playback/playback_common.h"
#include "playback/playback_layout_items.h"
#include "playback/playback_start.h"
#include "playback/playback_view.h"
#include "playback/sidebar_pages.h"
#include "playback/time_bar.h"

namespace {

// The two halves are indexed differently: year and month by pair_of (0 for the main output, 1 for
// the rest), day_states by the output number itself, 0 to 3.
struct SidebarStore {
  int32_t year[2]{};
  int32_t month[2]{};
  int32_t day_states[4][31]{};
};

SidebarStore& sidebar_store() {
  static SidebarStore s;
  return s;
}

// Outputs other than the main one share index 1, so a year or month set for one of them is read
// back for the others too.
int pair_of(int output) { return output == main_output ? 0 : 1; }

HWND list_of(HWND page) { return valid_window(page) ? GetDlgItem(page, ID_SIDEBAR_LIST) : HWND_INVALID; }
HWND calendar_of(HWND page) { return valid_window(page) ? GetDlgItem(page, ID_SIDEBAR_CALENDAR) : HWND_INVALID; }

// Gives -1 when the page has no calendar. That differs from 0, which the refresh functions below
// take as a request to read the calendar themselves.
int calendar_value(HWND page, int message) {
  const HWND calendar = calendar_of(page);
  return valid_window(calendar) ? static_cast<int>(SendMessage(calendar, message, 0, 0)) : -1;
}

// Midnight of the selected day in UTC seconds. tm counts years from 1900 and months from 0, so 5
// March 2024 goes in as 124, 2, 5 and comes out as 1709596800. Callers add 86399 to reach the last
// second of the same day.
int64_t calendar_day(HWND page) {
  tm day{};
  day.tm_year = calendar_value(page, MSG_MC_GET_YEAR) - 1900;
  day.tm_mon = calendar_value(page, MSG_MC_GET_MONTH) - 1;
  day.tm_mday = calendar_value(page, MSG_MC_GET_DAY);
  return static_cast<int64_t>(timegm(&day));
}

int row_count(HWND list) {
  return valid_window(list) ? static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0)) : 0;
}
bool row_checked(HWND list, int row) { return SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, row, 0) > 0; }
void check_row(HWND list, int row, bool on) {
  SendMessage(list, on ? MSG_LV_SET_CHECK_BY_INDEX : MSG_LV_CLEAR_CHECK_BY_INDEX, static_cast<WPARAM>(row), 0);
}
// The inverse of add_channel_row, which gives channel n the position n - 1. Rows can be missing
// for channels that listed() refuses, so a row number should not be taken for a channel here.
int row_channel(HWND list, int row) {
  return static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_POSITION, static_cast<WPARAM>(row), 0)) + 1;
}

// Packs the channels of the checked rows to the front, in row order, and returns their number. The
// buffer must hold MAX_CHANNEL_LIST entries, because it is zeroed in full first: with channels 1
// and 3 checked it becomes 1, 3, 0, 0 and so on, and the result is 2.
int checked_channel_list(HWND list, int32_t* channels) {
  std::fill_n(channels, MAX_CHANNEL_LIST, 0);
  int count = 0;
  for (int row = 0; row < std::min(row_count(list), MAX_CHANNEL_LIST); ++row) {
    if (row_checked(list, row)) channels[count++] = row_channel(list, row);
  }
  return count;
}

// The row comes back through the pointer, while the message's own result tells whether there was
// one. Without a list or a highlight the answer is -1, which callers have to test or clamp before
// using it as an index.
int highlighted_position(HWND list) {
  int position = -1;
  if (!valid_window(list) || !SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position)))
    return -1;
  return position;
}

// A channel check list's row carries a check box that a press toggles; the
// smart page's camera list has a play picture instead.
void add_channel_row(HWND list, int channel, bool with_play_picture) {
  ListViewItemInfo item{};
  item.position = channel - 1;
  item.height = list_row_height(current_output);
  const LRESULT row = list_add_item(list, item, !with_play_picture);
  // The value returned for the new row addresses it in the cell messages below, so neither failure
  // value may go further.
  if (row == -1 || row == 0) return;
  channel_config config{};
  get_channel_config(&config, channel);
  // One byte longer than the 32 copied and zeroed beforehand, so a name that fills its whole field
  // still ends in a null.
  char name[33] = "";
  std::memcpy(name, config.bytes + 132, 32);
  ListViewSubItemInfo cell{};
  cell.flags = with_play_picture ? 0 : LVCF_CHECKBOX;
  cell.column = 0;
  cell.text = name;
  cell.text_colour = SysPixelIndex[SYSCOLOR_LIGHTWHITE];
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
  if (!with_play_picture) return;
  Bitmap picture{};
  if (!GetLayoutBitmap("commons", "listv_bmp_play", &picture)) return;
  // The cell is given this bitmap's address, so the bitmap needs storage that outlasts the call.
  // The camera rows share the one copy.
  static Bitmap play_picture;
  play_picture = picture;
  ListViewSubItemInfo image{};
  image.flags = LVCF_BITMAP;
  image.column = 1;
  image.image = &play_picture;
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&image));
}

// Kinds 6 and 7 skip the rights check; 7 just leaves out channels 1 to 16. The other kinds need
// the local playback right, and an output whose user index is not 0 is also held to the first 16
// channels. With kind 1 and the right granted, channel 20 is listed for user index 0 but not for
// user index 2.
bool listed(int output, int channel, int kind) {
  if (kind == 7 && channel <= 16) return false;
  if (kind == 6 || kind == 7) return true;
  if (!user_has_right(RIGHT_LOCAL_PLAYBACK, channel)) return false;
  return get_output_user_index(output) == 0 || channel <= 16;
}

// The device's answer for the days of the range with recordings of the
// marked channels; the simulated device has none.
void query_recorded_days(const bool (&)[RECORD_EXTENT_COUNT], int64_t, int64_t, int32_t (&)[31]) {}

void redraw_day(int output) { redraw_time_bar(output, get_output_playback_window(output)); }

// Carries the list's check marks into the playback slots and the search while nothing plays. The
// slots have to be set before the calendar is refreshed, since outside smart mode
// prepare_record_days_query takes its channels from them.
void apply_sidebar_channel_checks(HWND page, int output) {
  const HWND window = get_output_playback_window(output);
  apply_playback_channel_mask(output, page);
  int32_t channels[MAX_CHANNEL_LIST];
  const int count = checked_channel_list(list_of(page), channels);
  set_playback_channel_slots(count, channels, output);
  set_search_channels(channels, count, output);
  const int64_t day = calendar_day(page);
  set_search_time_range(output, day, day + 86399);
  // Zero for month and year makes both the query and the marking use what the calendar shows.
  refresh_sidebar_calendar(output, 0, page, 0);
  clear_record_span_list(output);
  redraw_time_bar(output, window);
}

// Starts the day's playback again after the set of channels has changed. It takes no channel list,
// so the caller must have called set_search_channels before. The clock is stored as the playback
// position before the state goes to stopped.
void restart_sync_playback(int output) {
  const HWND window = get_output_playback_window(output);
  set_playback_position(output, playback_clock_now());
  set_play_state(PLAY_STATE_STOPPED, output);
  const int r = search_and_start_playback(output, PLAY_KIND_DAY);
  // A nonzero result is the error to show. The play state is reset and the window refreshed first,
  // so the message appears over a page that already looks stopped.
  if (r != 0) {
    apply_playback_channel_mask(output, window);
    set_smart_search_hit_count(0, output);
    reset_play_state(output);
    refresh_after_start(window, output);
    show_playback_error(window, r, output);
    return;
  }
  set_play_state(PLAY_STATE_PLAYING, output);
  apply_playback_channel_mask(output, window);
  refresh_sidebar_calendar(output, 0, get_playback_sidebar_page(output), 0);
  set_enlarged_window_flag(0, output);
  refresh_after_start(window, output);
}

// The auxiliary side bar's page serves the auxiliary output; every other
// page the main one. A page's additional data is its playback window.
int sidebar_output(HWND page) {
  // The additional data is compared with the auxiliary playback window. The valid_window test
  // matters: without it, a page with no window could match an auxiliary window that does not exist
  // either. When both outputs are the same one, the main output is the answer.
  const auto window = static_cast<HWND>(GetWindowAdditionalData(page));
  const HWND aux_window = get_output_playback_window(aux_output);
  return aux_output != main_output && valid_window(window) && window == aux_window ? aux_output : main_output;
}

// Moving to another month or year redoes the record marks in any play state, but the search range
// follows the calendar only while playback is stopped. Activating a day starts playing it.
LRESULT on_sidebar_calendar_notify(HWND calendar, LPARAM, int code, DWORD) {
  const int output = current_output;
  const HWND page = GetParent(calendar);
  if (code == NOTIFY_MC_DATE_CHANGED) {
    const int year = calendar_value(page, MSG_MC_GET_YEAR), month = calendar_value(page, MSG_MC_GET_MONTH);
    bool changed = false;
    if (year != get_sidebar_year(output) || month != get_sidebar_month(output)) {
      set_sidebar_year(year, output);
      set_sidebar_month(month, output);
      refresh_sidebar_calendar(output, month, page, year);
      changed = true;
    }
    const time_t start = static_cast<time_t>(output_search_state(output).start);
    tm shown{};
    gmtime_r(&start, &shown);
    // Comparing the day of the month is enough, as a different month or year has already set
    // changed. If the range starts on 5 March and 9 March is picked, the marks stay as they are
    // and this test alone moves the range. The start is split with gmtime_r to match the UTC day
    // of calendar_day.
    if (calendar_value(page, MSG_MC_GET_DAY) != shown.tm_mday) changed = true;
    if (get_play_state(output) == PLAY_STATE_STOPPED && changed) {
      const int64_t day = calendar_day(page);
      set_search_time_range(output, day, day + 86399);
      clear_record_span_list(output);
      redraw_day(output);
    }
  } else if (code == NOTIFY_MC_DAY_ACTIVATED) {
    start_day_playback(output, page);
  }
  return 0;
}

// Stacks the page from top to bottom: the two buttons (left out on the smart page), the channel
// list, and the calendar along the bottom edge. The list gets whatever height remains. Without a
// calendar item in the layout nothing is created, so later code has to cope with a page that has
// no list.
void create_sync_controls(HWND page, bool smart, int o) {
  Rect client{};
  GetClientRect(page, &client);
  const ControlLayout* calendar_item = playback_item(o, "sidebar", "calendar");
  if (!calendar_item) return;
  int list_top = client.top;
  if (!smart) {
    const ControlLayout* max_item = playback_item(o, "sidebar", "max_sync_play");
    const ControlLayout* min_item = playback_item(o, "sidebar", "min_sync_play");
    if (max_item) {
      CreateWindowEx("button", max_item->caption ? max_item->caption : "", 0x48008000, 0, ID_SYNC_MAX, max_item->x,
                     max_item->y, max_item->w, max_item->h, page, 0);
    }
    if (min_item) {
      CreateWindowEx("button", min_item->caption ? min_item->caption : "", 0x48008000, 0, ID_SYNC_MIN, min_item->x,
                     min_item->y, min_item->w, min_item->h, page, 0);
      // Leaves the same gap below the button as above it: a button at y 10 with height 30 puts the
      // list at 50 in a client area that starts at 0.
      list_top = client.top + min_item->h + 2 * min_item->y;
    }
  }
  const int calendar_top = client.bottom - calendar_item->h;
  const HWND list = CreateWindowEx("ListView", "List View", smart ? 0x480C0001 : 0x480C4001, 0, ID_SIDEBAR_LIST, 0,
                                   list_top, client.right, calendar_top - list_top, page, 0);
  if (list != HWND_INVALID) {
    static const list_column_def kSync[] = {{"channame", 0, nullptr}};
    static const list_column_def kSmart[] = {{"smart_channame", 0, nullptr}, {"smart_play", 0, nullptr}};
    // The column order must agree with add_channel_row, which writes the name to column 0 and the
    // play picture to column 1.
    fill_list_columns(smart ? kSmart : kSync, smart ? 2 : 1, page, ID_SIDEBAR_LIST, "sidebar");
    SendMessage(list, MSG_LV_SET_HEADER_HEIGHT, 0, 0);
    SetNotificationCallback(list, on_sidebar_list_notify);
  }
  const HWND calendar = CreateWindowEx("monthcalendar", "", 0x4800000B, 0, ID_SIDEBAR_CALENDAR, 0, calendar_top,
                                       client.right, calendar_item->h, page, 0);
  if (calendar != HWND_INVALID) SetNotificationCallback(calendar, on_sidebar_calendar_notify);
}

}  // namespace

// Zero is a genuine answer for some of these messages, so a caller must look at *handled and not
// at the result to decide whether to go on.
LRESULT sidebar_page_message(HWND page, int message, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  switch (message) {
    case MSG_PAGE_VISIBILITY: return 1;
    case MSG_PAGE_COMMAND: return 0;
    case MSG_ERASE_BACKGROUND:
      erase_sidebar_background(reinterpret_cast<const Rect*>(lParam), page, static_cast<HDC>(wParam));
      return 0;
    default: break;
  }
  *handled = false;
  return 0;
}

// One callback serves the lists of all the side-bar pages, so the playback mode decides what a row
// means: a channel in normal mode, a camera in smart mode, otherwise a result on the page now
// shown.
LRESULT on_sidebar_list_notify(HWND list, LPARAM, int code, DWORD changed) {
  const int output = current_output;
  const HWND page = GetParent(list);
  const int mode = get_playback_mode(output);
  const int slot = result_slot_for_mode(mode);
  if (code == 2) {
    if (mode == PLAY_MODE_SMART) {
      on_sidebar_calendar_change(page, output);
    } else if (mode != PLAY_MODE_NORMAL) {
      // Turns a row into an index over all the results: row 3 on a page whose first index is 20
      // gives 23. No highlight counts as row 0.
      int index = result_page_first_index(slot) + std::max(highlighted_position(list), 0);
      // While the slideshow runs, the stored selection sits one step behind the highlighted
      // picture in the direction of play: for index 23 it is 22 going forward and 24 in reverse.
      if (mode == PLAY_MODE_PICTURE_SHOW && slideshow_running) index += get_reverse_flag(output) ? 1 : -1;
      set_result_selection(index, slot);
    }
    return 0;
  }
  if (code == NOTIFY_LV_ITEM_CHECKED || code == NOTIFY_LV_ITEM_UNCHECKED) {
    // A press tells the index of the row it toggled before it moves the
    // highlight there, so the highlighted row may be another one.
    const int row = static_cast<int>(changed);
    if (row >= 0 && row < row_count(list)) on_sidebar_channel_check(page, output, row, code == NOTIFY_LV_ITEM_CHECKED);
    return 0;
  }
  if (code == NOTIFY_LV_ITEM_DBLCLK) {
    const int row = highlighted_position(list);
    // In normal mode the rows are channels and not results, so a double click there plays nothing.
    if (row >= 0 && mode != PLAY_MODE_NORMAL) play_sidebar_result(list, output, result_page_first_index(slot) + row);
    return 0;
  }
  if (code == NOTIFY_LV_CELL_CLICKED + 1 && mode == PLAY_MODE_SMART) start_day_playback(output, page);
  if (code == NOTIFY_LV_CELL_CLICKED + 2) {
    play_sidebar_result(list, output, result_page_first_index(slot) + std::max(highlighted_position(list), 0));
  }
  return 0;
}

LRESULT on_device_file_list_notify(HWND list, LPARAM, int code, DWORD) {
  if (code != NOTIFY_LV_ITEM_DBLCLK && code != NOTIFY_LV_CELL_CLICKED + 1) return 0;
  // Ignores the notification unless the list holds the focus within its parent.
  if (GetFocusChild(GetParent(list)) != list) return 0;
  play_device_files(current_output, get_output_playback_window(current_output));
  return 0;
}

// Stores the chosen index in the mode's result slot before any playback starts, and then starts it
// in the way the mode needs. The index counts over all results, not within the page, and a
// negative one becomes 0.
void play_sidebar_result(HWND list, int output, int index) {
  const HWND page = GetParent(list);
  const int mode = get_playback_mode(output);
  const int slot = result_slot_for_mode(mode);
  result_slot_at(slot).selected = std::max(index, 0);
  const HWND window = get_output_playback_window(output);
  switch (mode) {
    case PLAY_MODE_EVENT_LIST:
      // The times before and after the event are read from this page's own fields, so this has to
      // come before the play call.
      set_event_pre_post_time(page, ID_EVENTRESULT_PRE, ID_EVENTRESULT_POST, output);
      play_event_from_list(output, window);
      break;
    case PLAY_MODE_TAG_LIST:
      set_event_pre_post_time(page, ID_TAGRESULT_PRE, ID_TAGRESULT_POST, output);
      play_tag_from_list(output, window);
      break;
    case PLAY_MODE_PICTURE_SHOW:
      // Picture playback keeps its place in a variable of its own; refresh_sidebar_result_list
      // later uses it to find the row to highlight.
      playback_result_position = result_slot_at(slot).selected;
      if (start_picture_playback(output, window) == 0) refresh_picture_controls(output);
      break;
    case PLAY_MODE_SMART: start_day_playback(output, page); break;
    default: break;
  }
}

// The year and month the marks were last refreshed for. The calendar callback compares them with
// the calendar to see whether the marks must be redone.
int get_sidebar_year(int output) { return sidebar_store().year[pair_of(output)]; }
int get_sidebar_month(int output) { return sidebar_store().month[pair_of(output)]; }
void set_sidebar_year(int value, int output) { sidebar_store().year[pair_of(output)] = value; }
void set_sidebar_month(int value, int output) { sidebar_store().month[pair_of(output)] = value; }

// Returns a pointer into the store, not a copy, so a later query changes what it shows. A negative
// output falls back to the current one just as a number above 3 does: output 7 with current output
// 1 gives the marks of output 1.
int32_t* record_day_states(int output) {
  return sidebar_store().day_states[output >= 0 && output <= 3 ? output : std::clamp(current_output, 0, 3)];
}

// As many channels as the playback layout shows windows at once.
int device_sync_play_max() { return device_caps.max_sync_playback; }

// Overwrites the store in place, so pointers from record_day_states stay valid and then read
// zeros. The zeroed year also makes the next date change refresh the marks.
void reset_sidebar_store() { sidebar_store() = SidebarStore{}; }

// Deleting the rows loses their check marks, which is why refresh_sidebar_channels calls
// select_sidebar_channels right after this.
void fill_sidebar_channel_list(int output, HWND list, int kind) {
  if (!valid_window(list)) return;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  for (int channel = 1; channel <= MAX_CHANNEL_LIST; ++channel) {
    if (listed(output, channel, kind)) add_channel_row(list, channel, false);
  }
}

void fill_sidebar_camera_list(int output, HWND list) {
  if (!valid_window(list)) return;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  for (int channel = 1; channel <= MAX_CHANNEL_LIST; ++channel) {
    if (listed(output, channel, 1)) add_channel_row(list, channel, true);
  }
}

// Brings the page in line with the playback and search state: one check mark and the highlight on
// the first playback channel, and the calendar on the day the search starts. If that channel is
// not listed, no row stays checked.
void select_sidebar_channels(HWND page, int output) {
  int32_t channels[MAX_CHANNEL_LIST];
  get_playback_channels(channels, output);
  const HWND list = list_of(page);
  if (valid_window(list)) {
    for (int row = 0; row < row_count(list); ++row) check_row(list, row, false);
    for (int row = 0; row < row_count(list); ++row) {
      if (row_channel(list, row) != channels[0]) continue;
      SendMessage(list, MSG_LV_SELECT_ITEM, static_cast<WPARAM>(row), 0);
      check_row(list, row, true);
      break;
    }
  }
  const time_t start = static_cast<time_t>(output_search_state(output).start);
  tm f{};
  gmtime_r(&start, &f);
  if (const HWND calendar = calendar_of(page); valid_window(calendar)) {
    // Undoes the tm offsets, so 124 and 2 become the year 2024 and month 3.
    MonthCalendarDate date{f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, 0};
    SendMessage(calendar, MSG_MC_SET_CUR_DATE, 0, reinterpret_cast<LPARAM>(&date));
  }
  // Read back from the calendar and not taken from f, so the stored pair is what the calendar
  // really shows.
  const int year = calendar_value(page, MSG_MC_GET_YEAR), month = calendar_value(page, MSG_MC_GET_MONTH);
  set_sidebar_year(year, output);
  set_sidebar_month(month, output);
  refresh_sidebar_calendar(output, month, page, year);
}

void refresh_sidebar_channels(HWND page, int output) {
  fill_sidebar_channel_list(output, list_of(page), 1);
  select_sidebar_channels(page, output);
}

// Fills the output's day marks for one month. The channels come from the highlighted row in smart
// mode and from the playback slots otherwise. A year or month of 0 is replaced by the calendar's.
void prepare_record_days_query(int year, HWND page, int output, int month) {
  int32_t days[31]{};
  bool channels[RECORD_EXTENT_COUNT]{};
  if (get_playback_mode(output) == PLAY_MODE_SMART) {
    const int position = highlighted_position(list_of(page));
    // The table has 96 entries, so 95 is the last usable index. Returning here leaves the earlier
    // marks stored.
    if (position > 95) return;
    if (position >= 0) channels[position] = true;
  } else {
    int32_t slots[MAX_CHANNEL_LIST];
    const int count = get_playback_channel_slots(output, slots);
    for (int i = 0; i < std::min(count, MAX_CHANNEL_LIST); ++i) {
      // Channels outside 1..96 name no entry of the table.
      if (slots[i] >= 1 && slots[i] <= RECORD_EXTENT_COUNT) channels[slots[i] - 1] = true;
    }
  }
  if (year == 0) year = calendar_value(page, MSG_MC_GET_YEAR);
  if (month == 0) month = calendar_value(page, MSG_MC_GET_MONTH);
  tm first{};
  first.tm_year = year - 1900;
  first.tm_mon = month - 1;
  first.tm_mday = 1;
  const int64_t from = timegm(&first);
  // The last second of the month: February 2024 starts at 1706745600 and with 29 days ends at
  // 1709251199. The lower limit of one day keeps the range from ending before it starts if the
  // month has no length.
  const int64_t to = from + int64_t{std::max(days_in_month(month, year), 1)} * 86400 - 1;
  query_recorded_days(channels, from, to, days);
  // The array starts as zeros, so days without an answer lose the marks of the month shown before.
  // For an output outside 0 to 3 nothing is stored, though record_day_states would still hand out
  // the current output's marks.
  if (output >= 0 && output <= 3) std::copy_n(days, 31, sidebar_store().day_states[output]);
}

// Expects day_states to cover the whole month, with day 1 at index 0.
void mark_record_days(int month, int year, HWND page, const int32_t* day_states) {
  const HWND calendar = calendar_of(page);
  if (!valid_window(calendar)) return;
  if (month == 0) month = calendar_value(page, MSG_MC_GET_MONTH);
  if (year == 0) year = calendar_value(page, MSG_MC_GET_YEAR);
  const int days = days_in_month(month, year);
  for (int d = 1; d <= days; ++d) {
    // States 1 and 2 are passed on as marks; any other value clears the day.
    const int wanted = day_states[d - 1] == 1 || day_states[d - 1] == 2 ? day_states[d - 1] : 0;
    // The day goes in the low 16 bits and the month above them, so 5 March is 5 + 3 * 65536 =
    // 196613.
    const WPARAM day = static_cast<WPARAM>(d | month << 16);
    // Asking for the present state first means that days already marked correctly are not set
    // again.
    if (SendMessage(calendar, MSG_MC_GET_DAY_STATE, day, 0) != wanted) {
      SendMessage(calendar, MSG_MC_SET_DAY_MARK, day, wanted);
    }
  }
}

// The query must come first, because the marking reads the table it has just filled.
void refresh_sidebar_calendar(int output, int month, HWND page, int year) {
  prepare_record_days_query(year, page, output, month);
  mark_record_days(month, year, page, record_day_states(output));
}

// The marks are refreshed in any play state, while the channel, range and time bar below change
// only when stopped, so running playback is not disturbed.
void on_sidebar_calendar_change(HWND page, int output) {
  const int year = calendar_value(page, MSG_MC_GET_YEAR), month = calendar_value(page, MSG_MC_GET_MONTH);
  set_sidebar_year(year, output);
  set_sidebar_month(month, output);
  refresh_sidebar_calendar(output, month, page, year);
  if (get_play_state(output) != PLAY_STATE_STOPPED) return;
  const int position = highlighted_position(list_of(page));
  int32_t slots[MAX_CHANNEL_LIST];
  get_playback_channel_slots(output, slots);
  // The highlighted row becomes the single playback channel, counted from 1: row 4 gives channel
  // 5, and no highlight gives channel 1. The other slots are ignored because the count passed on
  // is 1.
  slots[0] = position >= 0 ? position + 1 : 1;
  set_playback_channel_slots(1, slots, output);
  const int64_t day = calendar_day(page);
  set_search_time_range(output, day, day + 86399);
  const HWND window = get_output_playback_window(output);
  apply_playback_channel_mask(output, window);
  clear_record_span_list(output);
  redraw_time_bar(output, window);
}

void update_sync_play_checks(HWND page, int output) {
  if (!valid_window(page)) return;
  // Both controls can be used only while playback is stopped; playing, paused and ended alike
  // disable them.
  const WPARAM enable = get_play_state(output) == PLAY_STATE_STOPPED ? 1 : 0;
  SendDlgItemMessage(page, 4130, MSG_SET_ENABLED, enable, 0);
  SendDlgItemMessage(page, 17697, MSG_SET_ENABLED, enable, 0);
}

// The window argument is not used; the page is looked up from the output. Normal and smart mode
// have no result page to show here.
void show_current_result_page(int output, HWND) {
  const HWND page = get_playback_sidebar_page(output);
  switch (get_playback_mode(output)) {
    case PLAY_MODE_EVENT_LIST: show_event_result_page(output, page); break;
    case PLAY_MODE_TAG_LIST: show_tag_result_page(output, page); break;
    case PLAY_MODE_PICTURE_SHOW: show_picture_result_page(output, page); break;
    default: break;
  }
}

void refresh_sidebar_result_list(int output, HWND window) {
  const int mode = get_playback_mode(output);
  const HWND page = get_playback_sidebar_page(output);
  if (mode == PLAY_MODE_NORMAL) {
    select_sidebar_channels(page, output);
    return;
  }
  show_current_result_page(output, window);
  // The list holds one page of results, so the row is the remainder: with 10 rows a page, position
  // 23 is row 3. The page has to be filled before this row can be selected.
  SendDlgItemMessage(page, ID_SIDEBAR_LIST, MSG_LV_SELECT_ITEM,
                     static_cast<WPARAM>(playback_result_position % RESULT_ROWS_PER_PAGE), 0);
  set_result_selection(std::max(playback_result_position, 0), result_slot_for_mode(mode));
}

// Checks as many channels as may play together, or cuts them down. When stopped, only the
// selection and search change; when playing, playback restarts with the new set. Paused and ended
// states ignore the button.
void on_sync_play_button(HWND page, int id) {
  const int output = sidebar_output(page);
  if (get_playback_mode(output) != PLAY_MODE_NORMAL) return;
  const int max = device_sync_play_max();
  const HWND list = list_of(page);
  const int state = get_play_state(output);
  if (!valid_window(list) || state == PLAY_STATE_PAUSED || state == PLAY_STATE_ENDED) return;
  if (id == ID_SYNC_MAX) {
    if (state == PLAY_STATE_STOPPED) {
      for (int row = 0; row < row_count(list); ++row) check_row(list, row, row < max);
      apply_sidebar_channel_checks(page, output);
      return;
    }
    if (state != PLAY_STATE_PLAYING) return;
    set_smart_search_hit_count(0, output);
    int playing = get_playback_channels(nullptr, output);
    // Fills up from the top and keeps the rows already checked: with a maximum of 4 and rows 0 and
    // 5 playing, rows 1 and 2 are added.
    for (int row = 0; row < row_count(list) && playing < max; ++row) {
      if (!row_checked(list, row)) {
        check_row(list, row, true);
        ++playing;
      }
    }
  } else {
    if (state == PLAY_STATE_STOPPED) {
      for (int row = 0; row < MAX_CHANNEL_LIST; ++row) check_row(list, row, false);
      apply_sidebar_channel_checks(page, output);
      return;
    }
    if (state != PLAY_STATE_PLAYING || get_playback_channels(nullptr, output) == 1) return;
    set_smart_search_hit_count(0, output);
    // Unchecks the whole list but remembers the first checked row whose channel has a recording,
    // so that the one left over has something to play.
    int kept = -1;
    for (int row = 0; row < row_count(list); ++row) {
      if (!row_checked(list, row)) continue;
      check_row(list, row, false);
      if (kept < 0 && channel_has_record(output, row_channel(list, row))) kept = row;
    }
    if (kept >= 0) check_row(list, kept, true);
  }
  int32_t channels[MAX_CHANNEL_LIST];
  const int count = checked_channel_list(list, channels);
  // The restart does not read the list, so the new channels must reach the search before it.
  set_search_channels(channels, count, output);
  restart_sync_playback(output);
}

// The box has already been toggled when this runs, so refusing a change means setting it back.
// Stopped playback takes the change into the search, paused or ended playback refuses it, and
// running playback takes on the new set without a restart.
void on_sidebar_channel_check(HWND page, int output, int row, int checked) {
  if (get_playback_mode(output) != PLAY_MODE_NORMAL) return;
  const HWND list = list_of(page);
  const int state = get_play_state(output);
  if (state == PLAY_STATE_STOPPED) {
    apply_sidebar_channel_checks(page, output);
    return;
  }
  if (state == PLAY_STATE_PAUSED || state == PLAY_STATE_ENDED) {
    check_row(list, row, !checked);
    return;
  }
  if (state != PLAY_STATE_PLAYING) return;
  if (checked && device_sync_play_max() <= 0) {
    check_row(list, row, false);
    return;
  }
  // A channel cannot be unchecked while no other one has a recording, since playback would be left
  // with nothing to show.
  if (!checked && !other_channel_has_record(row_channel(list, row), output)) {
    check_row(list, row, true);
    return;
  }
  int32_t channels[MAX_CHANNEL_LIST];
  const int count = checked_channel_list(list, channels);
  set_search_channels(channels, count, output);
  clear_record_table(output);
  set_enlarged_window_flag(0, output);
  set_playback_channels(output, count, channels);
  refresh_sidebar_calendar(output, 0, page, 0);
  const HWND window = get_output_playback_window(output);
  apply_playback_channel_mask(output, window);
  invalidate_selection_frame(output, window);
  redraw_time_bar(output, window);
  // A clip does not carry over to a changed set of channels: its flag is dropped and the buttons
  // are updated to match.
  if (playback_pair(output).clip) {
    set_clip_flag(0, output);
    update_clip_buttons(output, window);
  }
}

// Works with the caller's DC or, when that is null, with one of its own, which is the only one it
// releases. An update rectangle limits the painting to that part; without one the whole client
// area is painted.
int erase_sidebar_background(const Rect* update, HWND window, HDC given) {
  const HDC dc = given ? given : GetClientDC(window);
  if (update) {
    const Rect local = update_rect_in_client(window, *update);
    IncludeClipRect(dc, &local);
  }
  Rect client{};
  GetClientRect(window, &client);
  SetBrushColor(dc, SystemInfo.background_pixel);
  // Stops one pixel short of the bottom to leave room for the black line: in a client 600 high the
  // background covers rows 0 to 598 and the line is row 599.
  FillBox(dc, client.left, client.top, client.right - client.left, client.bottom - client.top - 1);
  SetBrushColor(dc, SysPixelIndex[SYSCOLOR_BLACK]);
  FillBox(dc, client.left, client.bottom - 1, client.right - client.left, 1);
  if (!given) ReleaseDC(dc);
  return 0;
}

// Messages that sidebar_page_message answers end here, while creation and button commands also go
// on to the default procedure.
LRESULT sidebar_sync_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const LRESULT result = sidebar_page_message(page, message, wParam, lParam, &handled);
  if (handled) return result;
  if (message == MSG_PAGE_CREATED) {
    create_sync_controls(page, false, main_output);
    // Needs the list and calendar made by the call before it, as it fills the one and sets the
    // date of the other.
    refresh_sidebar_channels(page, main_output);
  } else if (message == MSG_ITEM_COMMAND) {
    const int id = static_cast<int>(wParam & 0xFFFF);
    // The low word is the control and the high word its notification code; only code 0 from the
    // two buttons counts.
    if ((wParam >> 16) == 0 && (id == ID_SYNC_MAX || id == ID_SYNC_MIN)) on_sync_play_button(page, id);
  }
  return DefaultPageProc(page, message, wParam, lParam);
}

LRESULT sidebar_smart_calendar_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const LRESULT result = sidebar_page_message(page, message, wParam, lParam, &handled);
  if (handled) return result;
  if (message == MSG_PAGE_CREATED) {
    create_sync_controls(page, true, main_output);
    // The cameras are listed without choosing one or moving the calendar, unlike on the
    // synchronous page.
    fill_sidebar_camera_list(main_output, list_of(page));
  }
  return DefaultPageProc(page, message, wParam, lParam);
}

// The auxiliary counterpart of sidebar_sync_proc: the layout and channels are those of aux_output,
// and the button handler finds its output from the page's additional data.
LRESULT sidebar_sync_aux_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const LRESULT result = sidebar_page_message(page, message, wParam, lParam, &handled);
  if (handled) return result;
  if (message == MSG_PAGE_CREATED) {
    create_sync_controls(page, false, aux_output);
    refresh_sidebar_channels(page, aux_output);
  } else if (message == MSG_ITEM_COMMAND) {
    const int id = static_cast<int>(wParam & 0xFFFF);
    if ((wParam >> 16) == 0 && (id == ID_SYNC_MAX || id == ID_SYNC_MIN)) on_sync_play_button(page, id);
  }
  return DefaultPageProc(page, message, wParam, lParam);
}

HWND create_sidebar_aux(HWND parent, Rect rect) {
  ControlLayout* sidebar = nullptr;
  ControlLayout* top = nullptr;
  ControlLayout* bottom = nullptr;
  // A missing item puts that edge at 0.
  const bool has_sidebar = GetAuxControlLayout("sidebar", "win_sidebar", &sidebar) && sidebar;
  const bool has_top = GetAuxControlLayout("playback", "playback_top_area", &top) && top;
  const bool has_bottom = GetAuxControlLayout("playback", "playback_bottom_area", &bottom) && bottom;
  const int width = has_sidebar ? sidebar->w : 0;
  const int x = has_sidebar ? rect.right - width : 0;
  const int y = has_top ? rect.top + top->h : 0;
  const int y_end = has_bottom ? rect.bottom - bottom->h : 0;
  // With a client of 1280 by 1024, a side bar 200 wide and bars of 60 and 100, the sheet sits at
  // 1080, 60 and is 864 high. The lower limit of 0 covers bars that leave no room between them.
  const HWND sheet =
      CreateWindowEx("propsheet", "", 0x08000042, 0, PAGE_PROPSHEET_ID, x, y, width, std::max(y_end - y, 0), parent, 0);
  if (sheet == HWND_INVALID) return sheet;
  DialogTemplate page{};
  page.caption = "";
  // sidebar_output compares this with the auxiliary playback window. Without it, the buttons on
  // this page would act on the main output.
  page.additional_data = static_cast<LPARAM>(parent);
  SendMessage(sheet, MSG_PS_ADD_PAGE, reinterpret_cast<WPARAM>(&page), reinterpret_cast<LPARAM>(sidebar_sync_aux_proc));
  return sheet;
}
