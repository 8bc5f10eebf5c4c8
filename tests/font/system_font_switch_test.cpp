// The font system on the generated resource tree: the start-up step, and
// switching the system fonts between languages of every script.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "font/font_fixture.h"
#include "gfx/font/devfont_lists.h"
#include "gfx/font/font_system.h"
#include "gfx/font/system_fonts.h"
#include "lumgui/etc.h"
#include "lumgui/language.h"
#include "lumgui/layout.h"
#include "support/dc_screen.h"
#include "support/test_app.h"
#include "window/language_switch_ops.h"

namespace {

// English and indexes 2 to 29: what the language support offers.
constexpr uint64_t kOffered = 0x3FFFFFFD;

class FontSystemTest : public FontTest {
 protected:
  FontSystemTest() : language_(test_app::device_info().language) {
    test_app::device_info().language = 1;
    EXPECT_EQ(LoadSystemEtc(), 1) << "the generated configuration";
  }
  ~FontSystemTest() override {
    TerminateFontSystem();
    test_app::device_info().language = language_;
  }

  int32_t language_;
};

TEST_F(FontSystemTest, StartsOnTheGeneratedTreeAndEndsClean) {
  testing::internal::CaptureStderr();
  ASSERT_EQ(InitFontSystem(kOffered), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  LogFont* chosen = g_SysLogFont[0];
  ASSERT_NE(chosen, nullptr);
  EXPECT_STREQ(GetSysCharset(FALSE), "ISO8859-1");
  for (int slot : {1, 2, 3, 4, 5, 6, 9}) EXPECT_EQ(g_SysLogFont[slot], chosen) << slot;
  // The sizes are the heights the faces reach for 16, 12 and 24.
  EXPECT_LT(GetSysFontHeight(7), GetSysCharHeight());
  EXPECT_LT(GetSysCharHeight(), GetSysFontHeight(8));
  EXPECT_GT(GetSysFontMaxWidth(0), 0);
  for (int index = 0; index < 30; ++index)
    EXPECT_EQ(langbox_font[1 + index] != nullptr, (kOffered >> index & 1) != 0) << "language " << index;

  TerminateFontSystem();
  for (LogFont* slot : g_SysLogFont) EXPECT_EQ(slot, nullptr);
  for (LogFont* font : langbox_font) EXPECT_EQ(font, nullptr);
  EXPECT_EQ(SingleByteDevFonts.head, nullptr);
  EXPECT_EQ(MultiByteDevFonts.head, nullptr);
}

// Every pointer a slot ever held is drawn with after each switch; the
// sanitizer sees any that was freed.
TEST_F(FontSystemTest, SwitchesLanguagesAndEveryEarlierFontStaysUsable) {
  ASSERT_EQ(InitFontSystem(kOffered), 1);
  const struct {
    const char* language;
    int code;
    const char* single_byte;  // GetSysCharset(FALSE)
    const char* multi_byte;   // GetSysCharset(TRUE)
    const char* sample;
  } cases[] = {
      {"Russian", 20, "ISO8859-5", nullptr, "\xc0"}, {"Japanese", 4, "ISO8859-1", "JISX0208-1", "\xa4\xa2"},
      {"Thai", 10, "ISO8859-11", nullptr, "\xa1"},   {"Hebrew", 31, "ISO8859-8", nullptr, "\xe0"},
      {"English", 1, "ISO8859-1", nullptr, "A"},
  };
  std::set<LogFont*> seen(std::begin(g_SysLogFont), std::end(g_SysLogFont));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    testing::internal::CaptureStderr();
    ASSERT_EQ(RecreateSystemFonts(c.code), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_STREQ(GetSysCharset(FALSE), c.single_byte);
    EXPECT_STREQ(GetSysCharset(TRUE), c.multi_byte);
    EXPECT_LT(GetSysFontHeight(7), GetSysFontHeight(0));
    EXPECT_LT(GetSysFontHeight(0), GetSysFontHeight(8));
    seen.insert(std::begin(g_SysLogFont), std::end(g_SysLogFont));
    for (LogFont* font : seen) {
      FontMetrics metrics{};
      GetFontMetrics(font, &metrics);
      EXPECT_GT(metrics.max_width, 0);
      GlyphBitmap glyph{};
      GetGlyphBitmap(font, c.sample, -1, &glyph);
      EXPECT_GT(glyph.box_width, 0);
    }
  }
  EXPECT_EQ(seen.size(), 3u) << "the chosen font and two extras, rebuilt in place";
}

// The switch the menus make: the fonts are remade in place through the
// window layer's table and the captions come from the language's file.
TEST_F(FontSystemTest, ASettingsSwitchRemakesTheFontsAndTheCaptions) {
  ASSERT_EQ(InitFontSystem(kOffered), 1);
  MemoryScreen screen(32);  // the switch selects system font 0 into it
  InstallLanguageSwitchOps();
  ASSERT_EQ(LoadLayout(), 1);
  UnloadSystemEtc();  // captions of string files are read from the files
  LogFont* const chosen = g_SysLogFont[0];
  const struct {
    const char* code;
    const char* charset;
    bool english_caption;
  } steps[] = {{"20", "ISO8859-5", false}, {"1", "ISO8859-1", true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.code);
    ASSERT_EQ(SetValueToSysEtc("menuinfo", "language", step.code), 0);
    EXPECT_STREQ(GetSysCharset(FALSE), step.charset);
    EXPECT_EQ(g_SysLogFont[0], chosen) << "rebuilt in place";
    ControlLayout* ok = nullptr;
    ASSERT_EQ(GetControlLayout("commons", "OK", &ok), 1);
    EXPECT_EQ(std::string(ok->caption) == "OK", step.english_caption) << ok->caption;
    EXPECT_EQ(GetCurFont(0), chosen);
  }
  SetLangSwitchState(0);
  FreeLayout();
}

}  // namespace
