// Playback starts, stops, the mode switch and the playback error box.
#include "playback/playback_start.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/rights.h"
#include "core/device/search_state.h"
#include "core/device/smart_condition.h"
#include "core/pages/caption_format.h"
#include "core/pages/channel_grid.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/result_slots.h"
#include "core/pages/search_fields.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"
#include "lumgui/monthcalendar.h"
#include "playback/picture_playback.h"
#include "playback/playback_aux.h"
#include "playback/playback_bar.h"
#include "playback/playback_common.h"
#include "playback/playback_layout_items.h"
#include "playback/playback_page.h"
#include "playback/playback_sidebar.h"
#include "playback/playback_view.h"
#include "playback/playback_window.h"
#include "playback/selectchan_dialog.h"
#include "playback/sidebar_pages.h"
#include "playback/tag_search.h"
#include "playback/time_bar.h"

namespace {

// The latest request of each output 0..3, overwritten by search_and_start_playback and read
// through last_play_request.
play_request requests[4]{};

int64_t system_clock() { return static_cast<int64_t>(std::time(nullptr)); }
// The time source sits behind a pointer so that set_playback_clock can replace it; play_today then
// takes its day from the replacement.
int64_t (*clock_source)() = system_clock;

// Only HWND_INVALID stands for 'no window given' and is replaced by the output's playback window.
// Any other handle is passed on unchecked.
HWND owner_window(HWND window, int output) {
  return window == HWND_INVALID ? get_output_playback_window(output) : window;
}

// The day of the side-bar calendar, or of the search start without one.
int64_t calendar_day_start(HWND page, int output) {
  // The page is tested before it is asked for a child, so an invalid page ends in the same
  // fallback as a page without a calendar.
  const HWND calendar = valid_window(page) ? GetDlgItem(page, ID_SIDEBAR_CALENDAR) : HWND_INVALID;
  if (!valid_window(calendar)) return utc_day_start(output_search_state(output).start);
  tm day{};
  // tm counts years from 1900 and months from 0. A calendar on 5 March 2024 gives 124, 2 and 5,
  // which timegm reads as UTC and turns into 1709596800.
  day.tm_year = static_cast<int>(SendMessage(calendar, MSG_MC_GET_YEAR, 0, 0)) - 1900;
  day.tm_mon = static_cast<int>(SendMessage(calendar, MSG_MC_GET_MONTH, 0, 0)) - 1;
  day.tm_mday = static_cast<int>(SendMessage(calendar, MSG_MC_GET_DAY, 0, 0));
  return static_cast<int64_t>(timegm(&day));
}

// Adds 86399, not 86400, so the range ends on the day's last second and does not touch the next
// day.
void set_whole_day(int output, int64_t day_start) { set_search_time_range(output, day_start, day_start + 86399); }

// The channels of the checked rows 0..17 of the side-bar list, in row order.
int checked_channels(HWND page, int32_t* channels) {
  // The caller's array must hold MAX_CHANNEL_LIST entries. It is zeroed before any return, so the
  // slots past the count are 0 even when there is no list.
  std::fill_n(channels, MAX_CHANNEL_LIST, 0);
  const HWND list = valid_window(page) ? GetDlgItem(page, ID_SIDEBAR_LIST) : HWND_INVALID;
  if (!valid_window(list)) return 0;
  int count = 0;
  for (int row = 0; row < MAX_CHANNEL_LIST; ++row) {
    if (SendMessage(list, MSG_LV_GET_CHECK, static_cast<WPARAM>(row), 0) > 0) {
      // List positions count from 0 and channels from 1. If the checked rows hold positions 0 and
      // 4, the array becomes 1, 5, 0, ... and the count 2.
      channels[count++] = static_cast<int32_t>(SendMessage(list, MSG_LV_GET_ITEM_POSITION, row, 0)) + 1;
    }
  }
  return count;
}

// Gives the channel of the selected row, counted from 1, or -1 when there is no list or no
// selection. Callers test for a value above 0.
int highlighted_channel(HWND page) {
  const HWND list = valid_window(page) ? GetDlgItem(page, ID_SIDEBAR_LIST) : HWND_INVALID;
  if (!valid_window(list)) return -1;
  int position = -1;
  if (!SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position))) return -1;
  return position < 0 ? -1 : position + 1;
}

