// The default settings records of the simulated device.
#include "core/device/settings_getters.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/device/live_windows.h"

namespace {

// Copies the value in host byte order, which works at unaligned offsets too. A value that would
// run past the end of the record is not written.
template <size_t N>
void put_bytes_u16(uint8_t (&bytes)[N], size_t offset, uint16_t value) {
  static_assert(N >= 2);
  if (offset + 2 <= N) std::memcpy(bytes + offset, &value, 2);
}

template <size_t N>
void put_bytes_i32(uint8_t (&bytes)[N], size_t offset, int32_t value) {
  if (offset + 4 <= N) std::memcpy(bytes + offset, &value, 4);
}

int64_t pc_clock() { return static_cast<int64_t>(std::time(nullptr)); }

calendar_clock g_clock = pc_clock;

}  // namespace

ptz_protocol_list ptz_protocols = {};

int get_network_config(network_config* out) {
  if (!out) return 0;
  *out = network_config{};
  put_bytes_i32(out->bytes, 0, 1500);
  put_bytes_u16(out->bytes, 28, 8000);
  out->bytes[258] = 1;
  out->bytes[352] = 2;
  put_bytes_u16(out->bytes, 432, 554);
  return 0;
}

int get_preview_config(int output, preview_config* out) {
  if (output < 0 || output > 7 || !out) return -1;
  *out = preview_config{};
  out->layout_mode = 6;
  out->dwell_code = 0;
  // Each group starts out all empty; then windows 0-15 show channels 0-15 and 16-63 stay 0xFF.
  for (auto& group : out->windows) {
    std::memset(group, 0xFF, sizeof group);
    for (uint8_t window = 0; window < 16; ++window) group[window] = window;
  }
  return 0;
}

int get_alarm_in_config(alarm_in_config* out, int, int, int, int input) {
  // The range check comes before the null check, so a bad input gives -1 even without a record.
  if (input < 0 || input > 15) return -1;
  if (!out) return 0;
  *out = alarm_in_config{};
  // The input is 0-based but its name counts from 1: input 0 is "Alarm Input1". Channel names
  // below use the number as passed.
  std::snprintf(reinterpret_cast<char*>(out->bytes), 32, "%s%d", "Alarm Input", input + 1);
  out->bytes[40] = 1;
  std::memset(out->bytes + 96, 1, 32);
  std::memset(out->bytes + 160, 1, 32);
  std::memset(out->bytes + 480, 1, 32);
  return 0;
}

int get_channel_config(channel_config* out, int channel) {
  if (!out) return 0;
  *out = channel_config{};
  std::snprintf(reinterpret_cast<char*>(out->bytes + 132), 32, "Channel%d", channel);
  return 0;
}

int get_channel_stream_status(channel_stream_status* out) {
  if (out) *out = channel_stream_status{};
  return 0;
}

std::vector<uint8_t> get_ipc_channel_config() { return std::vector<uint8_t>(IPC_CHANNEL_CONFIG_SIZE, 0); }

int get_ptz_protocols() {
  // Resetting the whole list first leaves the entries after the third zeroed on repeated calls.
  ptz_protocols = ptz_protocol_list{};
  const ptz_protocol_entry entries[] = {{1, "QUENLARK"}, {0, "PELCO-D"}, {0, "PELCO-P"}};
  for (int i = 0; i < 3; ++i) ptz_protocols.entries[i] = entries[i];
  ptz_protocols.count = 3;
  return 3;
}

void set_calendar_clock(calendar_clock clock) { g_clock = clock ? clock : pc_clock; }

int64_t get_time_seconds() { return g_clock(); }

int get_local_time(local_time* out) {
  if (!out) return 1;
  // Goes through the replaceable clock, so a substituted clock also drives the broken-down time. A
  // clock value of 0 gives 1970-01-01 00:00:00.
  const time_t now = static_cast<time_t>(get_time_seconds());
  struct tm parts {};
  gmtime_r(&now, &parts);
  *out =
      local_time{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, 0};
  return 1;
}

// The output buffer must hold 16 bytes; longer names are cut to 15 characters plus the terminator.
// The name is read for at most 16 bytes, and the exact length test keeps "eth01" from matching
// "eth0".
void get_nic_display_name(char* out, const char* name) {
  if (!out) return;
  constexpr size_t kSize = 16;
  if (!name) name = "";
  const size_t length = strnlen(name, kSize);
  if (length == 4 && std::strncmp(name, "eth0", 4) == 0)
    name = "LAN1";
  else if (length == 4 && std::strncmp(name, "eth1", 4) == 0)
    name = "LAN2";
  std::snprintf(out, kSize, "%.*s", static_cast<int>(kSize - 1), name);
}

int get_play_small_size(int* height, int output, int* width) {
  if (output < 0 || output > 4) return -1;
  if (height) *height = 240;
  if (width) *width = 336;
  return 0;
}

// The record needs room for six values: field 0 is read as the window number and fields 1-5
// receive the result. On failure the record is left as it was.
int get_output_resolution(int32_t* record, int output) {
  if (!record || output < 0 || output > 4) return -1;
  Rect window{0, 0, LIVE_VIDEO_WIDTH, LIVE_VIDEO_HEIGHT};
  if (record[0] != 0 && !live_window_rect(output, record[0], &window)) return -1;
  const int32_t values[5] = {window.left, window.top, window.right - window.left, window.bottom - window.top, 1};
  std::memcpy(record + 1, values, sizeof values);
  return 0;
}

// Clearing low bits rounds down: an x of 37 becomes 32, -3 becomes -8, and a width of 101 becomes
// 100.
void align_area_rect(int* x, uint16_t* area, int* width, int* height) {
  if (x) *x &= ~7;
  if (area) *area = static_cast<uint16_t>(*area & ~7u);
  if (width) *width &= ~1;
  if (height) *height &= ~1;
}
