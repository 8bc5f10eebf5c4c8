// The language selection list's fonts: each language's name in its own
// script, made once at start-up.
#include <cstdio>

#include "config/language_codes.h"
#include "gfx/font/font_name.h"
#include "gfx/font/system_fonts.h"
#include "lumgui/etc.h"

// Fills and empties a table of logical fonts in which the font of language index n sits in slot n
// + 1, so index 0 uses slot 1 and nothing here fills slot 0. Each font takes its height from the
// configured name of system font 0, and the device fonts have to be loaded first because creation
// matches against them.
LogFont* langbox_font[LANGBOX_FONT_COUNT];

namespace {

constexpr int kListedLanguages = 30;  // index 30 is never offered

LogFont* create_language_font(int index, int height) {
  const bool double_byte = IsDoubleByteLanguage(LangIndexToCode(index));
  return CreateLogFont(double_byte ? "rbf" : "ttf", "times", LangCharsetName(index), double_byte ? 'b' : 'r', 'r', 'n',
                       'c', 'n', 'n', height, 0);
}

}  // namespace

int InitLangBoxFont(uint64_t language_mask) {
  char name[128];
  if (GetValueFromSysConfig("systemfont", "font0", name, sizeof name) != 0) {
    std::fprintf(stderr, "InitLangBoxFont:GetSysEtcValue failed\n");
    return 0;
  }
  const int height = fontGetHeightFromName(name);
  if (height < 0) {
    std::fprintf(stderr, "InitLangBoxFont:fontGetHeightFromName failed\n");
    return 0;
  }
  for (int index = 0; index < kListedLanguages; ++index) {
    // Bit n of the mask stands for language index n, so a mask of 5 makes the fonts for 0 and 2.
    if (!(language_mask >> index & 1)) continue;
    LogFont* font = create_language_font(index, height);
    if (!font) {
      std::printf("CreateLogFont %d Failed!\n", index);
      std::fprintf(stderr, "GDI: Error in creating system logical fonts!\n");
      DestroyLangBoxFonts();
      return 0;
    }
    DestroyLogFont(langbox_font[1 + index]);
    langbox_font[1 + index] = font;
  }
  return 1;
}

void DestroyLangBoxFonts() {
  for (LogFont*& font : langbox_font) {
    DestroyLogFont(font);
    // A failed start clears the table and shutdown clears it again, so no slot may keep a freed
    // pointer.
    font = nullptr;
  }
}
