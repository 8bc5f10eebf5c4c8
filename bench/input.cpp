// The input path on the off-screen host: time from a host transition to its
// message in the desktop's queue and in the active main window's queue, at
// rest and while the host writes 10,000 other transitions a second; and the
// CPU the system threads use while no input comes.
#include <benchmark/benchmark.h>

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "host/offscreen.h"
#include "lumgui.h"
#include "toolkit_start.h"
#include "window/message_internal.h"
#include "window/startup_steps.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kProbeKey = 30;
constexpr int kLoadKey = 17;

// Follows what the event thread writes into the desktop's ring: the desktop
// thread takes each message at once, but the entry stays until the ring
// comes round again.
class RingWatch {
 public:
  RingWatch() : queue_(DesktopQueue.load()) {
    pthread_mutex_lock(&queue_->lock);
    seen_ = queue_->write_index;
    pthread_mutex_unlock(&queue_->lock);
  }

  // Spins until a message for which wanted holds has been written since the
  // last call; a move may instead have been merged into the newest entry,
  // which is looked at now and then. False when none was seen within the
  // limit: the ring may have come round between two looks while the machine
  // was busy.
  template <typename Wanted>
  bool wait_for(Wanted wanted) {
    const auto limit = Clock::now() + std::chrono::milliseconds(200);
    for (unsigned spins = 1; Clock::now() < limit; ++spins) {
      // The write index is watched without the queue's lock: a watcher that
      // kept taking the lock would keep the event thread from it.
      const bool written = std::atomic_ref<int>(queue_->write_index).load(std::memory_order_acquire) != seen_;
      if (!written && spins % 1024 != 0) continue;
      bool found = false;
      pthread_mutex_lock(&queue_->lock);
      const int write = queue_->write_index, size = queue_->ring_size;
      for (; seen_ != write; seen_ = (seen_ + 1) % size) found |= wanted(queue_->ring[seen_]);
      found |= wanted(queue_->ring[(write + size - 1) % size]);
      pthread_mutex_unlock(&queue_->lock);
      if (found) return true;
    }
    return false;
  }

 private:
  MessageQueue* queue_;
  int seen_ = 0;
};

