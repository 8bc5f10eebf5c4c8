// Starts the toolkit for a benchmark: the off-screen host of a one-output
// device with the real steps of this build; the steps not built yet pass.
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
  if (!startup_steps.InitEventSystem) startup_steps.InitEventSystem = [] { return true; };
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
