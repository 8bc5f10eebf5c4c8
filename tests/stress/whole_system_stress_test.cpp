// The whole window system at once: scripted input through the off-screen
// host at up to 10,000 transitions a second, GUI threads that create, paint,
// move and destroy main windows holding the built-in controls while their
// timers come and go, popup menus that open and close, and the tick thread
// moving the menus from one output to the other. Afterwards every visible
// region is right, and the toolkit shuts down.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host/offscreen.h"
#include "lumgui.h"
#include "support/desktop_check.h"
#include "support/gui_session.h"
#include "support/test_app.h"
#include "support/watchdog.h"
#include "window/message_internal.h"
#include "window/startup_steps.h"
#include "window/window_access.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kDuration = 6s;
constexpr int kRatePerSecond = 10000;
constexpr int kGuiThreads = 3;

// What runs together.
struct Mix {
  int gui_threads;
  bool popups;
  bool switches;
};
constexpr int kMainsPerThread = 3;
constexpr int kMenuItems = 6;
constexpr int kFirstMenuId = 100;
constexpr auto kSwitchAskPeriod = 300ms;
constexpr auto kSettleLimit = 10s;
constexpr int kMarkerKey = 250;
// The script holds back while more keys than this are on their way to the
// desktop's hook (in the host's queue or the desktop's ring). With the
// buttons and moves between them the ring stays far below its 63 entries,
// so none is dropped for want of room; a hold longer than the stall limit
// means input stopped reaching the desktop.
constexpr long kKeysInFlight = 3;
constexpr auto kStallLimit = 5s;

std::atomic<bool> g_stop{false};
std::atomic<int> g_queued_to_dead{0};
std::atomic<long> g_timer_fires{0};
std::atomic<long> g_commands{0};
std::atomic<int> g_bad_commands{0};

std::atomic<bool> g_marker_routed{false};
std::atomic<long> g_keys_routed{0};

int32_t g_switch_ready = 1;
int32_t g_idle_handling = 1;

// Messages taken from a queue must never be for a window that is gone.
LRESULT PageProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_TIMER_FIRED) {
    ++g_timer_fires;
    if (!IsWindow(window)) ++g_queued_to_dead;
  }
  if (message == MSG_DRAW_CLIENT && !IsWindow(window)) ++g_queued_to_dead;
  return DefaultWindowProc(window, message, wParam, lParam);
}

// The menus' owner has no controls: every command it gets is a menu's.
LRESULT OwnerProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_ITEM_COMMAND) {
    ++g_commands;
    const int id = static_cast<int>(wParam);
    if (id < kFirstMenuId || id >= kFirstMenuId + 2 * kMenuItems) ++g_bad_commands;
  }
  return PageProc(window, message, wParam, lParam);
}

// The application says yes to every switch and is always ready for one.
struct SwitchingApp {
  SwitchingApp() {
    AppServices services{};
    services.output_switch_ready = &g_switch_ready;
    services.idle_handling_enabled = &g_idle_handling;
    services.ask_output_switch = [](HWND) { return 1; };
    InstallAppServices(&services);
  }
  ~SwitchingApp() { InstallAppServices(nullptr); }
};

// Every key reaches the hook, also one a popup takes. The last key the
// script writes tells that all its input reached the desktop.
int WatchKeys(void*, HWND, int message, WPARAM code, LPARAM) {
  if (message == MSG_KEY_PRESSED || message == MSG_KEY_RELEASED) ++g_keys_routed;
  if (message == MSG_KEY_RELEASED && code == kMarkerKey) g_marker_routed = true;
  return 0;
}

bool DesktopIdle() {
  MessageQueue* queue = DesktopQueue.load();
  pthread_mutex_lock(&queue->lock);
  const bool idle = queue->write_index == queue->read_index;
  pthread_mutex_unlock(&queue->lock);
  return idle;
}

// One GUI thread's pages, each holding a few built-in controls.
class PageWorker {
 public:
  explicit PageWorker(int seed) : random_(seed) {}

  void step() {
    std::erase_if(mains_, [](HWND w) { return !IsWindow(w); });
    switch (mains_.empty() ? 0 : pick(9)) {
      case 0:
        if (mains_.size() < kMainsPerThread) create();
        break;
      case 1: {
        HWND w = any();
        InvalidateRect(w, nullptr, 1);
        UpdateWindow(w, 1);
        break;
      }
      case 2: MoveWindow(any(), pick(900) - 50, pick(650) - 50, 120 + pick(300), 100 + pick(250), 1); break;
      case 3: ShowWindow(any(), pick(2) ? SHOW_CMD_SHOW_ACTIVE : SHOW_CMD_HIDE); break;
      // Short intervals, so that timers fire while pages come and go.
      case 4: SetTimer(any(), 1 + pick(3), 1 + pick(3)); break;
      case 5: KillTimer(any(), 1 + pick(3)); break;
      case 6: add_control(any()); break;
      case 7: {
        HWND w = any();
        SendMessage(w, MSG_FIRST_APP_MESSAGE, 0, 0);
        break;
      }
      default:
        if (mains_.size() > 1) DestroyAndCleanUp(any());
        break;
    }
  }

