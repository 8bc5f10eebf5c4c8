#include "system/systeminfo_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/app_messages.h"
#include "core/channel_grid.h"
#include "core/device.h"
#include "core/formatting.h"
#include "core/layout_text.h"
#include "core/menu_page_slots.h"
#include "core/outputs.h"
#include "core/page_framework.h"
#include "core/rights.h"
#include "core/settings_getters.h"
#include "core/submenus.h"
#include "lumgui/listview.h"
#include "core/disk_list.h"
#include "core/page_open.h"
#include "core/page_procs.h"
#include "system/control_styles.h"
#include "system/page_helpers.h"

namespace {

constexpr char kSysteminfoSection[] = "systeminfo";
constexpr int kSysteminfoVisit = 99;
constexpr int kRefreshPeriod = 10;
constexpr int kCell = 128;
constexpr int kWhite = 15;
constexpr int kDarkGrey = 7;

const value_key_item kStreamTypes[] = {{"videostream", 1}, {"comstream", 3}};
const value_key_item kFrameRates[] = {
    {"25(PAL)/30(NTSC)", 0}, {"22fps", 1},   {"20fps", 2},   {"18fps", 3},    {"16fps", 4},    {"15fps", 5},
    {"12fps", 6},            {"10fps", 7},   {"8fps", 8},    {"6fps", 9},     {"4fps", 10},    {"2fps", 11},
    {"1fps", 12},            {"1/2fps", 13}, {"1/4fps", 14}, {"1/8fps", 15},  {"1/16fps", 16}, {"7fps", 17},
    {"5fps", 18},            {"3fps", 19},   {"9fps", 20}};
const value_key_item kRecordTypes[] = {
    {"recordtype_time", 0},         {"recordtype_motion", 1},  {"recordtype_alarm", 2},
    {"recordtype_motionalarm", 3},  {"recordtype_motion_alarm", 4}, {"recordtype_command", 5},
    {"recordtype_manual", 6},       {"recordtype_vcadetection", 9}, {"recordall", 255}};
const value_key_item kCompression[] = {{"rec_compress_time", 0}, {"rec_compress_event", 2}, {"rec_compress_sub", 3}};
const value_key_item kRedundancy[] = {{"no", 0}, {"yes", 1}};
const value_key_item kAlarmInputTypes[] = {{"normallyopen", 0}, {"normallyclose", 1}};

template <size_t N>
constexpr int count_of(const value_key_item (&)[N]) {
  return static_cast<int>(N);
}

// The fields of a channel's stream status record the page shows.
struct StreamStatus {
  int recording, stream_type, record_type, compression, redundancy;
  int32_t max_bitrate;
  uint32_t current_bitrate;
  int frame_rate;
};

StreamStatus read_stream_status() {
  channel_stream_status raw{};
  get_channel_stream_status(&raw);
  StreamStatus s{};
  s.recording = raw.bytes[0];
  s.stream_type = raw.bytes[2];
  s.record_type = raw.bytes[3];
  std::memcpy(&s.max_bitrate, raw.bytes + 4, 4);
  std::memcpy(&s.current_bitrate, raw.bytes + 8, 4);
  std::memcpy(&s.frame_rate, raw.bytes + 12, 4);
  s.compression = raw.bytes[16];
  s.redundancy = raw.bytes[17];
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
  uint64_t record_channels;
};

const char* caption_of(const char* key) {
  const ControlLayout* item = layout_item(kSysteminfoSection, key);
  return item && item->caption ? item->caption : "";
}

void create_close_button(HWND tab, const char* key) {
  create_bottom_button(tab, kSysteminfoSection, key, PAGE_ID_CLOSE, kPushButton, kBottomButtonExStyle);
}

HWND create_list(HWND tab, const char* key, int id, const list_column_def* columns, int count) {
  const ControlLayout* item = layout_item(kSysteminfoSection, key);
  if (!item) return HWND_INVALID;
  const HWND list = CreateWindowEx("ListView", "List View", kTreeListStyle, 0x500000, id, item->x, item->y, item->w,
                                   item->h, tab, 0);
  if (list == HWND_INVALID) return list;
  SetNotificationCallback(list, ignore_notification);
  fill_list_columns(columns, count, tab, id, kSysteminfoSection);
  return list;
}

LRESULT add_row(HWND list, int position) {
  ListViewItemInfo item{};
  item.position = position;
  item.height = list_row_height(current_output);
  return SendMessage(list, MSG_LV_ADD_ITEM, 0, reinterpret_cast<LPARAM>(&item));
}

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
  std::snprintf(text, sizeof text, "%.*s", static_cast<int>(sizeof config.name), config.name);
  set_item_text(tab, SYSINFO_DEVNAME_ID, text);
  std::snprintf(text, sizeof text, "%.*s", static_cast<int>(sizeof config.text_36 - 1), config.text_36);
  set_item_text(tab, SYSINFO_MODEL_ID, text);
  std::snprintf(text, sizeof text, "%.*s", static_cast<int>(sizeof config.text_100 - 1), config.text_100);
  set_item_text(tab, SYSINFO_SERIAL_ID, text);
  format_version_text(config.build_date, config.software_version, text);
  set_item_text(tab, SYSINFO_MAINVER_ID, text);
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
  fill_sysinfo(tab);
}

