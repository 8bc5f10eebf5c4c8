// Waits that injected input needs: for the toolkit to have read the pointer
// where it was put, and for a press to be past the double-click time of the
// one before.
#pragma once
#include <chrono>
#include <thread>

#include "lumgui.h"

namespace testsupport {

// Two left presses at one place count as a double click when the second
// comes within the double-click time of the first: dblclicktime in
// conf/system.ini, 300 ms, which is also the toolkit's default.
inline constexpr DWORD kDoubleClickTicks = 30;  // ticks of 10 ms

// Returns once the toolkit's tick count is past the double-click time (and
// a margin) since `from`, the tick of the last press or later: a press now
// counts alone.
inline void wait_past_double_click(DWORD from) {
  using namespace std::chrono_literals;
  const auto limit = std::chrono::steady_clock::now() + 10s;
  while (GetTickCount() - from <= kDoubleClickTicks + 5 && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(5ms);
}

// Returns once the toolkit has read the pointer at p (or a limit passed):
// a press injected now lands there.
inline void wait_for_pointer_at(Point p) {
  using namespace std::chrono_literals;
  const auto limit = std::chrono::steady_clock::now() + 10s;
  for (Point at{-1, -1}; std::chrono::steady_clock::now() < limit; std::this_thread::sleep_for(1ms)) {
    GetCursorPos(&at);
    if (at.x == p.x && at.y == p.y) return;
  }
}

}  // namespace testsupport
