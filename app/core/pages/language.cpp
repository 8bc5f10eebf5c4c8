// Language questions the toolkit asks of the application, and the switch.
#include "core/pages/language.h"

#include <cstdio>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/pages/live_view_calls.h"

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
  reload_live_view_texts();
  SetLangSwitchState(0);
  language_switch_pending = 0;
  SetCursor(GetSystemCursor(kNormalCursor));
}
