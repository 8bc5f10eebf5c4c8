// The stream columns of the encoding page: filling from a stored block,
// following changes between the normal and the event column, and the
// custom bit rate with its remembered list value.
#include "record/encode_columns.h"

#include <cstdio>
#include <cstdlib>

#include "core/device/capabilities.h"
#include "core/device/outputs.h"
#include "core/pages/dialog_items.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "record/encode_page.h"

// One flag per column, at index kind - 1: 1 while the column uses a typed bit rate, 0 while it
// uses the list. It decides which control is visible and which one read_stream_column reads.
int custom_bitrate_flags[3] = {0, 0, 0};
// Remembers, per column and channel, the last list value and the last typed rate, so that
// switching the mode back and forth brings each of them back. Indexed by kind - 1 and channel - 1.
bitrate_memory_entry bitrate_memory[3][ENCODE_CHANNELS];

namespace {

// The device lists are handled as 48 entries, and those with id -1 are empty; every loop over a
// list has to skip them.
constexpr int kListSize = 48;
// The list value chosen when a column leaves the typed rate before any list value has been
// remembered for it.
constexpr int kFirstMemoryListValue = 22;  // "1792"

const value_key_item kStreamTypes[] = {{"videostream", 1}, {"comstream", 3}};
const value_key_item kRateTypes[] = {{"unstablerate", 0}, {"constrate", 1}};
const value_key_item kColumnQualities[] = {{"excellent", 0}, {"verygood", 1}, {"good", 2},
                                           {"common", 3},    {"bad", 4},      {"verybad", 5}};

// The value is stored with the entry and is what MSG_CB_GET_CUR_VALUE later returns, so the boxes
// work with device values and not with positions.
void add(HWND tab, int id, int value, const char* text) {
  send_item(tab, id, MSG_CB_ADD_STRING, static_cast<WPARAM>(value), reinterpret_cast<LPARAM>(text));
}

// An item whose caption the layout lacks is left out, so the layout decides which choices appear.
void add_entry(HWND tab, int id, const value_key_item& item) {
  if (const char* caption = layout_caption("encodeset", item.key_or_name)) add(tab, id, item.value, caption);
}

// The stream kind the device lists are asked for: 2 the sub-stream, else 1.
int stream_kind(int kind) { return kind == COLUMN_SUB ? 2 : 1; }

int& memory_index_flag(int kind) { return custom_bitrate_flags[kind - 1]; }

// Null for a channel outside 1 to ENCODE_CHANNELS; callers check this before use.
bitrate_memory_entry* memory_of(int kind, int channel) {
  return channel >= 1 && channel <= ENCODE_CHANNELS ? &bitrate_memory[kind - 1][channel - 1] : nullptr;
}

}  // namespace

// Takes the device's own name first, then the table, then the bare number: an unnamed entry 19
// becomes "720P", an unnamed entry 50 becomes "50". The result may point into entry or buffer, so
// both must live as long as the text is used.
const char* resolution_text(const cap_item& entry, char* buffer, size_t size) {
  if (entry.name[0]) return entry.name;
  static const struct {
    int code;
    const char* name;
  } kNames[] = {{1, "QCIF"}, {2, "QVGA"}, {3, "4CIF"},  {4, "CIF"},
                {8, "2CIF"}, {16, "VGA"}, {17, "UXGA"}, {19, "720P"}};
  for (const auto& n : kNames)
    if (n.code == entry.id) return n.name;
  std::snprintf(buffer, size, "%d", entry.id);
  return buffer;
}

int column_base(int kind) {
  return kind == COLUMN_NORMAL ? NORMAL_COLUMN_BASE : kind == COLUMN_EVENT ? EVENT_COLUMN_BASE : SUB_COLUMN_BASE;
}

int custom_edit_id(int kind) {
  return kind == COLUMN_NORMAL ? NORMAL_CUSTOM_ID : kind == COLUMN_EVENT ? EVENT_CUSTOM_ID : SUB_CUSTOM_ID;
}

int column_id(int kind, int offset) { return column_base(kind) + offset; }

