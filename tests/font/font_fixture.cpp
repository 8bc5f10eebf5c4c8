/*
 * Builds raw fonts in memory, links them into the device font lists and takes the shared font
 * state down again after each test. Every font added is owned by fonts_, while the lists and
 * g_SysLogFont hold bare pointers into those objects or to system_font0_. The destructor body runs
 * before the members are destroyed, so the lists and slots are emptied while the fonts still
 * exist.
 */
#include "font/font_fixture.h"

#include <cstdio>

#include "gfx/font/devfont_lists.h"
#include "gfx/font/truetype_font.h"
#include "lumgui/charset.h"
#include "lumgui/etc.h"

std::unique_ptr<MemoryRawFont> MakeRawFont(const std::string& name, int fill) {
  auto font = std::make_unique<MemoryRawFont>();
  if (!ParseRawFontName(name.c_str(), &font->record)) ADD_FAILURE() << "bad raw font name " << name;
  // Rows are padded to whole bytes, so a 9 by 12 glyph takes 12 * 2 = 24 bytes.
  const size_t glyph = size_t(font->record.height) * size_t((font->record.width + 7) / 8);
  font->record.bits.resize(RawFontFileSize(font->record));
  for (size_t i = 0; i < font->record.bits.size(); ++i)
    font->record.bits[i] = uint8_t(fill >= 0 ? fill : int(glyph ? i / glyph : 0));
  std::snprintf(font->dev.name, sizeof font->dev.name, "%s", name.c_str());
  font->dev.operations = &RawFontOps;
  font->dev.charset = font->record.charset;
  // This points into the same heap object, so a MemoryRawFont must not be copied or moved: the
  // pointer would stay on the old record.
  font->dev.data = &font->record;
  return font;
}

FontTest::~FontTest() {
  FreeRawBitmapFonts();
  UnloadTrueTypeFonts();
  EmptyDevFontLists();
  for (LogFont*& slot : g_SysLogFont) slot = nullptr;
  if (hSysEtc) UnloadEtcFile(hSysEtc);
  hSysEtc = nullptr;
}

DevFont* FontTest::AddRawFont(const std::string& name, int fill) {
  fonts_.push_back(MakeRawFont(name, fill));
  AddDevFont(&fonts_.back()->dev);
  return &fonts_.back()->dev;
}

void FontTest::SetSystemFont0(const std::string& raw_name) {
  fonts_.push_back(MakeRawFont(raw_name));
  system_font0_.single_byte_dev_font = &fonts_.back()->dev;
  system_font0_.single_byte_scale = system_font0_.multi_byte_scale = 1;
  g_SysLogFont[0] = &system_font0_;
}

void FontTest::UseConfig(const std::string& text) {
  const std::string path = WriteFile("system.cfg", text);
  if (hSysEtc) UnloadEtcFile(hSysEtc);
  hSysEtc = LoadEtcFile(path.c_str());
  ASSERT_NE(hSysEtc, nullptr);
}

std::string FontTest::WriteFile(const std::string& name, const std::string& bytes) {
  const std::string path = dir_.file(name);
  testsupport::write_file(path, bytes);
  return path;
}

namespace {

// The member pointer chooses which of the two links is followed.
std::vector<std::string> names(DevFont* head, DevFont* DevFont::*next) {
  std::vector<std::string> out;
  for (DevFont* dev = head; dev; dev = dev->*next) out.push_back(std::string(dev->name) + "@" + dev->charset->name);
  return out;
}

}  // namespace

std::vector<std::string> FontTest::SingleByteNames() {
  return names(SingleByteDevFonts.head, &DevFont::next_single_byte);
}

std::vector<std::string> FontTest::MultiByteNames() { return names(MultiByteDevFonts.head, &DevFont::next_multi_byte); }