void format_error_text(char* out, size_t size, const char* key, const char* expected, int value) {
  const ControlLayout* item = playback_item(main_output, "playback", key);
  out[0] = '\0';
  // With no layout item or no caption the text stays empty, and show_playback_error still shows
  // its box.
  if (!item || !item->caption) return;
  if (expected) {
    format_caption(out, size, item->caption, expected, value);
  } else {
    // The caption goes through "%s", so a percent sign in it is copied and not read as a format.
    std::snprintf(out, size, "%s", item->caption);
  }
}

}  // namespace

int64_t playback_clock_now() { return clock_source(); }
// Passing null puts the system clock back.
void set_playback_clock(int64_t (*clock)()) { clock_source = clock ? clock : system_clock; }

// The output is clamped, so -1 reads record 0 and 7 reads record 3. The reference stays valid, but
// its contents change with the next search on that output.
const play_request& last_play_request(int output) { return requests[std::clamp(output, 0, 3)]; }

void stop_playback(int output, HWND window) {
  playback_output_state& s = playback_pair(output);
  // Repeated stops end here, so the smart condition is not restored twice and the window is not
  // refreshed again.
  if (s.state == PLAY_STATE_STOPPED) return;
  // This looks at the mode being left. A caller that stops and changes the mode must therefore
  // stop first, as switch_playback_mode does.
  if (s.mode == PLAY_MODE_SMART) restore_smart_search_condition();
  set_smart_search_hit_count(0, output);
  // The clip flag is cleared before the buttons are updated, while the state is not yet stopped.
  // Other outputs and digital zoom skip the button update and have the flag cleared further down.
  if (output == main_output && s.clip && !s.digital_zoom) {
    s.clip = 0;
    update_clip_buttons(output, owner_window(window, output));
  }
  s.state = PLAY_STATE_STOPPED;
  s.clip = 0;
  s.enlarged = 0;
  // With HWND_INVALID only the state changes and nothing is redrawn.
  if (window != HWND_INVALID) refresh_after_start(window, output);
}

int show_playback_error(HWND window, int code, int output) {
  const HWND owner = owner_window(window, output);
  char text[256] = "";
  int style = BOX_INFORMATION;
  // The codes have their top bit set and are negative as int, so they are compared as unsigned
  // values.
  switch (static_cast<uint32_t>(code)) {
    case 0x84710001u:
    case 0x84710011u:
      // The same two codes give different texts: without a play handle the plain caption, with one
      // the caption that takes a number.
      if (playback_pair(output).play_handle == 0) {
        format_error_text(text, sizeof text, "playback_err_nores", nullptr, 0);
      } else {
        format_error_text(text, sizeof text, "playback_err_limitres_ipc", "d", 0);
      }
      break;
    case 0x84710004u: format_error_text(text, sizeof text, "playback_err_highonechan", nullptr, 0); break;
    case 0x84710005u: format_error_text(text, sizeof text, "playback_err_nochan", nullptr, 0); break;
    case 0x84710006u: format_error_text(text, sizeof text, "playback_err_norec", nullptr, 0); break;
    case 0x84710008u: {
      const int synchronous = 0;  // the simulated device reports none
      if (synchronous >= 1) {
        format_error_text(text, sizeof text, "playback_err_exceed_syn", "d", synchronous);
      } else {
        format_error_text(text, sizeof text, "playback_err_max_syn", "d", device_caps.max_sync_playback);
      }
      break;
    }
    case 0x8471000Bu: format_error_text(text, sizeof text, "playback_err_nottrigchan", nullptr, 0); break;
    case 0x8471000Cu:
      format_error_text(text, sizeof text, "playback_err_rewindover", "d", device_caps.max_reverse_playback);
      break;
    case 0x8471000Eu: format_error_text(text, sizeof text, "playback_err_invalid_chan", nullptr, 0); break;
    case 0x84710010u: format_error_text(text, sizeof text, "playback_err_invalid_time", nullptr, 0); break;
    case 0x8471001Du: format_error_text(text, sizeof text, "playback_err_invalide_file", nullptr, 0); break;
    default: {
      style = BOX_STOP;
      // 199 characters plus the 12 of a code such as (0x84710099) make 211, so both fit into the
      // 256 bytes of text.
      char fail[200] = "";
      format_error_text(fail, sizeof fail, "playback_err_fail", nullptr, 0);
      // -1 carries no device code, so the failure caption is shown alone.
      if (code == -1) {
        std::snprintf(text, sizeof text, "%s", fail);
      } else if (is_rtl_language()) {
        // In a right-to-left language the code is written in front of the caption instead of after
        // it.
        std::snprintf(text, sizeof text, "(0x%x)%s", static_cast<unsigned>(code), fail);
      } else {
        std::snprintf(text, sizeof text, "%s(0x%x)", fail, static_cast<unsigned>(code));
      }
      break;
    }
  }
  // Returns what the box returns, not the error code.
  return show_text_box(text, owner, style);
}

