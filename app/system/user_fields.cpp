/*
 * Helpers that read, check and fill the user dialogs' fields by sending messages to controls found
 * by window and id. The name tests work on text already read, so read_typed comes first.
 */
#include "system/user_fields.h"

#include <cstring>

#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"

void read_typed(HWND window, int id, TypedSecret& secret) {
  SendDlgItemMessage(window, id, MSG_QUERY_TEXT, TYPED_PASSWORD_LIMIT, reinterpret_cast<LPARAM>(secret.text));
}

bool user_name_valid(const char* name) {
  // Language 2 refuses listed characters; other languages go through is_valid_name.
  if (app_device_info.language == 2) return !has_invalid_name_char(static_cast<int>(std::strlen(name)), name);
  return is_valid_name(name) != 0;
}

bool user_name_taken(const UserRecord* table, int skip, const char* name) {
  // Skipping the edited entry lets a user keep the same name.
  for (int i = 0; i < USER_COUNT; ++i)
    if (i != skip && std::strncmp(table[i].name, name, USER_NAME_LIMIT + 1) == 0) return true;
  return false;
}

void fill_user_level_combobox(HWND window, int id, const char* section) {
  SendDlgItemMessage(window, id, MSG_CB_RESET_CONTENT, 0, 0);
  const struct {
    const char* key;
    int value;
  } levels[] = {{"low", 0}, {"middle", 1}};
  // A level without a caption is left out, while the others keep their values.
  for (const auto& level : levels)
    if (const char* text = layout_caption(section, level.key))
      SendDlgItemMessage(window, id, MSG_CB_ADD_STRING, static_cast<WPARAM>(level.value),
                         reinterpret_cast<LPARAM>(text));
}

void clear_text(HWND window, int id) { SendDlgItemMessage(window, id, MSG_REPLACE_TEXT, 0, LPARAM("")); }

void focus(HWND window, int id) { SetFocusChild(GetDlgItem(window, id)); }
