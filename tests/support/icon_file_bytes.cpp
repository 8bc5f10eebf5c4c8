/*
 * Turns icon descriptions into the bytes of an icon file. IconFileBytes builds all image bodies
 * first, because the directory ahead of them states their sizes and offsets. Each body is a
 * header, a palette, colour rows and mask rows; Put writes numbers lowest byte first.
 */
#include "support/icon_file_bytes.h"

namespace testsupport {
namespace {

void Put(std::string& s, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(char(v >> (8 * i)));
}

// Bottom row first; each pixel's value packed most significant bits first.
std::string PackRows(int width, int height, int bits, int row_size, const std::function<int(int, int)>& value) {
  std::string rows(size_t(row_size) * height, '\0');
  // The rows stay zero without a value function, which for the mask means every bit is 0.
  if (bits < 1 || bits > 8 || !value) return rows;
  for (int y = 0; y < height; ++y) {
    char* row = rows.data() + size_t(height - 1 - y) * row_size;
    for (int x = 0; x < width; ++x) {
      const int bit = x * bits;
      const int v = value(x, y) & ((1 << bits) - 1);
      // At 4 bits, pixel 0 is shifted by 4 into the high half of the byte and pixel 1 by 0 into
      // the low half.
      row[bit / 8] = char(uint8_t(row[bit / 8]) | uint8_t(v << (8 - bits - bit % 8)));
    }
  }
  return rows;
}

std::string ImageBytes(const IconImageSpec& spec) {
  std::string s;
  Put(s, 40, 4);
  Put(s, uint64_t(spec.width), 4);
  // The height covers colour and mask rows together: a 16-pixel image states 32.
  Put(s, uint64_t(spec.height) * 2, 4);
  Put(s, uint64_t(spec.header_planes), 2);
  Put(s, uint64_t(spec.bits), 2);
  s.append(24, '\0');
  for (int i = 0; i < (1 << spec.bits); ++i) {
    IconColor c = size_t(i) < spec.palette.size() ? spec.palette[size_t(i)] : IconColor{0, 0, 0};
    Put(s, c.b, 1);
    Put(s, c.g, 1);
    Put(s, c.r, 1);
    Put(s, 0, 1);
  }
  s += PackRows(spec.width, spec.height, spec.bits, IconXorRowSize(spec.width, spec.bits), spec.color);
  std::function<int(int, int)> mask;
  if (spec.transparent) mask = [&](int x, int y) { return spec.transparent(x, y) ? 1 : 0; };
  s += PackRows(spec.width, spec.height, 1, IconMaskRowSize(spec.width), mask);
  return s;
}

}  // namespace

int IconXorRowSize(int width, int bits) {
  // Rows are padded to a multiple of four bytes: 48 pixels at 1 bit take 6 bytes, stored as 8.
  if (bits == 1) return ((width >> 3) + 3) & ~3;
  if (bits == 4) return ((width >> 1) + 3) & ~3;
  return (width + 3) & ~3;
}

int IconMaskRowSize(int width) { return ((width >> 3) + 3) & ~3; }

std::string IconFileBytes(const std::vector<IconImageSpec>& images, int type) {
  std::vector<std::string> bodies;
  for (const IconImageSpec& spec : images) bodies.push_back(ImageBytes(spec));
  std::string s;
  Put(s, 0, 2);
  Put(s, uint64_t(type), 2);
  Put(s, images.size(), 2);
  // The first body follows the 6-byte header and 16 bytes per entry, so with two images it starts
  // at 38.
  uint64_t offset = 6 + 16 * images.size();
  for (size_t i = 0; i < images.size(); ++i) {
    const IconImageSpec& spec = images[i];
    // Only the low byte is kept, so 256 is stored as 0, the format's way of writing 256.
    Put(s, uint64_t(spec.width), 1);
    Put(s, uint64_t(spec.height), 1);
    Put(s, uint64_t(spec.entry_colors), 1);
    Put(s, 0, 1);
    Put(s, uint64_t(spec.entry_planes), 2);
    Put(s, uint64_t(spec.entry_bits < 0 ? spec.bits : spec.entry_bits), 2);
    Put(s, bodies[i].size(), 4);
    Put(s, offset, 4);
    offset += bodies[i].size();
  }
  for (const std::string& body : bodies) s += body;
  return s;
}

}  // namespace testsupport
