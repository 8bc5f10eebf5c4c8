// Every character of a charset that has both converters comes back as the
// same bytes from ToUcs2 then FromUcs2.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "charset/charset_support.h"

namespace {

using charset_test::CharsetNamed;

// Decodes characters to 16-bit codes and encodes them again through the function pointers of each
// charset record, expecting the original bytes. Two parameterized suites walk the byte pairs of
// double-byte charsets and the single bytes of the others, while UTF-8 is walked from the codes
// instead. The last test lists charsets whose encoder is null, which therefore cannot take part.
// TestNameOf builds the suffix of each parameterized test, turning "ISO8859-1" into "ISO8859_1",
// since googletest allows no hyphen there.
std::string TestNameOf(const char* charset) {
  std::string name = charset;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

struct DoubleByteCase {
  const char* charset;
  // Counts pairs, not distinct codes, so the four Big5 duplicates are part of its 13710.
  int characters_with_code;
  // Characters whose code is written as another pair of the charset that
  // stands for the same code (Big5 holds four characters twice).
  int duplicates;
};

class DoubleByteRoundTrip : public testing::TestWithParam<DoubleByteCase> {};

TEST_P(DoubleByteRoundTrip, EveryPairWithACodeComesBack) {
  const DoubleByteCase& c = GetParam();
  const Charset& charset = CharsetNamed(c.charset);
  int with_code = 0, duplicates = 0;
  for (int lead = 0; lead < 256; ++lead) {
    for (int trail = 0; trail < 256; ++trail) {
      const uint8_t pair[2] = {uint8_t(lead), uint8_t(trail)};
      // Pairs that the charset does not read as one two-byte character are no part of the round
      // trip.
      if (charset.CharLength(pair, 2) != 2) continue;
      const uint16_t code = charset.ToUcs2(pair, 2);
      // Code 0 and '?' are both taken to mean that the pair has no code, so such a pair enters
      // neither total.
      if (code == 0 || code == '?') continue;
      ++with_code;
      // Cleared for each pair, so bytes left by the previous one cannot pass for a result.
      uint8_t out[4] = {};
      ASSERT_EQ(charset.FromUcs2(code, out), 2) << std::hex << lead << " " << trail << " U+" << code;
      if (out[0] == pair[0] && out[1] == pair[1]) continue;
      // Different bytes are tolerated only if they decode to the same code. Where two pairs share
      // a code, the encoder can return just one of them, and the other is counted as a duplicate.
      ASSERT_EQ(charset.ToUcs2(out, 2), code) << std::hex << lead << " " << trail << " U+" << code;
      ++duplicates;
    }
  }
  // The exact totals catch characters dropped from a table, which the loop would otherwise skip
  // without a failure.
  EXPECT_EQ(with_code, c.characters_with_code);
  EXPECT_EQ(duplicates, c.duplicates);
}

INSTANTIATE_TEST_SUITE_P(Charsets, DoubleByteRoundTrip,
                         testing::Values(DoubleByteCase{"GB2312-0", 7445, 0}, DoubleByteCase{"EUC-KR", 8225, 0},
                                         DoubleByteCase{"BIG5", 13710, 4}, DoubleByteCase{"JISX0208-1", 6879, 0}),
                         [](const auto& info) { return TestNameOf(info.param.charset); });

struct SingleByteCase {
  const char* charset;
  // Bytes the charset's standard leaves unassigned, which do not come back.
  std::vector<std::pair<int, int>> unassigned;
};

class SingleByteRoundTrip : public testing::TestWithParam<SingleByteCase> {};

// Both ends of a range belong to it, so {0xFF, 0xFF} stands for a single byte.
bool Unassigned(const SingleByteCase& c, int byte) {
  for (const auto& [first, last] : c.unassigned)
    if (byte >= first && byte <= last) return true;
  return false;
}

TEST_P(SingleByteRoundTrip, EveryAssignedByteComesBack) {
  const SingleByteCase& c = GetParam();
  const Charset& charset = CharsetNamed(c.charset);
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int byte = 1; byte < 256; ++byte) {
    const uint8_t in = uint8_t(byte);
    const uint16_t code = charset.ToUcs2(&in, 1);
    uint8_t out[4] = {};
    const int n = charset.FromUcs2(code, out);
    const bool back = n == 1 && out[0] == in;
    // Checks both directions: an assigned byte must come back, and an unassigned one must not. For
    // ISO8859-6, a byte such as 0xF3 that began to survive would fail here too.
    EXPECT_EQ(back, !Unassigned(c, byte)) << std::hex << "byte " << byte << " U+" << code;
  }
}

INSTANTIATE_TEST_SUITE_P(Charsets, SingleByteRoundTrip,
                         testing::Values(SingleByteCase{"US-ASCII", {{0x80, 0xFF}}}, SingleByteCase{"ISO8859-1", {}},
                                         SingleByteCase{"ISO8859-2", {}}, SingleByteCase{"ISO8859-3", {}},
                                         SingleByteCase{"ISO8859-4", {}}, SingleByteCase{"ISO8859-5", {}},
                                         SingleByteCase{"ISO8859-6", {{0xF3, 0xFF}}},
                                         SingleByteCase{"ISO8859-7", {{0xFF, 0xFF}}},
                                         SingleByteCase{"ISO8859-8", {{0xD7, 0xD7}}}, SingleByteCase{"ISO8859-9", {}},
                                         SingleByteCase{"ISO8859-10", {}}, SingleByteCase{"ISO8859-11", {}},
                                         SingleByteCase{"ISO8859-13", {}}, SingleByteCase{"ISO8859-14", {}},
                                         SingleByteCase{"ISO8859-15", {}}, SingleByteCase{"ISO8859-16", {}},
                                         SingleByteCase{"JISX0201-1", {{0x80, 0x80}, {0xE0, 0xFF}}}),
                         [](const auto& info) { return TestNameOf(info.param.charset); });

TEST(Utf8RoundTrip, EveryCodeComesBack) {
  const Charset& utf8 = CharsetNamed("UTF-8");
  // The range includes the surrogate codes 0xD800 to 0xDFFF, which are expected to become three
  // bytes like their neighbours.
  for (int code = 1; code <= 0xFFFF; ++code) {
    uint8_t out[4] = {};
    const int n = utf8.FromUcs2(uint16_t(code), out);
    // The length changes at 0x80 and 0x800: 0x7F takes one byte, 0x7FF two and 0x800 three.
    ASSERT_EQ(n, code < 0x80 ? 1 : code < 0x800 ? 2 : 3) << std::hex << code;
    ASSERT_EQ(utf8.CharLength(out, n), n) << std::hex << code;
    ASSERT_EQ(utf8.ToUcs2(out, n), code) << std::hex << code;
  }
}

TEST(CharsetEncoders, OnlyTheseCharsetsHaveNone) {
  // Code that calls FromUcs2 has to check it for null first. GBK has no encoder even though
  // GB2312-0 has one.
  for (const char* name : {"GB18030-0", "GBK", "JISX0208-0", "JISX0201-0"})
    EXPECT_EQ(CharsetNamed(name).FromUcs2, nullptr) << name;
}

}  // namespace
