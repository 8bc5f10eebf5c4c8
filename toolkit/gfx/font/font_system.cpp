// Start and end of the font system.
#include "gfx/font/font_system.h"

#include "base/app_services.h"
#include "gfx/font/devfont_lists.h"
#include "gfx/font/raw_font.h"
#include "gfx/font/system_fonts.h"
#include "gfx/font/truetype_font.h"

int InitFontSystem(uint64_t language_mask) {
  return LoadRawBitmapFonts(language_mask) && LoadTrueTypeFonts(language_mask) &&
         CreateSystemFonts(App().device_info->language, language_mask) && InitLangBoxFont(language_mask);
}

// Logical fonts first: their TrueType instances must go before the engine.
void TerminateFontSystem() {
  DestroyLangBoxFonts();
  ReleaseSystemFontSlots();
  UnloadTrueTypeFonts();
  FreeRawBitmapFonts();
  EmptyDevFontLists();
}
