// The input-method configuration and the soft keyboard's shared state.
#include <cstdio>

#include "config/etc_value.h"
#include "lumgui/etc.h"
#include "lumgui/ime.h"

ImeConfig ImeTables = {};
HWND SoftKeyboardWindow = HWND_INVALID;
int32_t SoftKeyboardState[3] = {};
int32_t SoftKeyboardShowPending = 0;

namespace {

constexpr char kSection[] = "imeinfo";

// Reads a text value of at most max characters; the buffer holds max + 1.
// The values name the table folder and files, which a cut would change, so
// a longer value fails.
bool read_text(const char* key, char* buffer, int max) {
  return etc::read_config_value(kSection, key, buffer, static_cast<size_t>(max) + 1) == etc::ValueRead::kFound;
}

int fail_config(const char* reason) {
  std::printf("%s", reason);
  return 0;
}

}  // namespace

int LoadImeConfig() {
  ImeConfig config = {};
  if (!read_text("imetabpath", config.table_path, IME_PATH_MAX))
    return fail_config("IME: Get imetab file path error!\n");
  if (!etc::read_config_int(kSection, "imenumber", &config.table_count))
    return fail_config("IME: Get imetab imenumber error!\n");
  if (config.table_count <= 0) {
    config.table_count = 0;
    ImeTables = config;
    return 1;
  }
  if (config.table_count > IME_MAX_TABLES) {
    std::printf("IME: imenumber error, imenumber > %d!\n", IME_MAX_TABLES);
    return 0;
  }
  for (int i = 0; i < config.table_count; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "ime%d", i);
    if (!read_text(key, config.table_names[i], IME_NAME_MAX)) return fail_config("IME: Get imetab imeitem error!\n");
  }
  ImeTables = config;
  return 1;
}
