// Logical fonts: clamping, binding to the nearest device font, the fallback
// on system font 0, multi-byte binding, metrics, glyphs and the walk over all
// device fonts. The device fonts are raw fonts built in memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "font/font_fixture.h"
#include "gfx/font/devfont_lists.h"
#include "lumgui/charset.h"
#include "lumgui/gdi.h"
#include "support/test_app.h"

namespace {

// Puts the fields in the order the name parser expects, for example
// "rbf-fixed-rrncnn-8-12-ISO8859-1".
std::string raw_name(const char* family, int width, int height, const char* charset, const char* style = "rrncnn") {
  return std::string("rbf-") + family + "-" + style + "-" + std::to_string(width) + "-" + std::to_string(height) + "-" +
         charset;
}

// Holds the style letters fixed except the fourth, where 'S' permits scaling by whole factors and
// the default 'c' does not. The trailing 0 is the rotation.
LogFontPtr create(const char* type, const char* family, const char* charset, int size, char other = 'c') {
  return LogFontPtr(CreateLogFont(type, family, charset, 'r', 'r', 'n', other, 'n', 'n', size, 0));
}

class LogFontTest : public FontTest {
 protected:
  // The lists point into fonts_, so they are emptied before the fonts are freed.
  void Restart() {
    EmptyDevFontLists();
    fonts_.clear();
  }
};

TEST_F(LogFontTest, AskedSizeIsClampedTo4And256BeforeMatching) {
  AddRawFont(raw_name("fixed", 4, 2, "ISO8859-1", "rrnSnn"));  // scales by whole factors
  // The font is 2 high, so the resulting size is twice the scale factor. Asked 9 lies between 8
  // and 10 and takes factor 5, giving 10; asked 300 is first cut to 256, giving factor 128.
  const struct { int asked, size; } cases[] = {{2, 4}, {-5, 4}, {300, 256}, {9, 10}, {256, 256}};
  for (const auto& c : cases) {
    LogFontPtr font = create("rbf", "fixed", "ISO8859-1", c.asked, 'S');
    ASSERT_TRUE(font) << c.asked;
    EXPECT_EQ(font->size, c.size) << "asked " << c.asked;
    EXPECT_EQ(font->single_byte_scale, c.size / 2) << "asked " << c.asked;
  }
}

TEST_F(LogFontTest, NearestHeightWinsAndTheFirstOfEqualsWins) {
  // The heights are added in the order written, which settles ties: 14 is 2 away from both 12 and
  // 16, so whichever was added first is bound. In the last case the exact match wins although it
  // was added last.
  const struct {
    std::vector<int> heights;
    int asked, bound;
  } cases[] = {
      {{12, 16}, 14, 12}, {{16, 12}, 14, 16}, {{12, 16}, 15, 16}, {{12, 16}, 4, 12}, {{16, 12, 13}, 13, 13},
  };
  for (const auto& c : cases) {
    Restart();
    for (int h : c.heights) AddRawFont(raw_name("fixed", 8, h, "ISO8859-1"));
    LogFontPtr font = create("rbf", "fixed", "ISO8859-1", c.asked);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->size, c.bound) << "asked " << c.asked << " of " << c.heights.size() << " fonts";
  }
}

// Type, family and charset must all match in the first pass; the charset
// alone in the second.
TEST_F(LogFontTest, TypeAndFamilyCountOnlyWhileTheyMatchSomeFont) {
  AddRawFont(raw_name("serif", 8, 12, "ISO8859-1"));
  AddRawFont("vbf-fixed-rrncnn-8-16-ISO8859-1");
  AddRawFont(raw_name("mono", 8, 20, "ISO8859-5"));
  // The second pass still picks by height: "times" at 16 matches no family, so the 16 high "fixed"
  // beats the 12 high "serif". The "mono" font is never bound because its charset differs. The
  // created font takes the family of the device font it was bound to, but keeps the type as asked,
  // so "VBF" stays in capitals.
  const struct {
    const char *type, *family;
    int asked;
    const char* family_bound;
    int size;
  } cases[] = {
      {"vbf", "fixed", 12, "fixed", 16},                                   // nearer by size, but not of the type
      {"VBF", "FIXED", 12, "fixed", 16},                                   // case ignored
      {"*", "serif", 16, "serif", 12},   {"*", "times", 16, "fixed", 16},  // no family matches: charset alone
      {"ttf", "serif", 12, "serif", 12},                                   // no type matches: charset alone
  };
  for (const auto& c : cases) {
    LogFontPtr font = create(c.type, c.family, "ISO8859-1", c.asked);
    ASSERT_TRUE(font) << c.type << " " << c.family;
    EXPECT_STREQ(font->family, c.family_bound) << c.type << " " << c.family;
    EXPECT_EQ(font->size, c.size) << c.type << " " << c.family;
    EXPECT_STREQ(font->type, c.type) << "the asked type is kept";
  }
}

