// The toolkit's read of the system configuration into fixed buffers: every
// case runs against the loaded object and against the file, which must
// answer alike.
#include "config/etc_value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "lumgui.h"
#include "support/temp_files.h"

namespace {

using etc::ValueRead;

enum class Source { kObject, kFile };
const Source kSources[] = {Source::kObject, Source::kFile};
const char* name_of(Source s) { return s == Source::kObject ? "object" : "file"; }

class EtcValueTest : public ::testing::Test {
 protected:
  // The loaded object and the path are globals of the toolkit. Both are cleared, or the next test
  // would start with this one's configuration.
  void TearDown() override {
    UnloadSystemEtc();
    ETCFILEPATH[0] = '\0';
  }
  // The system configuration holds only [s] k=value.
  void configure(Source source, const std::string& value) {
    // Clearing both sources first leaves just the chosen one set afterwards, so a read cannot be
    // answered by the other.
    UnloadSystemEtc();
    ETCFILEPATH[0] = '\0';
    if (source == Source::kObject) {
      // A null path gives an empty object to fill. The call with length 0 then stores the value
      // instead of reading it, and it takes a writable buffer, which is why the string is copied.
      hSysEtc = LoadEtcFile(nullptr);
      std::string copy = value;
      ASSERT_EQ(GetValueFromEtc(hSysEtc, "s", "k", copy.data(), 0), 0);
    } else {
      std::string path = dir_.file("1024x768.cfg");
      testsupport::write_file(path, "[s]\nk=" + value + "\n");
      std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path.c_str());
    }
  }
  testsupport::TempDir dir_;
};

struct ValueCase {
  const char* what;
  const char* key;
  size_t size;
  ValueRead result;
  const char* stored;
};

// The value is "abcdef"; the buffer holds 10 bytes of which the reader may
// use size.
TEST_F(EtcValueTest, ValuesThatDoNotFitAreCutAndSaySo) {
  // The size includes the terminator: "abcdef" needs 7 bytes, so 7 is found whole and 6 is
  // reported as cut. With size 1 nothing of the value fits, yet the result is kTruncated and not
  // kNotFound.
  const ValueCase cases[] = {
      {"room to spare", "k", 10, ValueRead::kFound, "abcdef"},
      {"exactly filling the buffer", "k", 7, ValueRead::kFound, "abcdef"},
      {"one byte too long", "k", 6, ValueRead::kTruncated, "abcde"},
      {"much too long", "k", 3, ValueRead::kTruncated, "ab"},
      {"room for the terminator only", "k", 1, ValueRead::kTruncated, ""},
      {"missing key", "none", 10, ValueRead::kNotFound, ""},
  };
  for (Source source : kSources) {
    configure(source, "abcdef");
    for (const ValueCase& c : cases) {
      char buffer[10];
      std::memset(buffer, '#', sizeof buffer);
      EXPECT_EQ(etc::read_config_value("s", c.key, buffer, c.size), c.result) << name_of(source) << ": " << c.what;
      std::string expected = std::string(c.stored) + '\0';
      expected.resize(sizeof buffer, '#');
      EXPECT_EQ(std::string(buffer, sizeof buffer), expected) << name_of(source) << ": " << c.what;
    }
  }
}

TEST_F(EtcValueTest, AnEmptyBufferOrNoConfigurationFindsNothing) {
  char buffer[4] = {'#', '#', '#', '#'};
  // No configuration is set yet at this point, so the read finds nothing but still empties the
  // buffer. With size 0 below, not even the terminator may be written and the # has to survive.
  EXPECT_EQ(etc::read_config_value("s", "k", buffer, sizeof buffer), ValueRead::kNotFound);
  EXPECT_EQ(buffer[0], '\0');
  configure(Source::kObject, "abc");
  buffer[0] = '#';
  EXPECT_EQ(etc::read_config_value("s", "k", buffer, 0), ValueRead::kNotFound);
  EXPECT_EQ(buffer[0], '#');
  EXPECT_EQ(etc::read_config_value("s", "k", nullptr, 4), ValueRead::kNotFound);
}

struct ConfigIntCase {
  std::string value;
  bool read;
  int stored;
};

// Integers take up to 50 characters, as the public readers do, but a longer
// text fails rather than converting its first 50.
TEST_F(EtcValueTest, IntegersFailWhenTheirTextIsCutOrOutOfRange) {
  // 48 blanks and "42" make exactly 50 characters and convert. With 49 blanks the text has 51, and
  // its first 50 would wrongly read as 4, so the read fails.
  const ConfigIntCase cases[] = {
      {"0x1F", true, 31},
      {"-7", true, -7},
      {std::string(48, ' ') + "42", true, 42},
      {std::string(49, ' ') + "42", false, 77},
      {"1" + std::string(60, '0'), false, 77},
      {"99999999999", false, 77},
  };
  for (Source source : kSources) {
    for (const ConfigIntCase& c : cases) {
      configure(source, c.value);
      // 77 marks an untouched variable: a failed read stores nothing, even for an out-of-range
      // number, where the public integer readers store a limit.
      int value = 77;
      EXPECT_EQ(etc::read_config_int("s", "k", &value), c.read) << name_of(source) << ": " << c.value;
      EXPECT_EQ(value, c.stored) << name_of(source) << ": " << c.value;
    }
    int value = 77;
    EXPECT_FALSE(etc::read_config_int("s", "none", &value)) << name_of(source);
    EXPECT_EQ(value, 77) << name_of(source);
  }
}

}  // namespace
