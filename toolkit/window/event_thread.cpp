// The event thread: waits on the current input engine and posts what each
// wake-up assembles to the desktop. Shut-down stops it with a flag and a
// wake-up of the engine's wait, never by cancelling it.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "window/input_engine.h"

namespace {

class EventThread {
 public:
  void start(std::binary_semaphore& started) {
    stop_requested_ = false;
    {
      std::lock_guard guard(lock_);
      woken_ = false;
    }
    thread_ = std::thread([this, &started] { run(started); });
  }

  void stop() {
    if (!thread_.joinable()) return;
    stop_requested_ = true;
    {
      std::lock_guard guard(lock_);
      woken_ = true;
    }
    wake_.notify_all();
    if (InputEngine* engine = CurrentInputEngine; engine && engine->wake) engine->wake();
    thread_.join();
  }

 private:
  void run(std::binary_semaphore& started) {
    InputEngine* engine = CurrentInputEngine;
    started.release();
    if (!engine) {
      wait_for_stop();
      return;
    }
    while (!stop_requested_) {
      const int ready = engine->wait_event(kInputPointer | kInputKeyboard, InputWaitTimeout());
      if (stop_requested_) return;
      if (ready < 0) continue;
      if (ready & kInputPointer) fetch_and_post(kInputPointer);
      if (ready & kInputKeyboard) fetch_and_post(kInputKeyboard);
      if (ready == 0) fetch_and_post(0);
    }
  }

  static void fetch_and_post(int which) {
    LowLevelEvent event{};
    if (FetchInputEvent(which, &event)) ParseLowLevelEvent(&event);
  }

  // Without an engine there is no input: only the stop request wakes it.
  void wait_for_stop() {
    std::unique_lock guard(lock_);
    wake_.wait(guard, [this] { return woken_; });
  }

  std::thread thread_;
  std::atomic<bool> stop_requested_{false};
  std::mutex lock_;
  std::condition_variable wake_;
  bool woken_ = false;
};

EventThread g_event_thread;

}  // namespace

void StartEventThread(std::binary_semaphore& started) { g_event_thread.start(started); }

void StopEventThread() { g_event_thread.stop(); }
