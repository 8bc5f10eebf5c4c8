// The maintenance pages off-screen: the system information page (six tabs)
// and the log search page (151 minor rows) from their creation to the
// painted frame, and a change of the log search's major type. Goals: 50 ms,
// 50 ms and 16 ms.
#include <benchmark/benchmark.h>

#include "app_start.h"
#include "core/menu_page_slots.h"
#include "core/page_framework.h"
#include "lumgui.h"
#include "system/logsearch_page.h"
#include "system/systeminfo_page.h"

namespace {

void Pump(HWND window) {
  Message msg;
  while (PeekMessage(&msg, window, 0, 0, 1)) DispatchMessage(&msg);
}

HWND make_host() {
  MainWindowCreateInfo info{STYLE_VISIBLE, 0, "bench", 0, 0, 0, 0, DefaultWindowProc, 0, 0, 1024, 768, 0x202020, 0};
  return CreateMainWindow(&info);
}

void close_host(HWND host) {
  if (DestroyMainWindow(host)) MainWindowThreadCleanup(host);
}

void open_and_paint(benchmark::State& state, int (*opener)(HWND)) {
  const HWND host = make_host();
  Pump(host);
  for (auto _ : state) {
    opener(host);
    const HWND page = maintenancemenu_page;
    Pump(page);
    UpdateWindow(page, 1);
    Pump(page);
    state.PauseTiming();
    SendMessage(page, MSG_CLOSE_REQUEST, 0, 0);
    Pump(host);
    state.ResumeTiming();
  }
  close_host(host);
}

void BM_SystemInformationPageOpened(benchmark::State& state) { open_and_paint(state, open_systeminfo); }

void BM_LogSearchPageOpened(benchmark::State& state) { open_and_paint(state, open_logsearch); }

void BM_LogSearchMajorChanged(benchmark::State& state) {
  const HWND host = make_host();
  open_logsearch(host);
  Pump(maintenancemenu_page);
  const HWND tab = static_cast<HWND>(SendDlgItemMessage(maintenancemenu_page, PAGE_PROPSHEET_ID, MSG_PS_GET_PAGE, 0, 0));
  int major = 3;
  for (auto _ : state) {
    major = major == 3 ? 65535 : 3;
    SendDlgItemMessage(tab, LOGSEARCH_MAJOR_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(major), 0);
    SendMessage(tab, MSG_ITEM_COMMAND, LOGSEARCH_MAJOR_ID | (WPARAM{NOTIFY_CB_SEL_CHANGED} << 16), 0);
    UpdateWindow(tab, 1);
    Pump(tab);
  }
  SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
  close_host(host);
}

}  // namespace

BENCHMARK(BM_SystemInformationPageOpened)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogSearchPageOpened)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogSearchMajorChanged)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOnApplication(argc, argv); }