// --- channel status tab

const char* detection_state(bool enabled, bool on, bool now) {
  if (!enabled) return "chanstatus_nonsupport";
  if (!on) return "chanstatus_off";
  return now ? "chanstatus_happen" : "chanstatus_on";
}

void fill_chanstatus_list(HWND tab) {
  const HWND list = GetDlgItem(tab, SYSINFO_CHANLIST_ID);
  if (!list) return;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  const ChannelState state{};
  for (int n = 1; n <= device_caps.analog_channels; ++n) {
    const LRESULT row = add_row(list, n - 1);
    if (row == 0 || row == -1) continue;
    const int colour = state.enabled ? kWhite : kDarkGrey;
    char text[kCell];
    std::snprintf(text, sizeof text, "A%d", n);
    set_info_cell(list, row, 0, text, colour);
    std::snprintf(text, sizeof text, "Channel%d", n);
    set_info_cell(list, row, 1, text, colour);
    set_info_cell(list, row, 2, caption_of(state.enabled ? "chanstatus_enable" : "chanstatus_disable"), colour);
    set_info_cell(list, row, 3, caption_of(detection_state(state.enabled, state.motion_on, state.motion_now)), colour);
    set_info_cell(list, row, 4, caption_of(detection_state(state.enabled, state.tamper_on, state.tamper_now)), colour);
    set_info_cell(list, row, 5, caption_of(detection_state(state.enabled, state.loss_on, state.loss_now)), colour);
    const char* exception =
        !state.enabled ? "chanstatus_off" : (state.exception_now ? "chanstatus_happen" : "chanstatus_on");
    set_info_cell(list, row, 6, caption_of(exception), colour);
  }
}

void chanstatus_created(HWND tab) {
  static const list_column_def kAnalog[] = {{"channelno", 0, nullptr}, {"channelname", 0, nullptr},
                                            {"status", 0, nullptr},    {"motion", 0, nullptr},
                                            {"tampering", 0, nullptr}, {"videoloss", 0, nullptr},
                                            {"videoexception", 0, nullptr}};
  static const list_column_def kNoAnalog[] = {{"channelno", 0, nullptr},          {"channelname", 0, nullptr},
                                              {"status_no_vdexp", 0, nullptr},    {"motion", 0, nullptr},
                                              {"tampering_no_vdexp", 0, nullptr}, {"videoloss", 0, nullptr}};
  if (device_caps.analog_channels > 0)
    create_list(tab, "chanlist", SYSINFO_CHANLIST_ID, kAnalog, 7);
  else
    create_list(tab, "chanlist", SYSINFO_CHANLIST_ID, kNoAnalog, 6);
  create_close_button(tab, "chan_close");
  fill_chanstatus_list(tab);
}

// --- record status tab

void set_record_cells(HWND list, LRESULT row, int channel, const StreamStatus& s) {
  char text[kCell];
  std::snprintf(text, sizeof text, "A%d", channel);
  set_info_cell(list, row, 0, text, kDarkGrey);
  set_info_cell(list, row, 1, caption_of(s.recording ? "recordon" : "recordoff"), kDarkGrey);
  value_or_dash_text(text, kStreamTypes, count_of(kStreamTypes), "typecfg", s.stream_type, kCell);
  set_info_cell(list, row, 2, text, kDarkGrey);
  if (s.frame_rate != 0)
    value_to_text(kFrameRates, count_of(kFrameRates), s.frame_rate, text, kCell);
  else
    std::snprintf(text, sizeof text, "%sfps", "25");
  set_info_cell(list, row, 3, text, kDarkGrey);
  char rate[64];
  if (bitrate_to_text(static_cast<uint32_t>(s.max_bitrate), rate, sizeof rate) < 0)
    std::snprintf(text, sizeof text, "-");
  else
    std::snprintf(text, sizeof text, "%u/%s", s.current_bitrate, rate);
  set_info_cell(list, row, 4, text, kDarkGrey);
  // Nothing reports a channel's resolution here.
  set_info_cell(list, row, 5, "-", kDarkGrey);
  text[0] = 0;
  if (s.recording) value_to_layout_text(text, kRecordTypes, count_of(kRecordTypes), "typecfg", s.record_type, kCell);
  set_info_cell(list, row, 6, text, kDarkGrey);
  value_to_layout_text(text, kCompression, count_of(kCompression), kSysteminfoSection, s.compression, kCell);
  set_info_cell(list, row, 7, text, kDarkGrey);
  value_to_layout_text(text, kRedundancy, count_of(kRedundancy), kSysteminfoSection, s.redundancy, kCell);
  set_info_cell(list, row, 8, text, kDarkGrey);
}

