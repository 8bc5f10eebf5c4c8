// The Chinese GB charsets: GB 18030 (two- and four-byte characters), GBK and
// GB 2312.
#include "gfx/font/charset_internal.h"
#include "gfx/font/code_tables.h"

namespace {

// Recognises, indexes and converts the characters of three related charsets. GBK and GB 18030
// share the lead and trail tests and the two-byte decode index, and GB 18030 adds four-byte
// characters, told apart by a digit as second byte. GB 2312 uses the Euc94 functions instead.
// Validation comes before each table lookup, because the index functions answer 0 both for bad
// input and for their first character.
bool IsGbLead(uint8_t byte) { return byte >= 0x81 && byte <= 0xFE; }
bool IsGbkTrail(uint8_t byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }
bool IsGbDigit(uint8_t byte) { return byte >= 0x30 && byte <= 0x39; }

// The index GBK and GB 18030 give their two-byte area.
int TwoByteIndex(const uint8_t* character) { return character[0] * 192 + character[1] - 0x6100; }

// ---- GBK ----------------------------------------------------------------------

int GbkCharLength(const uint8_t* text, int length) {
  return length >= 2 && IsGbLead(text[0]) && IsGbkTrail(text[1]) ? 2 : 0;
}

int GbkGlyphIndex(const uint8_t* character, int length) {
  if (!GbkCharLength(character, length)) return 0;
  const int trail = character[1];
  // There are 190 trails per lead, as 0x7F is skipped; taking 1 off from 0x80 up closes that hole.
  // After lead 0x81, trail 0x7E gives 62 and 0x80 gives 64 - 1 = 63.
  return (character[0] - 0x81) * 190 + (trail - 0x40) - (trail >= 0x80 ? 1 : 0);
}

int GbkFirstRunLength(const uint8_t* text, int length) { return RunOfChars<GbkCharLength>(text, length); }

int GbkFirstCharPos(const uint8_t* text, int length) { return FirstCharOffset<GbkCharLength>(text, length); }

uint16_t GbkToUcs2(const uint8_t* character, int length) {
  if (!GbkCharLength(character, length)) return kMissingCharacter;
  // Decoding uses TwoByteIndex, with 192 slots per lead, and not the glyph index with its 190. For
  // 0x82 0x40 the slot is 192, while the glyph index is 190.
  const uint16_t code = DecodeCode(GbkDecode, TwoByteIndex(character));
  return code ? code : kMissingCharacter;
}

// ---- GB 18030 -------------------------------------------------------------------

constexpr int kGb18030TableSize = 63612;  // the two-byte area and four-byte codes up to U+FFFF

bool IsFourByteChar(const uint8_t* text, int length) {
  return length >= 4 && IsGbLead(text[0]) && IsGbDigit(text[1]) && IsGbLead(text[2]) && IsGbDigit(text[3]);
}

int Gb18030CharLength(const uint8_t* text, int length) {
  // The two forms cannot be confused: a two-byte trail starts at 0x40, and the second byte of a
  // four-byte character ends at 0x39.
  if (GbkCharLength(text, length)) return 2;
  return IsFourByteChar(text, length) ? 4 : 0;
}

int Gb18030GlyphIndex(const uint8_t* character, int length) {
  switch (Gb18030CharLength(character, length)) {
    case 2: return TwoByteIndex(character);
    // The digits count in tens and the third byte in 126 leads, hence 10, 1260 and 12600. The
    // constant puts 0x81 0x30 0x81 0x30 at 24192, which is 126 * 192, right after the two-byte
    // area.
    case 4: return character[0] * 12600 + character[1] * 1260 + character[2] * 10 + character[3] - 1663026;
    default: return 0;
  }
}

// A second byte below 0x40 marks a four-byte character.
int Gb18030Step(const uint8_t* text) { return text[1] < 0x40 ? 4 : 2; }

int Gb18030CountChars(const uint8_t* text, int length) {
  int count = 0;
  // Two bytes must remain, since Gb18030Step reads the second one. It looks at nothing else, so
  // this count does not validate characters as Gb18030CharLength does.
  for (int position = 0; length - position >= 2;) {
    const int step = Gb18030Step(text + position);
    // A four-byte character cut off by the end is not counted: 0xB0 0xA1 0x81 0x30 0x81 gives 1.
    if (step > length - position) break;
    position += step;
    ++count;
  }
  return count;
}

int Gb18030FirstRunLength(const uint8_t* text, int length) { return RunOfChars<Gb18030CharLength>(text, length); }

int Gb18030FirstCharPos(const uint8_t* text, int length) { return FirstCharOffset<Gb18030CharLength>(text, length); }

// One character is one word. A four-byte lead cut off by the end is no word:
// the word walks stop there.
const uint8_t* Gb18030NextWord(const uint8_t* text, int length, WordInfo* word) {
  int taken = 0;
  if (length >= 2) {
    taken = Gb18030Step(text);
    // With nothing taken, the word length is 0 and the returned pointer equals text, so a caller's
    // loop has to stop on that rather than wait for the end of the text.
    if (taken > length) taken = 0;
  }
  word->length = taken;
  word->delimiter = 0;
  word->delimiter_count = 0;
  return text + taken;
}

uint16_t Gb18030ToUcs2(const uint8_t* character, int length) {
  // Without this test malformed input would be decoded as 0x81 0x40, whose index is also 0.
  if (!Gb18030CharLength(character, length)) return kMissingCharacter;
  const int index = Gb18030GlyphIndex(character, length);
  // Four-byte indices run far past the decode table. 0x90 0x30 0x81 0x30 has index 213192 and so
  // becomes '?' without a lookup.
  const uint16_t code = index < kGb18030TableSize ? DecodeCode(Gb18030Decode, index) : 0;
  return code ? code : kMissingCharacter;
}

// ---- GB 2312 ------------------------------------------------------------------

// An empty entry comes back as 0, not '?'.
uint16_t Gb2312ToUcs2(const uint8_t* character, int length) {
  if (!Euc94CharLength(character, length)) return kMissingCharacter;
  return DecodeCode(Gb2312Decode, Euc94GlyphIndex(character, length));
}

int Gb2312FromUcs2(uint16_t code, uint8_t* out) { return WritePair(Gb2312Encode, code, out); }

int Gb18030Name(const char* name) { return TestCharsetName(name, {{"GB", "18030"}}); }
// GBK also answers to GB 2312 names, so a name with both "GB" and "2312" passes this test and
// Gb2312Name alike.
int GbkName(const char* name) { return TestCharsetName(name, {{"GBK"}, {"GB", "2312"}}); }
int Gb2312Name(const char* name) { return TestCharsetName(name, {{"GB", "2312"}}); }

}  // namespace

