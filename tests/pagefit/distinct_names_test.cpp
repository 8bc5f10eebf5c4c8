// Controls of one page that stand for different things keep different names
// in every offered language: a short form that fits is no use when it reads
// the same as its neighbour.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "config/language_codes.h"
#include "config/layout_store.h"
#include "gfx/font/font_system.h"
#include "lumgui.h"
#include "support/dc_screen.h"
#include "support/test_app.h"
#include "window/language_switch_ops.h"

namespace distinct_names {

namespace fs = std::filesystem;

struct NamedControl {
  const char* page;
  const char* control;
};

// Groups whose members must read differently; some share one English word
// that the other languages tell apart.
struct Group {
  std::vector<NamedControl> members;
  bool one_word_in_english = false;
};

const std::vector<Group>& groups() {
  static const std::vector<Group> table = {
      {{{"osdset", "camname"}, {"osdset", "enname"}}},
      {{{"osdset", "datetype"}, {"osdset", "endate"}, {"osdset", "enweek"}}},
      // the PTZ page's serial port and the device's serial number
      {{{"ptzset", "tab_ptzset_serial"}, {"systeminfo", "sequence"}}},
      // a network card's link type and its card type
      {{{"netda", "nic_info_type"}, {"netda", "nic_info_nictype"}}},
      // a user's rights and the PTZ pad's right arrow
      {{{"userset", "list_right"}, {"ptzset", "right"}}, true},
      {{{"userright", "camright"}, {"ptzset", "right"}}, true},
  };
  return table;
}

std::vector<int> languages_with_string_files() {
  std::vector<int> indexes{0};
  const std::regex name("gui_value([0-9]+)\\.cfg");
  for (const auto& entry : fs::directory_iterator("../guiRes/tarsaRes/string")) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, m, name) && IsLanguageAvailable(std::stoi(m[1]))) indexes.push_back(std::stoi(m[1]));
  }
  return indexes;
}

class DistinctNamesTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_language_ = test_app::device_info().language;
    test_app::device_info().language = 1;
    ASSERT_EQ(LoadSystemEtc(), 1) << "the generated configuration";
    ASSERT_EQ(InitFontSystem(0x3FFFFFFD), 1);
    ASSERT_EQ(LoadMainWinMetrics(), 1);
    InstallLanguageSwitchOps();
    ASSERT_EQ(LoadLayout(), 1);
    UnloadSystemEtc();
  }
  void TearDown() override {
    SetLangSwitchState(0);
    FreeLayout();
    TerminateFontSystem();
    test_app::device_info().language = saved_language_;
  }
  static std::string caption_of(const NamedControl& named) {
    ControlLayout* item = nullptr;
    if (GetControlLayout(named.page, named.control, &item) != 1 || !item->caption) return {};
    return item->caption;
  }

 private:
  MemoryScreen screen_{32};  // a language switch selects its fonts into a DC
  int32_t saved_language_ = 0;
};

TEST_F(DistinctNamesTest, ControlsForDifferentThingsReadDifferentlyInEveryLanguage) {
  for (int index : languages_with_string_files()) {
    const std::string code = std::to_string(LangIndexToCode(index));
    ASSERT_EQ(SetValueToSysEtc("menuinfo", "language", code.c_str()), 0) << "language " << index;
    for (const Group& group : groups()) {
      if (index == 0 && group.one_word_in_english) continue;
      std::set<std::string> seen;
      for (const NamedControl& member : group.members) {
        const std::string caption = caption_of(member);
        EXPECT_FALSE(caption.empty()) << member.page << " " << member.control;
        EXPECT_TRUE(seen.insert(caption).second)
            << "language " << index << ": " << member.page << " " << member.control << " reads \"" << caption
            << "\" like another control of its group";
      }
    }
  }
}

}  // namespace distinct_names
