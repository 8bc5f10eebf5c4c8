// The single-byte and multi-byte device-font lists and the walk over both.
#include "gfx/font/devfont_lists.h"

#include "gfx/font/font_name.h"
#include "lumgui/charset.h"

DevFontList SingleByteDevFonts;
DevFontList MultiByteDevFonts;

namespace {

bool is_single_byte(const DevFont* dev) { return dev->charset->max_bytes_per_character < 2; }

// A name without valid style letters gives a plain device font.
void take_style(DevFont* dev) {
  const int style = ParseFontNameStyle(dev->name);
  dev->style = style < 0 ? 0 : uint32_t(style);
}

}  // namespace

void AddSingleByteDevFont(DevFont* dev) {
  take_style(dev);
  dev->next_single_byte = nullptr;
  if (SingleByteDevFonts.tail)
    SingleByteDevFonts.tail->next_single_byte = dev;
  else
    SingleByteDevFonts.head = dev;
  SingleByteDevFonts.tail = dev;
  ++SingleByteDevFonts.count;
}

void AddMultiByteDevFont(DevFont* dev) {
  take_style(dev);
  dev->next_multi_byte = nullptr;
  if (MultiByteDevFonts.tail)
    MultiByteDevFonts.tail->next_multi_byte = dev;
  else
    MultiByteDevFonts.head = dev;
  MultiByteDevFonts.tail = dev;
  ++MultiByteDevFonts.count;
}

void AddDevFont(DevFont* dev) {
  if (is_single_byte(dev))
    AddSingleByteDevFont(dev);
  else
    AddMultiByteDevFont(dev);
}

void EmptyDevFontLists() { SingleByteDevFonts = MultiByteDevFonts = DevFontList{}; }

void DevFontFamily(const DevFont* dev, char family[LOGFONT_NAME_SIZE]) {
  if (!ParseFontNameFamily(dev->name, family, LOGFONT_NAME_SIZE)) family[0] = '\0';
}

int DevFontType(const DevFont* dev) {
  char type[LOGFONT_NAME_SIZE];
  if (!ParseFontNameType(dev->name, type, sizeof type)) return -1;
  return FontTypeFromName(type);
}

uint16_t& DevFontScale(LogFont* font, const DevFont* dev) {
  return dev->charset->bytes_per_character < 2 ? font->single_byte_scale : font->multi_byte_scale;
}

// The list a font is walked in is the one it was added to: a charset of one
// byte per character may still reach two bytes (JISX0201-0) and stand in the
// multi-byte list, where taking it for single-byte would restart that list.
DevFont* GetNextDevFont(const DevFont* dev) {
  if (!dev) return SingleByteDevFonts.head;
  if (!is_single_byte(dev)) return dev->next_multi_byte;
  return dev->next_single_byte ? dev->next_single_byte : MultiByteDevFonts.head;
}
