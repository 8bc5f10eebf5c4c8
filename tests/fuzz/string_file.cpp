// Language string files of any content, read against a fixed layout: the
// names, a switch to the file's language and back. Every caption stays a
// terminated string inside its record, a window caption within its field,
// and the switch back restores the layout's captions exactly.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/layout_store.h"
#include "fuzz_scratch.h"
#include "lumgui.h"

namespace {

namespace fs = std::filesystem;

// Aborts instead of returning an error, so the fuzzer records the input as a crash and the message
// on stderr tells which rule broke.
void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "string_file: %s\n", what);
  abort();
}

// Two languages are declared, and the captions come in pairs, _cap0 and _cap1. The control "bare"
// has no caption line, which is why the code below allows for a null caption.
constexpr char kLayout[] =
    "[system]\ngal_engine=windib\n[menuinfo]\nwin_number=2\nlanguage_num=2\nwin_width=800\nwin_height=600\n"
    "win_bkcolor=0\nmanufactor=1\n[global_defines]\n"
    "[login]\ncontrolnumber=3\ncaption_lang0=Login\ncaption_lang1=LoginZh\n"
    "user=static\nuser_cap0=User\nuser_cap1=UserZh\nuser_x=1\nuser_y=2\nuser_w=3\nuser_h=4\n"
    "note=hint\nnote_cap0=Note\nnote_cap1=NoteZh\n"
    "bare=button\nbare_x=1\nbare_y=2\nbare_w=3\nbare_h=4\nbmpnumber=0\n"
    "[displayset]\ncontrolnumber=2\ncaption_lang0=Display\ncaption_lang1=DisplayZh\n"
    "lang_english=button\nlang_english_cap0=English\nlang_english_cap1=English\nlang_english_h=1\n"
    "lang_list=listbox\nlang_list_cap0=Languages\nlang_list_cap1=LanguagesZh\nlang_list_h=1\nbmpnumber=0\n";

// A scratch tree bin/ beside guiRes/tarsaRes/string/, the working directory
// for the whole run, with the layout loaded once.
struct Tree {
  // The captions are copied into strings here, because a later language switch replaces what the
  // records hold. The language set is 1, the same one each run switches back to, so these copies
  // are what check_english expects.
  Tree() : root(scratch.file("")) {
    fs::create_directories(root / "bin");
    fs::create_directories(root / "guiRes/tarsaRes/string");
    std::ofstream(root / "1024x768.cfg", std::ios::binary) << kLayout;
    fs::current_path(root / "bin");
    std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", (root / "1024x768.cfg").c_str());
    GetAppServices().device_caps->local_outputs = 2;
    GetAppServices().device_info->language = 1;
    check(InitFixStrHeap() != 0, "string heap");
    check(LoadLayout() == 1, "the fixed layout loads");
    InitLanguageSupport();
    layout::LayoutStore* store = layout::loaded_store();
    // A null pointer cannot be turned into a std::string, so a missing caption is recorded as
    // "<null>" and check_english maps it the same way.
    for (const ControlLayout& r : store->ControlLayouts) english.push_back(r.caption ? r.caption : "<null>");
    for (const WindowLayout& w : store->WindowLayouts) english_windows.push_back(w.caption);
  }
  // Must stay declared before root: members are initialised in this order, and root asks scratch
  // for its path.
  fuzz_scratch::Directory scratch{"strings"};
  fs::path root;
  std::vector<std::string> english;
  std::vector<std::string> english_windows;
};

// Built at the first input and kept for the whole process, so each input starts from the state
// that the one before it left.
Tree& tree() {
  static Tree t;
  return t;
}

void check_captions(const std::vector<ControlLayout>& table) {
  for (const ControlLayout& r : table) check(!r.caption || std::strlen(r.caption) < 1024, "a caption past its line");
}

// Records are compared by position, which relies on a language switch keeping their number and
// order.
void check_english(const Tree& t) {
  layout::LayoutStore* store = layout::loaded_store();
  for (size_t i = 0; i < store->ControlLayouts.size(); ++i) {
    const ControlLayout& r = store->ControlLayouts[i];
    check(t.english[i] == (r.caption ? r.caption : "<null>"), "English captions not restored");
  }
  for (size_t i = 0; i < store->WindowLayouts.size(); ++i)
    check(t.english_windows[i] == store->WindowLayouts[i].caption, "English window captions not restored");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Tree& t = tree();
  const fs::path file = t.root / "guiRes/tarsaRes/string/gui_value2.cfg";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the file is read back.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const int named = LoadLanguageNames();
  check(named == 0 || named == 1, "LoadLanguageNames answers 0 or 1");
  // A failed load has to leave the whole name table null, not partly filled.
  for (const char* name : LanguageNames) check(named == 1 || !name, "a failed name load kept a name");
  // The switch has to report success whatever the file holds, even when it is empty or malformed.
  check(SetValueToSysEtc("menuinfo", "language", "20") == 0, "a switch to a string-file language");
  layout::LayoutStore* store = layout::loaded_store();
  // The search is bounded by the field's size, so a missing terminator is found without reading
  // beyond the field.
  for (const WindowLayout& w : store->WindowLayouts)
    check(std::memchr(w.caption, '\0', sizeof w.caption) != nullptr, "a window caption not terminated");
  check_captions(store->ControlLayouts);
  check_captions(store->AuxControlLayouts);
  ControlLayout* english = nullptr;
  // The layout gives this control the caption "English" in both languages, and the string file
  // must not be able to change it.
  check(GetControlLayout("displayset", "lang_english", &english) == 1 && english->caption &&
            std::strcmp(english->caption, "English") == 0,
        "lang_english keeps its caption");
  check(SetValueToSysEtc("menuinfo", "language", "1") == 0, "a switch back to English");
  check_english(t);
  SetLangSwitchState(0);
  return 0;
}
