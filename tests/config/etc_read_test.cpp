// Reading etc files: every case runs through the file reader and through a
// loaded object, which must answer alike.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/etc_object_ptr.h"
#include "lumgui.h"
#include "support/temp_files.h"

namespace {

using testsupport::TempDir;
using testsupport::write_file;

class EtcReadTest : public ::testing::Test {
 protected:
  // Each call writes the same test.cfg, so a second call in a test replaces the content of the
  // first. Cases that load an object must do so before the next call.
  std::string file_with(std::string_view content) {
    std::string path = dir_.file("test.cfg");
    write_file(path, content);
    return path;
  }
  TempDir dir_;
};

// The expected value is checked on failure too: with rc -2 (no such section) or -3 (no such key)
// the buffer must hold an empty string.
struct ReadCase {
  const char* name;
  std::string file;
  const char* section;
  const char* key;
  int rc;
  const char* value;
};

TEST_F(EtcReadTest, HeadersKeysValuesAndCommentsAreToldApart) {
  // The long-line case has 1023 characters without an = followed at once by k=v. The reader takes
  // those 1023 as one line, so k=v counts as the start of the next one and is found as a key.
  const ReadCase cases[] = {
      {"blanks inside brackets", "[ menuinfo ]\nk=v\n", "menuinfo", "k", 0, "v"},
      {"no closing bracket", "[menuinfo\nk=v\n", "menuinfo", "k", 0, "v"},
      {"# ends a header", "[menu#info]\nk=v\n", "menu", "k", 0, "v"},
      {"# ends a header, whole name", "[menu#info]\nk=v\n", "menu#info", "k", -2, ""},
      {"value keeps blanks and ;", "[m]\n  win_width = 1024 ; note\n", "m", "win_width", 0, " 1024 ; note"},
      {"key without =", "[m]\nflag\n", "m", "flag", 0, ""},
      {"line starting with =", "[m]\n=v\n", "m", "", 0, "v"},
      {"case matters", "[m]\nwin_width=1\n", "m", "Win_Width", -3, ""},
      {"missing section", "[m]\nk=v\n", "n", "k", -2, ""},
      {"search stops at the next header", "[a]\n[b]\nk=v\n", "a", "k", -3, ""},
      {"comments skipped", "[m]\n# k=1\n ;k=2\nk=3\n", "m", "k", 0, "3"},
      {"first duplicate wins", "[m]\nk=1\nk=2\n[m]\nk=3\n", "m", "k", 0, "1"},
      {"CR LF and lone CR end lines", "[m]\r\na=1\rk=v\r\n", "m", "k", 0, "v"},
      {"a long line continues as a further line", "[m]\n" + std::string(1023, 'x') + "k=v\n", "m", "k", 0, "v"},
  };
  for (const ReadCase& c : cases) {
    std::string path = file_with(c.file);
    // Zeroing the buffer keeps the string comparison below well defined even if a reader were to
    // write nothing.
    char from_file[64] = {};
    EXPECT_EQ(GetValueFromEtcFile(path.c_str(), c.section, c.key, from_file, sizeof from_file - 1), c.rc) << c.name;
    EXPECT_STREQ(from_file, c.value) << c.name;

    ObjectPtr etc(LoadEtcFile(path.c_str()));
    ASSERT_TRUE(etc) << c.name;
    char from_object[64] = {};
    EXPECT_EQ(GetValueFromEtc(etc.get(), c.section, c.key, from_object, sizeof from_object - 1), c.rc) << c.name;
    EXPECT_STREQ(from_object, c.value) << c.name;
  }
}

// Many sections of one file read one after the other, in any order, and the
// same file rewritten in place at once with another content of the same
// size: every read answers from what the file holds then.
TEST_F(EtcReadTest, SectionsReadInAnyOrderFollowTheFileAsItIsNow) {
  // Folds the return code and the value into one string, so a single comparison covers both: "17"
  // for a value found, "rc -2" for a missing section.
  auto value_of = [](const std::string& path, const char* section) {
    char value[16] = {};
    const int rc = GetValueFromEtcFile(path.c_str(), section, "k", value, sizeof value);
    return rc == 0 ? std::string(value) : "rc " + std::to_string(rc);
  };
  std::string file;
  for (int i = 0; i < 40; ++i) file += "[s" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n# note\n";
  // A second [s7] near the end of the file must not win: the read of s7 below still expects 7,
  // even though later sections have been read before it.
  file += "[s7]\nk=second\n";
  const std::string path = file_with(file);
  // The order jumps from the last section back to the first and then about the middle, so a reader
  // that only went on from where its last search ended would miss sections.
  for (int i : {39, 0, 17, 7, 38, 1}) EXPECT_EQ(value_of(path, ("s" + std::to_string(i)).c_str()), std::to_string(i));
  EXPECT_EQ(value_of(path, "s40"), "rc -2");

  // The four contents are 16 bytes long each, and headers change name or place between them. [b]
  // at offset 0 turns into [c], for instance, and then [c] moves to offset 9. In the last content
  // k=4 stands on the header line itself and is no key, hence rc -3.
  struct Rewrite {
    const char* name;
    std::string content;
    std::vector<std::pair<const char*, std::string>> reads;
  } rewrites[] = {
      {"sections swapped", "[a]\nk=1\n[b]\nk=2\n", {{"a", "1"}, {"b", "2"}}},
      {"the same size, swapped back", "[b]\nk=2\n[a]\nk=1\n", {{"a", "1"}, {"b", "2"}}},
      {"a section renamed", "[c]\nk=2\n[a]\nk=1\n", {{"b", "rc -2"}, {"c", "2"}, {"a", "1"}}},
      {"a header moved into the middle", "[a]\nk=3\n\n[c]k=4\n", {{"c", "rc -3"}, {"a", "3"}}},
  };
  for (const Rewrite& r : rewrites) {
    // The size stays the same and the rewrite follows at once, so neither the size nor a coarse
    // modification time need tell the new content from the old. Positions kept from an earlier
    // read have to be checked against the file itself.
    write_file(path, r.content);
    for (const auto& [section, expected] : r.reads) EXPECT_EQ(value_of(path, section), expected) << r.name;
  }
}

TEST_F(EtcReadTest, KeysBeforeTheFirstHeaderBelongToNoSection) {
  std::string path = file_with("k=1\nj=2\n");
  char value[8] = {};
  // With a null section name the file reader finds j on the second line of a file that has no
  // header. The loaded object has no place for such lines, so its section count stays 0.
  EXPECT_EQ(GetValueFromEtcFile(path.c_str(), nullptr, "j", value, sizeof value), 0);
  EXPECT_STREQ(value, "2");
  ObjectPtr etc(LoadEtcFile(path.c_str()));
  ASSERT_TRUE(etc);
  EXPECT_EQ(etc->section_count, 0);
}

TEST_F(EtcReadTest, UnreadableFilesAndNullArguments) {
  char value[8];
  std::string missing = dir_.file("missing.cfg");
  // A file that cannot be opened gives -1, as null arguments do below, while one that opens but
  // fails on reading gives -5. The loader has no code to return and answers null in both cases.
  EXPECT_EQ(GetValueFromEtcFile(missing.c_str(), "m", "k", value, sizeof value), -1);
  EXPECT_EQ(LoadEtcFile(missing.c_str()), nullptr);
  EXPECT_EQ(GetValueFromEtcFile(file_with("[m]\n").c_str(), "m", "k", nullptr, 8), -1);
  EXPECT_EQ(GetValueFromEtc(nullptr, "m", "k", value, sizeof value), -1);
  EXPECT_EQ(GetValueFromEtcSec(nullptr, "k", value, sizeof value), -7);
  // A directory opens but cannot be read.
  EXPECT_EQ(GetValueFromEtcFile(dir_.path().c_str(), "m", "k", value, sizeof value), -5);
  EXPECT_EQ(LoadEtcFile(dir_.path().c_str()), nullptr);
}

// The stored number is checked for rc -6 as well: an out-of-range value still stores the nearest
// limit of int.
struct IntReadCase {
  const char* value;
  int rc;
  int stored;
};

TEST_F(EtcReadTest, IntegersConvertWithBaseZeroIntoThirtyTwoBits) {
  // Base zero takes the radix from the prefix, so 010 is octal 8. Conversion stops at the first
  // character that is no digit, and text without digits gives 0 with rc 0. 99999999999 fits a
  // 64-bit long but not an int, while the thirty nines overflow both; the two must end alike.
  const IntReadCase cases[] = {
      {"0x1F", 0, 31},
      {"010", 0, 8},
      {" 12abc", 0, 12},
      {"abc", 0, 0},
      {"-7", 0, -7},
      {"99999999999", -6, INT_MAX},
      {"-99999999999", -6, INT_MIN},
      {"999999999999999999999999999999", -6, INT_MAX},
  };
  for (const IntReadCase& c : cases) {
    std::string path = file_with(std::string("[m]\nk=") + c.value + "\n");
    ObjectPtr etc(LoadEtcFile(path.c_str()));
    ASSERT_TRUE(etc);
    // 12345 is not among the expected results, so a reader that returns the right code but stores
    // nothing is noticed.
    int from_file = 12345, from_object = 12345, from_section = 12345;
    EXPECT_EQ(GetIntValueFromEtcFile(path.c_str(), "m", "k", &from_file), c.rc) << c.value;
    EXPECT_EQ(GetIntValueFromEtc(etc.get(), "m", "k", &from_object), c.rc) << c.value;
    EXPECT_EQ(GetIntValueFromEtcSec(FindSectionInEtc(etc.get(), "m", 0), "k", &from_section), c.rc) << c.value;
    EXPECT_EQ(from_file, c.stored) << c.value;
    EXPECT_EQ(from_object, c.stored) << c.value;
    EXPECT_EQ(from_section, c.stored) << c.value;
  }
}

TEST_F(EtcReadTest, LongIntegerValuesAreConvertedFromTheirLeadingPart) {
  // Sixty characters fill the 50-character read buffer; reading past it would
  // trip the address sanitizer.
  std::string path = file_with("[m]\nk=42" + std::string(58, '7') + "\nz=42" + std::string(58, 'x') + "\n");
  ObjectPtr etc(LoadEtcFile(path.c_str()));
  ASSERT_TRUE(etc);
  int value = 0;
  EXPECT_EQ(GetIntValueFromEtcFile(path.c_str(), "m", "k", &value), -6);
  EXPECT_EQ(value, INT_MAX);
  EXPECT_EQ(GetIntValueFromEtcFile(path.c_str(), "m", "z", &value), 0);
  EXPECT_EQ(value, 42);
  // The file read has just left 42 here. Without the reset, an object read that stored nothing
  // would pass.
  value = 0;
  EXPECT_EQ(GetIntValueFromEtc(etc.get(), "m", "z", &value), 0);
  EXPECT_EQ(value, 42);
}

TEST_F(EtcReadTest, FailedIntegerReadsStoreNothing) {
  std::string path = file_with("[m]\nk=1\n");
  ObjectPtr etc(LoadEtcFile(path.c_str()));
  // One check of 77 after the three calls is enough, since none of them may write. This differs
  // from rc -6, where a limit is stored.
  int value = 77;
  EXPECT_EQ(GetIntValueFromEtcFile(path.c_str(), "m", "none", &value), -3);
  EXPECT_EQ(GetIntValueFromEtcFile(path.c_str(), "none", "k", &value), -2);
  EXPECT_EQ(GetIntValueFromEtc(etc.get(), "m", "none", &value), -3);
  EXPECT_EQ(value, 77);
}

struct BufferCase {
  const char* key;
  int len;
  int rc;
  const char* value;
};

// The buffer holds len bytes: a value is cut to len - 1 of them and always
// terminated, a failed read leaves an empty string, and nothing past the
// terminator is written.
TEST_F(EtcReadTest, ValuesAreCutToTheBufferAndAlwaysTerminated) {
  std::string path = file_with("[m]\nk=abcdef\n");
  ObjectPtr etc(LoadEtcFile(path.c_str()));
  ASSERT_TRUE(etc);
  // The section belongs to the loaded object, so it may be used only while etc is alive.
  EtcSection* sec = FindSectionInEtc(etc.get(), "m", 0);
  // The length counts the terminator: 7 is the exact fit for the six letters, 6 gives "abcde" and
  // 1 leaves room for the terminator alone. A cut value still returns 0, so callers of these
  // readers cannot tell from the code that it was cut.
  const BufferCase cases[] = {
      {"k", 1, 0, ""},       {"k", 4, 0, "abc"},    {"k", 6, 0, "abcde"},
      {"k", 7, 0, "abcdef"}, {"k", 9, 0, "abcdef"}, {"none", 9, -3, ""},
  };
  for (const BufferCase& c : cases) {
    // Wrapping the three readers in one signature lets the same checks run on each. The lambdas
    // hold references to the current case and must not outlive this pass of the loop.
    const std::pair<const char*, std::function<int(char*)>> readers[] = {
        {"file", [&](char* b) { return GetValueFromEtcFile(path.c_str(), "m", c.key, b, c.len); }},
        {"object", [&](char* b) { return GetValueFromEtc(etc.get(), "m", c.key, b, c.len); }},
        {"section", [&](char* b) { return GetValueFromEtcSec(sec, c.key, b, c.len); }},
    };
    for (const auto& [reader, read] : readers) {
      // The longest length in the table is 9, so at least one byte of the ten lies outside what
      // the reader may use.
      char buffer[10];
      std::memset(buffer, '#', sizeof buffer);
      EXPECT_EQ(read(buffer), c.rc) << reader << ", len " << c.len;
      // For length 4 the ten bytes must be abc, the terminator and six untouched # marks.
      // Comparing whole arrays instead of C strings shows writes past the terminator.
      std::string expected = std::string(c.value) + '\0';
      expected.resize(sizeof buffer, '#');
      EXPECT_EQ(std::string(buffer, sizeof buffer), expected) << reader << ", len " << c.len;
    }
  }
}

}  // namespace
