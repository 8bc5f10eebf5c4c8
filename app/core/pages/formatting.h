// How pages write and check values: sizes, bit rates, dates, versions, MAC
// addresses and names, the application's date format and time zone, and
// the calendar arithmetic of the date controls.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/device/settings_getters.h"

// 0 year-month-day, 1 month-day-year, 2 day-month-year; set at start from
// the device information and by the display settings page.
extern int32_t current_date_format;
// Index into the time-zone table; 27 (+8:00) at load.
extern int32_t current_timezone_index;

struct timezone_row {
  int16_t hours;
  int16_t minutes;
  int32_t zone_index;
};
constexpr int TIMEZONE_COUNT = 34;
extern const timezone_row timezone_table[TIMEZONE_COUNT];

// 1 for a Gregorian leap year, else 0.
int is_leap_year(int year);
// 28..31, or -1 for a month outside 1..12.
int days_in_month(int month, int year);

// "1,234,567KB": KB up to 100,000 KB, MB up to 100,000,000 KB, else GB;
// 0 bytes read "0MB". The unit is written as the current language writes
// it (commons' size_kb, size_mb, size_gb: "%s Ko"). Returns 0.
int format_size_text(char* out, size_t length, int64_t bytes);
// A size counted in KB (as record files give theirs) as grouped KB in a
// 128-byte text.
int format_size_text_kb(char* out, int64_t kilobytes);
// The reverse, for a text in the current language's or the English form
// of KB, MB or GB; any other text is 0. Returns 0; -1 for null arguments.
int parse_size_text(const char* text, int64_t* value);
// The text with its refresh rate ("60HZ") in the language's unit (commons'
// rate_hz), into size bytes.
void format_frequency_text(char* out, size_t size, const char* text);
// "1,000Kbps": bps, Kbps, Mbps or Gbps, grouped by thousands.
int format_bitrate_text(char* out, size_t size, int64_t bits_per_second);
// A count of Kbps, ungrouped, in the language's unit ("512Kbps"); the unit
// alone ("Kbps") for range labels.
void format_kbps_text(char* out, size_t size, long long kbps);
void get_kbps_unit(char* out, size_t size);
// A custom rate (top bit set): its Kbps, 1; else the name of the bit-rate
// index, 0 (-1 for an unknown index).
int bitrate_to_text(uint32_t stored, char* out, size_t length);

// The date pattern of the date format; other formats leave out as it is.
void get_date_format_text(char* out);
// The time broken down as UTC: the date per the date format, then the time.
void format_datetime_text(char* out, int64_t time, size_t size);
// "V%d.%d.%d, Build %02d%02d%02d" into 64 bytes.
void format_version_text(uint32_t build_date, uint32_t version, char* out);

// The zone of the offset word becomes the current one (the last matching
// row); an unknown offset keeps the current zone.
void select_timezone_by_offset(local_time time);
// Reads the record as local time, adds the offset of zone a minus that of
// zone b, and writes the result back as UTC.
void convert_zone_time(int zone_a, int zone_b, local_time* time);

// "00:1a:2b:3c:4d:5e" into 128 bytes.
void format_mac_address(char* out, const uint8_t mac[6]);
// The first twelve hexadecimal digits of the text as six bytes; other
// characters are skipped.
void parse_mac_address(const char* text, uint8_t mac[6]);

int is_valid_email(const char* text);
// Lower-cases the host name in place and compares it with the e-mail page's
// built-in server.
int is_default_mail_server(char* host);
int is_valid_name(const char* text);
int is_digits(const char* text);
// Whether the first length bytes hold one of " \ ' % / : * ? < > |; a lead
// byte (0x80 and above) and the byte after it are skipped, never past length.
int has_invalid_name_char(int length, const char* text);
