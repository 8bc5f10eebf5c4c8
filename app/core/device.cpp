// The simulated device's capability record and its device-information store.
#include "core/device.h"

#include <algorithm>
#include <cstring>

DeviceCaps device_caps = {};
DeviceInfo app_device_info = {};

namespace {

// Zero until the first set_device_info. Defaults are filled into each caller's copy and not in
// here.
DeviceInfo g_stored_info = {};

constexpr char kDefaultDeviceName[] = "Zizidado Raz OZI";

}  // namespace

// The record is not cleared first, so a field without an assignment here keeps what the caller had
// in it.
int fill_device_caps(DeviceCaps* caps) {
  if (!caps) return -1;
  DeviceCaps& c = *caps;
  c.field_0 = 6;
  c.field_1 = 9;
  c.device_class = 3;
  c.hdmi_output = 1;
  c.output_option = 1;
  c.field_8 = 1;
  c.vga_resolution_mask = 0x10B4;
  c.hdmi_resolution_mask = 0x0C35;
  c.display_flags = 2;
  c.field_24 = 8;
  c.esata_ports = 1;
  c.field_26 = 17;
  c.field_27 = 1;
  c.field_28 = 8;
  c.field_29 = 8;
  c.minisas_option = 96;
  c.field_36 = 4000;
  c.field_40 = 2000;
  c.field_44 = 0x3FBE;
  c.event_types = 0x5F;
  c.vca_event_types = 6;
  c.features = 0xF7;
  c.field_66 = 3;
  c.field_68 = 16;
  c.field_70 = 32;
  c.field_73 = 1;
  c.field_74 = 2;
  c.field_75 = 1;
  c.field_77 = 2;
  c.field_78 = 1;
  c.field_81 = 1;
  c.field_82 = 1;
  c.field_83 = 1;
  c.field_84 = 111;
  c.nic_count = 1;
  c.field_89 = 2;
  c.field_90 = 80;
  c.field_92 = 160;
  c.field_94 = 160;
  c.net_class = 0x03030303;
  c.field_100 = 0x03030303;
  c.field_104 = 2;
  c.net_features = 0xB7;
  c.field_112 = 0xFFFFFFFF;
  c.field_116 = 0;
  c.field_120 = 0x400000;
  c.field_124 = 0x80000;
  c.field_128 = 0x20000;
  c.field_132 = 1;
  c.field_133 = 8;
  c.main_stream_resolutions = 27;
  c.sub_stream_resolutions = 3;
  // All 32 slots of both streams get the same values: bit-rate index 26 and a frame-rate mask with
  // bits 0 to 16 set.
  for (int i = 0; i < 32; ++i) {
    c.main_stream_max_bitrate[i] = 26;
    c.main_stream_frame_rates[i] = 0x1FFFF;
    c.sub_stream_max_bitrate[i] = 26;
    c.sub_stream_frame_rates[i] = 0x1FFFF;
  }
  c.osd_option = 5;
  c.capture_resolutions = 19;
  c.field_660 = 64;
  c.preview_layouts = 0x46D;
  c.live_features = 0x127;
  c.local_outputs = 1;
  c.pixel_mode = 3;
  c.field_678 = 4;
  c.display_option_bits = 1;
  c.max_sync_playback = 4;
  c.max_reverse_playback = 4;
  c.field_686 = 8;
  c.field_688 = 0;
  c.field_692 = 1;
  c.field_693 = 1;
  c.rs485_baud_rates = 0x5FFF;
  c.rs232_baud_rates = 0x5F80;
  c.field_710 = 1;
  c.field_712 = 16;
  c.field_716 = 0x184A5B;
  c.max_live_tiles = 32;
  c.stream_protocols = 1;
  c.network_flags = 0;
  c.field_728 = 128;
  c.field_730 = 32;
  c.field_732 = 64;
  c.key_flags = 0;
  c.storage_flags = 6;
  c.event_flags = 26;
  c.system_flags = 0x6DB0;
  return 0;
}

void get_device_info(DeviceInfo* out) {
  if (!out) return;
  std::memcpy(out, &g_stored_info, sizeof *out);
  // Whatever status set_device_info stored, readers get 0.
  out->status = 0;
  if (out->language == 0) out->language = 2;
  if (out->name[0] == '\0') {
    // Only the first byte is known to be zero. Clearing the whole field removes leftovers behind
    // it and supplies the terminator that the copy below leaves out.
    std::memset(out->name, 0, sizeof out->name);
    std::copy_n(kDefaultDeviceName, sizeof kDefaultDeviceName - 1, out->name);
  }
  // Like language above, a stored 0 cannot be read back: it comes out as the default, here 255.
  if (out->device_number == 0) out->device_number = 255;
}

void set_device_info(const DeviceInfo* in) {
  // Replaces the whole record without merging, so a caller that changes one field should start
  // from a record read with get_device_info.
  if (in) std::memcpy(&g_stored_info, in, sizeof g_stored_info);
}
