// Value formatting and checks shared by every page.
#include "core/pages/formatting.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"

int32_t current_date_format = 0;
int32_t current_timezone_index = 27;

// Each zone_index equals its row's position, and zone_offset_seconds indexes the table with such a
// number, so rows must keep their order. The minutes carry no sign of their own: {-4, 30} means
// 4:30 behind UTC.
const timezone_row timezone_table[TIMEZONE_COUNT] = {
    {-12, 0, 0}, {-11, 0, 1}, {-10, 0, 2}, {-9, 0, 3},   {-8, 0, 4},  {-7, 0, 5},  {-6, 0, 6},
    {-5, 0, 7},  {-4, 30, 8}, {-4, 0, 9},  {-3, 30, 10}, {-3, 0, 11}, {-2, 0, 12}, {-1, 0, 13},
    {0, 0, 14},  {1, 0, 15},  {2, 0, 16},  {3, 0, 17},   {3, 30, 18}, {4, 0, 19},  {4, 30, 20},
    {5, 0, 21},  {5, 30, 22}, {5, 45, 23}, {6, 0, 24},   {6, 30, 25}, {7, 0, 26},  {8, 0, 27},
    {9, 0, 28},  {9, 30, 29}, {10, 0, 30}, {11, 0, 31},  {12, 0, 32}, {13, 0, 33},
};

namespace {

// "1,234,567" followed by the unit; negative values keep their sign in front.
std::string grouped(int64_t value, const char* unit) {
  const bool negative = value < 0;
  // Negating as unsigned also handles the smallest int64_t, whose magnitude does not fit in a
  // signed value.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string groups;
  char part[32];
  // Takes three digits at a time from the right: 1234567 gives ",567", then ",234,567", and leaves
  // 1 for the front. The zero padding turns 1005 into "1,005".
  while (magnitude >= 1000) {
    std::snprintf(part, sizeof part, ",%03llu", static_cast<unsigned long long>(magnitude % 1000));
    groups.insert(0, part);
    magnitude /= 1000;
  }
  std::snprintf(part, sizeof part, "%s%llu", negative ? "-" : "", static_cast<unsigned long long>(magnitude));
  return part + groups + unit;
}

// A null buffer or a zero length writes nothing; longer text is cut to fit and still terminated.
void copy_out(char* out, size_t length, const std::string& text) {
  if (out && length) std::snprintf(out, length, "%s", text.c_str());
}

constexpr int64_t kKiB = 1024, kMiB = kKiB * 1024, kGiB = kMiB * 1024;

// A unit's "%s" form as the current language writes it; the English form
// stands in for a layout without it.
std::string unit_form(const char* key, const char* english) {
  const char* form = layout_caption("commons", key);
  // The returned form always holds "%s", as long as the English one does; in_rate_unit and
  // number_in_form use the position of "%s" without checking that it was found.
  return form && std::strstr(form, "%s") ? form : english;
}

// The number in a unit (bit rate, size, frequency) as the current language
// writes it: the form's "%s" is replaced rather than handed to printf.
std::string in_rate_unit(const std::string& number, const char* key, const char* english) {
  std::string text = unit_form(key, english);
  return text.replace(text.find("%s"), 2, number);
}

struct SizeUnit {
  const char* key;
  const char* english;
  int64_t scale;
};
// The order matters: format_size_text unpacks the rows as KB, MB, GB, and format_size_text_kb
// takes row 0.
constexpr SizeUnit kSizeUnits[] = {{"size_kb", "%sKB", kKiB}, {"size_mb", "%sMB", kMiB}, {"size_gb", "%sGB", kGiB}};

std::string in_size_unit(int64_t value, const SizeUnit& unit) {
  return in_rate_unit(grouped(value, ""), unit.key, unit.english);
}

// The number a size text gives in the form, grouping and blanks left out;
// false when the text is not in the form.
bool number_in_form(const std::string& text, const std::string& form, int64_t* number) {
  const size_t at = form.find("%s");
  const std::string before = form.substr(0, at), after = form.substr(at + 2);
  // The text must be longer than both fixed parts together, which leaves at least one character
  // for the number and keeps the two parts from overlapping. "1,234KB" against "%sKB" leaves
  // "1,234", read as 1234.
  if (text.size() <= before.size() + after.size() || !text.starts_with(before) || !text.ends_with(after)) return false;
  std::string digits;
  for (char c : text.substr(before.size(), text.size() - before.size() - after.size()))
    if (c != ',' && c != ' ') digits += c;
  if (digits.empty() || digits.find_first_not_of("0123456789-") != std::string::npos) return false;
  *number = std::strtoll(digits.c_str(), nullptr, 10);
  return true;
}

// bitrate_to_text passes the row count, 26, as a literal, so adding a row means changing it there
// too.
const value_key_item kBitrateNames[] = {
    {"32", 2},    {"48", 3},    {"64", 4},    {"80", 5},    {"96", 6},     {"128", 7},   {"160", 8},
    {"192", 9},   {"224", 10},  {"256", 11},  {"320", 12},  {"384", 13},   {"448", 14},  {"512", 15},
    {"640", 16},  {"768", 17},  {"896", 18},  {"1024", 19}, {"1280", 20},  {"1536", 21}, {"1792", 22},
    {"2048", 23}, {"3072", 24}, {"4096", 25}, {"8192", 26}, {"16384", 27},
};

int zone_offset_seconds(int zone) {
  if (zone < 0 || zone >= TIMEZONE_COUNT) return 0;
  const timezone_row& row = timezone_table[zone];
  // The minutes take the sign of the hours: row 8, {-4, 30}, gives -14400 - 1800 = -16200 seconds.
  // An index outside the table counts as UTC.
  const int minutes = row.hours < 0 ? -row.minutes : row.minutes;
  return row.hours * 3600 + minutes * 60;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr char kDefaultMailServer[] = "smtp.example.com";

}  // namespace

// Century years need to divide by 400: 1900 gives 0, 2000 gives 1.
int is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0; }

