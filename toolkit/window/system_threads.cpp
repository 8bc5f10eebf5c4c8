// The system threads that StartSystemThreads starts and TerminateGUI stops.
#include "window/system_threads.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>

#include "lumgui/timer.h"
#include "window/desktop.h"
#include "window/desktop_handlers.h"
#include "window/input_engine.h"
#include "window/message_internal.h"
#include "window/startup_steps.h"
#include "window/window_access.h"

namespace {

// The desktop thread serves the desktop window's queue until its quit
// message. Left behind by a shut-down that does not wait for it, it leaves
// its queue alone: the tables that queue points into may be gone.
class DesktopThread {
 public:
  bool start(std::binary_semaphore& started) {
    abandoned_ = false;
    bool ok = false;
    thread_ = std::thread([this, &started, &ok] { run(started, ok); });
    started.acquire();
    if (!ok) thread_.join();
    return ok;
  }

  void end(bool wait) {
    if (!thread_.joinable()) return;
    bool on_itself = thread_.get_id() == std::this_thread::get_id();
    if (!wait || on_itself) abandoned_ = true;
    PostQuitMessage(desktop_window());
    if (abandoned_) {
      // Nobody serves the desktop's queue any more: messages sent to the
      // desktop from now on fail at once instead of waiting for an answer.
      // The thread may still be inside its record, so the record is kept.
      if (GuiThreadRecord* record = DesktopThreadRecord.load())
        left_behind_[left_behind_count_++ % left_behind_.size()] = record;
      DetachDesktopThread();
      thread_.detach();
    } else {
      thread_.join();
    }
    // The producers are stopped by now, and the tick thread may have held
    // the queue of a loop that ended on its own until they were.
    FreeThreadMsgQueue(finished_record_.exchange(nullptr));
  }

 private:
  void run(std::binary_semaphore& started, bool& ok) {
    GuiThreadRecord* record = CreateThreadMsgQueue();
    ok = record != nullptr;
    if (record) {
      AttachDesktopThread(record, DesktopWindowProc);
      DesktopThreadStarting();
    }
    started.release();
    if (!record) return;
    DesktopThreadReady();
    Message msg;
    while (PeekMessageEx(&msg, desktop_window(), 0, 0, 1, 1)) {
      if (abandoned_) return;
      DesktopBeforeMessage();
      DispatchMessage(&msg);
    }
    if (abandoned_) return;
    DesktopThreadEnding();
    ThrowAwayMessages(desktop_window());
    DetachDesktopThread();
    finished_record_.store(record);
  }

  std::thread thread_;
  std::atomic<bool> abandoned_{false};
  // Records of threads not waited for (a plain array: it outlives exit).
  std::array<GuiThreadRecord*, 16> left_behind_{};
  size_t left_behind_count_ = 0;
  // The record of a loop that ended, freed once no producer can reach it.
  std::atomic<GuiThreadRecord*> finished_record_{nullptr};
};

DesktopThread g_desktop_thread;
bool g_message_tables = false;

}  // namespace

int StartSystemThreads() {
  if (!(startup_steps.InitDesktopManager && startup_steps.InitDesktopManager())) return 0;
  CreateThreadMap();
  g_message_tables = true;
  std::binary_semaphore started(0);
  if (!g_desktop_thread.start(started)) return 0;
  StartTimerThread();
  StartEventThread(started);
  started.acquire();
  return 1;
}

bool SetupRefreshQueue() {
  auto queue = std::make_unique<MessageQueue>();
  if (!SetupMsgQueue(queue.get())) return false;
  RefreshQueue.store(queue.release());
  return true;
}

void stop_producer_threads() {
  StopEventThread();
  StopTimerThread();
}

void end_desktop_thread(bool wait) { g_desktop_thread.end(wait); }

void release_message_tables() {
  if (MessageQueue* refresh = RefreshQueue.exchange(nullptr)) {
    CleanupMsgQueue(refresh);
    delete refresh;
  }
  if (!g_message_tables) return;
  DestroyThreadMap();
  g_message_tables = false;
}