int search_and_start_playback(int output, int kind) {
  // The old playback is stopped before the request and the record table are overwritten.
  stop_playback(output, get_output_playback_window(output));
  int32_t channels[MAX_CHANNEL_LIST];
  const int count = get_search_channels(channels, output);
  int64_t start = 0;
  // Only the start is needed, to place the time cursor; the null pointer leaves the end out.
  get_search_time_range(&start, nullptr, output);
  if (kind == PLAY_KIND_SMART) {
    SetCursor(GetSystemCursor(13));
    // Has to run before set_playback_channels below, because it compares the first channel played
    // so far with the first one of the new search. Only a change of channel resets the smart
    // condition.
    if (playback_pair(output).channels[0] != channels[0]) reset_smart_search_condition(output);
    fill_smart_search_condition(output);
    SetCursor(GetSystemCursor(0));
  }
  play_request& request = requests[std::clamp(output, 0, 3)];
  // Starting from an empty request keeps channel flags of the previous one from surviving.
  request = play_request{};
  // Only day and smart searches flag their channels in the request. Event and tag searches leave
  // the flags clear and pass their channels on through set_playback_channels.
  if (kind == PLAY_KIND_DAY || kind == PLAY_KIND_SMART) {
    for (int i = 0; i < std::min(count, MAX_CHANNEL_LIST); ++i) {
      // Channels 1..32 map to indexes 0..31, so channel 5 sets entry 4. Values outside that range,
      // such as the 0 of an unused slot, are skipped.
      if (channels[i] >= 1 && channels[i] <= 32) request.channels[channels[i] - 1] = 1;
    }
  }
  clear_record_table(output);
  playback_pair(output).play_handle = request.handle;
  set_playback_channels(output, count, channels);
  set_time_cursor(output, start);
  return 0;
}

// Chooses the channels, then the day, then searches. Smart mode takes the highlighted row and a
// stopped output the checked rows; an output that is not stopped keeps the channels of its last
// search.
int start_day_playback(int output, HWND sidebar_page) {
  const bool smart = get_playback_mode(output) == PLAY_MODE_SMART;
  if (smart) {
    const int channel = highlighted_channel(sidebar_page);
    // Without a highlighted row the channel is -1, so the list holds 0 and the count is 0.
    const int32_t list[MAX_CHANNEL_LIST] = {channel > 0 ? channel : 0};
    set_search_channels(list, channel > 0 ? 1 : 0, output);
  } else if (get_play_state(output) == PLAY_STATE_STOPPED) {
    int32_t channels[MAX_CHANNEL_LIST];
    const int count = checked_channels(sidebar_page, channels);
    set_search_channels(channels, count, output);
  }
  // The range must be set before the search, which reads its start back to place the time cursor.
  set_whole_day(output, calendar_day_start(sidebar_page, output));
  const int r = search_and_start_playback(output, smart ? PLAY_KIND_SMART : PLAY_KIND_DAY);
  const HWND window = get_output_playback_window(output);
  apply_playback_channel_mask(output, valid_window(sidebar_page) ? sidebar_page : window);
  reset_play_state(output);
  if (valid_window(window)) refresh_after_start(window, output);
  // HWND_INVALID makes the playback window the owner of the box. The caller then receives the
  // box's result, not r.
  if (r != 0) return show_playback_error(HWND_INVALID, r, output);
  return 0;
}

// Only prepares the search: channel, filters, day and frame option. It starts nothing, and a
// channel of 0 or less means an empty channel list.
void play_today(int channel, int output) {
  const int32_t list[MAX_CHANNEL_LIST] = {channel > 0 ? channel : 0};
  const int count = channel > 0 ? 1 : 0;
  set_search_channels(list, count, output);
  set_playback_channels(output, count, list);
  record_type_filter(output) = 255;
  file_status_filter(output) = 255;
  // The day comes from the replaceable clock and is cut in UTC.
  set_whole_day(output, utc_day_start(playback_clock_now()));
  if (output >= 0 && output <= 3) playback_table(output).draw_frame_option = 0;
}

