// InitGUI and TerminateGUI with fake steps: the order, each failure code
// with its clean-up, the branch for a device without a screen, and the
// system threads started and stopped.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "lumgui.h"
#include "support/startup_fakes.h"
#include "support/test_app.h"
#include "window/message_internal.h"
#include "window/startup_steps.h"
#include "window/window_access.h"

namespace {

using startup_fakes::calls;
using startup_fakes::recording_steps;
using Calls = std::vector<std::string>;

// Counts the threads of this process from Linux's /proc/self/task, which has one directory per
// thread; names starting with a dot are the directory's own entries. Gives 0 when the directory
// cannot be opened.
int thread_count() {
  int n = 0;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* e = readdir(dir))
      if (e->d_name[0] != '.') ++n;
    closedir(dir);
  }
  return n;
}

class InitGUITest : public ::testing::Test {
 protected:
  // One local output selects the full start; the tests of the short branch set 0 themselves before
  // InitGUI.
  void SetUp() override { test_app::caps().local_outputs = 1; }
  startup_fakes::StartupStateGuard guard_;
};

TEST_F(InitGUITest, RunsEveryStepInOrderAndShutsDownInOrder) {
  startup_steps = recording_steps();
  ASSERT_EQ(InitGUI(), 0);
  const Calls start = {"InitLanguageSupport",
                       "InitFixStrHeap",
                       "InitGraphics",
                       "InstallDefaultProcs",
                       "LoadSystemEtc",
                       "LoadMouseSpeed",
                       "InitFontSystem",
                       "InitDCSystem",
                       "LoadWindowElementColors",
                       "LoadExtraColors",
                       "LoadImeConfig",
                       "LoadLayout",
                       "LoadStockBitmaps",
                       "InitEventSystem",
                       "CreateCursorLock",
                       "InitCursorSystem",
                       "InitMenuHeaps",
                       "RegisterBuiltinControls",
                       "InitAcceleratorHeaps",
                       "StartSystemThreads",
                       "BuildCharWidthCache",
                       "SetupRefreshQueue",
                       "SetDefaultKeyboardLayout",
                       "ShowStartCursor",
                       "UnloadSystemEtc",
                       "ReloadCaptionsWhenPending",
                       "LoadLanguageNames"};
  EXPECT_EQ(calls(), start);
  EXPECT_TRUE(startup_locks_created());

  // Start and shut-down write to the same log, so it is emptied to compare the shut-down alone.
  // UnloadSystemEtc stands in both lists: it is called again here.
  calls().clear();
  TerminateGUI(0);
  const Calls stop = {"TerminateFontSystem",         "TerminateDCSystem",       "TerminateCursorSystem",
                      "TerminateInputEngine",        "QuitVideoDevice",         "FreeLayout",
                      "UnloadSystemBitmapsAndIcons", "TerminateDesktopManager", "TerminateAcceleratorHeaps",
                      "TermControlClasses",          "TermMenuHeaps",           "UnloadSystemEtc",
                      "TerminateFixStrHeap"};
  EXPECT_EQ(calls(), stop);
  EXPECT_FALSE(startup_locks_created());
}

// The toolkit asks the installed application table, not any record of its
// own: the copy lands in the application's record and the session asked for
// is the current output's.
TEST_F(InitGUITest, CopiesTheDeviceInformationThroughTheApplicationTable) {
  // These are static because the lambdas below capture nothing and so cannot use automatic
  // variables.
  static DeviceCaps caps;
  static DeviceInfo copy;
  static int32_t current = 2;
  // Starts at a value that is no output, so the 2 checked below shows that get_output_session was
  // called with the value behind current_output.
  static int asked_session = -1;
  static OutputSession session;
  caps = test_app::caps();
  copy = DeviceInfo{};
  AppServices fake{};
  fake.device_caps = &caps;
  fake.device_info = &copy;
  fake.current_output = &current;
  fake.get_device_info = [](DeviceInfo* out) { out->language = 7; };
  fake.get_output_session = [](int output) {
    asked_session = output;
    return &session;
  };
  InstallAppServices(&fake);
  startup_steps = recording_steps();
  int code = InitGUI();
  // The code is checked only after the table is taken out: an ASSERT that failed sooner would
  // leave the test with the toolkit still pointing at the local fake.
  TerminateGUI(0);
  InstallAppServices(nullptr);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(copy.language, 7);
  EXPECT_EQ(asked_session, 2);
}

// What a failed start undoes. With kNone nothing is called and the start-up locks stay; the other
// two remove the locks and end with QuitVideoDevice, kInputThenVideo calling TerminateInputEngine
// before it.
enum class Cleanup { kNone, kVideoAndLocks, kInputThenVideo };

