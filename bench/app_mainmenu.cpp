// Opening the main menu until it is painted: the dialog made, its pictures
// and entries read, its eleven controls created and everything drawn into
// the off-screen frame. Goal: within 50 ms.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app_start.h"
#include "core/live/mainmenu.h"
#include "core/pages/menu_page_slots.h"
#include "lumgui.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMeasure = MSG_FIRST_APP_MESSAGE + 0x40;
Clock::time_point started;
double painted_after = 0;
bool band_drawn = false;

void Pump(HWND window) {
  Message msg;
  while (PeekMessage(&msg, window, 0, 0, 1)) DispatchMessage(&msg);
}

// Runs in the menu's loop: once everything waiting (the paints) is done,
// the menu is up; then it closes.
LRESULT HostProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message != kMeasure) return DefaultWindowProc(window, message, wParam, lParam);
  Pump(mainmenu_window);
  painted_after = std::chrono::duration<double>(Clock::now() - started).count();
  // The hint band's colour at the menu's bottom left shows it was drawn.
  Rect r{};
  GetClientRect(mainmenu_window, &r);
  const HDC dc = GetClientDC(mainmenu_window);
  band_drawn = GetPixel(dc, 4, r.bottom - 4) == MapRGBToPixel(ScreenSurface->format, 28, 26, 27);
  ReleaseDC(dc);
  SendMessage(mainmenu_window, MSG_CLOSE_REQUEST, 0, 0);
  return 0;
}

void BM_OpenMainMenuToPainted(benchmark::State& state) {
  MainWindowCreateInfo info{STYLE_VISIBLE, 0, "live view", 0, 0, 0, 0, HostProc, 0, 0, 1024, 768, 0x101215, 0};
  const HWND host = CreateMainWindow(&info);
  if (host == HWND_INVALID) {
    state.SkipWithError("no host window");
    return;
  }
  Pump(host);
  // The first opening also makes the built-in accounts' credentials, a
  // one-time cost that is not the menu's.
  PostMessage(host, kMeasure, 0, 0);
  open_mainmenu(host);
  InvalidateRect(host, nullptr, 1);
  Pump(host);
  for (auto _ : state) {
    started = Clock::now();
    PostMessage(host, kMeasure, 0, 0);
    open_mainmenu(host);
    state.SetIterationTime(painted_after);
    if (!band_drawn) state.SkipWithError("the menu was not drawn");
    state.PauseTiming();
    InvalidateRect(host, nullptr, 1);
    Pump(host);
    state.ResumeTiming();
  }
  if (DestroyMainWindow(host)) MainWindowThreadCleanup(host);
}

}  // namespace

BENCHMARK(BM_OpenMainMenuToPainted)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOnApplication(argc, argv); }