// The reverse of column_id: 18447 gives COLUMN_NORMAL and 18500 gives COLUMN_SUB. The ranges are
// written out here, so they have to follow when a column's base id changes. -1 means the control
// belongs to no column.
int stream_column_of_control(int id) {
  if ((id >= 18443 && id <= 18450) || id == NORMAL_CUSTOM_ID) return COLUMN_NORMAL;
  if ((id >= 18452 && id <= 18459) || id == EVENT_CUSTOM_ID) return COLUMN_EVENT;
  if ((id >= 18497 && id <= 18504) || id == SUB_CUSTOM_ID) return COLUMN_SUB;
  return -1;
}

// Returns a pointer into the shared records, so writing through it changes the stored settings.
// These arrays are indexed by the channel number itself, unlike bitrate_memory, which uses channel
// - 1.
compression_params* column_block(int channel, int kind) {
  if (channel < 1 || channel > ENCODE_CHANNELS) return nullptr;
  if (kind == COLUMN_NORMAL) return &encode_records[channel].main_normal;
  if (kind == COLUMN_EVENT) return &encode_records[channel].main_event;
  if (kind == COLUMN_SUB) return &substream_records[channel].sub_stream;
  return nullptr;
}

const char* wd1_resolution_text() { return is_video_standard(2) ? "960*576(WD1)" : "960*480(WD1)"; }

namespace {

// Id 0 is shown with the layout's "frame_full" caption; other ids, or a layout without that
// caption, use the device's name.
const char* frame_rate_text(const cap_item& entry) {
  const char* full = entry.id == 0 ? layout_caption("encodeset", "frame_full") : nullptr;
  return full ? full : entry.name;
}

// The entry of the list with the value, or null.
const cap_item* entry_of(const cap_item (&list)[kListSize], uint32_t value) {
  // The test for -1 is needed because -1 cast to unsigned is 4294967295, and a stored value of
  // that size would otherwise match an empty entry.
  for (const cap_item& entry : list)
    if (entry.id != -1 && static_cast<uint32_t>(entry.id) == value) return &entry;
  return nullptr;
}

}  // namespace

// Each text starts as "-" and keeps it when its request fails or the stored value is not in the
// device's list. Resolution and bit rate texts can be built in a local buffer that is reused, so
// the fields must hold copies and not pointers.
stream_value_texts stored_stream_texts(int channel, int kind, const compression_params& block, bool wd1) {
  stream_value_texts texts{"-", "-", "-"};
  const auto number = static_cast<uint32_t>(channel);
  cap_item list[kListSize];
  char name[32];
  if (wd1 && kind != COLUMN_SUB && block.resolution == WD1_RESOLUTION)
    texts.resolution = wd1_resolution_text();
  else if (get_channel_resolutions(number, list, stream_kind(kind)) == 0)
    if (const cap_item* entry = entry_of(list, block.resolution))
      texts.resolution = resolution_text(*entry, name, sizeof name);
  if (get_channel_frame_rates(number, list, stream_kind(kind), block.resolution) == 0)
    if (const cap_item* entry = entry_of(list, block.frame_rate)) texts.frame_rate = frame_rate_text(*entry);
  if (bitrate_to_text(block.video_bitrate, name, sizeof name) >= 0) texts.bitrate = name;
  return texts;
}

// Gathers what the device offers over all resolutions. Frame rates and bit rates are asked for
// once per resolution and appended without removing repeats, so a rate offered at three
// resolutions appears three times. If the resolutions cannot be read, all lists stay empty.
offered_stream_texts offered_texts(int channel, int kind) {
  offered_stream_texts texts;
  const auto number = static_cast<uint32_t>(channel);
  cap_item resolutions[kListSize], list[kListSize];
  if (get_channel_resolutions(number, resolutions, stream_kind(kind)) != 0) return texts;
  texts.resolutions.emplace_back(wd1_resolution_text());
  char name[32];
  for (const cap_item& resolution : resolutions) {
    if (resolution.id == -1) continue;
    texts.resolutions.emplace_back(resolution_text(resolution, name, sizeof name));
    if (get_channel_frame_rates(number, list, stream_kind(kind), resolution.id) == 0)
      for (const cap_item& entry : list)
        if (entry.id != -1) texts.frame_rates.emplace_back(frame_rate_text(entry));
    if (get_channel_bitrates(number, list, stream_kind(kind), resolution.id) == 0)
      for (const cap_item& entry : list)
        if (entry.id != -1) texts.bitrates.emplace_back(entry.name);
  }
  return texts;
}

