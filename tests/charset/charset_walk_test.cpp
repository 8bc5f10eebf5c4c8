// The walkers of each charset family: runs, first multi-byte positions,
// character counts and words; none reads past the text.
#include <gtest/gtest.h>

#include <string>

#include "charset/charset_support.h"

namespace {

using charset_test::CharsetNamed;
using charset_test::ExactText;

struct RunCase {
  const char* charset;
  ExactText text;
  int first_run;   // FirstRunLength
  int first_char;  // FirstCharPos
  int count;       // CountChars
};

TEST(CharsetWalks, RunsFirstCharactersAndCounts) {
  const RunCase cases[] = {
      {"GBK", {0xB0, 0xA1, 0xB0, 0xA1, 'A'}, 4, 0, 2},
      {"GBK", {0xB0, 0xA1, 0x81, 0x7F}, 2, 0, 2},
      {"GBK", {'A', 'B', 0xB0, 0xA1}, 0, 2, 2},
      {"GBK", {'A', 0x00, 0xB0, 0xA1}, 0, -1, 2},  // the search stops at NUL
      {"GBK", {'A', 'B'}, 0, -1, 1},
      {"GB18030-0", {0xB0, 0xA1, 0x81, 0x30, 0x81, 0x30, 'A'}, 6, 0, 2},
      {"GB18030-0", {'A', 0x81, 0x30, 0x81, 0x30}, 0, 1, 2},
      {"GB18030-0", {'A', 0x81, 0x30, 0x81}, 0, -1, 2},
      {"GB18030-0", {0xB0, 0xA1, 0x81, 0x30, 0x81}, 2, 0, 1},  // whole characters only
      {"GB2312-0", {0xB0, 0xA1, 'A'}, 2, 0, 1},
      {"GB2312-0", {'A', 0xB0, 0xA1}, 0, 1, 1},
      {"BIG5", {0xA4, 0x40, 0xA1}, 2, 0, 1},
      {"BIG5", {0xA4, 0x40, 0xA1, 0x40}, 4, 0, 2},
      {"JISX0208-1", {0x82, 0xA0, 0x82, 0xA0}, 4, 0, 2},
      {"JISX0208-1", {'A', 0x82}, 0, -1, 1},
      {"JISX0201-0", {0x8E, 0xB1, 'A', 0x8E}, 4, 0, 3},
      {"UTF-8", {'A', 0xE4, 0xB8, 0xAD, 0x9F}, 5, 0, 3},
      {"UTF-8", {'A', 0xE4, 0xB8}, 3, 0, 2},
      {"ISO8859-1", {'A', 0xE9, 0x00, 'B'}, 4, 0, 4},
  };
  for (const RunCase& c : cases) {
    const Charset& charset = CharsetNamed(c.charset);
    SCOPED_TRACE(std::string(c.charset) + " " + std::to_string(&c - cases));
    EXPECT_EQ(charset.FirstRunLength(c.text.bytes(), c.text.size()), c.first_run);
    EXPECT_EQ(charset.FirstCharPos(c.text.bytes(), c.text.size()), c.first_char);
    EXPECT_EQ(charset.CountChars(c.text.bytes(), c.text.size()), c.count);
  }
}

struct WordCase {
  const char* charset;
  ExactText text;
  WordInfo word;
  int after;  // offset of the returned position
};

TEST(CharsetWalks, NextWord) {
  const WordCase cases[] = {
      // Single-byte: the delimiter that ends the word and its repeats.
      {"ISO8859-1", ExactText(std::string("ab  c")), {2, ' ', 2}, 4},
      {"ISO8859-1", ExactText(std::string("ab \tc")), {2, ' ', 1}, 3},
      {"ISO8859-1", ExactText(std::string("\n\n\nx")), {0, '\n', 3}, 3},
      {"ISO8859-1", ExactText(std::string("abc")), {3, 0, 0}, 3},
      {"JISX0201-0", ExactText(std::string("a\r\rb")), {1, '\r', 2}, 3},
      // UTF-8: one delimiter, outside the returned position.
      {"UTF-8", {0xE4, 0xB8, 0xAD, ' ', ' ', 0xE6, 0x96, 0x87}, {3, ' ', 1}, 3},
      {"UTF-8", {'a', 0xE4, 0xB8}, {3, 0, 0}, 3},
      // Double-byte: one character is one word.
      {"GBK", {0xB0, 0xA1, 0xB0, 0xA1}, {2, 0, 0}, 2},
      {"BIG5", {0xA4}, {0, 0, 0}, 0},
      {"GB18030-0", {0x81, 0x30, 0x81, 0x30, 0xB0, 0xA1}, {4, 0, 0}, 4},
      {"GB18030-0", {0xB0, 0xA1, 0x81, 0x30}, {2, 0, 0}, 2},
      // A four-byte lead cut off by the end is no word.
      {"GB18030-0", {0x81, 0x30, 0x81}, {0, 0, 0}, 0},
  };
  for (const WordCase& c : cases) {
    const Charset& charset = CharsetNamed(c.charset);
    SCOPED_TRACE(std::string(c.charset) + " " + std::to_string(&c - cases));
    WordInfo word{-1, -1, -1};
    const uint8_t* after = charset.NextWord(c.text.bytes(), c.text.size(), &word);
    EXPECT_EQ(word.length, c.word.length);
    EXPECT_EQ(word.delimiter, c.word.delimiter);
    EXPECT_EQ(word.delimiter_count, c.word.delimiter_count);
    EXPECT_EQ(after - c.text.bytes(), c.after);
  }
}

// A UTF-8 sequence cut off by the end of the text, or a lead byte that
// starts no sequence (0xF8 and up), is one malformed character that ends
// within the text.
TEST(Utf8Malformed, IsOneCharacterInsideTheText) {
  struct Case {
    ExactText text;
    int length;
  };
  const Case cases[] = {
      {{0xE4, 0xB8}, 2},
      {{0xE4}, 1},
      {{0xF0, 0x9F, 0x98}, 3},
      {{0xC3}, 1},
      {{0xF8, 0x80, 0x80, 0x80, 0x80}, 1},
      {{0xFC}, 1},
      {{0xFE}, 1},
      {{0xFF}, 1},
  };
  const Charset& utf8 = CharsetNamed("UTF-8");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(&c - cases));
    const uint8_t* bytes = c.text.bytes();
    ASSERT_EQ(utf8.CharLength(bytes, c.text.size()), c.length);
    EXPECT_EQ(utf8.ToUcs2(bytes, c.length), '^');
    EXPECT_EQ(utf8.GlyphIndex(bytes, c.length), '^');
    // The whole text, as a run, counts its characters up to its end.
    WordInfo word{};
    EXPECT_LE(utf8.NextWord(bytes, c.text.size(), &word), bytes + c.text.size());
    EXPECT_LE(word.length, c.text.size());
    EXPECT_EQ(utf8.CountChars(bytes, c.text.size()), 1 + (c.text.size() - c.length));
  }
}

