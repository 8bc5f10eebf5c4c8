// The system fonts over raw fonts built in memory: which configured entries
// fill which slots, the language's choice of font, rebuilding them for a
// new language, and the metric queries.
#include "gfx/font/system_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "font/font_fixture.h"
#include "lumgui/charset.h"
#include "support/test_app.h"

namespace {

constexpr uint64_t kEnglishOnly = 1;
constexpr const char* kLatin16 = "rbf-fixed-rrncnn-8-16-ISO8859-1";

std::string system_fonts(int number, const std::vector<std::string>& fonts) {
  std::string text = "[systemfont]\nfont_number=" + std::to_string(number) + "\n";
  for (size_t i = 0; i < fonts.size(); ++i)
    if (!fonts[i].empty()) text += "font" + std::to_string(i) + "=" + fonts[i] + "\n";
  return text;
}

std::string extra_sizes(int number, const std::vector<int>& sizes) {
  std::string text = "[extrafontsize]\nextra_number=" + std::to_string(number) + "\n";
  for (size_t i = 0; i < sizes.size(); ++i)
    text += "extra_font" + std::to_string(i) + "=" + std::to_string(sizes[i]) + "\n";
  return text;
}

std::array<LogFont*, SYSLOGFONT_COUNT> slots() {
  std::array<LogFont*, SYSLOGFONT_COUNT> out;
  std::copy(std::begin(g_SysLogFont), std::end(g_SysLogFont), out.begin());
  return out;
}

class SystemFontTest : public FontTest {
 protected:
  SystemFontTest() : language_(test_app::device_info().language) {
    for (int height : {12, 16, 24}) AddRawFont("rbf-fixed-rrncnn-8-" + std::to_string(height) + "-ISO8859-1");
    AddRawFont("rbf-fixed-rrncnn-8-16-ISO8859-5");
  }
  ~SystemFontTest() override {
    DestroySystemFonts();
    test_app::device_info().language = language_;
  }

  int Create(const std::string& config, int code = 1, uint64_t mask = kEnglishOnly) {
    UseConfig(config);
    return CreateSystemFonts(code, mask);
  }

  int32_t language_;
};

// Slots 0 to 6 hold the chosen font, slots 7 to 9 the extra sizes in turn
// and the chosen font where there is none; extras beyond the third are not
// made, and too many fonts drop the extras and read nine entries.
TEST_F(SystemFontTest, FontAndExtraNumbersDecideTheSlots) {
  const std::vector<std::string> nine(9, kLatin16);
  const struct {
    const char* label;
    std::string config;
    int result;
    std::vector<int> extras;  // sizes expected in slots 7, 8, ...
  } cases[] = {
      {"three extras", system_fonts(1, {kLatin16}) + extra_sizes(3, {12, 24, 16}), 1, {12, 24, 16}},
      {"nine extras",
       system_fonts(1, {kLatin16}) + extra_sizes(9, {12, 24, 16, 12, 24, 16, 12, 24, 16}),
       1,
       {12, 24, 16}},
      {"no extra section", system_fonts(1, {kLatin16}), 1, {}},
      {"too many, entries 0-8 read", system_fonts(5, nine) + extra_sizes(6, {12, 12, 12, 12, 12, 12}), 1, {}},
      {"too many, entry 7 missing", system_fonts(5, {kLatin16, "", "", "", ""}) + extra_sizes(6, {12}), 0, {}},
      {"no font", system_fonts(0, {kLatin16}), 0, {}},
      {"extra size missing", system_fonts(1, {kLatin16}) + extra_sizes(2, {12}), 0, {}},
      {"bad style letter", system_fonts(1, {"rbf-fixed-*rncnn-8-16-ISO8859-1"}), 0, {}},
      {"height missing", system_fonts(1, {"rbf-fixed-rrncnn-8"}), 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Create(c.config), c.result);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.result == 0) {
      EXPECT_NE(err.find("GDI: Error in creating system logical fonts!\n"), std::string::npos) << err;
      for (LogFont* slot : g_SysLogFont) EXPECT_EQ(slot, nullptr);
      continue;
    }
    EXPECT_EQ(out.find("Can't find extra seciton") != std::string::npos, c.extras.empty()) << out;
    LogFont* chosen = g_SysLogFont[0];
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->size, 16);
    for (int slot = 1; slot < SYSLOGFONT_COUNT; ++slot) {
      const size_t extra = size_t(slot - 7);
      if (slot >= 7 && extra < c.extras.size()) {
        EXPECT_NE(g_SysLogFont[slot], chosen) << "slot " << slot;
        EXPECT_EQ(g_SysLogFont[slot]->size, c.extras[extra]) << "slot " << slot;
      } else {
        EXPECT_EQ(g_SysLogFont[slot], chosen) << "slot " << slot;
      }
    }
    DestroySystemFonts();
  }
}

// Font 0 takes the language's charset when it has a single-byte one; a
// double-byte language keeps latin for it and takes the entry configured in
// its charset, when the language is available.
TEST_F(SystemFontTest, TheLanguageChoosesTheEntry) {
  AddRawFont("rbf-song-rrncnn-16-16-GB2312-0");
  const std::string config = system_fonts(2, {kLatin16, "rbf-song-rrncnn-16-16-GB2312-0"}) + extra_sizes(1, {12});
  const struct {
    int code;
    uint64_t mask;
    const char* charset;     // of slot 0's single-byte font
    const char* multi_byte;  // of slot 1's multi-byte font
    bool font0_default;
  } cases[] = {
      {33, kEnglishOnly, "ISO8859-1", nullptr, false},
      {20, kEnglishOnly, "ISO8859-5", nullptr, false},
      {2, kEnglishOnly | 2, "ISO8859-1", "GB2312-0", false},
      {2, kEnglishOnly, "ISO8859-1", nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " mask " << c.mask);
    testing::internal::CaptureStderr();
    ASSERT_EQ(Create(config, c.code, c.mask), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("Find font id failed,set font0 default!\n") != std::string::npos, c.font0_default) << err;
    EXPECT_STREQ(GetSysCharset(FALSE), c.charset);
    EXPECT_STREQ(GetSysCharset(TRUE), c.multi_byte);
    EXPECT_STREQ(g_SysLogFont[7]->charset, g_SysLogFont[0]->charset) << "extras in the chosen charset";
    DestroySystemFonts();
  }
}

