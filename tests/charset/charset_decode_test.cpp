// Characters of each charset: their length, their place in a font's glyph
// order and their UCS-2 code.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "charset/charset_support.h"

namespace {

using charset_test::CharsetNamed;
using charset_test::ExactText;

struct CharCase {
  const char* charset;
  std::vector<int> bytes;
  int length;  // CharLength of the whole text
  int glyph;   // GlyphIndex (when length > 0)
  int code;    // ToUcs2 of the character (when length > 0)
};

std::string Hex(const std::vector<int>& bytes) {
  std::string out;
  char one[4];
  for (int b : bytes) {
    std::snprintf(one, sizeof one, "%02X ", b);
    out += one;
  }
  return out;
}

const CharCase kChars[] = {
    // UTF-8: the payload bits of the lead and of each continuation byte.
    {"UTF-8", {0x41}, 1, 0x41, 0x41},
    {"UTF-8", {0xC3, 0xA9}, 2, 0xE9, 0xE9},
    {"UTF-8", {0xE4, 0xB8, 0xAD}, 3, 0x4E2D, 0x4E2D},
    {"UTF-8", {0xE4, 0x41, 0xAD}, 1, '^', '^'},              // a byte that continues nothing
    {"UTF-8", {0x9F}, 1, 0x1F, 0x1F},                        // a stray continuation byte
    {"UTF-8", {0xF0, 0x9F, 0x98, 0x80}, 4, 0xF600, 0xF600},  // cut to 16 bits
    {"UTF-8", {0x00}, 0, 0, 0},
    // GB 18030: two-byte characters as in GBK, four-byte ones after them.
    {"GB18030-0", {0xB0, 0xA1}, 2, 9121, 0x554A},
    {"GB18030-0", {0x81, 0x40}, 2, 0, 0x4E02},
    {"GB18030-0", {0x81, 0x30, 0x81, 0x30}, 4, 24192, 0x0080},
    {"GB18030-0", {0x84, 0x31, 0xA4, 0x39}, 4, 63611, 0xFFFF},
    {"GB18030-0", {0x90, 0x30, 0x81, 0x30}, 4, 213192, '?'},  // beyond U+FFFF
    {"GB18030-0", {0x81, 0x30, 0x81}, 0, 0, 0},
    {"GB18030-0", {0x81, 0x7F}, 0, 0, 0},
    {"GBK", {0xB0, 0xA1}, 2, 9026, 0x554A},
    {"GBK", {0x81, 0x80}, 2, 63, 0x4E90},
    {"GBK", {0xA1, 0x40}, 2, 6080, '?'},  // user-defined area: no code
    {"GBK", {0x81, 0x7F}, 0, 0, 0},
    {"GB2312-0", {0xD6, 0xD0}, 2, 5029, 0x4E2D},
    {"GB2312-0", {0xB0, 0xA1}, 2, 1410, 0x554A},
    {"GB2312-0", {0xAA, 0xA1}, 2, 846, 0},  // an empty row comes back as 0
    {"GB2312-0", {0xB0, 0x41}, 0, 0, 0},
    // Big5: 157 trails per lead.
    {"BIG5", {0xA1, 0x40}, 2, 0, 0x3000},
    {"BIG5", {0xA1, 0xA1}, 2, 63, 0xFE5B},
    {"BIG5", {0xA4, 0xA4}, 2, 537, 0x4E2D},
    {"BIG5", {0xA1, 0x80}, 0, 0, 0},
    {"BIG5", {0xFA, 0x40}, 0, 0, 0},
    {"EUC-KR", {0xB0, 0xA1}, 2, 1410, 0xAC00},
    {"EUC-KR", {0xA1, 0xA0}, 0, 0, 0},
    {"JISX0208-0", {0xA4, 0xA2}, 2, 283, 0x3042},
    {"JISX0208-0", {0xA9, 0xA1}, 2, 752, '?'},  // an empty row
    {"JISX0208-1", {0x82, 0xA0}, 2, 285, 0x3042},
    {"JISX0208-1", {0xE0, 0x40}, 2, 5859, 0x6F3E},
    {"JISX0208-1", {0xA0, 0x40}, 0, 0, 0},
    // JIS X 0201: half-width katakana after 0x8E, any other byte alone.
    {"JISX0201-0", {0x8E, 0xB1}, 2, 0xB1, 0xFF71},
    {"JISX0201-0", {0x5C}, 1, 0x5C, 0x00A5},
    {"JISX0201-0", {0x80}, 1, 0x80, 0x005C},
    {"JISX0201-0", {0xB1}, 1, 0xB1, 0x00B1},
    {"JISX0201-0", {0x8E, 0x41}, 1, 0x8E, 0x008E},
    {"JISX0201-1", {0xB1}, 1, 0xB1, 0xFF71},
    {"JISX0201-1", {0x5C}, 1, 0x5C, 0x00A5},
    // Single-byte charsets.
    {"ISO8859-7", {0xA1}, 1, 0xA1, 0x02BD},
    {"ISO8859-7", {0xA4}, 1, 0xA4, 0xF7C2},
    {"ISO8859-7", {0xAE}, 1, 0xAE, 0xF7C5},
    {"ISO8859-7", {0xC1}, 1, 0xC1, 0x0391},
    {"ISO8859-5", {0xB0}, 1, 0xB0, 0x0410},
    {"ISO8859-5", {0xF0}, 1, 0xF0, 0x2116},
    {"ISO8859-6", {0xC1}, 1, 0xC1, 0x0621},
    {"ISO8859-8", {0xE0}, 1, 0xE0, 0x05D0},
    {"ISO8859-11", {0xA1}, 1, 0xA1, 0x0E01},
    {"ISO8859-15", {0xA4}, 1, 0xA4, 0x20AC},
    {"ISO8859-16", {0xA1}, 1, 0xA1, 0x0104},
    {"ISO8859-1", {0xE9}, 1, 0xE9, 0x00E9},
    {"US-ASCII", {0xC0}, 1, 0xC0, 0},
    {"US-ASCII", {0x00}, 0, 0, 0},
};

TEST(CharsetChars, LengthGlyphIndexAndCode) {
  for (const CharCase& c : kChars) {
    const Charset& charset = CharsetNamed(c.charset);
    const ExactText text(std::string(c.bytes.begin(), c.bytes.end()));
    SCOPED_TRACE(std::string(c.charset) + " " + Hex(c.bytes));
    const int length = charset.CharLength(text.bytes(), text.size());
    ASSERT_EQ(length, c.length);
    if (!length) continue;
    EXPECT_EQ(charset.GlyphIndex(text.bytes(), length), c.glyph);
    EXPECT_EQ(charset.ToUcs2(text.bytes(), length), c.code);
  }
}

}  // namespace