  void pump() {
    for (HWND w : mains_) PumpMessages(w);
  }

  // Ends with one visible page, for the regions to be checked against.
  void settle() {
    std::erase_if(mains_, [](HWND w) { return !IsWindow(w); });
    if (mains_.empty()) create();
    for (HWND w : mains_) ShowWindow(w, SHOW_CMD_SHOW);
  }

  void close() {
    for (HWND w : mains_) DestroyAndCleanUp(w);
    mains_.clear();
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  HWND any() { return mains_[pick(int(mains_.size()))]; }

  void create() {
    const int x = pick(800), y = pick(600);
    HWND w = MakeMainWindow(Rect{x, y, x + 160 + pick(200), y + 120 + pick(160)}, STYLE_VISIBLE, 0, PageProc);
    if (w == HWND_INVALID) return;
    mains_.push_back(w);
    for (int i = 0; i < 3; ++i) add_control(w);
  }

  void add_control(HWND main) {
    static const char* const kClasses[] = {"static", "button", "trackbar", "progressbar"};
    const char* name = kClasses[pick(int(std::size(kClasses)))];
    CreateWindowEx(name, "Text", STYLE_VISIBLE, 0, 10 + pick(50), pick(100), pick(80), 30 + pick(90), 16 + pick(30),
                   main, 0);
  }

  std::mt19937 random_;
  std::vector<HWND> mains_;
};

HMENU BuildMenu() {
  MenuItemInfo header{};
  header.type_data = const_cast<char*>("Menu");
  HMENU menu = CreatePopupMenu(&header);
  HMENU sub = CreatePopupMenu(&header);
  for (int i = 0; i < kMenuItems; ++i) {
    const std::string text = "Item " + std::to_string(i);
    MenuItemInfo info{};
    info.type_data = const_cast<char*>(text.c_str());
    info.id = kFirstMenuId + kMenuItems + i;
    InsertMenuItem(sub, i, 1, &info);
    info.id = kFirstMenuId + i;
    info.submenu = i == 2 ? sub : 0;
    InsertMenuItem(menu, i, 1, &info);
  }
  return menu;
}

// Every pause of the loops below is short, so each thread answers sends.
void RunPages(int seed, std::latch& quiet, std::atomic<bool>& checked) {
  PageWorker worker(seed);
  while (!g_stop) {
    worker.step();
    worker.pump();
    std::this_thread::sleep_for(1ms);
  }
  worker.settle();
  worker.pump();
  quiet.count_down();
  while (!checked) {
    worker.pump();
    std::this_thread::sleep_for(1ms);
  }
  worker.close();
}

// Opens popups that destroy themselves, and asks now and then for the
// menus to go to the other output; the tick carries the switch out.
void RunMenus(const Mix& mix, std::latch& quiet, std::atomic<bool>& checked, std::atomic<long>& tracked) {
  std::mt19937 random(7);
  HWND owner = MakeMainWindow(Rect{500, 400, 800, 600}, STYLE_VISIBLE, 0, OwnerProc);
  auto next_ask = Clock::now() + kSwitchAskPeriod;
  while (!g_stop) {
    if (mix.popups) {
      HMENU menu = BuildMenu();
      if (TrackPopupMenu(menu, TRACK_DESTROY, int(random() % 700), int(random() % 500), owner) == 0)
        ++tracked;
      else
        DestroyMenu(menu);  // refused: it was never tracked
    }
    for (int pump = 0; pump < 10; ++pump) {
      PumpMessages(owner);
      std::this_thread::sleep_for(1ms);
    }
    if (random() % 4 == 0) SendMessage(desktop_window(), MSG_DESK_CLOSE_MENU, 0, 1);
    if (mix.switches && Clock::now() > next_ask) {
      SendMessage(owner, MSG_ASK_OUTPUT_SWITCH, 0, 0);
      next_ask += kSwitchAskPeriod;
    }
  }
  SendMessage(desktop_window(), MSG_DESK_CLOSE_MENU, 0, 1);
  PumpMessages(owner);
  quiet.count_down();
  while (!checked) {
    PumpMessages(owner);
    std::this_thread::sleep_for(1ms);
  }
  DestroyAndCleanUp(owner);
}

// False when the keys written stopped reaching the desktop.
bool HoldBack(long keys_written) {
  const auto limit = Clock::now() + kStallLimit;
  while (keys_written - g_keys_routed.load() > kKeysInFlight) {
    if (Clock::now() > limit) return false;
    std::this_thread::sleep_for(50us);
  }
  return true;
}

struct InputRun {
  long transitions = 0;
  bool flowing = true;
};

// Rounds of eight transitions spread over the screen, at most the rate and
// held back as the desktop takes them; Escape and Enter are left out so the
// pages stay as the GUI threads made them.
InputRun RunInput(host::OffscreenBackend& host) {
  const auto start = Clock::now();
  const auto period = std::chrono::nanoseconds(1'000'000'000 / kRatePerSecond);
  InputRun run;
  long i = 0, keys = 0;
  for (; !g_stop || i % 8 != 0; ++i) {
    std::this_thread::sleep_until(start + i * period);
    if (run.flowing) run.flowing = HoldBack(keys);
    const long round = i / 8;
    const int x = 10 + int(round * 397 % 1000), y = 10 + int(round * 211 % 740);
    const int code = 16 + int(round % 10);
    switch (i % 8) {
      case 0: host.inject_pointer(x, y); break;
      case 1: host.inject_button(host::kButtonLeft, true); break;
      case 2: host.inject_button(host::kButtonLeft, false); break;
      case 3:
        host.inject_key(code, true);
        ++keys;
        break;
      case 4: host.inject_pointer(x + 1, y); break;
      case 5:
        host.inject_key(code, false);
        ++keys;
        break;
      case 6:
        host.inject_button(host::kButtonRight, true);
        host.inject_button(host::kButtonRight, false);
        break;
      default: host.inject_button(host::kWheelToward, true); break;
    }
  }
  host.inject_key(kMarkerKey, true);
  host.inject_key(kMarkerKey, false);
  run.transitions = i;
  return run;
}

bool Eventually(auto condition, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

void RunAll(const Mix& mix) {
  g_stop = false;
  g_marker_routed = false;
  g_keys_routed = 0;
  Watchdog watchdog(kDuration + 120s, "the whole system under stress");
  SwitchingApp app;
  InputRun input_run;
  long tracked_menus = 0;
  int switches = 0;
  std::string regions;
  {
    GuiSession session(2, RealBuiltinControls);
    ASSERT_TRUE(session.started());
    host::OffscreenBackend* host = host::OffscreenBackend::active();
    ASSERT_NE(host, nullptr);
    EnableSwitchDispDev(1);
    RegisterKeyMsgHook(nullptr, WatchKeys);
    const int32_t first_output = test_app::current_output();

    std::latch quiet(mix.gui_threads + 1);
    std::atomic<bool> checked{false};
    std::atomic<long> tracked{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < mix.gui_threads; ++t) threads.emplace_back([&, t] { RunPages(100 + t, quiet, checked); });
    threads.emplace_back([&] { RunMenus(mix, quiet, checked, tracked); });
    std::thread input([&] { input_run = RunInput(*host); });
    std::thread watch([&] {
      int32_t seen = first_output;
      while (!g_stop) {
        const int32_t now = std::atomic_ref<int32_t>(test_app::current_output()).load();
        if (now != seen) ++switches;
        seen = now;
        std::this_thread::sleep_for(5ms);
      }
    });

    std::this_thread::sleep_for(kDuration);
    g_stop = true;
    input.join();
    watch.join();
    quiet.wait();
    EXPECT_TRUE(input_run.flowing) << "input stopped reaching the desktop";
    EXPECT_TRUE(Eventually([] { return g_marker_routed.load() && DesktopIdle(); }, kSettleLimit))
        << "the input did not reach the desktop";
    // The tick carries out a switch asked last within two of its periods.
    std::this_thread::sleep_for(300ms);
    regions = RegionsFault();
    tracked_menus = tracked;
    checked = true;
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(GetMenuPopup(), 0u);
  }  // TerminateGUI(0)
  EXPECT_EQ(regions, "");
  EXPECT_EQ(g_queued_to_dead.load(), 0) << "a queued message reached a window that was gone";
  EXPECT_EQ(g_bad_commands.load(), 0) << "a command carried an id no tracked menu has";
  if (mix.popups) {
    EXPECT_GT(tracked_menus, 0);
  }
  if (mix.switches) {
    EXPECT_GT(switches, 0) << "the tick never switched the output";
  }
  EXPECT_GT(g_timer_fires.load(), 0);
  std::printf(
      "whole system stress: %ld input transitions, %ld popups tracked, %ld commands, %d output switches, %ld timer "
      "fires\n",
      input_run.transitions, tracked_menus, g_commands.load(), switches, g_timer_fires.load());
}

TEST(WholeSystemStress, EverythingAtOnceLeavesRightRegionsAndShutsDown) { RunAll({kGuiThreads, true, true}); }

}  // namespace
