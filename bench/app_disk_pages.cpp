// The disk pages off-screen: the disk information page from its creation to
// the painted frame, a whole repaint of the bad-sector map (4096 cells and
// 130 grid lines) and one scan tick of a running scan. Goals: 50 ms, 8 ms
// and 2 ms.
#include <benchmark/benchmark.h>

#include "app_start.h"
#include "core/device/disk_list.h"
#include "core/pages/app_messages.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "lumgui.h"
#include "record/disk_base_page.h"
#include "record/disk_detect_tab.h"
#include "record/disk_smart_page.h"

namespace {

detect_status scan{};
void running_scan(int, detect_status* out) { *out = scan; }

// The bad-sector tab of a S.M.A.R.T. page over host.
HWND open_detect_tab(HWND host) {
  open_disk_smartinfo(host);
  PumpWindow(maintenancemenu_page);
  const HWND sheet = GetDlgItem(maintenancemenu_page, PAGE_PROPSHEET_ID);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 1, 0);
  const HWND tab = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, 1, 0));
  PumpWindow(maintenancemenu_page);
  return tab;
}

void BM_DiskInformationPageOpened(benchmark::State& state) { BenchOpenToPainted(state, open_disk_base); }

void BM_BadSectorMapRepaint(benchmark::State& state) {
  const HWND host = MakeBenchHost();
  const HWND tab = open_detect_tab(host);
  for (auto _ : state) {
    for (badtrack_block& block : badtrack_map) block.state = 0;
    const HDC dc = GetClientDC(tab);
    paint_badtrack_blocks(tab, dc);
    ReleaseDC(dc);
  }
  SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
  CloseBenchHost(host);
}

void BM_BadSectorScanTick(benchmark::State& state) {
  disk_device.get_detect_status = running_scan;
  const HWND host = MakeBenchHost();
  const HWND tab = open_detect_tab(host);
  SendDlgItemMessage(tab, DETECT_START_ID, MSG_BTN_CLICK, 0, 0);
  PumpWindow(tab);
  scan = detect_status{};
  scan.status = 1;
  scan.end = 4096;
  for (auto _ : state) {
    scan.current = (scan.current + 16) % 4096;
    SendMessage(tab, MSG_TIMER_FIRED, TIMER_BADTRACK_SCAN, 0);
    UpdateWindow(tab, 0);
    PumpWindow(tab);
  }
  SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
  CloseBenchHost(host);
  disk_device = simulated_disk_device();
}

}  // namespace

BENCHMARK(BM_DiskInformationPageOpened)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BadSectorMapRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BadSectorScanTick)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOnApplication(argc, argv); }