// View mode, channel, day and playback mode are all set before the window is opened, so they are
// in place when it comes up.
int open_playback_for_channel(int channel, int output) {
  set_output_view_mode(output, VIEW_MODE_PLAYBACK);
  output_copy(output_idle_lock_enabled, output) = 0;
  play_today(channel, output);
  set_playback_mode(PLAY_MODE_NORMAL, output);
  // Marks the view as not opened from the menu. leave_playback_view reads this flag and then logs
  // the user out instead of going back to the menu.
  if (output >= 0 && output <= 3) playback_opened_from_menu[output] = 0;
  if (output == main_output) return open_playback(GetPreviewWindow(current_output));
  // open_playback_aux returns a window handle, which is turned into the 0 or -1 result used here.
  return open_playback_aux(GetPreviewWindow(output)) == HWND_INVALID ? -1 : 0;
}

namespace {

// Playback of an event or tag starts the pre-event seconds before it, but
// never before 1970: times are carried as unsigned 32-bit words on the way
// to the time bar.
int64_t pre_event_start(int64_t time) { return std::max<int64_t>(0, time - pre_event_seconds); }

}  // namespace

void play_event_from_list(int output, HWND window) {
  const HWND playback = get_output_playback_window(output);
  // When the call comes from the side-bar page, the playback window owns the message boxes instead
  // of the page.
  const HWND owner = window == get_playback_sidebar_page(output) ? playback : owner_window(window, output);
  constexpr int kEventSlot = 5;
  // The selected row of the slot decides what is played, so a caller that wants another event must
  // move the selection first, as play_previous_or_next does.
  playback_result_position = result_slot_at(kEventSlot).selected;
  select_result_item(playback_result_position, kEventSlot, output);
  const event_record event = read_sidebar_event(playback_result_position);
  // Set before the branch below, so the range already stands when the channel dialog opens.
  set_search_time_range(output, pre_event_start(event.start), event_play_end_time(event));
  // When this holds, the running playback stops and the choice of channels is left to the dialog;
  // no search is started here.
  if (has_play_right_on_channels(event.channel_mask)) {
    stop_playback(output, playback);
    open_selectchan(owner);
    return;
  }
  int32_t list[MAX_CHANNEL_LIST] = {};
  int count = 0;
  // Bit 0 of the mask is channel 1, so a mask of binary 1010 means channels 2 and 4. Channels the
  // user may not play back are dropped, and the rest move up without gaps.
  for (int channel = 1; channel <= MAX_CHANNEL_LIST; ++channel) {
    if (((event.channel_mask >> (channel - 1)) & 1) && user_has_right(RIGHT_LOCAL_PLAYBACK, channel))
      list[count++] = channel;
  }
  // Reached when the mask is empty or no channel in it is permitted.
  if (count == 0) {
    stop_playback(output, playback);
    show_no_permission(owner);
    return;
  }
  set_search_channels(list, count, output);
  // A failed search stops the playback. Whether the start is still tried depends on
  // show_search_error: nonzero ends here, 0 goes on.
  if (const int r = mark_search_done(output); r != 0) {
    stop_playback(output, playback);
    if (show_search_error(owner, r) != 0) return;
  }
  if (const int r = search_and_start_playback(output, PLAY_KIND_EVENT); r != 0) {
    show_playback_error(owner, r, output);
    return;
  }
  show_event_playback(output);
}

void show_event_playback(int output) {
  constexpr int kEventSlot = 5;
  set_playback_mode(PLAY_MODE_EVENT_LIST, output);
  playback_result_position = result_slot_at(kEventSlot).selected;
  const HWND playback = get_output_playback_window(output);
  // Without a playback window one is opened, and the reset and refresh below, which work on an
  // existing window, are skipped.
  if (!valid_window(playback)) {
    open_playback(GetPreviewWindow(current_output));
    return;
  }
  reset_play_state(output);
  refresh_after_start(playback, output);
  // The row is selected again once the refresh is done, using the position saved above.
  select_result_item(playback_result_position, kEventSlot, output);
}

