// The sub-stream and snapshot tabs of the encoding page.
#include <cstdio>
#include <cstring>

#include "core/device/capabilities.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/channel_grid.h"
#include "core/pages/copychan.h"
#include "core/pages/dialog_items.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "record/encode_columns.h"
#include "record/encode_page.h"
#include "record/encode_store.h"
#include "record/record_menu.h"

// Working copies of the two tabs, indexed by channel number. A set modified mark means the entry
// holds edits that must not be fetched over and that Apply has to store.
encode_record substream_records[ENCODE_CHANNELS + 1];
snapshot_record snapshot_records[ENCODE_CHANNELS + 1];
// The channel whose values are on screen, and so the one the save functions write to. It is -1 on
// the sub-stream tab when the device has no analog cameras.
int sub_tab_channel = 1;
int snapshot_tab_channel = 1;

namespace {

const value_key_item kSnapshotQualities[] = {{"quality_high", 80}, {"quality_middle", 60}, {"quality_low", 40}};
// Intervals are in seconds: interval_10m is 600 and interval_12h is 12 * 3600 = 43200.
const value_key_item kIntervals[] = {{"interval_1", 1},      {"interval_2", 2},     {"interval_3", 3},
                                     {"interval_4", 4},      {"interval_5", 5},     {"interval_10m", 600},
                                     {"interval_30m", 1800}, {"interval_1h", 3600}, {"interval_12h", 43200},
                                     {"interval_24h", 86400}};

// Runs the copy-to-channels dialog for the shown channel; the choice.
uint64_t choose_channels(HWND tab, int channel) {
  // The menu window takes no input while the dialog is up. The two calls must stay paired, or the
  // menu would remain disabled afterwards.
  EnableWindow(recordmenu_window, 0);
  open_copychan(channel, 1, tab);
  EnableWindow(recordmenu_window, 1);
  return copychan_result;
}

// ---- Sub-stream tab.

// -1 when the custom bit rate is refused; nothing is saved then.
int save_sub_column(HWND tab) {
  const int channel = sub_tab_channel;
  if (channel >= 1 && channel <= 16) {
    // The boxes are read into a copy, so a refused bit rate leaves the channel's record as it was.
    compression_params block = substream_records[channel].sub_stream;
    if (read_stream_column(tab, channel, COLUMN_SUB, block) != 0) return -1;
    substream_records[channel].sub_stream = block;
  }
  // A valid channel above 16 is marked too, although its boxes were not read; Apply then stores
  // the values it was loaded with.
  if (encode_channel_valid(channel)) substream_records[channel].modified = 1;
  return 0;
}

void show_sub_channel(HWND tab, int channel) {
  // Pending edits win over the store, so going to another channel and back does not lose them.
  if (!substream_records[channel].modified) substream_records[channel].sub_stream = fetch_sub_stream(channel);
  fill_stream_column(tab, channel, COLUMN_SUB);
  show_for_analog_channel(ENCODE_COPY_ID, channel, tab);
}

void create_sub_tab(HWND tab) {
  sub_tab_channel = 1;
  // Edits left unapplied on an earlier visit to the tab are dropped here.
  std::memset(substream_records, 0, sizeof substream_records);
  create_bottom_button(tab, ENCODESET_SECTION, "sub_apply", PAGE_ID_APPLY, 0x4C008000, kBottomButtonExStyle);
  create_bottom_button(tab, ENCODESET_SECTION, "sub_close", PAGE_ID_CLOSE, 0x48008000, kBottomButtonExStyle);
  create_bottom_button(tab, ENCODESET_SECTION, "sub_copy", ENCODE_COPY_ID, 0x48008000, kBottomButtonExStyle);
  create_item_labelled(tab, ENCODESET_SECTION, "sub_camsel", "combobox", 0x4800000B, SUB_COLUMN_BASE, 0x510000);
  const char* const keys[] = {"sub_streamtype", "sub_recordres", "sub_ratetype", "sub_quality",
                              "sub_framerate",  "sub_ratemode",  "sub_ratelimit"};
  // The boxes take the ids from SUB_COLUMN_BASE + 1 up in key order. sub_command subtracts the
  // base again to learn which field changed, so the order of the keys must agree with the COL_
  // offsets.
  for (int i = 0; i < 7; ++i)
    create_item_labelled(tab, ENCODESET_SECTION, keys[i], "combobox", 0x4800000B, SUB_COLUMN_BASE + 1 + i, 0x500000);
  // The custom rate edit uses the same layout entry as the rate list above, so both are placed
  // from one item.
  create_item_labelled(tab, ENCODESET_SECTION, "sub_ratelimit", "sledit", 0x40000000, SUB_CUSTOM_ID, 0x500000);
  send_item(tab, SUB_CUSTOM_ID, MSG_EDIT_SET_LIMIT, 8);
  create_item_labelled(tab, ENCODESET_SECTION, "sub_raterange", "static", kRangeValueStyle, SUB_COLUMN_BASE + COL_RANGE,
                       0x580000);
  // One entry per analog camera; no channel at all without them.
  send_item(tab, SUB_COLUMN_BASE, MSG_CB_RESET_CONTENT);
  const char* analog = layout_caption("commons", "all_analog");
  for (int n = 1; n <= device_caps.analog_channels; ++n) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %d", analog ? analog : "", n);
    // Each entry's value is its channel number, so the box's current value can be used directly as
    // an index into the records.
    send_item(tab, SUB_COLUMN_BASE, MSG_CB_ADD_STRING, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(text));
  }
  // Without analog cameras the value -1 fails the validity check below, and the boxes stay
  // unfilled.
  sub_tab_channel = device_caps.analog_channels ? 1 : -1;
  send_item(tab, SUB_COLUMN_BASE, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(sub_tab_channel));
  if (encode_channel_valid(sub_tab_channel)) show_sub_channel(tab, sub_tab_channel);
}

