// Posting, sending, fetching and dispatching messages.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "base/app_services.h"
#include "window/message_internal.h"
#include "window/timer_internal.h"
#include "window/window_access.h"
#include "window/window_snapshot.h"

// Carries messages between threads through per-thread queues: posted messages go into a ring,
// notifications into a linked list, and sent messages into a list of records whose senders usually
// sleep until answered. PeekMessageEx takes the next entry through take_next, DispatchMessage runs
// the window's procedure, and AnswerSender then wakes the sender or frees a record nobody waits
// for. A queue's lists, ring and state bits are touched under that queue's lock, while window
// procedures run outside it. Whoever takes a sent message must see that it is answered, or its
// sender sleeps on.
std::atomic<GuiThreadRecord*> DesktopThreadRecord{nullptr};
std::atomic<MessageQueue*> DesktopQueue{nullptr};

namespace {

class QueueLock {
 public:
  explicit QueueLock(MessageQueue* queue) : queue_(queue) { pthread_mutex_lock(&queue_->lock); }
  ~QueueLock() { pthread_mutex_unlock(&queue_->lock); }
  QueueLock(const QueueLock&) = delete;
  QueueLock& operator=(const QueueLock&) = delete;

 private:
  MessageQueue* queue_;
};

bool is_caller(pthread_t thread) { return pthread_equal(thread, pthread_self()); }

// A call the desktop hands to a window's owner: a sent message that no
// sender waits for, carrying its rectangle with it. The answer frees it.
struct HandedCall {
  SyncMessage sync{};
  Rect rect{};
};
// AnswerSender gets a SyncMessage pointer and casts it back to HandedCall, which works only while
// sync is the first member.
static_assert(offsetof(HandedCall, sync) == 0);
// Stored in a record's reserved field to tell a handed call from a real send. SendMessage zeroes
// its record, so the two cannot be confused.
constexpr DWORD kNoSenderWaits = 0x48414E44;

// Sleeps until the queue is woken. A look-again loop before sleeping would
// save a wake-up when the answer comes within microseconds, but on a machine
// with fewer cores than busy threads it takes the time the answering thread
// needs.
void wait_for_wake(MessageQueue* queue) {
  // A signal can interrupt the wait with EINTR, which is no wake-up. The semaphore counts, so a
  // post arriving between the caller's last look at the queue and this call is not lost.
  while (sem_wait(&queue->wake) != 0 && errno == EINTR) {
  }
}

bool is_pointer_message(int message) {
  return message >= MSG_FIRST_POINTER_MESSAGE && message <= MSG_LAST_POINTER_MESSAGE;
}

// Pointer and key input that a disabled window never sees.
bool is_input_for_enabled_only(int message) {
  return (message >= MSG_LEFT_BUTTON_PRESSED && message <= MSG_FRAME_RIGHT_DOUBLE_CLICK) ||
         message == MSG_KEY_PRESSED || message == MSG_CHARACTER;
}

// With first and last both 0 everything passes; with a positive first the range is inclusive. A
// first of 0 with a positive last, such as (0, 5), lets nothing through, and neither does a
// reversed range such as (5, 3).
bool passes_filter(int message, int first, int last) {
  if (first > 0) return last >= first && message >= first && message <= last;
  return last <= 0;
}

// Looks at the lists and ring indices instead of their state bits, because take_next clears such a
// bit only on a later pass that finds the store empty. The caller holds the queue lock.
bool has_anything(const MessageQueue* queue) {
  return queue->sync_head || queue->notify_head || queue->read_index != queue->write_index ||
         (queue->state & (QS_QUIT | QS_PAINT)) || queue->timer_bits;
}

Message message_of(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  return Message{window, message, wParam, lParam, 0, nullptr};
}

}  // namespace

void AttachDesktopThread(GuiThreadRecord* record, WNDPROC desktop_proc) {
  bind_desktop_window(record, desktop_proc);
  DesktopQueue.store(record->queue);
  // Published last, so during attachment a thread that sees the record also finds the queue set
  // and the desktop window bound. Detaching goes in the opposite order.
  DesktopThreadRecord.store(record);
}

void DetachDesktopThread() {
  DesktopThreadRecord.store(nullptr);
  DesktopQueue.store(nullptr);
  unbind_desktop_window();
}

