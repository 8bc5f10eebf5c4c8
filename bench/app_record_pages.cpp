// The record menu's pages off-screen: the main menu's Record item clicked to
// the record menu with its schedule page painted (and the schedule page
// alone, from its creation to the painted frame), one drag step over the
// week bar (pointer move to repaint) and the encoding page with its three
// tabs. Goals: 50 ms, 4 ms and 50 ms.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app_start.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/live/mainmenu.h"
#include "core/pages/menu_page_slots.h"
#include "lumgui.h"
#include "record/encode_page.h"
#include "record/schedule_bar.h"
#include "record/schedule_page.h"

namespace {

// The Record click runs inside the main menu's loop and the measure inside
// the record menu's, as a person's click would.
using Clock = std::chrono::steady_clock;
constexpr int kClickRecord = MSG_FIRST_APP_MESSAGE + 0x40;
constexpr int kMeasure = MSG_FIRST_APP_MESSAGE + 0x41;
constexpr int kRecordItem = 4;  // the main menu's fifth item
Clock::time_point click_started;
double painted_after = 0;
bool schedule_painted = false;

// The motion legend's swatch shows that the schedule tab was drawn.
bool motion_legend_drawn() {
  const HWND tab = schedule_tabs[SCHEDULE_TAB_RECORD].window;
  if (tab == HWND_INVALID || !IsWindow(tab)) return false;
  const Rect& swatch = schedule_tabs[SCHEDULE_TAB_RECORD].geometry.legend[1];
  const HDC dc = GetClientDC(tab);
  const bool drawn =
      GetPixel(dc, swatch.left + 4, swatch.top + 4) == MapRGBToPixel(ScreenSurface->format, 116, 181, 87);
  ReleaseDC(dc);
  return drawn;
}

LRESULT ClickHostProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == kClickRecord) {
    PumpWindow(mainmenu_window);  // the main menu up and painted first
    PostMessage(window, kMeasure, 0, 0);
    click_started = Clock::now();
    SendMessage(mainmenu_window, MSG_ITEM_COMMAND,
                static_cast<WPARAM>(NOTIFY_BTN_CLICKED) << 16 | static_cast<WPARAM>(MAINMENU_FIRST_ID + kRecordItem),
                0);
    SendMessage(mainmenu_window, MSG_CLOSE_REQUEST, 0, 0);
    return 0;
  }
  if (message == kMeasure) {
    PumpWindow(recordmenu_window);
    if (recordmenu_page != HWND_INVALID) PumpWindow(recordmenu_page);
    painted_after = std::chrono::duration<double>(Clock::now() - click_started).count();
    schedule_painted = motion_legend_drawn();
    SendMessage(recordmenu_window, MSG_CLOSE_REQUEST, 0, 0);
    return 0;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

void BM_RecordClickToSchedulePage(benchmark::State& state) {
  MainWindowCreateInfo info{STYLE_VISIBLE, 0, "live view", 0, 0, 0, 0, ClickHostProc, 0, 0, 1024, 768, 0x101215, 0};
  const HWND host = CreateMainWindow(&info);
  PumpWindow(host);
  for (auto _ : state) {
    schedule_painted = false;
    PostMessage(host, kClickRecord, 0, 0);
    open_mainmenu(host);
    state.SetIterationTime(painted_after);
    if (!schedule_painted) {
      state.SkipWithError("the schedule page was not drawn");
      break;
    }
    state.PauseTiming();
    InvalidateRect(host, nullptr, 1);
    PumpWindow(host);
    state.ResumeTiming();
  }
  CloseBenchHost(host);
}

void BM_SchedulePageOpened(benchmark::State& state) { BenchOpenToPainted(state, open_scheduleset); }

void BM_EncodingPageOpened(benchmark::State& state) { BenchOpenToPainted(state, open_encodeset); }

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

BENCHMARK(BM_RecordClickToSchedulePage)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchedulePageOpened)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScheduleDragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodingPageOpened)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOnApplication(argc, argv); }
