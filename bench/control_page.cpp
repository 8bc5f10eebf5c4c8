// The paint of a settings-like page: a main window of 40 controls of the
// built classes (labels, push buttons, check boxes, track bars, time bars,
// segment rates and progress bars), invalidated whole and repainted off
// the screen.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "controls/builtin_controls.h"
#include "lumgui.h"
#include "toolkit_start.h"

namespace {

void Pump(HWND window) {
  Message msg;
  while (PeekMessage(&msg, window, 0, 0, 1)) DispatchMessage(&msg);
}

struct ControlKind {
  const char* class_name;
  DWORD style;
  const char* caption;
  int width, height;
};

// Ten rows of four: a label, then three controls of one kind or another.
constexpr ControlKind kKinds[] = {
    {"static", STATIC_STYLE_LEFT, "Recording quality", 180, 24},
    {"button", BUTTON_STYLE_PUSH, "Apply", 100, 30},
    {"button", BUTTON_STYLE_AUTO_CHECKBOX, "Motion alarm", 160, 24},
    {"trackbar", 0, "", 200, 30},
    {"trackbar", TRACKBAR_STYLE_TIMEBAR_BOTTOM | TRACKBAR_STYLE_ZOOM_RIGHT, "", 600, 48},
    {"segrate", 0, "", 200, 24},
    {"progressbar", 0, "", 200, 24},
};

HWND BuildPage() {
  MainWindowCreateInfo info{STYLE_VISIBLE, 0, "page", 0, 0, 0, 0, DefaultWindowProc, 0, 0, 1024, 768, 0x202020, 0};
  HWND main = CreateMainWindow(&info);
  if (main == HWND_INVALID) return main;
  int made = 0, y = 10;
  for (int row = 0; row < 10; ++row) {
    int x = 10, tallest = 0;
    for (int column = 0; column < 4; ++column) {
      const ControlKind& k = column == 0 ? kKinds[0] : kKinds[1 + (row * 3 + column - 1) % 6];
      const int width = k.width == 600 ? 300 : k.width;
      HWND c = CreateWindowEx(k.class_name, k.caption, STYLE_VISIBLE | k.style, 0, 100 + made, x, y, width, k.height,
                              main, 0);
      if (c == HWND_INVALID) return HWND_INVALID;
      if (k.class_name[0] == 'p') SendMessage(c, MSG_PB_SET_POS, 40, 0);
      if (k.class_name[0] == 't') SendMessage(c, MSG_TB_SET_POS, 30, 0);
      x += width + 10;
      tallest = std::max(tallest, k.height);
      ++made;
    }
    y += tallest + 8;
  }
  return main;
}

void BM_PaintControlPage(benchmark::State& state) {
  HWND main = BuildPage();
  if (main == HWND_INVALID) {
    state.SkipWithError("the page could not be built");
    return;
  }
  Pump(main);
  // Invalidating the window invalidates every control of the page.
  InvalidateRect(main, nullptr, TRUE);
  int invalid = 0;
  for (HWND c = GetNextChild(main, 0); c && c != HWND_INVALID; c = GetNextChild(main, c)) {
    Rect r{};
    if (GetUpdateRect(c, &r)) ++invalid;
  }
  Pump(main);
  for (auto _ : state) {
    InvalidateRect(main, nullptr, TRUE);
    Pump(main);
  }
  state.counters["controls_repainted"] = benchmark::Counter(invalid);
  if (DestroyMainWindow(main)) MainWindowThreadCleanup(main);
}

}  // namespace

BENCHMARK(BM_PaintControlPage)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (!StartToolkit()) return 1;
  RegisterStaticClass();
  BuildCheckMarkBitmap();
  RegisterButtonClass();
  RegisterProgressbarClass();
  RegisterTrackbarClass();
  RegisterSegrateClass();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TerminateGUI(0);
  return 0;
}