GuiThreadRecord* CurrentThreadRecord() {
  GuiThreadRecord* desktop = DesktopThreadRecord.load();
  if (desktop && is_caller(desktop->thread)) return desktop;
  return FindThreadRecord(pthread_self());
}

// Accepts null because posted messages, notifications, paints and timers carry no sender.
// Otherwise it frees a handed call, posts the private semaphore of a sender without a queue, or
// marks the record answered and wakes the sender's queue.
void AnswerSender(SyncMessage* sync, LRESULT result) {
  if (!sync) return;
  if (sync->reserved == kNoSenderWaits) {
    std::unique_ptr<HandedCall> call(reinterpret_cast<HandedCall*>(sync));
    return;
  }
  MessageQueue* sender_queue = sync->sender_queue;
  if (!sender_queue) {
    // The result is written before the post: the record lies on the sender's stack and may be gone
    // as soon as the sender wakes, so nothing reads it afterwards.
    sync->result = result;
    sem_post(&sync->semaphore);
    return;
  }
  // Under the sender's queue lock, so the sender sees the answer only after
  // this thread is done with the record.
  QueueLock guard(sender_queue);
  sync->result = result;
  sync->answered = 1;
  WakeQueueOwner(sender_queue);
}

namespace {

enum class Taken { kNothing, kMessage, kQuit };

// One pass over the stores in priority order, under the queue lock.
Taken take_next(GuiThreadRecord* thread, Message* out, HWND window, int first, int last, bool remove) {
  MessageQueue* queue = thread->queue;
  QueueLock guard(queue);
  if (queue->state & QS_QUIT) {
    *out = message_of(window, MSG_STOP_LOOP, 0, 0);
    // Quit requests are counted and ignore the filter. After two PostQuitMessage calls the first
    // removal leaves a count of 1 and the bit set; the second clears both.
    if (remove && --queue->quit_count <= 0) {
      queue->quit_count = 0;
      queue->state &= ~QS_QUIT;
    }
    return Taken::kQuit;
  }
  if (queue->state & QS_SYNCMSG) {
    if (SyncMessage* sync = queue->sync_head) {
      // Only a taken message names its sender: dispatching a copy that stays
      // queued would answer a sender twice, the second time after it left.
      *out = Message{sync->window, sync->message, sync->wParam, sync->lParam, sync->time, nullptr};
      if (passes_filter(sync->message, first, last)) {
        if (remove) {
          queue->sync_head = sync->next;
          // Without this reset the next sender would append behind a record that has already left
          // the list.
          if (!queue->sync_head) queue->sync_tail = nullptr;
          out->sync = sync;
        }
        return Taken::kMessage;
      }
    } else {
      queue->state &= ~QS_SYNCMSG;
    }
  }
  if (queue->state & QS_NOTIFYMSG) {
    if (NotifyNode* node = queue->notify_head) {
      *out = Message{node->window, node->message, node->wParam, node->lParam, node->time, nullptr};
      if (passes_filter(node->message, first, last)) {
        if (remove) {
          queue->notify_head = node->next;
          if (!queue->notify_head) queue->notify_tail = nullptr;
          // The node's contents were copied to the caller above, so it can go back to the heap
          // here.
          BlockDataFree(&MessageNodeHeap, node);
        }
        return Taken::kMessage;
      }
    } else {
      queue->state &= ~QS_NOTIFYMSG;
    }
  }
  if (queue->state & QS_POSTMSG) {
    if (queue->read_index != queue->write_index) {
      *out = queue->ring[queue->read_index];
      out->sync = nullptr;
      if (passes_filter(out->message, first, last)) {
        // Steps round the end of the ring: with a ring_size of 8, index 7 is followed by 0.
        if (remove) queue->read_index = (queue->read_index + 1) % queue->ring_size;
        return Taken::kMessage;
      }
    } else {
      queue->state &= ~QS_POSTMSG;
    }
  }
  if ((queue->state & QS_PAINT) && passes_filter(MSG_DRAW_CLIENT, first, last)) {
    if (window == desktop_window()) {
      *out = message_of(window, MSG_DRAW_CLIENT, 0, 0);
      if (remove) queue->state &= ~QS_PAINT;
      return Taken::kMessage;
    }
    LPARAM region = 0;
    // One bit stands for all windows of the thread that need painting. It stays set after a window
    // is found, so the next pass asks again, and is cleared only when none is left.
    if (HWND target = find_window_to_paint(thread, &region)) {
      *out = message_of(target, MSG_DRAW_CLIENT, 0, region);
      return Taken::kMessage;
    }
    queue->state &= ~QS_PAINT;
  }
  if (queue->timer_bits && passes_filter(MSG_TIMER_FIRED, first, last)) {
    if (window == desktop_window()) {
      *out = message_of(window, MSG_TIMER_FIRED, 0, 0);
      // The desktop gets a single message for all timers that are due, so every bit goes at once.
      if (remove) queue->timer_bits = 0;
      return Taken::kMessage;
    }
    // Picks the lowest slot that is due: bits 0110 give slot 1, and removal leaves 0100 for the
    // next pass. The test for non-zero bits above is needed, since __builtin_ctz is undefined for
    // 0.
    int slot = __builtin_ctz(queue->timer_bits);
    *out = message_of(TimerSlotWindow(slot), MSG_TIMER_FIRED, static_cast<WPARAM>(TimerSlotId(slot)), 0);
    if (remove) queue->timer_bits &= ~(1u << slot);
    return Taken::kMessage;
  }
  *out = Message{};
  return Taken::kNothing;
}

}  // namespace

