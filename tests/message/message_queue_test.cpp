/*
 * Drives the message queue of a GUI thread through posts, notifications, blocking sends, filtered
 * peeks, dispatch and cleanup. A test gives its own thread a queue with OwnQueue, or runs a window
 * on another thread with GuiThread, and edits the fake window records directly to set paint flags
 * and styles. Posted messages, notifications and blocking sends wait in separate stores, so the
 * order of reading can differ from the order of arrival. A thread that sends to another one stays
 * blocked until the message is dispatched or thrown away, which is why such sends run in async
 * tasks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "support/fake_windows.h"
#include "support/test_app.h"
#include "window/timer_internal.h"

namespace {

// Echoing the message number shows that the procedure ran, and for which message; a refused call
// gives a negative result instead.
LRESULT answer_with_message_number(HWND, int message, WPARAM, LPARAM) { return message; }
LRESULT answer_with_wparam(HWND, int, WPARAM wParam, LPARAM) { return static_cast<int>(wParam); }

// The thread map is created before each test body, and process-wide state is put back afterwards.
class MessageQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateThreadMap(); }
  void TearDown() override {
    DetachDesktopThread();
    // The output queries are global function pointers and one test replaces the first, so leaving
    // them changed would alter later tests.
    window_output_queries.is_dual_output = saved_queries_.is_dual_output;
    window_output_queries.is_on_current_output = saved_queries_.is_on_current_output;
  }

  // Takes the next message without waiting; MSG_STOP_LOOP for a quit.
  Message next(HWND window, int first = 0, int last = 0) {
    // Zeroed first, so an empty queue reads as message 0, which many tests below take as the end.
    Message msg{};
    // The result is ignored because a quit also returns 0; only the message field tells a quit
    // from an empty queue. The final 1 removes the message, where 0 would leave it queued.
    PeekMessageEx(&msg, window, first, last, 0, 1);
    return msg;
  }

  // Blocks until the window's queue holds a synchronous send.
  void wait_for_pending_send(MessageQueue* queue) {
    for (;;) {
      // The sender links its entry from another thread, so the head is read under the queue's
      // lock, and the lock is released before yielding so that the sender can get in.
      pthread_mutex_lock(&queue->lock);
      bool pending = queue->sync_head != nullptr;
      pthread_mutex_unlock(&queue->lock);
      if (pending) return;
      std::this_thread::yield();
    }
  }

  // Copied when the fixture is built, before a test body can replace a query.
  WindowOutputQueries saved_queries_ = window_output_queries;
  FakeWindows windows_;
};

TEST_F(MessageQueueTest, RingHoldsSixtyThreeMessagesAndRefusesTheSixtyFourth) {
  OwnQueue own;
  HWND w = windows_.main_window(own.get(), answer_with_message_number);
  // A ring of 64 slots takes 63 messages. The next post is refused with -2 and leaves the stored
  // ones untouched, as the reads below show.
  for (int i = 0; i < MSG_QUEUE_RING_SIZE - 1; ++i)
    ASSERT_EQ(PostMessage(w, MSG_FIRST_APP_MESSAGE, i, 0), 0) << "post " << i;
  EXPECT_EQ(PostMessage(w, MSG_FIRST_APP_MESSAGE, 63, 0), -2);
  for (int i = 0; i < MSG_QUEUE_RING_SIZE - 1; ++i) EXPECT_EQ(next(w).wParam, WPARAM(i));
  EXPECT_EQ(next(w).message, 0);
  EXPECT_EQ(PostMessage(w, MSG_FIRST_APP_MESSAGE, 1, 0), 0) << "room again after reading";
}

TEST_F(MessageQueueTest, InvalidHandlesAreRefused) {
  OwnQueue own;
  HWND w = windows_.main_window(own.get(), answer_with_message_number);
  windows_.mark_destroyed(w);
  // The four kinds are a null handle, the invalid marker, a window already destroyed, and an
  // address that belongs to no window.
  for (HWND bad : {HWND(0), HWND_INVALID, w, HWND(&own)}) {
    EXPECT_EQ(PostMessage(bad, MSG_CLOSE_REQUEST, 0, 0), -1) << bad;
    EXPECT_EQ(SendMessage(bad, MSG_CLOSE_REQUEST, 0, 0), -1) << bad;
    EXPECT_EQ(SendNotifyMessage(bad, MSG_CLOSE_REQUEST, 0, 0), -1) << bad;
    EXPECT_EQ(CallWindowProcDirect(bad, MSG_CLOSE_REQUEST, 0, 0), -1) << bad;
    Message msg;
    EXPECT_EQ(PeekMessageEx(&msg, bad, 0, 0, 0, 1), 0) << bad;
  }
  EXPECT_EQ(PostQuitMessage(w), 0) << "a destroyed main window still takes a quit";
}

TEST_F(MessageQueueTest, PointerMovesToTheDesktopMergeWhileButtonsStayTheSame) {
  OwnQueue own;
  AttachDesktopThread(own.get(), answer_with_message_number);
  HWND desk = __gui_hwnd_desktop;
  ASSERT_EQ(desk, desktop_window());
  // The first three moves share wParam 1 and become one entry holding the last position, (3, 3).
  // The move with wParam 2 starts a new entry, so button changes are not lost.
  EXPECT_EQ(PostMessage(desk, MSG_POINTER_MOVED, 1, MAKE_POINT_PARAM(1, 1)), 0);
  EXPECT_EQ(PostMessage(desk, MSG_POINTER_MOVED, 1, MAKE_POINT_PARAM(2, 2)), 0);
  EXPECT_EQ(PostMessage(desk, MSG_POINTER_MOVED, 1, MAKE_POINT_PARAM(3, 3)), 0);
  EXPECT_EQ(PostMessage(desk, MSG_POINTER_MOVED, 2, MAKE_POINT_PARAM(4, 4)), 0);
  Message first = next(desk);
  EXPECT_EQ(first.message, MSG_POINTER_MOVED);
  EXPECT_EQ(first.lParam, MAKE_POINT_PARAM(3, 3));
  EXPECT_EQ(next(desk).lParam, MAKE_POINT_PARAM(4, 4)) << "another wParam is its own entry";
  EXPECT_EQ(next(desk).message, 0);
}

TEST_F(MessageQueueTest, PointerInputToAWindowOfTheOtherOutputIsRefused) {
  // This makes the program believe it has two outputs; TearDown restores the query.
  window_output_queries.is_dual_output = [] { return 1; };
  OwnQueue own;
  HWND here = windows_.main_window(own.get(), answer_with_message_number, test_app::current_output());
  HWND there = windows_.main_window(own.get(), answer_with_message_number, test_app::aux_output());
  // The control is refused like the window it belongs to, and key messages pass because only
  // pointer input is tied to an output.
  HWND control_there = windows_.control(there, answer_with_message_number);
  struct Case {
    HWND window;
    int message;
    int expected;
  } cases[] = {
      {there, MSG_LEFT_BUTTON_PRESSED, -27},
      {there, MSG_FRAME_RIGHT_DOUBLE_CLICK, -27},
      {there, MSG_LAST_POINTER_MESSAGE, -27},
      {control_there, MSG_POINTER_MOVED, -27},
      {there, MSG_KEY_PRESSED, 0},
      {here, MSG_LEFT_BUTTON_PRESSED, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PostMessage(c.window, c.message, 0, 0), c.expected) << "message " << c.message;
  windows_.record(there).ex_style |= EXSTYLE_ANY_OUTPUT;
  EXPECT_EQ(PostMessage(there, MSG_LEFT_BUTTON_PRESSED, 0, 0), 0) << "shown on any output";
}

TEST_F(MessageQueueTest, FilterPassesOnlyItsRangeAndBlocksTheStoreBehindItsHead) {
  OwnQueue own;
  HWND w = windows_.main_window(own.get(), answer_with_message_number);
  PostMessage(w, 200, 0, 0);
  PostMessage(w, 50, 0, 0);
  SendNotifyMessage(w, 60, 0, 0);
  Message msg;
  EXPECT_EQ(PeekMessageEx(&msg, w, 0, 100, 0, 1), 0) << "first 0 with last > 0 passes nothing";
  EXPECT_EQ(PeekMessageEx(&msg, w, 100, 1, 0, 1), 0) << "last below first passes nothing";
  // The notification is found although 200 and 50 were posted earlier, since the filter tests the
  // head of each store by itself. In the ring that head is 200, outside 1 to 100, so the 50 stays
  // hidden until the 200 is taken.
  ASSERT_EQ(PeekMessageEx(&msg, w, 1, 100, 0, 1), 1);
  EXPECT_EQ(msg.message, 60) << "the posted 50 waits behind the posted 200";
  ASSERT_EQ(PeekMessageEx(&msg, w, 1, 100, 0, 0), 0);
  EXPECT_EQ(next(w).message, 200);
  EXPECT_EQ(next(w, 1, 100).message, 50);
}

TEST_F(MessageQueueTest, StoresAreTakenInPriorityOrder) {
  OwnQueue own;
  HWND w = windows_.main_window(own.get(), answer_with_message_number);
  // The search for windows to paint starts from this field, so it must be set before a paint
  // message can be found.
  own.get()->first_main_window = w;
  // The messages are queued in nearly the reverse of the order expected below: quit, send,
  // notification, post, paint, timer.
  PostMessage(w, MSG_FIRST_APP_MESSAGE, 0, 0);
  windows_.record(w).needs_paint = 1;
  windows_.record(w).invalid_region = 0x1234;
  PostMessage(w, MSG_DRAW_CLIENT, 0, 0);
  SendNotifyMessage(w, MSG_CLOSE_REQUEST, 0, 0);
  ASSERT_EQ(SetTimer(w, 7, 1), 1);
  CheckTimers();
  // The send blocks until it is answered, so it needs a thread of its own, and the wait after it
  // makes sure that it is queued before the first peek.
  auto sender = std::async(std::launch::async, [w] { return SendMessage(w, MSG_QUERY_TEXT, 0, 0); });
  wait_for_pending_send(own.get()->queue);
  PostQuitMessage(w);

  Message msg;
  // A quit returns 0 but still fills in the message.
  EXPECT_EQ(PeekMessageEx(&msg, w, 0, 0, 0, 1), 0);
  EXPECT_EQ(msg.message, MSG_STOP_LOOP);
  ASSERT_EQ(PeekMessageEx(&msg, w, 0, 0, 0, 0), 1);
  EXPECT_EQ(msg.message, MSG_QUERY_TEXT);
  EXPECT_EQ(msg.sync, nullptr) << "a copy left in the queue cannot answer the sender";
  ASSERT_EQ(PeekMessageEx(&msg, w, 0, 0, 0, 1), 1);
  EXPECT_EQ(msg.message, MSG_QUERY_TEXT);
  EXPECT_NE(msg.sync, nullptr);
  // Dispatching the removed message is what wakes the sender; without it the get() below would
  // never return.
  DispatchMessage(&msg);
  EXPECT_EQ(sender.get(), MSG_QUERY_TEXT);
  EXPECT_EQ(next(w).message, MSG_CLOSE_REQUEST);
  EXPECT_EQ(next(w).message, MSG_FIRST_APP_MESSAGE);
  msg = next(w);
  EXPECT_EQ(msg.message, MSG_DRAW_CLIENT);
  EXPECT_EQ(msg.window, w);
  // The window's invalid region travels in lParam of the paint message.
  EXPECT_EQ(msg.lParam, LPARAM(0x1234));
  // The fake procedure paints nothing, so the flag is cleared by hand; while it is set, the same
  // window would be found again.
  windows_.record(w).needs_paint = 0;
  msg = next(w);
  EXPECT_EQ(msg.message, MSG_TIMER_FIRED) << "paint flag dropped after a fruitless search";
  EXPECT_EQ(msg.wParam, WPARAM(7));
  EXPECT_EQ(next(w).message, 0);
  KillTimer(w, 0);
}

TEST_F(MessageQueueTest, PaintSearchFindsControlsThenHostedWindows) {
  OwnQueue own;
  HWND w = windows_.main_window(own.get(), answer_with_message_number);
  HWND hosted = windows_.main_window(own.get(), answer_with_message_number);
  HWND child = windows_.control(w, answer_with_message_number);
  own.get()->first_main_window = w;
  windows_.record(w).first_hosted = &windows_.record(hosted);
  windows_.record(hosted).needs_paint = 1;
  windows_.record(child).needs_paint = 1;
  // One post is enough for both windows, because each read searches again for a window that still
  // needs painting. The control comes before the hosted window.
  PostMessage(w, MSG_DRAW_CLIENT, 0, 0);
  EXPECT_EQ(next(w).window, child);
  windows_.record(child).needs_paint = 0;
  EXPECT_EQ(next(w).window, hosted);
  windows_.record(hosted).needs_paint = 0;
  EXPECT_EQ(next(w).message, 0);
  // The fruitless search has also ended the pending paint, so nothing is reported as waiting.
  EXPECT_EQ(HavePendingMessage(w), 0);
}

TEST_F(MessageQueueTest, SendToAnotherThreadReturnsItsProcedureResult) {
  GuiThread gui(windows_, answer_with_wparam);
  HWND control = windows_.control(gui.window(), answer_with_message_number);
  // The calling thread has no queue yet; the last send repeats this after it has got one, since a
  // sender must be answered either way.
  EXPECT_EQ(SendMessage(gui.window(), MSG_QUERY_TEXT, 4711, 0), 4711);
  EXPECT_EQ(SendMessage(control, MSG_QUERY_TEXT_LENGTH, 0, 0), MSG_QUERY_TEXT_LENGTH);
  OwnQueue own;
  EXPECT_EQ(SendMessage(gui.window(), MSG_QUERY_TEXT, 99, 0), 99) << "sender with a queue";
}

TEST_F(MessageQueueTest, SendToOwnWindowCallsTheProcedureWithoutAQueue) {
  OwnQueue own;
  HWND w = windows_.main_window(own.get(), answer_with_wparam);
  // Nobody reads the queue here, so the answer 5 can only come from a direct call of the
  // procedure.
  EXPECT_EQ(SendMessage(w, MSG_QUERY_TEXT, 5, 0), 5);
  EXPECT_EQ(HavePendingMessage(w), 0);
  windows_.record(w).proc = nullptr;
  EXPECT_EQ(SendMessage(w, MSG_QUERY_TEXT, 5, 0), -1);
}

TEST_F(MessageQueueTest, ThrowAwayMessagesAnswersAPendingSendToAControlWithMinusTwo) {
  OwnQueue own;
  HWND w = windows_.main_window(own.get(), answer_with_message_number);
  HWND control = windows_.control(w, answer_with_message_number);
  HWND other = windows_.main_window(own.get(), answer_with_message_number);
  auto sender = std::async(std::launch::async, [control] { return SendMessage(control, 500, 0, 0); });
  wait_for_pending_send(own.get()->queue);
  PostMessage(control, 501, 0, 0);
  PostMessage(other, 502, 0, 0);
  SendNotifyMessage(w, 503, 0, 0);
  // The three are the blocking send 500, the post 501 and the notification 503. Those to the
  // control count because it belongs to w; 502 is for another main window and stays.
  EXPECT_EQ(ThrowAwayMessages(w), 3);
  EXPECT_EQ(sender.get(), -2);
  Message msg = next(w);
  EXPECT_EQ(msg.window, HWND_INVALID) << "a voided notification stays in the list";
  EXPECT_EQ(DispatchMessage(&msg), -1);
  // This is the post 501, voided in its ring slot just as the notification was voided in its list.
  EXPECT_EQ(next(w).window, HWND_INVALID);
  EXPECT_EQ(next(w).message, 502) << "another window's message is kept";
}

TEST_F(MessageQueueTest, TwoQuitRequestsEndTwoNestedLoops) {
  OwnQueue own;
  static std::atomic<int> inner_loops_ended;
  // The counter is static because a lambda without captures cannot reach a local one, so it is
  // reset in case the test runs more than once.
  inner_loops_ended = 0;
  HWND w = windows_.main_window(own.get(), [](HWND self, int message, WPARAM, LPARAM) -> LRESULT {
    if (message != MSG_DIALOG_START) return 0;
    // Both quits are requested before the inner loop starts. That loop consumes one and ends, and
    // the outer loop ends on the other, so quits are counted and not merged into a flag.
    PostQuitMessage(self);
    PostQuitMessage(self);
    Message msg;
    while (GetMessage(&msg, self)) DispatchMessage(&msg);
    ++inner_loops_ended;
    return 0;
  });
  PostMessage(w, MSG_DIALOG_START, 0, 0);
  Message msg;
  while (GetMessage(&msg, w)) DispatchMessage(&msg);
  EXPECT_EQ(msg.message, MSG_STOP_LOOP);
  EXPECT_EQ(inner_loops_ended, 1);
  EXPECT_EQ(PeekMessage(&msg, w, 0, 0, 1), 0);
  EXPECT_NE(msg.message, MSG_STOP_LOOP) << "a third loop would wait";
}

TEST_F(MessageQueueTest, DispatchDropsInputForDisabledWindowsAndVoidedMessages) {
  OwnQueue own;
  HWND w = windows_.main_window(own.get(), answer_with_message_number);
  windows_.record(w).style |= STYLE_DISABLED;
  struct Case {
    int message;
    int expected;
  } cases[] = {
      {MSG_LEFT_BUTTON_PRESSED, -1}, {MSG_FRAME_RIGHT_DOUBLE_CLICK, -1},   {MSG_KEY_PRESSED, -1},
      {MSG_CHARACTER, -1},           {MSG_KEY_RELEASED, MSG_KEY_RELEASED}, {MSG_CLOSE_REQUEST, MSG_CLOSE_REQUEST}};
  for (const Case& c : cases) {
    // The message is built by hand and never queued, so only the check made at dispatch is tested.
    Message msg{w, c.message, 0, 0, 0, nullptr};
    EXPECT_EQ(DispatchMessage(&msg), c.expected) << "message " << c.message;
  }
  Message voided{HWND_INVALID, MSG_CLOSE_REQUEST, 0, 0, 0, nullptr};
  EXPECT_EQ(DispatchMessage(&voided), -1);
}

TEST_F(MessageQueueTest, ThreadsSendingToEachOtherAtOnceBothGetTheirAnswers) {
  // Each window's procedure sends to the other thread's window before
  // answering: both senders wait while their own queue holds the other's send.
  static std::atomic<HWND> peer_of[2];
  static std::atomic<int> arrived;
  arrived = 0;
  WNDPROC relay = [](HWND self, int message, WPARAM wParam, LPARAM) -> LRESULT {
    if (message == MSG_PAGE_COMMAND) {
      // Each procedure waits here until the other has been entered too, so both threads are inside
      // a procedure before either sends to its peer.
      ++arrived;
      while (arrived < 2) std::this_thread::yield();
      HWND peer = peer_of[0] == self ? peer_of[1].load() : peer_of[0].load();
      // Window a gets 3 and sends it to b, which answers 30, and the added 1 makes 31; window b
      // gets 4 and ends with 41. The added 1 shows that the answer went through the relay.
      return SendMessage(peer, MSG_QUERY_TEXT, wParam, 0) + 1;
    }
    return static_cast<int>(wParam) * 10;
  };
  GuiThread a(windows_, relay);
  GuiThread b(windows_, relay);
  // Both peers must be known before the first send, because the procedures read them on the GUI
  // threads.
  peer_of[0] = a.window();
  peer_of[1] = b.window();
  auto to_a = std::async(std::launch::async, [&] { return SendMessage(a.window(), MSG_PAGE_COMMAND, 3, 0); });
  auto to_b = std::async(std::launch::async, [&] { return SendMessage(b.window(), MSG_PAGE_COMMAND, 4, 0); });
  EXPECT_EQ(to_a.get(), 31);
  EXPECT_EQ(to_b.get(), 41);
}

TEST_F(MessageQueueTest, PeekPostMessageLooksOnlyAtTheOldestPostedMessage) {
  OwnQueue own;
  HWND w = windows_.main_window(own.get(), answer_with_message_number);
  PostMessage(w, 300, 1, 0);
  PostMessage(w, 40, 2, 0);
  Message msg;
  // The 40 would fit the range, but the 300 ahead of it does not, so nothing is returned.
  EXPECT_EQ(PeekPostMessage(&msg, w, 1, 100, 1), 0);
  // A range of 0 to 0 means no filter, and the final 0 leaves the message in place for the next
  // call.
  ASSERT_EQ(PeekPostMessage(&msg, w, 0, 0, 0), 1);
  EXPECT_EQ(msg.message, 300);
  ASSERT_EQ(PeekPostMessage(&msg, w, 300, 300, 1), 1);
  ASSERT_EQ(PeekPostMessage(&msg, w, 1, 100, 1), 1);
  EXPECT_EQ(msg.wParam, WPARAM(2));
  EXPECT_EQ(PeekPostMessage(&msg, w, 0, 0, 1), 0);
}

TEST_F(MessageQueueTest, ParametersCarryWholePointers) {
  OwnQueue own;
  HWND w = windows_.main_window(own.get(), answer_with_message_number);
  int value = 0;
  auto pointer = reinterpret_cast<uintptr_t>(&value);
  // Both parameters must be as wide as a pointer; a value cut to 32 bits would not compare equal
  // on a 64-bit system.
  PostMessage(w, MSG_REPLACE_TEXT, pointer, pointer);
  Message msg = next(w);
  EXPECT_EQ(reinterpret_cast<int*>(msg.wParam), &value);
  EXPECT_EQ(reinterpret_cast<int*>(msg.lParam), &value);
}

TEST_F(MessageQueueTest, CleanupAnswersWaitingSendersWithMinusTwo) {
  // The record and queue are set up by hand here, so that the test itself decides when the queue
  // is cleaned up.
  auto record = std::make_unique<GuiThreadRecord>();
  MessageQueue queue;
  ASSERT_EQ(SetupMsgQueue(&queue), 1);
  record->queue = &queue;
  // The test's own thread owns the window, so a send from the async task crosses threads and has
  // to wait in the queue.
  record->thread = pthread_self();
  HWND w = windows_.main_window(record.get(), answer_with_message_number);
  auto sender = std::async(std::launch::async, [w] { return SendMessage(w, 600, 0, 0); });
  wait_for_pending_send(&queue);
  ASSERT_EQ(SendNotifyMessage(w, 601, 0, 0), 0);
  windows_.mark_destroyed(w);
  // Nothing was dispatched, so the sender is still blocked at this point and only the cleanup can
  // release it. The notification has no sender waiting and needs no answer.
  CleanupMsgQueue(&queue);
  EXPECT_EQ(sender.get(), -2);
}

}  // namespace
