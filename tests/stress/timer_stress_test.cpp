/*
 * Checks that once a kill of a timer has returned, no message of that timer is taken from a queue
 * until it is set again. Controller threads set, reset and kill timers at random and record each
 * set and kill in g_state, while two consumer loops compare that record before and after taking a
 * message. Each timer id belongs to one controller, so its word has a single writer. The desktop
 * thread must be ready before the consumers create windows, and the window table must be filled
 * before they start looping.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "support/fake_windows.h"
#include "support/watchdog.h"
#include "window/timer_internal.h"

namespace {

constexpr int kTimers = 32;
constexpr int kControllers = 3;
constexpr int kOperationsPerController = 20000;

// Per timer id: a generation that changes on every set and every completed
// kill, and whether the last change was a completed kill.
struct TimerState {
  // Generation and flag share one atomic word, so a reader gets both from the same moment.
  // Generation 5 killed packs to 11, generation 6 live to 12, generation 7 killed to 15, so a
  // kill, set and kill again is still seen as a change.
  std::atomic<uint64_t> word{0};
  static uint64_t pack(uint64_t generation, bool killed) { return generation << 1 | killed; }
  static bool killed(uint64_t word) { return word & 1; }
};
std::array<TimerState, kTimers + 1> g_state;
std::array<HWND, 4> g_timer_windows;
std::atomic<int> g_late_messages;
std::atomic<long> g_timer_messages;

// Ids map to windows by remainder, so id 5 uses slot 1. Slots 0 and 1 belong to the first
// consumer's loop, 2 and 3 to the second's.
HWND window_of_timer(int id) { return g_timer_windows[id % g_timer_windows.size()]; }

LRESULT desktop_proc(HWND, int message, WPARAM, LPARAM) {
  if (message == MSG_TIMER_FIRED) CheckTimers();
  return 0;
}

LRESULT ignore(HWND, int, WPARAM, LPARAM) { return 0; }

// A loop that checks every timer message against the state seen before it
// was taken: a kill that had returned, with no set begun since, must not be
// followed by a message of that timer.
void timer_consumer_loop(HWND window) {
  Message msg;
  for (;;) {
    std::array<uint64_t, kTimers + 1> before;
    // The snapshot must come before GetMessage: read afterwards, it could show a kill that
    // finished only once the message had been taken.
    for (int id = 1; id <= kTimers; ++id) before[id] = g_state[id].word.load();
    if (!GetMessage(&msg, window)) return;
    if (msg.message == MSG_TIMER_FIRED && msg.wParam >= 1 && msg.wParam <= kTimers) {
      int id = static_cast<int>(msg.wParam);
      g_timer_messages++;
      // Late only if the timer was already killed in the snapshot and its word is still the same.
      // A set begun in between changes the generation, which makes the message legitimate.
      if (TimerState::killed(before[id]) && g_state[id].word.load() == before[id]) g_late_messages++;
    }
    DispatchMessage(&msg);
  }
}

TEST(TimerStress, NoTimerMessageAfterKillTimerReturned) {
  CreateThreadMap();
  g_late_messages = 0;
  g_timer_messages = 0;
  // Each timer starts as killed, word 1, so a message before its first set would count as late.
  for (auto& state : g_state) state.word = TimerState::pack(0, true);
  FakeWindows windows;

  std::promise<void> desktop_ready;
  std::thread desktop([&] {
    GuiThreadRecord* record = CreateThreadMsgQueue();
    AttachDesktopThread(record, desktop_proc);
    desktop_ready.set_value();
    Message msg;
    while (GetMessage(&msg, desktop_window())) DispatchMessage(&msg);
    DetachDesktopThread();
    FreeThreadMsgQueue(record);
  });
  desktop_ready.get_future().wait();

  std::array<std::promise<GuiThreadRecord*>, 2> started;
  std::array<std::promise<void>, 2> windows_ready;
  std::vector<std::thread> consumers;
  std::array<HWND, 2> loop_windows{};
  for (int c = 0; c < 2; ++c) {
    consumers.emplace_back([&, c] {
      GuiThreadRecord* record = CreateThreadMsgQueue();
      loop_windows[c] = windows.main_window(record, ignore);
      started[c].set_value(record);
      windows_ready[c].get_future().wait();
      timer_consumer_loop(loop_windows[c]);
      windows.mark_destroyed(loop_windows[c]);
      FreeThreadMsgQueue(record);
    });
  }
  for (int c = 0; c < 2; ++c) {
    GuiThreadRecord* record = started[c].get_future().get();
    g_timer_windows[2 * c] = loop_windows[c];
    g_timer_windows[2 * c + 1] = windows.control(loop_windows[c], ignore);
    (void)record;
  }
  // Released only now, because the controls and the window table are filled in after both loops
  // have reported their records.
  for (auto& ready : windows_ready) ready.set_value();

  SetTickPeriod(std::chrono::milliseconds(1));
  StartTimerThread();
  {
    Watchdog watchdog(std::chrono::seconds(50), "timers set, reset and killed from three threads");
    std::vector<std::thread> controllers;
    for (int k = 0; k < kControllers; ++k) {
      controllers.emplace_back([k] {
        std::mt19937 random(k);
        std::vector<int> mine;
        // Splits the ids by remainder: controller 0 gets 3, 6 up to 30, controller 1 gets 1, 4 up
        // to 31.
        for (int id = 1; id <= kTimers; ++id)
          if (id % kControllers == k) mine.push_back(id);
        std::vector<uint64_t> generation(kTimers + 1, 0);
        for (int op = 0; op < kOperationsPerController; ++op) {
          int id = mine[random() % mine.size()];
          HWND window = window_of_timer(id);
          switch (random() % 3) {
            case 0:
              // Recorded before SetTimer, so the new timer's first message cannot meet an
              // unchanged killed word.
              g_state[id].word = TimerState::pack(++generation[id], false);
              SetTimer(window, id, random() % 3);
              break;
            // The word stays as it is, so a reset that brought a killed timer back to life would
            // show up as late messages.
            case 1: ResetTimer(window, id, random() % 3); break;
            default:
              KillTimer(window, id);
              // Recorded only after KillTimer returns, since messages taken while the kill is
              // still running are allowed.
              g_state[id].word = TimerState::pack(++generation[id], true);
              break;
          }
          if (op % 16 == 0) std::this_thread::yield();
        }
        for (int id : mine) {
          KillTimer(window_of_timer(id), id);
          g_state[id].word = TimerState::pack(++generation[id], true);
        }
      });
    }
    for (auto& controller : controllers) controller.join();
    // Let the tick thread run a while with every timer killed.
    DWORD until = GetTickCount() + 200;
    while (GetTickCount() < until) std::this_thread::yield();
  }
  StopTimerThread();
  SetTickPeriod(std::chrono::milliseconds(100));
  // Quitting ends each consumer's GetMessage loop. The desktop thread is stopped last, after the
  // consumers are joined.
  for (HWND window : loop_windows) PostQuitMessage(window);
  for (auto& consumer : consumers) consumer.join();
  PostQuitMessage(desktop_window());
  desktop.join();

  EXPECT_GT(g_timer_messages, 0) << "the timers never fired: the test proves nothing";
  EXPECT_EQ(g_late_messages, 0);
}

}  // namespace
