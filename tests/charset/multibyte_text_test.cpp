// Text on hand-made logical fonts: the multi-byte charset first at every
// position, the single-byte one after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "charset/charset_support.h"

namespace {

using charset_test::CharsetNamed;
using charset_test::ExactText;
using charset_test::FontPair;

// Runs the text functions on logical fonts made of a single-byte charset and, in all but one of
// the shared fonts, a multi-byte one. The character and word walks come first, then the converters
// for one character, then those for whole strings. Each table row names a font, an input and the
// expected result, and ExactText keeps byte texts in blocks of their exact size so that a read
// past the end shows up. Output arrays are filled with a marker value where a test must tell an
// untouched element from a written zero.
const FontPair kLatinGb("ISO8859-1", "GB2312-0");
// These fonts are built before main, and CharsetNamed throws for an unknown name, so a missing
// charset ends the program before any test has run.
const FontPair kLatinUtf8("ISO8859-1", "UTF-8");
const FontPair kLatinGb18030("ISO8859-1", "GB18030-0");
const FontPair kLatinOnly("ISO8859-1", nullptr);

struct CharWalkCase {
  // A reference, because a FontPair cannot be copied: its logical font points at device fonts
  // inside the same object. The pair has to outlive the table.
  const FontPair& font;
  ExactText text;
  // Byte offsets at which characters start. Bytes A, B0 A1, b, D6 D0 give 0, 1, 3, 4.
  std::vector<int> positions;
  int first_length;
  int last_length;
};

TEST(MultiByteText, CharacterWalk) {
  const CharWalkCase cases[] = {
      {kLatinGb, {'A', 0xB0, 0xA1, 'b', 0xD6, 0xD0}, {0, 1, 3, 4}, 1, 2},
      {kLatinGb, {0xB0, 0xA1, 0xB0}, {0, 2}, 2, 1},     // a lone lead is a Latin-1 byte
      {kLatinGb, {'A', 'B', 0x00, 'C'}, {0, 1}, 1, 1},  // NUL ends the walk
      {kLatinGb, {0x00, 'C'}, {}, 0, 0},
      {kLatinOnly, {0xB0, 0xA1, 'x'}, {0, 1, 2}, 1, 1},
      {kLatinUtf8, {'A', 0xE4, 0xB8, 0xAD, 0x9F}, {0, 1, 4}, 1, 1},
      {kLatinUtf8, {'A', 0xE4, 0xB8}, {0, 1}, 1, 2},  // cut off: one malformed character
      {kLatinUtf8, {0xE4, 0xB8}, {0}, 2, 2},
      {kLatinUtf8, {0xFF, 'A'}, {0, 1}, 1, 1},
      {kLatinGb18030, {0x81, 0x30, 0x81, 0x30, 0x81, 0x30, 0x81}, {0, 4, 5, 6}, 4, 1},
      {kLatinGb, {}, {}, 0, 0},
  };
  for (const CharWalkCase& c : cases) {
    SCOPED_TRACE(std::to_string(&c - cases));
    // The spare element keeps data() from being null for the empty text, since a null array asks
    // for the count alone.
    std::vector<int> positions(size_t(c.text.size()) + 1, -1);
    const int count = GetTextMCharInfo(c.font.font(), c.text.text(), c.text.size(), positions.data());
    positions.resize(size_t(count));
    EXPECT_EQ(positions, c.positions);
    EXPECT_EQ(GetTextMCharInfo(c.font.font(), c.text.text(), c.text.size(), nullptr), count);
    // The NUL bounds this call as well: for 'A', 'B', 0, 'C' the last character is 'B', not 'C'.
    EXPECT_EQ(GetLastMCharLen(c.font.font(), c.text.text(), c.text.size()), c.last_length);
    EXPECT_EQ(GetFirstMCharLen(c.font.font(), c.text.text(), c.text.size()), c.first_length);
  }
  // A null text or a null font counts as no characters, whatever length is passed.
  EXPECT_EQ(GetTextMCharInfo(kLatinGb.font(), nullptr, 4, nullptr), 0);
  EXPECT_EQ(GetTextMCharInfo(nullptr, "abc", 3, nullptr), 0);
}

struct Word {
  int position;
  WordInfo info;
};

// Compares WordInfo member by member; a member added to it goes unchecked until it is listed here.
bool operator==(const Word& a, const Word& b) {
  return a.position == b.position && a.info.length == b.info.length && a.info.delimiter == b.info.delimiter &&
         a.info.delimiter_count == b.info.delimiter_count;
}

// googletest prints words through this operator when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Word& w) {
  return out << "@" << w.position << " {" << w.info.length << ", " << w.info.delimiter << ", " << w.info.delimiter_count
             << "}";
}

