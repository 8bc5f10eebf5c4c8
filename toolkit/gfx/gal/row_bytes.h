// Copying and filling the bytes of one row. The boxes of controls are a few
// dozen pixels wide, where a call into the C library per row costs more than
// the bytes: short rows are moved in pieces of fixed size, which the
// compiler turns into plain loads and stores; long ones go to memcpy.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace rowbytes {

// Rows from this length on go to memcpy.
constexpr size_t kLibraryCopyFrom = 512;

// dst and src must not overlap.
inline void CopyRow(uint8_t* dst, const uint8_t* src, size_t n) {
  if (n >= kLibraryCopyFrom) {
    std::memcpy(dst, src, n);
    return;
  }
  if (n >= 16) {
    size_t done = 0;
    for (; done + 16 <= n; done += 16) std::memcpy(dst + done, src + done, 16);
    if (done < n) std::memcpy(dst + n - 16, src + n - 16, 16);  // the last piece overlaps the one before
    return;
  }
  if (n >= 8) {
    uint64_t a, b;
    std::memcpy(&a, src, 8);
    std::memcpy(&b, src + n - 8, 8);
    std::memcpy(dst, &a, 8);
    std::memcpy(dst + n - 8, &b, 8);
    return;
  }
  if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, src, 4);
    std::memcpy(&b, src + n - 4, 4);
    std::memcpy(dst, &a, 4);
    std::memcpy(dst + n - 4, &b, 4);
    return;
  }
  for (size_t i = 0; i < n; ++i) dst[i] = src[i];
}

// The pattern a fill of 3-byte pixels takes: the value repeated over 48
// bytes, a multiple of the pixel size and of every step below. Other pixel
// sizes build theirs in a register (PatternRegs).
constexpr size_t kPatternBytes = 48;

inline void MakeFillPattern(uint8_t pattern[kPatternBytes], uint32_t pixel) {
  for (size_t i = 0; i < kPatternBytes; i += 3) std::memcpy(pattern + i, &pixel, 3);
}

// Sixteen bytes as one value, so that a pattern stays in registers.
typedef uint8_t Bytes16 __attribute__((vector_size(16)));

inline Bytes16 Load16(const uint8_t* at) {
  Bytes16 v;
  std::memcpy(&v, at, 16);
  return v;
}

inline void Store16(uint8_t* at, Bytes16 v) { std::memcpy(at, &v, 16); }

// A fill pattern held in three registers. Rows take it from there, not from
// memory: every row of a box has the same low address bits, and a load from
// a stack buffer that shares them would wait on the row's stores.
struct PatternRegs {
  Bytes16 a, b, c;
  explicit PatternRegs(const uint8_t* pattern) : a(Load16(pattern)), b(Load16(pattern + 16)), c(Load16(pattern + 32)) {}
  // Pixels of 1, 2 or 4 bytes: the pattern is built in a register. Built in
  // memory by small stores and loaded 16 bytes at a time, it could not be
  // forwarded from those stores and would wait until every older store,
  // the last box's pixels among them, had reached the cache.
  PatternRegs(uint32_t pixel, int bytes) {
    typedef uint32_t Words4 __attribute__((vector_size(16)));
    const uint32_t word = bytes == 1 ? (pixel & 0xFF) * 0x01010101u : bytes == 2 ? (pixel & 0xFFFF) * 0x10001u : pixel;
    a = b = c = Bytes16(Words4{word, word, word, word});
  }
};

// Fills n >= 16 x K bytes K x 16 bytes at a time. A step takes whole pixels,
// and so starts where the pattern starts; the last one ends at the row's
// end, overlapping the one before. K = 4 repeats the first 16 bytes, which
// holds for pixels of 1, 2 and 4 bytes only.
template <int K>
inline void FillInSteps(uint8_t* dst, size_t n, const PatternRegs& p) {
  constexpr size_t kStep = 16 * K;
  auto put = [&](uint8_t* at) {
    Store16(at, p.a);
    if constexpr (K > 1) Store16(at + 16, p.b);
    if constexpr (K > 2) Store16(at + 32, p.c);
    if constexpr (K > 3) Store16(at + 48, p.a);
  };
  size_t done = 0;
  for (; done + kStep <= n; done += kStep) put(dst + done);
  if (done < n) put(dst + n - kStep);
}

// n >= 16 bytes of a value whose 16 bytes are the same at every offset of
// whole pixels (pixels of 1, 2 or 4 bytes, the row starting on a whole
// pixel): the inner stores fall on 16-byte boundaries, so none splits over two
// cache lines; the first and the last cover the ends.
inline void FillAligned(uint8_t* dst, size_t n, Bytes16 v) {
  uint8_t* const end = dst + n;
  Store16(dst, v);
  uint8_t* at = dst + (16 - (reinterpret_cast<uintptr_t>(dst) & 15));
  for (; at + 64 <= end; at += 64) {
    Store16(at, v);
    Store16(at + 16, v);
    Store16(at + 32, v);
    Store16(at + 48, v);
  }
  for (; at + 16 <= end; at += 16) Store16(at, v);
  Store16(end - 16, v);
}

// Rows from this length on are long enough for the aligned fill to pay for
// its ends; the boxes of controls are shorter.
constexpr size_t kAlignedFillFrom = 64;

// A row of one pixel value repeated, n bytes of whole pixels of 1 to 4 bytes.
inline void FillRow(uint8_t* dst, size_t n, const PatternRegs& p, int bytes) {
  if (bytes == 3) {
    if (n >= 48)
      FillInSteps<3>(dst, n, p);
    else
      std::memcpy(dst, &p, n);
    return;
  }
  if (n >= kAlignedFillFrom && reinterpret_cast<uintptr_t>(dst) % bytes == 0)
    FillAligned(dst, n, p.a);
  else if (n >= kAlignedFillFrom)
    FillInSteps<4>(dst, n, p);
  else if (n >= 32)
    FillInSteps<2>(dst, n, p);
  else if (n >= 16)
    FillInSteps<1>(dst, n, p);
  else
    std::memcpy(dst, &p.a, n);
}

}  // namespace rowbytes
