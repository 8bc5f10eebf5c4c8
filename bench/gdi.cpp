// The cost of the drawing bracket and fill rates through device contexts,
// beside the graphics layer's raw surface fill and memset on the same buffer.
// The screen is the host's off-screen frame buffer when it can be opened
// (LUMGUI_HOST=offscreen), else a memory surface whose flush does nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/app_services.h"
#include "lumgui.h"
#include "memory_screen.h"
#include "window/window_record.h"

namespace {

// One registered main window covering the screen.
MainWindow window;

HWND Handle() { return handle_of(&window); }

bool StartScreen() {
  static bool started = false;
  if (started) return true;
  StartOffscreenOrMemoryScreen();
  window.type = kWindowLive;
  window.style = STYLE_VISIBLE;
  window.window_rect = window.client_rect = ScreenDC.device_rect;
  InitClipRgn(&window.own_clip_info.rgn, &ClipRectHeap);
  SetClipRgn(&window.own_clip_info.rgn, &window.window_rect);
  register_window(&window);
  started = true;
  return true;
}

int ScreenPixels() { return ScreenSurface->width * ScreenSurface->height; }

void BM_FillBox1x1(benchmark::State& state) {
  StartScreen();
  const bool window_dc = state.range(0) != 0;
  HDC dc = window_dc ? GetClientDC(Handle()) : 0;
  SetBrushColor(dc, 0x336699);
  int i = 0;
  for (auto _ : state) {
    FillBox(dc, i & 511, (i >> 9) & 511, 1, 1);
    ++i;
  }
  if (window_dc) ReleaseDC(dc);
  state.SetLabel(window_dc ? "window DC" : "screen DC");
}
BENCHMARK(BM_FillBox1x1)->Arg(1)->Arg(0);

void BM_HorizontalLine(benchmark::State& state) {
  StartScreen();
  HDC dc = GetClientDC(Handle());
  SetBrushColor(dc, 0x336699);
  const int width = ScreenSurface->width;
  int y = 0;
  for (auto _ : state) {
    FillBox(dc, 0, y, width, 1);
    y = (y + 1) % ScreenSurface->height;
  }
  ReleaseDC(dc);
  state.SetItemsProcessed(state.iterations() * width);
  state.SetLabel("pixels/s through a window DC");
}
BENCHMARK(BM_HorizontalLine);

void BM_FullScreenFillDC(benchmark::State& state) {
  StartScreen();
  HDC dc = GetClientDC(Handle());
  uint32_t colour = 0;
  for (auto _ : state) {
    SetBrushColor(dc, colour++);
    FillBox(dc, 0, 0, ScreenSurface->width, ScreenSurface->height);
  }
  ReleaseDC(dc);
  state.SetItemsProcessed(state.iterations() * ScreenPixels());
  state.SetLabel("pixels/s through a window DC");
}
BENCHMARK(BM_FullScreenFillDC);

void BM_FullScreenFillRaw(benchmark::State& state) {
  StartScreen();
  uint32_t colour = 0;
  for (auto _ : state) {
    SetSurfaceClipRect(ScreenSurface, nullptr);
    FillSurfaceRect(ScreenSurface, nullptr, colour++, MainOutput());
  }
  state.SetItemsProcessed(state.iterations() * ScreenPixels());
  state.SetLabel("pixels/s, raw surface fill");
}
BENCHMARK(BM_FullScreenFillRaw);

void BM_FullScreenMemset(benchmark::State& state) {
  StartScreen();
  const size_t bytes = size_t(ScreenSurface->pitch) * ScreenSurface->height;
  int value = 0;
  for (auto _ : state) {
    std::memset(ScreenSurface->pixels, value++ & 0xFF, bytes);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * ScreenPixels());
  state.SetLabel("pixels/s, memset of the frame");
}
BENCHMARK(BM_FullScreenMemset);

}  // namespace

BENCHMARK_MAIN();
