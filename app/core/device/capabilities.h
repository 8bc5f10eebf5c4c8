// Choice lists and yes/no answers built from the device's capability masks,
// for the pages that fill comboboxes with what the device offers.
#pragma once
#include <cstdint>

struct cap_item {
  int32_t id;  // -1: unused slot
  char name[32];
};

// An IP channel argument: its number 1..4 with this bit set.
constexpr uint32_t IP_CHANNEL_FLAG = 0x80000000u;

// Output resolutions of the VGA and HDMI masks, in 16-slot lists; the _ext
// forms are the id scheme of device classes 3 and 7. 0, or -1 for null.
int list_vga_resolutions(cap_item* list);
int list_vga_resolutions_ext(cap_item* list);
int list_hdmi_resolutions(cap_item* list);
int list_hdmi_resolutions_ext(cap_item* list);
// The list of the device's class: the _ext forms for classes 3 and 7.
int list_device_vga_resolutions(cap_item* list);
int list_device_hdmi_resolutions(cap_item* list);

int get_event_cap(int type, int* out);
int get_vca_event_cap(int32_t* record, int type);
int is_nettype_supported(int type);
// The layout bit of a window count; output kind 1 allows at most 16 windows.
int is_preview_mode_supported(int windows, int output_kind);
int channel_supports_wd1(int channel);
// Stream 1 main, 2 sub: supported, frame-rate mask and highest bit-rate
// index of a resolution code; a known code whose bit is clear leaves the
// answers as they were. 0; -1 for another stream.
int get_stream_caps(int stream, int code, int* supported, uint32_t* frame_rates, int* max_bitrate);

// 48-slot lists. 0; -1 for a null list.
int list_stream_resolutions(int stream, cap_item* list, uint32_t channel);
int list_bitrates(uint32_t channel, cap_item* list, int stream_type, int code);
int list_frame_rates(uint32_t channel, cap_item* list, int stream_type, int code);
// Checked forms: analog channels 1..17 or IP channels 1..4, stream types
// 1..3; -1 for anything else.
int get_channel_resolutions(uint32_t channel, cap_item* list, int stream_type);
int get_channel_frame_rates(uint32_t channel, cap_item* list, int stream_type, int code);
int get_channel_bitrates(uint32_t channel, cap_item* list, int stream_type, int code);
// Kbps bounds of a stream: 1, else 0.
int get_stream_bitrate_range(int stream_type, int channel, int* max, int* min, int code);

int list_capture_resolutions(cap_item* list);
// Port 1 RS-485, 2 RS-232; 32 slots; -1 for another port.
int list_baud_rates(int port, cap_item* list);
int list_stream_protocols(cap_item* list, int kind);

int get_osd_defaults(uint8_t* record, int channel);
int get_videotamper_defaults(uint8_t* record, int channel);
int get_privacymask_defaults(uint8_t* record, int channel);

// The bits per second of a bit-rate index (2..27), else 22; the table's
// index for a Kbps value, -1 when absent.
int bitrate_of_index(int index);
int frame_rate_of_index(int index);
