// Creating the ten system logical fonts for a language, and rebuilding them
// in place when the language changes.
#include "gfx/font/system_fonts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "config/language_codes.h"
#include "gfx/font/devfont_lists.h"
#include "gfx/font/font_config.h"
#include "gfx/font/font_name.h"
#include "gfx/font/logfont_binding.h"
#include "gfx/font/text_internal.h"
#include "lumgui/charset.h"
#include "lumgui/etc.h"

namespace {

constexpr const char* kSystemFontSection = "systemfont";
constexpr const char* kExtraSection = "extrafontsize";
constexpr int kFontNameSize = 128;
constexpr int kFirstExtraSlot = 7;
constexpr int kExtraSlots = SYSLOGFONT_COUNT - kFirstExtraSlot;
constexpr const char* kLatin = "ISO8859-1";

// What CreateSystemFonts makes, in creation order; `chosen` and `extras`
// point into `created`.
struct SystemFontSet {
  std::vector<LogFont*> created;
  LogFont* chosen = nullptr;
  int chosen_entry = 0;
  std::vector<LogFont*> extras;
};

// The fonts the slots were filled from, and fonts that left a slot for good:
// a holder may still point at those, so they live until shut-down. A stopped
// start leaves them for the shut-down, so the tables are never destroyed at
// exit.
SystemFontSet& g_fonts = *new SystemFontSet;
std::vector<LogFont*>& g_retired = *new std::vector<LogFont*>;
uint64_t g_language_mask;

struct ConfiguredFont {
  char name[kFontNameSize];
  char type[LOGFONT_NAME_SIZE];
  char family[LOGFONT_NAME_SIZE];
  char charset[LOGFONT_NAME_SIZE];
  char letters[FONT_STYLE_LETTERS + 1];
  int height;
};

bool read_font_name(int entry, char name[kFontNameSize]) {
  return ReadNumberedFontKey(kSystemFontSection, "font%d", entry, name, kFontNameSize);
}

bool parse_letters(const char* name, char letters[FONT_STYLE_LETTERS + 1]) {
  if (!ParseFontNameStyleText(name, letters) || ParseFontNameStyle(name) < 0) {
    std::fprintf(stderr, "GDI: Invalid system logical font name: %s.\n", name);
    return false;
  }
  return true;
}

bool read_configured_font(int entry, ConfiguredFont* font) {
  if (!read_font_name(entry, font->name)) return false;
  const char* name = font->name;
  font->height = fontGetHeightFromName(name);
  if (!ParseFontNameType(name, font->type, sizeof font->type) ||
      !ParseFontNameFamily(name, font->family, sizeof font->family) ||
      !ParseFontNameCharset(name, font->charset, sizeof font->charset) || font->height < 0) {
    std::fprintf(stderr, "GDI: Invalid system logical font name: %s.\n", name);
    return false;
  }
  return parse_letters(name, font->letters);
}

bool is_single_byte_charset(const char* charset) {
  const Charset* found = FindCharset(charset);
  return found && found->max_bytes_per_character == 1;
}

// Font 0 is always drawn in a single-byte charset: the language's own when
// it has one, else latin.
bool take_language_charset(int language_code, ConfiguredFont* font) {
  const char* charset = LangCharsetName(LangCodeToIndex(language_code));
  if (IsDoubleByteLanguage(language_code) || !is_single_byte_charset(charset)) charset = kLatin;
  std::snprintf(font->charset, sizeof font->charset, "%s", charset);
  if (is_single_byte_charset(font->charset)) return true;
  std::fprintf(stderr, "GDI: First system font should be a single-byte charset. font_name: %s\n", font->name);
  return false;
}

LogFont* create_font(const char* type, const char* family, const char* charset, const char* letters, int size) {
  return CreateLogFont(type, family, charset, letters[0], letters[1], letters[2], letters[3], letters[4], letters[5],
                       size, 0);
}

void destroy_all(std::vector<LogFont*>& fonts) {
  for (LogFont* font : fonts) DestroyLogFont(font);
  fonts.clear();
}

// Entries read, extra sizes made; extras that would not fit the slots are
// not made.
struct Counts {
  int fonts;
  int extras;
};

bool read_counts(Counts* counts) {
  if (GetIntValueFromSysConfig(kSystemFontSection, "font_number", &counts->fonts) != 0 || counts->fonts < 1)
    return false;
  if (GetIntValueFromSysConfig(kExtraSection, "extra_number", &counts->extras) != 0 || counts->extras < 0)
    counts->extras = 0;
  if (counts->fonts + counts->extras > SYSLOGFONT_COUNT) {
    counts->extras = 0;
    counts->fonts = SYSLOGFONT_COUNT - 1;
  }
  counts->extras = std::min(counts->extras, kExtraSlots);
  return true;
}

// The configured entries the languages allow; the fonts made after entry 0
// fall back on it.
bool create_configured_fonts(int language_code, int count, SystemFontSet* set) {
  const char* wanted = LangCharsetName(LangCodeToIndex(language_code));
  for (int entry = 0; entry < count; ++entry) {
    if (!SystemFontAvailable(g_language_mask, entry)) continue;
    ConfiguredFont configured;
    if (!read_configured_font(entry, &configured)) return false;
    if (entry == 0 && !take_language_charset(language_code, &configured)) return false;
    LogFont* font =
        create_font(configured.type, configured.family, configured.charset, configured.letters, configured.height);
    if (!font) {
      std::fprintf(stderr, "GDI: Error when creating system logical font.\n");
      return false;
    }
    set->created.push_back(font);
    if (entry == 0) SetSystemFont0InMaking(font);
    if (!set->chosen && std::strcmp(configured.charset, wanted) == 0) {
      set->chosen = font;
      set->chosen_entry = entry;
    }
  }
  return true;
}

bool create_extra_fonts(int extra_count, SystemFontSet* set) {
  char name[kFontNameSize];
  char letters[FONT_STYLE_LETTERS + 1];
  if (!read_font_name(set->chosen_entry, name) || !parse_letters(name, letters)) return false;
  const LogFont* chosen = set->chosen;
  for (int i = 0; i < extra_count; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "extra_font%d", i);
    int size = 0;
    if (GetIntValueFromSysConfig(kExtraSection, key, &size) != 0) return false;
    LogFont* font = create_font(chosen->type, chosen->family, chosen->charset, letters, size);
    if (!font) {
      std::fprintf(stderr, "GDI: Error when creating system extra logical font.\n");
      return false;
    }
    set->created.push_back(font);
    set->extras.push_back(font);
  }
  return true;
}

