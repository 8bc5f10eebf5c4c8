// Region operations on regions of 10, 100 and 1,000 rectangles, each beside
// pixman's on the same rectangles in the same run, and the point and
// rectangle tests on regions of up to 10,000 rectangles.
//
// Names read <operation>/<shape>/<implementation>/<n>, for operand regions of
// about n rectangles; the counters give their real sizes.
// "ours" writes into a third region, as pixman does; "ours_in_place" and
// "pixman_in_place" write the result over the first operand; "same_as_pixman"
// runs once and fails when the two results are not the same rectangles.
// AddRect and SubtractRect change a region by one rectangle in place.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "lumgui.h"

#ifdef LUMGUI_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

using Rects = std::vector<Rect>;

// ---- Our regions -------------------------------------------------------------

// The union of the rectangles, halves first, so large regions build quickly.
void build(ClipRgn* region, const Rect* rects, size_t count) {
  EmptyClipRgn(region);
  if (count <= 8) {
    for (size_t i = 0; i < count; ++i) AddClipRect(region, &rects[i]);
    return;
  }
  ClipRgn upper;
  InitClipRgn(&upper, region->heap);
  build(&upper, rects + count / 2, count - count / 2);
  build(region, rects, count / 2);
  UnionRegion(region, region, &upper);
  EmptyClipRgn(&upper);
}

struct Region {
  Region() { InitClipRgn(&rgn, &ClipRectHeap); }
  explicit Region(const Rects& rects) : Region() { build(&rgn, rects.data(), rects.size()); }
  ~Region() { EmptyClipRgn(&rgn); }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
  ClipRgn rgn;
};

int count_rects(const ClipRgn& region) {
  int n = 0;
  for (const ClipRect* r = region.head; r; r = r->next) ++n;
  return n;
}

int count_bands(const ClipRgn& region) {
  int n = 0;
  for (const ClipRect* r = region.head; r; r = r->next) n += !r->previous || r->previous->rect.top != r->rect.top;
  return n;
}

// ---- Input shapes ------------------------------------------------------------

// A small linear congruential generator, so the inputs are the same on every
// machine and library.
class Lcg {
 public:
  explicit Lcg(uint32_t seed) : state_(seed) {}
  int below(int n) {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 8) % static_cast<uint32_t>(n));
  }

 private:
  uint32_t state_;
};

// n separate 6 x 6 squares on a grid of 10-pixel cells.
Rects grid(int n, int offset) {
  Rects rects;
  int columns = static_cast<int>(std::ceil(std::sqrt(n)));
  for (int i = 0; i < n; ++i) {
    int x = offset + (i % columns) * 10;
    int y = offset + (i / columns) * 10;
    rects.push_back({x, y, x + 6, y + 6});
  }
  return rects;
}

// Overlapping rectangles of 16 to 64 by 12 to 48 pixels scattered over a
// field that grows with n, as many as it takes to make a region of n
// rectangles.
Rects scattered(int n, uint32_t seed) {
  Rects rects;
  Lcg random(seed);
  int side = static_cast<int>(24 * std::sqrt(n)) + 48;
  Region probe;
  while (count_rects(probe.rgn) < n) {
    int x = random.below(side), y = random.below(side);
    rects.push_back({x, y, x + 16 + random.below(49), y + 12 + random.below(37)});
    AddClipRect(&probe.rgn, &rects.back());
  }
  return rects;
}

// A cascade of n windows of 160 x 120, each 5 right of and 3 below the last;
// the mirrored cascade runs right to left a row lower, so the two cross.
Rects cascade(int n, bool mirrored) {
  Rects rects;
  int width = 5 * n + 160;
  for (int i = 0; i < n; ++i) {
    int x = mirrored ? width - 5 * i - 160 : 5 * i;
    int y = 3 * i + (mirrored ? 1 : 0);
    rects.push_back({x, y, x + 160, y + 120});
  }
  return rects;
}

struct Shape {
  const char* name;
  Rects (*a)(int n);
  Rects (*b)(int n);
};