std::vector<Word> WordsOf(const LogFont* font, const ExactText& text) {
  // One element per byte is enough, as each word of the walk takes at least one byte, be it text
  // or delimiter.
  std::vector<int> positions(size_t(text.size()));
  std::vector<WordInfo> infos(size_t(text.size()));
  const int count = GetTextWordInfo(font, text.text(), text.size(), positions.data(), infos.data());
  std::vector<Word> words;
  for (int i = 0; i < count; ++i) words.push_back({positions[size_t(i)], infos[size_t(i)]});
  return words;
}

// A word starts where the one before it ended, at position + length + delimiter_count. In the
// first row "ab" and two spaces take bytes 0 to 3, the two double-byte characters start at 4 and
// 6, and the space at 8 is a word of length 0 with one delimiter, so "cd" starts at 9.
TEST(MultiByteText, WordWalk) {
  struct Case {
    const FontPair& font;
    ExactText text;
    std::vector<Word> words;
  };
  const Case cases[] = {
      // Latin words end at their delimiters, each double-byte character is a word.
      {kLatinGb,
       {'a', 'b', ' ', ' ', 0xB0, 0xA1, 0xD6, 0xD0, ' ', 'c', 'd'},
       {{0, {2, ' ', 2}}, {4, {2, 0, 0}}, {6, {2, 0, 0}}, {8, {0, ' ', 1}}, {9, {2, 0, 0}}}},
      {kLatinUtf8, {0xE4, 0xB8, 0xAD, ' ', 0xE6, 0x96, 0x87}, {{0, {3, ' ', 1}}, {4, {3, 0, 0}}}},
      {kLatinUtf8, {'a', 0xE4, 0xB8}, {{0, {3, 0, 0}}}},
      // A four-byte lead cut off by the end is left to the single-byte charset.
      {kLatinGb18030, {0xB0, 0xA1, ' ', 0x81, 0x30, 0x81}, {{0, {2, 0, 0}}, {2, {0, ' ', 1}}, {3, {3, 0, 0}}}},
      {kLatinOnly, {'o', 'n', 'e', '\t', 't'}, {{0, {3, '\t', 1}}, {4, {1, 0, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(&c - cases));
    EXPECT_EQ(WordsOf(c.font.font(), c.text), c.words);
    WordInfo first{};
    // The result is the number of bytes taken, delimiters included: 2 + 2 = 4 for the first row.
    // Each row needs at least one word, since words[0] is read without a check.
    EXPECT_EQ(GetFirstWord(c.font.font(), c.text.text(), c.text.size(), &first),
              c.words[0].info.length + c.words[0].info.delimiter_count);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ((Word{0, first}), c.words[0]);
  }
}

// A multi-byte charset that takes the whole text as its run hands GB 18030's
// word splitting a four-byte lead cut off by the end: it takes nothing there,
// and the walk ends instead of repeating.
TEST(MultiByteText, WordWalkEndsWhereNothingIsTaken) {
  // A copy, so that the replaced functions do not touch the shared record. FontPair looks charsets
  // up by name and cannot take this one, hence the font built by hand below.
  Charset whole_runs = CharsetNamed("GB18030-0");
  // With the run starting at byte 0 and covering the whole length, the single-byte charset is
  // never offered the cut-off tail, unlike in the WordWalk row for GB 18030.
  whole_runs.FirstCharPos = [](const uint8_t*, int) { return 0; };
  whole_runs.FirstRunLength = [](const uint8_t*, int length) { return length; };
  DevFont single{};
  single.charset = &CharsetNamed("ISO8859-1");
  DevFont multi{};
  multi.charset = &whole_runs;
  LogFont font{};
  font.single_byte_dev_font = &single;
  font.multi_byte_dev_font = &multi;
  const ExactText text{0xB0, 0xA1, 0x81, 0x30, 0x81};
  // B0 A1 is one word; at 81 30 81 nothing is taken, so the list ends after a single entry.
  EXPECT_EQ(WordsOf(&font, text), (std::vector<Word>{{0, {2, 0, 0}}}));
  // Starts at ones, so that the zero sum below has to come from the call.
  WordInfo word{1, 1, 1};
  EXPECT_EQ(GetFirstWord(&font, text.text() + 2, 3, &word), 0);
  EXPECT_EQ(word.length + word.delimiter_count, 0);
}

TEST(MultiByteText, MB2WCConvertsTheFirstCharacter) {
  struct Case {
    const FontPair& font;
    ExactText text;
    int length;
    uint16_t code;
  };
  const Case cases[] = {
      {kLatinGb, {0xB0, 0xA1, 'x'}, 2, 0x554A}, {kLatinGb, {0xE9, 'x'}, 1, 0xE9},    {kLatinGb, {0x00, 'x'}, 0, 0xFFFF},
      {kLatinUtf8, {0xE4, 0xB8}, 2, '^'},       {kLatinOnly, {0xB0, 0xA1}, 1, 0xB0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(&c - cases));
    // At a NUL the result is 0 and the code is not written, so this value must still be there
    // afterwards.
    uint16_t code = 0xFFFF;
    EXPECT_EQ(MB2WC(c.font.font(), &code, c.text.text(), c.text.size()), c.length);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(MB2WC(c.font.font(), nullptr, c.text.text(), c.text.size()), c.length);
  }
}

// The result is the number of bytes written, 0 for code 0, and -1 when neither charset has the
// code. Going through MB2WC and back need not keep the bytes: on the Latin and GB 2312 font, byte
// E9 reads as code 0xE9, which is written as A8 A6.
TEST(MultiByteText, WC2MBTriesTheMultiByteCharsetFirst) {
  struct Case {
    const FontPair& font;
    uint16_t code;
    std::vector<int> bytes;  // empty: the answer is 0 or -1
    int result;
  };
  // JISX0201-0 has a null encoder, so the code has to reach JISX0201-1, which writes B1.
  const FontPair kana("JISX0201-1", "JISX0201-0");
  const Case cases[] = {
      {kLatinGb, 0x554A, {0xB0, 0xA1}, 2},
      {kLatinGb, 'A', {'A'}, 1},          // GB 2312 has no 'A' of its own
      {kLatinGb, 0xE9, {0xA8, 0xA6}, 2},  // GB 2312's own é comes first
      {kLatinGb, 0xC0, {0xC0}, 1},
      {kLatinGb, 0x0E01, {}, -1},
      {kLatinUtf8, 0x4E2D, {0xE4, 0xB8, 0xAD}, 3},
      {kana, 0xFF71, {0xB1}, 1},  // the multi-byte charset cannot encode at all
      {kLatinOnly, 'A', {}, -1},  // no multi-byte font: refused
      {kLatinGb, 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(&c - cases));
    char out[8] = {};
    ASSERT_EQ(WC2MB(c.font.font(), out, c.code), c.result);
    // Read as unsigned, since a signed char would turn 0xB0 into a negative number and never equal
    // the expected int.
    const auto* bytes = reinterpret_cast<const uint8_t*>(out);
    // For rows with no bytes this compares two empty vectors, so what the buffer holds after a 0
    // or -1 is not checked.
    EXPECT_EQ(std::vector<int>(bytes, bytes + c.bytes.size()), c.bytes);
  }
  EXPECT_EQ(WC2MB(kLatinGb.font(), nullptr, 'A'), 0);
}

// Five characters and their NUL: "ab", one GB 2312 character, "cd".
const char kFiveChars[] =
    "ab\xB0\xA1"
    "cd";

// Room is counted in codes, and the terminating 0 is written only if a place is left for it.
TEST(MultiByteText, MBS2WCSHonoursItsRoom) {
  uint16_t codes[8];
  std::fill(std::begin(codes), std::end(codes), 0xFFFF);
  EXPECT_EQ(MBS2WCS(kLatinGb.font(), codes, kFiveChars, -1, 3), 3);
  EXPECT_EQ(codes[3], 0xFFFF) << "no room for the terminating 0";

  std::fill(std::begin(codes), std::end(codes), 0xFFFF);
  EXPECT_EQ(MBS2WCS(kLatinGb.font(), codes, kFiveChars, -1, 6), 5);
  // Seven elements are compared: five codes, the terminating 0, and one more that must be
  // untouched.
  EXPECT_EQ(std::vector<uint16_t>(codes, codes + 7), (std::vector<uint16_t>{'a', 'b', 0x554A, 'c', 'd', 0, 0xFFFF}));

  std::fill(std::begin(codes), std::end(codes), 0xFFFF);
  // The result is 5 here as with room for six, so a result equal to the room means that no 0
  // follows.
  EXPECT_EQ(MBS2WCS(kLatinGb.font(), codes, kFiveChars, -1, 5), 5);
  EXPECT_EQ(codes[5], 0xFFFF);

  EXPECT_EQ(MBS2WCS(kLatinGb.font(), nullptr, kFiveChars, -1, 0), 5) << "counting needs no array";
  EXPECT_EQ(MBS2WCS(kLatinGb.font(), codes, nullptr, -1, 8), -1);
}

TEST(MultiByteText, MBS2WCSStopsAtNulAndNeverReadsPastTheLength) {
  uint16_t codes[8];
  std::fill(std::begin(codes), std::end(codes), 0xFFFF);
  EXPECT_EQ(MBS2WCS(kLatinGb.font(), codes, "ab\0cd", 5, 8), 2);
  EXPECT_EQ(codes[2], 0) << "stopped at a NUL byte";

  // A text of exactly its length, without NUL: nothing after it is read.
  const ExactText text{std::string(kFiveChars)};
  std::fill(std::begin(codes), std::end(codes), 0xFFFF);
  // There is room for a 0, but none is written, because the length ended the walk and not a NUL.
  EXPECT_EQ(MBS2WCS(kLatinGb.font(), codes, text.text(), text.size(), 8), 5);
  EXPECT_EQ(codes[5], 0xFFFF);

  const ExactText cut{'A', 0xE4, 0xB8};
  EXPECT_EQ(MBS2WCS(kLatinUtf8.font(), codes, cut.text(), cut.size(), 8), 2);
  EXPECT_EQ(std::vector<uint16_t>(codes, codes + 2), (std::vector<uint16_t>{'A', '^'}));
}

TEST(MultiByteText, WCS2MBSHonoursItsRoom) {
  // The final 0 is what ends the walk when the count is -1.
  const uint16_t codes[] = {'a', 0x554A, 'b', 0};
  struct Case {
    int count;
    int out_size;
    // The result leaves the NUL out: a, B0 A1, b and NUL are five bytes, for a result of 4.
    std::string bytes;  // what is written, a terminating NUL included
    int result;
  };
  // The literals are split before "b" because it is a hex digit and would be read as part of the
  // \xA1 escape.
  const Case cases[] = {
      {-1, 10,
       std::string("a\xB0\xA1"
                   "b",
                   5),
       4},  // up to code 0, with its NUL
      {-1, 4,
       "a\xB0\xA1"
       "b",
       4},                      // no room for the NUL
      {-1, 2, "a", 1},          // the double-byte character does not fit
      {2, 10, "a\xB0\xA1", 3},  // the count ends the walk: no NUL
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(&c - cases));
    char out[12];
    std::fill(std::begin(out), std::end(out), '#');
    EXPECT_EQ(WCS2MBS(kLatinGb.font(), out, codes, c.count, c.out_size), c.result);
    EXPECT_EQ(std::string(out, c.bytes.size()), c.bytes);
    // The byte after the expected ones must keep its filler. With room for two bytes, this shows
    // that no half of the double-byte character was written after 'a'.
    EXPECT_EQ(out[c.bytes.size()], '#');
  }
  EXPECT_EQ(WCS2MBS(kLatinGb.font(), nullptr, codes, -1, 0), 4) << "counting needs no output";
  const uint16_t thai[] = {'a', 0x0E01, 0};
  // One code that neither charset can encode fails the whole string, even when only counting; the
  // 'a' before it is not reported.
  EXPECT_EQ(WCS2MBS(kLatinGb.font(), nullptr, thai, -1, 0), -1);
  EXPECT_EQ(WCS2MBS(kLatinOnly.font(), nullptr, codes, -1, 0), -1) << "no multi-byte font";
  EXPECT_EQ(WCS2MBS(kLatinGb.font(), nullptr, nullptr, -1, 0), -1);
}

}  // namespace