void fill_resolution_combobox(HWND tab, int channel, int kind, bool with_wd1) {
  const int box = column_id(kind, COL_RESOLUTION);
  send_item(tab, box, MSG_CB_RESET_CONTENT);
  cap_item list[kListSize];
  if (get_channel_resolutions(static_cast<uint32_t>(channel), list, stream_kind(kind)) != 0) {
    show_hint_box("commons", "getrecordhint", tab, BOX_STOP);
    return;
  }
  // Channels 1 to 16 take WD1 from this entry and not from the device list. Channel 3 with its WD1
  // box off gets no WD1 at all, while channel 17 keeps an entry the device itself reports.
  const bool wd1_channel = channel >= 1 && channel <= 16 && channel_supports_wd1(channel);
  if (wd1_channel && with_wd1 && kind != COLUMN_SUB) add(tab, box, WD1_RESOLUTION, wd1_resolution_text());
  for (const cap_item& entry : list) {
    if (entry.id == -1) continue;
    // An analog channel offers WD1 only through the entry above, while its box is checked.
    if (entry.id == WD1_RESOLUTION && channel <= 16) continue;
    char text[16];
    add(tab, box, entry.id, resolution_text(entry, text, sizeof text));
  }
}

// The rates depend on the resolution, so this has to run again after each change of it. The box is
// emptied first; a failed request leaves it empty and shows a hint.
void fill_framerate_combobox(HWND tab, int channel, int kind, int resolution) {
  const int box = column_id(kind, COL_FRAME_RATE);
  send_item(tab, box, MSG_CB_RESET_CONTENT);
  cap_item list[kListSize];
  if (get_channel_frame_rates(static_cast<uint32_t>(channel), list, stream_kind(kind), resolution) != 0) {
    show_hint_box("commons", "getrecordhint", tab, BOX_STOP);
    return;
  }
  for (const cap_item& entry : list)
    if (entry.id != -1) add(tab, box, entry.id, frame_rate_text(entry));
}

// The entry values 0 and 1 equal the column's custom flag, so the flag can be used directly as the
// choice. Value 0 needs a readable bit rate list; value 1 needs a channel from 1 to 16 and a known
// range, and shows it, as in "Custom(32-3072)".
void fill_ratemode_combobox(HWND tab, int channel, int kind, int resolution) {
  const int box = column_id(kind, COL_RATE_MODE);
  send_item(tab, box, MSG_CB_RESET_CONTENT);
  cap_item list[kListSize];
  if (get_channel_bitrates(static_cast<uint32_t>(channel), list, stream_kind(kind), resolution) == 0)
    add_entry(tab, box, value_key_item{"maxratemode_general", 0});
  int minimum = 0, maximum = 0;
  const char* custom = layout_caption("encodeset", "maxratemode_custom");
  if (channel >= 1 && channel <= 16 && custom &&
      get_stream_bitrate_range(stream_kind(kind), channel, &maximum, &minimum, resolution)) {
    char text[96];
    std::snprintf(text, sizeof text, "%s(%d-%d)", custom, minimum, maximum);
    add(tab, box, 1, text);
  }
}

// Leaves the list box visible even when a typed rate is in use, so show_ratelimit_or_custom has to
// run afterwards.
void fill_ratelimit_combobox(HWND tab, int channel, int kind, int resolution) {
  const int box = column_id(kind, COL_RATE_LIST);
  ShowWindow(GetDlgItem(tab, box), SHOW_CMD_SHOW);
  send_item(tab, box, MSG_CB_RESET_CONTENT);
  cap_item list[kListSize];
  if (get_channel_bitrates(static_cast<uint32_t>(channel), list, stream_kind(kind), resolution) != 0) return;
  for (const cap_item& entry : list)
    if (entry.id != -1) add(tab, box, entry.id, entry.name);
}

