// Row pitch of picture depths, the picture sizes loaders accept and
// little-endian values from C files and data streams.
#include "gfx/image/picture_bits.h"

#include <climits>

int GetBitmapPitch(int width, int depth, int* pitch) {
  const int64_t w = width < 0 ? 0 : width;
  int64_t bytes;
  int per_pixel;
  if (depth <= 1) {
    bytes = (w + 7) / 8;
    per_pixel = 1;
  } else if (depth <= 4) {
    // An odd pixel takes a whole byte: 5 pixels give 24 / 8 = 3 bytes.
    bytes = (4 * w + 4) / 8;
    per_pixel = 1;
  } else if (depth <= 8) {
    bytes = w;
    per_pixel = 1;
  } else if (depth <= 16) {
    bytes = 2 * w;
    per_pixel = 2;
  } else if (depth <= 24) {
    bytes = 3 * w;
    per_pixel = 3;
  } else {
    bytes = 4 * w;
    per_pixel = 4;
  }
  // Computed in 64 bits, so a huge width reaches the INT_MAX test instead of wrapping; 5 pixels of
  // 24 bits take 15 bytes and become 16.
  bytes = (bytes + 3) & ~int64_t(3);
  if (pitch) *pitch = bytes > INT_MAX ? -1 : int(bytes);
  return per_pixel;
}

namespace {

uint32_t ReadLE(FILE* fp, int count) {
  unsigned char b[4] = {};
  if (!fp || std::fread(b, 1, size_t(count), fp) != size_t(count)) return 0;
  uint32_t v = 0;
  // The last byte read is the most significant, so the hex bytes 34 12 give 0x1234.
  for (int i = count - 1; i >= 0; --i) v = v << 8 | b[i];
  return v;
}

}  // namespace

uint16_t ReadLE16(FILE* fp) { return uint16_t(ReadLE(fp, 2)); }
uint32_t ReadLE32(FILE* fp) { return ReadLE(fp, 4); }

bool PictureSizeFits(int64_t width, int64_t height, int64_t pitch) {
  if (width < 1 || height < 1 || pitch < 1) return false;
  if (width > kMaxPictureSide || height > kMaxPictureSide) return false;
  return pitch * height <= kMaxPictureBytes;
}

uint32_t StreamFieldReader::Read(int bytes) {
  uint8_t b[4] = {};
  // Nothing here sets ok back to true, so a caller can read a run of fields and test it once at
  // the end.
  if (!ReadStreamBytes(stream, b, bytes)) ok = false;
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[i];
  return v;
}

bool ReadStreamBytes(RWStream* stream, void* buffer, int count) {
  // A count of zero or less succeeds without touching the stream.
  return count <= 0 || stream->read(stream, buffer, 1, count) == count;
}