void on_sub_channel_changed(HWND tab) {
  const int channel = static_cast<int>(send_item(tab, SUB_COLUMN_BASE, MSG_CB_GET_CUR_VALUE));
  if (channel < 1 || channel > 17 || sub_tab_channel < 1 || sub_tab_channel > 17) return;
  // Channel 17 is turned away before anything is saved, and the box goes back to the channel still
  // on screen.
  if (channel == 17) {
    show_hint_box("commons", "chan_not_sup", tab, BOX_INFORMATION);
    send_item(tab, SUB_COLUMN_BASE, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(sub_tab_channel));
    return;
  }
  // The channel being left is saved first. If its custom bit rate is refused, the selection goes
  // back and the rejected entry stays on screen to be corrected.
  if (save_sub_column(tab) != 0) {
    send_item(tab, SUB_COLUMN_BASE, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(sub_tab_channel));
    return;
  }
  get_output_session(current_output);
  // This moves only after the save, because save_sub_column writes to the channel named here.
  sub_tab_channel = channel;
  show_sub_channel(tab, channel);
  enable_child(tab, PAGE_ID_APPLY, true);
}

void copy_encodeset_sub(HWND tab) {
  // Saving first makes the shown channel's record match the screen, since that record is the
  // source of the copy.
  if (save_sub_column(tab) != 0) return;
  get_output_session(current_output);
  const uint64_t mask = choose_channels(tab, sub_tab_channel);
  // An empty mask ends the loop at once, so no channel is changed when nothing was chosen.
  for (int i = 1; mask && i <= device_caps.analog_channels && i <= ENCODE_CHANNELS; ++i) {
    // The source channel is marked whether or not its own bit is set, and is not copied onto
    // itself.
    if (i == sub_tab_channel) {
      substream_records[i].modified = 1;
      continue;
    }
    // Bit i - 1 stands for channel i: a mask of 5 has bits 0 and 2 set and picks channels 1 and 3.
    if (!(mask >> (i - 1) & 1)) continue;
    substream_records[i].modified = 1;
    substream_records[i].sub_stream = substream_records[sub_tab_channel].sub_stream;
  }
  enable_child(tab, PAGE_ID_APPLY, true);
}

