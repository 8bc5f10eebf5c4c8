// Sizes, bit rates, dates, zones, versions, addresses and names as pages
// show and check them.
#include "core/pages/formatting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs the page formatters and parsers over tables of inputs and exact results, where a row
// usually pins one rule or boundary. The date and zone functions take their settings from the
// globals current_date_format and current_timezone_index, which the tests set before each use and
// leave at 0 and 27. Units are binary throughout, so these constants step by 1024.
constexpr int64_t KiB = 1024, MiB = KiB * 1024, GiB = MiB * 1024;

TEST(FormattingTest, SizesInGroupsOfThreeDigits) {
  // Fractions are dropped: 1234567 KiB is 1205.6 MiB and shows as 1,205MB, and 1000 bytes show as
  // 0KB. A size that would be a short figure stays in the smaller unit, so 90 MiB is 92,160KB
  // while 150 MiB is 150MB. Zero alone is given in MB.
  struct Case {
    int64_t bytes;
    const char* text;
  } cases[] = {
      {1000, "0KB"},
      {0, "0MB"},
      {150 * GiB, "150GB"},
      {150 * MiB, "150MB"},
      {90 * MiB, "92,160KB"},
      {1234567 * KiB, "1,205MB"},
      {100000 * KiB, "100,000KB"},
      {2000 * GiB, "2,000GB"},
      {-5 * KiB, "-5KB"},
  };
  char text[64];
  for (const Case& c : cases) {
    format_size_text(text, sizeof text, c.bytes);
    EXPECT_STREQ(text, c.text) << c.bytes;
  }
  // Four bytes hold three characters and the terminator.
  char small[4];
  format_size_text(small, sizeof small, 90 * MiB);
  EXPECT_STREQ(small, "92,") << "cut to the caller's length";
  char kb[128];
  for (const auto& [kilobytes, text] :
       {std::pair<int64_t, const char*>{1234567, "1,234,567KB"}, {100, "100KB"}, {0, "0KB"}}) {
    // This form keeps to KB whatever the size, and it takes no length, so the caller's buffer must
    // be large enough.
    format_size_text_kb(kb, kilobytes);
    EXPECT_STREQ(kb, text) << kilobytes << " KB";
  }
}

TEST(FormattingTest, SizeTextsReadBack) {
  // Group commas are skipped. A unit that is not known, as in 12TB, or a text without digits gives
  // 0 rather than an error.
  struct Case {
    const char* text;
    int64_t value;
  } cases[] = {{"1,234MB", 1234 * MiB},
               {"12TB", 0},
               {"92,160KB", 92160 * KiB},
               {"3GB", 3 * GiB},
               {"MB", 0},
               {"B", 0},
               {"", 0},
               {"0KB", 0}};
  for (const Case& c : cases) {
    // Starts at -1 so that an expected 0 proves the parser wrote the value.
    int64_t value = -1;
    parse_size_text(c.text, &value);
    EXPECT_EQ(value, c.value) << c.text;
  }
  EXPECT_EQ(parse_size_text(nullptr, nullptr), -1);
}

TEST(FormattingTest, BitRates) {
  // The step to Mbps comes at ten of them: 10485760 is 10 * 1024 * 1024 and shows as 10Mbps, while
  // one bit less is still 10,239Kbps.
  struct Case {
    int64_t bps;
    const char* text;
  } cases[] = {{1024000, "1,000Kbps"},   {512, "512bps"},       {0, "0bps"},    {10485760, "10Mbps"},
               {10485759, "10,239Kbps"}, {0x40000000, "1Gbps"}, {1024, "1Kbps"}};
  char text[32];
  for (const Case& c : cases) {
    format_bitrate_text(text, sizeof text, c.bps);
    EXPECT_STREQ(text, c.text) << c.bps;
  }
  EXPECT_EQ(bitrate_to_text(23, text, sizeof text), 0);
  EXPECT_STREQ(text, "2048");
  // With the top bit set the rest is a plain rate instead of a table code: 3000 << 10, divided by
  // 1024, gives 3000. The return value 1 marks this case, against 0 for a code.
  EXPECT_EQ(bitrate_to_text(0x80000000u | (3000u << 10), text, sizeof text), 1);
  EXPECT_STREQ(text, "3000");
  EXPECT_EQ(bitrate_to_text(40, text, sizeof text), -1);
  EXPECT_TRUE(std::string(text).ends_with(": 40")) << text << ": the words are the layout's, none here";
}