// The list box and the edit field take turns: exactly one of the two is shown, according to the
// column's flag.
void show_ratelimit_or_custom(HWND tab, int kind) {
  const bool custom = memory_index_flag(kind) != 0;
  ShowWindow(GetDlgItem(tab, column_id(kind, COL_RATE_LIST)), custom ? SHOW_CMD_HIDE : SHOW_CMD_SHOW);
  ShowWindow(GetDlgItem(tab, custom_edit_id(kind)), custom ? SHOW_CMD_SHOW : SHOW_CMD_HIDE);
}

// Takes the resolution from the box and not from the stored block, so the box must already hold
// its choice. Limits of 32 and 3072 give "32~3072" followed by the unit in brackets; without a
// range the text is emptied.
void update_raterange_text(HWND tab, int channel, int kind) {
  int minimum = 0, maximum = 0;
  const int resolution = static_cast<int>(send_item(tab, column_id(kind, COL_RESOLUTION), MSG_CB_GET_CUR_VALUE));
  char text[48] = "";
  if (get_stream_bitrate_range(stream_kind(kind), channel, &maximum, &minimum, resolution)) {
    char unit[24];
    get_kbps_unit(unit, sizeof unit);
    std::snprintf(text, sizeof text, "%d~%d(%s)", minimum, maximum, unit);
  }
  SetWindowText(GetDlgItem(tab, column_id(kind, COL_RANGE)), text);
}

void clear_stream_column(HWND tab, int kind) {
  ShowWindow(GetDlgItem(tab, custom_edit_id(kind)), SHOW_CMD_HIDE);
  ShowWindow(GetDlgItem(tab, column_id(kind, COL_RATE_LIST)), SHOW_CMD_SHOW);
  // Counts on the offsets from COL_STREAM to COL_RATE_LIST being consecutive.
  for (int offset = COL_STREAM; offset <= COL_RATE_LIST; ++offset)
    send_item(tab, column_id(kind, offset), MSG_CB_RESET_CONTENT);
  SetWindowText(GetDlgItem(tab, column_id(kind, COL_RANGE)), "");
}

void enable_stream_column(HWND tab, int kind, bool enable) {
  for (int offset = 0; offset <= COL_RANGE; ++offset) {
    if (kind == COLUMN_SUB && offset == 0) continue;  // the sub-stream tab's camera box
    enable_child(tab, column_id(kind, offset), enable);
  }
  enable_child(tab, custom_edit_id(kind), enable);
}

// Fills the boxes from the stored block, each list before its choice, since a value can only be
// selected once it has been added. The custom flag is derived from the stored bit rate before the
// mode box and the visible rate control are set from it.
void fill_stream_column(HWND tab, int channel, int kind) {
  compression_params* block = column_block(channel, kind);
  if (!block) return;
  // Above channel 16 the event column takes over the normal column's stream type, and this changes
  // the stored event record, not just the display.
  if (kind == COLUMN_EVENT && channel > 16) block->stream_type = encode_records[channel].main_normal.stream_type;
  const int stream = column_id(kind, COL_STREAM);
  send_item(tab, stream, MSG_CB_RESET_CONTENT);
  if (channel <= 16) add_entry(tab, stream, kStreamTypes[0]);
  send_item(tab, stream, MSG_CB_SET_CUR_VALUE, block->stream_type);
  const bool wd1 = kind != COLUMN_SUB && encode_records[channel].wd1;
  fill_resolution_combobox(tab, channel, kind, wd1);
  send_item(tab, column_id(kind, COL_RESOLUTION), MSG_CB_SET_CUR_VALUE, block->resolution);
  const int rate_type = column_id(kind, COL_RATE_TYPE);
  send_item(tab, rate_type, MSG_CB_RESET_CONTENT);
  if (channel <= 16)
    for (const auto& item : kRateTypes) add_entry(tab, rate_type, item);
  send_item(tab, rate_type, MSG_CB_SET_CUR_VALUE, block->bitrate_type);
  const int quality = column_id(kind, COL_QUALITY);
  enable_child(tab, quality, true);
  send_item(tab, quality, MSG_CB_RESET_CONTENT);
  for (const auto& item : kColumnQualities) add_entry(tab, quality, item);
  send_item(tab, quality, MSG_CB_SET_CUR_VALUE, block->quality);
  // Quality is filled and selected before it is disabled, so the box still shows the stored value
  // when the bit rate is constant.
  if (block->bitrate_type == 1) enable_child(tab, quality, false);
  fill_framerate_combobox(tab, channel, kind, block->resolution);
  send_item(tab, column_id(kind, COL_FRAME_RATE), MSG_CB_SET_CUR_VALUE, block->frame_rate);
  char rate_text[32] = "";
  // A return of 1 marks a custom rate; any other result means the value is looked up in the list.
  memory_index_flag(kind) = bitrate_to_text(block->video_bitrate, rate_text, sizeof rate_text) == 1 ? 1 : 0;
  fill_ratemode_combobox(tab, channel, kind, block->resolution);
  send_item(tab, column_id(kind, COL_RATE_MODE), MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(memory_index_flag(kind)));
  fill_ratelimit_combobox(tab, channel, kind, block->resolution);
  show_ratelimit_or_custom(tab, kind);
  if (memory_index_flag(kind))
    SetWindowText(GetDlgItem(tab, custom_edit_id(kind)), rate_text);
  else
    send_item(tab, column_id(kind, COL_RATE_LIST), MSG_CB_SET_CUR_VALUE, block->video_bitrate);
  update_raterange_text(tab, channel, kind);
}