void sub_command(HWND tab, int id, int code) {
  const bool changed = code == NOTIFY_CB_SEL_CHANGED;
  const int channel = sub_tab_channel;
  switch (id) {
    case PAGE_ID_APPLY:
      // A refused bit rate leaves Apply enabled, so the user can correct the value and try again.
      if (apply_encodeset_sub(tab) == 0) enable_child(tab, PAGE_ID_APPLY, false);
      return;
    case ENCODE_COPY_ID: copy_encodeset_sub(tab); return;
    case PAGE_ID_CLOSE: close_record_menu(); return;
    case SUB_COLUMN_BASE:
      if (changed) on_sub_channel_changed(tab);
      return;
    default: break;
  }
  // The buttons and the camera box are handled above; the field boxes have nothing to edit when no
  // valid channel is shown.
  if (!encode_channel_valid(channel)) return;
  if (id == SUB_CUSTOM_ID) {
    // The edit reports a change with its own code, not the combobox one, so it is tested apart
    // from the other fields.
    if (code != NOTIFY_EDIT_CHANGED_SLE) return;
  } else {
    if (!changed) return;
    switch (id - SUB_COLUMN_BASE) {
      case COL_RESOLUTION: on_resolution_changed(tab, channel, COLUMN_SUB); break;
      case COL_RATE_TYPE: {
        // Value 1 turns the quality box off; any other value turns it on again.
        const bool constant = send_item(tab, id, MSG_CB_GET_CUR_VALUE) == 1;
        enable_labelled_control(tab, constant ? 0 : 1, SUB_COLUMN_BASE + COL_QUALITY);
        break;
      }
      case COL_QUALITY:
      case COL_FRAME_RATE: update_raterange_text(tab, channel, COLUMN_SUB); break;
      case COL_RATE_MODE: on_ratemode_changed(tab, channel, COLUMN_SUB); break;
      // These need no other control updated; leaving the switch is enough to reach the line that
      // enables Apply.
      case COL_STREAM:
      case COL_RATE_LIST: break;
      default: return;
    }
  }
  enable_child(tab, PAGE_ID_APPLY, true);
}

// ---- Snapshot tab.

int snapshot_box(int column, int field) {
  // Column 0 is the normal settings and any other the event settings. Field 0 is the resolution, 1
  // the quality and 2 the interval, each at the next id.
  return (column ? SNAPSHOT_EVENT_FIRST_ID : SNAPSHOT_NORMAL_FIRST_ID) + field;
}

void show_snapshot_column(HWND tab, int channel, int column) {
  if (!encode_channel_valid(channel)) return;
  const int resolution = snapshot_box(column, 0);
  send_item(tab, resolution, MSG_CB_RESET_CONTENT);
  cap_item list[16];
  // The list is asked for only up to channel 16. Above that, or when the call fails, the
  // resolution box stays empty after the hint, while the quality and interval are still shown.
  if (channel > 16 || list_capture_resolutions(list) != 0) {
    show_hint_box("commons", "getcapturehint", tab, BOX_STOP);
  } else {
    for (const cap_item& entry : list)
      if (entry.id != -1) {
        char text[16];
        send_item(tab, resolution, MSG_CB_ADD_STRING, static_cast<WPARAM>(entry.id),
                  reinterpret_cast<LPARAM>(resolution_text(entry, text, sizeof text)));
      }
  }
  const snapshot_params& p = column ? snapshot_records[channel].event : snapshot_records[channel].normal;
  // The current value is set after the entries are in place, as the reset above removed the ones
  // it could match.
  send_item(tab, resolution, MSG_CB_SET_CUR_VALUE, p.resolution);
  send_item(tab, snapshot_box(column, 1), MSG_CB_SET_CUR_VALUE, p.quality);
  send_item(tab, snapshot_box(column, 2), MSG_CB_SET_CUR_VALUE, p.interval);
}

void show_snapshot_channel(HWND tab, int channel) {
  show_snapshot_column(tab, channel, 0);
  show_snapshot_column(tab, channel, 1);
  show_for_analog_channel(ENCODE_COPY_ID, channel, tab);
}