// Returns 0 for a quit as well as for an empty queue; on a quit, msg holds MSG_STOP_LOOP. Only a
// remove of exactly 1 takes the message out, any other value leaves it queued.
int PeekMessageEx(Message* msg, HWND window, int first, int last, int wait, int remove) {
  if (!msg) return 0;
  if (window != desktop_window() && !window_is_live_main(window)) return 0;
  GuiThreadRecord* thread = CurrentThreadRecord();
  if (!thread) return 0;
  *msg = Message{};
  for (;;) {
    switch (take_next(thread, msg, window, first, last, remove == 1)) {
      case Taken::kMessage: return 1;
      case Taken::kQuit: return 0;
      case Taken::kNothing: break;
    }
    if (!wait) return 0;
    // A wake-up only means the queue is worth another look. If what arrived does not pass the
    // filter, the loop comes back here and sleeps again.
    wait_for_wake(thread->queue);
  }
}

int GetMessage(Message* msg, HWND window) { return PeekMessageEx(msg, window, 0, 0, 1, 1); }

int PeekMessage(Message* msg, HWND window, int first, int last, int remove) {
  return PeekMessageEx(msg, window, first, last, 0, remove);
}

// Takes nothing out and leaves msg zeroed; a result of 1 only says that a fetch is worthwhile. It
// watches the queue the window routes to, not necessarily the caller's.
int WaitMessage(Message* msg, HWND window) {
  WindowRoute route;
  if (!msg || !window_route(window, &route) || !route.queue) return 0;
  *msg = Message{};
  for (;;) {
    {
      QueueLock guard(route.queue);
      if (has_anything(route.queue)) return 1;
    }
    wait_for_wake(route.queue);
  }
}

// Without a window the caller's own queue is checked; a thread that has no record gets 0.
int HavePendingMessage(HWND window) {
  MessageQueue* queue = nullptr;
  if (window) {
    WindowRoute route;
    if (!window_route(window, &route)) return 0;
    queue = route.queue;
  } else if (GuiThreadRecord* thread = CurrentThreadRecord()) {
    queue = thread->queue;
  }
  if (!queue) return 0;
  QueueLock guard(queue);
  return has_anything(queue) ? 1 : 0;
}

// Looks only at the ring, and there only at the oldest entry; sent messages, notifications, paints
// and timers are ignored.
int PeekPostMessage(Message* msg, HWND window, int first, int last, int remove) {
  WindowRoute route;
  if (!msg || !window_route(window, &route) || !route.queue) return 0;
  MessageQueue* queue = route.queue;
  QueueLock guard(queue);
  if (queue->read_index == queue->write_index) return 0;
  const Message& oldest = queue->ring[queue->read_index];
  // Differs from passes_filter: a first of 0 with a last of 5 accepts messages 0 to 5 here.
  bool wanted = (first == 0 && last == 0) || (first <= oldest.message && oldest.message <= last);
  if (!wanted) return 0;
  *msg = oldest;
  msg->sync = nullptr;
  if (remove == 1) queue->read_index = (queue->read_index + 1) % queue->ring_size;
  return 1;
}

