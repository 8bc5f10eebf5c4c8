// The host layer under concurrent use: input posted from several threads
// while the event thread waits, and updates from several drawing threads
// while the X thread pushes them.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "host/offscreen.h"
#include "host/x11_backend.h"

namespace {

// Each source thread owns one key code and alternates press and release, so order can be checked
// per key however the threads interleave.
TEST(HostInputStress, EveryKeyTransitionArrivesInEachSourcesOrder) {
  constexpr int kSources = 4, kEach = 500;
  host::OffscreenBackend backend;
  std::string error;
  ASSERT_TRUE(backend.open(64, 64, error));
  std::vector<std::thread> sources;
  for (int s = 0; s < kSources; ++s)
    sources.emplace_back([&backend, s] {
      for (int i = 0; i < kEach; ++i) backend.inject_key(s + 1, i % 2 == 0);
    });
  std::map<int, int> next_down;  // per key code: the flag expected next
  int seen = 0;
  for (; seen < kSources * kEach; ++seen) {
    // Each return of 2 accounts for one key transition, 2000 in all, and the key fields are read
    // before the next wait.
    ASSERT_EQ(backend.wait_input(-1), 2);
    int code = int(backend.key_data >> 16);
    // The first event of a code inserts 1, a press; later ones find the stored flag, which the xor
    // flips between 1 and 0.
    auto [it, fresh] = next_down.try_emplace(code, 1);
    ASSERT_EQ(backend.key_down, it->second) << "key " << code << " after " << seen;
    it->second ^= 1;
  }
  for (std::thread& t : sources) t.join();
  EXPECT_EQ(backend.wait_input(0), 0);
  EXPECT_EQ(next_down.size(), size_t(kSources));
}

TEST(HostUpdateStress, UpdatesFromManyThreadsAllReachTheWindow) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "DISPLAY is not set";
  constexpr int kThreads = 4, kRounds = 200, kStripe = 40;
  host::X11Backend backend;  // shared memory: the server, not this process, reads the frame
  std::string error;
  ASSERT_TRUE(backend.open(1024, 768, error)) << error;
  host::FrameFormat f = backend.format();
  ASSERT_EQ(f.bytes_per_pixel, 4);
  // The test colours vary only in bits 8 to 15, over a constant low byte of 0xFF, so they rely on
  // this mask layout.
  ASSERT_EQ(f.gmask, 0xFF00u);
  ASSERT_EQ(f.bmask, 0xFFu);
  // Every round of every stripe has its own colour.
  auto colour = [](int t, int round) { return uint32_t((round + 50 * t) & 0xFF) << 8 | 0xFF; };
  std::vector<std::thread> painters;
  for (int t = 0; t < kThreads; ++t)
    painters.emplace_back([&, t] {
      for (int round = 1; round <= kRounds; ++round)
        for (int y = t * kStripe; y < (t + 1) * kStripe; ++y) {
          auto* row = reinterpret_cast<uint32_t*>(backend.pixels() + y * f.pitch);
          for (int x = 0; x < 64; ++x) row[x] = colour(t, round);
          // Painters write separate 40-row stripes, so their pixel writes never overlap; the
          // update calls are what they contend on.
          backend.update(0, y, 64, 1);
        }
    });
  for (std::thread& t : painters) t.join();

  Display* probe = XOpenDisplay(nullptr);
  ASSERT_NE(probe, nullptr);
  auto shows_last_round = [&] {
    XImage* image = XGetImage(probe, Window(backend.window()), 0, 0, 64, kThreads * kStripe, AllPlanes, ZPixmap);
    if (!image) return false;
    bool ok = true;
    // Column 63 is the last one each update covers. For y = 130 the stripe is 3, and (200 + 150) &
    // 0xFF = 94 gives 0x5EFF.
    for (int y = 0; y < kThreads * kStripe && ok; ++y) ok = XGetPixel(image, 63, y) == colour(y / kStripe, kRounds);
    XDestroyImage(image);
    return ok;
  };
  // Joining the painters does not mean the X thread has pushed their last updates, so the window
  // is polled; a failed XGetImage counts as not yet shown.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool shown = false;
  while (!(shown = shows_last_round()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(shown);
  XCloseDisplay(probe);
}

}  // namespace