// Reads both columns of the shown channel into its record. Nothing is refused here, so callers go
// on without a result to check.
void save_snapshot_channel(HWND tab) {
  const int channel = snapshot_tab_channel;
  if (!encode_channel_valid(channel)) return;
  for (int column = 0; column < 2; ++column) {
    snapshot_params& p = column ? snapshot_records[channel].event : snapshot_records[channel].normal;
    p.resolution = static_cast<uint8_t>(send_item(tab, snapshot_box(column, 0), MSG_CB_GET_CUR_VALUE));
    p.quality = static_cast<uint8_t>(send_item(tab, snapshot_box(column, 1), MSG_CB_GET_CUR_VALUE));
    // The interval needs the wider type: the longest choice, 86400, would not fit in 16 bits.
    p.interval = static_cast<uint32_t>(send_item(tab, snapshot_box(column, 2), MSG_CB_GET_CUR_VALUE));
  }
  snapshot_records[channel].modified = 1;
}

void create_encode_snapshot_tab(HWND tab) {
  snapshot_tab_channel = 1;
  std::memset(snapshot_records, 0, sizeof snapshot_records);
  create_bottom_button(tab, ENCODESET_SECTION, "pic_apply", PAGE_ID_APPLY, 0x4C008000, kBottomButtonExStyle);
  create_bottom_button(tab, ENCODESET_SECTION, "pic_close", PAGE_ID_CLOSE, 0x48008000, kBottomButtonExStyle);
  create_bottom_button(tab, ENCODESET_SECTION, "pic_copy", ENCODE_COPY_ID, 0x48008000, kBottomButtonExStyle);
  create_item_labelled(tab, ENCODESET_SECTION, "pic_camsel", "combobox", 0x4800000B, SNAPSHOT_CAMERA_ID, 0x590000);
  const char* const titles[] = {"type_title", "picres_title", "picquality_title", "interval_title"};
  // The titles take the ids 18513 to 18516, just below 18517, the label of the normal column.
  for (int i = 0; i < 4; ++i) create_item_control(tab, ENCODESET_SECTION, titles[i], "static", 0x48000000, 18513 + i);
  const char* const fields[] = {"picres", "picquality", "interval"};
  for (int column = 0; column < 2; ++column) {
    const char* suffix = column ? "event" : "normal";
    char key[40];
    std::snprintf(key, sizeof key, "type_%s", suffix);
    create_item_control(tab, ENCODESET_SECTION, key, "static", 0x48000001, column ? 18521 : 18517);
    for (int f = 0; f < 3; ++f) {
      // Joins field and column into the layout key, such as picres_normal or interval_event.
      std::snprintf(key, sizeof key, "%s_%s", fields[f], suffix);
      create_item_control(tab, ENCODESET_SECTION, key, "combobox", 0x4800000B, snapshot_box(column, f));
    }
  }
  snapshot_tab_channel = fill_camera_combobox(tab, SNAPSHOT_CAMERA_ID, -1);
  send_item(tab, SNAPSHOT_CAMERA_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(snapshot_tab_channel));
  if (!encode_channel_valid(snapshot_tab_channel)) return;
  // The record must be loaded before show_snapshot_channel, which reads from snapshot_records and
  // not from the store.
  snapshot_records[snapshot_tab_channel] = fetch_snapshot_record(snapshot_tab_channel);
  // Quality and interval choices are the same for each channel, so they are filled once here; only
  // the resolution box is refilled on a channel change. The counts 3 and 10 must follow the sizes
  // of the tables.
  for (int column = 0; column < 2; ++column) {
    fill_value_combobox(3, kSnapshotQualities, tab, snapshot_box(column, 1), "typecfg", 1);
    fill_value_combobox(10, kIntervals, tab, snapshot_box(column, 2), "typecfg", 1);
  }
  show_snapshot_channel(tab, snapshot_tab_channel);
}

