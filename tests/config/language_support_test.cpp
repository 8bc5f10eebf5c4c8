// The languages offered and the language the device starts in, over a
// simulated device record whose reads and writes are counted and string
// files of the test's own.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "lumgui.h"
#include "support/temp_files.h"

namespace {

// The stored record and the calls the toolkit makes on it. The copy handed
// out gets no defaults, so that the toolkit's own are seen.
struct FakeDevice {
  static DeviceInfo stored;
  static DeviceInfo copy;
  static int sessions;
  static int writes;
};
DeviceInfo FakeDevice::stored{};
DeviceInfo FakeDevice::copy{};
int FakeDevice::sessions = 0;
int FakeDevice::writes = 0;

class LanguageSupportTest : public testing::Test {
 protected:
  void SetUp() override {
    FakeDevice::stored = DeviceInfo{};
    FakeDevice::copy = DeviceInfo{};
    FakeDevice::sessions = FakeDevice::writes = 0;
    saved_mask_ = LanguageMask;
    AppServices services{};
    services.device_info = &FakeDevice::copy;
    services.get_device_info = [](DeviceInfo* out) { *out = FakeDevice::stored; };
    services.set_device_info = [](const DeviceInfo* in) {
      FakeDevice::stored = *in;
      ++FakeDevice::writes;
    };
    services.get_output_session = [](int) {
      static OutputSession session{};
      ++FakeDevice::sessions;
      return &session;
    };
    InstallAppServices(&services);
    std::filesystem::create_directories(dir_.file("guiRes/tarsaRes/string"));
    std::filesystem::create_directories(dir_.file("bin"));
    cwd_.emplace(dir_.file("bin"));
    // Russian and Thai name themselves; Bulgarian's file holds texts but no name.
    string_file(2, "Russkij\n[winsCaptions]\n");
    string_file(3, "[winsCaptions]\nCaption\n");
    string_file(24, "Thai\n[winsCaptions]\n");
  }
  void TearDown() override {
    cwd_.reset();
    InstallAppServices(nullptr);
    LanguageMask = saved_mask_;
  }

  void string_file(int index, const std::string& text) {
    testsupport::write_file(dir_.file("guiRes/tarsaRes/string/gui_value" + std::to_string(index) + ".cfg"), text);
  }

  uint64_t saved_mask_ = 0;
  testsupport::TempDir dir_;
  std::optional<testsupport::ScopedChdir> cwd_;
};

TEST_F(LanguageSupportTest, OnlyEnglishAndTheLanguagesWhoseStringFileNamesThemAreOffered) {
  const struct {
    int index;
    int available;
  } cases[] = {{-1, 0}, {0, 1}, {1, 0}, {2, 1}, {17, 1}, {29, 1}, {30, 0}, {31, 0}, {64, 0}};
  for (const auto& c : cases) EXPECT_EQ(IsLanguageAvailable(c.index), c.available) << "index " << c.index;
  string_file(30, "Hebrew\n[winsCaptions]\n");
  InitLanguageSupport();
  EXPECT_EQ(LanguageMask, (1u << 0) | (1u << 2) | (1u << 24))
      << "English, Russian and Thai: no file, a file without a name and an index never available are left out";
}

// Codes without a language of their own or without texts fall back to
// English, and only then is the stored record written, with the defaults of
// an empty record.
TEST_F(LanguageSupportTest, AnUnavailableLanguageFallsBackToEnglishAndIsStored) {
  const struct {
    int stored;
    int started;
    bool rewritten;
  } cases[] = {
      {0, 1, true},     // never chosen: reads as simplified Chinese
      {2, 1, true},     // simplified Chinese (index 1)
      {31, 1, true},    // Hebrew (index 30)
      {1, 1, false},    // English
      {20, 20, false},  // Russian (index 2)
      {10, 10, false},  // Thai (index 24)
      {21, 1, true},    // Bulgarian (index 3): its string file names no language
      {29, 1, true},    // index 29: no string file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("stored code " + std::to_string(c.stored));
    FakeDevice::stored = DeviceInfo{};
    FakeDevice::stored.language = c.stored;
    FakeDevice::stored.status = 5;
    FakeDevice::writes = 0;
    InitLanguageSupport();
    EXPECT_EQ(FakeDevice::copy.language, c.started);
    EXPECT_EQ(FakeDevice::copy.status, 0);
    EXPECT_EQ(FakeDevice::copy.device_number, 255);
    EXPECT_EQ(std::string(FakeDevice::copy.name, strnlen(FakeDevice::copy.name, sizeof FakeDevice::copy.name)),
              "Zizidado Raz OZI");
    EXPECT_EQ(FakeDevice::writes, c.rewritten ? 1 : 0);
    if (c.rewritten) {
      EXPECT_EQ(std::memcmp(&FakeDevice::stored, &FakeDevice::copy, sizeof(DeviceInfo)), 0)
          << "the whole copy is written back";
    } else {
      EXPECT_EQ(FakeDevice::stored.status, 5) << "the stored record is left alone";
    }
  }
}

TEST_F(LanguageSupportTest, SimplifiedChineseIsSelectedByCodeTwoOnly) {
  for (int code : {1, 2, 3, 20}) {
    FakeDevice::stored.language = code;
    const int sessions = FakeDevice::sessions;
    EXPECT_EQ(IsSimpChineseSelected(), code == 2 ? 1 : 0) << "code " << code;
    EXPECT_EQ(FakeDevice::sessions, sessions + 1) << "the session is refreshed before the record is read";
  }
}

}  // namespace
