// The Japanese charsets: JIS X 0201 (roman and half-width katakana, alone or
// after 0x8E as in EUC-JP) and JIS X 0208 in EUC-JP and Shift_JIS form.
#include "gfx/font/charset_internal.h"
#include "gfx/font/code_tables.h"

namespace {

// Recognises, indexes and converts Japanese text in four encodings. The two JIS X 0201 forms share
// the katakana and roman mappings and differ in whether 0x8E must precede a katakana byte. JIS X
// 0208 goes through the Euc94 functions in its EUC form and through its own lead and trail tests
// in Shift_JIS form, each with its own decode table. The records at the end join these to the
// shared walkers.
constexpr uint8_t kSingleShift2 = 0x8E;  // EUC-JP: a half-width katakana byte follows

bool IsKatakanaByte(uint8_t byte) { return byte >= 0xA1 && byte <= 0xDF; }

// The offset moves 0xA1..0xDF to the half-width forms 0xFF61..0xFF9F.
uint16_t KatakanaCode(uint8_t byte) { return byte + 0xFEC0; }

// The roman half of JIS X 0201 puts the yen sign at 0x5C; the backslash moves
// to 0x80.
uint16_t JisRomanCode(uint8_t byte) {
  if (byte == 0x5C) return 0x00A5;
  if (byte == 0x80) return 0x005C;
  return byte;
}

// ---- JISX0201-0: half-width katakana after 0x8E, any other byte alone ----------

bool IsShiftedKatakana(const uint8_t* text, int length) {
  return length >= 2 && text[0] == kSingleShift2 && IsKatakanaByte(text[1]);
}

int EucKanaCharLength(const uint8_t* text, int length) {
  // The pair has to be tried first, since 0x8E is itself a non-NUL byte and would otherwise pass
  // as a character of its own.
  if (IsShiftedKatakana(text, length)) return 2;
  return SingleByteCharLength(text, length);
}

int EucKanaGlyphIndex(const uint8_t* character, int length) {
  // The shift byte adds nothing to the index: 0x8E 0xB1 gives 0xB1.
  if (IsShiftedKatakana(character, length)) return character[1];
  return SingleByteGlyphIndex(character, length);
}

int EucKanaCountChars(const uint8_t* text, int length) {
  int count = 0;
  // The bytes 0x41 0x8E 0xB1 count as 2 characters. A 0x8E at the very end, or before a byte that
  // is not katakana, counts alone.
  for (int position = 0; position < length; ++count)
    position += IsShiftedKatakana(text + position, length - position) ? 2 : 1;
  return count;
}

uint16_t EucKanaToUcs2(const uint8_t* character, int length) {
  if (IsShiftedKatakana(character, length)) return KatakanaCode(character[1]);
  // A katakana byte without 0x8E before it is not mapped here: 0xB1 stays 0x00B1, whereas
  // JisX0201ToUcs2 makes it 0xFF71.
  return length > 0 ? JisRomanCode(character[0]) : 0;
}

// ---- JISX0201-1: the single-byte charset ---------------------------------------

uint16_t JisX0201ToUcs2(const uint8_t* character, int length) {
  if (length <= 0) return 0;
  return IsKatakanaByte(character[0]) ? KatakanaCode(character[0]) : JisRomanCode(character[0]);
}

int JisX0201FromUcs2(uint16_t code, uint8_t* out) {
  if (code <= 0xA0) {
    out[0] = uint8_t(code);
  } else if (code == 0x00A5) {
    out[0] = 0x5C;
  } else if (code >= 0xFF61 && code <= 0xFF9F) {
    // The reverse of KatakanaCode: 0xFF71 - 0xFEC0 = 0xB1.
    out[0] = uint8_t(code - 0xFEC0);
  } else {
    // Nothing has been written to out when the code has no byte.
    return 0;
  }
  return 1;
}

// ---- JISX0208-0: JIS X 0208 in EUC-JP form -------------------------------------

uint16_t EucJisToUcs2(const uint8_t* character, int length) {
  // Validity is tested before the index is used, because index 0 also belongs to the first
  // character, 0xA1 0xA1.
  const uint16_t code =
      Euc94CharLength(character, length) ? DecodeCode(JisX0208Decode, Euc94GlyphIndex(character, length)) : 0;
  return code ? code : kMissingCharacter;
}

// ---- JISX0208-1: Shift_JIS ---------------------------------------------------------

bool IsShiftJisLead(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xEE); }
// 0x7F lies inside this range and keeps its slot in the index, which is why a lead has 189 trails
// and no gap to close.
bool IsShiftJisTrail(uint8_t byte) { return byte >= 0x40 && byte <= 0xFC; }

int ShiftJisCharLength(const uint8_t* text, int length) {
  return length >= 2 && IsShiftJisLead(text[0]) && IsShiftJisTrail(text[1]) ? 2 : 0;
}