// Follows the same path as play_event_from_list, but a tag has exactly one channel, so there is no
// mask to walk and no channel dialog.
void play_tag_from_list(int output, HWND window) {
  const HWND playback = get_output_playback_window(output);
  const HWND owner = window == get_playback_sidebar_page(output) ? playback : owner_window(window, output);
  constexpr int kTagSlot = 6;
  playback_result_position = result_slot_at(kTagSlot).selected;
  select_result_item(playback_result_position, kTagSlot, output);
  const tag_record tag = read_tag_record(playback_result_position);
  const int32_t list[MAX_CHANNEL_LIST] = {tag.channel};
  set_search_channels(list, 1, output);
  // With 5 pre-event seconds, a tag at 1000 starts at 995 and one at 3 starts at 0.
  set_search_time_range(output, pre_event_start(tag.time), tag_play_end_time(tag));
  // Unlike the event path, a failed search does not stop the running playback here.
  if (const int r = mark_search_done(output); r != 0 && show_search_error(owner, r) != 0) return;
  if (const int r = search_and_start_playback(output, PLAY_KIND_TAG); r != 0) {
    show_playback_error(owner, r, output);
    return;
  }
  // search_and_start_playback has stopped the output, so it is marked as playing forward before
  // the mode changes and the window is refreshed.
  playback_output_state& s = playback_pair(output);
  s.state = PLAY_STATE_PLAYING;
  s.backward = 0;
  set_playback_mode(PLAY_MODE_TAG_LIST, output);
  playback_result_position = result_slot_at(kTagSlot).selected;
  if (!valid_window(playback)) {
    open_playback(GetPreviewWindow(current_output));
    return;
  }
  reset_play_state(output);
  refresh_after_start(playback, output);
  select_result_item(playback_result_position, kTagSlot, output);
}

void play_channel_by_number(int output, HWND window, int channel) {
  if (!can_select_by_number_key(output)) return;
  int32_t playing[MAX_CHANNEL_LIST];
  const int count = get_playback_channels(playing, output);
  // The number key does nothing while several channels play or when the chosen channel is already
  // the only one. With no channel playing it goes on.
  if (count > 1 || (count == 1 && playing[0] == channel)) return;
  const HWND owner = owner_window(window, output);
  // Existence is checked before permission, so an unknown channel gets its own hint and not the
  // permission message.
  if (!is_channel_available(channel)) {
    show_hint_box("preview", "chanhint_notexist", owner, BOX_INFORMATION);
    return;
  }
  if (!user_has_right(RIGHT_LOCAL_PLAYBACK, channel)) {
    show_no_permission(owner);
    return;
  }
  const int32_t list[MAX_CHANNEL_LIST] = {channel};
  // The channel becomes the search channel even though the call ends in a message box and starts
  // no playback.
  set_search_channels(list, 1, output);
  playback_clock_now();
  // The simulated device has no recordings for any channel in any range.
  char name[32] = "";
  channel_name(channel, name, sizeof name);
  const ControlLayout* item = playback_item(main_output, "playback", "playback_error_skip");
  char text[256] = "";
  if (item && item->caption) format_caption(text, sizeof text, item->caption, "s", name);
  show_text_box(text, owner, BOX_INFORMATION);
}

// The request is only tested for null. The output is left stopped, with channel 1 as its only
// channel and no play handle.
int prepare_device_file_playback(int output, void* request) {
  if (!request) return -1;
  if (get_play_state(output) != PLAY_STATE_STOPPED) set_play_state(PLAY_STATE_STOPPED, output);
  const int32_t list[MAX_CHANNEL_LIST] = {1};
  set_playback_channels(output, 1, list);
  playback_pair(output).play_handle = 0;
  return 0;
}

namespace {

// A file of the side bar's device list is picked; without one there is
// nothing to play.
bool device_file_chosen(int output) {
  const HWND page = get_playback_sidebar_page(output);
  const HWND list = valid_window(page) ? GetDlgItem(page, ID_DEVICE_FILE_LIST) : HWND_INVALID;
  int position = -1;
  // The order of the tests matters: the list must exist before it is asked, and position counts
  // only when the message reports a selection.
  return valid_window(list) && SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position)) &&
         position >= 0;
}

}  // namespace

