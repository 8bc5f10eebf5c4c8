/*
 * Gives the language tests a scratch tree and a switch whose steps are recorded instead of carried
 * out. SetUp creates the directories, enters bin/ and installs the recorder's table; a test then
 * writes string files, calls start and reads the captions back through the layout lookups. The
 * recorder, the language mask and the switch flags are shared by the whole process, so SetUp gives
 * them known values, and TearDown restores the mask and the table and clears the flags.
 */
#include "layout/language_fixture.h"

#include <filesystem>

#include "support/test_app.h"

namespace layout_test {

// Static because the functions in the table capture nothing and so have no object to record into.
std::vector<std::string> SwitchRecorder::calls;
bool SwitchRecorder::fonts_fail = false;
bool SwitchRecorder::reset_fail = false;

LanguageSwitchOps SwitchRecorder::ops() {
  return LanguageSwitchOps{
      [](int id) { calls.push_back("cursor " + std::to_string(id)); },
      [] {
        calls.push_back("fonts");
        // The step is recorded before its result is chosen, so a failing step still appears in
        // calls.
        return fonts_fail ? 0 : 1;
      },
      [] {
        calls.push_back("reset");
        return reset_fail ? 0 : 1;
      },
      [] { calls.push_back("build"); },
      [] { calls.push_back("font 0"); },
  };
}

// Writes no "bmpnumber" line; the caller adds it after the control entries.
std::string page_head(int controls, const std::string& caption) {
  return "controlnumber=" + std::to_string(controls) + "\ncaption_lang0=" + caption + "\ncaption_lang1=" + caption +
         "Zh\n";
}

// The order of the pages gives their window indexes: login 0, displayset 1, setup 2. The hint
// "note" has no rectangle but counts as a control, which makes login's number 3.
LayoutText three_pages() {
  LayoutText layout;
  layout.page("login", page_head(3, "Login") + control("user", "static", "User", 1, 2, 3, 4) +
                           "note=hint\nnote_cap0=Note\nnote_cap1=NoteZh\n" +
                           control("pass", "sledit", "Password", 10, 20, 30, 40) + "bmpnumber=0\n");
  layout.page("displayset", page_head(3, "Displayset") + control("lang_english", "button", "English", 0, 0, 9, 9) +
                                control("lang_simp_cn", "button", "Zhongwen", 0, 10, 9, 9) +
                                control("lang_list", "listbox", "Language", 0, 20, 9, 9) + "bmpnumber=0\n");
  layout.page("setup", page_head(1, "Setup") + control("title", "static", "Title", 5, 5, 5, 5) + "bmpnumber=0\n");
  return layout;
}

void LanguageTest::SetUp() {
  LayoutTest::SetUp();
  std::filesystem::create_directories(dir_.file("guiRes/tarsaRes/string"));
  std::filesystem::create_directories(dir_.file("bin"));
  // bin/ has to exist before it can be entered.
  cwd_.emplace(dir_.file("bin"));
  saved_mask_ = LanguageMask;
  LanguageMask = 0x3FFFFFFD;  // indexes 0 and 2 to 29
  LangSwitchState = 0;
  CaptionReloadPending = 0;
  SwitchRecorder::calls.clear();
  SwitchRecorder::fonts_fail = SwitchRecorder::reset_fail = false;
  const LanguageSwitchOps ops = SwitchRecorder::ops();
  saved_ops_ = SetLanguageSwitchOps(&ops);
}

void LanguageTest::TearDown() {
  SetLanguageSwitchOps(&saved_ops_);
  LanguageMask = saved_mask_;
  LangSwitchState = 0;
  CaptionReloadPending = 0;
  // Leaves bin/ while the scratch tree is still there: dir_ belongs to the base class and outlives
  // this call.
  cwd_.reset();
  LayoutTest::TearDown();
}

int LanguageTest::start(int code, const LayoutText& layout) {
  test_app::device_info().language = code;
  int loaded = load(layout);
  UnloadSystemEtc();
  return loaded;
}

void LanguageTest::string_file(int index, const std::string& text) {
  testsupport::write_file(dir_.file("guiRes/tarsaRes/string/gui_value" + std::to_string(index) + ".cfg"), text);
}

namespace {

std::string found_caption(int found, const ControlLayout* record) {
  if (!found) return "<missing>";
  return record->caption ? record->caption : "<null>";
}

}  // namespace

std::string LanguageTest::caption(const char* page, const char* control) {
  ControlLayout* record = nullptr;
  // The lookup is a statement of its own because it fills record. Inside the argument list of
  // found_caption, record could be read before the lookup had set it.
  int found = GetControlLayout(page, control, &record);
  return found_caption(found, record);
}

std::string LanguageTest::aux_caption(const char* page, const char* control) {
  ControlLayout* record = nullptr;
  int found = GetAuxControlLayout(page, control, &record);
  return found_caption(found, record);
}

std::string LanguageTest::window_caption(int page) {
  layout::LayoutStore* store = layout::loaded_store();
  if (!store || page < 0 || static_cast<size_t>(page) >= store->WindowLayouts.size()) return "<missing>";
  return store->WindowLayouts[static_cast<size_t>(page)].caption;
}

}  // namespace layout_test
