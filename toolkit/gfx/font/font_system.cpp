// Start and end of the font system.
#include "gfx/font/font_system.h"

#include "base/app_services.h"
#include "gfx/font/devfont_lists.h"
#include "gfx/font/raw_font.h"
#include "gfx/font/system_fonts.h"
#include "gfx/font/text_internal.h"
#include "gfx/font/truetype_font.h"
#include "gfx/gdi/dc_hooks.h"

namespace {

// What the device contexts take from the font system: the system fonts, and
// a font's style, from which selecting it builds the DC's alpha tables.
const DCFontHooks kDCFontHooks = {
    [](int index) { return index >= 0 && index < SYSLOGFONT_COUNT ? g_SysLogFont[index] : nullptr; },
    [](const LogFont* font) { return font ? font->style : 0u; },
};

}  // namespace

int InitFontSystem(uint64_t language_mask) {
  SetDCFontHooks(&kDCFontHooks);
  ResetCharWidthCache();
  return LoadRawBitmapFonts(language_mask) && LoadTrueTypeFonts(language_mask) &&
         CreateSystemFonts(App().device_info->language, language_mask) && InitLangBoxFont(language_mask);
}

// Logical fonts first: their TrueType instances must go before the engine.
void TerminateFontSystem() {
  SetDCFontHooks(nullptr);
  DestroyLangBoxFonts();
  ReleaseSystemFontSlots();
  UnloadTrueTypeFonts();
  FreeRawBitmapFonts();
  EmptyDevFontLists();
}
