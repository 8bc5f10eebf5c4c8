// Device-font names: six fields separated by '-', type-family-style-width-
// height-charsets, the last a comma-separated charset list whose first entry
// is the font's own charset (charset names contain '-' themselves, so the
// sixth field is the whole rest). Every parser writes a terminated string of
// at most size - 1 characters and answers false when its field is missing.
#pragma once
#include <cstdint>

constexpr int FONT_STYLE_LETTERS = 6;
constexpr int CHARSET_LIST_SIZE = 80;  // 79 characters kept

// FONTTYPE_* of a type name, case ignored; -1 for anything else.
int FontTypeFromName(const char* type);
// Style bits of the six letters weight, slant, flip, other, underline and
// struck-out; -1 when a weight, slant, underline or struck-out letter is not
// one of theirs (unknown flip and other letters add nothing).
int FontStyleFromLetters(const char letters[FONT_STYLE_LETTERS]);

// The characters before the first '-'; false without one.
bool ParseFontNameType(const char* name, char* type, int size);
// The field after the first '-', up to the next '-' or the end.
bool ParseFontNameFamily(const char* name, char* family, int size);
// The six characters after the second '-' (fewer when the name ends).
bool ParseFontNameStyleText(const char* name, char letters[FONT_STYLE_LETTERS + 1]);
// Style bits of the name; -1 for fewer than three fields or a bad letter.
int ParseFontNameStyle(const char* name);
// Width and height fields as decimal numbers; -1 when the field is missing,
// not a number below 65536, or not followed by '-'.
int ParseFontNameWidth(const char* name);
int fontGetHeightFromName(const char* name);
// The first entry of the charset list.
bool ParseFontNameCharset(const char* name, char* charset, int size);
// The entry after the first ','; false when there is none.
bool ParseFontNameSecondCharset(const char* name, char* charset, int size);
// The whole charset list.
bool ParseFontNameCharsetList(const char* name, char* list, int size);
// Entry k (from 0) of a charset list; false when the list is shorter.
bool ParseCharsetListItem(const char* list, int k, char* charset, int size);
