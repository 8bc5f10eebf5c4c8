// The simulated device's settings records: each getter builds its record
// from fixed defaults on every call, so nothing a page applied comes back.
// Any thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A local time: year, month 1-12, day, hour, minute, second and the offset
// word (hours in the low 16 bits, minutes in bits 16-23).
struct local_time {
  int32_t year, month, day, hour, minute, second;
  int32_t offset;
};

struct network_config {
  uint8_t bytes[560];
};
// MTU 1500 at 0, service port 8000 at 28, DHCP at 258, independent
// interfaces at 352, RTSP port 554 at 432. 0 (a null record is left alone).
int get_network_config(network_config* out);

struct preview_config {
  uint8_t layout_mode;  // 6: 16 windows
  uint8_t audio;
  uint8_t volume;
  uint8_t pad_3;
  uint16_t dwell_code;     // 0: no switching
  uint8_t windows[8][64];  // 0-based channel per window, 0xFF empty
};
static_assert(sizeof(preview_config) == 518);
// Output 0..7; -1 for another output or a null record.
int get_preview_config(int output, preview_config* out);

struct alarm_in_config {
  uint8_t bytes[896];  // name char[32] at 0
};
// Input 0..15 (-1 otherwise); "Alarm Input<n+1>". A null record gives 0.
int get_alarm_in_config(alarm_in_config* out, int a, int b, int c, int input);

struct channel_config {
  uint8_t bytes[3540];  // name char[32] at 132
};
int get_channel_config(channel_config* out, int channel);

struct channel_stream_status {
  uint8_t bytes[40];
};
int get_channel_stream_status(channel_stream_status* out);

// A zero-filled IP-channel settings record of its full size.
std::vector<uint8_t> get_ipc_channel_config();
constexpr size_t IPC_CHANNEL_CONFIG_SIZE = 31596;

struct ptz_protocol_entry {
  int32_t id;
  char name[16];
};
struct ptz_protocol_list {
  ptz_protocol_entry entries[200];
  int32_t count;
  uint8_t pad[92];
};
static_assert(sizeof(ptz_protocol_list) == 4096);
static_assert(offsetof(ptz_protocol_list, count) == 4000);
extern ptz_protocol_list ptz_protocols;
// Fills ptz_protocols; returns the count (3). GUI thread.
int get_ptz_protocols();

// The calendar clock (seconds since 1970); tests replace it, null puts the
// PC clock back.
using calendar_clock = int64_t (*)();
void set_calendar_clock(calendar_clock clock);
// The clock's time broken down as UTC, offset word 0; 1.
int get_local_time(local_time* out);
int64_t get_time_seconds();

// "eth0" reads "LAN1", "eth1" "LAN2", any other name as it is (16 bytes).
void get_nic_display_name(char* out, const char* name);
// 240 x 336 for outputs 0..4; -1 above, writing nothing.
int get_play_small_size(int* height, int output, int* width);
// The rectangle of the live window named by the record's first field as
// {x, y, width, height, 1}: window 0 is the whole picture, 1.. the windows of
// the output's split (core/live_windows.h); -1 for another window or an
// output above 4.
int get_output_resolution(int32_t* record, int output);
// x and the area's y down to multiples of 8, width and height down to even
// values; each pointer may be null.
void align_area_rect(int* x, uint16_t* area, int* width, int* height);
