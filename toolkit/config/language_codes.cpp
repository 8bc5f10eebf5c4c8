// The language table's codes, by index.
#include "config/language_codes.h"

namespace {

// Translates between a language's index, its code and its charset name, using two tables in the
// same index order and a linear search for the way back. Index 22, for example, is code 5 with
// charset EUC-KR, and code 5 leads back to index 22.
constexpr int kCodeOfIndex[LANGUAGE_COUNT] = {
    1,  2, 20, 21, 25, 32, 33, 34, 39, 59, 41, 42, 52, 53, 54, 50,
    28, 4, 16, 46, 38, 51, 5,  3,  10, 45, 8,  22, 40, 29, 31,
};

constexpr const char* kCharsetOfIndex[LANGUAGE_COUNT] = {
    "ISO8859-1",  "GB2312-0",   "ISO8859-5", "ISO8859-5", "ISO8859-2", "ISO8859-7", "ISO8859-1", "ISO8859-9",
    "ISO8859-2",  "ISO8859-2",  "ISO8859-1", "ISO8859-2", "ISO8859-1", "ISO8859-1", "ISO8859-1", "UTF-8",
    "ISO8859-9",  "JISX0208-1", "ISO8859-1", "ISO8859-1", "ISO8859-1", "ISO8859-1", "EUC-KR",    "BIG5",
    "ISO8859-11", "ISO8859-4",  "UTF-8",     "ISO8859-2", "ISO8859-2", "ISO8859-2", "ISO8859-8",
};

}  // namespace

int LangIndexToCode(int index) { return index >= 0 && index < LANGUAGE_COUNT ? kCodeOfIndex[index] : 1; }

int LangCodeToIndex(int code) {
  for (int index = 0; index < LANGUAGE_COUNT; ++index)
    if (kCodeOfIndex[index] == code) return index;
  // Code 1 also answers 0, so a caller cannot tell an unknown code from English by the result.
  return 0;
}

const char* LangCharsetName(int index) { return kCharsetOfIndex[index >= 0 && index < LANGUAGE_COUNT ? index : 0]; }
