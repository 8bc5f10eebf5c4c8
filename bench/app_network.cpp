// The network page from the click to the painted frame with its nine tabs,
// a switch between two of its tabs, and a repaint of the detection page's
// traffic graph with both lines drawn. Goals off-screen: 50 ms the page,
// 16 ms a tab switch, 4 ms the graph.
#include <benchmark/benchmark.h>

#include "app_start.h"
#include "core/device/outputs.h"
#include "core/pages/menu_page_slots.h"
#include "network/netda_page.h"
#include "network/network_pages.h"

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

void BM_NetworkDetectionGraphRepaint(benchmark::State& state) {
  const HWND menu = MakeBenchHost();
  maintenancemenu_window = menu;
  open_netda(menu);
  const HWND page = maintenancemenu_page;
  PumpWindow(menu);
  const HWND traffic =
      page == HWND_INVALID ? 0 : static_cast<HWND>(SendDlgItemMessage(page, kSheet, MSG_PS_GET_PAGE, 0, 0));
  if (!traffic || traffic == HWND_INVALID) {
    state.SkipWithError("no traffic tab");
    return;
  }
  netda.series_valid[0] = 1;
  for (int i = 0; i < NETDA_SAMPLES; ++i) {
    netda.series1[0][static_cast<size_t>(i)] = static_cast<uint64_t>(i * 17 % 1100);
    netda.series2[0][static_cast<size_t>(i)] = static_cast<uint64_t>(i * 29 % 900);
  }
  for (auto _ : state) {
    InvalidateRect(traffic, nullptr, 1);
    UpdateWindow(traffic, 1);
    PumpWindow(menu);
  }
  SendMessage(page, MSG_CLOSE_REQUEST, 0, 0);
  PumpWindow(menu);
  maintenancemenu_window = HWND_INVALID;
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
BENCHMARK(BM_NetworkDetectionGraphRepaint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOnApplication(argc, argv, prepare); }
