/*
 * Generates the test font and predicts the pixels that text drawn with it should leave. GlyphBit
 * is the single source of the pattern: GeneratedFontBytes packs it into the font file and
 * ExpectedText replays it, so a test can compare ExpectedText with what Drawn reads back from the
 * screen. The constructor writes, parses and registers the font, which has to happen before a test
 * calls Font.
 */
#include "text/text_fixture.h"

#include <cstdio>
#include <sstream>

#include "gfx/font/devfont_lists.h"
#include "gfx/gdi/dc_hooks.h"

bool GlyphBit(uint8_t character, int x, int y) {
  if (character == ' ') return false;
  // A frame on the left and the top, and a diagonal that differs per character.
  return x == 0 || y == 0 || (x + y + character) % 5 == 0;
}

std::string GeneratedFontBytes() {
  std::string bytes;
  for (int c = 0; c < 256; ++c)
    for (int y = 0; y < kGlyphHeight; ++y) {
      uint8_t row = 0;
      // The leftmost pixel is the top bit. For 'A' (65), row 1 has x 0 from the frame and x 4 from
      // the diagonal (4 + 1 + 65 = 70), which packs to 0x80 | 0x08 = 0x88.
      for (int x = 0; x < kGlyphWidth; ++x)
        if (GlyphBit(uint8_t(c), x, y)) row |= uint8_t(0x80 >> x);
      bytes.push_back(char(row));
    }
  return bytes;
}

PixelSet ExpectedText(const std::string& text, int x, int y, int advance, GlyphPlacement placement) {
  PixelSet set;
  for (size_t i = 0; i < text.size(); ++i)
    for (int gy = 0; gy < kGlyphHeight; ++gy) {
      // With a slant of 7, row 0 would move 16 / 2 = 8 but is held to 7, row 14 moves 1 and row 15
      // stays.
      const int shift = placement.slant ? std::min((kGlyphHeight - gy) / 2, placement.slant) : 0;
      for (int gx = 0; gx < kGlyphWidth; ++gx) {
        if (!GlyphBit(uint8_t(text[i]), gx, gy)) continue;
        const int px = x + int(i) * advance + gx + shift;
        set.insert({px, y + gy});
        if (placement.bold) set.insert({px + 1, y + gy});
      }
    }
  return set;
}

namespace {

// What the font system gives the DCs, so that selecting a font builds the
// DC's alpha tables for its style.
const DCFontHooks kFontHooks = {
    [](int index) { return index >= 0 && index < 10 ? g_SysLogFont[index] : nullptr; },
    [](const LogFont* font) { return font ? font->style : 0u; },
};

}  // namespace

TextTest::TextTest(int depth) : screen(depth, kWidth, kHeight) {
  SetDCFontHooks(&kFontHooks);
  const std::string name = "rbf-fixed-rrncnn-8-16-ISO8859-1";
  const std::string path = dir_.file("fixed-8x16.bin");
  testsupport::write_file(path, GeneratedFontBytes());
  EXPECT_TRUE(ParseRawFontName(name.c_str(), &record_));
  EXPECT_TRUE(ReadRawFontFile(path.c_str(), &record_));
  std::snprintf(dev_.name, sizeof dev_.name, "%s", name.c_str());
  dev_.operations = &RawFontOps;
  dev_.charset = record_.charset;
  // dev_ points at record_, so both are members and outlast the test body.
  dev_.data = &record_;
  AddDevFont(&dev_);
  screen.Fill(kGround);
  saved_font_ = GetCurFont(HDC(0));
  SetTextColor(HDC(0), kInk);
  SetBkColor(HDC(0), kPaper);
  SetBkMode(HDC(0), BM_TRANSPARENT);
}

TextTest::~TextTest() {
  // The saved font goes back first, so that the DC no longer has a font selected that the loop
  // destroys.
  SelectFont(HDC(0), saved_font_);
  for (LogFont* font : fonts_) DestroyLogFont(font);
  EmptyDevFontLists();
  SetDCFontHooks(nullptr);
}

LogFont* TextTest::Font(char weight, char slant, char underline, char other, int size) {
  LogFont* font = CreateLogFont("rbf", "fixed", "ISO8859-1", weight, slant, 'n', other, underline, 'n', size, 0);
  EXPECT_NE(font, nullptr);
  if (font) fonts_.push_back(font);
  return font;
}

PixelSet TextTest::Drawn() const { return DrawnIn({0, 0, kWidth, kHeight}); }

PixelSet TextTest::DrawnIn(const Rect& area) const {
  PixelSet set;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (screen.Pixel(x, y) == kInk) set.insert({x, y});
  return set;
}

std::string Describe(const PixelSet& pixels) {
  std::ostringstream out;
  for (const auto& [x, y] : pixels) out << "(" << x << ", " << y << ") ";
  return out.str();
}