struct FailureCase {
  const char* step;
  int code;
  Cleanup cleanup;
};

// In start order. The clean-up grows along the way: none up to LoadSystemEtc, the video device
// from InitFontSystem on, and the input engine too once InitEventSystem has succeeded, so from
// InitCursorSystem on. The last three steps share code 17.
const FailureCase kFailures[] = {
    {"InitFixStrHeap", INITGUI_STRING_HEAP, Cleanup::kNone},
    {"InitGraphics", 1, Cleanup::kNone},
    {"LoadSystemEtc", 3, Cleanup::kNone},
    {"InitFontSystem", 5, Cleanup::kVideoAndLocks},
    {"InitDCSystem", 6, Cleanup::kVideoAndLocks},
    {"LoadWindowElementColors", 7, Cleanup::kVideoAndLocks},
    {"LoadExtraColors", 8, Cleanup::kVideoAndLocks},
    {"LoadImeConfig", 9, Cleanup::kVideoAndLocks},
    {"LoadLayout", 10, Cleanup::kVideoAndLocks},
    {"InitEventSystem", 11, Cleanup::kVideoAndLocks},
    {"InitCursorSystem", 12, Cleanup::kInputThenVideo},
    {"InitMenuHeaps", 13, Cleanup::kInputThenVideo},
    {"RegisterBuiltinControls", 14, Cleanup::kInputThenVideo},
    {"InitAcceleratorHeaps", 15, Cleanup::kInputThenVideo},
    {"StartSystemThreads", 16, Cleanup::kInputThenVideo},
    {"SetupRefreshQueue", 17, Cleanup::kInputThenVideo},
    {"ReloadCaptionsWhenPending", 17, Cleanup::kInputThenVideo},
    {"LoadLanguageNames", 17, Cleanup::kInputThenVideo},
};

// The calls after the failing step are exactly the clean-up.
Calls after(const std::string& step) {
  auto it = std::find(calls().begin(), calls().end(), step);
  // The placeholder keeps a step that was never called from passing as one without clean-up, whose
  // list is empty too. For InitCursorSystem the tail is TerminateInputEngine, QuitVideoDevice.
  return it == calls().end() ? Calls{"<step not called>"} : Calls(it + 1, calls().end());
}

Calls expected_cleanup(const FailureCase& c) {
  Calls tail;
  if (c.cleanup == Cleanup::kInputThenVideo) tail.push_back("TerminateInputEngine");
  if (c.cleanup != Cleanup::kNone) tail.push_back("QuitVideoDevice");
  return tail;
}

TEST_F(InitGUITest, EachFailingStepGivesItsCodeAndItsCleanup) {
  for (const FailureCase& c : kFailures) {
    SCOPED_TRACE(c.step);
    startup_steps = recording_steps(c.step);
    EXPECT_EQ(InitGUI(), c.code);
    EXPECT_EQ(after(c.step), expected_cleanup(c));
    EXPECT_EQ(startup_locks_created(), c.cleanup == Cleanup::kNone);
  }
}

// A gap in the table stops start-up there with that step's code instead of
// pretending to have started it.
TEST_F(InitGUITest, AMissingStepFailsWithItsCode) {
  for (const FailureCase& c : kFailures) {
    SCOPED_TRACE(c.step);
    // The step is named as missing in the third argument, not as failing in the first; the code
    // and the fate of the locks must be the same either way.
    startup_steps = recording_steps("", false, c.step);
    EXPECT_EQ(InitGUI(), c.code);
    EXPECT_EQ(startup_locks_created(), c.cleanup == Cleanup::kNone);
  }
}

TEST_F(InitGUITest, WithoutLocalOutputLoadsOnlyWhatTheApplicationReads) {
  test_app::caps().local_outputs = 0;
  int threads = thread_count();
  // The same arguments give three new threads in the test with a local output below, so an
  // unchanged count here shows that this branch starts none.
  startup_steps = recording_steps("", true);
  EXPECT_EQ(InitGUI(), 0);
  const Calls headless = {"InitLanguageSupport", "InitFixStrHeap",  "LoadSystemEtc",
                          "LoadLayout",          "UnloadSystemEtc", "ReloadCaptionsWhenPending",
                          "LoadLanguageNames"};
  EXPECT_EQ(calls(), headless);
  EXPECT_EQ(thread_count(), threads);
}

