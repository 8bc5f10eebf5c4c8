// Pixel rows each followed by guard bytes with a known pattern. Under
// AddressSanitizer the guards are also poisoned, so a blitter that reads past
// a row fails at once; without it, written guards still show after the blit.
#pragma once
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define LUMGUI_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define LUMGUI_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define LUMGUI_POISON(p, n) ((void)(p), (void)(n))
#define LUMGUI_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

class GuardedRows {
 public:
  static constexpr int kGuardBytes = 12;

  GuardedRows(int row_bytes, int height)
      : row_bytes_(row_bytes),
        height_(height),
        pitch_((row_bytes + kGuardBytes + 7) & ~7),
        words_((static_cast<size_t>(pitch_) * height + 7) / 8 + 1) {
    for (int y = 0; y < height_; ++y) std::memset(guard(y), pattern(y), guard_size());
  }
  GuardedRows(const GuardedRows&) = delete;
  GuardedRows& operator=(const GuardedRows&) = delete;
  ~GuardedRows() { disarm(); }

  uint8_t* row(int y) { return bytes() + static_cast<size_t>(y) * pitch_; }
  int pitch() const { return pitch_; }
  int row_bytes() const { return row_bytes_; }
  int height() const { return height_; }

  void randomize(std::mt19937& rng) {
    for (int y = 0; y < height_; ++y)
      for (int i = 0; i < row_bytes_; ++i) row(y)[i] = static_cast<uint8_t>(rng());
  }

  // Poisons the guards for the time of a blit.
  void arm() {
    armed_ = true;
    for (int y = 0; y < height_; ++y) LUMGUI_POISON(guard(y), guard_size());
  }
  void disarm() {
    if (!armed_) return;
    armed_ = false;
    for (int y = 0; y < height_; ++y) LUMGUI_UNPOISON(guard(y), guard_size());
  }
  // The first row whose guard changed, or -1.
  int spoiled_guard() {
    disarm();
    for (int y = 0; y < height_; ++y)
      for (int i = 0; i < guard_size(); ++i)
        if (guard(y)[i] != pattern(y)) return y;
    return -1;
  }

 private:
  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(words_.data()); }
  uint8_t* guard(int y) { return row(y) + row_bytes_; }
  int guard_size() const { return pitch_ - row_bytes_; }
  static uint8_t pattern(int y) { return static_cast<uint8_t>(0xA5 ^ (y * 29)); }

  int row_bytes_, height_, pitch_;
  std::vector<uint64_t> words_;
  bool armed_ = false;
};