TEST(FormattingTest, CalendarArithmetic) {
  struct Case {
    // 1900 divides by 100 but not by 400, so its February has 28 days; 2000 divides by 400 and has
    // 29. Months outside 1 to 12 give -1.
    int month, year, days;
  } cases[] = {{2, 1900, 28}, {2, 2000, 29},  {2, 2024, 29}, {2, 2023, 28},
               {4, 2023, 30}, {12, 2023, 31}, {0, 2023, -1}, {13, 2023, -1}};
  for (const Case& c : cases) EXPECT_EQ(days_in_month(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(FormattingTest, DatesFollowTheDateFormat) {
  // At time 0 the day and month are both 01, so formats 1 and 2 look alike here; the later date,
  // 14 November, tells them apart. An unknown format such as 5 drops the date but keeps the space
  // before the time, and leaves the pattern buffer untouched.
  struct Case {
    int format;
    const char* text;
    const char* pattern;
  } cases[] = {{0, "1970-01-01 00:00:00", "%4d-%02d-%02d"},
               {1, "01-01-1970 00:00:00", "%02d-%02d-%4d"},
               {2, "01-01-1970 00:00:00", "%02d-%02d-%4d"},
               {5, " 00:00:00", "unchanged"}};
  char text[64], pattern[32];
  for (const Case& c : cases) {
    current_date_format = c.format;
    format_datetime_text(text, 0, sizeof text);
    EXPECT_STREQ(text, c.text) << c.format;
    std::strcpy(pattern, "unchanged");
    get_date_format_text(pattern);
    EXPECT_STREQ(pattern, c.pattern) << c.format;
  }
  current_date_format = 2;
  format_datetime_text(text, 1700000000, sizeof text);
  EXPECT_STREQ(text, "14-11-2023 22:13:20");
  current_date_format = 1;
  format_datetime_text(text, 1700000000, sizeof text);
  EXPECT_STREQ(text, "11-14-2023 22:13:20");
  current_date_format = 0;
}

TEST(FormattingTest, TimeZonesByOffset) {
  struct Case {
    int hours, minutes, zone;
  } cases[] = {{0, 0, 14}, {5, 45, 23}, {-4, 30, 8}, {13, 0, 33}, {7, 15, 33}};
  current_timezone_index = 27;
  for (const Case& c : cases) {
    local_time t{};
    // Minutes sit in the upper half and hours in the lower. The mask keeps the sign bits of -4 out
    // of the minutes: -4:30 packs as 0x001EFFFC.
    t.offset = (c.minutes << 16) | (c.hours & 0xFFFF);
    select_timezone_by_offset(t);
    EXPECT_EQ(current_timezone_index, c.zone) << c.hours << ":" << c.minutes << " (unknown keeps the last)";
  }
  current_timezone_index = 27;
}

TEST(FormattingTest, ZoneTimesMoveByTheOffsetDifference) {
  const char* saved = std::getenv("TZ");
  // Copied because setenv may invalidate the text getenv returned; afterwards saved is only tested
  // for null.
  const std::string kept = saved ? saved : "";
  setenv("TZ", "UTC0", 1);
  tzset();
  // Eight hours on from 23:30 on 28 February is 07:30 on the 29th. The time is changed in place,
  // so the second call starts there and takes off 4:30, giving 03:00.
  local_time t{2024, 2, 28, 23, 30, 0, 0};
  convert_zone_time(27, 14, &t);  // +8:00 against 0:00
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 29) << "2024 is a leap year";
  EXPECT_EQ(t.hour, 7);
  EXPECT_EQ(t.minute, 30);
  convert_zone_time(8, 14, &t);  // -4:30
  EXPECT_EQ(t.hour, 3);
  EXPECT_EQ(t.minute, 0);
  if (saved)
    setenv("TZ", kept.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(FormattingTest, VersionsAndMacAddresses) {
  char text[128];
  // Each byte is a number of its own: 0x17, 0x0B and 0x05 become 23, 11 and 05, and the low half
  // 0x0010 becomes 16.
  format_version_text(0x170B05, 0x02030010, text);
  EXPECT_STREQ(text, "V2.3.16, Build 231105");
  const uint8_t mac[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
  format_mac_address(text, mac);
  EXPECT_STREQ(text, "00:1a:2b:3c:4d:5e");
  uint8_t back[6] = {};
  // Separators may be mixed and either case is read. Parsing stops after six bytes, so the
  // trailing FF is not written past the array.
  parse_mac_address("00-1A-2b:3C 4d.5E:FF", back);
  EXPECT_EQ(std::memcmp(back, mac, 6), 0);
}

TEST(FormattingTest, NameAndAddressChecks) {
  struct Email {
    const char* text;
    // The @ may be neither first nor last, and an empty address passes, so a page that requires
    // one must check for that itself.
    int valid;
  } emails[] = {{"a@b", 1}, {"", 1}, {"@ab", 0}, {"ab@", 0}, {"ab", 0}, {"a b@c", 0}, {"x.y+z@host.org", 1}};
  for (const Email& e : emails) EXPECT_EQ(is_valid_email(e.text), e.valid) << e.text;
  EXPECT_EQ(is_valid_name("Cam_01"), 1);
  EXPECT_EQ(is_valid_name("Cam-01"), 0);
  EXPECT_EQ(is_valid_name(""), 1);
  EXPECT_EQ(is_digits("0123"), 1);
  EXPECT_EQ(is_digits("12a"), 0);
  // A writable array, because the check lowers the name in place.
  char host[] = "SMTP.Example.COM";
  EXPECT_EQ(is_default_mail_server(host), 1);
  EXPECT_STREQ(host, "smtp.example.com");
}

TEST(FormattingTest, InvalidNameCharactersSkipDoubleByteCharacters) {
  // A lead byte is skipped together with the byte after it. In the fourth row 0xB0 takes the x, so
  // the slash behind it is still found; in the third it takes the slash itself.
  struct Case {
    std::string text;
    int length;
    int found;
  } cases[] = {
      {"name", 4, 0},       {"na/me", 5, 1}, {"a\xB0/b", 4, 0},  // "/" is the second byte of a double-byte character
      {"a\xB0x/", 4, 1},    {"ab?", 2, 0},                       // beyond the length
      {"a\xB0", 2, 0},                                           // a lead byte last: nothing after it is read
      {"\"quoted\"", 8, 1},
  };
  for (const Case& c : cases) {
    // The text is copied into a buffer of exactly its length, so a read past
    // it is caught by the sanitizer.
    std::vector<char> exact(c.text.begin(), c.text.begin() + c.length);
    EXPECT_EQ(has_invalid_name_char(c.length, exact.data()), c.found) << c.text;
  }
}

}  // namespace