TEST_F(LogFontTest, FallsBackOnSystemFont0) {
  AddRawFont(raw_name("fixed", 8, 12, "ISO8859-1"));
  AddRawFont(raw_name("cyr", 8, 14, "ISO8859-5"));
  // Against the asked size of 12 this font is 288 away, so it cannot be bound even though its
  // family and charset match.
  AddRawFont(raw_name("huge", 8, 300, "ISO8859-7"));
  EXPECT_FALSE(create("*", "fixed", "latin1", 12)) << "no system font 0 yet";
  SetSystemFont0(raw_name("sys", 8, 10, "ISO8859-5"));
  DevFont* system_font = g_SysLogFont[0]->single_byte_dev_font;

  // "latin1" names ISO8859-1, but no device font carries that exact name.
  LogFontPtr latin1 = create("*", "fixed", "latin1", 12);
  // The matching family and size do not help here, since the charset name is compared first of all
  // with what the device fonts carry. The logical font then reports the charset and height of the
  // fallback, not those asked for.
  ASSERT_TRUE(latin1);
  EXPECT_EQ(latin1->single_byte_dev_font, system_font);
  EXPECT_STREQ(latin1->charset, "ISO8859-5");
  EXPECT_EQ(latin1->size, 10);

  // A distance of 256 or more never wins.
  LogFontPtr greek = create("*", "huge", "ISO8859-7", 12);
  ASSERT_TRUE(greek);
  EXPECT_EQ(greek->single_byte_dev_font, system_font);

  // A multi-byte charset takes its single-byte font in system font 0's charset.
  LogFontPtr chinese = create("*", "fixed", "GB2312-0", 12);
  // The "fixed" font has the asked family and height, but its charset is not that of system font
  // 0. That leaves "cyr", the listed font in ISO8859-5.
  ASSERT_TRUE(chinese);
  EXPECT_STREQ(chinese->single_byte_dev_font->name, raw_name("cyr", 8, 14, "ISO8859-5").c_str());
  EXPECT_EQ(chinese->multi_byte_dev_font, nullptr) << "no multi-byte font and no fallback";
  EXPECT_STREQ(chinese->charset, "ISO8859-5");
}

TEST_F(LogFontTest, MultiByteFontJoinsAndSetsFamilyCharsetAndSize) {
  AddRawFont(raw_name("fixed", 8, 12, "ISO8859-1"));  // descent 1
  AddRawFont(raw_name("song", 16, 16, "GB2312-0"));   // descent 2
  SetSystemFont0(raw_name("sys", 8, 12, "ISO8859-1"));
  // The charset is asked for as "GB2312", and the created font stores the device font's own name
  // for it, "GB2312-0".
  LogFontPtr font = create("rbf", "song", "GB2312", 16);
  ASSERT_TRUE(font);
  ASSERT_NE(font->multi_byte_dev_font, nullptr);
  EXPECT_STREQ(font->single_byte_dev_font->name, raw_name("fixed", 8, 12, "ISO8859-1").c_str());
  EXPECT_STREQ(font->family, "song");
  EXPECT_STREQ(font->charset, "GB2312-0");
  // The heights are 12 and 16 and the descents 1 and 2, so the size is 16 + (2 - 1) = 17.
  EXPECT_EQ(font->size, 16 + 1) << "the taller height plus the descent difference";

  FontMetrics metrics;
  GetFontMetrics(font.get(), &metrics);
  EXPECT_EQ(metrics.size, 17);
  // The multi-byte font has 16 - 2 = 14 rows above the baseline. The descent is what remains of
  // the size, 17 - 14 = 3, so ascent and descent add up to it.
  EXPECT_EQ(metrics.ascent, 14);
  EXPECT_EQ(metrics.descent, 3);
  EXPECT_EQ(metrics.max_width, 16);
  EXPECT_EQ(metrics.average_width, 16) << "the multi-byte font's";
  // Neither call has a result to check; the test passes if a null argument is tolerated on either
  // side.
  GetFontMetrics(font.get(), nullptr);
  GetFontMetrics(nullptr, &metrics);
}

// In language 8 a request for exactly "UTF-8" takes the last multi-byte font.
TEST_F(LogFontTest, Utf8InLanguage8TakesTheLastMultiByteFont) {
  AddRawFont(raw_name("fixed", 8, 12, "ISO8859-1"));
  AddRawFont(raw_name("uni", 16, 16, "UTF-8"));
  AddRawFont(raw_name("song", 16, 16, "GB2312-0"));
  SetSystemFont0(raw_name("sys", 8, 12, "ISO8859-1"));
  const int32_t language = test_app::device_info().language;
  const struct {
    int language;
    const char* family;
  } cases[] = {{1, "uni"}, {8, "song"}};
  // In language 1 the "uni" font wins by family and charset. In language 8 the position in the
  // list decides, and "song" was added after it, so it is bound although its charset is GB2312-0.
  for (const auto& c : cases) {
    test_app::device_info().language = c.language;
    LogFontPtr font = create("*", "uni", "UTF-8", 16);
    ASSERT_TRUE(font && font->multi_byte_dev_font) << c.language;
    EXPECT_STREQ(font->family, c.family) << "language " << c.language;
  }
  test_app::device_info().language = language;
}

