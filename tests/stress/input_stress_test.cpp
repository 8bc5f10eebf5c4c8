// The input path under load: the host window writes about 10,000 pointer
// and key transitions a second while the event thread assembles them and
// the desktop thread takes them, and other threads read the key state.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "support/input_rig.h"
#include "support/watchdog.h"
#include "window/timer_internal.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRatePerSecond = 10000;
constexpr auto kDuration = std::chrono::milliseconds(1500);
// Button and key transitions not yet seen at the desktop before the source
// waits: the desktop's ring of 64 never fills, so whatever is missing at the
// end was lost on the way, not dropped by a full ring.
constexpr long kMaxOutstanding = 12;

bool IsMove(int message) { return message == MSG_POINTER_MOVED; }

// What the source wrote, counted as the desktop should see it.
struct Written {
  long moves = 0, transitions = 0;  // transitions: everything but plain moves
  long left = 0, right = 0, wheel = 0;
  std::map<int, long> keys;  // presses (and as many releases) per key code
  Point last{0, 0};
};

class Source {
 public:
  explicit Source(InputRig& rig) : rig_(rig) {}

  void write(long i) {
    host::OffscreenBackend& host = rig_.host();
    const int x = 10 + int(i / 8 % 1000), y = 10 + int(i / 8000 % 700);
    const int code = 16 + int(i / 8 % 10);
    switch (i % 8) {
      case 0: move(x, y); break;
      case 1: host.inject_button(host::kButtonLeft, true), ++written_.left, ++written_.transitions; break;
      case 2: host.inject_button(host::kButtonLeft, false), ++written_.transitions; break;
      case 3: host.inject_key(code, true), ++written_.keys[code], ++written_.transitions; break;
      case 4: move(x + 1, y); break;
      case 5: host.inject_key(code, false), ++written_.transitions; break;
      case 6:
        host.inject_button(host::kButtonRight, true), ++written_.right, ++written_.transitions;
        host.inject_button(host::kButtonRight, false), ++written_.transitions;
        break;
      default: host.inject_button(host::kWheelToward, true), ++written_.wheel, ++written_.transitions; break;
    }
  }

  // Takes what has arrived; true while too much is still on its way.
  bool behind() {
    for (const DesktopMessage& m : rig_.take(0)) {
      arrived_ += !IsMove(m.message);
      seen_.push_back(m);
    }
    return written_.transitions - arrived_ > kMaxOutstanding;
  }

  std::vector<DesktopMessage> finish() {
    for (const DesktopMessage& m : rig_.take_all()) seen_.push_back(m);
    return std::move(seen_);
  }
  const Written& written() const { return written_; }

 private:
  void move(int x, int y) {
    rig_.host().inject_pointer(x, y);
    ++written_.moves;
    written_.last = {x, y};
  }

  InputRig& rig_;
  Written written_;
  long arrived_ = 0;
  std::vector<DesktopMessage> seen_;
};

// The messages of a pressed-and-released source, in the order they came,
// must alternate down and up.
bool Alternates(const std::vector<int>& messages, int down, int down_too, int up) {
  for (size_t i = 0; i < messages.size(); ++i) {
    const bool is_down = messages[i] == down || messages[i] == down_too;
    if (is_down != (i % 2 == 0) || (!is_down && messages[i] != up)) return false;
  }
  return messages.size() % 2 == 0;
}

TEST(InputStress, EveryButtonAndKeyTransitionReachesTheDesktopInOrder) {
  Watchdog watchdog(std::chrono::seconds(120), "input written at 10,000 transitions a second");
  InputRig rig;
  ASSERT_TRUE(rig.started());
  SetTickCount(1000);
  std::atomic<bool> done{false};
  std::thread reader([&done] {
    long sum = 0;
    while (!done) {
      Point p{};
      GetCursorPos(&p);
      sum += GetShiftKeyStatus() + GetKeyStatus(16) + GetKeyStatus(KEY_CODE_LEFT_BUTTON) + p.x;
    }
    EXPECT_GE(sum, 0);
  });
  Source source(rig);
  const auto start = Clock::now();
  const auto period = std::chrono::nanoseconds(1'000'000'000 / kRatePerSecond);
  long i = 0;
  // Whole rounds of eight, so that every press has its release.
  for (; Clock::now() - start < kDuration || i % 8 != 0; ++i) {
    std::this_thread::sleep_until(start + i * period);
    while (source.behind()) std::this_thread::yield();
    source.write(i);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const std::vector<DesktopMessage> seen = source.finish();
  done = true;
  reader.join();
  std::printf("input stress: %ld host transitions in %.2f s (%.0f a second), %zu messages\n", i, seconds,
              double(i) / seconds, seen.size());

  const Written& w = source.written();
  std::vector<int> left, right;
  std::map<int, std::vector<int>> keys;
  long moves = 0, wheel = 0, others = 0;
  for (const DesktopMessage& m : seen) {
    switch (m.message) {
      case MSG_POINTER_MOVED: ++moves; break;
      case MSG_LEFT_BUTTON_PRESSED:
      case MSG_LEFT_BUTTON_DOUBLE_CLICK:
      case MSG_LEFT_BUTTON_RELEASED: left.push_back(m.message); break;
      case MSG_RIGHT_BUTTON_PRESSED:
      case MSG_RIGHT_BUTTON_DOUBLE_CLICK:
      case MSG_RIGHT_BUTTON_RELEASED: right.push_back(m.message); break;
      case MSG_WHEEL_DOWN: ++wheel; break;
      case MSG_KEY_PRESSED:
      case MSG_KEY_RELEASED: keys[int(m.wParam)].push_back(m.message); break;
      default: ++others; break;
    }
  }
  EXPECT_EQ(others, 0);
  EXPECT_EQ(long(left.size()), 2 * w.left);
  EXPECT_TRUE(Alternates(left, MSG_LEFT_BUTTON_PRESSED, MSG_LEFT_BUTTON_DOUBLE_CLICK, MSG_LEFT_BUTTON_RELEASED));
  EXPECT_EQ(long(right.size()), 2 * w.right);
  EXPECT_TRUE(Alternates(right, MSG_RIGHT_BUTTON_PRESSED, MSG_RIGHT_BUTTON_DOUBLE_CLICK, MSG_RIGHT_BUTTON_RELEASED));
  EXPECT_EQ(wheel, w.wheel);
  ASSERT_EQ(keys.size(), w.keys.size());
  for (const auto& [code, presses] : w.keys) {
    EXPECT_EQ(long(keys[code].size()), 2 * presses) << "key " << code;
    EXPECT_TRUE(Alternates(keys[code], MSG_KEY_PRESSED, MSG_KEY_PRESSED, MSG_KEY_RELEASED)) << "key " << code;
  }
  // Moves fold in the host's queue; each button message may bring one more.
  EXPECT_GT(moves, 0);
  EXPECT_LE(moves, w.moves + w.left * 2 + w.right * 2 + w.wheel);
  Point cursor{};
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, w.last.x);
  EXPECT_EQ(cursor.y, w.last.y);
}

}  // namespace