// A refresh rewrites the rows in place, so the row set never flickers.
void fill_recordstatus_list(HWND tab, bool refresh) {
  const HWND list = GetDlgItem(tab, SYSINFO_RECORDLIST_ID);
  if (!list) return;
  if (!refresh) SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  SendMessage(list, MSG_LV_SUSPEND_REFRESH, 0, 0);
  for (int n = 1; n <= device_caps.analog_channels; ++n) {
    const StreamStatus status = read_stream_status();
    const LRESULT row = refresh ? SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, static_cast<WPARAM>(n - 1), 0)
                                : add_row(list, n - 1);
    if (row == 0 || row == -1) continue;
    set_record_cells(list, row, n, status);
  }
  SendMessage(list, MSG_LV_RESUME_REFRESH, 0, 0);
}

void recordstatus_created(HWND tab) {
  static const list_column_def kColumns[] = {
      {"channelno", 0, nullptr},  {"recordstatus", 0, nullptr}, {"streamtype", 0, nullptr},
      {"framerate", 0, nullptr},  {"bitrate", 0, nullptr},      {"resolution", 0, nullptr},
      {"recordtype", 0, nullptr}, {"compressparam", 0, nullptr}, {"redundancy", 0, nullptr}};
  create_list(tab, "recordlist", SYSINFO_RECORDLIST_ID, kColumns, 9);
  create_close_button(tab, "record_close");
  fill_recordstatus_list(tab, false);
  if (IsTimerInstalled(tab, TIMER_SYSINFO_REFRESH))
    ResetTimer(tab, TIMER_SYSINFO_REFRESH, kRefreshPeriod);
  else
    SetTimer(tab, TIMER_SYSINFO_REFRESH, kRefreshPeriod);
}

// --- alarm status tab

void fill_alarmstatus_list(HWND tab) {
  const HWND list = GetDlgItem(tab, SYSINFO_ALARMLIST_ID);
  if (!list) return;
  char local[64];
  const char* local_caption = layout_caption("commons", "local");
  std::snprintf(local, sizeof local, "%s", local_caption ? local_caption : "");
  char cells[5][kCell];
  for (int i = 1; i <= device_caps.alarm_inputs; ++i) {
    const AlarmInputState state{};
    std::snprintf(cells[0], kCell, "%s<-%d", local, i);
    cells[1][0] = 0;
    value_to_layout_text(cells[2], kAlarmInputTypes, count_of(kAlarmInputTypes), "typecfg", state.type, kCell);
    const char* status = !state.on ? "chanstatus_off" : (state.triggered ? "chanstatus_happen" : "chanstatus_on");
    std::snprintf(cells[3], kCell, "%s", caption_of(status));
    format_channel_ranges(cells[4], kCell, state.record_channels);
    list_add_row(list, i - 1, 5, cells[0]);
  }
  for (int j = 1; j <= device_caps.alarm_outputs; ++j) {
    const bool triggered = false;
    std::snprintf(cells[0], kCell, "%s->%d", local, j);
    cells[1][0] = 0;
    std::snprintf(cells[2], kCell, "%s", caption_of("chanstatus_nonsupport"));
    std::snprintf(cells[3], kCell, "%s", caption_of(triggered ? "chanstatus_happen" : "chanstatus_on"));
    cells[4][0] = 0;
    list_add_row(list, device_caps.alarm_inputs + j - 1, 5, cells[0]);
  }
}

void alarmstatus_created(HWND tab) {
  static const list_column_def kColumns[] = {{"alarmsequence", 0, nullptr},
                                             {"alarmdevice", 0, nullptr},
                                             {"alarmtype", 0, nullptr},
                                             {"alarminoutstatus", 0, nullptr},
                                             {"trigrecordchan", 0, nullptr}};
  create_list(tab, "alarmlist", SYSINFO_ALARMLIST_ID, kColumns, 5);
  create_close_button(tab, "alarm_close");
  fill_alarmstatus_list(tab);
}

