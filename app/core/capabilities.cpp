// Choice lists built from the capability masks of the simulated device.
#include "core/capabilities.h"

#include <cstdio>
#include <cstring>

#include "core/device.h"
#include "core/formatting.h"

namespace {

// Turns the capability masks in device_caps into choice lists and single answers. A list function
// first marks the slots of the caller's array free with id -1, then packs one item per usable mask
// bit at the front, so the first -1 ends the list. The get_channel functions check channel and
// stream type before handing over to the matching list function. These return 0 when done and -1
// when refused, whereas get_stream_bitrate_range returns 1 and 0. The defaults functions write
// fixed values into byte records at set offsets.
constexpr int kSkip = -1;

// One row per mask bit, with an id for each of two numbering schemes. kSkip marks a mode that a
// scheme does not offer.
struct ResolutionRow {
  const char* text;
  int first_id;
  int second_id;
};

// Bit order of the masks; the VGA "800*600/75HZ" and HDMI "1600*1200/60HZ"
// rows take first-scheme ids of their own, so that no two rows share one.
constexpr ResolutionRow kVgaRows[] = {
    {"800*600/60HZ", 1, 1},
    {"800*600/75HZ", 2, 102},
    {"1024*768/60HZ", 3, 103},
    {"1024*768/70HZ", 4, kSkip},
    {"1280*720/60HZ", 6, 107},
    {"1280*1024/60HZ", 5, 105},
    {"1600*1200/30HZ", kSkip, 117},
    {"1600*1200/60HZ", 9, 116},
    {"1920*1080/50HZ(1080I)", 14, 110},
    {"1920*1080/60HZ(1080I)", 7, 109},
    {"1920*1080/30HZ(1080P)", kSkip, 113},
    {"1920*1080/50HZ(1080P)", kSkip, 112},
    {"1920*1080/60HZ(1080P)", 8, 111},
};

// Second-scheme ids match those of the same modes in kVgaRows, while first-scheme ids mostly
// differ: 1024*768/60HZ is 103 in both tables, but 10 here and 3 there.
constexpr ResolutionRow kHdmiRows[] = {
    {"1024*768/60HZ", 10, 103},
    {"1280*720/50HZ", kSkip, 108},
    {"1280*720/60HZ", 11, 107},
    {"1280*960/60HZ", kSkip, 106},
    {"1280*1024/60HZ", 12, 105},
    {"1600*1200/60HZ", 15, 116},
    {"1920*1080/50HZ(1080I)", 14, 110},
    {"1920*1080/60HZ(1080I)", 13, 109},
    {"1920*1080/25HZ(1080P)", kSkip, 114},
    {"1920*1080/30HZ(1080P)", kSkip, 113},
    {"1920*1080/50HZ(1080P)", kSkip, 112},
    {"1920*1080/60HZ(1080P)", kSkip, 111},
};

// The slot count cannot be checked here, so the caller's array must really have that many.
// Clearing the names also removes text left from an earlier fill.
void clear_list(cap_item* list, int slots) {
  for (int i = 0; i < slots; ++i) {
    list[i].id = -1;
    std::memset(list[i].name, 0, sizeof list[i].name);
  }
}

// Appends one item; lists never hold more items than their slots.
struct ListFiller {
  cap_item* list;
  int slots;
  int used = 0;
  // Items beyond the last slot are dropped without notice, and a name too long for its field is
  // cut but stays terminated. Lists that carry just ids use the empty default name.
  void add(int id, const char* name = "") {
    if (used >= slots) return;
    list[used].id = id;
    std::snprintf(list[used].name, sizeof list[used].name, "%s", name);
    ++used;
  }
};

// The position of a row is its mask bit, so reordering rows changes what the mask means. VGA mask
// 0x48 sets bits 3 and 6: the first scheme lists id 4 alone, the second id 117 alone. Bits beyond
// the last row are ignored.
template <size_t N>
int list_resolutions(cap_item* list, uint32_t mask, const ResolutionRow (&rows)[N], bool second) {
  if (!list) return -1;
  clear_list(list, 16);
  ListFiller fill{list, 16};
  for (size_t bit = 0; bit < N; ++bit) {
    if (!(mask >> bit & 1)) continue;
    const int id = second ? rows[bit].second_id : rows[bit].first_id;
    if (id == kSkip) continue;
    char name[sizeof list->name];
    format_frequency_text(name, sizeof name, rows[bit].text);
    fill.add(id, name);
  }
  return 0;
}

// Device classes 3 and 7 use the second id scheme; the others use the first.
bool second_scheme() { return device_caps.device_class == 3 || device_caps.device_class == 7; }

// Bits per second of the bit-rate indexes 2..27.
constexpr int kBitrateKbps[] = {32,  48,  64,  80,  96,   128,  160,  192,  224,  256,  320,  384,  448,
                                512, 640, 768, 896, 1024, 1280, 1536, 1792, 2048, 3072, 4096, 8192, 16384};
// Index 2 is the first table entry, so index 23 reads entry 21, which is 2048.
constexpr int kFirstBitrateIndex = 2;
// Must move together with the table, which has 26 entries for indexes 2 to 27.
constexpr int kLastBitrateIndex = 27;
constexpr int kBitrateDefault = 22;

// The position is both the frame-rate index and the mask bit in list_frame_rates. Entries 13 to 16
// are fractions, with the divisor in the upper 16 bits and 1 in the lower: 131073 is 2 * 65536 +
// 1, shown as "1/2".
constexpr int kFrameRates[] = {0, 22, 20,     18,     16,     15,      12, 10, 8, 6, 4,
                               2, 1,  131073, 262145, 524289, 1048577, 7,  5,  3, 9};

struct CodeBit {
  int code;
  int bit;
};
// Ties stream resolution codes to bits of the resolution masks; the bit also indexes the
// frame-rate and bit-rate arrays. Codes and bits each occur once, so the table can be searched
// both ways.
constexpr CodeBit kStreamCodes[] = {{2, 0}, {1, 1}, {8, 2}, {4, 3}, {3, 4}, {16, 5}, {19, 6}, {17, 7}, {36, 8}};

int bit_of_code(int code) {
  for (const CodeBit& c : kStreamCodes)
    if (c.code == code) return c.bit;
  return -1;
}

// Gives -1 for bits 9 and up, which lets list_stream_resolutions scan the full 32 bits.
int code_of_bit(int bit) {
  for (const CodeBit& c : kStreamCodes)
    if (c.bit == bit) return c.code;
  return -1;
}

bool is_ip_channel(uint32_t channel) { return channel & IP_CHANNEL_FLAG; }

// IP channels are numbered 1 to 4 under the flag bit, the others 1 to 17. Channel 17 passes here,
// but analog_stream_caps reports nothing for it, so its frame-rate and bit-rate lists come out
// empty.
bool channel_accepted(uint32_t channel) {
  if (is_ip_channel(channel)) {
    const uint32_t number = channel & ~IP_CHANNEL_FLAG;
    return number >= 1 && number <= 4;
  }
  return channel >= 1 && channel <= 17;
}

// Type 2 is the sub stream; types 1 and 3 both use the main stream.
int stream_of_type(int stream_type) { return stream_type == 2 ? 2 : 1; }

// The stream answers of an analog channel; channel 17 and above count as
// unsupported.
void analog_stream_caps(uint32_t channel, int stream, int code, int* supported, uint32_t* frame_rates,
                        int* max_bitrate) {
  *supported = 0;
  *frame_rates = 0;
  *max_bitrate = 0;
  // The outputs are already zero here, so a channel out of range reads as unsupported.
  if (channel < 1 || channel > 16) return;
  get_stream_caps(stream, code, supported, frame_rates, max_bitrate);
  if (!*supported) {
    *frame_rates = 0;
    *max_bitrate = 0;
  }
}

// Copies bytes instead of casting the pointer, so the offset needs no alignment. The value is
// stored in the machine's own byte order.
void put_record_u16(uint8_t* record, int offset, uint16_t value) { std::memcpy(record + offset, &value, 2); }
void put_record_i32(uint8_t* record, int offset, int32_t value) { std::memcpy(record + offset, &value, 4); }

// Fills 12 bytes: offset 8 covers bytes 8 to 19.
void put_reference_area(uint8_t* record, int offset) {
  const uint16_t area[] = {704, 576, 0, 0, 704, 576};
  for (int i = 0; i < 6; ++i) put_record_u16(record, offset + 2 * i, area[i]);
}

// Writes bytes 0 to 27, so the record needs at least 28. The channel is checked before the record,
// which lets a null record serve as a pure channel test: 0 for channels 1 to 16, -1 otherwise.
int area_defaults(uint8_t* record, int channel, uint16_t kind) {
  if (channel < 1 || channel > 16) return -1;
  if (!record) return 0;
  put_record_u16(record, 0, 1);
  put_record_u16(record, 2, kind);
  put_record_i32(record, 4, 2);
  put_reference_area(record, 8);
  put_record_u16(record, 20, 0);
  put_record_u16(record, 22, 0);
  put_record_u16(record, 24, 1);
  put_record_u16(record, 26, 1);
  return 0;
}

}  // namespace

