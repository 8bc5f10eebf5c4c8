// Starts the application's side for a benchmark: the simulated device's
// capabilities and the service table, then the toolkit with every control.
#pragma once
#include <benchmark/benchmark.h>

#include "controls/builtin_controls.h"
#include "core/device/device.h"
#include "core/live/services.h"
#include "toolkit_start.h"
#include "window/window_access.h"

// Dispatches what is waiting for the window.
inline void PumpWindow(HWND window) {
  Message msg;
  while (PeekMessage(&msg, window, 0, 0, 1)) DispatchMessage(&msg);
}

// A visible 1024 x 768 main window for pages to open over, and its end.
inline HWND MakeBenchHost() {
  MainWindowCreateInfo info{STYLE_VISIBLE, 0, "bench", 0, 0, 0, 0, DefaultWindowProc, 0, 0, 1024, 768, 0x202020, 0};
  return CreateMainWindow(&info);
}
inline void CloseBenchHost(HWND host) {
  if (DestroyMainWindow(host)) MainWindowThreadCleanup(host);
}

// Times a page from open(host) to its painted frame; its close runs outside
// the timing. Reports how often the window registry's lock was taken per
// opening.
template <typename Open>
void BenchOpenToPainted(benchmark::State& state, Open open) {
  const HWND host = MakeBenchHost();
  PumpWindow(host);
  uint64_t locks = 0;
  for (auto _ : state) {
    const uint64_t locks_before = window_registry_locks_taken();
    const HWND page = open(host);
    PumpWindow(page);
    UpdateWindow(page, 1);
    PumpWindow(page);
    locks += window_registry_locks_taken() - locks_before;
    state.PauseTiming();
    SendMessage(page, MSG_CLOSE_REQUEST, 0, 0);
    PumpWindow(host);
    state.ResumeTiming();
  }
  state.counters["registry_locks"] = benchmark::Counter(double(locks), benchmark::Counter::kAvgIterations);
  CloseBenchHost(host);
}

// The main of a benchmark program that runs application code; prepare, when
// given, runs once the toolkit and its controls are up.
inline int RunBenchmarksOnApplication(int argc, char** argv, void (*prepare)() = nullptr) {
  device_caps.analog_channels = 16;
  device_caps.alarm_inputs = 16;
  device_caps.alarm_outputs = 4;
  fill_device_caps(&device_caps);
  InstallAppServices(&application_services());
  if (!StartToolkit()) return 1;
  RegisterBuiltinControls();
  if (prepare) prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TerminateGUI(0);
  return 0;
}