namespace {

// Returns 1 stored, 0 full.
int enqueue_posted(MessageQueue* queue, const Message& msg, bool wake_owner) {
  {
    QueueLock guard(queue);
    if (queue->closed) return 0;
    bool merged = false;
    if (msg.message == MSG_POINTER_MOVED && msg.window == desktop_window() && queue->read_index != queue->write_index) {
      // The newest entry lies one slot before write_index; adding ring_size first keeps the index
      // from going negative, so 0 in a ring of 8 gives 7. Only this entry may absorb the move, so
      // a move never jumps over a press or release queued in between.
      Message& last = queue->ring[(queue->write_index + queue->ring_size - 1) % queue->ring_size];
      if (last.message == MSG_POINTER_MOVED && last.window == msg.window && last.wParam == msg.wParam) {
        last.lParam = msg.lParam;
        last.time = msg.time;
        merged = true;
      }
    }
    if (!merged) {
      int next = (queue->write_index + 1) % queue->ring_size;
      // One slot always stays empty, because equal indices mean an empty ring: a ring_size of 8
      // holds 7 messages.
      if (next == queue->read_index) return 0;
      queue->ring[queue->write_index] = msg;
      queue->ring[queue->write_index].sync = nullptr;
      queue->write_index = next;
    }
    queue->state |= QS_POSTMSG;
  }
  // Done after the lock is released, so the woken thread does not run straight into it.
  if (wake_owner) WakeQueueOwner(queue);
  return 1;
}

}  // namespace

int EnqueuePostedMessage(const Message* msg, MessageQueue* queue) {
  if (!msg || !queue) return 0;
  WindowRoute route;
  // A caller that owns the window is running already and needs no wake-up. If the window has no
  // route, the queue's owner is woken to be sure.
  bool own_window = window_route(msg->window, &route) && is_caller(route.thread);
  return enqueue_posted(queue, *msg, !own_window);
}

int PostMessage(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  WindowRoute route;
  if (!window_route(window, &route) || !route.main_window || !route.queue) return -1;
  bool own = is_caller(route.thread);
  if (message == MSG_DRAW_CLIENT) {
    {
      QueueLock guard(route.queue);
      // A paint request is never stored in the ring: it only sets a bit, so several requests merge
      // into one, and wParam and lParam are dropped.
      route.queue->state |= QS_PAINT;
    }
    if (!own) WakeQueueOwner(route.queue);
    return 0;
  }
  if (is_pointer_message(message) && window_output(window) != CurrentOutput()) return -27;
  // A full ring and a closed queue both come back as -2.
  return enqueue_posted(route.queue, message_of(window, message, wParam, lParam), !own) ? 0 : -2;
}

namespace {

int append_notification(MessageQueue* queue, HWND window, int message, WPARAM wParam, LPARAM lParam) {
  auto* node = static_cast<NotifyNode*>(BlockDataAlloc(&MessageNodeHeap));
  if (!node) return -7;
  *node = NotifyNode{window, message, wParam, lParam, 0, 0, nullptr};
  QueueLock guard(queue);
  // Checked under the lock, so no node is linked once the queue is marked closed. The node was
  // allocated before locking and has to be given back here.
  if (queue->closed) {
    BlockDataFree(&MessageNodeHeap, node);
    return -1;
  }
  if (queue->notify_tail)
    queue->notify_tail->next = node;
  else
    queue->notify_head = node;
  queue->notify_tail = node;
  queue->state |= QS_NOTIFYMSG;
  return 0;
}

}  // namespace

int SendNotifyMessage(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  WindowRoute route;
  if (!window_route(window, &route) || !route.queue) return -1;
  int result = append_notification(route.queue, window, message, wParam, lParam);
  if (result == 0 && !is_caller(route.thread)) WakeQueueOwner(route.queue);
  return result;
}

namespace {

// Runs a control's destruction handed to its owner; false for any other message.
bool run_handed_destroy(const Message& msg, LRESULT* result) {
  if (msg.message != kHandedDestroy) return false;
  *result = DestroyControl(msg.window, msg.wParam != 0);
  return true;
}

}  // namespace