void play_device_files(int output, HWND window) {
  // The mode is set before the file test, so the output is in device-file mode even when nothing
  // is chosen and the call returns.
  set_playback_mode(PLAY_MODE_DEVICE_FILES, output);
  if (!device_file_chosen(output)) return;
  play_request request{};
  const int r = prepare_device_file_playback(output, &request);
  reset_play_state(output);
  update_sync_play_checks(get_playback_sidebar_page(output), output);
  SendDlgItemMessage(window, ID_DEV_PROGRESS, MSG_TB_SET_POS, 0, 0);
  refresh_device_file_bar(output, window);
  // An error is shown last, when the progress position and the bar are already reset.
  if (r != 0) show_playback_error(window, r, output);
}

void replay_current_mode(HWND window, int output) {
  // Restarts only a stopped output; a playing or paused one is left alone.
  if (get_play_state(output) != PLAY_STATE_STOPPED) return;
  switch (get_playback_mode(output)) {
    case PLAY_MODE_NORMAL:
    // Both modes share one call, because start_day_playback reads the mode itself to choose
    // between checked and highlighted channels.
    case PLAY_MODE_SMART: start_day_playback(output, get_playback_sidebar_page(output)); break;
    case PLAY_MODE_EVENT_LIST:
      // Runs before the event is played, because the start of the played range depends on the
      // pre-event seconds.
      set_event_pre_post_time(get_playback_sidebar_page(output), 17618, 17620, output);
      play_event_from_list(output, window);
      break;
    case PLAY_MODE_TAG_LIST:
      set_event_pre_post_time(get_playback_sidebar_page(output), 17650, 17652, output);
      play_tag_from_list(output, window);
      break;
    case PLAY_MODE_DEVICE_FILES: play_device_files(output, window); break;
    default: break;
  }
}

void play_previous_or_next(int direction, int output, HWND window) {
  const int mode = get_playback_mode(output);
  // A stopped output can still step from day to day in normal mode; in the other modes stepping
  // needs a running playback.
  if (get_play_state(output) == PLAY_STATE_STOPPED && mode != PLAY_MODE_NORMAL) return;
  if (get_digital_zoom(output) || mode == PLAY_MODE_SMALL_RECORD || mode == 13 || mode == PLAY_MODE_SMALL_LOG ||
      mode == PLAY_MODE_DEVICE_FILES) {
    return;
  }
  if (get_smart_search_hit_count(output) > 0) {
    playback_clock_now();
    return;
  }
  // Any nonzero direction steps forward, 0 steps back.
  const int64_t step = direction ? 86400 : -86400;
  if (mode == PLAY_MODE_NORMAL) {
    const HWND page = get_playback_sidebar_page(output);
    const HWND calendar = valid_window(page) ? GetDlgItem(page, ID_SIDEBAR_CALENDAR) : HWND_INVALID;
    if (!valid_window(calendar)) {
      int64_t start = 0, end = 0;
      get_search_time_range(&start, &end, output);
      // Without a calendar both ends move by a day, so a range shorter or longer than a day keeps
      // its length.
      set_search_time_range(output, start + step, end + step);
    } else {
      // With a calendar the range becomes the whole neighbouring day. From 1709596800, 5 March
      // 2024, a step back gives 1709510400, 4 March.
      const int64_t day = calendar_day_start(page, output) + step;
      set_whole_day(output, day);
      // The checked rows are read again only when stopped; otherwise the channels of the running
      // search carry over to the new day.
      if (get_play_state(output) == PLAY_STATE_STOPPED) {
        int32_t channels[MAX_CHANNEL_LIST];
        const int count = checked_channels(page, channels);
        set_search_channels(channels, count, output);
      }
      const time_t value = static_cast<time_t>(day);
      // Converts in UTC to match the timegm in calendar_day_start. Local time could put the
      // calendar on a neighbouring day.
      tm f{};
      gmtime_r(&value, &f);
      MonthCalendarDate date{f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, 0};
      SendMessage(calendar, MSG_MC_SET_CUR_DATE, 0, reinterpret_cast<LPARAM>(&date));
      // The calendar's contents are refreshed only when the step crosses into another month or
      // year, as from 31 March to 1 April.
      if (date.year != get_sidebar_year(output) || date.month != get_sidebar_month(output)) {
        set_sidebar_year(date.year, output);
        set_sidebar_month(date.month, output);
        refresh_sidebar_calendar(output, date.month, page, date.year);
      }
    }
    set_playback_mode(PLAY_MODE_NORMAL, output);
    const int r = search_and_start_playback(output, PLAY_KIND_DAY);
    apply_playback_channel_mask(output, window);
    reset_play_state(output);
    refresh_after_start(window, output);
    if (r != 0) show_playback_error(window, r, output);
    return;
  }
  const int slot = result_slot_for_mode(mode);
  const int position = playback_result_position + (direction ? 1 : -1);
  // The bound is tested before the selection moves, so a step refused at either end of the results
  // leaves the selection where it was.
  if (show_switch_bound_error(output, window, position, get_search_result_count(output)) != 0) return;
  // Must come before the play calls below, which take their record from the slot's selection and
  // not from an argument.
  set_result_selection(position, slot);
  if (mode == PLAY_MODE_EVENT_LIST) {
    set_event_pre_post_time(get_playback_sidebar_page(output), 17618, 17620, output);
    play_event_from_list(output, window);
  } else if (mode == PLAY_MODE_TAG_LIST) {
    set_event_pre_post_time(get_playback_sidebar_page(output), 17650, 17652, output);
    play_tag_from_list(output, window);
  }
}

