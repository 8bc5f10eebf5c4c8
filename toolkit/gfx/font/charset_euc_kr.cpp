// EUC-KR: the Korean KS X 1001 set in 94 x 94 order.
#include "gfx/font/charset_internal.h"
#include "gfx/font/code_tables.h"

namespace {

// Converts EUC-KR pairs through the shared 94 x 94 index and its own code tables; measuring and
// walking text is left to the Euc94 and double-byte functions named in the record. Input that is
// no valid pair, or has an empty entry, becomes '?'.
uint16_t EucKrToUcs2(const uint8_t* character, int length) {
  const uint16_t code =
      Euc94CharLength(character, length) ? DecodeCode(EucKrDecode, Euc94GlyphIndex(character, length)) : 0;
  return code ? code : '?';
}

int EucKrFromUcs2(uint16_t code, uint8_t* out) { return WritePair(EucKrEncode, code, out); }

int EucKrName(const char* name) { return TestCharsetName(name, {{"KSC5601", "-0"}, {"EUC", "KR"}}); }

}  // namespace

// The count is the full 94 x 94 grid, so the last index is 8835.
const Charset CharsetEucKr = {
    .characters = 8836,
    .bytes_per_character = 2,
    .max_bytes_per_character = 2,
    .name = "EUC-KR",
    .default_character = {0xA1, 0xA1},
    .CharLength = Euc94CharLength,
    .GlyphIndex = Euc94GlyphIndex,
    .CountChars = DoubleByteCountChars,
    .NameTest = EucKrName,
    .FirstRunLength = Euc94FirstRunLength,
    .NextWord = DoubleByteNextWord,
    .FirstCharPos = Euc94FirstCharPos,
    .ToUcs2 = EucKrToUcs2,
    .FromUcs2 = EucKrFromUcs2,
};
