// The input-method configuration read at start-up.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "lumgui.h"
#include "support/temp_files.h"

namespace {

// Points the system configuration at a scratch file for one test.
class ImeConfigTest : public ::testing::Test {
 protected:
  // ETCFILEPATH is a shared array, so its old text is copied out before the scratch path replaces
  // it; TearDown writes it back, or later tests would go on reading the scratch file.
  void SetUp() override {
    saved_path_ = ETCFILEPATH;
    std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", dir_.file("1024x768.cfg").c_str());
  }
  void TearDown() override { std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", saved_path_.c_str()); }

  // Clears ImeTables before the load, so a value left by an earlier call in the same test cannot
  // pass for a fresh one. Only LoadImeConfig runs while stdout is captured, which keeps other
  // output out of printed_.
  int load(const std::string& imeinfo) {
    testsupport::write_file(ETCFILEPATH, "[imeinfo]\n" + imeinfo);
    ImeTables = ImeConfig{};
    testing::internal::CaptureStdout();
    int result = LoadImeConfig();
    printed_ = testing::internal::GetCapturedStdout();
    return result;
  }

  testsupport::TempDir dir_;
  std::string saved_path_;
  std::string printed_;
};

TEST_F(ImeConfigTest, ReadsThePathAndTheTables) {
  ASSERT_EQ(load("imetabpath=../ime/\nimenumber=2\nime0=pinyin\nime1=wubi\n"), 1);
  EXPECT_STREQ(ImeTables.table_path, "../ime/");
  EXPECT_EQ(ImeTables.table_count, 2);
  EXPECT_STREQ(ImeTables.table_names[0], "pinyin");
  EXPECT_STREQ(ImeTables.table_names[1], "wubi");
  EXPECT_EQ(printed_, "");
}

// A count of zero or below asks for no ime0 line and still succeeds; -3 ends up as a table count
// of 0.
TEST_F(ImeConfigTest, NoInputMethodSucceeds) {
  EXPECT_EQ(load("imetabpath=x\nimenumber=0\n"), 1);
  EXPECT_EQ(load("imetabpath=x\nimenumber=-3\n"), 1);
  EXPECT_EQ(ImeTables.table_count, 0);
}

// Each case fails on a different key. 6 is one past the limit of 5, and the last case announces
// two tables but names only ime0, so ime1 is the one not found.
TEST_F(ImeConfigTest, EachMissingOrWrongKeyFailsWithItsLine) {
  const struct {
    const char* imeinfo;
    const char* printed;
  } cases[] = {
      {"imenumber=1\nime0=a\n", "IME: Get imetab file path error!\n"},
      {"imetabpath=x\n", "IME: Get imetab imenumber error!\n"},
      {"imetabpath=x\nimenumber=6\n", "IME: imenumber error, imenumber > 5!\n"},
      {"imetabpath=x\nimenumber=2\nime0=a\n", "IME: Get imetab imeitem error!\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(load(c.imeinfo), 0) << c.imeinfo;
    EXPECT_EQ(printed_, c.printed) << c.imeinfo;
  }
}

struct LongValueCase {
  const char* what;
  std::string path, number, name;
  const char* printed;  // empty: loaded
};

// The path and the names name a folder and files, and a cut number is another
// number: a value longer than its field fails. Such paths do not fit a line of
// a file, so these configurations are loaded objects.
TEST_F(ImeConfigTest, ValuesLongerThanTheirFieldsFail) {
  // Fifty characters that still mean 1. The failing case puts one more zero in front, which leaves
  // the number the same, so only its length of 51 can be refused.
  const std::string longest_number = std::string(49, '0') + "1";
  const LongValueCase cases[] = {
      {"every value at its limit", std::string(IME_PATH_MAX, 'p'), longest_number, std::string(IME_NAME_MAX, 'n'), ""},
      {"path too long", std::string(IME_PATH_MAX + 1, 'p'), "1", "n", "IME: Get imetab file path error!\n"},
      {"number too long", "p", "0" + longest_number, "n", "IME: Get imetab imenumber error!\n"},
      {"name too long", "p", "1", std::string(IME_NAME_MAX + 1, 'n'), "IME: Get imetab imeitem error!\n"},
  };
  for (const LongValueCase& c : cases) {
    hSysEtc = LoadEtcFile(nullptr);
    // With a length of 0 GetValueFromEtc stores the value instead of reading it. The pairs are
    // copied, which gives value.data() a writable buffer.
    for (auto [key, value] : {std::pair{"imetabpath", c.path}, {"imenumber", c.number}, {"ime0", c.name}}) {
      ASSERT_EQ(GetValueFromEtc(hSysEtc, "imeinfo", key, value.data(), 0), 0);
    }
    ImeTables = ImeConfig{};
    testing::internal::CaptureStdout();
    int result = LoadImeConfig();
    std::string printed = testing::internal::GetCapturedStdout();
    UnloadSystemEtc();
    EXPECT_EQ(printed, c.printed) << c.what;
    if (*c.printed) {
      EXPECT_EQ(result, 0) << c.what;
      // In the case of the long name the number 1 is valid by itself, yet the count must read 0
      // after the failure.
      EXPECT_EQ(ImeTables.table_count, 0) << c.what;
      continue;
    }
    EXPECT_EQ(result, 1) << c.what;
    EXPECT_EQ(std::string(ImeTables.table_path), c.path) << c.what;
    EXPECT_EQ(ImeTables.table_count, 1) << c.what;
    EXPECT_EQ(std::string(ImeTables.table_names[0]), c.name) << c.what;
  }
}

}  // namespace
