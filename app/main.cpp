// The program's entry: gives the simulated device its capabilities, fixes
// the output ids, starts the window system and the application, and runs
// the live view until it closes.
#include <cstdio>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/live/app_startup.h"
#include "core/live/live_view.h"
#include "core/live/services.h"
#include "core/pages/live_view_calls.h"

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

constexpr int kExitStartFailed = 1;
constexpr int kExitAppFailed = 3;

}  // namespace

int main() {
  set_model_counts(device_caps);
  fill_device_caps(&device_caps);
  make_default_credential_ahead();
  current_output = 3;
  main_output = 3;
  aux_output = 1;
  InstallAppServices(&application_services());
  install_live_view_calls(&live_view_calls_table());

  std::printf("~~~~~~~~~~~~InitGUI Start!\n");
  std::fflush(stdout);
  if (InitGUI() != 0) return kExitStartFailed;
  std::printf("~~~~~~~~~~~~InitGUI End!\n");
  std::fflush(stdout);
  if (device_caps.local_outputs == 0) return 0;
  if (!app_startup()) return kExitAppFailed;

  MainWindowCreateInfo info;
  const HWND live_view = CreateMainWindow(fill_main_window_create_info(&info));
  if (live_view == HWND_INVALID) return kExitAppFailed;
  Message message{};
  while (PeekMessageEx(&message, live_view, 0, 0, 1, 1)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  MainWindowThreadCleanup(live_view);
  stop_live_view_threads();
  TerminateGUI(0);
  return 0;
}
