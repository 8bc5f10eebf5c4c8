/*
 * Builds the maintenance menu's system information page: a property sheet of six tabs showing
 * device identity, channels, recording, alarms, network and disks. open_systeminfo makes the page,
 * start_systeminfo adds the tabs, and each tab's procedure hands its own "created" function to
 * record_tab_proc. A list tab first gathers the texts its columns may show, so that the widths can
 * be fitted, then creates the list and adds rows. Two tabs change after that: the recording rows
 * are rewritten by a timer, the disk rows on device notices. Both depend on state that outlives
 * one call, the timer and device_notice_window, and close_systeminfo undoes both before it
 * destroys the page.
 */
#include "system/systeminfo_page.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/device/device.h"
#include "core/device/disk_list.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/device/settings_getters.h"
#include "core/pages/app_messages.h"
#include "core/pages/channel_grid.h"
#include "core/pages/disk_rows.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_open.h"
#include "core/pages/page_procs.h"
#include "lumgui/listview.h"
#include "record/encode_columns.h"
#include "record/encode_store.h"
#include "system/control_styles.h"
#include "system/page_helpers.h"

namespace {

constexpr char kSysteminfoSection[] = "systeminfo";
constexpr int kSysteminfoVisit = 99;
// Handed unchanged to SetTimer and ResetTimer, so it counts in the timer's own units.
constexpr int kRefreshPeriod = 10;
// Size of a cell's text buffer with its terminator: at most 127 bytes of text are shown.
constexpr int kCell = 128;
// This and kDarkGrey are indexes into SysPixelIndex, not pixel values; set_info_cell does the
// lookup.
constexpr int kWhite = 15;
constexpr int kDarkGrey = 7;

// In these tables the string is a layout key and the number the stored value; the text shown is
// the key's caption, so it follows the layout's language.
const value_key_item kStreamTypes[] = {{"videostream", 1}, {"comstream", 3}};
const value_key_item kRecordTypes[] = {
    {"recordtype_time", 0},        {"recordtype_motion", 1},       {"recordtype_alarm", 2},
    {"recordtype_motionalarm", 3}, {"recordtype_motion_alarm", 4}, {"recordtype_command", 5},
    {"recordtype_manual", 6},      {"recordtype_vcadetection", 9}, {"recordall", 255}};
// record_row looks up 3 for a channel that records its sub-stream and 0 for the others.
const value_key_item kCompression[] = {{"rec_compress_time", 0}, {"rec_compress_event", 2}, {"rec_compress_sub", 3}};
const value_key_item kRedundancy[] = {{"no", 0}, {"yes", 1}};
const value_key_item kAlarmInputTypes[] = {{"normallyopen", 0}, {"normallyclose", 1}};

// Takes the length from the array's type, so a table can grow without a count to update; a plain
// pointer does not compile here.
template <size_t N>
constexpr int count_of(const value_key_item (&)[N]) {
  return static_cast<int>(N);
}

// What the device reports of a channel's recording.
struct RecordingStatus {
  bool recording;
  int record_type;
  uint32_t current_bitrate;
};

// Picks the fields out of the raw status bytes: byte 0 is the recording flag, byte 3 the record
// type, bytes 8 to 11 the bitrate. The zeroed start makes a status that was not filled in read as
// not recording.
RecordingStatus read_recording_status() {
  channel_stream_status raw{};
  get_channel_stream_status(&raw);
  RecordingStatus s{};
  s.recording = raw.bytes[0] != 0;
  s.record_type = raw.bytes[3];
  // Copied rather than read through a cast pointer, which keeps clear of alignment and aliasing
  // trouble; the four bytes are taken in the machine's own byte order.
  std::memcpy(&s.current_bitrate, raw.bytes + 8, 4);
  return s;
}

// What the channel and alarm tabs show of a channel or an alarm: nothing
// reports these states here, so every one reads 0.
struct ChannelState {
  bool enabled, motion_on, motion_now, tamper_on, tamper_now, loss_on, loss_now, exception_now;
};
struct AlarmInputState {
  bool on, triggered;
  int type;
  // A set of channels, turned into text by format_channel_ranges.
  uint64_t record_channels;
};

// Answers an empty string for an unknown key or an item without a caption, never null, because
// callers build std::string objects from the result and that is undefined for null.
const char* caption_of(const char* key) {
  const ControlLayout* item = layout_item(kSysteminfoSection, key);
  return item && item->caption ? item->caption : "";
}

// Every tab's close button carries PAGE_ID_CLOSE, the one command tab_command acts on.
void create_close_button(HWND tab, const char* key) {
  create_bottom_button(tab, kSysteminfoSection, key, PAGE_ID_CLOSE, kPushButton, kBottomButtonExStyle);
}

// Position and size come from the layout item, so a section without that key gives HWND_INVALID
// and no window. Callers must test for that before they use the list.
HWND create_list_view(HWND tab, const char* key, int id) {
  const ControlLayout* item = layout_item(kSysteminfoSection, key);
  if (!item) return HWND_INVALID;
  const HWND list =
      CreateWindowEx("ListView", "List View", kTreeListStyle, 0x500000, id, item->x, item->y, item->w, item->h, tab, 0);
  if (list != HWND_INVALID) SetNotificationCallback(list, ignore_notification);
  return list;
}

// For lists with fixed columns. The columns are added through the tab and the control id, not the
// handle, so the id must be unique within the tab.
HWND create_list(HWND tab, const char* key, int id, const list_column_def* columns, int count) {
  const HWND list = create_list_view(tab, key, id);
  if (list != HWND_INVALID) fill_list_columns(columns, count, tab, id, kSysteminfoSection);
  return list;
}

// A list whose columns are redivided so that every title and every text its
// cells can show stands whole; what the list cannot give scrolls sideways.
using CellTexts = std::vector<std::vector<std::string>>;
// The outer vector of cells has one entry per column, in the order of columns; rows is the number
// of rows the caller expects to show.
HWND create_fitted_list(HWND tab, const char* key, int id, std::span<const list_column_def> columns,
                        const CellTexts& cells, int rows) {
  const HWND list = create_list_view(tab, key, id);
  if (list != HWND_INVALID)
    fill_fitted_list_columns(columns.data(), static_cast<int>(columns.size()), tab, id, kSysteminfoSection, cells,
                             rows);
  return list;
}

// Answers the new row's handle, which the cell messages need. Callers take 0 and -1 both as
// failure and skip the row.
LRESULT add_row(HWND list, int position) {
  ListViewItemInfo item{};
  item.position = position;
  item.height = list_row_height(current_output);
  return SendMessage(list, MSG_LV_ADD_ITEM, 0, reinterpret_cast<LPARAM>(&item));
}

// The text goes out in a local buffer, cut to 127 bytes if longer. The message is sent, not
// posted, so the buffer is still alive while the list handles it, and callers may reuse their own
// buffer straight afterwards.
void set_info_cell(HWND list, LRESULT row, int column, const char* text, int colour) {
  char copy[kCell];
  std::snprintf(copy, sizeof copy, "%s", text);
  ListViewSubItemInfo cell{};
  cell.column = column;
  cell.text = copy;
  cell.text_colour = SysPixelIndex[colour];
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

// --- device tab

void fill_sysinfo(HWND tab) {
  get_output_session(main_output);
  DeviceConfig config{};
  get_device_config(&config);
  char text[64];
  // The precision stops the read at the end of the field, so a name that fills it without a
  // terminator is not read past.
  std::snprintf(text, sizeof text, "%.*s", static_cast<int>(sizeof config.name), config.name);
  set_item_text(tab, SYSINFO_DEVNAME_ID, text);
  std::snprintf(text, sizeof text, "%.*s", static_cast<int>(sizeof config.text_36 - 1), config.text_36);
  set_item_text(tab, SYSINFO_MODEL_ID, text);
  std::snprintf(text, sizeof text, "%.*s", static_cast<int>(sizeof config.text_100 - 1), config.text_100);
  set_item_text(tab, SYSINFO_SERIAL_ID, text);
  format_version_text(config.build_date, config.software_version, text);
  set_item_text(tab, SYSINFO_MAINVER_ID, text);
  // The version bytes are stored low part first: bytes {3, 2} with build 24, 1, 5 print as "V2.3,
  // Build 240105".
  std::snprintf(text, sizeof text, "V%d.%d, Build %02d%02d%02d", config.second_version[1], config.second_version[0],
                config.second_build_year, config.second_build_month, config.second_build_day);
  set_item_text(tab, SYSINFO_ENCODEVER_ID, text);
}

void sysinfo_created(HWND tab) {
  create_labelled_row(tab, kSysteminfoSection, "encodever", "static", kValueStyle, SYSINFO_ENCODEVER_ID, 0x500000,
                      0x500000);
  create_close_button(tab, "dev_close");
  create_labelled_row(tab, kSysteminfoSection, "devname", "static", kValueStyle, SYSINFO_DEVNAME_ID, 0x500000,
                      0x500000);
  create_labelled_row(tab, kSysteminfoSection, "model", "static", kValueStyle, SYSINFO_MODEL_ID, 0x500000, 0x500000);
  create_labelled_row(tab, kSysteminfoSection, "sequence", "static", kValueStyle, SYSINFO_SERIAL_ID, 0x500000,
                      0x500000);
  create_labelled_row(tab, kSysteminfoSection, "mainver", "static", kValueStyle, SYSINFO_MAINVER_ID, 0x500000,
                      0x500000);
  // Comes last because the values are set by control id, so the labelled rows must already exist.
  fill_sysinfo(tab);
}

// --- channel status tab

const char* detection_state(bool enabled, bool on, bool now) {
  // The order of the tests is the rule: a disabled channel reads as unsupported whatever its other
  // flags say, and an event counts only while its detection is on. So (true, false, true) gives
  // "chanstatus_off" and (true, true, true) gives "chanstatus_happen".
  if (!enabled) return "chanstatus_nonsupport";
  if (!on) return "chanstatus_off";
  return now ? "chanstatus_happen" : "chanstatus_on";
}

constexpr int kChannelColumns = 7;
using ChannelRow = std::array<std::string, kChannelColumns>;

// The array's order is the column order of kAnalog. With an all-zero state, channel 3 gives "A3",
// "Channel3", then the captions for disabled, three times unsupported, and off.
ChannelRow channel_row(int channel, const ChannelState& state) {
  // Unlike the three detections, a disabled channel's exception reads as off, not as unsupported.
  const char* exception =
      !state.enabled ? "chanstatus_off" : (state.exception_now ? "chanstatus_happen" : "chanstatus_on");
  return {"A" + std::to_string(channel),
          "Channel" + std::to_string(channel),
          caption_of(state.enabled ? "chanstatus_enable" : "chanstatus_disable"),
          caption_of(detection_state(state.enabled, state.motion_on, state.motion_now)),
          caption_of(detection_state(state.enabled, state.tamper_on, state.tamper_now)),
          caption_of(detection_state(state.enabled, state.loss_on, state.loss_now)),
          caption_of(exception)};
}

// Every text a column can show: the rows' own, and each state's word.
CellTexts channel_cell_texts() {
  CellTexts cells(kChannelColumns);
  for (int n = 1; n <= device_caps.analog_channels; ++n) {
    const ChannelRow row = channel_row(n, ChannelState{});
    // Only the first two columns differ from channel to channel; the others draw on the fixed sets
    // of words below.
    for (int column = 0; column < 2; ++column) cells[column].push_back(row[column]);
  }
  cells[2] = {caption_of("chanstatus_enable"), caption_of("chanstatus_disable")};
  for (int column = 3; column < 6; ++column)
    cells[column] = {caption_of("chanstatus_nonsupport"), caption_of("chanstatus_off"), caption_of("chanstatus_happen"),
                     caption_of("chanstatus_on")};
  // No unsupported caption here, since channel_row never puts one in this column. A new state word
  // there must be added here too, or the column is not measured for it.
  cells[6] = {caption_of("chanstatus_off"), caption_of("chanstatus_happen"), caption_of("chanstatus_on")};
  return cells;
}

void fill_chanstatus_list(HWND tab) {
  const HWND list = GetDlgItem(tab, SYSINFO_CHANLIST_ID);
  // GetDlgItem answers 0 when the list was never made, for example for want of a layout item.
  if (!list) return;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  const ChannelState state{};
  for (int n = 1; n <= device_caps.analog_channels; ++n) {
    // Channels count from 1 and list positions from 0, so channel 1 sits at position 0.
    const LRESULT row = add_row(list, n - 1);
    if (row == 0 || row == -1) continue;
    const int colour = state.enabled ? kWhite : kDarkGrey;
    const ChannelRow texts = channel_row(n, state);
    for (int column = 0; column < kChannelColumns; ++column)
      set_info_cell(list, row, column, texts[column].c_str(), colour);
  }
}

void chanstatus_created(HWND tab) {
  static const list_column_def kAnalog[] = {
      {"channelno", 0, nullptr}, {"channelname", 0, nullptr}, {"status", 0, nullptr},        {"motion", 0, nullptr},
      {"tampering", 0, nullptr}, {"videoloss", 0, nullptr},   {"videoexception", 0, nullptr}};
  static const list_column_def kNoAnalog[] = {{"channelno", 0, nullptr},          {"channelname", 0, nullptr},
                                              {"status_no_vdexp", 0, nullptr},    {"motion", 0, nullptr},
                                              {"tampering_no_vdexp", 0, nullptr}, {"videoloss", 0, nullptr}};
  // Without analog channels the list has six columns where the rows have seven cells. That cannot
  // clash, because fill_chanstatus_list loops over the same channel count and then adds no row.
  if (device_caps.analog_channels > 0)
    create_fitted_list(tab, "chanlist", SYSINFO_CHANLIST_ID, kAnalog, channel_cell_texts(),
                       device_caps.analog_channels);
  else
    create_list(tab, "chanlist", SYSINFO_CHANLIST_ID, kNoAnalog, 6);
  create_close_button(tab, "chan_close");
  fill_chanstatus_list(tab);
}

// --- record status tab

constexpr int kRecordColumns = 9;
using RecordRow = std::array<std::string, kRecordColumns>;

// Gives the table lookup as a std::string, cut to what kCell holds.
std::string layout_value_text(std::span<const value_key_item> table, const char* section, int value) {
  char text[kCell];
  value_to_layout_text(text, table.data(), static_cast<int>(table.size()), section, value, kCell);
  return text;
}

// A channel's row: the encoding it records with, as the encoding page stores
// it (the sub-stream's when the channel records that one), and what the
// device reports of its recording.
RecordRow record_row(int channel) {
  const encode_record record = fetch_encode_record(channel);
  // This choice steers the whole row: which parameter block is read, which column kind its texts
  // are made for, and which compression caption is shown.
  const bool sub = record.record_stream == 1;
  const compression_params block = sub ? fetch_sub_stream(channel) : record.main_normal;
  const stream_value_texts values =
      stored_stream_texts(channel, sub ? COLUMN_SUB : COLUMN_NORMAL, block, record.wd1 != 0);
  const RecordingStatus status = read_recording_status();
  RecordRow row;
  row[0] = "A" + std::to_string(channel);
  row[1] = caption_of(status.recording ? "recordon" : "recordoff");
  char text[kCell];
  value_or_dash_text(text, kStreamTypes, count_of(kStreamTypes), "typecfg", block.stream_type, kCell);
  row[2] = text;
  row[3] = values.frame_rate;
  // Measured rate before the slash, configured rate after it: 1800 measured with a configured text
  // of "2048" shows as "1800/2048".
  row[4] = std::to_string(status.current_bitrate) + "/" + values.bitrate;
  row[5] = values.resolution;
  // Left empty while the channel is not recording, when the reported type would describe nothing.
  if (status.recording) row[6] = layout_value_text(kRecordTypes, "typecfg", status.record_type);
  row[7] = layout_value_text(kCompression, kSysteminfoSection, sub ? 3 : 0);
  row[8] = layout_value_text(kRedundancy, kSysteminfoSection, record.redundant);
  return row;
}

// Every text a column can show: the rows' own, and each state's word.
CellTexts record_cell_texts() {
  CellTexts cells(kRecordColumns);
  for (int n = 1; n <= device_caps.analog_channels; ++n) {
    const RecordRow row = record_row(n);
    for (int column = 0; column < kRecordColumns; ++column) cells[column].push_back(row[column]);
  }
  // Both kinds are measured for each channel, so the columns still fit after a channel is switched
  // between main and sub-stream and the timer rewrites its row.
  for (int n = 1; n <= device_caps.analog_channels; ++n)
    for (const int kind : {COLUMN_NORMAL, COLUMN_SUB}) {
      const offered_stream_texts offered = offered_texts(n, kind);
      cells[3].insert(cells[3].end(), offered.frame_rates.begin(), offered.frame_rates.end());
      // Same "measured/configured" form as record_row uses, with 0 as the measured part.
      for (const std::string& rate : offered.bitrates) cells[4].push_back("0/" + rate);
      cells[5].insert(cells[5].end(), offered.resolutions.begin(), offered.resolutions.end());
    }
  cells[1] = {caption_of("recordon"), caption_of("recordoff")};
  cells[2] = captions_of(kStreamTypes, "typecfg");
  // value_or_dash_text can show a dash in place of a caption, so the dash is measured as well.
  cells[2].emplace_back("-");
  cells[6] = captions_of(kRecordTypes, "typecfg");
  cells[7] = captions_of(kCompression, kSysteminfoSection);
  cells[8] = captions_of(kRedundancy, kSysteminfoSection);
  return cells;
}

// A refresh rewrites the rows in place, so the row set never flickers.
void fill_recordstatus_list(HWND tab, bool refresh) {
  const HWND list = GetDlgItem(tab, SYSINFO_RECORDLIST_ID);
  if (!list) return;
  if (!refresh) SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  // Holds back repainting while up to nine cells per channel are set. The matching resume stands
  // at the end, so the loop must skip failed rows with continue and never return.
  SendMessage(list, MSG_LV_SUSPEND_REFRESH, 0, 0);
  for (int n = 1; n <= device_caps.analog_channels; ++n) {
    const LRESULT row =
        refresh ? SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, static_cast<WPARAM>(n - 1), 0) : add_row(list, n - 1);
    if (row == 0 || row == -1) continue;
    const RecordRow texts = record_row(n);
    for (int column = 0; column < kRecordColumns; ++column)
      set_info_cell(list, row, column, texts[column].c_str(), kDarkGrey);
  }
  SendMessage(list, MSG_LV_RESUME_REFRESH, 0, 0);
}

void recordstatus_created(HWND tab) {
  static const list_column_def kColumns[] = {
      {"channelno", 0, nullptr},  {"recordstatus", 0, nullptr},  {"streamtype", 0, nullptr},
      {"framerate", 0, nullptr},  {"bitrate", 0, nullptr},       {"resolution", 0, nullptr},
      {"recordtype", 0, nullptr}, {"compressparam", 0, nullptr}, {"redundancy", 0, nullptr}};
  create_fitted_list(tab, "recordlist", SYSINFO_RECORDLIST_ID, kColumns, record_cell_texts(),
                     device_caps.analog_channels);
  create_close_button(tab, "record_close");
  fill_recordstatus_list(tab, false);
  // Restarts the tab's timer if it is already running, so the tab has one refresh timer and not
  // two. Its ticks arrive in systeminfo_recordstatus_proc, and stop_refresh_timers ends it.
  if (IsTimerInstalled(tab, TIMER_SYSINFO_REFRESH))
    ResetTimer(tab, TIMER_SYSINFO_REFRESH, kRefreshPeriod);
  else
    SetTimer(tab, TIMER_SYSINFO_REFRESH, kRefreshPeriod);
}

// --- alarm status tab

constexpr int kAlarmColumns = 5;
using AlarmRow = std::array<char[kCell], kAlarmColumns>;

// Inputs come first, then outputs, with one iterator running through both loops: 4 inputs and 1
// output make five rows, the output at index 4. The vector is sized beforehand, so the loops must
// advance exactly as often as the two counts say.
std::vector<AlarmRow> alarm_rows() {
  const int inputs = device_caps.alarm_inputs, outputs = device_caps.alarm_outputs;
  // Negative counts are raised to 0 before the cast, which would otherwise turn them into a huge
  // size.
  std::vector<AlarmRow> rows(static_cast<size_t>(std::max(inputs, 0) + std::max(outputs, 0)));
  auto row = rows.begin();
  for (int i = 1; i <= device_caps.alarm_inputs; ++i, ++row) {
    const AlarmInputState state{};
    auto& cells = *row;
    format_local_alarm_name(cells[0], kCell, 0, i);
    cells[1][0] = 0;
    value_to_layout_text(cells[2], kAlarmInputTypes, count_of(kAlarmInputTypes), "typecfg", state.type, kCell);
    const char* status = !state.on ? "chanstatus_off" : (state.triggered ? "chanstatus_happen" : "chanstatus_on");
    std::snprintf(cells[3], kCell, "%s", caption_of(status));
    format_channel_ranges(cells[4], kCell, state.record_channels);
  }
  for (int j = 1; j <= device_caps.alarm_outputs; ++j, ++row) {
    const bool triggered = false;
    auto& cells = *row;
    format_local_alarm_name(cells[0], kCell, 1, j);
    cells[1][0] = 0;
    std::snprintf(cells[2], kCell, "%s", caption_of("chanstatus_nonsupport"));
    std::snprintf(cells[3], kCell, "%s", caption_of(triggered ? "chanstatus_happen" : "chanstatus_on"));
    cells[4][0] = 0;
  }
  return rows;
}

// Columns 2 and 3 drop the texts taken from the rows in favour of every caption they may show; the
// unsupported caption is added to column 2 because output rows show it as their type.
CellTexts alarm_cell_texts(const std::vector<AlarmRow>& rows) {
  CellTexts cells(kAlarmColumns);
  for (const AlarmRow& row : rows)
    for (int column = 0; column < kAlarmColumns; ++column) cells[column].emplace_back(row[column]);
  cells[2] = captions_of(kAlarmInputTypes, "typecfg");
  cells[2].emplace_back(caption_of("chanstatus_nonsupport"));
  cells[3] = {caption_of("chanstatus_off"), caption_of("chanstatus_happen"), caption_of("chanstatus_on")};
  return cells;
}

void alarmstatus_created(HWND tab) {
  static const list_column_def kColumns[] = {{"alarmsequence", 0, nullptr},
                                             {"alarmdevice", 0, nullptr},
                                             {"alarmtype", 0, nullptr},
                                             {"alarminoutstatus", 0, nullptr},
                                             {"trigrecordchan", 0, nullptr}};
  // Built once and used twice, for the column widths and for the rows, so both see the same texts.
  const std::vector<AlarmRow> rows = alarm_rows();
  const HWND list = create_fitted_list(tab, "alarmlist", SYSINFO_ALARMLIST_ID, kColumns, alarm_cell_texts(rows),
                                       static_cast<int>(rows.size()));
  create_close_button(tab, "alarm_close");
  if (list == HWND_INVALID) return;
  // The row is passed as the address of its first cell and a column count; the later cells follow
  // at steps of kCell bytes.
  for (size_t i = 0; i < rows.size(); ++i) list_add_row(list, static_cast<int>(i), kAlarmColumns, rows[i][0]);
}

// --- network status tab

void netstatus_created(HWND tab) {
  static const list_column_def kOneNic[] = {{"nicno_1nic", 0, nullptr}, {"netnic1_1nic", 0, nullptr}};
  static const list_column_def kTwoNics[] = {
      {"nicno_2nic", 0, nullptr}, {"netnic1_nic", 0, nullptr}, {"netnic2_nic", 0, nullptr}};
  // Two or more network cards give a column for each of two cards beside the label column; any
  // smaller count gives the single-card form.
  if (device_caps.nic_count >= 2)
    create_list(tab, "netlist", SYSINFO_NETLIST_ID, kTwoNics, 3);
  else
    create_list(tab, "netlist", SYSINFO_NETLIST_ID, kOneNic, 2);
  create_close_button(tab, "net_close");
}

// --- disk status tab

disk_list_record read_disks() {
  disk_list_record list{};
  disk_device.get_disk_list(&list);
  list.count = std::clamp(list.count, 0, DISK_LIST_MAX);
  return list;
}

void set_size_cell(HWND list, LRESULT row, int column, uint32_t megabytes) {
  char text[kCell];
  // Widened to 64 bits before the multiplication: 5000 megabytes is already more bytes than 32
  // bits can count.
  format_size_text(text, sizeof text, int64_t{megabytes} * kMegabyte);
  set_info_cell(list, row, column, text, kWhite);
}

// The cells that can change while the page is open: status, capacity and free space. A full fill
// and a single-row refresh share it, so both show them alike.
void set_hdd_state_cells(HWND list, LRESULT row, const disk_info& disk) {
  char text[kCell];
  disk_status_text(text, static_cast<int>(disk.status), kCell);
  set_info_cell(list, row, 1, text, kWhite);
  set_size_cell(list, row, 2, disk.capacity);
  set_size_cell(list, row, 3, disk.free);
}

// Takes bytes, whereas disk_info holds megabytes; callers multiply first.
void set_hdd_totals(HWND tab, int64_t total, int64_t free) {
  char text[16];
  format_size_text(text, sizeof text, total);
  set_item_text(tab, SYSINFO_HDDTOTAL_ID, text);
  format_size_text(text, sizeof text, free);
  set_item_text(tab, SYSINFO_HDDFREE_ID, text);
}

void fill_hddstatus_list(HWND tab) {
  const HWND list = GetDlgItem(tab, SYSINFO_HDDLIST_ID);
  if (list) {
    SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
    const disk_list_record disks = read_disks();
    for (int i = 0; i < disks.count; ++i) {
      const disk_info& disk = disks.disks[i];
      // Row i holds disks[i]. on_hddstatus_notice finds rows by that same index, so the order must
      // not change here alone.
      const LRESULT row = add_row(list, i);
      if (row == 0 || row == -1) continue;
      char text[kCell];
      std::snprintf(text, sizeof text, "%d", disk_number_of(disk));
      set_info_cell(list, row, 0, text, kWhite);
      set_hdd_state_cells(list, row, disk);
      disk_attribute_text(text, disk, kCell);
      set_info_cell(list, row, 4, text, kWhite);
      disk_type_text(text, disk, kCell);
      set_info_cell(list, row, 5, text, kWhite);
      std::snprintf(text, sizeof text, "%d", disk.group);
      set_info_cell(list, row, 6, text, kWhite);
    }
  }
  set_hdd_totals(tab, 0, 0);
}

void refresh_hddstatus_row(HWND tab, int index, LRESULT row) {
  const disk_list_record disks = read_disks();
  // The disks are read again here, so the list may have become shorter since the index was looked
  // up.
  if (index >= disks.count) return;
  const disk_info& disk = disks.disks[index];
  set_hdd_state_cells(GetDlgItem(tab, SYSINFO_HDDLIST_ID), row, disk);
  if (disk.status != 11) set_hdd_totals(tab, int64_t{disk.capacity} * kMegabyte, int64_t{disk.free} * kMegabyte);
}

// Kind 1 rebuilds the whole list; any other kind updates one disk's row. A disk that is not known,
// or that has no row yet, is passed over in silence.
void on_hddstatus_notice(HWND tab, WPARAM number_minus_one, LPARAM kind) {
  if (kind == 1) {
    fill_hddstatus_list(tab);
    return;
  }
  const int index = disk_index_of_number(static_cast<int>(number_minus_one));
  if (index < 0) return;
  const LRESULT row =
      SendDlgItemMessage(tab, SYSINFO_HDDLIST_ID, MSG_LV_GET_ITEM_BY_INDEX, static_cast<WPARAM>(index), 0);
  if (row == 0 || row == -1) return;
  refresh_hddstatus_row(tab, index, row);
}

// The disk lists' texts in this list's column order.
CellTexts hdd_cell_texts() {
  CellTexts disk = disk_cell_texts();
  // Reorders by position: this list shows status second, where the disk lists keep it third, and
  // free space fourth, where they keep it sixth. A change to the column order of either must be
  // carried over here.
  return {disk[0], disk[2], disk[1], disk[5], disk[3], disk[4], disk[6]};
}

void hddstatus_created(HWND tab) {
  create_labelled_row(tab, kSysteminfoSection, "hddfree", "static", kValueStyle, SYSINFO_HDDFREE_ID, 0x500000,
                      0x500000);
  create_close_button(tab, "hdd_close");
  static const list_column_def kColumns[] = {
      {"listv_no", 0, nullptr},   {"listv_status", 0, nullptr}, {"listv_size", 0, nullptr}, {"listv_free", 0, nullptr},
      {"listv_attr", 0, nullptr}, {"listv_type", 0, nullptr},   {"listv_group", 0, nullptr}};
  create_fitted_list(tab, "hddlist", SYSINFO_HDDLIST_ID, kColumns, hdd_cell_texts(), read_disks().count);
  create_labelled_row(tab, kSysteminfoSection, "hddtotal", "static", kValueStyle, SYSINFO_HDDTOTAL_ID, 0x500000,
                      0x500000);
  // Both total labels must exist by now, since filling the list also sets their texts.
  fill_hddstatus_list(tab);
  // Set last, when the list and labels that a notice would update are in place. close_systeminfo
  // takes it back.
  device_notice_window = tab;
}

// --- the tabs and the page

void tab_command(HWND, int id, int) {
  // The request goes to the menu window, not to this page, so the button closes by way of the
  // menu.
  if (id == PAGE_ID_CLOSE) SendMessage(maintenancemenu_window, MSG_CLOSE_REQUEST, 0, 0);
}

// What the six tab procedures have in common; they differ in the function that builds the tab and
// in the messages they take out beforehand.
LRESULT sysinfo_tab(HWND tab, int message, WPARAM wParam, LPARAM lParam, void (*created)(HWND)) {
  return record_tab_proc(tab, message, wParam, lParam, created, tab_command, nullptr);
}

LRESULT systeminfo_sysinfo_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return sysinfo_tab(tab, message, wParam, lParam, sysinfo_created);
}

