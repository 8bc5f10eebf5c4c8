// The two numbers a language goes by: its code (the setting stored in the
// device information and in SystemInfo) and its index (0-30), which names
// its caption position in the layout and its language string file.
#pragma once

constexpr int LANGUAGE_COUNT = 31;

// The code of an index; 1 (English) for an index outside the table.
int LangIndexToCode(int index);
// The index of a code; 0 (English) for a code outside the table.
int LangCodeToIndex(int code);
// The charset captions of the index are written in; English's for an index
// outside the table.
const char* LangCharsetName(int index);
// The languages of codes 2 to 5 are written in double-byte charsets.
inline bool IsDoubleByteLanguage(int code) { return code >= 2 && code <= 5; }