int days_in_month(int month, int year) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: return 31;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return is_leap_year(year) ? 29 : 28;
    default: return -1;
  }
}

int format_size_text(char* out, size_t length, int64_t bytes) {
  const auto& [kb, mb, gb] = kSizeUnits;
  std::string text;
  // Without this case zero would fall through to the last branch and read "0KB". The limits are
  // compared in KB but the division drops the fraction, so 100,000 KB stays in KB while 100,001 KB
  // reads "97MB".
  if (bytes == 0)
    text = in_size_unit(0, mb);
  else if ((bytes >> 10) > 100000000)
    text = in_size_unit(bytes / kGiB, gb);
  else if ((bytes >> 10) > 100000)
    text = in_size_unit(bytes / kMiB, mb);
  else
    text = in_size_unit(bytes >> 10, kb);
  copy_out(out, length, text);
  return 0;
}

int format_size_text_kb(char* out, int64_t kilobytes) {
  copy_out(out, 128, in_size_unit(kilobytes, kSizeUnits[0]));
  return 0;
}

int parse_size_text(const char* text, int64_t* value) {
  if (!text || !value) return -1;
  *value = 0;
  for (const SizeUnit& unit : kSizeUnits) {
    int64_t number = 0;
    // The language's form is tried before the English one, unit by unit. "5MB" fails both KB forms
    // when the language also writes KB as "%sKB", then matches MB and gives 5 * 1048576 = 5242880.
    if (number_in_form(text, unit_form(unit.key, unit.english), &number) ||
        number_in_form(text, unit.english, &number)) {
      *value = number * unit.scale;
      return 0;
    }
  }
  // Unrecognised text also returns 0 with the value at 0, so the result code does not tell it from
  // a real zero size.
  return 0;
}

void format_frequency_text(char* out, size_t size, const char* text) {
  std::string result = text ? text : "";
  const size_t unit = result.find("HZ");
  size_t first = unit;
  // Walks back over the digits in front of "HZ": in "1024x768/60HZ" it stops at the 6, so just
  // "60HZ" is rewritten. Text without "HZ", or without digits right before it, is copied
  // unchanged.
  while (first != std::string::npos && first > 0 && std::isdigit(static_cast<unsigned char>(result[first - 1])))
    --first;
  if (unit != std::string::npos && first < unit)
    result.replace(first, unit + 2 - first, in_rate_unit(result.substr(first, unit - first), "rate_hz", "%sHZ"));
  copy_out(out, size, result);
}