// A new language is moved into the records the slots held: what a window or
// a device context took from a slot before stays usable and shows the new
// language.
TEST_F(SystemFontTest, ANewLanguageKeepsTheSlotRecords) {
  ASSERT_EQ(Create(system_fonts(1, {kLatin16}) + extra_sizes(2, {12, 24})), 1);
  const auto before = slots();
  ASSERT_EQ(RecreateSystemFonts(20), 1);
  EXPECT_EQ(slots(), before);
  EXPECT_STREQ(before[0]->single_byte_dev_font->charset->name, "ISO8859-5");
  EXPECT_STREQ(before[7]->charset, "ISO8859-5");
  EXPECT_NE(before[8], before[0]);
}

// A failed rebuild leaves the old fonts in place, whole.
TEST_F(SystemFontTest, AFailedRebuildKeepsTheOldFonts) {
  ASSERT_EQ(Create(system_fonts(1, {kLatin16}) + extra_sizes(1, {12})), 1);
  const auto before = slots();
  for (const std::string& broken :
       {system_fonts(1, {"rbf-fixed-rrncnn-8-16"}), system_fonts(1, {kLatin16}) + extra_sizes(2, {12})}) {
    UseConfig(broken);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RecreateSystemFonts(20), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(slots(), before);
    EXPECT_STREQ(GetSysCharset(FALSE), "ISO8859-1");
    for (LogFont* font : before) {
      FontMetrics metrics{};
      GetFontMetrics(font, &metrics);
      EXPECT_EQ(metrics.max_width, 8);
    }
  }
}

// An extra size the new configuration lacks gives its slot the chosen font;
// the old extra font stays usable for whoever holds it.
TEST_F(SystemFontTest, ADroppedExtraStaysUsable) {
  ASSERT_EQ(Create(system_fonts(1, {kLatin16}) + extra_sizes(2, {12, 24})), 1);
  LogFont* old_extra = g_SysLogFont[8];
  UseConfig(system_fonts(1, {kLatin16}) + extra_sizes(1, {12}));
  ASSERT_EQ(RecreateSystemFonts(20), 1);
  EXPECT_EQ(g_SysLogFont[8], g_SysLogFont[0]);
  FontMetrics metrics{};
  GetFontMetrics(old_extra, &metrics);
  EXPECT_EQ(metrics.size, 24);
}

TEST_F(SystemFontTest, QueriesAnswerForFilledSlotsOnly) {
  for (int slot : {-1, 0, 9, 10}) {
    EXPECT_EQ(GetSysFontMaxWidth(slot), 0) << slot;
    EXPECT_EQ(GetSysFontAveWidth(slot), 0) << slot;
    EXPECT_EQ(GetSysFontHeight(slot), 0) << slot;
  }
  EXPECT_EQ(GetSysCharset(FALSE), nullptr);
  EXPECT_EQ(GetSysCharWidth(), 0);
  EXPECT_EQ(GetSysCCharWidth(), 0);
  EXPECT_EQ(GetSysCharHeight(), 0);

  ASSERT_EQ(Create(system_fonts(1, {kLatin16}) + extra_sizes(1, {24})), 1);
  for (int slot : {-1, 10, 100}) {
    EXPECT_EQ(GetSysFontMaxWidth(slot), 0) << slot;
    EXPECT_EQ(GetSysFontAveWidth(slot), 0) << slot;
    EXPECT_EQ(GetSysFontHeight(slot), 0) << slot;
  }
  EXPECT_EQ(GetSysFontMaxWidth(0), 8);
  EXPECT_EQ(GetSysFontAveWidth(9), 8);
  EXPECT_EQ(GetSysFontHeight(7), 24);
  EXPECT_EQ(GetSysCharHeight(), 16);
  EXPECT_EQ(GetSysCharWidth(), 8);
  EXPECT_EQ(GetSysCCharWidth(), 16) << "slot 1 has no multi-byte font: twice the single-byte width";
  EXPECT_EQ(GetSysCharset(TRUE), nullptr);
}

TEST(SystemFontAvailableTest, EachEntryNeedsItsLanguage) {
  const auto bit = [](int index) { return uint64_t(1) << index; };
  const struct {
    int entry;
    uint64_t languages;  // any of them allows the entry
  } cases[] = {{1, bit(1)},  {2, bit(15) | bit(26)}, {3, bit(17)}, {4, bit(22)},
               {5, bit(23)}, {6, bit(24)},           {7, bit(0)},  {9, bit(0)}};
  for (const auto& c : cases) {
    for (int index = 0; index < 64; ++index) {
      if (c.languages & bit(index)) {
        EXPECT_TRUE(SystemFontAvailable(bit(index), c.entry)) << c.entry;
      }
    }
    EXPECT_FALSE(SystemFontAvailable(~c.languages, c.entry)) << c.entry;
  }
  EXPECT_TRUE(SystemFontAvailable(0, 0));
  EXPECT_FALSE(SystemFontAvailable(~uint64_t(0), -1));
}

}  // namespace
