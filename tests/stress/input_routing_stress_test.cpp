// Input routed to windows that come and go: the off-screen host's scripted
// input writes about 10,000 pointer and key transitions a second through the
// whole toolkit while GUI threads create, show, hide and destroy main
// windows. The desktop's key and mouse hooks see what the desktop routes, in
// its order; the windows' procedures see what they are given.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <latch>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/offscreen.h"
#include "support/gui_session.h"
#include "support/watchdog.h"
#include "window/message_internal.h"
#include "window/window_access.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kGuiThreads = 3;
constexpr int kWindowsPerThread = 5;
// Each GUI thread changes its windows once every so many input transitions.
constexpr long kTransitionsPerChange = 40;
constexpr int kRatePerSecond = 10000;
constexpr auto kDuration = 1500ms;
constexpr auto kSettleLimit = 10s;
constexpr int kMarkerKey = 250;
// The source holds back while more button and key transitions than this are
// on their way to the desktop's hooks (in the host's queue or the desktop's
// ring), or while a window's ring holds more posted messages than this. With
// the moves the script puts between the transitions, no ring comes near its
// 63, so none drops anything for want of room.
constexpr long kInFlight = 12;
constexpr int kWindowBacklog = 8;
// A source held back this long means input stopped reaching the desktop.
constexpr auto kStallLimit = 5s;

struct Event {
  int message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Event&) const = default;
};

struct Seen {
  HWND window;
  Event event;
};

std::string Describe(const Event& e) {
  char text[64];
  std::snprintf(text, sizeof text, "{%d, 0x%lx, 0x%lx}", e.message, static_cast<unsigned long>(e.wParam),
                static_cast<unsigned long>(e.lParam));
  return text;
}

bool IsKeyMessage(const Event& e, int message, int code) { return e.message == message && e.wParam == WPARAM(code); }

// Entries from any thread, in the order they were added.
class EventLog {
 public:
  void add(HWND window, const Event& event) {
    {
      std::lock_guard guard(lock_);
      entries_.push_back({window, event});
    }
    added_.notify_all();
  }
  std::vector<Seen> snapshot() {
    std::lock_guard guard(lock_);
    return entries_;
  }
  // Waits until a key message of the code has been added; false at the limit.
  bool wait_for_key(int message, int code, std::chrono::seconds limit) {
    std::unique_lock guard(lock_);
    return added_.wait_for(guard, limit, [&] {
      for (const Seen& s : entries_)
        if (IsKeyMessage(s.event, message, code)) return true;
      return false;
    });
  }
  void clear() {
    std::lock_guard guard(lock_);
    entries_.clear();
  }

 private:
  std::mutex lock_;
  std::condition_variable added_;
  std::vector<Seen> entries_;
};

// What the desktop routed (both hooks, so keys and pointer stay in one
// order) and what the windows were given.
EventLog g_routed, g_received;
std::atomic<long> g_routed_transitions{0};  // routed messages other than moves
std::atomic<int> g_to_destroyed{0};

int LogKey(void*, HWND window, int message, WPARAM code, LPARAM status) {
  g_routed.add(window, {message, code, status});
  ++g_routed_transitions;
  return 0;
}

int LogPointer(void*, HWND window, int message, WPARAM status, LPARAM position) {
  g_routed.add(window, {message, status, position});
  if (message != MSG_POINTER_MOVED) ++g_routed_transitions;
  return 0;
}

bool IsKey(int message) { return message == MSG_KEY_PRESSED || message == MSG_KEY_RELEASED; }
bool IsRawPointer(int message) { return message >= MSG_RAW_LEFT_PRESSED && message <= MSG_RAW_WHEEL_UP; }
bool IsRelease(int message) { return message == MSG_LEFT_BUTTON_RELEASED || message == MSG_RIGHT_BUTTON_RELEASED; }
bool IsLeft(int message) { return message <= MSG_LEFT_BUTTON_DOUBLE_CLICK; }

// The Escape press a page's default sends itself on a right release; the
// script types no Escape, so every Escape comes from there.
bool IsOwnEscape(int message, WPARAM code) { return message == MSG_KEY_PRESSED && code == KEY_CODE_ESCAPE; }

