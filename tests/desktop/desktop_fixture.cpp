/*
 * Stands in for the application behind the toolkit and drives the desktop from the test thread.
 * The installed callbacks read and write two view-mode slots and append to two call lists, which
 * tests read back through TestApplication. Start installs them before it creates the session, and
 * the suite's tear-down undoes both in reverse order. Within a test, windows come from Make, input
 * is posted with Input, and Settle must run before the log is read through Heard, MessagesOf or
 * Got.
 */
#include "desktop/desktop_fixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <ranges>
#include <thread>

#include "lumgui/desktop.h"
#include "support/test_app.h"

namespace desktop_test {

namespace {

// Slot 0 is the main output and slot 1 the auxiliary one, as slot_of maps them. Being atomic, the
// modes can be used from different threads without g_calls_lock, which guards the two lists.
std::atomic<int> g_view_modes[2];
std::mutex g_calls_lock;
std::vector<int> g_logouts;
std::vector<int> g_stopped_playbacks;

void record(std::vector<int>& calls, int output) {
  std::lock_guard guard(g_calls_lock);
  calls.push_back(output);
}

// Returns a copy made under the lock, so a caller can compare it while further calls are being
// recorded.
std::vector<int> recorded(const std::vector<int>& calls) {
  std::lock_guard guard(g_calls_lock);
  return calls;
}

int slot_of(int output) {
  if (output == test_app::main_output()) return 0;
  if (output == test_app::aux_output()) return 1;
  // An output that is neither of the two has no slot: ViewMode then answers 0 and SetViewMode does
  // nothing.
  return -1;
}

}  // namespace

void TestApplication::Install() {
  AppServices services{};
  services.get_output_view_mode = [](int output) { return ViewMode(output); };
  services.set_output_view_mode = [](int output, int mode) {
    SetViewMode(output, mode);
    return output;
  };
  services.logout_output_if_required = [](int output) { record(g_logouts, output); };
  services.stop_playback_on_language_change = [](int output) { record(g_stopped_playbacks, output); };
  InstallAppServices(&services);
}

void TestApplication::Reset() {
  for (auto& mode : g_view_modes) mode = 0;
  std::lock_guard guard(g_calls_lock);
  g_logouts.clear();
  g_stopped_playbacks.clear();
}

int TestApplication::ViewMode(int output) {
  int slot = slot_of(output);
  return slot < 0 ? 0 : g_view_modes[slot].load();
}

void TestApplication::SetViewMode(int output, int mode) {
  int slot = slot_of(output);
  if (slot >= 0) g_view_modes[slot] = mode;
}

std::vector<int> TestApplication::Logouts() { return recorded(g_logouts); }

std::vector<int> TestApplication::StoppedPlaybacks() { return recorded(g_stopped_playbacks); }

void DesktopTest::Start(int outputs) {
  TestApplication::Install();
  session_ = new GuiSession(outputs);
}

void DesktopTest::TearDownTestSuite() {
  delete session_;
  session_ = nullptr;
  InstallAppServices(nullptr);
}

void DesktopTest::SetUp() {
  ASSERT_TRUE(session_->started());
  TestApplication::Reset();
  SetPowerKeyDownFlag(0);
  message_log().clear();
}

void DesktopTest::TearDown() {
  // Hosted windows go first; a preview window cannot be destroyed as one.
  for (auto w = windows_.rbegin(); w != windows_.rend(); ++w) {
    ExcludeWindowExStyle(*w, EXSTYLE_PREVIEW);
    DestroyAndCleanUp(*w);
  }
  // Emptying the list lets a test call TearDown itself between cases; the regular call afterwards
  // finds no window to destroy twice.
  windows_.clear();
}

HWND DesktopTest::Make(const Rect& rect, DWORD style, DWORD ex_style, WNDPROC proc) {
  HWND w = MakeMainWindow(rect, style, ex_style, proc);
  // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function returning
  // void.
  EXPECT_NE(w, HWND_INVALID);
  windows_.push_back(w);
  return w;
}

void DesktopTest::Input(int message, WPARAM wParam, LPARAM lParam) {
  ASSERT_EQ(PostMessage(__gui_hwnd_desktop, message, wParam, lParam), 0);
}

void DesktopTest::Settle() {
  ASSERT_FALSE(windows_.empty()) << "the marker needs a window of the test thread";
  // A fatal failure here returns from Settle only; the calling test carries on.
  ASSERT_TRUE(AwaitDesktopRouted(windows_.front())) << "the desktop did not route its input";
}

std::vector<LoggedMessage> DesktopTest::Heard(HWND window) {
  std::vector<LoggedMessage> heard = message_log().entries(window);
  // Settle's marker lands in the log of the window it was sent to, so it is removed before tests
  // compare messages.
  std::erase_if(heard, [](const LoggedMessage& m) { return m.message == kMarker; });
  return heard;
}

std::vector<int> DesktopTest::MessagesOf(HWND window) {
  std::vector<int> messages = message_log().of(window);
  std::erase(messages, kMarker);
  return messages;
}

bool DesktopTest::Got(HWND window, int message) { return std::ranges::count(MessagesOf(window), message) > 0; }

}  // namespace desktop_test
