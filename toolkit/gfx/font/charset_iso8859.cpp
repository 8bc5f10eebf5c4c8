// US-ASCII and the ISO 8859 parts: single-byte charsets whose bytes up to
// 0xA0 stand for themselves.
#include <algorithm>
#include <iterator>

#include "gfx/font/charset_internal.h"
#include "gfx/font/code_tables.h"

namespace {

// Converts single bytes to UCS-2 and back for US-ASCII and the ISO 8859 parts, and builds their
// records. A part is described in one of three ways: a table for its upper half, a short list of
// bytes that differ from ISO8859-1, or a fixed offset with exceptions. The ToUcs2 functions read
// through ByteOf, and the FromUcs2 functions give 1 after WriteByte or 0 when the charset lacks
// the code. SingleByte then joins each pair of conversions with the common single-byte walkers.
constexpr uint8_t kFirstUpper = 0xA1;

int WriteByte(unsigned byte, uint8_t* out) {
  // The cast keeps only the low eight bits, so callers must have brought the value below 0x100
  // already.
  out[0] = uint8_t(byte);
  return 1;
}

// Empty input reads as 0 and the pointer is not touched, which lets the conversions below skip
// their own length checks.
uint16_t ByteOf(const uint8_t* character, int length) { return length > 0 ? character[0] : 0; }

// ---- US-ASCII and ISO8859-1 --------------------------------------------------

uint16_t AsciiToUcs2(const uint8_t* character, int length) {
  const uint16_t byte = ByteOf(character, length);
  // Bytes from 0x80 up are outside the charset and give 0, not '?'.
  return byte < 0x80 ? byte : 0;
}

int AsciiFromUcs2(uint16_t code, uint8_t* out) { return code < 0x80 ? WriteByte(code, out) : 0; }

uint16_t Latin1ToUcs2(const uint8_t* character, int length) { return ByteOf(character, length); }

int Latin1FromUcs2(uint16_t code, uint8_t* out) { return code < 0x100 ? WriteByte(code, out) : 0; }

// ---- Parts whose upper half is one table serving both directions ---------------

template <const uint16_t* Upper, int Size>
uint16_t TableToUcs2(const uint8_t* character, int length) {
  const uint16_t byte = ByteOf(character, length);
  // Bytes before the table and past its end stand for themselves. The second test matters for a
  // table that stops short of 0xFF.
  if (byte < kFirstUpper || byte >= kFirstUpper + Size) return byte;
  // Entry 0 belongs to 0xA1, so byte 0xA3 reads entry 2.
  return Upper[byte - kFirstUpper];
}

template <const uint16_t* Upper, int Size>
int SearchTable(uint16_t code, uint8_t* out) {
  const uint16_t* end = Upper + Size;
  const uint16_t* found = std::find(Upper, end, code);
  // The position in the table gives the byte: a code found at entry 2 is written as 0xA3. If a
  // code occurs twice, the lowest byte wins.
  return found == end ? 0 : WriteByte(kFirstUpper + unsigned(found - Upper), out);
}

template <const uint16_t* Upper>
int TableFromUcs2(uint16_t code, uint8_t* out) {
  // The 95 entries cover 0xA1..0xFF, so a table used here must have that full length; a shorter
  // one would be searched past its end.
  return code < kFirstUpper ? WriteByte(code, out) : SearchTable<Upper, 95>(code, out);
}

// ---- Parts that differ from ISO8859-1 in a few bytes ---------------------------

template <const ByteChange* Changes, int Count>
uint16_t ChangedToUcs2(const uint8_t* character, int length) {
  const uint16_t byte = ByteOf(character, length);
  // Count must not exceed the length of the list, as nothing else bounds the search.
  const ByteChange* end = Changes + Count;
  const ByteChange* found = std::find_if(Changes, end, [&](const ByteChange& c) { return c.byte == byte; });
  // A byte that is not in the list has the same code as in ISO8859-1.
  return found == end ? byte : found->code;
}

template <const ByteChange* Changes, int Count>
int ChangedFromUcs2(uint16_t code, uint8_t* out) {
  if (code < 0x100) return WriteByte(code, out);
  const ByteChange* end = Changes + Count;
  const ByteChange* found = std::find_if(Changes, end, [&](const ByteChange& c) { return c.code == code; });
  // From 0x100 up only the listed codes exist in the charset; others give 0 and leave out
  // untouched.
  return found == end ? 0 : WriteByte(found->byte, out);
}

// ---- Cyrillic: the upper half follows U+0401.. by a fixed offset ---------------

constexpr uint16_t kCyrillicOffset = 0x360;

uint16_t CyrillicToUcs2(const uint8_t* character, int length) {
  const uint16_t byte = ByteOf(character, length);
  if (byte < kFirstUpper) return byte;
  // The offset turns 0xA1 into 0x0401 and 0xFF into 0x045F. These three bytes break the pattern
  // and must be picked out before it is applied.
  switch (byte) {
    case 0xAD: return 0x00AD;
    case 0xF0: return 0x2116;
    case 0xFD: return 0x00A7;
    default: return byte + kCyrillicOffset;
  }
}

int CyrillicFromUcs2(uint16_t code, uint8_t* out) {
  // This stops at 0xA0, so the section sign 0x00A7 and the soft hyphen 0x00AD still reach the
  // switch.
  if (code < kFirstUpper) return WriteByte(code, out);
  switch (code) {
    case 0x00AD: return WriteByte(0xAD, out);
    case 0x2116: return WriteByte(0xF0, out);
    case 0x00A7: return WriteByte(0xFD, out);
    default: break;
  }
  // The range keeps the subtraction below within 0xA1..0xFF.
  if (code < 0x0401 || code > 0x045F) return 0;
  // The three bytes above stand for other codes than their offset ones.
  const unsigned byte = code - kCyrillicOffset;
  // Codes 0x040D, 0x0450 and 0x045D would land on the three special bytes and read back as
  // something else, so they are refused.
  return byte == 0xAD || byte == 0xF0 || byte == 0xFD ? 0 : WriteByte(byte, out);
}

// ---- Arabic ----------------------------------------------------------------

constexpr uint16_t kArabicOffset = 0x560;

uint16_t ArabicToUcs2(const uint8_t* character, int length) {
  const uint16_t byte = ByteOf(character, length);
  // The letters and marks lie in one block: 0xC1 becomes 0x0621 and 0xF2 becomes 0x0652.
  if (byte >= 0xC1 && byte <= 0xF2) return byte + kArabicOffset;
  switch (byte) {
    case 0xAC: return 0x060C;
    case 0xBB: return 0x061B;
    case 0xBF: return 0x061F;
    // Bytes without an Arabic meaning here come back unchanged, not as an error.
    default: return byte;
  }
}

int ArabicFromUcs2(uint16_t code, uint8_t* out) {
  switch (code) {
    case 0x060C: return WriteByte(0xAC, out);
    case 0x061B: return WriteByte(0xBB, out);
    case 0x061F: return WriteByte(0xBF, out);
    default: break;
  }
  if (code <= 0xC0) return WriteByte(code, out);
  // The same block in reverse: 0x0652 - 0x560 = 0xF2. Both limits must match those in
  // ArabicToUcs2.
  if (code >= 0x0621 && code <= 0x0652) return WriteByte(code - kArabicOffset, out);
  return 0;
}

// ---- Greek, 1987 edition --------------------------------------------------------

constexpr uint16_t kGreekOffset = 0x2D0;
// Taken from the array itself, so both directions follow the table if its length changes.
constexpr int kGreekTableSize = int(std::size(Iso8859_7Upper));

uint16_t GreekToUcs2(const uint8_t* character, int length) {
  const uint16_t byte = ByteOf(character, length);
  // From 0xBE to 0xFE the offset is enough, giving 0x038E..0x03CE. The table serves the remaining
  // upper bytes, and a byte past its end is returned as it is.
  if (byte >= 0xBE && byte <= 0xFE) return byte + kGreekOffset;
  return TableToUcs2<Iso8859_7Upper, kGreekTableSize>(character, length);
}

int GreekFromUcs2(uint16_t code, uint8_t* out) {
  if (code < kFirstUpper) return WriteByte(code, out);
  // The offset block comes first, so the table is searched only for codes outside it.
  if (code >= 0x038E && code <= 0x03CE) return WriteByte(code - kGreekOffset, out);
  return SearchTable<Iso8859_7Upper, kGreekTableSize>(code, out);
}

// ---- Hebrew ----------------------------------------------------------------

constexpr uint16_t kHebrewOffset = 0x4F0;

uint16_t HebrewToUcs2(const uint8_t* character, int length) {
  const uint16_t byte = ByteOf(character, length);
  // The 27 letters 0xE0..0xFA become 0x05D0..0x05EA.
  if (byte >= 0xE0 && byte <= 0xFA) return byte + kHebrewOffset;
  switch (byte) {
    case 0xAA: return 0x00D7;
    case 0xBA: return 0x00F7;
    case 0xDF: return 0x2017;
    case 0xFD: return 0x200E;
    case 0xFE: return 0x200F;
    default: return byte;
  }
}

// The exact reverse: a code is written only as the byte that reads back as it.
int HebrewFromUcs2(uint16_t code, uint8_t* out) {
  unsigned byte;
  // The limits are the letter bytes moved by the offset, 0x05D0..0x05EA, the mirror of the range
  // in HebrewToUcs2.
  if (code >= 0xE0 + kHebrewOffset && code <= 0xFA + kHebrewOffset) {
    byte = code - kHebrewOffset;
  } else {
    switch (code) {
      case 0x00D7: byte = 0xAA; break;
      case 0x00F7: byte = 0xBA; break;
      case 0x2017: byte = 0xDF; break;
      case 0x200E: byte = 0xFD; break;
      case 0x200F: byte = 0xFE; break;
      // This is only a guess that the code stands for itself; the check at the end confirms or
      // rejects it.
      default: byte = code; break;
    }
  }
  const uint8_t candidate = uint8_t(byte);
  // Code 0x00AA is guessed as byte 0xAA, but that byte reads as 0x00D7, so the result is 0. A new
  // special case in HebrewToUcs2 thus also blocks the code it displaces.
  return byte < 0x100 && HebrewToUcs2(&candidate, 1) == code ? WriteByte(byte, out) : 0;
}

// ---- Name tests ------------------------------------------------------------------

int AsciiName(const char* name) { return TestCharsetName(name, {{"ASCII"}}); }
// Names match by containment, so "ISO8859-15" passes this test as well, and "LATIN10" contains
// "LATIN1". The charset list names the higher parts before this one.
int Iso1Name(const char* name) { return TestCharsetName(name, {{"ISO", "8859-1"}, {"LATIN1"}}); }
int Iso2Name(const char* name) { return TestCharsetName(name, {{"ISO", "8859-2"}, {"LATIN2"}}); }
int Iso3Name(const char* name) { return TestCharsetName(name, {{"ISO", "8859-3"}, {"LATIN3"}}); }
int Iso4Name(const char* name) { return TestCharsetName(name, {{"ISO", "8859-4"}, {"LATIN4"}}); }
int Iso5Name(const char* name) { return TestCharsetName(name, {{"ISO", "8859-5"}, {"CYRILLIC"}}); }
int Iso6Name(const char* name) { return TestCharsetName(name, {{"ISO", "8859-6"}, {"ARABIC"}}); }
int Iso7Name(const char* name) { return TestCharsetName(name, {{"ISO", "8859-7"}, {"GREEK"}}); }
int Iso8Name(const char* name) { return TestCharsetName(name, {{"ISO", "8859-8"}, {"HEBREW"}}); }
int Iso9Name(const char* name) { return TestCharsetName(name, {{"ISO", "8859-9"}, {"LATIN5"}}); }
int Iso10Name(const char* name) { return TestCharsetName(name, {{"ISO", "8859-10"}, {"LATIN6"}}); }
// The Thai standard's name is split in two parts, so both "TIS620" and "TIS-620" match.
int Iso11Name(const char* name) { return TestCharsetName(name, {{"ISO", "8859-11"}, {"TIS", "620"}}); }
int Iso13Name(const char* name) { return TestCharsetName(name, {{"ISO", "8859-13"}, {"LATIN7"}}); }
int Iso14Name(const char* name) { return TestCharsetName(name, {{"ISO", "8859-14"}, {"LATIN8"}}); }
// With "LATIN" and "9" as separate parts, a separator between them does no harm.
int Iso15Name(const char* name) { return TestCharsetName(name, {{"ISO", "8859-15"}, {"LATIN", "9"}}); }
int Iso16Name(const char* name) { return TestCharsetName(name, {{"ISO", "8859-16"}, {"LATIN", "10"}}); }

constexpr Charset SingleByte(const char* name, int characters, CharsetNameTestOp name_test, CharsetToUcs2Op to_ucs2,
                             CharsetFromUcs2Op from_ucs2) {
  // The values are positional and must follow the field order of Charset. SingleByteCountChars
  // appears twice because, at one byte per character, the count and the run length are the same
  // number.
  return {characters,
          1,
          1,
          name,
          {0x20},
          SingleByteCharLength,
          SingleByteGlyphIndex,
          SingleByteCountChars,
          name_test,
          SingleByteCountChars,
          SingleByteNextWord,
          SingleByteFirstCharPos,
          to_ucs2,
          from_ucs2};
}

}  // namespace

