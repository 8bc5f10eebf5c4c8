/*
 * Builds a cursor file with one image in memory, field by field, so that tests can spoil single
 * fields, and opens such bytes as a stream.
 */
#include "cursor_file_bytes.h"

namespace {

// Writes the lowest byte first, as the format wants: 40 in 4 bytes is 28 00 00 00.
void Put(std::string& s, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(char(v >> (8 * i)));
}

}  // namespace

std::string CursorFileBytes(const CursorFileSpec& spec) {
  std::string s;
  Put(s, 0, 2);
  Put(s, uint64_t(spec.type), 2);
  Put(s, 1, 2);
  Put(s, uint64_t(spec.width), 1);
  Put(s, uint64_t(spec.height), 1);
  Put(s, 0, 2);
  Put(s, uint64_t(spec.hot_x), 2);
  Put(s, uint64_t(spec.hot_y), 2);
  Put(s, 0, 4);
  Put(s, 22, 4);  // the bitmap header follows at once
  // The 32 rows take 128 bytes at 1 bit and 512 at 4 bits; the AND mask adds 128.
  const int xor_bytes = 32 * (spec.bits == 4 ? 16 : 4);
  const uint64_t image = spec.image_size < 0 ? uint64_t(xor_bytes + 128) : uint64_t(spec.image_size);
  Put(s, 40, 4);
  Put(s, 32, 4);
  Put(s, 64, 4);
  Put(s, uint64_t(spec.planes), 2);
  Put(s, uint64_t(spec.bits), 2);
  Put(s, 0, 4);
  Put(s, image, 4);
  s.append(16, '\0');
  s.append(size_t(4) << (spec.bits & 7), '\0');  // colour table, not used
  std::vector<uint8_t> xors = spec.xor_bits, ands = spec.and_bits;
  // Pads missing rows with zeros.
  xors.resize(size_t(xor_bytes));
  ands.resize(128);
  s.append(xors.begin(), xors.end());
  s.append(ands.begin(), ands.end());
  return s;
}

FILE* OpenBytes(const std::string& bytes) {
  FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}
