// The services a language switch reaches through its table.
#include "window/language_switch_ops.h"

#include "config/language_switch.h"
#include "gfx/font/system_fonts.h"
#include "gfx/font/text_internal.h"
#include "lumgui/cursor.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "lumgui/layout.h"

namespace {

// A cursor that is not loaded is not shown: showing null would hide the
// pointer.
void show_system_cursor_by_id(int id) {
  if (Cursor* cursor = GetSystemCursor(id)) SetCursorEx(cursor, 0);
}

// The switch has already set the new language code.
int recreate_system_fonts() { return RecreateSystemFonts(SystemInfo.language); }

int reset_char_width_cache() {
  ResetCharWidthCache();
  return 1;
}

// Handle 0 is the screen DC.
void select_default_system_font() { SelectFont(0, g_SysLogFont[0]); }

}  // namespace

void InstallLanguageSwitchOps() {
  LanguageSwitchOps ops{};
  ops.show_system_cursor = show_system_cursor_by_id;
  ops.recreate_system_fonts = recreate_system_fonts;
  ops.reset_char_width_cache = reset_char_width_cache;
  ops.build_char_width_cache = BuildCharWidthCache;
  ops.select_default_system_font = select_default_system_font;
  SetLanguageSwitchOps(&ops);
}
