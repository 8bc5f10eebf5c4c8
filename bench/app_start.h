// Starts the application's side for a benchmark: the simulated device's
// capabilities and the service table, then the toolkit with every control.
#pragma once
#include "controls/builtin_controls.h"
#include "core/device.h"
#include "core/services.h"
#include "toolkit_start.h"

// The main of a benchmark program that runs application code.
inline int RunBenchmarksOnApplication(int argc, char** argv) {
  device_caps.analog_channels = 16;
  device_caps.alarm_inputs = 16;
  device_caps.alarm_outputs = 4;
  fill_device_caps(&device_caps);
  InstallAppServices(&application_services());
  if (!StartToolkit()) return 1;
  RegisterBuiltinControls();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TerminateGUI(0);
  return 0;
}
