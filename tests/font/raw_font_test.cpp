// Raw bitmap fonts: whole-factor scaling, ascent and descent, glyph choice,
// and loading the configured font files all or nothing.
#include <gtest/gtest.h>

#include <string>

#include "font/font_fixture.h"
#include "gfx/font/devfont_lists.h"
#include "lumgui/charset.h"

namespace {

TEST(RawFontScaleTest, BestScaleFactor) {
  // The factor gives the multiple of the height nearest to the asked size, but is at least 1. For
  // 26 and height 12, 24 is nearer than 36, so the factor is 2. A tie goes to the larger one: 15
  // lies midway between 10 and 20 and also gives 2.
  const struct {
    int asked, height, factor;
  } cases[] = {
      {12, 12, 1}, {26, 12, 2}, {15, 10, 2}, {36, 12, 3}, {5, 10, 1}, {4, 16, 1}, {256, 2, 128}, {9, 2, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(BestScaleFactor(c.asked, c.height), c.factor) << c.asked << " / " << c.height;
}

class RawFontTest : public FontTest {};

TEST_F(RawFontTest, ScaledHeightGivesAscentAndDescent) {
  // Descent depends on the scaled height, so 8 * 5 = 40 gives the same 6 as an unscaled 40. The
  // heights sit on either side of the steps: 9 and 10, 14 and 15, 19 and 20, 39 and 40. Ascent is
  // the rest of the height, for example 24 - 3 = 21 in the first case.
  const struct {
    int height, asked;
    int scale, ascent, descent;
  } cases[] = {
      {12, 26, 2, 21, 3}, {9, 9, 1, 9, 0},    {10, 10, 1, 9, 1},  {14, 14, 1, 13, 1}, {15, 15, 1, 13, 2},
      {19, 19, 1, 17, 2}, {20, 20, 1, 17, 3}, {39, 39, 1, 36, 3}, {40, 40, 1, 34, 6}, {8, 40, 5, 34, 6},
  };
  for (const auto& c : cases) {
    // The font of the previous case would otherwise still be listed and could be nearer to the
    // asked size.
    EmptyDevFontLists();
    AddRawFont("rbf-fixed-rrnSnn-8-" + std::to_string(c.height) + "-ISO8859-1");
    LogFontPtr font(CreateLogFont("rbf", "fixed", "ISO8859-1", 'r', 'r', 'n', 'S', 'n', 'n', c.asked, 0));
    ASSERT_TRUE(font);
    SCOPED_TRACE("height " + std::to_string(c.height) + " asked " + std::to_string(c.asked));
    DevFont* dev = font->single_byte_dev_font;
    EXPECT_EQ(font->single_byte_scale, c.scale);
    EXPECT_EQ(font->size, c.height * c.scale);
    EXPECT_EQ(dev->operations->Ascent(font.get(), dev), c.ascent);
    EXPECT_EQ(dev->operations->Descent(font.get(), dev), c.descent);
    EXPECT_EQ(dev->operations->CharWidth(font.get(), dev, reinterpret_cast<const uint8_t*>("A"), 1), 8 * c.scale);
  }
}

// With the letter 'S' a request for 26 would double this font to 24; the letter 'c' leaves it at
// 12.
TEST_F(RawFontTest, WithoutScaleStyleTheFontKeepsItsHeight) {
  AddRawFont("rbf-fixed-rrncnn-8-12-ISO8859-1");
  LogFontPtr font(CreateLogFont("rbf", "fixed", "ISO8859-1", 'r', 'r', 'n', 'c', 'n', 'n', 26, 0));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->single_byte_scale, 1);
  EXPECT_EQ(font->size, 12);
}

// Glyph i of these fonts is filled with the byte i.
TEST_F(RawFontTest, CharBitmapPicksTheGlyphOrTheDefaultCharacter) {
  DevFont* ascii = AddRawFont("rbf-fixed-rrncnn-8-4-US-ASCII");
  LogFont font{};
  // This logical font is filled in by hand rather than created, so the scale of 3 returned below
  // can only come from here.
  font.single_byte_scale = font.multi_byte_scale = 3;
  const struct {
    const char* text;
    int length;
    int glyph;
  } cases[] = {{"A", 1, 'A'}, {"\x7f", 1, 0x7F}, {"\xc1", 1, ' '}, {"", 0, ' '}};
  for (const auto& c : cases) {
    uint16_t scale = 0;
    const uint8_t* bits =
        ascii->operations->CharBitmap(&font, ascii, reinterpret_cast<const uint8_t*>(c.text), c.length, &scale);
    ASSERT_NE(bits, nullptr) << c.glyph;
    EXPECT_EQ(scale, 3);
    for (int row = 0; row < 4; ++row) EXPECT_EQ(bits[row], c.glyph) << "glyph " << c.glyph << " row " << row;
  }
  // These table entries are null for raw fonts, so a caller has to test them before calling.
  EXPECT_EQ(ascii->operations->CharPixmap, nullptr);
  EXPECT_EQ(ascii->operations->CharBox, nullptr);
  EXPECT_EQ(ascii->operations->NewInstance, nullptr);
}

class RawFontLoadingTest : public FontTest {
 protected:
  // A file of the size the name asks for, less `short_by` bytes.
  std::string FontFile(const std::string& file, const std::string& name, int short_by = 0) {
    RawFontRecord record{};
    EXPECT_TRUE(ParseRawFontName(name.c_str(), &record));
    // A negative short_by makes the file longer: -7 adds seven bytes to the size.
    return WriteFile(file, std::string(RawFontFileSize(record) - short_by, '\x5a'));
  }
  // The count is given separately from the entries, so a test can leave gaps in the numbering.
  std::string Entries(int count, const std::string& entries) {
    return "[rawbitmapfonts]\nfont_number=" + std::to_string(count) + "\n" + entries;
  }
  static std::string Entry(int i, const std::string& name, const std::string& path) {
    return "name" + std::to_string(i) + "=" + name + "\nfontfile" + std::to_string(i) + "=" + path + "\n";
  }
};

TEST_F(RawFontLoadingTest, LoadsAllowedEntriesInOrderIntoTheirLists) {
  const std::string song = "rbf-song-rrncnn-16-16-GB2312-0";
  const std::string fixed = "rbf-fixed-rrncnn-8-12-ISO8859-1";
  // Entry 1 names a file that does not exist, and entries 2 and 3 have no keys at all. Loading
  // succeeds only because entries whose language is unavailable are passed over before their keys
  // and files matter.
  UseConfig(Entries(5, Entry(0, song, FontFile("song.bin", song)) + Entry(1, fixed, "/no/such/file") +
                           Entry(4, fixed, FontFile("fixed.bin", fixed, -7))));  // longer files are fine
  // Entry 0 needs language 1, entry 1 language 17, entries 4 and up language 0.
  const uint64_t languages = 1ull << 0 | 1ull << 1;
  EXPECT_EQ(LoadRawBitmapFonts(languages), 1);
  EXPECT_EQ(SingleByteNames(), std::vector<std::string>{fixed + "@ISO8859-1"});
  EXPECT_EQ(MultiByteNames(), std::vector<std::string>{song + "@GB2312-0"});
  const DevFont* dev = SingleByteDevFonts.head;
  const auto* record = static_cast<const RawFontRecord*>(dev->data);
  EXPECT_EQ(record->characters, 256);
  // One byte per row and 12 rows for 256 characters make 3072 bytes; the seven extra bytes of the
  // file are not kept.
  EXPECT_EQ(record->bits.size(), 256u * 12u);
}

// Loading is all or nothing: one short file and no raw font is kept.
TEST_F(RawFontLoadingTest, AFailingEntryFailsEveryRawFont) {
  const uint64_t english = 1;                                   // entries 4 and up
  const std::string fixed = "rbf-fixed-rrncnn-9-12-ISO8859-1";  // two bytes a row
  const std::string good = FontFile("good.bin", fixed);
  // Entry 4 is valid in each case, so a failure at entry 5 must also discard a font that was
  // already read. The name cases reuse good.bin, which is large enough for them, so that only the
  // name can be at fault. The short file has 6143 of the 256 * 2 * 12 = 6144 bytes needed.
  const struct {
    const char* what;
    std::string second;
  } cases[] = {
      {"one byte short", Entry(5, fixed, FontFile("short.bin", fixed, 1))},
      {"missing file", Entry(5, fixed, dir_.file("none.bin"))},
      {"unknown charset", Entry(5, "rbf-fixed-rrncnn-8-12-LATIN1", good)},
      {"no height", Entry(5, "rbf-fixed-rrncnn-8--ISO8859-1", good)},
      {"zero width", Entry(5, "rbf-fixed-rrncnn-0-12-ISO8859-1", good)},
      {"missing name", "fontfile5=" + good + "\n"},
      {"missing file key", "name5=" + fixed + "\n"},
  };
  for (const auto& c : cases) {
    UseConfig(Entries(6, Entry(4, fixed, good) + c.second));
    EXPECT_EQ(LoadRawBitmapFonts(english), 0) << c.what;
    EXPECT_EQ(SingleByteDevFonts.count + MultiByteDevFonts.count, 0) << c.what;
  }
  // Two entries may share a name and a file; both are listed. The success also shows that earlier
  // failures do not block a later load.
  UseConfig(Entries(6, Entry(4, fixed, good) + Entry(5, fixed, good)));
  EXPECT_EQ(LoadRawBitmapFonts(english), 1);
  EXPECT_EQ(SingleByteDevFonts.count, 2);
}

TEST_F(RawFontLoadingTest, EntryCountDecidesWhetherThereIsAnything) {
  // A count of zero or less means that there is nothing to load, which is a success. A
  // configuration without the count is a failure, and the lists stay empty either way.
  UseConfig(Entries(0, ""));
  EXPECT_EQ(LoadRawBitmapFonts(kAllLanguages), 1);
  UseConfig("[rawbitmapfonts]\nfont_number=-2\n");
  EXPECT_EQ(LoadRawBitmapFonts(kAllLanguages), 1);
  UseConfig("[other]\nkey=1\n");
  EXPECT_EQ(LoadRawBitmapFonts(kAllLanguages), 0);
  EXPECT_EQ(SingleByteDevFonts.count + MultiByteDevFonts.count, 0);
}

TEST(RawFontAvailableTest, EntriesFollowTheirLanguages) {
  // Entries 0 to 3 each have a language of their own, while 4 and 9 stand for the later ones,
  // which share language 0.
  const struct { int entry, language; } cases[] = {{0, 1}, {1, 17}, {2, 22}, {3, 23}, {4, 0}, {9, 0}};
  for (const auto& c : cases) {
    EXPECT_TRUE(RawFontAvailable(1ull << c.language, c.entry)) << c.entry;
    // The complement offers each language but the right one, so no other bit may make the entry
    // available.
    EXPECT_FALSE(RawFontAvailable(~(1ull << c.language), c.entry)) << c.entry;
  }
}

}  // namespace