// Scales the table value by 1024: index 2 gives 32 * 1024 = 32768.
int bitrate_of_index(int index) {
  if (index < kFirstBitrateIndex || index > kLastBitrateIndex) return kBitrateDefault;
  return kBitrateKbps[index - kFirstBitrateIndex] * 1024;
}

// An index outside the table gives 0, which is also the entry at index 0; list_frame_rates labels
// that bit itself.
int frame_rate_of_index(int index) {
  constexpr int count = sizeof kFrameRates / sizeof kFrameRates[0];
  return index >= 0 && index < count ? kFrameRates[index] : 0;
}

int list_vga_resolutions(cap_item* list) {
  return list_resolutions(list, device_caps.vga_resolution_mask, kVgaRows, false);
}
int list_vga_resolutions_ext(cap_item* list) {
  return list_resolutions(list, device_caps.vga_resolution_mask, kVgaRows, true);
}
int list_hdmi_resolutions(cap_item* list) {
  return list_resolutions(list, device_caps.hdmi_resolution_mask, kHdmiRows, false);
}
int list_hdmi_resolutions_ext(cap_item* list) {
  return list_resolutions(list, device_caps.hdmi_resolution_mask, kHdmiRows, true);
}
int list_device_vga_resolutions(cap_item* list) {
  return second_scheme() ? list_vga_resolutions_ext(list) : list_vga_resolutions(list);
}
int list_device_hdmi_resolutions(cap_item* list) {
  return second_scheme() ? list_hdmi_resolutions_ext(list) : list_hdmi_resolutions(list);
}

