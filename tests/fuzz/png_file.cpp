// PNG files of any content: loading, whole or row by row, answers a picture
// or a code and never reads or writes outside what it was given, and hands
// over each row at most once. Chunk checksums are made right before loading,
// so that changed bytes reach the decoder instead of failing the checksum.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "picture_fuzz.h"

namespace {

uint32_t Crc32(const uint8_t* data, size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Every whole chunk after the signature gets the checksum of its type and data.
std::vector<uint8_t> WithChunkChecksums(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out(data, data + size);
  for (size_t at = 8; at + 12 <= out.size();) {
    const size_t length = BigEndian32(&out[at]);
    if (length > out.size() - at - 12) break;
    const uint32_t crc = Crc32(&out[at + 4], length + 4);
    for (int i = 0; i < 4; ++i) out[at + 8 + length + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    at += length + 12;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  picture_fuzz::LoadWhole(data, size, "png");
  const std::vector<uint8_t> fixed = WithChunkChecksums(data, size);
  picture_fuzz::LoadWhole(fixed.data(), fixed.size(), "png");
  picture_fuzz::LoadRowByRow(fixed.data(), fixed.size(), "png");
  return 0;
}
