// Closing the X11 back end while another thread keeps sending updates: an
// update wakes the X thread through its pipe and the close takes that pipe
// down, so neither may catch the other half-way.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "host/x11_backend.h"
#include "support/watchdog.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;

// The server may still be letting go of the previous round's connection and
// refuse the next one made at once; a short pause lets it catch up.
bool open_with_retries(host::X11Backend& backend, std::string& error) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (backend.open(kWidth, kHeight, error)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void pause(int yields) {
  for (int i = 0; i < yields; ++i) std::this_thread::yield();
}

TEST(HostShutdownStress, CloseWhileAnotherThreadSendsUpdates) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "DISPLAY is not set";
  constexpr int kRounds = 30;
  std::unique_ptr<Display, int (*)(Display*)> probe(XOpenDisplay(nullptr), XCloseDisplay);
  ASSERT_NE(probe, nullptr);
  Watchdog watchdog(std::chrono::seconds(120), "closing the X11 back end under updates");
  for (int round = 0; round < kRounds; ++round) {
    host::X11Backend backend;
    std::string error;
    ASSERT_TRUE(open_with_retries(backend, error)) << error;
    // Away from the top-left corner, where another stress test reads back
    // what its own window shows.
    XMoveWindow(probe.get(), Window(backend.window()), 1000, 700);
    XFlush(probe.get());
    // Relaxed: the count must not order the sender's last wake-up before the
    // close, or a wake-up racing the close would go unseen.
    std::atomic<int> bursts{0};
    std::atomic<bool> stop{false};
    std::thread sender([&] {
      for (int x = 0; !stop.load(std::memory_order_relaxed); x = (x + 1) % kWidth) {
        // The whole frame wakes the idle X thread; while it pushes that, the
        // column finds the queue empty and wakes it again, the byte unread.
        backend.update(0, 0, kWidth, kHeight);
        pause(10);
        backend.update(x, 0, 1, kHeight);
        bursts.fetch_add(1, std::memory_order_relaxed);
        // The close mostly lands here, right after a wake-up.
        pause(3000);
      }
    });
    while (bursts.load(std::memory_order_relaxed) < 3) std::this_thread::yield();
    backend.close();
    // Updates to a closed back end are dropped.
    int after_close = bursts.load(std::memory_order_relaxed);
    while (bursts.load(std::memory_order_relaxed) < after_close + 2) std::this_thread::yield();
    stop = true;
    sender.join();
  }
}

}  // namespace
