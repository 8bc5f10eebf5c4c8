// Starts the toolkit for a benchmark: the off-screen host of a one-output
// device with the real start-up steps, but for the built-in controls and the
// accelerator heaps, which a benchmark that needs them sets up itself.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "lumgui.h"
#include "window/startup_steps.h"

inline bool StartToolkit() {
  setenv("LUMGUI_HOST", "offscreen", 0);
  GetAppServices().device_caps->local_outputs = 1;
  GetAppServices().device_caps->pixel_mode = 3;
  startup_steps = real_startup_steps();
  startup_steps.RegisterBuiltinControls = [] { return true; };
  startup_steps.InitAcceleratorHeaps = [] { return true; };
  return InitGUI() == INITGUI_OK;
}

// The main of a benchmark program that needs the running toolkit.
inline int RunBenchmarksOnToolkit(int argc, char** argv) {
  if (!StartToolkit()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TerminateGUI(0);
  return 0;
}