LRESULT systeminfo_chanstatus_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return sysinfo_tab(tab, message, wParam, lParam, chanstatus_created);
}

LRESULT systeminfo_recordstatus_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  // Only this timer's ticks are taken; other timers go on to the shared handler.
  if (message == MSG_TIMER_FIRED && static_cast<int>(wParam) == TIMER_SYSINFO_REFRESH) {
    fill_recordstatus_list(tab, true);
    return 0;
  }
  return sysinfo_tab(tab, message, wParam, lParam, recordstatus_created);
}

LRESULT systeminfo_alarmstatus_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return sysinfo_tab(tab, message, wParam, lParam, alarmstatus_created);
}

LRESULT systeminfo_netstatus_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return sysinfo_tab(tab, message, wParam, lParam, netstatus_created);
}

LRESULT systeminfo_hddstatus_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_APP_DEVICE_NOTIFY) {
    on_hddstatus_notice(tab, wParam, lParam);
    return 0;
  }
  return sysinfo_tab(tab, message, wParam, lParam, hddstatus_created);
}

// The order of the calls fixes each tab's index, and hide_channel_tabs names its tabs by index, so
// a tab inserted before the record status one means changing the numbers there.
void add_systeminfo_tabs(HWND page) {
  const HWND sheet = create_item_sheet(page, kSysteminfoSection, "tab_systeminfo");
  if (sheet == HWND_INVALID) return;
  add_item_tab(sheet, kSysteminfoSection, "tab_systeminfo_sysinfo", systeminfo_sysinfo_proc);
  add_item_tab(sheet, kSysteminfoSection, "tab_systeminfo_chanstatus", systeminfo_chanstatus_proc);
  add_item_tab(sheet, kSysteminfoSection, "tab_systeminfo_recordstatus", systeminfo_recordstatus_proc);
  add_item_tab(sheet, kSysteminfoSection, "tab_systeminfo_alarmstatus", systeminfo_alarmstatus_proc);
  add_item_tab(sheet, kSysteminfoSection, "tab_systeminfo_netstatus", systeminfo_netstatus_proc);
  add_item_tab(sheet, kSysteminfoSection, "tab_systeminfo_hddstatus", systeminfo_hddstatus_proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

// Indexes 1 and 2 are the channel status and record status tabs. They are hidden after being
// added, not left out, so the set of tabs is built the same way in either case.
void hide_channel_tabs(HWND page) {
  for (const WPARAM index : {WPARAM{1}, WPARAM{2}})
    SendDlgItemMessage(page, PAGE_PROPSHEET_ID, MSG_PS_SHOW_PAGE, index, 0);
}

void start_systeminfo(HWND page) {
  add_systeminfo_tabs(page);
  // Must follow the adding of the tabs, as there is nothing to hide before it.
  if (!has_channel_for_feature(0)) hide_channel_tabs(page);
}

// The refresh timer lives on the record status tab, so it is stopped there.
void stop_refresh_timers(HWND page) {
  const HWND sheet = GetDlgItem(page, PAGE_PROPSHEET_ID);
  // Without a sheet the count is 0, so the loop never sends to a null window.
  const int pages = sheet ? static_cast<int>(SendMessage(sheet, MSG_PS_GET_PAGE_COUNT, 0, 0)) : 0;
  // Asks every tab rather than naming the record status one by index, so it keeps working if the
  // tabs are reordered.
  for (int i = 0; i < pages; ++i) {
    const HWND tab = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, static_cast<WPARAM>(i), 0));
    if (tab && tab != HWND_INVALID && IsTimerInstalled(tab, TIMER_SYSINFO_REFRESH))
      KillTimer(tab, TIMER_SYSINFO_REFRESH);
  }
}

