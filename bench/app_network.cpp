// The network page from the click to the painted frame with its nine tabs,
// and a switch between two of its tabs. Goals off-screen: 50 ms the page,
// 16 ms a tab switch.
#include <benchmark/benchmark.h>

#include "app_start.h"
#include "core/menu_page_slots.h"
#include "core/outputs.h"
#include "system/system_pages.h"

namespace {

constexpr int kSheet = 4101;

void BM_NetworkPageToPainted(benchmark::State& state) {
  const HWND menu = MakeBenchHost();
  systemmenu_window = menu;
  PumpWindow(menu);
  for (auto _ : state) {
    const HWND page = open_netset(menu);
    PumpWindow(menu);
    state.PauseTiming();
    if (page == HWND_INVALID) {
      state.SkipWithError("no page");
      break;
    }
    SendMessage(page, MSG_CLOSE_REQUEST, 0, 0);
    PumpWindow(menu);
    state.ResumeTiming();
  }
  systemmenu_window = HWND_INVALID;
  CloseBenchHost(menu);
}

void BM_NetworkTabSwitch(benchmark::State& state) {
  const HWND menu = MakeBenchHost();
  systemmenu_window = menu;
  const HWND page = open_netset(menu);
  PumpWindow(menu);
  if (page == HWND_INVALID) {
    state.SkipWithError("no page");
    return;
  }
  int index = 0;
  for (auto _ : state) {
    index = index == 0 ? 4 : 0;  // the general and the e-mail tab, the two fullest
    SendDlgItemMessage(page, kSheet, MSG_PS_SET_ACTIVE_INDEX, static_cast<WPARAM>(index), 0);
    PumpWindow(menu);
  }
  SendMessage(page, MSG_CLOSE_REQUEST, 0, 0);
  PumpWindow(menu);
  systemmenu_window = HWND_INVALID;
  CloseBenchHost(menu);
}

void prepare() {
  main_output = current_output = 3;
  aux_output = 1;
  get_device_info(&app_device_info);
  app_device_info.language = 1;
}

}  // namespace

BENCHMARK(BM_NetworkPageToPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetworkTabSwitch)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOnApplication(argc, argv, prepare); }