int QueueHandedCall(HWND window, int message, const Rect* rect) {
  WindowRoute route;
  if (!window_route(window, &route) || !route.queue) return -1;
  auto call = std::make_unique<HandedCall>();
  // The caller does not wait, so its rectangle may be gone when the owner runs the call. The copy
  // travels inside the record, and lParam points at it until AnswerSender frees the whole.
  if (rect) call->rect = *rect;
  SyncMessage& sync = call->sync;
  sync.window = window;
  sync.message = message;
  sync.lParam = rect ? reinterpret_cast<LPARAM>(&call->rect) : 0;
  sync.reserved = kNoSenderWaits;
  sync.result = -2;
  {
    QueueLock guard(route.queue);
    // On this return the unique_ptr still owns the call and frees it.
    if (route.queue->closed) return -2;
    if (route.queue->sync_tail)
      route.queue->sync_tail->next = &sync;
    else
      route.queue->sync_head = &sync;
    route.queue->sync_tail = &sync;
    route.queue->state |= QS_SYNCMSG;
  }
  // The list owns the record now. The owner may already have served and freed it, which does no
  // harm, since release only gives up the pointer without touching the record.
  call.release();
  WakeQueueOwner(route.queue);
  return 0;
}

// The route merely confirms that the window exists: the notification goes to the refresh queue,
// not to the window's owner, and no wake-up is sent from here.
int SendRefreshMessage(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  WindowRoute route;
  if (!window_route(window, &route)) return -1;
  MessageQueue* refresh = RefreshQueue.load();
  if (!refresh) return -7;
  return append_notification(refresh, window, message, wParam, lParam);
}

namespace {

// Serves the synchronous messages sent to the caller's own queue until its
// own send is answered, so two threads sending to each other both progress.
LRESULT wait_serving_own_queue(SyncMessage* sync, MessageQueue* own) {
  for (;;) {
    SyncMessage* incoming = nullptr;
    {
      // What the target handed back to this thread before it answered is
      // served first: the frames and erases of this thread's windows that
      // the desktop drew on the way.
      QueueLock guard(own);
      incoming = own->sync_head;
      // An answer alone does not end the wait; the list of incoming messages must be empty too.
      if (!incoming && sync->answered) return sync->result;
      if (incoming) {
        own->sync_head = incoming->next;
        if (!own->sync_head) own->sync_tail = nullptr;
      }
    }
    if (incoming) {
      Message msg{incoming->window, incoming->message, incoming->wParam, incoming->lParam, incoming->time, incoming};
      // Runs without the lock, because the procedure may post or send to this very queue. If A
      // sends to B and B sends back to A while handling it, A serves B's message here, B goes on
      // and answers, and A's wait ends.
      DispatchMessage(&msg);
      continue;
    }
    wait_for_wake(own);
  }
}

LRESULT wait_on_private_semaphore(SyncMessage* sync) {
  while (sem_wait(&sync->semaphore) != 0 && errno == EINTR) {
  }
  sem_destroy(&sync->semaphore);
  return sync->result;
}

}  // namespace

LRESULT SendMessage(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  WindowRoute route;
  if (!window_route(window, &route)) return -1;
  // On the owner's own thread the procedure is called directly; queueing the message and then
  // waiting would be a detour through the same thread.
  if (route.main_window && is_caller(route.thread)) {
    route.use.release();
    return route.proc ? route.proc(window, message, wParam, lParam) : -1;
  }
  MessageQueue* target = route.queue;
  if (!target) return -1;
  GuiThreadRecord* own = CurrentThreadRecord();
  // The record lives on this stack frame and is linked into another thread's queue, so the
  // function must not return before it is answered.
  SyncMessage sync{};
  sync.window = window;
  sync.message = message;
  sync.wParam = wParam;
  sync.lParam = lParam;
  sync.result = -2;
  // A thread with a queue waits on that queue and can serve others meanwhile. One without a queue
  // has nothing to serve and sleeps on a semaphore of its own.
  sync.sender_queue = own ? own->queue : nullptr;
  if (!sync.sender_queue) sem_init(&sync.semaphore, 0, 0);
  {
    QueueLock guard(target);
    // A record linked after the queue closed might never be answered, so the send fails with -2
    // instead.
    if (target->closed) {
      if (!sync.sender_queue) sem_destroy(&sync.semaphore);
      return -2;
    }
    if (target->sync_tail)
      target->sync_tail->next = &sync;
    else
      target->sync_head = &sync;
    target->sync_tail = &sync;
    target->state |= QS_SYNCMSG;
  }
  WakeQueueOwner(target);
  // The answer may come from the queue's clean-up, which waits for this.
  route.use.release();
  return sync.sender_queue ? wait_serving_own_queue(&sync, sync.sender_queue) : wait_on_private_semaphore(&sync);
}

