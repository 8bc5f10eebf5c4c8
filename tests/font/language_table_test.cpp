// The language table: index, code and charset of every language.
#include <gtest/gtest.h>

#include "config/language_codes.h"

namespace {

struct Language {
  int index;
  int code;
  const char* charset;
};

// Codes are neither sorted nor contiguous, but each occurs once, which the lookup from code back
// to index depends on. Charsets repeat, as ISO8859-5 does at indexes 2 and 3, so a charset does
// not identify a language.
constexpr Language kTable[] = {
    {0, 1, "ISO8859-1"},   {1, 2, "GB2312-0"},    {2, 20, "ISO8859-5"},  {3, 21, "ISO8859-5"},  {4, 25, "ISO8859-2"},
    {5, 32, "ISO8859-7"},  {6, 33, "ISO8859-1"},  {7, 34, "ISO8859-9"},  {8, 39, "ISO8859-2"},  {9, 59, "ISO8859-2"},
    {10, 41, "ISO8859-1"}, {11, 42, "ISO8859-2"}, {12, 52, "ISO8859-1"}, {13, 53, "ISO8859-1"}, {14, 54, "ISO8859-1"},
    {15, 50, "UTF-8"},     {16, 28, "ISO8859-9"}, {17, 4, "JISX0208-1"}, {18, 16, "ISO8859-1"}, {19, 46, "ISO8859-1"},
    {20, 38, "ISO8859-1"}, {21, 51, "ISO8859-1"}, {22, 5, "EUC-KR"},     {23, 3, "BIG5"},       {24, 10, "ISO8859-11"},
    {25, 45, "ISO8859-4"}, {26, 8, "UTF-8"},      {27, 22, "ISO8859-2"}, {28, 40, "ISO8859-2"}, {29, 29, "ISO8859-2"},
    {30, 31, "ISO8859-8"},
};
// A change of LANGUAGE_COUNT without a matching row here stops the build.
static_assert(std::size(kTable) == LANGUAGE_COUNT);

TEST(LanguageTableTest, EveryIndexHasItsCodeAndCharset) {
  for (const Language& l : kTable) {
    EXPECT_EQ(LangIndexToCode(l.index), l.code) << "index " << l.index;
    EXPECT_EQ(LangCodeToIndex(l.code), l.index) << "code " << l.code;
    EXPECT_STREQ(LangCharsetName(l.index), l.charset) << "index " << l.index;
  }
}

// Outside the table everything falls back on English.
TEST(LanguageTableTest, UnknownIndexesAndCodesAreEnglish) {
  // The table covers 0 to 30, so -1 and 31 are the nearest indexes outside it at either end.
  for (int index : {-1, 31, 64}) {
    EXPECT_EQ(LangIndexToCode(index), 1) << "index " << index;
    EXPECT_STREQ(LangCharsetName(index), "ISO8859-1") << "index " << index;
  }
  // The result here is an index, so English is 0, whereas its code above is 1.
  for (int code : {0, 56, -3, 1000}) EXPECT_EQ(LangCodeToIndex(code), 0) << "code " << code;
}

}  // namespace