TEST_F(InitGUITest, WithoutLocalOutputFailuresGiveOneAndTwo) {
  test_app::caps().local_outputs = 0;
  // The codes differ from the full start: LoadSystemEtc gives 1 instead of 3 and LoadLayout 2
  // instead of 10. QuitVideoDevice is expected although InitGraphics is not among the steps called
  // here.
  const FailureCase cases[] = {
      {"InitFixStrHeap", INITGUI_STRING_HEAP, Cleanup::kNone},
      {"LoadSystemEtc", 1, Cleanup::kNone},
      {"LoadLayout", 2, Cleanup::kVideoAndLocks},
      {"ReloadCaptionsWhenPending", 2, Cleanup::kVideoAndLocks},
      {"LoadLanguageNames", 2, Cleanup::kVideoAndLocks},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.step);
    startup_steps = recording_steps(c.step);
    EXPECT_EQ(InitGUI(), c.code);
    EXPECT_EQ(after(c.step), expected_cleanup(c));
  }
}

// Desktop, tick and event thread; the desktop serves its queue.
TEST_F(InitGUITest, StartsTheSystemThreadsAndTerminateStopsThemAll) {
  int threads = thread_count();
  startup_steps = recording_steps("", true);
  ASSERT_EQ(InitGUI(), 0);
  EXPECT_EQ(thread_count(), threads + 3);
  EXPECT_EQ(SendMessage(desktop_window(), MSG_TIMER_FIRED, 0, 0), 0);
  TerminateGUI(0);
  // Counted at once, without polling: after code 0 the threads must have ended by the time
  // TerminateGUI returns.
  EXPECT_EQ(thread_count(), threads);
}

TEST_F(InitGUITest, ANegativeCodeDoesNotWaitButTheDesktopStillEnds) {
  int threads = thread_count();
  startup_steps = recording_steps("", true);
  ASSERT_EQ(InitGUI(), 0);
  TerminateGUI(-1);
  EXPECT_EQ(ReinitDesktopEx(1), 0) << "a message to the left-behind desktop fails at once";
  // With a negative code the threads may still be running when TerminateGUI returns, so the count
  // is polled with yields, at most 10000 times; the check after the loop decides.
  for (int i = 0; i < 10000 && thread_count() != threads; ++i) std::this_thread::yield();
  EXPECT_EQ(thread_count(), threads);
}

TEST_F(InitGUITest, AFailedDesktopManagerStartsNoThread) {
  int threads = thread_count();
  // InitDesktopManager is no entry of the start order above; its failure comes back with the code
  // of the system threads, and none of them may be left running.
  startup_steps = recording_steps("InitDesktopManager", true);
  EXPECT_EQ(InitGUI(), INITGUI_SYSTEM_THREADS);
  EXPECT_EQ(thread_count(), threads);
}

TEST(ExitGUISafelyTest, EndsTheProcessWithTheCodeWhileThreadsRun) {
  // The threadsafe style runs the test binary again for the child instead of only forking, so the
  // child does not inherit state from threads that no longer exist in it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto start_and_exit = [] {
    startup_fakes::StartupStateGuard guard;
    test_app::caps().local_outputs = 1;
    startup_steps = recording_steps("", true);
    // A failed start falls through and returns, which EXPECT_EXIT reports as a failure because the
    // child did not exit with 5.
    if (InitGUI() == 0) ExitGUISafely(5);
  };
  EXPECT_EXIT(start_and_exit(), ::testing::ExitedWithCode(5), "");
}

}  // namespace

namespace {

TEST(EventHintRectTest, BottomLeftWhenTheOutputsFlagIsSet) {
  Surface screen{};
  screen.height = 768;
  // The screen is a local variable, so the global pointer must be put back before the test
  // returns; the checks are EXPECTs, which go on to the lines that restore it.
  Surface* saved = ScreenSurface;
  ScreenSurface = &screen;
  Rect r = {1, 1, 1, 1};
  GetEventHintRect(3, &r);
  EXPECT_TRUE(r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0);
  EventHintShown[3] = 1;
  GetEventHintRect(3, &r);
  // A box of 64 x 64 measured from the bottom: 768 - 84 = 684 and 768 - 20 = 748.
  EXPECT_TRUE(r.left == 84 && r.top == 684 && r.right == 148 && r.bottom == 748);
  GetEventHintRect(7, &r);
  EXPECT_EQ(r.right, 0);
  GetEventHintRect(3, nullptr);
  EventHintShown[3] = 0;
  ScreenSurface = saved;
}

TEST(ReinitDesktopTest, OneWhenTheDesktopAnswersZero) {
  startup_fakes::StartupStateGuard guard;
  test_app::caps().local_outputs = 1;
  // The same call gives 0 here and 1 once InitGUI has started the desktop thread, so 0 means that
  // no desktop answered.
  EXPECT_EQ(ReinitDesktopEx(1), 0) << "no desktop thread";
  startup_steps = recording_steps("", true);
  ASSERT_EQ(InitGUI(), 0);
  EXPECT_EQ(ReinitDesktopEx(1), 1);
  TerminateGUI(0);
}

}  // namespace