// Input is recorded as the desktop named it: a raw pointer message by its
// client number.
LRESULT InputProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if ((IsKey(message) && !IsOwnEscape(message, wParam)) || IsRawPointer(message)) {
    if (!IsWindow(window)) ++g_to_destroyed;
    const int named = IsRawPointer(message) ? message - MSG_RAW_TO_CLIENT_OFFSET : message;
    g_received.add(window, {named, wParam, lParam});
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

// Posted messages waiting in a queue's ring.
int Backlog(MessageQueue* queue) {
  pthread_mutex_lock(&queue->lock);
  const int waiting = (queue->write_index - queue->read_index + queue->ring_size) % queue->ring_size;
  pthread_mutex_unlock(&queue->lock);
  return waiting;
}

bool Eventually(auto condition, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// One GUI thread's windows. Its first main window holds the thread's queue
// for the whole run; the others come and go. Destroyed windows are cleaned
// up only at the end, so no record is freed while input runs and a handle
// names one window for the whole test.
class GuiWorker {
 public:
  explicit GuiWorker(int seed) : random_(seed) {}

  bool open() {
    first_ = MakeMainWindow(random_rect(), STYLE_VISIBLE, 0, InputProc);
    if (first_ == HWND_INVALID) return false;
    live_.push_back(first_);
    return true;
  }
  HWND first() const { return first_; }
  MessageQueue* queue() const { return CurrentThreadRecord()->queue; }
  const std::vector<HWND>& destroyed() const { return destroyed_; }

  void act() {
    HWND any = live_[pick(int(live_.size()))];
    switch (pick(6)) {
      case 0:
      case 1:
        if (live_.size() < kWindowsPerThread) create();
        break;
      case 2: ShowWindow(any, SHOW_CMD_SHOW_ACTIVE); break;
      case 3: ShowWindow(any, SHOW_CMD_SHOW); break;
      case 4: ShowWindow(any, SHOW_CMD_HIDE); break;
      default:
        if (any != first_ && DestroyMainWindow(any)) {
          std::erase(live_, any);
          destroyed_.push_back(any);
        }
        break;
    }
  }

  void close() {
    for (HWND w : destroyed_) MainWindowThreadCleanup(w);
    DestroyAndCleanUp(first_);  // takes the other live windows with it
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  Rect random_rect() {
    const int x = pick(900), y = pick(650);
    return Rect{x, y, x + 60 + pick(240), y + 60 + pick(240)};
  }
  void create() {
    HWND w = MakeMainWindow(random_rect(), pick(4) ? STYLE_VISIBLE : 0, 0, InputProc);
    if (w != HWND_INVALID) live_.push_back(w);
  }

  std::mt19937 random_;
  HWND first_ = HWND_INVALID;
  std::vector<HWND> live_;
  std::vector<HWND> destroyed_;
};

// The GUI threads wait on their queues as applications do; each change of
// windows is asked for with a message to the thread's first window.
class GuiThreads {
 public:
  GuiThreads()
      : opened_(kGuiThreads), firsts_(kGuiThreads, HWND_INVALID), queues_(kGuiThreads), destroyed_(kGuiThreads) {
    for (int t = 0; t < kGuiThreads; ++t) threads_.emplace_back([this, t] { run(t); });
    opened_.wait();
  }
  ~GuiThreads() { finish(); }

  bool opened() const { return std::find(queues_.begin(), queues_.end(), nullptr) == queues_.end(); }
  const std::vector<MessageQueue*>& queues() const { return queues_; }
  // Each thread changes one of its windows.
  void change() {
    for (HWND first : firsts_) PostMessage(first, kChangeMessage, 0, 0);
  }
  // Ends the threads' loops; they close their windows.
  void finish() {
    for (size_t t = 0; t < threads_.size(); ++t) {
      if (!threads_[t].joinable()) continue;
      if (firsts_[t] != HWND_INVALID) PostQuitMessage(firsts_[t]);
      threads_[t].join();
    }
  }
  // Valid after finish.
  std::set<HWND> destroyed() const {
    std::set<HWND> all;
    for (const auto& some : destroyed_) all.insert(some.begin(), some.end());
    return all;
  }

 private:
  static constexpr int kChangeMessage = MSG_FIRST_APP_MESSAGE + 5;

  void run(int t) {
    GuiWorker worker(1000 + t);
    const bool ok = worker.open();
    if (ok) {
      firsts_[t] = worker.first();
      queues_[t] = worker.queue();
    }
    opened_.count_down();
    if (!ok) return;
    Message msg;
    while (GetMessage(&msg, worker.first())) {
      if (msg.message == kChangeMessage)
        worker.act();
      else
        DispatchMessage(&msg);
    }
    destroyed_[t] = worker.destroyed();
    worker.close();
  }

  std::latch opened_;
  std::vector<HWND> firsts_;
  std::vector<MessageQueue*> queues_;
  std::vector<std::vector<HWND>> destroyed_;
  std::vector<std::thread> threads_;
};

// The scripted input: rounds of eight transitions, every press followed by
// its release, one place per round, the places spread over the screen.
class Source {
 public:
  Source(host::OffscreenBackend& host, const std::vector<MessageQueue*>& queues) : host_(host), queues_(queues) {}

  void write(long i) {
    const long round = i / 8;
    const int x = 10 + int(round * 397 % 1000), y = 10 + int(round * 211 % 740);
    const int code = 16 + int(round % 10);
    switch (i % 8) {
      case 0: move(x, y); break;
      case 1: button(host::kButtonLeft, true, MSG_LEFT_BUTTON_PRESSED); break;
      case 2: button(host::kButtonLeft, false, MSG_LEFT_BUTTON_RELEASED); break;
      case 3: key(code, true); break;
      case 4: move(x + 1, y); break;
      case 5: key(code, false); break;
      case 6:
        button(host::kButtonRight, true, MSG_RIGHT_BUTTON_PRESSED);
        button(host::kButtonRight, false, MSG_RIGHT_BUTTON_RELEASED);
        break;
      default: button(host::kWheelToward, true, MSG_WHEEL_DOWN); break;
    }
  }

  // Holds back while too much input is on its way; false when it stopped
  // arriving.
  bool hold_back() const {
    const auto limit = Clock::now() + kStallLimit;
    while (backlogged()) {
      if (Clock::now() > limit) return false;
      std::this_thread::sleep_for(50us);
    }
    return true;
  }

  void key(int code, bool down) {
    host_.inject_key(code, down);
    keys_.push_back({down ? MSG_KEY_PRESSED : MSG_KEY_RELEASED, code});
    ++transitions_;
  }

  bool settled() const {
    if (Backlog(DesktopQueue.load()) != 0) return false;
    for (MessageQueue* q : queues_)
      if (Backlog(q) != 0) return false;
    return true;
  }

  const std::vector<std::pair<int, int>>& keys() const { return keys_; }
  const std::vector<int>& buttons() const { return buttons_; }
  long moves() const { return moves_; }

 private:
  bool backlogged() const {
    if (transitions_ - g_routed_transitions.load() > kInFlight) return true;
    for (MessageQueue* q : queues_)
      if (Backlog(q) > kWindowBacklog) return true;
    return false;
  }
  void move(int x, int y) {
    host_.inject_pointer(x, y);
    ++moves_;
  }
  void button(int which, bool pressed, int message) {
    host_.inject_button(which, pressed);
    buttons_.push_back(message);
    ++transitions_;
  }

  host::OffscreenBackend& host_;
  const std::vector<MessageQueue*>& queues_;
  std::vector<std::pair<int, int>> keys_;  // (message, key code)
  std::vector<int> buttons_;               // the message each button transition should make
  long moves_ = 0;
  long transitions_ = 0;
};

// A double click is the press it stands for.
int AsPress(int message) {
  if (message == MSG_LEFT_BUTTON_DOUBLE_CLICK) return MSG_LEFT_BUTTON_PRESSED;
  if (message == MSG_RIGHT_BUTTON_DOUBLE_CLICK) return MSG_RIGHT_BUTTON_PRESSED;
  return message;
}

// What the desktop should have given each window: keys to the window named
// to the key hook, pointer input to the window under the pointer, and a
// button release to the window that got the press (the pointer owner).
std::map<HWND, std::vector<Event>> RoutedToWindows(const std::vector<Seen>& routed) {
  std::map<HWND, std::vector<Event>> to;
  HWND owner[2] = {0, 0};  // of the right button, of the left one
  for (const Seen& s : routed) {
    const int m = AsPress(s.event.message);
    HWND target = s.window == desktop_window() ? 0 : s.window;
    if (m == MSG_LEFT_BUTTON_PRESSED || m == MSG_RIGHT_BUTTON_PRESSED)
      owner[IsLeft(m)] = target;
    else if (IsRelease(m))
      target = std::exchange(owner[IsLeft(m)], 0);
    if (target) to[target].push_back(s.event);
  }
  return to;
}

struct Losses {
  long releases = 0;      // the pointer owner was reset before the release
  long to_destroyed = 0;  // routed to a window on its way out
  std::string fault;      // the first thing given that was not routed so
};

// Walks what a window was given against what was routed to it. A release may
// be missing (hiding or removing any window resets the pointer owner); a
// destroyed window misses everything from the moment it went; nothing else
// may be missing, added or out of order.
void Compare(HWND window, const std::vector<Event>& routed, const std::vector<Event>& given, bool destroyed,
             Losses& losses) {
  size_t r = 0;
  for (size_t g = 0; g < given.size(); ++g) {
    for (; r < routed.size() && routed[r] != given[g] && IsRelease(routed[r].message); ++r) ++losses.releases;
    if (r == routed.size() || routed[r] != given[g]) {
      if (losses.fault.empty())
        losses.fault = "window " + std::to_string(window) + " was given " + Describe(given[g]) + " as its message " +
                       std::to_string(g) +
                       (r < routed.size() ? ", routed " + Describe(routed[r]) : ", nothing more routed");
      return;
    }
    ++r;
  }
  for (; r < routed.size(); ++r) {
    if (destroyed)
      ++losses.to_destroyed;
    else if (IsRelease(routed[r].message))
      ++losses.releases;
    else if (losses.fault.empty())
      losses.fault = "window " + std::to_string(window) + " never got " + Describe(routed[r]);
  }
}

std::vector<Event> GivenTo(HWND window, const std::vector<Seen>& received) {
  std::vector<Event> given;
  for (const Seen& s : received)
    if (s.window == window) given.push_back(s.event);
  return given;
}

class InputRoutingStress : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session_.started());
    host_ = host::OffscreenBackend::active();
    ASSERT_NE(host_, nullptr);
    g_routed.clear();
    g_received.clear();
    g_routed_transitions = 0;
    g_to_destroyed = 0;
  }

  GuiSession session_;
  host::OffscreenBackend* host_ = nullptr;
};

