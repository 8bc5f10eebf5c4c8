// Every language string file of the generated resource tree, read against
// the generated layout: each holds a text for every page and control, in
// layout order, and a switch there and back restores the layout's captions.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "config/language_codes.h"
#include "layout/layout_fixture.h"
#include "support/test_app.h"

namespace layout_test {
namespace {

namespace fs = std::filesystem;

// Relative to the working directory, so the tests have to run from a directory that lies beside
// guiRes/.
const fs::path kStringDir = "../guiRes/tarsaRes/string";

// A string file read the simple way: its first line and each section's
// lines, comments left out, each cut at "=", "#" or ";" and trimmed.
struct StringFile {
  std::string name;
  // Keyed by the name between the brackets. A blank line is kept as an empty string, so an entry's
  // position in the vector is the position of its page or control in the layout.
  std::map<std::string, std::vector<std::string>> sections;
};

// Cuts first and trims second, so the blanks before a "#" go too: "Pass #1" gives "Pass". Without
// a cut character find_first_of gives npos and the whole line stays. The "\r" in the blanks
// matters because parse reads in binary mode, where a CRLF ending leaves it on the line.
std::string trimmed(std::string text) {
  text = text.substr(0, text.find_first_of("=#;"));
  const char* blanks = " \t\r";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A file that cannot be opened ends the loop at once and gives an empty name and no sections,
// which the callers' checks then report.
StringFile parse(const fs::path& path) {
  StringFile file;
  std::ifstream in(path, std::ios::binary);
  std::string line, section;
  bool named = false;
  while (std::getline(in, line)) {
    std::string text = trimmed(line);
    size_t lead = line.find_first_not_of(" \t");
    // Looks at the raw line, because trimmed() gives "" for a comment and for a blank line alike.
    // The comment must take no position in its section, while the blank line counts as an empty
    // caption.
    if (lead != std::string::npos && (line[lead] == '#' || line[lead] == ';')) continue;
    if (lead != std::string::npos && line[lead] == '[') {
      // For "[login]" lead is 0 and the bracket closes at 6, so 5 characters are taken from
      // position 1.
      section = line.substr(lead + 1, line.find(']') - lead - 1);
      // The lookup alone creates the entry, so a section without lines can be told from a missing
      // one.
      file.sections[section];
    } else if (section.empty()) {
      if (!named && !text.empty()) file.name = text;
      named = named || !text.empty();
    } else {
      file.sections[section].push_back(text);
    }
  }
  return file;
}

// The files' language indexes, in order.
std::vector<int> generated_indexes() {
  std::vector<int> indexes;
  const std::regex name("gui_value([0-9]+)\\.cfg");
  for (const auto& entry : fs::directory_iterator(kStringDir)) {
    std::smatch m;
    std::string file = entry.path().filename().string();
    // The whole file name has to match, so a name with anything after ".cfg" is passed over.
    if (std::regex_match(file, m, name)) indexes.push_back(std::stoi(m[1]));
  }
  // Directory iteration has no defined order; sorting the numbers puts 2 before 17.
  std::sort(indexes.begin(), indexes.end());
  return indexes;
}

// The two language buttons keep the caption of the layout language whatever the string file says,
// so they need a different expected text.
bool keeps_layout_caption(const ControlLayout& record) {
  std::string_view key(record.name);
  return key.starts_with("lang_english") || key.starts_with("lang_simp_cn");
}

// Keeps a control without a caption apart from one with an empty caption, and never builds a
// string from a null pointer.
std::string caption_of(const ControlLayout& record) { return record.caption ? record.caption : "<null>"; }

class GeneratedStringsTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    // Has to follow LayoutTest::SetUp, which sets one output.
    set_outputs(2);
    // Saved ahead of the assertions: when one of them ends SetUp early, TearDown still runs and
    // writes this value back.
    saved_mask_ = LanguageMask;
    LanguageMask = 0x3FFFFFFD;
    ASSERT_EQ(BuildEtcFilePaths(), 1) << "the generated tree beside bin/";
    hSysEtc = LoadEtcFile(ETCFILEPATH);
    ASSERT_EQ(LoadLayout(), 1);
    // Window captions are not replaced while the configuration object is loaded, so it has to go
    // before a test reloads them.
    UnloadSystemEtc();
    store_ = layout::loaded_store();
    // Copied as text, since a reload replaces the captions in the store itself.
    for (const ControlLayout& record : store_->ControlLayouts) english_.push_back(caption_of(record));
    for (const WindowLayout& window : store_->WindowLayouts) english_windows_.push_back(window.caption);
  }
  void TearDown() override {
    LanguageMask = saved_mask_;
    LayoutTest::TearDown();
  }

