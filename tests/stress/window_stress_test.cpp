// Several GUI threads create, show, hide, raise, move and destroy main
// windows and controls (the built-in classes among them) while other
// threads post to them. After every round
// the stacking lists and regions must still follow the visible-region rule,
// the active window must be live and visible, and no message may reach a
// window that is gone.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "support/desktop_check.h"
#include "support/gui_session.h"
#include "support/watchdog.h"

namespace {

constexpr int kGuiThreads = 3;
constexpr int kPosters = 2;
constexpr int kRounds = 200;
constexpr int kStressMessage = MSG_FIRST_APP_MESSAGE + 2;

std::atomic<int> g_messages_to_dead_windows{0};
std::atomic<long> g_posted_received{0};

// Handles posters aim at; stale ones must simply fail.
std::mutex g_targets_lock;
std::vector<HWND> g_targets;

void add_target(HWND w) {
  std::lock_guard guard(g_targets_lock);
  g_targets.push_back(w);
  if (g_targets.size() > 64) g_targets.erase(g_targets.begin());
}

// Messages taken from a queue must never be for a window that is gone. (The
// desktop's direct calls may race with a destruction in progress; they find
// the handle invalid and do nothing.)
LRESULT StressProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  bool queued = message == kStressMessage || message == MSG_DRAW_CLIENT;
  if (queued && !IsWindow(window)) ++g_messages_to_dead_windows;
  if (message == kStressMessage) ++g_posted_received;
  return DefaultWindowProc(window, message, wParam, lParam);
}

class GuiWorker {
 public:
  explicit GuiWorker(int seed) : random_(seed) {}

  void step() {
    std::erase_if(mains_, [](HWND w) { return !IsWindow(w); });
    std::erase_if(controls_, [](HWND c) { return !IsWindow(c); });
    switch (mains_.empty() ? 0 : pick(8)) {
      case 0:
        if (mains_.size() < 4) create_main();
        break;
      case 1: create_control(); break;
      case 2: ShowWindow(any(mains_), SHOW_CMD_SHOW); break;
      case 3: ShowWindow(any(mains_), SHOW_CMD_HIDE); break;
      case 4: ShowWindow(any(mains_), SHOW_CMD_SHOW_ACTIVE); break;
      case 5: MoveWindow(any(mains_), pick(900) - 50, pick(700) - 50, 50 + pick(300), 50 + pick(300), pick(2)); break;
      case 6:
        if (!controls_.empty()) DestroyWindow(any(controls_));
        break;
      case 7: DestroyAndCleanUp(any(mains_)); break;
    }
    pump();
  }

  void pump() {
    for (HWND w : mains_)
      if (IsWindow(w)) {
        PumpMessages(w);
        return;
      }
  }

  void finish() {
    if (!mains_.empty()) DestroyAndCleanUp(mains_.front());
    for (HWND w : mains_) DestroyAndCleanUp(w);
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  HWND any(const std::vector<HWND>& from) { return from[pick(static_cast<int>(from.size()))]; }

  void create_main() {
    int x = pick(900), y = pick(700);
    HWND w = MakeMainWindow(Rect{x, y, x + 40 + pick(300), y + 40 + pick(300)}, pick(3) ? STYLE_VISIBLE : 0,
                            pick(6) ? 0 : EXSTYLE_ANY_OUTPUT, StressProc);
    if (w == HWND_INVALID) return;
    mains_.push_back(w);
    add_target(w);
  }

  // A control of the test's class, inside a main window or another such
  // control, or a built-in one inside a main window.
  void create_control() {
    static const char* const kBuiltin[] = {"static", "button", "sledit", "progressbar", "trackbar"};
    const bool builtin = pick(2);
    HWND parent = builtin || pick(3) || controls_.empty() ? any(mains_) : any(controls_);
    const char* name = builtin ? kBuiltin[pick(int(std::size(kBuiltin)))] : "stressed";
    HWND c = CreateWindowEx(name, "Text", STYLE_VISIBLE, 0, pick(100), pick(100), pick(100), 40, 20, parent, 0);
    if (c == HWND_INVALID) return;
    controls_.push_back(c);
    add_target(c);
  }

  std::mt19937 random_;
  std::vector<HWND> mains_;
  std::vector<HWND> controls_;
};

TEST(WindowStress, ManyThreadsChangeWindowsWhileOthersPostToThem) {
  Watchdog watchdog(std::chrono::seconds(240), "the window stress test");
  GuiSession session(1, RealBuiltinControls);
  ASSERT_TRUE(session.started());
  WindowClassInfo stressed{"stressed", 0, 0, 0, 0, 0x336699, StressProc, 0};
  ASSERT_EQ(RegisterWindowClass(&stressed), 1);
  std::atomic<int> region_faults{0};
  std::atomic<int> active_faults{0};
  std::string first_fault;
  auto check = [&]() noexcept {
    std::string fault = RegionsFault();
    if (!fault.empty() && region_faults++ == 0) first_fault = fault;
    HWND active = GetActiveWindow();
    if (active && !IsWindowVisible(active)) ++active_faults;
  };
  std::barrier round(kGuiThreads, check);
  std::atomic<bool> stop{false};
  std::vector<std::thread> posters;
  for (int p = 0; p < kPosters; ++p)
    posters.emplace_back([&, p] {
      std::mt19937 random(p);
      while (!stop) {
        HWND target = 0;
        {
          std::lock_guard guard(g_targets_lock);
          if (!g_targets.empty()) target = g_targets[random() % g_targets.size()];
        }
        if (target) PostMessage(target, kStressMessage, 0, 0);
        std::this_thread::yield();
      }
    });
  std::vector<std::thread> workers;
  for (int t = 0; t < kGuiThreads; ++t)
    workers.emplace_back([&, t] {
      GuiWorker worker(1000 + t);
      for (int r = 0; r < kRounds; ++r) {
        worker.step();
        round.arrive_and_wait();
      }
      worker.finish();
      round.arrive_and_drop();
    });
  for (std::thread& w : workers) w.join();
  stop = true;
  for (std::thread& p : posters) p.join();
  EXPECT_EQ(region_faults.load(), 0) << first_fault;
  EXPECT_EQ(active_faults.load(), 0);
  EXPECT_EQ(g_messages_to_dead_windows.load(), 0);
  EXPECT_GT(g_posted_received.load(), 0);
  EXPECT_TRUE(StackingOrder().empty());
}

}  // namespace