// A const object at namespace scope is local to its file by default; the extern declarations in
// charset_internal.h are what make these records visible to others.
const Charset CharsetUsAscii = SingleByte("US-ASCII", 128, AsciiName, AsciiToUcs2, AsciiFromUcs2);
const Charset CharsetIso8859_1 = SingleByte("ISO8859-1", 256, Iso1Name, Latin1ToUcs2, Latin1FromUcs2);
const Charset CharsetIso8859_2 =
    SingleByte("ISO8859-2", 256, Iso2Name, TableToUcs2<Iso8859_2Upper, 95>, TableFromUcs2<Iso8859_2Upper>);
const Charset CharsetIso8859_3 =
    SingleByte("ISO8859-3", 256, Iso3Name, TableToUcs2<Iso8859_3Upper, 95>, TableFromUcs2<Iso8859_3Upper>);
const Charset CharsetIso8859_4 =
    SingleByte("ISO8859-4", 256, Iso4Name, TableToUcs2<Iso8859_4Upper, 95>, TableFromUcs2<Iso8859_4Upper>);
const Charset CharsetIso8859_5 = SingleByte("ISO8859-5", 256, Iso5Name, CyrillicToUcs2, CyrillicFromUcs2);
const Charset CharsetIso8859_6 = SingleByte("ISO8859-6", 256, Iso6Name, ArabicToUcs2, ArabicFromUcs2);
const Charset CharsetIso8859_7 = SingleByte("ISO8859-7", 256, Iso7Name, GreekToUcs2, GreekFromUcs2);
const Charset CharsetIso8859_8 = SingleByte("ISO8859-8", 256, Iso8Name, HebrewToUcs2, HebrewFromUcs2);
// The number after each change list is its entry count and has to be the same in both directions.
const Charset CharsetIso8859_9 =
    SingleByte("ISO8859-9", 256, Iso9Name, ChangedToUcs2<Iso8859_9Changes, 6>, ChangedFromUcs2<Iso8859_9Changes, 6>);
