/*
 * Four threads draw through pooled DCs, each confined to the main window and control of one screen
 * quadrant and using that quadrant's colour. A fifth thread meanwhile reshapes the visible regions
 * and replaces one control's handle, which reaches its drawer through an atomic. Regions shift
 * only within their quadrant, so once the threads are joined, a non-zero pixel must have its
 * quadrant's colour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "support/dc_screen.h"
#include "support/watchdog.h"
#include "support/window_records.h"

namespace {

constexpr int kWindows = 4;  // one per quadrant of the screen
constexpr int kDrawsPerThread = 3000;
constexpr int kWidth = 128, kHeight = 96;
constexpr std::array<uint32_t, kWindows> kColours{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};

Rect Quadrant(int i) {
  // For example, i = 3 gives {64, 48, 128, 96}; the read-back loop numbers quadrants the same way.
  int x = (i % 2) * kWidth / 2, y = (i / 2) * kHeight / 2;
  return {x, y, x + kWidth / 2, y + kHeight / 2};
}

// Draws through pooled DCs of the window and its control with every kind of
// operation, until its count is done.
void Draw(HWND main, const std::atomic<HWND>& control, uint32_t colour, int seed) {
  std::mt19937 random(seed);
  for (int i = 0; i < kDrawsPerThread; ++i) {
    // Loaded afresh each pass because the desktop thread may replace it; the handle can still go
    // stale before the DC call.
    HWND target = random() % 2 ? main : control.load();
    HDC dc = random() % 2 ? GetClientDC(target) : GetDC(target);
    if (!dc) continue;  // the pool is shared with the other threads
    SetBrushColor(dc, colour);
    SetPenColor(dc, colour);
    // Giving -10..69 by -10..49, so shapes can start beyond a 64 by 48 quadrant; the cast precedes
    // the subtraction to avoid unsigned wrap.
    int x = int(random() % 80) - 10, y = int(random() % 60) - 10;
    switch (random() % 4) {
      case 0: FillBox(dc, x, y, int(random() % 40), int(random() % 30)); break;
      case 1: SetPixel(dc, x, y, colour); break;
      case 2:
        MoveTo(dc, x, y);
        LineTo(dc, int(random() % 80) - 10, int(random() % 60) - 10);
        break;
      case 3: {
        Rect r{x, y, x + 8, y + 8};
        int w, h, pitch;
        // On null there is neither fill nor unlock; rows advance by pitch in bytes, while w counts
        // 32-bit pixels.
        if (uint8_t* p = LockDC(dc, &r, &w, &h, &pitch)) {
          for (int row = 0; row < h; ++row) std::fill_n(reinterpret_cast<uint32_t*>(p + row * pitch), w, colour);
          UnlockDC(dc);
        }
        break;
      }
    }
    ReleaseDC(dc);
  }
}

// The desktop's part: visible regions change inside each quadrant while the
// drawing goes on, and a control leaves and rejoins the registry under a
// new handle.
void ChangeRegions(std::array<MainWindow*, kWindows> mains, ControlWindow* wanderer, std::atomic<HWND>& wanderer_handle,
                   const std::atomic<bool>& stop) {
  std::mt19937 random(7);
  while (!stop.load()) {
    int i = int(random() % kWindows);
    Rect q = Quadrant(i);
    // Insets of at most 15 and 11 keep a at least 34 by 26, while b can have zero width; both stay
    // inside q.
    Rect a{q.left + int(random() % 16), q.top + int(random() % 12), q.right - int(random() % 16),
           q.bottom - int(random() % 12)};
    Rect b{q.left, q.top + int(random() % 24), q.left + int(random() % 32), q.bottom};
    TestWindows::SetVisible(mains[i], {a, b});
    if (random() % 8 == 0) {
      unregister_window(wanderer);
      std::this_thread::yield();
      register_window(wanderer);
      wanderer_handle.store(Handle(wanderer));
    }
  }
}

TEST(DCStress, DrawingThreadsStayInsideRegionsThatChangeUnderThem) {
  Watchdog watchdog(std::chrono::seconds(60), "DC stress");
  MemoryScreen screen(32, kWidth, kHeight);
  TestWindows windows;
  std::array<MainWindow*, kWindows> mains;
  std::array<ControlWindow*, kWindows> controls;
  for (int i = 0; i < kWindows; ++i) {
    Rect q = Quadrant(i);
    mains[i] = windows.Main(q, {q.left + 2, q.top + 4, q.right - 2, q.bottom - 2});
    // At 80 by 80 the control outgrows its 64 by 48 quadrant, so its drawing has to be clipped.
    controls[i] = windows.Control(mains[i], {10, 10, 90, 90}, {12, 12, 88, 88});
  }

  std::atomic<bool> stop{false};
  std::array<std::atomic<HWND>, kWindows> control_handles;
  for (int i = 0; i < kWindows; ++i) control_handles[i].store(Handle(controls[i]));
  std::thread desktop(ChangeRegions, mains, controls[0], std::ref(control_handles[0]), std::cref(stop));
  std::vector<std::thread> drawers;
  for (int i = 0; i < kWindows; ++i)
    drawers.emplace_back(Draw, Handle(mains[i]), std::cref(control_handles[i]), kColours[i], i + 1);
  for (std::thread& t : drawers) t.join();
  // Set only after the drawers finish, so regions keep changing throughout the drawing.
  stop = true;
  desktop.join();

  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint32_t pixel = screen.Pixel(x, y);
      if (pixel == 0) continue;
      int quadrant = (y >= kHeight / 2) * 2 + (x >= kWidth / 2);
      ASSERT_EQ(pixel, kColours[quadrant]) << "a window drew outside its region at " << x << "," << y;
    }
}

}  // namespace