int start_clip() { return 0x100002; }

namespace {

// Event and tag modes fall to the default and share the normal controls. switch_playback_mode
// passes 0 to hide a bar and 256 to show one.
void show_bar_of_mode(int mode, int show_command, HWND window) {
  switch (mode) {
    case PLAY_MODE_PICTURE_SEARCH:
    case PLAY_MODE_PICTURE_SHOW: show_picture_mode_controls(show_command, window); break;
    case PLAY_MODE_DEVICE_FILES: show_device_file_controls(show_command, window); break;
    case PLAY_MODE_SMART: show_smart_controls(show_command, window); break;
    default: show_normal_controls(show_command, window); break;
  }
}

// The modes that show the picture sheet in the side bar instead of the normal property sheet.
bool picture_side(int mode) { return mode == PLAY_MODE_PICTURE_SEARCH || mode == PLAY_MODE_DEVICE_FILES; }

void full_day_hours(int output, HWND window) {
  if (output >= 0 && output <= 3) {
    playback_table(output).hour_start = 0;
    playback_table(output).hour_end = 24;
  }
  // The time bar gets its hours as text, so the two parameters carry pointers to strings. Literals
  // last for the whole run, so the pointers stay good.
  SendDlgItemMessage(window, ID_TIME_BAR, MSG_TB_SET_HOUR_SPAN, reinterpret_cast<WPARAM>("0"),
                     reinterpret_cast<LPARAM>("24"));
}

void invalidate_bottom_bar(HWND window) {
  Rect bar{};
  get_bottom_bar_rect(window, &bar);
  InvalidateRect(window, &bar, 1);
}

}  // namespace