// Checks the typed rate and packs it: the low 21 bits move up by 10 places into bits 10 to 30,
// beside CUSTOM_BITRATE_FLAG, so 1000 is stored as 1024000 plus the flag. On a refused entry the
// user gets a hint, the focus returns to the field, stored is untouched and the result is -1.
int read_custom_bitrate(HWND tab, int channel, int kind, uint32_t* stored) {
  char text[16] = "";
  GetWindowText(GetDlgItem(tab, custom_edit_id(kind)), text, sizeof text);
  // Only whole digits are a rate: "100a" is refused, not read as 100.
  const bool number = text[0] != '\0' && is_digits(text);
  const long kbps = number ? std::strtol(text, nullptr, 10) : -1;
  int minimum = 0, maximum = 0;
  const int resolution = static_cast<int>(send_item(tab, column_id(kind, COL_RESOLUTION), MSG_CB_GET_CUR_VALUE));
  const bool ranged = get_stream_bitrate_range(stream_kind(kind), channel, &maximum, &minimum, resolution);
  // Without a known range any whole number passes. With a range of 32 to 3072, both limits are
  // accepted and 3073 is refused.
  if (!number || (ranged && (kbps < minimum || kbps > maximum))) {
    const char* field = kind == COLUMN_SUB ? "sub_ratelimit" : "ratelimit_title";
    if (ranged)
      show_range_hint("encodeset", field, tab, minimum, maximum);
    else
      show_valid_wanted_hint("encodeset", field, tab);
    SetFocusChild(GetDlgItem(tab, custom_edit_id(kind)));
    return -1;
  }
  *stored = CUSTOM_BITRATE_FLAG | (static_cast<uint32_t>(kbps) & 0x1FFFFF) << 10;
  return 0;
}

// A box without a choice (an empty list) keeps the stored value.
template <typename T>
void read_choice(HWND tab, int id, T& field) {
  const LRESULT value = send_item(tab, id, MSG_CB_GET_CUR_VALUE);
  if (value >= 0) field = static_cast<T>(value);
}

// Copies the boxes into block. With a typed rate the result can be -1; by then the five fields
// above have been written, and only video_bitrate keeps its old value.
int read_stream_column(HWND tab, int channel, int kind, compression_params& block) {
  read_choice(tab, column_id(kind, COL_STREAM), block.stream_type);
  read_choice(tab, column_id(kind, COL_RESOLUTION), block.resolution);
  read_choice(tab, column_id(kind, COL_RATE_TYPE), block.bitrate_type);
  read_choice(tab, column_id(kind, COL_QUALITY), block.quality);
  read_choice(tab, column_id(kind, COL_FRAME_RATE), block.frame_rate);
  if (memory_index_flag(kind)) return read_custom_bitrate(tab, channel, kind, &block.video_bitrate);
  read_choice(tab, column_id(kind, COL_RATE_LIST), block.video_bitrate);
  return 0;
}

