// The timer table, the timer check and the tick thread.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "window/message_internal.h"
#include "window/timer_internal.h"
#include "window/window_access.h"

namespace {

constexpr DWORD kTicksPerPeriod = 10;
constexpr DWORD kTickWrap = 10'000'000;

// Window and id are atomic: the message layer reads them under a queue lock
// while the timer lock guards every change.
struct TimerSlot {
  std::atomic<HWND> window{0};
  std::atomic<int> id{0};
  DWORD interval = 0;
  DWORD count = 0;
  std::atomic<bool> used{false};
};

std::mutex g_timer_lock;  // outside every queue lock
TimerSlot g_slots[kTimerSlots];
std::atomic<DWORD> g_tick_count{0};

struct TickThread {
  std::mutex lock;
  std::condition_variable wake;
  bool stop = false;
  std::chrono::nanoseconds period = std::chrono::milliseconds(100);
  std::thread thread;
};
TickThread g_tick;

// The queue of a window that may own timers: a live window other than the
// desktop with a main window.
MessageQueue* timer_owner_queue(HWND window) {
  if (window == desktop_window()) return nullptr;
  WindowRoute route;
  if (!window_route(window, &route) || !route.main_window) return nullptr;
  return route.queue;
}

bool usable_timer_window(HWND window) {
  if (window == 0 || window == HWND_INVALID || window == desktop_window()) return false;
  WindowRoute route;
  return window_route(window, &route) && route.main_window;
}

void clear_timer_bit(MessageQueue* queue, int slot) {
  if (!queue) return;
  pthread_mutex_lock(&queue->lock);
  queue->timer_bits &= ~(1u << slot);
  pthread_mutex_unlock(&queue->lock);
}

void free_slot(TimerSlot& slot) {
  slot.used = false;
  slot.window = 0;
  slot.id = 0;
  slot.interval = slot.count = 0;
}

int find_slot(HWND window, int id) {
  for (int i = 0; i < kTimerSlots; ++i)
    if (g_slots[i].used && g_slots[i].window == window && g_slots[i].id == id) return i;
  return -1;
}

void tick_thread_main() {
  std::unique_lock guard(g_tick.lock);
  for (;;) {
    if (g_tick.wake.wait_for(guard, g_tick.period, [] { return g_tick.stop; })) return;
    guard.unlock();
    RunTickPeriod();
    guard.lock();
  }
}

}  // namespace

HWND TimerSlotWindow(int slot) { return g_slots[slot].window.load(); }
int TimerSlotId(int slot) { return g_slots[slot].id.load(); }

int SetTimer(HWND window, int id, DWORD interval) {
  if (!usable_timer_window(window)) return 0;
  std::lock_guard guard(g_timer_lock);
  if (find_slot(window, id) >= 0) return 0;
  for (TimerSlot& slot : g_slots) {
    if (slot.used) continue;
    slot.window = window;
    slot.id = id;
    slot.interval = interval;
    slot.count = 0;
    slot.used = true;
    return 1;
  }
  return 0;
}

int KillTimer(HWND window, int id) {
  if (!usable_timer_window(window)) return 0;
  MessageQueue* queue = timer_owner_queue(window);
  std::lock_guard guard(g_timer_lock);
  int freed = 0;
  for (int i = 0; i < kTimerSlots; ++i) {
    TimerSlot& slot = g_slots[i];
    if (!slot.used || slot.window != window || (id > 0 && slot.id != id)) continue;
    // The bit goes first, under the queue lock: a fetch that still sees it
    // reads a slot that is still installed.
    clear_timer_bit(queue, i);
    free_slot(slot);
    freed = 1;
    if (id > 0) break;
  }
  return freed;
}

int ResetTimer(HWND window, int id, DWORD interval) {
  if (!usable_timer_window(window)) return 0;
  MessageQueue* queue = timer_owner_queue(window);
  std::lock_guard guard(g_timer_lock);
  int i = find_slot(window, id);
  if (i < 0) return 0;
  g_slots[i].interval = interval;
  g_slots[i].count = 0;
  clear_timer_bit(queue, i);
  return 1;
}

int IsTimerInstalled(HWND window, int id) {
  std::lock_guard guard(g_timer_lock);
  return find_slot(window, id) >= 0 ? 1 : 0;
}

int HaveFreeTimer() {
  for (const TimerSlot& slot : g_slots)
    if (!slot.used) return 1;
  return 0;
}

DWORD GetTickCount() { return g_tick_count.load(std::memory_order_relaxed); }

void SetTickCount(DWORD ticks) { g_tick_count.store(ticks); }

void CheckTimers() {
  std::lock_guard guard(g_timer_lock);
  for (int i = 0; i < kTimerSlots; ++i) {
    TimerSlot& slot = g_slots[i];
    if (!slot.used) continue;
    ++slot.count;
    if (slot.count < slot.interval) continue;
    MessageQueue* queue = timer_owner_queue(slot.window);
    if (!queue) continue;  // keeps counting until the window is usable
    pthread_mutex_lock(&queue->lock);
    queue->timer_bits |= 1u << i;
    pthread_mutex_unlock(&queue->lock);
    WakeQueueOwner(queue);
    slot.count -= slot.interval;
  }
}

void RunTickPeriod() {
  DWORD next = GetTickCount() + kTicksPerPeriod;
  g_tick_count.store(next > kTickWrap ? 0 : next);
  HandleRefreshMsgs();
  if (MessageQueue* desktop = DesktopQueue.load()) {
    pthread_mutex_lock(&desktop->lock);
    desktop->timer_bits = 1;
    pthread_mutex_unlock(&desktop->lock);
    WakeQueueOwner(desktop);
  }
}

void SetTickPeriod(std::chrono::nanoseconds period) {
  std::lock_guard guard(g_tick.lock);
  g_tick.period = period;
}

int StartTimerThread() {
  if (g_tick.thread.joinable()) return 0;
  g_tick_count.store(0);
  {
    std::lock_guard guard(g_tick.lock);
    g_tick.stop = false;
  }
  // The counter and the lock exist before the thread runs, so no start
  // handshake is needed beyond the thread's creation.
  g_tick.thread = std::thread(tick_thread_main);
  return 0;
}

void StopTimerThread() {
  {
    std::lock_guard guard(g_tick.lock);
    g_tick.stop = true;
  }
  g_tick.wake.notify_all();
  if (g_tick.thread.joinable()) g_tick.thread.join();
  std::lock_guard guard(g_timer_lock);
  for (TimerSlot& slot : g_slots) free_slot(slot);
}
