// Loading the configured raw bitmap fonts at start-up.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "gfx/font/devfont_lists.h"
#include "gfx/font/font_config.h"
#include "gfx/font/raw_font.h"
#include "lumgui/etc.h"

namespace {

// Turns numbered configuration entries into device fonts in two phases. Entries allowed by the
// language mask are first loaded into a local list, and only when all of them succeed are they
// linked into the device-font lists and handed to g_raw_fonts, which owns them until
// FreeRawBitmapFonts.
constexpr const char* kRawFontSection = "rawbitmapfonts";
constexpr int kRawNameSize = 80;    // 79 characters
constexpr int kRawPathSize = 1024;  // 1023 characters

// Must stay at one address: dev.data points at the record beside it, and the device-font lists are
// given &dev. Hence the unique_ptr, which can move without moving the object.
struct LoadedRawFont {
  DevFont dev;
  RawFontRecord record;
};

std::vector<std::unique_ptr<LoadedRawFont>> g_raw_fonts;

std::unique_ptr<LoadedRawFont> load_raw_font_entry(int entry) {
  auto font = std::make_unique<LoadedRawFont>();
  char name[kRawNameSize];
  char path[kRawPathSize];
  // The name is parsed before the file is read because it determines how many bytes are needed.
  if (!ReadNumberedFontKey(kRawFontSection, "name%d", entry, name, sizeof name) ||
      !ParseRawFontName(name, &font->record) ||
      !ReadNumberedFontKey(kRawFontSection, "fontfile%d", entry, path, sizeof path) ||
      !ReadRawFontFile(path, &font->record))
    return nullptr;
  DevFont& dev = font->dev;
  std::snprintf(dev.name, sizeof dev.name, "%s", name);
  dev.operations = &RawFontOps;
  dev.charset = font->record.charset;
  dev.data = &font->record;
  return font;
}

}  // namespace

bool RawFontAvailable(uint64_t language_mask, int entry) {
  static constexpr int kEntryLanguages[] = {1, 17, 22, 23};
  // Entries 0 to 3 need mask bits 1, 17, 22 and 23; from entry 4 on, bit 0 decides.
  const int language = entry >= 0 && entry < int(std::size(kEntryLanguages)) ? kEntryLanguages[entry] : 0;
  return entry >= 0 && (language_mask >> language & 1);
}

int LoadRawBitmapFonts(uint64_t language_mask) {
  int count = 0;
  if (GetIntValueFromSysConfig(kRawFontSection, "font_number", &count) != 0) return 0;
  if (count <= 0) return 1;
  std::vector<std::unique_ptr<LoadedRawFont>> loaded;
  for (int i = 0; i < count; ++i) {
    if (!RawFontAvailable(language_mask, i)) continue;
    std::unique_ptr<LoadedRawFont> font = load_raw_font_entry(i);
    if (!font) return 0;
    loaded.push_back(std::move(font));
  }
  for (auto& font : loaded) {
    AddDevFont(&font->dev);
    g_raw_fonts.push_back(std::move(font));
  }
  return 1;
}

void FreeRawBitmapFonts() { g_raw_fonts.clear(); }
