// The channel settings record as the camera pages see it: the device layer's
// channel_config with its image, motion, tamper and privacy sections named,
// the detection area formats, the area capability, and the device store the
// pages commit to. GUI thread.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/device/area_geometry.h"
#include "core/device/settings_getters.h"

constexpr int CAMERA_SLOTS = 18;  // channels 1..18
constexpr int AREA_BYTES = 768;
constexpr int AREA_ROWS = 64;
constexpr int AREA_COLUMNS = 32;

// One armed time segment of a day.
struct arming_segment {
  uint8_t start_hour, start_minute, end_hour, end_minute;
};
using arming_day = arming_segment[8];

struct alarm_linkage {
  uint8_t bytes[46];
};

// 64 rows of three little-endian words; cell (r, c) is bit c of row r's first word.
struct motion_area_grid {
  uint8_t bytes[AREA_BYTES];
};
uint32_t area_row(const uint8_t* area, int row);
void set_area_row(uint8_t* area, int row, uint32_t bits);

// A rectangle in reference units and 4 bytes carried along.
struct motion_zone {
  uint16_t left, top, right, bottom;
  uint8_t extra[4];
};
static_assert(sizeof(motion_zone) == 12);
motion_zone area_zone_at(const uint8_t* area, int index);
void set_area_zone(uint8_t* area, int index, const motion_zone& zone);

struct image_section {
  uint8_t brightness, contrast, hue, saturation;
  uint8_t sharpness, denoising, colour_mode, defogging_mode;
  uint8_t defogging_level, pad[3];
};

struct motion_section {
  uint8_t area[AREA_BYTES];
  uint8_t sensitivity;  // 255 off, 0..5
  uint8_t enabled;
  alarm_linkage linkage;
  arming_segment schedule[7][8];
  uint8_t linked_channels[8];  // channel_mask, little-endian
};
static_assert(sizeof(motion_section) == 1048);

struct tamper_section {
  uint16_t enabled;
  uint16_t sensitivity;  // 1..3; 0 in a default record
  uint8_t area[AREA_BYTES];
  alarm_linkage linkage;
  arming_segment schedule[7][8];
};

// Video loss: what a lost signal triggers and when that is armed.
struct video_loss_section {
  int32_t enabled;  // 0 or 1
  alarm_linkage linkage;
  arming_segment schedule[7][8];
};

struct privacy_section {
  uint32_t enabled;
  uint8_t area[AREA_BYTES];
};

struct camera_settings {
  image_section image;
  uint8_t reserved_12[120];
  char name[32];
  uint8_t osd[236];
  motion_section motion;
  tamper_section tamper;
  video_loss_section video_loss;
  privacy_section privacy;
};
static_assert(sizeof(camera_settings) == sizeof(channel_config));
static_assert(offsetof(camera_settings, name) == 132);

uint64_t linked_channels_of(const motion_section& section);
void set_linked_channels(motion_section& section, uint64_t mask);

// The device default of a channel: all zero, named "Channel<n>".
camera_settings default_camera_settings(int channel);

// What a channel's camera offers for an area; the fields from reference_width
// on are an area_geometry.
struct motion_capability {
  uint16_t present;
  uint16_t zone_count;
  uint32_t mode;  // MOTION_AREA_MODE_*
  uint16_t reference_width, reference_height;
  uint16_t region_left, region_top, region_right, region_bottom;  // grid form: rows, columns
  uint16_t minimum_width, minimum_height;
  uint16_t step_x, step_y;
};
static_assert(sizeof(motion_capability) == 28);
constexpr uint32_t MOTION_AREA_MODE_GRID = 1;
constexpr uint32_t MOTION_AREA_MODE_ZONES = 2;
area_geometry geometry_of(const motion_capability& capability);
// From a device defaults record of the capability's layout.
motion_capability capability_from_bytes(const uint8_t* bytes);

// The device layer's channel settings store: accepts the record and keeps
// nothing; 0. A test may watch what reaches it.
int store_camera_settings(int channel, const camera_settings& settings);
using camera_store_watcher = void (*)(int channel, const camera_settings& settings);
extern camera_store_watcher camera_store_watch;