const Charset CharsetIso8859_10 =
    SingleByte("ISO8859-10", 256, Iso10Name, TableToUcs2<Iso8859_10Upper, 95>, TableFromUcs2<Iso8859_10Upper>);
const Charset CharsetIso8859_11 =
    SingleByte("ISO8859-11", 256, Iso11Name, TableToUcs2<Iso8859_11Upper, 95>, TableFromUcs2<Iso8859_11Upper>);
const Charset CharsetIso8859_13 =
    SingleByte("ISO8859-13", 256, Iso13Name, TableToUcs2<Iso8859_13Upper, 95>, TableFromUcs2<Iso8859_13Upper>);
const Charset CharsetIso8859_14 =
    SingleByte("ISO8859-14", 256, Iso14Name, TableToUcs2<Iso8859_14Upper, 95>, TableFromUcs2<Iso8859_14Upper>);
const Charset CharsetIso8859_15 = SingleByte("ISO8859-15", 256, Iso15Name, ChangedToUcs2<Iso8859_15Changes, 8>,
                                             ChangedFromUcs2<Iso8859_15Changes, 8>);
const Charset CharsetIso8859_16 = SingleByte("ISO8859-16", 256, Iso16Name, ChangedToUcs2<Iso8859_16Changes, 40>,
                                             ChangedFromUcs2<Iso8859_16Changes, 40>);
