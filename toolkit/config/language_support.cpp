// Which languages the device offers, and the language the device starts in.
#include <algorithm>
#include <cstring>
#include <string>

#include "base/app_services.h"
#include "config/language_codes.h"
#include "config/language_strings.h"
#include "lumgui/language.h"

uint64_t LanguageMask = 0;

namespace {

constexpr int kEnglish = 1;
constexpr int kSimplifiedChinese = 2;
constexpr char kDefaultDeviceName[] = "Zizidado Raz OZI";

// What the device layer puts into a record it has not been given.
void apply_defaults(DeviceInfo* info) {
  info->status = 0;
  if (info->language == 0) info->language = kSimplifiedChinese;
  if (info->name[0] == '\0') {
    std::memset(info->name, 0, sizeof info->name);
    std::copy_n(kDefaultDeviceName, sizeof kDefaultDeviceName - 1, info->name);
  }
  if (info->device_number == 0) info->device_number = 255;
}

// English has the layout's texts; any other language needs a string file
// that names it, or choosing it would switch to a language without texts.
bool has_texts(int index) {
  if (index == 0) return true;
  char path[LAYOUT_PATH_MAX];
  layout::string_file_path(index, path);
  std::string name;
  return layout::read_display_name(path, &name) > 0;
}

bool available(int code) { return (LanguageMask >> LangCodeToIndex(code)) & 1; }

// The stored record, as the current output's session sees it.
void read_stored_info(DeviceInfo* info) {
  App().get_output_session(CurrentOutput());
  App().get_device_info(info);
}

}  // namespace

int IsLanguageAvailable(int index) { return index == 0 || (index >= 2 && index < LANGUAGE_NAME_COUNT) ? 1 : 0; }

// A device that never chose a language reads as simplified Chinese, which
// is not offered, and so starts in English.
void InitLanguageSupport() {
  LanguageMask = 0;
  for (int index = 0; index < LANGUAGE_NAME_COUNT; ++index)
    if (IsLanguageAvailable(index) && has_texts(index)) LanguageMask |= uint64_t{1} << index;
  DeviceInfo& info = *App().device_info;
  read_stored_info(&info);
  apply_defaults(&info);
  if (available(info.language)) return;
  info.language = kEnglish;
  App().get_output_session(CurrentOutput());
  App().set_device_info(&info);
}

int IsSimpChineseSelected() {
  DeviceInfo info{};
  read_stored_info(&info);
  return info.language == kSimplifiedChinese ? 1 : 0;
}
