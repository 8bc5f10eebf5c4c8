// Captions and language names from the language string files.
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/caption_reload.h"
#include "layout/language_fixture.h"
#include "support/test_app.h"

namespace layout_test {
namespace {

// Code and index differ: a device set to 20 reads gui_value2.cfg.
constexpr int kRussian = 20;  // index 2

// Comment lines anywhere, an empty caption, a caption cut at "#", and blank
// lines after the last caption of a section, which are not reached.
const char kAnnotatedRussianFile[] =
    "# Russian\n"
    "Russkij = the name\n"
    "[winsCaptions]\n"
    "LoginRu\n"
    "; between two captions\n"
    "DisplayRu\n"
    "SetupRu\n"
    "\n"
    "[login]\n"
    "UserRu\n"
    "# not a caption\n"
    "\n"
    "Pass #1\n"
    "\n"
    "[displayset]\n"
    "EnglishRu\n"
    "ZhongwenRu\n"
    "  LanguageRu  ; padded\n"
    "[setup]\n"
    "TitleRu\n";

TEST_F(LanguageTest, StartUpReplacesTheEnglishCaptionsInLayoutOrder) {
  set_outputs(2);
  string_file(2, kAnnotatedRussianFile);
  // Start-up loads the layout's own captions and marks the string file's as pending;
  // ReloadPendingCaptions then puts them in and clears the mark.
  ASSERT_EQ(start(kRussian), 1);
  EXPECT_EQ(CaptionReloadPending, 1);
  EXPECT_EQ(caption("login", "user"), "User") << "loaded in English first";
  ASSERT_EQ(ReloadPendingCaptions(), 1);
  EXPECT_EQ(SystemInfo.language, kRussian);
  EXPECT_EQ(CaptionReloadPending, 0);
  EXPECT_EQ(window_caption(0), "LoginRu");
  EXPECT_EQ(window_caption(1), "DisplayRu") << "a comment line is no caption";
  EXPECT_EQ(window_caption(2), "SetupRu");
  EXPECT_EQ(caption("login", "user"), "UserRu");
  // The [login] entries are "UserRu", "" and "Pass": the comment line takes no position, but the
  // blank line after it is the second entry and so belongs to "note".
  EXPECT_EQ(caption("login", "note"), "") << "an empty line is an empty caption";
  EXPECT_EQ(caption("login", "pass"), "Pass") << "the text stops at '#'";
  EXPECT_EQ(aux_caption("login", "pass"), "Pass");
  // The file has "EnglishRu" and "ZhongwenRu" for the two language buttons. Those lines are used
  // up, but the buttons keep their layout captions, and "LanguageRu" still reaches the third
  // control.
  EXPECT_EQ(caption("displayset", "lang_english"), "English");
  EXPECT_EQ(caption("displayset", "lang_simp_cn"), "Zhongwen");
  EXPECT_EQ(caption("displayset", "lang_list"), "LanguageRu");
  EXPECT_EQ(caption("setup", "title"), "TitleRu");
  ControlLayout* pass = nullptr;
  ASSERT_EQ(GetControlLayout("login", "pass", &pass), 1);
  EXPECT_STREQ(pass->class_name, "sledit");
  // The rectangle from three_pages: 10 + 20 + 30 + 40.
  EXPECT_EQ(pass->x + pass->y + pass->w + pass->h, 100) << "only captions change";
}

TEST_F(LanguageTest, NothingPendingLeavesTheCaptions) {
  // Code 1 is a layout language whose captions come with the layout, so nothing is marked, and a
  // reload with nothing to do still answers 1.
  ASSERT_EQ(start(1), 1);
  EXPECT_EQ(CaptionReloadPending, 0);
  EXPECT_EQ(ReloadPendingCaptions(), 1);
  EXPECT_EQ(caption("login", "user"), "User");
}

// A section that is missing or ends early leaves the captions it does not
// reach as they were.
TEST_F(LanguageTest, MissingTextsKeepThePreviousCaptions) {
  string_file(2,
              "Russkij\n[winsCaptions]\nLoginRu\nDisplayRu\nSetupRu\n"
              "[login]\nUserRu\n[setup]\nTitleRu\n");
  ASSERT_EQ(start(kRussian), 1);
  // Texts that run out are no failure here: [login] has one line for three controls and
  // [displayset] is absent, yet the reload answers 1.
  ASSERT_EQ(ReloadPendingCaptions(), 1);
  EXPECT_EQ(caption("login", "user"), "UserRu");
  EXPECT_EQ(caption("login", "pass"), "Password") << "the section ended before it";
  EXPECT_EQ(caption("displayset", "lang_list"), "Language") << "no section for the page";
  EXPECT_EQ(caption("setup", "title"), "TitleRu");
}

// The readers' codes over the string file of the current language.
TEST_F(LanguageTest, StringFileReadersAnswerTheirCodes) {
  ASSERT_EQ(start(1), 1);
  // Set directly, without a reload, so that the readers look for gui_value2.cfg while the store
  // still holds the English captions.
  SystemInfo.language = kRussian;
  // The codes tell the endings apart: -1 without a file, -2 without the section, -3 when the next
  // header comes too early, -5 when the file ends too early. In the "end of file" case "# P" is a
  // comment, so [login] has two entries for three controls, and the window reader answers -2
  // because there is no [winsCaptions].
  const struct {
    const char* name;
    const char* file;  // null: no file
    int window_code;
    int control_code;  // reading the three entries of [login]
  } cases[] = {
      {"no file", nullptr, -1, -1},
      {"no sections", "Russkij\n", -2, -2},
      {"short, header next", "R\n[winsCaptions]\nA\nB\n[login]\nU\nN\n[setup]\n", -3, -3},
      {"short, end of file", "R\n[login]\nU\nN\n# P\n", -2, -5},
      {"complete", kAnnotatedRussianFile, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a file, whatever the case before it wrote; removing one that does
    // not exist does no harm here.
    std::remove(dir_.file("guiRes/tarsaRes/string/gui_value2.cfg").c_str());
    if (c.file) string_file(2, c.file);
    EXPECT_EQ(LoadWindowCaptions(3), c.window_code);
    // Zeroed, so that a record the reader does not reach has a null caption, which free accepts.
    ControlLayout records[3] = {};
    EXPECT_EQ(LoadControlLayouts("login", 3, records), c.control_code);
    for (ControlLayout& record : records) std::free(record.caption);
  }
  // Reads what the last case left in the store, so the complete file has to stay at the end of the
  // table.
  EXPECT_EQ(window_caption(2), "SetupRu");
  // While the configuration object is loaded the window captions stay.
  hSysEtc = LoadEtcFile(ETCFILEPATH);
  ASSERT_NE(hSysEtc, nullptr);
  string_file(2, "R\n[winsCaptions]\nA\nB\nC\n");
  // The reader still answers 0, so its code does not tell whether the captions were replaced.
  EXPECT_EQ(LoadWindowCaptions(3), 0);
  EXPECT_EQ(window_caption(0), "LoginRu");
}

TEST_F(LanguageTest, LanguageNamesComeFromTheLayoutAndTheFirstLines) {
  string_file(2, kAnnotatedRussianFile);
  string_file(17, "; Japanese\n\nNihongo\n[winsCaptions]\n");
  ASSERT_EQ(start(1), 1);
  ASSERT_EQ(LoadLanguageNames(), 1);
  // Indexes 0 and 1 take the captions of the two language buttons in the layout, 1 even though the
  // mask leaves it out. Index 17 skips a comment and a blank line before its name, and 3 and 29
  // are in the mask but have no file.
  const struct {
    int index;
    const char* name;
  } cases[] = {{0, "English"},        {1, "Zhongwen"}, {2, "Russkij"},
               {3, "Default String"}, {17, "Nihongo"}, {29, "Default String"}};
  for (const auto& c : cases) {
    ASSERT_NE(LanguageNames[c.index], nullptr) << "index " << c.index;
    EXPECT_STREQ(LanguageNames[c.index], c.name) << "index " << c.index;
  }
  // Without the language page both layout languages go by the default.
  LayoutText layout = three_pages();
  // Removes "displayset", the page with the two language buttons. The page count in the layout
  // text follows the vector, so it drops to 2.
  layout.pages.erase(layout.pages.begin() + 1);
  ASSERT_EQ(start(1, layout), 1);
  ASSERT_EQ(LoadLanguageNames(), 1);
  EXPECT_STREQ(LanguageNames[0], "Default String");
  EXPECT_STREQ(LanguageNames[1], "Default String");
}

TEST_F(LanguageTest, AStringFileWithoutItsNameFailsTheNames) {
  ASSERT_EQ(start(1), 1);
  // Three ways to have no name: an empty file, nothing but comments and blank lines, and a section
  // header ahead of any name.
  const char* nameless[] = {"", "# only a comment\n\n", "[winsCaptions]\nLoginRu\n"};
  for (const char* text : nameless) {
    SCOPED_TRACE(testing::Message() << "file '" << text << "'");
    // Index 2 has a proper name in every round, which shows that one file without a name costs the
    // others theirs.
    string_file(2, kAnnotatedRussianFile);
    string_file(9, text);
    EXPECT_EQ(LoadLanguageNames(), 0);
    for (char* name : LanguageNames) EXPECT_EQ(name, nullptr) << "every name is freed";
  }
  // An index outside the mask is not read.
  LanguageMask &= ~(uint64_t{1} << 9);
  EXPECT_EQ(LoadLanguageNames(), 1);
  EXPECT_EQ(LanguageNames[9], nullptr);
}

}  // namespace
}  // namespace layout_test
