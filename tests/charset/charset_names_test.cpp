// Finding charsets by name: aliases, list order, exact canonical names.
#include <gtest/gtest.h>

#include <string>

#include "charset/charset_support.h"

namespace {

// Looks charsets up by name in two ways and compares the canonical name of the record that comes
// back. FindCharset goes through the charsets' own name tests, so it takes aliases and loose
// spellings, while FindCharsetByName takes canonical names in either case. The alias and canonical
// tables share one row type, in which a null result stands for a miss. The last test runs both
// lookups over a written-out list of canonical names.
struct NameCase {
  const char* name;
  const char* found;  // canonical name, or null for none
};

// Names any name test accepts; the first charset of the list wins.
const NameCase kAliases[] = {
    {"latin1", "ISO8859-1"},
    {"iso8859-1", "ISO8859-1"},
    {"ISO8859-1", "ISO8859-1"},
    {"ISO-8859-1", "ISO8859-1"},
    {"ISO8859-15", "ISO8859-15"},
    {"ISO8859-16", "ISO8859-16"},
    {"ISO8859-10", "ISO8859-10"},
    {"ISO8859-11", "ISO8859-11"},
    {"ISO8859-13", "ISO8859-13"},
    {"ISO8859-14", "ISO8859-14"},
    {"latin2", "ISO8859-2"},
    {"LATIN3", "ISO8859-3"},
    {"Latin4", "ISO8859-4"},
    {"cyrillic", "ISO8859-5"},
    {"arabic", "ISO8859-6"},
    {"greek", "ISO8859-7"},
    {"hebrew", "ISO8859-8"},
    {"latin5", "ISO8859-9"},
    {"latin6", "ISO8859-10"},
    {"latin7", "ISO8859-13"},
    {"latin8", "ISO8859-14"},
    {"latin9", "ISO8859-15"},
    {"latin10", "ISO8859-16"},
    {"tis620", "ISO8859-11"},
    {"TIS-620", "ISO8859-11"},
    {"ascii", "US-ASCII"},
    {"US-ASCII", "US-ASCII"},
    {"GB2312", "GBK"},
    {"GB2312-0", "GBK"},
    {"gbk", "GBK"},
    {"GB18030", "GB18030-0"},
    {"gb18030-0", "GB18030-0"},
    {"big5", "BIG5"},
    {"BIG5-HKSCS", "BIG5"},
    {"EUC-KR", "EUC-KR"},
    {"KSC5601-0", "EUC-KR"},
    {"ksc5601.1987-0", "EUC-KR"},
    {"JISX0201-0", "JISX0201-0"},
    {"JISX0201-1", "JISX0201-1"},
    {"JISX0208-0", "JISX0208-0"},
    {"euc-jp", "JISX0208-0"},
    {"JISX0208-1", "JISX0208-1"},
    {"shift_jis", "JISX0208-1"},
    {"Shift-JIS", "JISX0208-1"},
    {"utf-8", "UTF-8"},
    {"UTF8", "UTF-8"},
    {"KSC5601", nullptr},
    {"JISX0201", nullptr},
    {"latin", nullptr},
    {"8859-1", nullptr},
    {"", nullptr},
    {"koi8-r", nullptr},
};

// Keeps a miss as null, which EXPECT_STREQ can compare: two nulls are equal, null against a string
// fails.
const char* NameOf(const Charset* charset) { return charset ? charset->name : nullptr; }

TEST(FindCharset, TakesTheFirstCharsetWhoseNameTestAccepts) {
  for (const NameCase& c : kAliases) {
    const Charset* found = FindCharset(c.name);
    if (c.found) {
      // Must be an ASSERT, because the next line dereferences the record.
      ASSERT_NE(found, nullptr) << c.name;
      EXPECT_STREQ(found->name, c.found) << c.name;
    } else {
      EXPECT_EQ(found, nullptr) << c.name << " found " << NameOf(found);
    }
  }
  EXPECT_EQ(FindCharset(nullptr), nullptr);
}

TEST(FindCharset, ReadsOnlyTheFirstFifteenCharacters) {
  // Eleven x's and "UTF8" make fifteen characters, so the match may stand at the very end of what
  // is read. A twelfth x pushes the '8' out to the sixteenth place and the name is lost.
  EXPECT_STREQ(NameOf(FindCharset("xxxxxxxxxxxUTF8")), "UTF-8");
  EXPECT_EQ(FindCharset("xxxxxxxxxxxxUTF8"), nullptr);
}

// "GB2312-0" gives its own record here, though FindCharset answers GBK for it. The row with a
// trailing space shows that the whole name has to match, not just its start.
TEST(FindCharsetByName, ComparesCanonicalNamesUpperCased) {
  const NameCase cases[] = {
      {"iso8859-1", "ISO8859-1"},
      {"GB2312-0", "GB2312-0"},
      {"gbk", "GBK"},
      {"utf-8", "UTF-8"},
      {"jisx0201-0", "JISX0201-0"},
      {"latin1", nullptr},
      {"UTF8", nullptr},
      {"GB2312", nullptr},
      {"ISO8859-1 ", nullptr},
      {"", nullptr},
  };
  for (const NameCase& c : cases) EXPECT_STREQ(NameOf(FindCharsetByName(c.name)), c.found) << c.name;
  EXPECT_EQ(FindCharsetByName(nullptr), nullptr);
}

// Every canonical name finds its own record both ways, and each name test
// accepts its own canonical name.
TEST(FindCharset, EveryCanonicalNameIsAccepted) {
  // A charset added to the library is covered here only once its name joins this list.
  const char* names[] = {"US-ASCII",   "ISO8859-16", "ISO8859-15", "ISO8859-14", "ISO8859-13", "ISO8859-11",
                         "ISO8859-10", "ISO8859-9",  "ISO8859-8",  "ISO8859-7",  "ISO8859-6",  "ISO8859-5",
                         "ISO8859-4",  "ISO8859-3",  "ISO8859-2",  "ISO8859-1",  "GB18030-0",  "GBK",
                         "GB2312-0",   "BIG5",       "EUC-KR",     "JISX0201-0", "JISX0208-0", "JISX0201-1",
                         "JISX0208-1", "UTF-8"};
  for (const char* name : names) {
    const Charset* charset = FindCharsetByName(name);
    ASSERT_NE(charset, nullptr) << name;
    // NameTest answers 0 for a name it accepts, as strcmp does, so its result must not be read as
    // a boolean.
    EXPECT_EQ(charset->NameTest(name), 0) << name;
    // GB2312-0 alone is taken by GBK, which stands before it.
    EXPECT_STREQ(NameOf(FindCharset(name)), std::string(name) == "GB2312-0" ? "GBK" : name);
  }
}

}  // namespace