int format_bitrate_text(char* out, size_t size, int64_t bits_per_second) {
  const int64_t v = bits_per_second;
  std::string text;
  // Units step by 1024 and the division drops the fraction. Gbps starts at 1024 * 1024 * 1024, but
  // Mbps starts only at 10 * 1024 * 1024, so 5242880 reads "5,120Kbps". Values below 1024,
  // negative ones included, are written in bps.
  if (v > 0x3FFFFFFF)
    text = in_rate_unit(grouped(v / kGiB, ""), "rate_gbps", "%sGbps");
  else if (v > 10485759)
    text = in_rate_unit(grouped(v / kMiB, ""), "rate_mbps", "%sMbps");
  else if (v >= 1024)
    text = in_rate_unit(grouped(v / kKiB, ""), "rate_kbps", "%sKbps");
  else
    text = in_rate_unit(grouped(v, ""), "rate_bps", "%sbps");
  copy_out(out, size, text);
  return 0;
}

void format_kbps_text(char* out, size_t size, long long kbps) {
  copy_out(out, size, in_rate_unit(std::to_string(kbps), "rate_kbps", "%sKbps"));
}

void get_kbps_unit(char* out, size_t size) {
  // An empty number leaves the bare unit. A form such as "%s Kbps" would start with a blank, which
  // the next line removes.
  std::string unit = in_rate_unit("", "rate_kbps", "%sKbps");
  unit.erase(0, unit.find_first_not_of(' '));
  copy_out(out, size, unit);
}

int bitrate_to_text(uint32_t stored, char* out, size_t length) {
  if (stored & 0x80000000u) {
    // Bits 10 to 26 hold the Kbps: 0x80080000 gives 512. The result is 1 even when there is no
    // buffer to write to.
    if (out && length) std::snprintf(out, length, "%d", static_cast<int>(stored >> 10 & 0x1FFFF));
    return 1;
  }
  return value_to_text(kBitrateNames, 26, static_cast<int>(stored), out, static_cast<int>(length));
}

// The buffer needs 14 bytes, as nothing limits the copy. Formats 1 and 2 share one pattern, so the
// caller must pass month and day in the order of the format.
void get_date_format_text(char* out) {
  if (!out) return;
  if (current_date_format == 0)
    std::strcpy(out, "%4d-%02d-%02d");
  else if (current_date_format == 1 || current_date_format == 2)
    std::strcpy(out, "%02d-%02d-%4d");
}

void format_datetime_text(char* out, int64_t time, size_t size) {
  if (!out || !size) return;
  const time_t t = static_cast<time_t>(time);
  struct tm parts {};
  // The current time zone is not applied here; a caller that wants local time must shift the value
  // first.
  gmtime_r(&t, &parts);
  const int year = parts.tm_year + 1900, month = parts.tm_mon + 1, day = parts.tm_mday;
  // For a date format outside 0 to 2 the date stays empty, and the text is a blank followed by the
  // time.
  char date[32] = "";
  if (current_date_format == 0)
    std::snprintf(date, sizeof date, "%4d-%02d-%02d", year, month, day);
  else if (current_date_format == 1)
    std::snprintf(date, sizeof date, "%02d-%02d-%4d", month, day, year);
  else if (current_date_format == 2)
    std::snprintf(date, sizeof date, "%02d-%02d-%4d", day, month, year);
  std::snprintf(out, size, "%s %02d:%02d:%02d", date, parts.tm_hour, parts.tm_min, parts.tm_sec);
}

void format_version_text(uint32_t build_date, uint32_t version, char* out) {
  if (!out) return;
  // The version holds 8, 8 and 16 bits, so 0x04010005 reads "V4.1.5". The build date has one byte
  // per part, stored as plain numbers: 0x00170A05 reads "231005".
  std::snprintf(out, 64, "V%d.%d.%d, Build %02d%02d%02d", static_cast<int>(version >> 24),
                static_cast<int>(version >> 16 & 0xFF), static_cast<int>(version & 0xFFFF),
                static_cast<int>(build_date >> 16 & 0xFF), static_cast<int>(build_date >> 8 & 0xFF),
                static_cast<int>(build_date & 0xFF));
}