int BroadcastMessage(int message, WPARAM wParam, LPARAM lParam) {
  BroadcastInfo info{message, wParam, lParam};
  // The info can stay on the stack, because SendMessage returns only after the desktop has handled
  // it.
  return static_cast<int>(SendMessage(desktop_window(), MSG_DESK_BROADCAST, 0, reinterpret_cast<LPARAM>(&info)));
}

int PostQuitMessage(HWND window) {
  WindowRoute route;
  if (!window_route(window, &route, true) || !route.queue) return -1;
  {
    QueueLock guard(route.queue);
    // Counted rather than just flagged, so each request ends one message loop.
    ++route.queue->quit_count;
    route.queue->state |= QS_QUIT;
  }
  if (!is_caller(route.thread)) WakeQueueOwner(route.queue);
  return 0;
}

LRESULT DispatchMessage(Message* msg) {
  if (!msg) return -1;
  // ThrowAwayMessages marks discarded entries with this handle. They are still fetched in their
  // turn and end here.
  if (msg->window == HWND_INVALID) {
    AnswerSender(msg->sync, -2);
    return -1;
  }
  WindowRoute route;
  bool live = window_route(msg->window, &route);
  if (live && (route.style & STYLE_DISABLED) && is_input_for_enabled_only(msg->message)) {
    // Each early return answers first: a sender left without an answer would keep sleeping.
    AnswerSender(msg->sync, -2);
    return -1;
  }
  if (!live || !route.proc) {
    AnswerSender(msg->sync, -2);
    return -1;
  }
  // Given up before the procedure runs, since a queue's clean-up waits for it and the procedure
  // may take long or destroy the window.
  route.use.release();
  LRESULT result;
  if (!run_handed_destroy(*msg, &result)) result = route.proc(msg->window, msg->message, msg->wParam, msg->lParam);
  AnswerSender(msg->sync, result);
  return result;
}

bool FollowsAPress(int message) {
  switch (message) {
    case MSG_LEFT_BUTTON_RELEASED:
    case MSG_RIGHT_BUTTON_RELEASED:
    case MSG_POINTER_MOVED:
    case MSG_WHEEL_DOWN:
    case MSG_WHEEL_UP: return true;
    default: return false;
  }
}

namespace {

bool is_raw_pointer(int message) { return message >= MSG_RAW_LEFT_PRESSED && message <= MSG_RAW_WHEEL_UP; }

// A window on the control's way up to its main window, and where its client
// origin lies on the screen.
struct WayStep {
  HWND window;
  int x, y;
};

std::vector<WayStep> way_up(HWND control, HWND main_window) {
  std::vector<WayStep> way;
  // Begins with the control itself and ends with the main window. The limit of 64 steps ends the
  // walk even if the parent chain were to loop.
  for (HWND w = control; w && w != HWND_INVALID && way.size() < 64; w = GetParent(w)) {
    int x = 0, y = 0;
    ClientToScreen(w, &x, &y);
    way.push_back(WayStep{w, x, y});
    if (w == main_window) break;
  }
  return way;
}

// Turns a queued entry into the captured input the control would have got,
// when it is pointer input still on its way down to it.
void adopt(Message& entry, HWND control, HWND main_window, const std::vector<WayStep>& way) {
  // The flag marks an entry that is already converted; converting it twice would add the offset
  // twice.
  if (entry.wParam & kPointerRoutedOutside) return;
  int message = entry.message, dx = 0, dy = 0;
  if (is_raw_pointer(message) && entry.window == main_window) {
    message -= MSG_RAW_TO_CLIENT_OFFSET;  // raw input is in screen coordinates already
  } else {
    auto step = std::ranges::find(way, entry.window, &WayStep::window);
    if (step == way.end()) return;
    // Moves the position from that window's client area to the screen: (10, 5) in a window whose
    // client origin lies at (100, 50) becomes (110, 55).
    dx = step->x;
    dy = step->y;
  }
  // Tested only after a raw message has been turned into its client number, because FollowsAPress
  // knows just the client ones. Presses fail the test and keep their normal way.
  if (!FollowsAPress(message)) return;
  entry.window = control;
  entry.message = message;
  entry.wParam |= kPointerRoutedOutside;
  entry.lParam = MAKE_POINT_PARAM(PositionX(entry.lParam) + dx, PositionY(entry.lParam) + dy);
}

bool is_press_for(const Message& entry, HWND control) {
  if (entry.window != control) return false;
  switch (entry.message) {
    case MSG_LEFT_BUTTON_PRESSED:
    case MSG_LEFT_BUTTON_DOUBLE_CLICK:
    case MSG_RIGHT_BUTTON_PRESSED:
    case MSG_RIGHT_BUTTON_DOUBLE_CLICK: return true;
    default: return false;
  }
}

}  // namespace

