// Arbitrary bytes through a charset's walkers and converters and through the
// multi-byte text functions of a logical font. The first byte picks the
// charset (and the single-byte partner of a multi-byte one); the rest is the
// text, held in a block of its exact size so any read past it is caught.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lumgui.h"

namespace {

// The order is part of the input format: the first byte modulo 26 indexes this table, so moving an
// entry changes what a stored input tests.
constexpr const char* kCharsets[] = {"US-ASCII",   "ISO8859-16", "ISO8859-15", "ISO8859-14", "ISO8859-13", "ISO8859-11",
                                     "ISO8859-10", "ISO8859-9",  "ISO8859-8",  "ISO8859-7",  "ISO8859-6",  "ISO8859-5",
                                     "ISO8859-4",  "ISO8859-3",  "ISO8859-2",  "ISO8859-1",  "GB18030-0",  "GBK",
                                     "GB2312-0",   "BIG5",       "EUC-KR",     "JISX0201-0", "JISX0208-0", "JISX0201-1",
                                     "JISX0208-1", "UTF-8"};
constexpr int kCharsetCount = int(sizeof kCharsets / sizeof kCharsets[0]);
// Partners for the multi-byte charsets, chosen by the quotient of the same byte. Byte 77 gives 77
// % 26 = 25, UTF-8, and 77 / 26 = 2, ISO8859-7.
constexpr const char* kSingleByte[] = {"ISO8859-1", "US-ASCII", "ISO8859-7", "ISO8859-5", "JISX0201-1", "ISO8859-15"};
constexpr int kSingleByteCount = int(sizeof kSingleByte / sizeof kSingleByte[0]);

// Aborting is what makes the fuzzer record the input as a failure; the message tells which rule
// was broken.
void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "charset_text: %s\n", what);
  abort();
}

const Charset& charset_named(const char* name) {
  const Charset* charset = FindCharsetByName(name);
  check(charset != nullptr, "a canonical name is not found");
  return *charset;
}

void check_converters(const Charset& charset, const uint8_t* character, int length) {
  check(charset.GlyphIndex(character, length) >= 0, "negative glyph index");
  const uint16_t code = charset.ToUcs2(character, length);
  // A charset may have no conversion back from UCS-2, and then there is nothing further to check.
  if (!charset.FromUcs2) return;
  uint8_t out[8];
  // The fill value makes a fifth byte visible: out[4] must still be 0xEE after the call. The spare
  // bytes keep a small overrun inside the array, where the check can report it.
  std::memset(out, 0xEE, sizeof out);
  const int written = charset.FromUcs2(code, out);
  check(written >= 0 && written <= 4 && out[4] == 0xEE, "FromUcs2 wrote more than 4 bytes");
  // A result of 0 means the code has no form in this charset. Otherwise the charset's own
  // CharLength must accept the bytes just written as a character that fits in them.
  if (written > 0) check(charset.CharLength(out, written) <= written, "an encoded character reaches past its bytes");
}

void check_charset(const Charset& charset, const uint8_t* text, int length) {
  for (int position = 0; position < length;) {
    const int n = charset.CharLength(text + position, length - position);
    check(n >= 0 && n <= length - position, "CharLength reaches past the text");
    if (n) check_converters(charset, text + position, n);
    // CharLength may answer 0 for bytes that form no character; stepping over one byte keeps the
    // walk moving to its end.
    position += n ? n : 1;
  }
  const int run = charset.FirstRunLength(text, length);
  check(run >= 0 && run <= length, "FirstRunLength out of the text");
  const int first = charset.FirstCharPos(text, length);
  // -1 is allowed for a text without any character start.
  check(first >= -1 && first < (length ? length : 1), "FirstCharPos out of the text");
  const int count = charset.CountChars(text, length);
  check(count >= 0 && count <= length, "CountChars above the byte count");

  // The charset's own word walk over the text; a step that takes nothing ends it.
  for (int position = 0; position < length;) {
    // Starting from -1 exposes a NextWord that leaves a field unset, since the check below refuses
    // negative values.
    WordInfo word{-1, -1, -1};
    const uint8_t* after = charset.NextWord(text + position, length - position, &word);
    check(word.length >= 0 && word.delimiter_count >= 0, "negative word information");
    check(after >= text + position && after <= text + length, "NextWord returns a position out of the text");
    check(position + word.length + word.delimiter_count <= length, "a word reaches past the text");
    const int step = word.length + word.delimiter_count;
    // Without this stop a word of length 0 with no delimiters would loop for ever.
    if (!step) break;
    position += step;
  }

  // Uses the start of the text as a charset name. The string supplies the terminating NUL that the
  // text block lacks; the answers are ignored, as only the memory accesses matter.
  std::string name(reinterpret_cast<const char*>(text), size_t(length < 32 ? length : 32));
  charset.NameTest(name.c_str());
  FindCharset(name.c_str());
  FindCharsetByName(name.c_str());
}

