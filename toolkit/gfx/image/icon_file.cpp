// Icon files: the header, the directory entry of the wanted image, then that
// image's bitmap header, palette, XOR rows and AND rows. Every read is
// checked, so a file that ends early is refused rather than read past.
#include "gfx/image/icon_file.h"

#include <algorithm>

namespace {

constexpr int kHeaderBytes = 6;
constexpr int kEntryBytes = 16;
constexpr int kInfoBytes = 40;
constexpr int kIconType = 1;

uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Dword(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A memory stream stops a seek at its end, so the position tells whether the
// offset lies inside the data.
bool SeekTo(RWStream* stream, uint64_t offset) {
  return offset <= uint64_t(INT32_MAX) && stream->seek(stream, long(offset), RW_SEEK_SET) == long(offset);
}

bool ReadExactly(RWStream* stream, void* to, size_t n) { return n == 0 || stream->read(stream, to, int(n), 1) == 1; }

struct DirectoryEntry {
  int width, height;
  int colors, planes, bits_per_pixel;
  uint32_t offset;
};

bool ReadEntry(RWStream* stream, int index, DirectoryEntry* entry) {
  uint8_t header[kHeaderBytes];
  if (!SeekTo(stream, 0) || !ReadExactly(stream, header, sizeof header)) return false;
  if (Word(header + 2) != kIconType) return false;
  const int count = Word(header + 4);
  if (count == 0) return false;
  index = std::clamp(index, 0, count - 1);
  uint8_t raw[kEntryBytes];
  if (!SeekTo(stream, kHeaderBytes + uint64_t(kEntryBytes) * index) || !ReadExactly(stream, raw, sizeof raw))
    return false;
  *entry = {raw[0], raw[1], raw[2], Word(raw + 4), Word(raw + 6), Dword(raw + 12)};
  return true;
}

bool EntryFollowsTheRules(const DirectoryEntry& e) {
  const bool sizes = e.width % 16 == 0 && e.height % 16 == 0;
  const bool colors = e.colors == 0 || e.colors == 2 || e.colors == 16;
  return sizes && colors && e.planes <= 1 && e.bits_per_pixel <= 8;
}

// The image header's depth is the one the rows are stored at.
bool ReadImageDepth(RWStream* stream, uint32_t offset, int* bits_per_pixel) {
  uint8_t info[kInfoBytes];
  if (!SeekTo(stream, offset) || !ReadExactly(stream, info, sizeof info)) return false;
  if (Word(info + 12) != 1) return false;
  *bits_per_pixel = Word(info + 14);
  return *bits_per_pixel <= 8;
}

// Entries of blue, green, red and a byte that is not read.
bool ReadIconPalette(RWStream* stream, int bits_per_pixel, ColorEntry* palette) {
  const int entries = 1 << bits_per_pixel;
  uint8_t raw[256 * 4];
  if (!ReadExactly(stream, raw, size_t(entries) * 4)) return false;
  for (int i = 0; i < entries; ++i) palette[i] = ColorEntry{raw[4 * i + 2], raw[4 * i + 1], raw[4 * i], 0};
  return true;
}

}  // namespace

uint32_t IconXorRowBytes(int width, int bits_per_pixel) {
  switch (bits_per_pixel) {
    case 1: return ((uint32_t(width) >> 3) + 3) & ~3u;
    case 4: return ((uint32_t(width) >> 1) + 3) & ~3u;
    default: return (uint32_t(width) + 3) & ~3u;
  }
}

uint32_t IconMaskRowBytes(int width) { return ((uint32_t(width) >> 3) + 3) & ~3u; }

bool ReadIconImage(RWStream* stream, int index, IconImageData* image) {
  if (!stream || !image) return false;
  DirectoryEntry entry;
  if (!ReadEntry(stream, index, &entry) || !EntryFollowsTheRules(entry)) return false;
  int bits = 0;
  if (!ReadImageDepth(stream, entry.offset, &bits) || !ReadIconPalette(stream, bits, image->palette)) return false;
  image->width = entry.width;
  image->height = entry.height;
  image->bits_per_pixel = bits;
  image->xor_bytes = size_t(IconXorRowBytes(entry.width, bits)) * entry.height;
  const size_t and_bytes = size_t(IconMaskRowBytes(entry.width)) * entry.height;
  image->rows.assign(image->xor_bytes + and_bytes, 0);
  return ReadExactly(stream, image->rows.data(), image->rows.size());
}
