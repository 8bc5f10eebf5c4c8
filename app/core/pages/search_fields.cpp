/*
 * Connects search dialogs to the shared search state. The fill functions load the delay lists, and
 * set_event_pre_post_time later copies the chosen values into the globals and resets the output's
 * two filters. The other functions turn state into text: an error code into a message box, an
 * event into its alarm input's name, and the recording table into a time span.
 */
#include "core/pages/search_fields.h"

#include <cstdio>
#include <cstring>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/pages/caption_format.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "lumgui/combobox.h"

namespace {

const value_key_item kPreEventTable[] = {
    {"delay_value_5", 5},     {"delay_value_10", 10},   {"delay_value_30", 30},   {"delay_value_60", 60},
    {"delay_value_120", 120}, {"delay_value_300", 300}, {"delay_value_600", 600},
};
const value_key_item kPostEventMax = {"delay_value_max", POST_EVENT_TO_RANGE_END};

// The entry carries the row's number as its value, so a choice is read back as that number and not
// as a list position. A row without a caption is left out.
void add_delay_entry(HWND dialog, int id, const value_key_item& row) {
  const char* caption = layout_caption("typecfg", row.key_or_name);
  if (!caption) return;
  SendDlgItemMessage(dialog, id, MSG_CB_ADD_STRING, static_cast<WPARAM>(row.value), reinterpret_cast<LPARAM>(caption));
}

int show_error(HWND parent, int code, const char* overflow_key, const char* generic_key) {
  switch (code) {
    case SEARCH_ERR_TIME: show_hint_box("search", "search_err_time", parent, BOX_INFORMATION); return -1;
    case SEARCH_ERR_NO_CHANNEL: show_hint_box("search", "search_err_nochan", parent, BOX_INFORMATION); return -1;
    case SEARCH_ERR_EXCEED: {
      char text[256] = "";
      if (const char* format = layout_caption("search", overflow_key)) {
        // The caption takes the result limit twice. Without a caption the box still opens, with
        // empty text.
        format_caption(text, sizeof text, format, "dd", SEARCH_RESULT_LIMIT, SEARCH_RESULT_LIMIT);
      }
      show_text_box(text, parent, BOX_INFORMATION);
      return 0;
    }
    default: show_hint_box("search", generic_key, parent, BOX_INFORMATION); return -1;
  }
}

}  // namespace

int show_search_error(HWND parent, int code) {
  return show_error(parent, code, "search_err_overflow", "search_err_nofile");
}

int show_instant_play_search_error(HWND parent, int code) {
  return show_error(parent, code, "search_err_overflow_play", "search_err_nofile_play_instant");
}

void set_event_pre_post_time(HWND dialog, int pre_id, int post_id, int output) {
  pre_event_seconds = static_cast<int32_t>(SendDlgItemMessage(dialog, pre_id, MSG_CB_GET_CUR_VALUE, 0, 0));
  post_event_seconds = static_cast<int32_t>(SendDlgItemMessage(dialog, post_id, MSG_CB_GET_CUR_VALUE, 0, 0));
  record_type_filter(output) = 255;
  file_status_filter(output) = 255;
}

void fill_pre_event_combobox(HWND dialog, int id) {
  SendDlgItemMessage(dialog, id, MSG_CB_RESET_CONTENT, 0, 0);
  for (const value_key_item& row : kPreEventTable) add_delay_entry(dialog, id, row);
}

void fill_post_event_combobox(HWND dialog, int id) {
  // Emptied first, so filling the list again doesn't double its entries.
  SendDlgItemMessage(dialog, id, MSG_CB_RESET_CONTENT, 0, 0);
  for (const value_key_item& row : kPreEventTable) add_delay_entry(dialog, id, row);
  // The post-event list reuses the pre-event rows and ends with one more, whose value is a marker
  // for the end of the range.
  add_delay_entry(dialog, id, kPostEventMax);
}

void format_channel_display_name(event_record event, char* buffer) {
  if (!buffer) return;
  constexpr int kSize = 128;
  // Clears the full 128 bytes, so the caller's buffer must be at least that large.
  std::memset(buffer, 0, kSize);
  // Numbers up to the device's own input count are local. With 16 inputs, 16 is local and 17 is a
  // network camera's, passed on as 17 without subtracting the local ones.
  if (event.channel > device_caps.alarm_inputs) {
    const ipc_camera_address camera{};
    format_ipc_alarm_name(kSize, 0, &camera, event.channel, buffer);
  } else {
    format_local_alarm_name(buffer, kSize, 0, event.channel);
  }
}

void show_record_time_span(HWND window, int control_id, uint64_t mask) {
  int64_t first = 0, last = 0;
  bool any = false;
  for (int channel = 1; channel <= MAX_CHANNEL_LIST; ++channel) {
    const record_table_entry& entry = record_table[channel - 1];
    // Channel n is bit n - 1 of the mask: channel 3 tests bit 2.
    if (!(mask >> (channel - 1) & 1) || !entry.valid) continue;
    // The any flag lets the first entry replace the initial zeros; otherwise 0 would stay the
    // earliest start. Spans of 100..200 and 50..150 merge to 50..200, and gaps between recordings
    // don't show.
    if (!any || entry.start < first) first = entry.start;
    if (!any || entry.end > last) last = entry.end;
    any = true;
  }
  char text[160] = "";
  if (first != 0 || last != 0) {
    char from[64], to[64];
    format_datetime_text(from, first, sizeof from);
    format_datetime_text(to, last, sizeof to);
    std::snprintf(text, sizeof text, "%s -- %s", from, to);
  }
  // Sent even when the text is empty, which clears a span left from an earlier choice of channels.
  SendDlgItemMessage(window, control_id, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
}
