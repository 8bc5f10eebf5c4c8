// The program's entry: gives the simulated device its capabilities, fixes
// the output ids and starts the window system.
#include <cstdio>

#include "core/device.h"
#include "core/outputs.h"
#include "core/services.h"

namespace {

// The model's counts, set before the remaining defaults are filled in.
void set_model_counts(DeviceCaps& caps) {
  caps.analog_channels = 16;
  caps.alarm_inputs = 16;
  caps.alarm_outputs = 4;
  caps.nic_count = 1;
  caps.field_72 = 16;
  caps.vga_output = 1;
  caps.field_80 = 1;
  caps.field_67 = 3;
}

}  // namespace

int main() {
  set_model_counts(device_caps);
  fill_device_caps(&device_caps);
  current_output = 3;
  main_output = 3;
  aux_output = 1;
  InstallAppServices(&application_services());

  std::printf("~~~~~~~~~~~~InitGUI Start!\n");
  std::fflush(stdout);
  if (InitGUI() != 0) return 1;
  std::printf("~~~~~~~~~~~~InitGUI End!\n");
  std::fflush(stdout);
  if (device_caps.local_outputs == 0) return 0;

  // The application's start-up and its live-view window come with the
  // application core; until then the window system is taken down again.
  TerminateGUI(0);
  return 0;
}
