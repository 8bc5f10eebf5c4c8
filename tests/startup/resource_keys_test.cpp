// Start-up on a copy of the generated resource tree whose configuration
// lacks one key of [system], [bitmapinfo], [iconinfo] or [cursorinfo]: each
// missing key stops InitGUI with the code of the step that reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/font/font_system.h"
#include "lumgui.h"
#include "support/startup_fakes.h"
#include "support/temp_files.h"
#include "support/test_app.h"
#include "window/control_classes.h"
#include "window/startup_steps.h"

namespace {

namespace fs = std::filesystem;

// The configuration's text without the line of one key in one section.
std::string WithoutKey(const std::string& text, const std::string& section, const std::string& key) {
  std::istringstream in(text);
  std::string out, line, current;
  for (bool removed = false; std::getline(in, line);) {
    if (!line.empty() && line[0] == '[') current = line.substr(1, line.find(']') - 1);
    if (!removed && current == section && line.rfind(key + "=", 0) == 0) {
      removed = true;
      continue;
    }
    out += line + "\n";
  }
  return out;
}

// <dir>/bin is the working directory; <dir>/guiRes/tarsaRes holds the
// generated tree's folders, and a conf folder of its own.
class ResourceTreeCopy {
 public:
  ResourceTreeCopy() {
    const fs::path generated = fs::absolute("../guiRes/tarsaRes");
    fs::create_directories(fs::path(dir_.path()) / "bin");
    fs::create_directories(tree() / "conf");
    for (const fs::directory_entry& entry : fs::directory_iterator(generated))
      if (entry.path().filename() != "conf")
        fs::create_directory_symlink(entry.path(), tree() / entry.path().filename());
    fs::copy_file(generated / "conf" / "720x576.cfg", tree() / "conf" / "720x576.cfg");
    main_text_ = testsupport::read_file((generated / "conf" / "1024x768.cfg").string()).value_or("");
  }
  const std::string& main_text() const { return main_text_; }
  void WriteMain(const std::string& text) const {
    testsupport::write_file((tree() / "conf" / "1024x768.cfg").string(), text);
  }
  std::string bin() const { return dir_.path() + "/bin"; }

 private:
  fs::path tree() const { return fs::path(dir_.path()) / "guiRes" / "tarsaRes"; }
  testsupport::TempDir dir_;
  std::string main_text_;
};

struct MissingKey {
  std::string section, key;
  int code;
};

std::vector<MissingKey> Cases() {
  std::vector<MissingKey> cases = {
      {"", "", INITGUI_OK},
      {"system", "ial_engine", INITGUI_EVENT_SYSTEM},
      {"system", "mdev", INITGUI_EVENT_SYSTEM},
      {"system", "mtype", INITGUI_EVENT_SYSTEM},
      {"bitmapinfo", "bitmappath", INITGUI_SYSTEM_THREADS},
      {"bitmapinfo", "bitmapnumber", INITGUI_SYSTEM_THREADS},
      {"iconinfo", "iconpath", INITGUI_SYSTEM_THREADS},
      {"iconinfo", "iconnumber", INITGUI_SYSTEM_THREADS},
      {"cursorinfo", "cursorpath", INITGUI_CURSOR},
      {"cursorinfo", "cursornumber", INITGUI_CURSOR},
  };
  for (int i = 0; i < SYSTEM_BITMAP_COUNT; ++i)
    cases.push_back({"bitmapinfo", "bitmap" + std::to_string(i), INITGUI_SYSTEM_THREADS});
  for (int i = 0; i < SYSTEM_ICON_COUNT; ++i)
    cases.push_back({"iconinfo", "icon" + std::to_string(i), INITGUI_SYSTEM_THREADS});
  for (int i = 0; i < MAX_SYSTEM_CURSORS; ++i)
    cases.push_back({"cursorinfo", "cursor" + std::to_string(i), INITGUI_CURSOR});
  return cases;
}

TEST(ResourceKeys, EachMissingKeyStopsTheStartWithItsCode) {
  ResourceTreeCopy copy;
  ASSERT_NE(copy.main_text().find("[bitmapinfo]"), std::string::npos) << "the generated configuration";
  startup_fakes::StartupStateGuard guard;
  test_app::caps().local_outputs = 1;
  test_app::caps().pixel_mode = 3;
  testsupport::ScopedChdir in_bin(copy.bin());
  for (const MissingKey& c : Cases()) {
    const std::string text = c.key.empty() ? copy.main_text() : WithoutKey(copy.main_text(), c.section, c.key);
    ASSERT_TRUE(c.key.empty() || text != copy.main_text()) << "[" << c.section << "] " << c.key << " is in the file";
    copy.WriteMain(text);
    startup_steps = startup_fakes::real_steps_over_fakes();
    const int code = InitGUI();
    EXPECT_EQ(code, c.code) << "without [" << c.section << "] " << c.key;
    if (code == INITGUI_OK) {
      EXPECT_NE(SmallSystemIcon[SYSTEM_ICON_COUNT - 1], nullptr);
      TerminateGUI(0);
    } else {
      // A stopped start takes down the input engine, the video device and its
      // locks only; the cursor, the fonts and the control classes it had
      // started go before the next start.
      TerminateCursorSystem();
      TerminateFontSystem();
      TermControlClasses();
    }
    EXPECT_FALSE(startup_locks_created());
    EXPECT_EQ(SystemBitmap[0].pixels, nullptr) << "a stop or a shut-down leaves no system bitmap";
    EXPECT_EQ(LargeSystemIcon[0], nullptr);
  }
}

}  // namespace
