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
#include "window/window_dc_ops.h"
#include "window/window_record.h"

namespace {

// One registered main window covering the screen.
MainWindow window;

HWND Handle() { return handle_of(&window); }

bool StartScreen() {
  static bool started = false;
  if (started) return true;
  StartOffscreenOrMemoryScreen();
  // Without the start-up steps the device contexts would see no windows:
  // a window DC would draw nothing.
  InstallWindowDCOps();
  window.type = kWindowLive;
  window.style = STYLE_VISIBLE;
  window.window_rect = window.client_rect = ScreenDC.device_rect;
  InitClipRgn(&window.own_clip_info->rgn, &ClipRectHeap);
  SetClipRgn(&window.own_clip_info->rgn, &window.window_rect);
  register_window(&window);
  started = true;
  return true;
}

int ScreenPixels() { return ScreenSurface->width * ScreenSurface->height; }

// A benchmark that leaves the frame as it was measured no drawing: each
// checks once, after its loop, a pixel it claims to have drawn.
void CheckDrawn(benchmark::State& state, int x, int y, uint32_t pixel) {
  uint32_t found = 0;
  std::memcpy(&found,
              static_cast<const uint8_t*>(ScreenSurface->pixels) + size_t(y) * ScreenSurface->pitch + 4 * size_t(x), 4);
  if ((found & 0xFFFFFF) != (pixel & 0xFFFFFF)) state.SkipWithError("the frame did not change: nothing was drawn");
}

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
  CheckDrawn(state, (i - 1) & 511, ((i - 1) >> 9) & 511, 0x336699);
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
  const int last = (y + ScreenSurface->height - 1) % ScreenSurface->height;
  for (int x : {0, width - 1}) CheckDrawn(state, x, last, 0x336699);
  state.SetItemsProcessed(state.iterations() * width);
  state.SetLabel("pixels/s through a window DC");
}
BENCHMARK(BM_HorizontalLine);

void BM_FullScreenFillDC(benchmark::State& state) {
  StartScreen();
  HDC dc = GetClientDC(Handle());
  uint32_t colour = 0x10000;
  for (auto _ : state) {
    SetBrushColor(dc, colour++);
    FillBox(dc, 0, 0, ScreenSurface->width, ScreenSurface->height);
  }
  ReleaseDC(dc);
  CheckDrawn(state, ScreenSurface->width - 1, ScreenSurface->height - 1, colour - 1);
  state.SetItemsProcessed(state.iterations() * ScreenPixels());
  state.SetLabel("pixels/s through a window DC");
}
BENCHMARK(BM_FullScreenFillDC);

void BM_FullScreenFillRaw(benchmark::State& state) {
  StartScreen();
  uint32_t colour = 0x10000;
  for (auto _ : state) {
    SetSurfaceClipRect(ScreenSurface, nullptr);
    FillSurfaceRect(ScreenSurface, nullptr, colour++, MainOutput());
  }
  CheckDrawn(state, ScreenSurface->width - 1, ScreenSurface->height - 1, colour - 1);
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
