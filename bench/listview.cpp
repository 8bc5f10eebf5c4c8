// A list view of 10,000 rows by 5 columns: filling it through row handles,
// a Page Down with its repaint at the top, middle and end, and a sort by a
// heading click.
#include "lumgui/listview.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "controls/builtin_controls.h"
#include "lumgui.h"
#include "toolkit_start.h"

namespace {

// Times a list view by sending it the messages an application or a user's input would. Each
// benchmark builds its own Table, a main window holding one list view, and pumps the main window's
// queue by hand, since no message loop runs here. The toolkit and the control classes must be up
// before the first Table is made, which main sees to.
constexpr int kRows = 10000, kColumns = 5;

void Pump(HWND window) {
  Message msg;
  while (PeekMessage(&msg, window, 0, 0, 1)) DispatchMessage(&msg);
}

// Compares the two rows by their text in the column being sorted. The buffers start zeroed, so a
// cell that yields no text compares as empty. The numbers are padded to five digits, so strcmp
// puts 00042-1 before 07919-1 as their values would.
int by_text(HWND lv, ListViewRow* a, ListViewRow* b, ListViewSortInfo* info) {
  char ta[32] = {}, tb[32] = {};
  ListViewSubItemInfo sa{0, 0, info->column, ta, 32, 0, 0, 0, 0, nullptr};
  ListViewSubItemInfo sb{0, 0, info->column, tb, 32, 0, 0, 0, 0, nullptr};
  SendMessage(lv, MSG_LV_GET_SUBITEM_TEXT, reinterpret_cast<WPARAM>(a), reinterpret_cast<LPARAM>(&sa));
  SendMessage(lv, MSG_LV_GET_SUBITEM_TEXT, reinterpret_cast<WPARAM>(b), reinterpret_cast<LPARAM>(&sb));
  return std::strcmp(ta, tb);
}

struct Table {
  HWND main = 0, lv = 0;
  Table() {
    MainWindowCreateInfo info{STYLE_VISIBLE, 0, "bench", 0, 0, 0, 0, DefaultWindowProc, 0, 0, 1024, 768, 0x202020, 0};
    main = CreateMainWindow(&info);
    lv = CreateWindowEx("ListView", "", STYLE_VISIBLE | STYLE_VSCROLL | STYLE_HSCROLL, 0, 1, 10, 10, 900, 600, main, 0);
    for (int c = 0; c < kColumns; ++c) {
      ListViewColumnInfo column{-1, 150, const_cast<char*>("Heading"), 0, 0, by_text, 0};
      SendMessage(lv, MSG_LV_ADD_COLUMN, 0, reinterpret_cast<LPARAM>(&column));
    }
  }
  ~Table() {
    if (DestroyMainWindow(main)) MainWindowThreadCleanup(main);
  }
  bool ok() const { return main != HWND_INVALID && lv != HWND_INVALID; }
  // The first paint is pumped here, so that it does not fall into the caller's timed loop.
  bool FillAndShow(benchmark::State& state) {
    if (!ok()) {
      state.SkipWithError("no list view");
      return false;
    }
    Fill();
    Pump(main);
    return true;
  }
  void Fill() {
    char text[32];
    for (int r = 0; r < kRows; ++r) {
      ListViewItemInfo item{r, 0, 0, 0};
      // The handle returned for the new row addresses its cells below, so a row costs six
      // messages: one to add it and five for its cells.
      auto* row = reinterpret_cast<ListViewRow*>(SendMessage(lv, MSG_LV_ADD_ITEM, 0, reinterpret_cast<LPARAM>(&item)));
      for (int c = 0; c < kColumns; ++c) {
        // 7919 shares no factor with 10000, so each row gets a different number and the rows start
        // out of order: rows 0, 1 and 2 hold 00000, 07919 and 05838.
        std::snprintf(text, sizeof text, "%05d-%d", (r * 7919) % kRows, c);
        ListViewSubItemInfo cell{0, r, c, text, 0, 0, 0, 0, 0, nullptr};
        SendMessage(lv, MSG_LV_SET_SUBITEM, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
      }
    }
  }
};

void BM_ListViewFill(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      Table table;
      if (!table.ok()) {
        state.SkipWithError("no list view");
        return;
      }
      state.ResumeTiming();
      table.Fill();
      // The clock stops before the brace below, because the table's destructor runs there and
      // closing the window is not part of the fill.
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}

// Page Down and the repaint that follows, from the top (0), the middle (1)
// or near the end (2) of the list.
void BM_ListViewPageDown(benchmark::State& state) {
  Table table;
  if (!table.FillAndShow(state)) return;
  const int height = int(SendMessage(table.lv, MSG_SCROLLED_GET_CONT_HEIGHT, 0, 0));
  const int page = int(SendMessage(table.lv, MSG_SCROLLED_GET_VISIBLE_HEIGHT, 0, 0));
  // Near the end means two pages short of it: with a height of 200000 and a page of 500 the start
  // is 199000, which leaves a full page below the one on screen.
  const int start = state.range(0) == 0 ? 0 : state.range(0) == 1 ? height / 2 : height - 2 * page;
  for (auto _ : state) {
    state.PauseTiming();
    // Each round goes back to the same start and repaints there off the clock, or the key presses
    // would walk on down the list.
    SendMessage(table.lv, MSG_SCROLLED_SET_CONT_POS, WPARAM(-1), LPARAM(start));
    Pump(table.main);
    state.ResumeTiming();
    SendMessage(table.lv, MSG_KEY_PRESSED, KEY_CODE_PAGE_DOWN, 0);
    Pump(table.main);
  }
}

void BM_ListViewHeadingSort(benchmark::State& state) {
  Table table;
  if (!table.FillAndShow(state)) return;
  const int head = int(SendMessage(table.lv, MSG_SCROLLED_GET_TOP_MARGIN, 0, 0)) / 2;
  int x = 40, y = head;
  ClientToScreen(table.lv, &x, &y);
  for (auto _ : state) {
    // The point is packed with y in the high 16 bits and x in the low. The press carries client
    // coordinates, the release the screen coordinates worked out above.
    SendMessage(table.lv, MSG_LEFT_BUTTON_PRESSED, 0, LPARAM(head << 16 | 40));
    SendMessage(table.lv, MSG_LEFT_BUTTON_RELEASED, 0, LPARAM(y << 16 | x));
    Pump(table.main);
  }
}

}  // namespace

BENCHMARK(BM_ListViewFill)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListViewPageDown)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListViewHeadingSort)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  // The toolkit comes first because BENCHMARK_MAIN would leave no place to start it, and it ends
  // only after the last benchmark has destroyed its windows.
  if (!StartToolkit()) return 1;
  RegisterScrollviewClass();
  RegisterListViewClass();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TerminateGUI(0);
  return 0;
}