void select_timezone_by_offset(local_time time) {
  // The low 16 bits are signed hours and the next byte is minutes without a sign, matching the
  // table's rows: 0x001EFFFD is -3 and 30, which selects row 10.
  const int hours = static_cast<int16_t>(time.offset & 0xFFFF);
  const int minutes = time.offset >> 16 & 0xFF;
  for (const timezone_row& row : timezone_table)
    if (row.hours == hours && row.minutes == minutes) current_timezone_index = row.zone_index;
}

void convert_zone_time(int zone_a, int zone_b, local_time* time) {
  if (!time) return;
  struct tm parts {};
  parts.tm_year = time->year - 1900;
  parts.tm_mon = time->month - 1;
  parts.tm_mday = time->day;
  parts.tm_hour = time->hour;
  parts.tm_min = time->minute;
  parts.tm_sec = time->second;
  parts.tm_isdst = -1;
  // timegm takes the fields as UTC, so the machine's own time zone has no part in the result. With
  // zone_a 27 (+8:00) and zone_b 14 (UTC), 20:00 becomes 04:00 and the date moves on a day. The
  // record's offset field is left alone.
  time_t t = timegm(&parts) + zone_offset_seconds(zone_a) - zone_offset_seconds(zone_b);
  struct tm out {};
  gmtime_r(&t, &out);
  time->year = out.tm_year + 1900;
  time->month = out.tm_mon + 1;
  time->day = out.tm_mday;
  time->hour = out.tm_hour;
  time->minute = out.tm_min;
  time->second = out.tm_sec;
}

void format_mac_address(char* out, const uint8_t mac[6]) {
  if (!out || !mac) return;
  std::snprintf(out, 128, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

void parse_mac_address(const char* text, uint8_t mac[6]) {
  if (!text || !mac) return;
  int digits = 0;
  for (const char* p = text; *p && digits < 12; ++p) {
    const int v = hex_value(*p);
    if (v < 0) continue;
    uint8_t& byte = mac[digits / 2];
    // The first digit of a pair replaces the byte and the second shifts it up: "1a" gives 0x01,
    // then 0x1a. Text with fewer than twelve digits leaves the remaining bytes as they were.
    byte = digits % 2 ? static_cast<uint8_t>(byte << 4 | v) : static_cast<uint8_t>(v);
    ++digits;
  }
}

int is_valid_email(const char* text) {
  // Null and empty text pass, so a page that requires an address must test for that itself.
  if (!text || !*text) return 1;
  const size_t length = std::strlen(text);
  if (text[0] == '@' || text[length - 1] == '@' || !std::strchr(text, '@')) return 0;
  static const char kAllowed[] = "@\"`!#$%&'*+-./=?^_{|}~";
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (!std::isalnum(c) && !std::strchr(kAllowed, c)) return 0;
  }
  return 1;
}

int is_default_mail_server(char* host) {
  if (!host) return 0;
  // The caller's buffer is changed even when the names differ, so it must be writable.
  for (char* p = host; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  return std::strcmp(host, kDefaultMailServer) == 0 ? 1 : 0;
}

// Empty text passes and null does not; letters outside the plain alphabet are refused unless the C
// locale counts them as alphanumeric.
int is_valid_name(const char* text) {
  if (!text) return 0;
  for (const char* p = text; *p; ++p)
    if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != '_') return 0;
  return 1;
}

// Empty text passes, and a sign or a blank fails.
int is_digits(const char* text) {
  if (!text) return 0;
  for (const char* p = text; *p; ++p)
    if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
  return 1;
}

int has_invalid_name_char(int length, const char* text) {
  if (!text) return 0;
  static const char kInvalid[] = "\"\\'%/:*?<>|";
  for (int i = 0; i < length && text[i]; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      // In double-byte encodings such as GBK the second byte can have the same value as '\' or
      // '|', so testing it would refuse valid names.
      ++i;  // the trail byte, when it lies within the length
      continue;
    }
    if (std::strchr(kInvalid, c)) return 1;
  }
  return 0;
}
