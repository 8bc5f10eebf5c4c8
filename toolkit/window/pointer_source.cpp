// Where the cursor reads the pointer: the current input engine's operations,
// and the touch-screen calibration applied to each position it reads.
#include <cstdint>
#include <mutex>

#include "gfx/gdi/cursor_pointer.h"
#include "lumgui/gdi.h"
#include "window/input_engine.h"

namespace {

// Coefficients of x' = a x + b y + c and y' = d x + e y + f, scaled by 1024.
struct AffineMap {
  int64_t a, b, c, d, e, f;
};

// The sum of the four triangles' maps; guarded by CursorLock, like every
// read of the source below.
AffineMap g_calibration{};
CursorPointerSource g_source{};

// Four maps scaled by 1024 each: shifting by 12 takes their mean.
void Calibrate(int* x, int* y) {
  const int64_t px = *x, py = *y;
  const AffineMap& m = g_calibration;
  *x = static_cast<int>((m.a * px + m.b * py + m.c) >> 12);
  *y = static_cast<int>((m.d * px + m.e * py + m.f) >> 12);
}

// The affine map of one destination coordinate over the triangle s: the
// numerators of Cramer's rule, divided by det after scaling.
void SolveCoordinate(const Point s[3], const int64_t to[3], int64_t det, int64_t* a, int64_t* b, int64_t* c) {
  const int64_t x02 = s[0].x - s[2].x, x12 = s[1].x - s[2].x;
  const int64_t y02 = s[0].y - s[2].y, y12 = s[1].y - s[2].y;
  const int64_t t02 = to[0] - to[2], t12 = to[1] - to[2];
  const int64_t num_a = t02 * y12 - t12 * y02;
  const int64_t num_b = x02 * t12 - x12 * t02;
  const int64_t num_c = to[2] * det - num_a * s[2].x - num_b * s[2].y;
  *a = 1024 * num_a / det;
  *b = 1024 * num_b / det;
  *c = 1024 * num_c / det;
}

// False when the source triangle's points lie on one line.
bool SolveTriangle(const Point s[3], const Point d[3], AffineMap* map) {
  const int64_t det = int64_t(s[0].x - s[2].x) * (s[1].y - s[2].y) - int64_t(s[1].x - s[2].x) * (s[0].y - s[2].y);
  if (det == 0) return false;
  const int64_t dx[3] = {d[0].x, d[1].x, d[2].x}, dy[3] = {d[0].y, d[1].y, d[2].y};
  SolveCoordinate(s, dx, det, &map->a, &map->b, &map->c);
  SolveCoordinate(s, dy, det, &map->d, &map->e, &map->f);
  return true;
}

}  // namespace

void InstallEnginePointer(InputEngine* engine) {
  std::lock_guard guard(CursorLock);
  g_source.get_position = engine->get_pointer_position;
  g_source.set_position = engine->set_pointer_position;
  g_source.get_buttons = engine->get_buttons;
  g_source.set_range = engine->set_pointer_range;
  SetCursorPointerSource(&g_source);
}

void RemoveEnginePointer() {
  std::lock_guard guard(CursorLock);
  SetCursorPointerSource(nullptr);
}

int SetMouseCalibrationParameters(const Point* source, const Point* destination) {
  if (!source || !destination) return 0;
  // The four corner triangles, each closed by the centre (the fifth point).
  constexpr int kCorners[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
  AffineMap sum{};
  for (const auto& corner : kCorners) {
    const Point s[3] = {source[corner[0]], source[corner[1]], source[4]};
    const Point d[3] = {destination[corner[0]], destination[corner[1]], destination[4]};
    AffineMap map;
    if (!SolveTriangle(s, d, &map)) return 0;
    sum = {sum.a + map.a, sum.b + map.b, sum.c + map.c, sum.d + map.d, sum.e + map.e, sum.f + map.f};
  }
  std::lock_guard guard(CursorLock);
  g_calibration = sum;
  g_source.calibrate = Calibrate;
  return 1;
}
