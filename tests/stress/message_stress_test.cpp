/*
 * Puts the message queues of several GUI threads under load in two ways and checks the bookkeeping
 * afterwards. In the first test producers post numbered messages, and the window procedure checks
 * on arrival that each came to the right window and in its producer's order. In the second, GUI
 * threads and outside threads send nested synchronous messages, whose answers give away a lost or
 * mixed-up reply. The procedures reach the test's state through globals, which are filled in
 * before the first message goes out.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "support/fake_windows.h"
#include "support/watchdog.h"

namespace {

constexpr int kProducers = 8;
constexpr int kPostsPerProducer = 100'000;
constexpr int kWindows = 4;  // two per GUI thread
constexpr int kStressMessage = MSG_FIRST_APP_MESSAGE + 1;

// What the consumers saw, per producer: the last sequence number per window
// and the number received.
struct Receipts {
  std::array<std::array<long, kWindows>, kProducers> last{};
  std::array<std::atomic<long>, kProducers> count{};
  std::array<std::atomic<long>, 2> taken{};  // per GUI thread
  std::atomic<int> order_faults{0};
  std::atomic<int> routing_faults{0};
};
Receipts* g_receipts;
std::array<HWND, kWindows> g_windows;

int window_index(HWND window) {
  for (int i = 0; i < kWindows; ++i)
    if (g_windows[i] == window) return i;
  return -1;
}

// Spreads a producer's messages over the windows in turn: producer 3 with seq 6 gives 9 % 4 = 1.
// Within one window a producer's numbers therefore rise by four.
int target_of(int producer, long seq) { return static_cast<int>((seq + producer) % kWindows); }

LRESULT record_receipt(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message != kStressMessage) return 0;
  int producer = static_cast<int>(wParam);
  long seq = static_cast<long>(lParam);
  int index = window_index(window);
  // Windows 0 and 1 belong to the first thread, 2 and 3 to the second, so the order in which
  // g_windows is filled must keep to this.
  g_receipts->taken[index / 2]++;
  if (index != target_of(producer, seq)) g_receipts->routing_faults++;
  // Each window is served by one thread, so its slot needs no lock.
  long& last = g_receipts->last[producer][index];
  // Equality counts too, so a message delivered twice is a fault. A gap passes here; the totals at
  // the end catch a loss.
  if (seq <= last) g_receipts->order_faults++;
  last = seq;
  g_receipts->count[producer]++;
  return 0;
}

// Adding the ring size keeps the difference from going negative once the writer has wrapped: in a
// ring of 8, write 2 and read 6 give 4. Equal indexes mean empty, so a full ring holds one less
// than its size.
long ring_occupancy(MessageQueue* queue) {
  pthread_mutex_lock(&queue->lock);
  long held = (queue->write_index - queue->read_index + queue->ring_size) % queue->ring_size;
  pthread_mutex_unlock(&queue->lock);
  return held;
}

TEST(MessageStress, EightProducersPostToTwoGuiThreads) {
  CreateThreadMap();
  Receipts receipts;
  // Sequence numbers start at 0, so the mark before the first message must lie below that.
  for (auto& row : receipts.last) row.fill(-1);
  g_receipts = &receipts;
  FakeWindows windows;
  GuiThread first(windows, record_receipt);
  GuiThread second(windows, record_receipt);
  g_windows = {first.window(), windows.main_window(first.record(), record_receipt), second.window(),
               windows.main_window(second.record(), record_receipt)};
  std::array<MessageQueue*, 2> queues = {first.record()->queue, second.record()->queue};
  std::atomic<int> unjustified_refusals{0};
  {
    Watchdog watchdog(std::chrono::seconds(50), "posting to two GUI threads");
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
      producers.emplace_back([&, p] {
        for (long seq = 0; seq < kPostsPerProducer; ++seq) {
          int target = target_of(p, seq);
          for (;;) {
            // Read before the post, so that whatever the consumer takes during the attempt counts
            // as an excuse for room seen later.
            long taken_before = receipts.taken[target / 2];
            int result = PostMessage(g_windows[target], kStressMessage, p, seq);
            if (result == 0) break;
            ASSERT_EQ(result, -2);
            // A refusal is justified only by a full ring: what the consumer
            // took meanwhile (plus one in flight) must explain any room.
            long held = ring_occupancy(queues[target / 2]);
            long taken_since = receipts.taken[target / 2] - taken_before;
            // With a ring of N, finding N - 5 held after 3 were taken gives N - 1, which is
            // accepted; N - 6 held would count as unjustified.
            if (held + taken_since + 1 < MSG_QUEUE_RING_SIZE - 1) unjustified_refusals++;
            std::this_thread::yield();
          }
        }
      });
    }
    for (auto& producer : producers) producer.join();
    // The consumers drain what is left without any further post to wake them.
    for (int p = 0; p < kProducers; ++p)
      while (receipts.count[p] < kPostsPerProducer) std::this_thread::yield();
  }
  // Stopping comes before the checks, so a surplus message handled late still shows in the exact
  // counts.
  first.stop();
  second.stop();
  EXPECT_EQ(unjustified_refusals, 0);
  EXPECT_EQ(receipts.order_faults, 0);
  EXPECT_EQ(receipts.routing_faults, 0);
  for (int p = 0; p < kProducers; ++p) EXPECT_EQ(receipts.count[p], kPostsPerProducer) << "producer " << p;
}

// Sends that cross between GUI threads at random, nested, in both directions
// at once. A relay of depth d answers d + 1.
constexpr int kGuiThreads = 4;
constexpr int kRelay = MSG_FIRST_APP_MESSAGE + 2;
constexpr int kKickOff = MSG_FIRST_APP_MESSAGE + 3;
std::array<HWND, kGuiThreads> g_peers;
std::atomic<int> g_wrong_answers;
std::atomic<int> g_kickoffs_done;

// Starts at the seed's remainder and steps past self, so a send from a GUI thread always crosses
// to another one. It needs a second, different window in g_peers to end.
HWND random_peer(HWND self, unsigned seed) {
  HWND peer;
  do peer = g_peers[seed++ % kGuiThreads];
  while (peer == self);
  return peer;
}

LRESULT relay(HWND self, int message, WPARAM wParam, LPARAM lParam) {
  auto depth = static_cast<int>(wParam);
  auto seed = static_cast<unsigned>(lParam);
  if (message == kRelay) {
    if (depth == 0) return 1;
    // Each hop adds one to the answer, so depth 2 returns 3. A chain may come back to a thread
    // still waiting in its own send, which must serve it or the chain hangs.
    return SendMessage(random_peer(self, seed), kRelay, depth - 1, seed * 2654435761u + 1) + 1;
  }
  if (message == kKickOff) {
    int answer = SendMessage(random_peer(self, seed), kRelay, depth, seed + 7);
    if (answer != depth + 1) g_wrong_answers++;
    // Counted even after a wrong answer, since the test waits for this number to reach the posts
    // made.
    g_kickoffs_done++;
  }
  return 0;
}

TEST(MessageStress, CrossThreadSendsAlwaysReturn) {
  CreateThreadMap();
  g_wrong_answers = 0;
  g_kickoffs_done = 0;
  FakeWindows windows;
  std::vector<std::unique_ptr<GuiThread>> threads;
  for (int i = 0; i < kGuiThreads; ++i) {
    threads.push_back(std::make_unique<GuiThread>(windows, relay));
    g_peers[i] = threads.back()->window();
  }
  constexpr int kKickOffsPerThread = 300;
  constexpr int kOutsideSenders = 2;
  constexpr int kOutsideSends = 300;
  {
    Watchdog watchdog(std::chrono::seconds(10), "random cross-thread sends");
    std::vector<std::thread> outside;
    for (int s = 0; s < kOutsideSenders; ++s) {
      outside.emplace_back([s] {
        std::mt19937 random(s);
        for (int i = 0; i < kOutsideSends; ++i) {
          int depth = static_cast<int>(random() % 5);
          HWND target = g_peers[random() % kGuiThreads];
          if (SendMessage(target, kRelay, depth, random()) != depth + 1) g_wrong_answers++;
        }
      });
    }
    std::mt19937 random(42);
    int posted = 0;
    for (int i = 0; i < kKickOffsPerThread; ++i) {
      for (int t = 0; t < kGuiThreads; ++t) {
        while (PostMessage(g_peers[t], kKickOff, random() % 5, random()) == -2) std::this_thread::yield();
        // Only accepted posts get here, 300 rounds of 4 or 1200 in all.
        ++posted;
      }
    }
    // Outside senders and kick-offs must all finish before any thread stops, because a relay may
    // need any of the four to answer.
    for (auto& sender : outside) sender.join();
    while (g_kickoffs_done < posted) std::this_thread::yield();
  }
  for (auto& thread : threads) thread->stop();
  EXPECT_EQ(g_wrong_answers, 0);
}

}  // namespace
