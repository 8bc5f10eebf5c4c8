// Shared by the charset tests: texts held in buffers of their exact size (so
// the sanitizer sees any read past the end) and hand-made logical fonts.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

#include "lumgui.h"

namespace charset_test {

// Bytes in a heap block of exactly their size.
class ExactText {
 public:
  ExactText(std::initializer_list<int> bytes) : size_(int(bytes.size())), data_(new uint8_t[bytes.size()]) {
    int i = 0;
    for (int b : bytes) data_[size_t(i++)] = uint8_t(b);
  }
  explicit ExactText(const std::string& bytes) : size_(int(bytes.size())), data_(new uint8_t[bytes.size()]) {
    std::memcpy(data_.get(), bytes.data(), bytes.size());
  }
  const uint8_t* bytes() const { return data_.get(); }
  const char* text() const { return reinterpret_cast<const char*>(data_.get()); }
  int size() const { return size_; }

 private:
  int size_;
  std::unique_ptr<uint8_t[]> data_;
};

// The charset of the canonical name; fails the test when there is none.
inline const Charset& CharsetNamed(const char* name) {
  const Charset* charset = FindCharsetByName(name);
  if (!charset) throw std::runtime_error(std::string("no charset ") + name);
  return *charset;
}

// A logical font bound to device fonts of the named charsets (multi may be null).
class FontPair {
 public:
  FontPair(const char* single, const char* multi) {
    single_.charset = &CharsetNamed(single);
    font_.single_byte_dev_font = &single_;
    if (multi) {
      multi_.charset = &CharsetNamed(multi);
      font_.multi_byte_dev_font = &multi_;
    }
  }
  FontPair(const FontPair&) = delete;
  FontPair& operator=(const FontPair&) = delete;
  const LogFont* font() const { return &font_; }

 private:
  DevFont single_{};
  DevFont multi_{};
  LogFont font_{};
};

}  // namespace charset_test