// A byte that continues nothing (below 0x80, or another lead) ends a
// sequence early: the lead and the continuation bytes before it are one
// malformed character, and that byte starts the next one, so no ASCII
// character hides inside a bad sequence.
TEST(Utf8Malformed, EndsAtAByteThatContinuesNothing) {
  struct Case {
    ExactText text;
    int length;     // CharLength
    int count;      // CountChars
    WordInfo word;  // NextWord
  };
  const Case cases[] = {
      {{0xC3, '/', 'b'}, 1, 3, {3, 0, 0}},      {{0xE2, ':', '\\', 'y'}, 1, 4, {4, 0, 0}},
      {{0xF0, '|', '?', '?'}, 1, 4, {4, 0, 0}}, {{0xE3, '<', '>'}, 1, 3, {3, 0, 0}},
      {{0xE4, 0xB8, 'A'}, 2, 2, {3, 0, 0}},     {{0xF0, 0x9F, 0x98, '/'}, 3, 2, {4, 0, 0}},
      {{0xE4, 0xC3, 0xA9}, 1, 2, {3, 0, 0}},  // a lead that cuts another lead's sequence
      {{0xE4, ' ', 'b'}, 1, 3, {1, ' ', 1}},
  };
  const Charset& utf8 = CharsetNamed("UTF-8");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(&c - cases));
    const uint8_t* bytes = c.text.bytes();
    ASSERT_EQ(utf8.CharLength(bytes, c.text.size()), c.length);
    EXPECT_EQ(utf8.ToUcs2(bytes, c.length), '^');
    EXPECT_EQ(utf8.CountChars(bytes, c.text.size()), c.count);
    WordInfo word{-1, -1, -1};
    utf8.NextWord(bytes, c.text.size(), &word);
    EXPECT_EQ(word.length, c.word.length);
    EXPECT_EQ(word.delimiter, c.word.delimiter);
    EXPECT_EQ(word.delimiter_count, c.word.delimiter_count);
  }
}

}  // namespace
