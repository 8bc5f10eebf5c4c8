// The walkers every single-byte charset shares.
#include "gfx/font/charset_internal.h"

// Walks text in which each byte is one character: the byte is its own glyph index, and a word ends
// at the first delimiter, whose repeats are consumed along with it.
int SingleByteCharLength(const uint8_t* text, int length) { return length > 0 && text[0] ? 1 : 0; }

int SingleByteGlyphIndex(const uint8_t* character, int length) { return length > 0 ? character[0] : 0; }

int SingleByteCountChars(const uint8_t*, int length) { return length > 0 ? length : 0; }

int SingleByteFirstCharPos(const uint8_t*, int) { return 0; }

const uint8_t* SingleByteNextWord(const uint8_t* text, int length, WordInfo* word) {
  int position = 0;
  while (position < length && !IsWordDelimiter(text[position])) ++position;
  word->length = position;
  word->delimiter = 0;
  word->delimiter_count = 0;
  if (position < length) {
    const uint8_t delimiter = text[position];
    word->delimiter = delimiter;
    // Only repeats of the same byte count: "ab", two spaces and a tab give length 2, count 2, and
    // the tab is left.
    while (position < length && text[position] == delimiter) {
      ++word->delimiter_count;
      ++position;
    }
  }
  return text + position;
}
