// What the charset files share: the records of the charset table, the name
// test helper and the walkers common to whole charset families.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "lumgui/charset.h"

// The records, in the order of the charset list.
extern const Charset CharsetUsAscii, CharsetIso8859_16, CharsetIso8859_15, CharsetIso8859_14, CharsetIso8859_13,
    CharsetIso8859_11, CharsetIso8859_10, CharsetIso8859_9, CharsetIso8859_8, CharsetIso8859_7, CharsetIso8859_6,
    CharsetIso8859_5, CharsetIso8859_4, CharsetIso8859_3, CharsetIso8859_2, CharsetIso8859_1, CharsetGb18030,
    CharsetGbk, CharsetGb2312, CharsetBig5, CharsetEucKr, CharsetJisX0201_0, CharsetJisX0208_0, CharsetJisX0201_1,
    CharsetJisX0208_1, CharsetUtf8;

// Names are compared upper-cased and cut to this many characters.
constexpr int kCharsetNameLength = 15;

// What a conversion gives for a code its table has no character for.
constexpr uint16_t kMissingCharacter = '?';

// A name test's answer: 0 when the name, upper-cased, contains every part of
// one of the forms.
using NameParts = std::initializer_list<const char*>;
int TestCharsetName(const char* name, std::initializer_list<NameParts> forms);

inline bool IsWordDelimiter(uint8_t byte) { return byte == '\t' || byte == '\n' || byte == '\r' || byte == ' '; }

// ---- Single-byte charsets: every non-NUL byte is a character ----------------

int SingleByteCharLength(const uint8_t* text, int length);
int SingleByteGlyphIndex(const uint8_t* character, int length);
int SingleByteCountChars(const uint8_t* text, int length);  // also the run length
int SingleByteFirstCharPos(const uint8_t* text, int length);
// The word runs to the first delimiter; that delimiter and its repeats follow.
const uint8_t* SingleByteNextWord(const uint8_t* text, int length, WordInfo* word);

// ---- Double-byte charsets --------------------------------------------------

// One character is one word, with no delimiter.
const uint8_t* DoubleByteNextWord(const uint8_t* text, int length, WordInfo* word);
int DoubleByteCountChars(const uint8_t* text, int length);

// The leading run of whole characters that CharLength accepts.
template <int (*CharLength)(const uint8_t*, int)>
int RunOfChars(const uint8_t* text, int length) {
  int position = 0;
  while (position < length) {
    const int n = CharLength(text + position, length - position);
    if (n <= 0) break;
    position += n;
  }
  return position;
}

// The first offset where CharLength finds a character; -1 when a NUL byte
// or the end comes first.
template <int (*CharLength)(const uint8_t*, int)>
int FirstCharOffset(const uint8_t* text, int length) {
  for (int position = 0; position < length && text[position]; ++position)
    if (CharLength(text + position, length - position) > 0) return position;
  return -1;
}

// The 94 x 94 charsets (GB 2312, KS X 1001, JIS X 0208 in EUC form): two
// bytes 0xA1..0xFE each.
int Euc94CharLength(const uint8_t* text, int length);
int Euc94GlyphIndex(const uint8_t* character, int length);
int Euc94FirstRunLength(const uint8_t* text, int length);
int Euc94FirstCharPos(const uint8_t* text, int length);

// The two bytes of the pair the table gives for the code; 0 when none.
struct EncodeTable;
int WritePair(const EncodeTable& table, uint16_t code, uint8_t* out);