const Shape kShapes[] = {
    {"grid", [](int n) { return grid(n, 0); }, [](int n) { return grid(n, 3); }},
    {"scattered", [](int n) { return scattered(n, 1); }, [](int n) { return scattered(n, 2); }},
    {"cascade", [](int n) { return cascade(n, false); }, [](int n) { return cascade(n, true); }},
};

using Operation = BOOL (*)(ClipRgn*, const ClipRgn*, const ClipRgn*);

struct OperationCase {
  const char* name;
  Operation ours;
#ifdef LUMGUI_HAVE_PIXMAN
  pixman_bool_t (*pixman)(pixman_region32_t*, const pixman_region32_t*, const pixman_region32_t*);
#endif
};

#ifdef LUMGUI_HAVE_PIXMAN
#define PIXMAN_OPERATION(f) , f
#else
#define PIXMAN_OPERATION(f)
#endif

const OperationCase kOperations[] = {
    {"Union", UnionRegion PIXMAN_OPERATION(pixman_region32_union)},
    {"Subtract", SubtractRegion PIXMAN_OPERATION(pixman_region32_subtract)},
    {"Intersect", ClipRgnIntersect PIXMAN_OPERATION(pixman_region32_intersect)},
};

void count_sizes(benchmark::State& state, int a, int b, int out) {
  state.counters["rects_a"] = a;
  state.counters["rects_b"] = b;
  state.counters["rects_out"] = out;
}

void run_ours(benchmark::State& state, const OperationCase& op, const Shape& shape, bool in_place) {
  int n = static_cast<int>(state.range(0));
  Region a(shape.a(n)), b(shape.b(n)), dst;
  int rects_a = count_rects(a.rgn);
  ClipRgn* target = in_place ? &a.rgn : &dst.rgn;
  for (auto _ : state) {
    op.ours(target, &a.rgn, &b.rgn);
    benchmark::DoNotOptimize(target->head);
  }
  count_sizes(state, rects_a, count_rects(b.rgn), count_rects(*target));
}

void run_xor(benchmark::State& state, const Shape& shape) {
  int n = static_cast<int>(state.range(0));
  Region a(shape.a(n)), b(shape.b(n)), dst;
  for (auto _ : state) {
    XorRegion(&dst.rgn, &a.rgn, &b.rgn);
    benchmark::DoNotOptimize(dst.rgn.head);
  }
  count_sizes(state, count_rects(a.rgn), count_rects(b.rgn), count_rects(dst.rgn));
}

// ---- pixman's regions ----------------------------------------------------------

#ifdef LUMGUI_HAVE_PIXMAN

struct PixmanRegion {
  PixmanRegion() { pixman_region32_init(&rgn); }
  explicit PixmanRegion(const Rects& rects) {
    std::vector<pixman_box32_t> boxes;
    for (const Rect& r : rects) boxes.push_back({r.left, r.top, r.right, r.bottom});
    pixman_region32_init_rects(&rgn, boxes.data(), static_cast<int>(boxes.size()));
  }
  ~PixmanRegion() { pixman_region32_fini(&rgn); }
  PixmanRegion(const PixmanRegion&) = delete;
  PixmanRegion& operator=(const PixmanRegion&) = delete;
  pixman_region32_t rgn;
};

bool same_rects(const ClipRgn& ours, pixman_region32_t* theirs) {
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(theirs, &count);
  const ClipRect* r = ours.head;
  for (int i = 0; i < count; ++i, r = r->next) {
    const pixman_box32_t& box = boxes[i];
    if (!r || r->rect.left != box.x1 || r->rect.top != box.y1 || r->rect.right != box.x2 || r->rect.bottom != box.y2) {
      return false;
    }
  }
  return !r;
}

void run_pixman(benchmark::State& state, const OperationCase& op, const Shape& shape, bool in_place) {
  int n = static_cast<int>(state.range(0));
  PixmanRegion a(shape.a(n)), b(shape.b(n)), dst;
  int rects_a = pixman_region32_n_rects(&a.rgn);
  pixman_region32_t* target = in_place ? &a.rgn : &dst.rgn;
  for (auto _ : state) {
    op.pixman(target, &a.rgn, &b.rgn);
    benchmark::DoNotOptimize(target->data);
  }
  count_sizes(state, rects_a, pixman_region32_n_rects(&b.rgn), pixman_region32_n_rects(target));
}

