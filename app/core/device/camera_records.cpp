/*
 * Reads and writes the packed parts of a channel's settings record and hands finished records to
 * the store's watcher. Rows and channel masks are assembled byte by byte, which fixes their order
 * as little-endian on any host, while zones and whole records are copied with memcpy, so the byte
 * buffers need no alignment.
 */
#include "core/device/camera_records.h"

camera_store_watcher camera_store_watch = nullptr;

namespace {

// Only the first 4 of a row's 12 bytes are read or written here: row 2 starts at byte 24, and
// bytes 28 to 35 stay untouched.
constexpr int kRowBytes = 12;

}  // namespace

uint32_t area_row(const uint8_t* area, int row) {
  uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = bits << 8 | area[row * kRowBytes + i];
  return bits;
}

void set_area_row(uint8_t* area, int row, uint32_t bits) {
  for (int i = 0; i < 4; ++i) area[row * kRowBytes + i] = static_cast<uint8_t>(bits >> (8 * i));
}

motion_zone area_zone_at(const uint8_t* area, int index) {
  motion_zone zone{};
  std::memcpy(&zone, area + index * sizeof zone, sizeof zone);
  return zone;
}

void set_area_zone(uint8_t* area, int index, const motion_zone& zone) {
  std::memcpy(area + index * sizeof zone, &zone, sizeof zone);
}

uint64_t linked_channels_of(const motion_section& section) {
  uint64_t mask = 0;
  for (int i = 7; i >= 0; --i) mask = mask << 8 | section.linked_channels[i];
  return mask;
}

void set_linked_channels(motion_section& section, uint64_t mask) {
  // Bit 0 of the mask is bit 0 of byte 0: mask 0x0102 is stored as 02, 01 and six zeros.
  for (int i = 0; i < 8; ++i) section.linked_channels[i] = static_cast<uint8_t>(mask >> (8 * i));
}

camera_settings default_camera_settings(int channel) {
  channel_config raw{};
  get_channel_config(&raw, channel);
  camera_settings settings{};
  std::memcpy(&settings, raw.bytes, sizeof settings);
  return settings;
}

area_geometry geometry_of(const motion_capability& c) {
  return make_area_geometry(c.reference_width, c.reference_height, c.region_left, c.region_top, c.region_right,
                            c.region_bottom, c.minimum_width, c.minimum_height, c.step_x, c.step_y);
}

motion_capability capability_from_bytes(const uint8_t* bytes) {
  motion_capability capability{};
  // Reads 28 bytes, so the source must hold at least that many.
  std::memcpy(&capability, bytes, sizeof capability);
  return capability;
}

int store_camera_settings(int channel, const camera_settings& settings) {
  if (camera_store_watch) camera_store_watch(channel, settings);
  return 0;
}
