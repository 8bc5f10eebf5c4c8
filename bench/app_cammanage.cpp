// Camera management off-screen: the page from opening to painted, one
// refresh of the IP camera list, and the adding dialog from its start to
// the worker's result shown. Goals: 50 ms, 5 ms and 50 ms.
#include <benchmark/benchmark.h>

#include "app_start.h"
#include "camera/cameramenu.h"
#include "camera/ipc_cameras.h"
#include "core/pages/page_framework.h"
#include "lumgui.h"

namespace {

constexpr int kWatchMessage = MSG_FIRST_APP_MESSAGE + 0x1F0;

// A window of the benchmark's thread that closes the adding dialog as soon
// as its result shows (the exit button becomes visible).
LRESULT WatchProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message != kWatchMessage) return DefaultWindowProc(window, message, wParam, lParam);
  const HWND dialog = ipc_notify_window;
  const HWND exit = dialog != HWND_INVALID ? GetDlgItem(dialog, 2) : HWND_INVALID;
  if (exit && exit != HWND_INVALID && IsWindowVisible(exit))
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  else
    PostMessage(window, kWatchMessage, 0, 0);
  return 0;
}

void BM_CameraManagementOpenToPainted(benchmark::State& state) { BenchOpenToPainted(state, open_cameraset); }

void BM_IpListRefresh(benchmark::State& state) {
  const HWND host = MakeBenchHost();
  const HWND page = open_cameraset(host);
  PumpWindow(page);
  const HWND sheet = GetDlgItem(page, PAGE_PROPSHEET_ID);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 1, 0);
  const HWND tab = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_ACTIVE_PAGE, 0, 0));
  for (auto _ : state) {
    SendMessage(tab, MSG_ITEM_COMMAND, IPCMANAGE_REFRESH_ID, 0);
    UpdateWindow(tab, 1);
    PumpWindow(page);
  }
  SendMessage(page, MSG_CLOSE_REQUEST, 0, 0);
  CloseBenchHost(host);
}

void BM_AddingStartToResult(benchmark::State& state) {
  const HWND host = MakeBenchHost();
  MainWindowCreateInfo info{0, 0, "watch", 0, 0, 0, 0, WatchProc, 0, 0, 1, 1, 0, 0};
  const HWND watch = CreateMainWindow(&info);
  for (auto _ : state) {
    PostMessage(watch, kWatchMessage, 0, 0);
    if (open_ipcadding(host) != 0 || ipcadding_result.load() != -2) {
      state.SkipWithError("the adding did not end with no camera found");
      break;
    }
  }
  CloseBenchHost(watch);
  CloseBenchHost(host);
}

}  // namespace

BENCHMARK(BM_CameraManagementOpenToPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IpListRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddingStartToResult)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOnApplication(argc, argv); }
