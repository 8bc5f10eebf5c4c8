// Switching the running toolkit to another language.
#include "config/language_switch.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "config/layout_store.h"
#include "lumgui/language.h"

// Carries out a language switch when the menuinfo/language setting is written through
// SetValueToSysEtc. The new code goes into SystemInfo first, because the fonts and captions remade
// afterwards depend on the current language. LangSwitchState is set to 1 before that work and is
// still 1 when the function returns; SetLangSwitchState changes it.
std::atomic<int> LangSwitchState{0};

namespace {

constexpr int kBusyCursor = 13;
constexpr int kNormalCursor = 0;

LanguageSwitchOps g_switch_ops{};

void show_system_cursor(int id) {
  if (g_switch_ops.show_system_cursor) g_switch_ops.show_system_cursor(id);
}

// A missing step has nothing to do, so it cannot fail.
bool succeeds(int (*step)()) { return !step || step() != 0; }

void run(void (*step)()) {
  if (step) step();
}

// The fonts the new language's charset needs; false leaves the switch
// unfinished, which keeps drawing held back.
bool remake_fonts() {
  if (!succeeds(g_switch_ops.recreate_system_fonts) || !succeeds(g_switch_ops.reset_char_width_cache)) return false;
  run(g_switch_ops.build_char_width_cache);
  run(g_switch_ops.select_default_system_font);
  return true;
}

int decimal_code(const char* value) {
  if (!value) return 0;
  errno = 0;
  long code = std::strtol(value, nullptr, 10);
  // Where long is wider than int, strtol can succeed with a number int cannot hold; both cases go
  // to the nearer limit, so "99999999999" becomes INT_MAX.
  if (errno == ERANGE || code > INT_MAX || code < INT_MIN) return code < 0 ? INT_MIN : INT_MAX;
  return static_cast<int>(code);
}

bool is_language_setting(const char* section, const char* key) {
  layout::FoldedEqual equal;
  return section && key && equal(section, "menuinfo") && equal(key, "language");
}

}  // namespace

LanguageSwitchOps SetLanguageSwitchOps(const LanguageSwitchOps* ops) {
  LanguageSwitchOps old = g_switch_ops;
  g_switch_ops = ops ? *ops : LanguageSwitchOps{};
  return old;
}

int SetLangSwitchState(int state) {
  LangSwitchState = state;
  return state;
}

int SetValueToSysEtc(const char* section, const char* key, const char* value) {
  // Any other setting is ignored and answers 0, the same as a finished switch.
  if (!is_language_setting(section, key)) return 0;
  SystemInfo.language = decimal_code(value);
  LangSwitchState = 1;
  show_system_cursor(kBusyCursor);
  if (!remake_fonts() || !ReloadLayoutCaptions()) return -1;
  show_system_cursor(kNormalCursor);
  return 0;
}