// Writes pointer moves and key transitions of its own at a steady rate.
class Load {
 public:
  explicit Load(int per_second) {
    if (per_second <= 0) return;
    thread_ = std::thread([this, per_second] {
      host::OffscreenBackend* host = host::OffscreenBackend::active();
      const auto period = std::chrono::nanoseconds(1'000'000'000 / per_second);
      const auto start = Clock::now();
      for (long i = 0; !stop_; ++i) {
        std::this_thread::sleep_until(start + i * period);
        if (i % 2 == 0)
          host->inject_pointer(int(i / 2 % 900), int(i / 1800 % 300));
        else
          host->inject_key(kLoadKey, i % 4 == 1);
        ++written_;
      }
    });
  }
  ~Load() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  long written() const { return written_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<long> written_{0};
  std::thread thread_;
};

// Records one probe sent at start: its time as the iteration's, and its
// latency when it arrived; then waits out the millisecond between probes, so
// that each meets the load as it comes.
void RecordProbe(benchmark::State& state, Clock::time_point start, bool seen, std::vector<double>& micros,
                 long& missed) {
  const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  state.SetIterationTime(us / 1e6);
  if (seen) micros.push_back(us);
  missed += !seen;
  std::this_thread::sleep_until(start + std::chrono::milliseconds(1));
}

void ReportLatencies(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["max_us"] = micros.back();
}

// A key press or release of the probe key, alone or among the load's input.
void BM_KeyToDesktopQueue(benchmark::State& state) {
  host::OffscreenBackend* host = host::OffscreenBackend::active();
  Load load(static_cast<int>(state.range(0)));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  RingWatch ring;
  std::vector<double> micros;
  bool down = true;
  long missed = 0;
  const auto load_start = Clock::now();
  const long load_before = load.written();
  for (auto _ : state) {
    const auto start = Clock::now();
    host->inject_key(kProbeKey, down);
    const int message = down ? MSG_KEY_PRESSED : MSG_KEY_RELEASED;
    const bool seen =
        ring.wait_for([message](const Message& m) { return m.message == message && m.wParam == kProbeKey; });
    RecordProbe(state, start, seen, micros, missed);
    down = !down;
  }
  ReportLatencies(state, micros);
  state.counters["missed"] = double(missed);
  const double seconds = std::chrono::duration<double>(Clock::now() - load_start).count();
  state.counters["load_per_s"] = double(load.written() - load_before) / seconds;
}

// A move to a place the load never goes, at rest.
void BM_MoveToDesktopQueue(benchmark::State& state) {
  host::OffscreenBackend* host = host::OffscreenBackend::active();
  RingWatch ring;
  std::vector<double> micros;
  long missed = 0;
  int x = 0;
  for (auto _ : state) {
    x = (x + 1) % 1000;
    const auto start = Clock::now();
    host->inject_pointer(x, 700);
    const LPARAM at = MAKE_POINT_PARAM(x, 700);
    const bool seen =
        ring.wait_for([at](const Message& m) { return m.message == MSG_POINTER_MOVED && m.lParam == at; });
    RecordProbe(state, start, seen, micros, missed);
  }
  ReportLatencies(state, micros);
  state.counters["missed"] = double(missed);
}

LRESULT BenchWindowProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  return DefaultWindowProc(window, message, wParam, lParam);
}

// Takes the window's messages, waiting as a window's thread does, until the
// probe key's message comes; false when it has not within the limit (a full
// ring dropped it). The nudges of the caller keep the wait from lasting.
bool TakeUntilKey(HWND window, int message) {
  const auto limit = Clock::now() + std::chrono::milliseconds(200);
  Message msg;
  while (Clock::now() < limit && GetMessage(&msg, window)) {
    if (msg.message == message && msg.wParam == kProbeKey) return true;
    DispatchMessage(&msg);
  }
  return false;
}

// Posts a message no one heeds to the window every 20 ms, so that a wait for
// a probe that was dropped ends.
class Nudger {
 public:
  explicit Nudger(HWND window)
      : thread_([this, window] {
          while (!stop_) {
            PostMessage(window, MSG_FIRST_APP_MESSAGE, 0, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
        }) {}
  ~Nudger() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The same probe on to the active main window: the desktop routes it there
// and the window's thread, waiting on its queue, takes it.
void BM_KeyToMainWindow(benchmark::State& state) {
  host::OffscreenBackend* host = host::OffscreenBackend::active();
  MainWindowCreateInfo info{STYLE_VISIBLE, 0, "bench", 0, 0, 0, 0, BenchWindowProc, 0, 0, 1024, 768, 0x202020, 0};
  const HWND window = CreateMainWindow(&info);
  {
    Load load(static_cast<int>(state.range(0)));
    Nudger nudger(window);
    std::vector<double> micros;
    long missed = 0;
    bool down = true;
    Message msg;
    for (auto _ : state) {
      while (PeekMessage(&msg, window, 0, 0, 1)) DispatchMessage(&msg);
      const auto start = Clock::now();
      host->inject_key(kProbeKey, down);
      const bool seen = TakeUntilKey(window, down ? MSG_KEY_PRESSED : MSG_KEY_RELEASED);
      RecordProbe(state, start, seen, micros, missed);
      down = !down;
    }
    ReportLatencies(state, micros);
    state.counters["missed"] = double(missed);
  }
  if (DestroyMainWindow(window)) MainWindowThreadCleanup(window);
}

// CPU time of each thread of the process, in nanoseconds.
std::vector<std::pair<int, long long>> ThreadCpu() {
  std::vector<std::pair<int, long long>> threads;
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return threads;
  while (dirent* entry = readdir(dir)) {
    const int tid = std::atoi(entry->d_name);
    if (tid <= 0) continue;
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/schedstat");
    long long ns = 0;
    stat >> ns;
    threads.emplace_back(tid, ns);
  }
  closedir(dir);
  std::sort(threads.begin(), threads.end());
  return threads;
}

std::set<int> g_threads_before_start;

// One second without input. The system threads are the ones the start made,
// in the order it made them: desktop, tick, event.
void BM_IdleThreadsCpu(benchmark::State& state) {
  for (auto _ : state) {
    const auto before = ThreadCpu();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto after = ThreadCpu();
    state.SetIterationTime(1.0);
    std::vector<double> used;
    for (const auto& [tid, ns] : after) {
      if (g_threads_before_start.count(tid)) continue;
      auto was = std::find_if(before.begin(), before.end(), [tid = tid](const auto& t) { return t.first == tid; });
      if (was != before.end()) used.push_back(double(ns - was->second) / 1000.0);
    }
    const char* names[] = {"desktop_cpu_us", "tick_cpu_us", "event_cpu_us"};
    for (size_t i = 0; i < used.size() && i < 3; ++i) state.counters[names[i]] = used[i];
  }
}

}  // namespace

BENCHMARK(BM_KeyToDesktopQueue)->Arg(0)->Arg(10000)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyToMainWindow)->Arg(0)->Arg(10000)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveToDesktopQueue)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleThreadsCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  for (const auto& [tid, ns] : ThreadCpu()) g_threads_before_start.insert(tid);
  return RunBenchmarksOnToolkit(argc, argv);
}
