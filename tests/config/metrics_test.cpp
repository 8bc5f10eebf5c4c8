// Metric and colour tables, with the font heights and the pixel format
// injected: caption font 16, menu font 12, RGB 5-6-5 pixels.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "lumgui.h"
#include "support/temp_files.h"

namespace {

// Red fills the top five bits, green the middle six and blue the low five. For red 0x30, green
// 0x20, blue 0x10 that is 6 << 11 | 8 << 5 | 2 = 0x3102.
uint32_t rgb565(uint8_t r, uint8_t g, uint8_t b) { return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3; }
constexpr uint32_t kRed565 = 0xF800, kGreen565 = 0x07E0, kBlue565 = 0x001F;

// Ties a configuration section to its key names and loader, so that the tests can run over the
// three tables alike. good_value is a text the loader accepts for any key of the table.
struct Table {
  const char* section;
  const char* const* keys;
  int count;
  int (*load)();
  const char* good_value;
};

const Table kTables[] = {
    {"mainwinmetrics", MainWinMetricsKeys, MAINWINMETRICS_COUNT, LoadMainWinMetrics, "4"},
    {"windowelementcolors", WindowElementColorsKeys, WINDOWELEMENTCOLORS_COUNT, LoadWindowElementColors, "0x102030"},
    {"extracolors", ExtraColorsKeys, EXTRACOLORS_COUNT, LoadExtraColors, "0x102030"},
};

using Overrides = std::map<std::string, std::string>;  // "section/key" -> value, "" drops the key

class MetricsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MetricsServices injected = {[] { return 16; }, [] { return 12; }, rgb565};
    // The call returns the services in force before, which TearDown installs again. They are
    // global, so other tests would otherwise see these font heights.
    saved_services_ = SetMetricsServices(&injected);
  }
  void TearDown() override {
    UnloadSystemEtc();
    SetMetricsServices(&saved_services_);
  }
  // Loads a configuration holding every key of the three tables.
  void load_config(const Overrides& overrides = {}) {
    UnloadSystemEtc();
    hSysEtc = LoadEtcFile(nullptr);
    for (const Table& t : kTables) {
      for (int i = 0; i < t.count; ++i) {
        std::string value = t.good_value;
        auto it = overrides.find(std::string(t.section) + "/" + t.keys[i]);
        if (it != overrides.end()) value = it->second;
        // An empty override leaves the key out of the object altogether, which is how the tests
        // produce a missing key.
        if (value.empty()) continue;
        // Length 0 makes the call store the value in the object. It needs a writable buffer, hence
        // the local copy of the text.
        ASSERT_EQ(GetValueFromEtc(hSysEtc, t.section, t.keys[i], value.data(), 0), 0);
      }
    }
  }
  MetricsServices saved_services_;
};

struct ColorCase {
  const char* value;
  int loaded;
  uint32_t pixel;
};

TEST_F(MetricsTest, ColoursHoldRedInTheLowByte) {
  // In the configuration 0x0000FF is red and 0xFF0000 blue. Values above 24 bits and negative ones
  // fail, while text without digits loads as 0. The two 15-character values would both read as 0
  // if cut to twelve, so failing is the only way to notice them.
  const ColorCase cases[] = {
      {"0x0000FF", 1, kRed565},
      {"0x00FF00", 1, kGreen565},
      {"0xFF0000", 1, kBlue565},
      {"255", 1, kRed565},
      {" 0x0000FF", 1, kRed565},
      {"junk", 1, 0},
      {"0x1000000", 0, 0xDEAD},
      {"-1", 0, 0xDEAD},
      // Twelve characters fit; a longer value fails rather than being read
      // as the number its first twelve make.
      {"0x00000000FF", 1, kRed565},
      {"0x00000000000FF", 0, 0xDEAD},
      {"000000000000255", 0, 0xDEAD},
  };
  for (const ColorCase& c : cases) {
    load_config({{"windowelementcolors/fc_caption_hilite", c.value}, {"extracolors/bkc_hint", c.value}});
    // 0xDEAD shows whether the entry was written: a bad value must leave it as it was.
    WinElementColors[WE_fc_caption_hilite] = szExtraColors[EC_bkc_hint] = 0xDEAD;
    // These entries are reset because each pass expects the same pixel in them. Otherwise the
    // result of the previous case could hide a loader that stored nothing.
    WinElementColors[WE_fc_caption_normal] = szExtraColors[EC_fc_control_seldisable] = 0;
    EXPECT_EQ(LoadWindowElementColors(), c.loaded) << c.value;
    EXPECT_EQ(LoadExtraColors(), c.loaded) << c.value;
    EXPECT_EQ(WinElementColors[WE_fc_caption_hilite], c.pixel) << c.value;
    EXPECT_EQ(szExtraColors[EC_bkc_hint], c.pixel) << c.value;
    // Entries before a bad one are stored all the same.
    EXPECT_EQ(WinElementColors[WE_fc_caption_normal], rgb565(0x30, 0x20, 0x10)) << c.value;
    EXPECT_EQ(szExtraColors[EC_fc_control_seldisable], rgb565(0x30, 0x20, 0x10)) << c.value;
  }
}

