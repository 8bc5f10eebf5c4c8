// Formatted text in rectangles and text cut off with "...".
#include "text/text_fixture.h"

namespace {

constexpr int kLine = 16 + 2;  // size plus descent

// Each call breaks one condition: no text, empty text, no rectangle, or a rectangle of no height.
// The answer is -1, which differs from the 0 that a call asking for line information returns.
TEST_F(TextTest, DrawTextRejectsEmptyInput) {
  Use(Font());
  Rect rect{0, 0, 50, 20}, flat{0, 0, 50, 0};
  EXPECT_EQ(DrawTextEx2(kScreen, nullptr, -1, &rect, 0, 0, nullptr), -1);
  EXPECT_EQ(DrawTextEx2(kScreen, "", -1, &rect, 0, 0, nullptr), -1);
  EXPECT_EQ(DrawTextEx2(kScreen, "a", 1, nullptr, 0, 0, nullptr), -1);
  EXPECT_EQ(DrawTextEx2(kScreen, "a", 1, &flat, 0, 0, nullptr), -1);
  EXPECT_TRUE(Drawn().empty());
}

// Letters are 8 wide, so four take 32 and start at 10 + 34 = 44. Vertically the 16 of the font
// size is centred in the height of 30, which gives 7, while the return value is the full line
// height of 18.
TEST_F(TextTest, SingleLineCentresBothWays) {
  Use(Font());
  Rect rect{10, 20, 110, 50};
  EXPECT_EQ(DrawTextEx2(kScreen, "abcd", -1, &rect, 0, TEXTFMT_SINGLELINE | TEXTFMT_VCENTER | TEXTFMT_CENTER, nullptr),
            kLine);
  EXPECT_EQ(Drawn(), ExpectedText("abcd", 10 + (100 - 32) / 2, 20 + 7, 8)) << Describe(Drawn());
}

// The text starts at 40 - 16 = 24: here too the size counts and the descent does not.
TEST_F(TextTest, SingleLineAtTheBottom) {
  Use(Font());
  Rect rect{0, 0, 100, 40};
  DrawTextEx2(kScreen, "ab", -1, &rect, 0, TEXTFMT_SINGLELINE | TEXTFMT_BOTTOM, nullptr);
  EXPECT_EQ(Drawn(), ExpectedText("ab", 0, 24, 8));
}

TEST_F(TextTest, RightAlignedLineEndsTwoPixelsInside) {
  Use(Font());
  Rect rect{0, 0, 100, 20};
  DrawTextEx2(kScreen, "ab", -1, &rect, 0, TEXTFMT_RIGHT, nullptr);
  EXPECT_EQ(Drawn(), ExpectedText("ab", 100 - 2 - 16, 0, 8));
}

// With a line info record the call only measures the first line: it returns 0, draws nothing and
// reports "abc " as 4 bytes, 32 wide. Five letters would fit into 40, but the break goes back to
// the space. Without the record both lines are drawn and their height returned.
TEST_F(TextTest, WordBreakKeepsTheSpaceOnTheFirstLine) {
  Use(Font());
  Rect rect{0, 0, 40, 80};  // five letters wide
  TextLineInfo info{};
  EXPECT_EQ(DrawTextEx2(kScreen, "abc def", -1, &rect, 0, TEXTFMT_WORDBREAK, &info), 0);
  EXPECT_EQ(info.bytes, 4);
  EXPECT_EQ(info.width, 32);
  EXPECT_EQ(info.line_height, kLine);
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(DrawTextEx2(kScreen, "abc def", -1, &rect, 0, TEXTFMT_WORDBREAK, nullptr), 2 * kLine);
  PixelSet expected = ExpectedText("abc", 0, 0, 8);
  expected.merge(ExpectedText("def", 0, kLine, 8));
  EXPECT_EQ(Drawn(), expected);
}

// Only two whole letters fit into 20, so with no space to break at the word is cut into "ab", "cd"
// and "e".
TEST_F(TextTest, WordWiderThanTheLineIsCut) {
  Use(Font());
  Rect rect{0, 0, 20, 90};  // two letters and a half
  EXPECT_EQ(DrawTextEx2(kScreen, "abcde", -1, &rect, 0, TEXTFMT_WORDBREAK, nullptr), 3 * kLine);
  PixelSet expected = ExpectedText("ab", 0, 0, 8);
  expected.merge(ExpectedText("cd", 0, kLine, 8));
  expected.merge(ExpectedText("e", 0, 2 * kLine, 8));
  EXPECT_EQ(Drawn(), expected);
}

// Character breaking differs from the word case above: "c" starts at 16, inside the width of 20,
// so it stays on the line. The reported width is the full 24, and the drawing is clipped at 20.
TEST_F(TextTest, CharBreakKeepsTheCrossingCharacterClipped) {
  Use(Font());
  Rect rect{0, 0, 20, 90};
  TextLineInfo info{};
  DrawTextEx2(kScreen, "abcde", -1, &rect, 0, TEXTFMT_CHARBREAK, &info);
  EXPECT_EQ(info.bytes, 3);
  EXPECT_EQ(info.width, 24);
  EXPECT_EQ(DrawTextEx2(kScreen, "abcde", -1, &rect, 0, TEXTFMT_CHARBREAK, nullptr), 2 * kLine);
  PixelSet first = ExpectedText("abc", 0, 0, 8);
  std::erase_if(first, [](const auto& p) { return p.first >= 20; });
  EXPECT_EQ(DrawnIn({0, 0, kWidth, kLine}), first);
}

// The lines are 16, 32 and 8 wide. The rectangle is rewritten to fit the widest one, centred: left
// 14, right 46, and a bottom of 5 + 54 = 59.
TEST_F(TextTest, CalcRectGivesTheUnionOfTheLinesAndDrawsNothing) {
  Use(Font());
  Rect rect{10, 5, 50, 90};
  EXPECT_EQ(DrawTextEx2(kScreen, "ab\nabcd\nc", -1, &rect, 0, TEXTFMT_CALCRECT | TEXTFMT_CENTER, nullptr), 3 * kLine);
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(rect.left, 10 + (40 - 32) / 2);
  EXPECT_EQ(rect.right, 10 + (40 - 32) / 2 + 32);
  EXPECT_EQ(rect.top, 5);
  EXPECT_EQ(rect.bottom, 5 + 3 * kLine);
}

// An indent of 40 uses up the whole first line. The text moves to the second line, where it starts
// at the left edge, and the empty line still counts in the height.
TEST_F(TextTest, IndentAsWideAsTheRectangleLeavesTheFirstLineEmpty) {
  Use(Font());
  Rect rect{0, 0, 40, 90};
  EXPECT_EQ(DrawTextEx2(kScreen, "ab", -1, &rect, 40, 0, nullptr), 2 * kLine);
  EXPECT_EQ(Drawn(), ExpectedText("ab", 0, kLine, 8));
}

// The tab width sits in the format's bits from 16 up, counted in letters: 2 makes 16 pixels. The
// tab adds this to the current position, so "b" lands at 24 and not at the next multiple of 16.
TEST_F(TextTest, ExpandedTabsAdvanceByTheTabWidth) {
  Use(Font());
  Rect rect{0, 0, 150, 20};
  DrawTextEx2(kScreen, "a\tb", -1, &rect, 0, TEXTFMT_SINGLELINE | TEXTFMT_EXPANDTABS | TEXTFMT_TABSTOP | (2u << 16),
              nullptr);
  PixelSet expected = ExpectedText("a", 0, 0, 8);
  expected.merge(ExpectedText("b", 8 + 16, 0, 8));
  EXPECT_EQ(Drawn(), expected);
}

// The dots take 24. A width of 40 leaves room for two letters, 48 holds the whole text, 30 leaves
// 6 and so just the dots, and 20 cannot hold even those, so nothing is drawn and 0 is returned.
// The screen is refilled in between so that each check sees one drawing.
TEST_F(TextTest, TextOutOmittedCutsWithEllipsis) {
  Use(Font());
  EXPECT_EQ(TextOutOmitted(kScreen, 0, 0, "abcdef", -1, 2 * 8 + 24), 40);
  EXPECT_EQ(Drawn(), ExpectedText("ab...", 0, 0, 8));
  screen.Fill(kGround);
  EXPECT_EQ(TextOutOmitted(kScreen, 0, 0, "abcdef", -1, 48), 48);
  EXPECT_EQ(Drawn(), ExpectedText("abcdef", 0, 0, 8));
  screen.Fill(kGround);
  EXPECT_EQ(TextOutOmitted(kScreen, 0, 0, "abcdef", -1, 30), 24);
  EXPECT_EQ(Drawn(), ExpectedText("...", 0, 0, 8));
  screen.Fill(kGround);
  EXPECT_EQ(TextOutOmitted(kScreen, 0, 0, "abcdef", -1, 20), 0);
  EXPECT_TRUE(Drawn().empty());
}

// The rectangle could hold all six letters (48 of 150), so the cut comes from the width of 40
// passed separately.
TEST_F(TextTest, DrawTextOmittedFitsAgainstTheGivenWidth) {
  Use(Font());
  Rect rect{0, 0, 150, 20};
  EXPECT_EQ(DrawTextOmitted(kScreen, "abcdef", -1, &rect, TEXTFMT_SINGLELINE, 40), kLine);
  EXPECT_EQ(Drawn(), ExpectedText("ab...", 0, 0, 8));
}

// Right-to-left languages take centred and right-aligned lines from the end.
class RtlTextTest : public TextTest {
 protected:
  RtlTextTest() {
    info_.language = 31;
    AppServices services{};
    services.device_info = &info_;
    services.is_rtl_language = [] { return true; };
    InstallAppServices(&services);
  }
  // The services point at info_, so they are removed here; the destructor's body runs before the
  // members are destroyed.
  ~RtlTextTest() override { InstallAppServices(nullptr); }
  DeviceInfo info_{};
};

// Lines are filled from the end of the text, so " def" comes first and keeps the space that
// left-to-right breaking gives to "abc". It is 32 wide and starts at 6; "abc" starts at 14 on the
// line below.
TEST_F(RtlTextTest, RightAlignedLinesComeFromTheEnd) {
  Use(Font());
  Rect rect{0, 0, 40, 80};
  EXPECT_EQ(DrawTextEx2(kScreen, "abc def", -1, &rect, 0, TEXTFMT_RIGHT | TEXTFMT_WORDBREAK, nullptr), 2 * kLine);
  PixelSet expected = ExpectedText(" def", 40 - 2 - 32, 0, 8);
  expected.merge(ExpectedText("abc", 40 - 2 - 24, kLine, 8));
  EXPECT_EQ(Drawn(), expected) << Describe(Drawn());
}

// The line end between the two parts is dropped, not drawn at the front of "cd". Both lines are 16
// wide and start at 12.
TEST_F(RtlTextTest, CentredLinesComeFromTheEndWithoutLeadingLineEnds) {
  Use(Font());
  Rect rect{0, 0, 40, 80};
  EXPECT_EQ(DrawTextEx2(kScreen, "ab\ncd", -1, &rect, 0, TEXTFMT_CENTER, nullptr), 2 * kLine);
  PixelSet expected = ExpectedText("cd", (40 - 16) / 2, 0, 8);
  expected.merge(ExpectedText("ab", (40 - 16) / 2, kLine, 8));
  EXPECT_EQ(Drawn(), expected) << Describe(Drawn());
}

TEST_F(RtlTextTest, LeftAlignedLinesStayInTextOrder) {
  Use(Font());
  Rect rect{0, 0, 40, 80};
  DrawTextEx2(kScreen, "ab\ncd", -1, &rect, 0, 0, nullptr);
  PixelSet expected = ExpectedText("ab", 0, 0, 8);
  expected.merge(ExpectedText("cd", 0, kLine, 8));
  EXPECT_EQ(Drawn(), expected);
}

}  // namespace

namespace {

// A byte no charset takes (a NUL inside the given length) must not stall the
// line breaking: it is taken as one byte of no width.
TEST_F(TextTest, NulInsideTheLengthStillEndsTheLayout) {
  // The length 5 is given explicitly because -1 would end the text at the NUL. Plain, word and
  // character breaking are each run.
  Use(Font());
  Rect rect{0, 0, 40, 90};
  for (uint32_t format : {0u, uint32_t(TEXTFMT_WORDBREAK), uint32_t(TEXTFMT_CHARBREAK)})
    EXPECT_GT(DrawTextEx2(HDC(0), "ab\0cd", 5, &rect, 0, format, nullptr), 0) << format;
}

}  // namespace