bool build_font_set(int language_code, SystemFontSet* set) {
  Counts counts;
  if (!read_counts(&counts) || !create_configured_fonts(language_code, counts.fonts, set)) return false;
  if (!set->chosen) {
    std::fprintf(stderr, "Find font id failed,set font0 default!\n");
    set->chosen = set->created.front();
  }
  if (counts.extras == 0) {
    std::printf("Can't find extra seciton,use default extra logical font!\n");
    return true;
  }
  return create_extra_fonts(counts.extras, set);
}

// Only what differs is written: the size, which code outside the text lock
// reads, stays the same from one language to the next.
template <typename Field>
void assign_changed(Field& to, const Field& from) {
  if (std::memcmp(&to, &from, sizeof to) != 0) std::memcpy(&to, &from, sizeof to);
}

// The fresh font's content goes into the record holders know; the fresh
// record is dropped without its device fonts, which now belong to `stable`.
void move_into(LogFont* stable, LogFont*& fresh, std::vector<LogFont*>& created) {
  DeleteDevFontInstance(stable->single_byte_dev_font);
  DeleteDevFontInstance(stable->multi_byte_dev_font);
  assign_changed(stable->type, fresh->type);
  assign_changed(stable->family, fresh->family);
  assign_changed(stable->charset, fresh->charset);
  assign_changed(stable->style, fresh->style);
  assign_changed(stable->size, fresh->size);
  assign_changed(stable->rotation, fresh->rotation);
  assign_changed(stable->multi_byte_scale, fresh->multi_byte_scale);
  assign_changed(stable->single_byte_scale, fresh->single_byte_scale);
  stable->single_byte_dev_font = fresh->single_byte_dev_font;
  stable->multi_byte_dev_font = fresh->multi_byte_dev_font;
  std::replace(created.begin(), created.end(), fresh, stable);
  delete fresh;
  fresh = stable;
}

