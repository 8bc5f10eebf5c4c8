// Choosing the device fonts of a logical font from the two lists.
#include "gfx/font/logfont_binding.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "base/app_services.h"
#include "gfx/font/devfont_lists.h"
#include "gfx/font/font_name.h"
#include "lumgui/charset.h"

namespace {

// Language whose "UTF-8" requests take the last multi-byte device font.
constexpr int kLastMultiByteLanguage = 8;

bool type_matches(const LogFont* font, const DevFont* dev) {
  return std::strcmp(font->type, "*") == 0 || FontTypeFromName(font->type) == DevFontType(dev);
}

bool family_matches(const LogFont* font, const DevFont* dev) {
  char family[LOGFONT_NAME_SIZE];
  DevFontFamily(dev, family);
  return strcasecmp(family, font->family) == 0;
}

// The candidate whose FitSize is nearest to the asked size; a distance must
// beat the best so far, so the first of equals wins and 256 never does.
template <typename Candidate>
DevFont* nearest(LogFont* font, DevFont* head, DevFont* DevFont::*next, Candidate candidate) {
  DevFont* best = nullptr;
  int best_distance = FONT_MAX_SIZE;
  for (DevFont* dev = head; dev; dev = dev->*next) {
    if (!candidate(dev)) continue;
    const int distance = std::abs(dev->operations->FitSize(font, dev, font->size) - font->size);
    if (distance < best_distance) {
      best = dev;
      best_distance = distance;
    }
  }
  return best;
}

// Type, family and charset first; then the charset alone.
template <typename CharsetFlag>
DevFont* bind(LogFont* font, const DevFontList& list, DevFont* DevFont::*next, CharsetFlag charset_flag) {
  DevFont* dev = nearest(font, list.head, next, [&](const DevFont* d) {
    return type_matches(font, d) && family_matches(font, d) && charset_flag(d);
  });
  return dev ? dev : nearest(font, list.head, next, charset_flag);
}

LogFont* font0_in_making = nullptr;

DevFont* system_font_0() {
  const LogFont* font0 = font0_in_making ? font0_in_making : g_SysLogFont[0];
  return font0 ? font0->single_byte_dev_font : nullptr;
}

// The charset name a single-byte device font must carry: the font's own for
// a single-byte charset, else the one system font 0 is drawn in.
bool single_byte_charset_name(const LogFont* font, const Charset* charset, char name[LOGFONT_NAME_SIZE]) {
  if (charset->max_bytes_per_character == 1) {
    std::memcpy(name, font->charset, LOGFONT_NAME_SIZE);
    return true;
  }
  const DevFont* fallback = system_font_0();
  return fallback && ParseFontNameCharset(fallback->name, name, LOGFONT_NAME_SIZE);
}

}  // namespace

void SetSystemFont0InMaking(LogFont* font) { font0_in_making = font; }

DevFont* MatchSingleByteDevFont(LogFont* font) {
  const Charset* charset = FindCharset(font->charset);
  if (!charset) return nullptr;
  char wanted[LOGFONT_NAME_SIZE];
  DevFont* dev = nullptr;
  if (single_byte_charset_name(font, charset, wanted)) {
    dev = bind(font, SingleByteDevFonts, &DevFont::next_single_byte, [&](const DevFont* d) {
      return d->charset->NameTest(wanted) == 0 && std::strcmp(d->charset->name, wanted) == 0;
    });
  }
  if (!dev) dev = system_font_0();
  if (dev) dev->operations->FitSize(font, dev, font->size);
  return dev;
}

DevFont* MatchMultiByteDevFont(LogFont* font) {
  const Charset* charset = FindCharset(font->charset);
  if (!charset || charset->max_bytes_per_character < 2) return nullptr;
  const bool last_only =
      std::strcmp(font->charset, "UTF-8") == 0 && App().device_info->language == kLastMultiByteLanguage;
  DevFont* dev = bind(font, MultiByteDevFonts, &DevFont::next_multi_byte, [&](const DevFont* d) {
    return last_only ? d == MultiByteDevFonts.tail : d->charset->NameTest(font->charset) == 0;
  });
  if (dev) dev->operations->FitSize(font, dev, font->size);
  return dev;
}
