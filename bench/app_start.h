// Starts the application's side for a benchmark: the simulated device's
// capabilities and the service table, then the toolkit with every control.
#pragma once
#include "controls/builtin_controls.h"
#include "core/device.h"
#include "core/services.h"
#include "toolkit_start.h"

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
