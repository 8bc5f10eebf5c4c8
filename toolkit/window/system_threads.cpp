// The system threads that StartSystemThreads starts and TerminateGUI stops.
#include "window/system_threads.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <semaphore>
#include <thread>

#include "lumgui.h"
#include "window/startup_steps.h"

namespace {

// The event thread waits for input and turns it into messages for the
// desktop. Until an input engine exists there is nothing to wait on but
// the wake-up that shut-down gives.
class EventThread {
 public:
  void start(std::binary_semaphore& started) {
    stop_requested_ = false;
    woken_ = false;
    thread_ = std::thread([this, &started] { run(started); });
  }

  void stop() {
    if (!thread_.joinable()) return;
    stop_requested_ = true;
    wake();
    thread_.join();
  }

  bool running() const { return thread_.joinable(); }

 private:
  void run(std::binary_semaphore& started) {
    started.release();
    while (!stop_requested_) wait_for_input();
  }

  void wait_for_input() {
    std::unique_lock lock(mutex_);
    wake_cv_.wait(lock, [this] { return woken_; });
    woken_ = false;
  }

  void wake() {
    {
      std::lock_guard lock(mutex_);
      woken_ = true;
    }
    wake_cv_.notify_one();
  }

  std::thread thread_;
  std::atomic<bool> stop_requested_{false};
  std::mutex mutex_;
  std::condition_variable wake_cv_;
  bool woken_ = false;
};

EventThread g_event_thread;

}  // namespace

int StartSystemThreads() {
  if (!(startup_steps.InitDesktopManager && startup_steps.InitDesktopManager())) return 0;
  std::binary_semaphore started(0);
  g_event_thread.start(started);
  started.acquire();
  return 1;
}

void stop_producer_threads() { g_event_thread.stop(); }

void end_desktop_thread(bool) {}

void release_message_tables() {}

bool event_thread_running() { return g_event_thread.running(); }