// 189 trails per lead; the leads from 0xE0 follow the 31 leads up to 0x9F.
int ShiftJisGlyphIndex(const uint8_t* character, int length) {
  if (!ShiftJisCharLength(character, length)) return 0;
  const int lead = character[0];
  const int row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
  // For 0xE0 0x41 the row is 31 and the index 31 * 189 + 1 = 5860. The 15 leads from 0xE0 to 0xEE
  // bring the rows to 46.
  return row * 189 + (character[1] - 0x40);
}

int ShiftJisFirstRunLength(const uint8_t* text, int length) { return RunOfChars<ShiftJisCharLength>(text, length); }

int ShiftJisFirstCharPos(const uint8_t* text, int length) { return FirstCharOffset<ShiftJisCharLength>(text, length); }

uint16_t ShiftJisToUcs2(const uint8_t* character, int length) {
  const uint16_t code =
      ShiftJisCharLength(character, length) ? DecodeCode(ShiftJisDecode, ShiftJisGlyphIndex(character, length)) : 0;
  return code ? code : kMissingCharacter;
}

int ShiftJisFromUcs2(uint16_t code, uint8_t* out) { return WritePair(ShiftJisEncode, code, out); }

// The "-0" and "-1" endings are what separate the two JIS X 0201 records by name; the JIS X 0208
// tests do the same, but also accept the names of their encodings.
int EucKanaName(const char* name) { return TestCharsetName(name, {{"JISX0201", "-0"}}); }
int EucJisName(const char* name) { return TestCharsetName(name, {{"JISX0208", "-0"}, {"EUC", "JP"}}); }
int JisX0201Name(const char* name) { return TestCharsetName(name, {{"JISX0201", "-1"}}); }
int ShiftJisName(const char* name) { return TestCharsetName(name, {{"JISX0208", "-1"}, {"SHIFT", "JIS"}}); }

}  // namespace

// Characters take one or two bytes, so length, index and count know about 0x8E. Run, word and
// first position are measured in bytes, and the plain single-byte walkers serve, as both bytes of
// a shifted pair are non-NUL. FromUcs2 is null.
const Charset CharsetJisX0201_0 = {
    .characters = 190,
    .bytes_per_character = 1,
    .max_bytes_per_character = 2,
    .name = "JISX0201-0",
    .default_character = {0x20},
    .CharLength = EucKanaCharLength,
    .GlyphIndex = EucKanaGlyphIndex,
    .CountChars = EucKanaCountChars,
    .NameTest = EucKanaName,
    .FirstRunLength = SingleByteCountChars,
    .NextWord = SingleByteNextWord,
    .FirstCharPos = SingleByteFirstCharPos,
    .ToUcs2 = EucKanaToUcs2,
    .FromUcs2 = nullptr,
};

// Shares its walkers and index with the other 94 x 94 charsets. It has no conversion from UCS-2,
// so callers must test for null.
const Charset CharsetJisX0208_0 = {
    .characters = 8836,
    .bytes_per_character = 2,
    .max_bytes_per_character = 2,
    .name = "JISX0208-0",
    .default_character = {0xA1, 0xA1},
    .CharLength = Euc94CharLength,
    .GlyphIndex = Euc94GlyphIndex,
    .CountChars = DoubleByteCountChars,
    .NameTest = EucJisName,
    .FirstRunLength = Euc94FirstRunLength,
    .NextWord = DoubleByteNextWord,
    .FirstCharPos = Euc94FirstCharPos,
    .ToUcs2 = EucJisToUcs2,
    .FromUcs2 = nullptr,
};

// Here each character is exactly one byte, so the single-byte walkers fit throughout, and a
// conversion from UCS-2 is present.
const Charset CharsetJisX0201_1 = {
    .characters = 190,
    .bytes_per_character = 1,
    .max_bytes_per_character = 1,
    .name = "JISX0201-1",
    .default_character = {0x20},
    .CharLength = SingleByteCharLength,
    .GlyphIndex = SingleByteGlyphIndex,
    .CountChars = SingleByteCountChars,
    .NameTest = JisX0201Name,
    .FirstRunLength = SingleByteCountChars,
    .NextWord = SingleByteNextWord,
    .FirstCharPos = SingleByteFirstCharPos,
    .ToUcs2 = JisX0201ToUcs2,
    .FromUcs2 = JisX0201FromUcs2,
};

// The count is 46 rows of 189 trails. The default character 0x81 0x40 is the one with index 0.
const Charset CharsetJisX0208_1 = {
    .characters = 8694,
    .bytes_per_character = 2,
    .max_bytes_per_character = 2,
    .name = "JISX0208-1",
    .default_character = {0x81, 0x40},
    .CharLength = ShiftJisCharLength,
    .GlyphIndex = ShiftJisGlyphIndex,
    .CountChars = DoubleByteCountChars,
    .NameTest = ShiftJisName,
    .FirstRunLength = ShiftJisFirstRunLength,
    .NextWord = DoubleByteNextWord,
    .FirstCharPos = ShiftJisFirstCharPos,
    .ToUcs2 = ShiftJisToUcs2,
    .FromUcs2 = ShiftJisFromUcs2,
};
