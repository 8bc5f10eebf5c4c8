// Choosing and starting the input engine, the "dummy" engine, and the input
// path inside a started toolkit.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "support/gui_session.h"
#include "support/input_rig.h"
#include "support/temp_files.h"
#include "support/test_app.h"
#include "window/control_classes.h"
#include "window/input_engine.h"
#include "window/system_threads.h"

namespace {

// The configuration file of a test, in place while the guard lives.
class ConfigFile {
 public:
  explicit ConfigFile(const std::string& text) {
    testsupport::write_file(dir_.file("input.cfg"), text);
    std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", dir_.file("input.cfg").c_str());
  }
  ~ConfigFile() { ETCFILEPATH[0] = '\0'; }

 private:
  testsupport::TempDir dir_;
};

std::string WithoutLine(std::string text, const std::string& line) {
  const size_t at = text.find(line + "\n");
  return at == std::string::npos ? text : text.erase(at, line.size() + 1);
}

TEST(InputEngineChoice, EachSystemKeyMustBeThereAndTheEngineMustStart) {
  const struct {
    const char* missing;  // the line left out, or null
    int result;
  } cases[] = {
      {"ial_engine=Win", -18},
      {"mdev=/dev/mouse", -18},
      {"mtype=imps2", -18},
      {nullptr, -21},  // every key, but no host window to read
  };
  for (const auto& c : cases) {
    ConfigFile config(c.missing ? WithoutLine(InputConfig(), c.missing) : InputConfig());
    EXPECT_EQ(SelectInputEngine(), c.result) << (c.missing ? c.missing : "all keys");
    EXPECT_EQ(InitEventSystem(), 0) << (c.missing ? c.missing : "all keys");
  }
}

// Whatever the file names, the host window's engine reads the host pointer.
TEST(InputEngineChoice, TheHostWindowEngineIsTakenWhateverTheFileNames) {
  std::string text = InputConfig();
  text.replace(text.find("ial_engine=Win"), 14, "ial_engine=dummy");
  text.replace(text.find("mdev=/dev/mouse"), 15, "mdev=/dev/input/event3");
  InputRig rig(text);
  ASSERT_TRUE(rig.started());
  ASSERT_NE(CurrentInputEngine, nullptr);
  EXPECT_STREQ(CurrentInputEngine->name, "Win");
  EXPECT_STREQ(CurrentInputEngine->device_path, "/dev/mouse");
  rig.host().inject_pointer(7, 8);
  EXPECT_EQ(rig.take_all(), (std::vector<DesktopMessage>{{MSG_POINTER_MOVED, 0, At(7, 8)}}));
}

TEST(DummyEngine, ProducesNothingAndItsWaitEndsWhenWoken) {
  InputEngine& dummy = *InputEngines[1];
  EXPECT_STREQ(dummy.name, "dummy");
  ASSERT_NE(dummy.init(&dummy, "/dev/mouse", "imps2"), 0);
  EXPECT_NE(dummy.update_pointer(), 0);
  int x = -1, y = -1;
  dummy.get_pointer_position(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(dummy.get_buttons(), 0);
  EXPECT_EQ(dummy.update_keyboard(), 0);
  EXPECT_EQ(dummy.get_key_state(), nullptr);
  EXPECT_EQ(dummy.set_pointer_position, nullptr);
  EXPECT_EQ(dummy.set_pointer_range, nullptr);
  EXPECT_EQ(dummy.set_lock_lights, nullptr);
  std::thread waker([&dummy] { dummy.wake(); });
  EXPECT_EQ(dummy.wait_event(kInputPointer | kInputKeyboard, nullptr), 0);
  waker.join();
  dummy.terminate();
}

// While no input comes, each wait of the host window's engine ends after the
// configured time-out and the desktop hears of it with the time-outs in a
// row; pointer input starts the count again.
TEST(InputTimeouts, RestingInputTimesOutAndThePointerRestartsTheCount) {
  InputRig rig(InputConfig("300", 20000));
  ASSERT_TRUE(rig.started());
  auto counts = [&rig](size_t at_least) {
    std::vector<WPARAM> seen;
    for (const DesktopMessage& m : rig.take_timeouts(at_least)) {
      EXPECT_EQ(m.lParam, 0);
      seen.push_back(m.wParam);
    }
    return seen;
  };
  const std::vector<WPARAM> resting = counts(3);
  ASSERT_GE(resting.size(), 3u);
  for (size_t i = 0; i < resting.size(); ++i) EXPECT_EQ(resting[i], i + 1);

  rig.host().inject_pointer(40, 50);
  ASSERT_EQ(rig.take_all(), (std::vector<DesktopMessage>{{MSG_POINTER_MOVED, 0, At(40, 50)}}));
  // Time-outs from before the move may still be on their way.
  std::vector<WPARAM> after;
  for (int i = 0; i < 50 && std::find(after.begin(), after.end(), WPARAM(1)) == after.end(); ++i)
    for (WPARAM c : counts(1)) after.push_back(c);
  EXPECT_NE(std::find(after.begin(), after.end(), WPARAM(1)), after.end()) << "the count starts again";
}

// The start-up prompts (view mode 1) and the idle lock (11) hold the ticks
// back; any other mode lets them through.
TEST(InputTimeouts, ThePromptsAndTheIdleLockHoldTheTimeOutsBack) {
  static std::atomic<int> mode{0};
  AppServices services{};
  services.get_output_view_mode = [](int) { return mode.load(); };
  InstallAppServices(&services);
  {
    InputRig rig(InputConfig("300", 20000));
    ASSERT_TRUE(rig.started());
    const struct {
      int mode;
      bool ticks;
    } cases[] = {{1, false}, {0, true}, {11, false}, {2, true}};
    for (const auto& c : cases) {
      mode = c.mode;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a time-out under way may still pass
      rig.take_timeouts(0);
      if (c.ticks) {
        EXPECT_FALSE(rig.take_timeouts(1).empty()) << "mode " << c.mode;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // ten time-outs
        EXPECT_TRUE(rig.take_timeouts(0).empty()) << "mode " << c.mode;
      }
    }
  }
  mode = 0;
  InstallAppServices(nullptr);
}

// The real start-up runs the event thread: the cursor stays at (0, 0) until
// the host pointer moves inside the window, then follows it, and keys reach
// the key state.
TEST(InputInTheToolkit, TheEventThreadMovesTheCursorAndKeepsTheKeyState) {
  GuiSession session;
  ASSERT_TRUE(session.started());
  host::OffscreenBackend* host = host::OffscreenBackend::active();
  ASSERT_NE(host, nullptr);
  Point cursor{-1, -1};
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 0);
  EXPECT_EQ(cursor.y, 0);
  auto eventually = [](auto condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
  };
  host->inject_pointer(321, 123);
  EXPECT_TRUE(eventually([] {
    Point p{};
    GetCursorPos(&p);
    return p.x == 321 && p.y == 123;
  }));
  host->inject_key(58, true);
  EXPECT_TRUE(eventually([] { return (GetShiftKeyStatus() & KS_CAPS_LOCK) && GetKeyStatus(58); }));
  host->inject_key(58, false);
  EXPECT_TRUE(eventually([] { return GetKeyStatus(58) == 0; }));
}

// Host input goes all the way: the event thread posts it to the desktop,
// which gives the key to the active window and the click, as a raw press, to
// the window under the pointer.
TEST(InputInTheToolkit, HostInputReachesTheWindows) {
  GuiSession session;
  ASSERT_TRUE(session.started());
  message_log().clear();
  const HWND window = MakeMainWindow(Rect{100, 100, 400, 300});
  ASSERT_NE(window, 0u);
  host::OffscreenBackend* host = host::OffscreenBackend::active();
  host->inject_key(30, true);
  host->inject_pointer(150, 120);
  host->inject_button(host::kButtonLeft, true);
  auto heard = [window](int message) {
    const std::vector<int> messages = message_log().of(window);
    return std::find(messages.begin(), messages.end(), message) != messages.end();
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!(heard(MSG_KEY_PRESSED) && heard(MSG_RAW_LEFT_PRESSED)) && std::chrono::steady_clock::now() < deadline) {
    PumpMessages(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(heard(MSG_KEY_PRESSED));
  EXPECT_TRUE(heard(MSG_RAW_LEFT_PRESSED));
  host->inject_button(host::kButtonLeft, false);
  host->inject_key(30, false);
  DestroyAndCleanUp(window);
}

// A start that fails after the event thread runs stops it before the host
// window closes, so a later start can run its own.
TEST(InputInTheToolkit, AStartFailingAfterTheEventThreadStopsIt) {
  startup_fakes::StartupStateGuard guard;
  test_app::caps().local_outputs = 1;
  test_app::caps().pixel_mode = 3;
  for (int attempt = 0; attempt < 2; ++attempt) {
    startup_steps = startup_fakes::real_steps_over_fakes();
    startup_steps.StartSystemThreads = [] {
      std::binary_semaphore started(0);
      StartEventThread(started);
      started.acquire();
      return true;
    };
    startup_steps.LoadLanguageNames = [] { return false; };
    // No fonts: a failed start takes down the locks their shut-down needs.
    startup_steps.InitFontSystem = [] { return true; };
    startup_steps.BuildCharWidthCache = nullptr;
    EXPECT_EQ(InitGUI(), INITGUI_LATE_STEP) << "attempt " << attempt;
    TerminateCursorSystem();
    TerminateDCSystem();
    TermControlClasses();
    FreeLayout();
    release_message_tables();
  }
}

}  // namespace
