// The program entry run as a separate process: what it prints, what it
// shows and how it ends.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/png_read.h"
#include "support/reference_picture.h"
#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;

struct ProcessResult {
  std::string out;
  int status = -1;
};

ProcessResult run(const std::string& command) {
  ProcessResult r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buf[256];
  while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) r.out.append(buf, n);
  int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

const char kStart[] = "~~~~~~~~~~~~InitGUI Start!\n";
const char kEnd[] = "~~~~~~~~~~~~InitGUI End!\n";

// A missing configuration makes start-up fail: only the first line, status 1.
TEST(NvrsimOffscreenTest, AFailedStartPrintsOneLineAndEndsWithOne) {
  fs::path bin = fs::current_path() / "nvrsim";
  ASSERT_TRUE(fs::exists(bin));
  char tmpl[] = "/tmp/nvrsim-noresXXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  fs::path workdir = fs::path(tmpl) / "bin";
  fs::create_directory(workdir);
  ProcessResult r = run("cd '" + workdir.string() + "' && '" + bin.string() + "'");
  fs::remove_all(tmpl);
  EXPECT_EQ(r.out, kStart);
  EXPECT_EQ(r.status, 1);
}

TEST(NvrsimOffscreenTest, WithoutLocalOutputPrintsBothLinesAndEndsWithZero) {
  ProcessResult r = run("./nvrsim_probe headless");
  EXPECT_EQ(r.out, std::string(kStart) + kEnd);
  EXPECT_EQ(r.status, 0);
}

TEST(NvrsimOffscreenTest, AfterTheLiveViewClosesTheWindowSystemIsShutDownAndItEndsWithZero) {
  ProcessResult r = run("./nvrsim_probe started");
  EXPECT_EQ(r.out.rfind(std::string(kStart) + kEnd, 0), 0u) << r.out;
  EXPECT_EQ(r.status, 0) << r.out;
}

// Off screen, as a person would: No to the disk question, the live picture
// over the whole screen, and the right-click menu at the pointer.
TEST(NvrsimOffscreenTest, TheLiveViewOffScreen) {
  const fs::path popup = fs::temp_directory_path() / ("nvrsim_popup_" + std::to_string(::getpid()) + ".png");
  ProcessResult r = run("LUMGUI_HOST=offscreen ./nvrsim_probe live '" + popup.string() + "'");
  EXPECT_EQ(r.out, std::string(kStart) + kEnd + "frame video\npopup 512 384 774 712\n");
  EXPECT_EQ(r.status, 0);
  const auto picture = testsupport::read_png(popup.string());
  fs::remove(popup);
  ASSERT_TRUE(picture) << r.out;
  EXPECT_TRUE(testsupport::matches_reference_picture("nvrsim_live_popup", *picture));
}

// The real program on the X display: the start-up's steps and, once the
// live view closed, its shut-down, in order.
TEST(NvrsimTest, TheRealProgramStartsTheWindowSystemWholeAndTakesItDown) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display";
  ProcessResult traced = run("LUMGUI_HOST=x11 ./nvrsim_probe real");
  EXPECT_EQ(traced.out,
            std::string(kStart) + kEnd +
                "steps: InitLanguageSupport InitFixStrHeap InitGraphics InstallDefaultProcs LoadSystemEtc "
                "LoadMouseSpeed InitFontSystem InitDCSystem LoadWindowElementColors LoadExtraColors LoadImeConfig "
                "LoadLayout LoadStockBitmaps InitEventSystem InitCursorSystem InitMenuHeaps RegisterBuiltinControls "
                "InitAcceleratorHeaps StartSystemThreads InitDesktopManager BuildCharWidthCache SetupRefreshQueue "
                "SetDefaultKeyboardLayout ShowStartCursor UnloadSystemEtc ReloadCaptionsWhenPending "
                "LoadLanguageNames TerminateFontSystem TerminateDCSystem TerminateCursorSystem "
                "TerminateInputEngine QuitVideoDevice FreeLayout UnloadSystemBitmapsAndIcons "
                "TerminateDesktopManager TerminateAcceleratorHeaps TermControlClasses TermMenuHeaps "
                "UnloadSystemEtc TerminateFixStrHeap\n");
  EXPECT_EQ(traced.status, 0);
}

}  // namespace

// Every page of every menu and each of its tabs, walked off screen with Tab
// (a walk that lights a greyed Apply fails too):
// each stop is a shown, enabled control that shows it has the focus.
TEST(NvrsimOffscreenTest, EveryPageIsWalkedByTabWithTheFocusShownAtEachStop) {
  testsupport::TempDir tree;
  ProcessResult r = run("LUMGUI_HOST=offscreen ./nvrsim_probe focuswalk '" + tree.path() + "' 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("walked 37\n"), std::string::npos) << r.out;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(line.rfind("nofocus", 0) != 0 && line.rfind("unreached", 0) != 0 && line.rfind("lit", 0) != 0) << line;
}
