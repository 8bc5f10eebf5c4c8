// Plain and tabbed text output and measuring, pixel by pixel.
#include <limits>
#include <utility>

#include "text/text_fixture.h"

namespace {

TEST_F(TextTest, TextOutDrawsEachGlyphAtItsAdvance) {
  Use(Font());
  // Two glyphs of 8 pixels give 16, and the remembered end is the start plus that width: 3 + 16 =
  // 19, with y left at the top of the line.
  EXPECT_EQ(TextOutLen(kScreen, 3, 5, "AB", 2), 16);
  EXPECT_EQ(Drawn(), ExpectedText("AB", 3, 5, kGlyphWidth)) << Describe(Drawn());
  Point last{};
  GetLastTextOutPos(kScreen, &last);
  EXPECT_EQ(last.x, 19);
  EXPECT_EQ(last.y, 5);
}

TEST_F(TextTest, LengthMinusOneStopsAtTheNulAndZeroDrawsNothing) {
  Use(Font());
  // Three glyphs before the NUL make 24; counting on behind it would give a larger width and more
  // pixels.
  EXPECT_EQ(TextOutLen(kScreen, 0, 0, "xyz\0never", -1), 24);
  EXPECT_EQ(Drawn(), ExpectedText("xyz", 0, 0, kGlyphWidth));
  screen.Fill(kGround);
  EXPECT_EQ(TextOutLen(kScreen, 0, 0, "xyz", 0), 0);
  EXPECT_EQ(TextOutLen(kScreen, 0, 0, nullptr, 3), 0);
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(TextTest, OpaqueModeFillsTheCellsWithTheBackground) {
  Use(Font());
  SetBkMode(kScreen, BM_OPAQUE);
  TextOutLen(kScreen, 10, 20, "  ", 2);
  // Spaces have no ink, so the cells alone are seen. They cover x 10 to 25 and y 20 to 35: two
  // pixels at opposite corners must be paper, and the first ones past the right and bottom edges
  // must still be ground.
  EXPECT_EQ(screen.Pixel(10, 20), kPaper);
  EXPECT_EQ(screen.Pixel(25, 35), kPaper);
  EXPECT_EQ(screen.Pixel(26, 20), kGround);
  EXPECT_EQ(screen.Pixel(10, 36), kGround);
}

TEST_F(TextTest, CharacterExtraWidensEveryAdvance) {
  Use(Font());
  Size plain{}, wide{};
  GetTextExtent(kScreen, "abc", -1, &plain);
  SetDCAttr(kScreen, DCA_CHAR_EXTRA, 2);
  GetTextExtent(kScreen, "abc", -1, &wide);
  // The extra follows the last character too: 3 * 2 = 6, not 4. The drawn width agrees, 3 * (8 +
  // 2) = 30, and the end is 4 + 30 = 34.
  EXPECT_EQ(wide.cx, plain.cx + 6);
  EXPECT_EQ(wide.cy, 16);
  EXPECT_EQ(TextOutLen(kScreen, 4, 0, "abc", 3), 30);
  EXPECT_EQ(Drawn(), ExpectedText("abc", 4, 0, kGlyphWidth + 2));
  Point last{};
  GetLastTextOutPos(kScreen, &last);
  EXPECT_EQ(last.x, 34);
  SetDCAttr(kScreen, DCA_CHAR_EXTRA, 0);
}

TEST_F(TextTest, TabbedExtentCountsLineFeedsOnly) {
  Use(Font());
  Size size{};
  GetTabbedTextExtent(kScreen, "ab\tc", -1, &size);
  EXPECT_EQ(size.cx, 2 * 8 + 8 * 8 + 8);  // a tab is eight average widths
  // The height is 16 per line feed, so a text of one line measures 0 and the next one, with two
  // line feeds, 32. The width is that of the widest line, "abcd".
  EXPECT_EQ(size.cy, 0);
  GetTabbedTextExtent(kScreen, "abcd\nx\ny", -1, &size);
  EXPECT_EQ(size.cx, 32);
  EXPECT_EQ(size.cy, 32);
}

TEST_F(TextTest, TabbedTextOutLenBreaksLinesAndRemembersTheEnd) {
  Use(Font());
  // The result is the wider line's width, 3 * 8 = 24. The second line starts at x 2 again, 16
  // lower at y 17, and the remembered y is that line's top.
  EXPECT_EQ(TabbedTextOutLen(kScreen, 2, 1, "ab\ncde", -1), 24);
  PixelSet expected = ExpectedText("ab", 2, 1, 8);
  expected.merge(ExpectedText("cde", 2, 17, 8));
  EXPECT_EQ(Drawn(), expected);
  Point last{};
  GetLastTextOutPos(kScreen, &last);
  EXPECT_EQ(last.x, 2 + 24);
  EXPECT_EQ(last.y, 1 + 16);
}

TEST_F(TextTest, TabbedTextOutExStopsAtTheGivenTabs) {
  Use(Font());
  const int widths[] = {40, 60};
  // Stops count from the origin 5, so b starts at 5 + 40 = 45 and c at 45 + 60 = 105. The result
  // runs on to a stop after c, with the last width counted once more: 100 + 60, although c's glyph
  // ends at 108.
  EXPECT_EQ(TabbedTextOutEx(kScreen, 5, 0, "a\tb\tc", -1, 2, widths, 5), 100 + 60);
  PixelSet expected = ExpectedText("a", 5, 0, 8);
  expected.merge(ExpectedText("b", 45, 0, 8));
  expected.merge(ExpectedText("c", 105, 0, 8));
  EXPECT_EQ(Drawn(), expected);
}

TEST_F(TextTest, TabbedTextOutExTreatsTabWidthsBelowOneAsOne) {
  Use(Font());
  for (int width : {0, -7}) {
    screen.Fill(kGround);
    const int widths[] = {width};
    // With stops one pixel apart, a ends at 8 and b starts at the next stop, 9. b ends at 17 and
    // the result again runs to the stop after it, 18.
    EXPECT_EQ(TabbedTextOutEx(kScreen, 0, 0, "a\tb", -1, 1, widths, 0), 8 + 1 + 8 + 1) << width;
    PixelSet expected = ExpectedText("a", 0, 0, 8);
    expected.merge(ExpectedText("b", 9, 0, 8));
    EXPECT_EQ(Drawn(), expected) << width;
  }
  SetDCAttr(kScreen, DCA_TAB_STOP, 0);
  // Without a width list the DC's own tab stop counts, and 0 acts as 1 there too: two tabs lead
  // from 8 to 10, b ends at 18, and the result is 19.
  EXPECT_EQ(TabbedTextOutEx(kScreen, 0, 0, "a\t\tb", -1, 0, nullptr, 0), 8 + 2 + 8 + 1);
  SetDCAttr(kScreen, DCA_TAB_STOP, 8);
}

TEST_F(TextTest, ExtentPointStopsBeforeTheCharacterThatCrossesTheMaximum) {
  Use(Font());
  int fit = -1;
  int offsets[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int xs[8] = {};
  Size size{};
  // A maximum of 0 means no limit, so all four characters fit.
  EXPECT_EQ(GetTextExtentPoint(kScreen, "abcd", 4, 0, &fit, offsets, xs, &size), 4);
  EXPECT_EQ(fit, 4);
  EXPECT_EQ(size.cx, 32);
  EXPECT_EQ(xs[3], 24);
  // Two glyphs take 16 of the 20 pixels and a third would need 24. The offset of the character
  // that no longer fits is still written, hence offsets[2].
  EXPECT_EQ(GetTextExtentPoint(kScreen, "abcd", 4, 20, &fit, offsets, xs, &size), 2);
  EXPECT_EQ(fit, 2);
  EXPECT_EQ(offsets[2], 2);
  offsets[0] = offsets[1] = -1;
  // Not even the first glyph fits in 5 pixels. Only its own offset is written; the -1 put into
  // offsets[1] beforehand shows that nothing follows it.
  EXPECT_EQ(GetTextExtentPoint(kScreen, "abcd", 4, 5, &fit, offsets, xs, &size), 0);
  EXPECT_EQ(fit, 0);
  EXPECT_EQ(offsets[0], 0);
  EXPECT_EQ(offsets[1], -1);
}

TEST_F(TextTest, BoldWidensEveryGlyphByOneColumn) {
  Use(Font('b'));
  EXPECT_EQ(TextOutLen(kScreen, 0, 0, "ab", 2), 18);
  EXPECT_EQ(Drawn(), ExpectedText("ab", 0, 0, 9, {.bold = 1})) << Describe(Drawn());
}

TEST_F(TextTest, ItalicSlantsRowsTowardsTheTop) {
  Use(Font('r', 'i'));
  SetBkMode(kScreen, BM_OPAQUE);  // a slanted glyph is still copied with a colour key
  EXPECT_EQ(TextOutLen(kScreen, 0, 0, "Q", 1), 8);
  EXPECT_EQ(Drawn(), ExpectedText("Q", 0, 0, 8, {.slant = (kGlyphHeight - 1) / 2})) << Describe(Drawn());
  // The cell is 8 + 7 = 15 wide, so x 14 is its last column. The bottom row is not shifted, which
  // leaves that pixel to the background.
  EXPECT_EQ(screen.Pixel(14, 15), kPaper);  // the cell reaches over the slant
}

TEST_F(TextTest, UnderlineRunsAlongTheBaseline) {
  Use(Font('r', 'r', 'u'));
  EXPECT_EQ(TextOutLen(kScreen, 4, 2, "  ", 2), 16);
  PixelSet expected;
  for (int x = 4; x < 20; ++x) expected.insert({x, 2 + kAscent});
  EXPECT_EQ(Drawn(), expected) << Describe(Drawn());
}

TEST_F(TextTest, GlyphsOutsideTheClipStillAdvance) {
  Use(Font());
  // From x 148, a fits whole, b starts at 156 and shows only 4 columns, and c starts at 164, off
  // the screen. The result still counts all three.
  EXPECT_EQ(TextOutLen(kScreen, kWidth - 12, 0, "abc", 3), 24);
  EXPECT_EQ(Drawn(), DrawnIn({kWidth - 12, 0, kWidth, 16}));
  EXPECT_FALSE(Drawn().empty());
}

TEST_F(TextTest, FontHeightsAndWidths) {
  Use(Font());
  EXPECT_EQ(GetFontHeight(kScreen), 16);
  EXPECT_EQ(GetFontMaxHeight(kScreen), 18);
  EXPECT_EQ(GetMaxFontWidth(kScreen), 8);
}

}  // namespace

namespace {

TEST_F(TextTest, OutlineRingsTheGlyphWithTheBackground) {
  Use(Font('l'));
  EXPECT_EQ(TextOutLen(HDC(0), 10, 10, "A", 1), 8);
  const PixelSet glyph = ExpectedText("A", 10, 10, 8);
  EXPECT_EQ(Drawn(), glyph);
  PixelSet ring;
  // Only the four direct neighbours belong to the ring, not the diagonal ones. The mode is
  // transparent, so paper pixels can come from the outline alone.
  for (const auto& [x, y] : glyph)
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
      if (!glyph.count({x + dx, y + dy})) ring.insert({x + dx, y + dy});
  PixelSet paper;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (screen.Pixel(x, y) == kPaper) paper.insert({x, y});
  EXPECT_EQ(paper, ring) << Describe(paper);
}

class Language8TextTest : public TextTest {
 protected:
  Language8TextTest() {
    info_.language = 8;
    AppServices services{};
    services.device_info = &info_;
    InstallAppServices(&services);
  }
  ~Language8TextTest() override { InstallAppServices(nullptr); }
  // A member, so that it lives until the destructor body has uninstalled the services that point
  // to it.
  DeviceInfo info_{};
};

TEST_F(Language8TextTest, GlyphsStandTwoPixelsHigher) {
  Use(Font());
  TextOutLen(HDC(0), 0, 10, "ab", 2);
  EXPECT_EQ(Drawn(), ExpectedText("ab", 0, 8, 8));
}

}  // namespace

namespace {

TEST_F(TextTest, ScaledRawGlyphsRepeatEachPixel) {
  Use(Font('r', 'r', 'n', 'S', 32));
  EXPECT_EQ(TextOutLen(HDC(0), 1, 2, "k", 1), 16);
  PixelSet expected;
  // Size 32 is twice the font's 16 rows, so each pixel becomes a 2 x 2 block. The doubling applies
  // to the glyph's own coordinates and the origin (1, 2) is added afterwards, which is why the
  // glyph is predicted at (0, 0).
  for (const auto& [x, y] : ExpectedText("k", 0, 0, 8))
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) expected.insert({1 + 2 * x + dx, 2 + 2 * y + dy});
  EXPECT_EQ(Drawn(), expected);
}

}  // namespace

namespace {

TEST_F(TextTest, TabbedExtentPointMeasuresLinesAndStopsAtTheMaximum) {
  Use(Font());
  int fit = 0;
  int offsets[8] = {};
  Size size{};
  EXPECT_EQ(GetTabbedTextExtentPoint(HDC(0), "ab\ncde\tf", -1, 0, &fit, offsets, nullptr, &size), 8);
  EXPECT_EQ(fit, 8);
  EXPECT_EQ(size.cx, 3 * 8 + 64 + 8);
  EXPECT_EQ(size.cy, 16);
  // The maximum holds for each line by itself: "ab" takes 16 and "cde" 24, both within 30, while
  // the tab would lead to 24 + 64 = 88. The six characters before the tab fit, the line feed
  // included.
  EXPECT_EQ(GetTabbedTextExtentPoint(HDC(0), "ab\ncde\tf", -1, 30, &fit, offsets, nullptr, &size), 6);
  EXPECT_EQ(fit, 6);
  EXPECT_EQ(offsets[6], 6);
  EXPECT_EQ(size.cx, 24);
}

// Text at the int range's edges is measured whole and draws nothing off the
// screen; a rectangle spanning the whole range centres the text on 0.
TEST_F(TextTest, TextAtTheIntRangesEdges) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  Use(Font());
  for (const auto& [x, y] : {std::pair{kMax - 2, 5}, {5, kMax - 2}, {kMin, kMin}, {kMax, kMax}})
    EXPECT_EQ(TextOutLen(kScreen, x, y, "abcd", -1), 32) << x << "," << y;
  Rect all{kMin, kMin, kMax, kMax};
  DrawText(kScreen, "abcd", -1, &all, 0);
  EXPECT_TRUE(Drawn().empty()) << Describe(Drawn());
  // The rectangle is set again so that the second call does not depend on what the first left in
  // it.
  all = {kMin, kMin, kMax, kMax};
  DrawText(kScreen, "abcd", -1, &all, TEXTFMT_SINGLELINE | TEXTFMT_CENTER | TEXTFMT_VCENTER);
  const PixelSet drawn = Drawn();
  ASSERT_FALSE(drawn.empty());
  // The set is ordered by x first, so its last element is the rightmost pixel. Text 32 wide
  // centred on 0 reaches from about -16 to 15, and only the part from 0 on is on the screen.
  EXPECT_LT(drawn.rbegin()->first, 16) << Describe(drawn);
}

}  // namespace