// Stops and hides what belongs to the old mode, sets the new mode and layout, then prepares the
// new mode's controls. The steps before and after set_playback_mode are not interchangeable, since
// stopping depends on the old mode.
void switch_playback_mode(int output, HWND window, int mode) {
  if (thumbnail_allowed) hide_thumbnail_popup(output);
  playback_output_table& t = playback_table(output);
  // Read before anything changes; the steps below compare against this value to see what has to be
  // hidden, enabled or redrawn.
  const int old = t.mode_copy;
  if (old == mode) return;
  const bool thumbnails = device_caps.features & 0x80;
  if (thumbnails && old == PLAY_MODE_NORMAL) KillTimer(window, TIMER_THUMBNAIL);
  // Must precede set_playback_mode: stop_playback restores the smart search condition only while
  // the output is still in smart mode.
  if (old == PLAY_MODE_PICTURE_SEARCH) {
    stop_picture_playback(window, output);
  } else {
    stop_playback(output, window);
  }
  if (device_caps.features & 0x40) {
    // The draw-frame button changes only when the switch crosses between the picture side and the
    // rest, so going from picture search to device files leaves it disabled.
    if (picture_side(old) && !picture_side(mode)) EnableWindow(GetDlgItem(window, ID_DRAW_FRAME), TRUE);
    if (!picture_side(old) && picture_side(mode)) EnableWindow(GetDlgItem(window, ID_DRAW_FRAME), FALSE);
  }
  set_playback_mode(mode, output);
  layout_playback_areas(output, window, mode);
  show_mode_tool_buttons(window, mode);
  // From normal to device files this hides PAGE_PROPSHEET_ID and shows ID_SIDEBAR_PIC_SHEET; the
  // way back does the reverse.
  if (picture_side(old) != picture_side(mode)) {
    ShowWindow(GetDlgItem(window, picture_side(mode) ? PAGE_PROPSHEET_ID : ID_SIDEBAR_PIC_SHEET), SHOW_CMD_HIDE);
    show_control(GetDlgItem(window, picture_side(mode) ? ID_SIDEBAR_PIC_SHEET : PAGE_PROPSHEET_ID));
  }
  show_sidebar_page_for_mode(mode, window, output);
  // The old bar must be hidden before the new one is shown. Event and tag modes share one set of
  // controls, and in the other order a switch between them would leave it hidden.
  show_bar_of_mode(old, 0, window);
  show_bar_of_mode(mode, 256, window);
  // The closing steps shared by the normal, event and tag cases. The bottom bar is redrawn only
  // when the old mode had a bar of its own.
  const auto common_tail = [&] {
    full_day_hours(output, window);
    reset_play_state(output);
    refresh_after_start(window, output);
    if (old == PLAY_MODE_SMART || old == PLAY_MODE_PICTURE_SEARCH || old == PLAY_MODE_DEVICE_FILES) {
      invalidate_bottom_bar(window);
    }
  };
  switch (mode) {
    case PLAY_MODE_NORMAL: {
      apply_playback_channel_mask(output, window);
      const HWND page = get_playback_sidebar_page(output);
      int32_t channels[MAX_CHANNEL_LIST];
      // The played channels are taken from the side-bar page of the new mode, which is why
      // show_sidebar_page_for_mode has to run earlier.
      const int count = checked_channels(page, channels);
      set_playback_channel_slots(count, channels, output);
      set_whole_day(output, calendar_day_start(page, output));
      common_tail();
      break;
    }
    case PLAY_MODE_EVENT:
    case PLAY_MODE_TAG:
      show_record_time_span(window, ID_RECORD_DURATION, 0);
      common_tail();
      break;
    case PLAY_MODE_PICTURE_SEARCH:
      reset_slideshow(output);
      refresh_picture_controls(output);
      // Coming from device files, the redraw of the bottom bar is skipped; the device-files case
      // below does the same in the other direction.
      if (old != PLAY_MODE_DEVICE_FILES) invalidate_bottom_bar(window);
      break;
    case PLAY_MODE_DEVICE_FILES:
      t.progress_position = 0;
      update_sync_play_checks(get_playback_sidebar_page(output), output);
      SendDlgItemMessage(window, ID_DEV_PROGRESS, MSG_TB_SET_POS, 0, 0);
      refresh_device_file_bar(output, window);
      if (old != PLAY_MODE_PICTURE_SEARCH) invalidate_bottom_bar(window);
      break;
    case PLAY_MODE_SMART:
      on_sidebar_calendar_change(get_playback_sidebar_page(output), output);
      full_day_hours(output, window);
      refresh_smart_bar(window, output);
      invalidate_bottom_bar(window);
      break;
    default: break;
  }
  // Recorded after the case work, so the next call compares against this mode and a repeated
  // request returns early.
  t.mode_copy = mode;
  // Counterpart of the KillTimer above: the timer runs in normal mode only, and the installed test
  // keeps it from being set twice.
  if (thumbnails && mode == PLAY_MODE_NORMAL && !IsTimerInstalled(window, TIMER_THUMBNAIL)) {
    SetTimer(window, TIMER_THUMBNAIL, 2);
  }
  t.control_key_mode = 0;
  update_thumbnail_allowed(output, mode);
}

void leave_playback_view(int output) {
  output_copy(output_idle_lock_enabled, output) = 1;
  set_output_view_mode(output, VIEW_MODE_LIVE);
  // The flag is read only for outputs 0..3; any other output counts as not opened from the menu.
  const bool from_menu = output >= 0 && output <= 3 && playback_opened_from_menu[output] == 1;
  const HWND preview = GetPreviewWindow(current_output);
  // Without a menu to go back to, the output's user is logged out and the preview takes input
  // again.
  if (!from_menu) {
    logout_output_user(output, output_copy(output_login_id, output));
    if (valid_window(preview)) EnableWindow(preview, TRUE);
    return;
  }
  // Coming from the menu the user stays logged in. The preview is disabled and the restored menu
  // enabled, so input goes to the menu.
  if (valid_window(preview)) EnableWindow(preview, FALSE);
  const HWND menu = get_mainmenu_window(output);
  restore_mainmenu(menu, output);
  if (valid_window(menu)) EnableWindow(menu, TRUE);
}
