/*
 * Converts time zone, daylight-saving and date settings between their stored form and what the
 * settings pages show. The daylight-saving block is copied out of the device information, changed
 * as a local value and copied back, so a change takes effect there only after write_dst. Zone
 * numbers index both the default rule table and timezone_table, and they are the values attached
 * to the list entries.
 */
#include "system/time_settings.h"

#include <cstdio>
#include <cstring>

#include "core/pages/layout_text.h"

namespace {

// Reads as the second Sunday of March at 2 until the first Sunday of November at 2, with a bias of
// 60 minutes.
constexpr dst_default_rule kUsRule{{3, 2, 0, 2}, {11, 1, 0, 2}, 60};

}  // namespace

const dst_default_rule dst_default_table[TIMEZONE_COUNT] = {
    {},  // 0
    {},
    {},
    kUsRule,  // 3
    kUsRule,
    kUsRule,
    kUsRule,
    kUsRule,
    {},                                 // 8
    kUsRule,                            // 9
    {{3, 2, 0, 0}, {11, 1, 0, 0}, 60},  // 10
    {},
    {},
    {{3, 5, 0, 0}, {10, 5, 0, 1}, 60},  // 13
    {{3, 5, 0, 1}, {10, 5, 0, 2}, 60},  // 14
    {{3, 5, 0, 2}, {10, 5, 0, 3}, 60},  // 15
    {{3, 5, 0, 3}, {10, 5, 0, 4}, 60},  // 16
    {{3, 5, 0, 2}, {10, 5, 0, 3}, 60},  // 17
    {{3, 3, 0, 0}, {9, 3, 2, 0}, 60},   // 18
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},                                 // 19-28
    {{4, 1, 0, 3}, {10, 1, 0, 2}, 60},  // 29
    {{4, 1, 0, 3}, {10, 1, 0, 2}, 60},  // 30
    {},
    {{4, 1, 0, 3}, {9, 5, 0, 2}, 60},  // 32
    {},
};

dst_block read_dst(const DeviceInfo& info) {
  dst_block dst{};
  std::memcpy(&dst, info.daylight_saving, sizeof dst);
  return dst;
}

void write_dst(DeviceInfo& info, const dst_block& dst) { std::memcpy(info.daylight_saving, &dst, sizeof dst); }

void apply_automatic_dst(dst_block& dst, int zone) {
  if (zone < 0 || zone >= TIMEZONE_COUNT) return;
  const dst_default_rule& rule = dst_default_table[zone];
  static const uint8_t kNone[4] = {};
  // A zone counts as having no rule only when start and end are both all zero; the bias is not
  // consulted.
  if (std::memcmp(rule.start, kNone, 4) == 0 && std::memcmp(rule.end, kNone, 4) == 0) {
    dst.enabled = 0;
    return;
  }
  dst.enabled = 1;
  std::memcpy(dst.start, rule.start, 4);
  std::memcpy(dst.end, rule.end, 4);
  dst.bias = rule.bias;
}

int32_t zone_offset_word(int zone) {
  if (zone < 0 || zone >= TIMEZONE_COUNT) return 0;
  const timezone_row& row = timezone_table[zone];
  // The 16-bit cast keeps a negative hour from spilling into the minutes: -3 hours and 30 minutes
  // give 0x001EFFFD.
  return static_cast<int32_t>(static_cast<uint16_t>(row.hours) | (row.minutes & 0xFF) << 16);
}

void fill_timezone_list(HWND window, int id) {
  SendDlgItemMessage(window, id, MSG_CB_RESET_CONTENT, 0, 0);
  for (int zone = 0; zone < TIMEZONE_COUNT; ++zone) {
    char key[24];
    // Caption keys count from 1 but values from 0, so zone 0 shows "timezone1". A zone without a
    // caption is skipped, so use the entry's value, not its position, as the zone.
    std::snprintf(key, sizeof key, "timezone%d", zone + 1);
    if (const char* text = layout_caption("displayset", key))
      SendDlgItemMessage(window, id, MSG_CB_ADD_STRING, static_cast<WPARAM>(zone), reinterpret_cast<LPARAM>(text));
  }
}

void fill_date_format_list(HWND window, int id) {
  SendDlgItemMessage(window, id, MSG_CB_RESET_CONTENT, 0, 0);
  for (int format = 0; format < 3; ++format) {
    char key[24];
    std::snprintf(key, sizeof key, "datetype%d", format);
    if (const char* text = layout_caption("displayset", key))
      SendDlgItemMessage(window, id, MSG_CB_ADD_STRING, static_cast<WPARAM>(format), reinterpret_cast<LPARAM>(text));
  }
}

void format_date_text(char* out, int format, int year, int month, int day) {
  constexpr size_t kSize = 16;
  out[0] = '\0';
  // The remainders bound each field's width, so the text fits the 16 bytes even for out-of-range
  // numbers.
  if (format == 0) std::snprintf(out, kSize, "%4d-%02d-%02d", year % 10000, month % 100, day % 100);
  if (format == 1) std::snprintf(out, kSize, "%02d-%02d-%4d", month % 100, day % 100, year % 10000);
  if (format == 2) std::snprintf(out, kSize, "%02d-%02d-%4d", day % 100, month % 100, year % 10000);
}
