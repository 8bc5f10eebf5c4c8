// The encoding page window and its record tab: the main stream of the
// chosen camera for normal and event recording and the record options.
#include "record/encode_page.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/device/capabilities.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/channel_grid.h"
#include "core/pages/copychan.h"
#include "core/pages/dialog_items.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "record/encode_columns.h"
#include "record/encode_store.h"
#include "record/record_menu.h"

// Keeps a working copy of the record parameters of each channel and moves values between those
// copies, the device and the controls of the record tab. A channel is loaded into its copy and
// shown in the controls; before the tab leaves that channel, copies from it or applies, the
// controls are read back into the copy, which is marked modified. Applying stores the modified
// copies. The column and command handlers work on the channel in record_tab_channel, so it must
// match what the controls show. Channels count from 1, which leaves element 0 unused.
encode_record encode_records[ENCODE_CHANNELS + 1];
// The channel the controls currently show. Saving reads the controls into this channel's copy, so
// it may change only after a successful save; changed earlier, one camera's settings would land in
// another's record.
int record_tab_channel = 1;

namespace {

// Inclusive bound: 60 days are accepted, 61 are refused.
constexpr int kMaxExpiryDays = 60;

// The second member is the code kept in the record, not a time: "preplay_10" is stored as 2. The
// entry count is passed by hand where the box is filled, so a new row needs that number raised
// too.
const value_key_item kPreRecord[] = {{"preplay_0", 0},  {"preplay_5", 1},  {"preplay_10", 2}, {"preplay_15", 3},
                                     {"preplay_20", 4}, {"preplay_25", 5}, {"preplay_30", 6}, {"preplay_max", 7}};
const value_key_item kPostRecord[] = {{"delay_value_5", 0},  {"delay_value_10", 1},  {"delay_value_30", 2},
                                      {"delay_value_60", 3}, {"delay_value_120", 4}, {"delay_value_300", 5},
                                      {"delay_value_600", 6}};
const value_key_item kRecordStreams[] = {{"rec_stream_main", 0}, {"rec_stream_sub", 1}};

// Channels up to 16 get 3, separate normal and event blocks; higher ones get 0, which blanks and
// locks both columns. Loading a record replaces this field, so it has to be worked out again
// afterwards.
void recompute_parameter_sets(int channel) { encode_records[channel].parameter_sets = channel <= 16 ? 3 : 0; }

void fill_typecfg_box(HWND tab, int id, const value_key_item* table, int count, uint32_t value) {
  // Boxes are refilled on each channel change; without the reset the entries would pile up.
  send_item(tab, id, MSG_CB_RESET_CONTENT);
  fill_value_combobox(count, table, tab, id, "typecfg", 1);
  // Selects by stored code rather than by position in the list.
  send_item(tab, id, MSG_CB_SET_CUR_VALUE, value);
}

// Audio can be recorded only if at least one column's stream type differs from 1 (video). The rule
// reads the boxes, not the record, so both columns must be filled and parameter_sets current
// before it runs. It leaves the record's audio value alone, so going to video only and back brings
// the tick back, unless a save in between has stored the cleared box.
void apply_audio_rule(HWND tab, int channel) {
  const bool video_only = send_item(tab, NORMAL_COLUMN_BASE + COL_STREAM, MSG_CB_GET_CUR_VALUE) == 1 &&
                          send_item(tab, EVENT_COLUMN_BASE + COL_STREAM, MSG_CB_GET_CUR_VALUE) == 1;
  if (encode_records[channel].parameter_sets == 0 || video_only) {
    send_item(tab, ENCODE_AUDIO_ID, MSG_BTN_SET_CHECK, 0);
    enable_labelled_control(tab, 0, ENCODE_AUDIO_ID);
  } else {
    enable_labelled_control(tab, 1, ENCODE_AUDIO_ID);
    send_item(tab, ENCODE_AUDIO_ID, MSG_BTN_SET_CHECK, encode_records[channel].audio);
  }
}

// Replaces the whole copy, including modified and parameter_sets, so unsaved edits of the channel
// are lost. Callers that must keep them test modified first.
void load_encode_record(int channel) {
  if (encode_channel_valid(channel)) encode_records[channel] = fetch_encode_record(channel);
}

void show_channel_streams(HWND tab, int channel) {
  if (!encode_channel_valid(channel)) return;
  recompute_parameter_sets(channel);
  const uint32_t sets = encode_records[channel].parameter_sets;
  // No parameter sets: the columns are emptied so that values of the previously shown channel do
  // not linger, then locked.
  if (sets == 0) {
    for (int kind : {COLUMN_NORMAL, COLUMN_EVENT}) {
      enable_stream_column(tab, kind, true);
      clear_stream_column(tab, kind);
      enable_stream_column(tab, kind, false);
    }
    return;
  }
  enable_stream_column(tab, COLUMN_NORMAL, true);
  fill_stream_column(tab, channel, COLUMN_NORMAL);
  if (sets == 2) enable_stream_column(tab, COLUMN_NORMAL, false);
  enable_stream_column(tab, COLUMN_EVENT, true);
  fill_stream_column(tab, channel, COLUMN_EVENT);
  enable_stream_column(tab, COLUMN_EVENT, false);
}

void fill_record_options(HWND tab, int channel) {
  if (!encode_channel_valid(channel)) return;
  const encode_record& r = encode_records[channel];
  // The literal counts here and for the post-record box must equal the lengths of their tables.
  fill_typecfg_box(tab, ENCODE_PRE_ID, kPreRecord, 8, r.pre_record);
  fill_typecfg_box(tab, ENCODE_POST_ID, kPostRecord, 7, r.post_record);
  // Four characters still let 9999 through; the real upper limit is enforced when the options are
  // saved.
  send_item(tab, ENCODE_DAYS_ID, MSG_EDIT_SET_LIMIT, 4);
  char days[16];
  std::snprintf(days, sizeof days, "%u", r.expiry_days);
  SetWindowText(GetDlgItem(tab, ENCODE_DAYS_ID), days);
  send_item(tab, ENCODE_REDUNDANT_ID, MSG_BTN_SET_CHECK, r.redundant == 1 ? 1 : 0);
  apply_audio_rule(tab, channel);
  fill_typecfg_box(tab, ENCODE_STREAM_ID, kRecordStreams, 2, r.record_stream);
  // The WD1 box appears only for channels that support it. While it is hidden its check state is
  // left from an earlier channel, which is why saving tests the same capability before reading it.
  const bool wd1 = channel_supports_wd1(channel) != 0;
  show_labelled_control(wd1 ? SHOW_CMD_SHOW : SHOW_CMD_HIDE, tab, ENCODE_WD1_ID);
  if (wd1) send_item(tab, ENCODE_WD1_ID, MSG_BTN_SET_CHECK, r.wd1 ? 1 : 0);
}

// The streams go first: they refresh parameter_sets and fill the stream type boxes, and the audio
// rule run by the options depends on both.
void show_record_channel(HWND tab, int channel) {
  show_channel_streams(tab, channel);
  fill_record_options(tab, channel);
  show_for_analog_channel(ENCODE_COPY_ID, channel, tab);
}

void create_encode_record_tab(HWND tab) {
  record_tab_channel = 1;
  // Clears every modified flag as well, so a newly built tab starts without pending edits.
  std::memset(encode_records, 0, sizeof encode_records);
  create_bottom_button(tab, ENCODESET_SECTION, "record_apply", PAGE_ID_APPLY, 0x4C008000, kBottomButtonExStyle);
  create_bottom_button(tab, ENCODESET_SECTION, "record_close", PAGE_ID_CLOSE, 0x48008000, kBottomButtonExStyle);
  create_bottom_button(tab, ENCODESET_SECTION, "record_copy", ENCODE_COPY_ID, 0x48008000, kBottomButtonExStyle);
  create_item_labelled(tab, ENCODESET_SECTION, "record_camsel", "combobox", 0x4800000B, ENCODE_CAMERA_ID, 0x500000);
  const char* const titles[] = {"videoparam_title", "streamtype_title", "recordres_title",
                                "ratetype_title",   "quality_title",    "framerate_title",
                                "ratemode_title",   "ratelimit_title",  "raterange_title"};
  // The nine titles take ids 18433 to 18441, directly below the normal column's base of 18442.
  for (int i = 0; i < 9; ++i) create_item_control(tab, ENCODESET_SECTION, titles[i], "static", 0x48000000, 0x4801 + i);
  // The order must follow ColumnOffset, because the id is base + 1 + i: "quality" has i = 3 and
  // gets offset 4, COL_QUALITY, or 18446 in the normal column.
  const char* const offsets[] = {"streamtype", "recordres", "ratetype", "quality",
                                 "framerate",  "ratemode",  "ratelimit"};
  for (int kind : {COLUMN_NORMAL, COLUMN_EVENT}) {
    const char* suffix = kind == COLUMN_NORMAL ? "normal" : "event";
    char key[48];
    std::snprintf(key, sizeof key, "videoparam_%s", suffix);
    create_item_control(tab, ENCODESET_SECTION, key, "static", 0x48000001, column_base(kind));
    for (int i = 0; i < 7; ++i) {
      std::snprintf(key, sizeof key, "%s_%s", offsets[i], suffix);
      create_item_control(tab, ENCODESET_SECTION, key, "combobox", 0x4800000B, column_base(kind) + 1 + i);
    }
    std::snprintf(key, sizeof key, "ratelimit_%s", suffix);
    // Uses the same layout key as the bit rate list, so both controls take the same place and
    // custom_bitrate_flags tells which one is shown.
    create_item_control(tab, ENCODESET_SECTION, key, "sledit", 0x40000000, custom_edit_id(kind));
    send_item(tab, custom_edit_id(kind), MSG_EDIT_SET_LIMIT, 8);
    std::snprintf(key, sizeof key, "raterange_%s", suffix);
    create_item_control(tab, ENCODESET_SECTION, key, "static", kRangeValueStyle, column_base(kind) + COL_RANGE);
  }
  create_item_labelled(tab, ENCODESET_SECTION, "pretime", "combobox", 0x4800000B, ENCODE_PRE_ID, 0x510000);
  create_item_labelled(tab, ENCODESET_SECTION, "posttime", "combobox", 0x4800000B, ENCODE_POST_ID, 0x500000);
  create_item_labelled(tab, ENCODESET_SECTION, "days", "sledit", 0x48000000, ENCODE_DAYS_ID, 0x500000);
  create_item_labelled(tab, ENCODESET_SECTION, (device_caps.features & 0x80) ? "redundant" : "redundant_nopic",
                       "button", 0x48000003, ENCODE_REDUNDANT_ID, 0x500000);
  create_item_labelled(tab, ENCODESET_SECTION, "audiorecord", "button", 0x48000003, ENCODE_AUDIO_ID, 0x500000);
  create_item_labelled(tab, ENCODESET_SECTION, "recstream", "combobox", 0x4800000B, ENCODE_STREAM_ID, 0x500000);
  create_item_labelled(tab, ENCODESET_SECTION, "enable_wd1", "button", 0x48000003, ENCODE_WD1_ID, 0x580000);
  // The box decides the starting channel; its record has to be loaded before it can be shown.
  record_tab_channel = fill_camera_combobox(tab, ENCODE_CAMERA_ID, -1);
  send_item(tab, ENCODE_CAMERA_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(record_tab_channel));
  load_encode_record(record_tab_channel);
  show_record_channel(tab, record_tab_channel);
}

// When this runs the box already names the new camera while the controls still hold the old one's
// values. The old channel is therefore saved first, and record_tab_channel moves on only once both
// saves succeed.
void on_encode_channel_changed(HWND tab) {
  const int channel = static_cast<int>(send_item(tab, ENCODE_CAMERA_ID, MSG_CB_GET_CUR_VALUE));
  if (channel < 1 || channel > 17 || record_tab_channel < 1 || record_tab_channel > 17) return;
  if (save_stream_columns(tab) != 0) {
    // A refused field keeps the user on the old channel, so the box is put back to match the
    // controls.
    send_item(tab, ENCODE_CAMERA_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(record_tab_channel));
    return;
  }
  get_output_session(current_output);
  if (save_record_options(tab, record_tab_channel) != 0) {
    send_item(tab, ENCODE_CAMERA_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(record_tab_channel));
    return;
  }
  record_tab_channel = channel;
  // A modified copy holds edits not yet applied, and fetching would discard them; only untouched
  // channels are read from the device again.
  if (!encode_records[channel].modified) load_encode_record(channel);
  show_record_channel(tab, channel);
  // Saving marked the channel just left as modified, so there is something to apply even if no
  // value was changed.
  enable_child(tab, PAGE_ID_APPLY, true);
}

// Refills both resolution lists with or without WD1 and keeps each selection where it can. The
// tick itself is not written to the record here; save_record_options does that.
void on_enable_wd1_clicked(HWND tab) {
  const int channel = record_tab_channel;
  if (!encode_channel_valid(channel)) return;
  const bool checked = send_item(tab, ENCODE_WD1_ID, MSG_BTN_GET_CHECK) == 1;
  for (int kind : {COLUMN_NORMAL, COLUMN_EVENT}) {
    const int box = column_id(kind, COL_RESOLUTION);
    // Must be read before the refill, which rebuilds the list the selection belongs to.
    const LRESULT before = send_item(tab, box, MSG_CB_GET_CUR_VALUE);
    const bool was_enabled = !(GetWindowStyle(GetDlgItem(tab, box)) & STYLE_DISABLED);
    fill_resolution_combobox(tab, channel, kind, checked);
    // With the tick removed, a selected 36 is no longer on offer. The first entry is taken instead
    // and the change handler runs so that dependent boxes follow. The box is enabled for the
    // change and then returned to its former state, as a locked column must stay locked.
    if (!checked && before == WD1_RESOLUTION) {
      enable_child(tab, box, true);
      send_item(tab, box, MSG_CB_SET_CUR_SEL, 0);
      enable_child(tab, box, was_enabled);
      on_resolution_changed(tab, channel, kind);
    } else {
      // Any other resolution is selected again by value, since its position may have shifted.
      send_item(tab, box, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(before));
    }
  }
  enable_child(tab, PAGE_ID_APPLY, true);
}

// Saves the tab first, so the copies receive what is on screen and not the values last stored.
// Only working copies change here; the device gets them on Apply.
void copy_encodeset_record(HWND tab) {
  if (save_stream_columns(tab) != 0) return;
  get_output_session(current_output);
  if (save_record_options(tab, record_tab_channel) != 0) return;
  EnableWindow(recordmenu_window, 0);
  open_copychan(record_tab_channel, 1, tab);
  EnableWindow(recordmenu_window, 1);
  const uint64_t mask = copychan_result;
  const encode_record& source = encode_records[record_tab_channel];
  // Bit i - 1 stands for channel i: a mask of 5 (binary 101) selects channels 1 and 3. An empty
  // mask skips the loop.
  for (int i = 1; mask && i <= device_caps.analog_channels && i <= ENCODE_CHANNELS; ++i) {
    if (i == record_tab_channel) {
      encode_records[i].modified = 1;
      continue;
    }
    if (!(mask >> (i - 1) & 1)) continue;
    encode_record& target = encode_records[i];
    // The whole record is stored later, but only some fields are copied below. Loading first gives
    // the rest, such as the sub-stream, the target's own values instead of zeros.
    if (!target.modified) {
      load_encode_record(i);
      recompute_parameter_sets(i);
    }
    target.modified = 1;
    if (target.parameter_sets == 0) continue;
    target.main_normal = source.main_normal;
    target.main_event = source.main_event;
    target.pre_record = source.pre_record;
    target.post_record = source.post_record;
    target.expiry_days = source.expiry_days;
    target.redundant = source.redundant;
    target.audio = source.audio;
    target.record_stream = source.record_stream;
    // A target without WD1 support keeps its own flag.
    if (channel_supports_wd1(i)) target.wd1 = source.wd1;
  }
  enable_child(tab, PAGE_ID_APPLY, true);
}

// Routes notifications in two groups: column controls, recognised by stream_column_of_control, and
// the single controls below. Apply is enabled only for notifications that mean a change, so
// filling or focusing a box does not count by itself.
void encode_record_command(HWND tab, int id, int code) {
  const bool changed = code == NOTIFY_CB_SEL_CHANGED;
  const int kind = stream_column_of_control(id);
  const int channel = record_tab_channel;
  if (kind > 0) {
    if (!encode_channel_valid(channel)) return;
    // The custom rate edit's id lies outside the column's run of ids, so -1 stands for it.
    // Otherwise the difference is a ColumnOffset: 18447 - 18442 = 5, the frame rate.
    const int offset = id == custom_edit_id(kind) ? -1 : id - column_base(kind);
    if (offset == -1) {
      if (code != NOTIFY_EDIT_CHANGED_SLE) return;
      on_custom_bitrate_edited(tab, channel, kind);
    } else {
      if (!changed) return;
      switch (offset) {
        case COL_STREAM:
          // Mirroring comes first because the audio rule looks at the stream type in both columns.
          mirror_control(tab, kind, channel, COL_STREAM);
          apply_audio_rule(tab, channel);
          break;
        case COL_RESOLUTION: on_resolution_changed(tab, channel, kind); break;
        case COL_RATE_TYPE: on_ratetype_changed(tab, channel, kind); break;
        case COL_QUALITY:
        case COL_FRAME_RATE: on_quality_or_framerate_changed(tab, channel, kind, offset); break;
        case COL_RATE_MODE: on_ratemode_changed(tab, channel, kind); break;
        case COL_RATE_LIST: on_ratelimit_changed(tab, channel, kind); break;
        default: return;
      }
    }
    enable_child(tab, PAGE_ID_APPLY, true);
    return;
  }
  switch (id) {
    case PAGE_ID_APPLY:
      // After a refused field the button stays enabled, so the user can correct the value and try
      // again.
      if (apply_encodeset_record(tab) == 0) enable_child(tab, PAGE_ID_APPLY, false);
      break;
    case ENCODE_COPY_ID: copy_encodeset_record(tab); break;
    case PAGE_ID_CLOSE: close_record_menu(); break;
    case ENCODE_CAMERA_ID:
      if (changed) on_encode_channel_changed(tab);
      break;
    case ENCODE_PRE_ID:
    case ENCODE_POST_ID:
    case ENCODE_STREAM_ID:
      if (changed) enable_child(tab, PAGE_ID_APPLY, true);
      break;
    case ENCODE_DAYS_ID:
      if (code == NOTIFY_EDIT_CHANGED_SLE) enable_child(tab, PAGE_ID_APPLY, true);
      break;
    case ENCODE_REDUNDANT_ID: enable_child(tab, PAGE_ID_APPLY, true); break;
    // Written to the record at once, unlike the other options: apply_audio_rule sets the box from
    // the record on each stream type change and would otherwise undo a fresh click.
    case ENCODE_AUDIO_ID:
      if (encode_channel_valid(channel))
        encode_records[channel].audio = send_item(tab, id, MSG_BTN_GET_CHECK) == 1 ? 1 : 0;
      enable_child(tab, PAGE_ID_APPLY, true);
      break;
    case ENCODE_WD1_ID: on_enable_wd1_clicked(tab); break;
    default: break;
  }
}

void create_encodeset_tabs(HWND page) {
  // These two arrays are indexed by column kind and serve the sub-stream column too, so they are
  // reset for the whole page before any tab exists.
  std::memset(custom_bitrate_flags, 0, sizeof custom_bitrate_flags);
  std::memset(bitrate_memory, 0, sizeof bitrate_memory);
  const HWND sheet = create_item_sheet(page, ENCODESET_SECTION, "tab_encodeset");
  if (sheet == HWND_INVALID) return;
  add_item_tab(sheet, ENCODESET_SECTION, "tab_encodeset_record", encodeset_record_proc);
  if (device_caps.analog_channels > 0) add_item_tab(sheet, ENCODESET_SECTION, "tab_encodeset_sub", encodeset_sub_proc);
  if (device_caps.features & 0x80)
    add_item_tab(sheet, ENCODESET_SECTION, "tab_encodeset_snapshot", encodeset_snapshot_proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

}  // namespace

// Returns 0 for a channel out of range, as there is nothing to save, whereas save_record_options
// returns -1 for it.
int save_stream_columns(HWND tab) {
  const int channel = record_tab_channel;
  if (!encode_channel_valid(channel)) return 0;
  encode_record& r = encode_records[channel];
  // The blocks to read depend on this value, so it is refreshed rather than taken from the copy.
  recompute_parameter_sets(channel);
  // Columns are read into local copies. If the event column is refused after the normal one was
  // accepted, the record still holds its former pair of blocks.
  compression_params normal = r.main_normal, event = r.main_event;
  switch (r.parameter_sets) {
    case 1:
      if (read_stream_column(tab, channel, COLUMN_NORMAL, normal) != 0) return -1;
      event = normal;
      break;
    case 2:
      if (read_stream_column(tab, channel, COLUMN_EVENT, event) != 0) return -1;
      normal = event;
      break;
    case 3:
      if (read_stream_column(tab, channel, COLUMN_NORMAL, normal) != 0) return -1;
      if (read_stream_column(tab, channel, COLUMN_EVENT, event) != 0) return -1;
      break;
    default: break;
  }
  // Set on every successful pass, without comparing old and new values.
  r.modified = 1;
  r.main_normal = normal;
  r.main_event = event;
  return 0;
}

// Fields are written as they are read, so when the expiry days are refused the pre- and
// post-record codes are already in the copy while the fields after the days are untouched.
int save_record_options(HWND tab, int channel) {
  if (!encode_channel_valid(channel)) return -1;
  encode_record& r = encode_records[channel];
  r.pre_record = static_cast<uint32_t>(send_item(tab, ENCODE_PRE_ID, MSG_CB_GET_CUR_VALUE));
  r.post_record = static_cast<uint32_t>(send_item(tab, ENCODE_POST_ID, MSG_CB_GET_CUR_VALUE));
  char text[65] = "";
  const int length = GetWindowText(GetDlgItem(tab, ENCODE_DAYS_ID), text, sizeof text);
  // Empty or non-numeric text is passed over without a message and the stored number of days
  // stays.
  if (length > 0 && is_digits(text)) {
    const long days = std::strtol(text, nullptr, 10);
    // An unchanged number skips both hints, so the note about 0 days appears only when the user
    // switches to it, not on every save.
    if (days != static_cast<long>(r.expiry_days)) {
      if (days == 0) {
        r.expiry_days = 0;
        // Information only: 0 is accepted and the save goes on.
        show_hint_box(ENCODESET_SECTION, "expiredtime", tab, BOX_INFORMATION);
      } else if (days > kMaxExpiryDays) {
        show_hint_box(ENCODESET_SECTION, "exceedexpired", tab, BOX_INFORMATION);
        // Puts the user back in the field that caused the refusal.
        SetFocusChild(GetDlgItem(tab, ENCODE_DAYS_ID));
        return -1;
      } else {
        r.expiry_days = static_cast<uint32_t>(days);
      }
    }
  }
  r.redundant = send_item(tab, ENCODE_REDUNDANT_ID, MSG_BTN_GET_CHECK) == 1 ? 1 : 0;
  // Reads 0 when the audio rule has cleared the box, so saving a video-only channel also drops its
  // audio flag.
  r.audio = send_item(tab, ENCODE_AUDIO_ID, MSG_BTN_GET_CHECK) == 1 ? 1 : 0;
  r.record_stream = static_cast<uint8_t>(send_item(tab, ENCODE_STREAM_ID, MSG_CB_GET_CUR_VALUE));
  if (channel_supports_wd1(channel)) r.wd1 = send_item(tab, ENCODE_WD1_ID, MSG_BTN_GET_CHECK) == 1 ? 1 : 0;
  return 0;
}

// Saves the visible channel, then stores every modified copy, including channels edited or copied
// to earlier. A refused field ends it before anything is stored.
int apply_encodeset_record(HWND tab) {
  if (save_stream_columns(tab) != 0) return -1;
  get_output_session(current_output);
  if (const int result = save_record_options(tab, record_tab_channel)) return result;
  for (int channel = 1; channel <= ENCODE_CHANNELS; ++channel) {
    if (encode_records[channel].modified) store_encode_record(channel, encode_records[channel]);
  }
  // The other copies are dropped after storing; with modified back at 0 they are fetched anew when
  // next shown or copied to. The visible channel keeps its copy because the controls still work on
  // it.
  for (int channel = 1; channel <= ENCODE_CHANNELS; ++channel) {
    if (channel == record_tab_channel) continue;
    encode_record& r = encode_records[channel];
    r.modified = 0;
    r.parameter_sets = 0;
    r.wd1 = 0;
    r.main_normal = compression_params{};
    r.main_event = compression_params{};
    // One call clears the 500 bytes from other_settings through record_stream, so it relies on the
    // member order of encode_record. wd1 lies beyond that range and is cleared separately above; a
    // member added in between would be wiped as well.
    std::memset(r.other_settings, 0, offsetof(encode_record, unused_c) - offsetof(encode_record, other_settings));
  }
  return 0;
}

HWND open_encodeset(HWND menu) {
  return open_record_page(menu, ENCODESET_SECTION, "win_encodeset", 65, encodeset_proc);
}

LRESULT encodeset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return record_page_proc(page, message, wParam, lParam, create_encodeset_tabs);
}

LRESULT encodeset_record_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return record_tab_proc(tab, message, wParam, lParam, create_encode_record_tab, encode_record_command, nullptr);
}
