// Language questions the toolkit asks of the application, and the switch.
#include "core/language.h"

#include <cstdio>

#include "core/device.h"
#include "core/outputs.h"
#include "core/quick_toolbar.h"
#include "core/right_menus.h"

int32_t language_switch_pending = 0;

namespace {
// The language ids whose text runs from right to left.
constexpr int kRtlLanguages[] = {31, 56};
constexpr int kLanguageBusyCursor = 13, kNormalCursor = 0;
}  // namespace

bool is_rtl_language() {
  for (int id : kRtlLanguages)
    if (app_device_info.language == id) return true;
  return false;
}

void begin_language_switch() {
  SetCursor(GetSystemCursor(kLanguageBusyCursor));
  SystemInfo.language = app_device_info.language;
  CloseAllWinsByChangeLang();
  SetLangSwitchState(1);
  language_switch_pending = 1;
}

void finish_language_switch() {
  char code[16];
  std::snprintf(code, sizeof code, "%d", app_device_info.language);
  SetValueToSysEtc("menuinfo", "language", code);
  // The right-click menus are built from captions read once; the next click
  // builds them from these.
  load_right_menu_resources();
  leftmenu_reload_texts(get_leftmenu_window(main_output));
  leftmenu_reload_texts(get_leftmenu_window(aux_output));
  SetLangSwitchState(0);
  language_switch_pending = 0;
  SetCursor(GetSystemCursor(kNormalCursor));
}
