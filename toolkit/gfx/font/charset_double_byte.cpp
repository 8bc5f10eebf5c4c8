// What the double-byte charsets share, and the 94 x 94 family.
#include "gfx/font/charset_internal.h"
#include "gfx/font/code_tables.h"

// Steps, counts, measures and writes two-byte characters for several charsets. The word step and
// the count go by length alone, while the Euc94 functions check byte values through
// Euc94CharLength.
const uint8_t* DoubleByteNextWord(const uint8_t* text, int length, WordInfo* word) {
  word->length = length >= 2 ? 2 : 0;
  word->delimiter = 0;
  word->delimiter_count = 0;
  return text + word->length;
}

// An odd last byte is not counted: 5 bytes hold 2 characters.
int DoubleByteCountChars(const uint8_t*, int length) { return length > 0 ? length / 2 : 0; }

int WritePair(const EncodeTable& table, uint16_t code, uint8_t* out) {
  const uint16_t pair = EncodePair(table, code);
  // A zero pair means the table has no entry; out stays untouched, so callers must look at the
  // result.
  if (!pair) return 0;
  out[0] = uint8_t(pair >> 8);
  out[1] = uint8_t(pair);
  return 2;
}

namespace {

bool IsEuc94Byte(uint8_t byte) { return byte >= 0xA1 && byte <= 0xFE; }

}  // namespace

int Euc94CharLength(const uint8_t* text, int length) {
  return length >= 2 && IsEuc94Byte(text[0]) && IsEuc94Byte(text[1]) ? 2 : 0;
}

int Euc94GlyphIndex(const uint8_t* character, int length) {
  if (!Euc94CharLength(character, length)) return 0;
  // For 0xA2 0xA3 this gives 94 + 2 = 96.
  return (character[0] - 0xA1) * 94 + (character[1] - 0xA1);
}

int Euc94FirstRunLength(const uint8_t* text, int length) { return RunOfChars<Euc94CharLength>(text, length); }

int Euc94FirstCharPos(const uint8_t* text, int length) { return FirstCharOffset<Euc94CharLength>(text, length); }
