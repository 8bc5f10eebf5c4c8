// The numbered keys of the font sections ("name%d", "font%d" ...).
#pragma once
#include <cstdio>

#include "config/etc_value.h"

// [section] key (format with the entry number) into value; false when it is
// missing or longer than value holds: a cut font name or path names another.
inline bool ReadNumberedFontKey(const char* section, const char* format, int entry, char* value, int size) {
  char key[32];
  std::snprintf(key, sizeof key, format, entry);
  return etc::read_config_value(section, key, value, size_t(size)) == etc::ValueRead::kFound;
}