void on_snapshot_channel_changed(HWND tab) {
  const int channel = static_cast<int>(send_item(tab, SNAPSHOT_CAMERA_ID, MSG_CB_GET_CUR_VALUE));
  if (channel < 1 || channel > 17 || snapshot_tab_channel < 1 || snapshot_tab_channel > 17) return;
  // The save must come before snapshot_tab_channel moves, or the old channel's boxes would be
  // written into the new channel's record.
  save_snapshot_channel(tab);
  if (!snapshot_records[channel].modified) snapshot_records[channel] = fetch_snapshot_record(channel);
  snapshot_tab_channel = channel;
  show_snapshot_channel(tab, channel);
  enable_child(tab, PAGE_ID_APPLY, true);
}

void copy_encodeset_snapshot(HWND tab) {
  save_snapshot_channel(tab);
  const uint64_t mask = choose_channels(tab, snapshot_tab_channel);
  const snapshot_record source = snapshot_records[snapshot_tab_channel];
  for (int i = 1; mask && i <= device_caps.analog_channels && i <= ENCODE_CHANNELS; ++i) {
    // The shown channel passes this test even without its bit, so that it is marked as modified;
    // the check below then keeps it from being copied onto itself.
    if (i != snapshot_tab_channel && !(mask >> (i - 1) & 1)) continue;
    snapshot_records[i].modified = 1;
    if (i == snapshot_tab_channel) continue;
    // Only the two parameter blocks are copied; the rest of the target's record stays as it is.
    snapshot_records[i].normal = source.normal;
    snapshot_records[i].event = source.event;
  }
  enable_child(tab, PAGE_ID_APPLY, true);
}

void snapshot_command(HWND tab, int id, int code) {
  switch (id) {
    case PAGE_ID_APPLY:
      save_snapshot_channel(tab);
      // The marks are left set after storing, so a later Apply stores the same channels again and
      // a channel change keeps using these records instead of fetching.
      for (int channel = 1; channel <= ENCODE_CHANNELS; ++channel)
        if (snapshot_records[channel].modified) store_snapshot_record(channel, snapshot_records[channel]);
      enable_child(tab, PAGE_ID_APPLY, false);
      return;
    case ENCODE_COPY_ID: copy_encodeset_snapshot(tab); return;
    case PAGE_ID_CLOSE: close_record_menu(); return;
    case SNAPSHOT_CAMERA_ID:
      if (code == NOTIFY_CB_SEL_CHANGED) on_snapshot_channel_changed(tab);
      return;
    default: break;
  }
  // Three boxes in a row belong to each column, matching the offsets snapshot_box gives out.
  const bool field = (id >= SNAPSHOT_NORMAL_FIRST_ID && id <= SNAPSHOT_NORMAL_FIRST_ID + 2) ||
                     (id >= SNAPSHOT_EVENT_FIRST_ID && id <= SNAPSHOT_EVENT_FIRST_ID + 2);
  if (field && code == NOTIFY_CB_SEL_CHANGED) enable_child(tab, PAGE_ID_APPLY, true);
}

}  // namespace

// Saves the shown channel, then stores each modified one. It returns -1 without storing anything
// when the custom bit rate is refused, so the caller can keep Apply enabled.
int apply_encodeset_sub(HWND tab) {
  if (save_sub_column(tab) != 0) return -1;
  get_output_session(current_output);
  for (int channel = 1; channel <= ENCODE_CHANNELS; ++channel)
    if (substream_records[channel].modified) store_sub_stream(channel, substream_records[channel].sub_stream);
  for (int channel = 1; channel <= ENCODE_CHANNELS; ++channel) {
    // The other channels are cleared so that show_sub_channel fetches them afresh. The shown one
    // keeps its record and mark, because its values are still on screen.
    if (channel == sub_tab_channel) continue;
    substream_records[channel].modified = 0;
    substream_records[channel].sub_stream = compression_params{};
  }
  return 0;
}

LRESULT encodeset_sub_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return record_tab_proc(tab, message, wParam, lParam, create_sub_tab, sub_command, nullptr);
}

LRESULT encodeset_snapshot_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return record_tab_proc(tab, message, wParam, lParam, create_encode_snapshot_tab, snapshot_command, nullptr);
}
