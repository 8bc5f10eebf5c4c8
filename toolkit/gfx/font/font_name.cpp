// Parsing device-font names and their style letters.
#include "gfx/font/font_name.h"

#include <strings.h>

#include <cstring>
#include <string_view>

#include "lumgui/font.h"

namespace {

// Splits device-font names into six fields parted by '-': type, family, style letters, width,
// height and a comma-separated charset list. The parsers find their field through name_field, then
// copy it into the caller's buffer or turn it into a number or style bits. The charset parsers
// copy the whole list first and pick one item from the copy. A missing field gives false or -1.
constexpr int kFields = 6;

// text points into the parsed name, so it lasts no longer than the name does. The type and number
// fields count only when a separator closes them; the family may end the name.
struct Field {
  std::string_view text;
  bool ends_with_separator;
};

// Field k (0-5) of the name; the last takes the rest of the name. False when
// the name has fewer than k separators.
bool name_field(const char* name, int k, Field* field) {
  if (!name) return false;
  std::string_view rest(name);
  for (int i = 0; i < k; ++i) {
    size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return false;
    rest.remove_prefix(dash + 1);
  }
  // Dashes in the last field are part of it, so a charset such as "ISO8859-1" stays whole.
  size_t end = k == kFields - 1 ? std::string_view::npos : rest.find('-');
  field->ends_with_separator = end != std::string_view::npos;
  field->text = rest.substr(0, end);
  return true;
}

// Needs a size of at least 1 for the terminator; longer text is cut without a sign to the caller.
void copy_cut(std::string_view text, char* out, int size) {
  size_t n = std::min(text.size(), size_t(size - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

int number_field(const char* name, int k) {
  Field field;
  if (!name_field(name, k, &field) || !field.ends_with_separator || field.text.empty()) return -1;
  int value = 0;
  for (char c : field.text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
    // Tested after each digit, so value never passes 655359 and cannot overflow an int, however
    // long the field is.
    if (value > 0xFFFF) return -1;
  }
  return value;
}

struct Letter {
  char letter;
  uint32_t bits;
};

constexpr Letter kWeights[] = {{'r', 0}, {'c', 1}, {'b', 2}, {'k', 4}, {'d', 6}, {'l', 0x10}, {'m', 0x20}};
constexpr Letter kSlants[] = {{'r', 0}, {'i', 0x100}, {'o', 0x200}, {'*', 0xF00}};
constexpr Letter kFlips[] = {{'H', 0x1000}, {'V', 0x2000}, {'T', 0x3000}};
constexpr Letter kOthers[] = {{'S', 0x10000}, {'N', 0x20000}, {'K', 0x40000}, {'R', 0x60000}};
constexpr Letter kUnderlines[] = {{'u', 0x100000}, {'n', 0}, {'*', 0xF00000}};
constexpr Letter kStruckOuts[] = {{'s', 0x1000000}, {'n', 0}, {'*', 0xF000000}};

template <size_t N>
bool letter_bits(const Letter (&table)[N], char letter, uint32_t* bits) {
  for (const Letter& l : table) {
    if (l.letter == letter) {
      *bits |= l.bits;
      return true;
    }
  }
  return false;
}

}  // namespace

int FontTypeFromName(const char* type) {
  static constexpr struct {
    const char* name;
    int type;
  } kTypes[] = {
      {"rbf", FONTTYPE_RBF}, {"vbf", FONTTYPE_VBF}, {"ttf", FONTTYPE_TTF}, {"t1f", FONTTYPE_T1F}, {"*", FONTTYPE_ANY}};
  if (!type) return -1;
  for (const auto& t : kTypes)
    if (strcasecmp(type, t.name) == 0) return t.type;
  return -1;
}

int FontStyleFromLetters(const char letters[FONT_STYLE_LETTERS]) {
  if (!letters) return -1;
  uint32_t bits = 0;
  if (!letter_bits(kWeights, letters[0], &bits) || !letter_bits(kSlants, letters[1], &bits)) return -1;
  // Unknown letters in these two places add no bits, while in the other four they fail the whole
  // style. "biHSus" gives 0x1111101, one hex digit for each letter's group.
  letter_bits(kFlips, letters[2], &bits);
  letter_bits(kOthers, letters[3], &bits);
  if (!letter_bits(kUnderlines, letters[4], &bits) || !letter_bits(kStruckOuts, letters[5], &bits)) return -1;
  return int(bits);
}

bool ParseFontNameType(const char* name, char* type, int size) {
  Field field;
  if (!name_field(name, 0, &field) || !field.ends_with_separator) return false;
  copy_cut(field.text, type, size);
  return true;
}

bool ParseFontNameFamily(const char* name, char* family, int size) {
  Field field;
  if (!name_field(name, 1, &field)) return false;
  copy_cut(field.text, family, size);
  return true;
}

bool ParseFontNameStyleText(const char* name, char letters[FONT_STYLE_LETTERS + 1]) {
  Field field;
  if (!name_field(name, 2, &field)) return false;
  // The six letters are taken as they stand, a separator among them too.
  std::string_view from(field.text.data());
  copy_cut(from.substr(0, FONT_STYLE_LETTERS), letters, FONT_STYLE_LETTERS + 1);
  return true;
}

int ParseFontNameStyle(const char* name) {
  // Zero-filled because a short name may supply fewer than six letters: after "br" the fifth is 0,
  // which matches no underline letter, and the style is -1.
  char letters[FONT_STYLE_LETTERS + 1] = {};
  if (!ParseFontNameStyleText(name, letters)) return -1;
  return FontStyleFromLetters(letters);
}

int ParseFontNameWidth(const char* name) { return number_field(name, 3); }

int fontGetHeightFromName(const char* name) { return number_field(name, 4); }

bool ParseFontNameCharset(const char* name, char* charset, int size) {
  char list[CHARSET_LIST_SIZE];
  return ParseFontNameCharsetList(name, list, sizeof list) && ParseCharsetListItem(list, 0, charset, size);
}

bool ParseFontNameSecondCharset(const char* name, char* charset, int size) {
  char list[CHARSET_LIST_SIZE];
  return ParseFontNameCharsetList(name, list, sizeof list) && ParseCharsetListItem(list, 1, charset, size);
}

bool ParseFontNameCharsetList(const char* name, char* list, int size) {
  Field field;
  if (!name_field(name, kFields - 1, &field)) return false;
  copy_cut(field.text, list, size);
  return true;
}

bool ParseCharsetListItem(const char* list, int k, char* charset, int size) {
  if (!list || k < 0) return false;
  std::string_view rest(list);
  for (int i = 0; i < k; ++i) {
    size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return false;
    rest.remove_prefix(comma + 1);
  }
  // For the last item find gives npos, and substr then takes the rest: in "A,B" item 1 is "B", and
  // item 2 has already failed above.
  copy_cut(rest.substr(0, rest.find(',')), charset, size);
  return true;
}
