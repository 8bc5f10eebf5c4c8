// The generated configuration file, read the way the toolkit reads it.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <string>

#include "lumgui.h"
#include "resources/etc_ptr.h"

namespace {

// The path is relative, so it resolves against the directory the test runs in. The last test also
// compares it with ETCFILEPATH as a string, so another spelling of the same path would fail there.
constexpr const char* kCfgPath = "../guiRes/tarsaRes/conf/1024x768.cfg";

// Each test loads the file afresh into etc_, which unloads it when the fixture is destroyed. Value
// turns the toolkit's return codes into assertion results that name the section and key.
class GeneratedCfg : public testing::Test {
 protected:
  void SetUp() override {
    etc_.reset(LoadEtcFile(kCfgPath));
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use etc_ without
    // checking it for null.
    ASSERT_NE(etc_, nullptr) << kCfgPath << " does not load (working directory must be build/bin)";
  }

  // The value of section/key, or why there is none.
  testing::AssertionResult Value(const char* section, const char* key, std::string* out) {
    // The buffer starts zeroed and the call is told of one byte less, so the last byte remains a
    // terminator for a value that fills the other 1023.
    char buffer[1024] = {};
    int rc = GetValueFromEtc(etc_.get(), section, key, buffer, sizeof buffer - 1);
    // On failure out keeps what it held, so callers must check the result before relying on the
    // string.
    if (rc != 0) return testing::AssertionFailure() << "[" << section << "] " << key << ": code " << rc;
    *out = buffer;
    return testing::AssertionSuccess();
  }

