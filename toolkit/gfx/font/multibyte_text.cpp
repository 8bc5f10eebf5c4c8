// Text on a logical font: at each position the multi-byte device font's
// charset is asked first, the single-byte one's after it.
#include <algorithm>
#include <cstring>

#include "gfx/font/charset_internal.h"
#include "gfx/font/text_internal.h"

namespace {

// FromUcs2 writes at most this many bytes.
constexpr int kMaxCharBytes = 4;

const uint8_t* Bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

// A language switch replaces a system font's device fonts under the text
// lock; the charsets themselves are never freed.
const Charset* SingleByteCharsetOf(const LogFont* font) {
  TextOutGuard text_out;
  return font && font->single_byte_dev_font ? font->single_byte_dev_font->charset : nullptr;
}

const Charset* MultiByteCharsetOf(const LogFont* font) {
  TextOutGuard text_out;
  return font && font->multi_byte_dev_font ? font->multi_byte_dev_font->charset : nullptr;
}

struct TakenChar {
  const Charset* charset;
  int length;  // 0: neither charset takes the byte
};

TakenChar TakeChar(const LogFont* font, const uint8_t* text, int length) {
  for (const Charset* charset : {MultiByteCharsetOf(font), SingleByteCharsetOf(font)}) {
    if (!charset) continue;
    const int n = std::min(charset->CharLength(text, length), length);
    if (n > 0) return {charset, n};
  }
  return {nullptr, 0};
}

// Multi-byte charset first, then single-byte; the byte count, -1 when neither
// encodes the code.
int EncodeChar(const LogFont* font, uint16_t code, uint8_t* out) {
  for (const Charset* charset : {MultiByteCharsetOf(font), SingleByteCharsetOf(font)}) {
    if (!charset || !charset->FromUcs2) continue;
    const int n = charset->FromUcs2(code, out);
    if (n > 0) return n;
  }
  return -1;
}

// The first word: a leading run of multi-byte characters is the multi-byte
// charset's to split; otherwise the single-byte charset splits the bytes up
// to the first multi-byte character.
int FirstWord(const LogFont* font, const uint8_t* text, int length, WordInfo* word) {
  *word = {};
  if (length <= 0) return 0;
  const Charset* multi = MultiByteCharsetOf(font);
  const int first_multi = multi ? multi->FirstCharPos(text, length) : -1;
  if (first_multi == 0) {
    multi->NextWord(text, std::min(multi->FirstRunLength(text, length), length), word);
  } else if (const Charset* single = SingleByteCharsetOf(font)) {
    single->NextWord(text, first_multi > 0 ? first_multi : length, word);
  }
  return word->length + word->delimiter_count;
}

}  // namespace

int GetTextMCharInfo(const LogFont* font, const char* text, int length, int* positions) {
  if (!text) return 0;
  int count = 0;
  for (int position = 0; position < length; ++count) {
    const TakenChar taken = TakeChar(font, Bytes(text) + position, length - position);
    if (!taken.length) break;
    if (positions) positions[count] = position;
    position += taken.length;
  }
  return count;
}

int GetLastMCharLen(const LogFont* font, const char* text, int length) {
  if (!text) return 0;
  int last = 0;
  for (int position = 0; position < length; position += last) {
    const TakenChar taken = TakeChar(font, Bytes(text) + position, length - position);
    if (!taken.length) break;
    last = taken.length;
  }
  return last;
}

int GetFirstMCharLen(const LogFont* font, const char* text, int length) {
  return text ? TakeChar(font, Bytes(text), length).length : 0;
}

int GetFirstWord(const LogFont* font, const char* text, int length, WordInfo* word) {
  WordInfo scratch;
  if (!word) word = &scratch;
  if (!text) {
    *word = {};
    return 0;
  }
  return FirstWord(font, Bytes(text), length, word);
}

int GetTextWordInfo(const LogFont* font, const char* text, int length, int* positions, WordInfo* words) {
  if (!text) return 0;
  int count = 0;
  for (int position = 0; position < length; ++count) {
    WordInfo word;
    const int step = FirstWord(font, Bytes(text) + position, length - position, &word);
    // A charset that takes neither a word nor a delimiter here (a GB 18030
    // four-byte lead cut off by the end) ends the walk.
    if (step <= 0) break;
    if (positions) positions[count] = position;
    if (words) words[count] = word;
    position += step;
  }
  return count;
}

int MB2WC(const LogFont* font, uint16_t* code, const char* text, int length) {
  if (!text) return 0;
  const TakenChar taken = TakeChar(font, Bytes(text), length);
  if (taken.length && code) *code = taken.charset->ToUcs2(Bytes(text), taken.length);
  return taken.length;
}

int WC2MB(const LogFont* font, char* out, uint16_t code) {
  if (!out || !code) return 0;
  if (!MultiByteCharsetOf(font)) return -1;
  uint8_t bytes[kMaxCharBytes];
  const int n = EncodeChar(font, code, bytes);
  if (n > 0) std::memcpy(out, bytes, size_t(n));
  return n;
}

int MBS2WCS(const LogFont* font, uint16_t* codes, const char* text, int length, int codes_size) {
  if (!text) return -1;
  // Only a text read up to its NUL is known to have that NUL after its end.
  const bool nul_after_end = length < 0;
  if (nul_after_end) length = int(std::strlen(text));
  int count = 0;
  int position = 0;
  while (position < length && text[position]) {
    if (codes && count >= codes_size) return count;
    const TakenChar taken = TakeChar(font, Bytes(text) + position, length - position);
    if (!taken.length) return count;
    if (codes) codes[count] = taken.charset->ToUcs2(Bytes(text) + position, taken.length);
    ++count;
    position += taken.length;
  }
  const bool at_nul = position < length || nul_after_end;
  if (at_nul && codes && count < codes_size) codes[count] = 0;
  return count;
}

int WCS2MBS(const LogFont* font, char* out, const uint16_t* codes, int count, int out_size) {
  if (!codes || !MultiByteCharsetOf(font)) return -1;
  int written = 0;
  for (int i = 0; count < 0 || i < count; ++i) {
    if (!codes[i]) {
      if (out && written < out_size) out[written] = '\0';
      return written;
    }
    uint8_t bytes[kMaxCharBytes];
    const int n = EncodeChar(font, codes[i], bytes);
    if (n < 0) return -1;
    if (out) {
      if (written + n > out_size) return written;
      std::memcpy(out + written, bytes, size_t(n));
    }
    written += n;
  }
  return written;
}
