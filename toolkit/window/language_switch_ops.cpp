// The services a language switch reaches through its table.
#include "window/language_switch_ops.h"

#include "config/language_switch.h"
#include "lumgui/cursor.h"

namespace {

// A cursor that is not loaded is not shown: showing null would hide the
// pointer.
void show_system_cursor(int id) {
  if (Cursor* cursor = GetSystemCursor(id)) SetCursorEx(cursor, 0);
}

}  // namespace

void InstallLanguageSwitchOps() {
  LanguageSwitchOps ops{};
  ops.show_system_cursor = show_system_cursor;
  SetLanguageSwitchOps(&ops);
}