TEST_F(LogFontTest, StyleLettersDecideCreation) {
  AddRawFont(raw_name("fixed", 8, 12, "ISO8859-1"));
  // The letters are passed to CreateLogFont in this order. An unknown letter in the third or
  // fourth place adds no bits, while one in the second, fifth or sixth place makes creation fail.
  // A '*' in the last two places sets the whole group of bits, 0xF00000 and 0xF000000, but in the
  // first place it is refused.
  const struct {
    char letters[6];
    bool created;
    uint32_t style;
  } cases[] = {
      {{'r', 'r', 'n', 'c', 'n', 'n'}, true, 0},
      {{'b', 'i', 'H', 'K', 'u', 's'}, true, 0x2 | 0x100 | 0x1000 | 0x40000 | 0x100000 | 0x1000000},
      {{'k', 'o', 'x', 'x', '*', '*'}, true, 0x4 | 0x200 | 0xF00000 | 0xF000000},  // unknown flip and other
      {{'*', 'r', 'n', 'c', 'n', 'n'}, false, 0},
      {{'r', 'x', 'n', 'c', 'n', 'n'}, false, 0},
      {{'r', 'r', 'n', 'c', 'x', 'n'}, false, 0},
      {{'r', 'r', 'n', 'c', 'n', 'x'}, false, 0},
  };
  for (const auto& c : cases) {
    // The array has no terminator, so the length has to be given.
    const std::string letters(c.letters, 6);
    LogFontPtr font(CreateLogFont("rbf", "fixed", "ISO8859-1", c.letters[0], c.letters[1], c.letters[2], c.letters[3],
                                  c.letters[4], c.letters[5], 12, 0));
    ASSERT_EQ(bool(font), c.created) << letters;
    if (font) {
      EXPECT_EQ(font->style, c.style) << letters;
    }
  }
  EXPECT_FALSE(create("rbf", "fixed", "no-such-charset", 12));
}

TEST_F(LogFontTest, CreatesFromNamesAndRecords) {
  AddRawFont(raw_name("fixed", 8, 12, "ISO8859-1"));
  // The width in the name does not restrict the match: 99 is asked for, yet the 8 wide font is
  // bound. The letter b gives the style 0x2.
  LogFontPtr by_name(CreateLogFontByName("rbf-fixed-brncnn-99-12-ISO8859-1,ISO8859-5"));
  ASSERT_TRUE(by_name);
  EXPECT_STREQ(by_name->type, "rbf");
  EXPECT_EQ(by_name->style, 0x2u);
  EXPECT_EQ(by_name->rotation, 0);
  // In turn these lack a separator, lack a style, have a '*' as first style letter, have a height
  // that is no number, lack a charset and name an unknown charset.
  for (const char* bad : {"rbffixed", "rbf-fixed", "rbf-fixed-*rncnn-8-12-ISO8859-1", "rbf-fixed-rrncnn-8-x-ISO8859-1",
                          "rbf-fixed-rrncnn-8-12", "rbf-fixed-rrncnn-8-12-nothing"})
    EXPECT_FALSE(LogFontPtr(CreateLogFontByName(bad))) << bad;
  EXPECT_FALSE(LogFontPtr(CreateLogFontByName(nullptr)));

  LogFont record = *by_name;
  record.rotation = 450;
  // The name fills the whole field, so creation may not rely on finding a terminator within it. No
  // device font has this family, and the charset alone still finds one.
  std::memcpy(record.family, "fixedfixedfixedX", 16);  // 16 bytes without terminator
  LogFontPtr copy(CreateLogFontIndirect(&record));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->rotation, 450);
  EXPECT_EQ(copy->style, by_name->style);
  EXPECT_FALSE(LogFontPtr(CreateLogFontIndirect(nullptr)));
  DestroyLogFont(nullptr);
}

