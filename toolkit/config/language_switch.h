// What a language switch needs of the layers above the configuration: the
// busy cursor, and the system fonts and text caches made again for the new
// language. The window layer installs the table at start-up, tests install
// fakes; before that, and when the configuration runs without the layers
// above (its fuzz reader), the table is empty. A null entry is skipped, and
// one that answers success or failure counts as success.
#pragma once

struct LanguageSwitchOps {
  // Shows system cursor id (13 busy, 0 normal) without making it the default.
  void (*show_system_cursor)(int id);
  // Destroys the system logical fonts and creates them for the current
  // language; 0 when creation fails (the slots then hold no usable font).
  int (*recreate_system_fonts)();
  // Resets the character-width cache; 0 on failure.
  int (*reset_char_width_cache)();
  void (*build_char_width_cache)();
  // Makes system font 0 the screen's font again.
  void (*select_default_system_font)();
};

// Installs ops (null: the empty table) and returns the table in use before.
LanguageSwitchOps SetLanguageSwitchOps(const LanguageSwitchOps* ops);