void check_font(const LogFont* font, const char* text, int length) {
  // One entry more than there are bytes, which is enough because a character takes at least one
  // byte.
  std::vector<int> positions(size_t(length) + 1);
  const int count = GetTextMCharInfo(font, text, length, positions.data());
  check(count >= 0 && count <= length, "more characters than bytes");
  for (int i = 0; i < count; ++i) {
    check(positions[size_t(i)] < length, "a character starts past the text");
    check(i == 0 || positions[size_t(i)] > positions[size_t(i) - 1], "characters out of order");
    uint16_t code = 0;
    // Each start found by the walk must also convert, so the walk and MB2WC have to agree on what
    // a character is.
    check(MB2WC(font, &code, text + positions[size_t(i)], length - positions[size_t(i)]) > 0,
          "a character of the walk converts to nothing");
    char bytes[4];
    check(WC2MB(font, bytes, code) <= 4, "WC2MB wrote more than 4 bytes");
  }
  const int last = GetLastMCharLen(font, text, length);
  // The last start plus the last length must stay inside the text; a text without characters must
  // give length 0.
  check(count ? positions[size_t(count) - 1] + last <= length : last == 0, "the last character reaches past the text");
  GetFirstMCharLen(font, text, length);

  std::vector<WordInfo> words(size_t(length) + 1);
  // Overwrites positions with the starts of words, so the character starts are gone from here on.
  // The character count is still used below.
  const int word_count = GetTextWordInfo(font, text, length, positions.data(), words.data());
  check(word_count >= 0 && word_count <= length, "more words than bytes");
  for (int i = 0; i < word_count; ++i) {
    const WordInfo& w = words[size_t(i)];
    check(positions[size_t(i)] + w.length + w.delimiter_count <= length, "a word reaches past the text");
  }
  WordInfo first{};
  check(GetFirstWord(font, text, length, &first) <= length, "the first word reaches past the text");

  // Conversion to codes stops where the character walk stops.
  check(MBS2WCS(font, nullptr, text, length, 0) == count, "MBS2WCS counts otherwise than the walk");
  std::vector<uint16_t> codes(size_t(count) + 2, 0xEEEE);
  // About half of what is needed, so the conversion has to stop early. For 10 characters the room
  // is 6, and codes[6] must keep its fill value.
  const int room = count / 2 + 1;
  const int converted = MBS2WCS(font, codes.data(), text, length, room);
  check(converted >= 0 && converted <= room && codes[size_t(room)] == 0xEEEE, "MBS2WCS wrote past its room");
  // Up to the NUL: at most the codes of the walk, and their terminating 0.
  const std::string terminated(text, size_t(length));
  // Room for count codes and a terminating 0, plus one guard entry at count + 1. A NUL inside the
  // text ends this conversion early, hence "at most" in the check.
  std::vector<uint16_t> all(size_t(count) + 2, 0xEEEE);
  const int up_to_nul = MBS2WCS(font, all.data(), terminated.c_str(), -1, count + 1);
  check(up_to_nul <= count && all[size_t(count) + 1] == 0xEEEE, "MBS2WCS up to NUL wrote past its room");

  std::vector<char> out(size_t(converted) * 4 + 2, '#');
  // With no destination WCS2MBS only counts. The buffer below has 4 bytes per code, the most WC2MB
  // may write, so nothing is cut off and both calls must give the same number.
  const int needed = WCS2MBS(font, nullptr, codes.data(), converted, 0);
  const int room_bytes = int(out.size()) - 2;
  const int written = WCS2MBS(font, out.data(), codes.data(), converted, room_bytes);
  check(needed == written, "counting and writing disagree");
  check(written <= room_bytes && out.back() == '#', "WCS2MBS wrote past its room");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // At least one byte of text must follow the selector byte; the upper limit of 65536 bytes bounds
  // the time spent on one input.
  if (size < 2 || size > 1 << 16) return 0;
  const Charset& charset = charset_named(kCharsets[data[0] % kCharsetCount]);
  const Charset& single = charset_named(kSingleByte[data[0] / kCharsetCount % kSingleByteCount]);
  const int length = int(size - 1);
  // A block of exactly the text's size.
  std::vector<uint8_t> text(data + 1, data + size);
  const uint8_t* bytes = text.data();
  check_charset(charset, bytes, length);

  // A multi-byte charset fills the font's second slot and gets the chosen partner in the first. A
  // single-byte one takes the first slot itself and leaves the second null, so both shapes of
  // logical font are tried.
  const bool multi_byte = charset.max_bytes_per_character >= 2;
  DevFont single_font{};
  single_font.charset = multi_byte ? &single : &charset;
  DevFont multi_font{};
  multi_font.charset = &charset;
  LogFont font{};
  font.single_byte_dev_font = &single_font;
  font.multi_byte_dev_font = multi_byte ? &multi_font : nullptr;
  check_font(&font, reinterpret_cast<const char*>(bytes), length);
  return 0;
}