// Types 0 to 9 are read from the mask, 255 is reported as supported whatever the mask says, and
// other types as unsupported. The return value is 0 in each of these cases.
int get_event_cap(int type, int* out) {
  if (!out) return -1;
  if (type >= 0 && type <= 9)
    *out = device_caps.event_types >> type & 1;
  else
    *out = type == 255 ? 1 : 0;
  return 0;
}

int get_vca_event_cap(int32_t* record, int type) {
  if (!record) return -1;
  // Types 4097 to 4104 map to bits 0 to 7: type 4099 tests bit 2. Just the first element of the
  // record is written.
  record[0] = type >= 4097 && type <= 4104 ? device_caps.vca_event_types >> (type - 4097) & 1 : 0;
  return 0;
}

// Looks at the low byte of net_class. Each class adds to the one before: class 1 has types 1, 2
// and 6, class 2 adds 3 and 4, and class 3 adds 5.
int is_nettype_supported(int type) {
  switch (device_caps.net_class & 0xFF) {
    case 1: return type == 1 || type == 2 || type == 6;
    case 2: return (type >= 1 && type <= 4) || type == 6;
    case 3: return type >= 1 && type <= 6;
    default: return 0;
  }
}

// The position in kCounts plus 1 is the bit in preview_layouts: 9 windows is the sixth entry and
// tests bit 6. A count not in the table, 1 among them, tests bit 0.
int is_preview_mode_supported(int windows, int output_kind) {
  constexpr int kCounts[] = {2, 4, 6, 7, 8, 9, 10, 12, 13, 16, 25, 32, 36};
  int bit = 0;
  for (int i = 0; i < 13; ++i)
    if (kCounts[i] == windows) bit = i + 1;
  // More than 16 windows also need bit 0 of display_flags and are refused for output kind 1.
  if (windows > 16 && (output_kind == 1 || !(device_caps.display_flags & 0x1))) return 0;
  return device_caps.preview_layouts >> bit & 1;
}

// Bit 8 of the main stream mask is the one kStreamCodes pairs with code 36.
int channel_supports_wd1(int channel) {
  return channel >= 1 && channel <= 16 && (device_caps.main_stream_resolutions >> 8 & 1) ? 1 : 0;
}