void AdoptQueuedPointerInput(HWND control) {
  WindowRoute route;
  if (!window_route(control, &route) || !route.queue) return;
  const std::vector<WayStep> way = way_up(control, route.main_window);
  MessageQueue* queue = route.queue;
  QueueLock guard(queue);
  // Input for the windows above the control that is queued ahead of a press
  // still on its way to the control stays as it is: adopted, a release would
  // reach the control before its press and leave it holding the pointer.
  // Routed in turn, it follows the press.
  bool past_press = false;
  for (int i = queue->read_index; i != queue->write_index; i = (i + 1) % queue->ring_size) {
    Message& entry = queue->ring[i];
    past_press = past_press || is_press_for(entry, control);
    if (past_press || entry.window == control) adopt(entry, control, route.main_window, way);
  }
}

int ThrowAwayMessages(HWND window) {
  WindowRoute route;
  if (!window_route(window, &route, true) || !route.queue) return -1;
  MessageQueue* queue = route.queue;
  // Sent messages are unlinked and collected, since their senders wait for an answer.
  // Notifications and ring entries keep their place and only lose their window, which spares
  // closing gaps in the ring.
  std::vector<SyncMessage*> dropped;
  int count = 0;
  {
    QueueLock guard(queue);
    for (NotifyNode* node = queue->notify_head; node; node = node->next) {
      // Entries discarded by an earlier call are skipped, so they are not counted again.
      if (node->window != HWND_INVALID && window_belongs_to(node->window, window)) {
        node->window = HWND_INVALID;
        ++count;
      }
    }
    SyncMessage* previous = nullptr;
    for (SyncMessage* sync = queue->sync_head; sync;) {
      SyncMessage* next = sync->next;
      if (window_belongs_to(sync->window, window)) {
        (previous ? previous->next : queue->sync_head) = next;
        // When the last record goes, the tail falls back to the one before it, or to null if the
        // list is now empty.
        if (queue->sync_tail == sync) queue->sync_tail = previous;
        sync->window = HWND_INVALID;
        dropped.push_back(sync);
        ++count;
      } else {
        previous = sync;
      }
      sync = next;
    }
    for (int i = queue->read_index; i != queue->write_index; i = (i + 1) % queue->ring_size) {
      Message& entry = queue->ring[i];
      if (entry.window != HWND_INVALID && window_belongs_to(entry.window, window)) {
        entry.window = HWND_INVALID;
        ++count;
      }
    }
    for (int slot = 0; slot < kTimerSlots; ++slot) {
      DWORD bit = 1u << slot;
      // Due timers of the window are dropped as well, but they do not add to the returned count.
      if ((queue->timer_bits & bit) && window_belongs_to(TimerSlotWindow(slot), window)) queue->timer_bits &= ~bit;
    }
  }
  // Waits until the lock is released, because AnswerSender locks the sender's queue, which may be
  // this same one. Handed calls among the dropped records are freed by it.
  for (SyncMessage* sync : dropped) AnswerSender(sync, -2);
  return count;
}

// Runs the procedure on the calling thread whoever owns the window, with no queue and no waiting.
LRESULT CallWindowProcDirect(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  WindowRoute route;
  if (!window_route(window, &route) || !route.proc) return -1;
  route.use.release();
  return route.proc(window, message, wParam, lParam);
}

int GetWindowOutput(HWND window) { return window_output(window); }
