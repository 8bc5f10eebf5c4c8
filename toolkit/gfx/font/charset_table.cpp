// The list of charsets and the look-ups by name. Look-ups return the first
// charset that accepts a name, so the order matters: the ISO 8859 parts stand
// with the larger numbers first, so that "ISO8859-15" is not taken for
// ISO8859-1, and GBK before GB2312-0, which both accept "GB2312".
#include <array>
#include <cctype>
#include <cstring>

#include "gfx/font/charset_internal.h"

namespace {

constexpr std::array<const Charset*, 26> kCharsets = {
    &CharsetUsAscii,    &CharsetIso8859_16, &CharsetIso8859_15, &CharsetIso8859_14, &CharsetIso8859_13,
    &CharsetIso8859_11, &CharsetIso8859_10, &CharsetIso8859_9,  &CharsetIso8859_8,  &CharsetIso8859_7,
    &CharsetIso8859_6,  &CharsetIso8859_5,  &CharsetIso8859_4,  &CharsetIso8859_3,  &CharsetIso8859_2,
    &CharsetIso8859_1,  &CharsetGb18030,    &CharsetGbk,        &CharsetGb2312,     &CharsetBig5,
    &CharsetEucKr,      &CharsetJisX0201_0, &CharsetJisX0208_0, &CharsetJisX0201_1, &CharsetJisX0208_1,
    &CharsetUtf8,
};

using UpperName = std::array<char, kCharsetNameLength + 1>;

UpperName Upper(const char* name) {
  UpperName upper{};
  for (int i = 0; name && i < kCharsetNameLength && name[i]; ++i)
    upper[size_t(i)] = char(std::toupper(static_cast<unsigned char>(name[i])));
  return upper;
}

}  // namespace

int TestCharsetName(const char* name, std::initializer_list<NameParts> forms) {
  const UpperName upper = Upper(name);
  for (const NameParts& parts : forms) {
    bool all = true;
    for (const char* part : parts) all = all && std::strstr(upper.data(), part);
    if (all) return 0;
  }
  return 1;
}

const Charset* FindCharset(const char* name) {
  if (!name) return nullptr;
  for (const Charset* charset : kCharsets)
    if (charset->NameTest(name) == 0) return charset;
  return nullptr;
}

const Charset* FindCharsetByName(const char* name) {
  if (!name) return nullptr;
  const UpperName upper = Upper(name);
  for (const Charset* charset : kCharsets)
    if (std::strcmp(charset->name, upper.data()) == 0) return charset;
  return nullptr;
}
