// Switching the running toolkit to another language.
#include <string>
#include <vector>

#include "layout/language_fixture.h"
#include "support/test_app.h"

namespace layout_test {
namespace {

using Calls = std::vector<std::string>;

const Calls kWholeSwitch = {"cursor 13", "fonts", "reset", "build", "font 0", "cursor 0"};

const char kPlainRussianFile[] =
    "Russkij\n[winsCaptions]\nLoginRu\nDisplayRu\nSetupRu\n"
    "[login]\nUserRu\nNoteRu\nPassRu\n[displayset]\nx\ny\nLanguageRu\n[setup]\nTitleRu\n";

class LanguageSwitchTest : public LanguageTest {
 protected:
  void SetUp() override {
    LanguageTest::SetUp();
    string_file(2, kPlainRussianFile);
    ASSERT_EQ(start(1), 1);
  }
  // Rewrites the layout file the switch reads the layout languages from.
  void rewrite_layout(const LayoutText& layout) { testsupport::write_file(ETCFILEPATH, layout.text()); }
};

TEST_F(LanguageSwitchTest, OnlyTheLanguageSettingHasAnEffect) {
  const struct {
    const char* section;
    const char* key;
  } cases[] = {{"menuinfo", "language_num"},
               {"system", "language"},
               {"menuinfo", "languages"},
               {nullptr, "language"},
               {"menuinfo", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.section ? c.section : "null") << "/" << (c.key ? c.key : "null"));
    EXPECT_EQ(SetValueToSysEtc(c.section, c.key, "20"), 0);
    EXPECT_EQ(SystemInfo.language, 1);
    EXPECT_EQ(LangSwitchState, 0);
    EXPECT_TRUE(SwitchRecorder::calls.empty());
    EXPECT_EQ(caption("login", "user"), "User");
  }
}

// The state stays set for the application to clear once its menus are
// rebuilt; the names are compared without regard to case.
TEST_F(LanguageSwitchTest, SwitchesThroughEveryKindOfLanguage) {
  const struct {
    const char* code;
    int language;
    const char* window;
    const char* list;
    const char* english;
  } cases[] = {
      {"20", 20, "DisplayRu", "LanguageRu", "English"},
      {"2", 2, "DisplaysetZh", "LanguageZh", "EnglishZh"},
      {"20", 20, "DisplayRu", "LanguageRu", "EnglishZh"},  // kept from the layout language before
      {"1", 1, "Displayset", "Language", "English"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    SwitchRecorder::calls.clear();
    LangSwitchState = 0;
    ASSERT_EQ(SetValueToSysEtc("MENUINFO", "Language", c.code), 0);
    EXPECT_EQ(SwitchRecorder::calls, kWholeSwitch);
    EXPECT_EQ(LangSwitchState, 1);
    EXPECT_EQ(SystemInfo.language, c.language);
    EXPECT_EQ(window_caption(1), c.window);
    EXPECT_EQ(caption("displayset", "lang_list"), c.list);
    EXPECT_EQ(caption("displayset", "lang_english"), c.english);
  }
}

// A language without a string file keeps the captions it had.
TEST_F(LanguageSwitchTest, ALanguageWithoutItsFileKeepsTheCaptions) {
  ASSERT_EQ(SetValueToSysEtc("menuinfo", "language", "21"), 0);
  EXPECT_EQ(SwitchRecorder::calls, kWholeSwitch);
  EXPECT_EQ(SystemInfo.language, 21);
  EXPECT_EQ(window_caption(0), "Login");
  EXPECT_EQ(caption("login", "user"), "User");
}

// Reading a layout language again rereads whole entries: a renamed key is
// found under its new name, and a page that grew in the file since it was
// loaded is read only as far as its records reach.
TEST_F(LanguageSwitchTest, RereadEntriesStayInTheirRecords) {
  LayoutText changed = three_pages();
  changed.pages[0].second = page_head(3, "Login") + control("user", "static", "User", 1, 2, 3, 4) +
                            "note=hint\nnote_cap0=Note\nnote_cap1=NoteZh\n" +
                            control("passwd", "sledit", "Password", 10, 20, 30, 40) + "bmpnumber=0\n";
  changed.pages[2].second = page_head(3, "Setup") + control("title", "static", "Title", 5, 5, 5, 5) +
                            control("extra1", "button", "Extra1", 0, 0, 1, 1) +
                            control("extra2", "button", "Extra2", 0, 0, 1, 1) + "bmpnumber=0\n";
  rewrite_layout(changed);
  ASSERT_EQ(SetValueToSysEtc("menuinfo", "language", "2"), 0);
  EXPECT_EQ(caption("login", "passwd"), "PasswordZh");
  EXPECT_EQ(caption("login", "pass"), "<missing>");
  EXPECT_EQ(caption("setup", "title"), "TitleZh");
  EXPECT_EQ(caption("setup", "extra1"), "<missing>") << "the last page keeps its one record";
  EXPECT_EQ(layout::loaded_store()->WindowLayouts[2].controlnumber, 1);
}

// Back in a layout language a control without captions there has none,
// whatever the string file gave it.
TEST_F(LanguageSwitchTest, ACaptionlessControlHasNoCaptionAgainAfterASwitchBack) {
  LayoutText layout = three_pages();
  layout.pages[2].second = page_head(2, "Setup") + control("title", "static", "Title", 5, 5, 5, 5) +
                           "icon=static\nicon_x=1\nicon_y=1\nicon_w=1\nicon_h=1\nbmpnumber=0\n";
  ASSERT_EQ(start(1, layout), 1);
  string_file(2, std::string(kPlainRussianFile) + "IconRu\n");
  ASSERT_EQ(caption("setup", "icon"), "<null>");
  ASSERT_EQ(SetValueToSysEtc("menuinfo", "language", "20"), 0);
  EXPECT_EQ(caption("setup", "icon"), "IconRu");
  ASSERT_EQ(SetValueToSysEtc("menuinfo", "language", "1"), 0);
  EXPECT_EQ(caption("setup", "icon"), "<null>");
  EXPECT_EQ(caption("setup", "title"), "Title");
}

// A failed step leaves the busy cursor up and the state set, so nothing is
// drawn with fonts that may be gone; the captions are those of before.
TEST_F(LanguageSwitchTest, AFailedStepEndsTheSwitch) {
  LayoutText without_chinese = three_pages();
  without_chinese.pages[2].second =
      "controlnumber=1\ncaption_lang0=Setup\n" + control("title", "static", "Title", 5, 5, 5, 5) + "bmpnumber=0\n";
  const struct {
    const char* name;
    bool fonts_fail;
    bool reset_fail;
    bool layout_lacks_caption;
    Calls calls;
  } cases[] = {
      {"fonts", true, false, false, {"cursor 13", "fonts"}},
      {"width cache", false, true, false, {"cursor 13", "fonts", "reset"}},
      {"window caption", false, false, true, {"cursor 13", "fonts", "reset", "build", "font 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SwitchRecorder::calls.clear();
    SwitchRecorder::fonts_fail = c.fonts_fail;
    SwitchRecorder::reset_fail = c.reset_fail;
    rewrite_layout(c.layout_lacks_caption ? without_chinese : three_pages());
    LangSwitchState = 0;
    EXPECT_EQ(SetValueToSysEtc("menuinfo", "language", "2"), -1);
    EXPECT_EQ(SwitchRecorder::calls, c.calls);
    EXPECT_EQ(LangSwitchState, 1);
    EXPECT_EQ(window_caption(0), "Login");
    EXPECT_EQ(caption("login", "user"), "User");
  }
}

}  // namespace
}  // namespace layout_test
