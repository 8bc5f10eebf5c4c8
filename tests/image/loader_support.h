// Loading test pictures from bytes, whole or row by row, and writing the
// little-endian fields of test files.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lumgui.h"

namespace loader_test {

// Little-endian fields appended to a byte string.
struct Bytes {
  std::string data;
  Bytes& u8(int v) {
    data.push_back(char(v));
    return *this;
  }
  Bytes& u16(uint32_t v) { return u8(int(v & 0xFF)).u8(int(v >> 8 & 0xFF)); }
  Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  Bytes& text(const std::string& s) {
    data += s;
    return *this;
  }
  Bytes& raw(std::initializer_list<int> bytes) {
    for (int b : bytes) u8(b);
    return *this;
  }
};

// Bytes written out as a list of numbers.
inline std::vector<uint8_t> V(std::initializer_list<int> bytes) {
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A whole picture loaded from bytes through LoadMyBitmapFromMem, freed with
// the record. The palette is its own allocation of 256 entries, so a loader
// writing past it is caught.
class Loaded {
 public:
  Loaded(const std::string& bytes, const char* extension) : palette_(256, ColorEntry{0xEE, 0xEE, 0xEE, 0xEE}) {
    result_ = LoadMyBitmapFromMem(&picture_, palette_.data(), bytes.data(), bytes.size(), extension);
  }
  ~Loaded() { UnloadMyBitmap(&picture_); }
  Loaded(const Loaded&) = delete;
  Loaded& operator=(const Loaded&) = delete;

  int result() const { return result_; }
  const MyBitmap& picture() const { return picture_; }
  const std::vector<ColorEntry>& palette() const { return palette_; }
  // The first `bytes` bytes of row y.
  std::vector<uint8_t> row(int y, int bytes) const {
    const uint8_t* p = picture_.pixels + size_t(y) * size_t(picture_.pitch);
    return std::vector<uint8_t>(p, p + bytes);
  }

 private:
  MyBitmap picture_{};
  std::vector<ColorEntry> palette_;
  int result_;
};

// A scan-line load: the rows in the order handed over, each with its index
// and its first `row_bytes` bytes.
struct HandedRows {
  bool started = false;
  int result = 0;
  MyBitmap picture{};
  std::vector<int> order;
  std::vector<std::vector<uint8_t>> bytes;
};

inline HandedRows LoadRows(const std::string& data, const char* extension, int row_bytes) {
  HandedRows out;
  RWStream stream{};
  GUI_InitMemRW(&stream, const_cast<char*>(data.data()), data.size());
  ScanLineContext* context = InitMyBitmapSL(&stream, extension, &out.picture, nullptr);
  if (!context) return out;
  out.started = true;
  struct Sink {
    HandedRows* out;
    int row_bytes;
  } sink{&out, row_bytes};
  out.result = LoadMyBitmapSL(
      &stream, context, &out.picture,
      [](void* data, MyBitmap* picture, int row) {
        auto* s = static_cast<Sink*>(data);
        s->out->order.push_back(row);
        s->out->bytes.emplace_back(picture->pixels, picture->pixels + s->row_bytes);
      },
      &sink);
  CleanupMyBitmapSL(&out.picture, context);
  return out;
}

}  // namespace loader_test
