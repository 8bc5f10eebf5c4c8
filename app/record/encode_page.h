// The record parameters page of the record menu: the main-stream encoding of
// each camera for normal and event recording with its record options, the
// network sub-stream and the snapshot settings, on three tabs. Working
// copies only; GUI thread of the page.
#pragma once
#include <cstdint>

#include "lumgui.h"

struct compression_params {
  uint8_t stream_type;     // 1 video, 3 video and audio
  uint8_t resolution;      // 36 = WD1
  uint8_t bitrate_type;    // 0 variable, 1 constant
  uint8_t quality;         // 0..5
  uint32_t video_bitrate;  // a table code, or bit 31 with the Kbps << 10
  uint32_t frame_rate;
  uint32_t unused;
};

struct encode_record {
  uint32_t modified;
  uint32_t parameter_sets;  // 0 none, 1 normal, 2 event, 3 both
  compression_params main_normal;
  uint8_t unused_16[16];
  compression_params main_event;
  compression_params sub_stream;
  uint8_t other_settings[480];
  uint32_t post_record;
  uint32_t pre_record;
  uint32_t expiry_days;  // 0 never, 1..60
  uint8_t unused_a;
  uint8_t redundant;
  uint8_t audio;
  uint8_t unused_b[4];
  uint8_t record_stream;  // 0 main, 1 sub
  uint8_t unused_c[4];
  uint8_t wd1;
};

// The snapshot interval holds up to 86400 seconds: 32 bits wide.
struct snapshot_params {
  uint8_t resolution;
  uint8_t quality;  // 80, 60, 40
  uint32_t interval;
};
struct snapshot_record {
  snapshot_params normal;
  snapshot_params event;
  uint32_t modified;
};

constexpr int ENCODE_CHANNELS = 18;
// The layout section of the page and its tabs.
constexpr char ENCODESET_SECTION[] = "encodeset";
inline bool encode_channel_valid(int channel) { return channel >= 1 && channel <= ENCODE_CHANNELS; }
constexpr uint32_t CUSTOM_BITRATE_FLAG = 0x80000000u;
constexpr int WD1_RESOLUTION = 36;

// Column kinds and their control ids (offsets 1..8 from the base: stream
// type, resolution, bit-rate type, quality, frame rate, bit-rate mode,
// bit-rate list, range text).
enum StreamColumn { COLUMN_NORMAL = 1, COLUMN_SUB = 2, COLUMN_EVENT = 3 };
constexpr int NORMAL_COLUMN_BASE = 18442;
constexpr int EVENT_COLUMN_BASE = 18451;
constexpr int SUB_COLUMN_BASE = 18496;
constexpr int NORMAL_CUSTOM_ID = 18494;
constexpr int EVENT_CUSTOM_ID = 18495;
constexpr int SUB_CUSTOM_ID = 18511;
enum ColumnOffset {
  COL_STREAM = 1,
  COL_RESOLUTION,
  COL_RATE_TYPE,
  COL_QUALITY,
  COL_FRAME_RATE,
  COL_RATE_MODE,
  COL_RATE_LIST,
  COL_RANGE
};

// The range text stands inset in its box like the values of other rows.
constexpr DWORD kRangeValueStyle = 0x4800000D;

constexpr int ENCODE_CAMERA_ID = 0x4800;
constexpr int ENCODE_PRE_ID = 18460;
constexpr int ENCODE_POST_ID = 18461;
constexpr int ENCODE_DAYS_ID = 18462;
constexpr int ENCODE_REDUNDANT_ID = 18463;
constexpr int ENCODE_AUDIO_ID = 18464;
constexpr int ENCODE_STREAM_ID = 18465;
constexpr int ENCODE_WD1_ID = 18466;
constexpr int SNAPSHOT_CAMERA_ID = 18512;
constexpr int SNAPSHOT_NORMAL_FIRST_ID = 18518;  // resolution, quality, interval
constexpr int SNAPSHOT_EVENT_FIRST_ID = 18522;
constexpr int ENCODE_COPY_ID = 4100;

struct bitrate_memory_entry {
  uint32_t list_value;
  uint32_t custom_kbps;
  uint32_t set;
};

extern encode_record encode_records[ENCODE_CHANNELS + 1];
extern encode_record substream_records[ENCODE_CHANNELS + 1];
extern snapshot_record snapshot_records[ENCODE_CHANNELS + 1];
extern int record_tab_channel;
extern int sub_tab_channel;
extern int snapshot_tab_channel;
// Per column (index kind - 1): custom edit shown (1) or the list (0), and the
// value of the mode not shown, per channel.
extern int custom_bitrate_flags[3];
extern bitrate_memory_entry bitrate_memory[3][ENCODE_CHANNELS];

// The column of a control id (1, 3, 2), -1 for any other.
int stream_column_of_control(int id);
// Fills the column of the kind from the channel's stored block.
void fill_stream_column(HWND tab, int channel, int kind);
// Reads the custom bit rate of the column's edit: 0 and the stored value;
// -1 after the range hint when the number lies outside the device's range.
int read_custom_bitrate(HWND tab, int channel, int kind, uint32_t* stored);

// The record tab's operations; 0, or -1 when a field was refused (and its
// hint shown).
int save_stream_columns(HWND tab);
int save_record_options(HWND tab, int channel);
int apply_encodeset_record(HWND tab);
int apply_encodeset_sub(HWND tab);

HWND open_encodeset(HWND menu);
LRESULT encodeset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT encodeset_record_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT encodeset_sub_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT encodeset_snapshot_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
