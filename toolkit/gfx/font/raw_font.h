// Raw bitmap fonts: files that are plain arrays of one-bit glyphs in a
// charset's glyph order, height rows of (width + 7) / 8 bytes each, the most
// significant bit the leftmost pixel. Width, height and charset come from the
// font's name. They are drawn magnified by whole factors only.
#pragma once
#include <cstdint>
#include <vector>

#include "lumgui/font.h"

// Glyph sides above this are refused, so that no size computation overflows.
constexpr int RAW_FONT_MAX_SIDE = 1024;

struct RawFontRecord {
  const Charset* charset;
  int32_t characters;  // the charset's
  int32_t width, height;
  std::vector<uint8_t> bits;  // characters x height x pitch bytes
};

// Charset (the first of the name's list, by canonical name), character count,
// width and height from the name; false when one is missing or unknown, or a
// side is outside 1..RAW_FONT_MAX_SIDE.
bool ParseRawFontName(const char* name, RawFontRecord* record);
// Bytes the file must hold.
uint64_t RawFontFileSize(const RawFontRecord& record);
// Reads the glyphs from the file; false when it does not open or is short.
bool ReadRawFontFile(const char* path, RawFontRecord* record);

// The whole factor f >= 1 that brings f x height nearest to the asked size;
// equal distances go to the larger factor.
int BestScaleFactor(int size, int height);

// Slots 0-7; the device font's data is its RawFontRecord.
extern const DevFontOps RawFontOps;

// Start-up: the entries of "rawbitmapfonts" whose language is in the mask,
// appended to the device-font lists. 1 on success (also with no entries), 0
// when an allowed entry fails; nothing is then kept.
int LoadRawBitmapFonts(uint64_t language_mask);
// Frees every raw font; the lists must be emptied as well.
void FreeRawBitmapFonts();
// Whether entry i is loaded with these languages available.
bool RawFontAvailable(uint64_t language_mask, int entry);
