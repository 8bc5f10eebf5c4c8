// Raw bitmap fonts: the font file reader and the device-font operations.
#include "gfx/font/raw_font.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "gfx/font/devfont_lists.h"
#include "gfx/font/font_name.h"
#include "lumgui/charset.h"

namespace {

// Serves one-bit glyphs of a single fixed size as a device font. ParseRawFontName fills in a
// record's geometry, ReadRawFontFile loads the bits that geometry calls for, and the operations
// reach the record through dev->data. raw_fit_size stores the magnification that the width, height
// and bitmap queries read back, so it has to run for a logical font and device font before those
// answers hold.
const RawFontRecord& record_of(const DevFont* dev) { return *static_cast<const RawFontRecord*>(dev->data); }

int pitch_of(const RawFontRecord& record) { return (record.width + 7) / 8; }

int scale_of(LogFont* font, const DevFont* dev) { return DevFontScale(font, dev); }

bool valid_side(int side) { return side >= 1 && side <= RAW_FONT_MAX_SIDE; }

int raw_width(LogFont* font, DevFont* dev) { return record_of(dev).width * scale_of(font, dev); }

int raw_char_width(LogFont* font, DevFont* dev, const uint8_t*, int) { return raw_width(font, dev); }

int raw_height(LogFont* font, DevFont* dev) { return record_of(dev).height * scale_of(font, dev); }

// Each call overwrites the stored scale, which is why matching calls it again on the winner after
// trying other candidates. Asked for 30, a 12-row font answers 12 without FONTSTYLE_OTHER_SCALE
// and 36 with it.
int raw_fit_size(LogFont* font, DevFont* dev, int size) {
  const int height = record_of(dev).height;
  const int scale = font->style & FONTSTYLE_OTHER_SCALE ? BestScaleFactor(size, height) : 1;
  DevFontScale(font, dev) = uint16_t(scale);
  return height * scale;
}

// Pixels below the baseline by height band.
int raw_descent_of(int height) {
  if (height >= 40) return 6;
  if (height >= 20) return 3;
  if (height >= 15) return 2;
  if (height >= 10) return 1;
  return 0;
}

// The band is chosen by the magnified height, not by multiplying the descent: 16 rows split into
// 14 and 2, but at scale 2 the 32 rows split into 29 and 3.
int raw_ascent(LogFont* font, DevFont* dev) {
  const int h = raw_height(font, dev);
  return h - raw_descent_of(h);
}

int raw_descent(LogFont* font, DevFont* dev) { return raw_descent_of(raw_height(font, dev)); }

// A character beyond the font (or one the charset cannot place) shows the
// charset's default character.
int raw_glyph_index(const RawFontRecord& record, const uint8_t* character, int length) {
  const Charset* charset = record.charset;
  int index = length > 0 ? charset->GlyphIndex(character, length) : -1;
  if (index >= 0 && index < record.characters) return index;
  // The default character can lie outside the font too; the result is then -1 and no bitmap is
  // returned.
  index = charset->GlyphIndex(charset->default_character, charset->bytes_per_character);
  return index >= 0 && index < record.characters ? index : -1;
}

const uint8_t* raw_char_bitmap(LogFont* font, DevFont* dev, const uint8_t* character, int length, uint16_t* scale) {
  const RawFontRecord& record = record_of(dev);
  // Set before the lookup, so the caller gets the scale even when the result is null.
  if (scale) *scale = uint16_t(scale_of(font, dev));
  const int index = character ? raw_glyph_index(record, character, length) : -1;
  if (index < 0) return nullptr;
  const size_t glyph_bytes = size_t(record.height) * size_t(pitch_of(record));
  // Points into the record's own unmagnified bits, so it lives only as long as they do. In a 12x16
  // font, index 3 starts at 3 * 16 * 2 = 96.
  return record.bits.data() + size_t(index) * glyph_bytes;
}

}  // namespace

const DevFontOps RawFontOps = {
    raw_char_width,  raw_width, raw_width, raw_height, raw_fit_size, raw_ascent, raw_descent,
    raw_char_bitmap, nullptr,   nullptr,   nullptr,    nullptr,      nullptr,    nullptr,
};

int BestScaleFactor(int size, int height) {
  // A height of 0 would keep the distance constant, and the loop would not end.
  if (height < 1 || size == height) return 1;
  int factor = 1;
  int distance = std::abs(height - size);
  for (;;) {
    const int next = std::abs((factor + 1) * height - size);
    if (next == 0) return factor + 1;
    // Only a strictly greater distance stops the search. For size 30 and height 12 the distances
    // run 18, 6, 6, 18, so the tie between 24 and 36 moves on and 3 is returned.
    if (next > distance) return factor;
    factor += 1;
    distance = next;
  }
}

bool ParseRawFontName(const char* name, RawFontRecord* record) {
  char charset_name[LOGFONT_NAME_SIZE];
  if (!ParseFontNameCharset(name, charset_name, sizeof charset_name)) return false;
  const Charset* charset = FindCharsetByName(charset_name);
  const int width = ParseFontNameWidth(name);
  const int height = fontGetHeightFromName(name);
  if (!charset || !valid_side(width) || !valid_side(height)) return false;
  // The record is written only once all parts are valid, so a refused name leaves it unchanged.
  record->charset = charset;
  record->characters = charset->characters;
  record->width = width;
  record->height = height;
  return true;
}

uint64_t RawFontFileSize(const RawFontRecord& record) {
  return uint64_t(record.characters) * uint64_t(record.height) * uint64_t(pitch_of(record));
}

// The record must already hold its geometry, since the expected size comes from it. Its bits are
// replaced only after a full read.
bool ReadRawFontFile(const char* path, RawFontRecord* record) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), std::fclose);
  struct stat status;
  if (!file || fstat(fileno(file.get()), &status) != 0) return false;
  // Only as much memory as the file can fill; bytes after the glyphs are not read.
  const uint64_t size = RawFontFileSize(*record);
  if (!S_ISREG(status.st_mode) || uint64_t(status.st_size) < size) return false;
  std::vector<uint8_t> bytes(size);
  if (std::fread(bytes.data(), 1, size, file.get()) != size) return false;
  record->bits = std::move(bytes);
  return true;
}
