// A screen in memory with an 8 x 16 raw bitmap font generated into a file of
// a temporary folder: every glyph but the space's is a known pattern, so
// that the pixels a text draws can be predicted exactly.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "gfx/font/raw_font.h"
#include "lumgui.h"
#include "support/dc_screen.h"
#include "support/temp_files.h"

using PixelSet = std::set<std::pair<int, int>>;

constexpr int kGlyphWidth = 8, kGlyphHeight = 16;
constexpr int kAscent = 14;  // the raw fonts' descent at height 16 is 2
constexpr HDC kScreen = HDC(0);

// Whether the generated glyph of the character has pixel (x, y).
bool GlyphBit(uint8_t character, int x, int y);
// Bytes of the generated font file: 256 glyphs of 16 rows of one byte.
std::string GeneratedFontBytes();

// How the expected pixels of one glyph are placed.
struct GlyphPlacement {
  int bold = 0;   // extra column
  int slant = 0;  // rows shifted right towards the top, at most this much
};
// The pixels of the text drawn one glyph after another from (x, y), each
// advancing by advance.
PixelSet ExpectedText(const std::string& text, int x, int y, int advance, GlyphPlacement placement = {});

class TextTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160, kHeight = 96;
  static constexpr uint32_t kGround = 0x000000, kInk = 0xFFFFFF, kPaper = 0x2040A0;

  explicit TextTest(int depth = 32);
  ~TextTest() override;

  // A logical font on the generated raw font with the given style letters.
  LogFont* Font(char weight = 'r', char slant = 'r', char underline = 'n', char other = 'c', int size = 16);
  void Use(LogFont* font) { SelectFont(HDC(0), font); }

  PixelSet Drawn() const;
  PixelSet DrawnIn(const Rect& area) const;

  testsupport::TempDir dir_;
  MemoryScreen screen;
  RawFontRecord record_{};
  DevFont dev_{};
  std::vector<LogFont*> fonts_;
  LogFont* saved_font_ = nullptr;
};

std::string Describe(const PixelSet& pixels);