// Old records a slot held keep their address: the chosen font and each extra
// are moved into them. An old extra no new one takes keeps its old font.
void take_over_old_records(const std::array<LogFont*, SYSLOGFONT_COUNT>& old_slots, SystemFontSet* set) {
  std::vector<LogFont*> kept;
  if (LogFont* old_chosen = old_slots[0]) {
    move_into(old_chosen, set->chosen, set->created);
    kept.push_back(old_chosen);
  }
  for (int i = 0; i < kExtraSlots; ++i) {
    LogFont* old_extra = old_slots[size_t(kFirstExtraSlot + i)];
    if (!old_extra || old_extra == old_slots[0]) continue;
    if (size_t(i) < set->extras.size()) {
      move_into(old_extra, set->extras[size_t(i)], set->created);
    } else {
      g_retired.push_back(old_extra);
    }
    kept.push_back(old_extra);
  }
  for (LogFont* font : g_fonts.created)
    if (std::find(kept.begin(), kept.end(), font) == kept.end()) DestroyLogFont(font);
  g_fonts.created.clear();
}

// A switch leaves the slots as they were (the records were kept), and then
// writes none: every thread reads them without a lock.
void fill_slots(const SystemFontSet& set) {
  std::array<LogFont*, SYSLOGFONT_COUNT> slots;
  slots.fill(set.chosen);
  std::copy(set.extras.begin(), set.extras.end(), slots.begin() + kFirstExtraSlot);
  for (size_t i = 0; i < slots.size(); ++i) assign_changed(g_SysLogFont[i], slots[i]);
}

}  // namespace

bool SystemFontAvailable(uint64_t language_mask, int entry) {
  const auto has = [language_mask](int index) { return (language_mask >> index & 1) != 0; };
  switch (entry) {
    case 0: return true;
    case 1: return has(1);
    case 2: return has(15) || has(26);
    case 3: return has(17);
    case 4: return has(22);
    case 5: return has(23);
    case 6: return has(24);
    default: return entry > 6 && has(0);
  }
}

int CreateSystemFonts(int language_code, uint64_t language_mask) {
  // Other threads draw and measure with the slots' records while a language
  // switch remakes them in place.
  TextOutGuard text_out;
  g_language_mask = language_mask;
  std::array<LogFont*, SYSLOGFONT_COUNT> old_slots;
  std::copy(std::begin(g_SysLogFont), std::end(g_SysLogFont), old_slots.begin());
  SystemFontSet set;
  const bool built = build_font_set(language_code, &set);
  SetSystemFont0InMaking(nullptr);
  if (!built) {
    std::fprintf(stderr, "GDI: Error in creating system logical fonts!\n");
    destroy_all(set.created);
    return 0;
  }
  if (!g_fonts.created.empty()) take_over_old_records(old_slots, &set);
  g_fonts = std::move(set);
  fill_slots(g_fonts);
  return 1;
}

int RecreateSystemFonts(int language_code) { return CreateSystemFonts(language_code, g_language_mask); }

void DestroySystemFonts() {
  destroy_all(g_fonts.created);
  destroy_all(g_retired);
  g_fonts = {};
  for (LogFont*& slot : g_SysLogFont) slot = nullptr;
}

void ReleaseSystemFontSlots() { DestroySystemFonts(); }

uint64_t FontLanguageMask() { return g_language_mask; }
