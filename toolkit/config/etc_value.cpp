// Reading system configuration values into fixed buffers, telling a value
// that fits from one that had to be cut.
#include "config/etc_value.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "config/etc_line.h"
#include "lumgui/etc.h"

namespace etc {

namespace {

using ConfigRead = int (*)(const char* section, const char* key, char* value, int len);

int read_aux_config(const char* section, const char* key, char* value, int len) {
  if (hAuxSysEtc) return GetValueFromEtc(hAuxSysEtc, section, key, value, len);
  return GetValueFromEtcFile(AUXSETCFILEPATH, section, key, value, len);
}

ValueRead read_value_with(ConfigRead read, const char* section, const char* key, char* buffer, size_t size) {
  if (!buffer || size == 0) return ValueRead::kNotFound;
  buffer[0] = '\0';
  size = std::min(size, static_cast<size_t>(INT_MAX) - 1);
  // A scratch buffer one byte longer tells a value that exactly fills the
  // caller's buffer from a longer one.
  std::string scratch(size + 1, '\0');
  if (read(section, key, scratch.data(), static_cast<int>(scratch.size())) != 0) return ValueRead::kNotFound;
  size_t n = std::strlen(scratch.c_str());
  bool cut = n >= size;
  if (cut) n = size - 1;
  std::memcpy(buffer, scratch.data(), n);
  buffer[n] = '\0';
  return cut ? ValueRead::kTruncated : ValueRead::kFound;
}

}  // namespace

ValueRead read_config_value(const char* section, const char* key, char* buffer, size_t size) {
  return read_value_with(GetValueFromSysConfig, section, key, buffer, size);
}

ValueRead read_aux_config_value(const char* section, const char* key, char* buffer, size_t size) {
  return read_value_with(read_aux_config, section, key, buffer, size);
}

bool read_config_int(const char* section, const char* key, int* value) {
  char text[kIntValueBytes + 1];
  int n = 0;
  if (read_config_value(section, key, text, sizeof text) != ValueRead::kFound || to_int32(text, &n) != 0) {
    return false;
  }
  *value = n;
  return true;
}

}  // namespace etc