// ---- Following a change into the other column.

// The column a change is carried to, or 0.
int mirror_target(int kind, int channel) {
  if (kind == COLUMN_SUB || channel < 1 || channel > ENCODE_CHANNELS) return 0;
  const uint32_t sets = encode_records[channel].parameter_sets;
  if (sets == 1 || sets == 2) return kind == COLUMN_NORMAL ? COLUMN_EVENT : COLUMN_NORMAL;
  if (sets == 3 && kind == COLUMN_NORMAL) return COLUMN_EVENT;
  return 0;
}

// The box is enabled just for the change and then left disabled, so a following column cannot be
// edited by hand.
void mirror_value(HWND tab, int target_id, LRESULT value) {
  enable_child(tab, target_id, true);
  send_item(tab, target_id, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(value));
  enable_child(tab, target_id, false);
}

void mirror_control(HWND tab, int kind, int channel, int offset) {
  const int target = mirror_target(kind, channel);
  if (!target) return;
  mirror_value(tab, column_id(target, offset), send_item(tab, column_id(kind, offset), MSG_CB_GET_CUR_VALUE));
}

void on_resolution_changed(HWND tab, int channel, int kind) {
  // The choices are read before the loop because refilling the lists below discards them.
  const LRESULT resolution = send_item(tab, column_id(kind, COL_RESOLUTION), MSG_CB_GET_CUR_VALUE);
  const LRESULT frame_rate = send_item(tab, column_id(kind, COL_FRAME_RATE), MSG_CB_GET_CUR_VALUE);
  const LRESULT list_value = send_item(tab, column_id(kind, COL_RATE_LIST), MSG_CB_GET_CUR_VALUE);
  // The changed column comes first and its follower second, since the follower copies the flag
  // that the first pass has settled. A target of 0 is skipped.
  const int targets[2] = {kind, mirror_target(kind, channel)};
  char custom_text[16] = "";
  GetWindowText(GetDlgItem(tab, custom_edit_id(kind)), custom_text, sizeof custom_text);
  for (int column : targets) {
    if (!column) continue;
    const bool mirrored = column != kind;
    if (mirrored) mirror_value(tab, column_id(column, COL_RESOLUTION), resolution);
    fill_framerate_combobox(tab, channel, column, static_cast<int>(resolution));
    send_item(tab, column_id(column, COL_FRAME_RATE), MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(frame_rate));
    fill_ratemode_combobox(tab, channel, column, static_cast<int>(resolution));
    if (mirrored) memory_index_flag(column) = memory_index_flag(kind);
    send_item(tab, column_id(column, COL_RATE_MODE), MSG_CB_SET_CUR_VALUE,
              static_cast<WPARAM>(memory_index_flag(column)));
    // The flag is read back from the box because the new resolution may not offer the custom mode.
    // With flag 1 and only the general entry present the box does not return 1, so the flag drops
    // to 0 and the list is shown.
    memory_index_flag(column) = send_item(tab, column_id(column, COL_RATE_MODE), MSG_CB_GET_CUR_VALUE) == 1 ? 1 : 0;
    fill_ratelimit_combobox(tab, channel, column, static_cast<int>(resolution));
    show_ratelimit_or_custom(tab, column);
    if (memory_index_flag(column)) {
      const compression_params* block = column_block(channel, column);
      char text[16] = "";
      if (!mirrored && block) bitrate_to_text(block->video_bitrate, text, sizeof text);
      SetWindowText(GetDlgItem(tab, custom_edit_id(column)), mirrored ? custom_text : text);
    } else {
      send_item(tab, column_id(column, COL_RATE_LIST), MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(list_value));
    }
    update_raterange_text(tab, channel, column);
    // The follower's controls are disabled last, after they have received their values.
    if (mirrored) {
      for (int offset : {COL_FRAME_RATE, COL_RATE_MODE, COL_RATE_LIST})
        enable_child(tab, column_id(column, offset), false);
      enable_child(tab, custom_edit_id(column), false);
    }
  }
}

