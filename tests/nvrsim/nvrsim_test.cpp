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
#include <thread>
#include <vector>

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

// Every page of every menu and each of its tabs, what their buttons and
// their lists' row keys open, what the live view's toolbar opens, and the
// playback page in full screen and in control-key mode, walked off screen
// by keys in parallel parts: each stop is a shown, enabled control that
// shows it has the focus, Tab and Shift+Tab go round the stops, Escape
// leaves every screen, and moving the focus lights no greyed Apply.
TEST(NvrsimOffscreenTest, EveryScreenIsWalkedByKeysWithTheFocusShownAtEachStop) {
  const std::vector<std::string> parts = {"pages0/3", "pages1/3", "pages2/3", "live", "playback"};
  std::vector<testsupport::TempDir> trees(parts.size());
  std::vector<ProcessResult> results(parts.size());
  std::vector<std::thread> runs;
  for (size_t i = 0; i < parts.size(); ++i)
    runs.emplace_back([&, i] {
      results[i] = run("LUMGUI_HOST=offscreen ./nvrsim_probe focuswalk '" + trees[i].path() + "' 0 " + parts[i] + " 2>&1");
    });
  for (std::thread& t : runs) t.join();
  int pages = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const ProcessResult& r = results[i];
    EXPECT_EQ(r.status, 0) << parts[i] << "\n" << r.out;
    std::istringstream lines(r.out);
    bool ended = false;
    for (std::string line; std::getline(lines, line);) {
      int walked = 0;
      if (std::sscanf(line.c_str(), "walked %d", &walked) == 1) pages += walked;
      ended = ended || line.rfind("walked", 0) == 0;
      for (const char* fault : {"nofocus", "unreached", "lit", "stuck", "deadend", "lost"})
        EXPECT_NE(line.rfind(fault, 0), 0u) << parts[i] << ": " << line;
    }
    EXPECT_TRUE(ended) << parts[i] << "\n" << r.out;
  }
  EXPECT_EQ(pages, 37);
}