// Both answers must be the same rectangles, or the times compare nothing.
void check_against_pixman(benchmark::State& state, const OperationCase& op, const Shape& shape) {
  int n = static_cast<int>(state.range(0));
  Region a(shape.a(n)), b(shape.b(n)), dst;
  PixmanRegion pa(shape.a(n)), pb(shape.b(n)), pdst;
  op.ours(&dst.rgn, &a.rgn, &b.rgn);
  op.pixman(&pdst.rgn, &pa.rgn, &pb.rgn);
  if (!same_rects(a.rgn, &pa.rgn) || !same_rects(b.rgn, &pb.rgn) || !same_rects(dst.rgn, &pdst.rgn)) {
    state.SkipWithError("the result differs from pixman's");
  }
}

#endif

// ---- One rectangle into a region, in place ----------------------------------------

// A 24 x 24 rectangle at the middle of the region's box, as a window manager
// adds to or takes from a visible or invalid region. The same rectangle each
// time, so the region stays as it is after the first.
Rect middle_square(const Rects& rects) {
  Region region(rects);
  const Rect& box = region.rgn.bounding_box;
  int x = (box.left + box.right) / 2 - 12, y = (box.top + box.bottom) / 2 - 12;
  return {x, y, x + 24, y + 24};
}

void run_rect_ours(benchmark::State& state, const Shape& shape, bool add) {
  Rects rects = shape.a(static_cast<int>(state.range(0)));
  Rect square = middle_square(rects);
  Region region(rects);
  for (auto _ : state) {
    if (add) {
      AddClipRect(&region.rgn, &square);
    } else {
      SubtractClipRect(&region.rgn, &square);
    }
    benchmark::DoNotOptimize(region.rgn.head);
  }
  state.counters["rects"] = count_rects(region.rgn);
}

#ifdef LUMGUI_HAVE_PIXMAN
void run_rect_pixman(benchmark::State& state, const Shape& shape, bool add) {
  Rects rects = shape.a(static_cast<int>(state.range(0)));
  Rect square = middle_square(rects);
  PixmanRegion region(rects), one(Rects{square});
  for (auto _ : state) {
    if (add) {
      pixman_region32_union_rect(&region.rgn, &region.rgn, square.left, square.top, 24, 24);
    } else {
      pixman_region32_subtract(&region.rgn, &region.rgn, &one.rgn);
    }
    benchmark::DoNotOptimize(region.rgn.data);
  }
  state.counters["rects"] = pixman_region32_n_rects(&region.rgn);
}
#endif

void register_rects(const Shape& shape) {
  for (bool add : {true, false}) {
    std::string name = std::string(add ? "AddRect/" : "SubtractRect/") + shape.name;
    benchmark::RegisterBenchmark((name + "/ours").c_str(),
                                 [&shape, add](benchmark::State& state) { run_rect_ours(state, shape, add); })
        ->Arg(10)
        ->Arg(100)
        ->Arg(1000);
#ifdef LUMGUI_HAVE_PIXMAN
    benchmark::RegisterBenchmark((name + "/pixman").c_str(),
                                 [&shape, add](benchmark::State& state) { run_rect_pixman(state, shape, add); })
        ->Arg(10)
        ->Arg(100)
        ->Arg(1000);
#endif
  }
}

// ---- Point and rectangle tests --------------------------------------------------

// Query points spread over the region's box, fixed in advance.
std::vector<Point> query_points(const Rect& box) {
  std::vector<Point> points;
  Lcg random(7);
  for (int i = 0; i < 4096; ++i) {
    points.push_back({box.left + random.below(box.right - box.left), box.top + random.below(box.bottom - box.top)});
  }
  return points;
}

void count_region(benchmark::State& state, const ClipRgn& region) {
  state.counters["rects"] = count_rects(region);
  state.counters["bands"] = count_bands(region);
}