// Picks the main or sub stream's arrays and reads them at the code's bit. A return of 0 means the
// stream is known, not that the code is supported. Callers zero the outputs first, because nothing
// is written for an unknown stream or for a known code whose mask bit is clear.
int get_stream_caps(int stream, int code, int* supported, uint32_t* frame_rates, int* max_bitrate) {
  uint32_t mask;
  const uint32_t* rates;
  const uint32_t* bitrates;
  if (stream == 1) {
    mask = device_caps.main_stream_resolutions;
    rates = device_caps.main_stream_frame_rates;
    bitrates = device_caps.main_stream_max_bitrate;
  } else if (stream == 2) {
    mask = device_caps.sub_stream_resolutions;
    rates = device_caps.sub_stream_frame_rates;
    bitrates = device_caps.sub_stream_max_bitrate;
  } else {
    return -1;
  }
  const int bit = bit_of_code(code);
  if (bit < 0) {
    *supported = 0;
    *frame_rates = 0;
    *max_bitrate = 0;
  } else if (mask >> bit & 1) {
    *supported = 1;
    *frame_rates = rates[bit];
    *max_bitrate = static_cast<int>(bitrates[bit]);
  }
  return 0;
}

int list_stream_resolutions(int stream, cap_item* list, uint32_t channel) {
  if (!list) return -1;
  clear_list(list, 48);
  // For IP channels this mask stays in use: bit 4 alone, which gives the single code 3.
  uint32_t mask = 16;
  if (!is_ip_channel(channel))
    mask = stream == 2 ? device_caps.sub_stream_resolutions : device_caps.main_stream_resolutions;
  ListFiller fill{list, 48};
  // Runs from the high bit down, which fixes the order of the list: mask 0x13 gives codes 3, 1, 2.
  for (int bit = 31; bit >= 0; --bit) {
    const int code = code_of_bit(bit);
    if ((mask >> bit & 1) && code >= 0) fill.add(code);
  }
  return 0;
}

int list_bitrates(uint32_t channel, cap_item* list, int stream, int code) {
  if (!list) return -1;
  clear_list(list, 48);
  int highest = 0;
  if (is_ip_channel(channel)) {
    // Index 23 ends the list for IP channels at 2048.
    highest = 23;
  } else {
    int supported;
    uint32_t rates;
    analog_stream_caps(channel, stream, code, &supported, &rates, &highest);
  }
  ListFiller fill{list, 48};
  char name[16];
  // A highest of 0, as for an unsupported code, leaves the list empty; a highest of 4 gives 32, 48
  // and 64.
  for (int index = kFirstBitrateIndex; index <= kLastBitrateIndex && index <= highest; ++index) {
    std::snprintf(name, sizeof name, "%d", bitrate_of_index(index) / 1024);
    fill.add(index, name);
  }
  return 0;
}

int list_frame_rates(uint32_t channel, cap_item* list, int stream, int code) {
  if (!list) return -1;
  clear_list(list, 48);
  // Used as it stands for IP channels: bit 0 and bits 9 to 24. For other channels
  // analog_stream_caps overwrites it, with 0 if the code is unsupported.
  uint32_t mask = 0x1FFFE01;
  if (!is_ip_channel(channel)) {
    int supported, highest;
    analog_stream_caps(channel, stream, code, &supported, &mask, &highest);
  }
  static const char* const kFractions[] = {"1/2", "1/4", "1/8", "1/16"};
  ListFiller fill{list, 48};
  char name[32];
  for (int i = 0; i < 32; ++i) {
    if (!(mask >> i & 1)) continue;
    // Bit 0 and the two fraction ranges need labels of their own, because frame_rate_of_index
    // gives 0 for bit 0, packed fractions for 13 to 16 and 0 from 21 up.
    if (i == 0)
      std::snprintf(name, sizeof name, "%sfps", "25");
    else if (i >= 13 && i <= 16)
      std::snprintf(name, sizeof name, "%sfps", kFractions[i - 13]);
    else if (i >= 21 && i <= 24)
      std::snprintf(name, sizeof name, "%sfps", kFractions[i - 21]);
    else
      std::snprintf(name, sizeof name, "%dfps", frame_rate_of_index(i));
    fill.add(i, name);
  }
  return 0;
}

// Refuses a bad channel or stream type before the list is touched, so the caller's array then
// keeps its old content.
int get_channel_resolutions(uint32_t channel, cap_item* list, int stream_type) {
  if (!channel_accepted(channel) || stream_type < 1 || stream_type > 3) return -1;
  return list_stream_resolutions(stream_of_type(stream_type), list, channel);
}

int get_channel_frame_rates(uint32_t channel, cap_item* list, int stream_type, int code) {
  if (!channel_accepted(channel) || stream_type < 1 || stream_type > 3) return -1;
  return list_frame_rates(channel, list, stream_of_type(stream_type), code);
}