// A destroyed font leaves the DCs that had it selected; a second destroy and
// a later selection of it are refused.
TEST_F(LogFontTest, ADestroyedFontLeavesTheDCsThatHadItAndIsRefusedAfterwards) {
  AddRawFont(raw_name("fixed", 8, 12, "ISO8859-1"));
  // The raw pointer is released because the test destroys the font itself; a LogFontPtr would
  // destroy it once more at the end of the scope.
  LogFont* font = create("rbf", "fixed", "ISO8859-1", 12).release();
  ASSERT_TRUE(font);
  HDC memory = CreateMemDC(16, 16, 32, 0, 0xFF0000, 0x00FF00, 0x0000FF, 0);
  ASSERT_NE(memory, 0u);
  SelectFont(memory, font);
  ASSERT_EQ(GetCurFont(memory), font);
  DestroyLogFont(font);
  EXPECT_NE(GetCurFont(memory), font);
  // From the first destroy on, the test uses only the value of this pointer and never reads
  // through it.
  DestroyLogFont(font);
  EXPECT_EQ(SelectFont(memory, font), nullptr);
  EXPECT_NE(GetCurFont(memory), font);
  DeleteMemDC(memory);
}

TEST_F(LogFontTest, LogFontInfoCopiesTheDCsFont) {
  AddRawFont(raw_name("fixed", 8, 12, "ISO8859-1"));
  LogFontPtr font = create("rbf", "fixed", "ISO8859-1", 12);
  ASSERT_TRUE(font);
  // The screen DC gets its font by direct assignment, and the old one is put back before the
  // checks, so ScreenDC does not keep a pointer to a font that dies with this scope.
  LogFont* previous = ScreenDC.font;
  ScreenDC.font = font.get();
  LogFont info{};
  GetLogFontInfo(0, &info);
  ScreenDC.font = previous;
  // The comparison covers each byte, including any padding, so the structure has to be copied as a
  // whole.
  EXPECT_EQ(std::memcmp(&info, font.get(), sizeof info), 0);
  GetLogFontInfo(0, nullptr);
}

// A raw font drawn at twice its height reports the glyph at its own size.
TEST_F(LogFontTest, GlyphBitmapOfAScaledRawFont) {
  DevFont* dev = AddRawFont(raw_name("fixed", 8, 10, "ISO8859-1", "rrnSnn"));
  LogFontPtr font = create("rbf", "fixed", "ISO8859-1", 20, 'S');
  ASSERT_TRUE(font);
  ASSERT_EQ(font->single_byte_scale, 2);
  GlyphBitmap glyph{};
  GetGlyphBitmap(font.get(), "A", 1, &glyph);
  EXPECT_EQ(glyph.box_x, 0);
  // At the drawn height of 20 the descent is 3, and dividing by the scale of 2 drops the
  // remainder, which leaves 1.
  EXPECT_EQ(glyph.box_y, 3 / 2) << "descent of height 20, scaled back";
  EXPECT_EQ(glyph.box_width, 8);
  EXPECT_EQ(glyph.box_height, 10);
  EXPECT_EQ(glyph.advance_x, 8);
  EXPECT_EQ(glyph.advance_y, 0);
  EXPECT_EQ(glyph.pitch, 1);
  EXPECT_EQ(glyph.size, 10);
  const auto* record = static_cast<const RawFontRecord*>(dev->data);
  // The pointer leads straight into the font's own bits, with no copy made. Each glyph takes 10
  // bytes, one per row, so 'A' (65) starts at byte 650.
  EXPECT_EQ(glyph.bits, record->bits.data() + 'A' * 10);
  GetGlyphBitmap(font.get(), nullptr, 1, &glyph);
  GetGlyphBitmap(font.get(), "A", 1, nullptr);
}

// A JISX0201-0 font has one byte per character but may take two, so it
// stands in the multi-byte list, and the walk goes on there.
TEST_F(LogFontTest, NextDevFontWalksSingleThenMultiByteFonts) {
  EXPECT_EQ(GetNextDevFont(nullptr), nullptr);
  std::vector<DevFont*> order;
  order.push_back(AddRawFont(raw_name("a", 8, 12, "ISO8859-1")));
  DevFont* song = AddRawFont(raw_name("song", 16, 16, "GB2312-0"));
  order.push_back(AddRawFont(raw_name("b", 8, 12, "ISO8859-5")));
  DevFont* kana = AddRawFont(raw_name("kana", 8, 16, "JISX0201-0"));
  // The expected order departs from the order of adding: "song" was added before "b", but it is
  // walked after it because the single-byte list comes first.
  order.push_back(song);
  order.push_back(kana);
  order.push_back(AddRawFont(raw_name("jis", 16, 16, "JISX0208-1")));
  std::vector<DevFont*> walked;
  // The limit of 10 stops the loop should the walk run in a circle; five fonts are expected.
  for (DevFont* dev = GetNextDevFont(nullptr); dev && walked.size() < 10; dev = GetNextDevFont(dev))
    walked.push_back(dev);
  EXPECT_EQ(walked, order);
  EXPECT_EQ(SingleByteDevFonts.count, 2);
  EXPECT_EQ(MultiByteDevFonts.count, 3);
}

}  // namespace
