// One drag step of a track bar: the pointer moves under the capture, the
// thumb follows and what it uncovered and covers is repainted. Reports the
// pixels repainted per step beside the time.
#include <benchmark/benchmark.h>

#include "controls/builtin_controls.h"
#include "lumgui.h"
#include "toolkit_start.h"

namespace {

void Pump(HWND window) {
  Message msg;
  while (PeekMessage(&msg, window, 0, 0, 1)) DispatchMessage(&msg);
}

// Steps of `stride` pixels sweeping across the bar and back.
void BM_TrackbarDragStep(benchmark::State& state) {
  const int stride = int(state.range(0));
  MainWindowCreateInfo info{STYLE_VISIBLE, 0, "bench", 0, 0, 0, 0, DefaultWindowProc, 100, 100, 700, 300, 0x202020, 0};
  HWND main = CreateMainWindow(&info);
  HWND bar = CreateWindowEx("trackbar", "", STYLE_VISIBLE, 0, 1, 20, 20, 400, 30, main, 0);
  if (main == HWND_INVALID || bar == HWND_INVALID) {
    state.SkipWithError("no track bar");
    return;
  }
  SendMessage(bar, MSG_TB_SET_RANGE, 0, 1000);
  Pump(main);
  SendMessage(bar, MSG_LEFT_BUTTON_PRESSED, 0, MAKE_POINT_PARAM(10, 15));
  Pump(main);
  int x = 10, direction = 1;
  int origin_x = 0, screen_y = 15;
  ClientToScreen(bar, &origin_x, &screen_y);
  long repainted = 0;
  for (auto _ : state) {
    x += direction * stride;
    if (x > 390 || x < 10) direction = -direction, x += 2 * direction * stride;
    SendMessage(bar, MSG_POINTER_MOVED, 0, MAKE_POINT_PARAM(origin_x + x, screen_y));
    Rect invalid{};
    if (GetUpdateRect(bar, &invalid)) repainted += long(invalid.right - invalid.left) * (invalid.bottom - invalid.top);
    Pump(main);
  }
  SendMessage(bar, MSG_LEFT_BUTTON_RELEASED, 0, 0);
  state.counters["repainted_px_per_step"] = benchmark::Counter(double(repainted) / double(state.iterations()));
  state.counters["bar_px"] = benchmark::Counter(400.0 * 30.0);
  if (DestroyMainWindow(main)) MainWindowThreadCleanup(main);
}

}  // namespace

BENCHMARK(BM_TrackbarDragStep)->Arg(1)->Arg(4)->Arg(40)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  if (!StartToolkit()) return 1;
  RegisterTrackbarClass();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TerminateGUI(0);
  return 0;
}
