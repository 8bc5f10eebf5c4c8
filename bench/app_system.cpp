// The system menu's pages from the click to the painted frame (the display
// page with its three tabs, the user page with its list, the live-view page
// with its base tab) and one password check at the program's work limits.
// Goals: 50 ms a page off-screen, a check under 250 ms.
#include <benchmark/benchmark.h>

#include "controls/builtin_controls.h"
#include "core/device/credentials.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/live/services.h"
#include "core/pages/menu_page_slots.h"
#include "lumgui.h"
#include "system/displayset.h"
#include "system/previewset_page.h"
#include "system/users.h"
#include "toolkit_start.h"

namespace {

void Pump(HWND window) {
  Message msg;
  while (PeekMessage(&msg, window, 0, 0, 1)) DispatchMessage(&msg);
}

// A page of the menu, opened and painted per iteration, closed outside the
// timing.
void measure_page(benchmark::State& state, HWND (*open)(HWND)) {
  MainWindowCreateInfo info{STYLE_VISIBLE, 0, "menu", 0, 0, 0, 0, DefaultWindowProc, 0, 0, 1024, 768, 0x202020, 0};
  const HWND menu = CreateMainWindow(&info);
  if (menu == HWND_INVALID) {
    state.SkipWithError("no menu window");
    return;
  }
  systemmenu_window = menu;
  Pump(menu);
  for (auto _ : state) {
    const HWND page = open(menu);
    Pump(menu);
    state.PauseTiming();
    if (page == HWND_INVALID) {
      state.SkipWithError("no page");
      break;
    }
    SendMessage(page, MSG_CLOSE_REQUEST, 0, 0);
    Pump(menu);
    state.ResumeTiming();
  }
  systemmenu_window = HWND_INVALID;
  if (DestroyMainWindow(menu)) MainWindowThreadCleanup(menu);
}

void BM_DisplayPageToPainted(benchmark::State& state) { measure_page(state, open_displayset); }
void BM_UserListToPainted(benchmark::State& state) { measure_page(state, open_userset); }
void BM_LiveViewBaseTabToPainted(benchmark::State& state) { measure_page(state, open_previewset); }

void BM_PasswordCheck(benchmark::State& state) {
  use_minimum_credential_limits(false);
  char credential[USER_CREDENTIAL_SIZE];
  if (make_credential("a-password", credential) != 0) {
    state.SkipWithError("no credential");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(credential_matches(credential, "a-password"));
}

}  // namespace

BENCHMARK(BM_DisplayPageToPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UserListToPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveViewBaseTabToPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasswordCheck)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  device_caps.analog_channels = 16;
  device_caps.alarm_inputs = 16;
  device_caps.alarm_outputs = 4;
  device_caps.vga_output = 1;
  fill_device_caps(&device_caps);
  main_output = current_output = 3;
  aux_output = 1;
  get_device_info(&app_device_info);
  app_device_info.language = 1;
  InstallAppServices(&application_services());
  if (!StartToolkit()) return 1;
  RegisterBuiltinControls();
  // The built-in accounts' credential is made once, at the first table read.
  UserRecord table[USER_COUNT];
  get_user_table(table);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TerminateGUI(0);
  return 0;
}