// The order matters: the shared handles are cleared first so that nothing is directed at a window
// about to go, the timers are stopped while their tabs still exist, and the thread cleanup comes
// after the window is destroyed.
void close_systeminfo(HWND page) {
  device_notice_window = HWND_INVALID;
  maintenancemenu_page = HWND_INVALID;
  stop_refresh_timers(page);
  if (IsTimerInstalled(page, TIMER_SYSINFO_REFRESH)) KillTimer(page, TIMER_SYSINFO_REFRESH);
  DestroyMainWindow(page);
  MainWindowThreadCleanup(page);
}

LRESULT systeminfo_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  // Ties the page to the maintenance menu: the variable that holds its handle, the function for
  // its tab key, and the one that closes it. Static, so it is built once and its address stays
  // valid between messages.
  static const menu_page_kind kKind{&maintenancemenu_page, maintenance_page_tab_key, close_systeminfo};
  return menu_page_proc(page, message, wParam, lParam, start_systeminfo, kKind);
}

}  // namespace

// Answers 0 whether or not a page was made, so the result says nothing about success.
int open_systeminfo(HWND menu) {
  create_menu_page(menu, kSysteminfoSection, "win_systeminfo", kSysteminfoVisit, systeminfo_proc,
                   maintenancemenu_content_rect);
  return 0;
}
