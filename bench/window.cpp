// Raising one main window among 16, 64 and 256 overlapping ones: the time of
// the raise with its repaint, and of recomputing every visible region.
#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

#include "lumgui.h"
#include "toolkit_start.h"
#include "window/desktop.h"
#include "window/startup_steps.h"

namespace {

std::atomic<long> g_erased_pixels{0};

LRESULT CountingProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_ERASE_BACKGROUND && lParam) {
    const Rect* r = reinterpret_cast<const Rect*>(lParam);
    g_erased_pixels += long(r->right - r->left) * (r->bottom - r->top);
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

// n windows of 320 x 240 stepping down and right across the screen, all
// overlapping their neighbours.
std::vector<HWND> StackWindows(int n) {
  std::vector<HWND> windows;
  for (int i = 0; i < n; ++i) {
    int x = (i * 13) % 700, y = (i * 7) % 520;
    MainWindowCreateInfo info{STYLE_VISIBLE, 0, "bench", 0, 0, 0, 0, CountingProc, x, y, x + 320, y + 240, 0x202020, 0};
    windows.push_back(CreateMainWindow(&info));
  }
  return windows;
}

void Pump(HWND window) {
  Message msg;
  while (PeekMessage(&msg, window, 0, 0, 1)) DispatchMessage(&msg);
}

void TearDown(const std::vector<HWND>& windows) {
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (DestroyMainWindow(*it)) MainWindowThreadCleanup(*it);
}

// Each round raises the window at the bottom of the stack, which the others
// cover most, and paints what it uncovered.
void BM_RaiseWindow(benchmark::State& state) {
  std::vector<HWND> windows = StackWindows(static_cast<int>(state.range(0)));
  Pump(windows.front());
  g_erased_pixels = 0;
  size_t next = 0;
  for (auto _ : state) {
    ShowWindow(windows[next], SHOW_CMD_SHOW_ACTIVE);
    Pump(windows.front());
    next = (next + 1) % windows.size();
  }
  state.counters["erased_px_per_raise"] =
      benchmark::Counter(double(g_erased_pixels.load()) / double(state.iterations()));
  TearDown(windows);
}

// The whole recomputation, as after a move or a closed menu; run here while
// the desktop is idle.
void BM_RecomputeAllRegions(benchmark::State& state) {
  std::vector<HWND> windows = StackWindows(static_cast<int>(state.range(0)));
  Pump(windows.front());
  for (auto _ : state) DesktopRecomputeAll();
  TearDown(windows);
}

}  // namespace

BENCHMARK(BM_RaiseWindow)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecomputeAllRegions)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunBenchmarksOnToolkit(argc, argv); }