  EtcPtr etc_;
};

TEST_F(GeneratedCfg, HoldsEveryKeyOfTheThreeTables) {
  const struct {
    const char* section;
    std::span<const char* const> keys;
  } tables[] = {
      {"mainwinmetrics", MainWinMetricsKeys},
      {"windowelementcolors", WindowElementColorsKeys},
      {"extracolors", ExtraColorsKeys},
  };
  for (const auto& table : tables) {
    for (const char* key : table.keys) {
      std::string value;
      // Expectations rather than assertions let one run list every missing key. A missing key
      // fails both checks, because value stays empty.
      EXPECT_TRUE(Value(table.section, key, &value));
      EXPECT_FALSE(value.empty()) << "[" << table.section << "] " << key;
    }
  }
}

TEST_F(GeneratedCfg, CommonsHoldsTheMessageBoxTextsInEnglishAndChinese) {
  // Chinese captions are GB2312 bytes, the charset of the language.
  const struct {
    const char* key;
    const char* english;
    const char* chinese;
  } cases[] = {
      {"OK", "OK", "\xC8\xB7\xB6\xA8"},
      {"Cancel", "Cancel", "\xC8\xA1\xCF\xFB"},
      {"Previous", "Previous", "\xC9\xCF\xD2\xBB\xB2\xBD"},
      {"Yes", "Yes", "\xCA\xC7"},
      {"No", "No", "\xB7\xF1"},
      {"Abort", "Abort", "\xD6\xD0\xD6\xB9"},
      {"Retry", "Retry", "\xD6\xD8\xCA\xD4"},
      {"Ignore", "Ignore", "\xBA\xF6\xC2\xD4"},
      {"attention", "Attention", "\xCC\xE1\xCA\xBE"},
      {"permission", "You have no permission for this operation.",
       "\xC4\xFA\xC3\xBB\xD3\xD0\xB4\xCB\xB2\xD9\xD7\xF7\xB5\xC4\xC8\xA8\xCF\xDE\xA1\xA3"},
  };
  // Besides them, the month calendar's twelve month names and seven weekdays.
  constexpr int kCalendarTexts = 12 + 7;
  for (const auto& c : cases) {
    std::string cls, english, chinese;
    ASSERT_TRUE(Value("commons", c.key, &cls));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "hint" plus any suffix gives 0, anything else gives npos.
    EXPECT_EQ(cls.rfind("hint", 0), 0u) << c.key << " is a text-only entry, class " << cls;
    ASSERT_TRUE(Value("commons", (std::string(c.key) + "_cap0").c_str(), &english));
    ASSERT_TRUE(Value("commons", (std::string(c.key) + "_cap1").c_str(), &chinese));
    EXPECT_EQ(english, c.english) << c.key;
    EXPECT_EQ(chinese, c.chinese) << c.key;
  }
  int count = 0;
  EXPECT_EQ(GetIntValueFromEtc(etc_.get(), "commons", "controlnumber", &count), 0);
  // Ten message box texts and 19 calendar texts make 29 the least count accepted.
  EXPECT_GE(count, static_cast<int>(std::size(cases)) + kCalendarTexts) << "the pages' shared texts follow these";
  std::string january, sunday;
  ASSERT_TRUE(Value("commons", "Jan_cap1", &january));
  ASSERT_TRUE(Value("commons", "Sunday_cap1", &sunday));
  EXPECT_EQ(january, "\xD2\xBB\xD4\xC2");
  EXPECT_EQ(sunday, "\xC8\xD5");
}

TEST_F(GeneratedCfg, PageSectionsFollowGlobalDefinesAndAreCounted) {
  int win_number = -1, language_num = -1;
  ASSERT_EQ(GetIntValueFromEtc(etc_.get(), "menuinfo", "win_number", &win_number), 0);
  ASSERT_EQ(GetIntValueFromEtc(etc_.get(), "menuinfo", "language_num", &language_num), 0);
  EXPECT_EQ(language_num, 2);

  // Here -1 means global_defines has not been met yet. Meeting it sets the count to 0, so it is
  // not counted itself: menuinfo, global_defines, commons and one more section give 2. Without
  // global_defines the count stays -1.
  int pages = -1;
  bool commons_is_a_page = false;
  for (int i = 0; i < etc_->section_count; ++i) {
    const char* name = etc_->sections[i].name;
    // Unnamed slots are not counted, and strcmp must not be given a null pointer.
    if (name == nullptr) continue;
    if (pages >= 0) {
      ++pages;
      commons_is_a_page |= std::strcmp(name, "commons") == 0;
    } else if (std::strcmp(name, "global_defines") == 0) {
      pages = 0;
    }
  }
  EXPECT_EQ(pages, win_number);
  EXPECT_TRUE(commons_is_a_page);
}

// The toolkit's own loaders accept every value, with known font heights and
// a known pixel format.
TEST(GeneratedCfgTables, LoadThroughTheSystemConfiguration) {
  // Fixed heights of 16 and 12 and a plain 0xRRGGBB packing make the expected numbers below
  // independent of real fonts and display.
  MetricsServices services{
      [] { return 16; },
      [] { return 12; },
      [](uint8_t r, uint8_t g, uint8_t b) { return uint32_t{r} << 16 | uint32_t{g} << 8 | b; },
  };
  // The services go in before the loaders run, and the previous ones are kept to be put back
  // afterwards.
  MetricsServices old = SetMetricsServices(&services);
  ASSERT_EQ(LoadSystemEtc(), 1);
  EXPECT_STREQ(ETCFILEPATH, kCfgPath);
  EXPECT_EQ(LoadMainWinMetrics(), 1);
  EXPECT_EQ(LoadWindowElementColors(), 1);
  EXPECT_EQ(LoadExtraColors(), 1);
  UnloadSystemEtc();
  SetMetricsServices(&old);

  // The file is unloaded and the old services are back by now, so these checks read what the
  // loaders stored in the tables: 16 + 12 = 28 here.
  EXPECT_EQ(WinMainMetrics[MWM_captiony], 16 + 12);                 // "+12" on the caption font
  EXPECT_EQ(WinMainMetrics[MWM_menuitemy], 12 + 12);                // "+12" on the menu font
  EXPECT_EQ(WinElementColors[WE_bkc_control_selected], 0x2D8CF0u);  // the accent
  EXPECT_EQ(WinElementColors[WE_bkc_win_normal], 0x1E2228u);        // the background
  EXPECT_EQ(szExtraColors[EC_bkc_record_alarm], 0xE04848u);         // the error colour
}

}  // namespace
