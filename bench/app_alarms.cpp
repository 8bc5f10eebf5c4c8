// The linkage dialog, the alarm page and the manual record page off-screen:
// the dialog with its four tabs from creation to the painted frame, each tab
// shown once, the alarm page with its three tabs likewise, and the manual
// record page from creation to its painted frame. Goal: 50 ms each.
#include <benchmark/benchmark.h>

#include "app_start.h"
#include "core/device/device.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_open.h"
#include "lumgui.h"
#include "network/alarmset_page.h"
#include "network/handleset_dialog.h"
#include "record/manual_record_page.h"

namespace {

// Shows each of the first count tabs of the window's sheet and paints it.
void paint_each_tab(HWND window, int count) {
  const HWND sheet = GetDlgItem(window, PAGE_PROPSHEET_ID);
  for (int tab = 0; tab < count; ++tab) {
    SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, tab, 0);
    PumpWindow(window);
    UpdateWindow(window, 1);
    PumpWindow(window);
  }
}

// The linkage dialog as a window of its own, so no modal loop is timed.
HWND open_linkage(HWND host) {
  handleset_source = HANDLE_SRC_ALARMIN;
  DialogTemplate dialog{};
  dialog.style = 0x38400000;
  dialog.ex_style = 0x20000000;
  dialog.caption = "Linkage";
  dialog.x = 182;
  dialog.y = 114;
  dialog.w = 660;
  dialog.h = 540;
  return CreateMainWindowIndirectParam(&dialog, host, handleset_proc, 0);
}

void BM_LinkageDialogTabsPainted(benchmark::State& state) {
  const HWND host = MakeBenchHost();
  PumpWindow(host);
  for (auto _ : state) {
    const HWND dialog = open_linkage(host);
    paint_each_tab(dialog, 4);
    state.PauseTiming();
    if (DestroyMainWindow(dialog)) MainWindowThreadCleanup(dialog);
    PumpWindow(host);
    state.ResumeTiming();
  }
  CloseBenchHost(host);
}

void BM_ManualRecordPagePainted(benchmark::State& state) {
  BenchOpenToPainted(state, [](HWND host) {
    return open_manual_page(host, "manualrecord", "win_manualrecord", 44, manualrecord_proc);
  });
}

void BM_AlarmPageTabsPainted(benchmark::State& state) {
  const HWND host = MakeBenchHost();
  PumpWindow(host);
  for (auto _ : state) {
    const HWND page = open_alarmset(host);
    paint_each_tab(page, 3);
    state.PauseTiming();
    SendMessage(page, MSG_CLOSE_REQUEST, 0, 0);
    PumpWindow(host);
    state.ResumeTiming();
  }
  CloseBenchHost(host);
}

}  // namespace

BENCHMARK(BM_LinkageDialogTabsPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlarmPageTabsPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManualRecordPagePainted)->Unit(benchmark::kMillisecond);

// The built-in accounts' credential is made once at start; the rights checks
// of the first dialog would otherwise wait for it inside the timing.
void wait_for_accounts() {
  static UserRecord users[USER_COUNT];
  get_user_table(users);
}

int main(int argc, char** argv) { return RunBenchmarksOnApplication(argc, argv, wait_for_accounts); }
