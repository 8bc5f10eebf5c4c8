// The program entry run as a separate process: what it prints and how it
// ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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
TEST(NvrsimTest, AFailedStartPrintsOneLineAndEndsWithOne) {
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

TEST(NvrsimTest, WithoutLocalOutputPrintsBothLinesAndEndsWithZero) {
  ProcessResult r = run("./nvrsim_probe headless");
  EXPECT_EQ(r.out, std::string(kStart) + kEnd);
  EXPECT_EQ(r.status, 0);
}

TEST(NvrsimTest, AfterAStartTheWindowSystemIsShutDownAndItEndsWithZero) {
  ProcessResult r = run("./nvrsim_probe started");
  EXPECT_EQ(r.out, std::string(kStart) + kEnd);
  EXPECT_EQ(r.status, 0);
}

// Today the real program stops where the built-in controls would be
// registered: graphics, configuration, fonts, device contexts, colours, the
// layout and its pictures, the input engine, the cursors and the menu heaps
// come up, the input engine and
// the video device go down again, status 1. When a step becomes real this
// test fails and moves the stop; once the program starts completely it
// becomes a test that the program stays up.
TEST(NvrsimTest, TheRealProgramStopsAtControlRegistration) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display";
  ProcessResult real = run("LUMGUI_HOST=x11 ./nvrsim");
  EXPECT_EQ(real.out, kStart);
  EXPECT_EQ(real.status, 1);
  ProcessResult traced = run("LUMGUI_HOST=x11 ./nvrsim_probe real");
  EXPECT_EQ(traced.out, std::string(kStart) +
                            "steps: InitLanguageSupport InitFixStrHeap InitGraphics InstallDefaultProcs LoadSystemEtc LoadMouseSpeed "
                            "InitFontSystem InitDCSystem LoadWindowElementColors LoadExtraColors LoadImeConfig "
                            "LoadLayout LoadStockBitmaps InitEventSystem InitCursorSystem InitMenuHeaps TerminateInputEngine "
                            "QuitVideoDevice\n");
  EXPECT_EQ(traced.status, 1);
}

}  // namespace