struct MetricCase {
  const char* key;
  const char* value;
  int loaded;
  int metric;
};

TEST_F(MetricsTest, MetricsApplyTheirOperatorToTheRangesFontHeight) {
  // Captions and most other entries start from the caption font's 16, the menu entries from the
  // menu font's 12: "*2" for menuitemy gives 24 and "/5" for menubary gives 2. A leading minus is
  // an operator, so "-4" means 16 - 4 = 12, and a number without an operator is taken as it is.
  // Division by zero and results outside int fail the load.
  const MetricCase cases[] = {
      {"captiony", "+8", 1, 24},
      {"menuitemy", "*2", 1, 24},
      {"sb_width", "18", 1, 18},
      {"minwidth", "-4", 1, 12},
      {"icony", "%5", 1, 1},
      {"menubary", "/5", 1, 2},
      {"border", " +8", 1, 24},
      {"thinframe", "abc", 1, 0},
      {"iconx", "+3px", 1, 19},
      {"cxvscroll", "/0", 0, 0},
      {"cyvscroll", "%0", 0, 0},
      {"defbarlen", "99999999999", 0, 0},
      {"minbarlen", "*2147483647", 0, 0},
      {"menuseparatorx", "-99999999999", 0, 0},
      // Twenty characters fit; a longer value fails rather than being cut.
      {"captiony", "+0000000000000000008", 1, 24},
      {"captiony", "+00000000000000000008", 0, 0},
      {"sb_width", "000000000000000000018", 0, 0},
  };
  for (const MetricCase& c : cases) {
    load_config({{std::string("mainwinmetrics/") + c.key, c.value}});
    EXPECT_EQ(LoadMainWinMetrics(), c.loaded) << c.key << " = " << c.value;
    if (!c.loaded) continue;
    for (int i = 0; i < MAINWINMETRICS_COUNT; ++i) {
      // The other keys hold a plain 4, which no font height changes, so an operator applied to the
      // wrong entry shows up here.
      int expected = std::string(MainWinMetricsKeys[i]) == c.key ? c.metric : 4;
      EXPECT_EQ(WinMainMetrics[i], expected) << c.key << " = " << c.value << ", entry " << MainWinMetricsKeys[i];
    }
  }
}

TEST_F(MetricsTest, EveryMissingKeyFailsItsTable) {
  for (const Table& t : kTables) {
    load_config();
    // The complete configuration must load first. Only then does a failure below point to the one
    // key left out.
    EXPECT_EQ(t.load(), 1) << t.section;
    for (int i = 0; i < t.count; ++i) {
      load_config({{std::string(t.section) + "/" + t.keys[i], ""}});
      EXPECT_EQ(t.load(), 0) << t.section << " without " << t.keys[i];
    }
  }
}

TEST_F(MetricsTest, TablesAreReadFromTheFileOnceTheObjectIsUnloaded) {
  load_config({{"mainwinmetrics/captiony", "+2"}, {"windowelementcolors/bkc_win_normal", "0x0000FF"}});
  testsupport::TempDir dir;
  std::string path = dir.file("1024x768.cfg");
  ASSERT_EQ(SaveEtcToFile(hSysEtc, path.c_str()), 0);
  // While the object is loaded it would answer the reads. Unloading it before the path is set
  // makes the loaders take the saved file, where "+2" on the caption height of 16 must still give
  // 18.
  UnloadSystemEtc();
  std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path.c_str());
  EXPECT_EQ(LoadMainWinMetrics(), 1);
  EXPECT_EQ(LoadWindowElementColors(), 1);
  EXPECT_EQ(WinMainMetrics[MWM_captiony], 18);
  EXPECT_EQ(WinElementColors[WE_bkc_win_normal], kRed565);
  ETCFILEPATH[0] = '\0';
}

TEST(MetricsDefaultsTest, WithoutFontsOrScreenTheFallbacksServe) {
  MetricsServices saved = SetMetricsServices(nullptr);
  testsupport::TempDir dir;
  std::string path = dir.file("c.cfg");
  std::string content = "[mainwinmetrics]\n";
  // "+0" makes a metric equal to the font height itself, so the fallback heights of 16 and 12 can
  // be read straight from the table.
  for (const char* key : MainWinMetricsKeys) content += std::string(key) + "=+0\n";
  content += "[windowelementcolors]\n";
  for (const char* key : WindowElementColorsKeys) content += std::string(key) + "=0x563412\n";
  testsupport::write_file(path, content);
  std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path.c_str());
  EXPECT_EQ(LoadMainWinMetrics(), 1);
  EXPECT_EQ(LoadWindowElementColors(), 1);
  EXPECT_EQ(WinMainMetrics[MWM_captiony], 16);
  EXPECT_EQ(WinMainMetrics[MWM_menuitemy], 12);
  // Without a screen the pixel is plain RGB with red in the high byte, so 0x563412, which has red
  // in its low byte, comes out reversed as 0x123456.
  EXPECT_EQ(WinElementColors[WE_fc_caption_normal], 0x123456u);
  ETCFILEPATH[0] = '\0';
  // This test does not use the fixture, so it has to clear the path and put the services back
  // itself.
  SetMetricsServices(&saved);
}

}  // namespace