// Saves the value of the mode being left and restores the one remembered for the mode being
// entered. The control that is hidden first still holds its value, which is why it can be read
// after the switch.
void switch_bitrate_mode(HWND tab, int channel, int kind, bool custom) {
  bitrate_memory_entry* memory = memory_of(kind, channel);
  if (!memory) return;
  memory_index_flag(kind) = custom ? 1 : 0;
  show_ratelimit_or_custom(tab, kind);
  const HWND edit = GetDlgItem(tab, custom_edit_id(kind));
  if (custom) {
    memory->list_value = static_cast<uint32_t>(send_item(tab, column_id(kind, COL_RATE_LIST), MSG_CB_GET_CUR_VALUE));
    // Only the first switch derives the typed rate from the list: the text "1792" gives 1792.
    // Later switches bring back what was last typed, while list_value is saved anew each time.
    if (!memory->set) {
      memory->set = 1;
      char name[32] = "";
      bitrate_to_text(memory->list_value, name, sizeof name);
      memory->custom_kbps = static_cast<uint32_t>(std::strtol(name, nullptr, 10));
    }
    char text[16];
    std::snprintf(text, sizeof text, "%u", memory->custom_kbps);
    SetWindowText(edit, text);
  } else {
    char text[16] = "";
    GetWindowText(edit, text, sizeof text);
    memory->custom_kbps = static_cast<uint32_t>(std::strtol(text, nullptr, 10));
    // Reached when the stored rate was already a custom one, so no list value was ever saved for
    // this channel and the default entry is used.
    if (!memory->set) {
      memory->set = 1;
      memory->list_value = kFirstMemoryListValue;
    }
    send_item(tab, column_id(kind, COL_RATE_LIST), MSG_CB_SET_CUR_VALUE, memory->list_value);
  }
}

void on_ratemode_changed(HWND tab, int channel, int kind) {
  const bool custom = send_item(tab, column_id(kind, COL_RATE_MODE), MSG_CB_GET_CUR_VALUE) != 0;
  switch_bitrate_mode(tab, channel, kind, custom);
  // The follower's mode box is set first, then its controls are switched using its own entry in
  // bitrate_memory.
  if (const int target = mirror_target(kind, channel)) {
    mirror_value(tab, column_id(target, COL_RATE_MODE), custom ? 1 : 0);
    switch_bitrate_mode(tab, channel, target, custom);
  }
}

void on_quality_or_framerate_changed(HWND tab, int channel, int kind, int offset) {
  update_raterange_text(tab, channel, kind);
  mirror_control(tab, kind, channel, offset);
  // The follower's range text is refreshed after its box has been set, and it is worked out from
  // the follower's own resolution box.
  if (const int target = mirror_target(kind, channel)) update_raterange_text(tab, channel, target);
}

void on_ratetype_changed(HWND tab, int channel, int kind) {
  const bool constant = send_item(tab, column_id(kind, COL_RATE_TYPE), MSG_CB_GET_CUR_VALUE) == 1;
  // A constant bit rate disables the quality box of the changed column; any other choice enables
  // it again.
  enable_child(tab, column_id(kind, COL_QUALITY), !constant);
  mirror_control(tab, kind, channel, COL_RATE_TYPE);
}

// Carries over a choice from the list only; a typed rate goes through on_custom_bitrate_edited.
void on_ratelimit_changed(HWND tab, int channel, int kind) { mirror_control(tab, kind, channel, COL_RATE_LIST); }

// Copies the text to the follower as it is typed, without checking it; digits and range are
// checked only when read_custom_bitrate reads the column.
void on_custom_bitrate_edited(HWND tab, int channel, int kind) {
  const int target = mirror_target(kind, channel);
  if (!target) return;
  char text[16] = "";
  GetWindowText(GetDlgItem(tab, custom_edit_id(kind)), text, sizeof text);
  SetWindowText(GetDlgItem(tab, custom_edit_id(target)), text);
}
