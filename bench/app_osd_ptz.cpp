// The OSD and PTZ settings pages off-screen: one pointer step of a time-box
// drag (move to repainted live box), the OSD page opened to painted, and the
// PTZ settings' "ptz" tab built, shown and painted. Goals: 4 ms, 50 ms and
// 50 ms.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app_start.h"
#include "camera/cameramenu.h"
#include "camera/osdset_page.h"
#include "camera/ptzset_page.h"
#include "core/device/outputs.h"
#include "core/live/ptz_control.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/ptz_state.h"
#include "lumgui.h"

namespace {

using Clock = std::chrono::steady_clock;

HWND tab_of(HWND page) {
  return static_cast<HWND>(SendMessage(GetDlgItem(page, PAGE_PROPSHEET_ID), MSG_PS_GET_ACTIVE_PAGE, 0, 0));
}

// Packs y above bit 16 and x below it, so at(22, 11) gives 11 * 65536 + 22 = 720918. A negative x
// would overwrite y with its sign bits.
LPARAM at(int x, int y) { return static_cast<LPARAM>(y) << 16 | static_cast<LPARAM>(x); }

// The page is closed first, while its host still exists.
void close_page(HWND page, HWND host) {
  SendMessage(page, MSG_CLOSE_REQUEST, 0, 0);
  CloseBenchHost(host);
}

void BM_OsdBoxDragStep(benchmark::State& state) {
  const HWND host = MakeBenchHost();
  const HWND page = open_osdset(host);
  PumpWindow(page);
  const HWND tab = tab_of(page);
  SendMessage(tab, MSG_LEFT_BUTTON_PRESSED, 0, at(osd_time_box.rect.left + 2, osd_time_box.rect.top + 2));
  // Marking the error makes the loop below run zero times, yet the release and the closing after
  // it still happen.
  if (!osd_time_box.held) state.SkipWithError("the drag did not start");
  // A copy taken before the first move, so the pointer's path is measured from one fixed origin.
  const Rect live = osdset_live_box;
  int step = 0;
  for (auto _ : state) {
    // Runs 2, 4, up to 158, then back to 0, so x differs on each pass; y, at half the step with
    // its low bit cleared, changes on every second one.
    step = (step + 2) % 160;
    SendMessage(tab, MSG_POINTER_MOVED, 0, at((live.left + 20 + step) & ~1, (live.top + 20 + step / 2) & ~1));
    UpdateWindow(tab, FALSE);
    PumpWindow(page);
  }
  SendMessage(tab, MSG_LEFT_BUTTON_RELEASED, 0, 0);
  close_page(page, host);
}

void BM_OsdPageOpened(benchmark::State& state) { BenchOpenToPainted(state, open_osdset); }

void BM_PtzTabBuilt(benchmark::State& state) {
  ptz_opened_from_menu[main_output] = 1;
  const HWND host = MakeBenchHost();
  const HWND page = open_ptzset(host);
  PumpWindow(page);
  const HWND sheet = GetDlgItem(page, PAGE_PROPSHEET_ID);
  const ControlLayout* item = layout_item("ptzset", "tab_ptzset_ptz");
  DialogTemplate tab{};
  tab.caption = item && item->caption ? item->caption : "";
  // Taken out once before timing, so each pass adds its tab to a sheet with the same pages.
  SendMessage(sheet, MSG_PS_REMOVE_PAGE, 1, 0);
  for (auto _ : state) {
    const auto start = Clock::now();
    const auto index =
        SendMessage(sheet, MSG_PS_ADD_PAGE, reinterpret_cast<WPARAM>(&tab), reinterpret_cast<LPARAM>(ptzset_ptz_proc));
    SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, static_cast<WPARAM>(index), 0);
    UpdateWindow(page, TRUE);
    PumpWindow(page);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    // Untimed: the first tab is made active before the added one goes, which restores the sheet
    // for the next pass.
    SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
    SendMessage(sheet, MSG_PS_REMOVE_PAGE, static_cast<WPARAM>(index), 0);
    PumpWindow(page);
  }
  close_page(page, host);
}

}  // namespace

BENCHMARK(BM_OsdBoxDragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OsdPageOpened)->Unit(benchmark::kMillisecond);
// Manual time reports just the span given to SetIterationTime, leaving out the tab's removal.
BENCHMARK(BM_PtzTabBuilt)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOnApplication(argc, argv); }
