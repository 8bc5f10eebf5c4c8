// A scratch tree for the language tests: the layout file, a working
// directory bin/ beside guiRes/tarsaRes/string/ for the string files, and a
// language-switch table that records the steps it is asked for.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "config/language_switch.h"
#include "layout/layout_fixture.h"

namespace layout_test {

// The steps a switch asked for, in order: "cursor 13", "fonts", "reset",
// "build", "font 0", "cursor 0"; and the two that can be made to fail.
struct SwitchRecorder {
  static std::vector<std::string> calls;
  static bool fonts_fail;
  static bool reset_fail;
  static LanguageSwitchOps ops();
};

// Three pages in both layout languages: "login" (one the auxiliary output
// shows: user, a hint, pass), "displayset" (lang_english, lang_simp_cn,
// lang_list) and "setup" (title).
LayoutText three_pages();
// A page's counts and window captions: the name, and the name + "Zh".
std::string page_head(int controls, const std::string& caption);

class LanguageTest : public LayoutTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the layout as start-up does, for a device set to code, and lets
  // the configuration object go.
  int start(int code, const LayoutText& layout = three_pages());
  // Writes the string file of a language index.
  void string_file(int index, const std::string& text);
  // The caption of a control, "<missing>" for no control, "<null>" for none.
  static std::string caption(const char* page, const char* control);
  static std::string aux_caption(const char* page, const char* control);
  static std::string window_caption(int page);

  std::optional<testsupport::ScopedChdir> cwd_;
  uint64_t saved_mask_ = 0;
  LanguageSwitchOps saved_ops_{};
};

}  // namespace layout_test
