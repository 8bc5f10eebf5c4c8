// Charsets and multi-byte text. Every device font serves one charset; all
// text handling asks the charset how long the next character is, where it
// stands in a font's glyph order, where words end and how it converts to and
// from UCS-2.
//
// Text is bytes with an explicit length. A logical font has a single-byte
// device font and may have a multi-byte one; the text functions below try the
// multi-byte font's charset first at each position and fall back to the
// single-byte one. A character never reaches past the given length: a UTF-8
// sequence cut off by the end of the text is one malformed character.
//
// The charset table and the conversion tables are constant: every function
// here may be called from any thread.
#pragma once
#include <cstdint>

#include "lumgui/font.h"

// The first word of a text: its length in bytes, the delimiter after it
// (tab, line feed, carriage return or space; 0 for none) and how many of that
// delimiter follow.
struct WordInfo {
  int32_t length;
  int32_t delimiter;
  int32_t delimiter_count;
};

// Charset operations. Text arguments are bytes and a byte count; none reads
// past the count.
// Byte length of the first character; 0 when it is none of this charset's (or NUL).
typedef int (*CharsetCharLengthOp)(const uint8_t* text, int length);
// Position of the character in a font's glyph order.
typedef int (*CharsetGlyphIndexOp)(const uint8_t* character, int length);
// Number of characters in a run of this charset's characters.
typedef int (*CharsetCountCharsOp)(const uint8_t* text, int length);
// 0 when the name (any accepted form, case ignored) names this charset.
typedef int (*CharsetNameTestOp)(const char* name);
// Byte length of the leading run of this charset's characters.
typedef int (*CharsetFirstRunLengthOp)(const uint8_t* text, int length);
// Fills the first word's information; returns the text position after it.
typedef const uint8_t* (*CharsetNextWordOp)(const uint8_t* text, int length, WordInfo* word);
// Offset of the first character of this charset; -1 when there is none.
typedef int (*CharsetFirstCharPosOp)(const uint8_t* text, int length);
// The character's UCS-2 code ('?' for a missing one, '^' for malformed UTF-8).
typedef uint16_t (*CharsetToUcs2Op)(const uint8_t* character, int length);
// Writes the code's bytes (at most 4); the count, 0 when the code has none here.
typedef int (*CharsetFromUcs2Op)(uint16_t code, uint8_t* out);

struct Charset {
  int32_t characters;  // glyph positions: the size of a font's glyph order
  int32_t bytes_per_character;
  int32_t max_bytes_per_character;  // below 2: a single-byte charset
  const char* name;
  uint8_t default_character[4];  // shown for a missing glyph
  CharsetCharLengthOp CharLength;
  CharsetGlyphIndexOp GlyphIndex;
  CharsetCountCharsOp CountChars;
  CharsetNameTestOp NameTest;
  CharsetFirstRunLengthOp FirstRunLength;
  CharsetNextWordOp NextWord;
  CharsetFirstCharPosOp FirstCharPos;
  CharsetToUcs2Op ToUcs2;
  CharsetFromUcs2Op FromUcs2;  // null for charsets that cannot encode
};

// Names are read up to 15 characters; a longer name is cut there.
// The first charset of the list whose name test accepts the name (aliases
// such as "latin1" count); null when none does or for null.
const Charset* FindCharset(const char* name);
// The charset whose canonical name equals the name upper-cased; null when none.
const Charset* FindCharsetByName(const char* name);

// ---- Multi-byte text on a logical font ----------------------------------------
// A null font or text takes nothing, as does a length below 1.

// Number of characters; positions[i] (when given) = byte offset of character
// i. The walk ends at a byte neither charset takes (a NUL byte).
int GetTextMCharInfo(const LogFont* font, const char* text, int length, int* positions);
// Number of words; per word (each array when given) its byte offset and information.
int GetTextWordInfo(const LogFont* font, const char* text, int length, int* positions, WordInfo* words);
// Byte length of the first character; 0 when it is none.
int GetFirstMCharLen(const LogFont* font, const char* text, int length);
// Byte length of the last character of the walk; 0 for an empty text.
int GetLastMCharLen(const LogFont* font, const char* text, int length);
// Word length plus delimiter count of the first word; word (when given) is filled.
int GetFirstWord(const LogFont* font, const char* text, int length, WordInfo* word);
// Byte length of the first character, 0 when it is none; its code goes to
// *code when code is given.
int MB2WC(const LogFont* font, uint16_t* code, const char* text, int length);
// Bytes written to out (room for 4); 0 for a null out or code 0; -1 when the
// font has no multi-byte device font or neither charset encodes the code.
int WC2MB(const LogFont* font, char* out, uint16_t code);
// Converts up to the length (-1: up to the NUL byte), a byte neither charset
// takes, or codes_size codes; returns the number of codes, -1 for a null text.
// A 0 code follows when the walk ended at a NUL byte and there is room. A
// null codes array counts without limit.
int MBS2WCS(const LogFont* font, uint16_t* codes, const char* text, int length, int codes_size);
// Converts count codes (-1: up to code 0) while the next character fits in
// out_size bytes; returns the byte count. A NUL follows when the walk ended at
// code 0 and there is room. A null out counts without limit. -1 for a null
// codes array, a font without multi-byte device font or a code neither
// charset encodes.
int WCS2MBS(const LogFont* font, char* out, const uint16_t* codes, int count, int out_size);
