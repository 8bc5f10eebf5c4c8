// Big5, the traditional Chinese double-byte charset.
#include "gfx/font/charset_internal.h"
#include "gfx/font/code_tables.h"

namespace {

// Maps Big5 byte pairs to glyph indices and to UCS-2 and back. Big5CharLength decides what counts
// as a character, and the index, the conversion to UCS-2 and the run and search walkers go through
// it, so the lead and trail ranges fix the whole charset. The record at the end ties these
// functions together.
bool IsBig5Lead(uint8_t byte) { return byte >= 0xA1 && byte <= 0xF9; }
bool IsBig5Trail(uint8_t byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE); }

int Big5CharLength(const uint8_t* text, int length) {
  return length >= 2 && IsBig5Lead(text[0]) && IsBig5Trail(text[1]) ? 2 : 0;
}

// 157 trails per lead: 0x40..0x7E, then 0xA1..0xFE.
int Big5GlyphIndex(const uint8_t* character, int length) {
  if (!Big5CharLength(character, length)) return 0;
  const int trail = character[1];
  // Subtracting 0x62 closes the gap between the two trail ranges: 0x7E gives 62 and 0xA1 gives 63.
  // For 0xA2 0xA1 the index is 157 + 63 = 220.
  return (character[0] - 0xA1) * 157 + trail - (trail < 0x80 ? 0x40 : 0x62);
}

int Big5FirstRunLength(const uint8_t* text, int length) { return RunOfChars<Big5CharLength>(text, length); }

int Big5FirstCharPos(const uint8_t* text, int length) { return FirstCharOffset<Big5CharLength>(text, length); }

uint16_t Big5ToUcs2(const uint8_t* character, int length) {
  const uint16_t code =
      Big5CharLength(character, length) ? DecodeCode(Big5Decode, Big5GlyphIndex(character, length)) : 0;
  // A malformed pair and an empty table entry both arrive here as 0.
  return code ? code : '?';
}

int Big5FromUcs2(uint16_t code, uint8_t* out) { return WritePair(Big5Encode, code, out); }

int Big5Name(const char* name) { return TestCharsetName(name, {{"BIG5"}}); }

}  // namespace

// The count is 89 leads of 157 trails each.
const Charset CharsetBig5 = {
    .characters = 13973,
    .bytes_per_character = 2,
    .max_bytes_per_character = 2,
    .name = "BIG5",
    .default_character = {0xA1, 0x40},
    .CharLength = Big5CharLength,
    .GlyphIndex = Big5GlyphIndex,
    .CountChars = DoubleByteCountChars,
    .NameTest = Big5Name,
    .FirstRunLength = Big5FirstRunLength,
    .NextWord = DoubleByteNextWord,
    .FirstCharPos = Big5FirstCharPos,
    .ToUcs2 = Big5ToUcs2,
    .FromUcs2 = Big5FromUcs2,
};
