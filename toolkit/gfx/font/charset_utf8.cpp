// UTF-8 as a multi-byte charset of UCS-2 codes. A UTF-8 device font takes
// every character, so runs span the whole text.
#include <algorithm>

#include "gfx/font/charset_internal.h"

namespace {

constexpr uint16_t kMalformed = '^';

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Bytes 0xF8 and up lead no sequence; they stand alone, as malformed.
bool IsBadLead(uint8_t byte) { return byte >= 0xF8; }

// The length the lead byte announces: its leading one bits, 1 for a byte
// below 0x80, a stray continuation byte or a bad lead.
int AnnouncedLength(uint8_t lead) {
  if (lead < 0xC0 || IsBadLead(lead)) return 1;
  if (lead >= 0xF0) return 4;
  return lead >= 0xE0 ? 3 : 2;
}

// The lead and the continuation bytes that follow it, up to the length it
// announces: a sequence cut off by the end of the text, or by a byte that
// continues nothing, ends there as one malformed character; the byte that
// cut it starts the next character.
int SequenceLength(const uint8_t* text, int length) {
  const int announced = std::min(AnnouncedLength(text[0]), length);
  int taken = 1;
  while (taken < announced && IsContinuation(text[taken])) ++taken;
  return taken;
}

int Utf8CharLength(const uint8_t* text, int length) { return length > 0 && text[0] ? SequenceLength(text, length) : 0; }

uint16_t Utf8ToUcs2(const uint8_t* character, int length) {
  if (length <= 0) return kMalformed;
  const uint8_t lead = character[0];
  if (lead < 0x80) return lead;
  if (lead < 0xC0) return lead & 0x7F;  // a stray continuation byte
  const int announced = AnnouncedLength(lead);
  if (IsBadLead(lead) || announced > length) return kMalformed;
  uint32_t code = lead & (0x7F >> announced);
  for (int i = 1; i < announced; ++i) {
    if (!IsContinuation(character[i])) return kMalformed;
    code = code << 6 | (character[i] & 0x3F);
  }
  return uint16_t(code);
}

int Utf8GlyphIndex(const uint8_t* character, int length) { return Utf8ToUcs2(character, length); }

int Utf8CountChars(const uint8_t* text, int length) {
  int count = 0;
  for (int position = 0; position < length; ++count) position += SequenceLength(text + position, length - position);
  return count;
}

int Utf8FirstRunLength(const uint8_t*, int length) { return std::max(length, 0); }

// The delimiter that ends the word counts once and stays outside the returned position.
const uint8_t* Utf8NextWord(const uint8_t* text, int length, WordInfo* word) {
  int position = 0;
  while (position < length && !IsWordDelimiter(text[position]))
    position += SequenceLength(text + position, length - position);
  word->length = position;
  word->delimiter = position < length ? text[position] : 0;
  word->delimiter_count = position < length ? 1 : 0;
  return text + position;
}

int Utf8FromUcs2(uint16_t code, uint8_t* out) {
  if (code < 0x80) {
    out[0] = uint8_t(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = uint8_t(0xC0 | code >> 6);
    out[1] = uint8_t(0x80 | (code & 0x3F));
    return 2;
  }
  out[0] = uint8_t(0xE0 | code >> 12);
  out[1] = uint8_t(0x80 | (code >> 6 & 0x3F));
  out[2] = uint8_t(0x80 | (code & 0x3F));
  return 3;
}

int Utf8Name(const char* name) { return TestCharsetName(name, {{"UTF", "8"}}); }

}  // namespace

const Charset CharsetUtf8 = {
    .characters = 65535,
    .bytes_per_character = 2,
    .max_bytes_per_character = 4,
    .name = "UTF-8",
    .default_character = {0xA1, 0xA1},
    .CharLength = Utf8CharLength,
    .GlyphIndex = Utf8GlyphIndex,
    .CountChars = Utf8CountChars,
    .NameTest = Utf8Name,
    .FirstRunLength = Utf8FirstRunLength,
    .NextWord = Utf8NextWord,
    .FirstCharPos = SingleByteFirstCharPos,
    .ToUcs2 = Utf8ToUcs2,
    .FromUcs2 = Utf8FromUcs2,
};
