// Region operations per second on regions of 10, 100 and 1,000 rectangles.
#include <benchmark/benchmark.h>

#include <cmath>

#include "lumgui.h"

namespace {

// n separate 6 x 6 squares on a grid of 10-pixel cells: n rectangles.
void fill_grid(ClipRgn* region, int n, int offset) {
  int columns = static_cast<int>(std::ceil(std::sqrt(n)));
  for (int i = 0; i < n; ++i) {
    int x = offset + (i % columns) * 10;
    int y = offset + (i / columns) * 10;
    Rect square{x, y, x + 6, y + 6};
    AddClipRect(region, &square);
  }
}

template <BOOL (*Operation)(ClipRgn*, const ClipRgn*, const ClipRgn*)>
void BM_Region(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  ClipRgn a, b, dst;
  InitClipRgn(&a, &ClipRectHeap);
  InitClipRgn(&b, &ClipRectHeap);
  InitClipRgn(&dst, &ClipRectHeap);
  fill_grid(&a, n, 0);
  fill_grid(&b, n, 3);  // every square of b overlaps one of a
  for (auto _ : state) {
    Operation(&dst, &a, &b);
    benchmark::DoNotOptimize(dst.head);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["rects_out"] = 0;
  for (const ClipRect* r = dst.head; r; r = r->next) state.counters["rects_out"] += 1;
  EmptyClipRgn(&a);
  EmptyClipRgn(&b);
  EmptyClipRgn(&dst);
}

void BM_PtInRegion(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  ClipRgn a;
  InitClipRgn(&a, &ClipRectHeap);
  fill_grid(&a, n, 0);
  Rect box = a.bounding_box;
  int x = 0, y = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PtInRegion(&a, x, y));
    x = x + 7 < box.right ? x + 7 : 0;
    if (x == 0) y = y + 3 < box.bottom ? y + 3 : 0;
  }
  state.SetItemsProcessed(state.iterations());
  EmptyClipRgn(&a);
}

}  // namespace

BENCHMARK(BM_Region<UnionRegion>)->Name("UnionRegion")->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_Region<SubtractRegion>)->Name("SubtractRegion")->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_Region<ClipRgnIntersect>)->Name("ClipRgnIntersect")->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_Region<XorRegion>)->Name("XorRegion")->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_PtInRegion)->Arg(10)->Arg(100)->Arg(1000);

BENCHMARK_MAIN();
