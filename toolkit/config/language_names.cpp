// The display names of the languages, shown in the language list.
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/language_strings.h"
#include "lumgui/language.h"
#include "lumgui/layout.h"

// Fills the table of language display names, the first two from layout captions and the others
// from the string files of the languages set in LanguageMask. The table owns its strings, and a
// reload frees them first; languages not in the mask stay null.
char* LanguageNames[LANGUAGE_NAME_COUNT] = {};

namespace {

constexpr char kDefaultName[] = "Default String";
constexpr const char* kLayoutNameKeys[] = {"lang_english", "lang_simp_cn"};

void free_names() {
  for (char*& name : LanguageNames) {
    std::free(name);
    name = nullptr;
  }
}

// The layout's two languages name themselves on the language page.
const char* layout_name(int index) {
  ControlLayout* record = nullptr;
  if (GetControlLayout("displayset", kLayoutNameKeys[index], &record) && record->caption) return record->caption;
  return kDefaultName;
}

}  // namespace

int LoadLanguageNames() {
  free_names();
  for (int index = 0; index < 2; ++index) LanguageNames[index] = strdup(layout_name(index));
  for (int index = 2; index < LANGUAGE_NAME_COUNT; ++index) {
    if (!((LanguageMask >> index) & 1)) continue;
    char path[LAYOUT_PATH_MAX];
    layout::string_file_path(index, path);
    std::string name;
    int found = layout::read_display_name(path, &name);
    // A file that opens but holds no name gives up the whole table, while one that cannot be
    // opened (-1) just gets the default name.
    if (found == 0) {
      free_names();
      return 0;
    }
    LanguageNames[index] = strdup(found > 0 ? name.c_str() : kDefaultName);
  }
  return 1;
}