  // The captions of every page as the string file gives them.
  void expect_file_captions(const StringFile& file) {
    // at() throws when the section is missing, which fails the test.
    const std::vector<std::string>& windows = file.sections.at("winsCaptions");
    for (size_t page = 0; page < store_->LayoutWindowNames.size(); ++page) {
      const std::string& key = store_->LayoutWindowNames[page];
      SCOPED_TRACE("page " + key);
      // A fatal failure here leaves this helper but not the calling test, which goes on to switch
      // back to English.
      ASSERT_LT(page, windows.size());
      EXPECT_EQ(store_->WindowLayouts[page].caption, windows[page].substr(0, 127));
      ASSERT_TRUE(file.sections.count(key));
      const std::vector<std::string>& lines = file.sections.at(key);
      std::span<ControlLayout> records = store_->page_controls(static_cast<int>(page));
      // More lines than controls are accepted, for example blank ones before the next header;
      // fewer would make lines[i] below run past the end.
      ASSERT_LE(records.size(), lines.size());
      for (size_t i = 0; i < records.size(); ++i) {
        // The page's records are a stretch of ControlLayouts, so the distance from its start gives
        // the index into english_: the third control (i = 2) of a page that starts at record 3 is
        // record 5.
        const size_t at = static_cast<size_t>(records.data() - store_->ControlLayouts.data()) + i;
        // A language button still uses up its line in the file, so the controls after it keep
        // their positions.
        const std::string wanted = keeps_layout_caption(records[i]) ? english_[at] : lines[i];
        EXPECT_EQ(caption_of(records[i]), wanted) << records[i].name;
        ControlLayout* aux = nullptr;
        if (GetAuxControlLayout(key.c_str(), records[i].name, &aux)) {
          EXPECT_EQ(caption_of(*aux), wanted) << "auxiliary " << records[i].name;
        }
      }
    }
  }

  void expect_english() {
    for (size_t page = 0; page < store_->WindowLayouts.size(); ++page)
      EXPECT_EQ(store_->WindowLayouts[page].caption, english_windows_[page]);
    for (size_t i = 0; i < store_->ControlLayouts.size(); ++i)
      EXPECT_EQ(caption_of(store_->ControlLayouts[i]), english_[i]) << store_->ControlLayouts[i].name;
  }

  layout::LayoutStore* store_ = nullptr;
  // Runs parallel to store_->ControlLayouts, all pages in one sequence; english_windows_ has one
  // entry for each page.
  std::vector<std::string> english_;
  std::vector<std::string> english_windows_;
  uint64_t saved_mask_ = 0;
};

TEST_F(GeneratedStringsTest, EveryFileReplacesTheCaptionsInLayoutOrder) {
  const std::vector<int> indexes = generated_indexes();
  ASSERT_FALSE(indexes.empty());
  for (int index : indexes) {
    SCOPED_TRACE("gui_value" + std::to_string(index) + ".cfg");
    const StringFile file = parse(kStringDir / ("gui_value" + std::to_string(index) + ".cfg"));
    EXPECT_FALSE(file.name.empty());
    // The file name carries the index, while SystemInfo holds the device's code, so the index is
    // converted first.
    SystemInfo.language = LangIndexToCode(index);
    ASSERT_EQ(ReloadLayoutCaptions(), 1);
    // Asks the reader directly for its code: 0 means that it found every entry, while a section
    // that is too short gives a negative one.
    EXPECT_EQ(LoadWindowCaptions(static_cast<int>(store_->WindowLayouts.size())), 0) << "a caption for every page";
    for (size_t page = 0; page < store_->LayoutWindowNames.size(); ++page) {
      std::span<ControlLayout> records = store_->page_controls(static_cast<int>(page));
      std::vector<ControlLayout> scratch(records.begin(), records.end());
      // The copies share their caption pointers with the store. Clearing them means that the loop
      // below frees just what LoadControlLayouts allocated.
      for (ControlLayout& record : scratch) record.caption = nullptr;
      EXPECT_EQ(
          LoadControlLayouts(store_->LayoutWindowNames[page].c_str(), static_cast<int>(scratch.size()), scratch.data()),
          0)
          << "a line for every control of " << store_->LayoutWindowNames[page];
      for (ControlLayout& record : scratch) std::free(record.caption);
    }
    expect_file_captions(file);
    // Switches back inside the loop, so each file starts from the layout's captions and not from
    // those of the file before.
    SystemInfo.language = 1;
    ASSERT_EQ(ReloadLayoutCaptions(), 1);
    expect_english();
  }
}

// The names of the available languages are the files' first lines.
TEST_F(GeneratedStringsTest, EveryAvailableFileNamesItsLanguage) {
  ASSERT_EQ(LoadLanguageNames(), 1);
  for (int index : generated_indexes()) {
    if (index >= LANGUAGE_NAME_COUNT) continue;
    const StringFile file = parse(kStringDir / ("gui_value" + std::to_string(index) + ".cfg"));
    ASSERT_NE(LanguageNames[index], nullptr) << index;
    // One side is a std::string, so the texts are compared, not the pointers.
    EXPECT_EQ(LanguageNames[index], file.name) << index;
  }
}

}  // namespace
}  // namespace layout_test