template <typename Query>
void run_queries(benchmark::State& state, const ClipRgn& region, Query query) {
  std::vector<Point> points = query_points(region.bounding_box);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(query(points[i]));
    i = (i + 1) & (points.size() - 1);
  }
  state.SetItemsProcessed(state.iterations());
  count_region(state, region);
}

void register_queries(const Shape& shape) {
  std::string name = shape.name;
  auto sizes = [](benchmark::internal::Benchmark* b) { b->Arg(10)->Arg(100)->Arg(1000)->Arg(10000); };
  benchmark::RegisterBenchmark(("PtInRegion/" + name + "/ours").c_str(), [shape](benchmark::State& state) {
    Region region(shape.a(static_cast<int>(state.range(0))));
    run_queries(state, region.rgn, [&](Point p) { return PtInRegion(&region.rgn, p.x, p.y); });
  })->Apply(sizes);
  benchmark::RegisterBenchmark(("RectInRegion/" + name + "/ours").c_str(), [shape](benchmark::State& state) {
    Region region(shape.a(static_cast<int>(state.range(0))));
    run_queries(state, region.rgn, [&](Point p) {
      Rect r{p.x, p.y, p.x + 4, p.y + 4};
      return RectInRegion(&region.rgn, &r);
    });
  })->Apply(sizes);
#ifdef LUMGUI_HAVE_PIXMAN
  benchmark::RegisterBenchmark(("PtInRegion/" + name + "/pixman").c_str(), [shape](benchmark::State& state) {
    Rects rects = shape.a(static_cast<int>(state.range(0)));
    Region ours(rects);
    PixmanRegion region(rects);
    run_queries(state, ours.rgn,
                [&](Point p) { return pixman_region32_contains_point(&region.rgn, p.x, p.y, nullptr); });
  })->Apply(sizes);
  benchmark::RegisterBenchmark(("RectInRegion/" + name + "/pixman").c_str(), [shape](benchmark::State& state) {
    Rects rects = shape.a(static_cast<int>(state.range(0)));
    Region ours(rects);
    PixmanRegion region(rects);
    run_queries(state, ours.rgn, [&](Point p) {
      pixman_box32_t box{p.x, p.y, p.x + 4, p.y + 4};
      return pixman_region32_contains_rectangle(&region.rgn, &box) != PIXMAN_REGION_OUT;
    });
  })->Apply(sizes);
#endif
}

void register_all() {
  auto sizes = [](benchmark::internal::Benchmark* b) { b->Arg(10)->Arg(100)->Arg(1000); };
  for (const OperationCase& op : kOperations) {
    for (const Shape& shape : kShapes) {
      std::string name = std::string(op.name) + "/" + shape.name + "/";
#ifdef LUMGUI_HAVE_PIXMAN
      benchmark::RegisterBenchmark((name + "same_as_pixman").c_str(),
                                   [&op, &shape](benchmark::State& state) {
                                     for (auto _ : state) check_against_pixman(state, op, shape);
                                   })
          ->Apply(sizes)
          ->Iterations(1);
#endif
      for (bool in_place : {false, true}) {
        std::string suffix = in_place ? "_in_place" : "";
        benchmark::RegisterBenchmark((name + "ours" + suffix).c_str(), [&op, &shape,
                                                                        in_place](benchmark::State& state) {
          run_ours(state, op, shape, in_place);
        })->Apply(sizes);
#ifdef LUMGUI_HAVE_PIXMAN
        benchmark::RegisterBenchmark((name + "pixman" + suffix).c_str(), [&op, &shape,
                                                                          in_place](benchmark::State& state) {
          run_pixman(state, op, shape, in_place);
        })->Apply(sizes);
#endif
      }
    }
  }
  for (const Shape& shape : kShapes) {
    benchmark::RegisterBenchmark((std::string("Xor/") + shape.name + "/ours").c_str(),
                                 [&shape](benchmark::State& state) { run_xor(state, shape); })
        ->Arg(10)
        ->Arg(100)
        ->Arg(1000);
  }
  for (const Shape& shape : kShapes) register_rects(shape);
  for (const Shape& shape : kShapes) register_queries(shape);
}

}  // namespace

int main(int argc, char** argv) {
  register_all();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
