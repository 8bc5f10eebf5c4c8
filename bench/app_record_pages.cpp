// The record menu's pages off-screen: the schedule page from its creation to
// the painted frame, one drag step over the week bar (pointer move to
// repaint) and the encoding page with its three tabs. Goals: 50 ms, 4 ms and
// 50 ms.
#include <benchmark/benchmark.h>

#include "app_start.h"
#include "core/device.h"
#include "core/outputs.h"
#include "lumgui.h"
#include "record/encode_page.h"
#include "record/schedule_bar.h"
#include "record/schedule_page.h"

namespace {

template <typename Open>
void open_and_paint(benchmark::State& state, Open open) {
  const HWND host = MakeBenchHost();
  PumpWindow(host);
  for (auto _ : state) {
    const HWND page = open(host);
    PumpWindow(page);
    UpdateWindow(page, 1);
    PumpWindow(page);
    state.PauseTiming();
    SendMessage(page, MSG_CLOSE_REQUEST, 0, 0);
    PumpWindow(host);
    state.ResumeTiming();
  }
  CloseBenchHost(host);
}

void BM_SchedulePageOpened(benchmark::State& state) { open_and_paint(state, open_scheduleset); }

void BM_EncodingPageOpened(benchmark::State& state) { open_and_paint(state, open_encodeset); }

void BM_ScheduleDragStep(benchmark::State& state) {
  const HWND host = MakeBenchHost();
  const HWND page = open_scheduleset(host);
  PumpWindow(page);
  const HWND tab = schedule_tabs[SCHEDULE_TAB_RECORD].window;
  const schedule_bar_geometry& g = schedule_tabs[SCHEDULE_TAB_RECORD].geometry;
  auto at = [&](int x, int y) { return static_cast<LPARAM>(y) << 16 | static_cast<LPARAM>(x); };
  const Rect& legend = g.legend[1];
  SendMessage(tab, MSG_LEFT_BUTTON_PRESSED, 0, at(legend.left + 4, legend.top + 4));
  SendMessage(tab, MSG_LEFT_BUTTON_PRESSED, 0, at(g.left + 5, g.top + 5));
  PumpWindow(page);
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % (g.width - 10);
    SendMessage(tab, MSG_POINTER_MOVED, 0, at(g.left + 5 + step, g.top + 5 + step % (g.height - 10)));
    PumpWindow(page);
  }
  SendMessage(page, MSG_CLOSE_REQUEST, 0, 0);
  CloseBenchHost(host);
}

}  // namespace

BENCHMARK(BM_SchedulePageOpened)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScheduleDragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodingPageOpened)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOnApplication(argc, argv); }
