// The one way captions become printf formats.
#include "core/pages/caption_format.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

bool is_flag(char c) { return c && std::strchr("-+ #0", c); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The kind letter of the conversion at p (just after '%'), moving p past
// it; '%' for "%%", 0 for a conversion that is not accepted.
char read_conversion(const char*& p) {
  if (*p == '%') {
    ++p;
    return '%';
  }
  while (is_flag(*p)) ++p;
  while (is_digit(*p)) ++p;
  if (*p == '.') {
    ++p;
    while (is_digit(*p)) ++p;
  }
  const char c = *p;
  if (!c) return 0;
  ++p;
  if (c == 's') return 's';
  if (c == 'd' || c == 'i') return 'd';
  return 0;
}

}  // namespace

bool caption_conversions_match(const char* caption, const char* expected) {
  if (!caption || !expected) return false;
  const char* want = expected;
  for (const char* p = caption; *p;) {
    if (*p++ != '%') continue;
    const char kind = read_conversion(p);
    if (kind == '%') continue;
    if (!kind || kind != *want) return false;
    ++want;
  }
  return *want == '\0';
}

int format_caption(char* out, size_t size, const char* caption, const char* expected, ...) {
  if (!out || size == 0) return 0;
  if (!caption) caption = "";
  if (!caption_conversions_match(caption, expected)) return std::snprintf(out, size, "%s", caption);
  va_list args;
  va_start(args, expected);
  const int written = std::vsnprintf(out, size, caption, args);
  va_end(args);
  return written;
}
