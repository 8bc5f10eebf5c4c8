// The system configuration, run from a scratch tree laid out like the
// resource tree beside a build/bin working directory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "lumgui.h"
#include "support/temp_files.h"

namespace {

using testsupport::ScopedChdir;
using testsupport::TempDir;
using testsupport::write_file;

// Loads the system configuration from a scratch tree and checks what the loader leaves in its
// globals and where later reads get their values. SetUp builds the directories and moves into bin,
// because the loader's paths start with "../guiRes" and depend on the working directory. A test
// then writes the main file, calls LoadSystemEtc and reads values back. The loaded object and both
// paths are globals, so TearDown has to undo them.
class SystemEtcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Parents come before children, since mkdir creates one level at a time.
    for (const char* sub : {"/bin", "/guiRes", "/guiRes/tarsaRes", "/guiRes/tarsaRes/conf"}) {
      ASSERT_EQ(mkdir((root_.path() + sub).c_str(), 0755), 0);
    }
    cwd_.emplace(root_.file("bin"));
  }
  void TearDown() override {
    UnloadSystemEtc();
    ETCFILEPATH[0] = AUXSETCFILEPATH[0] = '\0';
    // Leaves the scratch tree before root_ is destroyed.
    cwd_.reset();
  }
  void write_config(std::string_view content) { write_file(root_.file("guiRes/tarsaRes/conf/1024x768.cfg"), content); }
  static std::string sys_value(const char* section, const char* key) {
    char value[32] = {};
    int rc = GetValueFromSysConfig(section, key, value, sizeof value - 1);
    // A failed read becomes text such as "<-3>", so one string comparison covers both the value
    // and the error code.
    return rc == 0 ? value : "<" + std::to_string(rc) + ">";
  }

  TempDir root_;
  std::optional<ScopedChdir> cwd_;
};

TEST_F(SystemEtcTest, FailsWithoutTheGraphicsEngineKey) {
  EXPECT_EQ(LoadSystemEtc(), 0);  // no file at all
  write_config("[system]\nial_engine=console\n[menuinfo]\nwin_width=1024\n");
  EXPECT_EQ(LoadSystemEtc(), 0);
  EXPECT_EQ(hSysEtc, nullptr);
  EXPECT_STREQ(ETCFILEPATH, "");
}

TEST_F(SystemEtcTest, LoadsTheMainFileAndSetsBothPaths) {
  write_config("[system]\ngal_engine=windib\n[menuinfo]\nwin_width=1024\nwin_height=768\n");
  EXPECT_EQ(LoadSystemEtc(), 1);
  ASSERT_NE(hSysEtc, nullptr);
  EXPECT_EQ(hAuxSysEtc, nullptr);
  EXPECT_STREQ(ETCFILEPATH, "../guiRes/tarsaRes/conf/1024x768.cfg");
  // The second path is filled in although that file was not written and hAuxSysEtc stays null.
  EXPECT_STREQ(AUXSETCFILEPATH, "../guiRes/tarsaRes/conf/720x576.cfg");
  EXPECT_EQ(GetEtcSectionKeyCount("menuinfo"), 2);
  EXPECT_EQ(GetEtcSectionKeyCount("none"), -2);
  EXPECT_EQ(LoadSystemEtc(), 1);  // loading again replaces the object
}

TEST_F(SystemEtcTest, ConfigurationReadsGoToTheObjectWhileLoadedThenToTheFile) {
  write_config("[system]\ngal_engine=windib\n[menuinfo]\nwin_width=1024\n");
  ASSERT_EQ(LoadSystemEtc(), 1);
  // Rewriting the file after loading shows the source of a read: 1024 comes from the object, 800
  // from the file.
  write_config("[system]\ngal_engine=windib\n[menuinfo]\nwin_width=800\n");
  int width = 0;
  EXPECT_EQ(sys_value("menuinfo", "win_width"), "1024");
  EXPECT_EQ(GetIntValueFromSysConfig("menuinfo", "win_width", &width), 0);
  EXPECT_EQ(width, 1024);

  UnloadSystemEtc();
  EXPECT_EQ(hSysEtc, nullptr);
  // Without a loaded object the answer is -1, distinct from the -2 for an absent section.
  EXPECT_EQ(GetEtcSectionKeyCount("menuinfo"), -1);
  EXPECT_EQ(sys_value("menuinfo", "win_width"), "800");
  EXPECT_EQ(GetIntValueFromSysConfig("menuinfo", "win_width", &width), 0);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(sys_value("menuinfo", "none"), "<-3>");
}

}  // namespace
