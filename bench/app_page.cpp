// Building and painting a settings page made with the common page
// functions: 40 labelled rows, a channel grid and a 256-row list, from the
// first control to the painted frame. Goal: well under 50 ms off-screen.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app_start.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/channel_grid.h"
#include "core/pages/page_framework.h"
#include "lumgui.h"

namespace {

// Returns once nothing more is waiting for the window, so work that was only queued before the
// call, such as a repaint, has been done when it comes back.
void Pump(HWND window) {
  Message msg;
  while (PeekMessage(&msg, window, 0, 0, 1)) DispatchMessage(&msg);
}

void build_page(HWND page) {
  char caption[32];
  for (int row = 0; row < 40; ++row) {
    std::snprintf(caption, sizeof caption, "Setting %d", row + 1);
    // The 18 pixel step fits all rows on the 768 pixel high page: the last one has y = 8 + 39 * 18
    // = 710.
    const HWND field = create_labelled_control(440, 0, "static", caption, STYLE_CHILD | STYLE_VISIBLE | 0xD, 100 + row,
                                               540, 8 + row * 18, 16, page, 0);
    SetWindowText(field, "value");
  }
  channel_grid_desc grid{"coresample",
                         "all_ip",
                         page,
                         "all_analog",
                         "chan_area",
                         STYLE_CHILD | STYLE_VISIBLE | BUTTON_STYLE_AUTO_CHECKBOX,
                         0,
                         RIGHT_LOCAL_PLAYBACK,
                         8,
                         0,
                         0};
  create_channel_grid(&grid);
  CreateWindowEx("ListView", "List View", STYLE_CHILD | STYLE_VISIBLE, 0, 41, 20, 240, 460, 500, page, 0);
  const list_column_def columns[] = {{"col_name", 0, compare_rows_text}, {"col_size", 0, compare_rows_size}};
  // The columns go to the list through the page and the list's number 41, so the list has to be
  // created first.
  fill_list_columns(columns, 2, page, 41, "coresample");
  const HWND list = GetDlgItem(page, 41);
  // Both texts lie in one block, the second 128 bytes after the first. list_add_row gets just the
  // address of the first and the column count 2, so the two buffers must stay together.
  char cells[2][128];
  for (int row = 0; row < 256; ++row) {
    std::snprintf(cells[0], sizeof cells[0], "Disk %d", row + 1);
    // Gives each row a size text with a comma in it: row 3 becomes "3,021MB" and row 200 becomes
    // "200,400MB", as 200 * 7 % 1000 is 400.
    std::snprintf(cells[1], sizeof cells[1], "%d,%03dMB", row, row * 7 % 1000);
    list_add_row(list, row, 2, cells[0]);
  }
}

// One window serves all iterations. Each builds the controls on the empty page and paints them,
// then removes them with the clock stopped, so the next starts from an empty page and can use the
// same control numbers again.
void BM_BuildAndPaintPage(benchmark::State& state) {
  MainWindowCreateInfo info{STYLE_VISIBLE, 0, "bench", 0, 0, 0, 0, DefaultWindowProc, 0, 0, 1024, 768, 0x202020, 0};
  HWND page = CreateMainWindow(&info);
  if (page == HWND_INVALID) {
    state.SkipWithError("no page window");
    return;
  }
  Pump(page);
  for (auto _ : state) {
    build_page(page);
    InvalidateRect(page, nullptr, 1);
    Pump(page);
    state.PauseTiming();
    DestroyAllControls(page);
    // Handles what the removal left in the queue while the clock is still stopped; otherwise the
    // next iteration would be charged for it.
    Pump(page);
    state.ResumeTiming();
  }
  if (DestroyMainWindow(page)) MainWindowThreadCleanup(page);
}

}  // namespace

BENCHMARK(BM_BuildAndPaintPage)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOnApplication(argc, argv); }
