// What the font tests share: device fonts built in memory and added to the
// lists, a system configuration of their own, and a fixture that leaves the
// font state as it found it (lists empty, engines unloaded, no system fonts).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/font/raw_font.h"
#include "lumgui/font.h"
#include "support/temp_files.h"

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Every language index that can be available, as the language support gives them.
constexpr uint64_t kAllLanguages = 0x3FFFFFFF;

// A raw bitmap font whose glyph bytes are all `fill`, or glyph i filled with
// the byte i when fill is negative.
struct MemoryRawFont {
  RawFontRecord record{};
  DevFont dev{};
};
std::unique_ptr<MemoryRawFont> MakeRawFont(const std::string& name, int fill = -1);

class FontTest : public ::testing::Test {
 protected:
  ~FontTest() override;

  // Makes a raw font and appends it to its list; it lives as long as the test.
  DevFont* AddRawFont(const std::string& name, int fill = -1);
  // A raw font that is not in any list, standing in for system font 0's.
  void SetSystemFont0(const std::string& raw_name);
  // Loads the configuration text as the system configuration.
  void UseConfig(const std::string& text);
  std::string WriteFile(const std::string& name, const std::string& bytes);
  // Names of the list's device fonts, in order.
  static std::vector<std::string> SingleByteNames();
  static std::vector<std::string> MultiByteNames();

  testsupport::TempDir dir_;
  std::vector<std::unique_ptr<MemoryRawFont>> fonts_;
  LogFont system_font0_{};
};

// Destroys the logical font at the end of the scope.
struct LogFontDeleter {
  void operator()(LogFont* font) const { DestroyLogFont(font); }
};
using LogFontPtr = std::unique_ptr<LogFont, LogFontDeleter>;