// --- network status tab

void netstatus_created(HWND tab) {
  static const list_column_def kOneNic[] = {{"nicno_1nic", 0, nullptr}, {"netnic1_1nic", 0, nullptr}};
  static const list_column_def kTwoNics[] = {
      {"nicno_2nic", 0, nullptr}, {"netnic1_nic", 0, nullptr}, {"netnic2_nic", 0, nullptr}};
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
  format_size_text(text, sizeof text, int64_t{megabytes} * kMegabyte);
  set_info_cell(list, row, column, text, kWhite);
}

void set_hdd_state_cells(HWND list, LRESULT row, const disk_info& disk) {
  char text[kCell];
  disk_status_text(text, static_cast<int>(disk.status), kCell);
  set_info_cell(list, row, 1, text, kWhite);
  set_size_cell(list, row, 2, disk.capacity);
  set_size_cell(list, row, 3, disk.free);
}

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
  if (index >= disks.count) return;
  const disk_info& disk = disks.disks[index];
  set_hdd_state_cells(GetDlgItem(tab, SYSINFO_HDDLIST_ID), row, disk);
  if (disk.status != 11) set_hdd_totals(tab, int64_t{disk.capacity} * kMegabyte, int64_t{disk.free} * kMegabyte);
}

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

void hddstatus_created(HWND tab) {
  create_labelled_row(tab, kSysteminfoSection, "hddfree", "static", kValueStyle, SYSINFO_HDDFREE_ID, 0x500000,
                      0x500000);
  create_close_button(tab, "hdd_close");
  static const list_column_def kColumns[] = {{"listv_no", 0, nullptr},   {"listv_status", 0, nullptr},
                                             {"listv_size", 0, nullptr}, {"listv_free", 0, nullptr},
                                             {"listv_attr", 0, nullptr}, {"listv_type", 0, nullptr},
                                             {"listv_group", 0, nullptr}};
  create_list(tab, "hddlist", SYSINFO_HDDLIST_ID, kColumns, 7);
  create_labelled_row(tab, kSysteminfoSection, "hddtotal", "static", kValueStyle, SYSINFO_HDDTOTAL_ID, 0x500000,
                      0x500000);
  fill_hddstatus_list(tab);
  device_notice_window = tab;
}

// --- the tabs and the page

void tab_command(HWND, int id, int) {
  if (id == PAGE_ID_CLOSE) SendMessage(maintenancemenu_window, MSG_CLOSE_REQUEST, 0, 0);
}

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

void hide_channel_tabs(HWND page) {
  for (const WPARAM index : {WPARAM{1}, WPARAM{2}})
    SendDlgItemMessage(page, PAGE_PROPSHEET_ID, MSG_PS_SHOW_PAGE, index, 0);
}

void start_systeminfo(HWND page) {
  add_systeminfo_tabs(page);
  if (!has_channel_for_feature(0)) hide_channel_tabs(page);
}

// The refresh timer lives on the record status tab, so it is stopped there.
void stop_refresh_timers(HWND page) {
  const HWND sheet = GetDlgItem(page, PAGE_PROPSHEET_ID);
  const int pages = sheet ? static_cast<int>(SendMessage(sheet, MSG_PS_GET_PAGE_COUNT, 0, 0)) : 0;
  for (int i = 0; i < pages; ++i) {
    const HWND tab = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, static_cast<WPARAM>(i), 0));
    if (tab && tab != HWND_INVALID && IsTimerInstalled(tab, TIMER_SYSINFO_REFRESH))
      KillTimer(tab, TIMER_SYSINFO_REFRESH);
  }
}

void close_systeminfo(HWND page) {
  device_notice_window = HWND_INVALID;
  maintenancemenu_page = HWND_INVALID;
  stop_refresh_timers(page);
  if (IsTimerInstalled(page, TIMER_SYSINFO_REFRESH)) KillTimer(page, TIMER_SYSINFO_REFRESH);
  DestroyMainWindow(page);
  MainWindowThreadCleanup(page);
}

LRESULT systeminfo_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  static const menu_page_kind kKind{&maintenancemenu_page, maintenance_page_tab_key, close_systeminfo};
  return menu_page_proc(page, message, wParam, lParam, start_systeminfo, kKind);
}

}  // namespace

int open_systeminfo(HWND menu) {
  create_menu_page(menu, kSysteminfoSection, "win_systeminfo", kSysteminfoVisit, systeminfo_proc,
                   maintenancemenu_content_rect);
  return 0;
}