int get_channel_bitrates(uint32_t channel, cap_item* list, int stream_type, int code) {
  if (!channel_accepted(channel) || stream_type < 1 || stream_type > 3) return -1;
  return list_bitrates(channel, list, stream_of_type(stream_type), code);
}

int get_stream_bitrate_range(int stream_type, int channel, int* max, int* min, int code) {
  if (stream_type < 1 || stream_type > 3 || channel < 1 || channel > 16 || !max || !min) return 0;
  int supported = 0, highest = 0;
  uint32_t rates = 0;
  *min = 32;
  const bool found = get_stream_caps(stream_of_type(stream_type), code, &supported, &rates, &highest) == 0;
  // Guards the division below: for an index outside 2 to 27 bitrate_of_index returns its small
  // default, which would come out as 0. The maximum is then 6144 instead.
  const bool known = highest >= kFirstBitrateIndex && highest <= kLastBitrateIndex;
  *max = found && supported && known ? bitrate_of_index(highest) / 1024 : 6144;
  return 1;
}

int list_capture_resolutions(cap_item* list) {
  if (!list) return -1;
  clear_list(list, 16);
  // Separate from kStreamCodes, since the bits differ: code 16 is bit 7 here and bit 5 there. The
  // table order sets the list order, so bits 4 and 0 give code 2, then code 4.
  constexpr CodeBit kCaptureCodes[] = {{7, 8}, {16, 7}, {5, 6}, {2, 4}, {4, 3}, {8, 2}, {3, 1}, {4, 0}};
  ListFiller fill{list, 16};
  for (const CodeBit& c : kCaptureCodes)
    if (device_caps.capture_resolutions >> c.bit & 1) fill.add(c.code);
  return 0;
}

// Port 1 reads the RS-485 mask and port 2 the RS-232 mask; another port returns -1 with the list
// already cleared. The item id is the bit number, so bit 9 gives id 9 with the name "9600".
int list_baud_rates(int port, cap_item* list) {
  if (!list) return -1;
  clear_list(list, 32);
  uint32_t mask;
  if (port == 1)
    mask = device_caps.rs485_baud_rates;
  else if (port == 2)
    mask = device_caps.rs232_baud_rates;
  else
    return -1;
  static const char* const kRates[] = {"50",   "75",   "110",   "150",   "300",   "600",   "1200",  "2400",
                                       "4800", "9600", "19200", "38400", "57600", "76800", "115200"};
  ListFiller fill{list, 32};
  for (int bit = 0; bit < 15; ++bit)
    if (mask >> bit & 1) fill.add(bit, kRates[bit]);
  return 0;
}

int list_stream_protocols(cap_item* list, int kind) {
  if (!list) return -1;
  // Checked before clearing, so a refused kind leaves the caller's array as it was.
  if (kind != 0 && kind != 1) return -1;
  clear_list(list, 32);
  ListFiller fill{list, 32};
  for (int bit = 0; bit < 16; ++bit)
    if (device_caps.stream_protocols >> bit & 1) fill.add(1, "RTSP");
  return 0;
}

// Fills fields up to byte 87, so the record needs at least 88 bytes. Bytes 24 to 31 and 56 to 63,
// behind the two reference areas, keep what the caller had there. A null record just tests the
// channel, as in area_defaults.
int get_osd_defaults(uint8_t* record, int channel) {
  if (channel < 1 || channel > 16) return -1;
  if (!record) return 0;
  put_record_i32(record, 0, 1);
  put_record_i32(record, 4, 1);
  put_record_i32(record, 8, 2);
  put_reference_area(record, 12);
  put_record_i32(record, 32, 1);
  put_record_i32(record, 36, 1);
  put_record_i32(record, 40, 2);
  put_reference_area(record, 44);
  put_record_i32(record, 64, 1);
  put_record_i32(record, 68, device_caps.osd_option);
  put_record_i32(record, 72, 1);
  put_record_i32(record, 76, 3);
  put_record_i32(record, 80, 1);
  DeviceInfo info{};
  get_device_info(&info);
  // Languages 2 and 3 get 63, others 7. The info starts zeroed, so a language left unset gives 7.
  put_record_i32(record, 84, info.language == 2 || info.language == 3 ? 63 : 7);
  return 0;
}

// Differs from the privacy mask defaults just in the kind stored at offset 2, which is 1 here and
// 4 there.
int get_videotamper_defaults(uint8_t* record, int channel) { return area_defaults(record, channel, 1); }

int get_privacymask_defaults(uint8_t* record, int channel) { return area_defaults(record, channel, 4); }
