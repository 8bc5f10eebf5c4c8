// Time zones, daylight-saving rules and date formats as the display page
// and the wizard's time step show and store them. GUI thread.
#pragma once
#include <cstdint>

#include "core/device/device.h"
#include "core/pages/formatting.h"

// The daylight-saving block of the device information.
struct dst_block {
  uint32_t bias;  // minutes
  uint8_t enabled;
  uint8_t automatic;
  uint8_t kept_6[2];
  uint8_t start[4];  // month, week (5 last), weekday (0 Sunday), hour
  uint32_t kept_12;
  uint8_t end[4];
  uint32_t kept_20;
};
static_assert(sizeof(dst_block) == 24);
dst_block read_dst(const DeviceInfo& info);
void write_dst(DeviceInfo& info, const dst_block& dst);

// A zone's default rule: start and end (month, week, weekday, hour) and the
// bias in minutes; all zero for a zone without daylight saving.
struct dst_default_rule {
  uint8_t start[4];
  uint8_t end[4];
  uint16_t bias;
};
extern const dst_default_rule dst_default_table[TIMEZONE_COUNT];
// Takes the zone's default rule when automatic: enabled with its rule and
// bias, or disabled (rule and bias kept) for a zone without one.
void apply_automatic_dst(dst_block& dst, int zone);

// The offset word of a zone: hours in bits 0-15, minutes in bits 16-23.
int32_t zone_offset_word(int zone);

// The zones' captions ("timezone1".."timezone34", values 0-33) and the
// date formats' ("datetype0".."datetype2") of section "displayset".
void fill_timezone_list(HWND window, int id);
void fill_date_format_list(HWND window, int id);
// The date in a format: 0 "%4d-%02d-%02d" year first, 1 month first, 2 day
// first ("%02d-%02d-%4d"); empty for any other format. 16 bytes.
void format_date_text(char* out, int format, int year, int month, int day);