// Characters are two or four bytes long, so counting and word stepping need their own functions
// here. FromUcs2 is null: there is no way back from UCS-2, and callers must test the pointer
// before using it.
const Charset CharsetGb18030 = {
    .characters = 1611540,
    .bytes_per_character = 4,
    .max_bytes_per_character = 4,
    .name = "GB18030-0",
    .default_character = {0xA1, 0xA1},
    .CharLength = Gb18030CharLength,
    .GlyphIndex = Gb18030GlyphIndex,
    .CountChars = Gb18030CountChars,
    .NameTest = Gb18030Name,
    .FirstRunLength = Gb18030FirstRunLength,
    .NextWord = Gb18030NextWord,
    .FirstCharPos = Gb18030FirstCharPos,
    .ToUcs2 = Gb18030ToUcs2,
    .FromUcs2 = nullptr,
};

// Fixed two-byte characters allow the shared double-byte count and word step. FromUcs2 is null
// here too.
const Charset CharsetGbk = {
    .characters = 24130,
    .bytes_per_character = 2,
    .max_bytes_per_character = 2,
    .name = "GBK",
    .default_character = {0xA1, 0xA1},
    .CharLength = GbkCharLength,
    .GlyphIndex = GbkGlyphIndex,
    .CountChars = DoubleByteCountChars,
    .NameTest = GbkName,
    .FirstRunLength = GbkFirstRunLength,
    .NextWord = DoubleByteNextWord,
    .FirstCharPos = GbkFirstCharPos,
    .ToUcs2 = GbkToUcs2,
    .FromUcs2 = nullptr,
};

// Alone among the three GB records, this one can also convert from UCS-2.
const Charset CharsetGb2312 = {
    .characters = 8178,
    .bytes_per_character = 2,
    .max_bytes_per_character = 2,
    .name = "GB2312-0",
    .default_character = {0xA1, 0xA1},
    .CharLength = Euc94CharLength,
    .GlyphIndex = Euc94GlyphIndex,
    .CountChars = DoubleByteCountChars,
    .NameTest = Gb2312Name,
    .FirstRunLength = Euc94FirstRunLength,
    .NextWord = DoubleByteNextWord,
    .FirstCharPos = Euc94FirstCharPos,
    .ToUcs2 = Gb2312ToUcs2,
    .FromUcs2 = Gb2312FromUcs2,
};
