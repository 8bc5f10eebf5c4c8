// Raw bitmap font files of any content under any name: the input's first
// line is the font's name, the rest its file. The reader either refuses the
// pair or gives a font whose every glyph lies inside what it read. Inputs too
// short for their charset are also tried as if padded to size, so that glyph
// look-ups of the large multi-byte charsets are reached too.
#include "gfx/font/raw_font.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_scratch.h"
#include "lumgui/charset.h"
#include "lumgui/font.h"

namespace {

constexpr uint64_t kMaxPadded = 1u << 21;

// Keeps the glyph reads from being left out.
volatile unsigned g_sink;

// Every glyph the text's characters pick lies inside the font's bits.
void CheckGlyphs(RawFontRecord* record, const std::string& name, const uint8_t* text, size_t length) {
  DevFont dev{};
  std::snprintf(dev.name, sizeof dev.name, "%s", name.c_str());
  dev.operations = &RawFontOps;
  dev.charset = record->charset;
  dev.data = record;
  LogFont font{};
  font.style = FONTSTYLE_OTHER_SCALE;
  font.size = length ? text[0] : 12;
  font.single_byte_scale = font.multi_byte_scale = 1;
  const int height = RawFontOps.FitSize(&font, &dev, font.size);
  if (height < record->height || RawFontOps.Ascent(&font, &dev) + RawFontOps.Descent(&font, &dev) != height)
    std::abort();
  const size_t glyph = size_t(record->height) * size_t((record->width + 7) / 8);
  const uint8_t* begin = record->bits.data();
  unsigned sum = 0;
  for (size_t at = 0; at < length && at < 512; ++at) {
    uint16_t scale = 0;
    const uint8_t* bits = RawFontOps.CharBitmap(&font, &dev, text + at, int(length - at), &scale);
    if (!bits) continue;
    if (bits < begin || bits + glyph > begin + record->bits.size()) std::abort();
    if (glyph) sum += bits[0] + bits[glyph - 1];
  }
  g_sink = g_sink + sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz_scratch::File scratch("rawfont");
  const uint8_t* newline = static_cast<const uint8_t*>(std::memchr(data, '\n', size));
  if (!newline) return 0;
  const std::string name(reinterpret_cast<const char*>(data), size_t(newline - data));
  const uint8_t* file = newline + 1;
  const size_t file_size = size - size_t(file - data);

  RawFontRecord record{};
  if (!ParseRawFontName(name.c_str(), &record)) return 0;
  const uint64_t needed = RawFontFileSize(record);
  const bool read = ReadRawFontFile(scratch.Write(file, file_size), &record);
  if (read != (file_size >= needed) || (read && record.bits.size() != needed)) std::abort();
  if (!read) {
    // The glyph look-ups only need bits of the right size: one buffer serves
    // every padded input, holding whatever earlier inputs left in it.
    static std::vector<uint8_t> padded;
    if (needed > kMaxPadded) return 0;
    padded.resize(needed);
    std::memcpy(padded.data(), file, std::min<size_t>(file_size, needed));
    record.bits.swap(padded);
    CheckGlyphs(&record, name, file, file_size);
    record.bits.swap(padded);
    return 0;
  }
  CheckGlyphs(&record, name, file, file_size);
  return 0;
}