TEST_F(InputRoutingStress, InputReachesOnlyLiveWindowsAndIsLostOnlyAsTheRulesSay) {
  Watchdog watchdog(180s, "input routed to windows that come and go");
  RegisterKeyMsgHook(nullptr, LogKey);
  RegisterMouseMsgHook(nullptr, LogPointer);
  GuiThreads gui;
  ASSERT_TRUE(gui.opened());
  Source source(*host_, gui.queues());
  const auto start = Clock::now();
  const auto period = std::chrono::nanoseconds(1'000'000'000 / kRatePerSecond);
  long i = 0;
  bool flowing = true;
  for (; flowing && (Clock::now() - start < kDuration || i % 8 != 0); ++i) {
    std::this_thread::sleep_until(start + i * period);
    flowing = source.hold_back();
    source.write(i);
    if (i % kTransitionsPerChange == 0) gui.change();
  }
  EXPECT_TRUE(flowing) << "input stopped reaching the desktop";
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

  // The windows stay as they are while the last input reaches them.
  source.key(kMarkerKey, true);
  source.key(kMarkerKey, false);
  ASSERT_TRUE(g_routed.wait_for_key(MSG_KEY_RELEASED, kMarkerKey, kSettleLimit))
      << "the desktop did not route the last key";
  for (const Seen& s : g_routed.snapshot()) {
    if (IsKeyMessage(s.event, MSG_KEY_RELEASED, kMarkerKey) && s.window != desktop_window()) {
      ASSERT_TRUE(g_received.wait_for_key(MSG_KEY_RELEASED, kMarkerKey, kSettleLimit))
          << "the active window did not get the last key";
    }
  }
  ASSERT_TRUE(Eventually([&] { return source.settled(); }, kSettleLimit));
  gui.finish();

  const std::vector<Seen> routed = g_routed.snapshot(), received = g_received.snapshot();
  const std::set<HWND> destroyed = gui.destroyed();
  EXPECT_EQ(g_to_destroyed.load(), 0) << "input reached a destroyed window";

  // No ring filled, so every key and button transition reached the desktop,
  // in order; moves fold, and each button message may bring one more.
  std::vector<std::pair<int, int>> keys;
  std::vector<int> buttons;
  long moves = 0;
  for (const Seen& s : routed) {
    if (IsKey(s.event.message))
      keys.push_back({s.event.message, int(s.event.wParam)});
    else if (s.event.message == MSG_POINTER_MOVED)
      ++moves;
    else
      buttons.push_back(AsPress(s.event.message));
  }
  EXPECT_EQ(keys, source.keys());
  EXPECT_EQ(buttons, source.buttons());
  EXPECT_GT(moves, 0);
  EXPECT_LE(moves, source.moves() + long(source.buttons().size()));

  // Every window got what was routed to it, except as the rules allow.
  Losses losses;
  std::map<HWND, std::vector<Event>> to = RoutedToWindows(routed);
  std::set<HWND> windows;
  for (const auto& [w, events] : to) windows.insert(w);
  for (const Seen& s : received) windows.insert(s.window);
  for (HWND w : windows) Compare(w, to[w], GivenTo(w, received), destroyed.count(w) > 0, losses);
  EXPECT_EQ(losses.fault, "");
  EXPECT_GT(received.size(), 0u);
  std::printf(
      "input routing stress: %ld transitions in %.2f s (%.0f a second), %zu routed, %zu given to %zu windows, "
      "%zu destroyed; lost: %ld to destroyed windows, %ld releases after an owner reset\n",
      i, seconds, double(i) / seconds, routed.size(), received.size(), windows.size(), destroyed.size(),
      losses.to_destroyed, losses.releases);
}

// The desktop held inside its key hook from the gate key's press until the
// gate opens.
constexpr int kGateKey = 249;
std::mutex g_gate_lock;
std::condition_variable g_gate_changed;
bool g_gate_held = false, g_gate_open = false;

int GateKey(void* context, HWND window, int message, WPARAM code, LPARAM status) {
  LogKey(context, window, message, code, status);
  if (code != kGateKey || message != MSG_KEY_PRESSED) return 0;
  std::unique_lock guard(g_gate_lock);
  g_gate_held = true;
  g_gate_changed.notify_all();
  g_gate_changed.wait(guard, [] { return g_gate_open; });
  return 0;
}

bool WaitGateHeld() {
  std::unique_lock guard(g_gate_lock);
  return g_gate_changed.wait_for(guard, kSettleLimit, [] { return g_gate_held; });
}

void OpenGate() {
  {
    std::lock_guard guard(g_gate_lock);
    g_gate_open = true;
  }
  g_gate_changed.notify_all();
}

struct GateOpener {
  ~GateOpener() { OpenGate(); }
};

// Keys the desktop passes on as they are: no modifier or lock keys.
std::vector<int> PlainKeys(int first, int last) {
  constexpr int kModifiersAndLocks[] = {29, 42, 54, 56, 58, 69, 70, 97, 100};
  std::vector<int> codes;
  for (int code = first; code <= last; ++code)
    if (std::find(std::begin(kModifiersAndLocks), std::end(kModifiersAndLocks), code) == std::end(kModifiersAndLocks))
      codes.push_back(code);
  return codes;
}

// While the desktop is held up the event thread goes on: the desktop's ring
// takes 63 messages and drops what comes after them, and what it took
// arrives in order.
TEST_F(InputRoutingStress, AFullDesktopRingDropsTheInputThatFollows) {
  constexpr size_t kRingHolds = MSG_QUEUE_RING_SIZE - 1;
  Watchdog watchdog(60s, "input while the desktop is held up");
  RegisterKeyMsgHook(nullptr, GateKey);
  GateOpener opener;
  host_->inject_key(kGateKey, true);
  ASSERT_TRUE(WaitGateHeld());
  std::vector<Event> written;
  std::vector<int> codes = PlainKeys(2, 50);
  const int last = codes.back();
  codes.pop_back();
  for (int code : codes)
    for (bool down : {true, false}) {
      host_->inject_key(code, down);
      written.push_back({down ? MSG_KEY_PRESSED : MSG_KEY_RELEASED, WPARAM(code), 0});
    }
  host_->inject_key(last, true);
  written.push_back({MSG_KEY_PRESSED, WPARAM(last), 0});
  ASSERT_GT(written.size(), kRingHolds);
  // The last press is in the key state once the event thread has been
  // through everything.
  ASSERT_TRUE(Eventually([&] { return GetKeyStatus(last) != 0; }, kSettleLimit));
  OpenGate();
  ASSERT_TRUE(Eventually([] { return Backlog(DesktopQueue.load()) == 0; }, kSettleLimit));
  host_->inject_key(last, false);
  host_->inject_key(kMarkerKey, true);
  host_->inject_key(kMarkerKey, false);
  ASSERT_TRUE(g_routed.wait_for_key(MSG_KEY_RELEASED, kMarkerKey, kSettleLimit));

  std::vector<Event> arrived;
  for (const Seen& s : g_routed.snapshot())
    if (s.event.wParam != kGateKey && s.event.wParam != kMarkerKey) arrived.push_back(s.event);
  // The last press may have been stored after the desktop went on.
  const Event last_release{MSG_KEY_RELEASED, WPARAM(last), 0};
  std::vector<Event> expected(written.begin(), written.begin() + kRingHolds), or_also = expected;
  expected.push_back(last_release);
  or_also.push_back(written.back());
  or_also.push_back(last_release);
  EXPECT_TRUE(arrived == expected || arrived == or_also) << arrived.size() << " keys arrived";
}

}  // namespace
